// Raise tracking of the framework's exceptions.
//
// Every throw of an object of the framework's exception tree (Exception and
// everything derived from it) passes through the C++ runtime's throw entry.
// This unit puts its own entry in front of the runtime's one, inside this
// code only (the symbol is hidden, so other libraries' throws never reach
// it). While tracking is on, a raise of a framework exception captures the
// raising thread's stack, keeps it as that thread's last stack list and
// calls the registered notifiers on the raising thread with the whole,
// constructed exception object. Exceptions of other types pass unseen.
//
// A notifier never lets anything out (it runs inside a raise); a raise
// made while the same thread runs its notifiers is not notified again.
#pragma once

#include <cstddef>

#include "SysUtils.h"

// A notifier: a procedure and the object it is bound to (compared as a
// pair when removed).
struct TZvRaiseNotifier {
  void (*Code)(void* ASelf, const Exception& E) = nullptr;
  void* Self = nullptr;
  bool operator==(const TZvRaiseNotifier& o) const { return Code == o.Code && Self == o.Self; }
};

// The number of return addresses kept per raise.
inline constexpr int kZvRaiseStackDepth = 64;

class ZvRaiseTracking {
 public:
  ZvRaiseTracking() = delete;
  // Switches tracking on or off; answers the previous state.
  static bool SetActive(bool AActive);
  static bool Active();
  // False when the notifier is registered already or no slot is free.
  static bool AddNotifier(const TZvRaiseNotifier& ANotifier);
  // False when the notifier is not registered.
  static bool RemoveNotifier(const TZvRaiseNotifier& ANotifier);
  // The calling thread's last stack list (most recent call first, the
  // throwing function's own frame first); ACount 0 when none was kept.
  static const void* const* LastStack(int& ACount);
  // Forgets the calling thread's last stack list.
  static void ClearLastStack();
  // The text Exception::StackTrace answers; nullptr gives the empty text.
  using TStackTextProc = UnicodeString (*)();
  static void SetStackTextProc(TStackTextProc AProc);
  static TStackTextProc StackTextProc();
  // A procedure called with true before and with false after the work of
  // each tracked raise (the profiler's scope of the raise hook); raises
  // made inside it are not tracked, and what it raises is dropped.
  using TScopeProc = void (*)(bool AEnter);
  static void SetScopeProc(TScopeProc AProc);
  // The work of one raise (the runtime's entry calls it): captures and
  // notifies when tracking is on and the object is a framework exception.
  static void Raised(const Exception& E);
};

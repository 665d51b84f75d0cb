// The throw entry of this code, in front of the C++ runtime's one (see
// RaiseTracking.h). The compiler declares the entry itself, with untyped
// pointers, once a unit holds a throw expression: this declaration comes
// before any header. The entry lives in this unit, which every user of
// raise tracking links, so a sanitizer runtime's own entry cannot take its
// place at link time.
// Hidden, so only throws compiled into this program or module come here.
// Where the layers are one shared library for the test programs, the entry
// is that library's export instead: the programs' throws reach it through
// the symbol search (a sanitizer runtime's entry in the program passes them
// on to the next definition, which is this one).
#ifdef OLVAR_SHARED_FRAMEWORK
#define OLVAR_THROW_ENTRY_VISIBILITY "default"
#else
#define OLVAR_THROW_ENTRY_VISIBILITY "hidden"
#endif
extern "C" __attribute__((visibility(OLVAR_THROW_ENTRY_VISIBILITY), noreturn)) void __cxa_throw(
    void* AObject, void* AType, void (*ADestructor)(void*));

#include "RaiseTracking.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <typeinfo>

namespace {

constexpr int kMaxNotifiers = 8;
// Frames of the capture itself (Raised and the throw entry) dropped from
// the top of the walk.
constexpr int kOwnFrames = 2;

std::atomic<bool> gActive{false};
std::atomic<ZvRaiseTracking::TStackTextProc> gStackTextProc{nullptr};
std::atomic<ZvRaiseTracking::TScopeProc> gScopeProc{nullptr};

struct TNotifiers {
  std::mutex Lock;
  TZvRaiseNotifier Items[kMaxNotifiers];
  int Count = 0;
};
TNotifiers& Notifiers() {
  static TNotifiers* n = new TNotifiers();
  return *n;
}

struct TThreadState {
  const void* Frames[kZvRaiseStackDepth];
  int Count = 0;
  bool InNotify = false;
};
thread_local TThreadState tState;

}  // namespace

bool ZvRaiseTracking::SetActive(bool AActive) {
  if (AActive) {
    // The first walk loads the unwinder; do that here, not inside a raise.
    // A walk of one frame loads it: a longer one would read the unwind
    // tables of every caller above, which only a raise needs.
    void* warm[1];
    ::backtrace(warm, 1);
  }
  return gActive.exchange(AActive);
}

bool ZvRaiseTracking::Active() { return gActive.load(std::memory_order_relaxed); }

bool ZvRaiseTracking::AddNotifier(const TZvRaiseNotifier& ANotifier) {
  TNotifiers& n = Notifiers();
  std::lock_guard<std::mutex> g(n.Lock);
  for (int i = 0; i < n.Count; ++i)
    if (n.Items[i] == ANotifier) return false;
  if (n.Count == kMaxNotifiers || !ANotifier.Code) return false;
  n.Items[n.Count++] = ANotifier;
  return true;
}

bool ZvRaiseTracking::RemoveNotifier(const TZvRaiseNotifier& ANotifier) {
  TNotifiers& n = Notifiers();
  std::lock_guard<std::mutex> g(n.Lock);
  for (int i = 0; i < n.Count; ++i)
    if (n.Items[i] == ANotifier) {
      for (int j = i + 1; j < n.Count; ++j) n.Items[j - 1] = n.Items[j];
      --n.Count;
      return true;
    }
  return false;
}

const void* const* ZvRaiseTracking::LastStack(int& ACount) {
  ACount = tState.Count;
  return tState.Frames;
}

void ZvRaiseTracking::ClearLastStack() { tState.Count = 0; }

void ZvRaiseTracking::SetStackTextProc(TStackTextProc AProc) { gStackTextProc.store(AProc); }
ZvRaiseTracking::TStackTextProc ZvRaiseTracking::StackTextProc() { return gStackTextProc.load(); }

void ZvRaiseTracking::SetScopeProc(TScopeProc AProc) { gScopeProc.store(AProc); }

namespace {

// Runs the scope procedure as a notifier runs: raises inside are neither
// tracked nor let out.
void RaiseScope(TThreadState& st, ZvRaiseTracking::TScopeProc AProc, bool AEnter) {
  if (!AProc) return;
  st.InNotify = true;
  try {
    AProc(AEnter);
  } catch (...) {
  }
  st.InNotify = false;
}

}  // namespace

__attribute__((noinline)) void ZvRaiseTracking::Raised(const Exception& E) {
  TThreadState& st = tState;
  if (st.InNotify) return;
  ZvRaiseTracking::TScopeProc scope = gScopeProc.load();
  RaiseScope(st, scope, true);
  void* frames[kZvRaiseStackDepth + kOwnFrames];
  int n = ::backtrace(frames, kZvRaiseStackDepth + kOwnFrames);
  n = n > kOwnFrames ? n - kOwnFrames : 0;
  std::memcpy(st.Frames, frames + kOwnFrames, sizeof(void*) * static_cast<size_t>(n));
  st.Count = n;

  TZvRaiseNotifier items[kMaxNotifiers];
  int count;
  {
    TNotifiers& ns = Notifiers();
    std::lock_guard<std::mutex> g(ns.Lock);
    count = ns.Count;
    for (int i = 0; i < count; ++i) items[i] = ns.Items[i];
  }
  st.InNotify = true;
  for (int i = 0; i < count; ++i) {
    try {
      items[i].Code(items[i].Self, E);
    } catch (...) {
      // A notifier runs inside a raise: what it raises is dropped.
    }
  }
  st.InNotify = false;
  RaiseScope(st, scope, false);
}

UnicodeString Exception::StackTrace() const {
  ZvRaiseTracking::TStackTextProc p = ZvRaiseTracking::StackTextProc();
  return p ? p() : UnicodeString();
}

// ---------------------------------------------------------------------------
// The throw entry

namespace {

using TThrowEntry = void (*)(void*, void*, void (*)(void*));

}  // namespace

// Where the C++ runtime is linked into the code itself (the driver module:
// drivers/homebank/Olvar/CMakeLists.txt), the runtime's entry is renamed to
// this, so that it and the entry above can both be there; elsewhere the
// name stays unresolved and the runtime's entry is the next one.
extern "C" __attribute__((weak, visibility("hidden"))) void OlvarRuntimeThrow(void* AObject, void* AType,
                                                                              void (*ADestructor)(void*));

namespace {

TThrowEntry RuntimeThrow() {
  static TThrowEntry entry = OlvarRuntimeThrow ? &OlvarRuntimeThrow
                                               : reinterpret_cast<TThrowEntry>(::dlsym(RTLD_NEXT, "__cxa_throw"));
  return entry;
}

}  // namespace

extern "C" void __cxa_throw(void* AObject, void* AType, void (*ADestructor)(void*)) {
  if (ZvRaiseTracking::Active()) {
    void* adjusted = AObject;
    if (typeid(Exception).__do_catch(static_cast<const std::type_info*>(AType), &adjusted, 1))
      ZvRaiseTracking::Raised(*static_cast<const Exception*>(adjusted));
  }
  TThrowEntry entry = RuntimeThrow();
  if (!entry) std::abort();
  entry(AObject, AType, ADestructor);
  __builtin_unreachable();
}

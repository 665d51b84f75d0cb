// The framework's door to raise tracking: switch it on and off, register the
// notifiers called for every raised framework exception, and give exception
// objects their stack text (the raising thread's last kept stack, one line
// per frame without module names or offsets).
#pragma once

#include "RaiseTracking.h"

using TZvExceptNotifyMethod = TZvRaiseNotifier;

class CFxExceptionProvider {
 public:
  CFxExceptionProvider() = delete;
  // Starts tracking and installs the stack text; true when it started here.
  static bool Hook();
  // Removes the stack text and stops tracking; true when tracking was on.
  static bool Unhook();
  static bool IsHooked();
  static bool AddNotifier(const TZvExceptNotifyMethod& ANotifyMethod);
  static bool RemoveNotifier(const TZvExceptNotifyMethod& ANotifyMethod);
  // The calling thread's last kept stack as lines; empty when none.
  static UnicodeString StackInfoString();
  // The profiler's "E" scope "Exception"/"HookedRaiseException" around
  // the work of each raise.
  static void RaiseScope(bool AEnter);
};

// Reports an enter or exit of area "E" to ZvExceptionProfiler when it is
// set: never raises, never re-enters on one thread.
void ZvReportExceptionScope(bool AEnter, const UnicodeString& AClass, const UnicodeString& AMethod);

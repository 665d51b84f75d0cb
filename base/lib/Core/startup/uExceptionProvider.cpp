#include "uExceptionProvider.h"

#include "iProfilerACe.h"
#include "uZvStackWalk.h"

namespace {

thread_local bool tInExceptionProfile = false;

}  // namespace

void ZvReportExceptionScope(bool AEnter, const UnicodeString& AClass, const UnicodeString& AMethod) {
  if (tInExceptionProfile) return;
  tInExceptionProfile = true;
  try {
    if (IRef<IZvProfiler> p = ZvExceptionProfiler()) {
      if (AEnter)
        p->EnterProc(AClass, AMethod, nullptr);
      else
        p->ExitProc(AClass, AMethod, nullptr);
    }
  } catch (...) {
    // Runs inside a raise: a failing report is dropped.
  }
  tInExceptionProfile = false;
}

void CFxExceptionProvider::RaiseScope(bool AEnter) {
  static const UnicodeString cls = u"Exception", method = u"HookedRaiseException";
  ZvReportExceptionScope(AEnter, cls, method);
}

bool CFxExceptionProvider::Hook() {
  if (ZvRaiseTracking::Active()) return false;
  ZvRaiseTracking::SetActive(true);
  ZvRaiseTracking::SetStackTextProc(&CFxExceptionProvider::StackInfoString);
  ZvRaiseTracking::SetScopeProc(&CFxExceptionProvider::RaiseScope);
  return true;
}

bool CFxExceptionProvider::Unhook() {
  if (!ZvRaiseTracking::Active()) return false;
  ZvRaiseTracking::SetScopeProc(nullptr);
  ZvRaiseTracking::SetStackTextProc(nullptr);
  ZvRaiseTracking::SetActive(false);
  return true;
}

bool CFxExceptionProvider::IsHooked() { return ZvRaiseTracking::Active(); }

bool CFxExceptionProvider::AddNotifier(const TZvExceptNotifyMethod& ANotifyMethod) {
  return ZvRaiseTracking::AddNotifier(ANotifyMethod);
}

bool CFxExceptionProvider::RemoveNotifier(const TZvExceptNotifyMethod& ANotifyMethod) {
  return ZvRaiseTracking::RemoveNotifier(ANotifyMethod);
}

UnicodeString CFxExceptionProvider::StackInfoString() {
  int count = 0;
  const void* const* frames = ZvRaiseTracking::LastStack(count);
  UnicodeString text;
  for (int i = 0; i < count; ++i) {
    if (i) text += u"\r\n";
    text += ZvStackFrameLine(reinterpret_cast<uint64_t>(frames[i]), false);
  }
  return text;
}

#include "uExceptionProvider.h"

#include "uZvStackWalk.h"

bool CFxExceptionProvider::Hook() {
  if (ZvRaiseTracking::Active()) return false;
  ZvRaiseTracking::SetActive(true);
  ZvRaiseTracking::SetStackTextProc(&CFxExceptionProvider::StackInfoString);
  return true;
}

bool CFxExceptionProvider::Unhook() {
  if (!ZvRaiseTracking::Active()) return false;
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

#include "uWindowsProject.h"

#include "uExceptionHookLog.h"

namespace {

// Lines of the "ExceptionHooked" log, written only while it is active.
void HookedLog(StringView AText) {
  TZvCustomLog* log = ZvLogByName(u"ExceptionHooked");
  if (log && log->GetActive()) CFxLog::Log(log, llDebug, AText);
}

}  // namespace

void TZvWindowsProject::DoRunPreparation(const IRef<IZvProject>& AProject) {
  TZvProjectExtension::DoRunPreparation(AProject);
  if (!CFxExceptionProvider::Hook()) {
    AProject->Log(llDebug, u"Run-time exception system is NOT hooked");
    return;
  }
  TZvExceptionHookLog* hookLog = ZvExceptionHookLog();
  if (!hookLog) return;
  HookedLog(u"Run-time exception system is hooked");
  HookedLog(CFxExceptionProvider::AddNotifier(hookLog->GetExceptNotifier()) ? u"Exception notifier installed"
                                                                           : u"Exception notifier NOT installed");
  HookedLog(hookLog->GetActive() ? u"ExceptionHookLog activated" : u"ExceptionHookLog NOT activated");
}

void TZvWindowsProject::DoDispose() {
  TZvProjectExtension::DoDispose();
  if (!CFxExceptionProvider::Unhook()) return;
  HookedLog(u"Run-time exception system is unhooked");
  TZvExceptionHookLog* hookLog = ZvExceptionHookLog();
  if (hookLog && CFxExceptionProvider::RemoveNotifier(hookLog->GetExceptNotifier()))
    HookedLog(u"Exception notifier uninstalled");
}

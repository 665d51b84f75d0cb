/*
 * Runs an action's execution inside a profiler scope when the application context offers a
 * profiler, and runs it plainly when it does not.
 */
#include "uZvAction.h"

#include "iAppContext.h"
#include "iProfiler.h"
#include "iProfilerACe.h"
#include "iZRLScope.h"

IRef<IZvProfiler> ZvActionProfiler(TZCLCustAction* AAction, IRef<IZvProfiler>& ACache) {
  if (!ACache) {
    if (auto profilers = ZvQueryExtension<IZvProfilerACe>(AAction->GetAppContext()))
      ACache = profilers->GetALAProfiler();
  }
  return ACache;
}

bool ZvProfiledActionRun(TZCLCustAction* AAction, IRef<IZvProfiler>& ACache, const UnicodeString& AMethod,
                         const std::function<bool()>& ARun) {
  IRef<IZvProfiler> profiler = ZvActionProfiler(AAction, ACache);
  if (!profiler) return ARun();
  // The scope object is destroyed after the return value has been computed, so the whole of ARun
  // falls inside it.
  TZvProfilerScope profiled(profiler, AAction->Name(), AMethod);
  return ARun();
}

bool TZvAction::Execute() {
  return ZvProfiledActionRun(this, fProfiler, u"Execute", [this] { return TZCLAction::Execute(); });
}

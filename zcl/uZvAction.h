// The action of the framework's upper layer: every execution is a scope
// of the action area's profiler, when the context has a profiler.
#pragma once

#include "Interfaces.h"
#include "iProfiler.h"
#include "uZCLAction.h"



class TZvAction : public TZCLAction {
 public:
  using TZCLAction::TZCLAction;
  bool Execute() override;

 private:
  IRef<IZvProfiler> fProfiler;
};

// The action area's profiler of AAction's context (nil when the context has
// no profiler; asked again next time).
IRef<IZvProfiler> ZvActionProfiler(TZCLCustAction* AAction, IRef<IZvProfiler>& ACache);
// ARun inside the profiler scope (AAction's name, AMethod) when there is a
// profiler; the scope closes also when ARun raises.
bool ZvProfiledActionRun(TZCLCustAction* AAction, IRef<IZvProfiler>& ACache, const UnicodeString& AMethod,
                         const std::function<bool()>& ARun);

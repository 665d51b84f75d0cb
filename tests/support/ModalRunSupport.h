// A run with a user for tests that show framework dialogs: a 1024 x 768
// screen, the process context's interactive extension (started, so the
// modal routine asks it) and the modal hook and headless dialog records put
// back afterwards.
#pragma once

#include "Forms.h"
#include "TestSupport.h"
#include "iAppContext.h"
#include "iZCLDialogs.h"
#include "uAppContext.h"
#include "uInteractiveACe.h"

class TModalRun {
 public:
  void Start() {
    TMonitor m;
    m.BoundsRect = m.WorkareaRect = Rect(0, 0, 1024, 768);
    m.Primary = true;
    Screen()->SetMonitors({m});
    auto internals = Supports<IZvApplicationContextInternals>(AppContext());
    internals->UnregisterExtension(IZvInteractiveACe::IID, false);
    internals->RegisterExtension(IZvInteractiveACe::IID, IRef<IZvApplicationContextExtension>(Interactive));
    ZvGetExtension<IZvInteractiveACe>(AppContext());
    ZvHeadlessDialogs().Reset();
    fHook = ZvModalHook();
  }
  void Stop() {
    ZvSetModalHook(fHook);
    Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvInteractiveACe::IID, true);
    ZvHeadlessDialogs().Reset();
    Screen()->SetMonitors({});
  }
  IRef<TZvInteractiveACe> Interactive = MakeObj<TZvInteractiveACe>();

 private:
  TZvModalHook fHook;
};

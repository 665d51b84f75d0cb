// The multi-action of the framework's upper layer: profiled executions,
// and a menu whose "..." entry opens the choice dialog.
#pragma once

#include "Interfaces.h"
#include "iProfiler.h"
#include "uZCLMultiAction.h"



class TZvMultiMenuControl : public TZCLMultiMenuControl {
 public:
  using TZCLMultiMenuControl::TZCLMultiMenuControl;
  // The variants in the choice dialog; the chosen one runs.
  void Choice() override;
};

class TZvMultiAction : public TZCLMultiAction {
 public:
  using TZCLMultiAction::TZCLMultiAction;
  TZCLMultiMenuControl* CreateMultiMenuControl(TComponent* AOwner) override;
  bool Execute() override;
  void ExecuteItem(int AIndex, bool AWithoutActionListCheck) override;

 private:
  IRef<IZvProfiler> fProfiler;
};

// The action the controller shows as a check box.
#pragma once

#include "uZCLAction.h"

class TZCLCustCheckAction : public TZCLAction {
 public:
  using TZCLAction::TZCLAction;
};

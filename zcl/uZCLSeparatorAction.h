// The action the controller shows as a separator; in menus a "-" line.
#pragma once

#include "uZCLAction.h"

class TZCLCustSeparatorAction : public TZCLCustAction {
 public:
  using TZCLCustAction::TZCLCustAction;
  // A separator item owned by the action, bound to no action.
  TMenuItem* CreateMenuItem() override;
};

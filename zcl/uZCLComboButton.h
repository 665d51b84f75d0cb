// The published combo button; its unit registers the combo button's style
// hook.
#pragma once

#include "uZCLCustComboButton.h"

class TZCLComboButton : public TZCLCustComboButton {
 public:
  using TZCLCustComboButton::TZCLCustComboButton;
};

void uZCLComboButtonInitialization();
void uZCLComboButtonFinalization();

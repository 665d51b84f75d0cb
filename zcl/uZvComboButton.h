// The framework's combo button: a chosen variant of a framework
// multi-action runs through the action's ExecuteItem.
#pragma once

#include "uZCLComboButton.h"

class TZvComboButton : public TZCLComboButton {
 public:
  using TZCLComboButton::TZCLComboButton;
  void ItemClick(TObject* Sender, int Index) override;

 protected:
  TControlActionLink* CreateActionLink() override;
};

void uZvComboButtonInitialization();
void uZvComboButtonFinalization();

// The button of the framework's upper layer: its action's hint shows the
// action's shortcut the framework's way (TZCLActionLink).
#pragma once

#include "uZCLButton.h"

class TZvButton : public TZCLButton {
 public:
  using TZCLButton::TZCLButton;

 protected:
  TControlActionLink* CreateActionLink() override;
};

void uZvButtonInitialization();
void uZvButtonFinalization();

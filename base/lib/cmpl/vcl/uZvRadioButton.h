// The framework's radio button, styled by the component layer's radio
// button hook.
#pragma once

#include "uZCLRadioButton.h"

class TZvRadioButton : public TZCLRadioButton {
 public:
  using TZCLRadioButton::TZCLRadioButton;
};

void uZvRadioButtonInitialization();
void uZvRadioButtonFinalization();

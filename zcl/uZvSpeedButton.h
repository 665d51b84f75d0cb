// The speed button of the business layer's forms (adds nothing yet).
#pragma once

#include "uZCLSpeedButton.h"

class TZvSpeedButton : public TZCLSpeedButton {
 public:
  using TZCLSpeedButton::TZCLSpeedButton;
};

void uZvSpeedButtonInitialization();
void uZvSpeedButtonFinalization();

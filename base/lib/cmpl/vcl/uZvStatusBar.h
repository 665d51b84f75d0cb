// The framework's status bar (the component layer's with its style hook).
#pragma once

#include "uZCLStatusBar.h"

class TZvStatusBar : public TZCLStatusBar {
 public:
  using TZCLStatusBar::TZCLStatusBar;
};

void uZvStatusBarInitialization();
void uZvStatusBarFinalization();

// The framework's progress bar: the platform's bar, 17 pixels high when
// made, and storing its height only when it differs from 17.
#pragma once

#include "ComCtrls.h"

class TZCLCustProgressBar : public TProgressBar {
 public:
  explicit TZCLCustProgressBar(TComponent* AOwner) : TProgressBar(AOwner) { SetHeight(kDefaultHeight); }
  static constexpr int kDefaultHeight = 17;
};

class TZCLProgressBar : public TZCLCustProgressBar {
 public:
  using TZCLCustProgressBar::TZCLCustProgressBar;
};

// Publishes the bar's properties for streams (unit initialization).
void uZCLProgressBarInitialization();
void uZCLProgressBarFinalization();

// The component layer's tool button: while designing its caption follows
// its name; a caption is stored only when it says more than the name and
// no action supplies it.
#pragma once

#include "ComCtrls.h"

class TZCLCustToolButton : public TToolButton {
 public:
  using TToolButton::TToolButton;
  void SetName(const UnicodeString& NewName) override;
  bool IsCaptionStored();
};

class TZCLToolButton : public TZCLCustToolButton {
 public:
  using TZCLCustToolButton::TZCLCustToolButton;
};

void uZCLToolButtonInitialization();
void uZCLToolButtonFinalization();

// The framework's radio button: the platform's with the framework's
// caption rules, and its style hook, which paints it like the framework's
// check box.
#pragma once

#include "StdCtrls.h"
#include "uZCLCheckBox.h"

class TZCLCustRadioButton : public TRadioButton {
 public:
  using TRadioButton::TRadioButton;
  void SetName(const UnicodeString& AValue) override;
  bool IsCaptionStored();
};

class TZCLRadioButton : public TZCLCustRadioButton {
 public:
  using TZCLCustRadioButton::TZCLCustRadioButton;
};

// The check box's painting with the radio mark; the caption is condensed
// also while the button has the focus, and always takes the style
// manager's colours.
class TZCLCustRadioButtonStyleHook : public TZCLCustCheckBoxStyleHook {
 public:
  using TZCLCustCheckBoxStyleHook::TZCLCustCheckBoxStyleHook;

 protected:
  TThemedElementDetails MarkDetails() override;
  bool CondensedText() override;
};

void uZCLRadioButtonInitialization();
void uZCLRadioButtonFinalization();

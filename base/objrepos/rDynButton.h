// A condition frame with a "..." button whose click runs a virtual action
// (the record-set and user-SQL frames open their dialogs there); the
// option row starts below the button.
#pragma once

#include "rDynBase.h"

class TZvButton;

class TZvDynButtonFrame : public TZvBaseDynFrame {
 public:
  explicit TZvDynButtonFrame(TComponent* AOwner);

  virtual void DoButtonClick() {}

  void SetFirstFocus() override;
  // Left of the button; top the button's bottom + 5.
  void GetNegationPosition(int& ALeft, int& ATop) override;
  TZvButton* Button() const { return btnButton; }

  TZvButton* btnButton = nullptr;

 protected:
  void btnButtonClick(TObject* Sender);
};

void rDynButtonInitialization();
void rDynButtonFinalization();

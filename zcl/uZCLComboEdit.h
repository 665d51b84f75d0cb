// The combo edit of the component layer: a buttoned edit whose button is
// always shown and enabled, with the drop-down pictures, multi-line style
// (so Enter stays the edit's), and the whole text selected on entering it
// by keyboard.
#pragma once

#include "uZCLEdit.h"

class TZCLCustComboEdit : public TZCLCustButtonedEdit {
 public:
  explicit TZCLCustComboEdit(TComponent* AOwner);

  void SetDefaultButtonImages() override;
  void Dispatch(TMessage& Message) override;
  // The button's click, for code that acts as the user.
  void DoButtonClick() { ButtonClick(); }

 protected:
  void CreateParams(TCreateParams& AParams) override;
};

void uZCLComboEditInitialization();
void uZCLComboEditFinalization();

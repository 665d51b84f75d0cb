// The framework's action-list controller: the upper layer's published
// buttons, check boxes, panels, combo buttons and control boxes.
#pragma once

#include "uZCLActionListController.h"

class TZvActionListController : public TZCLActionListController {
 public:
  using TZCLActionListController::TZCLActionListController;

 protected:
  TZCLControlBox* NewControlBox() override;
  TZCLCustButton* NewButton(TComponent* AOwner) override;
  TZCLCheckBox* NewCheckBox(TComponent* AOwner) override;
  TZCLPanel* NewPanel(TComponent* AOwner) override;
  TZCLCustComboButton* NewComboButton(TComponent* AOwner) override;
};

void uZvActionListControllerInitialization();
void uZvActionListControllerFinalization();

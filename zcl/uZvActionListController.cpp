/*
 * Makes the controller create the upper layer's controls through its factory overrides and
 * registers its class, with a start count so that repeated initialization takes effect once.
 */
#include "uZvActionListController.h"

#include "TypInfo.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvComboButton.h"
#include "uZvPanel.h"

namespace {
int gZvControllerUnitStarts = 0;
}  // namespace

TZCLControlBox* TZvActionListController::NewControlBox() { return new TZvControlBox(nullptr); }
TZCLCustButton* TZvActionListController::NewButton(TComponent* AOwner) { return new TZvButton(AOwner); }
TZCLCheckBox* TZvActionListController::NewCheckBox(TComponent* AOwner) { return new TZvCheckBox(AOwner); }
TZCLPanel* TZvActionListController::NewPanel(TComponent* AOwner) { return new TZvPanel(AOwner); }
TZCLCustComboButton* TZvActionListController::NewComboButton(TComponent* AOwner) {
  return new TZvComboButton(AOwner);
}

void uZvActionListControllerInitialization() {
  // The count goes up even when the call returns here, so each start needs its own finalization:
  // after two starts the first finalization leaves 1 and undoes nothing.
  if (gZvControllerUnitStarts++ > 0) return;
  uZCLActionListControllerInitialization();
  TZvClassBuilder<TZvActionListController>(u"TZvActionListController", ZvClassInfo<TZCLActionListController>())
      .Owned();
}

void uZvActionListControllerFinalization() {
  if (gZvControllerUnitStarts == 0 || --gZvControllerUnitStarts > 0) return;
  uZCLActionListControllerFinalization();
}

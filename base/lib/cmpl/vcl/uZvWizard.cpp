/*
 * Supplies the base wizard with two factories for its panels and buttons, and refreshes the page's
 * actions after a page change made by code. The start registers three classes, with the wizard's
 * own class entry serving as the mark that this is done.
 */
#include "uZvWizard.h"

#include "TypInfo.h"
#include "uZvBevel.h"
#include "uZvButton.h"
#include "uZvPageControl.h"
#include "uZvPanel.h"

TZvWizard::TZvWizard(TComponent* AOwner)
    : TZCLWizard(AOwner, {[](TComponent* AOwner) -> TCustomPanel* { return new TZvPanel(AOwner); },
                          [](TComponent* AOwner) -> TCustomButton* { return new TZvButton(AOwner); }}) {}

void TZvWizard::GoToPage(int AValue) {
  // The base call comes first, so the controller refreshes against the new page.
  TZCLWizard::GoToPage(AValue);
  // A page set by code tells the page control nothing, so its controller
  // is asked here.
  if (auto* pages = dynamic_cast<TZvPageControl*>(Notebook()))
    if (TZvActionListController* controller = pages->ActionListController()) controller->RefreshActions();
}

void uZvWizardInitialization() {
  uZCLBevelInitialization();
  uZCLWizardInitialization();
  if (ZvClassInfo<TZvWizard>()) return;
  TZvClassBuilder<TZvWizard>(u"TZvWizard", ZvClassInfo<TZCLWizard>()).Owned();
  TZvClassBuilder<TZvWizardTitlePanel>(u"TZvWizardTitlePanel", ZvClassInfo<TZCLWizardTitlePanel>()).Owned();
  TZvClassBuilder<TZvBevel>(u"TZvBevel", ZvClassInfo<TZCLBevel>()).Owned();
}

void uZvWizardFinalization() {}

// The framework's wizard and title panel: the framework's panels and
// buttons in the wizard, and the actions of the page shown.
#pragma once

#include "uZCLWizard.h"

class TZvWizard : public TZCLWizard {
 public:
  explicit TZvWizard(TComponent* AOwner);
  // A framework page control's action-list controller shows the actions
  // of the page the wizard went to.
  void GoToPage(int AValue) override;
};

class TZvWizardTitlePanel : public TZCLWizardTitlePanel {
 public:
  using TZCLWizardTitlePanel::TZCLWizardTitlePanel;
};

// Registers the framework's wizard, title panel and bevel classes.
void uZvWizardInitialization();
void uZvWizardFinalization();

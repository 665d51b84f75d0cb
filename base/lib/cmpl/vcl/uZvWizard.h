// The framework's wizard and title panel: the framework's panels and
// buttons in the wizard.
#pragma once

#include "uZCLWizard.h"

class TZvWizard : public TZCLWizard {
 public:
  explicit TZvWizard(TComponent* AOwner);
};

class TZvWizardTitlePanel : public TZCLWizardTitlePanel {
 public:
  using TZCLWizardTitlePanel::TZCLWizardTitlePanel;
};

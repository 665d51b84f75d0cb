#include "uZvWizard.h"

#include "uZvButton.h"
#include "uZvPanel.h"

TZvWizard::TZvWizard(TComponent* AOwner)
    : TZCLWizard(AOwner, {[](TComponent* AOwner) -> TCustomPanel* { return new TZvPanel(AOwner); },
                          [](TComponent* AOwner) -> TCustomButton* { return new TZvButton(AOwner); }}) {}

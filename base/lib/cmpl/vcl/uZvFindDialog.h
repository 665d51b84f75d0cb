// The framework's find dialog (the component layer's, as forms place it).
#pragma once

#include "uZCLFindDialog.h"

class TZvFindDialog : public TZCLFindDialog {
 public:
  using TZCLFindDialog::TZCLFindDialog;
};

void uZvFindDialogInitialization();
void uZvFindDialogFinalization();

// The component layer's form: under a custom style its caption may show
// neither icon nor title.
#pragma once

#include "Forms.h"

class TZCLForm : public TForm {
 public:
  using TForm::TForm;
  bool SuppressIconAndTitle() const { return fSuppressIconAndTitle; }
  void SetSuppressIconAndTitle(bool AValue);

 private:
  bool fSuppressIconAndTitle = false;
};

void uZCLFormInitialization();
void uZCLFormFinalization();

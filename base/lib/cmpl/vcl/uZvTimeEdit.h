// The framework's leaf time edit.
#pragma once

#include "uZCLTimeEdit.h"

class TZvTimeEdit : public TZCLTimeEdit {
 public:
  using TZCLTimeEdit::TZCLTimeEdit;
};

void uZvTimeEditInitialization();
void uZvTimeEditFinalization();

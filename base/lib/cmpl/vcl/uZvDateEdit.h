// The framework's leaf date edit.
#pragma once

#include "uZCLDateEdit.h"

class TZvDateEdit : public TZCLDateEdit {
 public:
  using TZCLDateEdit::TZCLDateEdit;
};

void uZvDateEditInitialization();
void uZvDateEditFinalization();

// The framework's number edit over business objects: bound to an object
// data set, it takes its decimals from the field information of the
// current object's field.
#pragma once

#include "uZCLNumEdit.h"

class TZvNumEdit : public TZCLNumEdit {
 public:
  using TZCLNumEdit::TZCLNumEdit;
  void UpdateFieldParams() override;
  void DecimalsFromDisplayFormat() override {}
};

void uZvNumEditInitialization();
void uZvNumEditFinalization();

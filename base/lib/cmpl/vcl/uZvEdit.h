// The framework's plain text edit, the one forms and the driver's settings
// dialog use for their texts: a buttoned edit whose characters the bound
// data set may refuse.
#pragma once

#include "uZCLEdit.h"

class TZvEdit : public TZCLEdit {
 public:
  using TZCLEdit::TZCLEdit;
  // The edit base's answer; then, bound to a data set that checks
  // characters, the data set's answer for the field.
  bool IsValidChar(char16_t AKey) override;
};

// The character check of a bound data set for the edit's field (true
// when the edit is unbound or the data set checks nothing).
bool ZvBoundDataSetAcceptsChar(TZCLCustEdit& AEdit, char16_t AKey);

void uZvEditInitialization();
void uZvEditFinalization();

// The framework's combined date-time edit, built of the leaf date and
// time edits.
#pragma once

#include "uZCLDateTimeEdit.h"

class TZvDateTimeEdit : public TZCLDateTimeEdit {
 public:
  explicit TZvDateTimeEdit(TComponent* AOwner);
  TZvDateEditClass GetDateEditClass() override;
  TZvTimeEditClass GetTimeEditClass() override;
};

void uZvDateTimeEditInitialization();
void uZvDateTimeEditFinalization();

// The framework's file-name edit: its characters the bound data set may
// refuse, as the plain edit's.
#pragma once

#include "uZCLFilenameEdit.h"

class TZvFilenameEdit : public TZCLFilenameEdit {
 public:
  using TZCLFilenameEdit::TZCLFilenameEdit;
  bool IsValidChar(char16_t AKey) override;
};

void uZvFilenameEditInitialization();
void uZvFilenameEditFinalization();

// The framework's directory edit: the bound data set may refuse typed
// characters.
#pragma once

#include "uZCLDirectoryEdit.h"

class TZvDirectoryEdit : public TZCLDirectoryEdit {
 public:
  using TZCLDirectoryEdit::TZCLDirectoryEdit;
  bool IsValidChar(char16_t AKey) override;
};

void uZvDirectoryEditInitialization();
void uZvDirectoryEditFinalization();

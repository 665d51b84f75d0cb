// The component layer's file-name edit: a buttoned edit whose button runs
// OnButtonClick (the caller picks the file; no file dialog is opened here).
#pragma once

#include "uZCLEdit.h"

class TZCLFilenameEdit : public TZCLEdit {
 public:
  explicit TZCLFilenameEdit(TComponent* AOwner);
};

void uZCLFilenameEditInitialization();
void uZCLFilenameEditFinalization();

// The check box of the framework's upper layer.
#pragma once

#include "uZCLCheckBox.h"

class TZvCheckBox : public TZCLCheckBox {
 public:
  using TZCLCheckBox::TZCLCheckBox;
};

void uZvCheckBoxInitialization();
void uZvCheckBoxFinalization();

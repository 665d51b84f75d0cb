// The check-list box of the framework's leaf layer.
#pragma once

#include "uZCLCheckListBox.h"

class TZvCheckListBox : public TZCLCheckListBox {
 public:
  using TZCLCheckListBox::TZCLCheckListBox;
};

void uZvCheckListBoxInitialization();
void uZvCheckListBoxFinalization();

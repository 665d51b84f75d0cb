// The combo box the framework's forms use: a list-style combo keeps its
// selected item across a re-creation of its window.
#pragma once

#include "uZCLComboBox.h"

class TZvComboBox : public TZCLComboBox {
 public:
  explicit TZvComboBox(TComponent* AOwner);

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  int fRestoreItemIndex = -1;
};

void uZvComboBoxInitialization();
void uZvComboBoxFinalization();

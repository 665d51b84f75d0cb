// The list box of the framework's leaf layer: its multiple selection
// survives a re-creation of its window.
#pragma once

#include "iGenericsCollections.h"
#include "uZCLListBox.h"

class TZvListBox : public TZCLListBox {
 public:
  using TZCLListBox::TZCLListBox;

 protected:
  void DestroyWnd() override;
  void CreateWnd() override;

 private:
  IRef<IZvList<int32_t>> fRestoreSelectedList;
};

void uZvListBoxInitialization();
void uZvListBoxFinalization();

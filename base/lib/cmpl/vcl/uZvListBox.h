// The list box of the framework's leaf layer: its multiple selection
// survives a re-creation of its window.
#pragma once

#include "Interfaces.h"
#include "uZCLListBox.h"

template <class T>
struct IZvList;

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

/*
 * Carries the selected index of a list-style combo box over a window re-creation: DestroyWnd notes
 * it and CreateWnd puts it back.
 */
#include "uZvComboBox.h"

#include "TypInfo.h"
#include "uZCLHookRegistry.h"

namespace {
int gZvComboUnitStarts = 0;
}

TZvComboBox::TZvComboBox(TComponent* AOwner) : TZCLComboBox(AOwner) {}

void TZvComboBox::DestroyWnd() {
  // Cleared first, so that a plain destruction leaves no index from an earlier re-creation for the
  // next CreateWnd.
  fRestoreItemIndex = -1;
  const TComponentState state = ComponentState();
  if (ControlState().Contains(csRecreating) && !state.Contains(csLoading) && !state.Contains(csDesigning) &&
      Style() != csDropDown && ItemIndex() >= 0)
    fRestoreItemIndex = ItemIndex();
  // The index has to be read before this call, while the window still exists.
  TZCLComboBox::DestroyWnd();
}

void TZvComboBox::CreateWnd() {
  TZCLComboBox::CreateWnd();
  if (fRestoreItemIndex >= 0) SetItemIndex(fRestoreItemIndex);
}

void uZvComboBoxInitialization() {
  if (gZvComboUnitStarts++ > 0) return;
  uZCLComboBoxInitialization();
  TZvClassBuilder<TZvComboBox>(u"TZvComboBox", ZvClassInfo<TZCLComboBox>()).Owned();
  ZvRegisterControlHook(u"TZvComboBox", u"TZCLCustComboBoxStyleHook");
}

void uZvComboBoxFinalization() {
  if (gZvComboUnitStarts == 0 || --gZvComboUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZvComboBox", u"TZCLCustComboBoxStyleHook");
  uZCLComboBoxFinalization();
}

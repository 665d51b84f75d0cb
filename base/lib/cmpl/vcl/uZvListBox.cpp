/*
 * Saves the indexes of the selected rows when the window is torn down for re-creation and selects
 * them again in the new one. DestroyWnd fills the list before the base destroys the window that
 * holds the selection. CreateWnd takes the list over and empties the field, so a saved selection
 * is used once.
 */
#include "uZvListBox.h"

#include "uZCLHookRegistry.h"
#include "Styles.h"
#include "TypInfo.h"
#include "iGenericsCollectionsFactory.h"

namespace {
int gZvListBoxUnitStarts = 0;
constexpr const char16_t* kZvListBoxHookClass = u"TListBoxStyleHook";
}  // namespace

void TZvListBox::DestroyWnd() {
  fRestoreSelectedList = nullptr;
  const TComponentState state = ComponentState();
  if (ControlState().Contains(csRecreating) && !state.Contains(csLoading) && !state.Contains(csDesigning) &&
      MultiSelect() && SelCount() > 0) {
    fRestoreSelectedList = CFxCollectionsFactory<int32_t>::NewList();
    for (int i = 0; i < Count(); ++i)
      if (Selected(i)) fRestoreSelectedList->Add(i);
  }
  TZCLListBox::DestroyWnd();
}

void TZvListBox::CreateWnd() {
  TZCLListBox::CreateWnd();
  IRef<IZvList<int32_t>> list = std::move(fRestoreSelectedList);
  fRestoreSelectedList = nullptr;
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    const int index = list->GetItem(i);
    // The new window may hold fewer rows, so an index past the end is skipped.
    if (index >= 0 && index < Count()) SetSelected(index, true);
  }
}

void uZvListBoxInitialization() {
  if (gZvListBoxUnitStarts++ > 0) return;
  TZvClassBuilder<TZvListBox>(u"TZvListBox", ZvClassInfo<TZCLListBox>()).Owned();
  ZvRegisterControlHook(u"TZvListBox", kZvListBoxHookClass);
}

void uZvListBoxFinalization() {
  if (gZvListBoxUnitStarts == 0 || --gZvListBoxUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZvListBox", kZvListBoxHookClass);
}

// Input-method settings and keyboard layouts per column: a column with its
// own input-method name switches the layout while it is entered, and the
// layout the grid found when the focus came is restored when the focus
// leaves for another control (never for the grid's own editor).
#include "Imm.h"
#include "uVclDBGrids.h"

void TZVclCustomDBGrid::SetIme() {
  if (!FColumns || FColumns->Count() == 0) return;
  FImeName = FOriginalImeName;
  FImeMode = FOriginalImeMode;
  const int i = SelectedIndex();
  if (i >= 0 && i < FColumns->Count()) {
    TColumn* c = FColumns->Items(i);
    if (c->IsImeNameStored()) FImeName = c->ImeName();
    if (c->IsImeModeStored()) FImeMode = c->ImeMode();
  }
  FNeedRestoreImeName = !FImeName.empty();
}

void TZVclCustomDBGrid::UpdateIme() {
  SetIme();
  if (!HandleAllocated()) return;
  ZvSetImeName(Handle(), FImeName);
  ZvSetImeMode(Handle(), FImeMode);
}

bool TZVclCustomDBGrid::FromOwnEditor(WPARAM AWnd) const {
  TZVclInplaceEdit* e = InplaceEditor();
  return e && e->HandleAllocated() && static_cast<HWND>(AWnd) == e->Handle();
}

void TZVclCustomDBGrid::WMSetFocus(TMessage& Message) {
  FNeedRestoreImeName = false;
  if (!FromOwnEditor(Message.WParam)) {
    FOriginalImeName = FImeName;
    FOriginalImeMode = FImeMode;
    FOriginalKbLayout = GetKeyboardLayout(0);
    SetIme();
  }
  TZVclCustomGrid::Dispatch(Message);
}

void TZVclCustomDBGrid::WMKillFocus(TMessage& Message) {
  FImeName = FOriginalImeName;
  FImeMode = FOriginalImeMode;
  TZVclCustomGrid::Dispatch(Message);
  if (FNeedRestoreImeName && !FromOwnEditor(Message.WParam)) {
    ActivateKeyboardLayout(FOriginalKbLayout, KLF_ACTIVATE);
    if (HandleAllocated()) ZvSetImeMode(Handle(), FImeMode);
  }
}

/*
 * Keeps a check state and a disabled flag per list item and draws the marks beside the text. A
 * left click in the check column and the Space key both end in ToggleClickCheck, which picks the
 * next state, stores it through SetState and then fires OnClickCheck. States set directly through
 * SetState or CheckAll fire no such event. DrawItem paints the check column, then hands the rest
 * of the row to the base class.
 */
#include "CheckLst.h"

#include "Styles.h"

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

uint32_t TCheckListBox::ListStyleBits() const {
  uint32_t bits = TCustomListBox::ListStyleBits();
  // A variable-height style already set by the base is kept; the fixed one is added only when
  // neither is there.
  if (!(bits & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) bits |= LBS_OWNERDRAWFIXED;
  return bits;
}

const TCustomListBox::TItem& TCheckListBox::ItemAt(int AIndex) const {
  if (!ValidIndex(AIndex)) throw EListError(Format(SListIndexError, {AIndex}));
  return fList[AIndex];
}

TCheckBoxState TCheckListBox::State(int AIndex) const { return ItemAt(AIndex).State; }

void TCheckListBox::SetState(int AIndex, TCheckBoxState AValue) {
  // Called only for its range check: a bad index raises EListError before fList is touched.
  ItemAt(AIndex);
  if (fList[AIndex].State == AValue) return;
  fList[AIndex].State = AValue;
  Invalidate();
}

bool TCheckListBox::ItemEnabled(int AIndex) const { return !ItemAt(AIndex).Disabled; }

void TCheckListBox::SetItemEnabled(int AIndex, bool AValue) {
  ItemAt(AIndex);
  if (fList[AIndex].Disabled == !AValue) return;
  fList[AIndex].Disabled = !AValue;
  Invalidate();
}

void TCheckListBox::CheckAll(TCheckBoxState AState, bool AAllowGrayed, bool AAllowDisabled) {
  for (auto& item : fList) {
    if (item.Disabled && !AAllowDisabled) continue;
    // This looks at the item's present state, not at AState: with AAllowGrayed false, grayed items
    // stay grayed.
    if (item.State == cbGrayed && !AAllowGrayed) continue;
    item.State = AState;
  }
  Invalidate();
}

void TCheckListBox::ToggleClickCheck(int AIndex) {
  if (!ValidIndex(AIndex) || fList[AIndex].Disabled) return;
  TCheckBoxState s = fList[AIndex].State;
  switch (s) {
    case cbUnchecked: s = fAllowGrayed ? cbGrayed : cbChecked; break;
    case cbGrayed: s = cbChecked; break;
    case cbChecked: s = cbUnchecked; break;
  }
  SetState(AIndex, s);
  ClickCheck();
}

void TCheckListBox::ClickCheck() {
  if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    int i = ItemAtPos(TPoint{X, Y}, true);
    if (i >= 0) {
      TRect r = ItemRect(i);
      // Measured from the edge the check column sits on, which is the right one in a right-to-left
      // list.
      int offset = UseRightToLeftAlignment() ? r.Right - X : X - r.Left;
      if (offset < kCheckWidth) ToggleClickCheck(i);
    }
  }
  TCustomListBox::MouseDown(Button, Shift, X, Y);
}

void TCheckListBox::KeyPress(char16_t& Key) {
  TCustomListBox::KeyPress(Key);
  if (Key != u' ') return;
  // An index out of range is ignored inside ToggleClickCheck, but the key is still swallowed.
  ToggleClickCheck(ItemIndex());
  // Space is the toggle, never a search.
  Key = 0;
}

void TCheckListBox::DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) {
  TZvCanvas* c = Canvas();
  if (!c || !ValidIndex(AIndex)) {
    TCustomListBox::DrawItem(AIndex, ARect, AState);
    return;
  }
  const TItem& item = fList[AIndex];
  bool enabled = fEnabled && !item.Disabled;
  bool rtl = UseRightToLeftAlignment();
  TRect column = rtl ? Rect(ARect.Right - kCheckWidth, ARect.Top, ARect.Right, ARect.Bottom)
                     : Rect(ARect.Left, ARect.Top, ARect.Left + kCheckWidth, ARect.Bottom);
  // The check column keeps the box's background, never the selection's;
  // the item's own colours come back for its text.
  TColor brush = c->BrushColor(), text = c->TextColor(), pen = c->PenColor();
  c->SetBrushColor(StyleServices()->GetSystemColor(fColor));
  c->FillRect(column);
  int size = TCustomCheckBox::kBoxSize;
  // Centres the box in the row: if the row is 7 pixels taller than the box, 3 are left above and 4
  // below.
  int top = column.Top + (column.Height() - size) / 2;
  TRect box = Rect(column.Left + 1, top, column.Left + 1 + size, top + size);
  UINT frame = DFCS_BUTTONCHECK;
  if (item.State == cbChecked) frame |= DFCS_CHECKED;
  if (item.State == cbGrayed) frame |= DFCS_BUTTON3STATE | DFCS_CHECKED;
  // Styles have no mixed mark here: a grayed item shows a dimmed check.
  TThemedButton detail = item.State == cbUnchecked
                             ? (enabled ? tbCheckBoxUncheckedNormal : tbCheckBoxUncheckedDisabled)
                             : (enabled && item.State == cbChecked ? tbCheckBoxCheckedNormal : tbCheckBoxCheckedDisabled);
  ZvDrawButtonMark(c, box, frame, detail, enabled);
  // The colours saved before the column was filled go back first, so the base class draws the text
  // with the caller's; a disabled item gets the gray text colour instead.
  c->SetBrushColor(brush);
  c->SetPenColor(pen);
  c->SetTextColor(enabled ? text : StyleServices()->GetSystemColor(clGrayText));
  TRect rest = ARect;
  if (rtl)
    rest.Right -= kCheckWidth;
  else
    rest.Left += kCheckWidth;
  TCustomListBox::DrawItem(AIndex, rest, AState);
}

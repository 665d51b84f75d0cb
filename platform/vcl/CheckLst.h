// The check-list box: a list box whose items carry a check box each
// (checked, unchecked or grayed), which the user toggles by a click in the
// check column or by Space; items can be disabled one by one.
#pragma once

#include "StdCtrls.h"

class TCheckListBox : public TCustomListBox {
 public:
  explicit TCheckListBox(TComponent* AOwner);

  // Each raises EListError for a bad index.
  bool Checked(int AIndex) const { return State(AIndex) == cbChecked; }
  void SetChecked(int AIndex, bool AValue) { SetState(AIndex, AValue ? cbChecked : cbUnchecked); }
  TCheckBoxState State(int AIndex) const;
  void SetState(int AIndex, TCheckBoxState AValue);
  bool ItemEnabled(int AIndex) const;
  void SetItemEnabled(int AIndex, bool AValue);
  bool AllowGrayed() const { return fAllowGrayed; }
  void SetAllowGrayed(bool AValue) { fAllowGrayed = AValue; }
  // Every item (disabled ones too unless told) gets the state.
  void CheckAll(TCheckBoxState AState, bool AAllowGrayed = true, bool AAllowDisabled = true);
  // The user's toggle of an enabled item: unchecked, grayed (AllowGrayed),
  // checked, unchecked; then ClickCheck.
  void ToggleClickCheck(int AIndex);
  // The check column's width: the box and a pixel on each side.
  static constexpr int kCheckWidth = TCustomCheckBox::kBoxSize + 2;
  int GetCheckWidth() const { return kCheckWidth; }

  TZvNotifyEvent OnClickCheck;

 protected:
  const TItem& ItemAt(int AIndex) const;
  // Always owner-drawn: the marks come with every item.
  uint32_t ListStyleBits() const override;
  void DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyPress(char16_t& Key) override;
  virtual void ClickCheck();

 private:
  bool fAllowGrayed = false;
};

// The framework's list box: under a custom style its items take the
// framework's selection colours (every item is owner-drawn then), and an
// optional hot row follows the mouse.
#pragma once

#include "StdCtrls.h"

class TZCLCustListBox : public TListBox {
 public:
  explicit TZCLCustListBox(TComponent* AOwner);
  bool HighLightRow() const { return fHighLightRow; }
  void SetHighLightRow(bool AValue) { fHighLightRow = AValue; }
  // -1 for none.
  int HighLightIndex() const { return fHighLightIndex; }
  // Stored in form files only for owner-drawn boxes of another height
  // than 16.
  bool IsItemHeightStored() const { return Style() != lbStandard && const_cast<TZCLCustListBox*>(this)->ItemHeight() != 16; }
  // Sets the canvas colours of one item; AAsFocused draws a selected item
  // as focused although the box has no focus.
  virtual void SetItemColors(int AIndex, TOwnerDrawState AState, bool AAsFocused);
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  bool fHighLightRow = false;
  int fHighLightIndex = -1;
};

class TZCLListBox : public TZCLCustListBox {
 public:
  using TZCLCustListBox::TZCLCustListBox;
};

// Styled: the platform's style services are on and the active style is
// not the system style.
bool ZvListStyled();

// The framework's colour of a key ("acl_..."); AFallback without a style
// manager.
TColor ZvKvorColor(const UnicodeString& AName, TColor AFallback);
bool ZvHasKvorStyles();
TColor ZvListItemTextColor(bool ADisabled);

void uZCLListBoxInitialization();
void uZCLListBoxFinalization();

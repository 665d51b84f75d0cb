// The framework's data-aware check-list box: the marks of all its items
// live in one text field, one character an item ("1" checked, "0" not),
// optionally through key items (name=value lines: the names whose value is
// "1" are shown, in key order, and every key has its position in the
// text). Read-only and personal-data protection (every item grayed, the box
// read-only, nothing written) are honoured, and under a custom style the
// items take the framework's colours.
#pragma once

#include <memory>

#include "CheckLst.h"
#include "Styles.h"
#include "iDataLinkControl.h"
#include "iZCLEdit.h"
#include "uZCLControlFieldLink.h"

class TField;
class TStringList;

class TZCLCustCheckListBox : public TZCLProtectedFieldControl<TCheckListBox, TZCLCustCheckListBox> {
 public:
  explicit TZCLCustCheckListBox(TComponent* AOwner);
  ~TZCLCustCheckListBox() override;

  // The link's field (nil before the link is made).
  TField* Field();
  const TStringList& KeyItems() const { return *fKeyItems; }
  // Copies the lines and shows the names of the keys whose value is "1".
  void SetKeyItems(const TStrings& AValue);
  bool ReadOnly();
  void SetReadOnly(bool AValue);
  // The client height showing every item, and the width showing the
  // widest one (plain pixels).
  int FitHeight();
  int FitWidth();

  void Loaded() override;
  void Dispatch(TMessage& Message) override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;

 protected:
  void DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void ClickCheck() override;
  void DataChange(TObject* Sender);
  void UpdateData(TObject* Sender);
  void ReadChecks();
  void WriteChecks();

 private:
  bool LinkActive() const { return fLink.Active(); }
  bool FieldAccessible() const { return fLink.Accessible(); }
  bool fInClickCheck = false;
  std::unique_ptr<TStringList> fKeyItems;
  bool fReadOnly = false;
};

class TZCLCheckListBox : public TZCLCustCheckListBox {
 public:
  using TZCLCustCheckListBox::TZCLCustCheckListBox;
};

// Background and text colours of check-list boxes under a custom style:
// disabled (or read-only) boxes the style's disabled list colours, others
// the box's own explicit colour or the style's list colour.
class TZCLCheckListBoxStyleHook : public TListBoxStyleHook {
 public:
  explicit TZCLCheckListBoxStyleHook(TControl* AControl);

 protected:
  void UpdateColors() override;
  void WndProc(TMessage& Message) override;
};

void uZCLCheckListBoxInitialization();
void uZCLCheckListBoxFinalization();

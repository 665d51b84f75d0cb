// The members of the family with one input after the caption label: the
// history-aware text, number, date and check-list items, the memo item,
// whose label stands above a memo that fills the item, and the
// directory-path item, an edit with a directory dialog.
#include <algorithm>
#include <cmath>

#include "DB.h"
#include "StdCtrls.h"
#include "StringList.h"
#include "WinApi.h"
#include "iAppContext.h"
#include "iDPIScaling.h"
#include "iZelvo.h"
#include "uCoreFunc.h"
#include "Filer.h"
#include "uMovablePanels.h"
#include "uZvCheckListBox.h"
#include "uZvDateTimeEdit.h"
#include "uZvDirectoryEdit.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvMemo.h"
#include "uZvNumEdit.h"

namespace {

// The item can be dragged by its input too.
void WireMoving(TZvComponentsBackGroundPanel* AItem, TControl* AControl) {
  // The coordinates stay relative to the control and not to the item. Dragging still works,
  // because the item uses the distance from the grab point and the control moves along with it.
  // The handlers hold a plain pointer, so the item must outlive the control's events.
  AControl->OnMouseDown = [AItem](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    AItem->PanelMouseDown(S, B, Sh, X, Y);
  };
  AControl->OnMouseMove = [AItem](TObject* S, TShiftState Sh, int X, int Y) { AItem->PanelMouseMove(S, Sh, X, Y); };
  AControl->OnMouseUp = [AItem](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    AItem->PanelMouseUp(S, B, Sh, X, Y);
  };
}

// The history control's frame and its inner control are one input to the
// user: both move the item, the inner control's events are the input's.
void WireHistoryInput(TZvCustomEditMovablePanel* AItem, TZvCustomHistoryDBControl* AControl) {
  WireMoving(AItem, AControl);
  TWinControl* inner = AControl->HistoryControl();
  WireMoving(AItem, inner);
  // Click, enter and exit are taken from the inner control and not from the frame.
  inner->OnClick = [AItem](TObject* S) { AItem->InEditClick(S); };
  inner->OnEnter = [AItem](TObject* S) { AItem->InEditEnter(S); };
  inner->OnExit = [AItem](TObject* S) { AItem->InEditExit(S); };
  // AReadOnly is passed on by reference, so the item's answer gets back to the history control.
  AControl->OnEditHistorySecurity = [AItem](TObject* S, bool& AReadOnly) { AItem->InEditHistorySecurity(S, AReadOnly); };
}

// The focus that comes to the item goes on to its input.
bool PassFocus(TMessage& AMessage, TWinControl* AInput) {
  // False means that the message is still to be handled, so the callers pass it to the base. That
  // happens for other messages, before the input is created and while it cannot take the focus,
  // such as when it is disabled.
  if (AMessage.Msg != WM_SETFOCUS || !AInput || !AInput->CanFocus()) return false;
  AInput->SetFocus();
  return true;
}

// Pixels kept free for the history button. The text and number items add them to the label column,
// the date item to the width of its input.
constexpr int kHistoryRoom = 15;

// The common input rule, with room for the history button while it is
// shown: true when the input moved.
bool MoveInputAfterLabel(TZvCustomEditMovablePanel* AItem, TZvCustomHistoryDBControl* AInput) {
  // The callers resize when this returns true, because the width of the input depends on its left
  // edge. An unchanged position thus costs no new layout.
  const int left = AItem->InputLeft(AInput->WithHistory() ? kHistoryRoom : 0);
  if (left == AInput->Left()) return false;
  AInput->SetLeft(left);
  return true;
}

// The button's room is taken from the label column at once, and the
// control lays out its button and inner control again.
void SwitchHistory(TZvCustomEditMovablePanel* AItem, TZvCustomHistoryDBControl* AInput, bool AValue) {
  // The order matters: the new state is set first, because DefaultLeftDistanceChanged gets to
  // MoveInputAfterLabel, which reads WithHistory to choose 15 or 0 pixels. The last Resize makes
  // the control lay itself out even if its own size stayed the same.
  if (AValue == AInput->WithHistory()) return;
  AInput->SetWithHistory(AValue);
  AItem->DefaultLeftDistanceChanged();
  AInput->Resize();
}

}  // namespace

// ---------------------------------------------------------------------------
// Text

TZvTextEditMovablePanel::TZvTextEditMovablePanel(TComponent* AOwner) : TZvCustomEditMovablePanel(AOwner) {
  fInTextEdit = new TZvHistoryDBEdit(this);
  // Without the history button, as a form file that does not name it
  // expects.
  fInTextEdit->SetWithHistory(false);
  // The input starts at the label column, or further right if the caption is too wide: with a
  // column of 100 and a label 120 wide it starts at 126.
  fInTextEdit->SetLeft(std::max(DefaultLeftDistance(), fInLabel->Width() + 6));
  // Centred vertically; an input taller than the item starts at 0 and not above the edge.
  fInTextEdit->SetTop(std::max(0, (Height() - fInTextEdit->Height()) / 2));
  fInTextEdit->SetParent(this);
  FitInput(fInTextEdit);
  // The handlers go to the frame and to its inner control, so both must exist by now.
  WireHistoryInput(this, fInTextEdit);
  fInTextEdit->OnChangeEvent = [this](TObject* S) { InEditChange(S); };
}

// The input is not deleted here: it was created with the item as its owner, which frees it.
// Clearing the pointer makes the null checks in the methods hold from here on.
TZvTextEditMovablePanel::~TZvTextEditMovablePanel() { fInTextEdit = nullptr; }

TDataSource* TZvTextEditMovablePanel::GetInEdit_DataSource() { return fInTextEdit->DataSource(); }
UnicodeString TZvTextEditMovablePanel::GetInEdit_DataField() { return fInTextEdit->DataField(); }

// The input gets its source before the base is told, so GetInEdit_DataSource already returns the
// new one while the base does its part.
void TZvTextEditMovablePanel::SetInEdit_DataSource(TDataSource* AValue) {
  fInTextEdit->SetDataSource(AValue);
  TZvCustomEditMovablePanel::SetInEdit_DataSource(AValue);
}

// Here the base comes first, so during its call GetInEdit_DataField still reads the former name
// from the input.
void TZvTextEditMovablePanel::SetInEdit_DataField(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInEdit_DataField(AValue);
  fInTextEdit->SetDataField(AValue);
}

void TZvTextEditMovablePanel::DefaultLeftDistanceChanged() {
  TZvCustomEditMovablePanel::DefaultLeftDistanceChanged();
  if (fInTextEdit && MoveInputAfterLabel(this, fInTextEdit)) Resize();
}

// Runs the base's part first, then adds the name of the bound field to the hint.
void TZvTextEditMovablePanel::AfterSetContext() {
  TZvCustomEditMovablePanel::AfterSetContext();
  AddDataFieldToHint(fInTextEdit->DataField());
}

bool TZvTextEditMovablePanel::GetInEdit_WithHistory() { return fInTextEdit && fInTextEdit->WithHistory(); }

void TZvTextEditMovablePanel::SetInEdit_WithHistory(bool AValue) { SwitchHistory(this, fInTextEdit, AValue); }

// A new caption can change the label's width, and with it the place where the input may start, so
// the input is placed again.
void TZvTextEditMovablePanel::SetInLabel_Caption(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInLabel_Caption(AValue);
  DefaultLeftDistanceChanged();
}

void TZvTextEditMovablePanel::Resize() {
  TZvCustomEditMovablePanel::Resize();
  // The input fills the item up to four pixels before its right edge: 300 wide with the input at
  // 106 gives 190. Below 40 it does not shrink, even if it then reaches past the edge.
  if (fInTextEdit) fInTextEdit->SetWidth(std::max(40, Width() - fInTextEdit->Left() - 4));
}

void TZvTextEditMovablePanel::Dispatch(TMessage& Message) {
  // A focus message that was passed on ends here; the base must not handle it as well.
  if (PassFocus(Message, fInTextEdit)) return;
  TZvCustomEditMovablePanel::Dispatch(Message);
}

UnicodeString TZvTextEditMovablePanel::InEdit_Text() { return fInTextEdit->Text(); }

void TZvTextEditMovablePanel::SetInEdit_Text(const UnicodeString& AValue) {
  // An equal text is not written again, which leaves the edit and its state untouched. The writing
  // goes to the inner edit, as the history control is just the frame around it.
  if (fInTextEdit->Text() != AValue) fInTextEdit->Edit()->SetText(AValue);
}

TFont& TZvTextEditMovablePanel::InEdit_Font() { return fInTextEdit->Font(); }
void TZvTextEditMovablePanel::SetInEdit_Font(TFont* AValue) {
  // Null is ignored and the font stays. Otherwise the values are copied, so the caller keeps its
  // font object.
  if (AValue) fInTextEdit->Font().Assign(AValue);
}
int TZvTextEditMovablePanel::InEdit_MaxLength() { return fInTextEdit->MaxLength(); }
void TZvTextEditMovablePanel::SetInEdit_MaxLength(int AValue) { fInTextEdit->SetMaxLength(AValue); }
bool TZvTextEditMovablePanel::InEdit_Modified() { return fInTextEdit->Edit()->Modified(); }
TField* TZvTextEditMovablePanel::InEdit_Field() { return fInTextEdit->Edit()->Field(); }
int TZvTextEditMovablePanel::InEdit_Left() { return fInTextEdit->Left(); }

// ---------------------------------------------------------------------------
// Number

TZvNumEditMovablePanel::TZvNumEditMovablePanel(TComponent* AOwner) : TZvCustomEditMovablePanel(AOwner) {
  // The input does not exist yet at this point; Resize has to cope with a null fInNumEdit.
  SetWidth(150);
  fInNumEdit = new TZvHistoryDBNumEdit(this);
  fInNumEdit->SetWithHistory(false);
  TZvNumEdit* edit = fInNumEdit->NumEdit();
  // The number edit keeps its text right-aligned itself.
  edit->SetFormatOnEditing(true);
  edit->SetThousandSepar(true);
  fInNumEdit->SetLeft(std::max(DefaultLeftDistance(), fInLabel->Width() + 6));
  fInNumEdit->SetTop(std::max(0, (Height() - fInNumEdit->Height()) / 2));
  edit->SetHasButton(true);
  fInNumEdit->SetParent(this);
  FitInput(fInNumEdit);
  WireHistoryInput(this, fInNumEdit);
  fInNumEdit->OnChangeEvent = [this](TObject* S) { InEditChange(S); };
  fCurrencyLabel = new TZvLabel(this);
  fCurrencyLabel->SetAutoSize(true);
  fCurrencyLabel->SetCaption(u"");
  fCurrencyLabel->SetTop((Height() - fCurrencyLabel->Height()) / 2 + 1);
  // Parked just outside the right edge and hidden. Resize puts the label into place once a
  // currency display type is set.
  fCurrencyLabel->SetLeft(Width() + 1);
  fCurrencyLabel->SetParent(this);
  fCurrencyLabel->SetVisible(false);
}

TZvNumEditMovablePanel::~TZvNumEditMovablePanel() {
  fInNumEdit = nullptr;
  fCurrencyLabel = nullptr;
}

TDataSource* TZvNumEditMovablePanel::GetInEdit_DataSource() { return fInNumEdit->DataSource(); }
UnicodeString TZvNumEditMovablePanel::GetInEdit_DataField() { return fInNumEdit->DataField(); }

void TZvNumEditMovablePanel::SetInEdit_DataSource(TDataSource* AValue) {
  fInNumEdit->SetDataSource(AValue);
  TZvCustomEditMovablePanel::SetInEdit_DataSource(AValue);
}

void TZvNumEditMovablePanel::SetInEdit_DataField(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInEdit_DataField(AValue);
  fInNumEdit->SetDataField(AValue);
}

UnicodeString TZvNumEditMovablePanel::GetInLabelCaptions() { return fInLabel->Caption(); }

// One token is taken as the caption, as this item has a single label; what is left in rest is
// dropped.
void TZvNumEditMovablePanel::SetInLabelCaptions(const UnicodeString& ACaptions) {
  UnicodeString rest = ACaptions;
  SetInLabel_Caption(ZvToken(rest, u";"));
}

void TZvNumEditMovablePanel::DefaultLeftDistanceChanged() {
  TZvCustomEditMovablePanel::DefaultLeftDistanceChanged();
  if (fInNumEdit && MoveInputAfterLabel(this, fInNumEdit)) Resize();
}

void TZvNumEditMovablePanel::AfterSetContext() {
  TZvCustomEditMovablePanel::AfterSetContext();
  // The caption may have been set before there was a context to ask for the currency.
  // SetInCurrencyDisplayType does not renew the caption for an unchanged type, so going to 0 and
  // back forces it: a type 1 that showed the fallback then shows the code from the context.
  if (fInCurrencyDisplayType > 0) {
    const int type = fInCurrencyDisplayType;
    SetInCurrencyDisplayType(0);
    SetInCurrencyDisplayType(type);
  }
  AddDataFieldToHint(fInNumEdit->DataField());
}

bool TZvNumEditMovablePanel::GetInEdit_WithHistory() { return fInNumEdit && fInNumEdit->WithHistory(); }

void TZvNumEditMovablePanel::SetInEdit_WithHistory(bool AValue) { SwitchHistory(this, fInNumEdit, AValue); }

void TZvNumEditMovablePanel::SetInLabel_Caption(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInLabel_Caption(AValue);
  DefaultLeftDistanceChanged();
}

// Shares the width between the input and the currency label. In an item 200 wide with a label of
// 24, the label starts at 172 and 30 pixels are reserved. An input that starts at 80 becomes 90
// wide and ends at 170, two pixels before the label. A short code still gets 20 pixels. Without a
// currency, four pixels stay free at the right.
void TZvNumEditMovablePanel::Resize() {
  TZvCustomEditMovablePanel::Resize();
  if (!fInNumEdit) return;
  int right = 4;
  if (fInCurrencyDisplayType > 0 && fCurrencyLabel) {
    const int w = std::max(20, fCurrencyLabel->Width());
    fCurrencyLabel->SetLeft(Width() - w - 4);
    right = w + 6;
  }
  fInNumEdit->SetWidth(std::max(40, Width() - fInNumEdit->Left() - right));
}

void TZvNumEditMovablePanel::Dispatch(TMessage& Message) {
  if (PassFocus(Message, fInNumEdit)) return;
  TZvCustomEditMovablePanel::Dispatch(Message);
}

namespace {
// A NaN on either side counts as a change.
bool NumberDiffers(double A, double B) { return std::isnan(A) || std::isnan(B) || A != B; }
}  // namespace

double TZvNumEditMovablePanel::InNumEdit_Value() { return fInNumEdit->Value(); }
void TZvNumEditMovablePanel::SetInNumEdit_Value(double AValue) {
  // An equal value is skipped, so the edit is not touched without need. NaN is passed on in any
  // case, since it cannot be recognised as equal.
  if (NumberDiffers(AValue, fInNumEdit->Value())) fInNumEdit->SetValue(AValue);
}
double TZvNumEditMovablePanel::InNumEdit_MinValue() { return fInNumEdit->NumEdit()->MinValue(); }
void TZvNumEditMovablePanel::SetInNumEdit_MinValue(double AValue) {
  if (NumberDiffers(AValue, fInNumEdit->NumEdit()->MinValue())) fInNumEdit->NumEdit()->SetMinValue(AValue);
}
double TZvNumEditMovablePanel::InNumEdit_MaxValue() { return fInNumEdit->NumEdit()->MaxValue(); }
void TZvNumEditMovablePanel::SetInNumEdit_MaxValue(double AValue) {
  if (NumberDiffers(AValue, fInNumEdit->NumEdit()->MaxValue())) fInNumEdit->NumEdit()->SetMaxValue(AValue);
}
int TZvNumEditMovablePanel::InNumEdit_DecimalPlaces() { return static_cast<int>(fInNumEdit->DecimalPlaces()); }
void TZvNumEditMovablePanel::SetInNumEdit_DecimalPlaces(int AValue) {
  // Negative counts become 0 before the conversion; -1 would otherwise turn into 4294967295 as an
  // unsigned number.
  fInNumEdit->SetDecimalPlaces(static_cast<uint32_t>(std::max(0, AValue)));
}
bool TZvNumEditMovablePanel::InNumEdit_ThousandSepar() { return fInNumEdit->NumEdit()->ThousandSepar(); }
void TZvNumEditMovablePanel::SetInNumEdit_ThousandSepar(bool AValue) { fInNumEdit->NumEdit()->SetThousandSepar(AValue); }
bool TZvNumEditMovablePanel::InNumEdit_HasButton() { return fInNumEdit->NumEdit()->HasButton(); }
void TZvNumEditMovablePanel::SetInNumEdit_HasButton(bool AValue) { fInNumEdit->NumEdit()->SetHasButton(AValue); }
int TZvNumEditMovablePanel::InNumEdit_Left() { return fInNumEdit->Left(); }

// Type 0 hides the currency, 1 shows the code, 2 the code with the per-hour text, and 3 the code
// set by SetInCurrencyCodeToDisplay. Visibility changes on the way from or to 0, the caption when
// the type changes to another one above 0.
void TZvNumEditMovablePanel::SetInCurrencyDisplayType(int AValue) {
  const int old = fInCurrencyDisplayType;
  if (AValue == 0 && old >= 0)
    fCurrencyLabel->SetVisible(false);
  else if (AValue > 0 && old == 0)
    fCurrencyLabel->SetVisible(true);
  if (AValue > 0 && AValue != old) {
    if (AValue == 3) {
      fCurrencyLabel->SetCaption(fInCurrencyCodeToDisplay);
    } else {
      // The fallback remains in the form designer and whenever a link of the chain is missing: the
      // container, its context or the company cache.
      UnicodeString code = u"CZK";
      if (!ComponentState().Contains(csDesigning))
        if (IZvDefinablePanel* panel = DefinablePanel())
          if (IRef<IZvContext> context = panel->GetContext())
            if (IRef<IZvCompanyCache> cache = context->GetCompanyCache()) code = cache->GetCurrencyCode();
      if (AValue == 2) code += SZvPerHour;
      fCurrencyLabel->SetCaption(code);
    }
  }
  // Stored before Resize, which reads the type to decide whether the label needs room.
  fInCurrencyDisplayType = AValue;
  Resize();
}

UnicodeString TZvNumEditMovablePanel::InCurrencyCodeToDisplay() {
  // For types 1 and 2 this returns the text on display, in type 2 with the per-hour text. For the
  // others it is the code that was set.
  if (fInCurrencyDisplayType == 1 || fInCurrencyDisplayType == 2) return fCurrencyLabel->Caption();
  return fInCurrencyCodeToDisplay;
}

// The code is kept for any type, but it reaches the label at once for type 3 alone. Otherwise it
// waits until SetInCurrencyDisplayType switches to 3.
void TZvNumEditMovablePanel::SetInCurrencyCodeToDisplay(const UnicodeString& AValue) {
  if (AValue == fInCurrencyCodeToDisplay) return;
  fInCurrencyCodeToDisplay = AValue;
  if (fInCurrencyDisplayType != 3) return;
  fCurrencyLabel->SetCaption(AValue);
  Resize();
}

// ---------------------------------------------------------------------------
// Date and time

TZvDateEditMovablePanel::TZvDateEditMovablePanel(TComponent* AOwner) : TZvCustomEditMovablePanel(AOwner) {
  fInDateEdit = new TZvHistoryDBDateEdit(this);
  fInDateEdit->SetWithHistory(false);
  fInDateEdit->SetLeft(std::max(DefaultLeftDistance(), fInLabel->Width() + 6));
  fInDateEdit->SetTop((Height() - fInDateEdit->Height()) / 2);
  fInDateEdit->SetParent(this);
  // Gives the input its width and the item a width to match, so this needs the label and the input
  // in place.
  Resize();
  WireHistoryInput(this, fInDateEdit);
  // The date-time edit hands its parts' enter and exit on as its own.
  fInDateEdit->DateTimeEdit()->OnChange = [this](TObject* S) { InEditChange(S); };
  fInDateEdit->DateTimeEdit()->OnEnter = [this](TObject* S) { InEditEnter(S); };
  fInDateEdit->DateTimeEdit()->OnExit = [this](TObject* S) { InEditExit(S); };
}

TZvDateEditMovablePanel::~TZvDateEditMovablePanel() { fInDateEdit = nullptr; }

TDataSource* TZvDateEditMovablePanel::GetInEdit_DataSource() { return fInDateEdit->DataSource(); }
UnicodeString TZvDateEditMovablePanel::GetInEdit_DataField() { return fInDateEdit->DataField(); }

void TZvDateEditMovablePanel::SetInEdit_DataSource(TDataSource* AValue) {
  fInDateEdit->SetDataSource(AValue);
  TZvCustomEditMovablePanel::SetInEdit_DataSource(AValue);
}

void TZvDateEditMovablePanel::SetInEdit_DataField(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInEdit_DataField(AValue);
  fInDateEdit->SetDataField(AValue);
}

// Resize computes the left edge as well, so the input needs no separate move as in the text item.
void TZvDateEditMovablePanel::DefaultLeftDistanceChanged() {
  TZvCustomEditMovablePanel::DefaultLeftDistanceChanged();
  Resize();
}

void TZvDateEditMovablePanel::AfterSetContext() {
  TZvCustomEditMovablePanel::AfterSetContext();
  AddDataFieldToHint(fInDateEdit->DataField());
}

bool TZvDateEditMovablePanel::GetInEdit_WithHistory() { return fInDateEdit && fInDateEdit->WithHistory(); }

void TZvDateEditMovablePanel::SetInEdit_WithHistory(bool AValue) {
  // SwitchHistory is not used because here the button widens the input and the item. The first
  // Resize sets the new widths, the second makes the control place its button within them.
  if (AValue == fInDateEdit->WithHistory()) return;
  fInDateEdit->SetWithHistory(AValue);
  Resize();
  fInDateEdit->Resize();
}

void TZvDateEditMovablePanel::SetInLabel_Caption(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInLabel_Caption(AValue);
  DefaultLeftDistanceChanged();
}

// Width in pixels before scaling. A time with seconds takes 50 + 16 = 66, a date with a time in
// milliseconds 130 + 42 = 172.
int TZvDateEditMovablePanel::BaseEditWidth(TDateTimeEditKind AKind, TZvTimeFormat AFormat) {
  int b = AKind == dtekDate ? 80 : AKind == dtekTime ? 50 : 130;
  if (AFormat == tfHHmmss) b += 16;
  if (AFormat == tfHHmmssMSec) b += 42;
  return b;
}

// Works the other way round than the text item: the input has a width of its own and the item
// follows it, so a width set from outside does not last. The new width does not depend on the old
// one, so a Resize caused by SetWidth comes to the same result.
void TZvDateEditMovablePanel::Resize() {
  TZvCustomEditMovablePanel::Resize();
  if (!fInDateEdit) return;
  TZvDateTimeEdit* edit = fInDateEdit->DateTimeEdit();
  int b = BaseEditWidth(edit->Kind(), edit->TimeFormat());
  const IRef<IZvApplicationContext> context = AppContext();
  // The scaling applies to the edit's base width; the room for the history button is added
  // unscaled afterwards.
  if (context && CFxDPIScaling::ScaleUI(context)) b = CFxDPIScaling::ScaleByFontHeight(b);
  fInDateEdit->SetWidth(fInDateEdit->WithHistory() ? b + kHistoryRoom : b);
  // Read back from the control, so a width that it adjusted itself is the one that counts.
  const int w = fInDateEdit->Width();
  // The item must hold the input both after the label column and after the label itself, and the
  // larger need wins. With an input of 95, a column of 100 and a label at 5 that is 60 wide, x1 is
  // 199 and x2 is 168, so the item becomes 199 wide. A hidden label counts as a fixed margin of 5.
  const int x1 = (fHideLabel ? 5 : DefaultLeftDistance()) + w + 4;
  const int x2 = (fHideLabel ? 5 : fInLabel->Left() + fInLabel->Width() + 4) + w + 4;
  // With the label hidden the edit starts where the item's width counts it.
  fInDateEdit->SetLeft(fHideLabel ? 5 : std::max(DefaultLeftDistance(), fInLabel->Width() + 6));
  SetWidth(std::max(x1, x2));
}

void TZvDateEditMovablePanel::Dispatch(TMessage& Message) {
  // The date-time edit cannot take the focus itself (its parts do), so the
  // history control would keep it: it goes to the edit, which hands it on.
  if (Message.Msg == WM_SETFOCUS && fInDateEdit && fInDateEdit->CanFocus()) {
    fInDateEdit->DateTimeEdit()->SetFocus();
    return;
  }
  TZvCustomEditMovablePanel::Dispatch(Message);
}

TDateTime TZvDateEditMovablePanel::InDateEdit_DateTime() { return fInDateEdit->DateTimeEdit()->DateTime(); }
void TZvDateEditMovablePanel::SetInDateEdit_DateTime(TDateTime AValue) {
  fInDateEdit->DateTimeEdit()->SetDateTime(AValue);
}
TDateTimeEditKind TZvDateEditMovablePanel::InEdit_Kind() { return fInDateEdit->DateTimeEdit()->Kind(); }

// The item's width changes by as much as the edit's, so the space around the edit is kept: from 80
// to 130 the item grows by 50. While the form is loading, or if the edit's width is the same, the
// general layout does the work.
void TZvDateEditMovablePanel::SetInEdit_Kind(TDateTimeEditKind AValue) {
  const int before = fInDateEdit->EditWidth();
  fInDateEdit->DateTimeEdit()->SetKind(AValue);
  const int after = fInDateEdit->EditWidth();
  if (after == before || ComponentState().Contains(csLoading))
    Resize();
  else
    SetWidth(after + Width() - before);
}

TZvTimeFormat TZvDateEditMovablePanel::InEdit_TimeFormat() { return fInDateEdit->DateTimeEdit()->TimeFormat(); }

void TZvDateEditMovablePanel::SetInEdit_TimeFormat(TZvTimeFormat AValue) {
  if (AValue == InEdit_TimeFormat()) return;
  fInDateEdit->DateTimeEdit()->SetTimeFormat(AValue);
  // A longer time format needs a wider input, and the item has to follow.
  Resize();
}

bool TZvDateEditMovablePanel::InEdit_OnEditValidate_Date() { return fInDateEdit->DateTimeEdit()->OnEditValidate_Date(); }
void TZvDateEditMovablePanel::SetInEdit_OnEditValidate_Date(bool AValue) {
  // The setter of the edit is called for a real change alone; the two setters below do the same.
  if (AValue != InEdit_OnEditValidate_Date()) fInDateEdit->DateTimeEdit()->SetOnEditValidate_Date(AValue);
}
bool TZvDateEditMovablePanel::InEdit_OnEditValidate_Time() { return fInDateEdit->DateTimeEdit()->OnEditValidate_Time(); }
void TZvDateEditMovablePanel::SetInEdit_OnEditValidate_Time(bool AValue) {
  if (AValue != InEdit_OnEditValidate_Time()) fInDateEdit->DateTimeEdit()->SetOnEditValidate_Time(AValue);
}
bool TZvDateEditMovablePanel::InEdit_AllowTimeMoreThan24() {
  return fInDateEdit->DateTimeEdit()->AllowTimeMoreThan24();
}
void TZvDateEditMovablePanel::SetInEdit_AllowTimeMoreThan24(bool AValue) {
  if (AValue != InEdit_AllowTimeMoreThan24()) fInDateEdit->DateTimeEdit()->SetAllowTimeMoreThan24(AValue);
}
int TZvDateEditMovablePanel::InEdit_Left() { return fInDateEdit->Left(); }

// ---------------------------------------------------------------------------
// Check list

TZvCheckListBoxMovablePanel::TZvCheckListBoxMovablePanel(TComponent* AOwner) : TZvCustomEditMovablePanel(AOwner) {
  fInCheckListBox = new TZvHistoryDBCheckListBox(this);
  fInCheckListBox->SetWithHistory(false);
  fInCheckListBox->SetBounds(std::max(DefaultLeftDistance(), fInLabel->Width() + 6), 0, 200, 100);
  fInCheckListBox->SetParent(this);
  // Leaving the list is the one event of the input that this constructor passes on; it attaches no
  // mouse handlers for dragging by the list.
  fInCheckListBox->CheckListBox()->OnExit = [this](TObject* S) { InEditExit(S); };
  // Set last, when the list exists: ten pixels more than its width of 200 beside the label column,
  // and six more than its height of 100.
  SetBounds(Left(), Top(), DefaultLeftDistance() + 210, 106);
}

TZvCheckListBoxMovablePanel::~TZvCheckListBoxMovablePanel() { fInCheckListBox = nullptr; }

TDataSource* TZvCheckListBoxMovablePanel::GetInEdit_DataSource() { return fInCheckListBox->DataSource(); }
UnicodeString TZvCheckListBoxMovablePanel::GetInEdit_DataField() { return fInCheckListBox->DataField(); }

void TZvCheckListBoxMovablePanel::SetInEdit_DataSource(TDataSource* AValue) {
  TZvCustomEditMovablePanel::SetInEdit_DataSource(AValue);
  fInCheckListBox->SetDataSource(AValue);
}

void TZvCheckListBoxMovablePanel::SetInEdit_DataField(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInEdit_DataField(AValue);
  fInCheckListBox->SetDataField(AValue);
}

void TZvCheckListBoxMovablePanel::DefaultLeftDistanceChanged() {
  TZvCustomEditMovablePanel::DefaultLeftDistanceChanged();
  if (!fInCheckListBox) return;
  // No room is added for the history button here, unlike in the text and number items; the switch
  // in SetInEdit_WithHistory leaves the left edge alone too.
  fInCheckListBox->SetLeft(std::max(DefaultLeftDistance(), fInLabel->Width() + 6));
  Resize();
}

bool TZvCheckListBoxMovablePanel::GetInEdit_WithHistory() { return fInCheckListBox && fInCheckListBox->WithHistory(); }

void TZvCheckListBoxMovablePanel::SetInEdit_WithHistory(bool AValue) {
  TZvCustomEditMovablePanel::SetInEdit_WithHistory(AValue);
  if (AValue == fInCheckListBox->WithHistory()) return;
  fInCheckListBox->SetWithHistory(AValue);
  fInCheckListBox->Resize();
}

void TZvCheckListBoxMovablePanel::SetInLabel_Caption(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInLabel_Caption(AValue);
  DefaultLeftDistanceChanged();
}

// The size flows in one of two directions. An empty list takes its size from the item, a filled
// one sets its own size from its contents and the item closes around it. The setters for texts,
// keys and columns therefore end with a Resize.
void TZvCheckListBoxMovablePanel::Resize() {
  TZvCustomEditMovablePanel::Resize();
  if (!fInCheckListBox) return;
  TZvCheckListBox* list = fInCheckListBox->CheckListBox();
  // Nothing to show (no items, or keys of which none shows): the list keeps
  // the empty size of the family, never the sliver of its check column.
  if (list->Items()->Count() == 0) {
    // In an item 310 wide and 106 high with a label column of 100, the empty list becomes 180 wide
    // and 100 high.
    fInCheckListBox->SetWidth(std::max(80, Width() - DefaultLeftDistance() - 30));
    fInCheckListBox->SetHeight(Height() - 6);
    return;
  }
  // With a fitting size of 150 by 60 the control becomes 172 by 62. If it starts at 106, the item
  // is then 284 wide and 68 high. A very short list still leaves the item 23 high.
  fInCheckListBox->SetWidth(list->FitWidth() + 22);
  fInCheckListBox->SetHeight(list->FitHeight() + 2);
  SetBounds(Left(), Top(), fInCheckListBox->Left() + fInCheckListBox->Width() + 6,
            std::max(23, fInCheckListBox->Height() + 6));
}

void TZvCheckListBoxMovablePanel::Dispatch(TMessage& Message) {
  if (PassFocus(Message, fInCheckListBox)) return;
  TZvCustomEditMovablePanel::Dispatch(Message);
}

// Both lists are stored under names of their own and read back through the setters, so loading
// also brings the item to its fitting size.
void TZvCheckListBoxMovablePanel::DefineProperties(TFiler* Filer) {
  TZvCustomEditMovablePanel::DefineProperties(Filer);
  // The key items first: they fill the texts shown.
  ZvDefineStrings(Filer, u"InCheckListBox_KeyItems", InCheckListBox_KeyItems(),
                      [this](TStrings* AList) { SetInCheckListBox_KeyItems(AList); });
  ZvDefineStrings(Filer, u"InCheckListBox_Items", InCheckListBox_Items(),
                      [this](TStrings* AList) { SetInCheckListBox_Items(AList); });
}

TStrings* TZvCheckListBoxMovablePanel::InCheckListBox_Items() { return fInCheckListBox->CheckListBox()->Items(); }

void TZvCheckListBoxMovablePanel::SetInCheckListBox_Items(TStrings* AValue) {
  // The history view offers the same texts.
  fInCheckListBox->SetEnumeration(AValue);
  // A null list means no texts, so what was shown is removed here explicitly.
  if (!AValue) fInCheckListBox->CheckListBox()->Items()->Clear();
  Resize();
}

TStrings* TZvCheckListBoxMovablePanel::InCheckListBox_KeyItems() {
  // This is the list's own collection and not a copy. The cast just fits the type of the
  // interface: changes belong in SetInCheckListBox_KeyItems, which hands them to the list and
  // resizes the item.
  return const_cast<TStringList*>(&fInCheckListBox->CheckListBox()->KeyItems());
}

void TZvCheckListBoxMovablePanel::SetInCheckListBox_KeyItems(TStrings* AValue) {
  // Stands in for a null argument, since SetKeyItems takes a reference: null clears the keys.
  TStringList empty;
  fInCheckListBox->CheckListBox()->SetKeyItems(AValue ? *AValue : static_cast<TStrings&>(empty));
  Resize();
}

int TZvCheckListBoxMovablePanel::InCheckListBox_Columns() { return fInCheckListBox->CheckListBox()->Columns(); }

void TZvCheckListBoxMovablePanel::SetInCheckListBox_Columns(int AValue) {
  // The number of columns changes the fitting width and height, hence the new layout.
  fInCheckListBox->CheckListBox()->SetColumns(AValue);
  Resize();
}

// ---------------------------------------------------------------------------
// Memo

TZvMemoMovablePanel::TZvMemoMovablePanel(TComponent* AOwner) : TZvCustomEditMovablePanel(AOwner) {
  // Done before the memo exists, so Resize must accept a null fInTextEdit.
  SetHeight(60);
  fInTextEdit = new TZvMemo(this);
  fInTextEdit->SetMaxLength(8192);
  fInTextEdit->SetLeft(5);
  fInTextEdit->SetTop(fInLabel->Height() + 8);
  fInTextEdit->SetScrollBars(ssVertical);
  fInTextEdit->SetParent(this);
  fInTextEdit->SetWidth(Width() - 4);
  // The memo has no history frame around it, so the events are attached to it directly.
  WireMoving(this, fInTextEdit);
  fInTextEdit->OnChange = [this](TObject* S) { InEditChange(S); };
  fInTextEdit->OnClick = [this](TObject* S) { InEditClick(S); };
  fInTextEdit->OnEnter = [this](TObject* S) { InEditEnter(S); };
  fInTextEdit->OnExit = [this](TObject* S) { InEditExit(S); };
  // The memo fills the height of the item, so a change of that height is of use here.
  SetAllowHeightChange(true);
}

TZvMemoMovablePanel::~TZvMemoMovablePanel() { fInTextEdit = nullptr; }

TDataSource* TZvMemoMovablePanel::GetInEdit_DataSource() { return fInTextEdit->DataSource(); }
UnicodeString TZvMemoMovablePanel::GetInEdit_DataField() { return fInTextEdit->DataField(); }

void TZvMemoMovablePanel::SetInEdit_DataSource(TDataSource* AValue) {
  fInTextEdit->SetDataSource(AValue);
  TZvCustomEditMovablePanel::SetInEdit_DataSource(AValue);
}

void TZvMemoMovablePanel::SetInEdit_DataField(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInEdit_DataField(AValue);
  fInTextEdit->SetDataField(AValue);
}

void TZvMemoMovablePanel::AfterSetContext() {
  TZvCustomEditMovablePanel::AfterSetContext();
  AddDataFieldToHint(GetInEdit_DataField());
}

// The base updates fHideLabel first, as the top edge and Resize below depend on it. With a label
// 13 high the memo starts at 18, without the label at 6. Resize then adapts the height to the
// space won or lost.
void TZvMemoMovablePanel::SetHideLabel(bool AValue) {
  TZvCustomEditMovablePanel::SetHideLabel(AValue);
  fInTextEdit->SetTop(fHideLabel ? 6 : fInLabel->Height() + 5);
  Resize();
}

// Leaves five pixels on either side of the memo. In an item 60 high with a label of 13, the memo
// gets 60 - 15 - 10 = 35; with the label hidden, 60 - 2 - 10 = 48. The lower limits of 40 and 25
// keep it usable in a small item, even if it then reaches past the edge.
void TZvMemoMovablePanel::Resize() {
  TZvCustomEditMovablePanel::Resize();
  if (!fInTextEdit) return;
  fInTextEdit->SetWidth(std::max(40, Width() - 10));
  fInTextEdit->SetHeight(std::max(25, Height() - (fHideLabel ? 2 : fInLabel->Height() + 2) - 10));
}

UnicodeString TZvMemoMovablePanel::InTextEdit_Text() { return fInTextEdit->Text(); }
void TZvMemoMovablePanel::SetInTextEdit_Text(const UnicodeString& AValue) {
  // Writing an equal text is skipped, so the memo is not disturbed by it.
  if (fInTextEdit->Text() != AValue) fInTextEdit->SetText(AValue);
}
int TZvMemoMovablePanel::InTextEdit_Left() { return fInTextEdit->Left(); }

// ---------------------------------------------------------------------------
// Directory path

TZvDirectoryPathMovablePanel::TZvDirectoryPathMovablePanel(TComponent* AOwner) : TZvCustomEditMovablePanel(AOwner) {
  fInDirEdit = new TZvDirectoryEdit(this);
  fInDirEdit->SetHeight(20);
  fInDirEdit->SetLeft(std::max(DefaultLeftDistance(), fInLabel->Width() + 6));
  // One pixel above the middle, but never above the item's top edge.
  fInDirEdit->SetTop(std::max(0, (Height() - fInDirEdit->Height()) / 2 - 1));
  fInDirEdit->SetWidth(200);
  fInDirEdit->OnAfterDialog = [this](TObject* S, UnicodeString& AName, bool& AAction) {
    // The handler is looked up when the dialog closes, so it can be assigned after construction;
    // calling an empty one must be avoided. The name and the action are references, so what the
    // handler changes gets back to the edit.
    if (onInEditAfterDialog) onInEditAfterDialog(S, AName, AAction);
  };
  fInDirEdit->OnChange = [this](TObject* S) { InEditChange(S); };
  fInDirEdit->OnClick = [this](TObject* S) { InEditClick(S); };
  fInDirEdit->OnEnter = [this](TObject* S) { InEditEnter(S); };
  fInDirEdit->OnExit = [this](TObject* S) { InEditExit(S); };
  fInDirEdit->SetParent(this);
}

TZvDirectoryPathMovablePanel::~TZvDirectoryPathMovablePanel() { fInDirEdit = nullptr; }

TDataSource* TZvDirectoryPathMovablePanel::GetInEdit_DataSource() { return fInDirEdit->DataSource(); }
UnicodeString TZvDirectoryPathMovablePanel::GetInEdit_DataField() { return fInDirEdit->DataField(); }

void TZvDirectoryPathMovablePanel::SetInEdit_DataSource(TDataSource* AValue) {
  TZvCustomEditMovablePanel::SetInEdit_DataSource(AValue);
  fInDirEdit->SetDataSource(AValue);
}

void TZvDirectoryPathMovablePanel::SetInEdit_DataField(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInEdit_DataField(AValue);
  fInDirEdit->SetDataField(AValue);
}

void TZvDirectoryPathMovablePanel::DefaultLeftDistanceChanged() {
  TZvCustomEditMovablePanel::DefaultLeftDistanceChanged();
  if (!fInDirEdit) return;
  // The left edge comes first, because Resize computes the width from it. This also runs after
  // each change of the caption.
  fInDirEdit->SetLeft(std::max(DefaultLeftDistance(), fInLabel->Width() + 6));
  Resize();
}

void TZvDirectoryPathMovablePanel::SetInLabel_Caption(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInLabel_Caption(AValue);
  DefaultLeftDistanceChanged();
}

void TZvDirectoryPathMovablePanel::Resize() {
  TZvCustomEditMovablePanel::Resize();
  // The edit ends four pixels before the item's right edge: starting at 106 in an item 320 wide,
  // it gets 210. It does not get narrower than 40.
  if (fInDirEdit) fInDirEdit->SetWidth(std::max(40, Width() - fInDirEdit->Left() - 4));
}

UnicodeString TZvDirectoryPathMovablePanel::InEdit_Text() { return fInDirEdit->Text(); }
// Unlike in the text item, the text is passed on without comparing it to the present one.
void TZvDirectoryPathMovablePanel::SetInEdit_Text(const UnicodeString& AValue) { fInDirEdit->SetText(AValue); }
int TZvDirectoryPathMovablePanel::InEdit_Left() { return fInDirEdit->Left(); }

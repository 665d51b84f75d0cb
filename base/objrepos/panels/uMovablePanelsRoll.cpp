// The roll items: a roll combo edit right of the caption label and a bevel
// after it that shows a second field of the chosen record. The combo edit
// validates against the roll and stores the record's identifier; the item
// forwards its events, keeps the layout and gives it the definable
// panel's context.
#include <algorithm>

#include "ExtCtrls.h"
#include "WinApi.h"
#include "iZCLMessages.h"
#include "uMovablePanels.h"
#include "uZCLComboBevel.h"
#include "uZvCustRollComboEdit.h"
#include "uZvLabel.h"
#include "uZvObjectComboEdit.h"

// ---------------------------------------------------------------------------
// Roll item

void TZvCustomRollMovablePanel::InEditAdmit(TObject* Sender, bool ARollValidationResult) {
  // The events are optional, and an unset one makes its dispatcher do nothing. Build wires the
  // combo edit to these dispatchers and not to the events, so an override sees each call first and
  // decides whether the handler runs by calling the base or not.
  if (onInEditAdmit) onInEditAdmit(Sender, ARollValidationResult);
}

// AResult passes through by reference, so a handler can change the result the combo edit gets
// back; with no handler it keeps the value it came with.
void TZvCustomRollMovablePanel::InEditAfterValidate(TObject* Sender, bool& AResult, TZvParameters* AParams,
                                                    TZvValidate AType) {
  if (onInEditAfterValidate) onInEditAfterValidate(Sender, AResult, AParams, AType);
}

void TZvCustomRollMovablePanel::InEditBeforeValidate(TObject* Sender, bool& AResult, TZvParameters* AParams,
                                                     TZvValidate AType) {
  if (onInEditBeforeValidate) onInEditBeforeValidate(Sender, AResult, AParams, AType);
}

void TZvCustomRollMovablePanel::InEditButtonClick(TObject* Sender) {
  if (onInEditButtonClick) onInEditButtonClick(Sender);
}

void TZvCustomRollMovablePanel::InEditAfterLoadRoll(TObject* Sender, const IRef<IZvRoll>& ARoll) {
  if (onInEditAfterLoadRoll) onInEditAfterLoadRoll(Sender, ARoll);
}

// Unlike the other dispatchers this one has to return something: with no handler the text comes
// back unchanged.
UnicodeString TZvCustomRollMovablePanel::InEditGetDataText(TObject* Sender, const UnicodeString& ADataText) {
  return onInEditGetDataText ? onInEditGetDataText(Sender, ADataText) : ADataText;
}

void TZvCustomRollMovablePanel::InEditExit(TObject* Sender) {
  // Twice while the record is edited: the second run finds the variant the
  // first chose and changes nothing.
  PostMessageW(Handle(), WM_ZV_REEVALUATEAFTEREXIT, 2, 0);
  // PostMessageW only queues its message, so the base's exit handling follows at once and does not
  // wait for the re-evaluation.
  TZvCustomEditMovablePanel::InEditExit(Sender);
}

// ---------------------------------------------------------------------------
// Combo item

TZvCustomComboMovablePanel::TZvCustomComboMovablePanel(TComponent* AOwner) : TZvCustomRollMovablePanel(AOwner) {
  // The width is set while both control pointers are still null, as Build comes after it. Resize
  // tests for that and leaves the first placement to Build.
  SetWidth(400);
  Build(DoCreate());
}

// For derived classes that choose their own combo edit. While this constructor runs, a virtual
// call ends in this class's DoCreate, which throws, and not in the derived override; the factory
// supplies the control without a virtual call.
TZvCustomComboMovablePanel::TZvCustomComboMovablePanel(TComponent* AOwner,
                                                       const std::function<TWinControl*()>& AFactory)
    : TZvCustomRollMovablePanel(AOwner) {
  SetWidth(400);
  Build(AFactory());
}

// Neither control is deleted here. The bevel was created with this item as its owner, and the
// combo edit's owner is whatever the factory passed to it.
TZvCustomComboMovablePanel::~TZvCustomComboMovablePanel() {
  fInDBCombo = nullptr;
  fInBevel = nullptr;
}

TWinControl* TZvCustomComboMovablePanel::DoCreate() { throw EAbstractError(u"Abstract Error"); }

// Takes over ACombo: a control of another class is deleted before the exception leaves. A null
// ACombo fails the same cast, and deleting null does nothing.
void TZvCustomComboMovablePanel::Build(TWinControl* ACombo) {
  fInDBCombo = dynamic_cast<TZvCustRollComboEdit*>(ACombo);
  if (!fInDBCombo) {
    delete ACombo;
    throw EInvalidCast(u"Invalid class typecast");
  }
  fInDBCombo->SetParent(this);
  fInDBCombo->SetLeft(DefaultLeftDistance());
  fInDBCombo->SetTop(1);
  fInDBCombo->SetHeight(20);
  fInDBCombo->SetComplete(true);
  fInDBCombo->SetMinLengthComplete(0);
  // These two names are only starting values: SetInDBCombo_TextField and SetInBevel_TextField
  // replace them.
  fInDBCombo->SetTextField(u"Code");
  fInDBCombo->SetConnectedControlField(u"Name");
  // The combo edit covers part of the item and receives the mouse events there itself. Passing
  // them to the panel handlers makes a press or drag on it count as one on the item.
  fInDBCombo->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    PanelMouseDown(S, B, Sh, X, Y);
  };
  fInDBCombo->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { PanelMouseMove(S, Sh, X, Y); };
  fInDBCombo->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    PanelMouseUp(S, B, Sh, X, Y);
  };
  fPrefilling = TZvPrefillingMethod::pmOnlyIfOne;
  fInBevel = new TZvComboBevel(this);
  fInBevel->SetParent(this);
  // A first placement, 3 pixels after the combo edit. Resize, DefaultLeftDistanceChanged and
  // SetInBevel_Width later place the bevel 1 pixel after it.
  fInBevel->SetLeft(DefaultLeftDistance() + fInDBCombo->Width() + 3);
  fInBevel->SetTop(1);
  fInBevel->SetHeight(20);
  fInBevel->SetBevelInner(bvLowered);
  fInBevel->SetBevelOuter(bvNone);
  fInBevel->SetLabelAlignment(taLeftJustify);
  fInBevel->SetTabStop(false);
  // The handlers go on the label inside the bevel, because the label receives the mouse events
  // over its own area.
  fInBevel->Label()->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    PanelMouseDown(S, B, Sh, X, Y);
  };
  fInBevel->Label()->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { PanelMouseMove(S, Sh, X, Y); };
  fInBevel->Label()->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    PanelMouseUp(S, B, Sh, X, Y);
  };
  fInBevel->SetDesignFrame(false);
  // From here on the combo edit fills the bevel with its connected control field, so the bevel has
  // to exist before this call.
  fInDBCombo->SetConnectedControl(fInBevel);
  // The virtual dispatchers, so that overrides take effect.
  fInDBCombo->OnAdmit = [this](TObject* S, bool R) { InEditAdmit(S, R); };
  fInDBCombo->OnAfterValidate = [this](TObject* S, bool& R, TZvParameters* P, TZvValidate T) {
    InEditAfterValidate(S, R, P, T);
  };
  fInDBCombo->OnBeforeValidate = [this](TObject* S, bool& R, TZvParameters* P, TZvValidate T) {
    InEditBeforeValidate(S, R, P, T);
  };
  fInDBCombo->OnButtonClick = [this](TObject* S) { InEditButtonClick(S); };
  fInDBCombo->OnChange = [this](TObject* S) { InEditChange(S); };
  fInDBCombo->OnClick = [this](TObject* S) { InEditClick(S); };
  fInDBCombo->OnEnter = [this](TObject* S) { InEditEnter(S); };
  fInDBCombo->OnExit = [this](TObject* S) { InEditExit(S); };
  fInDBCombo->OnAfterLoadRoll = [this](TObject* S, const IRef<IZvRoll>& R) { InEditAfterLoadRoll(S, R); };
  fInDBCombo->OnGetDataText = [this](TObject* S, const UnicodeString& T) { return InEditGetDataText(S, T); };
  // The roll works in the definable panel's context.
  fInDBCombo->OnGetContext = [this](TObject*) { return GetDefinablePanelContext(); };
}

// Focus for the item means focus for the combo edit; when that cannot take it, the call has no
// effect.
void TZvCustomComboMovablePanel::SetFocus() {
  if (fInDBCombo && fInDBCombo->CanFocus()) fInDBCombo->SetFocus();
}

TDataSource* TZvCustomComboMovablePanel::GetInEdit_DataSource() { return fInDBCombo->DataSource(); }
UnicodeString TZvCustomComboMovablePanel::GetInEdit_DataField() { return fInDBCombo->DataField(); }

void TZvCustomComboMovablePanel::SetInEdit_DataSource(TDataSource* AValue) {
  fInDBCombo->SetDataSource(AValue);
  TZvCustomRollMovablePanel::SetInEdit_DataSource(AValue);
}

void TZvCustomComboMovablePanel::SetInEdit_DataField(const UnicodeString& AValue) {
  TZvCustomRollMovablePanel::SetInEdit_DataField(AValue);
  fInDBCombo->SetDataField(AValue);
}

// Moves the combo edit to the new input edge and takes the difference from its width, so the item
// and the bevel keep theirs. With an item of 400, an edge at 120 and a bevel of 100, the combo
// edit gets 400 - 120 - 100 - 6 = 174 and the bevel starts at 120 + 174 + 1 = 295, which leaves 5
// pixels free on the right.
void TZvCustomComboMovablePanel::DefaultLeftDistanceChanged() {
  TZvCustomRollMovablePanel::DefaultLeftDistanceChanged();
  if (!fInDBCombo || !fInBevel) return;
  const int left = InputLeft(0);
  // With the edge unmoved, the present widths stay as they are.
  if (left == fInDBCombo->Left()) return;
  fInDBCombo->SetLeft(left);
  fInDBCombo->SetWidth(std::max(50, Width() - fInDBCombo->Left() - fInBevel->Width() - 6));
  fInBevel->SetLeft(fInDBCombo->Left() + fInDBCombo->Width() + 1);
}

void TZvCustomComboMovablePanel::AfterSetContext() {
  TZvCustomRollMovablePanel::AfterSetContext();
  AddDataFieldToHint(fInDBCombo->DataField());
}

// The base fills in its colours first and its return value is dropped. The bevel's colours then
// replace them, and without a bevel the base's remain.
bool TZvCustomComboMovablePanel::GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) {
  TZvCustomRollMovablePanel::GetColors(AForColor, ABckColor, AHeaderOrComponent);
  AHeaderOrComponent = 1;
  if (fInBevel) ZvReadItemControlColors(fInBevel, AForColor, ABckColor);
  return true;
}

// For the bevel, AWhich 1 changes only the text colour, 2 only the background, and other values
// both. A colour that is already set is not assigned again.
void TZvCustomComboMovablePanel::SetColors(TColor AForColor, TColor ABckColor, int AWhich) {
  TZvCustomRollMovablePanel::SetColors(AForColor, ABckColor, AWhich);
  if (!fInBevel) return;
  if (AWhich != 2 && fInBevel->Font().Color() != AForColor) fInBevel->Font().SetColor(AForColor);
  if (AWhich != 1 && fInBevel->Color() != ABckColor) {
    fInBevel->SetColor(ABckColor);
    // The label is given the background separately, so both have to be set together to match.
    fInBevel->SetLabelColor(ABckColor);
  }
}

void TZvCustomComboMovablePanel::SetInLabel_Caption(const UnicodeString& AValue) {
  TZvCustomRollMovablePanel::SetInLabel_Caption(AValue);
  // A new caption can move the input edge, so the combo edit and bevel are placed again.
  DefaultLeftDistanceChanged();
}

void TZvCustomComboMovablePanel::Resize() {
  TZvCustomRollMovablePanel::Resize();
  if (!fInDBCombo || !fInBevel) return;
  // The combo edit absorbs the change in width, down to 30. In an item of 200 with its left at 120
  // and a bevel of 100, the remainder is -26, so the combo edit gets 30 and the bevel starts at
  // 151.
  fInDBCombo->SetWidth(std::max(30, Width() - fInDBCombo->Left() - fInBevel->Width() - 6));
  fInBevel->SetLeft(fInDBCombo->Left() + fInDBCombo->Width() + 1);
}

// The method is handed over on each call, so a change to fPrefilling takes effect at the next
// Prefill.
void TZvCustomComboMovablePanel::Prefill() {
  fInDBCombo->SetPrefilling(fPrefilling);
  fInDBCombo->Prefill();
}

bool TZvCustomComboMovablePanel::RollValidate(TZvValidate AType) { return fInDBCombo->RollValidate(AType); }

bool TZvCustomComboMovablePanel::ValidateWithAlert(const UnicodeString& AFieldDescription,
                                                   const UnicodeString& AWholeText) {
  return fInDBCombo->ValidateWithAlert(AFieldDescription, AWholeText);
}

UnicodeString TZvCustomComboMovablePanel::InDBCombo_GetPackedExtraProperties() {
  return fInDBCombo->GetPackedExtraProperties();
}

void TZvCustomComboMovablePanel::InDBCombo_SetPackedExtraProperties(const UnicodeString& AProperties) {
  fInDBCombo->SetPackedExtraProperties(AProperties);
}

int TZvCustomComboMovablePanel::InBevel_Width() { return fInBevel->Width(); }

// The combo edit pays for a wider bevel until it is down to 30; beyond that the item grows. With a
// combo edit of 100 and a bevel going from 50 to 130, rest is 20, so the item gains 10 and the
// combo edit gets 30.
void TZvCustomComboMovablePanel::SetInBevel_Width(int AValue) {
  const int before = fInBevel->Width();
  fInBevel->SetWidth(AValue);
  const int rest = fInDBCombo->Width() + before - AValue;
  if (rest <= 30) {
    SetWidth(Width() + 30 - rest);
    // Set after the item's width, so that 30 holds whatever a resize made of the combo edit.
    fInDBCombo->SetWidth(30);
  } else {
    fInDBCombo->SetWidth(rest);
  }
  fInBevel->SetLeft(fInDBCombo->Left() + fInDBCombo->Width() + 1);
}

// The bevel's field name is kept in the combo edit, as its connected control field.
UnicodeString TZvCustomComboMovablePanel::InBevel_TextField() { return fInDBCombo->ConnectedControlField(); }
void TZvCustomComboMovablePanel::SetInBevel_TextField(const UnicodeString& AValue) {
  fInDBCombo->SetConnectedControlField(AValue);
}
UnicodeString TZvCustomComboMovablePanel::InDBCombo_TextField() { return fInDBCombo->TextField(); }
void TZvCustomComboMovablePanel::SetInDBCombo_TextField(const UnicodeString& AValue) {
  fInDBCombo->SetTextField(AValue);
}
UnicodeString TZvCustomComboMovablePanel::InDBCombo_Text() { return fInDBCombo->Text(); }
void TZvCustomComboMovablePanel::SetInDBCombo_Text(const UnicodeString& AValue) { fInDBCombo->SetText(AValue); }
UnicodeString TZvCustomComboMovablePanel::InDBCombo_DataText() { return fInDBCombo->DataText(); }
void TZvCustomComboMovablePanel::SetInDBCombo_DataText(const UnicodeString& AValue) {
  fInDBCombo->SetDataText(AValue);
}
int TZvCustomComboMovablePanel::InDBCombo_Left() { return fInDBCombo->Left(); }

// ---------------------------------------------------------------------------
// General roll item

namespace {
TWinControl* NewObjectComboEdit(TComponent* AOwner) { return new TZvObjectComboEdit(AOwner); }
}  // namespace

// The lambda only stores this; it runs in Build, when the component base that becomes the combo
// edit's owner is already constructed.
TZvGeneralRollMovablePanel::TZvGeneralRollMovablePanel(TComponent* AOwner)
    : TZvCustomComboMovablePanel(AOwner, [this] { return NewObjectComboEdit(this); }) {}

// Makes the same control as the factory, for calls that come once the item is constructed.
TWinControl* TZvGeneralRollMovablePanel::DoCreate() { return NewObjectComboEdit(this); }

TStringList* TZvGeneralRollMovablePanel::InDBCombo_Parameters() { return InDBCombo()->Parameters(); }
UnicodeString TZvGeneralRollMovablePanel::InDBCombo_ConnectedControlField() {
  return InDBCombo()->ConnectedControlField();
}
void TZvGeneralRollMovablePanel::SetInDBCombo_ConnectedControlField(const UnicodeString& AValue) {
  InDBCombo()->SetConnectedControlField(AValue);
}

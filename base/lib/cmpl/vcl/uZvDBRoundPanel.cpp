/*
 * Edits one rounding value through two controls, a list for the kind and a number edit for the
 * step, and ties it to an integer field by a data link. The DataSource and DataField setters
 * create that link on first use; until then the panel works unbound. Field changes come in through
 * DataChange and SetValue. User input goes through ControlChange, which marks the link modified,
 * and ControlExit, which asks the link to update the record, with UpdateData storing the value.
 * While data protection denies access, fHidden makes both controls show a mask.
 */
#include "uZvDBRoundPanel.h"

#include "DB.h"
#include "TypInfo.h"
#include "iDatasetDataProtection.h"
#include "uCoreFunc.h"
#include "uCtlFunc.h"
#include "uDataSetLinks.h"
#include "uHelperTWinControl.h"
#include "uZvComboBox.h"
#include "uZvLabel.h"
#include "uZvNumEdit.h"

namespace {
constexpr const char16_t* kHidden = u"*****";
}

TZvDBRoundPanel::TZvDBRoundPanel(TComponent* AOwner) : TZCLCustPanel(AOwner) {
  SetWidth(185);
  SetHeight(21);
  ControlStyle().Include(csReplicatable);
  if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) SetParent(parent);
  fComboBox = new TZvComboBox(this);
  static_cast<TComponent*>(fComboBox)->SetName(u"RoundTypes");
  fComboBox->SetParent(this);
  fComboBox->SetBounds(0, 0, 104, 21);
  fComboBox->SetStyle(csDropDownList);
  fComboBox->SetItemHeight(13);
  // The order here must match the numeric values of TZvRoundTypes: Value casts the item index
  // straight to the enum, and SetValue uses RoundType as the index.
  for (TZvRoundTypes t : {ctNone, ctArithmetic, ctUp, ctDown, ctArithmeticSK})
    fComboBox->Items()->Add(ZvRoundTypeCaption(t));
  fComboBox->SetItemIndex(0);
  fLabel = new TZvLabel(this);
  fLabel->SetName(u"RoundLabel");
  fLabel->SetParent(this);
  fLabel->SetWordWrap(false);
  fLabel->SetCaption(u"na:");
  fLabel->SetLeft(111);
  fLabel->SetTop(4);
  fNumEdit = new TZvNumEdit(this);
  fNumEdit->SetName(u"Value");
  fNumEdit->SetParent(this);
  fNumEdit->SetAutoSize(false);
  fNumEdit->SetBounds(135, 0, 50, 21);
  fNumEdit->SetDecimalPlaces(3);
  fNumEdit->SetMaxLength(9);
  fNumEdit->SetTabOrder(1);
  fNumEdit->SetTabStop(true);
  // Both controls share these handlers, so the key handlers compare Sender with fComboBox where
  // the two must behave differently.
  for (TWinControl* c : {static_cast<TWinControl*>(fComboBox), static_cast<TWinControl*>(fNumEdit)}) {
    c->OnExit = [this](TObject* S) { ControlExit(S); };
    c->OnKeyDown = [this](TObject* S, uint16_t& K, TShiftState Sh) { ControlKeyDown(S, K, Sh); };
    c->OnKeyPress = [this](TObject* S, char16_t& K) { ControlKeyPress(S, K); };
  }
  fComboBox->OnChange = [this](TObject* S) { ControlChange(S); };
  fNumEdit->OnChange = [this](TObject* S) { ControlChange(S); };
  fComboBox->OnDropDown = [this](TObject* S) { ComboDropDown(S); };
  SetCaption(u" ");
  // With the first kind selected, this starts the panel with a step of 0 and a read-only step
  // edit.
  UpdateControls();
}

TZvDBRoundPanel::~TZvDBRoundPanel() {
  // The handlers capture this panel, so they are detached first; otherwise the link could call
  // into a panel that is being destroyed.
  if (FDataLink) {
    FDataLink->OnDataChange = nullptr;
    FDataLink->OnEditingChange = nullptr;
    FDataLink->OnUpdateData = nullptr;
  }
  FDataLink.reset();
}

HRESULT TZvDBRoundPanel::QueryInterface(const TGUID& iid, void** obj) {
  HRESULT r = ZvQueryOwnInterfaces<IZvDataLinkControl>(this, iid, obj);
  return r == S_OK ? r : TZCLCustPanel::QueryInterface(iid, obj);
}

// Creates the link on demand. The getters test FDataLink instead of calling this, so reading a
// property of an unbound panel creates no link.
TZvFieldDataLink* TZvDBRoundPanel::Link() {
  if (!FDataLink) {
    FDataLink = std::make_unique<TZvFieldDataLink>();
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this](TObject* S) { DataChange(S); };
    FDataLink->OnEditingChange = [this](TObject* S) { EditingChange(S); };
    FDataLink->OnUpdateData = [this](TObject* S) { UpdateData(S); };
  }
  return FDataLink.get();
}

bool TZvDBRoundPanel::Active() { return TComponentHelper::DBAwareIsActive(this, FDataLink.get()); }

TDataSource* TZvDBRoundPanel::DataSource() const { return FDataLink ? FDataLink->DataSource() : nullptr; }

void TZvDBRoundPanel::SetDataSource(TDataSource* AValue) {
  TZvFieldDataLink* link = Link();
  // The free notification moves along with the source, so that Notification can drop a source that
  // is destroyed before the panel.
  if (TDataSource* old = link->DataSource()) old->RemoveFreeNotification(this);
  link->SetDataSource(AValue);
  if (AValue) AValue->FreeNotification(this);
}

UnicodeString TZvDBRoundPanel::DataField() const { return FDataLink ? FDataLink->FieldName() : UnicodeString(); }

void TZvDBRoundPanel::SetDataField(const UnicodeString& AValue) { Link()->SetFieldName(AValue); }

void TZvDBRoundPanel::Notification(TComponent* AComponent, TOperation Operation) {
  TZCLCustPanel::Notification(AComponent, Operation);
  if (Operation == opRemove && FDataLink && AComponent == FDataLink->DataSource()) SetDataSource(nullptr);
}

int TZvDBRoundPanel::DecimalPlaces() const { return static_cast<int>(fNumEdit->DecimalPlaces()); }
void TZvDBRoundPanel::SetDecimalPlaces(int AValue) { fNumEdit->SetDecimalPlaces(static_cast<uint32_t>(AValue)); }

// Reads the controls, not fValue, so the result can differ from fValue while the user is typing.
// The step is split into a base and an exponent, which are packed together with the kind.
TZvRounding TZvDBRoundPanel::Value() {
  int16_t base = 0;
  int8_t exponent = 0;
  ZvValueToBaseAndExponent(fNumEdit->Value(), base, exponent);
  return TZvRounding::Make(static_cast<TZvRoundTypes>(fComboBox->ItemIndex()), base, exponent);
}

void TZvDBRoundPanel::SetValue(TZvRounding AValue) {
  // The fValueNotSet test lets the first assignment reach the controls even if it equals the
  // initial fValue.
  if (AValue.All == fValue.All && !fValueNotSet) return;
  fValue = AValue;
  fValueNotSet = false;
  fComboBox->SetItemIndex(AValue.RoundType());
  fNumEdit->SetValue(AValue.Step());
  UpdateControls();
}

void TZvDBRoundPanel::UpdateControls() {
  // The first kind has no step, so the step goes to zero. A hidden panel skips this, since the
  // number would replace the mask.
  if (fComboBox->ItemIndex() == 0 && !fHidden) fNumEdit->SetValue(0);
  ApplyReadOnly(GetReadOnly());
  // A hidden value stays hidden whatever the controls redisplay.
  if (fHidden && fNumEdit->Text() != kHidden) fNumEdit->TCustomEdit::SetText(kHidden);
}

void TZvDBRoundPanel::ApplyReadOnly(bool AReadOnly) {
  // An index below 1 means the first kind or no selection (-1). Either keeps the step edit
  // read-only even when the panel itself may be edited.
  ZvSetReadOnly({fNumEdit}, fComboBox->ItemIndex() < 1 || AReadOnly);
  ZvSetReadOnly({fComboBox}, AReadOnly);
}

// The link's flag decides while the link is active; fReadOnly counts only for an inactive or
// missing link.
bool TZvDBRoundPanel::GetReadOnly() { return Active() ? FDataLink->ReadOnly() : fReadOnly; }

void TZvDBRoundPanel::SetReadOnly(bool AValue) {
  // Denied access wins over the caller: SetReadOnly(false) on a protected field still passes true
  // to the link.
  if (Active())
    FDataLink->SetReadOnly(AValue || !TComponentHelper::DataProtectionAccessible(this, FDataLink.get()));
  else
    fReadOnly = AValue;
  ApplyReadOnly(GetReadOnly());
}

bool TZvDBRoundPanel::IsDataLinkActive() { return Active(); }
bool TZvDBRoundPanel::GetDataLinkEnabled() { return TComponentHelper::DBAwareGetEnabled(this, FDataLink.get()); }
void TZvDBRoundPanel::SetDataLinkEnabled(bool AValue) {
  TComponentHelper::DBAwareSetEnabled(this, FDataLink.get(), AValue);
}

void TZvDBRoundPanel::RoundComboBoxSetFocus() {
  if (fComboBox->Enabled()) TWinControlHelper::TrySetFocus(fComboBox);
}

void TZvDBRoundPanel::RoundNumEditSetFocus() {
  if (fNumEdit->Enabled()) TWinControlHelper::TrySetFocus(fNumEdit);
}

void TZvDBRoundPanel::DataChange(TObject*) {
  if (!Active() || !FDataLink->Field()) return;
  // Set before SetValue runs, because UpdateControls reads the flag to choose between number and
  // mask.
  fHidden = !TComponentHelper::DataProtectionAccessible(this, FDataLink.get());
  if (!fHidden) {
    if (fComboBox->Style() != csDropDownList) fComboBox->SetStyle(csDropDownList);
    SetValue(TZvRounding::ToRounding(FDataLink->Field()->AsInteger()));
  } else {
    // The step last: switching the list's style may run the change handler.
    if (fComboBox->Style() != csDropDown) fComboBox->SetStyle(csDropDown);
    // A csDropDownList combo can show only its own items, so the mask needs the csDropDown style
    // set above.
    fComboBox->SetText(kHidden);
    // The zero replaces the step of the record shown before, so that number does not remain in the
    // edit behind the mask.
    fNumEdit->SetValue(0);
    fNumEdit->TCustomEdit::SetText(kHidden);
    ApplyReadOnly(GetReadOnly());
    // Puts the mask back if the read-only switch changed the text.
    if (fNumEdit->Text() != kHidden) fNumEdit->TCustomEdit::SetText(kHidden);
  }
}

void TZvDBRoundPanel::EditingChange(TObject*) { fReadOnly = !FDataLink->Editing(); }

void TZvDBRoundPanel::UpdateData(TObject*) {
  // Access is asked for again before writing: with a mask in the controls, Value would not
  // describe the field's real content.
  if (Active() && FDataLink->Field() && TComponentHelper::DataProtectionAccessible(this, FDataLink.get()))
    FDataLink->Field()->SetAsInteger(Value().All);
}

void TZvDBRoundPanel::ControlChange(TObject*) {
  if (OnChange) OnChange(this);
  // Only a change the record took is written on leaving: the step edit
  // also changes its text when it is entered, and on a record in browse
  // mode, or a field that takes no value, writing it fails.
  if (Active() && FDataLink->Editing() && FDataLink->CanModify()) FDataLink->Modified();
  // A new kind can allow or forbid a step, so the step and the read-only states are adjusted after
  // each change.
  UpdateControls();
}

void TZvDBRoundPanel::ControlExit(TObject*) {
  if (fRefocusing) return;
  // Makes the entered value the new fValue, which is also what a later Escape returns to.
  SetValue(Value());
  if (!Active()) return;
  try {
    FDataLink->UpdateRecord();
  } catch (...) {
    // The scope guard clears the flag even if SetFocus throws, so later exits update the record
    // again. The original exception is then passed on to the caller.
    fRefocusing = true;
    TZvScopeExit atEnd([&] { fRefocusing = false; });
    if (CanFocus()) SetFocus();
    throw;
  }
}

void TZvDBRoundPanel::ComboDropDown(TObject*) {
  // Asks for edit mode before an item is picked, because ControlChange marks the link modified
  // only when the record is already being edited.
  if (Active()) FDataLink->Edit();
}

void TZvDBRoundPanel::ControlKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  if (!FDataLink) return;
  // A record that takes no change (its field read-only, say) refuses the
  // key, so that the panel never shows a value that is not stored.
  if ((Key == VK_DELETE || (Key == VK_INSERT && (Shift & 1))) && Active() && !FDataLink->Edit()) Key = 0;
  // In the list, the arrow keys change the selection and so need edit mode; in the number edit
  // this test lets them through.
  if (Sender == fComboBox && (Key == VK_UP || Key == VK_DOWN) && !FDataLink->Edit()) Key = 0;
}

void TZvDBRoundPanel::ControlKeyPress(TObject* Sender, char16_t& Key) {
  // These keys change the text: printable characters, Backspace (8), Ctrl+V (22) and Ctrl+X (24).
  // Ctrl+C (3) is not among them, so copying works on a record that cannot be edited.
  if (Key >= 32 || Key == 8 || Key == 22 || Key == 24) {
    if (Active() && !FDataLink->Edit()) Key = 0;
  } else if (Key == 27) {
    // Escape (27) puts back the part of fValue that the focused control shows and leaves the other
    // control alone.
    if (Sender == fComboBox) {
      fComboBox->SetItemIndex(fValue.RoundType());
      fComboBox->SelectAll();
    } else {
      fNumEdit->Clear();
      fNumEdit->SetValue(fValue.Step());
      fNumEdit->SelectAll();
    }
    Key = 0;
  }
}

void TZvDBRoundPanel::Dispatch(TMessage& Message) {
  // Hands out the link while the panel keeps ownership. The result is null as long as no link has
  // been created.
  if (Message.Msg == CM_GETDATALINK) {
    Message.Result = reinterpret_cast<LRESULT>(FDataLink.get());
    return;
  }
  TZCLCustPanel::Dispatch(Message);
}

namespace {
int gRoundPanelStarts = 0;
}

void uZvDBRoundPanelInitialization() {
  uZvComboBoxInitialization();
  uZvNumEditInitialization();
  uZvLabelInitialization();
  // The units used above are started on every call, but the class is registered only when the
  // count was zero.
  if (gRoundPanelStarts++ > 0) return;
  TZvClassBuilder<TZvDBRoundPanel>(u"TZvDBRoundPanel", ZvClassInfo<TWinControl>())
      .Owned()
      .ObjectProp<TDataSource>(u"DataSource", &TZvDBRoundPanel::DataSource, &TZvDBRoundPanel::SetDataSource)
      .Prop(u"DataField", &TZvDBRoundPanel::DataField, &TZvDBRoundPanel::SetDataField)
      .Prop(u"ReadOnly", &TZvDBRoundPanel::ReadOnly, &TZvDBRoundPanel::SetReadOnly)
      .Default(false)
      .Prop(u"DecimalPlaces", &TZvDBRoundPanel::DecimalPlaces, &TZvDBRoundPanel::SetDecimalPlaces)
      .Default(3);
}

// Each call pairs with one start and finalizes the used units in the reverse of their starting
// order.
void uZvDBRoundPanelFinalization() {
  if (gRoundPanelStarts > 0) --gRoundPanelStarts;
  uZvLabelFinalization();
  uZvNumEditFinalization();
  uZvComboBoxFinalization();
}

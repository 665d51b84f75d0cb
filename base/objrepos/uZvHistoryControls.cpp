#include "uZvHistoryControls.h"

#include "DB.h"
#include "Forms.h"
#include "StringList.h"
#include "fHistoryEditDialog.h"
#include "iBOExtensions.h"
#include "iBusinessObjects.h"
#include "iBusinessObjectsX.h"
#include "iCmplZelvo.h"
#include "iDatasetDataProtection.h"
#include "iHistoryData.h"
#include "iObjectSpaces.h"
#include "iZelvo.h"
#include "uCtlFunc.h"
#include "uCustomObjectDataSet.h"
#include "uHelperTWinControl.h"
#include "uParams.h"
#include "uZvCheckListBox.h"
#include "uZvCustRollComboEdit.h"
#include "uZvDateTimeEdit.h"
#include "uZvEdit.h"
#include "uZvHistoryFieldParameters.h"
#include "uZvNumEdit.h"

namespace {
constexpr int kButtonWidth = 14;
constexpr int kButtonHeight = 21;
}  // namespace

// ---------------------------------------------------------------------------
// The history button

TZvDBHistoryEditButton::TZvDBHistoryEditButton(TComponent* AOwner)
    : TZvSpeedButton(AOwner),
      fHFieldPars(std::make_unique<TZvHistoryFieldParameters>()),
      fEnumeration(std::make_unique<TStringList>()),
      fValues(std::make_unique<TStringList>()) {
  SetImageListName(u"ButtonImages");
  SetImageIndex(24);
  SetHeight(kButtonHeight);
  SetWidth(kButtonWidth);
  SetCaption(u"");
}

TZvDBHistoryEditButton::~TZvDBHistoryEditButton() = default;

TStrings* TZvDBHistoryEditButton::Enumeration() const { return fEnumeration.get(); }
TStrings* TZvDBHistoryEditButton::Values() const { return fValues.get(); }

void TZvDBHistoryEditButton::SetEnumeration(TStrings* AValue) {
  if (AValue)
    fEnumeration->Assign(*AValue);
  else
    fEnumeration->Clear();
}

void TZvDBHistoryEditButton::SetValues(TStrings* AValue) {
  if (AValue)
    fValues->Assign(*AValue);
  else
    fValues->Clear();
}

void TZvDBHistoryEditButton::SetDataField(const UnicodeString& AValue) {
  fDataField = AValue;
  if (!ComponentState().Contains(csDesigning)) UpdateFieldParameters();
}

void TZvDBHistoryEditButton::SetDataSource(TDataSource* AValue) {
  if (fDataSource) fDataSource->RemoveFreeNotification(this);
  fDataSource = AValue;
  if (fDataSource) fDataSource->FreeNotification(this);
  if (!ComponentState().Contains(csDesigning)) UpdateFieldParameters();
}

void TZvDBHistoryEditButton::Notification(TComponent* AComponent, TOperation Operation) {
  TZvSpeedButton::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fDataSource) fDataSource = nullptr;
}

IRef<IZvBusinessObject> TZvDBHistoryEditButton::GetHistoryObject(int32_t& AFieldCode) {
  AFieldCode = 0;
  if (!fDataSource || fDataField.empty()) return nullptr;
  auto* data = dynamic_cast<TZvCustomObjectDataSet*>(fDataSource->DataSet());
  if (!data || !data->Active()) return nullptr;
  IRef<IZvBusinessValidation> current = Supports<IZvBusinessValidation>(data->CurrentObject());
  if (!current) return nullptr;
  UnicodeString name = fDataField;
  IRef<IZvBusinessObject> owner = current->GetValidationObjectDottedField(name);
  IRef<IZvBusinessValidation> validation = Supports<IZvBusinessValidation>(owner);
  if (!validation) return nullptr;
  AFieldCode = validation->GetFieldCode(name);
  return owner;
}

void TZvDBHistoryEditButton::UpdateFieldParameters() {
  if (BeforeCorrectPars) BeforeCorrectPars(this);
  int32_t code = 0;
  IRef<IZvBusinessObject> owner = GetHistoryObject(code);
  if (!owner) return;
  TZvHistoryFieldParameters& p = *fHFieldPars;
  p.Clear();
  if (IRef<IZvBusinessData> data = Supports<IZvBusinessData>(owner))
    if (PZvBusinessFieldDescRecord d = data->GetFieldDesc(code)) {
      p.SetDataType(d->DataType);
      p.SetKind(d->Kind);
    }
  if (IRef<IZvHistoryBusinessObject> history = Supports<IZvHistoryBusinessObject>(owner)) {
    p.SetMinDate(history->GetMinDateOfChange());
    p.SetViewedDate(history->GetActualDate());
  }
  if (p.IsObjectLink()) {
    if (IRef<IZvBusinessPersistence> persistence = Supports<IZvBusinessPersistence>(owner))
      p.SetContext(ZvGetContext(IRef<IInterface>(persistence->GetObjectSpace())));
    if (IRef<IZvBusinessValidation> validation = Supports<IZvBusinessValidation>(owner)) {
      p.SetForcedField(validation->GetFieldRollForcedField(code));
      TGUID cls{};
      int32_t mask = 0;
      if (validation->GetFieldRollInfo(code, cls, mask)) {
        p.SetCLSID(cls);
        p.SetRollMask(mask);
      }
    }
    p.SetTextField(fTextField);
  }
  if (p.DataType() == dtInteger && fEnumeration->Count() > 0) {
    p.SetItems(fEnumeration.get());
    if (fValues->Count() == fEnumeration->Count()) {
      p.SetValues(fValues.get());
    } else {
      TStringList numbers;
      for (int i = 1; i <= fEnumeration->Count(); ++i) numbers.Add(IntToStr(i));
      p.SetValues(&numbers);
    }
  }
}

int TZvDBHistoryEditButton::InternalEditHistory(const IRef<IZvContext>& AContext, TForm* AParentForm,
                                                TZvHistoryFieldParameters* AFieldParameters, TZvParameters* ARows,
                                                bool AReadOnly, bool AShowTime) {
  if (AlternativeClickFunction)
    return AlternativeClickFunction(AContext, AParentForm, AFieldParameters, ARows, AReadOnly, AShowTime);
  return ZvEditHistory(AContext, AParentForm, AFieldParameters, ARows, AReadOnly, AShowTime);
}

void TZvDBHistoryEditButton::Click() {
  TZvNotifyEvent onClick = OnClick;
  // The inherited click, without the handler: it replaces what follows.
  OnClick = nullptr;
  struct TRestore {
    TZvNotifyEvent& E;
    TZvNotifyEvent Keep;
    ~TRestore() { E = Keep; }
  } restore{OnClick, onClick};
  TZvSpeedButton::Click();
  TDataSet* ds = fDataSource ? fDataSource->DataSet() : nullptr;
  if (!ds || !ds->Active()) return;
  if (ds->State() != dsInsert && ds->IsEmpty()) return;
  if (!TComponentHelper::DataProtectionAccessible(this, ds, fDataField, u"")) return;
  if (ds->State() == dsEdit || ds->State() == dsInsert || ds->State() == dsSetKey) ds->UpdateRecord();
  if (onClick) {
    onClick(this);
    return;
  }
  UpdateFieldParameters();
  TZvParameters rows;
  int32_t code = 0;
  IRef<IZvBusinessObject> owner = GetHistoryObject(code);
  IRef<IZvHistoryBusinessObject> history = Supports<IZvHistoryBusinessObject>(owner);
  if (!history) return;
  bool readOnly = fReadOnly;
  if (auto* control = dynamic_cast<TZvCustomHistoryDBControl*>(Owner()); control && control->OnEditHistorySecurity)
    control->OnEditHistorySecurity(control, readOnly);
  history->GetFieldHistory(code, &rows);
  IRef<IZvContext> context = CFxCmplZelvo::FindContext(nullptr, {fDataSource});
  bool showTime = false;
  if (IRef<IZvBusinessData> data = Supports<IZvBusinessData>(owner))
    if (PZvBusinessFieldDescRecord d = data->GetFieldDesc(code)) showTime = d->ShowTime;
  TForm* form = dynamic_cast<TForm*>(GetParentForm(this));
  if (InternalEditHistory(context, form, fHFieldPars.get(), &rows, readOnly, showTime) != mrOk) return;
  history->SetFieldHistory(code, &rows);
  if (auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(ds)) objects->UpdateFields(false, true);
}

// ---------------------------------------------------------------------------
// The history control

TZvCustomHistoryDBControl::TZvCustomHistoryDBControl(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(false);
  SetHeight(21);
  SetWidth(100);
  cbHButton = new TZvDBHistoryEditButton(this);
  cbHButton->SetParent(this);
  ControlStyle().Include(csParentBackground);
  ControlStyle().Include(csOpaque);
}

TZvCustomHistoryDBControl::~TZvCustomHistoryDBControl() { TWinControlHelper::FreeChildControls(this); }

void TZvCustomHistoryDBControl::Construct() {
  edHistoryControl = CreateHistoryControl();
  if (!edHistoryControl) return;
  edHistoryControl->SetParent(this);
  edHistoryControl->SetParentColor(true);
  edHistoryControl->SetParentFont(true);
  edHistoryControl->SetParentShowHint(true);
  SetControlOnKeyUp();
  PlaceHistoryButton();
  PlaceHistoryControl();
}

UnicodeString TZvCustomHistoryDBControl::GetDataField() { return cbHButton->DataField(); }
TDataSource* TZvCustomHistoryDBControl::GetDataSource() { return cbHButton->DataSource(); }
UnicodeString TZvCustomHistoryDBControl::GetTextField() { return cbHButton->TextField(); }
TStrings* TZvCustomHistoryDBControl::GetEnumeration() { return cbHButton->Enumeration(); }
bool TZvCustomHistoryDBControl::GetReadOnly() { return cbHButton->ReadOnly(); }
void TZvCustomHistoryDBControl::SetDataField(const UnicodeString& AValue) { cbHButton->SetDataField(AValue); }
void TZvCustomHistoryDBControl::SetDataSource(TDataSource* AValue) { cbHButton->SetDataSource(AValue); }
void TZvCustomHistoryDBControl::SetTextField(const UnicodeString& AValue) { cbHButton->SetTextField(AValue); }
void TZvCustomHistoryDBControl::SetEnumeration(TStrings* AValue) { cbHButton->SetEnumeration(AValue); }

void TZvCustomHistoryDBControl::SetReadOnly(bool AValue) {
  cbHButton->SetReadOnly(AValue);
  if (edHistoryControl) ZvSetReadOnly({edHistoryControl}, AValue);
}

void TZvCustomHistoryDBControl::SetWithHistory(bool AValue) {
  if (AValue == fWithHistory) return;
  fWithHistory = AValue;
  fDeltaLeft = AValue ? kButtonWidth : 0;
}

bool TZvCustomHistoryDBControl::HistoryTabStop() const { return edHistoryControl && edHistoryControl->TabStop(); }

void TZvCustomHistoryDBControl::SetHistoryTabStop(bool AValue) {
  if (edHistoryControl) edHistoryControl->SetTabStop(AValue);
}

void TZvCustomHistoryDBControl::SetFocus() {
  if (edHistoryControl && edHistoryControl->CanFocus())
    edHistoryControl->SetFocus();
  else
    TCustomControl::SetFocus();
}

void TZvCustomHistoryDBControl::WndProc(TMessage& Message) {
  // The focus that comes to the frame goes on to the inner control.
  if (Message.Msg == WM_SETFOCUS && edHistoryControl && edHistoryControl->CanFocus()) {
    edHistoryControl->SetFocus();
    return;
  }
  TCustomControl::WndProc(Message);
}

void TZvCustomHistoryDBControl::Resize() {
  TCustomControl::Resize();
  // The constructor sizes the control before its button exists.
  if (!cbHButton) return;
  PlaceHistoryButton();
  PlaceHistoryControl();
}

void TZvCustomHistoryDBControl::PlaceHistoryButton() {
  cbHButton->SetBounds(0, 0, fDeltaLeft, kButtonHeight);
  cbHButton->SetVisible(fWithHistory);
}

void TZvCustomHistoryDBControl::PlaceHistoryControl() {
  if (edHistoryControl) edHistoryControl->SetBounds(fDeltaLeft, 0, Width() - fDeltaLeft, Height());
}

void TZvCustomHistoryDBControl::SetControlOnKeyUp() {
  if (edHistoryControl)
    edHistoryControl->OnKeyUp = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) { EditKeyUp(Sender, Key, Shift); };
}

void TZvCustomHistoryDBControl::EditKeyUp(TObject*, uint16_t& Key, TShiftState Shift) {
  if (fWithHistory && Key == VK_UP && (Shift & ssAlt)) cbHButton->Click();
}

// ---------------------------------------------------------------------------
// The descendants

TZvHistoryCustomMaskEdit::TZvHistoryCustomMaskEdit(TComponent* AOwner) : TZvCustomHistoryDBControl(AOwner) {
  SetParentColor(false);
}

int TZvHistoryCustomMaskEdit::MaxLength() { return edHMaskEdit ? edHMaskEdit->MaxLength() : 0; }

void TZvHistoryCustomMaskEdit::SetMaxLength(int AValue) {
  if (edHMaskEdit) edHMaskEdit->SetMaxLength(AValue);
}

TZvHistoryDBEdit::TZvHistoryDBEdit(TComponent* AOwner) : TZvHistoryCustomMaskEdit(AOwner) { Construct(); }

TWinControl* TZvHistoryDBEdit::CreateHistoryControl() {
  fEdit = new TZvEdit(this);
  fEdit->OnChange = [this](TObject*) {
    if (OnChangeEvent) OnChangeEvent(fEdit);
  };
  edHMaskEdit = fEdit;
  return fEdit;
}

void TZvHistoryDBEdit::SetDataField(const UnicodeString& AValue) {
  TZvHistoryCustomMaskEdit::SetDataField(AValue);
  fEdit->SetDataField(AValue);
}

void TZvHistoryDBEdit::SetDataSource(TDataSource* AValue) {
  TZvHistoryCustomMaskEdit::SetDataSource(AValue);
  fEdit->SetDataSource(AValue);
}

UnicodeString TZvHistoryDBEdit::Text() { return fEdit->Text(); }

TZvHistoryDBNumEdit::TZvHistoryDBNumEdit(TComponent* AOwner) : TZvHistoryCustomMaskEdit(AOwner) {
  // The number edit aligns its text to the right itself.
  Construct();
}

TWinControl* TZvHistoryDBNumEdit::CreateHistoryControl() {
  fNumEdit = new TZvNumEdit(this);
  fNumEdit->OnChange = [this](TObject*) {
    if (OnChangeEvent) OnChangeEvent(fNumEdit);
  };
  edHMaskEdit = fNumEdit;
  return fNumEdit;
}

void TZvHistoryDBNumEdit::SetDataField(const UnicodeString& AValue) {
  TZvHistoryCustomMaskEdit::SetDataField(AValue);
  fNumEdit->SetDataField(AValue);
}

void TZvHistoryDBNumEdit::SetDataSource(TDataSource* AValue) {
  TZvHistoryCustomMaskEdit::SetDataSource(AValue);
  fNumEdit->SetDataSource(AValue);
}

uint32_t TZvHistoryDBNumEdit::DecimalPlaces() { return fNumEdit->DecimalPlaces(); }
void TZvHistoryDBNumEdit::SetDecimalPlaces(uint32_t AValue) { fNumEdit->SetDecimalPlaces(AValue); }
double TZvHistoryDBNumEdit::Value() { return fNumEdit->Value(); }
void TZvHistoryDBNumEdit::SetValue(double AValue) { fNumEdit->SetValue(AValue); }

void TZvHistoryDBNumEdit::KeyPress(char16_t& Key) {
  if (Key == u'\t') {
    Key = 0;
    return;
  }
  TZvHistoryCustomMaskEdit::KeyPress(Key);
}

TZvHistoryDBDateEdit::TZvHistoryDBDateEdit(TComponent* AOwner) : TZvCustomHistoryDBControl(AOwner) {
  Construct();
  edDateTime->SetParentColor(false);
}

TWinControl* TZvHistoryDBDateEdit::CreateHistoryControl() {
  edDateTime = new TZvDateTimeEdit(this);
  edDateTime->SetKind(dtekDate);
  return edDateTime;
}

void TZvHistoryDBDateEdit::SetDataField(const UnicodeString& AValue) {
  TZvCustomHistoryDBControl::SetDataField(AValue);
  edDateTime->SetDataField(AValue);
}

void TZvHistoryDBDateEdit::SetDataSource(TDataSource* AValue) {
  TZvCustomHistoryDBControl::SetDataSource(AValue);
  edDateTime->SetDataSource(AValue);
}

int TZvHistoryDBDateEdit::EditWidth() { return edDateTime->Width(); }

TZvHistoryCustomDBComboEdit::TZvHistoryCustomDBComboEdit(TComponent* AOwner) : TZvCustomHistoryDBControl(AOwner) {
  SetParentColor(false);
}

void TZvHistoryCustomDBComboEdit::SetTextField(const UnicodeString& AValue) {
  TZvCustomHistoryDBControl::SetTextField(AValue);
  if (cbHComboEdit) cbHComboEdit->SetTextField(AValue);
}

TZvHistoryDBCheckListBox::TZvHistoryDBCheckListBox(TComponent* AOwner) : TZvCustomHistoryDBControl(AOwner) {
  Construct();
}

TWinControl* TZvHistoryDBCheckListBox::CreateHistoryControl() {
  fCheckListBox = new TZvCheckListBox(this);
  return fCheckListBox;
}

void TZvHistoryDBCheckListBox::SetDataField(const UnicodeString& AValue) {
  TZvCustomHistoryDBControl::SetDataField(AValue);
  fCheckListBox->SetDataField(AValue);
}

void TZvHistoryDBCheckListBox::SetDataSource(TDataSource* AValue) {
  TZvCustomHistoryDBControl::SetDataSource(AValue);
  fCheckListBox->SetDataSource(AValue);
}

void TZvHistoryDBCheckListBox::SetEnumeration(TStrings* AValue) {
  TZvCustomHistoryDBControl::SetEnumeration(AValue);
  if (AValue) fCheckListBox->Items()->Assign(*AValue);
}

void TZvHistoryDBCheckListBox::PlaceHistoryButton() {
  cbHButton->SetBounds(0, 1, fDeltaLeft, kButtonHeight);
  cbHButton->SetVisible(fWithHistory);
}

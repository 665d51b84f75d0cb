#include "uZvHistoryControls.h"

#include "DB.h"
#include "Mask.h"
#include "TypInfo.h"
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
  SetDrawTransparentBorder(false);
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

void TZvCustomHistoryDBControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c != cbHButton && c != edHistoryControl && c->Owner() == Root) Proc(c);
  }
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
  fNumEdit->SetHasButton(true);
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

// ---------------------------------------------------------------------------
// The inner controls' properties, passed through

bool TZvHistoryCustomMaskEdit::AutoSelect() { return edHMaskEdit && edHMaskEdit->AutoSelect(); }
void TZvHistoryCustomMaskEdit::SetAutoSelect(bool AValue) {
  if (edHMaskEdit) edHMaskEdit->SetAutoSelect(AValue);
}
TBorderStyle TZvHistoryCustomMaskEdit::BorderStyle() {
  return edHMaskEdit ? edHMaskEdit->BorderStyle() : TFormBorderStyle::bsSingle;
}
void TZvHistoryCustomMaskEdit::SetBorderStyle(TBorderStyle AValue) {
  if (edHMaskEdit) edHMaskEdit->SetBorderStyle(AValue);
}

TField* TZvHistoryDBEdit::Field() { return fEdit->Field(); }
bool TZvHistoryDBEdit::Modified() { return fEdit->Modified(); }
void TZvHistoryDBEdit::SetModified(bool AValue) { fEdit->SetModified(AValue); }

bool TZvHistoryDBNumEdit::HasButton() { return fNumEdit->HasButton(); }
void TZvHistoryDBNumEdit::SetHasButton(bool AValue) { fNumEdit->SetHasButton(AValue); }
double TZvHistoryDBNumEdit::MaxValue() { return fNumEdit->MaxValue(); }
void TZvHistoryDBNumEdit::SetMaxValue(double AValue) { fNumEdit->SetMaxValue(AValue); }
double TZvHistoryDBNumEdit::MinValue() { return fNumEdit->MinValue(); }
void TZvHistoryDBNumEdit::SetMinValue(double AValue) { fNumEdit->SetMinValue(AValue); }
bool TZvHistoryDBNumEdit::BeepOnError() { return fNumEdit->BeepOnError(); }
void TZvHistoryDBNumEdit::SetBeepOnError(bool AValue) { fNumEdit->SetBeepOnError(AValue); }
bool TZvHistoryDBNumEdit::FormatOnEditing() { return fNumEdit->FormatOnEditing(); }
void TZvHistoryDBNumEdit::SetFormatOnEditing(bool AValue) { fNumEdit->SetFormatOnEditing(AValue); }
bool TZvHistoryDBNumEdit::ThousandSepar() { return fNumEdit->ThousandSepar(); }
void TZvHistoryDBNumEdit::SetThousandSepar(bool AValue) { fNumEdit->SetThousandSepar(AValue); }
bool TZvHistoryDBNumEdit::DoNotCorrectParams() { return fNumEdit->DoNotCorrectParams(); }
void TZvHistoryDBNumEdit::SetDoNotCorrectParams(bool AValue) { fNumEdit->SetDoNotCorrectParams(AValue); }
UnicodeString TZvHistoryDBNumEdit::Text() { return fNumEdit->Text(); }

TDateTimeEditKind TZvHistoryDBDateEdit::Kind() { return edDateTime->Kind(); }
void TZvHistoryDBDateEdit::SetKind(TDateTimeEditKind AValue) { edDateTime->SetKind(AValue); }
TDateTime TZvHistoryDBDateEdit::DateTime() { return edDateTime->DateTime(); }
void TZvHistoryDBDateEdit::SetDateTime(TDateTime AValue) { edDateTime->SetDateTime(AValue); }
TZvTimeFormat TZvHistoryDBDateEdit::TimeFormat() { return edDateTime->TimeFormat(); }
void TZvHistoryDBDateEdit::SetTimeFormat(TZvTimeFormat AValue) {
  if (edDateTime->TimeFormat() != AValue) edDateTime->SetTimeFormat(AValue);
}
bool TZvHistoryDBDateEdit::AllowTimeMoreThan24() { return edDateTime->AllowTimeMoreThan24(); }
void TZvHistoryDBDateEdit::SetAllowTimeMoreThan24(bool AValue) {
  if (edDateTime->AllowTimeMoreThan24() != AValue) edDateTime->SetAllowTimeMoreThan24(AValue);
}
bool TZvHistoryDBDateEdit::OnEditValidate_Date() { return edDateTime->OnEditValidate_Date(); }
void TZvHistoryDBDateEdit::SetOnEditValidate_Date(bool AValue) {
  if (edDateTime->OnEditValidate_Date() != AValue) edDateTime->SetOnEditValidate_Date(AValue);
}
bool TZvHistoryDBDateEdit::OnEditValidate_Time() { return edDateTime->OnEditValidate_Time(); }
void TZvHistoryDBDateEdit::SetOnEditValidate_Time(bool AValue) {
  if (edDateTime->OnEditValidate_Time() != AValue) edDateTime->SetOnEditValidate_Time(AValue);
}

int TZvHistoryDBCheckListBox::Columns() { return fCheckListBox->Columns(); }
void TZvHistoryDBCheckListBox::SetColumns(int AValue) { fCheckListBox->SetColumns(AValue); }
TStrings* TZvHistoryDBCheckListBox::Items() { return fCheckListBox->Items(); }
void TZvHistoryDBCheckListBox::SetItems(TStrings* AValue) {
  if (AValue)
    fCheckListBox->Items()->Assign(*AValue);
  else
    fCheckListBox->Items()->Clear();
}
TStrings* TZvHistoryDBCheckListBox::KeyItems() { return const_cast<TStringList*>(&fCheckListBox->KeyItems()); }
void TZvHistoryDBCheckListBox::SetKeyItems(TStrings* AValue) {
  TStringList none;
  fCheckListBox->SetKeyItems(AValue ? *AValue : none);
}
int TZvHistoryDBCheckListBox::FitHeight() { return fCheckListBox->FitHeight(); }
int TZvHistoryDBCheckListBox::FitWidth() { return fCheckListBox->FitWidth(); }

// ---------------------------------------------------------------------------
// Registration

namespace {

int gHistoryControlsStarts = 0;

const TZvEnumInfo& BorderStyleInfo() {
  static const TZvEnumInfo info{u"TBorderStyle", {u"bsNone", u"bsSingle"}};
  return info;
}
const TZvEnumInfo& PopupAlignInfo() {
  static const TZvEnumInfo info{u"TPopupAlign", {u"epaRight", u"epaLeft"}};
  return info;
}
const TZvEnumInfo& GlyphKindInfo() {
  static const TZvEnumInfo info{u"TGlyphKind", {u"gkCustom", u"gkDefault", u"gkDropDown", u"gkEllipsis"}};
  return info;
}

// A notify callback kept elsewhere (the button's, the control's change),
// stored by its method's name.
template <class T>
void NotifyProp(TZvClassBuilder<T>& ABuilder, const char16_t* AName, TZvNotifyEvent& (*AEvent)(T*)) {
  ABuilder.MethodProp(
      AName,
      [AEvent](T* o) {
        const TNotifyEventMethod& m = AEvent(o).Method();
        return TMethod{reinterpret_cast<void*>(m.Code), m.Data};
      },
      [AEvent](T* o, const TMethod& m) {
        AEvent(o) = m.Code ? TZvNotifyEvent(TNotifyEventMethod{reinterpret_cast<TNotifyEventMethod::TCode>(m.Code), m.Data})
                           : TZvNotifyEvent();
      });
}

}  // namespace

void uZvHistoryControlsInitialization() {
  if (gHistoryControlsStarts++ > 0) return;
  using B = TZvDBHistoryEditButton;
  TZvClassBuilder<B> button(u"TZvDBHistoryEditButton", ZvClassInfo<TZvSpeedButton>());
  button.Owned()
      .Prop(u"DataField", &B::DataField, &B::SetDataField)
      .ObjectProp<TDataSource>(u"DataSource", &B::DataSource, &B::SetDataSource)
      .Prop(u"TextField", &B::TextField, &B::SetTextField)
      .Default(u"Code")
      .ObjectProp<TStrings>(u"Enumeration", &B::Enumeration, &B::SetEnumeration)
      .Prop(u"ReadOnly", &B::ReadOnly, &B::SetReadOnly)
      .Default(false)
      .ObjectProp<TStrings>(u"Values", &B::Values, &B::SetValues);
  NotifyProp<B>(button, u"BeforeCorrectPars", [](B* o) -> TZvNotifyEvent& { return o->BeforeCorrectPars; });

  using C = TZvCustomHistoryDBControl;
  TZvClassBuilder<C> control(u"TZvCustomHistoryDBControl", ZvClassInfo<TCustomControl>());
  control.Prop(u"DataField", &C::DataField, &C::SetDataField)
      .ObjectProp<TDataSource>(u"DataSource", &C::DataSource, &C::SetDataSource)
      .Prop(u"ReadOnly", &C::ReadOnly, &C::SetReadOnly)
      .Default(false)
      .Prop(u"WithHistory", &C::WithHistory, &C::SetWithHistory)
      .Default(true)
      .Prop(u"TabStop", &C::HistoryTabStop, &C::SetHistoryTabStop);
  NotifyProp<C>(control, u"BeforeCorrectPars", [](C* o) -> TZvNotifyEvent& { return o->HistoryButton()->BeforeCorrectPars; });

  using M = TZvHistoryCustomMaskEdit;
  TZvClassBuilder<M>(u"TZvHistoryCustomMaskEdit", ZvClassInfo<C>())
      .Prop(u"AutoSelect", &M::AutoSelect, &M::SetAutoSelect)
      .Default(true)
      .EnumProp(u"BorderStyle", &BorderStyleInfo(), &M::BorderStyle, &M::SetBorderStyle)
      .Default(static_cast<int32_t>(TFormBorderStyle::bsSingle))
      .Prop(u"MaxLength", &M::MaxLength, &M::SetMaxLength)
      .Default(0);
  TZvClassBuilder<TZvHistoryDBEdit>(u"TZvHistoryDBEdit", ZvClassInfo<M>()).Owned();

  using N = TZvHistoryDBNumEdit;
  TZvClassBuilder<N> num(u"TZvHistoryDBNumEdit", ZvClassInfo<M>());
  num.Owned()
      .Prop(u"DecimalPlaces", &N::DecimalPlaces, &N::SetDecimalPlaces)
      .Default(2)
      .Prop(u"HasButton", &N::HasButton, &N::SetHasButton)
      .Default(true)
      .Prop(u"MaxValue", &N::MaxValue, &N::SetMaxValue)
      .Prop(u"MinValue", &N::MinValue, &N::SetMinValue)
      .Default(0.0)
      .Prop(u"BeepOnError", &N::BeepOnError, &N::SetBeepOnError)
      .Default(true)
      .Prop(u"FormatOnEditing", &N::FormatOnEditing, &N::SetFormatOnEditing)
      .Default(false)
      .Prop(u"ThousandSepar", &N::ThousandSepar, &N::SetThousandSepar)
      .Default(true)
      .Prop(u"DirectInput", &N::DirectInput, &N::SetDirectInput)
      .Default(false)
      .EnumProp(u"PopupAlign", &PopupAlignInfo(), &N::PopupAlign, &N::SetPopupAlign)
      .Default(static_cast<int32_t>(N::epaRight));
  NotifyProp<N>(num, u"OnChange", [](N* o) -> TZvNotifyEvent& { return o->OnChangeEvent; });

  using D = TZvHistoryDBDateEdit;
  TZvClassBuilder<D>(u"TZvHistoryDBDateEdit", ZvClassInfo<C>())
      .Owned()
      .EnumProp(u"Kind", &DateTimeEditKindInfo(), &D::Kind, &D::SetKind)
      .Default(static_cast<int32_t>(dtekDate));

  using K = TZvHistoryCustomDBComboEdit;
  TZvClassBuilder<K>(u"TZvHistoryCustomDBComboEdit", ZvClassInfo<C>())
      .Prop(u"TextField", &K::GetTextField, &K::SetTextField)
      .ObjectProp<TStrings>(u"Enumeration", &K::GetEnumeration, &K::SetEnumeration)
      .EnumProp(u"GlyphKind", &GlyphKindInfo(), &K::GlyphKind, &K::SetGlyphKind)
      .Default(static_cast<int32_t>(K::gkDefault))
      .Prop(u"ButtonWidth", &K::ButtonWidth, &K::SetButtonWidth)
      .Prop(u"NumGlyphs", &K::NumGlyphs, &K::SetNumGlyphs)
      .Default(1)
      .Prop(u"DirectInput", &K::DirectInput, &K::SetDirectInput)
      .Default(false);

  using L = TZvHistoryDBCheckListBox;
  TZvClassBuilder<L>(u"TZvHistoryDBCheckListBox", ZvClassInfo<C>())
      .Owned()
      .Prop(u"Columns", &L::Columns, &L::SetColumns)
      .Default(0)
      .ObjectProp<TStrings>(u"Items", &L::Items, &L::SetItems)
      .ObjectProp<TStrings>(u"KeyItems", &L::KeyItems, &L::SetKeyItems)
      .ObjectProp<TStrings>(u"Enumeration", &L::GetEnumeration, &L::SetEnumeration);
}

void uZvHistoryControlsFinalization() {
  if (gHistoryControlsStarts > 0) --gHistoryControlsStarts;
}

#include "uZvObjectComboEdit.h"

#include "iZRLStrings.h"
#include "StringList.h"
#include "TypInfo.h"
#include "iObjectSpaces.h"
#include "uBOFieldRollParams.h"
#include "uCustomObjectDataSet.h"
#include "uZvRollComboEdit.h"

namespace {
int gObjectComboEditStarts = 0;

TZvCustomObjectDataSet* ObjectDataSet(TZvFieldDataLink* ALink) {
  if (!ALink || !ALink->DataSource()) return nullptr;
  return dynamic_cast<TZvCustomObjectDataSet*>(ALink->DataSet());
}
}  // namespace

void TZvObjectComboEdit::TakeRollClassFromField() {
  TGUID roll{};
  int32_t mask = 0;
  TZvCustomObjectDataSet* data = ObjectDataSet(DataLink());
  if (data && data->Active() && !DataField().empty()) {
    IRef<IZvObjectSpace> space = data->ObjectSpace();
    const TGUID cls = data->GetBusinessObjectCLSID();
    if (space && !cls.IsEmpty()) {
      UnicodeString field = DataField();
      IRef<IZvBusinessValidation> dummy = Supports<IZvBusinessValidation>(space->GetDummyObject(cls));
      IRef<IZvBusinessValidation> owner =
          dummy ? Supports<IZvBusinessValidation>(dummy->GetDummyValidationObjectDottedField(field)) : nullptr;
      TGUID answered{};
      int32_t answeredMask = 0;
      if (owner && owner->GetFieldRollInfo(owner->GetFieldCode(field), answered, answeredMask)) {
        roll = answered;
        mask = answeredMask;
      }
    }
  }
  SetClassGUID(roll);
  SetSecurityMask(mask);
}

void TZvObjectComboEdit::CheckClassID() {
  if (ClassGUID().IsEmpty()) TakeRollClassFromField();
  TZvCustRollComboEdit::CheckClassID();
}

void TZvObjectComboEdit::Loaded() {
  TZvCustRollComboEdit::Loaded();
  if (!ComponentState().Contains(csDesigning)) TakeRollClassFromField();
}

void TZvObjectComboEdit::DataFieldChanged() {
  TZvCustRollComboEdit::DataFieldChanged();
  if (!ComponentState().Contains(csDesigning)) TakeRollClassFromField();
}

void TZvObjectComboEdit::DataSourceChanged() {
  TZvCustRollComboEdit::DataSourceChanged();
  if (!ComponentState().Contains(csDesigning)) TakeRollClassFromField();
}

void TZvObjectComboEdit::ActiveChange() {
  TZvCustRollComboEdit::ActiveChange();
  if (!ComponentState().Contains(csDesigning) && DataLink()->Active()) TakeRollClassFromField();
}

TZvObjectComboEdit::TFieldValidation TZvObjectComboEdit::CurrentFieldValidation() {
  TFieldValidation result;
  TZvCustomObjectDataSet* data = IsBound() ? ObjectDataSet(DataLink()) : nullptr;
  if (!data || DataField().empty()) return result;
  IRef<IZvBusinessValidation> current = Supports<IZvBusinessValidation>(data->CurrentObject());
  if (!current) return result;
  UnicodeString field = DataField();
  result.Validation = Supports<IZvBusinessValidation>(current->GetValidationObjectDottedField(field));
  if (result.Validation) result.Code = result.Validation->GetFieldCode(field);
  return result;
}

TZvPrefillingMethod TZvObjectComboEdit::GetPrefilling() {
  return CurrentFieldValidation().Validation ? TZvPrefillingMethod::pmOnlyIfOne : TZvPrefillingMethod::pmNone;
}

bool TZvObjectComboEdit::GetMultiChoice() {
  // The form's own line wins over the field.
  if (SameText(Parameters()->Values(u"_MultiChoice"), u"A")) return true;
  const TFieldValidation v = CurrentFieldValidation();
  return v.Validation && v.Validation->GetFieldRollMultiChoice(v.Code);
}

bool TZvObjectComboEdit::GetForcedField() {
  const TFieldValidation v = CurrentFieldValidation();
  return v.Validation && v.Validation->GetFieldRollForcedField(v.Code);
}

bool TZvObjectComboEdit::PrepareWhispererParameters(TZvParameters* AParams, TZvValidate AType) {
  const TFieldValidation v = CurrentFieldValidation();
  if (!v.Validation) return false;
  TZvBOFieldRollParams record = ZvBOFieldRollParams::New(AParams);
  v.Validation->FillRollInitParams(v.Code, record);
  v.Validation->CompleteRollValidateParams(v.Code, record, AType);
  DoBeforeValidate(false, record.Params(), AType);
  return true;
}

void TZvObjectComboEdit::FillRollParameters(TZvParameters* AParams, const UnicodeString& AID,
                                            const UnicodeString& AText, TZvValidate AType) {
  TZvCustRollComboEdit::FillRollParameters(AParams, AID, AText, AType);
  if (AParams && PrepareWhispererParameters(AParams, AType))
    if (IRef<IZvRoll> roll = GetRoll()) roll->InitParams(AParams);
}

void TZvObjectComboEdit::DoAfterValidate(bool AResult, TZvParameters* AParams, TZvValidate AType) {
  TZvCustRollComboEdit::DoAfterValidate(AResult, AParams, AType);
  const TFieldValidation v = CurrentFieldValidation();
  if (!v.Validation || !AParams) return;
  TZvBOFieldRollParams record = ZvBOFieldRollParams::New(AParams);
  v.Validation->AfterRollValidate(v.Code, AResult, record, AType);
}

void uZvObjectComboEditInitialization() {
  uZvRollComboEditInitialization();
  if (gObjectComboEditStarts++ > 0) return;
  using E = TZvObjectComboEdit;
  TZvClassBuilder<E>(u"TZvObjectComboEdit", ZvClassInfo<TZvCustRollComboEdit>())
      .Owned()
      .Prop(u"TextField", &E::TextField, &E::SetTextField)
      .ObjectProp<TControl>(u"ConnectedControl", &E::ConnectedControl, &E::SetConnectedControl)
      .Prop(u"ConnectedControlField", &E::ConnectedControlField, &E::SetConnectedControlField)
      .Prop(u"ReadOnly", &E::ReadOnly, &E::SetReadOnly)
      .Default(false)
      .Prop(u"DataField", &E::DataField, &E::SetDataField)
      .ObjectProp<TDataSource>(u"DataSource", &E::DataSource, &E::SetDataSource);
  ZvRegisterEditStyleHook(u"TZvObjectComboEdit");
}

void uZvObjectComboEditFinalization() {
  if (gObjectComboEditStarts > 0 && --gObjectComboEditStarts == 0) ZvUnregisterEditStyleHook(u"TZvObjectComboEdit");
  uZvRollComboEditFinalization();
}

/*
 * Adds the before-validate event to the requests of a roll combo edit and registers its published
 * properties. Whisperer requests raise the event directly; roll requests are filled by the base
 * first, then by the event and last by the roll itself.
 */
#include "uZvRollComboEdit.h"

#include "TypInfo.h"
#include "iZRLGuids.h"

namespace {
int gRollComboEditStarts = 0;

// The static keeps the table alive after the call, since the registration below takes its address.
const TZvEnumInfo& PrefillingInfo() {
  static const TZvEnumInfo info{u"TZvPrefillingMethod", {u"pmNone", u"pmOnlyIfOne"}};
  return info;
}
}  // namespace

UnicodeString TZvRollComboEdit::ClassID() const { return ZRLGuid::Pack(ClassGUID()); }

void TZvRollComboEdit::SetClassID(const UnicodeString& AValue) { SetClassGUID(ZRLGuid::Unpack(AValue)); }

bool TZvRollComboEdit::PrepareWhispererParameters(TZvParameters* AParams, TZvValidate AType) {
  // The event can change the parameters but cannot stop the request: the result is true in every
  // case.
  DoBeforeValidate(false, AParams, AType);
  return true;
}

void TZvRollComboEdit::FillRollParameters(TZvParameters* AParams, const UnicodeString& AID, const UnicodeString& AText,
                                          TZvValidate AType) {
  TZvCustRollComboEdit::FillRollParameters(AParams, AID, AText, AType);
  // The event and the roll's own parameters are added only while fDoSetParamsEvent is set.
  if (!AParams || !fDoSetParamsEvent) return;
  // The event is given the stored fHackType, not the AType of this call.
  DoBeforeValidate(true, AParams, fHackType);
  // Comes last, so the roll sees the parameters as the event left them.
  if (IRef<IZvRoll> roll = GetRoll()) roll->InitParams(AParams);
}

void uZvRollComboEditInitialization() {
  uZvCustRollComboEditInitialization();
  if (gRollComboEditStarts++ > 0) return;
  using E = TZvRollComboEdit;
  // The base class is registered first, as the next line names it as the parent.
  TZvClassBuilder<TZvCustRollComboEdit>(u"TZvCustRollComboEdit", ZvClassInfo<TZvCustComboEdit>());
  TZvClassBuilder<E>(u"TZvRollComboEdit", ZvClassInfo<TZvCustRollComboEdit>())
      .Owned()
      .Prop(u"ClassID", &E::ClassID, &E::SetClassID)
      .Prop(u"SecurityMask", &E::SecurityMask, &E::SetSecurityMask)
      .Default(0)
      .Prop(u"TextField", &E::TextField, &E::SetTextField)
      .ObjectProp<TControl>(u"ConnectedControl", &E::ConnectedControl, &E::SetConnectedControl)
      .Prop(u"ConnectedControlField", &E::ConnectedControlField, &E::SetConnectedControlField)
      .Prop(u"MultiChoice", &E::MultiChoice, &E::SetMultiChoice)
      .Default(false)
      .EnumProp(u"Prefilling", &PrefillingInfo(), &E::Prefilling, &E::SetPrefilling)
      .Default(static_cast<int32_t>(TZvPrefillingMethod::pmNone))
      .Prop(u"ForcedField", &E::ForcedField, &E::SetForcedField)
      .Default(false)
      // Its own rule: read-only also while the field's roll text is hidden.
      .Prop(u"ReadOnly", &E::ReadOnly, &E::SetReadOnly)
      .Default(false)
      .Prop(u"DataField", &E::DataField, &E::SetDataField)
      .ObjectProp<TDataSource>(u"DataSource", &E::DataSource, &E::SetDataSource);
  ZvRegisterEditStyleHook(u"TZvRollComboEdit");
}

void uZvRollComboEditFinalization() {
  if (gRollComboEditStarts > 0 && --gRollComboEditStarts == 0) ZvUnregisterEditStyleHook(u"TZvRollComboEdit");
  uZvCustRollComboEditFinalization();
}

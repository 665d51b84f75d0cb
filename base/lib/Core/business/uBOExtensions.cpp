/*
 * Adds fields to business objects through separate extension objects. Each field extension serves
 * one field code and holds that field's value; its accessors answer false for another code, so a
 * caller can tell that the field is not theirs. A factory extension registers the field's
 * description with the class structure and, for a given object, creates the extension, registers
 * it and initializes it. The time, correcting-user and hash fields are filled just before a save,
 * the creating user together with the new identity. A further extension runs assign functions that
 * copy from one object to another.
 */
#include "uBOExtensions.h"

#include "Classes.h"
#include "ZALShaHash.h"
#include "iZRLStrings.h"
#include "uBOFieldInfo.h"
#include "iBusinessObjectsX.h"
#include "iCompanyCacheFunc.h"
#include "uBusinessStructure.h"
#include "uObjectSpaces.h"

// ---------------------------------------------------------------------------
// Field extensions

TZvFieldExtension::TZvFieldExtension(TObject* AObj, int32_t AFieldCode) : fObj(AObj), fFieldCode(AFieldCode) {
  ZRL_ASSERT(AObj);
}

void TZvFieldExtension::SetUpdated() { Obj<IZvBusinessObjectExtensionInternals>()->SetUpdated(); }

bool TZvFieldExtension::IsNew() {
  // The state is a bit set indexed by the state's ordinal; the shift brings the osNew bit to
  // position 0 and the mask drops the rest.
  return (Obj<IZvBusinessObject>()->GetState() >> osNew) & 1u;
}

bool TZvDateTimeExtension::AllowDateValidate(int32_t ACode, bool& AValue) {
  if (ACode != fFieldCode) return false;
  // The return value says that the field was recognised, while AValue carries the answer: date
  // validation is not allowed for it.
  AValue = false;
  return true;
}

bool TZvDateTimeExtension::GetFieldValue(int32_t ACode, TZvParameter* AValue) {
  if (ACode != fFieldCode) return false;
  AValue->SetAsDateTime(fValue);
  return true;
}

bool TZvDateTimeExtension::SetFieldValue(int32_t ACode, TZvParameter* AValue) {
  if (ACode != fFieldCode) return false;
  SetValue(AValue->GetAsDateTime());
  return true;
}

void TZvDateTimeExtension::SetValue(TDateTime AValue) {
  // Setting the value already held must not mark the object as updated.
  if (AValue == fValue) return;
  fValue = AValue;
  SetUpdated();
}

void TZvCreatedAtExtension::BeforeSaveBlock() {
  // Writes the member directly because SetValue would also mark the object as updated in the
  // middle of its save. An object saved before keeps its creation time.
  if (IsNew()) fValue = Obj<IZvBusinessObjectInternalServices>()->GetInternalValidateServerDateTime();
}

void TZvCorrectedAtExtension::BeforeSaveBlock() {
  // The opposite condition to the creation time: the first save leaves this field alone and later
  // saves overwrite it.
  if (!IsNew()) fValue = Obj<IZvBusinessObjectInternalServices>()->GetInternalValidateServerDateTime();
}

bool TZvStringExtension::GetFieldValue(int32_t ACode, TZvParameter* AValue) {
  if (ACode != fFieldCode) return false;
  AValue->SetAsString(fValue);
  return true;
}

bool TZvStringExtension::SetFieldValue(int32_t ACode, TZvParameter* AValue) {
  if (ACode != fFieldCode) return false;
  SetValue(AValue->GetAsString());
  return true;
}

void TZvStringExtension::SetValue(const UnicodeString& AValue) {
  if (AValue == fValue) return;
  fValue = AValue;
  SetUpdated();
}

void TZvHashSHA1Extension::BeforeSaveBlock() {
  // The stream is only borrowed and is not freed here. The hash is computed anew at each save, so
  // a value set through SetFieldValue before it is overwritten.
  TStream* data = Obj<IZvBusinessObjectHashData>()->GetHashData();
  ZRL_ASSERT(data);
  fValue = ZRLBase64::EncodeBase64(ZALShaHash::HashOfStream(*data, aSHA1));
}

// ---------------------------------------------------------------------------
// Reference fields

namespace {
constexpr const char16_t* kNullOID = u"0000000000";

// Turns an unsupported interface into an exception, so callers can use the result without testing
// it for nil.
template <class I, class T>
IRef<I> Checked(const IRef<T>& AObj) {
  IRef<I> r = Supports<I>(AObj);
  if (!r) throw EIntfCastError(u"Interface not supported");
  return r;
}
}  // namespace

// A derived class has to supply the class of the referenced object, since Initialize and
// SetFieldValue both ask for it.
TGUID TZvBusinessMonikerExtension::GetCLSID() { throw EAbstractError(u"Abstract Error"); }

TGUID TZvBusinessMonikerExtension::GetRollClassID() { throw EAbstractError(u"Abstract Error"); }

IRef<IZvObjectSpace> TZvBusinessMonikerExtension::ObjectSpace() {
  return Obj<IZvObtainObjectSpace>()->GetObjectSpace();
}

void TZvBusinessMonikerExtension::BindToIdentity(const UnicodeString& AOID) {
  Checked<IZvBusinessMonikerInternalServices>(fValue_ID)->BindToIdentity(AOID);
}

void TZvBusinessMonikerExtension::Initialize() {
  // Has to run before the other methods, which use fValue_ID without a nil test. The moniker made
  // here is kept and later bound to other identities.
  fValue_ID = Obj<IZvBusinessObjectExtensionInternals>()->CreateOwnedCachedMoniker(1, GetCLSID(), UnicodeString());
}

void TZvBusinessMonikerExtension::InitNewIdentity() { BindToIdentity(kNullOID); }

void TZvBusinessMonikerExtension::AfterConnect() {
  fValue_ID->ConnectToObjectSpace(IRef<IInterface>(ObjectSpace()));
}

bool TZvBusinessMonikerExtension::GetFieldValue(int32_t ACode, TZvParameter* AValue) {
  if (ACode != fFieldCode) return false;
  AValue->SetAsString(fValue_ID->GetOID());
  return true;
}

bool TZvBusinessMonikerExtension::SetFieldValue(int32_t ACode, TZvParameter* AValue) {
  if (ACode != fFieldCode) return false;
  IRef<IZvObjectSpace> space = ObjectSpace();
  ZRL_ASSERT(space);
  // The temporary moniker only carries the new identity; SetValue_ID binds the held moniker to it.
  // The factory comes from the object space's context, hence the assertion above.
  SetValue_ID(ZvGetExtension<IZvBusinessMonikerFactory>(space->GetAppContext())
                  ->NewMoniker(GetCLSID(), AValue->GetAsString()));
  return true;
}

IRef<IZvBusinessMoniker> TZvBusinessMonikerExtension::ResolveReference(int32_t ACode) {
  return ACode == fFieldCode ? fValue_ID : nullptr;
}

bool TZvBusinessMonikerExtension::GetFieldRollInfo(int32_t ACode, TGUID& ARollClassID, int32_t& ARollMask) {
  if (ACode != fFieldCode) return false;
  ARollClassID = GetRollClassID();
  ARollMask = 0;
  return true;
}

void TZvBusinessMonikerExtension::SetValue_ID(const IRef<IZvBusinessMoniker>& AValue) {
  ZRL_ASSERT(AValue);
  // Only the identity is compared, so a different moniker with the same OID changes nothing and
  // does not mark the object as updated.
  if (AValue->GetOID() == fValue_ID->GetOID()) return;
  // Rebinds the held moniker instead of replacing it, so a reference handed out earlier by
  // ResolveReference follows the change.
  Checked<IZvBusinessMonikerInternalServices>(fValue_ID)->BindToMoniker(AValue);
  SetUpdated();
}

bool TZvBusinessMonikerExtension::FieldValidate(int32_t ACode) {
  // Unlike in the accessors, another field's code gives true here: this extension has no objection
  // to a field it does not serve.
  if (ACode != fFieldCode) return true;
  return Obj<IZvBusinessValidation>()->RollValidate(ACode, true);
}

void TZvCreatedByExtension::InitNewIdentity() {
  // Binds directly instead of through SetValue_ID, so filling in the user does not call
  // SetUpdated.
  BindToIdentity(ZvGetActualUserID(IRef<IInterface>(ObjectSpace())));
}

void TZvCorrectedByExtension::BeforeSaveBlock() {
  if (!IsNew()) BindToIdentity(ZvGetActualUserID(IRef<IInterface>(ObjectSpace())));
}

// ---------------------------------------------------------------------------
// Factory and assign extensions

void TZvFieldFactoryExtension::InitObject(TObject* AObj) {
  // The counted reference owns the new extension until it is registered; if the cast below fails,
  // the exception releases it.
  IRef<TZvFieldExtension> ext = fExtensionClass(AObj, fField.Code);
  IZvBORegisterExtension* reg = dynamic_cast<IZvBORegisterExtension*>(AObj);
  if (!reg) throw EIntfCastError(u"Interface not supported");
  reg->RegisterExtension(IRef<IInterface>(ext));
  // Comes after registration, and for reference fields creates the moniker that their other
  // methods rely on.
  ext->Initialize();
}

void TZvFieldFactoryExtension::RegisterStructure(const TGUID& AClassID) {
  StructureManager::Write([&](const IRef<IZvStructureManager>& AManager) {
    IRef<IZvStructureDefinition> def;
    AManager->GetStructure(AClassID, def);
    // The class must already have a structure definition; this method adds a field to it and does
    // not create one.
    ZRL_ASSERT(def);
    def->RegisterField(fField);
  });
}

void TZvAssignExtension::Assign(const IRef<IZvBusinessObject>& ASource) {
  IRef<IZvBOAssignExtension> source;
  if (ASource) {
    // A given source must carry the assign extension, otherwise the assignment stops before a
    // single function has run. With no source the loop still runs and passes nil to the active
    // functions.
    source = ZvBusinessObjectSupports<IZvBOAssignExtension>(ASource);
    if (!source) throw EIntfCastError(u"Interface not supported");
  }
  for (const IRef<IZvBOAssignFunc>& f : fAssignFuncs) {
    if (source)
      if (IRef<IZvBOAssignFunc> from = source->FindAssignFunc(f->GetID())) f->AssignFromFunc(from);
    // Asked after AssignFromFunc, so the test sees whatever state that call has left in the
    // function.
    if (f->GetActive()) f->AssignFromObject(ASource);
  }
}

void TZvAssignExtension::SaveRelatedObjectsFromAssign() {
  for (const IRef<IZvBOAssignFunc>& f : fAssignFuncs)
    if (f->GetActive()) f->SaveRelatedObjects();
}

IRef<IZvBOAssignFunc> TZvAssignExtension::FindAssignFunc(const TGUID& AID) {
  // With duplicate identifiers the first function in the list wins.
  for (const IRef<IZvBOAssignFunc>& f : fAssignFuncs)
    if (f->GetID() == AID) return f;
  return nullptr;
}

// ---------------------------------------------------------------------------
// CFxBOExt: system fields

namespace {
// Wraps a class as a creation function, so that a factory extension can store which class to
// create and call it later for each object.
template <class E>
TZvFieldExtensionClass ClassOf() {
  return [](TObject* AObj, int32_t ACode) { return IRef<TZvFieldExtension>(MakeObj<E>(AObj, ACode)); };
}

// A cleared description with the members every system field sets.
TZvBusinessFieldDescRecord SystemField(const UnicodeString& AName, int32_t ACode, TZvBusinessFieldKinds AKinds,
                                       const UnicodeString& ACaption, const UnicodeString& ADescription) {
  TZvBusinessFieldDescRecord r;
  CFxStructure::ClearFieldStructure(r);
  r.Name = AName;
  r.Code = ACode;
  r.Kind = AKinds;
  // Both texts are cut to the label limit; a shorter one is kept whole.
  r.fDisplayLabel = ACaption.substr(0, ZvFieldLabelMaxLength);
  r.fDisplayHint = ADescription.substr(0, ZvFieldLabelMaxLength);
  return r;
}

IRef<IZvBOFactoryExtension> Factory(TZvFieldExtensionClass AClass, const TZvBusinessFieldDescRecord& ARecord) {
  return IRef<IZvBOFactoryExtension>(MakeObj<TZvFieldFactoryExtension>(std::move(AClass), ARecord));
}

TZvBusinessFieldDescRecord DateTimeField(const UnicodeString& AName, int32_t ACode, const UnicodeString& ACaption,
                                         const UnicodeString& ADescription) {
  TZvBusinessFieldDescRecord r =
      SystemField(AName, ACode, ZvFieldKinds({fkPersistent, fkDataProtectionUnable}), ACaption, ADescription);
  r.DataType = dtDateTime;
  r.ShowTime = true;
  return r;
}

TZvBusinessFieldDescRecord UserField(const UnicodeString& AName, int32_t ACode, const UnicodeString& ACaption,
                                     const UnicodeString& ADescription) {
  TZvBusinessFieldDescRecord r =
      SystemField(AName, ACode, ZvFieldKinds({fkPersistent, fkObjectLink, fkNotUserEdit, fkDataProtectionUnable}),
                  ACaption, ADescription);
  r.CLSID = ZvUsersClassID;
  return r;
}
}  // namespace

IRef<IZvBOFactoryExtension> CFxBOExt::CreatedAt(int32_t AFieldCode) {
  return Factory(ClassOf<TZvCreatedAtExtension>(),
                 DateTimeField(u"CreatedAt$DATE", AFieldCode, u"Vytvořeno", u"Datum a čas vytvoření"));
}

IRef<IZvBOFactoryExtension> CFxBOExt::CorrectedAt(int32_t AFieldCode) {
  return Factory(ClassOf<TZvCorrectedAtExtension>(),
                 DateTimeField(u"CorrectedAt$DATE", AFieldCode, u"Opraveno", u"Datum a čas poslední opravy"));
}

IRef<IZvBOFactoryExtension> CFxBOExt::CreatedBy(int32_t AFieldCode) {
  return Factory(ClassOf<TZvCreatedByExtension>(),
                 UserField(u"CreatedBy_ID", AFieldCode, u"Vytvořil", u"Uživatel, který záznam vytvořil"));
}

IRef<IZvBOFactoryExtension> CFxBOExt::CorrectedBy(int32_t AFieldCode) {
  return Factory(ClassOf<TZvCorrectedByExtension>(),
                 UserField(u"CorrectedBy_ID", AFieldCode, u"Opravil", u"Uživatel, který záznam naposledy opravil"));
}

IRef<IZvBOFactoryExtension> CFxBOExt::HashSHA1(int32_t AFieldCode) {
  TZvBusinessFieldDescRecord r =
      SystemField(u"Hash", AFieldCode, ZvFieldKinds({fkPersistent, fkNotUserEdit, fkAnsiCaseSensitive}), u"Hash",
                  u"Hash (otisk) vypočítaný z dat objektu");
  r.DataType = dtString;
  // SHA-1 gives 20 bytes and Base64 writes 4 characters for every 3 bytes begun: 7 groups, so 28
  // characters.
  r.Size = 28;
  return Factory(ClassOf<TZvHashSHA1Extension>(), r);
}

void CFxBOExt::AddAssignFunc(const IRef<IZvBusinessObject>& AObj, const IRef<IZvBOAssignFunc>& AAssignFunc) {
  ZRL_ASSERT(AObj);
  // Assign pairs the functions of two objects by GetID, so a function's settings carry over only
  // when both objects have one with the same identifier.
  ZvObtainExtension<IZvBOAssignExtension, TZvAssignExtension>(AObj)->AddAssignFunc(AAssignFunc);
}

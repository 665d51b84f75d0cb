/*
 * Adds fields and assign steps to business objects from outside their classes. A field factory
 * works at two levels: RegisterStructure puts the field description into the class's structure,
 * and InitObject attaches a fresh extension to an object, both under the same field code. The
 * extension then answers reads and writes for that code, and BeforeSaveBlock fills the derived
 * values. Assign functions live in a separate extension, which copies from a source object and
 * later saves the related objects.
 */
#include "uBOExtensions.h"

#include "Classes.h"
#include "ZALShaHash.h"
#include "iZRLStrings.h"
#include "uBOFieldInfo.h"
#include "uBusinessStructure.h"

// ---------------------------------------------------------------------------
// Field extensions

TZvFieldExtension::TZvFieldExtension(TObject* AObj, int32_t AFieldCode) : fObj(AObj), fFieldCode(AFieldCode) {
  ZRL_ASSERT(AObj);
}

void TZvFieldExtension::SetUpdated() { Obj<IZvBusinessObjectExtensionInternals>()->SetUpdated(); }

bool TZvFieldExtension::IsNew() {
  // The state is a set with one bit per member, so osNew is a bit position here, not a mask.
  return (Obj<IZvBusinessObject>()->GetState() >> osNew) & 1u;
}

bool TZvDateTimeExtension::AllowDateValidate(int32_t ACode, bool& AValue) {
  // The result says whether the code belongs to this field; the answer itself is in AValue, which
  // stays untouched for other codes.
  if (ACode != fFieldCode) return false;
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
  // Writing back an equal value doesn't mark the object as updated.
  if (AValue == fValue) return;
  fValue = AValue;
  SetUpdated();
}

void TZvCreatedAtExtension::BeforeSaveBlock() {
  // Set directly, not through SetValue, so stamping doesn't call SetUpdated during the save. Later
  // saves keep the first stamp.
  if (IsNew()) fValue = Obj<IZvBusinessObjectInternalServices>()->GetInternalValidateServerDateTime();
}

void TZvCorrectedAtExtension::BeforeSaveBlock() {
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
  TStream* data = Obj<IZvBusinessObjectHashData>()->GetHashData();
  ZRL_ASSERT(data);
  // SHA-1 gives 20 bytes, which Base64 turns into 7 groups of 4 characters, the 28 that HashSHA1
  // declares as field size. Each save replaces any value set before.
  fValue = ZRLBase64::EncodeBase64(ZALShaHash::HashOfStream(*data, aSHA1));
}

// ---------------------------------------------------------------------------
// Factory and assign extensions

void TZvFieldFactoryExtension::InitObject(TObject* AObj) {
  IRef<TZvFieldExtension> ext = fExtensionClass(AObj, fField.Code);
  IZvBORegisterExtension* reg = dynamic_cast<IZvBORegisterExtension*>(AObj);
  // Raised before anything is registered, so the object is left without the new extension.
  if (!reg) throw EIntfCastError(u"Interface not supported");
  reg->RegisterExtension(IRef<IInterface>(ext));
  // By now the extension is registered with the object, so Initialize runs on an attached one.
  ext->Initialize();
}

void TZvFieldFactoryExtension::RegisterStructure(const TGUID& AClassID) {
  StructureManager::Write([&](const IRef<IZvStructureManager>& AManager) {
    IRef<IZvStructureDefinition> def;
    AManager->GetStructure(AClassID, def);
    // The class's structure must exist before its field factories register.
    ZRL_ASSERT(def);
    def->RegisterField(fField);
  });
}

// A null source is allowed: no functions are matched, and the active ones receive null in
// AssignFromObject.
void TZvAssignExtension::Assign(const IRef<IZvBusinessObject>& ASource) {
  IRef<IZvBOAssignExtension> source;
  if (ASource) {
    source = ZvBusinessObjectSupports<IZvBOAssignExtension>(ASource);
    if (!source) throw EIntfCastError(u"Interface not supported");
  }
  for (const IRef<IZvBOAssignFunc>& f : fAssignFuncs) {
    // Functions are paired by ID, so both objects may hold them in different orders. This step
    // comes before GetActive is read, so a change that AssignFromFunc makes to the active state
    // counts in this same pass.
    if (source)
      if (IRef<IZvBOAssignFunc> from = source->FindAssignFunc(f->GetID())) f->AssignFromFunc(from);
    if (f->GetActive()) f->AssignFromObject(ASource);
  }
}

void TZvAssignExtension::SaveRelatedObjectsFromAssign() {
  for (const IRef<IZvBOAssignFunc>& f : fAssignFuncs)
    if (f->GetActive()) f->SaveRelatedObjects();
}

IRef<IZvBOAssignFunc> TZvAssignExtension::FindAssignFunc(const TGUID& AID) {
  for (const IRef<IZvBOAssignFunc>& f : fAssignFuncs)
    if (f->GetID() == AID) return f;
  return nullptr;
}

// ---------------------------------------------------------------------------
// CFxBOExt: system fields

namespace {
// Plays the part of a class reference: a function that makes an E and returns it as the base type,
// so the factory need not be a template.
template <class E>
TZvFieldExtensionClass ClassOf() {
  return [](TObject* AObj, int32_t ACode) { return IRef<TZvFieldExtension>(MakeObj<E>(AObj, ACode)); };
}

IRef<IZvBOFactoryExtension> Factory(TZvFieldExtensionClass AClass, const UnicodeString& AName, int32_t ACode,
                                    TZvBusinessFieldKinds AKinds, TZvDataType AType, const UnicodeString& ACaption,
                                    const UnicodeString& ADescription, int32_t ASize = -1, bool AShowTime = false) {
  TZvBusinessFieldDescRecord r;
  // Clearing must come first, as it would wipe members already set.
  CFxStructure::ClearFieldStructure(r);
  r.Name = AName;
  r.Code = ACode;
  r.Kind = AKinds;
  r.DataType = AType;
  // The default of -1 keeps the size left by the clearing; 0 would be stored.
  if (ASize >= 0) r.Size = ASize;
  r.ShowTime = AShowTime;
  r.fDisplayLabel = ACaption.substr(0, ZvFieldLabelMaxLength);
  r.fDisplayHint = ADescription.substr(0, ZvFieldLabelMaxLength);
  return IRef<IZvBOFactoryExtension>(MakeObj<TZvFieldFactoryExtension>(std::move(AClass), r));
}
}  // namespace

IRef<IZvBOFactoryExtension> CFxBOExt::CreatedAt(int32_t AFieldCode) {
  return Factory(ClassOf<TZvCreatedAtExtension>(), u"CreatedAt$DATE", AFieldCode,
                 ZvFieldKinds({fkPersistent, fkDataProtectionUnable}), dtDateTime, u"Vytvořeno",
                 u"Datum a čas vytvoření", -1, true);
}

IRef<IZvBOFactoryExtension> CFxBOExt::CorrectedAt(int32_t AFieldCode) {
  return Factory(ClassOf<TZvCorrectedAtExtension>(), u"CorrectedAt$DATE", AFieldCode,
                 ZvFieldKinds({fkPersistent, fkDataProtectionUnable}), dtDateTime, u"Opraveno",
                 u"Datum a čas poslední opravy", -1, true);
}

IRef<IZvBOFactoryExtension> CFxBOExt::HashSHA1(int32_t AFieldCode) {
  return Factory(ClassOf<TZvHashSHA1Extension>(), u"Hash", AFieldCode,
                 ZvFieldKinds({fkPersistent, fkNotUserEdit, fkAnsiCaseSensitive}), dtString, u"Hash",
                 u"Hash (otisk) vypočítaný z dat objektu", 28);
}

void CFxBOExt::AddAssignFunc(const IRef<IZvBusinessObject>& AObj, const IRef<IZvBOAssignFunc>& AAssignFunc) {
  ZRL_ASSERT(AObj);
  ZvObtainExtension<IZvBOAssignExtension, TZvAssignExtension>(AObj)->AddAssignFunc(AAssignFunc);
}

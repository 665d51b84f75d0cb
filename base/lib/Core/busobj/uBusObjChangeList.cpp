// The change list of a save or delete: what one business object, its
// owned links and the rows of its loaded owned collections change, as a
// nested parameter list for people reading a change history. Values are
// written in display form (links as the linked object's display name,
// memos and blobs as a fixed word), not in a form that rebuilds an object.
//
// Names carry a marker: "<field>;0" a changed field (an update's original
// as its child "O"), "<prefix>;1;<identity>" an owned object with its own
// operation and list, "<field>;2" an owned collection with one such entry
// per changed row.
#include "uBusObj.h"

#include "Lists.h"
#include "SysUtils.h"
#include "iReposFunc.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uClasses.h"
#include "uCoreFunc.h"
#include "uError.h"

namespace {

constexpr const char16_t* kChangeListValueChanged = u"Změna";
constexpr const char16_t* kChangeListNoLink = u"Žádný odkaz";
constexpr const char16_t* kChangeListUnnamedLink = u"Odkaz bez názvu";

// The document classes of "\DataDocuments" as "type=packed class" lines,
// read by each thread the first time it needs them.
thread_local std::unique_ptr<TStringList>* tDocumentClasses = nullptr;

TGUID ChangeListDocumentClass(const IRef<IZvApplicationContext>& AContext, const UnicodeString& ADocumentType) {
  if (!tDocumentClasses) tDocumentClasses = new std::unique_ptr<TStringList>();
  CFxRepos::FillStringsFromRepository(AContext, u"\\DataDocuments", *tDocumentClasses);
  TGUID result{};
  TStringList& lines = **tDocumentClasses;
  int index = lines.IndexOfName(ADocumentType);
  if (index >= 0) result = ZRLGuid::Unpack(lines.ValueFromIndex(index));
  if (result == TGUID{})
    ZRLAssertFailed(u"Null CLSID for ducument type " + ADocumentType, "base/lib/Core/uBusObj", __LINE__);
  return result;
}

// The owned object behind the moniker, when it takes part in the change:
// its entry (its own operation and change list) is added to ATarget unless
// its list stays empty.
void ChangeListProcessMoniker(const IRef<IZvBusinessMoniker>& AMoniker, TZvParameter* ATarget,
                              const UnicodeString& APrefix, bool ADelete) {
  if (!AMoniker || AMoniker->GetIsNull() || !AMoniker->GetBinded()) return;
  IRef<IZvBusinessObject> object = AMoniker->GetBusinessObject();
  if (!object) return;
  const TZvBusinessObjectStates state = object->GetState();
  const bool isNew = ZvHasState(state, osNew);
  const bool marked = ZvHasState(state, osMarkForDelete);
  const bool deleted = ZvHasState(state, osDeleted);
  if (ADelete) {
    if (isNew) return;
  } else {
    // A new row dropped before it was ever stored, or one without changes.
    if (isNew && marked) return;
    if (!isNew && !marked && !deleted && !ZvHasState(state, osUpdated)) return;
  }
  IRef<IZvDataChangesLogging> logging = Supports<IZvDataChangesLogging>(object);
  IRef<IZvBusinessData> data = Supports<IZvBusinessData>(object);
  if (!data) return;
  // Its changes belong to this record now.
  if (logging) logging->SetDoNotSaveChangesSeparately(true);
  int32_t operation = boUpdate;
  if (ADelete)
    operation = boDelete;
  else if (isNew || deleted)
    operation = boInsert;
  else if (marked)
    operation = boDelete;
  UnicodeString identity;
  if (logging)
    identity = operation == boDelete ? logging->GetOldCollectionIdentityString() : logging->GetCollectionIdentityString();
  std::unique_ptr<TZvParameter> entry(TZvParameter::CreateFromDataType(dtInteger, APrefix + u";1;" + identity));
  entry->SetAsInteger(operation);
  data->SaveChangesToParameters(static_cast<TZvParameters*>(entry.get()), operation);
  if (entry->Count() > 0) ATarget->Add(entry.release());
}

}  // namespace

void ZvFreeThreadDocumentClasses() {
  delete tDocumentClasses;
  tDocumentClasses = nullptr;
}

namespace {

// The display form of a field's value; ANotCurrent tells that a link's
// value is not what its moniker points at now (an original, or the values
// of a delete), so a moniker is made for it.
TZvParameter* ChangeListDisplayValue(TZvCustomBusinessObject& AObject, const TZvParameter* AValue,
                                     const TZvBusinessFieldDescRecord& ADesc, bool ANotCurrent) {
  if (ADesc.DataType == dtBlob || ADesc.DataType == dtMemo) {
    TZvParameter* word = TZvParameter::CreateFromDataType(dtString, AValue->Name());
    word->SetAsString(kChangeListValueChanged);
    return word;
  }
  std::unique_ptr<TZvParameter> result(AValue->Clone());
  if (!ZvHasFieldKind(ADesc.Kind, fkObjectLink)) return result.release();
  const UnicodeString oid = AValue->GetAsString();
  if (ZvIsEmptyOID(oid)) {
    result->SetAsString(kChangeListNoLink);
    return result.release();
  }
  IRef<IZvBusinessMoniker> moniker = AObject.ResolveReference(ADesc.Code);
  if (ANotCurrent || !moniker) {
    TGUID classID = moniker ? moniker->GetCLSID() : ADesc.CLSID;
    static const UnicodeString kDocumentID = u"DOCUMENT_ID";
    size_t at = UpperCase(ADesc.Name).find(kDocumentID);
    if (moniker && at != UnicodeString::npos && Supports<IZvDocumentLinkMoniker>(moniker)) {
      const UnicodeString sibling = ADesc.Name.substr(0, at) + u"DocumentType";
      TZvParameters* originals = AObject.GetOldFields();
      const UnicodeString type = originals ? originals->ParamAsString(sibling, UnicodeString()) : UnicodeString();
      if (!ZRLString::IsBlank(type)) classID = ChangeListDocumentClass(AObject.GetAppContext(), type);
    }
    moniker = ZvGetExtension<IZvBusinessMonikerFactory>(AObject.GetAppContext())->NewMoniker(classID, oid);
    moniker->ConnectToObjectSpace(IRef<IInterface>(AObject.GetObjectSpace()));
  }
  const UnicodeString name = moniker->GetDisplayName();
  result->SetAsString(name.empty() ? UnicodeString(kChangeListUnnamedLink) : name);
  return result.release();
}

}  // namespace

void TZvCustomBusinessObject::SaveChangesToParameters(TZvParameters* AParams, int32_t AOperation) {
  const bool isDelete = AOperation == boDelete;
  // The stored fields; the version is the object's bookkeeping, raised by
  // every save, not a change of its data.
  std::unique_ptr<TStringList> names = ZvCreateTStringList();
  for (int32_t i = 0; i < GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = fFStructure->GetDesc(i);
    if (ZvHasFieldKind(d->Kind, fkPersistent) && !ZvHasFieldKind(d->Kind, fkOwned) && d->Code != 19000)
      names->Add(d->Name);
  }
  if (CanGetUserDefinedFields()) GetUserFieldNames(names.get(), true);
  if (names->Count() > 0) {
    std::unique_ptr<TZvParameters> values = std::make_unique<TZvParameters>();
    GetFields(names.get(), values.get());
    GetFieldValues(values.get(), true);
    for (int32_t i = 0; i < values->Count(); ++i) {
      TZvParameter* current = values->GetParam(i);
      TZvParameter* original = fOldFields ? fOldFields->ParamByName(current->Name()) : nullptr;
      if (!original && fOldUserFields) original = fOldUserFields->ParamByName(current->Name());
      TZvParameter* value = isDelete ? original : current;
      if (isDelete) original = nullptr;
      if (!value) continue;
      PZvBusinessFieldDescRecord d = GetFieldDesc(value->Name());
      const bool link = ZvHasFieldKind(d->Kind, fkObjectLink);
      bool changed;
      if (original)
        // Every empty identifier names no object: a link left empty has
        // not changed, whichever empty form its original took.
        changed = !ZvNormalizedCompareParameters(original, value) &&
                  !(link && ZvIsEmptyOID(original->GetAsString()) && ZvIsEmptyOID(value->GetAsString()));
      else if (link)
        changed = !ZvIsEmptyOID(value->GetAsString());
      else
        changed = !ZvParamHasDefaultValue(value);
      if (!changed) continue;
      std::unique_ptr<TZvParameter> entry(ChangeListDisplayValue(*this, value, *d, isDelete));
      entry->SetName(entry->Name() + u";0");
      if (AOperation == boUpdate && original) {
        TZvParameter* before = ChangeListDisplayValue(*this, original, *d, true);
        before->SetName(u"O");
        entry->Add(before);
      }
      AParams->Add(entry.release());
    }
  }
  for (int32_t i = 0; i < GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = fFStructure->GetDesc(i);
    if (ZvHasFieldKind(d->Kind, fkObjectLink) && ZvHasFieldKind(d->Kind, fkOwned))
      ChangeListProcessMoniker(ResolveReference(d->Code), AParams, d->Name, isDelete);
  }
  for (int32_t i = 0; i < GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = fFStructure->GetDesc(i);
    if (!ZvHasFieldKind(d->Kind, fkObjectCollection) || !ZvHasFieldKind(d->Kind, fkOwned)) continue;
    if (!IsCollectionLoaded(d->Code)) continue;
    IRef<IZvBusinessMonikerCollection> rows = ResolveLoadedCollectionReference(d->Code);
    std::unique_ptr<TZvParameter> entry(TZvParameter::CreateFromDataType(dtInteger, d->Name + u";2"));
    for (int32_t r = 0; rows && r < rows->GetCount(); ++r) {
      IRef<IZvBusinessMoniker> row = rows->GetBusinessMoniker(r);
      if (row) ChangeListProcessMoniker(row, entry.get(), row->GetOID(), isDelete);
    }
    if (entry->Count() > 0) AParams->Add(entry.release());
  }
}

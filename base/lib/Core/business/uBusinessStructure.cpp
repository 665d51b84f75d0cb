/*
 * Keeps the descriptions of a business class's fields and keys in lists of record pointers, with
 * dictionaries from a field code or an upper-case name to the list position. A field is copied,
 * checked and then listed; a removal shifts positions, so the dictionaries are rebuilt. Fields
 * taken over from other structures go the same way but no longer need unique codes. A manager
 * holds one structure per packed class GUID and creates it at the first request. Its structures
 * cache filtered clones, which refer back to their source, so they must be reset before they are
 * let go.
 */
#include "uBusinessStructure.h"

#include <mutex>

#include "StringList.h"
#include "iFormatSettings.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLGuids.h"
#include "uCoreFunc.h"
#include "uError.h"

namespace {

const char16_t* const kUserPrefixes[] = {u"U_", u"S_", u"Y_", u"X_"};

// Both ends belong to the range. Adding and removing a field use this same test, which keeps
// fExtraFieldCount in step with the list.
bool IsExtraCode(int32_t ACode) { return ACode >= ZvFirstUserFieldCode && ACode <= ZvLastExtraFieldCode; }

UnicodeString NameText(const UnicodeString& AName) { return u"Name=" + AName; }
UnicodeString CodeText(int32_t ACode) { return u"Code=" + IntToStr(ACode); }

// The first entry for a name or code wins: if "Key" stands at positions 2 and 5, the dictionary
// keeps 2.
template <class D, class K>
void AddIfAbsent(const D& ADict, const K& AKey, int32_t AIndex) {
  if (!ADict->ContainsKey(AKey)) ADict->Add(AKey, AIndex);
}

// A record that is listed here but owned elsewhere is not found, and then nothing is freed. That
// is the case for keys taken over by AddKeys.
template <class P, class O>
void EraseOwned(std::vector<std::unique_ptr<O>>& AOwned, P ARecord) {
  for (auto it = AOwned.begin(); it != AOwned.end(); ++it)
    if (it->get() == ARecord) {
      AOwned.erase(it);
      return;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// TZvStructure

TZvStructure::TZvStructure()
    : fFieldCodes(CFxDictionaryFactory<int32_t, int32_t>::New(nullptr, 0)),
      fFieldNames(CFxDictionaryFactory<UnicodeString, int32_t>::New(nullptr, 0)),
      fKeyNames(CFxDictionaryFactory<UnicodeString, int32_t>::New(nullptr, 0)),
      fSettings(ZRLFormatSettings::New()) {}

TZvStructure::~TZvStructure() = default;

// ACode keeps its old value when the name is not found.
bool TZvStructure::FindCode(const UnicodeString& AName, int32_t& ACode) {
  PZvBusinessFieldDescRecord d = nullptr;
  if (!FindDescByName(AName, d)) return false;
  ACode = d->Code;
  return true;
}

bool TZvStructure::FindDescByName(const UnicodeString& AName, PZvBusinessFieldDescRecord& ADesc) {
  int32_t i = 0;
  // The dictionary is filled with upper-case names, so the question must be raised to upper case
  // too; "name" and "NAME" find the same field.
  if (!fFieldNames->TryGetValue(CFxString::Upper(AName), i)) return false;
  ADesc = fFieldDescriptors[static_cast<size_t>(i)];
  return true;
}

PZvBusinessFieldDescRecord TZvStructure::GetDesc(int32_t Indx) {
  // With three fields the valid positions are 0 to 2; -1 and 3 throw. The Find methods report a
  // miss by false instead.
  if (Indx < 0 || Indx >= GetCount()) throw EListError(Format(SListIndexError, {Indx}));
  return fFieldDescriptors[static_cast<size_t>(Indx)];
}

void TZvStructure::FillNames(TStrings* AList, bool AAdditive) {
  if (!AAdditive) AList->Clear();
  for (PZvBusinessFieldDescRecord d : fFieldDescriptors) AList->Add(d->Name);
}

IRef<IZvFieldsStructure> TZvStructure::NewClone() {
  // The clone gets a counted reference to this structure, which keeps the shared records alive
  // while the clone exists.
  return IRef<IZvFieldsStructure>(MakeObj<TZvClonedStructure>(IRef<IZvStructure>(this)));
}

// The plain structure has no clone cache: it ignores the filter, leaves the key empty and makes a
// new clone each time. TZvManagerStructure overrides this to look for a kept one.
IRef<IZvFieldsStructure> TZvStructure::CreateClone(const TZvStructureCloneRecord&, UnicodeString&, bool& ACreated) {
  ACreated = true;
  return NewClone();
}

// CreateClone supplies the object, this method fills it and AfterClone may keep it. A null filter
// means a default-made one.
IRef<IZvFieldsStructure> TZvStructure::Clone(PZvStructureCloneRecord AFilter) {
  const TZvStructureCloneRecord filter = AFilter ? *AFilter : TZvStructureCloneRecord();
  UnicodeString key;
  bool created = false;
  IRef<IZvFieldsStructure> clone = CreateClone(filter, key, created);
  // A clone from the cache already has its fields, and filling it again would list them twice.
  if (created) {
    auto* c = dynamic_cast<TZvClonedStructure*>(clone.get());
    ZRL_ASSERT(c != nullptr);
    for (PZvBusinessFieldDescRecord d : fFieldDescriptors)
      if (filter.Passes(d->Kind, d->Code)) c->AppendByReference(d);
  }
  AfterClone(clone, key, filter, created);
  return clone;
}

TZvBusinessFieldDescArray TZvStructure::CreateArray() {
  TZvBusinessFieldDescArray r;
  r.reserve(fFieldDescriptors.size());
  // Records are copied by value, so a caller may change the array without touching the structure.
  for (PZvBusinessFieldDescRecord d : fFieldDescriptors) r.push_back(*d);
  return r;
}

bool TZvStructure::FindDesc(int32_t ACode, PZvBusinessFieldDescRecord& ADesc) {
  int32_t i = 0;
  if (!fFieldCodes->TryGetValue(ACode, i)) return false;
  ADesc = fFieldDescriptors[static_cast<size_t>(i)];
  return true;
}

void TZvStructure::FillKeyNames(TStrings* AList, bool AAdditive) {
  if (!AAdditive) AList->Clear();
  for (PZvBusinessKeyDescRecord d : fKeyDescriptors) AList->Add(d->fName);
}

bool TZvStructure::FindKeyDesc(const UnicodeString& AName, PZvBusinessKeyDescRecord& ADesc) {
  int32_t i = 0;
  if (!IndexOfName(AName, i)) return false;
  ADesc = fKeyDescriptors[static_cast<size_t>(i)];
  return true;
}

IRef<IZvKeysStructure> TZvStructure::CloneKeys() {
  ZRL_ASSERT(false);  // keys structures are never cloned
  return nullptr;
}

bool TZvStructure::IndexOfName(const UnicodeString& AName, int32_t& AIndex) {
  return fKeyNames->TryGetValue(CFxString::Upper(AName), AIndex);
}

PZvBusinessKeyDescRecord TZvStructure::GetKeyDesc(int32_t Indx) {
  if (Indx < 0 || Indx >= GetKeyCount()) throw EListError(Format(SListIndexError, {Indx}));
  return fKeyDescriptors[static_cast<size_t>(Indx)];
}

void TZvStructure::CheckFieldName(const TZvBusinessFieldDescRecord& ADesc) {
  // Codes from the first user code upwards may use the prefixes. Below it "U_Color" throws and
  // "Color" passes.
  if (ADesc.Code >= ZvFirstUserFieldCode) return;
  // A name of one character, or an empty one, simply gives a shorter head that equals no prefix.
  const UnicodeString head = ADesc.Name.substr(0, 2);
  for (const char16_t* p : kUserPrefixes)
    if (head == p) throw ZvError(ZvErrStructureFixedFieldPrefix, SZvFixedFieldUserPrefix, esFatal, {NameText(ADesc.Name)});
}

// Changes the record as well as testing it, so callers pass their own copy. The order matters:
// type and size are settled first, because format, alignment and valid characters are then derived
// from the final type. A link registered as dtInteger with size -1 gets size 1, then becomes
// dtString of size 10, and so defaults to left alignment and the pattern ".".
void TZvStructure::CheckField(TZvBusinessFieldDescRecord& R) {
  CheckFieldName(R);
  // Codes are compared only while the structure still promises unique ones; names must be unique
  // in every case.
  if (fHasUniqueCodes && fFieldCodes->ContainsKey(R.Code))
    throw ZvError(ZvErrStructureDuplicateCode, SZvDuplicateFieldCode, esFatal, {CodeText(R.Code)});
  if (fFieldNames->ContainsKey(CFxString::Upper(R.Name)))
    throw ZvError(ZvErrStructureDuplicateName, SZvDuplicateFieldName, esFatal, {NameText(R.Name)});
  // A number registered without a size keeps -1: no limit of digits.
  if (R.DataType != dtString && R.DataType != dtFloat && R.DataType != dtCurrency && R.DataType != dtBCD &&
      R.Size == -1)
    R.Size = 1;
  if (ZvHasFieldKind(R.Kind, fkObjectLink) || ZvHasFieldKind(R.Kind, fkObjectCollection)) {
    if (ZRLGuid::IsNull(R.CLSID))
      throw ZvError(ZvErrStructureLinkWithoutClass, SZvLinkWithoutClass, esFatal, {CodeText(R.Code)});
    // A link holds a 10-character object identifier.
    R.DataType = dtString;
    R.Size = 10;
    R.DisplayWidth = 10;
  } else {
    // After this check only links and collections carry a class GUID.
    R.CLSID = TGUID{};
    switch (R.DataType) {
      case dtBoolean:
        R.Size = R.DisplayWidth = 1;
        break;
      case dtDate:
      case dtTime:
      case dtDateTime:
        // The size is the length of the short date pattern: a pattern of 10 characters gives 10.
        R.Size = R.DisplayWidth = static_cast<int32_t>(fSettings.ShortDateFormat.size());
        break;
      case dtBlob:
      case dtMemo:
        R.Size = R.DisplayWidth = 0;
        break;
      default:
        break;
    }
  }
  if (R.fDisplayFormat == SZvDefaultDisplayFormat) R.InitDefaultDisplayFormat(fSettings);
  // Only the default value is replaced; an alignment chosen at registration stays.
  if (R.Alignment == faDefault) {
    switch (R.DataType) {
      case dtSmallint:
      case dtInteger:
      case dtWord:
      case dtFloat:
      case dtCurrency:
      case dtBCD:
        R.Alignment = faRightJustify;
        break;
      default:
        R.Alignment = faLeftJustify;
    }
  }
  if (R.ValidChars.empty()) {
    switch (R.DataType) {
      case dtString:
      case dtBoolean:
        R.ValidChars = u".";
        break;
      case dtSmallint:
      case dtWord:
        R.ValidChars = u"[0-9]";
        break;
      case dtInteger:
        R.ValidChars = u"[0-9+-]";
        break;
      case dtFloat:
      case dtCurrency:
      case dtBCD:
        R.ValidChars = u"[0-9+-.,]";
        break;
      case dtDate:
      case dtTime:
      case dtDateTime:
        R.ValidChars = u"[0-9/.]";
        break;
      default:
        R.ValidChars = u"[\\w\\W]";
    }
  }
}

void TZvStructure::AddFieldDescriptor(PZvBusinessFieldDescRecord R) {
  // Taken before the push, so it is the position the record is about to get: 0 for the first
  // field.
  const int32_t index = GetCount();
  fFieldDescriptors.push_back(R);
  if (fHasUniqueCodes) AddIfAbsent(fFieldCodes, R->Code, index);
  AddIfAbsent(fFieldNames, CFxString::Upper(R->Name), index);
  if (ZvHasFieldKind(R->Kind, fkHistory)) fHasHistoryField = true;
  if (IsExtraCode(R->Code)) ++fExtraFieldCount;
}

// The check comes before any list is touched, so a rejected field leaves the structure unchanged.
void TZvStructure::RegisterField(const TZvBusinessFieldDescRecord& ADesc) {
  auto copy = std::make_unique<TZvBusinessFieldDescRecord>(ADesc);
  CheckField(*copy);
  PZvBusinessFieldDescRecord r = copy.get();
  // The owning vector may grow and move its pointers, but the records stay where they are on the
  // heap, so the plain pointer in the other list remains valid.
  fOwnedFieldDescriptors.push_back(std::move(copy));
  AddFieldDescriptor(r);
}

void TZvStructure::RebuildFieldIndexes() {
  fFieldCodes->Clear();
  fFieldNames->Clear();
  for (size_t i = 0; i < fFieldDescriptors.size(); ++i) {
    PZvBusinessFieldDescRecord d = fFieldDescriptors[i];
    // Follows the same rule as adding: without unique codes the code dictionary stays empty after
    // a rebuild.
    if (fHasUniqueCodes) AddIfAbsent(fFieldCodes, d->Code, static_cast<int32_t>(i));
    AddIfAbsent(fFieldNames, CFxString::Upper(d->Name), static_cast<int32_t>(i));
  }
}

void TZvStructure::UnregisterField(int32_t ACode) {
  int32_t i = 0;
  // An unknown code is silently ignored.
  if (!fFieldCodes->TryGetValue(ACode, i)) return;
  PZvBusinessFieldDescRecord r = fFieldDescriptors[static_cast<size_t>(i)];
  fFieldDescriptors.erase(fFieldDescriptors.begin() + i);
  // The record is still needed here; the next call may free it, so the count has to be adjusted
  // first.
  if (IsExtraCode(r->Code)) --fExtraFieldCount;
  EraseOwned(fOwnedFieldDescriptors, r);
  // Later fields moved down by one: after removing position 1, the field from position 2 stands at
  // 1, and the old dictionary entries would point past it.
  RebuildFieldIndexes();
}

void TZvStructure::CheckDuplicateKey(const TZvBusinessKeyDescRecord& ADesc) {
  if (fKeyNames->ContainsKey(CFxString::Upper(ADesc.fName)))
    throw ZvHiddenError(ZvErrStructureDuplicateKey, SZvDuplicateKey, esFatal, {NameText(ADesc.fName)});
}

// A key is either meant for SQL, and then its name must be valid there, or flagged
// kfNoSQLFragment, and then it must carry no SQL data. A flagged key with Map 3 throws, while its
// name is not tested at all.
void TZvStructure::CheckKey(const TZvBusinessKeyDescRecord& ADesc) {
  if (!ZvHasKeyFlag(ADesc.Flags, kfNoSQLFragment)) {
    if (!CFxStructure::ValidateNameForSQL(ADesc.fName)) throw EZvInvalidKeyName(Format(SZvInvalidKeyName, {ADesc.fName}));
  } else if (ADesc.Map != 0 || !ADesc.fSQL.empty()) {
    throw EZvInvalidKeyStructure(Format(SZvInvalidKeyStructure, {ADesc.fName}));
  }
}

void TZvStructure::AddKeyDescriptor(PZvBusinessKeyDescRecord R) {
  const int32_t index = GetKeyCount();
  fKeyDescriptors.push_back(R);
  AddIfAbsent(fKeyNames, CFxString::Upper(R->fName), index);
}

// The check precedes the copy, so a refused key leaves nothing behind.
void TZvStructure::AddOwnedKey(const TZvBusinessKeyDescRecord& ADesc, bool ACheck) {
  if (ACheck) CheckKey(ADesc);
  auto copy = std::make_unique<TZvBusinessKeyDescRecord>(ADesc);
  PZvBusinessKeyDescRecord r = copy.get();
  fOwnedKeyDescriptors.push_back(std::move(copy));
  AddKeyDescriptor(r);
}

void TZvStructure::RegisterKey(const TZvBusinessKeyDescRecord& ADesc) {
  CheckDuplicateKey(ADesc);
  AddOwnedKey(ADesc, true);
}

// False means only that the name is taken; a key that breaks the rules of CheckKey still throws.
bool TZvStructure::TryRegisterKey(const TZvBusinessKeyDescRecord& ADesc) {
  if (fKeyNames->ContainsKey(CFxString::Upper(ADesc.fName))) return false;
  AddOwnedKey(ADesc, true);
  return true;
}

void TZvStructure::RebuildKeyIndex() {
  fKeyNames->Clear();
  for (size_t i = 0; i < fKeyDescriptors.size(); ++i)
    AddIfAbsent(fKeyNames, CFxString::Upper(fKeyDescriptors[i]->fName), static_cast<int32_t>(i));
}

void TZvStructure::UnregisterKey(const UnicodeString& AKeyName) {
  int32_t i = 0;
  if (!IndexOfName(AKeyName, i)) return;
  // Kept before the erase, because EraseOwned finds the owned record by this pointer.
  PZvBusinessKeyDescRecord r = fKeyDescriptors[static_cast<size_t>(i)];
  fKeyDescriptors.erase(fKeyDescriptors.begin() + i);
  EraseOwned(fOwnedKeyDescriptors, r);
  RebuildKeyIndex();
}

// Fields go in one by one: when a name clashes midway, AddField throws and the earlier fields stay
// added.
void TZvStructure::AddFields(const IRef<IZvFieldsStructure>& AFields) {
  const int32_t n = AFields->GetCount();
  for (int32_t i = 0; i < n; ++i) AddField(*AFields->GetDesc(i), UnicodeString());
}

// False means that the source has no such field. A clash of the resulting name with one already
// here throws instead.
bool TZvStructure::AddFieldByName(const IRef<IZvFieldsStructure>& AFields, const UnicodeString& AName,
                                  const UnicodeString& ANewName) {
  PZvBusinessFieldDescRecord d = nullptr;
  if (!AFields->FindDescByName(AName, d)) return false;
  AddField(*d, ANewName);
  return true;
}

void TZvStructure::AddField(const TZvBusinessFieldDescRecord& ADesc, const UnicodeString& ANewName) {
  // Fields from several sources may share a code, so this flag must fall before CheckField, which
  // would otherwise reject the second one. It stays down until Clear, even if the check throws.
  fHasUniqueCodes = false;
  fCloned = true;
  auto copy = std::make_unique<TZvBusinessFieldDescRecord>(ADesc);
  // Must precede the check, since it is the new name that has to be unique here. An empty new name
  // keeps the old one.
  if (!ANewName.empty()) copy->Name = ANewName;
  CheckField(*copy);
  PZvBusinessFieldDescRecord r = copy.get();
  fOwnedFieldDescriptors.push_back(std::move(copy));
  AddFieldDescriptor(r);
}

void TZvStructure::AddFieldArray(const TZvBusinessFieldDescArray& AArray) {
  for (const TZvBusinessFieldDescRecord& d : AArray) AddField(d, UnicodeString());
}

void TZvStructure::AddKeys(const IRef<IZvKeysStructure>& AKeys) {
  const int32_t n = AKeys->GetKeyCount();
  // The pointer is listed without a copy, so the source keeps ownership and has to outlive its use
  // here. Duplicates are not refused: both stay in the list and a search by name finds the first.
  for (int32_t i = 0; i < n; ++i) AddKeyDescriptor(AKeys->GetKeyDesc(i));
}

bool TZvStructure::AddKeyByName(const IRef<IZvKeysStructure>& AKeys, const UnicodeString& AName) {
  PZvBusinessKeyDescRecord d = nullptr;
  if (!AKeys->FindKeyDesc(AName, d)) return false;
  AddKey(*d);
  return true;
}

void TZvStructure::AddKey(const TZvBusinessKeyDescRecord& ADesc) {
  fHasUniqueCodes = false;
  fCloned = true;
  CheckDuplicateKey(ADesc);
  // The rules of CheckKey are skipped here, but the name was still tested for a duplicate above.
  AddOwnedKey(ADesc, false);
}

// Frees the owned records, so descriptor pointers handed out earlier become invalid. The flags
// return to their starting state, and RegisterField then demands unique codes again.
void TZvStructure::Clear() {
  fFieldDescriptors.clear();
  fOwnedFieldDescriptors.clear();
  fExtraFieldCount = 0;
  fFieldCodes->Clear();
  fFieldNames->Clear();
  fKeyDescriptors.clear();
  fOwnedKeyDescriptors.clear();
  fKeyNames->Clear();
  fCloned = false;
  fHasUniqueCodes = true;
  fHasHistoryField = false;
}

// ---------------------------------------------------------------------------
// TZvManagerStructure

UnicodeString TZvManagerStructure::CloneCacheKey(const TZvStructureCloneRecord& AFilter) {
  uint8_t bytes[16];
  AFilter.GetBytes(bytes);
  uint32_t h = 0;
  // Rotates the sum left by two bits and mixes in the next byte: from 0, the bytes 1, 2, 3 give 1,
  // then 4 xor 2 = 6, then 24 xor 3 = 27. The rotation makes the order of the bytes count.
  for (uint8_t b : bytes) h = ((h << 2) | (h >> 30)) ^ b;
  return IntToStr(static_cast<int32_t>(h));
}

IRef<IZvFieldsStructure> TZvManagerStructure::CreateClone(const TZvStructureCloneRecord& AFilter, UnicodeString& AKey,
                                                          bool& ACreated) {
  AKey = CloneCacheKey(AFilter);
  for (const TCachedClone& c : fFldsClonedStructures)
    if (c.fKey == AKey && c.fFilter == AFilter) {
      ACreated = false;
      return c.fClone;
    }
  ACreated = true;
  return NewClone();
}

void TZvManagerStructure::AfterClone(const IRef<IZvFieldsStructure>& AClone, const UnicodeString& AKey,
                                     const TZvStructureCloneRecord& AFilter, bool ACreated) {
  // A clone that came from the cache is not added again. By now the new one is filled, so later
  // callers get it complete.
  if (ACreated) fFldsClonedStructures.push_back({AKey, AFilter, AClone});
}

void TZvManagerStructure::Clear() {
  TZvStructure::Clear();
  ClearClonedStructures();
}

// ---------------------------------------------------------------------------
// Managers

TZvCustStructureManager::TZvCustStructureManager() : fStructureList(std::make_unique<TZvSortedInterfaceList>()) {}

TZvCustStructureManager::~TZvCustStructureManager() {
  // Cached clones and their sources hold each other: reset every structure
  // so the cycles break before the list goes.
  for (int i = 0; i < fStructureList->GetCount(); ++i) Reset(fStructureList->GetObject(i));
  // The null structure is not in the list, so the loop above did not reach it.
  if (fNullStructure) Reset(IRef<IInterface>(fNullStructure));
  fNullStructure = nullptr;
  // The index holds plain pointers that the list keeps alive, so it is emptied before the list.
  fIndex.clear();
  fStructureList->Clear();
}

// Empties the structure in place, so whoever still holds it sees no fields or keys. An object
// without IZvManagerStructure is left as it is.
void TZvCustStructureManager::Reset(const IRef<IInterface>& AStructure) {
  if (IRef<IZvManagerStructure> m = Supports<IZvManagerStructure>(AStructure)) {
    m->ClearClonedStructures();
    m->Clear();
  }
}

// Takes no lock itself: the caller must hold fMREW, shared or exclusive, until the plain pointer
// has become a counted reference.
IRef<IZvStructure> TZvCustStructureManager::Find(const UnicodeString& AClsid) const {
  auto it = fIndex.find(AClsid);
  return it == fIndex.end() ? IRef<IZvStructure>() : IRef<IZvStructure>(it->second);
}

IRef<IInterface> TZvCustStructureManager::GetStructure(const TGUID& AClassID, TZvStructureQuery AQuery) {
  return GetStructureByClsid(ZRLGuid::Pack(AClassID), AQuery);
}

IRef<IInterface> TZvCustStructureManager::GetStructureByClsid(const UnicodeString& AClsid, TZvStructureQuery AQuery) {
  // The usual case needs only the shared lock. It is released again before the exclusive one is
  // taken.
  if (IRef<IInterface> found = FindStructureByClsid(AClsid, AQuery)) return found;
  TZvLock lock(fMREW);
  // Looked up a second time, because another thread may have created the structure between the two
  // locks; without this the class could get two.
  IRef<IZvStructure> s = Find(AClsid);
  if (!s) {
    s = CreateStructure(AClsid);
    // The query is answered before the structure is stored in the list and the index.
    IRef<IInterface> r = AQuery(s);
    ZRL_ASSERT(r);
    fStructureList->Add(AClsid, IRef<IInterface>(s));
    fIndex.emplace(AClsid, s.get());
    return r;
  }
  // Null when the existing structure does not offer the interface asked for; unlike for a new one,
  // this is not asserted.
  return AQuery(s);
}

IRef<IInterface> TZvCustStructureManager::FindStructure(const TGUID& AClassID, TZvStructureQuery AQuery) {
  return FindStructureByClsid(ZRLGuid::Pack(AClassID), AQuery);
}

IRef<IInterface> TZvCustStructureManager::FindStructureByClsid(const UnicodeString& AClsid, TZvStructureQuery AQuery) {
  TZvSharedLock lock(fMREW);
  IRef<IZvStructure> s = Find(AClsid);
  return s ? AQuery(s) : IRef<IInterface>();
}

// The structure is not listed, so each call gives a separate one that lives only by its
// references, and no lock is needed.
IRef<IInterface> TZvCustStructureManager::CreateNewStructure(TZvStructureQuery AQuery) {
  IRef<IInterface> r = AQuery(IRef<IZvStructure>(MakeObj<TZvNewStructure>()));
  ZRL_ASSERT(r);
  return r;
}

// Takes the exclusive lock at once, since the first call creates the structure. It is kept outside
// the list, so removing or resetting by class GUID does not touch it.
IRef<IInterface> TZvCustStructureManager::GetNullStructure(TZvStructureQuery AQuery) {
  TZvLock lock(fMREW);
  if (!fNullStructure) fNullStructure = CreateStructure(ZRLGuid::NullPacked());
  IRef<IInterface> r = AQuery(fNullStructure);
  ZRL_ASSERT(r);
  return r;
}

void TZvCustStructureManager::RemoveStructure(const TGUID& AClassID) {
  const UnicodeString clsid = ZRLGuid::Pack(AClassID);
  IRef<IZvStructure> removed;  // released after the lock
  TZvLock lock(fMREW);
  removed = Find(clsid);
  if (!removed) return;
  // Must come before the structure is dropped: its cached clones refer back to it, and that cycle
  // would keep both alive.
  Reset(IRef<IInterface>(removed));
  fIndex.erase(clsid);
  fStructureList->Delete(clsid);
}

// Unlike RemoveStructure this keeps the object listed, so the next request gets the same
// structure, now empty. An unknown class is ignored.
void TZvCustStructureManager::ResetStructure(const TGUID& AClassID) {
  const UnicodeString clsid = ZRLGuid::Pack(AClassID);
  TZvLock lock(fMREW);
  if (IRef<IZvStructure> s = Find(clsid)) Reset(IRef<IInterface>(s));
}

IRef<IZvStructure> TZvStructureManager::CreateStructure(const UnicodeString& AClsid) {
  return IRef<IZvStructure>(MakeObj<TZvManagerStructure>(AClsid));
}

// ---------------------------------------------------------------------------
// StructureManager

namespace {
IRef<IZvStructureManager> gStructureManager;
}  // namespace

// Without a manager, before initialization or after finalization, the procedure is skipped
// silently, whereas Write asserts. Neither takes a lock; the manager locks in its own methods.
void StructureManager::Read(const TProc& AProc) {
  if (gStructureManager) AProc(gStructureManager);
}

void StructureManager::Write(const TProc& AProc) {
  ZRL_ASSERT(gStructureManager);
  AProc(gStructureManager);
}

void uBusinessStructureInitialization() {
  gStructureManager = IRef<IZvStructureManager>(MakeObj<TZvStructureManager>());
}

// Drops the global reference; the manager's destructor runs now unless someone else still holds
// it.
void uBusinessStructureFinalization() { gStructureManager = nullptr; }

/*
 * Holds rows as items with an OID and optional keys, each addressed by a cookie, its slot in
 * DataList. Deleting empties the slot, so other cookies stay valid. Index entry 0 sorts by OID and
 * entry k + 1 by key k; an index is loaded when GetIndex first needs it, and row changes update
 * the loaded ones. Monikers are opened on demand, listed in Opened and trimmed when there are too
 * many. Collection items carry just a cookie and reach OID, keys and moniker through the package,
 * and the collection reads a page of entities ahead in one batch.
 */
#include "uDataPkg.h"

#include <algorithm>

#include "Backend.Db.h"
#include "DB.h"
#include "iDataSetLoadCache.h"
#include "Backend.Run.h"
#include "StringList.h"
#include "iBusinessKeys.h"
#include "iBusinessStructure.h"
#include "iGenericsCollectionsFactory.h"
#include "uGenericsCollections.h"
#include "iInteractiveACe.h"
#include "iWaitWinObjectFactory.h"
#include "iZRLScope.h"
#include "uKeyDescriptions.h"
#include "uKeysDefinition.h"
#include "uObjectSpaces.h"
#include "uParams.h"
#include "uRepObj.h"
#include "uRowBuffer.h"

namespace {

// The entity cache of one prefetch page; it notes a cached reply for an
// entity it does not hold.
class TPrefetchEntityCache : public TZvDictionary<UnicodeString, IRef<IEntityValues>> {
 public:
  TPrefetchEntityCache() : TZvDictionary<UnicodeString, IRef<IEntityValues>>(nullptr, 0) {}
  bool TryGetValue(const UnicodeString& AKey, IRef<IEntityValues>& AValue) override {
    if (TZvDictionary<UnicodeString, IRef<IEntityValues>>::TryGetValue(AKey, AValue)) return true;
    // Stays set for the life of the cache, so one miss marks the whole batch; DoPrefetch checks it
    // both after a result and after an exception.
    Missed = true;
    return false;
  }
  bool Missed = false;
};

[[noreturn]] void RaiseInvalidCookie() {
  throw ZvError(ZvErrDataPackageInvalidCookie, SZvDataPackageInvalidCookie, esFatal);
}

}  // namespace

// ---------------------------------------------------------------------------
// Items

TZvPackageItem* TZvPackageItem::Clone() const {
  // The moniker is not copied, so the clone opens its own when asked.
  auto* r = new TZvPackageItem(OID);
  r->Keys = Keys;
  r->KeysInitialized = KeysInitialized;
  return r;
}

void TZvPackageItem::SetKeyCount(int Value) {
  Keys.resize(static_cast<size_t>(std::max(Value, 0)));
  // Keys grown here are empty strings until written; from then on the package's GetKey reads them
  // with a range check rather than returning an empty string.
  KeysInitialized = Value > 0;
}

const UnicodeString& TZvPackageItem::GetKey(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetKeyCount()) {
    ERangeError range(Format(u"Index %d out of bounds (%d)", {AIndex, GetKeyCount()}));
    throw ZvError(range, ZvErrDataPackageKeyValue, SZvDataPackageKeyValue, esFatal, {AIndex, range.Message()});
  }
  return Keys[static_cast<size_t>(AIndex)];
}

void TZvPackageItem::SetKey(int AIndex, const UnicodeString& AValue) {
  GetKey(AIndex);
  Keys[static_cast<size_t>(AIndex)] = AValue;
}

void TZvPackageItem::GetKeys(TStrings* AList) const {
  AList->Clear();
  for (const UnicodeString& k : Keys) AList->Add(k);
}

int ZvRefCount(IInterface* AIntf) {
  if (!AIntf) return 0;
  // The pair leaves the count as it was, and _Release reports it: a count of 2 goes to 3 and back
  // to 2. It is only a snapshot if other threads hold references.
  AIntf->_AddRef();
  return AIntf->_Release();
}

// ---------------------------------------------------------------------------
// Indexes

void TZvPackageIndex::AddKey(const UnicodeString& AKey, NativeInt ADataRef) {
  try {
    TZvIndex::AddKey(AKey, ADataRef);
  } catch (const std::exception& e) {
    throw ZvError(e, ZvErrDataPackageKeyRefused, SZvDataPackageKeyRefused, esSerious,
                  {fKeyDisplayName, ExceptionMessage(e)});
  }
}

void TZvPackageIndex::Clear() {
  TZvIndex::Clear();
  // An emptied index counts as not loaded, so GetIndex fills it again at its next use.
  SetActive(false);
}

void TZvPackageIndex::SetActive(bool Value) {
  if (fActive == Value) return;
  // Loading comes first: if it throws, the index stays inactive and the next use tries again.
  if (Value) LoadKeys();
  fActive = Value;
}

const UnicodeString& TZvPackageIndex::GetIndexName() {
  if (!fIndexNameKnown) {
    // The primary key text stands in when the package has no description or the key no display
    // name; the choice is made once and kept.
    fIndexName = !Package->Description.empty() && !fKeyDisplayName.empty() ? fKeyDisplayName
                                                                             : UnicodeString(SZvDataPackagePrimaryKey);
    fIndexNameKnown = true;
  }
  return fIndexName;
}

void TZvPackageIndex::LoadKeys() {
  TZvMonikerPackage* p = Package;
  p->WaitWinStart(SZvDataPackageLoadingKey, {GetIndexName()});
  TZvScopeExit atEnd([&] { p->WaitWinStop(); });
  TZvIndex::Clear();
  // Room for the live items and a tenth more; deleted cookies keep their
  // slots in the package but never take a place in an index.
  const int live = p->UsedItemCount();
  SetCapacity(live + live / 10);
  BeginBuild();
  int n = 0;
  for (int c = p->GetFirstCookie(); c != -1; c = p->GetNextCookie(c)) {
    ++n;
    if (n % 100000 == 0) p->WaitWinChangeText(SZvDataPackageLoadingKeyCount, {GetIndexName(), n});
    const TZvPackageItem* item = p->DataList[static_cast<size_t>(c)].get();
    // Index key 0 is the OID, and index key n is package key n - 1. An item without initialised
    // keys is entered under an empty string.
    AddKey(fKeyIndex == 0 ? item->OID : p->GetKey(c, fKeyIndex - 1), c);
  }
  p->WaitWinChangeText(SZvDataPackageLoadingKeyCount, {GetIndexName(), n});
  EndBuild();
}

void TZvPackageIndex::DoEndBuild() {
  TZvMonikerPackage* p = Package;
  if (p->OnProfilerEnterProc) p->OnProfilerEnterProc(SZvDataPackageEndBuildScope);
  TZvScopeExit atEnd([&] { if (p->OnProfilerExitProc) p->OnProfilerExitProc(SZvDataPackageEndBuildScope); });
  // Starts and stops of the wait window have to balance, so each way out below stops it exactly
  // once, and on failure does so before the error is passed on.
  p->WaitWinStart(SZvDataPackageSortingKey, {GetIndexName()});
  try {
    TZvIndex::DoEndBuild();
  } catch (const std::exception& e) {
    p->WaitWinStop();
    throw ZvError(e, ZvErrDataPackageKeyRefused, SZvDataPackageKeyRefused, esSerious,
                  {fKeyDisplayName, ExceptionMessage(e)});
  } catch (...) {
    p->WaitWinStop();
    throw;
  }
  p->WaitWinStop();
}

// ---------------------------------------------------------------------------
// The package

TZvMonikerPackage::TZvMonikerPackage()
    : fKeysDefinition(CfxKeysDefinitionFactory::New()), fWaitWin(CFxWaitWinObjectFactory::New(nullptr)) {}

TZvMonikerPackage::~TZvMonikerPackage() {
  // Indexes point back to the package, so they are dropped while it is still whole, the primary
  // one last.
  Clear();
  while (!IndexesList.empty()) IndexesList.pop_back();
}

TZvMonikerPackage* TZvMonikerPackage::CloneStructure() const {
  // The caller owns the result. Rows, indexes, event handlers and the wait window are not carried
  // over; the keys definition is handed on as it is.
  auto* r = new TZvMonikerPackage();
  r->ObjectSpace = ObjectSpace;
  r->BusinessObjectCLSID = BusinessObjectCLSID;
  r->MaxMonikers = MaxMonikers;
  r->MinMonikers = MinMonikers;
  r->fKeysDefinition = fKeysDefinition;
  return r;
}

TZvMonikerPackage* TZvMonikerPackage::Clone() const {
  std::unique_ptr<TZvMonikerPackage> r(CloneStructure());
  // Deleted slots are skipped, so cookies are not preserved: live cookies 0, 2 and 3 become 0, 1
  // and 2. The indexes are built once all rows are in.
  for (const auto& item : DataList)
    if (item) r->AppendItem(std::unique_ptr<TZvPackageItem>(item->Clone()));
  if (fIndexed) r->RebuildIndexes();
  return r.release();
}

int TZvMonikerPackage::AppendItem(std::unique_ptr<TZvPackageItem> AItem) {
  DataList.push_back(std::move(AItem));
  ++fUsedItemCount;
  // The cookie is the slot number. Slots are never erased singly, so the cookies of other rows
  // hold until Clear.
  const int cookie = Count() - 1;
  if (fIndexed) {
    try {
      AddToPrimaryIndex(cookie);
    } catch (...) {
      // A refused OID takes the row out again; its slot stays empty and the cookie is not given to
      // the next row.
      Delete(cookie);
      throw;
    }
  }
  return cookie;
}

void TZvMonikerPackage::AddToPrimaryIndex(int ACookie) { GetIndex(0)->AddKey(GetOID(ACookie), ACookie); }

int TZvMonikerPackage::ApplyFilter(int ACookie) {
  if (OnFilterItem) {
    bool accept = true;
    OnFilterItem(Item(ACookie), accept);
    // The cookie is returned even for a row refused here; IsValidCookie then tells that it is
    // gone.
    if (!accept) Delete(ACookie);
  }
  return ACookie;
}

int TZvMonikerPackage::Add(const UnicodeString& AOID) { return AppendItem(std::make_unique<TZvPackageItem>(AOID)); }

int TZvMonikerPackage::Add(const std::vector<UnicodeString>& AValues, int AIdIndex) {
  ZRL_ASSERT(!AValues.empty());
  if (AValues.size() == 1) return ApplyFilter(Add(AValues[0]));
  // The value at AIdIndex becomes the OID and the rest become keys in their order: of A, B, C with
  // AIdIndex 1, B is the OID, A key 0 and C key 1. at() throws if AIdIndex is out of range.
  const int cookie = Add(AValues.at(static_cast<size_t>(AIdIndex)));
  TZvPackageItemKeys keys;
  // Counts the keys already offered to their indexes without refusal. If key 2 is refused it is 2,
  // and only keys 0 and 1 are taken back.
  size_t indexed = 0;
  try {
    keys.reserve(AValues.size() - 1);
    for (size_t i = 0; i < AValues.size(); ++i)
      if (static_cast<int>(i) != AIdIndex) keys.push_back(AValues[i]);
    if (fIndexed)
      for (; indexed < keys.size(); ++indexed)
        if (TZvPackageIndex* index = ActiveIndexOfKey(static_cast<int>(indexed))) index->AddKey(keys[indexed], cookie);
  } catch (...) {
    // The row's item holds no keys yet, so its delete would not find the
    // ones the other indexes took before one refused.
    for (size_t k = 0; k < indexed; ++k)
      if (TZvPackageIndex* index = ActiveIndexOfKey(static_cast<int>(k))) index->DeleteKey(keys[k], cookie);
    Delete(cookie);
    throw;
  }
  TZvPackageItem* item = Item(cookie);
  // The item receives its keys only after the active indexes accepted them, and the filter runs
  // last so that its handler sees them. Inactive indexes read the keys when they are loaded.
  item->Keys = std::move(keys);
  item->KeysInitialized = !item->Keys.empty();
  return ApplyFilter(cookie);
}

int TZvMonikerPackage::Add(TZvCustomRowBuffer* ABuffer, int AIdIndex) {
  std::vector<UnicodeString> values;
  const int n = ABuffer->Structure().FieldCount();
  values.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) values.push_back(ABuffer->GetDataAsString(i));
  return Add(values, AIdIndex);
}

int TZvMonikerPackage::Add(const IRef<IEntityValues>& AValues) {
  return Add(AValues->GetBuffer()->Get(), AValues->GetObjIdIndex());
}

int TZvMonikerPackage::Add(TZvParameters* AParams, int AIdIndex) {
  std::vector<UnicodeString> values;
  for (int i = 0, n = AParams->Count(); i < n; ++i) values.push_back(AParams->GetParam(i)->GetAsString());
  return Add(values, AIdIndex);
}

int TZvMonikerPackage::Add(const IRef<IZvBusinessMoniker>& AMoniker) {
  const int cookie = Add(AMoniker->GetOID());
  try {
    // The moniker has to be in place before PopulateKeys, which would otherwise open a second one.
    // It is entered in Opened by hand because GetMoniker lists only those it attaches itself.
    Item(cookie)->SetMoniker(AMoniker);
    Opened.push_back(cookie);
    PopulateKeys(cookie, true);
  } catch (...) {
    Delete(cookie);
    throw;
  }
  return ApplyFilter(cookie);
}

void TZvMonikerPackage::Delete(int ACookie) {
  // Called for its check: an unknown or already deleted cookie raises here, before the count
  // drops.
  Item(ACookie);
  // Goes before the reset because the indexes are searched by the item's OID and keys.
  RemoveFromIndexes(ACookie);
  DataList[static_cast<size_t>(ACookie)].reset();
  --fUsedItemCount;
  RemoveOpened(ACookie);
}

void TZvMonikerPackage::RemoveOpened(int ACookie) {
  auto it = std::find(Opened.begin(), Opened.end(), ACookie);
  if (it != Opened.end()) Opened.erase(it);
}

void TZvMonikerPackage::RemoveFromIndexes(int ACookie) {
  if (!fIndexed) return;
  TZvPackageItem* item = Item(ACookie);
  // When the primary index does not hold the row, as after AppendItem had its OID refused, the
  // other indexes are not searched.
  if (!GetIndex(0)->DeleteKey(item->OID, ACookie) || !item->KeysInitialized) return;
  for (size_t i = 1; i < IndexesList.size(); ++i) {
    TZvPackageIndex* index = IndexesList[i].Index.get();
    if (index->Active()) index->DeleteKey(GetKey(ACookie, index->KeyIndex() - 1), ACookie);
  }
}

void TZvMonikerPackage::Clear() {
  DataList.clear();
  fUsedItemCount = 0;
  Opened.clear();
  if (fIndexed) {
    for (TIndexEntry& e : IndexesList)
      if (e.Index->Active()) e.Index->Clear();
  } else {
    IndexesList.clear();
  }
  DeactivateIndexes();
}

int TZvMonikerPackage::GetNextCookie(int ACookie) const {
  // Passing -1 starts the walk and -1 also ends it, so a loop has to stop on it or it begins
  // again. With slot 1 of 0 to 2 deleted, the cookie after 0 is 2.
  if (ACookie < -1) return -1;
  for (int c = ACookie + 1; c < Count(); ++c)
    if (DataList[static_cast<size_t>(c)]) return c;
  return -1;
}

bool TZvMonikerPackage::IsValidCookie(int ACookie) const {
  return ACookie >= 0 && ACookie < Count() && DataList[static_cast<size_t>(ACookie)];
}

TZvPackageItem* TZvMonikerPackage::Item(int ACookie) const {
  if (!IsValidCookie(ACookie)) RaiseInvalidCookie();
  // The package keeps ownership; the pointer is good until the row is deleted or the package
  // cleared.
  return DataList[static_cast<size_t>(ACookie)].get();
}

const UnicodeString& TZvMonikerPackage::GetOID(int ACookie) const { return Item(ACookie)->OID; }

void TZvMonikerPackage::SetOID(int ACookie, const UnicodeString& AValue) {
  TZvPackageItem* item = Item(ACookie);
  if (item->OID == AValue) return;
  // The index goes first so that an exception from it leaves the item as it was. The moniker
  // stands for the old OID, so it is dropped and the next GetMoniker opens one for the new.
  if (fIndexed) GetIndex(0)->ChangeKey(item->OID, ACookie, AValue);
  item->SetOID(AValue);
  item->SetMoniker(nullptr);
  RemoveOpened(ACookie);
}

UnicodeString TZvMonikerPackage::GetKey(int ACookie, int AKeyIndex) const {
  const TZvPackageItem* item = Item(ACookie);
  // Without initialised keys AKeyIndex is not checked and the result is an empty string.
  return item->KeysInitialized ? item->GetKey(AKeyIndex) : UnicodeString();
}

TZvPackageIndex* TZvMonikerPackage::ActiveIndexOfKey(int AKeyIndex) {
  // Raises when the package is not indexed, hence the fIndexed tests in the callers. Null for an
  // inactive index means there is nothing to update: it reads the keys when loaded.
  const int i = GetIndexByKeyIndex(AKeyIndex);
  if (i <= 0) return nullptr;
  TZvPackageIndex* index = IndexesList[static_cast<size_t>(i)].Index.get();
  return index->Active() ? index : nullptr;
}

void TZvMonikerPackage::SetKey(int ACookie, int AKeyIndex, const UnicodeString& AValue) {
  TZvPackageItem* item = Item(ACookie);
  const UnicodeString old = GetKey(ACookie, AKeyIndex);
  if (old == AValue && item->KeysInitialized) return;
  if (fIndexed)
    if (TZvPackageIndex* index = ActiveIndexOfKey(AKeyIndex)) index->ChangeKey(old, ACookie, AValue);
  item->SetKey(AKeyIndex, AValue);
}

int TZvMonikerPackage::KeyIndexOfName(const UnicodeString& AKeyName) const {
  return fKeysDefinition->GetKeyDescriptions()->IndexOfName(AKeyName);
}

void TZvMonikerPackage::RaiseUnknownKey(const UnicodeString& AKey) const {
  UnicodeString description;
  if (ObjectSpace) {
    TZvClassDescriptor descriptor(ObjectSpace->GetAppContext());
    if (descriptor.Open(BusinessObjectCLSID, toReadOnly)) {
      description = descriptor.Description;
      descriptor.Close();
    }
  }
  throw ZvError(ZvErrDataPackageUnknownKey, SZvDataPackageUnknownKey, esFatal, {AKey, description});
}

UnicodeString TZvMonikerPackage::GetKeyByName(const UnicodeString& AKeyName, int ACookie) {
  const int k = KeyIndexOfName(AKeyName);
  if (k < 0) RaiseUnknownKey(AKeyName);
  return GetKey(ACookie, k);
}

UnicodeString TZvMonikerPackage::GetKeyByName(const UnicodeString& AFilter, const UnicodeString& AKeyName,
                                              int ACookie) {
  try {
    // Errors are raised again with the filter text added. ZvError is caught first so that its code
    // and severity are kept; other standard exceptions become EPackageGetKeyByName.
    return GetKeyByName(AKeyName, ACookie);
  } catch (const ZvError& e) {
    throw ZvError(e.ErrorCode(), SZvDataPackageFilterFailed, e.Severity(), {AFilter, e.Message()});
  } catch (const std::exception& e) {
    throw EPackageGetKeyByName(Format(SZvDataPackageFilterFailed, {AFilter, ExceptionMessage(e)}));
  }
}

int TZvMonikerPackage::GetKeyIndexByExpression(const UnicodeString& AIndexExpression) const {
  TZvKeyDescriptions* keys = fKeysDefinition->GetKeyDescriptions();
  for (int k = 0; k < keys->Count(); ++k)
    if (SameText(keys->GetItem(k).fExpression, AIndexExpression)) return k;
  return -1;
}

UnicodeString TZvMonikerPackage::GetKeyByExpression(const UnicodeString& AKeyExpression, int ACookie) {
  const int k = GetKeyIndexByExpression(AKeyExpression);
  if (k < 0) RaiseUnknownKey(u"Expression=" + AKeyExpression);
  return GetKey(ACookie, k);
}

void TZvMonikerPackage::PopulateKeys(int ACookie, bool ANew) {
  TZvPackageItem* item = Item(ACookie);
  if (fKeysDefinition->GetKeyDescriptions()->Count() == 0) {
    item->SetKeyCount(0);
    return;
  }
  TStringList keys;
  item->GetKeys(&keys);
  GetMoniker(ACookie)->GetBusinessObject()->PopulateKeys(&keys, fKeysDefinition);
  // The indexes change before the item, whose old keys are needed to find the entries. For old
  // keys A, B and new A, C only the index of key 1 changes, from B to C. ANew means the row has no
  // key entries yet, so they are added.
  if (fIndexed) {
    int k = 0;
    try {
      for (; k < keys.Count(); ++k)
        if (TZvPackageIndex* index = ActiveIndexOfKey(k)) {
          if (ANew)
            index->AddKey(keys.Strings(k), ACookie);
          else if (GetKey(ACookie, k) != keys.Strings(k))
            index->ChangeKey(GetKey(ACookie, k), ACookie, keys.Strings(k));
        }
    } catch (...) {
      // The item keeps its old keys: the indexes that took a new one give it back.
      for (int j = 0; j < k; ++j)
        if (TZvPackageIndex* index = ActiveIndexOfKey(j)) {
          if (ANew)
            index->DeleteKey(keys.Strings(j), ACookie);
          else if (GetKey(ACookie, j) != keys.Strings(j))
            index->ChangeKey(keys.Strings(j), ACookie, GetKey(ACookie, j));
        }
      throw;
    }
  }
  item->SetKeyCount(keys.Count());
  for (int k = 0; k < keys.Count(); ++k) item->Keys[static_cast<size_t>(k)] = keys.Strings(k);
}

IRef<IZvBusinessMoniker> TZvMonikerPackage::GetMoniker(int ACookie) {
  TZvPackageItem* item = Item(ACookie);
  if (!item->Moniker) {
    IRef<IZvBusinessMoniker> moniker;
    // A handler may supply a ready object; only if it gives none does the factory make a moniker
    // from class and OID, which needs an object space.
    if (OnGetBusinessObject) {
      IRef<IZvBusinessObject> object;
      OnGetBusinessObject(item->OID, object);
      if (object) moniker = object->CreateMoniker();
    }
    if (!moniker) {
      ZRL_ASSERT(ObjectSpace != nullptr);
      moniker = ZvGetExtension<IZvBusinessMonikerFactory>(ObjectSpace->GetAppContext())
                    ->NewMoniker(BusinessObjectCLSID, item->OID);
      moniker->ConnectToObjectSpace(ObjectSpace);
    }
    item->SetMoniker(moniker);
    Opened.push_back(ACookie);
  }
  // Taken before trimming: together with the item's own reference it makes two, so
  // ReleaseUnusedMonikers cannot drop the moniker being returned. Trimming starts above
  // MaxMonikers and aims for MinMonikers.
  IRef<IZvBusinessMoniker> result = item->Moniker;
  if (OpenedCount() > MaxMonikers) ReleaseUnusedMonikers();
  return result;
}

IRef<IZvBusinessMoniker> TZvMonikerPackage::GetMonikerWithKeys(int ACookie) {
  IRef<IZvBusinessMoniker> moniker = GetMoniker(ACookie);
  if (IRef<IZvBusinessMonikerKeys> keys = Supports<IZvBusinessMonikerKeys>(moniker)) {
    keys->SetKeysDefinition(fKeysDefinition);
    TStringList values;
    for (int k = 0, n = fKeysDefinition->GetKeyDescriptions()->Count(); k < n; ++k) values.Add(GetKey(ACookie, k));
    keys->SetKeyValues(&values);
  }
  return moniker;
}

void TZvMonikerPackage::ReleaseUnusedMonikers() {
  // Opened is in order of opening, so the oldest are released first. If enough of them are in use
  // or unsaved, the count stays above MinMonikers.
  size_t p = 0;
  while (p < Opened.size() && OpenedCount() > MinMonikers) {
    TZvPackageItem* item = Item(Opened[p]);
    // A reference, not a copy: a copy would raise the count and every moniker would look in use.
    const IRef<IZvBusinessMoniker>& m = item->Moniker;
    bool keep = ZvRefCount(m.get()) > 1;
    // An unused moniker with a new or updated object is kept, since dropping it would lose unsaved
    // changes; the state is asked only when an object is bound.
    if (!keep && m && m->GetBinded()) {
      const TZvBusinessObjectStates state = m->GetBusinessObject()->GetState();
      keep = (state & ((1u << osNew) | (1u << osUpdated))) != 0;
    }
    if (keep) {
      ++p;
    } else {
      item->SetMoniker(nullptr);
      Opened.erase(Opened.begin() + static_cast<std::ptrdiff_t>(p));
    }
  }
}

void TZvMonikerPackage::FillCollection(TZvCustPackageDataCollection* ACollection) {
  ACollection->BeginStopNotifyLinks();
  TZvScopeExit atEnd([&] { ACollection->EndStopNotifyLinks(); });
  ACollection->Clear();
  for (int c = GetFirstCookie(); c != -1; c = GetNextCookie(c)) ACollection->AddCookie(c);
}

void TZvMonikerPackage::RebuildIndexes() {
  for (TIndexEntry& e : IndexesList) e.Index->Clear();
  if (IndexesList.empty()) {
    auto primary = std::make_unique<TZvPackageIndex>(this, true);
    primary->SetKeyIndex(0);
    primary->SetAllowDuplicates(false);
    primary->SetKeyDataType(ktASCIIString);
    IndexesList.push_back({UnicodeString(), std::move(primary)});
  }
  TZvKeyDescriptions* keys = fKeysDefinition->GetKeyDescriptions();
  for (int k = 0; k < keys->Count(); ++k) {
    const TZvBusinessKeyDescRecord desc = keys->GetItem(k);
    // Key k has entry k + 1, since entry 0 is the OID. With 2 keys the list ends up with 3
    // entries; existing index objects are reused and surplus ones dropped from the end.
    const size_t i = static_cast<size_t>(k) + 1;
    if (i < IndexesList.size()) {
      IndexesList[i].Name = desc.fName;
    } else {
      IndexesList.push_back({desc.fName, std::make_unique<TZvPackageIndex>(this, false)});
    }
    TZvPackageIndex* index = IndexesList[i].Index.get();
    index->SetKeyIndex(static_cast<int>(i));
    index->SetKeyDisplayName(desc.fDisplayName);
    index->SetAllowDuplicates((desc.Flags & (1u << kfUnique)) == 0);
    index->SetKeyDataType(desc.DataType);
  }
  while (IndexesList.size() > static_cast<size_t>(keys->Count()) + 1) IndexesList.pop_back();
  // Has to be set before GetIndex, whose check raises on an unindexed package. Only the primary
  // index is loaded now; the others load when first asked for.
  fIndexed = true;
  GetIndex(0);
}

void TZvMonikerPackage::CheckIndex(int AIndex) const {
  if (!fIndexed) throw ZvError(ZvErrDataPackageNotIndexed, SZvDataPackageNotIndexed, esFatal);
  if (AIndex < 0 || AIndex >= GetIndexCount())
    throw ZvError(ZvErrDataPackageInvalidIndex, SZvDataPackageInvalidIndex, esFatal, {AIndex});
}

TZvPackageIndex* TZvMonikerPackage::GetIndex(int AIndex) {
  CheckIndex(AIndex);
  TZvPackageIndex* index = IndexesList[static_cast<size_t>(AIndex)].Index.get();
  if (!index->Active()) index->SetActive(true);
  return index;
}

TZvPackageIndex* TZvMonikerPackage::IndexByName(const UnicodeString& AIndexName) {
  CheckIndex(0);
  for (size_t i = 0; i < IndexesList.size(); ++i)
    if (SameText(IndexesList[i].Name, AIndexName)) return GetIndex(static_cast<int>(i));
  ZRL_ASSERT(false);
  return nullptr;
}

int TZvMonikerPackage::GetIndexByKeyIndex(int AKeyIndex) {
  CheckIndex(0);
  for (size_t i = 1; i < IndexesList.size(); ++i)
    if (IndexesList[i].Index->KeyIndex() == AKeyIndex + 1) return static_cast<int>(i);
  return -1;
}

int TZvMonikerPackage::GetIndexByExpression(const UnicodeString& AIndexExpression) {
  const int k = GetKeyIndexByExpression(AIndexExpression);
  return k < 0 ? -1 : GetIndexByKeyIndex(k);
}

void TZvMonikerPackage::SetDefaultKeysDefinition(const TGUID& AClassID, TStrings* ADefaultKeys,
                                                 UnicodeString& ADefaultKey,
                                                 const IRef<IZvMonikerPackageCustomKeys>& ACustomKeys) {
  ZRL_ASSERT(ACustomKeys != nullptr);
  ZRL_ASSERT(ObjectSpace != nullptr);
  IRef<IZvBusinessKeys> classKeys = Supports<IZvBusinessKeys>(ObjectSpace->GetDummyObject(AClassID));
  ZRL_ASSERT(classKeys != nullptr);
  IRef<IZvKeysStructure> structure = classKeys->GetKeyDescriptions(nullptr);
  TStringList names;
  if (ADefaultKeys) names.Assign(*ADefaultKeys);
  // Adds the class's default and internal keys to the caller's names, before ACustomKeys adds its
  // own. A missing structure counts as having no keys.
  for (int i = 0, n = structure ? structure->GetKeyCount() : 0; i < n; ++i) {
    PZvBusinessKeyDescRecord desc = structure->GetKeyDesc(i);
    if ((desc->Flags & ((1u << kfDefault) | (1u << kfInternal))) != 0 && names.IndexOf(desc->fName) < 0)
      names.Add(desc->fName);
  }
  ACustomKeys->Add(&names);
  PZvBusinessKeyDescRecord found = nullptr;
  // Runs backwards because deleting shifts later names down. Names the class does not know are
  // dropped, all of them if there is no structure.
  for (int i = names.Count() - 1; i >= 0; --i)
    if (!structure || !structure->FindKeyDesc(names.Strings(i), found)) names.Delete(i);
  if (names.IndexOf(ADefaultKey) < 0 && structure && structure->FindKeyDesc(ADefaultKey, found)) names.Add(ADefaultKey);
  CfxKeysDefinitionFunc::SetKeys(fKeysDefinition, AClassID, &names, ObjectSpace);
  TZvKeyDescriptions* keys = fKeysDefinition->GetKeyDescriptions();
  // ADefaultKey is also an output: if it did not make it into the definition, the first key not
  // marked internal takes its place; with none, it stays.
  if (keys->IndexOfName(ADefaultKey) < 0)
    for (int k = 0; k < keys->Count(); ++k)
      if ((keys->GetItem(k).Flags & (1u << kfInternal)) == 0) {
        ADefaultKey = keys->GetItem(k).fName;
        break;
      }
}

void TZvMonikerPackage::SetWaitWin(const IRef<IZvWaitWinObject>& Value) {
  // In a non-interactive application the current wait window object is kept. Without an object
  // space this cannot be asked, so the value is taken.
  if (ObjectSpace)
    if (IRef<IZvInteractiveACe> interactive = ZvQueryExtension<IZvInteractiveACe>(ObjectSpace->GetAppContext()))
      if (!interactive->GetIsInteractive()) return;
  fWaitWin = Value;
}

void TZvMonikerPackage::WaitWinStart(const UnicodeString& AText) {
  fWaitWin->Start(Format(SZvDataPackageCaption, {Description}), AText, 0, 0);
}
void TZvMonikerPackage::WaitWinStart(const UnicodeString& AText, TVarRecs AParams) {
  WaitWinStart(Format(AText, AParams));
}
void TZvMonikerPackage::WaitWinChangeText(const UnicodeString& AText) { fWaitWin->SetText(AText); }
void TZvMonikerPackage::WaitWinChangeText(const UnicodeString& AText, TVarRecs AParams) {
  WaitWinChangeText(Format(AText, AParams));
}
void TZvMonikerPackage::WaitWinStop() { fWaitWin->Stop(100); }

// ---------------------------------------------------------------------------
// Package data items

void TZvMonikerPackageData::SetCookie(int Value) {
  if (fCookie == Value) return;
  fCookie = Value;
  NotifyCollection(deChangeKey);
}

TZvMonikerPackage* TZvMonikerPackageData::GetPackage() {
  return Collection() ? dynamic_cast<TZvMonikerPackage*>(Collection()->GetDataPointer()) : nullptr;
}

UnicodeString TZvMonikerPackageData::GetKey() {
  if (!Collection()) return UnicodeString();
  // Order uses the numbering of the indexes: 0 or less sorts by OID, 2 by package key 1.
  const int order = Collection()->GetOrder();
  return order <= 0 ? GetPackage()->GetOID(fCookie) : GetPackage()->GetKey(fCookie, order - 1);
}

UnicodeString TZvMonikerPackageData::GetGroupKey() {
  if (!Collection() || !Collection()->GetGrouped()) return UnicodeString();
  // A key that cannot be read puts the item in the group of the empty key instead of failing the
  // grouping.
  try {
    return GetPackage()->GetKeyByName(Collection()->GetGroupKeyName(), fCookie);
  } catch (...) {
    return UnicodeString();
  }
}

void TZvMonikerPackageData::Save() {
  TZvMonikerData::Save();
  // If the saved object has another OID, this also moves an indexed row in the primary index and
  // drops the moniker.
  GetPackage()->SetOID(fCookie, GetMoniker()->GetOID());
  NotifyCollection(deChangeID);
}

UnicodeString TZvMonikerPackageData::GetAdditionalKey(int AIndex) {
  TZvMonikerPackage* p = GetPackage();
  return p ? p->GetKey(fCookie, AIndex) : UnicodeString();
}

UnicodeString TZvMonikerPackageData::GetAdditionalKeyByName(const UnicodeString& AName) {
  TZvMonikerPackage* p = GetPackage();
  return p ? p->GetKeyByName(AName, fCookie) : UnicodeString();
}

UnicodeString TZvMonikerPackageData::GetAdditionalKeyByExpression(const UnicodeString& AExpression) {
  TZvMonikerPackage* p = GetPackage();
  return p ? p->GetKeyByExpression(AExpression, fCookie) : UnicodeString();
}

IRef<IZvBusinessMoniker> TZvMonikerPackageData::GetMoniker() {
  TZvMonikerPackage* package = GetPackage();
  ZRL_ASSERT(package != nullptr);
  IRef<IZvBusinessMoniker> moniker = package->GetMoniker(fCookie);
  if (!AlreadyCalledConnectToExternalLoadCache) {
    ConnectToExternalLoadCache(moniker);
    AlreadyCalledConnectToExternalLoadCache = true;
  }
  return moniker;
}

void TZvMonikerPackageData::ConnectToExternalLoadCache(const IRef<IZvBusinessMoniker>& AMoniker) {
  IRef<IZvExternalLoadCache> target = Supports<IZvExternalLoadCache>(AMoniker);
  // A load cache the moniker already has is kept, and the data set's is lent only when the data
  // set allows it.
  if (!target || target->GetExternalLoadCache() || !Collection()) return;
  auto* source = dynamic_cast<IZvDataSetLoadCache*>(Collection()->GetDataset());
  if (source && source->GetLendsLoadCache()) target->SetExternalLoadCache(source->GetExternalLoadCache());
}

UnicodeString TZvMonikerPackageData::GetMonikerOID() {
  return Collection() ? GetPackage()->GetOID(fCookie) : UnicodeString();
}

bool TZvMonikerPackageData::HasMoniker() {
  return Collection() ? GetPackage()->Item(fCookie)->Moniker != nullptr : false;
}

void TZvMonikerPackageData::DataChanged() {
  // Copied beforehand because PopulateKeys overwrites the keys. One notice at most is sent, and a
  // changed sort key takes precedence over a changed group key.
  const UnicodeString key = GetKey(), groupKey = GetGroupKey();
  GetPackage()->PopulateKeys(fCookie, false);
  if (GetKey() != key)
    NotifyCollection(deChangeKey);
  else if (GetGroupKey() != groupKey)
    NotifyCollection(deChangeGroupKey);
}

// ---------------------------------------------------------------------------
// The package data collection

int TZvCustPackageDataCollection::AddCookie(int Value) {
  auto* item = dynamic_cast<TZvMonikerPackageData*>(CreateDataItem());
  ZRL_ASSERT(item != nullptr);
  item->SetCookie(Value);
  return AddItem(item);
}

TZvDataItem* TZvCustPackageDataCollection::FindDataItem(int ACookie) {
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (TZvMonikerPackageData* item = GetPackageData(i); item && item->Cookie() == ACookie) return item;
  return nullptr;
}

TZvMonikerPackageData* TZvCustPackageDataCollection::GetPackageData(int AIndex) {
  return dynamic_cast<TZvMonikerPackageData*>(GetItem(AIndex));
}

IRef<IZvObjectSpace> TZvCustPackageDataCollection::GetObjectSpace() {
  ZRL_ASSERT(GetDataset() != nullptr);
  auto* keeper = dynamic_cast<IZvObjectSpaceKeeper*>(GetDataset());
  ZRL_ASSERT(keeper != nullptr);
  return keeper->GetObjectSpace();
}

bool TZvCustPackageDataCollection::NeedPrefetch(int AItem, TZvPrefetchDirection) {
  if (GetDataset() && GetDataset()->ComponentState().Contains(csDestroying)) return false;
  TZvMonikerPackageData* item = GetPackageData(AItem);
  if (!item) return false;
  // Opens the moniker if needed, which may trim others; a row with a bound object or values at
  // hand needs no read.
  IRef<IZvBusinessMoniker> moniker = item->GetMoniker();
  return !moniker->GetBinded() && !moniker->GetEntityValues();
}

void TZvCustPackageDataCollection::DoPrefetch(const std::vector<TZvDataItem*>& AItems) {
  ZRL_ASSERT(!AItems.empty());
  std::vector<IRef<IZvBusinessMoniker>> monikers;
  monikers.reserve(AItems.size());
  // These references last through the read, so trimming while later monikers open cannot release
  // the earlier ones. Every item has to be a TZvMonikerPackageData, as the cast does not check.
  for (TZvDataItem* i : AItems) monikers.push_back(static_cast<TZvMonikerPackageData*>(i)->GetMoniker());
  const TGUID classID = monikers.front()->GetCLSID();
  std::vector<UnicodeString> names;
  if (TDataSet* ds = GetDataset())
    for (int i = 0; i < ds->FieldCount(); ++i) names.push_back(ds->Fields()[i]->FieldName());
  const TVec<UnicodeString> fields = Vec::Create(std::move(names));
  IRef<IZvObjectSpace> os = GetObjectSpace();
  // Reads the entities of the given monikers in one batch and hands each its
  // values.
  auto readAhead = [&](const std::vector<IRef<IZvBusinessMoniker>>& AMonikers) {
    // One operation per moniker, in their order, so result k belongs to moniker k. Called with the
    // page cache first and, if needed, with none.
    auto load = [&](const TEntityCache& ACache) {
      std::vector<TOp<IRef<IEntityValues>>> ops;
      for (const IRef<IZvBusinessMoniker>& m : AMonikers)
        ops.push_back(Op::LoadEntity(os, EntityQuery::Prepare(os, classID, fields), m->GetOID(), ACache));
      return Run::Ops(os, Vec::Create(std::move(ops)));
    };
    IRef<TPrefetchEntityCache> cache = MakeObj<TPrefetchEntityCache>();
    TVec<IRef<IEntityValues>> results;
    try {
      results = load(TEntityCache(cache));
    } catch (...) {
      // Without a miss the failure has another cause, and reading again uncached is not tried.
      if (!cache->Missed) throw;
    }
    // The session remembers every entity it sent with caching, also those of
    // earlier pages, which this page's cache does not hold: the page is read
    // again whole, without caching.
    if (cache->Missed) results = load(nullptr);
    for (int k = 0; k < results.GetCount() && k < static_cast<int>(AMonikers.size()); ++k)
      AMonikers[static_cast<size_t>(k)]->SetEntityValues(results.GetItem(k));
  };
  try {
    readAhead(monikers);
    return;
  } catch (const std::exception&) {
    if (monikers.size() == 1) throw;
  }
  // One row of the page that cannot be read (another user deleted it) fails
  // the whole batch: the rows are read one by one instead. The row the move
  // goes to comes first, and its failure (or one that every row would meet)
  // reaches the move at once; another row that cannot be read is left unread
  // and fails by itself when the move reaches it.
  readAhead({monikers.front()});
  // Starts at 1 because row 0 was just read, outside the try, so that its error is not swallowed.
  for (size_t k = 1; k < monikers.size(); ++k) {
    try {
      readAhead({monikers[k]});
    } catch (const std::exception&) {
    }
  }
}

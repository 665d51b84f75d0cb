/*
 * Shows the monikers of a package as data set rows, where each item holds only a cookie that leads
 * to its moniker in the package. The package also holds the class id and the keys, so it has to be
 * set, with the data set closed, before these can be. Opening hands the package's keys to the
 * collection and, with automatic filling on, loads the rows from the package. Sorting by a new key
 * extends the package's keys and rebuilds its indexes before the collection is reordered. The
 * compact data set at the end owns its package and sets its keys from a list of names at each
 * open.
 */
#include "uPackageDataSet.h"

#include "StringList.h"
#include "TypInfo.h"
#include "iBusinessKeys.h"
#include "iBusinessStructure.h"
#include "iObjectSpaces.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "uDataCollectionNavigators.h"
#include "uKeyDescriptions.h"
#include "uKeysDefinition.h"

// ---------------------------------------------------------------------------
// The package data collection

void TZvPackageDataCollection::WaitWinStart(const UnicodeString& AText) {
  // The three wait window calls are passed on to the package, and without a package they do
  // nothing.
  if (TZvMonikerPackage* p = Package()) p->WaitWinStart(AText);
}
void TZvPackageDataCollection::WaitWinChangeText(const UnicodeString& AText) {
  if (TZvMonikerPackage* p = Package()) p->WaitWinChangeText(AText);
}
void TZvPackageDataCollection::WaitWinStop() {
  if (TZvMonikerPackage* p = Package()) p->WaitWinStop();
}

// ---------------------------------------------------------------------------
// The sorter

bool TZvPackageDataSet::TZvSorter::DoAcceptKey(const TZvBusinessKeyDescRecord& ADesc) {
  return (ADesc.Flags & (1u << kfInternal)) == 0;
}

void TZvPackageDataSet::TZvSorter::DoAfterSort() {
  TZvCustomDatasetKeysSorter::DoAfterSort();
  TZvPackageDataSet* ds = PackageDataSet();
  if (ds->fOnAfterSort) ds->fOnAfterSort(ds);
}

bool TZvPackageDataSet::TZvSorter::DoAddIndex(const UnicodeString& AKeyName, bool ADescending, int& AIndex) {
  TZvPackageDataSet* ds = PackageDataSet();
  // The handler can refuse the index. Nothing has been changed by then, so the false result leaves
  // the package and the order as they were.
  if (ds->OnCanAddIndex && !ds->OnCanAddIndex()) return false;
  IRef<IZvKeysStructure> keys = KeysStructure();
  int32_t position = -1;
  // A missing keys structure, an unknown name and a negative position all end in the same
  // exception, before the package is touched.
  if (!keys || !keys->IndexOfName(AKeyName, position) || position < 0)
    throw EZRLDataSetSorterException(Format(SZvPackageKeyNotFound, {AKeyName}));
  TZvMonikerPackage* package = ds->GetPackage();
  // The new description's index goes back to the caller through AIndex and is used below for the
  // item keys and the order.
  AIndex = package->KeysDefinition()->GetKeyDescriptions()->Add(*keys->GetKeyDesc(position));
  // Items read before the key existed have no value for it yet: their
  // objects give them, or the index could not be loaded nor the rows ordered.
  for (int c = package->GetFirstCookie(); c != -1; c = package->GetNextCookie(c)) {
    // Only items whose keys were read earlier and are too few get them again. With AIndex 2, an
    // item holding two keys is read again and one holding three is left alone.
    const TZvPackageItem* item = package->Item(c);
    if (item->KeysInitialized && item->GetKeyCount() <= AIndex) package->PopulateKeys(c, false);
  }
  package->RebuildIndexes();
  IRef<IZvCustomDataCollection> collection = ds->Collection();
  // Order 0 is the order by ID, so key descriptions start at 1: the description at index 0 is
  // order 1.
  collection->SetOrder(AIndex + 1);
  collection->SetDescendingOrder(ADescending);
  // The rows have moved in the collection, so the data set has to take up its position and buffers
  // again.
  ResyncDataSet();
  // The handler gets the sorter, unlike OnAfterSort, which gets the data set. It runs last, with
  // the new order already in force.
  if (ds->OnAddIndex) ds->OnAddIndex(this);
  return true;
}

// ---------------------------------------------------------------------------
// The package data set

TZvPackageDataSet::TZvPackageDataSet(TComponent* AOwner) : TZvCustomObjectDataSet(AOwner) {}

TZvPackageDataSet::~TZvPackageDataSet() {
  Destroying();
  // Closed while this class's overrides still answer; the roll filters and the sorter are let go
  // only after that.
  CloseWhileDestroying();
  Dispose<IZvRollFilters>::Now(fRollFilters);
  fSorter = nullptr;
}

HRESULT TZvPackageDataSet::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvPackageDatasetInternals, IZRLDataSetSort, IZRLSort>(this, iid, obj) == S_OK)
    return S_OK;
  return TZvCustomObjectDataSet::QueryInterface(iid, obj);
}

IRef<IZRLSorter> TZvPackageDataSet::CreateSorter() { return IRef<IZRLSorter>(MakeObj<TZvSorter>(this)); }

IRef<IZRLSorter> TZvPackageDataSet::Sorter() {
  // Made on first use and not in the constructor, so a derived class's CreateSorter is the one
  // that runs.
  if (!fSorter) fSorter = CreateSorter();
  return fSorter;
}

TZvPackageDataCollection* TZvPackageDataSet::PackageCollection() {
  EnsureCollection();
  // The callers use the result without a check, so an override of CreateCollection must return a
  // collection of this class or one derived from it.
  return dynamic_cast<TZvPackageDataCollection*>(fCollection.get());
}

TZvMonikerPackage* TZvPackageDataSet::PeekPackage() { return PackageCollection()->Package(); }

TZvMonikerPackage* TZvPackageDataSet::GetPackage() {
  // For callers that cannot go on without a package: the database error is thrown, so null is
  // never returned. PeekPackage is for those that can.
  TZvMonikerPackage* p = PeekPackage();
  if (!p) RaiseDatabaseError(SZvPackageNotSet, this, 0);
  return p;
}

void TZvPackageDataSet::SetPackage(TZvMonikerPackage* Value) {
  CheckInactive();
  // The collection keeps the plain pointer. The package remains its owner's and must last until
  // the data set has closed.
  PackageCollection()->SetDataPointer(Value);
}

void TZvPackageDataSet::SetBusinessObjectCLSID(const UnicodeString& Value) {
  CheckInactive();
  // The class id is stored in the package and not here, so setting it without a package raises an
  // error.
  GetPackage()->BusinessObjectCLSID = ZRLGuid::Unpack(Value);
}

void TZvPackageDataSet::SetKeysDefinition(const IRef<IZvKeysDefinition>& Value) {
  CheckInactive();
  // The package keeps its own definition object: a given definition is assigned into it, and null
  // only empties its key descriptions.
  if (Value)
    GetPackage()->KeysDefinition()->Assign(Value);
  else
    GetPackage()->KeysDefinition()->GetKeyDescriptions()->Clear();
}

IRef<IZvObjectSpace> TZvPackageDataSet::FindObjectSpace() {
  // The package's object space comes before the inherited search, which is used when there is no
  // package or it has no space.
  if (TZvMonikerPackage* p = PeekPackage(); p && p->ObjectSpace) return p->ObjectSpace;
  return TZvCustomObjectDataSet::FindObjectSpace();
}

void TZvPackageDataSet::SetOnGetObjectSpace(const TZvOnGetObjectSpaceEvent& Value) {
  TZvCustomObjectDataSet::SetOnGetObjectSpace(Value);
  TZvMonikerPackage* p = GetPackage();
  // The handler is called at once and its answer kept in the package, where FindObjectSpace finds
  // it first. Clearing the handler leaves that object space in place. A package is needed in both
  // cases.
  if (Value) p->ObjectSpace = Value(this);
}

void TZvPackageDataSet::SetRollFilters(const IRef<IZvRollFilters>& Value) {
  // The roll filters can be given only once; the destructor disposes of them.
  ZRL_ASSERT(fRollFilters == nullptr);
  fRollFilters = Value;
  // Passes on the handler as it is now, so the handler should be set before the roll filters.
  if (fRollFilters) fRollFilters->SetOnGetObjectSpace(fOnGetObjectSpace);
}

void TZvPackageDataSet::UpdateKeysDefinitions() { PackageCollection()->SetKeysDefinition(GetPackage()->KeysDefinition()); }

void TZvPackageDataSet::AddCookie(int ACookie) { PackageCollection()->AddCookie(ACookie); }

void TZvPackageDataSet::DeleteCookie(int ACookie) {
  TZvPackageDataCollection* c = PackageCollection();
  // Takes only the row out of the collection and makes no call to the package, unlike RemoveItem.
  // A cookie without a row is ignored.
  if (TZvDataItem* item = c->FindDataItem(ACookie)) c->Remove(item);
}

bool TZvPackageDataSet::SeekID(const UnicodeString& AID) {
  TZvPackageDataCollection* c = PackageCollection();
  // Sorted in order 0, the rows are in ID order and can be searched directly. Otherwise the
  // package's index 0 turns the ID into a cookie and the cookie into a row; a package without
  // indexes leaves the search to the inherited method.
  if (c->GetSorted() && c->GetOrder() == 0) return Seek(AID, 0);
  TZvMonikerPackage* p = GetPackage();
  if (!p->Indexed()) return TZvCustomObjectDataSet::SeekID(AID);
  NativeInt cookie = -1;
  if (!p->GetIndex(0)->SeekKey(AID, cookie)) return false;
  TZvDataItem* item = c->FindDataItem(static_cast<int>(cookie));
  // The package can hold a moniker that has no row here, and then the ID counts as not found.
  if (!item) return false;
  return GotoFoundBookmark(item->AsDataBookmark());
}

bool TZvPackageDataSet::CanSortField(const UnicodeString& AFieldName) {
  // Without a class there are no keys to sort by, so the answer is given before a sorter is made.
  if (GetBusinessObjectCLSID() == TGUID{}) return false;
  return Sorter()->CanSortField(AFieldName);
}

bool TZvPackageDataSet::AssignEventFrom(const UnicodeString& AName, TZvCustomObjectDataSet* ASource) {
  // False means that the source is of another kind or the name is not one of these three; true
  // comes back even when the copied handler is empty.
  auto* source = dynamic_cast<TZvPackageDataSet*>(ASource);
  if (!source) return false;
  if (AName == u"OnCanAddIndex")
    OnCanAddIndex = source->OnCanAddIndex;
  else if (AName == u"OnAddIndex")
    OnAddIndex = source->OnAddIndex;
  else if (AName == u"OnAfterSort")
    fOnAfterSort = source->fOnAfterSort;
  else
    return false;
  return true;
}

IRef<IZvCustomDataCollection> TZvPackageDataSet::CreateCollection() {
  return IRef<IZvCustomDataCollection>(MakeObj<TZvPackageDataCollection>(this));
}

void TZvPackageDataSet::AddItem(TZvDataItem* AItem, bool AAppend) {
  EnsureCollection();
  if (AAppend)
    fCollection->AddItem(AItem);
  else
    fCollection->InsertItem(std::max(fNavigator->GetCurrent(), 0), AItem);
}

TZvDataItem* TZvPackageDataSet::CreateDataItem() {
  IRef<IZvBusinessObject> object = GetCurrentObject();
  ZRL_ASSERT(object != nullptr);
  // The moniker enters the package first and the item gets its cookie. If the new row is dropped,
  // DiscardNewItem has to take the moniker out again.
  return new TZvMonikerPackageData(GetPackage()->Add(object->CreateMoniker()));
}

void TZvPackageDataSet::RemoveItem(TZvDataItem* AItem) {
  auto* item = dynamic_cast<TZvMonikerPackageData*>(AItem);
  // The cookie is read before the inherited call, after which the item may no longer exist.
  const int cookie = item ? item->Cookie() : -1;
  TZvCustomObjectDataSet::RemoveItem(AItem);
  // Asked again after the inherited step, so a cookie that is no longer valid is not deleted a
  // second time.
  if (GetPackage()->IsValidCookie(cookie)) GetPackage()->Delete(cookie);
}

void TZvPackageDataSet::DiscardNewItem(TZvDataItem* AItem) {
  auto* item = dynamic_cast<TZvMonikerPackageData*>(AItem);
  const int cookie = item ? item->Cookie() : -1;
  TZvCustomObjectDataSet::DiscardNewItem(AItem);
  if (GetPackage()->IsValidCookie(cookie)) GetPackage()->Delete(cookie);
}

void TZvPackageDataSet::DoOpen() {
  TZvPackageDataCollection* c = PackageCollection();
  const bool sorted = c->GetSorted();
  // Sorting is off only while the keys are exchanged, and the scope restores it before the
  // inherited open runs, also after an exception.
  c->SetSorted(false);
  {
    TZvScopeExit atEnd([&] { c->SetSorted(sorted); });
    UpdateKeysDefinitions();
  }
  TZvCustomObjectDataSet::DoOpen();
  // Without automatic filling the data set opens with no rows from here, and they are added by
  // cookie.
  if (fAutoFill) GetPackage()->FillCollection(c);
}

void TZvPackageDataSet::DoAfterOpen() {
  TZvCustomObjectDataSet::DoAfterOpen();
  Sorter()->ActualizeSortingInfo();
}

// ---------------------------------------------------------------------------
// The compact data set

TZvCompactDataSet::TZvCompactDataSet(TComponent* AOwner)
    : TZvPackageDataSet(AOwner), fKeyNames(std::make_unique<TStringList>()),
      fOwnPackage(std::make_unique<TZvMonikerPackage>()) {
  // With a package from the start, the setters for the class id and the keys work before the first
  // open.
  SetPackage(fOwnPackage.get());
}

TZvCompactDataSet::~TZvCompactDataSet() {
  // The package outlives the close, which still reaches it.
  Destroying();
  // Left to the base destructor, the close would come after fOwnPackage had been destroyed.
  CloseWhileDestroying();
}

void TZvCompactDataSet::SetKeyNames(const TStrings& Value) {
  CheckInactive();
  // The names are copied, so the caller keeps its list. They take effect at the next open, when
  // DoOpen makes the keys from them.
  fKeyNames->Assign(Value);
}

IRef<IZvObjectSpace> TZvCompactDataSet::FindObjectSpace() {
  IRef<IZvObjectSpace> os = TZvPackageDataSet::FindObjectSpace();
  // The first object space found is kept in the package and is then found there first. One that
  // the package already has is not replaced.
  if (os && !fOwnPackage->ObjectSpace) fOwnPackage->ObjectSpace = os;
  return os;
}

void TZvCompactDataSet::DoOpen() {
  IRef<IZvObjectSpace> os = FindObjectSpace();
  if (!os) throw Exception(SZvObjectSpaceNotAssigned);
  // The keys must be ready before the inherited open, which hands the package's definition to the
  // collection.
  CfxKeysDefinitionFunc::SetKeys(fOwnPackage->KeysDefinition(), GetBusinessObjectCLSID(), fKeyNames.get(), os);
  TZvPackageDataSet::DoOpen();
}

void TZvCompactDataSet::SetKeyNames(TStrings* Value) {
  if (Value) return SetKeyNames(*Value);
  // Null stands for no names: an empty list is assigned through the other overload, which also
  // checks that the data set is closed.
  TStringList none;
  SetKeyNames(none);
}

// ---------------------------------------------------------------------------
// Class information

void uPackageDataSetInitialization() {
  if (ZvClassInfo<TZvPackageDataSet>()) return;
  using P = TZvPackageDataSet;
  TZvClassBuilder<P>(u"TZvPackageDataSet", ZvClassInfo<TZvCustomObjectDataSet>())
      .Owned()
      .ObjectProp<TStrings>(u"Mappings", &P::Mappings, &P::SetMappings);
  using C = TZvCompactDataSet;
  // Needs the class information of TZvPackageDataSet as its parent, built just above. SetKeyNames
  // has two overloads, so the cast on its property picks the one that takes a pointer.
  TZvClassBuilder<C>(u"TZvCompactDataSet", ZvClassInfo<P>())
      .Owned()
      .Prop(u"AutoFill", &C::GetAutoFill, &C::SetAutoFill)
      .Default(false)
      .Prop(u"BusinessObjectCLSID", &C::GetPackedBusinessObjectCLSID, &C::SetBusinessObjectCLSID)
      .Prop(u"MaxMonikers", &C::MaxMonikers, &C::SetMaxMonikers)
      .Default(200)
      .Prop(u"MinMonikers", &C::MinMonikers, &C::SetMinMonikers)
      .Default(100)
      .ObjectProp<TStrings>(u"KeyNames", &C::KeyNames, static_cast<void (C::*)(TStrings*)>(&C::SetKeyNames));
  RegisterClass(ZvClassInfo<P>());
  RegisterClass(ZvClassInfo<C>());
}

void uPackageDataSetFinalization() {}

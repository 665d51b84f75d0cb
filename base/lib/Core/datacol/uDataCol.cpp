/*
 * Keeps an owned list of data items and finds them by position, identifier, key or bookmark. Items
 * report events through NotifyCollection; DataItemNotify turns these into list changes, and
 * Changed then regroups and tells the listeners. Two tables built on demand, one of places and one
 * of identifiers, speed up lookups, so a change to the list must update or drop them before
 * listeners run. While fSorted is set, key search and insertion rely on the list being in order.
 * The moniker items at the end carry out the item operations on a business object.
 */
#include "uDataCol.h"

#include <algorithm>
#include <exception>
#include <memory_resource>
#include <unordered_map>
#include <unordered_set>

#include "iBOExtensions.h"
#include "iBusinessObjects.h"
#include "iDataSet.h"
#include "iGenericsCollectionsFactory.h"
#include "iGenericsSpecializedCollectionsFactory.h"
#include "iKeysDefinition.h"
#include "iObjectSpaces.h"
#include "iRc.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "iZRLSystem.h"
#include "uDynamicSql.h"
#include "uError.h"
#include "uGenericsSpecializedCollections.h"
#include "uKeyDescriptions.h"
#include "uKeyStrings.Collections.h"
#include "uObjectHandles.h"
#include "uParams.h"

namespace {

// Item operations without a default end here, so a derived item may leave them out and fails only
// when one of them is called.
[[noreturn]] void DataColAbstract() { throw EAbstractError(u"Abstract Error"); }

[[noreturn]] void DataColFatal(int ACode, const char16_t* AText) { throw ZvError(ACode, AText, esFatal); }

// The business object's interface, or the platform's interface-cast error.
template <class I>
IRef<I> DataColRequire(const IRef<IZvBusinessObject>& AObject) {
  // A null answer becomes an exception here, so callers use the result without testing it.
  IRef<I> r = ZvBusinessObjectSupports<I>(AObject);
  if (!r) throw EIntfCastError(u"Interface not supported");
  return r;
}

// AState is a bit number, not a mask: for state number 3 the set 0b01000 is shifted right by
// three, and its lowest bit, 1, gives true.
bool DataColHasState(TZvBusinessObjectStates AStates, TZvBusinessObjectState AState) { return (AStates >> AState) & 1u; }

}  // namespace

// ---------------------------------------------------------------------------
// TZvDataItem

TZvDataItem::~TZvDataItem() {
  // By now the derived part of the item is gone and virtual calls reach TZvDataItem's own
  // versions, where GetKey throws. The removal must therefore work by address alone, as IndexOf
  // and the identifier index's Remove do.
  IZvCustomDataCollection* c = fCollection;
  if (!c) return;
  try {
    NotifyCollection(deRemove);
  } catch (...) {
    // The item goes whatever its collection's handlers did: it must not
    // stay in the list as a freed object.
    if (auto* dc = dynamic_cast<TZvDataCollection*>(c)) dc->DropItem(this);
  }
  fCollection = nullptr;
}

UnicodeString TZvDataItem::GetKey() { DataColAbstract(); }
UnicodeString TZvDataItem::GetCollectionName() { return fCollection ? fCollection->GetGroupKeyName() : u""; }
UnicodeString TZvDataItem::GetGroupKey() { return u""; }
void TZvDataItem::GetFieldValues(TZvParameters*) { DataColAbstract(); }
void TZvDataItem::SetFieldValues(TZvParameters*) { DataColAbstract(); }
void TZvDataItem::Refresh() { DataColAbstract(); }
void TZvDataItem::Save() { DataColAbstract(); }
void TZvDataItem::Delete() { DataColAbstract(); }

UnicodeString TZvDataItem::Validate(UnicodeString& Msg, bool&) {
  Msg.clear();
  return u"";
}

bool TZvDataItem::ValidateDelete(UnicodeString& Msg, bool&) {
  Msg.clear();
  return true;
}

UnicodeString TZvDataItem::GetID() { return u""; }
UnicodeString TZvDataItem::GetAdditionalKey(int) { return u""; }
UnicodeString TZvDataItem::GetAdditionalKeyByName(const UnicodeString&) { return u""; }
UnicodeString TZvDataItem::GetAdditionalKeyByExpression(const UnicodeString&) { return u""; }
UnicodeString TZvDataItem::GetDisplayName() { return u""; }
bool TZvDataItem::NeedRefreshBeforeEdit() { return true; }
// Tells the identifier index which items to ask again at each lookup: those whose identifier is
// empty or a ten-character empty OID. The length is tested first, so ZvIsEmptyOID sees only texts
// of ten characters.
bool TZvDataItem::IsIdentityProvisional() {
  const UnicodeString id = GetID();
  return id.empty() || (id.size() == 10 && ZvIsEmptyOID(id));
}
// The bookmark carries a handle, not a key or position, so sorting or a new identifier does not
// change it. ZvBookmarkToDataItem turns it back into the item.
TBytes TZvDataItem::AsDataBookmark() { return CFxBookmark::HandleToBookmark(TZvObjectHandles::HandleOf(this)); }

// Leaves the old collection before joining the new one, so no item is in two lists. Leaving does
// not free the item: with a null Value it ends up outside any collection, and the caller has to
// free it.
void TZvDataItem::SetCollection(IZvCustomDataCollection* Value) {
  if (Value == fCollection) return;
  NotifyCollection(deRemove);
  fCollection = Value;
  NotifyCollection(deInsert);
}

void TZvDataItem::NotifyCollection(TZvDataItemEventType Event) {
  if (fCollection) fCollection->DataItemNotify(this, Event);
}

void TZvDataItem::SetProfiler2(const IRef<IZvProfiler>& AValue, const UnicodeString&) { fProfiler = AValue; }

bool TZvDataItem::QueryOwnInterface(const TGUID& iid, void** obj) {
  return ZvGetInterface<IZvProfilerInjection2>(this, iid, obj);
}

IRef<IZvDataItemList> CFxDataItemListFactory::New() {
  class TZvDataItemList : public TZvList<TZvDataItem*>, public virtual IZvDataItemList {};
  return IRef<IZvDataItemList>(MakeObj<TZvDataItemList>());
}

// A length other than eight bytes raises EBookmark, while a handle to an object of another class
// gives null through the dynamic_cast, so callers must test the result.
TZvDataItem* ZvBookmarkToDataItem(const TBytes& ABookmark) {
  if (ABookmark.size() != 8) throw EBookmark(SZvInvalidBookmark);
  return dynamic_cast<TZvDataItem*>(TZvObjectHandles::Lookup(CFxBookmark::BookmarkToHandle(ABookmark)));
}

// ---------------------------------------------------------------------------
// TZvDataItemCollection

TZvDataItemCollection::TZvDataItemCollection(TDataSet* ADataset)
    : fLinks(CFxSpecializedCollectionsFactory::NewNotifyEventList()), fDataset(ADataset) {}

TZvDataItemCollection::~TZvDataItemCollection() = default;

void TZvDataItemCollection::RegisterLink(const TNotifyEventMethod& EventProc, bool Register) {
  if (Register)
    fLinks->Add(EventProc);
  else
    fLinks->Remove(EventProc);
}

void TZvDataItemCollection::NotifyLinks() {
  // A handler may register or remove links while it runs. The loop walks a copy, and the Contains
  // test skips a link that an earlier handler has just removed.
  std::vector<TNotifyEventMethod> links = fLinks->ToArray();
  for (const TNotifyEventMethod& l : links)
    if (fLinks->Contains(l)) l(this);
}

// ---------------------------------------------------------------------------
// Comparers

int TZvDataCollection::TZvDataItemCustomComparer::Compare(TZvDataItem* const& Left, TZvDataItem* const& Right) {
  UnicodeString l, r;
  bool hasL = true, hasR = true;
  // Each key is read in its own try, so an item that cannot give its key takes part in the sort
  // instead of ending it.
  try {
    l = Left->GetKey();
  } catch (const std::exception&) {
    hasL = false;
  }
  try {
    r = Right->GetKey();
  } catch (const std::exception&) {
    hasR = false;
  }
  int c;
  // Two keyless items are equal, and an item with a key comes before one without. This is settled
  // before the direction is applied, so a descending comparer turns it round as well.
  if (!hasL || !hasR)
    c = hasL == hasR ? 0 : (hasL ? -1 : 1);
  else
    c = CompareKeys(l, r);
  // Equal keys fall back on the identifier, so their order does not depend on how they stood
  // before the sort.
  if (c == 0 && hasL && hasR) c = CompareText(Left->GetID(), Right->GetID());
  return fDescOrder ? -c : c;
}

class TZvDataCollection::TZvDataItemStringComparer : public TZvDataItemCustomComparer {
 public:
  using TZvDataItemCustomComparer::TZvDataItemCustomComparer;

 protected:
  int CompareKeys(const UnicodeString& l, const UnicodeString& r) override {
    return ZRLString::CompareTextWithStringSort(l, r, true);
  }
};

class TZvDataCollection::TZvDataItemASCIIComparer : public TZvDataItemCustomComparer {
 public:
  using TZvDataItemCustomComparer::TZvDataItemCustomComparer;

 protected:
  int CompareKeys(const UnicodeString& l, const UnicodeString& r) override { return CompareText(l, r); }
};

class TZvDataCollection::TZvDataItemIntegerComparer : public TZvDataItemCustomComparer {
 public:
  using TZvDataItemCustomComparer::TZvDataItemCustomComparer;

 protected:
  int CompareKeys(const UnicodeString& l, const UnicodeString& r) override {
    return CfxBusinessKey::Compare(ktInteger, l, r);
  }
};

class TZvDataCollection::TZvDataItemFloatComparer : public TZvDataItemCustomComparer {
 public:
  using TZvDataItemCustomComparer::TZvDataItemCustomComparer;

 protected:
  int CompareKeys(const UnicodeString& l, const UnicodeString& r) override {
    return CfxBusinessKey::Compare(ktFloat, l, r);
  }
};

// Each comparer is made on first demand and kept, one for each direction. A null result means the
// key type has no comparer; SetKeyDataType uses that to refuse a type, and DoSort asserts against
// it.
IRef<IComparer<TZvDataItem*>> TZvDataCollection::TZvComparerCache::GetComparer(TZvKeyDataType AKeyDataType,
                                                                                bool ADescending) {
  auto get = [ADescending](IRef<IComparer<TZvDataItem*>>& asc, IRef<IComparer<TZvDataItem*>>& desc,
                           auto make) -> IRef<IComparer<TZvDataItem*>> {
    IRef<IComparer<TZvDataItem*>>& slot = ADescending ? desc : asc;
    if (!slot) slot = make(ADescending);
    return slot;
  };
  switch (AKeyDataType) {
    case ktString:
      return get(fStringComparer, fStringComparerDesc,
                 [](bool d) { return IRef<IComparer<TZvDataItem*>>(MakeObj<TZvDataItemStringComparer>(d)); });
    case ktASCIIString:
      return get(fASCIIComparer, fASCIIComparerDesc,
                 [](bool d) { return IRef<IComparer<TZvDataItem*>>(MakeObj<TZvDataItemASCIIComparer>(d)); });
    case ktInteger:
      return get(fIntegerComparer, fIntegerComparerDesc,
                 [](bool d) { return IRef<IComparer<TZvDataItem*>>(MakeObj<TZvDataItemIntegerComparer>(d)); });
    // Dates share the float comparer and its two slots.
    case ktFloat:
    case ktDateTime:
      return get(fFloatComparer, fFloatComparerDesc,
                 [](bool d) { return IRef<IComparer<TZvDataItem*>>(MakeObj<TZvDataItemFloatComparer>(d)); });
    default:
      return nullptr;
  }
}

// ---------------------------------------------------------------------------
// TZvDataCollection: storage and membership

TZvDataCollection::TZvDataCollection(TDataSet* ADataset)
    : TZvDataItemCollection(ADataset), fItems(CFxCollectionsFactory<TZvDataItem*>::NewList()) {}

TZvDataCollection::~TZvDataCollection() {
  // The items are copied out and the list emptied first, so an item's destructor finds no
  // half-destroyed list. Clearing fCollection before the delete keeps the item from reporting its
  // removal to a collection that is going away.
  std::vector<TZvDataItem*> items = fItems->ToArray();
  fItems->Clear();
  fIDIndex.reset();
  fPlaces.reset();
  for (TZvDataItem* i : items)
    if (i->fCollection == static_cast<IZvCustomDataCollection*>(this)) {
      i->fCollection = nullptr;
      delete i;
    }
}

HRESULT TZvDataCollection::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvGetInterface<IZvDataCollection, IZvCustomDataCollection>(this, iid, obj)) return S_OK;
  return TZvDataItemCollection::QueryInterface(iid, obj);
}

void TZvDataCollection::DataItemNotify(TZvDataItem* AItem, TZvDataItemEventType AEvent) {
  switch (AEvent) {
    case deRemove:
      // Cleared before Remove, so that FreeItem no longer sees the item as owned and leaves it
      // alive. This is what lets an item leave from its own destructor without a second delete.
      AItem->fCollection = nullptr;
      Remove(AItem);
      break;
    case deInsert:
      // SetCollection has already pointed the item here although it is not in the list yet.
      // Without the reset, AddItem would first try to remove it and InsertSorted would take it for
      // a member.
      AItem->fCollection = nullptr;
      AddItem(AItem);
      break;
    case deChangeKey:
      // A new key often comes with a new moniker, and so a new identifier.
      IDIndexRefile(AItem);
      // A sorted list takes the item out and puts it back where its new key belongs. An unsorted
      // one has no place to correct and tells nobody.
      if (fSorted) {
        InsertSorted(AItem);
        Changed();
      }
      break;
    case deDeleteData:
      break;
    case deChangeGroupKey:
      Regroup();
      break;
    case deChangeID:
      IDIndexRefile(AItem);
      break;
  }
}

// This class has no current item, so the cursor operations from here to SetMaxCapacity go to
// ZRLSystem::NotImplemented.
TZvDataItem* TZvDataCollection::CurrentItem() { ZRLSystem::NotImplemented(); }
bool TZvDataCollection::GotoID(const UnicodeString&) { ZRLSystem::NotImplemented(); }
bool TZvDataCollection::ExistsID(const UnicodeString&) { ZRLSystem::NotImplemented(); }
void TZvDataCollection::MoveFirst() { ZRLSystem::NotImplemented(); }
void TZvDataCollection::MoveLast() { ZRLSystem::NotImplemented(); }
bool TZvDataCollection::MovePrev() { ZRLSystem::NotImplemented(); }
bool TZvDataCollection::MoveNext() { ZRLSystem::NotImplemented(); }
void TZvDataCollection::FindInSort(const UnicodeString&) { ZRLSystem::NotImplemented(); }
void TZvDataCollection::SetMaxCapacity(int) { ZRLSystem::NotImplemented(); }

int TZvDataCollection::AddItem(TZvDataItem* Item) {
  // An item that belongs to a collection leaves it first, even if it is this one, so adding a
  // member again moves it instead of listing it twice.
  Item->NotifyCollection(deRemove);
  int index;
  std::exception_ptr unplaced;
  if (fSorted) {
    try {
      index = InsertSorted(Item);
    } catch (...) {
      // The item is in the list all the same (InsertSorted keeps it), so it
      // joins as any other and its owner's clean-up finds it.
      unplaced = std::current_exception();
      index = fItems->IndexOf(Item);
    }
  } else {
    index = fItems->Add(Item);
  }
  // Set once the item is in the list, so from here on the collection frees it.
  Item->fCollection = this;
  IDIndexJoin(Item);
  // An append leaves the other positions alone, so the table of places only gains one entry. A
  // sorted insertion may shift the items behind it, and the table is dropped.
  if (fSorted || index != GetCount() - 1) PositionsMoved();
  else PlaceAppended(Item, index);
  Changed();
  // The failure is reported only after the item has joined the index and the listeners have heard
  // of it, so the collection is consistent when the caller catches.
  if (unplaced) std::rethrow_exception(unplaced);
  return index;
}

void TZvDataCollection::InsertItem(int Index, TZvDataItem* Item) {
  // In a sorted list the key decides the position and Index is ignored.
  if (fSorted) {
    AddItem(Item);
    return;
  }
  Item->NotifyCollection(deRemove);
  fItems->Insert(Index, Item);
  Item->fCollection = this;
  IDIndexJoin(Item);
  PositionsMoved();
  Changed();
}

// The first asks after a change of order walk: a walk costs less than
// making the places, and a list that changes between single asks (a grid
// following each added row) would pay for them on every change.
static constexpr int kWalksBeforePlaces = 16;

// Remembers each item's position so that a run of IndexOf calls need not walk the list each time.
// PositionsMoved must be called after a change of order, and resets both the table and the count
// of walks.
struct TZvDataCollection::TZvPlaces {
  std::unordered_map<TZvDataItem*, int> fOf;
  bool fMade = false;
  int fWalks = 0;  // asks answered by a walk since the last change of order
};

// Compares pointers only: a freed item (a navigator's bookmark after its
// row went) is asked for by its address, never read.
int TZvDataCollection::IndexOf(TZvDataItem* Item) {
  if (!fPlaces) fPlaces = std::make_unique<TZvPlaces>();
  TZvPlaces& places = *fPlaces;
  const int n = GetCount();
  if (!places.fMade) {
    // With the limit at 16, the first sixteen asks after a change walk the list; the seventeenth
    // builds the table and later ones use it.
    if (places.fWalks < kWalksBeforePlaces) {
      ++places.fWalks;
      return fItems->IndexOf(Item);
    }
    places.fOf.reserve(static_cast<size_t>(n));
    for (int i = n - 1; i >= 0; --i) places.fOf[fItems->GetItem(i)] = i;  // the first of doubles wins
    places.fMade = true;
  }
  auto at = places.fOf.find(Item);
  // A stored place counts only if the list still shows the item there, so an entry gone stale
  // leads to the walk below and not to a wrong index.
  if (at != places.fOf.end() && at->second < n && fItems->GetItem(at->second) == Item) return at->second;
  // Every item of the list has its place: one without is not in it.
  if (at == places.fOf.end() && places.fOf.size() == static_cast<size_t>(n)) return -1;
  return fItems->IndexOf(Item);
}

// Unlike ZvBookmarkToDataItem, answers a bookmark of the wrong length with false. An item that
// exists but belongs to another collection also gives false.
bool TZvDataCollection::Exists(const TBytes& Item) {
  if (Item.size() != 8) return false;
  TZvDataItem* i = dynamic_cast<TZvDataItem*>(TZvObjectHandles::Lookup(CFxBookmark::BookmarkToHandle(Item)));
  return i && IndexOf(i) != -1;
}

// Gives the position the item had, or -1 if it was not in the list. Delete frees the item unless
// its fCollection was cleared beforehand, as DataItemNotify does.
int TZvDataCollection::Remove(TZvDataItem* Item) {
  int i = IndexOf(Item);
  if (i >= 0) Delete(i);
  return i;
}

void TZvDataCollection::Exchange(int Index1, int Index2) {
  if (!fSorted) fItems->Exchange(Index1, Index2);
  PositionsMoved();
  Changed();
}

// The order of a sorted list belongs to its keys, so the request is dropped without a notice.
void TZvDataCollection::Move(int CurIndex, int NewIndex) {
  if (fSorted) return;
  fItems->Move(CurIndex, NewIndex);
  PositionsMoved();
  Changed();
}

void TZvDataCollection::Delete(int Index) {
  TZvDataItem* item = GetItem(Index);
  // The handler runs while the item is still listed and alive. If it throws, nothing has been
  // removed yet.
  if (fOnDeleteDataItem) fOnDeleteDataItem(item);
  fItems->Delete(Index);
  // The index and the places forget the item before it is freed, so neither is left with the
  // address of a dead object when Changed calls the listeners.
  IDIndexLeave(item);
  PositionsMoved();
  FreeItem(item);
  Changed();
}

void TZvDataCollection::FreeItem(TZvDataItem* Item) {
  // An item that does not name this collection as its owner is leaving by its own wish, or is
  // being destroyed already, and must not be deleted here.
  if (Item->fCollection != static_cast<IZvCustomDataCollection*>(this)) return;
  Item->fCollection = nullptr;
  delete Item;
}

// The quiet removal for an item whose normal one threw. It calls no handler and no listener, as
// one of those may have been the cause. The item may already be out of the list, and then only the
// tables are put right.
void TZvDataCollection::DropItem(TZvDataItem* Item) {
  int i = fItems->IndexOf(Item);
  if (i >= 0) fItems->Delete(i);
  IDIndexLeave(Item);
  PositionsMoved();
}

void TZvDataCollection::Clear() {
  // Holds back regrouping until the list is empty; otherwise each of the deletions would number
  // the remaining items again. The scope exit restores the count even if a handler throws.
  BeginGroupUpdate();
  TZvScopeExit atEnd([&] { EndGroupUpdate(); });
  // Every item goes: the index goes at once rather than item by item (a
  // lookup from a deletion's handler files the items still there afresh).
  fIDIndex.reset();
  // From the end, so a deletion never shifts an item still to be visited.
  for (int i = GetCount() - 1; i >= 0; --i) Delete(i);
}

int TZvDataCollection::GetCount() { return fItems->GetCount(); }

void TZvDataCollection::ReportIndexOutOfBounds() { DataColFatal(ZvErrDataCollectionIndexOutOfBounds, SZvIndexOutOfBounds); }

TZvDataItem* TZvDataCollection::GetItem(int AIndex) {
  if (AIndex < 0 || AIndex >= GetCount()) ReportIndexOutOfBounds();
  return fItems->GetItem(AIndex);
}

// ---------------------------------------------------------------------------
// Notification and grouping

void TZvDataCollection::Changed() {
  // Groups are numbered first, so the handler and the links find the group numbers up to date.
  Regroup();
  if (fOnDataChange) fOnDataChange(this);
  if (fStopNotifyLinks == 0) NotifyLinks();
}

void TZvDataCollection::BeginStopNotifyLinks() { ++fStopNotifyLinks; }

// Calls nest, and only the outermost end notifies. It does so whether or not something changed in
// between, and one notice stands for all those held back.
void TZvDataCollection::EndStopNotifyLinks() {
  int before = fStopNotifyLinks--;
  if (before == 1) NotifyLinks();
}

void TZvDataCollection::Regroup() {
  // Does nothing while grouping is off or an update bracket is open; EndGroupUpdate calls it again
  // when the bracket closes.
  if (fGrouped && fGroupUpdateCount == 0) UpdateGroupIDs(-1);
}

// Numbers runs of neighbouring items with equal group keys, so a key that comes back later starts
// a new group: keys A, A, B, A give 0, 0, 1, 2. A start of zero or less numbers the whole list; a
// later one goes on from the number and key of the item before it, which must already be right.
void TZvDataCollection::UpdateGroupIDs(int AFromIndex) {
  int n = GetCount();
  if (n == 0 || AFromIndex >= n) return;
  int group;
  UnicodeString key;
  int from;
  if (AFromIndex <= 0) {
    TZvDataItem* first = fItems->GetItem(0);
    group = 0;
    key = first->GetGroupKey();
    first->SetGroupID(0);
    from = 1;
  } else {
    TZvDataItem* prev = fItems->GetItem(AFromIndex - 1);
    group = prev->GroupID();
    key = prev->GetGroupKey();
    from = AFromIndex;
  }
  for (int i = from; i < n; ++i) {
    TZvDataItem* item = fItems->GetItem(i);
    UnicodeString k = item->GetGroupKey();
    if (k != key) {
      ++group;
      key = std::move(k);
    }
    item->SetGroupID(group);
  }
}

void TZvDataCollection::BeginGroupUpdate() { ++fGroupUpdateCount; }

void TZvDataCollection::EndGroupUpdate() {
  --fGroupUpdateCount;
  Regroup();
}

void TZvDataCollection::SetGrouped(bool Value) {
  if (fGrouped == Value) return;
  fGrouped = Value;
  Regroup();
}

void TZvDataCollection::SetGroupKeyName(const UnicodeString& Value) {
  if (fGroupKeyName == Value) return;
  fGroupKeyName = Value;
  Regroup();
}

// ---------------------------------------------------------------------------
// Bookmarks, identifiers, lists

bool TZvDataCollection::SeekID(const UnicodeString& AID, TBytes& DataBookmark) {
  TZvDataItem* item = FindByID(AID);
  if (!item) return false;
  DataBookmark = item->AsDataBookmark();
  return true;
}

void TZvDataCollection::GetDataItemByBookmark(const TBytes& ABookmark, TZvDataItem*& DataItem) {
  DataItem = ZvBookmarkToDataItem(ABookmark);
}

// Gives -1 for an unknown identifier; the position comes from IndexOf and holds until the next
// change of order.
int TZvDataCollection::GetDataItemIndexByOID(const UnicodeString& AOID) {
  TZvDataItem* item = FindByID(AOID);
  return item ? IndexOf(item) : -1;
}

TZvDataItem* TZvDataCollection::GetItemFromMemory(const UnicodeString& AID) { return FindByID(AID); }

IRef<IZvDataItemList> TZvDataCollection::GetAllItems() {
  // The list is a copy of the pointers as they stand now. The items still belong to the
  // collection, so a pointer in it dies when its item is deleted.
  IRef<IZvDataItemList> r = CFxDataItemListFactory::New();
  r->AddRange(fItems->ToArray());
  return r;
}

void TZvDataCollection::FillAllIDToParam(TZvParameter* AParam) {
  for (int i = 0, n = GetCount(); i < n; ++i)
    AParam->NewFromDataType(dtString, u"")->SetAsString(fItems->GetItem(i)->GetID());
}

void TZvDataCollection::Prefetch(int AItem, TZvPrefetchDirection ADirection) {
  int n = GetCount();
  // Only an index of an existing item has a page around it.
  if (AItem < 0 || AItem >= n) return;
  if (!NeedPrefetch(AItem, ADirection)) return;
  int page = GetOptimalPageItemsCount();
  std::vector<TZvDataItem*> items;
  // The page starts at AItem and goes the given way, cut at the list's end. With 10 items, AItem 8
  // and a page of 5, the next direction gives 8 and 9, the other one 8, 7, 6, 5, 4, nearest first.
  if (ADirection == PrefetchNext) {
    int count = std::min(page, n - AItem);
    for (int i = 0; i < count; ++i) items.push_back(fItems->GetItem(AItem + i));
  } else {
    int count = std::min(page, AItem + 1);
    for (int i = 0; i < count; ++i) items.push_back(fItems->GetItem(AItem - i));
  }
  DoPrefetch(items);
}

// ---------------------------------------------------------------------------
// The identifier index

struct TZvDataCollection::TZvIDIndex {
  // The items filed under one identifier, in no order. Nearly every
  // identifier has one item: it is held in place, and only equal
  // identifiers make a list, so filing a row allocates no list.
  struct TZvFiled {
    TZvDataItem* fFirst = nullptr;
    std::vector<TZvDataItem*> fMore;
  };
  // The tables' nodes, two a row, come from pools of blocks the index owns:
  // filing a million rows asks the heap for a few dozen blocks instead of
  // two million nodes, the nodes of neighbouring rows lie side by side, and
  // dropping the index gives the blocks back whole, not node by node.
  std::pmr::unsynchronized_pool_resource fNodes;
  using TZvByID = std::pmr::unordered_map<UnicodeString, TZvFiled>;
  TZvByID fByID{&fNodes};
  // The entry each item is filed under. An entry stays where it is when the
  // table grows, so the item points at it and its identifier is not copied
  // a second time.
  std::pmr::unordered_map<TZvDataItem*, TZvByID::value_type*> fIDOf{&fNodes};
  // Items whose identifier may change unannounced: checked on each lookup.
  std::pmr::unordered_set<TZvDataItem*> fProvisional{&fNodes};

  // Asks the item first, so an item that raises is left as it was filed.
  void Add(TZvDataItem* AItem) {
    // Both answers are taken before a table is touched, because an item's own code may throw.
    UnicodeString id = AItem->GetID();
    const bool provisional = AItem->IsIdentityProvisional();
    auto [of, fresh] = fIDOf.try_emplace(AItem, nullptr);
    // An item already filed under another identifier leaves that entry first. Its pointer is
    // cleared at once, since Unfile may have erased the entry it pointed at.
    if (!fresh && of->second && of->second->first != id) {
      Unfile(AItem, *of->second);
      of->second = nullptr;
    }
    if (!of->second) {
      auto entry = fByID.try_emplace(std::move(id)).first;
      TZvFiled& filed = entry->second;
      if (!filed.fFirst)
        filed.fFirst = AItem;
      else
        filed.fMore.push_back(AItem);
      of->second = &*entry;
    }
    // The set follows the item's present state: once its identifier is final, it drops out and
    // lookups stop asking it again.
    if (provisional)
      fProvisional.insert(AItem);
    else if (!fProvisional.empty())
      fProvisional.erase(AItem);
  }
  // Works by address and never calls the item, so it also serves an item that is being destroyed.
  void Remove(TZvDataItem* AItem) {
    auto of = fIDOf.find(AItem);
    if (of == fIDOf.end()) return;
    if (of->second) Unfile(AItem, *of->second);
    fIDOf.erase(of);
    if (!fProvisional.empty()) fProvisional.erase(AItem);
  }
  // Takes the item out of its entry; the entry goes with its last item.
  void Unfile(TZvDataItem* AItem, TZvByID::value_type& AEntry) {
    TZvFiled& filed = AEntry.second;
    std::vector<TZvDataItem*>& more = filed.fMore;
    // An item other than the first can only be in fMore, and the entry stays because fFirst is
    // still there.
    if (filed.fFirst != AItem) {
      more.erase(std::remove(more.begin(), more.end(), AItem), more.end());
      return;
    }
    if (more.empty()) {
      // Erases through an iterator, because the key passed to find lives inside the entry that
      // goes. AEntry is dead afterwards, so callers must drop their pointer to it.
      fByID.erase(fByID.find(AEntry.first));
      return;
    }
    // The last of the others takes the free place, so fFirst is never null while the entry exists.
    // Which one moves up does not matter: FindByID takes the order from the list.
    filed.fFirst = more.back();
    more.pop_back();
  }
};

void TZvDataCollection::PositionsMoved() {
  if (!fPlaces) return;
  // The table is emptied only if it was built, so a run of changes without an IndexOf between them
  // costs next to nothing.
  if (fPlaces->fMade) {
    fPlaces->fOf.clear();
    fPlaces->fMade = false;
  }
  fPlaces->fWalks = 0;
}

void TZvDataCollection::PlaceAppended(TZvDataItem* AItem, int AIndex) {
  // Without a built table there is nothing to keep up, since IndexOf will read the whole list when
  // it builds one.
  if (fPlaces && fPlaces->fMade) fPlaces->fOf[AItem] = AIndex;
}

void TZvDataCollection::IDIndexJoin(TZvDataItem* AItem) {
  // No index is built here; EnsureIDIndex reads all the items at the first lookup, this one
  // included.
  if (!fIDIndex) return;
  try {
    fIDIndex->Add(AItem);
  } catch (...) {
    // An item that cannot answer now is asked again at the next lookup.
    fIDIndex.reset();
  }
}

void TZvDataCollection::IDIndexLeave(TZvDataItem* AItem) {
  if (fIDIndex) fIDIndex->Remove(AItem);
}

void TZvDataCollection::IDIndexRefile(TZvDataItem* AItem) {
  // Only an item already filed is filed again, so a notice from one that is not yet, or no longer,
  // a member does not bring it into the index.
  if (fIDIndex && fIDIndex->fIDOf.count(AItem)) IDIndexJoin(AItem);
}

void TZvDataCollection::PostFinished(TZvDataItem* AValue) {
  // Takes the notice only for an item this collection owns; null and items of others are ignored.
  if (AValue && AValue->fCollection == static_cast<IZvCustomDataCollection*>(this)) IDIndexRefile(AValue);
}

TZvDataCollection::TZvIDIndex& TZvDataCollection::EnsureIDIndex() {
  if (!fIDIndex) {
    // Built aside and moved in when complete: if an item throws while it is asked, no half-filled
    // index stays behind to answer that a listed item is unknown.
    auto index = std::make_unique<TZvIDIndex>();
    const int n = GetCount();
    index->fByID.reserve(static_cast<size_t>(n));
    index->fIDOf.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) index->Add(fItems->GetItem(i));
    fIDIndex = std::move(index);
  }
  TZvIDIndex& index = *fIDIndex;
  if (!index.fProvisional.empty()) {
    // Add inserts into and erases from fProvisional, so the loop runs over a copy.
    std::vector<TZvDataItem*> recheck(index.fProvisional.begin(), index.fProvisional.end());
    for (TZvDataItem* item : recheck) index.Add(item);
  }
  return *fIDIndex;
}

TZvDataItem* TZvDataCollection::FindByID(const UnicodeString& AID) {
  // The index is checked against the items it names. If one has changed its identifier, the index
  // is dropped and built again once; after a second failure the plain walk below decides.
  for (int attempt = 0; attempt < 2; ++attempt) {
    TZvIDIndex& index = EnsureIDIndex();
    auto bucket = index.fByID.find(AID);
    if (bucket == index.fByID.end()) return nullptr;
    const TZvIDIndex::TZvFiled& filed = bucket->second;
    // An item whose identifier changed without a notice: file everything
    // afresh and look again.
    bool stale = filed.fFirst->GetID() != AID;
    for (TZvDataItem* item : filed.fMore)
      if (item->GetID() != AID) stale = true;
    if (stale) {
      fIDIndex.reset();
      continue;
    }
    if (filed.fMore.empty()) return filed.fFirst;
    // Equal identifiers: the first in the list's order.
    std::unordered_set<TZvDataItem*> equal(filed.fMore.begin(), filed.fMore.end());
    // The entry has no order of its own, so the list is walked until a member of the set turns up.
    // If items 7 and 3 share an identifier, the result is item 3, whichever was filed first.
    equal.insert(filed.fFirst);
    for (int i = 0, n = GetCount(); i < n; ++i)
      if (equal.count(fItems->GetItem(i))) return fItems->GetItem(i);
    return nullptr;
  }
  // Still changing while asked: the plain walk.
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (fItems->GetItem(i)->GetID() == AID) return fItems->GetItem(i);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Ordering and key search

IRef<IZvKeysDefinition> TZvDataCollection::GetKeysDefinition() { return fKeysDefinition; }

void TZvDataCollection::DoSort() {
  UnicodeString text = SZvSortingCollection;
  if (!fKeyTitle.empty()) text += Format(SZvSortingByKey, {fKeyTitle});
  WaitWinStart(text);
  // The wait display ends even if the sort throws.
  TZvScopeExit atEnd([&] { WaitWinStop(); });
  IRef<IComparer<TZvDataItem*>> c = fComparers.GetComparer(fKeyDataType, fDescendingOrder);
  ZRL_ASSERT(c);
  fItems->Sort(c);
  PositionsMoved();
}

void TZvDataCollection::Resort() {
  // fOrder counts from one: order 1 is key description 0. The name kept by UpdateOrderKey must
  // still match, so a definition changed since then raises an error instead of sorting by another
  // key's type.
  if (fKeysDefinition && fOrder > 0) {
    TZvKeyDescriptions* d = fKeysDefinition->GetKeyDescriptions();
    if (d->Count() < fOrder) DataColFatal(ZvErrDataCollectionInvalidOrder, SZvDataCollectionInvalidOrder);
    if (fOrderKeyName != d->GetItem(fOrder - 1).fName)
      DataColFatal(ZvErrDataCollectionInvalidOrder, SZvDataCollectionInvalidOrderName);
  }
  DoSort();
  Changed();
  // Reached only when the sort has run to its end, so a failed first sort does not mark the list
  // as ordered.
  fSorted = true;
}

void TZvDataCollection::SetSorted(bool Value) {
  if (fSorted == Value) return;
  if (!Value) {
    // Turning sorting off leaves the items where they are; only later additions stop following the
    // key.
    fSorted = false;
    return;
  }
  Resort();
}

// Sets the flag without sorting, for a list filled in the right order. The caller must be sure of
// that order, because IndexOfKey halves the list on the strength of the flag.
void TZvDataCollection::SortedSoftly() {
  ZRL_ASSERT(!(fCheckBeforeSort && fSorted));
  fSorted = true;
}

// Takes the key type and name from the chosen description. With no definition or an order of zero
// or less, the name is cleared and the key type stays as it was.
void TZvDataCollection::UpdateOrderKey() {
  fOrderKeyName.clear();
  if (!fKeysDefinition || fOrder <= 0) return;
  TZvKeyDescriptions* d = fKeysDefinition->GetKeyDescriptions();
  if (d->Count() < fOrder) DataColFatal(ZvErrDataCollectionInvalidOrder, SZvDataCollectionInvalidOrder);
  TZvBusinessKeyDescRecord r = d->GetItem(fOrder - 1);
  fKeyDataType = r.DataType;
  fOrderKeyName = r.fName;
}

void TZvDataCollection::SetOrder(int Value) {
  if (fOrder == Value) return;
  ZRL_ASSERT(!(fCheckBeforeSort && fSorted));
  fOrder = Value;
  // Must come before Resort, which compares the stored name with the definition and sorts by the
  // stored type.
  UpdateOrderKey();
  if (fSorted) Resort();
}

void TZvDataCollection::SetKeysDefinition(const IRef<IZvKeysDefinition>& Value) {
  // Compares the pointers, not the contents, so an equal definition in another object is taken as
  // new.
  if (fKeysDefinition.get() == Value.get()) return;
  ZRL_ASSERT(!(fKeysDefinition && fSorted));
  fKeysDefinition = Value;
  UpdateOrderKey();
}

void TZvDataCollection::SetKeyDataType(TZvKeyDataType Value) {
  if (fKeyDataType == Value) return;
  ZRL_ASSERT(!(fCheckBeforeSort && fSorted));
  // With a definition the type comes from its key description, so setting it by hand is refused
  // even while the list is unsorted.
  if (fKeysDefinition) DataColFatal(ZvErrKeyDataTypeCannotBeChanged, SZvKeyDataTypeCannotBeChanged);
  if (!fComparers.GetComparer(Value, false)) DataColFatal(ZvErrKeyDataTypeInvalid, SZvKeyDataTypeInvalid);
  fKeyDataType = Value;
  if (fSorted) Resort();
}

void TZvDataCollection::SetDescendingOrder(bool Value) {
  if (fDescendingOrder == Value) return;
  ZRL_ASSERT(!(fCheckBeforeSort && fSorted));
  fDescendingOrder = Value;
  if (fSorted) Resort();
}

int TZvDataCollection::CompareProbe(TZvDataItem* AItem, const UnicodeString& AKey, bool APartial) {
  UnicodeString key = AItem->GetKey();
  // For a partial search the item's key is cut to the length sought: "Smithson" against "Smi"
  // compares as "Smi" and matches. A shorter key such as "Sm" stays whole.
  if (APartial && key.size() > AKey.size()) key.resize(AKey.size());
  return CfxBusinessKey::Compare(fKeyDataType, key, AKey);
}

// The first index whose key is not before (AStrict: is after) AKey in the
// collection's order.
int TZvDataCollection::KeyBound(const UnicodeString& AKey, bool AStrict) {
  // The answer lies within l and h throughout, and h may equal the count when no key qualifies.
  // For keys 10, 20, 20, 30 and AKey 20 the plain bound is 1 and the strict one 3, so the two
  // enclose the equal keys.
  int l = 0, h = GetCount();
  while (l < h) {
    const int m = (l + h) / 2;
    int c = CompareProbe(fItems->GetItem(m), AKey, false);
    if (fDescendingOrder) c = -c;
    if (c < 0 || (AStrict && c == 0))
      l = m + 1;
    else
      h = m;
  }
  return l;
}

int TZvDataCollection::IndexOfKeyPrefix(const UnicodeString& AKey, bool Approx) {
  // Collated, the keys that begin with AKey need not stand together (the
  // accents weigh after the letters of the whole key: "Émil" sorts before
  // "Eva"). They all stand between AKey and AKey followed by U+FFFF, the
  // greatest letter weight, and the first of them there is the answer.
  const UnicodeString upper = ZvPrefixUpperBound(AKey);
  // A descending list meets the upper bound first, so the two bounds change places; strict bounds
  // then leave out keys equal to the upper one and keep those equal to AKey.
  const int from = fDescendingOrder ? KeyBound(upper, true) : KeyBound(AKey, false);
  const int to = fDescendingOrder ? KeyBound(AKey, true) : KeyBound(upper, false);
  // Keys in the range need not begin with AKey, so each is tested. For "an", "bar", "bat", "cat"
  // and AKey "ba" the range is 1 to 3, and "bar" at 1 is the answer.
  for (int i = from; i < to; ++i)
    if (CompareProbe(fItems->GetItem(i), AKey, true) == 0) return i;
  if (!Approx) return -1;
  // Without a match the approximate answer is the first key not before AKey in the list's order,
  // or -1 when every key comes before it.
  const int at = KeyBound(AKey, false);
  return at >= GetCount() ? -1 : at;
}

int TZvDataCollection::IndexOfKey(const UnicodeString& AKey, bool Partial, bool Approx) {
  int n = GetCount();
  if (n == 0) return -1;
  // An unsorted list is walked, and Approx has no effect, since a nearest key means nothing
  // without an order.
  if (!fSorted) {
    for (int i = 0; i < n; ++i)
      if (CompareProbe(fItems->GetItem(i), AKey, Partial) == 0) return i;
    return -1;
  }
  if (Partial && fKeyDataType == ktString) return IndexOfKeyPrefix(AKey, Approx);
  int low = 0, high = n - 1, middle = 0, c = 0, result = -1;
  while (low <= high) {
    middle = (low + high) / 2;
    c = CompareProbe(fItems->GetItem(middle), AKey, Partial);
    if (fDescendingOrder) c = -c;
    if (c < 0) {
      low = middle + 1;
    } else {
      // A match does not end the search: it goes on to the left for the first equal key. For 10,
      // 20, 20, 30 and key 20 it hits index 1, then rules out index 0, and answers 1.
      high = middle - 1;
      if (c == 0) result = middle;
    }
  }
  // The last item probed borders the gap. For 10, 20, 30 and key 25 the last probe is 30 at index
  // 2, which is not before the key, so 2 is the answer; for 35 it would be 3, past the end, and
  // becomes -1.
  if (result < 0 && Approx) result = c < 0 ? middle + 1 : middle;
  return result >= n ? -1 : result;
}

bool TZvDataCollection::Seek(const UnicodeString& AKey, TZvSeekFlags AFlags, TBytes& DataBookmark) {
  bool partial = AFlags & ZvSeekFlag(sfPartial);
  // Cutting digits off a number or date would not give a prefix in its order, so these types are
  // matched whole.
  if (fKeyDataType == ktInteger || fKeyDataType == ktFloat || fKeyDataType == ktCurrency ||
      fKeyDataType == ktDateTime)
    partial = false;
  bool approx = AFlags & ZvSeekFlag(sfApprox);
  int index = IndexOfKey(AKey, partial, approx);
  while (index >= 0) {
    try {
      DataBookmark = fItems->GetItem(index)->AsDataBookmark();
      return true;
    } catch (const std::exception&) {
      // An item that cannot give a bookmark is passed over for the next. In an exact search the
      // next one must still match the key; in an approximate one whatever follows will do.
      ++index;
      if (index >= GetCount())
        index = -1;
      else if (!approx && CompareProbe(fItems->GetItem(index), AKey, partial) != 0)
        index = -1;
    }
  }
  return false;
}

int TZvDataCollection::InsertSorted(TZvDataItem* Item) {
  int was = -1;
  // A member is taken out before the search, so that it stands neither in its own way nor out of
  // order with its changed key. Its old position is kept for the case that the key cannot be read.
  if (Item->fCollection == static_cast<IZvCustomDataCollection*>(this)) {
    was = fItems->IndexOf(Item);
    if (was >= 0) fItems->Delete(was);
  } else {
    Item->NotifyCollection(deRemove);
    Item->fCollection = this;
  }
  PositionsMoved();
  int index;
  try {
    // An approximate search gives the place of the first equal key, or of the first key after it,
    // so the item goes in front of its equals.
    index = IndexOfKey(Item->GetKey(), false, true);
  } catch (...) {
    // A key that cannot be read leaves the item in the list, at its old place
    // or, new, at the end where a keyless item sorts: never owned yet lost.
    if (was >= 0)
      fItems->Insert(was, Item);
    else
      fItems->Add(Item);
    PositionsMoved();
    throw;
  }
  // No key belongs after the new one, or the list is empty, so the item goes to the end.
  if (index < 0) return fItems->Add(Item);
  fItems->Insert(index, Item);
  return index;
}

// ---------------------------------------------------------------------------
// TZvMonikerData

IRef<IZvBusinessMoniker> TZvMonikerData::GetMoniker() { DataColAbstract(); }
UnicodeString TZvMonikerData::GetMonikerOID() { DataColAbstract(); }
bool TZvMonikerData::HasMoniker() { DataColAbstract(); }

bool TZvMonikerData::IsIdentityProvisional() {
  if (TZvDataItem::IsIdentityProvisional()) return true;
  try {
    // An item without a moniker has no new object behind it. For the rest, only a loaded object is
    // asked for its state; one not loaded counts as settled. An item that throws is taken as
    // provisional, so it is asked again.
    if (!HasMoniker()) return false;
    IRef<IZvBusinessMoniker> m = GetMoniker();
    return m->IsLoaded() && DataColHasState(m->GetState(), osNew);
  } catch (const std::exception&) {
    return true;
  }
}

void TZvMonikerData::GetFieldValues(TZvParameters* AParams) {
  TZvProfilerScope scope(TZvProfilerScope::IfEnabled(Profiler()), [this] { return ClassName(); }, u"GetFieldValues");
  IRef<IZvBusinessObject> bo;
  bool invalid;
  try {
    // An object that cannot be had is treated like one marked invalid: the row's values are
    // cleared and no error reaches the caller, so a deleted object does not stop the reading of
    // other rows.
    bo = GetMoniker()->GetBusinessObject();
    invalid = DataColHasState(bo->GetState(), osInvalid);
  } catch (const std::exception&) {
    invalid = true;
  }
  if (invalid) {
    for (int i = 0, n = AParams->Count(); i < n; ++i) AParams->GetParam(i)->ClearData();
    return;
  }
  IRef<IZvBusinessData> data = DataColRequire<IZvBusinessData>(bo);
  IRef<IRc<TZvParameters>> enabled;
  // If fields were excluded, the values are read into the reduced list and then carried back into
  // the caller's. The mode here is dpfmClear, where the write below uses dpfmIgnore.
  if (data->ExcludeDisabledFields(AParams, enabled, false, false)) {
    data->GetFieldValues(enabled->Get(), false);
    data->FillValuesFromEnabledFields(AParams, enabled->Get(), dpfmClear);
  } else {
    data->GetFieldValues(AParams, false);
  }
}

void TZvMonikerData::SetFieldValues(TZvParameters* AParams) {
  TZvProfilerScope scope(TZvProfilerScope::IfEnabled(Profiler()), [this] { return ClassName(); }, u"SetFieldValues");
  // Unlike the read, a write lets a failure to get the object reach the caller, so a value is not
  // lost in silence. DataChanged then runs only after the write has succeeded.
  IRef<IZvBusinessData> data = DataColRequire<IZvBusinessData>(GetMoniker()->GetBusinessObject());
  IRef<IRc<TZvParameters>> enabled;
  if (data->ExcludeDisabledFields(AParams, enabled, true, false)) {
    data->SetFieldValues(enabled->Get());
    data->FillValuesFromEnabledFields(AParams, enabled->Get(), dpfmIgnore);
  } else {
    data->SetFieldValues(AParams);
  }
  DataChanged();
}

void TZvMonikerData::Refresh() {
  if (!HasMoniker()) return;
  IRef<IZvBusinessMoniker> m = GetMoniker();
  // Asks IsLoaded first, so a refresh does not load an object merely to refresh it. A new object
  // is left alone, and with it what the user has entered.
  if (!m->IsLoaded() || DataColHasState(m->GetState(), osNew)) return;
  m->GetBusinessObject()->Refresh();
  DataChanged();
}

void TZvMonikerData::Save() {
  GetMoniker()->GetBusinessObject()->Save();
  // A new object takes its identity at its save.
  NotifyCollection(deChangeID);
  DataChanged();
}

void TZvMonikerData::Delete() { GetMoniker()->GetBusinessObject()->Delete(); }

// Returns the field of the error and puts the text in Msg; both are empty when the object passes.
// ACanSave reflects the hard check alone, so a true ACanSave together with a message means that
// only the soft check objected.
UnicodeString TZvMonikerData::Validate(UnicodeString& Msg, bool& ACanSave) {
  Msg.clear();
  UnicodeString result;
  IRef<IZvBusinessObject> bo = GetMoniker()->GetBusinessObject();
  IRef<IZvObjectSpace> os = DataColRequire<IZvBusinessPersistence>(bo)->GetObjectSpace();
  bool started = false;
  // An object without object space validates outside any transaction.
  if (os && !os->GetInTransaction()) {
    // Opened only if no transaction is running, and only then closed here; a caller's own
    // transaction is left as it was.
    os->StartTransaction(taReadCommited);
    started = true;
  }
  try {
    bo->Invalidate();
    result.clear();
    ACanSave = bo->Validate();
    // The soft check runs only after the hard one has passed, so its objections do not cover a
    // hard error.
    bool ok = ACanSave && bo->SoftValidate();
    if (!ok) Msg = GetErrorMsg(result);
  } catch (...) {
    if (started) os->RollBack();
    throw;
  }
  // An object that fails validation still commits; the rollback is for exceptions alone.
  if (started) os->Commit();
  return result;
}

// Separates a firm refusal from a soft one: ACanDelete false means the deletion is not possible,
// while true with a false result means only SoftDelete objected. Either way Msg holds the object's
// text. Older messages are cleared first, so they cannot be taken for the reason.
bool TZvMonikerData::ValidateDelete(UnicodeString& Msg, bool& ACanDelete) {
  Msg.clear();
  IRef<IZvBusinessObject> bo = GetMoniker()->GetBusinessObject();
  bo->ClearValidateErrors();
  ACanDelete = bo->CanDelete();
  bool result = ACanDelete ? bo->SoftDelete() : false;
  if (!result) {
    UnicodeString field;
    Msg = GetErrorMsg(field);
  }
  return result;
}

UnicodeString TZvMonikerData::GetErrorMsg(UnicodeString& ErrorFld) {
  return GetMoniker()->GetBusinessObject()->GetErrorMsg(ErrorFld);
}

UnicodeString TZvMonikerData::GetDisplayName() { return GetMoniker()->GetDisplayName(); }

bool TZvMonikerData::NeedRefreshBeforeEdit() {
  IRef<IZvBusinessObject> bo = GetMoniker()->GetBusinessObject();
  IRef<IZvBusinessPersistence> p = DataColRequire<IZvBusinessPersistence>(bo);
  int32_t version = 0;
  // When no stored version can be found there is nothing to compare with, so no refresh is asked
  // for.
  if (!CFxDynammicSqlClass::GetObjectVersion(p->GetObjectSpace(), p->GetPersistCLSID(), GetMonikerOID(), version))
    return false;
  // Any difference counts, not just a higher number: stored 5 against loaded 4 asks for a refresh,
  // and so does 4 against 5.
  return version != bo->GetVersion();
}

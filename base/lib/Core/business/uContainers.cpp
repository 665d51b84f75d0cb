/*
 * Reference-counted lists, string-keyed maps and boxed values that can be written to and read from
 * a data tree. The list and map bases keep plain pointer slots, and the derived classes give a
 * slot its meaning: a raw pointer, a boxed integer, a class reference or a counted interface.
 * Loading and saving walk the tree in the bases and hand each element to LoadItem, SaveItem,
 * LoadValue or SaveValue, which the derived classes replace. The interface containers count
 * references by hand, so each path that stores, replaces or drops a slot must match its AddRef and
 * Release. The initialization routine registers the concrete classes with the marshaller, and the
 * finalization routine withdraws them.
 */
#include "uContainers.h"

#include "iZRLGuids.h"
#include "iZRLObjects.h"
#include "iZRLStrings.h"

namespace {

constexpr const char16_t* SListContainsValue = u"Seznam již obsahuje hodnotu %s";
constexpr const char16_t* SListSortedInsert = u"Nelze vkládat do setříděného seznamu.";
constexpr const char16_t* SNoSerialization = u"Interface objekt nepodporuje serializaci";
constexpr const char16_t* SNoDeserialization = u"Interface objekt nepodporuje deserializaci";

// Kept for the whole run because finalization must unregister the same factory object that
// initialization registered.
IRef<TZvSerializableObjectFactory> gFactory;

// The cast only makes a pointer fit the string list's object slot. What is stored need not be a
// TObject: boxed integers and interface pointers go through here too.
TObject* AsSlot(void* p) { return static_cast<TObject*>(p); }
// Valid only for slots filled from an IInterface pointer. A cast from void adjusts no address, so
// storing a pointer to a derived interface directly could give back a wrong one; the adding
// methods therefore take IRef<IInterface> and store its get().
IInterface* AsIntf(void* p) { return static_cast<IInterface*>(p); }

// The next sibling is read after f returns, so f must leave the visited node linked in the tree.
template <class F>
void ForEachChild(const IRef<IZvDataTreeNode>& ANode, F&& f) {
  for (auto c = ANode->GetFirstChild(); c; c = c->GetNext()) f(c);
}

bool SameName(const UnicodeString& a, StringView b) { return SameText(a, b); }

// Releases interfaces already taken out of their container (a release may
// run code that looks at the container, so it must be consistent first).
void ReleaseTaken(const std::vector<void*>& AItems) {
  for (void* p : AItems)
    if (p) AsIntf(p)->_Release();
}

// What the interface variants do when asked to save content: the child of
// the first item is appended, then the refusal.
[[noreturn]] void RefuseSave(const IRef<IZvDataTreeNode>& ANode, StringView AChild) {
  ZRL_ASSERT(ANode);
  ANode->AddChild(AChild);
  throw EZvList(SNoSerialization);
}

}  // namespace

// ---------------------------------------------------------------------------
// TZvCustomStringList

TZvCustomStringList::TZvCustomStringList() : fItems(std::make_unique<TZvHashedStringList>()) {
  // Repeated strings are accepted from the start; SetDuplicates can change that later.
  fItems->SetDuplicates(dupAccept);
}

TZvCustomStringList::~TZvCustomStringList() = default;

int TZvCustomStringList::GetCount() { return fItems->Count(); }
TDuplicates TZvCustomStringList::GetDuplicates() { return fItems->Duplicates(); }
bool TZvCustomStringList::GetSorted() { return fItems->Sorted(); }
void TZvCustomStringList::SetDuplicates(TDuplicates AValue) { fItems->SetDuplicates(AValue); }
void TZvCustomStringList::SetSorted(bool AValue) { fItems->SetSorted(AValue); }
void TZvCustomStringList::Exchange(int AIndex1, int AIndex2) { fItems->Exchange(AIndex1, AIndex2); }

// Child names are not checked: each child's text becomes an item. Loaded items are added to
// whatever the list already holds.
void TZvCustomStringList::DoLoad(const IRef<IZvDataTreeNode>& AData) {
  ForEachChild(AData, [&](const IRef<IZvDataTreeNode>& c) { fItems->Add(c->GetAsString()); });
}

void TZvCustomStringList::DoSave(const IRef<IZvDataTreeNode>& AData) {
  for (int i = 0; i < fItems->Count(); ++i) AData->AddChild(u"Item")->SetAsString(fItems->GetRef(i));
}

void TZvCustomStringList::DoClear() { fItems->Clear(); }

// Blank items are left out together with their prefix, suffix and separator. For example "a", " ",
// "b" with separator "," and brackets as prefix and suffix gives "[a],[b]". Prefixes and
// separators occurring inside an item are not escaped.
UnicodeString TZvCustomStringList::Join(StringView ASeparator, StringView APrefix, StringView ASuffix) {
  UnicodeString r;
  // A flag rather than the index decides about the separator, because leading blank items are
  // skipped and the first one written may have any index.
  bool first = true;
  for (int i = 0; i < fItems->Count(); ++i) {
    UnicodeString t = Trim(fItems->GetRef(i));
    if (t.empty()) continue;
    if (!first) r += ASeparator;
    first = false;
    r += APrefix;
    r += t;
    r += ASuffix;
  }
  return r;
}

// Replaces the content with the trimmed pieces of AValue. "a,,b" gives "a", "" and "b", so inner
// empty pieces are kept, but "a," gives only "a" because the loop ends once pos reaches the
// length. A blank value leaves the list empty.
void TZvCustomStringList::Split(StringView ASeparator, StringView AValue) {
  Clear();
  if (ZRLString::IsBlank(AValue)) return;
  size_t pos = 0;
  while (pos < AValue.size()) {
    // An empty separator would be found at pos each time without moving forward, so it is treated
    // as not found and the whole value becomes one item.
    size_t at = ASeparator.empty() ? StringView::npos : AValue.find(ASeparator, pos);
    size_t end = at == StringView::npos ? AValue.size() : at;
    fItems->Add(Trim(AValue.substr(pos, end - pos)));
    pos = at == StringView::npos ? AValue.size() : at + ASeparator.size();
  }
}

// ---------------------------------------------------------------------------
// TZvStringList

IRef<IZvStringList> TZvStringList::New() { return MakeObj<TZvStringList>(); }

IRef<IZvStringList> TZvStringList::New(std::initializer_list<UnicodeString> AItems) {
  auto l = New();
  for (auto& s : AItems) l->Add(s);
  return l;
}

bool TZvStringList::GetCaseSensitive() { return Items().CaseSensitive(); }
void TZvStringList::SetCaseSensitive(bool AValue) { Items().SetCaseSensitive(AValue); }
int TZvStringList::Add(const UnicodeString& AValue) { return Items().Add(AValue); }
void TZvStringList::Insert(const UnicodeString& AValue, int AIndex) { Items().Insert(AIndex, AValue); }

// The text is copied out first because the index means another item, or none, after the deletion.
UnicodeString TZvStringList::Remove(int AIndex) {
  UnicodeString s = Items().Get(AIndex);
  Items().Delete(AIndex);
  return s;
}

// Deletes at most one occurrence, the one IndexOf reports; a missing value is ignored.
void TZvStringList::RemoveValue(const UnicodeString& AValue) {
  int i = Items().IndexOf(AValue);
  if (i >= 0) Items().Delete(i);
}

UnicodeString TZvStringList::GetItem(int AIndex) { return Items().Get(AIndex); }
void TZvStringList::SetItem(int AIndex, const UnicodeString& AValue) { Items().Put(AIndex, AValue); }
int TZvStringList::IndexOf(const UnicodeString& AValue) { return Items().IndexOf(AValue); }

// Items of this list that AList lacks, in their order and with their repetitions. A null AList
// counts as empty, so the result is then a full copy. AList's own IndexOf decides what counts as
// equal.
IRef<IZvStringList> TZvStringList::Complement(const IRef<IZvStringList>& AList) {
  auto r = New();
  for (int i = 0; i < Count(); ++i)
    if (!AList || AList->IndexOf(Items().GetRef(i)) < 0) r->Add(Items().GetRef(i));
  return r;
}

// Keeps this list's order and repetitions; a null AList gives an empty list.
IRef<IZvStringList> TZvStringList::Intersection(const IRef<IZvStringList>& AList) {
  auto r = New();
  if (!AList) return r;
  for (int i = 0; i < Count(); ++i)
    if (AList->IndexOf(Items().GetRef(i)) >= 0) r->Add(Items().GetRef(i));
  return r;
}

// Starts as a copy of this list, repetitions included, and then takes from AList only what the
// result does not have yet. The lookup runs on the new list, so this list's case sensitivity
// setting does not apply to it.
IRef<IZvStringList> TZvStringList::Union(const IRef<IZvStringList>& AList) {
  auto r = New();
  for (int i = 0; i < Count(); ++i) r->Add(Items().GetRef(i));
  if (AList)
    for (int i = 0; i < AList->GetCount(); ++i) {
      UnicodeString s = AList->GetItem(i);
      if (r->IndexOf(s) < 0) r->Add(s);
    }
  return r;
}

// Like Union but in place. Each addition is visible to the next lookup, so a value repeated in
// AList is added only once.
void TZvStringList::MergeWith(const IRef<IZvStringList>& AList) {
  if (!AList) return;
  for (int i = 0; i < AList->GetCount(); ++i) {
    UnicodeString s = AList->GetItem(i);
    if (IndexOf(s) < 0) Add(s);
  }
}

// Appends without clearing first and without looking for repeated values.
void TZvStringList::CopyFrom(const IRef<IZvStringList>& AList) {
  if (!AList) return;
  for (int i = 0; i < AList->GetCount(); ++i) Add(AList->GetItem(i));
}

// Goes through Join, so blank lines are dropped and the others are trimmed; the text set by
// SetTextStr need not come back unchanged.
UnicodeString TZvStringList::GetTextStr() { return Join(u"\r\n", u"", u""); }
void TZvStringList::SetTextStr(const UnicodeString& AValue) { Split(u"\r\n", AValue); }

// ---------------------------------------------------------------------------
// TZvGUIDList

IRef<IZvGUIDList> TZvGUIDList::New() { return MakeObj<TZvGUIDList>(); }
// Identifiers are held as packed strings. Each value entering or being searched for must go
// through the same Pack, since the lookup compares packed forms.
int TZvGUIDList::Add(const TGUID& AValue) { return Items().Add(ZRLGuid::Pack(AValue)); }
void TZvGUIDList::Insert(const TGUID& AValue, int AIndex) { Items().Insert(AIndex, ZRLGuid::Pack(AValue)); }

TGUID TZvGUIDList::Remove(int AIndex) {
  TGUID g = GetItem(AIndex);
  Items().Delete(AIndex);
  return g;
}

void TZvGUIDList::RemoveValue(const TGUID& AValue) {
  int i = IndexOf(AValue);
  if (i >= 0) Items().Delete(i);
}

TGUID TZvGUIDList::GetItem(int AIndex) { return ZRLGuid::Unpack(Items().Get(AIndex)); }
void TZvGUIDList::SetItem(int AIndex, const TGUID& AValue) { Items().Put(AIndex, ZRLGuid::Pack(AValue)); }
int TZvGUIDList::IndexOf(const TGUID& AValue) { return Items().IndexOf(ZRLGuid::Pack(AValue)); }

// ---------------------------------------------------------------------------
// TZvCustomPointerList

TZvCustomPointerList::TZvCustomPointerList() : fCompareValues(&TZvCustomPointerList::DefaultCompare) {}

TZvCustomPointerList::~TZvCustomPointerList() = default;

// Clearing happens here and not in the destructor, because by the time a base destructor runs the
// derived part is gone and virtual calls no longer reach overrides such as the interface list's
// DoClear, which releases the references.
void TZvCustomPointerList::BeforeDestruction() {
  fSorted = false;
  Clear();
  TZvSerializableObject::BeforeDestruction();
}

int TZvCustomPointerList::DefaultCompare(void* AItem1, void* AItem2) {
  // Integers are boxed sign-extended and user-space addresses are far below
  // the sign bit, so one signed comparison orders both; a subtraction would
  // wrap for values more than 2^31 apart.
  intptr_t a = reinterpret_cast<intptr_t>(AItem1);
  intptr_t b = reinterpret_cast<intptr_t>(AItem2);
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Does not reorder anything. The binary searches rely on the items being ordered by the comparison
// in use, so set it before the list is sorted.
void TZvCustomPointerList::SetCompareValues(TZvCompareValuesProcObject ACompareValues) {
  fCompareValues = std::move(ACompareValues);
}

// Sorts only on the change from unsorted to sorted; setting true again does nothing. To sort
// again, for instance after changing the comparison, switch sorting off and then on.
void TZvCustomPointerList::SetSorted(bool AValue) {
  if (AValue && !fSorted) {
    // A caller's comparison need not be a strict order, so the framework's
    // own quicksort, which only compares and exchanges.
    ZvQuickSort(
        0, Count() - 1, this,
        [](void* ctx, int i, int j) { static_cast<TZvCustomPointerList*>(ctx)->fItems.Exchange(i, j); },
        TZvQuickSortCompareMethod([](void* ctx, int i, int j) {
          auto* self = static_cast<TZvCustomPointerList*>(ctx);
          return self->fCompareValues(self->fItems.Get(i), self->fItems.Get(j));
        }));
  }
  // Set only after the sort has finished, so the flag does not promise an order that is not there
  // yet.
  fSorted = AValue;
}

// Finds the first item equal to AValue. In a sorted list a miss returns the insertion point in
// AIndex; in an unsorted one a miss leaves AIndex untouched. A comparison passed in must agree
// with the sort order, and it receives the item first and the sought value second.
bool TZvCustomPointerList::FindFirst(void* AValue, int& AIndex, const TZvCompareValuesProcObject& ACompare) {
  const TZvCompareValuesProcObject& cmp = ACompare ? ACompare : fCompareValues;
  if (fSorted) {
    // A match is remembered but the search goes on to the left. In 3, 5, 5, 9 a search for 5 hits
    // index 1, then sees 3 at index 0 and stops with 1. A search for 6 ends with lo at 3, where 6
    // would be inserted.
    int lo = 0, hi = Count() - 1, found = -1;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      int c = cmp(fItems.Get(mid), AValue);
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
        if (c == 0) found = mid;
      }
    }
    AIndex = found >= 0 ? found : lo;
    return found >= 0;
  }
  for (int i = 0; i < Count(); ++i)
    if (cmp(fItems.Get(i), AValue) == 0) {
      AIndex = i;
      return true;
    }
  return false;
}

// Mirror of FindFirst for the last equal item. On a miss in a sorted list AIndex is the position
// just before the insertion point, which is -1 when all items are greater.
bool TZvCustomPointerList::FindLast(void* AValue, int& AIndex, const TZvCompareValuesProcObject& ACompare) {
  const TZvCompareValuesProcObject& cmp = ACompare ? ACompare : fCompareValues;
  if (fSorted) {
    // Here a match moves lo, so the search goes on to the right. In 3, 5, 5, 9 a search for 5 hits
    // index 1, then index 2, then sees 9 and returns 2.
    int lo = 0, hi = Count() - 1, found = -1;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      int c = cmp(fItems.Get(mid), AValue);
      if (c <= 0) {
        lo = mid + 1;
        if (c == 0) found = mid;
      } else {
        hi = mid - 1;
      }
    }
    AIndex = found >= 0 ? found : hi;
    return found >= 0;
  }
  for (int i = Count() - 1; i >= 0; --i)
    if (cmp(fItems.Get(i), AValue) == 0) {
      AIndex = i;
      return true;
    }
  return false;
}

// The qualified call uses exactly this class's search, whose insertion point on a miss PAdd
// depends on.
bool TZvCustomPointerList::Find(void* AValue, int& AIndex) {
  return TZvCustomPointerList::FindFirst(AValue, AIndex, fCompareValues);
}

// An unsorted list appends and does not look at fDuplicates. A sorted one inserts at the index
// from Find, so with dupAccept a new equal item goes before the existing ones: adding 5 to 3, 5, 9
// puts it at index 1. With dupIgnore nothing is stored and the existing index is returned, which
// callers must be able to tell apart.
int TZvCustomPointerList::PAdd(void* AValue) {
  if (!fSorted) return fItems.Add(AValue);
  int i = 0;
  if (Find(AValue, i)) {
    if (fDuplicates == dupIgnore) return i;
    if (fDuplicates == dupError) throw EZvList(Format(SListContainsValue, {ItemToText(AValue)}));
  }
  fItems.Insert(i, AValue);
  return i;
}

// A position chosen by the caller could break the order that the binary searches need, so a sorted
// list refuses. The same holds for PSet.
void TZvCustomPointerList::PInsert(void* AValue, int AIndex) {
  if (fSorted) throw EZvList(SListSortedInsert);
  fItems.Insert(AIndex, AValue);
}

void TZvCustomPointerList::PSet(int AIndex, void* AValue) {
  if (fSorted) throw EZvList(SListSortedInsert);
  fItems.Put(AIndex, AValue);
}

// Hands the slot back without releasing anything. If the slot owns a reference, that reference
// passes to the caller.
void* TZvCustomPointerList::PRemove(int AIndex) {
  void* p = fItems.Get(AIndex);
  fItems.Delete(AIndex);
  return p;
}

// Without sorting, the slot list does the lookup and fCompareValues plays no part; with sorting,
// the comparison decides what is equal. The two modes can therefore give different answers under a
// custom comparison.
int TZvCustomPointerList::PIndexOf(void* AValue) {
  if (!fSorted) return fItems.IndexOf(AValue);
  int i = 0;
  return Find(AValue, i) ? i : -1;
}

void TZvCustomPointerList::PRemoveValue(void* AValue) {
  int i = PIndexOf(AValue);
  if (i >= 0) fItems.Delete(i);
}

// Used in the duplicate error message. Only the low 32 bits are shown, so 255 reads as 000000FF
// and -1 as FFFFFFFF.
UnicodeString TZvCustomPointerList::ItemToText(void* AItem) {
  return IntToHex(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(AItem)), 8);
}

void TZvCustomPointerList::DoLoad(const IRef<IZvDataTreeNode>& AData) {
  ForEachChild(AData, [&](const IRef<IZvDataTreeNode>& c) { LoadItem(c); });
}

void TZvCustomPointerList::DoSave(const IRef<IZvDataTreeNode>& AData) {
  for (int i = 0; i < Count(); ++i) SaveItem(AData, i);
}

// Also puts the duplicate policy back to dupAccept, while the sorted flag and the comparison stay
// as they are.
void TZvCustomPointerList::DoClear() {
  fItems.Clear();
  fDuplicates = dupAccept;
}

// Equal means the same count and equal items at the same positions, so order matters. The cast
// asks only for the common base, so lists of different derived classes can be compared; ItemSameAs
// of this list decides about the items.
bool TZvCustomPointerList::DoSameAs(const IRef<IZvSerializable>& AObject) {
  auto* other = dynamic_cast<TZvCustomPointerList*>(AObject.get());
  if (!other || other->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (!ItemSameAs(i, *other)) return false;
  return true;
}

// Goes through PAdd, so a sorted list places the loaded value in order and applies its duplicate
// policy.
void TZvCustomPointerList::LoadItem(const IRef<IZvDataTreeNode>& ANode) {
  PAdd(TZvIntegerList::Box(ANode->GetAsInteger()));
}

void TZvCustomPointerList::SaveItem(const IRef<IZvDataTreeNode>& ANode, int AIndex) {
  ZRL_ASSERT(ANode);
  ANode->AddChild(u"Item")->SetAsInteger(TZvIntegerList::Unbox(fItems.Get(AIndex)));
}

// ---------------------------------------------------------------------------

IRef<IZvPointerList> TZvPointerList::New() { return MakeObj<TZvPointerList>(); }

bool TZvPointerList::ItemSameAs(int AIndex, TZvCustomPointerList& AOther) {
  return AIndex < AOther.Count() && PGet(AIndex) == AOther.GetItemPtr(AIndex);
}

IRef<IZvIntegerList> TZvIntegerList::New() { return MakeObj<TZvIntegerList>(); }

IRef<IZvIntegerList> TZvIntegerList::New(std::initializer_list<int32_t> AValues) {
  auto l = New();
  for (int32_t v : AValues) l->Add(v);
  return l;
}

// Compares the unboxed integers instead of the raw slots.
bool TZvIntegerList::ItemSameAs(int AIndex, TZvCustomPointerList& AOther) {
  return AIndex < AOther.Count() && Unbox(PGet(AIndex)) == Unbox(AOther.GetItemPtr(AIndex));
}

// No item is skipped here, so the index is enough to place separators: 1 and 2 with "," and round
// brackets give "(1),(2)".
UnicodeString TZvIntegerList::Join(StringView ASeparator, StringView APrefix, StringView ASuffix) {
  UnicodeString r;
  for (int i = 0; i < Count(); ++i) {
    if (i) r += ASeparator;
    r += APrefix;
    r += IntToStr(GetItem(i));
    r += ASuffix;
  }
  return r;
}

// A null AList counts as empty. 1, 2, 2, 3 without 2 gives 1, 3.
IRef<IZvIntegerList> TZvIntegerList::Complement(const IRef<IZvIntegerList>& AList) {
  auto r = New();
  for (int i = 0; i < Count(); ++i)
    if (!AList || AList->IndexOf(GetItem(i)) < 0) r->Add(GetItem(i));
  return r;
}

IRef<IZvIntegerList> TZvIntegerList::Intersection(const IRef<IZvIntegerList>& AList) {
  auto r = New();
  if (!AList) return r;
  for (int i = 0; i < Count(); ++i)
    if (AList->IndexOf(GetItem(i)) >= 0) r->Add(GetItem(i));
  return r;
}

// Repetitions in this list stay, those in AList do not: 1, 1, 2 joined with 2, 3, 3 gives 1, 1, 2,
// 3.
IRef<IZvIntegerList> TZvIntegerList::Union(const IRef<IZvIntegerList>& AList) {
  auto r = New();
  for (int i = 0; i < Count(); ++i) r->Add(GetItem(i));
  if (AList)
    for (int i = 0; i < AList->GetCount(); ++i)
      if (r->IndexOf(AList->GetItem(i)) < 0) r->Add(AList->GetItem(i));
  return r;
}

// ---------------------------------------------------------------------------
// Interface lists

void TZvCustomInterfaceList::DoClear() {
  // The pointers are copied out before the slots are emptied, and released only then, so code run
  // by a release meets an empty list and no slot still shows a released object.
  std::vector<void*> items;
  for (int i = 0; i < Count(); ++i) items.push_back(PGet(i));
  TZvCustomPointerList::DoClear();
  ReleaseTaken(items);
}

void TZvCustomInterfaceList::LoadItem(const IRef<IZvDataTreeNode>&) { throw EZvList(SNoDeserialization); }

// Called per item, so an empty interface list saves without an error.
void TZvCustomInterfaceList::SaveItem(const IRef<IZvDataTreeNode>& ANode, int) { RefuseSave(ANode, u"Item"); }

IRef<IZvInterfaceList> TZvInterfaceList::New() { return MakeObj<TZvInterfaceList>(); }

// The list owns one reference per stored interface. PAdd may store nothing when duplicates are
// ignored, and the changed count is the sign that a reference is due. Counting after PAdd also
// means that a duplicate error leaves no extra reference behind.
int TZvInterfaceList::Add(const IRef<IInterface>& AValue) {
  int before = Count();
  int i = PAdd(AValue.get());
  if (Count() != before && AValue) AValue->_AddRef();
  return i;
}

void TZvInterfaceList::Insert(const IRef<IInterface>& AValue, int AIndex) {
  // May throw on a sorted list, so the reference is taken only after the insertion succeeds.
  PInsert(AValue.get(), AIndex);
  if (AValue) AValue->_AddRef();
}

// Adopt takes over the list's reference without adding one, so the object's count does not change
// when it moves to the caller.
IRef<IInterface> TZvInterfaceList::Remove(int AIndex) { return IRef<IInterface>::Adopt(AsIntf(PRemove(AIndex))); }

void TZvInterfaceList::RemoveValue(const IRef<IInterface>& AValue) {
  int i = PIndexOf(AValue.get());
  // The adopted temporary dies at the end of the statement and so releases the object after its
  // slot is gone.
  if (i >= 0) IRef<IInterface>::Adopt(AsIntf(PRemove(i)));
}

// The list keeps its own reference, hence the plain constructor and not Adopt.
IRef<IInterface> TZvInterfaceList::GetItem(int AIndex) { return IRef<IInterface>(AsIntf(PGet(AIndex))); }

void TZvInterfaceList::SetItem(int AIndex, const IRef<IInterface>& AValue) {
  // Holding the old reference until the method returns delays its release until the new value is
  // stored and counted. Setting the same object again is thus harmless: a count of 1 goes to 2 and
  // back to 1 without touching zero.
  IRef<IInterface> old = IRef<IInterface>::Adopt(AsIntf(PGet(AIndex)));
  try {
    PSet(AIndex, AValue.get());
  } catch (...) {
    old.detach();  // nothing changed: the list keeps its reference
    throw;
  }
  if (AValue) AValue->_AddRef();
}

bool TZvInterfaceList::ItemSameAs(int AIndex, TZvCustomPointerList& AOther) {
  return AIndex < AOther.Count() && PGet(AIndex) == AOther.GetItemPtr(AIndex);
}

// ---------------------------------------------------------------------------
// Maps

TZvCustomPointerMap::TZvCustomPointerMap() : fItems(std::make_unique<TZvHashedStringList>()) {}
TZvCustomPointerMap::~TZvCustomPointerMap() = default;

// Done before destruction for the same reason as in the pointer list: the interface maps release
// their values in an overridden DoClear.
void TZvCustomPointerMap::BeforeDestruction() {
  Clear();
  TZvSerializableObject::BeforeDestruction();
}

UnicodeString TZvCustomPointerMap::GetKey(int AIndex) { return fItems->Get(AIndex); }
int TZvCustomPointerMap::GetCount() { return fItems->Count(); }
bool TZvCustomPointerMap::GetSorted() { return fItems->Sorted(); }
void TZvCustomPointerMap::SetSorted(bool AValue) { fItems->SetSorted(AValue); }
int TZvCustomPointerMap::IndexOfKey(const UnicodeString& AKey) { return fItems->IndexOf(AKey); }

IRef<IZvStringList> TZvCustomPointerMap::GetAllKeys() {
  auto r = TZvStringList::New();
  for (int i = 0; i < fItems->Count(); ++i) r->Add(fItems->GetRef(i));
  return r;
}

int TZvCustomPointerMap::MAdd(const UnicodeString& AKey, void* AValue) { return fItems->AddObject(AKey, AsSlot(AValue)); }
void* TZvCustomPointerMap::MGet(int AIndex) { return fItems->GetObject(AIndex); }
void TZvCustomPointerMap::MPut(int AIndex, void* AValue) { fItems->PutObject(AIndex, AsSlot(AValue)); }
void TZvCustomPointerMap::MDelete(int AIndex) { fItems->Delete(AIndex); }

void TZvCustomPointerMap::DoClear() { fItems->Clear(); }

// Reads pairs in which a Value directly follows its Key; names match without regard to case. Key
// a, Value 5, Key b, Key c, Value 7 gives a=5, then b with a null node, then c=7.
void TZvCustomPointerMap::DoLoad(const IRef<IZvDataTreeNode>& AData) {
  for (auto c = AData->GetFirstChild(); c; c = c->GetNext()) {
    if (!SameName(c->GetName(), u"Key")) continue;  // anything else is skipped
    UnicodeString key = c->GetAsString();
    IRef<IZvDataTreeNode> value;
    if (auto n = c->GetNext(); n && SameName(n->GetName(), u"Value")) {
      value = n;
      // Moves past the consumed Value, so the loop continues with the node after the pair.
      c = n;
    }
    LoadValue(value, key);
  }
}

// SaveValue must append its Value right after the Key, since DoLoad pairs them only by adjacency.
void TZvCustomPointerMap::DoSave(const IRef<IZvDataTreeNode>& AData) {
  for (int i = 0; i < Count(); ++i) {
    AData->AddChild(u"Key")->SetAsString(fItems->GetRef(i));
    SaveValue(AData, i);
  }
}

// A key without a value is stored with 0, so the key itself is not lost.
void TZvCustomPointerMap::LoadValue(const IRef<IZvDataTreeNode>& ANode, const UnicodeString& AKey) {
  MAdd(AKey, TZvIntegerList::Box(ANode ? ANode->GetAsInteger() : 0));
}

void TZvCustomPointerMap::SaveValue(const IRef<IZvDataTreeNode>& ANode, int AIndex) {
  ZRL_ASSERT(ANode);
  ANode->AddChild(u"Value")->SetAsInteger(TZvIntegerList::Unbox(MGet(AIndex)));
}

IRef<IZvPointerMap> TZvPointerMap::New() { return MakeObj<TZvPointerMap>(); }

// Null can mean either a missing key or a stored null; use IndexOfKey to tell them apart. The same
// goes for GetValue.
void* TZvPointerMap::RemoveKey(const UnicodeString& AKey) {
  int i = IndexOfKey(AKey);
  return i < 0 ? nullptr : Remove(i);
}

void* TZvPointerMap::GetValue(const UnicodeString& AKey) {
  int i = IndexOfKey(AKey);
  return i < 0 ? nullptr : MGet(i);
}

// An existing key keeps its index and only its value changes; otherwise a new entry is added.
void TZvPointerMap::SetValue(const UnicodeString& AKey, void* AValue) {
  int i = IndexOfKey(AKey);
  if (i >= 0)
    MPut(i, AValue);
  else
    MAdd(AKey, AValue);
}

void* TZvPointerMap::Remove(int AIndex) {
  void* p = MGet(AIndex);
  MDelete(AIndex);
  return p;
}

// Class references cannot be stored: a number read back could only dangle.
void TZvCustomClassMap::LoadValue(const IRef<IZvDataTreeNode>&, const UnicodeString&) {
  throw EZvList(SNoDeserialization);
}

void TZvCustomClassMap::SaveValue(const IRef<IZvDataTreeNode>& ANode, int) { RefuseSave(ANode, u"Value"); }

IRef<IZvClassMap> TZvClassMap::New() { return MakeObj<TZvClassMap>(); }

TZvClassRef TZvClassMap::RemoveKey(const UnicodeString& AKey) {
  int i = IndexOfKey(AKey);
  return i < 0 ? nullptr : Remove(i);
}

TZvClassRef TZvClassMap::GetValue(const UnicodeString& AKey) {
  int i = IndexOfKey(AKey);
  return i < 0 ? nullptr : GetItem(i);
}

void TZvClassMap::SetValue(const UnicodeString& AKey, TZvClassRef AValue) {
  int i = IndexOfKey(AKey);
  if (i >= 0)
    MPut(i, Raw(AValue));
  else
    MAdd(AKey, Raw(AValue));
}

// The value is read before the deletion, after which the index no longer refers to this entry.
TZvClassRef TZvClassMap::Remove(int AIndex) {
  TZvClassRef c = GetItem(AIndex);
  MDelete(AIndex);
  return c;
}

// ---------------------------------------------------------------------------
// Interface maps

void TZvCustomInterfaceMap::DoClear() {
  std::vector<void*> values;
  for (int i = 0; i < Count(); ++i) values.push_back(MGet(i));
  TZvCustomPointerMap::DoClear();
  ReleaseTaken(values);
}

void TZvCustomInterfaceMap::LoadValue(const IRef<IZvDataTreeNode>&, const UnicodeString&) {
  throw EZvList(SNoDeserialization);
}

// The map's DoSave has already appended the Key when this throws, so the tree is left with a
// partial entry. An empty map saves normally.
void TZvCustomInterfaceMap::SaveValue(const IRef<IZvDataTreeNode>& ANode, int) { RefuseSave(ANode, u"Value"); }

// As in the interface list, a reference is added only if the entry count grew, because the
// underlying string list may not store the entry.
int TZvCustomInterfaceMap::IAdd(const UnicodeString& AKey, const IRef<IInterface>& AValue) {
  int before = Count();
  int i = MAdd(AKey, AValue.get());
  if (Count() != before && AValue) AValue->_AddRef();
  return i;
}

// Passes the map's reference to the caller. The entry is deleted before Adopt, so if the result is
// dropped the release happens when the map no longer shows the object.
IRef<IInterface> TZvCustomInterfaceMap::ITake(int AIndex) {
  void* p = MGet(AIndex);
  MDelete(AIndex);
  return IRef<IInterface>::Adopt(AsIntf(p));
}

IRef<IInterface> TZvCustomInterfaceMap::IGet(int AIndex) { return IRef<IInterface>(AsIntf(MGet(AIndex))); }

void TZvCustomInterfaceMap::IPut(int AIndex, const IRef<IInterface>& AValue) {
  // The old value is released only on return, after the new one has its own reference, so putting
  // back the same object cannot destroy it.
  IRef<IInterface> old = IRef<IInterface>::Adopt(AsIntf(MGet(AIndex)));
  MPut(AIndex, AValue.get());
  if (AValue) AValue->_AddRef();
}

IRef<IZvInterfaceMap> TZvInterfaceMap::New() { return MakeObj<TZvInterfaceMap>(); }

IRef<IInterface> TZvInterfaceMap::RemoveKey(const UnicodeString& AKey) {
  int i = IndexOfKey(AKey);
  return i < 0 ? nullptr : ITake(i);
}

IRef<IInterface> TZvInterfaceMap::GetValue(const UnicodeString& AKey) {
  int i = IndexOfKey(AKey);
  return i < 0 ? nullptr : IGet(i);
}

void TZvInterfaceMap::SetValue(const UnicodeString& AKey, IRef<IInterface> AValue) {
  int i = IndexOfKey(AKey);
  if (i >= 0)
    IPut(i, AValue);
  else
    IAdd(AKey, AValue);
}

IRef<IZvSerializable> TZvSerializableMap::RemoveKey(const UnicodeString& AKey) {
  int i = IndexOfKey(AKey);
  return i < 0 ? nullptr : Ser(ITake(i));
}

IRef<IZvSerializable> TZvSerializableMap::GetValue(const UnicodeString& AKey) {
  int i = IndexOfKey(AKey);
  return i < 0 ? nullptr : Ser(IGet(i));
}

void TZvSerializableMap::SetValue(const UnicodeString& AKey, IRef<IZvSerializable> AValue) {
  int i = IndexOfKey(AKey);
  if (i >= 0)
    IPut(i, AValue);
  else
    IAdd(AKey, AValue);
}

// ANode is the Value node, and the object is read from "Object" beneath it, the name SaveValue
// writes. A missing Value keeps the key with a null object.
void TZvSerializableMap::LoadValue(const IRef<IZvDataTreeNode>& ANode, const UnicodeString& AKey) {
  IAdd(AKey, ANode ? ZvMarshal().Load(ANode, u"Object") : nullptr);
}

void TZvSerializableMap::SaveValue(const IRef<IZvDataTreeNode>& ANode, int AIndex) {
  ZRL_ASSERT(ANode);
  ZvMarshal().Save(ANode->AddChild(u"Value"), u"Object", Ser(IGet(AIndex)));
}

// ---------------------------------------------------------------------------
// Boxed values

IRef<IZvInteger> TZvInteger::New(int32_t AValue) {
  auto r = MakeObj<TZvInteger>();
  r->SetValue(AValue);
  return r;
}
// Null stands for the default: NewOrNil(0, 0) gives null and NewOrNil(5, 0) a box with 5. Whoever
// reads the result must use the same default for null.
IRef<IZvInteger> TZvInteger::NewOrNil(int32_t AValue, int32_t ADefault) {
  return AValue == ADefault ? nullptr : New(AValue);
}

IRef<IZvInt64> TZvInt64::New(int64_t AValue) {
  auto r = MakeObj<TZvInt64>();
  r->SetValue(AValue);
  return r;
}

IRef<IZvBoolean> TZvBoolean::New(bool AValue) {
  auto r = MakeObj<TZvBoolean>();
  r->SetValue(AValue);
  return r;
}
IRef<IZvBoolean> TZvBoolean::NewOrNil(bool AValue, bool ADefault) { return AValue == ADefault ? nullptr : New(AValue); }

IRef<IZvString> TZvString::New(const UnicodeString& AValue) {
  auto r = MakeObj<TZvString>();
  r->SetValue(AValue);
  return r;
}
IRef<IZvString> TZvString::NewOrNil(const UnicodeString& AValue, const UnicodeString& ADefault) {
  return AValue == ADefault ? nullptr : New(AValue);
}

// ---------------------------------------------------------------------------

void uContainersInitialization() {
  gFactory = MakeObj<TZvSerializableObjectFactory>();
  gFactory->RegisterClass<TZvStringList>();
  gFactory->RegisterClass<TZvGUIDList>();
  gFactory->RegisterClass<TZvPointerList>();
  gFactory->RegisterClass<TZvIntegerList>();
  gFactory->RegisterClass<TZvInterfaceList>();
  gFactory->RegisterClass<TZvPointerMap>();
  gFactory->RegisterClass<TZvClassMap>();
  gFactory->RegisterClass<TZvInterfaceMap>();
  gFactory->RegisterClass<TZvSerializableMap>();
  gFactory->RegisterClass<TZvInteger>();
  gFactory->RegisterClass<TZvInt64>();
  gFactory->RegisterClass<TZvBoolean>();
  gFactory->RegisterClass<TZvString>();
  // Registered last, so the marshaller receives the factory with its classes already in it.
  ZvMarshal().RegisterFactory(gFactory);
}

void uContainersFinalization() {
  // Makes the call harmless when initialization has not run or finalization already has.
  if (!gFactory) return;
  // The factory is withdrawn from the marshaller before this unit gives up its own reference.
  ZvMarshal().UnregisterFactory(gFactory);
  gFactory = nullptr;
}

// ---------------------------------------------------------------------------
// Queries by interface identifier

#define ZV_QUERY(Class, ...)                                                \
  HRESULT Class::QueryInterface(const TGUID& iid, void** obj) {            \
    if (ZvGetInterface<__VA_ARGS__, IZvSerializable>(this, iid, obj)) return S_OK; \
    return TZvSerializableObject::QueryInterface(iid, obj);                 \
  }
// Each line defines QueryInterface for one class: the listed interfaces and IZvSerializable are
// tried first, and the base class answers the rest. A class that gains an interface must list it
// here, or this step will not find it.
ZV_QUERY(TZvStringList, IZvStringList, IZvCommonList)
ZV_QUERY(TZvGUIDList, IZvGUIDList, IZvCommonList)
ZV_QUERY(TZvPointerList, IZvPointerList, IZvCommonList)
ZV_QUERY(TZvIntegerList, IZvIntegerList, IZvCommonList)
ZV_QUERY(TZvInterfaceList, IZvInterfaceList, IZvCommonList)
ZV_QUERY(TZvPointerMap, IZvPointerMap, IZvCommonMap)
ZV_QUERY(TZvClassMap, IZvClassMap, IZvCommonMap)
ZV_QUERY(TZvInterfaceMap, IZvInterfaceMap, IZvCommonMap)
ZV_QUERY(TZvSerializableMap, IZvSerializableMap, IZvCommonMap)
ZV_QUERY(TZvInteger, IZvInteger)
ZV_QUERY(TZvInt64, IZvInt64)
ZV_QUERY(TZvBoolean, IZvBoolean)
ZV_QUERY(TZvString, IZvString)
#undef ZV_QUERY

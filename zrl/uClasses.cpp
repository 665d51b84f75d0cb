/*
 * Builds the platform's lists and implements two owning containers plus sorting and searching
 * through callbacks. The object string list routes every removal through PutObject, the one place
 * that frees an object. The sorted interface list pairs sorted keys with an append-only list of
 * slots: each key carries its slot number as data, so a lookup goes from text to position to slot
 * to interface. The GUID variant only converts its key to text and uses the same path.
 */
#include "uClasses.h"

#include "iGenericsCollectionsFactory.h"
#include "iZRLGuids.h"

std::unique_ptr<TStringList> ZvCreateTStringList() { return std::make_unique<TZRLStringList>(); }

std::unique_ptr<TStringList> ZvCreateTStringList(bool ASorted, TDuplicates ADuplicates) {
  auto result = ZvCreateTStringList();
  result->SetDuplicates(ADuplicates);
  result->SetSorted(ASorted);
  return result;
}

std::unique_ptr<TList> ZvCreateTList() { return std::make_unique<TList>(); }

std::unique_ptr<TObjectList> ZvCreateTObjectList(bool AOwnsObjects) {
  return std::make_unique<TObjectList>(AOwnsObjects);
}

std::unique_ptr<TInterfaceList> ZvCreateTInterfaceList() { return std::make_unique<TInterfaceList>(); }

// ---------------------------------------------------------------------------
// TZvObjectStringList

TZvObjectStringList::~TZvObjectStringList() {
  // No handler sees the teardown.
  OnChange = nullptr;
  OnChanging = nullptr;
  // Must run here: once the base destructor starts, a virtual Clear no longer reaches this class,
  // and the objects would not be freed.
  Clear();
}

void TZvObjectStringList::PutObject(int Index, TObject* AObject) {
  TObject* old = GetObject(Index);
  // Without this check, storing the same object again would delete the one the list still holds.
  if (old == AObject) return;
  // The new object is stored before the old one is freed, so the list never points at a deleted
  // object.
  TZRLStringList::PutObject(Index, AObject);
  delete old;
}

void TZvObjectStringList::Delete(int Index) {
  // Frees the object while Index still refers to its item; the base call then removes the item.
  PutObject(Index, nullptr);
  TZRLStringList::Delete(Index);
}

void TZvObjectStringList::Clear() {
  for (int i = 0; i < Count(); ++i) PutObject(i, nullptr);
  TZRLStringList::Clear();
}

// ---------------------------------------------------------------------------
// TZvSortedInterfaceList

TZvSortedInterfaceList::TZvSortedInterfaceList(TDuplicates ADuplicates)
    : fValues(CFxCollectionsFactory<int32_t>::NewStrings()), fObjects(std::make_unique<TInterfaceList>()) {
  fValues->SetSorted(true);
  fValues->SetDuplicates(ADuplicates);
}

TZvSortedInterfaceList::~TZvSortedInterfaceList() = default;

int TZvSortedInterfaceList::Add(const UnicodeString& AValue, const IRef<IInterface>& AObject) {
  // The slot comes first because the key stores its number. Adding "b" and then "a" to an empty
  // list answers slots 0 and 1, while their sorted positions end up as 1 and 0.
  int slot = fObjects->Add(AObject);
  fValues->AddData(AValue, slot);
  return slot;
}

void TZvSortedInterfaceList::Delete(const UnicodeString& AValue) {
  int i = fValues->IndexOf(AValue);
  if (i >= 0) Delete(i);
}

void TZvSortedInterfaceList::Delete(int AIndex) {
  // The slot is found through the key, so it is emptied before the key goes. Removing it instead
  // would shift the later slots and break the numbers stored with other keys.
  fObjects->Put(fValues->GetDataValue(AIndex), nullptr);
  fValues->Delete(AIndex);
}

// Here the slots do go, so slot numbers answered earlier no longer hold.
void TZvSortedInterfaceList::Clear() {
  fValues->Clear();
  fObjects->Clear();
}

int TZvSortedInterfaceList::IndexOf(const UnicodeString& AValue) const { return fValues->IndexOf(AValue); }

bool TZvSortedInterfaceList::Find(const UnicodeString& AValue, int& AIndex) const {
  AIndex = IndexOf(AValue);
  return AIndex != -1;
}

IRef<IInterface> TZvSortedInterfaceList::FindObject(const UnicodeString& AValue) const {
  int i = IndexOf(AValue);
  return i < 0 ? IRef<IInterface>() : GetObject(i);
}

// Searches again by the key's text, so among equal keys the answer is the entry that IndexOf
// picks.
IRef<IInterface> TZvSortedInterfaceList::FindObjectByKey(int AnIndex) const { return FindObject(GetItem(AnIndex)); }

int TZvSortedInterfaceList::GetCount() const { return fValues->GetCount(); }

UnicodeString TZvSortedInterfaceList::GetItem(int AIndex) const { return fValues->GetString(AIndex); }

IRef<IInterface> TZvSortedInterfaceList::GetObject(int AIndex) const {
  return fObjects->Get(fValues->GetDataValue(AIndex));
}

void TZvSortedInterfaceList::SetObject(int AIndex, const IRef<IInterface>& AValue) {
  fObjects->Put(fValues->GetDataValue(AIndex), AValue);
}

// Takes a slot number as answered by Add, not a sorted position; the slot of a deleted key gives a
// null reference.
IRef<IInterface> TZvSortedInterfaceList::GetObjectByObjectIndex(int AIndex) const { return fObjects->Get(AIndex); }

int TZvSortedInterfaceList::GetObjectIndexOf(const UnicodeString& AValue) const {
  return fValues->GetDataValue(fValues->IndexOf(AValue));
}

int TZvSortedGUIDsInterfaceList::Add(const TGUID& AValue, const IRef<IInterface>& AObject) {
  // The packed text selects the inherited text overload, so this does not call itself.
  return Add(ZRLGuid::Pack(AValue), AObject);
}

void TZvSortedGUIDsInterfaceList::Delete(const TGUID& AValue) { Delete(ZRLGuid::Pack(AValue)); }

IRef<IInterface> TZvSortedGUIDsInterfaceList::FindObject(const TGUID& AValue) const {
  return FindObject(ZRLGuid::Pack(AValue));
}

// ---------------------------------------------------------------------------
// Index sorting and searching

namespace {

// Sees items only through their positions, so the pivot is tracked as a position and not as a
// saved value. The template serves both the plain function and the std::function comparison.
template <class Compare>
void QuickSortPositions(int L, int R, void* AContext, TZvQuickSortExchange AExchange, const Compare& ACompare) {
  if (L > R) return;  // nothing to sort; the loop would compare position L
  int I;
  do {
    I = L;
    int J = R;
    int P = (L + R) / 2;
    do {
      while (ACompare(AContext, I, P) < 0) ++I;
      while (ACompare(AContext, J, P) > 0) --J;
      if (I <= J) {
        // For items 3, 1, 2 the pivot is position 1. Exchanging 0 and 1 gives 1, 3, 2 and moves
        // the pivot to 0; I = 1 and J = 0 then end the pass.
        AExchange(AContext, I, J);
        // The pivot position follows its item.
        if (P == I)
          P = J;
        else if (P == J)
          P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    // Recursion takes the left part only; the outer loop goes on with the right part from I.
    if (L < J) QuickSortPositions(L, J, AContext, AExchange, ACompare);
    L = I;
  } while (I < R);
}

}  // namespace

void ZvQuickSort(int L, int R, void* AContext, TZvQuickSortExchange AExchange, TZvQuickSortCompare ACompare) {
  QuickSortPositions(L, R, AContext, AExchange, ACompare);
}

void ZvQuickSort(int L, int R, void* AContext, TZvQuickSortExchange AExchange,
                 const TZvQuickSortCompareMethod& ACompare) {
  QuickSortPositions(L, R, AContext, AExchange, ACompare);
}

// Searching 10, 20, 30 for 25 probes positions 1 and 2 and ends with lo = 2, the insert position.
// A count of 0 skips the loop and answers 0.
int ZvBinarySearch(void* AContext, void* AValue, int ACount, const TZvGetItemMethod& AGetItem,
                   const TZvCompareValuesProcObject& ACompare, bool& AFound) {
  int lo = 0, hi = ACount - 1;
  AFound = false;
  while (lo <= hi) {
    int m = (lo + hi) / 2;
    int c = ACompare(AGetItem(AContext, m), AValue);
    if (c < 0) {
      lo = m + 1;
    } else {
      hi = m - 1;
      if (c == 0) {
        AFound = true;
        // With hi already at m - 1, this ends the loop and makes the match the answer.
        lo = m;
      }
    }
  }
  return lo;
}

/*
 * Implements a pointer list that reports arriving and leaving items through the virtual Notify, an
 * owning variant that deletes objects from that hook, and a locked list of counted interfaces. The
 * pointer lists change their vector before Notify runs, so code called from there meets the new
 * state. In the interface list, references that leave are parked in a local declared ahead of the
 * lock, so their release, which may run a destructor, comes after unlocking.
 */
#include "Lists.h"

#include <algorithm>

[[noreturn]] static void ListIndexError(int Index) {
  throw EListError(Format(SListIndexError, {Index}));
}

// ---------------------------------------------------------------------------
// TList

TList::~TList() {
  // The object list's notification is gone by now; it frees its items itself.
  FItems.clear();
}

void TList::CheckIndex(int Index) const {
  // Last() on an empty list arrives here as -1 and raises too.
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
}

void* TList::Get(int Index) const {
  CheckIndex(Index);
  return FItems[Index];
}

void TList::Put(int Index, void* Item) {
  CheckIndex(Index);
  void* old = FItems[Index];
  // Storing the same pointer again must do nothing: an owning list would otherwise delete the
  // object it keeps.
  if (old == Item) return;
  FItems[Index] = Item;
  if (old) Notify(old, lnDeleted);
  if (Item) Notify(Item, lnAdded);
}

int TList::Add(void* Item) {
  FItems.push_back(Item);
  if (Item) Notify(Item, lnAdded);
  return Count() - 1;
}

void TList::Insert(int Index, void* Item) {
  // Index may equal Count(), which appends.
  if (Index < 0 || Index > Count()) ListIndexError(Index);
  FItems.insert(FItems.begin() + Index, Item);
  if (Item) Notify(Item, lnAdded);
}

void TList::Delete(int Index) {
  CheckIndex(Index);
  void* item = FItems[Index];
  FItems.erase(FItems.begin() + Index);
  if (item) Notify(item, lnDeleted);
}

int TList::Remove(void* Item) {
  int i = IndexOf(Item);
  if (i >= 0) Delete(i);
  return i;
}

// The item leaves with lnExtracted, on which TObjectList deletes nothing, so the object passes to
// the caller.
void* TList::Extract(void* Item) {
  int i = IndexOf(Item);
  if (i < 0) return nullptr;
  FItems.erase(FItems.begin() + i);
  Notify(Item, lnExtracted);
  return Item;
}

int TList::IndexOf(void* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FItems[Index1], FItems[Index2]);
}

void TList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  void* item = FItems[CurIndex];
  FItems.erase(FItems.begin() + CurIndex);
  // NewIndex counts positions after the removal: with A B C D, Move(0, 2) gives B C A D.
  FItems.insert(FItems.begin() + NewIndex, item);
}

void TList::Clear() {
  std::vector<void*> old;
  // The loop walks the local copy, so a callback that adds or removes items cannot disturb it.
  old.swap(FItems);
  for (void* item : old)
    if (item) Notify(item, lnDeleted);
}

// ---------------------------------------------------------------------------
// TObjectList

TObjectList::~TObjectList() { Clear(); }

// Ownership is read when an item leaves, not when it was added. An owning list must hold an object
// only once, since each deleted entry frees it.
void TObjectList::Notify(void* Item, TListNotification Action) {
  if (FOwnsObjects && Action == lnDeleted) delete static_cast<TObject*>(Item);
}

// ---------------------------------------------------------------------------
// TInterfaceList

void TInterfaceList::CheckIndex(int Index) const {
  // Reads the size directly because Count() takes FLock, which the caller already holds.
  if (Index < 0 || Index >= static_cast<int>(FItems.size())) ListIndexError(Index);
}

int TInterfaceList::Count() const {
  TZvLock g(FLock);
  return static_cast<int>(FItems.size());
}

IRef<IInterface> TInterfaceList::Get(int Index) const {
  TZvLock g(FLock);
  CheckIndex(Index);
  // The returned copy adds its reference before the lock goes, so the item outlives a Delete by
  // another thread.
  return FItems[Index];
}

void TInterfaceList::Put(int Index, const IRef<IInterface>& Item) {
  IRef<IInterface> old;  // released after the lock
  TZvLock g(FLock);
  CheckIndex(Index);
  // Moving out leaves a null entry, so the assignment below releases nothing under the lock.
  old = std::move(FItems[Index]);
  FItems[Index] = Item;
}

int TInterfaceList::Add(const IRef<IInterface>& Item) {
  TZvLock g(FLock);
  FItems.push_back(Item);
  return static_cast<int>(FItems.size()) - 1;
}

void TInterfaceList::Insert(int Index, const IRef<IInterface>& Item) {
  TZvLock g(FLock);
  if (Index < 0 || Index > static_cast<int>(FItems.size())) ListIndexError(Index);
  FItems.insert(FItems.begin() + Index, Item);
}

void TInterfaceList::Delete(int Index) {
  IRef<IInterface> old;
  TZvLock g(FLock);
  CheckIndex(Index);
  old = std::move(FItems[Index]);
  FItems.erase(FItems.begin() + Index);
}

int TInterfaceList::Remove(const IRef<IInterface>& Item) {
  IRef<IInterface> old;
  TZvLock g(FLock);
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return -1;
  int i = static_cast<int>(it - FItems.begin());
  old = std::move(*it);
  FItems.erase(it);
  return i;
}

int TInterfaceList::IndexOf(const IRef<IInterface>& Item) const {
  TZvLock g(FLock);
  // Equality is pointer identity; an object has a single IInterface base, so it is found whichever
  // of its interfaces the caller started from.
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TInterfaceList::Exchange(int Index1, int Index2) {
  TZvLock g(FLock);
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FItems[Index1], FItems[Index2]);
}

void TInterfaceList::Clear() {
  std::vector<IRef<IInterface>> old;
  TZvLock g(FLock);
  old.swap(FItems);
}

/*
 * Adds a hash index to an unsorted string list, so a lookup searches one bucket instead of the
 * whole list. Entries hold a position and a hash, while the strings stay in the list and are read
 * through it, so index and list must change in step. The list builds the index on demand, updates
 * it around single changes, and discards it for sorting and bulk assignment. A sorted list uses
 * the base class alone.
 */
#include "iZRLScope.h"
#include "uZRLHashes.h"

#include <bit>

// ---------------------------------------------------------------------------
// TZvSLHash

TZvSLHash::TZvSLHash(TStringList* AStringList, uint32_t ASize) : fStringList(AStringList) {
  ZRL_ASSERT(AStringList != nullptr);
  SetBucketSize(ASize);
}

TZvSLHash::~TZvSLHash() { Clear(); }

uint32_t TZvSLHash::HashOf(StringView S) const {
  uint32_t h = 0;
  // Order counts, as the hash is rotated before each character: "AB" gives 0x41, then 0x104 ^ 0x42
  // = 0x146, which with 37 buckets is 326 % 37 = 30. Without case sensitivity "ab" gives the same.
  if (fCaseSensitive)
    for (Char c : S) h = std::rotl(h, 2) ^ c;
  else
    for (Char c : S) h = std::rotl(h, 2) ^ CharUpper(c);
  return h;
}

// Must fold case exactly as HashOf does, or strings equal here could sit in different buckets.
bool TZvSLHash::Same(StringView A, StringView B) const {
  if (A.size() != B.size()) return false;
  if (fCaseSensitive) return A == B;
  for (size_t i = 0; i < A.size(); ++i)
    if (A[i] != B[i] && CharUpper(A[i]) != CharUpper(B[i])) return false;
  return true;
}

// Returns the link pointing at the entry, not the entry, so Remove can unlink it without knowing
// the predecessor. On a miss that link holds null. A negative AIndex accepts any position;
// otherwise the position tells duplicates apart.
PZvSLHashItem* TZvSLHash::FindLink(StringView Key, int AIndex) const {
  const uint32_t hash = HashOf(Key);
  PZvSLHashItem* link = &fBuckets[hash % fBuckets.size()];
  const int count = fStringList->Count();
  while (*link) {
    PZvSLHashItem item = *link;
    // An entry beyond the list means the index and the list went out of step.
    ZRL_ASSERT(item->Index < count);
    if (item->Hash == hash && (AIndex < 0 || item->Index == AIndex) && Same(fStringList->GetRef(item->Index), Key))
      return link;
    link = &item->Next;
  }
  return link;
}

void TZvSLHash::Add(int AIndex) {
  const uint32_t hash = HashOf(fStringList->GetRef(AIndex));
  PZvSLHashItem& head = fBuckets[hash % fBuckets.size()];
  head = new TZvSLHashItem{AIndex, hash, head};
}

void TZvSLHash::Remove(int AIndex) {
  ZRL_ASSERT(AIndex < fStringList->Count());
  // The string is read from the list, so this must run before the list drops or replaces it.
  PZvSLHashItem* link = FindLink(fStringList->GetRef(AIndex), AIndex);
  if (PZvSLHashItem item = *link) {
    *link = item->Next;
    delete item;
  }
}

void TZvSLHash::Modify(int AOldIndex, int ANewIndex) {
  ZRL_ASSERT(AOldIndex < fStringList->Count());
  PZvSLHashItem item = *FindLink(fStringList->GetRef(AOldIndex), AOldIndex);
  ZRL_ASSERT(item != nullptr);
  item->Index = ANewIndex;
}

void TZvSLHash::Exchange(int AIndex1, int AIndex2) {
  ZRL_ASSERT(AIndex1 < fStringList->Count());
  ZRL_ASSERT(AIndex2 < fStringList->Count());
  PZvSLHashItem item1 = *FindLink(fStringList->GetRef(AIndex1), AIndex1);
  ZRL_ASSERT(item1 != nullptr);
  // Both entries are found before either index changes, because FindLink matches the stored index
  // against the position asked for.
  PZvSLHashItem item2 = *FindLink(fStringList->GetRef(AIndex2), AIndex2);
  ZRL_ASSERT(item2 != nullptr);
  std::swap(item1->Index, item2->Index);
}

// Shift(2, 1) turns positions 2, 3, 4 into 3, 4, 5. Entries stay in their buckets, since hashes
// depend on the strings alone.
void TZvSLHash::Shift(int AFrom, int ADelta) {
  for (PZvSLHashItem head : fBuckets)
    for (PZvSLHashItem item = head; item; item = item->Next)
      if (item->Index >= AFrom) item->Index += ADelta;
}

int TZvSLHash::IndexOf(StringView Key) const {
  PZvSLHashItem item = *FindLink(Key, -1);
  return item ? item->Index : -1;
}

void TZvSLHash::Clear() {
  for (PZvSLHashItem& head : fBuckets) {
    PZvSLHashItem item = head;
    head = nullptr;
    while (item) {
      PZvSLHashItem next = item->Next;
      delete item;
      item = next;
    }
  }
}

void TZvSLHash::ResetHash() {
  Clear();
  const int count = fStringList->Count();
  for (int i = 0; i < count; ++i) Add(i);
}

void TZvSLHash::SetBucketSize(uint32_t Value) {
  if (Value == 0) Value = 1;  // a bucket count of 0 would divide by zero
  if (Value == fBuckets.size()) return;
  // Entries are deleted first, because assign overwrites the chain heads that lead to them.
  Clear();
  fBuckets.assign(Value, nullptr);
  ResetHash();
}

void TZvSLHash::SetCaseSensitive(bool Value) {
  if (Value == fCaseSensitive) return;
  fCaseSensitive = Value;
  ResetHash();
}

uint32_t TZvSLHash::BucketCountFor(int ACount) {
  // So 100 items use 37 buckets and 101 use 151; Grow rebuilds the index only when the count has
  // crossed such a limit.
  return ACount <= 100 ? 37 : ACount <= 1000 ? 151 : ACount <= 10000 ? 1031 : 2017;
}

void TZvSLHash::Grow() { SetBucketSize(BucketCountFor(fStringList->Count())); }

// ---------------------------------------------------------------------------
// TZRLHashedStringList

TZRLHashedStringList::~TZRLHashedStringList() { FreeHash(); }

void TZRLHashedStringList::FreeHash() const {
  delete fHash;
  fHash = nullptr;
}

TZvSLHash* TZRLHashedStringList::GetHash() const {
  // A null result sends the caller to the base class.
  if (Sorted() || fAssigning) {
    FreeHash();
    return nullptr;
  }
  if (!fHash) fHash = new TZvSLHash(const_cast<TZRLHashedStringList*>(this), TZvSLHash::BucketCountFor(Count()));
  // Rebuilds the index if the list's case setting has changed since the last use.
  fHash->SetCaseSensitive(CaseSensitive());
  return fHash;
}

int TZRLHashedStringList::AddObject(const UnicodeString& S, TObject* AObject) {
  TZvSLHash* hash = GetHash();
  if (!hash) return TZRLStringList::AddObject(S, AObject);
  const int result = Count();
  if (hash->IndexOf(S) >= 0) {
    switch (Duplicates()) {
      case dupIgnore:
        return result;
      case dupError:
        Error(SDuplicateString, 0);
      case dupAccept:
        break;
    }
  }
  InsertItem(result, S, AObject);
  return result;
}

void TZRLHashedStringList::InsertItem(int Index, const UnicodeString& S, TObject* AObject) {
  TZvSLHash* hash = GetHash();
  if (!hash) return TZRLStringList::InsertItem(Index, S, AObject);
  // Entries from Index on move up first, so the position is free for the Add that follows the
  // list's own insert.
  if (Index < Count()) hash->Shift(Index, 1);
  try {
    TZRLStringList::InsertItem(Index, S, AObject);
  } catch (...) {
    FreeHash();  // rebuilt from the items on the next use
    throw;
  }
  hash->Add(Index);
  hash->Grow();
}

void TZRLHashedStringList::Delete(int Index) {
  TZvSLHash* hash = GetHash();
  if (!hash) return TZRLStringList::Delete(Index);
  // A bad position raises here, before the index has been touched.
  CheckIndex(Index);
  hash->Remove(Index);
  // Deleting item 1 of 4 turns positions 2 and 3 into 1 and 2.
  if (Index + 1 < Count()) hash->Shift(Index + 1, -1);
  TZRLStringList::Delete(Index);
}

void TZRLHashedStringList::Put(int Index, const UnicodeString& S) {
  TZvSLHash* hash = GetHash();
  if (!hash) return TZRLStringList::Put(Index, S);
  CheckIndex(Index);
  hash->Remove(Index);
  try {
    TZRLStringList::Put(Index, S);
  } catch (...) {
    // The old entry is already removed, so the index no longer covers the whole list.
    FreeHash();
    throw;
  }
  hash->Add(Index);
}

void TZRLHashedStringList::Exchange(int Index1, int Index2) {
  TZvSLHash* hash = GetHash();
  if (hash) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    hash->Exchange(Index1, Index2);
  }
  TZRLStringList::Exchange(Index1, Index2);
}

void TZRLHashedStringList::Move(int CurIndex, int NewIndex) {
  TZRLStringList::Move(CurIndex, NewIndex);
  // Every item between the two positions moved: re-index at the same size.
  if (fHash && !Sorted()) fHash->ResetHash();
}

int TZRLHashedStringList::IndexOf(const UnicodeString& S) const {
  if (TZvSLHash* hash = GetHash()) return hash->IndexOf(S);
  return TZRLStringList::IndexOf(S);
}

void TZRLHashedStringList::Clear() {
  // Drops the entries but keeps the buckets for new items.
  if (fHash) fHash->Clear();
  TZRLStringList::Clear();
}

void TZRLHashedStringList::CustomSort(const TStringListSortCompare& Compare) {
  FreeHash();
  TZRLStringList::CustomSort(Compare);
}

void TZRLHashedStringList::Assign(const TStrings& Source) {
  if (&Source == this) return;
  FreeHash();
  // While this is set GetHash returns null, so items are copied without index upkeep; the next use
  // builds the index once. The scope exit resets it even when the copy throws.
  fAssigning = true;
  TZvScopeExit atEnd([&] { fAssigning = false; });
  TZRLStringList::Assign(Source);
}

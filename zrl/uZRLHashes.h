// A string list whose IndexOf on an unsorted list answers from a chained
// hash index instead of a linear scan. The index lives beside the items and
// is kept in step on every change; a sorted list keeps the binary search
// and has no index.
#pragma once

#include <cstdint>
#include <vector>

#include "uZRLStringList.h"

// One entry of a bucket chain: the position of an item in the list, and
// the item's full hash (it fills the record's padding), so that a lookup
// compares strings only where the hashes agree.
struct TZvSLHashItem {
  int32_t Index;
  uint32_t Hash;
  TZvSLHashItem* Next;
};
using PZvSLHashItem = TZvSLHashItem*;

// The index over one string list (not owned). Every item has exactly one
// entry, in the bucket of its string's hash; a chain holds the newest entry
// first, so among equal items the one indexed last is found.
class TZvSLHash : public TObject {
 public:
  // Sets the bucket count, which indexes every item present.
  TZvSLHash(TStringList* AStringList, uint32_t ASize);
  ~TZvSLHash() override;
  TZvSLHash(const TZvSLHash&) = delete;
  TZvSLHash& operator=(const TZvSLHash&) = delete;

  // A new entry for the item at AIndex, at the head of its bucket.
  void Add(int AIndex);
  // Unlinks the entry of the item at AIndex; nothing when it has none.
  void Remove(int AIndex);
  // The entry of the item at AOldIndex takes the position ANewIndex.
  void Modify(int AOldIndex, int ANewIndex);
  // The entries of the two items swap their positions.
  void Exchange(int AIndex1, int AIndex2);
  // Every entry at position AFrom or behind moves by ADelta: the items
  // behind an insertion or a deletion in the middle. One walk over the
  // entries, no string is fetched.
  void Shift(int AFrom, int ADelta);
  // Position of the item equal to Key (see above), -1 when none.
  int IndexOf(StringView Key) const;
  // Frees every entry; the bucket count stays.
  void Clear();
  // Clear, then an entry for every item from 0 upward.
  void ResetHash();

  uint32_t GetBucketSize() const { return static_cast<uint32_t>(fBuckets.size()); }
  uint32_t BucketSize() const { return GetBucketSize(); }
  // Another count rebuilds the index.
  void SetBucketSize(uint32_t Value);
  bool CaseSensitive() const { return fCaseSensitive; }
  void SetCaseSensitive(bool Value);
  // The bucket count for the list's count: 37 up to 100 items, 151 up to
  // 1000, 1031 up to 10000, 2017 above.
  void Grow();
  static uint32_t BucketCountFor(int ACount);

  uint32_t HashOf(StringView S) const;

 private:
  bool Same(StringView A, StringView B) const;
  // The link that points to the first entry of Key's bucket whose item
  // equals Key (and, with AIndex >= 0, sits at AIndex), or the empty link
  // at the chain's end.
  PZvSLHashItem* FindLink(StringView Key, int AIndex) const;

  TStringList* fStringList;
  mutable std::vector<PZvSLHashItem> fBuckets;
  bool fCaseSensitive = false;
};

class TZRLHashedStringList : public TZRLStringList {
 public:
  using TZRLStringList::TZRLStringList;
  ~TZRLHashedStringList() override;

  void Put(int Index, const UnicodeString& S) override;
  int AddObject(const UnicodeString& S, TObject* AObject) override;
  void Clear() override;
  void Delete(int Index) override;
  void Exchange(int Index1, int Index2) override;
  void Move(int CurIndex, int NewIndex) override;
  int IndexOf(const UnicodeString& S) const override;
  void CustomSort(const TStringListSortCompare& Compare) override;
  // Takes the source's items as they are (equal ones included) before its
  // duplicates mode is taken over; the index is rebuilt afterwards.
  void Assign(const TStrings& Source) override;

  // The index as it stands (nil until something asked for it and while
  // the list is sorted); for diagnostics and tests.
  const TZvSLHash* Hash() const { return fHash; }

 protected:
  void InsertItem(int Index, const UnicodeString& S, TObject* AObject) override;
  // The index of an unsorted list, created on first use (sized for the
  // items present, so a list that was sorted or assigned keeps short
  // chains); nil (and freed) while the list is sorted or being assigned.
  TZvSLHash* GetHash() const;

 private:
  void FreeHash() const;
  mutable TZvSLHash* fHash = nullptr;
  bool fAssigning = false;
};

// The marked rows of a grid: a hash set of bookmark bytes (same length
// and bytes: the same member), an update bracket for the change event and
// a cached array of the members, dropped on every change.
#include <cassert>
#include <cstring>

#include "uGenericsCollections.h"
#include "uVclDBGrids.h"

namespace {

// By default a data set offers the interface by implementing it.
TZvInvalidBookmarksQuery& InvalidBookmarksQuery() {
  static TZvInvalidBookmarksQuery q = [](TDataSet* D) { return dynamic_cast<IZvOwnGetInvalidBookmaks*>(D); };
  return q;
}

}  // namespace

// A grid marks up to every row of its data set, a million and more, so a
// mark must cost neither an allocation of its own nor more than one probe:
// the bookmarks' bytes lie one after another in one buffer, each member is
// an entry of its hash, place and length, and an open-addressing table
// (linear probing) holds the entries' numbers, each with a tag of its hash
// so that a probe past another member reads no entry. A removal shifts the rest of
// its probe run back instead of leaving a tombstone, and moves the last
// entry into the hole, so the entries stay dense; the bytes it leaves are
// reclaimed once they are half the buffer. Members are enumerated in the
// order of the entries. While an enumerator lives, a change fails, as in
// every hash set of the framework.
class TZvBookmarkSet : public TInterfacedObject, public virtual IZvHashSet<TBytes> {
 public:
  // Whether the bookmark was not a member and now is.
  bool Insert(const TBytes& B) {
    const THash h = HashOf(B);
    // Find always sets it; the optimizer cannot see that through the
    // second Find after Grow.
    size_t at = 0;
    if (Find(B, h, at)) return false;
    Guard(__LINE__);
    if ((FEntries.size() + 1) * 4 > FSlots.size() * 3) {
      Grow();
      Find(B, h, at);
    }
    FEntries.push_back({h.Home, FBytes.size(), static_cast<uint32_t>(B.size()), h.Tag});
    FBytes.insert(FBytes.end(), B.begin(), B.end());
    FSlots[at] = SlotValue(FEntries.size() - 1);
    return true;
  }
  // Whether the bookmark was a member and now is not.
  bool Erase(const TBytes& B) {
    size_t at;
    if (!Find(B, HashOf(B), at)) return false;
    Guard(__LINE__);
    const size_t entry = EntryOf(FSlots[at]);
    FreeSlot(at);
    FGarbage += FEntries[entry].Length;
    const size_t last = FEntries.size() - 1;
    if (entry != last) {
      const size_t moved = SlotOf(last);
      FEntries[entry] = FEntries[last];
      FSlots[moved] = SlotValue(entry);
    }
    FEntries.pop_back();
    if (FEntries.empty()) {
      FBytes.clear();
      FGarbage = 0;
    } else if (FGarbage > 4096 && FGarbage * 2 > FBytes.size()) {
      Compact();
    }
    return true;
  }

  void Add(const TBytes& AValue) override {
    Guard(__LINE__);
    Insert(AValue);
  }
  void Remove(const TBytes& AValue) override {
    Guard(__LINE__);
    Erase(AValue);
  }
  void Remove(const std::function<bool(const TBytes&)>& AWhen) override {
    for (const TBytes& v : ToArray())
      if (AWhen(v)) Remove(v);
  }
  void Each(const std::function<void(const TBytes&)>& AProc) override {
    for (const TBytes& v : ToArray()) AProc(v);
  }
  bool Contains(const TBytes& AValue) override {
    size_t at;
    return Find(AValue, HashOf(AValue), at);
  }
  int Contains(const IRef<IZvHashSet<TBytes>>& AValues) override {
    int n = 0;
    auto e = AValues->GetEnumerator();
    while (e->MoveNext())
      if (Contains(e->GetCurrent())) ++n;
    return n;
  }
  void Clear() override {
    Guard(__LINE__);
    // A small table keeps its size (a grid marked once is likely marked
    // again); a large one is let go, or a grid once marked through a
    // million rows would hold its tables after its data set closed.
    if (FSlots.size() > kKeptSlots) {
      std::vector<uint64_t>().swap(FSlots);
      std::vector<TEntry>().swap(FEntries);
      std::vector<uint8_t>().swap(FBytes);
    } else {
      std::fill(FSlots.begin(), FSlots.end(), uint64_t{0});
      FEntries.clear();
      FBytes.clear();
    }
    FGarbage = 0;
  }
  int GetCount() override { return static_cast<int>(FEntries.size()); }
  std::vector<TBytes> ToArray() override {
    std::vector<TBytes> r;
    r.reserve(FEntries.size());
    for (size_t i = 0; i < FEntries.size(); ++i) r.push_back(Member(i));
    return r;
  }
  IRef<IEnumerator<TBytes>> GetEnumerator() override { return MakeObj<TEnumerator>(IRef<TZvBookmarkSet>(this)); }

 private:
  struct TEntry {
    uint64_t Home;
    size_t Offset;
    uint32_t Length;
    uint32_t Tag;
  };
  // Where a member's probe starts, and what tells it from its neighbours.
  struct THash {
    uint64_t Home;
    uint32_t Tag;
  };

  // Counts itself in the set's lock while it lives.
  class TEnumerator : public TInterfacedObject, public IEnumerator<TBytes> {
   public:
    explicit TEnumerator(IRef<TZvBookmarkSet> ASet) : FSet(std::move(ASet)) { ++FSet->FLock; }
    ~TEnumerator() override { --FSet->FLock; }
    bool MoveNext() override {
      if (FNext < FSet->FEntries.size()) FCurrent = FNext++;
      else FCurrent = FNext = FSet->FEntries.size();
      return FCurrent < FSet->FEntries.size();
    }
    TBytes GetCurrent() override {
      if (FCurrent >= FSet->FEntries.size()) ZvErrorArgumentOutOfRange();
      return FSet->Member(FCurrent);
    }
    void Reset() override { ZvErrorNotImplemented(); }

   private:
    IRef<TZvBookmarkSet> FSet;
    size_t FNext = 0;
    size_t FCurrent = SIZE_MAX;
  };

  static uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
  }
  // A bookmark of eight bytes is mostly a data item's handle, and handles
  // are given out one after another, mostly in the data's order: eight
  // neighbouring handles start in the eight slots (one cache line) of a
  // block the rest of the handle picks at random, so marking a million rows
  // in order costs a trip to memory per eight rows, not per row, and no
  // more than eight bookmarks share a block, so no run can pile up. The
  // slot within the block is the low bits turned by the block's own hash:
  // record addresses (eight bytes too, their low bits always zero) spread
  // over every slot of their blocks, not over the first alone.
  // Other bookmarks are hashed whole (FNV-1a, then mixed).
  static THash HashOf(const TBytes& B) {
    if (B.size() == 8) {
      uint64_t k;
      std::memcpy(&k, B.data(), 8);
      const uint64_t block = Mix(k >> 3);
      return {(block << 3) | ((k ^ (block >> 61)) & 7), static_cast<uint32_t>(k ^ (k >> 32))};
    }
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint8_t c : B) h = (h ^ c) * 0x100000001B3ull;
    h = Mix(h);
    return {h, static_cast<uint32_t>(h >> 32)};
  }
  uint64_t SlotValue(size_t AEntry) const { return (uint64_t{FEntries[AEntry].Tag} << 32) | (AEntry + 1); }
  static size_t EntryOf(uint64_t ASlot) { return static_cast<uint32_t>(ASlot) - 1; }
  size_t Mask() const { return FSlots.size() - 1; }
  TBytes Member(size_t AEntry) const {
    const TEntry& e = FEntries[AEntry];
    return TBytes(FBytes.begin() + static_cast<ptrdiff_t>(e.Offset),
                  FBytes.begin() + static_cast<ptrdiff_t>(e.Offset + e.Length));
  }
  // The member's slot (true), or the empty slot where it would go.
  bool Find(const TBytes& B, const THash& AHash, size_t& At) const {
    if (FSlots.empty()) return false;
    for (size_t i = AHash.Home & Mask();; i = (i + 1) & Mask()) {
      const uint64_t s = FSlots[i];
      At = i;
      if (s == 0) return false;
      if (static_cast<uint32_t>(s >> 32) != AHash.Tag) continue;
      const TEntry& e = FEntries[EntryOf(s)];
      if (e.Home == AHash.Home && e.Length == B.size() &&
          (B.empty() || std::memcmp(FBytes.data() + e.Offset, B.data(), B.size()) == 0))
        return true;
    }
  }
  size_t SlotOf(size_t AEntry) const {
    size_t i = FEntries[AEntry].Home & Mask();
    while (EntryOf(FSlots[i]) != AEntry) i = (i + 1) & Mask();
    return i;
  }
  // Empties a slot and moves back each later member of its run that may
  // stand there, so that every member stays reachable from its home slot.
  void FreeSlot(size_t At) {
    size_t hole = At;
    for (size_t j = (At + 1) & Mask(); FSlots[j] != 0; j = (j + 1) & Mask()) {
      const size_t home = FEntries[EntryOf(FSlots[j])].Home & Mask();
      // The member at j stays when its home lies after the hole, up to j.
      const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
      if (stays) continue;
      FSlots[hole] = FSlots[j];
      hole = j;
    }
    FSlots[hole] = 0;
  }
  void Grow() {
    std::vector<uint64_t> slots(FSlots.empty() ? 16 : FSlots.size() * 2, uint64_t{0});
    FSlots.swap(slots);
    for (size_t n = 0; n < FEntries.size(); ++n) {
      size_t i = FEntries[n].Home & Mask();
      while (FSlots[i] != 0) i = (i + 1) & Mask();
      FSlots[i] = SlotValue(n);
    }
  }
  void Compact() {
    std::vector<uint8_t> bytes;
    bytes.reserve(FBytes.size() - FGarbage);
    for (TEntry& e : FEntries) {
      const size_t at = bytes.size();
      bytes.insert(bytes.end(), FBytes.begin() + static_cast<ptrdiff_t>(e.Offset),
                   FBytes.begin() + static_cast<ptrdiff_t>(e.Offset + e.Length));
      e.Offset = at;
    }
    FBytes.swap(bytes);
    FGarbage = 0;
  }
  void Guard(int line) const {
    if (FLock != 0) ZRLAssertFailed(SZvChangeWhileIterating, "uVclDBGridsBookmarks", line);
  }

  static constexpr size_t kKeptSlots = size_t(1) << 16;

  std::vector<uint64_t> FSlots;  // the tag over an entry's number plus one; 0 empty
  std::vector<TEntry> FEntries;
  std::vector<uint8_t> FBytes;
  size_t FGarbage = 0;  // bytes of removed members still in FBytes
  int FLock = 0;
};

void ZvSetInvalidBookmarksQuery(TZvInvalidBookmarksQuery AQuery) { InvalidBookmarksQuery() = std::move(AQuery); }

TBookmarkList::TBookmarkList(TZVclCustomDBGrid* AGrid) : FGrid(AGrid) {
  IRef<TZvBookmarkSet> marks = MakeObj<TZvBookmarkSet>();
  FMarks = marks.get();
  FList = marks;
}

TBookmarkList::~TBookmarkList() {
  // The grid is going away: no repaint, no event.
  fUpdates = 1;
  Clear();
}

TDataSet* TBookmarkList::DataSet() const { return FGrid ? FGrid->DataLink()->DataSet() : nullptr; }

void TBookmarkList::Changed() {
  FTempValid = false;
  FTempArray.clear();
}

void TBookmarkList::AddBookmark(const TBytes& B) {
  FList->Add(B);
  Changed();
  if (fUpdates == 0) OnChange(this);
}

void TBookmarkList::RemoveBookmark(const TBytes& B) {
  if (!FMarks->Erase(B)) throw EListError(SListIndexOutOfBounds);
  Changed();
  OnChange(this);
}

void TBookmarkList::Clear() {
  if (FList->GetCount() == 0) return;
  FList->Clear();
  Changed();
  if (fUpdates == 0) {
    if (FGrid) FGrid->Invalidate();
    OnChange(this);
  }
}

void TBookmarkList::EndUpdate() {
  if (fUpdates == 0) return;
  if (--fUpdates == 0) {
    OnChange(this);
    if (FGrid) FGrid->Invalidate();
  }
}

void TBookmarkList::LinkActive(bool Value) {
  Clear();
  FLinkActive = Value;
}

int TBookmarkList::CompareBookmarks(const TBytes& A, const TBytes& B) {
  TDataSet* ds = DataSet();
  return ds ? ds->CompareBookmarks(TBookmark(A), TBookmark(B)) : (A == B ? 0 : 1);
}

TBytes TBookmarkList::CurrentRow() {
  if (!FLinkActive) RaiseGridError(SDataSetClosed);
  return DataSet()->Bookmark().Bytes();
}

bool TBookmarkList::CurrentRowSelected() {
  const TBytes b = CurrentRow();
  return !b.empty() && FList->Contains(b);
}

void TBookmarkList::SetCurrentRowSelected(bool Value) {
  const TBytes b = CurrentRow();
  if (b.empty() || FList->Contains(b) == Value) return;
  if (Value)
    AddBookmark(b);
  else
    RemoveBookmark(b);
  if (FGrid) FGrid->InvalidateRow(FGrid->Row());
}

void TBookmarkList::SetSelected(const TBytes& Item, bool Value) {
  // One look-up: the set answers whether it changed.
  if (Item.empty() || !(Value ? FMarks->Insert(Item) : FMarks->Erase(Item))) return;
  Changed();
  if (Value) {
    if (fUpdates == 0) OnChange(this);
  } else {
    OnChange(this);
  }
  if (fUpdates == 0 && FGrid) FGrid->InvalidateRow(FGrid->Row());
}

const std::vector<TBytes>& TBookmarkList::ToArray() {
  if (!FTempValid) {
    FTempArray = FList->ToArray();
    FTempValid = true;
  }
  return FTempArray;
}

bool TBookmarkList::FindInArray(const TBytes& Item, int& Index) {
  const auto& a = ToArray();
  for (int n = 0; n < static_cast<int>(a.size()); ++n) {
    Index = n;
    if (CompareBookmarks(a[static_cast<size_t>(n)], Item) == 0) return true;
  }
  return false;
}

int TBookmarkList::IndexOfInArray(const TBytes& Item) {
  int i = -1;
  return FindInArray(Item, i) ? i : -1;
}

TBytes TBookmarkList::SomeOne() {
  if (FList->GetCount() == 0) throw EAssertionFailed(u"The bookmark list is empty");
  auto e = FList->GetEnumerator();
  e->MoveNext();
  return e->GetCurrent();
}

void TBookmarkList::Delete() {
  TDataSet* ds = DataSet();
  if (!ds) return;
  ds->DisableControls();
  struct TEnable {
    TDataSet* D;
    ~TEnable() { D->EnableControls(); }
  } enable{ds};
  const std::vector<TBytes> snapshot = ToArray();
  for (const TBytes& b : snapshot) {
    ds->GotoBookmark(TBookmark(b));
    // A row gone meanwhile leaves the cursor where it stood: the row there
    // is not the one marked.
    if (ds->CompareBookmarks(ds->GetBookmark(), TBookmark(b)) == 0) ds->Delete();
    RemoveBookmark(b);
  }
}

bool TBookmarkList::Refresh() {
  TDataSet* ds = DataSet();
  if (!ds) return false;
  IZvOwnGetInvalidBookmaks* own = InvalidBookmarksQuery() ? InvalidBookmarksQuery()(ds) : nullptr;
  bool removed = false;
  struct TFinish {
    TDataSet* D;
    TZVclCustomDBGrid* G;
    bool& Removed;
    ~TFinish() {
      D->UpdateCursorPos();
      if (Removed && G) G->Invalidate();
    }
  } finish{ds, FGrid, removed};
  ds->CheckBrowseMode();
  if (FList->GetCount() != 1 && own) {
    IRef<IZvHashSet<TBytes>> invalid = own->GetInvalidBookmarks(this);
    if (invalid)
      invalid->Each([&](const TBytes& b) {
        if (FList->Contains(b)) {
          RemoveBookmark(b);
          removed = true;
        }
      });
  } else {
    FList->Each([&](const TBytes& b) {
      if (!ds->BookmarkValid(TBookmark(b))) {
        RemoveBookmark(b);
        removed = true;
      }
    });
  }
  return removed;
}

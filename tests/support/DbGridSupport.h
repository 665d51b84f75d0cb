// Small data sets for the data-aware grid tests: an in-memory table of
// numbered rows, one filtered by an OnFilterRecord handler (not
// sequenced), and one that lists its invalid bookmarks itself.
#pragma once

#include <set>

#include "RxMemDS.h"
#include "iGenericsCollectionsFactory.h"
#include "SysUtils.h"
#include "uVclDBGrids.h"

// ID (integer), Name (wide string of 10), Amount (integer); rows 1..N.
class TGridTable : public TRxMemoryData {
 public:
  explicit TGridTable(int ARows = 10) : TRxMemoryData(nullptr) {
    FieldDefs().Add(u"ID", ftInteger);
    FieldDefs().Add(u"Name", ftWideString, 10);
    FieldDefs().Add(u"Amount", ftInteger);
    Open();
    for (int i = 1; i <= ARows; ++i) AppendRecord({Variant(i), Variant(u"row " + IntToStr(i)), Variant(i * 100)});
    First();
  }
  // The bookmark bytes of row N (1-based); the position is kept.
  TBytes Mark(int ARow) {
    TBookmark keep = Bookmark();
    RecNoTo(ARow);
    TBytes b = Bookmark().Bytes();
    GotoBookmark(keep);
    return b;
  }
  void RecNoTo(int ARow) {
    First();
    MoveBy(ARow - 1);
  }
  bool BookmarkValid(const TBookmark& B) override {
    ++ValidAsks;
    return IsLive(B.Bytes());
  }
  // The table's own test answers true for deleted rows too.
  bool IsLive(const TBytes& B) { return TRxMemoryData::BookmarkValid(TBookmark(B)) && !Gone.count(B); }
  int ValidAsks = 0;
  std::set<TBytes> Gone;

 protected:
  void DoBeforeDelete() override {
    TRxMemoryData::DoBeforeDelete();
    Gone.insert(Bookmark().Bytes());
  }
};

// Filtered by a handler that accepts every row: not sequenced.
class TUnsequencedTable : public TGridTable {
 public:
  explicit TUnsequencedTable(int ARows = 10) : TGridTable(ARows) {
    SetOnFilterRecord([](TDataSet*, bool& Accept) { Accept = true; });
    SetFiltered(true);
  }
};

// Lists the members of a bookmark list it no longer holds.
class TOwnInvalidTable : public TGridTable, public virtual IZvOwnGetInvalidBookmaks {
 public:
  using TGridTable::TGridTable;
  IRef<IZvHashSet<TBytes>> GetInvalidBookmarks(TBookmarkList* List) override {
    ++InvalidAsks;
    auto r = CFxHashSetFactory<TBytes>::New(0);
    for (const TBytes& b : std::vector<TBytes>(List->ToArray()))
      if (!IsLive(b)) r->Add(b);
    return r;
  }
  int InvalidAsks = 0;
};

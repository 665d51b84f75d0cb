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

// ID (integer), Addr (an object field: City, a wide string of 10, and
// Zip, an integer), Scores (an array of two integers), Orders (a data-set
// field over a table of its own), Note (wide string of 12); rows 1..N.
class TObjectTable : public TRxMemoryData {
 public:
  explicit TObjectTable(int ARows = 8, bool AObjectView = true) : TRxMemoryData(nullptr), Nested(3) {
    FieldDefs().Add(u"ID", ftInteger);
    TFieldDef* addr = FieldDefs().Add(u"Addr", ftADT);
    addr->ChildDefs()->Add(u"City", ftWideString, 10);
    addr->ChildDefs()->Add(u"Zip", ftInteger);
    TFieldDef* scores = FieldDefs().Add(u"Scores", ftArray);
    scores->ChildDefs()->Add(u"Scores[0]", ftInteger);
    scores->ChildDefs()->Add(u"Scores[1]", ftInteger);
    FieldDefs().Add(u"Orders", ftDataSet);
    FieldDefs().Add(u"Note", ftWideString, 12);
    SetObjectView(AObjectView);
    Open();
    static const char16_t* cities[] = {u"Praha", u"Brno", u"Ostrava", u"Plzeň"};
    for (int i = 1; i <= ARows; ++i) {
      Append();
      FieldByName(u"ID")->SetAsInteger(i);
      FieldByName(u"Addr.City")->SetAsString(cities[(i - 1) % 4]);
      FieldByName(u"Addr.Zip")->SetAsInteger(10000 + i);
      FieldByName(u"Scores[0]")->SetAsInteger(i);
      FieldByName(u"Scores[1]")->SetAsInteger(i * i);
      FieldByName(u"Note")->SetAsString(u"note " + IntToStr(i));
      Post();
    }
    First();
    static_cast<TDataSetField*>(FieldByName(u"Orders"))->SetNestedDataSet(&Nested);
  }
  TGridTable Nested;
};

// The marked rows: membership, the change event with and without the
// update bracket, clearing, errors, the current row, refreshing invalid
// marks and deleting the marked records.
#include <cstring>
#include <functional>
#include <random>
#include <set>

#include "DbGridFixture.h"
#include "uHelperTBookMarkList.h"

namespace {

class BookmarksTest : public DbGridTest {
 protected:
  TBookmarkList* List(TTestDBGrid* G) {
    TBookmarkList* l = G->SelectedRows();
    l->OnChange = [this](TObject*) { ++fChanges; };
    return l;
  }
  int fChanges = 0;
};

// Each case: what it does to the list of a grid over 10 rows, the changes
// it fires and the count it leaves.
struct TMarkCase {
  const char* Name;
  std::function<void(TBookmarkList&, TGridTable&)> Act;
  int Changes;
  int Count;
};

TEST_F(BookmarksTest, ChangesAndTheUpdateBracket) {
  const TMarkCase cases[] = {
      {"same mark twice", [](TBookmarkList& L, TGridTable& T) { L.AddBookmark(T.Mark(2)), L.AddBookmark(T.Mark(2)); },
       2, 1},
      {"three adds in a bracket",
       [](TBookmarkList& L, TGridTable& T) {
         L.BeginUpdate();
         for (int r : {1, 2, 3}) L.AddBookmark(T.Mark(r));
         L.EndUpdate();
       },
       1, 3},
      {"removal in a bracket fires at once",
       [](TBookmarkList& L, TGridTable& T) {
         L.AddBookmark(T.Mark(1));
         L.BeginUpdate();
         L.RemoveBookmark(T.Mark(1));
       },
       2, 0},
      {"unmatched end", [](TBookmarkList& L, TGridTable&) { L.EndUpdate(); }, 0, 0},
      {"clear of an empty list", [](TBookmarkList& L, TGridTable&) { L.Clear(); }, 0, 0},
      {"clear in a bracket",
       [](TBookmarkList& L, TGridTable& T) {
         L.AddBookmark(T.Mark(4));
         L.BeginUpdate();
         L.Clear();
       },
       1, 0},
      {"selected by bytes",
       [](TBookmarkList& L, TGridTable& T) {
         L.SetSelected(T.Mark(5), true);
         L.SetSelected(T.Mark(5), true);
         L.SetSelected({}, true);
       },
       1, 1},
      {"helper toggles",
       [](TBookmarkList& L, TGridTable& T) {
         TBookmarkListHelper::Toggle(L, T.Mark(6));
         TBookmarkListHelper::Toggle(L, T.Mark(7));
         TBookmarkListHelper::Toggle(L, T.Mark(6));
         TBookmarkListHelper::Unselect(L, T.Mark(8));
       },
       3, 1},
  };
  for (const TMarkCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fTable.reset();
    TTestDBGrid* g = NewGrid();
    TBookmarkList* l = List(g);
    fChanges = 0;
    c.Act(*l, *fTable);
    EXPECT_EQ(fChanges, c.Changes);
    EXPECT_EQ(l->Count(), c.Count);
    delete g;
  }
}

TEST_F(BookmarksTest, ToArrayIsCachedAndDroppedOnChange) {
  TTestDBGrid* g = NewGrid();
  TBookmarkList* l = List(g);
  l->AddBookmark(fTable->Mark(3));
  l->AddBookmark(fTable->Mark(1));
  EXPECT_EQ(l->ToArray().size(), 2u);
  EXPECT_EQ(l->IndexOfInArray(fTable->Mark(3)) >= 0, true);
  EXPECT_EQ(l->IndexOfInArray(fTable->Mark(9)), -1);
  l->Clear();
  EXPECT_TRUE(l->ToArray().empty());
}

// Marks of every length up to 12 bytes (the empty one apart), and
// handles counting up, added and removed at random, many times over the
// same few: after each step the
// list holds what a plain set of the same marks holds, however the marks
// fell in the table, moved back on a removal or were packed again.
TEST_F(BookmarksTest, ManyAddsAndRemovesKeepExactlyTheMarksOfAPlainSet) {
  TTestDBGrid* g = NewGrid();
  TBookmarkList* l = List(g);
  std::mt19937 random(166);
  std::vector<TBytes> keys;
  for (int i = 0; i < 3000; ++i) {
    TBytes b(1 + random() % 12);
    for (uint8_t& c : b) c = static_cast<uint8_t>(random() % 4);  // few bytes: many equal hashes' neighbours
    keys.push_back(b);
  }
  // And eight-byte ones counting up, as the handles of a data set's items.
  for (uint64_t handle = 1000; handle < 4000; ++handle) {
    TBytes b(8);
    std::memcpy(b.data(), &handle, 8);
    keys.push_back(b);
  }
  std::set<TBytes> model;
  for (int step = 0; step < 60000; ++step) {
    const TBytes& k = keys[random() % keys.size()];
    const bool mark = step < 20000 ? random() % 4 != 0 : random() % 3 == 0;
    l->SetSelected(k, mark);
    if (mark)
      model.insert(k);
    else
      model.erase(k);
    ASSERT_EQ(l->Count(), static_cast<int>(model.size())) << "step " << step;
    if (step % 5000 == 0 || step == 59999) {
      for (const TBytes& key : keys) ASSERT_EQ(l->Contains(key), model.count(key) == 1) << "step " << step;
      const std::vector<TBytes>& all = l->ToArray();
      EXPECT_EQ(std::set<TBytes>(all.begin(), all.end()), model);
      EXPECT_EQ(all.size(), model.size());
    }
  }
  // An enumerator of the marks stops changes, but not the no-change of a
  // mark set twice; each mark comes once.
  {
    IRef<IEnumerator<TBytes>> e = l->List()->GetEnumerator();
    const TBytes there = *model.begin();
    l->SetSelected(there, true);
    EXPECT_THROW(l->SetSelected(there, false), EAssertionFailed);
    std::set<TBytes> seen;
    while (e->MoveNext()) EXPECT_TRUE(seen.insert(e->GetCurrent()).second);
    EXPECT_EQ(seen, model);
  }
  l->Clear();
  EXPECT_EQ(l->Count(), 0);
  EXPECT_FALSE(l->Contains(keys[0]));
  l->SetSelected(keys[0], true);
  EXPECT_TRUE(l->Contains(keys[0]));
}

TEST_F(BookmarksTest, Errors) {
  TTestDBGrid* g = NewGrid();
  TBookmarkList* l = List(g);
  try {
    l->RemoveBookmark(fTable->Mark(1));
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"List index out of bounds (%d)");
  }
  EXPECT_THROW(l->SomeOne(), EAssertionFailed);
  fTable->Close();
  try {
    l->CurrentRowSelected();
    FAIL() << "no error";
  } catch (const EInvalidGridOperation& e) {
    EXPECT_EQ(e.Message(), u"Cannot perform this operation on a closed dataset");
  }
}

TEST_F(BookmarksTest, TheCurrentRowAndAnEmptyBookmark) {
  fTable = std::make_unique<TGridTable>(0);
  TTestDBGrid* g = NewGrid();
  TBookmarkList* l = List(g);
  l->SetCurrentRowSelected(true);  // no current record: empty bookmark
  EXPECT_EQ(l->Count(), 0);
  fTable->AppendRecord({Variant(1), Variant(u"x"), Variant(1)});
  l->SetCurrentRowSelected(true);
  EXPECT_TRUE(l->CurrentRowSelected());
  EXPECT_EQ(l->SomeOne(), fTable->Bookmark().Bytes());
}

TEST_F(BookmarksTest, RefreshAsksTheDataSetsOwnListOnlyForMoreThanOneMark) {
  fTable = std::make_unique<TOwnInvalidTable>(5);
  auto* t = static_cast<TOwnInvalidTable*>(fTable.get());
  TTestDBGrid* g = NewGrid();
  TBookmarkList* l = List(g);
  l->AddBookmark(t->Mark(2));
  t->ValidAsks = 0;
  EXPECT_FALSE(l->Refresh());
  EXPECT_EQ(t->ValidAsks, 1);
  EXPECT_EQ(t->InvalidAsks, 0);
  l->AddBookmark(t->Mark(3));
  t->RecNoTo(3);
  t->Delete();
  t->ValidAsks = 0;
  EXPECT_TRUE(l->Refresh());
  EXPECT_EQ(t->InvalidAsks, 1);
  EXPECT_EQ(t->ValidAsks, 0);
  EXPECT_EQ(l->Count(), 1);
}

TEST_F(BookmarksTest, DeleteRemovesEveryMarkedRecordAndReenablesTheControls) {
  TTestDBGrid* g = NewGrid();
  TBookmarkList* l = List(g);
  for (int r : {2, 4, 6}) l->AddBookmark(fTable->Mark(r));
  fChanges = 0;
  l->Delete();
  EXPECT_EQ(fTable->RecordCount(), 7);
  EXPECT_EQ(fChanges, 3);
  EXPECT_EQ(l->Count(), 0);
  EXPECT_FALSE(fTable->ControlsDisabled());
  // The second delete raises: the controls come back, one mark stays.
  for (int r : {1, 2, 3}) l->AddBookmark(fTable->Mark(r));
  int deletes = 0;
  fTable->BeforeDelete = [&](TDataSet*) {
    if (++deletes == 2) throw Exception(u"refused");
  };
  EXPECT_THROW(l->Delete(), Exception);
  fTable->BeforeDelete = nullptr;
  EXPECT_FALSE(fTable->ControlsDisabled());
  EXPECT_EQ(l->Count(), 2);
  EXPECT_EQ(fTable->RecordCount(), 6);
}

}  // namespace

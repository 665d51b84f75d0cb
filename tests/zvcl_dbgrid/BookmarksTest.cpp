// The marked rows: membership, the change event with and without the
// update bracket, clearing, errors, the current row, refreshing invalid
// marks and deleting the marked records.
#include <functional>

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

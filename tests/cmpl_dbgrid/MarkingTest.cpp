// Marking rows over a data set of no framework kind: all, inverted, none,
// walking between marks, one report per operation and the position kept.
#include "ZvDBGridFixture.h"

namespace {

std::vector<int> MarkedRows(TGridTable& T, TZvDBGrid* g) {
  std::vector<int> r;
  for (int i = 1; i <= T.RecordCount(); ++i)
    if (g->SelectedRows()->Contains(T.Mark(i))) r.push_back(i);
  return r;
}

TEST_F(ZvDBGridTest, MarkingAllInvertingAndNone) {
  TZvDBGrid* g = NewGrid(5);
  g->SetMultiSelect(true);
  int reports = 0;
  g->AfterSelectionChanged = [&](TObject*, TStrings*) { ++reports; };
  fTable->RecNoTo(4);
  EXPECT_EQ(g->SelectRows(u""), 5);
  EXPECT_EQ(reports, 1) << "one report for the whole walk";
  EXPECT_EQ(fTable->RecNo(), 4) << "the position is kept";
  // IDs mean nothing to a data set of no framework kind: every row.
  g->SelectedRows()->Clear();
  EXPECT_EQ(g->SelectRows(u"1;3"), 5);
  EXPECT_EQ(g->UnselectAll(), 5) << "the count removed";
  EXPECT_EQ(g->SelectedRows()->Count(), 0);
  for (int row : {1, 3}) {
    fTable->RecNoTo(row);
    g->SelectedRows()->SetCurrentRowSelected(true);
  }
  reports = 0;
  g->InvertSelectedRows();
  EXPECT_EQ(MarkedRows(*fTable, g), (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(reports, 1);
  // Without a data source nothing is marked.
  auto* lone = new TZvDBGrid(fForm.get());
  EXPECT_EQ(lone->SelectRows(u""), 0);
  EXPECT_EQ(lone->UnselectAll(), 0);
  delete lone;
}

// A marked row gone from the memory table, whose own test still calls its
// bookmark valid: marking every row marks the rows there are, no more.
TEST_F(ZvDBGridTest, MarkingAllLeavesNoMarkOfAGoneRow) {
  TZvDBGrid* g = NewGrid(5);
  g->SetMultiSelect(true);
  const TBytes third = fTable->Mark(3);
  fTable->RecNoTo(3);
  fTable->Delete();
  fTable->Gone.clear();
  g->SelectedRows()->SetSelected(third, true);
  EXPECT_EQ(g->SelectRows(u""), 4);
  EXPECT_EQ(g->SelectedRows()->Count(), 4);
}

TEST_F(ZvDBGridTest, WalkingBetweenMarksInDataOrder) {
  TZvDBGrid* g = NewGrid(6);
  g->SetMultiSelect(true);
  // Marked out of data order.
  for (int row : {5, 2}) {
    fTable->RecNoTo(row);
    g->SelectedRows()->SetCurrentRowSelected(true);
  }
  fTable->RecNoTo(3);
  EXPECT_TRUE(g->GotoNextBookmark());
  EXPECT_EQ(fTable->RecNo(), 5);
  EXPECT_FALSE(g->GotoNextBookmark()) << "the last mark";
  EXPECT_EQ(fTable->RecNo(), 5) << "stays";
  EXPECT_TRUE(g->GotoPrevBookmark());
  EXPECT_EQ(fTable->RecNo(), 2);
  EXPECT_FALSE(g->GotoPrevBookmark());
  EXPECT_EQ(fTable->RecNo(), 2);
  fTable->RecNoTo(1);
  EXPECT_TRUE(g->GotoNextBookmark());
  EXPECT_EQ(fTable->RecNo(), 2);
}

TEST_F(ZvDBGridTest, MarkingOperationsAreProfiled) {
  IRef<TGridProfilers> profilers = MakeObj<TGridProfilers>();
  Internals->RegisterExtension(IZvProfilerACe::IID, IRef<IZvApplicationContextExtension>(profilers.get()));
  TZvDBGrid* g = NewGrid(3);
  g->SetMultiSelect(true);
  g->InvertSelectedRows();
  const UnicodeString c = g->ClassName() + u" ";
  EXPECT_EQ(profilers->Profiler->Calls,
            (std::vector<UnicodeString>{u"Enter " + c + u"InvertSelectedRows", u"Enter " + c + u"SelectRowsInCommonDataSet",
                                        u"Exit " + c + u"SelectRowsInCommonDataSet", u"Exit " + c + u"InvertSelectedRows"}));
  // Closed on a raise too: a handler that fails at the end of the bracket.
  g->SelectedRows()->Clear();
  profilers->Profiler->Calls.clear();
  g->AfterSelectionChanged = [](TObject*, TStrings*) { throw Exception(u"x"); };
  EXPECT_THROW(g->SelectRows(u""), Exception);
  ASSERT_FALSE(profilers->Profiler->Calls.empty());
  EXPECT_EQ(profilers->Profiler->Calls.back(), u"Exit " + c + u"SelectRows");
  EXPECT_EQ(std::count_if(profilers->Profiler->Calls.begin(), profilers->Profiler->Calls.end(),
                          [](const UnicodeString& s) { return s.rfind(u"Enter", 0) == 0; }),
            std::count_if(profilers->Profiler->Calls.begin(), profilers->Profiler->Calls.end(),
                          [](const UnicodeString& s) { return s.rfind(u"Exit", 0) == 0; }));
  g->AfterSelectionChanged = nullptr;
  Internals->UnregisterExtension(IZvProfilerACe::IID, false);
}

}  // namespace

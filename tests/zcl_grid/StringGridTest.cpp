// The string grid and its sparse storage: cells past the counts, the row
// and column views, deferred repaints, moves, and the sparse containers
// with their stream form.
#include "Filer.h"
#include "GridFixture.h"

namespace {

using StringGridTest = GridTest;

TEST_F(StringGridTest, CellsPastTheCountsAreStoredAndIndicesAreBounded) {
  TZVclStringGrid g(nullptr);
  g.SetCells(3, 1000, u"far");
  EXPECT_EQ(g.Cells(3, 1000), u"far");
  // The neighbours in the same row and column stay empty, so a far index must not spill into other
  // cells.
  EXPECT_EQ(g.Cells(4, 1000), u"");
  EXPECT_EQ(g.Cells(3, 999), u"");
  // One index beyond each end, for texts and for objects: the column and the row are checked
  // separately, and reading is refused as well as writing.
  const std::function<void()> bad[] = {[&] { g.SetCells(-1, 0, u"x"); }, [&] { g.Cells(0, -1); },
                                        [&] { g.SetCells(0, kMaxGridSize + 1, u"x"); },
                                        [&] { g.SetObjects(kMaxGridSize + 1, 0, nullptr); }};
  for (auto& b : bad) {
    try {
      b();
      // Reached only when the call did not throw.
      ADD_FAILURE();
    } catch (const EInvalidGridOperation& e) {
      EXPECT_EQ(e.Message(), u"Grid index out of range");
    }
  }
}

TEST_F(StringGridTest, AnEmptyTextWithoutObjectLeavesNoItem) {
  TZVclStringGrid g(nullptr);
  // The object lives on the stack and stays the test's own; the grid only holds the pointer.
  TObject marker;
  g.SetCells(1, 1, u"x");
  g.SetObjects(2, 1, &marker);
  g.SetCells(2, 1, u"");
  EXPECT_EQ(g.Objects(2, 1), &marker);  // the object keeps its item
  // With neither text nor object left, both the grid and the row view read the cell as empty.
  g.SetCells(1, 1, u"");
  EXPECT_EQ(g.Objects(1, 1), nullptr);
  EXPECT_EQ(g.Rows(1)->Get(1), u"");
}

TEST_F(StringGridTest, RowViewsAddIntoTheFirstEmptyCellAndRefuseInsertAndDelete) {
  TZVclStringGrid g(nullptr);
  g.SetCells(0, 2, u"a");
  g.SetCells(1, 2, u"b");
  TStrings* row = g.Rows(2);
  // The view is as long as the grid has columns, not as long as its texts: five, of which two are
  // filled.
  EXPECT_EQ(row->Count(), 5);
  EXPECT_EQ(row->Add(u"x"), 2);
  EXPECT_EQ(g.Cells(2, 2), u"x");
  EXPECT_EQ(row->Add(u""), 3);
  // An empty text is stored as a space, so the cell counts as taken and the next Add goes on to
  // cell 4 instead of finding cell 3 again.
  EXPECT_EQ(g.Cells(3, 2), u" ");
  row->Add(u"y");
  EXPECT_EQ(row->Add(u"z"), -1);  // every cell has text
  for (auto call : {std::function<void()>([&] { row->Insert(0, u"q"); }), std::function<void()>([&] { row->Delete(0); })}) {
    try {
      call();
      ADD_FAILURE();
    } catch (const EInvalidGridOperation& e) {
      EXPECT_EQ(e.Message(), u"Cannot insert or delete rows from grid");
    }
  }
  TStrings* col = g.Cols(1);
  // A column view is indexed by row: column 1, row 2 is the "b" set through the grid.
  EXPECT_EQ(col->Get(2), u"b");
  row->Clear();
  EXPECT_EQ(g.Cells(0, 2), u"");
  TStringList src;
  src.Add(u"1");
  src.Add(u"2");
  g.SetCols(4, src);
  // Item i of the source goes to row i, fixed row included, so the second item is in row 1.
  EXPECT_EQ(g.Cells(4, 1), u"2");
}

TEST_F(StringGridTest, ChangesInsideTheUpdateBracketRepaintOnceAtItsEnd) {
  TTestGrid* g = NewGrid();
  // Paints what creation left pending; otherwise the update region would not be empty and the
  // check inside the bracket would fail.
  g->Update();
  g->BeginUpdate();
  g->SetCells(1, 1, u"x");
  TRect r;
  EXPECT_FALSE(GetUpdateRect(g->Handle(), r));
  g->EndUpdate();
  EXPECT_TRUE(GetUpdateRect(g->Handle(), r));
  g->Update();
  // The bracket of a row view must hold back the grid's own repaint too, even for a change made
  // through the grid.
  g->Rows(1)->BeginUpdate();
  g->SetCells(2, 1, u"y");
  EXPECT_FALSE(GetUpdateRect(g->Handle(), r));
  g->Rows(1)->EndUpdate();
  EXPECT_TRUE(GetUpdateRect(g->Handle(), r));
}

TEST_F(StringGridTest, MovingRowsAndColumnsMovesTheirTexts) {
  TTestGrid* g = NewGrid();
  // Each text names its original column and row, so after a move it tells where the cell came
  // from.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) g->SetCells(c, r, IntToStr(c) + u":" + IntToStr(r));
  // Column 1 goes to position 3 while columns 2 and 3 each step one to the left; columns 0 and 4
  // stay.
  g->MoveColumn(1, 3);
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(g->Cells(3, r), u"1:" + IntToStr(r));
    EXPECT_EQ(g->Cells(1, r), u"2:" + IntToStr(r));
    EXPECT_EQ(g->Cells(2, r), u"3:" + IntToStr(r));
  }
  // The opposite direction: the last row goes to the top and the former row 0 steps down to 1.
  g->MoveRow(4, 0);
  EXPECT_EQ(g->Cells(0, 0), u"0:4");
  EXPECT_EQ(g->Cells(0, 1), u"0:0");
}

TEST_F(StringGridTest, AnOnDrawCellHandlerGetsTheInsetRectangleInsteadOfText) {
  TTestGrid* g = NewGrid();
  g->SetCells(1, 1, u"text");
  std::vector<TRect> rects;
  g->OnDrawCell = [&](TObject*, int C, int R, TRect Rc, TGridDrawState) {
    // The handler is called for other cells as well. One entry for this cell also shows that a
    // paint calls it once per cell.
    if (C == 1 && R == 1) rects.push_back(Rc);
  };
  auto calls = PaintCalls(g);
  ASSERT_EQ(rects.size(), 1u);
  TRect cell = g->CellRect(1, 1);
  // One pixel in on every side: the cell 65,25,129,49 arrives as 66,26,128,48.
  EXPECT_EQ(rects[0], Rect(cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1));
  for (auto& c : calls) EXPECT_EQ(c.find("text"), std::string::npos) << c;
}

TEST(SparseList, NegativeIndicesAreRefusedAndInsertsShift) {
  TSparseList l(SPASmall);
  try {
    l.Get(-1);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"List index out of bounds (-1)");
  }
  EXPECT_THROW(l.Put(-1, nullptr), EListError);
  int a = 1, b = 2, c = 3;
  l.Put(100, &a);
  EXPECT_EQ(l.Count(), 101);
  // Inserting at 0 shifts every later item, so &a goes from 100 to 101 and the count from 101 to
  // 102.
  l.Insert(0, &b);
  EXPECT_EQ(l.Get(101), &a);
  EXPECT_EQ(l.Count(), 102);
  l.Put(5000, &c);
  l.Put(5000, nullptr);
  // Count is the highest present index plus one. Emptying 5000 must find the next present item,
  // 101, again.
  EXPECT_EQ(l.Count(), 102);  // the high bound comes back
  // Now &b is at 0 and &a at 1; deleting 0 then brings &a to the front.
  l.Move(101, 1);
  EXPECT_EQ(l.Get(1), &a);
  l.Delete(0);
  EXPECT_EQ(l.Get(0), &a);
  std::vector<int> seen;
  l.ForAll([&](int i, void*) {
    seen.push_back(i);
    return 0;
  });
  // The walk visits present items only, with their indices, and passes over the empty slots.
  EXPECT_EQ(seen, (std::vector<int>{0}));
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
}

TEST(SparseList, TheStringListStreamsItsPresentItemsAsList) {
  TStringSparseList l(SPALarge);
  l.Put(3, u"three");
  l.Put(1000, u"thousand");
  TMemoryStream m;
  {
    // The inner block ends the writer before the stream's bytes are read.
    TWriter w(m);
    l.WriteData(w);
  }
  // Made with the other block size on purpose of the check: the stream form must not depend on how
  // the list is divided.
  TStringSparseList copy(SPASmall);
  TMemoryStream in(m.Bytes());
  TReader r(in);
  copy.ReadData(r);
  EXPECT_EQ(copy.Get(3), u"three");
  EXPECT_EQ(copy.Get(1000), u"thousand");
  EXPECT_EQ(copy.PresentCount(), 2);
  // The count follows the highest index, 1000, not the two items present.
  EXPECT_EQ(copy.Count(), 1001);
}

}  // namespace

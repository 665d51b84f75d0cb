// The grid's model: defaults, counts with their limits and rollback, the
// extent tables, the metrics of both axes with edges and hidden cells, and
// cells to pixels and back.
#include "GridFixture.h"
#include "Filer.h"
#include "TypInfo.h"

namespace {

using ModelTest = GridTest;

// Checks the numbers behind the grid without much input: counts, extent tables, metrics, the
// mapping between cells and pixels, and streaming. Tests of pure state use a grid without a
// parent, while those that need a window, focus or metrics take one from NewGrid. Most pixel
// values follow from the defaults, a column of 64 and a row of 24, each with a line of 1, so steps
// of 65 and 25. Refused calls are checked twice, by their exception and by the state they leave
// behind.
TEST_F(ModelTest, ANewGridHasFiveByFiveCellsOfTheDefaultSizeAndTheDefaultOptions) {
  TZVclStringGrid g(nullptr);
  EXPECT_EQ(g.ColCount(), 5);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.Width(), 320);
  EXPECT_EQ(g.Height(), 120);
  EXPECT_EQ(g.Options().Bits(), 524319u);
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.LeftCol(), 1);
  EXPECT_EQ(g.TopRow(), 1);
  EXPECT_EQ(g.DrawingStyle(), gdsThemed);
  EXPECT_EQ(g.Color(), clWindow);
  EXPECT_TRUE(g.TabStop());
  // Four times -1 stands for no hot cell.
  EXPECT_EQ(g.HotTrackCell().Rect, GridRect(-1, -1, -1, -1));
  EXPECT_EQ(GridRect(1, 2, 3, 4).ToString(), u"(1, 2)(3, 4)");
}

TEST_F(ModelTest, CountsAreKeptAboveTheFixedCellsAndBelowTheLimit) {
  TZVclStringGrid g(nullptr);
  g.SetColCount(0);
  EXPECT_EQ(g.ColCount(), 1);
  EXPECT_EQ(g.FixedCols(), 0);  // lowered to one less than the count
  // Raising the count does not bring the fixed column back, so it is set again before the count
  // shrinks to 1.
  g.SetColCount(5);
  g.SetFixedCols(1);
  g.SetColCount(1);
  EXPECT_EQ(g.FixedCols(), 0);

  try {
    // A changed count lowers the fixed cells silently, but asking outright for as many fixed rows
    // as rows is refused.
    g.SetFixedRows(g.RowCount());
    FAIL();
  } catch (const EInvalidGridOperation& e) {
    EXPECT_EQ(e.Message(), u"Fixed row count must be less than row count");
  }
  // The refused call left the old value in place.
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_THROW(g.SetFixedCols(-1), EInvalidGridOperation);
  try {
    g.SetRowCount(kMaxGridSize + 1);
    FAIL();
  } catch (const EInvalidGridOperation& e) {
    EXPECT_EQ(e.Message(), u"Grid too large for operation");
  }
  EXPECT_EQ(g.RowCount(), 5);
}

TEST_F(ModelTest, AFailedSizeChangeRestoresTheOldCounts) {
  TTestGrid* g = NewGrid();
  // A width of its own creates the table, so the rollback has one to restore.
  g->SetColWidths(4, 20);
  g->FailSizeChanged = true;
  try {
    g->SetColCount(9);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"refused");
  }
  EXPECT_EQ(g->ColCount(), 5);
  EXPECT_EQ(g->RowCount(), 5);
  // Six entries: the count in front, then five widths.
  EXPECT_EQ(g->FColWidths.size(), 6u);  // the table back at five columns
  // The hook is given the old counts, 5 and 5, not the new 9.
  EXPECT_EQ(g->SizeChanges.front(), std::make_pair(5, 5));
  g->FailSizeChanged = false;
  g->SetColCount(9);
  EXPECT_EQ(g->ColCount(), 9);
  // Two extents of 10, with their count in front: removing three is too many, and position 5 lies
  // past the end.
  TGridExtents t{2, 10, 10};
  try {
    ModifyExtents(t, 0, -3, 0);
    FAIL();
  } catch (const EInvalidGridOperation& e) {
    EXPECT_EQ(e.Message(), u"Too many rows or columns deleted");
  }
  EXPECT_THROW(ModifyExtents(t, 5, 1, 0), EInvalidGridOperation);
}

TEST_F(ModelTest, ExtentTablesGrowMoveAndCompare) {
  TGridExtents t;
  UpdateExtents(t, 3, 64);
  // The first entry is the count, so the extents sit at indices 1 to 3.
  EXPECT_EQ(t, (TGridExtents{3, 64, 64, 64}));
  t[2] = 10;
  // Moves the 10 from the second place to the third; the 64 behind it moves up.
  MoveExtent(t, 2, 3);
  EXPECT_EQ(t, (TGridExtents{3, 64, 64, 10}));
  // At size 0 the count entry goes too, leaving the table truly empty.
  UpdateExtents(t, 0, 64);
  EXPECT_TRUE(t.empty());
  EXPECT_TRUE(CompareExtents({}, {}));
  EXPECT_FALSE(CompareExtents({1, 5}, {}));
  EXPECT_TRUE(CompareExtents({1, 5}, {1, 5}));
  EXPECT_FALSE(CompareExtents({1, 5}, {1, 6}));
}

TEST_F(ModelTest, WidthsKeepTheirTableUntilTheDefaultChanges) {
  TTestGrid* g = NewGrid();
  g->SetColWidths(2, 30);
  g->SetColWidths(2, 64);  // back to the default: the table stays
  EXPECT_FALSE(g->FColWidths.empty());
  EXPECT_EQ(g->GetColWidths(2), 64);
  // A new default drops the whole table, so column 2 reads 50 from now on.
  g->SetDefaultColWidth(50);
  EXPECT_TRUE(g->FColWidths.empty());
  EXPECT_EQ(g->GetColWidths(2), 50);
  EXPECT_EQ(g->GetColWidths(99), 50);  // past the count: the default
}

TEST_F(ModelTest, IndicesBelowZeroOrPastTheCountAreRefused) {
  TTestGrid* g = NewGrid();
  const std::function<void()> calls[] = {
      [&] { g->SetColWidths(-1, 10); },       [&] { g->SetColWidths(5, 10); },
      [&] { g->SetRowHeights(-1, 10); },      [&] { g->SetTabStops(-1, false); },
      [&] { g->SetColAlignments(-1, taCenter); }, [&] { g->SetColAlignments(5, taCenter); },
      [&] { g->MoveColRow(-1, 1, true, true); }, [&] { g->MoveColRow(1, 5, true, true); },
  };
  for (auto& call : calls) {
    try {
      call();
      // Records the failure and carries on, so one call that is not refused does not hide the
      // others.
      ADD_FAILURE();
    } catch (const EInvalidGridOperation& e) {
      EXPECT_EQ(e.Message(), u"Grid index out of range");
    }
  }
  // Reading is lenient where writing is not: an index out of range gives the default.
  EXPECT_EQ(g->GetColWidths(-1), 64);
  EXPECT_TRUE(g->GetTabStops(-1));
}

TEST_F(ModelTest, MetricsStartAtTheEdgesAndHiddenCellsTakeNoRoom) {
  TTestGrid* g = NewGrid(200, 120);
  g->EdgeH = 10;
  TGridDrawInfo i = g->Info();
  EXPECT_EQ(i.Horz.GridBegin, 10);
  EXPECT_EQ(i.Horz.GridExtent, 190);  // the client less both edges, from the edge on
  EXPECT_EQ(i.Horz.FixedBoundary, 10 + 65);
  g->EdgeH = 0;
  // A width of -1 hides the column together with its line, so the fixed part shrinks to nothing.
  g->SetColWidths(0, -1);
  EXPECT_EQ(g->Info().Horz.FixedBoundary, 0);
  g->SetColWidths(0, 0);
  EXPECT_EQ(g->Info().Horz.FixedBoundary, 1);  // a width of 0 keeps its line
  g->SetColWidths(0, 64);
  g->SetColWidths(1, 500);
  i = g->Info();
  // Column 1 is wider than the whole 200-pixel client, so not even the first scrollable column
  // fits in full.
  EXPECT_EQ(i.Horz.LastFullVisibleCell, g->LeftCol() - 1);
  EXPECT_EQ(g->VisibleColCount(), 0);
}

TEST_F(ModelTest, PointsMapToCellsAndCellsToRectangles) {
  TTestGrid* g = NewGrid(400, 200);
  // Column 1 starts at 65 and row 1 at 25, so the point lies just inside cell (1, 1).
  EXPECT_EQ(g->MouseCoord(70, 30), (TGridCoord{1, 1}));
  // Five columns end at 5 * 65 = 325, and five rows at 5 * 25 = 125.
  EXPECT_EQ(g->MouseCoord(390, 30), (TGridCoord{-1, -1}));  // right of the last column
  EXPECT_EQ(g->MouseCoord(10, 190), (TGridCoord{-1, -1}));  // below the last row
  EXPECT_EQ(g->CellRect(1, 1), Rect(65, 25, 129, 49));
  g->SetColWidths(2, -1);
  // With column 2 hidden, column 3 starts right after column 1 and its line, at 65 + 65 = 130.
  EXPECT_EQ(g->CellRect(3, 1), Rect(130, 25, 194, 49));
  EXPECT_EQ(g->MouseCoord(135, 30), (TGridCoord{3, 1}));
}

TEST_F(ModelTest, RightToLeftMirrorsCellsAndPoints) {
  TTestGrid* g = NewGrid(400, 200);
  g->SetRightToLeft(true);
  TRect r = g->CellRect(1, 1);
  // The left-to-right cell from 65 to 129 is mirrored in the width of 400 and becomes 271 to 335.
  EXPECT_EQ(r, Rect(400 - 129, 25, 400 - 65, 49));
  EXPECT_EQ(g->MouseCoord((r.Left + r.Right) / 2, 30), (TGridCoord{1, 1}));
  // Five pixels from the right edge lies the fixed column, now on that side.
  EXPECT_EQ(g->MouseCoord(395, 30), (TGridCoord{0, 1}));
}

TEST_F(ModelTest, ColumnWidthFromACharacterCountUsesTheZeroWidth) {
  TTestGrid* g = NewGrid();
  // The fixed metrics: "0" is 7 pixels wide, no overhang.
  EXPECT_EQ(g->CharCountToColWidth(10, u"", nullptr), 74);
  // Seven letters of 7 pixels and 4 more give 53; likewise ten characters above give 10 * 7 + 4 =
  // 74.
  EXPECT_EQ(g->TextWidthToColWidth(1, u"Caption", nullptr), 7 * 7 + 4);
}

TEST_F(ModelTest, WhileUpdatingARowCountChangeNeitherPaintsNorTouchesTheBars) {
  TTestGrid* g = NewGrid(200, 200);
  // Paints what is pending, so an update area found later can only come from the row count.
  g->Update();
  g->BeginUpdate();
  g->SetRowCount(50);
  TRect r;
  EXPECT_FALSE(GetUpdateRect(g->Handle(), r));
  int lo = 0, hi = 0;
  GetScrollRange(g->Handle(), SB_VERT, lo, hi);
  EXPECT_EQ(hi, 0);
  g->EndUpdate();
  GetScrollRange(g->Handle(), SB_VERT, lo, hi);
  // The range is not the row count: 50 rows give 127.
  EXPECT_EQ(hi, 127);
  EXPECT_TRUE(GetUpdateRect(g->Handle(), r));
}

TEST_F(ModelTest, DeletingAndMovingColumnsCarriesWidthsAndTheCurrentCell) {
  TTestGrid* g = NewGrid(400, 200);
  g->SetColWidths(1, 11);
  g->SetColWidths(3, 33);
  g->SetCol(1);
  // The columns now stand in the order 0, 2, 3, 1, 4: the width 33 moves up to column 2, and 11
  // lands on column 3 along with the current cell.
  g->MoveColumn(1, 3);
  EXPECT_EQ(g->GetColWidths(3), 11);
  EXPECT_EQ(g->GetColWidths(2), 33);
  EXPECT_EQ(g->Col(), 3);
  ASSERT_EQ(g->Moved.size(), 1u);
  EXPECT_EQ(g->Moved[0], std::make_pair(1, 3));
  // Removes the column of width 33, so the one of 11 moves from 3 to 2.
  g->DeleteColumnAt(2);
  EXPECT_EQ(g->ColCount(), 4);
  EXPECT_EQ(g->GetColWidths(2), 11);
}

TEST_F(ModelTest, TheExtentsStreamAsColWidthsRowHeightsAndColAligments) {
  static bool registered = false;
  // Keeps the registration to once per process, even when the test is repeated.
  if (!registered) {
    registered = true;
    ZvRegisterControlClasses();
    TZvClassBuilder<TZVclStringGrid>(u"TZVclStringGrid", ZvClassInfo<TWinControl>()).Owned();
    RegisterClass(ZvClassInfo<TZVclStringGrid>());
  }
  TZVclStringGrid g(nullptr);
  g.SetName(u"Grid1");
  g.SetColWidths(2, 99);
  g.SetRowHeights(1, 7);
  g.SetColAlignments(3, taRightJustify);
  TMemoryStream m;
  TWriter w(m);
  w.WriteRootComponent(&g);
  std::string bytes(reinterpret_cast<const char*>(m.Bytes().data()), m.Bytes().size());
  EXPECT_NE(bytes.find("ColWidths"), std::string::npos);
  EXPECT_NE(bytes.find("ColAligments"), std::string::npos);
  // A second grid with its defaults, so the values checked below can only come from the stream.
  TZVclStringGrid copy(nullptr);
  TMemoryStream in(m.Bytes());
  TReader r(in);
  r.ReadRootComponent(&copy);
  EXPECT_EQ(copy.GetColWidths(2), 99);
  // Never set, so it must come back as the default and not pick up a neighbour's width.
  EXPECT_EQ(copy.GetColWidths(1), 64);
  EXPECT_EQ(copy.GetRowHeights(1), 7);
  EXPECT_EQ(copy.GetColAlignments(3), taRightJustify);
}

}  // namespace

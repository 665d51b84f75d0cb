// Selection and navigation: the key tables, mouse selection, sizing and
// moving by drag, hot tracking and fixed-cell clicks, and the wheel.
#include "Clock.h"
#include "GridFixture.h"
#include "VclGraphics.h"

namespace {

// Feeds keys, clicks, drags and wheel turns to a grid and checks the current cell, the selection
// and the grid's state afterwards. Mid and At turn cells and client points into the screen points
// that the simulated mouse takes; they use the layout of the moment, so they are called after
// scrolling or resizing. Keys go to the focused window, which is the grid after NewGrid. Drags are
// checked between press and release as well, since the grid's state then tells what kind of drag
// has begun.
class NavigationTest : public GridTest {
 protected:
  // The client point of a cell's middle, on the screen.
  TPoint Mid(TTestGrid* G, int ACol, int ARow) {
    TRect r = G->CellRect(ACol, ARow);
    return G->ClientToScreen(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  }
  TPoint At(TTestGrid* G, int X, int Y) { return G->ClientToScreen(TPoint{X, Y}); }
  void Key(uint16_t AKey, TShiftState AShift = 0) {
    ZvSimulateKey(AKey, AShift);
    ZvPump();
  }
};

TEST_F(NavigationTest, WithRowSelectLeftAndRightMoveRows) {
  TTestGrid* g = NewGrid(400, 200);
  g->SetOptions(g->Options() + TGridOptions{goRowSelect});
  g->SetRow(2);
  Key(VK_RIGHT);
  EXPECT_EQ(g->Row(), 3);
  Key(VK_LEFT);
  EXPECT_EQ(g->Row(), 2);
  g->SetRightToLeft(true);
  // Keys go to the focused window, so the focus is taken again after the switch. From here Right
  // moves a row up, from 2 to 1.
  g->SetFocus();
  Key(VK_RIGHT);
  EXPECT_EQ(g->Row(), 1);
}

// Every cell filled whole in a colour of its own.
class TColouredGrid : public TTestGrid {
 public:
  using TTestGrid::TTestGrid;
  // The column sets red and the row sets green, so a pixel tells its cell: (3, 2) is RGB(120, 60,
  // 200).
  static TColor ColourOf(int ACol, int ARow) { return RGB(40 * ACol, 30 * ARow, 200); }
  // Does not call the inherited drawing, so no text covers the fill and nothing is added to
  // Painted.
  void DrawCell(int C, int R, const TRect& Rc, TGridDrawState) override {
    GridCanvas()->Brush.SetColor(ColourOf(C, R));
    GridCanvas()->FillRect(Rc);
  }
};

TEST_F(NavigationTest, RightToLeftAClickOnAPaintedCellSelectsThatCell) {
  auto* g = new TColouredGrid(fForm.get());
  g->SetParent(fForm.get());
  g->SetBorderStyle(TFormBorderStyle::bsNone);
  g->SetBounds(0, 0, 400, 200);
  // More than fit: both bars, the vertical one at the left.
  g->SetColCount(8);
  g->SetRowCount(12);
  g->SetRightToLeft(true);
  g->SetFocus();
  ZvPump();
  TZvCanvas shown(g->Width(), g->Height());
  PaintInto(g, shown);
  // Where each cell's colour shows: its painted columns.
  auto painted = [&](int C, int R) {
    // Starts inside out, so the first matching pixel sets both ends. A colour that is not found
    // leaves Left above Right, which the ASSERT_LT below catches.
    TRect box = Rect(g->Width(), 0, -1, 0);
    for (int y = 0; y < g->ClientHeight(); ++y)
      for (int x = 0; x < g->ClientWidth(); ++x)
        if (shown.GetPixel(x, y) == TColouredGrid::ColourOf(C, R))
          box = Rect(std::min<int>(box.Left, x), y, std::max<int>(box.Right, x), y);
    return box;  // Left and Right: the outermost pixels; Top: a row of them
  };
  // The first column at the right end, the fixed column beside the edge.
  EXPECT_GT(painted(1, 1).Left, painted(2, 1).Right);
  EXPECT_GT(painted(0, 1).Left, painted(1, 1).Right);
  for (auto [c, r] : {std::pair{1, 1}, {3, 2}, {4, 4}}) {
    const TRect box = painted(c, r);
    ASSERT_LT(box.Left, box.Right) << c << "," << r;
    // The cell's outermost pixels, and the line before its left end, which
    // belongs to it as the line after its right end does left to right.
    for (int x : {box.Left, box.Right, box.Left - 1}) {
      // Cell (2, 3) is none of the three targets, so a click that does nothing cannot pass.
      g->SetCol(2), g->SetRow(3);
      TPoint p = At(g, x, box.Top);
      ZvSimulateClick(p.X, p.Y);
      EXPECT_EQ((TGridCoord{g->Col(), g->Row()}), (TGridCoord{c, r})) << "pixel " << x << " of " << c << "," << r;
    }
  }
}

TEST_F(NavigationTest, ARowSelectClickMakesTheLeftColumnCurrentAndSelectsTheRow) {
  TTestGrid* g = NewGrid(300, 200);
  g->SetColCount(10);
  g->SetOptions(g->Options() + TGridOptions{goRowSelect});
  g->SetLeftCol(3);
  // Taken after the scroll: column 5 is now the third scrollable column in view.
  TPoint p = Mid(g, 5, 2);
  ZvSimulateClick(p.X, p.Y);
  // Not the clicked column 5 but the leftmost one in view; the selection then runs from it to the
  // last column, 9.
  EXPECT_EQ(g->Col(), 3);
  EXPECT_EQ(g->Row(), 2);
  EXPECT_EQ(g->Selection(), GridRect(3, 2, 9, 2));
}

TEST_F(NavigationTest, TabWrapsOverTabStopsAndStaysWithoutAny) {
  TTestGrid* g = NewGrid(400, 200);
  g->SetOptions(g->Options() + TGridOptions{goTabs});
  // The last cell of the grid, so Tab has to wrap to the first scrollable one.
  g->MoveColRow(4, 4, true, true);
  Key(VK_TAB);
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(g->Row(), 1);
  g->SetTabStops(2, false);
  Key(VK_TAB);
  EXPECT_EQ(g->Col(), 3);  // column 2 is passed over
  uint16_t tab = VK_TAB;
  // Shift+Tab goes back from 3 to 1, passing over column 2 in this direction too.
  g->KeyDown(tab, 1);
  EXPECT_EQ(g->Col(), 1);
  // With no stop anywhere the search for the next one must still end, and the current cell stays.
  for (int c = 0; c < 5; ++c) g->SetTabStops(c, false);
  Key(VK_TAB);
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(g->Row(), 1);
}

TEST_F(NavigationTest, KeysMoveTheCurrentCellWithinTheScrollableCells) {
  TTestGrid* g = NewGrid(400, 200);
  g->SetColCount(8);
  g->SetRowCount(30);
  const struct {
    uint16_t Key;
    TShiftState Shift;
    TGridCoord Expected;
  } cases[] = {
      {VK_END, 0, {7, 1}},  {VK_HOME, 0, {1, 1}}, {VK_UP, 0, {1, 1}},  {VK_DOWN, 0, {1, 2}},
      {VK_NEXT, 0, {1, 8}}, {VK_END, 4, {7, 29}}, {VK_HOME, 4, {1, 1}}, {VK_LEFT, 0, {1, 1}},
  };
  // The cases form one path, each starting where the last one ended. Up at row 1 stays put because
  // row 0 is fixed, and Page Down goes from row 2 to row 8, a page of six rows.
  for (auto& c : cases) {
    Key(c.Key, c.Shift);
    EXPECT_EQ((TGridCoord{g->Col(), g->Row()}), c.Expected) << c.Key << " " << int(c.Shift);
  }
  Key(VK_END, 4);
  EXPECT_GT(g->TopRow(), 1);  // scrolled into view
}

TEST_F(NavigationTest, ShiftExtendsTheSelectionFromTheAnchor) {
  TTestGrid* g = NewGrid(400, 200);
  // Shift state 1 is Shift. The anchor stays at (1, 1) while the current cell moves to (2, 2).
  Key(VK_DOWN, 1);
  Key(VK_RIGHT, 1);
  EXPECT_EQ(g->Selection(), GridRect(1, 1, 2, 2));
  // Without Shift the range collapses to the new current cell, one to the right of (2, 2).
  Key(VK_RIGHT);
  EXPECT_EQ(g->Selection(), GridRect(3, 2, 3, 2));
}

TEST_F(NavigationTest, ASelectionChangeRepaintsOnlyWhatChanged) {
  TTestGrid* g = NewGrid(400, 200);
  g->SetSelection(GridRect(1, 1, 2, 2));
  // Clears the update area left by the first selection, so only the second change can show in it.
  g->Update();
  g->SetSelection(GridRect(1, 1, 3, 2));
  TRect r;
  ASSERT_TRUE(GetUpdateRect(g->Handle(), r));
  // The new column of the range (with its lines); nothing of the old one.
  EXPECT_EQ(r, Rect(195, 25, 260, 75));
}

TEST_F(NavigationTest, ASizingDragSetsTheWidthOnlyAboveOnePixel) {
  TManualClock clock;
  TTestGrid* g = NewGrid(400, 200);
  g->SetOptions(g->Options() + TGridOptions{goColSizing});
  TPoint line = At(g, 129, 10);  // the line after column 1
  ZvSimulateMouseDown(mbLeft, line.X, line.Y);
  EXPECT_EQ(g->GridState(), gsColSizing);
  // Column 1 starts at 65 and the line is dragged from 129 to 66, which would leave a width of 1,
  // so the old 64 is kept.
  ZvSimulateMouseMove(line.X - 63, line.Y, ssLeft);
  ZvSimulateMouseUp(mbLeft, line.X - 63, line.Y);
  EXPECT_EQ(g->GetColWidths(1), 64);
  EXPECT_EQ(g->GridState(), gsNormal);
  clock.Advance(2000);  // no double click
  ZvSimulateMouseDown(mbLeft, line.X, line.Y);
  ZvSimulateMouseMove(line.X - 30, line.Y, ssLeft);
  ZvSimulateMouseUp(mbLeft, line.X - 30, line.Y);
  // Dragged to 99, the line leaves 99 - 65 = 34.
  EXPECT_EQ(g->GetColWidths(1), 34);
}

TEST_F(NavigationTest, AWideLineHasASevenPixelSizingZoneStartingTwoBefore) {
  TTestGrid* g = NewGrid(400, 200);
  g->SetOptions(g->Options() + TGridOptions{goColSizing});
  g->SetGridLineWidth(3);
  // The fixed column takes 64 + 3 = 67, so the line after column 1 starts at 131 and its zone runs
  // from 129 to 135.
  const int line = 67 + 64;  // fixed column with its line, then column 1
  const struct {
    int X;
    bool Sizing;
  } cases[] = {{line - 3, false}, {line - 2, true}, {line, true}, {line + 4, true}, {line + 6, false}};
  for (auto& c : cases) {
    TGridDrawInfo info = g->Info();
    TGridState state;
    int index = 0, pos = 0, ofs = 0;
    g->ComputeSizingState(c.X, 5, state, index, pos, ofs, info);
    EXPECT_EQ(state == gsColSizing, c.Sizing) << c.X;
    if (c.Sizing) {
      // Wherever in the zone the mouse is, the result names the column before the line and the
      // line's own start.
      EXPECT_EQ(index, 1);
      EXPECT_EQ(pos, line);
    }
  }
}

TEST_F(NavigationTest, TheWheelScrollsTheTopRowWhenThereIsNoCurrentCell) {
  TTestGrid* g = NewGrid(300, 100);
  g->SetRowCount(20);
  // A selection of -1 leaves the grid with no current cell, so the wheel can only move the view.
  g->SetSelection(GridRect(-1, -1, -1, -1));
  TPoint p = Mid(g, 1, 1);
  ZvSimulateMouseWheel(-1, p.X, p.Y);
  ZvPump();
  EXPECT_EQ(g->TopRow(), 2);
  EXPECT_EQ(g->Row(), -1);
  // Now there is a current cell, and the same turn of the wheel moves it from row 1 to row 2.
  g->MoveColRow(1, 1, true, true);
  ZvSimulateMouseWheel(-1, p.X, p.Y);
  ZvPump();
  EXPECT_EQ(g->Row(), 2);
}

TEST_F(NavigationTest, DraggingATitleMovesTheColumnOnce) {
  TTestGrid* g = NewGrid(400, 200);
  g->SetOptions(g->Options() + TGridOptions{goColMoving});
  g->SetCells(1, 1, u"one");
  g->SetCells(3, 1, u"three");
  // The drop point lies in a data row: only its column counts for the move.
  TPoint from = Mid(g, 1, 0), to = Mid(g, 3, 1);
  ZvSimulateMouseDown(mbLeft, from.X, from.Y);
  EXPECT_EQ(g->GridState(), gsColMoving);
  ZvSimulateMouseMove(to.X, to.Y, ssLeft);
  ZvSimulateMouseUp(mbLeft, to.X, to.Y);
  // One drag gives one ColumnMoved call, with no extra calls for the columns passed on the way.
  ASSERT_EQ(g->Moved.size(), 1u);
  EXPECT_EQ(g->Moved[0], std::make_pair(1, 3));
  // The cells travel with their columns: the order is now 0, 2, 3, 1, 4, so "three" ends up in
  // column 2.
  EXPECT_EQ(g->Cells(3, 1), u"one");
  EXPECT_EQ(g->Cells(2, 1), u"three");
  EXPECT_EQ(g->GridState(), gsNormal);
}

TEST_F(NavigationTest, AFixedCellIsHotUnderTheMouseAndReportsItsClick) {
  TTestGrid* g = NewGrid(400, 200);
  g->SetOptions(g->Options() + TGridOptions{goFixedRowClick, goFixedHotTrack});
  std::vector<std::pair<int, int>> clicks;
  // Only the release is expected to report the click; the press marks the cell as pressed.
  g->OnFixedCellClick = [&](TObject*, int C, int R) { clicks.emplace_back(C, R); };
  TPoint p = Mid(g, 2, 0);
  ZvSimulateMouseMove(p.X, p.Y);
  EXPECT_EQ(g->HotTrackCell().Rect, GridRect(2, 0, 2, 0));
  ZvSimulateMouseDown(mbLeft, p.X, p.Y);
  EXPECT_TRUE(g->HotTrackCell().Pressed);
  ZvSimulateMouseUp(mbLeft, p.X, p.Y);
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{2, 0}}));
  EXPECT_FALSE(g->HotTrackCell().Pressed);
  TPoint q = Mid(g, 2, 2);
  // Moving on to a data cell clears the hot cell, since only fixed cells are tracked here.
  ZvSimulateMouseMove(q.X, q.Y);
  EXPECT_EQ(g->HotTrackCell().Rect, GridRect(-1, -1, -1, -1));
}

TEST_F(NavigationTest, SelectingByMouseRunsTheTimerAndCancelEndsIt) {
  TTestGrid* g = NewGrid(400, 200);
  TPoint a = Mid(g, 1, 1), b = Mid(g, 3, 2);
  ZvSimulateMouseDown(mbLeft, a.X, a.Y);
  EXPECT_EQ(g->GridState(), gsSelecting);
  ZvSimulateMouseMove(b.X, b.Y, ssLeft);
  EXPECT_EQ(g->Selection(), GridRect(1, 1, 3, 2));
  // Ends the selecting state although the button was never released.
  g->Perform(WM_CANCELMODE);
  EXPECT_EQ(g->GridState(), gsNormal);
}

}  // namespace

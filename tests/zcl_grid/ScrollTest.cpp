// Scrolling: pixel scrolling by the cells' extents, repainting a jump, the
// scroll-bar codes on the 0..127 scale, the single-column pixel mode and
// the ranges after an update bracket.
#include "GridFixture.h"

namespace {

class ScrollTest : public GridTest {
 protected:
  // Reduces each logged ScrollWindowEx line to its distances. The name is 14 characters long, so
  // the search from index 15 skips the space after it and finds the one after the first argument;
  // what follows is "dx dy", as in "-65 0".
  std::vector<std::string> Scrolls() {
    std::vector<std::string> r;
    for (auto& l : ZvWindowManagerLog())
      if (l.rfind("ScrollWindowEx", 0) == 0) r.push_back(l.substr(l.find(' ', 15) + 1));
    return r;
  }
  // Sends the message as a scroll bar would: the code in the low word of wParam, the thumb
  // position in the high word.
  void Bar(TTestGrid* G, UINT AMsg, int ACode, int APos = 0) {
    G->Perform(AMsg, static_cast<WPARAM>(ACode) | (static_cast<WPARAM>(APos) << 16), 0);
  }
};

TEST_F(ScrollTest, OneColumnToTheRightMovesTheContentsByItsWidthAndLine) {
  TTestGrid* g = NewGrid(300, 200);
  g->SetColCount(10);
  g->Update();
  // Update has already painted what the setup made dirty, and the cleared log leaves only the
  // scroll of the next step.
  ZvClearWindowManagerLog();
  g->SetLeftCol(2);
  ASSERT_FALSE(Scrolls().empty());
  // 64 pixels of column and 1 of line; below, two rows of 24 + 1 give the 50.
  EXPECT_EQ(Scrolls()[0], "-65 0");
  ZvClearWindowManagerLog();
  g->SetTopRow(3);
  g->SetRowCount(20);
  EXPECT_EQ(Scrolls()[0], "0 -50");
}

TEST_F(ScrollTest, AJumpPastTheVisibleAreaRepaintsEverything) {
  TTestGrid* g = NewGrid(300, 100);
  g->SetRowCount(30);
  g->Update();
  ZvClearWindowManagerLog();
  // From row 1 to row 20 is 19 x 25 = 475 pixels, far more than the 100 of the control, so no
  // painted pixel could be reused.
  g->SetTopRow(20);
  EXPECT_TRUE(Scrolls().empty());
  TRect r;
  ASSERT_TRUE(GetUpdateRect(g->Handle(), r));
  EXPECT_EQ(r, Rect(0, 0, 300, 100));
}

TEST_F(ScrollTest, TheThumbScrollsOnTheFixedScaleAndTracksOnlyWhenAsked) {
  TTestGrid* g = NewGrid(300, 100);
  g->SetRowCount(30);
  Bar(g, WM_VSCROLL, SB_THUMBTRACK, 64);
  EXPECT_EQ(g->TopRow(), 1);  // no thumb tracking: nothing until the release
  // 127 is the end of the scale whatever the row count, so it must land on the last possible top
  // row, not on row 127.
  Bar(g, WM_VSCROLL, SB_THUMBPOSITION, 127);
  TGridCoord max = g->ComputeMaxTopLeft({4, 29}, g->Info());
  EXPECT_EQ(g->TopRow(), max.Y);
  EXPECT_EQ(GetScrollPos(g->Handle(), SB_VERT), 127);
  // Back to the start first, or the tracking step below would find the grid already at the maximum
  // and prove nothing.
  Bar(g, WM_VSCROLL, SB_THUMBPOSITION, 0);
  EXPECT_EQ(g->TopRow(), g->FixedRows());
  g->SetOptions(g->Options() + TGridOptions{goThumbTracking});
  Bar(g, WM_VSCROLL, SB_THUMBTRACK, 127);
  EXPECT_EQ(g->TopRow(), max.Y);
  Bar(g, WM_VSCROLL, SB_TOP);
  Bar(g, WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(g->TopRow(), 3);
  Bar(g, WM_VSCROLL, SB_LINEUP);
  EXPECT_EQ(g->TopRow(), 2);
}

TEST_F(ScrollTest, ColumnsWithoutWidthAreSkippedByALineStep) {
  TTestGrid* g = NewGrid(300, 100);
  g->SetColCount(10);
  g->SetColWidths(2, 0);
  g->SetColWidths(3, -1);
  // Starting at column 1, the step passes column 2 (width 0) and column 3 (hidden, -1) and stops
  // at 4.
  Bar(g, WM_HSCROLL, SB_LINEDOWN);
  EXPECT_EQ(g->LeftCol(), 4);
}

TEST_F(ScrollTest, ASingleWideColumnScrollsByPixels) {
  TTestGrid* g = NewGrid(300, 100);
  g->SetFixedCols(0);
  g->SetColCount(1);
  g->SetColWidths(0, 500);
  int lo = -1, hi = -1;
  GetScrollRange(g->Handle(), SB_HORZ, lo, hi);
  EXPECT_EQ(lo, 0);
  // The part that doesn't fit: 500 pixels of column less 300 of grid.
  EXPECT_EQ(hi, 200);
  Bar(g, WM_HSCROLL, SB_LINEDOWN);
  EXPECT_EQ(g->ColOffset(), 7);  // the width of "0"
  Bar(g, WM_HSCROLL, SB_BOTTOM);
  EXPECT_EQ(g->ColOffset(), 200);
  // Already at the end, so the offset must stay clamped at 200.
  Bar(g, WM_HSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(g->ColOffset(), 200);
}

TEST_F(ScrollTest, TheEndOfAnUpdatePullsALeftColumnPastTheMaximumBack) {
  TTestGrid* g = NewGrid(300, 100);
  g->SetColCount(10);
  g->BeginUpdate();
  g->SetLeftCol(9);
  int lo = 0, hi = 0;
  GetScrollRange(g->Handle(), SB_HORZ, lo, hi);
  EXPECT_EQ(hi, 127);
  // Inside the bracket the requested column stands, even though it is past the maximum.
  EXPECT_EQ(g->LeftCol(), 9);
  g->EndUpdate();
  TGridCoord max = g->ComputeMaxTopLeft({9, 4}, g->Info());
  EXPECT_EQ(g->LeftCol(), max.X);
  // Beside the fixed column only three columns of 65 pixels fit, so the last page starts before
  // column 9.
  EXPECT_LT(max.X, 9);
}

TEST_F(ScrollTest, ACellBelowTheVisibleRowsIsScrolledIntoView) {
  TTestGrid* g = NewGrid(300, 100);
  g->SetRowCount(30);
  g->Row();
  g->SetRow(10);
  EXPECT_LE(g->TopRow(), 10);
  // The last fully visible row must be at or past row 10; together with the check above this puts
  // the row inside the view.
  EXPECT_GE(g->TopRow() + g->VisibleRowCount() - 1, 10);
  g->SetRow(1);
  EXPECT_EQ(g->TopRow(), 1);
}

}  // namespace

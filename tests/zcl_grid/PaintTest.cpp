// What the grid paints, as recorded: the lines of the four blocks, the
// colours of the styles, the fixed cells of the themed look, the sort
// marker and hidden columns.
#include "GridFixture.h"
#include "TestStyle.h"

namespace {

class PaintTest : public GridTest {
 protected:
  std::vector<std::string> Lines(const std::vector<std::string>& ACalls) {
    std::vector<std::string> r;
    for (auto& c : ACalls)
      if (c.rfind("PolyPolyline", 0) == 0) r.push_back(c);
    return r;
  }
  bool Has(const std::vector<std::string>& ACalls, const std::string& ALine) {
    return std::find(ACalls.begin(), ACalls.end(), ALine) != ACalls.end();
  }
};

TEST_F(PaintTest, EachLineBlockDrawsEachAxisInOnePolyPolyline) {
  TTestGrid* g = NewGrid();
  auto lines = Lines(PaintCalls(g));
  // Four blocks, both axes each: eight calls and no single strokes.
  EXPECT_EQ(lines.size(), 8u);
  // The data block of a 320 x 120 grid: three full columns and rows.
  EXPECT_EQ(lines[4], "PolyPolyline 3 pen #C0C0C0 w1");
}

TEST_F(PaintTest, WithoutLineOptionsOrLineWidthNoLinesAreDrawn) {
  TTestGrid* g = NewGrid();
  g->SetOptions(g->Options() - TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine});
  EXPECT_TRUE(Lines(PaintCalls(g)).empty());
  g->SetOptions(kDefaultGridOptions);
  g->SetGridLineWidth(0);
  EXPECT_TRUE(Lines(PaintCalls(g)).empty());
}

TEST_F(PaintTest, UnderACustomStyleNoVerticalLinesAreDrawnAndCellsTouch) {
  TTestStyle style;
  TStyleManager::SetStyle(&style);
  TTestGrid* g = NewGrid();
  g->CustomDrawing = true;
  ASSERT_TRUE(g->Options().Contains(goVertLine));
  auto lines = Lines(PaintCalls(g));
  EXPECT_EQ(lines.size(), 4u);  // the horizontal lines of the four blocks
  EXPECT_EQ(g->CellRect(2, 1).Left, g->CellRect(1, 1).Right);
  TStyleManager::SetStyle(nullptr);
}

TEST_F(PaintTest, ThemedFixedCellsBelowTheTitlesAreFlatAcrossTheFixedColumns) {
  TStyleManager::SetSystemStyleEnabled(true);
  TTestGrid* g = NewGrid(400, 200);
  g->SetFixedCols(2);
  auto calls = PaintCalls(g);
  // Cell (0, 3) spans both fixed columns (64 + 64), grown a pixel up and down.
  EXPECT_TRUE(Has(calls, "FillRect 0,74,128,100 #F0F0F0"));
  // Cell (1, 3) covers its own width and one pixel more.
  EXPECT_TRUE(Has(calls, "FillRect 65,74,130,100 #F0F0F0"));
}

TEST_F(PaintTest, ASortedTitleCellLooksPressedWithoutTheMouse) {
  TStyleManager::SetSystemStyleEnabled(true);
  TTestGrid* g = NewGrid();
  g->TitleSort = TZvSortState{sstZvDown};
  ZvClearStyleDrawLog();
  PaintCalls(g);
  int pressed = 0;
  for (auto& l : ZvStyleDrawLog()) pressed += l.find("Header 1 3 0,") != std::string::npos;
  EXPECT_GE(pressed, 1);
  g->TitleSort = TZvSortState{sstZvNone};
  ZvClearStyleDrawLog();
  PaintCalls(g);
  for (auto& l : ZvStyleDrawLog()) EXPECT_EQ(l.find("Header 1 3"), std::string::npos) << l;
}

TEST_F(PaintTest, TheFocusRectangleComesFromTheStyleWhereItGivesOne) {
  TTestStyle plain;
  TTestFocusStyle framing;
  struct {
    TCustomStyleServices* Style;
    bool RightToLeft;
    bool Framed;
  } cases[] = {{&plain, false, false}, {&framing, false, true}, {&framing, true, true}};
  for (auto& t : cases) {
    SCOPED_TRACE(std::string(U8(t.Style->Name())) + (t.RightToLeft ? " right to left" : ""));
    TStyleManager::SetStyle(t.Style);
    TTestGrid* g = NewGrid(320, 120);
    g->SetRightToLeft(t.RightToLeft);
    g->SetFocus();
    ZvPump();
    ZvClearStyleDrawLog();
    TZvCanvas shown(g->Width(), g->Height());
    PaintInto(g, shown);
    int drawn = 0;
    for (auto& l : ZvStyleDrawLog()) drawn += l.rfind("DrawFocusRect", 0) == 0;
    EXPECT_EQ(drawn, t.Framed ? 1 : 0);
    // The focused cell's both sides, where the cell shows.
    const TRect cell = g->CellRect(g->Col(), g->Row());
    const int y = (cell.Top + cell.Bottom) / 2;
    EXPECT_EQ(shown.GetPixel(cell.Left, y) == clRed && shown.GetPixel(cell.Right - 1, y) == clRed, t.Framed);
    delete g;
  }
  TStyleManager::SetStyle(nullptr);
}

TEST_F(PaintTest, ClassicLinesTurnGrayOnASilverGrid) {
  TTestGrid* g = NewGrid();
  g->SetColor(clSilver);
  auto lines = Lines(PaintCalls(g));
  EXPECT_GE(CountStarting(lines, "PolyPolyline 3 pen #808080"), 1);
  g->SetColor(clWindow);
  lines = Lines(PaintCalls(g));
  EXPECT_GE(CountStarting(lines, "PolyPolyline 3 pen #C0C0C0"), 1);
}

TEST_F(PaintTest, AHiddenColumnIsNeverPainted) {
  TTestGrid* g = NewGrid();
  g->SetColWidths(2, -1);
  PaintCalls(g);
  ASSERT_FALSE(g->Painted.empty());
  for (auto& p : g->Painted) EXPECT_NE(p.rfind("2,", 0), 0u) << p;
  EXPECT_NE(std::find(g->Painted.begin(), g->Painted.end(), "3,1"), g->Painted.end());
}

TEST_F(PaintTest, GradientFixedCellsFillFromTheStartToTheEndColour) {
  TTestGrid* g = NewGrid();
  g->SetDrawingStyle(gdsGradient);
  g->SetGradientStartColor(0xFFFFFF);
  g->SetGradientEndColor(0x808080);
  auto calls = PaintCalls(g);
  // Styles off: the colours as set; fixed cells grow by nothing (lines on).
  EXPECT_TRUE(Has(calls, "GradientV 65,0,129,24 #FFFFFF #808080"));
  TStyleManager::SetSystemStyleEnabled(true);
  calls = PaintCalls(g);
  EXPECT_EQ(CountStarting(calls, "GradientV 65,0,129,24 #FFFFFF #808080"), 0);  // the element's colours
  EXPECT_GE(CountStarting(calls, "GradientV 65,0,129,24"), 1);
}

TEST_F(PaintTest, OnlyCellsInsideTheClipArePainted) {
  TTestGrid* g = NewGrid();
  TZvRecordingCanvas c(g->Width(), g->Height());
  ZvSetPaintTarget(&c, g->ClientToScreen(TPoint{0, 0}));
  g->Update();
  g->Painted.clear();
  g->InvalidateCell(2, 2);
  g->Update();
  ZvSetPaintTarget(nullptr);
  EXPECT_EQ(g->Painted, (std::vector<std::string>{"2,2"}));
}

}  // namespace

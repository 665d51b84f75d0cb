// The multi-line grid's painting, read from the draw log of the window's
// canvas and of the row images (made recording here): what is copied from
// the row cache, what is rendered again, the gap glyphs, the area below
// the rows, and the drawing of data and header cells.
#include <algorithm>
#include <map>

#include "MultiGridSupport.h"

namespace {

class Painting : public MultiGridTest {
 protected:
  void SetUp() override {
    MultiGridTest::SetUp();
    TZvActiveRows::SetRecordingImages(true);
  }
  void TearDown() override {
    TZvActiveRows::SetRecordingImages(false);
    MultiGridTest::TearDown();
  }
  // A grid of five records with a name and an amount column.
  TTestMultiGrid* Grid() {
    TTestMultiGrid* g = NewGrid(5);
    fName = AddColumn(g, u"Name", u"Name", 100);
    fAmount = AddColumn(g, u"Amount", u"Amount", 80, 0, 0, 1);
    // Counts the data cells drawn, by record row.
    g->OnGetBackgroundCellColor = [this](TObject*, TZvMultiGridCustomColumn*, int AIndex, bool, bool, TColor&) {
      ++fRendered[AIndex];
    };
    return g;
  }
  static std::vector<std::string> Calls(TZvCanvas* AImage) {
    auto* rec = dynamic_cast<TZvRecordingCanvas*>(AImage);
    return rec ? rec->Calls : std::vector<std::string>();
  }
  static bool Has(const std::vector<std::string>& ACalls, const std::string& APart) {
    return std::any_of(ACalls.begin(), ACalls.end(), [&](const std::string& c) { return c.find(APart) != std::string::npos; });
  }
  TZvMultiGridCustomColumn *fName = nullptr, *fAmount = nullptr;
  std::map<int, int> fRendered;
};

TEST_F(Painting, TheBackgroundIsNeverErased) {
  TZvMultiGrid* g = NewGrid(2);
  EXPECT_EQ(g->Perform(WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(Painting, WithoutDataOneRowIsDrawnAndTheRestFilled) {
  for (const char* mode : {"off", "custom"}) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    TZvMultiGrid* g = NewGrid(-1);
    const std::vector<std::string> calls = PaintCalls(g);
    // The header and the one record row.
    EXPECT_EQ(CopiedTops(calls), (std::vector<int>{23, 0}));
    const int below = g->RowRect(g->DisplayRow(1)).Top;
    const TColor fill = std::string(mode) == "off" ? clWindow : Named(u"acl_InactiveRecordWithoutFocusBack");
    char expected[64];
    snprintf(expected, sizeof expected, "FillRect 0,%d,283,241 #%06X", below, ColorToRGB(fill) & 0xFFFFFF);
    EXPECT_TRUE(Has(calls, expected)) << expected;
    fForm = ZclMakeForm(420, 320, clWhite);
  }
}

TEST_F(Painting, AnUpdateInTheLeftMarginCopiesNoRowImage) {
  TZvMultiGrid* g = Grid();
  PaintCalls(g);
  const TRect left = Rect(0, 0, 30, g->ClientHeight());
  const std::vector<std::string> calls = PaintCalls(g, &left);
  // Only the header image; the gap cells are drawn on the window.
  EXPECT_EQ(CopiedTops(calls), (std::vector<int>{0}));
  TZvCanvas& c = *fCanvas;
  EXPECT_EQ(c.GetPixel(12, g->RowRect(3).Top + 4), ColorToRGB(clBtnFace));
}

TEST_F(Painting, ARecordMoveRendersOnlyTheOldAndTheNewCurrentRow) {
  TZvMultiGrid* g = Grid();
  PaintCalls(g);
  EXPECT_EQ(fRendered.size(), 5u);
  fRendered.clear();
  fTable->MoveBy(2);
  const std::vector<std::string> calls = PaintCalls(g);
  std::vector<int> rendered;
  for (auto& [row, count] : fRendered) rendered.push_back(row);
  EXPECT_EQ(rendered, (std::vector<int>{0, 2}));
  EXPECT_EQ(g->RowIndex(), 2);
  // The header shows the current record's layout at every paint.
  EXPECT_NE(std::find(CopiedTops(calls).begin(), CopiedTops(calls).end(), 0), CopiedTops(calls).end());
  // The rows that were copied without rendering came from the cache.
  EXPECT_EQ(CopiedTops(calls).size(), 6u);
}

TEST_F(Painting, WithoutTheGapTheDataStartsAtTheEdge) {
  TZvMultiGrid* g = Grid();
  TZvMultiGridOptions o = g->Options();
  o.Exclude(goGap);
  g->SetOptions(o);
  PaintCalls(g);
  EXPECT_EQ(fName->Left(), 0);
  EXPECT_TRUE(Has(Calls(g->ActiveRows()->GetRows(1)->Bitmap()), "FillRect 10,0,111,22"));
}

TEST_F(Painting, TheClassicArrowIsFiveVerticalLines) {
  TZvMultiGrid* g = Grid();
  PaintCalls(g);
  // The gap cell of the current row: x 9..21, y 22..45 with the row lines.
  TZvCanvas& c = *fCanvas;
  const TColor ink = ColorToRGB(clBtnText);
  std::vector<int> heights;
  for (int x = 13; x <= 19; ++x) {
    int n = 0;
    for (int y = 22; y < 46; ++y) n += c.GetPixel(x, y) == ink;
    heights.push_back(n);
  }
  EXPECT_EQ(heights, (std::vector<int>{0, 9, 7, 5, 3, 1, 0}));
}

TEST_F(Painting, TheCustomStyleIndicators) {
  struct TCase {
    bool Inserting, Current, Marked, Focused;
    int Image;
  } cases[] = {
      {true, true, false, true, 5},  {true, true, false, false, 7}, {true, false, true, true, -1},
      {false, false, true, true, 1}, {false, false, true, false, 3}, {false, true, true, true, 0},
      {false, true, true, false, 2}, {false, true, false, true, -1}, {false, false, false, false, -1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TZvMultiGrid::StyledIndicatorIndex(c.Inserting, c.Current, c.Marked, c.Focused), c.Image);
  // In the picture: a marked other row gets its image, a plain row none.
  SwitchMode("custom");
  TZvMultiGrid* g = Grid();
  TZvMultiGridOptions o = g->Options();
  o.Include(goMultiSelect);
  g->SetOptions(o);
  g->SelectedRows()->AddItem(fTable->Mark(3));
  PaintCalls(g);
  const std::vector<std::string> marked = Calls(g->ActiveRows()->GetRows(2)->Bitmap());
  EXPECT_TRUE(Has(marked, g->IsGridFocused() ? "ImageList 1 at" : "ImageList 3 at"));
  EXPECT_FALSE(Has(Calls(g->ActiveRows()->GetRows(3)->Bitmap()), "ImageList"));
  // The current row is plain: no image either.
  EXPECT_FALSE(Has(Calls(g->ActiveRows()->GetRows(0)->Bitmap()), "ImageList"));
}

TEST_F(Painting, TheImageColumnShowsTheRecordsImage) {
  TZvMultiGrid* g = Grid();
  auto* images = new TImageList(fForm.get());
  images->SetSize(8, 8);
  for (TColor colour : {TColor(0x2060E0), TColor(0x30A030)}) {
    TBitmap b(8, 8);
    b.Canvas().Brush.SetColor(colour);
    b.Canvas().FillRect(Rect(0, 0, 8, 8));
    images->AddMasked(b, clFuchsia);
  }
  g->SetImages(images);
  g->SetImageFieldName(u"Img");
  // The data moves right by the image width + 3.
  EXPECT_EQ(g->DataRect(1).Left, 10 + 12 + 11);
  const std::vector<std::string> calls = PaintCalls(g);
  // Img is 1, 2, 0, 1, 2: image n - 1 at the cell's right, none for 0.
  std::vector<std::string> drawn;
  for (const std::string& c : calls)
    if (c.rfind("ImageList ", 0) == 0) drawn.push_back(c.substr(0, 11));
  EXPECT_EQ(drawn, (std::vector<std::string>{"ImageList 0", "ImageList 1", "ImageList 0", "ImageList 1"}));
  EXPECT_TRUE(Has(calls, "ImageList 0 at 25,"));
}

TEST_F(Painting, DataCells) {
  TZvMultiGrid* g = Grid();
  auto* free = AddColumn(g, u"Free", u"", 60, 0, 0, 2);
  free->OnGetTextEvent = [](TZvMultiGridCustomColumn*, UnicodeString& T) { T = u"volný"; };
  auto* bad = AddColumn(g, u"Bad", u"Name", 60, 0, 0, 3);
  bad->OnGetTextEvent = [](TZvMultiGridCustomColumn*, UnicodeString&) { throw Exception(u"getter"); };
  g->OnGetCellAlignment = [this](TObject*, TZvMultiGridCustomColumn*& C, TAlignment& A, bool& AToUse) {
    if (C == fName) A = taRightJustify, AToUse = true;
  };
  PaintCalls(g);
  const std::vector<std::string> row = Calls(g->ActiveRows()->GetRows(1)->Bitmap());
  // The data area starts at 22; cells follow with a pixel of line after each.
  EXPECT_TRUE(Has(row, "'Chyba!'"));
  // A field-less column draws 2 pixels from its left (22 + 101 + 81).
  EXPECT_TRUE(Has(row, "Text 206,")) ;
  // The event's right alignment wins: the text ends a blank before the edge.
  const int w = ZvTextMetrics().TextWidth(g->Font(), u"Položka 2"), blank = ZvTextMetrics().TextWidth(g->Font(), u" ");
  EXPECT_TRUE(Has(row, "Text " + std::to_string(22 + 100 - w - blank) + ","));
  // Without the vertical-lines option the fill is a pixel wider and no cell lines are drawn.
  EXPECT_TRUE(Has(row, "FillRect 22,0,123,22"));
  EXPECT_FALSE(Has(row, "LineTo"));
  g->OnGetCellAlignment = nullptr;
}

TEST_F(Painting, TheEditedColumnsHeaderIsHighlightedOrHot) {
  for (const char* mode : {"off", "system"}) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    TTestMultiGrid* g = Grid();
    ASSERT_TRUE(g->CanEditShow());
    g->SetEditMode(true);
    g->SetSelectedColumn(fAmount);
    ZvClearStyleDrawLog();
    PaintCalls(g);
    const std::vector<std::string> header = Calls(g->ActiveRows()->HeaderBitmap());
    char hl[32];
    snprintf(hl, sizeof hl, "#%06X", ColorToRGB(clHighlight) & 0xFFFFFF);
    if (std::string(mode) == "off") {
      EXPECT_TRUE(Has(header, std::string("FillRect 123,0,204,22 ") + hl));
    } else {
      std::vector<std::string> log = ZvStyleDrawLog();
      std::string all;
      for (auto& l : log) all += l + "\n";
      // The edited column's header item hot, the other one normal.
      EXPECT_TRUE(Has(log, "DrawElement Windows Header 1 2 123,0,204,23")) << all;
      EXPECT_TRUE(Has(log, "DrawElement Windows Header 1 1 22,0,123,23")) << all;
    }
    fForm = ZclMakeForm(420, 320, clWhite);
  }
}

}  // namespace

// The sort markers: their pixel patterns, the ink colours, the vertical
// centring and one bitmap per kind.
#include <map>

#include "Canvas.h"
#include "VclGraphics.h"
#include "ZclDBGridFixture.h"

namespace {

using PainterTest = ZclDBGridTest;

constexpr TColor kPaper = clWhite;

// The inked pixels of a marker drawn at (0, 0) of a 7-pixel rectangle,
// counted per row.
std::vector<int> RowCounts(int AKind, TColor& AInk) {
  TZvDBGridPainter p;
  TZvCanvas image(7, 7, kPaper);
  TCanvas c(&image);
  p.DrawSortMarker(AKind, Rect(0, 0, 7, 7), c);
  std::vector<int> rows(7, 0);
  AInk = clNone;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      if (c.Pixel(x, y) != kPaper) {
        ++rows[static_cast<size_t>(y)];
        AInk = c.Pixel(x, y);
      }
  return rows;
}

TEST_F(PainterTest, PatternsOfTheFourMarkers) {
  TColor ink;
  EXPECT_EQ(RowCounts(smDown, ink), (std::vector<int>{0, 7, 5, 3, 1, 0, 0}));
  EXPECT_EQ(U8(Styles->NameOf(ink)), "acl_SortingColumnTitleFont");
  EXPECT_EQ(RowCounts(smUp, ink), (std::vector<int>{0, 1, 3, 5, 7, 0, 0}));
  EXPECT_EQ(U8(Styles->NameOf(ink)), "acl_SortingColumnTitleFont");
  const std::vector<int> outline = RowCounts(smNone, ink);
  int total = 0;
  for (int n : outline) total += n;
  EXPECT_EQ(total, 24);
  EXPECT_EQ(outline, (std::vector<int>{7, 2, 2, 2, 2, 2, 7}));
  EXPECT_EQ(ink, ColorToRGB(StyleServices()->GetStyleFontColor(sfHeaderSectionTextNormal)));
  EXPECT_EQ(RowCounts(smNA, ink), std::vector<int>(7, 0));
}

TEST_F(PainterTest, CentredVerticallyAndMadeOncePerKind) {
  TZvDBGridPainter p;
  TZvCanvas image(20, 40, kPaper);
  TCanvas c(&image);
  auto top = [&](const TRect& R) {
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Left + 7; ++x)
        if (c.Pixel(x, y) != kPaper) return y;
    return -1;
  };
  p.DrawSortMarker(smNone, Rect(0, 0, 10, 20), c);
  EXPECT_EQ(top(Rect(0, 0, 10, 20)), 6);
  p.DrawSortMarker(smNone, Rect(10, 25, 20, 32), c);
  EXPECT_EQ(top(Rect(10, 25, 20, 32)), 25);
  EXPECT_EQ(p.BitmapsMade(), 1);
  for (int k : {smDown, smUp, smNA, smDown, smUp, smNA}) p.DrawSortMarker(k, Rect(0, 0, 10, 20), c);
  EXPECT_EQ(p.BitmapsMade(), 4);
  // A style change drops them: the next drawing reads the colours again.
  p.Reset();
  p.DrawSortMarker(smDown, Rect(0, 0, 10, 20), c);
  EXPECT_EQ(p.BitmapsMade(), 5);
}

// A data cell's text goes out once, in the colours of the cell events: the
// grid's own cell painter writes it, the base's default text is not
// written underneath first.
TEST_F(PainterTest, EachDataCellWritesItsTextOnce) {
  TZCLDBGrid* g = NewGrid(5, 400, 200);
  g->OnGetCellParams = [](TObject*, TField* F, TFont* AFont, TColor&, bool) {
    if (F && F->FieldName() == u"Name") AFont->SetColor(clRed);
  };
  TZvRecordingCanvas canvas(g->Width(), g->Height());
  g->Invalidate();
  ZvPaintControl(g, canvas);
  std::map<std::string, int> writes;
  std::map<std::string, std::string> colours;
  // "Text <x>,<y> '<text>' font <name> <height> #<colour>"
  for (const std::string& call : canvas.Calls) {
    if (call.rfind("Text ", 0) != 0) continue;
    const size_t open = call.find('\''), close = call.find("' font ");
    const std::string text = call.substr(open + 1, close - open - 1);
    ++writes[text];
    colours[text] = call.substr(call.rfind('#') + 1);
  }
  for (int row = 1; row <= 5; ++row) {
    const std::string name = "row " + std::to_string(row), amount = std::to_string(row * 100);
    EXPECT_EQ(writes[name], 1) << name;
    EXPECT_EQ(writes[amount], 1) << amount;
    // The current row is written in the highlight's colours.
    if (row > 1) {
      EXPECT_EQ(colours[name], "0000FF") << name;
    }
  }
}

}  // namespace

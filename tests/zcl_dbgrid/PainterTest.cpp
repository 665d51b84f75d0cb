// The sort markers: their pixel patterns, the ink colours, the vertical
// centring and one bitmap per kind.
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

}  // namespace

// Drawing captions on the canvas: the accelerator marker.
// (Kept out of the window tests' program, whose pango font map outlives
// the drawing caches.)
#include <gtest/gtest.h>

#include <memory>

#include "Canvas.h"

// "&" marks an accelerator and is not drawn unless DT_NOPREFIX; "&&" draws
// one "&"; the marked character is underlined unless DT_HIDEPREFIX.
TEST(CanvasSurface, DrawTextDropsTheAcceleratorMarker) {
  auto draw = [](StringView AText, uint32_t AFlags) {
    auto c = std::make_unique<TZvCanvas>(120, 20);
    TRect r = Rect(0, 0, 120, 20);
    c->DrawText(AText, r, AFlags);
    TRect calc = Rect(0, 0, 0, 0);
    c->DrawText(AText, calc, AFlags | DT_CALCRECT);
    return std::make_pair(std::move(c), calc.Width());
  };
  // The rows that differ.
  auto differing = [](TZvCanvas& A, TZvCanvas& B) {
    std::vector<int> rows;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 120; ++x)
        if (A.GetPixel(x, y) != B.GetPixel(x, y)) {
          rows.push_back(y);
          break;
        }
    return rows;
  };
  auto same = [&](TZvCanvas& A, TZvCanvas& B) { return differing(A, B).empty(); };
  auto [marked, markedWidth] = draw(u"&Name", 0);
  auto [hidden, hiddenWidth] = draw(u"&Name", DT_HIDEPREFIX);
  auto [plain, plainWidth] = draw(u"Name", 0);
  EXPECT_EQ(markedWidth, plainWidth);
  EXPECT_EQ(hiddenWidth, plainWidth);
  EXPECT_TRUE(same(*hidden, *plain));
  // Only the underline's row, under the "N" alone.
  TSize line = plain->TextExtent(u"N");
  EXPECT_EQ(differing(*marked, *plain), std::vector<int>{ZvUnderlineOffset(line.cy)});
  EXPECT_EQ(marked->GetPixel(line.cx, ZvUnderlineOffset(line.cy)), plain->GetPixel(line.cx, ZvUnderlineOffset(line.cy)));
  auto [raw, rawWidth] = draw(u"&Name", DT_NOPREFIX);
  EXPECT_GT(rawWidth, plainWidth);
  auto [doubled, doubledWidth] = draw(u"A&&B", 0);
  auto [single, singleWidth] = draw(u"A&B", DT_NOPREFIX);
  EXPECT_EQ(doubledWidth, singleWidth);
  EXPECT_TRUE(same(*doubled, *single));
}

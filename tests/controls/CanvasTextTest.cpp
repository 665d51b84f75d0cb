// Drawing captions on the canvas: the accelerator marker.
// (Kept out of the window tests' program, whose pango font map outlives
// the drawing caches.)
#include <gtest/gtest.h>

#include <memory>

#include "Canvas.h"

// "&" marks an accelerator and is not drawn unless DT_NOPREFIX; "&&" draws
// one "&".
TEST(CanvasSurface, DrawTextDropsTheAcceleratorMarker) {
  auto draw = [](StringView AText, uint32_t AFlags) {
    auto c = std::make_unique<TZvCanvas>(120, 20);
    TRect r = Rect(0, 0, 120, 20);
    c->DrawText(AText, r, AFlags);
    TRect calc = Rect(0, 0, 0, 0);
    c->DrawText(AText, calc, AFlags | DT_CALCRECT);
    return std::make_pair(std::move(c), calc.Width());
  };
  auto same = [](TZvCanvas& A, TZvCanvas& B) {
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 120; ++x)
        if (A.GetPixel(x, y) != B.GetPixel(x, y)) return false;
    return true;
  };
  auto [marked, markedWidth] = draw(u"&Name", 0);
  auto [plain, plainWidth] = draw(u"Name", 0);
  EXPECT_EQ(markedWidth, plainWidth);
  EXPECT_TRUE(same(*marked, *plain));
  auto [raw, rawWidth] = draw(u"&Name", DT_NOPREFIX);
  EXPECT_GT(rawWidth, plainWidth);
  auto [doubled, doubledWidth] = draw(u"A&&B", 0);
  auto [single, singleWidth] = draw(u"A&B", DT_NOPREFIX);
  EXPECT_EQ(doubledWidth, singleWidth);
  EXPECT_TRUE(same(*doubled, *single));
}

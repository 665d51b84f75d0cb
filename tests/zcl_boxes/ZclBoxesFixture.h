// The component layer's pictures, speed buttons and boxes under test: the
// base controls' fixture with the registry of named image lists in place of
// the headless stand-in, started (all built-in lists loaded).
#pragma once

#include "../zcl_base/ZclBaseFixture.h"
#include "uImageListACe.h"
#include "uZCLImageList.h"

class ZclBoxesTest : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    Images = ZvImageListACe();
    ASSERT_TRUE(Images);
  }
  void TearDown() override {
    Images = nullptr;
    ZclBaseTest::TearDown();
  }
  IRef<IZvApplicationContextExtension> ImageListExtension() override { return ImagesImpl; }

  IRef<TZvImageListACe> ImagesImpl = MakeObj<TZvImageListACe>();
  // The registry's full interface (the base fixture's Images is the
  // stand-in, not registered here).
  IRef<IZvImageListACe> Images;
};

// The pixels of one image of a list, masked pixels as clNone.
inline std::vector<TColor> ZclImagePixels(TImageList& AList, int AIndex) {
  TBitmap b;
  AList.GetBitmap(AIndex, b);
  std::vector<TColor> r;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) r.push_back(b.Pixel(x, y) == clFuchsia ? clNone : b.Pixel(x, y));
  return r;
}

// The framework's image list keeping three bytes of its stored data, the
// platform's image-list and icon streams, and bitmaps turned into icons.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "uZCLBitmap.h"
#include "uZCLImageList.h"

namespace {

TBytes Written(TImageList& AList) {
  TMemoryStream s;
  AList.WriteData(s);
  return s.Bytes();
}

// A list of one 2 x 2 image: red, green, blue and a masked pixel.
void FillList(TImageList& AList) {
  AList.SetSize(2, 2);
  TBitmap b(2, 2);
  b.SetPixel(0, 0, clRed);
  b.SetPixel(1, 0, clLime);
  b.SetPixel(0, 1, clBlue);
  b.SetPixel(1, 1, clFuchsia);
  AList.AddMasked(b, clFuchsia);
}

TEST(ZclImageList, ThreeStoredBytesSurviveALoadAndASave) {
  TImageList platform(nullptr);
  FillList(platform);
  TBytes stored = Written(platform);
  ASSERT_GE(stored.size(), 19u);
  stored[6] = 1, stored[7] = 2, stored[8] = 3;
  TZCLImageList list(nullptr);
  TMemoryStream in(stored);
  list.ReadData(in);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.VariablePiece(), (TBytes{1, 2, 3}));
  EXPECT_EQ(Written(list), stored) << "saved again as it was read";

  // Short data: written as the platform writes it.
  TImageList empty(nullptr);
  TBytes shortData = Written(empty);
  ASSERT_LT(shortData.size(), 19u);
  TZCLImageList reread(nullptr);
  TMemoryStream shortIn(shortData);
  reread.ReadData(shortIn);
  EXPECT_EQ(reread.Count(), 0);
  EXPECT_TRUE(reread.VariablePiece().empty());
  EXPECT_EQ(Written(reread), Written(empty));

  // Damaged data replaces nothing.
  TBytes damaged = stored;
  damaged.pop_back();
  TMemoryStream bad(damaged);
  EXPECT_THROW(list.ReadData(bad), EReadError);
  EXPECT_EQ(list.Count(), 1);
}

TEST(ZclBitmap, ConvertingToAnIconAndBackKeepsSizeAndPixels) {
  TZvBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(3, 2);
  const uint32_t pixels[6] = {0xFF112233, 0x80445566, 0x00000000, 0xFFFFFFFF, 0xFF0000FF, 0x7F00FF00};
  for (int i = 0; i < 6; ++i) bitmap.ScanLine(i / 3)[i % 3] = pixels[i];
  TIcon icon;
  bitmap.ConvertToIcon(&icon);
  ASSERT_FALSE(icon.Empty());
  EXPECT_EQ(icon.Width(), 3);
  EXPECT_EQ(icon.Height(), 2);
  EXPECT_TRUE(icon.Image()->Mask[2]) << "the transparent pixel is masked";
  // Through an icon file and back.
  TMemoryStream file;
  icon.SaveToStream(file);
  file.SetPosition(0);
  TIcon loaded;
  loaded.LoadFromStream(file);
  TBitmap back;
  TZvBitmap::ConvertIconToBitmap(&loaded, &back);
  ASSERT_EQ(back.Width(), 3);
  ASSERT_EQ(back.Height(), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.ScanLine(i / 3)[i % 3], pixels[i]) << i;

  TZvBitmap empty;
  TIcon untouched;
  empty.ConvertToIcon(&untouched);
  EXPECT_TRUE(untouched.Empty());
  EXPECT_THROW(empty.ConvertFromIcon(&untouched), EOutOfResources);
  TMemoryStream garbage(TBytes{0, 0, 1, 0, 1, 0, 16, 16});
  EXPECT_THROW(loaded.LoadFromStream(garbage), EInvalidGraphic);
}

}  // namespace

namespace {

// The fuzz target's seeds read as what they are.
TEST(ZclBitmap, TheFuzzSeedsRead) {
  const std::string dir = OLVAR_SOURCE_DIR "/fuzz/corpus/icons/";
  for (const char* name : {"icon32.ico", "icon24.ico"}) {
    SCOPED_TRACE(name);
    TFileStream s(U16(dir + name), fmOpenRead);
    TIcon icon;
    icon.LoadFromStream(s);
    EXPECT_EQ(icon.Width(), 4);
    EXPECT_EQ(icon.Height(), 3);
  }
  TFileStream s(U16(dir + "list.bin"), fmOpenRead);
  TImageList list(nullptr);
  list.ReadData(s);
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace

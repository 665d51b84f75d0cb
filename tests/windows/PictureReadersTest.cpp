// Pictures as outside bytes: headers that claim more than their data holds
// and sizes with no positive counterpart are refused as invalid, never
// filled in, negated past the integer or decoded at the claimed size.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "GifImage.h"
#include "Metafile.h"
#include "PictureLimits.h"
#include "TestSupport.h"
#include "VclGraphics.h"

namespace {

TBytes Seed(const std::string& AName) {
  std::ifstream f(std::string(OLVAR_SOURCE_DIR) + "/fuzz/corpus/" + AName, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The format's reader over the bytes: empty when it took them, else the
// message of its refusal.
std::string Refusal(const char16_t* AFormat, const TBytes& ABytes, TBitmap* AInto = nullptr) {
  TMemoryStream s(ABytes);
  TBitmap b;
  try {
    TPicture::FindFormat(AFormat)->Load(s, AInto ? *AInto : b);
  } catch (const EInvalidGraphic& e) {
    return S8(e.Message());
  }
  return "";
}

TBytes Saved(const char16_t* AFormat, int AWidth, int AHeight) {
  TBitmap b(AWidth, AHeight);
  for (int y = 0; y < AHeight; ++y)
    for (int x = 0; x < AWidth; ++x) b.SetPixel(x, y, (x + y) % 3 ? clTeal : clYellow);
  TMemoryStream s;
  TPicture::FindFormat(AFormat)->Save(s, b);
  return TBytes(static_cast<const uint8_t*>(s.Memory()), static_cast<const uint8_t*>(s.Memory()) + s.Size());
}

}  // namespace

// A few bytes claiming 16384 x 16384 pixels: the PNG with one row of data
// and the JPEG whose data ends after its first blocks are refused, at once
// and without the claimed picture (the benchmark of the readers tells how
// fast); the pictures themselves, whole, still read.
TEST(PictureReaders, HeadersClaimingMoreThanTheirDataAreRefused) {
  struct {
    const char16_t* Format;
    std::string Seed, Refusal;
  } const cases[] = {
      {u"png", "graphics/png_huge_header", "Invalid PNG image"},
      {u"jpg", "graphics/jpeg_huge_header", "Invalid JPEG image"},
      {u"bmp", "graphics/bmp_height_int_min", "Bitmap image is not valid"},
  };
  for (const auto& c : cases) {
    const TBytes bytes = Seed(c.Seed);
    ASSERT_FALSE(bytes.empty()) << c.Seed;
    EXPECT_EQ(Refusal(c.Format, bytes), c.Refusal) << c.Seed;
  }
  // The same pictures cut short of their end.
  for (const char16_t* format : {u"png", u"jpg"}) {
    TBytes whole = Saved(format, 300, 200);
    TBitmap read;
    EXPECT_EQ(Refusal(format, whole, &read), "") << S8(format);
    EXPECT_EQ(read.Width(), 300);
    EXPECT_EQ(read.Height(), 200);
    whole.resize(whole.size() * 2 / 3);
    EXPECT_NE(Refusal(format, whole), "") << S8(format) << " cut short";
  }
}

// A BMP height of INT32_MIN is refused (top-down or not, it has no
// positive height); the metafile's bitmap record of that height draws
// nothing and the rest of the page plays.
TEST(PictureReaders, AHeightOfInt32MinIsRefusedBeforeItIsNegated) {
  TBytes bmp = Seed("graphics/bmp_height_int_min");
  ASSERT_EQ(bmp.size(), 54u);
  TMemoryStream s(bmp);
  TBitmap b;
  EXPECT_THROW(b.LoadFromStream(s), EInvalidGraphic);

  // Painted pixels of a metafile seed on a blank page.
  auto painted = [](const std::string& ASeed) {
    const TBytes emf = Seed(ASeed);
    EXPECT_FALSE(emf.empty()) << ASeed;
    TMetafile m;
    m.SetBytes(std::vector<uint8_t>(emf.begin(), emf.end()));
    TZvCanvas canvas(64, 64, clWhite), blank(64, 64, clWhite);
    TCanvas c(&canvas);
    PlayEnhMetaFile(c, m, Rect(0, 0, 64, 64));
    int n = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) n += canvas.PixelRow(y)[x] != blank.PixelRow(y)[x];
    return n;
  };
  // The same page with a bitmap of height 2 draws more: the rest played.
  const int without = painted("emf_records/bitmap_height_int_min"), with = painted("emf_records/bitmap_clip");
  EXPECT_GT(without, 0);
  EXPECT_LT(without, with);
}

// Stored and report pictures are read under the lower bound, others under
// the general one; the bound ends with its scope.
TEST(PictureReaders, StoredPicturesHaveTheLowerPixelBound) {
  EXPECT_TRUE(ZvPictureFits(16384, 16384));
  EXPECT_FALSE(ZvPictureFits(32768, 1));
  {
    const TZvPictureLimit stored(kZvStoredPictureMaxPixels);
    EXPECT_TRUE(ZvPictureFits(8192, 8192));
    EXPECT_FALSE(ZvPictureFits(8192, 8193));
    EXPECT_EQ(Refusal(u"png", Seed("graphics/png_huge_header")), "PNG image too large");
    const TZvPictureLimit wider(kZvPictureMaxPixels);  // a bound only lowers
    EXPECT_FALSE(ZvPictureFits(8192, 8193));
  }
  EXPECT_TRUE(ZvPictureFits(8192, 8193));
}

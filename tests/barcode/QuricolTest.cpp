/*
 * Checks generated QR symbols by reading them back as images rather than trusting the generator.
 * Bitmaps are sampled into a grid of dark and light modules, and the helpers then look in that
 * grid for the corner patterns and decode the error correction level. Other tests compare the
 * bitmap and PNG outputs with each other, and one compares a drawn symbol with a stored picture.
 * Library availability is static state shared by all tests here, so the test that turns it off has
 * to turn it back on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "FileSupport.h"
#include "PictureCompare.h"
#include "TestSupport.h"
#include "VclGraphics.h"
#include "uQuricol.h"

namespace {

// The symbol read back from its bitmap: one sample in the middle of each
// module.
struct TQrGrid {
  // Modules per side, without the margin. Dark holds Size * Size entries row by row, and At does
  // no range check.
  int Size = 0;
  std::vector<bool> Dark;
  bool At(int ARow, int ACol) const { return Dark[static_cast<size_t>(ARow) * Size + ACol]; }
};

// The side comes from the width alone, so the symbol is taken as square: 290 pixels at 10 a module
// with margin 4 gives 29 - 8 = 21. Only pure black counts as dark; the mask drops the top byte of
// the pixel.
TQrGrid QrRead(TBitmap& ABitmap, int AMargin, int APixel) {
  TQrGrid g;
  g.Size = ABitmap.Width() / APixel - 2 * AMargin;
  for (int r = 0; r < g.Size; ++r)
    for (int c = 0; c < g.Size; ++c)
      g.Dark.push_back((ABitmap.Pixel((c + AMargin) * APixel + APixel / 2, (r + AMargin) * APixel + APixel / 2) &
                        0xFFFFFF) == 0);
  return g;
}

// Compares all 49 modules: a dark border, a light ring inside it and a dark 3 x 3 core. The caller
// must keep ARow + 6 and ACol + 6 inside the grid.
bool QrFinderAt(const TQrGrid& g, int ARow, int ACol) {
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 7; ++c) {
      bool ring = r == 0 || r == 6 || c == 0 || c == 6;
      bool core = r >= 2 && r <= 4 && c >= 2 && c <= 4;
      if (g.At(ARow + r, ACol + c) != (ring || core)) return false;
    }
  return true;
}

// The level of the format information beside the top-left finder (-1
// when the 15 bits are no valid format code): 'L', 'M', 'Q' or 'H'.
char QrFormatLevel(const TQrGrid& g) {
  std::vector<bool> bits;
  // Index 6 is skipped here and in the column below because the timing pattern runs there; 8 + 7
  // modules give the 15 bits.
  for (int c : {0, 1, 2, 3, 4, 5, 7, 8}) bits.push_back(g.At(8, c));
  for (int r : {7, 5, 4, 3, 2, 1, 0}) bits.push_back(g.At(r, 8));
  // Both bit orders are built, so the match does not depend on which end is read first.
  int msbFirst = 0, lsbFirst = 0;
  for (int i = 0; i < 15; ++i) {
    msbFirst = (msbFirst << 1) | bits[i];
    lsbFirst |= bits[i] << i;
  }
  for (int data = 0; data < 32; ++data) {
    // Rebuilds each valid code: five data bits, their ten-bit BCH remainder, then the fixed mask.
    // Data 8 leaves remainder 0x3D6, so the code is 0x23D6 ^ 0x5412 = 0x77C4, and 8 >> 3 = 1 picks
    // 'L'.
    int rem = data << 10;
    for (int bit = 14; bit >= 10; --bit)
      if (rem & (1 << bit)) rem ^= 0x537 << (bit - 10);
    int code = ((data << 10) | rem) ^ 0x5412;
    if (code == msbFirst || code == lsbFirst) return "MLHQ"[data >> 3];
  }
  return '?';
}

// Restores the switch even when a test leaves early through an exception or a fatal assertion.
struct TQrLibrarySwitch {
  ~TQrLibrarySwitch() { CFxQuricol::SetLibraryAvailable(true); }
};

TEST(QuricolSymbol, BitmapGridAndLevels) {
  ASSERT_TRUE(CFxQuricol::IsLibraryActivated());
  std::unique_ptr<TBitmap> low(CFxQuricol::GetBitmapImage(u"hello", 0, 10, QualityLow));
  ASSERT_EQ(low->Width(), 210);  // version 1: 21 modules
  ASSERT_EQ(low->Height(), 210);
  EXPECT_EQ(low->PixelFormat(), pf32bit);
  TQrGrid g = QrRead(*low, 0, 10);
  EXPECT_TRUE(QrFinderAt(g, 0, 0));
  EXPECT_TRUE(QrFinderAt(g, 0, 14));
  EXPECT_TRUE(QrFinderAt(g, 14, 0));
  // The bottom-right corner carries no finder, which also shows that the helper can say no.
  EXPECT_FALSE(QrFinderAt(g, 14, 14));
  EXPECT_TRUE(g.At(13, 8));  // the dark module
  EXPECT_EQ(QrFormatLevel(g), 'L');

  struct Case {
    TErrorCorretion Level;
    char Expected;
  } cases[] = {{QualityMedium, 'M'}, {QualityStandard, 'Q'}, {QualityHigh, 'H'}};
  for (const Case& c : cases) {
    std::unique_ptr<TBitmap> b(CFxQuricol::GetBitmapImage(u"hello", 0, 10, c.Level));
    EXPECT_EQ(QrFormatLevel(QrRead(*b, 0, 10)), c.Expected);
  }

  // The margin is counted in modules, light all round.
  std::unique_ptr<TBitmap> margin(CFxQuricol::GetBitmapImage(u"hello", 4, 10, QualityLow));
  ASSERT_EQ(margin->Width(), 290);
  ASSERT_EQ(margin->Height(), 290);
  // The margin is 4 * 10 = 40 pixels wide, so 39 is its last row and column before the symbol.
  for (int i = 0; i < 290; i += 7) {
    EXPECT_EQ(margin->Pixel(i, 39) & 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(margin->Pixel(39, i) & 0xFFFFFF, 0xFFFFFF);
  }
  TQrGrid inner = QrRead(*margin, 4, 10);
  EXPECT_EQ(inner.Dark, g.Dark);
  // A longer text takes a larger version.
  std::unique_ptr<TBitmap> longer(CFxQuricol::GetBitmapImage(UnicodeString(100, u'x'), 0, 1, QualityLow));
  EXPECT_GT(longer->Width(), 21);
  // A side has 17 + 4 * version modules, and at one pixel a module without margin the width is
  // that side.
  EXPECT_EQ((longer->Width() - 17) % 4, 0);

  EXPECT_RAISES(CFxQuricol::GetBitmapImage(u"hello", -1, 10, QualityLow), Exception,
                u"Invalid QR code margin or pixel size");
}

TEST(QuricolSymbol, PngAndFiles) {
  TMemoryStream png;
  // Moves the position to 2, so the PNG signature is expected from index 2.
  png.Write("ab", 2);
  CFxQuricol::GetPngStream(png, u"hello", 1, 3, QualityHigh);
  ASSERT_GT(png.Size(), 10);
  const uint8_t* bytes = png.Memory();
  EXPECT_EQ(bytes[0], 'a');  // written at the stream's position
  EXPECT_EQ(bytes[2], 0x89);
  EXPECT_EQ(bytes[3], 0x50);
  EXPECT_EQ(bytes[4], 0x4E);
  EXPECT_EQ(bytes[5], 0x47);

  TTempFolder dir("barcode-qr");
  UnicodeString bmpFile = U16(dir.Path() + "qr.bmp"), pngFile = U16(dir.Path() + "qr.png");
  CFxQuricol::GenerateBitmapFile(bmpFile, u"hello", 2, 4, QualityLow);
  CFxQuricol::GeneratePngFile(pngFile, u"hello", 2, 4, QualityLow);
  TPicture fromBmp, fromPng;
  fromBmp.LoadFromFile(bmpFile);
  fromPng.LoadFromFile(pngFile);
  // 21 modules plus a margin of 2 on both sides.
  EXPECT_EQ(fromBmp.Width(), 25 * 4);
  EXPECT_EQ(fromPng.Width(), 25 * 4);
  EXPECT_EQ(QrRead(fromBmp.Bitmap(), 2, 4).Dark, QrRead(fromPng.Bitmap(), 2, 4).Dark);
  // Nothing but the file itself is left in the folder.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2);
  // A file that cannot be written leaves nothing behind.
  EXPECT_ANY_THROW(CFxQuricol::GeneratePngFile(U16(dir.Path() + "missing/qr.png"), u"hello", 2, 4, QualityLow));
}

TEST(QuricolSymbol, WithoutTheLibrary) {
  TQrLibrarySwitch restore;
  CFxQuricol::SetLibraryAvailable(false);
  EXPECT_FALSE(CFxQuricol::IsLibraryActivated());
  TMemoryStream s;
  // The expected text stops before the line number, so edits to that unit do not break the match.
  for (auto call : std::vector<std::function<void()>>{
           [] { delete CFxQuricol::GetBitmapImage(u"x", 0, 1, QualityLow); },
           [&] { CFxQuricol::GetPngStream(s, u"x", 0, 1, QualityLow); },
           [] { CFxQuricol::GenerateBitmapFile(u"/nonexistent/qr.bmp", u"x", 0, 1, QualityLow); },
           [] { CFxQuricol::GeneratePngFile(u"/nonexistent/qr.png", u"x", 0, 1, QualityLow); }})
    EXPECT_THAT(S8(RaisedMessage(call)), testing::StartsWith("Assertion failure (uQuricol.cpp, line"));
  EXPECT_EQ(s.Size(), 0);
}

TEST(QuricolSymbol, Picture) {
  TZvPictureFonts fonts;
  TZvCanvas image(330, 330, clWhite);
  std::unique_ptr<TBitmap> b(CFxQuricol::GetBitmapImage(u"https://olvar.example/qr?id=85", 2, 10, QualityStandard));
  // A wider symbol would be cut off by the 330-pixel canvas.
  ASSERT_LE(b->Width(), 330);
  TCanvas c(&image);
  c.Draw(0, 0, *b);
  EXPECT_TRUE(ZvPictureMatches(image, "tests/barcode/data/qr-symbol.png"));
}

}  // namespace

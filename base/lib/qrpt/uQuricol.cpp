/*
 * Encodes a text as a QR matrix, paints it into a 32-bit bitmap and hands that out as an object, a
 * stream or a file. The public functions first assert the availability switch, then share
 * QuricolBitmap for the drawing. The file variants build the whole image in memory before touching
 * the disk, so a failed encoding leaves an existing file alone.
 */
#include "uQuricol.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SysUtils.h"
#include "VclGraphics.h"
#include "WholeFile.h"
#include "uZALZint.h"

namespace {

// Atomic because it may be switched and read from different threads; it is process-wide.
std::atomic<bool> gQuricolAvailable{true};

// Sizes beyond these would ask for bitmaps of gigabytes.
constexpr int kQuricolMaxMargin = 1000, kQuricolMaxPixel = 1000;

std::unique_ptr<TBitmap> QuricolBitmap(const UnicodeString& AText, int AMargin, int APixelSize,
                                       TErrorCorretion ALevel) {
  // Checked before encoding. At the limits the widest QR symbol, 177 modules, gives (177 + 2000) *
  // 1000 = 2177000 pixels a side, which still fits an int.
  if (AMargin < 0 || AMargin > kQuricolMaxMargin || APixelSize < 1 || APixelSize > kQuricolMaxPixel)
    throw Exception(u"Invalid QR code margin or pixel size");
  // The enum counts from 0 and the encoder's levels from 1, so QualityLow goes over as 1 and
  // QualityHigh as 4.
  TZALZintMatrix m = TZALZintSymbol::EncodeQR(AText, static_cast<int>(ALevel) + 1);
  // The margin counts on both sides: 21 modules, margin 4 and 3 pixels a module give (21 + 8) * 3
  // = 87.
  const int w = (m.Width + 2 * AMargin) * APixelSize, h = (m.Rows + 2 * AMargin) * APixelSize;
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf32bit);
  bmp->SetSize(w, h);
  // One line a module row, copied to the module's pixel rows.
  std::vector<uint32_t> line(static_cast<size_t>(w));
  for (int y = 0; y < h; y += APixelSize) {
    // Negative inside the top margin: with margin 4 and 3 pixels, y = 0 gives -4 and y = 12 gives
    // row 0. The range test below must come before m.Dark, which is asked only for real modules.
    const int row = y / APixelSize - AMargin;
    for (int x = 0; x < w; ++x) {
      const int col = x / APixelSize - AMargin;
      const bool dark = row >= 0 && row < m.Rows && col >= 0 && col < m.Width && m.Dark(row, col);
      // Both colours carry a full alpha byte, so the light area is opaque white.
      line[static_cast<size_t>(x)] = dark ? 0xFF000000u : 0xFFFFFFFFu;
    }
    for (int k = 0; k < APixelSize; ++k) std::memcpy(bmp->ScanLine(y + k), line.data(), line.size() * 4);
  }
  return bmp;
}

// The file appears whole or not at all: written beside its place, then
// renamed over it.
void QuricolWriteFile(const UnicodeString& AFileName, TMemoryStream& AData) {
  TWholeFileStream::WriteFile(AFileName, AData.Memory(), static_cast<size_t>(AData.Size()));
}

void QuricolSavePng(TStream& AStream, const TBitmap& ABitmap) {
  const TZvPictureFormat* png = TPicture::FindFormat(u"png");
  // Raised before anything is written to the stream.
  if (!png) throw EInvalidGraphic(u"Unknown picture file extension (.png)");
  png->Save(AStream, ABitmap);
}

}  // namespace

bool CFxQuricol::IsLibraryActivated() { return gQuricolAvailable.load(); }

void CFxQuricol::SetLibraryAvailable(bool AValue) { gQuricolAvailable.store(AValue); }

void CFxQuricol::GenerateBitmapFile(const UnicodeString& AFileName, const UnicodeString& AText, int AMargin,
                                    int APixelSize, TErrorCorretion ALevel) {
  ZRL_ASSERT(IsLibraryActivated());
  TMemoryStream data;
  QuricolBitmap(AText, AMargin, APixelSize, ALevel)->SaveToStream(data);
  QuricolWriteFile(AFileName, data);
}

void CFxQuricol::GeneratePngFile(const UnicodeString& AFileName, const UnicodeString& AText, int AMargin,
                                 int APixelSize, TErrorCorretion ALevel) {
  ZRL_ASSERT(IsLibraryActivated());
  TMemoryStream data;
  QuricolSavePng(data, *QuricolBitmap(AText, AMargin, APixelSize, ALevel));
  QuricolWriteFile(AFileName, data);
}

TBitmap* CFxQuricol::GetBitmapImage(const UnicodeString& AText, int AMargin, int APixelSize,
                                    TErrorCorretion ALevel) {
  ZRL_ASSERT(IsLibraryActivated());
  // Ownership leaves the smart pointer here; until then an exception frees the bitmap.
  return QuricolBitmap(AText, AMargin, APixelSize, ALevel).release();
}

void CFxQuricol::GetPngStream(TStream& AStream, const UnicodeString& AText, int AMargin, int APixelSize,
                              TErrorCorretion ALevel) {
  ZRL_ASSERT(IsLibraryActivated());
  QuricolSavePng(AStream, *QuricolBitmap(AText, AMargin, APixelSize, ALevel));
}

// QR-code symbols for the report controls: zint's QR encoding (linked, so
// nothing is loaded at run time) drawn as bitmaps and PNG images.
#pragma once

#include "Classes.h"

class TBitmap;

// The error-correction level: L, M, Q, H in this order.
enum TErrorCorretion { QualityLow, QualityMedium, QualityStandard, QualityHigh };

class CFxQuricol {
 public:
  CFxQuricol() = delete;
  // True while the encoder is at hand (zint is linked; tests switch it off).
  static bool IsLibraryActivated();
  // AMargin modules of light space around the symbol, APixelSize pixels a
  // module. Each fails "Assertion failure" without the encoder.
  static void GenerateBitmapFile(const UnicodeString& AFileName, const UnicodeString& AText, int AMargin,
                                 int APixelSize, TErrorCorretion ALevel);
  static void GeneratePngFile(const UnicodeString& AFileName, const UnicodeString& AText, int AMargin,
                              int APixelSize, TErrorCorretion ALevel);
  // A new 32-bit bitmap of the symbol; the caller owns it.
  static TBitmap* GetBitmapImage(const UnicodeString& AText, int AMargin, int APixelSize, TErrorCorretion ALevel);
  // The PNG bytes of the symbol, written at the stream's position.
  static void GetPngStream(TStream& AStream, const UnicodeString& AText, int AMargin, int APixelSize,
                           TErrorCorretion ALevel);
  // Test switch: false makes the encoder unavailable.
  static void SetLibraryAvailable(bool AValue);
};

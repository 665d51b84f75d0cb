// Barcode texts as reports give them: the first byte picks the symbology
// and the options, the rest is the text (UTF-8). Every outcome is a symbol
// or the component's, zint's or the conversion's error; never a crash, a
// read out of bounds or a hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Barcode.h"
#include "VclGraphics.h"
#include "uQuricol.h"
#include "uZALZint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize < 2 || ASize > 600) return 0;
  const uint8_t options = AData[0], geometry = AData[1];
  const UnicodeString text = U16(std::string(reinterpret_cast<const char*>(AData + 2), ASize - 2));
  TAsBarcode b(nullptr);
  b.SetTyp(static_cast<TBarcodeType>(options % 26));  // 25: the wrong type
  b.SetChecksum(options & 0x20);
  b.SetCheckSumMethod(options & 0x40 ? csmNone : csmModulo10);
  b.SetShowText(static_cast<TBarcodeOption>(geometry & 3));
  b.SetOrientation(static_cast<TOrientation>((geometry >> 2) % 5));
  b.SetAlignment(static_cast<TAlignment>((geometry >> 5) % 3));
  b.SetRatio(1 + (geometry >> 6) * 0.75);
  b.SetText(text);
  b.SetLeft(2);
  b.SetTop(20);
  b.SetWidth(60);
  b.SetHeight(40);
  try {
    UnicodeString first = b.BuildModuleString();
    // Encoding again gives the same symbol.
    if (b.BuildModuleString() != first) __builtin_trap();
    TZvRecordingCanvas target(64, 64);
    TCanvas canvas(&target);
    b.DrawBarcode(canvas);
  } catch (const Exception&) {
  }
  (void)TZALZintSymbol::GS1_128ToText(text);
  if (options & 0x80) {
    try {
      std::unique_ptr<TBitmap> qr(CFxQuricol::GetBitmapImage(text, geometry & 3, 1, static_cast<TErrorCorretion>(options & 3)));
    } catch (const Exception&) {
    }
  }
  return 0;
}

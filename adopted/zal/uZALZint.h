// The adapter over the zint barcode library: GS1-128 element widths for
// the barcode component, and QR-code module grids for the QR symbols.
#pragma once

#include <cstdint>
#include <vector>

#include "SysUtils.h"

// A symbol zint encoded as a grid of modules (true: dark), row by row.
struct TZALZintMatrix {
  int Width = 0;
  int Rows = 0;
  std::vector<uint8_t> Modules;  // Rows x Width, 1 dark
  bool Dark(int ARow, int ACol) const { return Modules[static_cast<size_t>(ARow) * Width + ACol] != 0; }
};

class TZALZintSymbol {
 public:
  TZALZintSymbol() = delete;
  // The GS1 element string (application identifiers in square brackets)
  // as the element widths of its GS1-128 row, digits "1" to "4", bar
  // first: start, FNC1, data, check character and the stop "2331112".
  // What zint rejects raises zint's own error text.
  static UnicodeString EncodeGS1_128(const UnicodeString& ABarCode);
  // The human-readable form: "[[" and "]]" stand for the brackets
  // themselves, the other brackets become parentheses.
  static UnicodeString GS1_128ToText(const UnicodeString& ABarCode);
  // The QR symbol of the text (UTF-8 bytes) at the error-correction level
  // 1 (L) to 4 (H); zint chooses version and mask.
  static TZALZintMatrix EncodeQR(const UnicodeString& AText, int ALevel);
  // zint's encoding of another symbology (zint's symbology number, text as
  // UTF-8) as the element widths of its first row, bar first; what zint
  // rejects raises zint's text. The barcode tests check the component's
  // own pattern tables against it.
  static UnicodeString EncodeWidths(int ASymbology, const UnicodeString& AText);
};

// Helpers of the barcode tests: the width-digit form of module strings
// (so the component's symbols can be read against zint's), and a barcode
// with its change count.
#pragma once

#include <string>

#include "Barcode.h"
#include "TestSupport.h"

// Width digits (alternating bar and space from a bar) in the module alphabet.
inline UnicodeString BcTestConvert(const std::string& AWidths) {
  UnicodeString r;
  for (size_t i = 0; i < AWidths.size(); ++i) r += static_cast<Char>(i % 2 == 0 ? AWidths[i] + 4 : AWidths[i] - 1);
  return r;
}

// A module string as element widths in modules ("1" narrowest) at ratio
// 2, without the leading and trailing spaces (quiet zones).
inline std::string BcTestWidths(const UnicodeString& AModules) {
  std::string r;
  for (Char c : AModules) {
    if (c >= u'0' && c <= u'3') r += static_cast<char>('1' + (c - u'0'));
    else if (c >= u'5' && c <= u'8') r += static_cast<char>('1' + (c - u'5'));
    else r += static_cast<char>('1' + (c - u'A'));
  }
  size_t first = 0;
  while (first < AModules.size() && AModules[first] <= u'3') ++first;
  size_t last = AModules.size();
  while (last > first && AModules[last - 1] <= u'3') --last;
  return r.substr(first, last - first);
}

// Narrow ("n") and wide ("w") of each element: zint draws the wide
// elements of the two-width symbologies at its own ratio.
inline std::string BcTestNarrowWide(const std::string& AWidths) {
  std::string r;
  for (char c : AWidths) r += c == '1' ? 'n' : 'w';
  return r;
}

struct TBcTestBarcode {
  TAsBarcode Barcode{nullptr};
  int Changes = 0;
  TBcTestBarcode() {
    Barcode.OnChange = TZvNotifyEvent([this](TObject*) { ++Changes; });
  }
  void Set(TBarcodeType ATyp, const UnicodeString& AText, bool ACheckSum = false) {
    Barcode.SetTyp(ATyp);
    Barcode.SetText(AText);
    Barcode.SetChecksum(ACheckSum);
  }
  UnicodeString Encode(TBarcodeType ATyp, const UnicodeString& AText, bool ACheckSum = false) {
    Set(ATyp, AText, ACheckSum);
    return Barcode.BuildModuleString();
  }
};

// Typed date and time texts through the scanner: a format and a text from
// the input, read exactly and in order; the conversions of a text alone.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "uZvDateTimeScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UnicodeString s(reinterpret_cast<const Char*>(data), size / 2);
  size_t cut = s.find(u'|');
  UnicodeString format = cut == UnicodeString::npos ? UnicodeString(u"dd.mm.yyyy hh:nn") : s.substr(0, cut);
  UnicodeString text = cut == UnicodeString::npos ? s : s.substr(cut + 1);
  for (TZvDateTimeScannerOption option : {dtsoExact, dtsoOrder}) {
    TZvDateTimeScanner scanner(format.substr(0, 64), option);
    TDateTime value = 0;
    // A value read is a finite date-time; a failed read leaves it alone.
    bool ok = scanner.Scan(text, value);
    if (!std::isfinite(value) || (!ok && value != 0)) __builtin_trap();
    TDateTime v = TZvDateTimeScanner::ConvertDateTimeFormat(text, format.substr(0, 64), option);
    if (!std::isfinite(v)) __builtin_trap();
    if (!std::isfinite(TZvDateTimeScanner::ConvertDateTime(text, option))) __builtin_trap();
  }
  return 0;
}

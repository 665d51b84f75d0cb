#include "uZALZint.h"

#include <zint.h>

#include <memory>
#include <string>

namespace {

struct TZintDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using TZintSymbolPtr = std::unique_ptr<zint_symbol, TZintDeleter>;

// ATooLong: the message of a text beyond the symbol's capacity, with the
// text's length in characters; without it zint's own text is raised.
TZintSymbolPtr ZintEncode(int ASymbology, int AOption1, const UnicodeString& AText,
                          const char16_t* ATooLong = nullptr) {
  TZintSymbolPtr s(ZBarcode_Create());
  if (!s) throw Exception(u"Out of memory");
  s->symbology = ASymbology;
  s->input_mode = UNICODE_MODE;
  if (AOption1) s->option_1 = AOption1;
  std::string bytes = StringToUTF8(AText);
  int status = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()));
  // Statuses up to 4 are warnings: the symbol stands.
  if (status == ZINT_ERROR_TOO_LONG && ATooLong)
    throw Exception(Format(ATooLong, {IntToStr(static_cast<int>(AText.size()))}));
  if (status >= ZINT_ERROR) throw Exception(UTF8ToString(s->errtxt));
  return s;
}

bool ZintModuleSet(const zint_symbol& s, int ARow, int ACol) {
  return (s.encoded_data[ARow][ACol / 8] >> (ACol % 8)) & 1;
}

// The run lengths of the first row, starting with a bar.
UnicodeString ZintRowWidths(const zint_symbol& s) {
  UnicodeString out;
  int col = 0;
  while (col < s.width) {
    bool dark = ZintModuleSet(s, 0, col);
    int run = 0;
    while (col < s.width && ZintModuleSet(s, 0, col) == dark) ++col, ++run;
    out += IntToStr(run);
  }
  return out;
}

}  // namespace

UnicodeString TZALZintSymbol::EncodeGS1_128(const UnicodeString& ABarCode) {
  return ZintRowWidths(*ZintEncode(BARCODE_GS1_128, 0, ABarCode));
}

UnicodeString TZALZintSymbol::EncodeWidths(int ASymbology, const UnicodeString& AText) {
  return ZintRowWidths(*ZintEncode(ASymbology, 0, AText));
}

UnicodeString TZALZintSymbol::GS1_128ToText(const UnicodeString& ABarCode) {
  // The doubled brackets stand aside as placeholders while the single
  // ones turn into parentheses.
  UnicodeString s = StringReplace(ABarCode, u"[[", u"\u00DB", rfReplaceAll);
  s = StringReplace(s, u"]]", u"\u00DD", rfReplaceAll);
  s = StringReplace(s, u"[", u"(", rfReplaceAll);
  s = StringReplace(s, u"]", u")", rfReplaceAll);
  s = StringReplace(s, u"\u00DB", u"[", rfReplaceAll);
  return StringReplace(s, u"\u00DD", u"]", rfReplaceAll);
}

TZALZintMatrix TZALZintSymbol::EncodeQR(const UnicodeString& AText, int ALevel) {
  // A report's value meets this message: in the user's language.
  TZintSymbolPtr s = ZintEncode(BARCODE_QRCODE, ALevel, AText, u"Text o délce %s znaků se do QR kódu nevejde.");
  TZALZintMatrix m;
  m.Width = s->width;
  m.Rows = s->rows;
  m.Modules.resize(static_cast<size_t>(m.Width) * m.Rows);
  for (int r = 0; r < m.Rows; ++r)
    for (int c = 0; c < m.Width; ++c) m.Modules[static_cast<size_t>(r) * m.Width + c] = ZintModuleSet(*s, r, c);
  return m;
}

#include "iZRLHttp.h"

#include "Encoding.h"

namespace {

int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

UnicodeString ZRLHTTPDecode(StringView Input) {
  const TBytes in = TEncoding::UTF8().GetBytes(Input);
  TBytes out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    uint8_t c = in[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c != '%') {
      out.push_back(c);
    } else if (i + 1 < in.size() && in[i + 1] == '%') {
      out.push_back('%');
      ++i;
    } else if (i + 2 >= in.size()) {
      throw EConvertError(Format(SErrorDecodingURLText, {static_cast<int>(i)}));
    } else {
      int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
      if (hi < 0 || lo < 0) {
        UnicodeString esc = TEncoding::UTF8().GetString(in, i, 3);
        throw EConvertError(Format(SInvalidURLEncodedChar, {esc, static_cast<int>(i)}));
      }
      out.push_back(static_cast<uint8_t>(hi * 16 + lo));
      i += 2;
    }
  }
  return TEncoding::UTF8().GetString(out);
}

#include "iAnsiStrings.h"

#include "Encoding.h"

TZvAnsiString ZvAnsiString(StringView s) {
  TBytes b = TEncoding::Shared(1250).GetBytes(s);
  return TZvAnsiString(b.begin(), b.end());
}

UnicodeString ZvAnsiToString(std::string_view s) {
  return TEncoding::Shared(1250).GetString(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

void iAnsiStrings_Initialize() { SetDefaultSystemCodePage(1250); }

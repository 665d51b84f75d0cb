#include "iZRLTypeCasts.h"

#include "Encoding.h"

UnicodeString ZRLTypeCast::AnsiCharToString(char C) { return AnsiToUnicode(std::string_view(&C, 1)); }
UnicodeString ZRLTypeCast::AnsiStringToString(const AnsiString& S) { return AnsiToUnicode(S); }
UnicodeString ZRLTypeCast::PAnsiCharToString(const char* P) { return P ? AnsiToUnicode(P) : UnicodeString(); }
AnsiString ZRLTypeCast::StringToAnsiString(StringView S) { return UnicodeToAnsi(S); }
AnsiString ZRLTypeCast::PWideCharToAnsiString(const Char* P) { return P ? UnicodeToAnsi(P) : AnsiString(); }
AnsiString ZRLTypeCast::WideCharToAnsiString(Char C) { return UnicodeToAnsi(StringView(&C, 1)); }
TZvAnsiString ZRLTypeCast::StringToZvAnsiString(StringView S) { return ZvAnsiString(S); }
TZvAnsiString ZRLTypeCast::PWideCharToZvAnsiString(const Char* P) { return P ? ZvAnsiString(P) : TZvAnsiString(); }
TZvAnsiString ZRLTypeCast::WideCharToZvAnsiString(Char C) { return ZvAnsiString(StringView(&C, 1)); }
UTF8String ZRLTypeCast::StringToUTF8String(StringView S) { return StringToUTF8(S); }
UnicodeString ZRLTypeCast::UTF8StringToString(const UTF8String& S) { return UTF8ToString(S); }
UnicodeString ZRLTypeCast::ShortStringToString(const ShortString& S) { return AnsiToUnicode(S.substr(0, 255)); }

ShortString ZRLTypeCast::StringToShortString(StringView S) {
  // Cut by characters, then encoded: one byte per character in the
  // single-byte default code page.
  return UnicodeToAnsi(S.substr(0, 255)).substr(0, 255);
}

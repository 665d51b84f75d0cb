// URL decoding of a text ("%XX" escapes, "+" for a blank).
#pragma once

#include "SysUtils.h"

inline constexpr const char16_t* SErrorDecodingURLText = u"Error decoding URL style (%%XX) encoded string at position %d";
inline constexpr const char16_t* SInvalidURLEncodedChar = u"Invalid URL encoded character (%s) at position %d";

// "%%" gives "%", "%" and two hexadecimal digits give that byte, "+" gives
// a blank, every other character its UTF-8 bytes; the bytes collected are
// read as UTF-8. A malformed escape raises EConvertError naming its
// position (0-based, in the UTF-8 bytes of the input).
UnicodeString ZRLHTTPDecode(StringView Input);

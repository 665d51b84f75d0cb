// Helpers on the platform's encoding class.
#pragma once

#include "Encoding.h"

struct TEncodingHelper {
  // The text encoded to the encoding's bytes and decoded back.
  static UnicodeString ConvertThrough(const TEncoding& encoding, StringView text);
  // Whether the encoding cannot hold some character of the text.
  static bool HasUnsupportedChars(const TEncoding& encoding, StringView text);
  // Unicode normalization form C.
  static UnicodeString NormalizeC(StringView text);
  // The text in normalization form C (composed) or D (decomposed); error is
  // the ICU error code, a failure when above zero (then the text is empty).
  static UnicodeString Normalize(StringView text, bool composed, int32_t& error);
};

#include "uHelperTEncoding.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

UnicodeString TEncodingHelper::ConvertThrough(const TEncoding& encoding, StringView text) {
  if (text.empty()) return {};
  return encoding.GetString(encoding.GetBytes(text));
}

bool TEncodingHelper::HasUnsupportedChars(const TEncoding& encoding, StringView text) {
  if (text.empty()) return false;
  bool replaced = false;
  TBytes b = encoding.GetBytes(text, replaced);
  return replaced || encoding.GetString(b) != text;
}

UnicodeString TEncodingHelper::NormalizeC(StringView text) {
  if (text.empty()) return {};
  UErrorCode err = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(err);
  icu::UnicodeString out;
  if (U_SUCCESS(err)) {
    icu::UnicodeString in(false, text.data(), static_cast<int32_t>(text.size()));
    out = nfc->normalize(in, err);
  }
  if (U_FAILURE(err)) throw Exception(Format(u"Chyba při normalizaci řetězce, kód: %d", {static_cast<int>(err)}));
  return UnicodeString(out.getBuffer(), static_cast<size_t>(out.length()));
}

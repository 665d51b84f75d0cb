#include "uHelperTEncoding.h"

#include <unicode/unorm2.h>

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
  int32_t err = 0;
  UnicodeString out = Normalize(text, true, err);
  if (err > 0) throw Exception(Format(u"Chyba při normalizaci řetězce, kód: %d", {static_cast<int>(err)}));
  return out;
}

// Through ICU's C interface: the module binds ICU at its first call, which
// a library's C++ classes (their tables of virtual functions are data) would
// not let it.
UnicodeString TEncodingHelper::Normalize(StringView text, bool composed, int32_t& error) {
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* form = composed ? unorm2_getNFCInstance(&err) : unorm2_getNFDInstance(&err);
  UnicodeString out;
  if (U_SUCCESS(err) && !text.empty()) {
    const auto* src = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    // A decomposition is seldom more than twice as long; a longer one is
    // measured by the first call and made by the second.
    out.resize(text.size() * 2 + 8);
    int32_t n = unorm2_normalize(form, src, length, reinterpret_cast<UChar*>(out.data()),
                                 static_cast<int32_t>(out.size()), &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
      err = U_ZERO_ERROR;
      out.resize(static_cast<size_t>(n));
      n = unorm2_normalize(form, src, length, reinterpret_cast<UChar*>(out.data()), n, &err);
    }
    out.resize(U_SUCCESS(err) ? static_cast<size_t>(n) : 0);
  }
  error = err;
  return out;
}

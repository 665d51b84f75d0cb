/*
 * Converts between characters and single bytes: values below 0x80 pass unchanged, the others go
 * through the descendant's 128-entry table. Both directions append to the output, one element for
 * each input element.
 */
#include "uCustEncodings.h"

uint8_t TZvCustomEncoding::GetUnmappedByte(Char, bool& replaced) const {
  replaced = true;
  return '?';
}

bool TZvCustomEncoding::DoGetBytes(StringView s, TBytes& out) const {
  Char table[128];
  GetCodeTable(table);
  bool replaced = false;
  size_t at = out.size();
  out.resize(at + s.size());
  for (Char c : s) {
    uint8_t b;
    if (c < 0x80) {
      b = static_cast<uint8_t>(c);
    } else {
      int i = 0;
      while (i < 128 && table[i] != c) ++i;
      // A character at table position 5 becomes byte 0x85; with repeated entries the lowest
      // position wins.
      b = i < 128 ? static_cast<uint8_t>(0x80 + i) : GetUnmappedByte(c, replaced);
    }
    out[at++] = b;
  }
  return replaced;
}

void TZvCustomEncoding::DoGetChars(const uint8_t* bytes, size_t count, UnicodeString& out) const {
  Char table[128];
  GetCodeTable(table);
  size_t at = out.size();
  out.resize(at + count);
  for (size_t i = 0; i < count; ++i) out[at + i] = bytes[i] < 0x80 ? bytes[i] : table[bytes[i] - 0x80];
}

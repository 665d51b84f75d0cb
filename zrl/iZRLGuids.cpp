#include "iZRLGuids.h"

const TGUID ZRLGuid::Null{};
const TGUID ZRLGuid::Full{0xFFFFFFFFu, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

UnicodeString ZRLGuid::Pack(const TGUID& g) {
  // The GUID's bytes in memory order as two numbers, the first byte the
  // highest: each character is the next five bits from the top, the last
  // one's two lowest bits zero. Identifiers are made by the thousand (one
  // for every payment block of an order), so the bits are not looked up a
  // byte pair at a time.
  static constexpr char16_t kAlphabet[] = u"012345ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  uint8_t b[16];
  std::memcpy(b, &g, 16);
  uint64_t hi = 0, lo = 0;
  for (int i = 0; i < 8; ++i) {
    hi = hi << 8 | b[i];
    lo = lo << 8 | b[8 + i];
  }
  UnicodeString s(26, u'0');
  Char* const out = s.data();
  for (int i = 0; i < 12; ++i) out[i] = kAlphabet[(hi >> (59 - 5 * i)) & 0x1F];
  out[12] = kAlphabet[(hi & 0xF) << 1 | lo >> 63];
  for (int i = 13; i < 25; ++i) out[i] = kAlphabet[(lo >> (123 - 5 * i)) & 0x1F];
  out[25] = kAlphabet[(lo & 7) << 2];
  return s;
}

TGUID ZRLGuid::Unpack(StringView packed) {
  if (packed.size() != 26) return Null;
  uint8_t buf[18] = {};
  for (int i = 0; i < 26; ++i) {
    const Char c = packed[i];
    const unsigned v = static_cast<unsigned>(c < 65 ? c - 48 : c - 59) & 0x1F;
    const int bit = 5 * i;
    const unsigned shifted = v << (11 - bit % 8);
    buf[bit / 8] |= static_cast<uint8_t>(shifted >> 8);
    buf[bit / 8 + 1] |= static_cast<uint8_t>(shifted & 0xFF);
  }
  TGUID g;
  std::memcpy(static_cast<void*>(&g), buf, 16);
  return g;
}

TGUID ZRLGuid::UnpackEx(StringView s) {
  if (!s.empty() && s[0] == u'{') return ToGuid(s);
  return Unpack(s);
}

UnicodeString ZRLGuid::NullPacked() { return Pack(Null); }
UnicodeString ZRLGuid::FullPacked() { return Pack(Full); }

bool ZRLGuid::IsValidGUID(StringView s) {
  if (s.size() != 38 || s[0] != u'{' || s[37] != u'}') return false;
  if (s[9] != u'-' || s[14] != u'-' || s[19] != u'-' || s[24] != u'-') return false;
  for (size_t i = 1; i < 37; ++i) {
    const Char c = s[i];
    const bool hex = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    if (!hex && c != u'-') return false;
  }
  return true;
}

bool ZRLGuid::IsValidPackedGUID(StringView s) {
  if (s.size() != 26) return false;
  for (Char c : s)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))) return false;
  return true;
}

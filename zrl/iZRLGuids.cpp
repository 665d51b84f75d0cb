#include "iZRLGuids.h"

const TGUID ZRLGuid::Null{};
const TGUID ZRLGuid::Full{0xFFFFFFFFu, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

UnicodeString ZRLGuid::Pack(const TGUID& g) {
  uint8_t buf[17];
  std::memcpy(buf, &g, 16);
  buf[16] = 0;
  UnicodeString s(26, u'0');
  for (int i = 0; i < 26; ++i) {
    const int bit = 5 * i;
    const unsigned pair = static_cast<unsigned>(buf[bit / 8]) << 8 | (bit / 8 + 1 < 17 ? buf[bit / 8 + 1] : 0);
    const unsigned v = (pair >> (11 - bit % 8)) & 0x1F;
    s[i] = static_cast<Char>(v <= 5 ? v + 48 : v + 59);
  }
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

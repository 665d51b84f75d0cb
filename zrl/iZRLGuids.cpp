#include "iZRLGuids.h"

#include <bit>
#include <cstring>
#include <utility>

const TGUID ZRLGuid::Null{};
const TGUID ZRLGuid::Full{0xFFFFFFFFu, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

namespace {
// Character I of the packed text from the two numbers: the shifts known
// when compiled, so each character is a shift, a mask and a look-up.
template <size_t I>
inline Char PackedChar(uint64_t hi, uint64_t lo) {
  static constexpr char16_t kAlphabet[] = u"012345ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if constexpr (I < 12) return kAlphabet[(hi >> (59 - 5 * I)) & 0x1F];
  else if constexpr (I == 12) return kAlphabet[(hi & 0xF) << 1 | lo >> 63];
  else if constexpr (I < 25) return kAlphabet[(lo >> (123 - 5 * I)) & 0x1F];
  else return kAlphabet[(lo & 7) << 2];
}

template <size_t... I>
inline void PackChars(uint64_t hi, uint64_t lo, Char* out, std::index_sequence<I...>) {
  ((out[I] = PackedChar<I>(hi, lo)), ...);
}

uint64_t HighFirst(const uint8_t* b) {
  uint64_t v;
  std::memcpy(&v, b, 8);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

void PackInto(const TGUID& g, Char* out) {
  // The GUID's bytes in memory order as two numbers, the first byte the
  // highest: each character is the next five bits from the top, the last
  // one's two lowest bits zero. Identifiers are made by the thousand (one
  // for every payment block of an order), so the bits are not looked up a
  // byte pair at a time.
  uint8_t b[16];
  std::memcpy(b, &g, 16);
  PackChars(HighFirst(b), HighFirst(b + 8), out, std::make_index_sequence<26>{});
}
}  // namespace

UnicodeString ZRLGuid::Pack(const TGUID& g) {
  UnicodeString s(26, u'0');
  PackInto(g, s.data());
  return s;
}

void ZRLGuid::Pack(const TGUID& g, Char (&AOut)[26]) { PackInto(g, AOut); }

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

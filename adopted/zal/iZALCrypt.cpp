/*
 * Scrambles bytes and passwords reversibly, makes random characters and computes CRC-32 checksums.
 * The scrambler keeps a 16-bit state that moves on with each scrambled byte, so Encrypt and
 * Decrypt stay in step only while both use the same constants and the same Advance. ZALPassword
 * wraps it: text to code page 1250 bytes, scrambling, four random characters as a tail, then
 * hexadecimal text.
 */
#include "iZALCrypt.h"

#include <sys/random.h>
#include <zlib.h>

#include <cerrno>
#include <limits>

#include "iZRLBuffers.h"
#include "iZRLEncodings.h"

namespace {
// The scrambler's constants: initial state, multiplier and addend.
constexpr uint16_t kScrambleStart = 0x7B3D;
constexpr uint16_t kScrambleMul = 0xA1E5;
constexpr uint16_t kScrambleAdd = 0x3C47;

inline uint16_t Advance(uint16_t s, uint8_t c) {
  // The sum wraps at 16 bits first. The product is then taken unsigned in 32 bits, because two
  // 16-bit values promoted to int could overflow it; the outer cast keeps the low 16 bits.
  return static_cast<uint16_t>((static_cast<uint32_t>(static_cast<uint16_t>(s + c)) * kScrambleMul + kScrambleAdd));
}

void FillRandom(uint8_t* p, size_t n) {
  while (n > 0) {
    // getrandom may be interrupted or give fewer bytes than asked, so the loop continues from
    // where it stopped.
    ssize_t got = ::getrandom(p, n, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EOSError(u"getrandom: " + IntToStr(errno));
    }
    p += got;
    n -= static_cast<size_t>(got);
  }
}

TBytes Ansi(const UnicodeString& s) { return ZRLEncoding::Convert(s, 1250); }
[[noreturn]] void RangeError() { throw ERangeError(u"Range check error"); }
}  // namespace

UnicodeString ZALRandomChars(int ACount) {
  UnicodeString r;
  r.reserve(ACount > 0 ? ACount : 0);
  uint8_t buf[32];
  while (static_cast<int>(r.size()) < ACount) {
    FillRandom(buf, sizeof buf);
    for (uint8_t b : buf) {
      if (b >= 252) continue;  // 252 = 7 x 36: keeps the 36 characters equally likely
      int v = b % 36;
      // Values 0 to 9 become digits and 10 to 35 letters: byte 45 gives 9 and so '9', byte 46
      // gives 10 and so 'A'.
      r += static_cast<Char>(v < 10 ? u'0' + v : u'A' + v - 10);
      if (static_cast<int>(r.size()) == ACount) break;
    }
  }
  return r;
}

TBytes ZALCrypt::Encrypt(const TBytes& AData) {
  TBytes out(AData.size() + 1);
  uint16_t s = kScrambleStart;
  auto put = [&](size_t i, uint8_t b) {
    // The state's high byte masks the data. The state then advances by the scrambled byte, which
    // Decrypt also has, so it can rebuild the same sequence.
    uint8_t c = static_cast<uint8_t>(b ^ (s >> 8));
    out[i] = c;
    s = Advance(s, c);
  };
  put(0, static_cast<uint8_t>(ZALRandomChars(1)[0]));
  for (size_t i = 0; i < AData.size(); ++i) put(i + 1, AData[i]);
  return out;
}

TBytes ZALCrypt::Decrypt(const TBytes& AData) {
  if (AData.empty()) return {};
  TBytes out(AData.size() - 1);
  uint16_t s = kScrambleStart;
  for (size_t i = 0; i < AData.size(); ++i) {
    uint8_t c = AData[i];
    // The leading random character is not stored, but its byte must still advance the state.
    if (i > 0) out[i - 1] = static_cast<uint8_t>(c ^ (s >> 8));
    s = Advance(s, c);
  }
  return out;
}

UnicodeString ZALPassword::Scramble(const UnicodeString& APassword) {
  TBytes b = ZALCrypt::Encrypt(Ansi(APassword));
  TBytes tail = Ansi(ZALRandomChars(4));
  b.insert(b.end(), tail.begin(), tail.end());
  return ZRLBuffer::BinToHex(b);
}

UnicodeString ZALPassword::Unscramble(const UnicodeString& AHexPassword) {
  TBytes b;
  ZRLBuffer::HexToBin(AHexPassword, b);
  // One leading byte and four tail bytes surround the password, so six is the shortest length that
  // holds a character.
  if (b.size() < 6) return UnicodeString();
  b.resize(b.size() - 4);
  TBytes plain = ZALCrypt::Decrypt(b);
  return ZRLEncoding::ZvAnsi().GetString(plain);
}

bool ZALPassword::Verify(const UnicodeString& AScrambledPwd1, const UnicodeString& AScrambledPwd2) {
  UnicodeString a = Unscramble(AScrambledPwd1);
  UnicodeString b = Unscramble(AScrambledPwd2);
  size_t n = a.size() > b.size() ? a.size() : b.size();
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  for (size_t i = 0; i < n; ++i) {
    Char x = i < a.size() ? a[i] : 0;
    Char y = i < b.size() ? b[i] : 0;
    diff |= static_cast<unsigned>(x ^ y);
  }
  return diff == 0;
}

uint32_t ZALCRC32::Calc(const void* ABuffer, uint32_t ABufSize) {
  return static_cast<uint32_t>(::crc32(0L, static_cast<const Bytef*>(ABuffer), ABufSize));
}

uint32_t ZALCRC32::Calc(const TBytes& ABytes) {
  if (ABytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) RangeError();
  return Calc(ABytes.data(), static_cast<uint32_t>(ABytes.size()));
}

uint32_t ZALCRC32::Calc(const UnicodeString& AString) {
  // Each character takes two bytes, so the limit is half that of a byte array.
  if (AString.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2)) RangeError();
  TBytes b = UnicodeToBytes(AString);
  return Calc(b.data(), static_cast<uint32_t>(b.size()));
}

uint32_t ZALCRC32::CalcEx(const void* ABuffer, uint32_t ABufSize, uint32_t AStart) {
  // zlib inverts the value on entry and on exit. Inverting here on both sides cancels that, so a
  // result can be passed as AStart for the next block.
  return ~static_cast<uint32_t>(::crc32(~AStart, static_cast<const Bytef*>(ABuffer), ABufSize));
}

uint32_t ZALCRC32::CalcSameAsPHP(const void* ABuffer, uint32_t ABufSize, uint32_t AStart) {
  if (ABufSize > 32768) RangeError();
  // Starting from 0xFFFFFFFF this equals the standard CRC-32: "123456789" gives 0xCBF43926.
  return ~CalcEx(ABuffer, ABufSize, AStart);
}

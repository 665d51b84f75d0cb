#include "GuidUtils.h"

#include <pthread.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <random>

UnicodeString GUIDToString(const TGUID& g) {
  static const char16_t* hex = u"0123456789ABCDEF";
  UnicodeString s;
  s.reserve(38);
  auto put = [&](uint64_t v, int digits) {
    for (int i = digits - 1; i >= 0; --i) s.push_back(hex[(v >> (4 * i)) & 0xF]);
  };
  s.push_back(u'{');
  put(g.D1, 8);
  s.push_back(u'-');
  put(g.D2, 4);
  s.push_back(u'-');
  put(g.D3, 4);
  s.push_back(u'-');
  put(g.D4[0], 2);
  put(g.D4[1], 2);
  s.push_back(u'-');
  for (int i = 2; i < 8; ++i) put(g.D4[i], 2);
  s.push_back(u'}');
  return s;
}

static int HexValue(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

bool TryStringToGUID(StringView s, TGUID& g) {
  if (s.size() != 38 || s[0] != u'{' || s[37] != u'}') return false;
  if (s[9] != u'-' || s[14] != u'-' || s[19] != u'-' || s[24] != u'-') return false;
  size_t at = 1;
  auto get = [&](int digits, uint64_t& v) {
    v = 0;
    for (int i = 0; i < digits; ++i, ++at) {
      if (at == 9 || at == 14 || at == 19 || at == 24) ++at;
      int h = HexValue(s[at]);
      if (h < 0) return false;
      v = v << 4 | static_cast<uint64_t>(h);
    }
    return true;
  };
  TGUID r;
  uint64_t v;
  if (!get(8, v)) return false;
  r.D1 = static_cast<uint32_t>(v);
  if (!get(4, v)) return false;
  r.D2 = static_cast<uint16_t>(v);
  if (!get(4, v)) return false;
  r.D3 = static_cast<uint16_t>(v);
  for (int i = 0; i < 8; ++i) {
    if (!get(2, v)) return false;
    r.D4[i] = static_cast<uint8_t>(v);
  }
  g = r;
  return true;
}

TGUID StringToGUID(StringView s) {
  TGUID g;
  if (!TryStringToGUID(s, g)) throw EConvertError(Format(u"'%s' is not a valid GUID value", {s}));
  return g;
}

namespace {
// Random bytes come from the kernel a block at a time, each handed out
// once: a call per GUID cost more than the rest of making it, and a send
// of ten thousand payments, a GUID each, still made six hundred calls with
// sixteen GUIDs a block. A forked child forgets what its parent had left,
// so the two never share bytes.
struct TRandomPool {
  uint8_t Bytes[4096];
  size_t Left = 0;
};
thread_local TRandomPool tPool;

void ForgetPool() { tPool.Left = 0; }

void Fill(uint8_t* b, size_t count) {
  size_t got = 0;
  while (got < count) {
    ssize_t n = getrandom(b + got, count - got, 0);
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (errno != EINTR) {
      // No kernel source: fall back on the library's device.
      std::random_device rd;
      for (size_t i = got; i < count; ++i) b[i] = static_cast<uint8_t>(rd());
      got = count;
    }
  }
}

void RandomBytes(uint8_t* out, size_t count) {
  static const bool forgetsOnFork = (pthread_atfork(nullptr, nullptr, ForgetPool), true);
  (void)forgetsOnFork;
  TRandomPool& p = tPool;
  if (p.Left < count) {
    Fill(p.Bytes, sizeof p.Bytes);
    p.Left = sizeof p.Bytes;
  }
  p.Left -= count;
  std::memcpy(out, p.Bytes + p.Left, count);
  // Handed out: not kept where a later copy of the memory could show them.
  std::memset(p.Bytes + p.Left, 0, count);
}
}  // namespace

TGUID CreateGUID() {
  uint8_t b[16];
  RandomBytes(b, sizeof b);
  TGUID g;
  std::memcpy(static_cast<void*>(&g), b, 16);
  g.D3 = static_cast<uint16_t>((g.D3 & 0x0FFF) | 0x4000);
  g.D4[0] = static_cast<uint8_t>((g.D4[0] & 0x3F) | 0x80);
  return g;
}

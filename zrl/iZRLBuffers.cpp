#include "iZRLBuffers.h"

#include <algorithm>
#include <random>
#include <type_traits>

#include "Variants.h"

static const char16_t kHexDigits[] = u"0123456789ABCDEF";

UnicodeString ZRLBuffer::BinToHex(const void* data, int size) {
  UnicodeString s;
  if (!data || size <= 0) return s;
  const auto* p = static_cast<const uint8_t*>(data);
  s.resize(static_cast<size_t>(size) * 2);
  for (int i = 0; i < size; ++i) {
    s[2 * i] = kHexDigits[p[i] >> 4];
    s[2 * i + 1] = kHexDigits[p[i] & 0xF];
  }
  return s;
}

UnicodeString ZRLBuffer::BinToHex(const TBytes& data) { return BinToHex(data.data(), static_cast<int>(data.size())); }

UnicodeString ZRLBuffer::BinToHex(StringView data) {
  TBytes b = UnicodeToBytes(data);
  return BinToHex(b);
}

UnicodeString ZRLBuffer::BinToHexAnsi(const AnsiString& data) {
  return BinToHex(data.data(), static_cast<int>(data.size()));
}

static int HexNibble(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

template <class CharT>
static void DecodeHex(const CharT* hex, size_t len, void* dest, int size) {
  const int expected = static_cast<int>(len / 2);
  if (size != expected)
    throw ZRLBuffer::EHexadecimalConversion(Format(SZRLBufferIncompatible, {expected, size}));
  auto* out = static_cast<uint8_t*>(dest);
  int decoded = 0;
  for (; decoded < size; ++decoded) {
    int hi = HexNibble(static_cast<Char>(static_cast<std::make_unsigned_t<CharT>>(hex[2 * decoded])));
    int lo = HexNibble(static_cast<Char>(static_cast<std::make_unsigned_t<CharT>>(hex[2 * decoded + 1])));
    if (hi < 0 || lo < 0) break;
    out[decoded] = static_cast<uint8_t>(hi << 4 | lo);
  }
  if (decoded < size) throw ZRLBuffer::EHexadecimalConversion(SZRLBufferInvalidHex);
}

void ZRLBuffer::HexToBin(StringView hex, void* destData, int size) { DecodeHex(hex.data(), hex.size(), destData, size); }

void ZRLBuffer::HexToBinAnsi(const AnsiString& hex, void* destData, int size) {
  DecodeHex(hex.data(), hex.size(), destData, size);
}

void ZRLBuffer::HexToBin(StringView hex, TBytes& data) {
  TBytes out(hex.size() / 2);
  HexToBin(hex, out.data(), static_cast<int>(out.size()));
  data = std::move(out);
}

void ZRLBuffer::HexToBin(StringView hex, UnicodeString& data) {
  TBytes b;
  HexToBin(hex, b);
  data = BytesToUnicode(b.data(), b.size());
}

void ZRLBuffer::HexToBinAnsi(const AnsiString& hex, AnsiString& destData) {
  AnsiString out(hex.size() / 2, '\0');
  HexToBinAnsi(hex, out.data(), static_cast<int>(out.size()));
  destData = std::move(out);
}

void ZRLBuffer::HexToBin(StringView hex, uint32_t& destData) {
  TBytes b;
  HexToBin(hex, b);
  if (b.size() > 4) throw EHexadecimalConversion(SZRLBufferCardinalRange);
  uint32_t v = 0;
  for (size_t i = 0; i < b.size(); ++i) v |= static_cast<uint32_t>(b[i]) << (8 * i);
  destData = v;
}

// ---------------------------------------------------------------------------

TBytes ZRLBytes::Add(const TBytes& sourceBytes, const TBytes& bytes) {
  TBytes r;
  r.reserve(sourceBytes.size() + bytes.size());
  r.insert(r.end(), sourceBytes.begin(), sourceBytes.end());
  r.insert(r.end(), bytes.begin(), bytes.end());
  return r;
}

TBytes ZRLBytes::AdRange(const std::vector<TBytes>& arrays) {
  size_t n = 0;
  for (const auto& a : arrays) n += a.size();
  TBytes r;
  r.reserve(n);
  for (const auto& a : arrays) r.insert(r.end(), a.begin(), a.end());
  return r;
}

TBytes ZRLBytes::AdRange(std::initializer_list<TBytes> arrays) { return AdRange(std::vector<TBytes>(arrays)); }

bool ZRLBytes::Compare(const TBytes& a, std::initializer_list<uint8_t> b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

TBytes ZRLBytes::Copy(const TBytes& b, int64_t start, int64_t length) {
  const int64_t n = Length(b);
  if (start < 0) start = 0;
  if (start > n) start = n;
  if (length < 0) length = 0;
  if (length > n - start) length = n - start;
  if (length == 0) return {};
  return TBytes(b.begin() + start, b.begin() + start + length);
}

TBytes ZRLBytes::Copy(const void* data, int64_t size) {
  if (size <= 0) return {};
  if (!data) throw EZRLBytes(u"Cannot copy nil data!");
  const auto* p = static_cast<const uint8_t*>(data);
  return TBytes(p, p + size);
}

int64_t ZRLBytes::Pos(const TBytes& subBytes, const TBytes& bytes) {
  if (subBytes.empty() || bytes.size() < subBytes.size()) return -1;
  auto it = std::search(bytes.begin(), bytes.end(), subBytes.begin(), subBytes.end());
  return it == bytes.end() ? -1 : it - bytes.begin();
}

TBytes ZRLBytes::ReplaceBytes(const TBytes& sourceBytes, const TBytes& fromBytes, const TBytes& toBytes) {
  if (fromBytes.empty()) return sourceBytes;
  TBytes r;
  auto rest = sourceBytes.begin();
  while (true) {
    auto it = std::search(rest, sourceBytes.end(), fromBytes.begin(), fromBytes.end());
    if (it == sourceBytes.end()) break;
    r.insert(r.end(), rest, it);
    r.insert(r.end(), toBytes.begin(), toBytes.end());
    rest = it + static_cast<ptrdiff_t>(fromBytes.size());
  }
  r.insert(r.end(), rest, sourceBytes.end());
  return r;
}

TBytes ZRLBytes::Dupe(const TBytes& bytes, int count) {
  if (bytes.empty() || count <= 0) return {};
  TBytes r;
  r.reserve(bytes.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) r.insert(r.end(), bytes.begin(), bytes.end());
  return r;
}

TBytes ZRLBytes::PointerToBytes(const void* p) {
  if (!p) return {};
  uint64_t v = reinterpret_cast<uintptr_t>(p);
  TBytes r(8);
  for (int i = 0; i < 8; ++i) r[i] = static_cast<uint8_t>(v >> (8 * i));
  return r;
}

TBytes ZRLBytes::Random(int count) {
  thread_local std::mt19937 gen{std::random_device{}()};
  std::uniform_int_distribution<int> dist(0, 254);
  TBytes r(count > 0 ? static_cast<size_t>(count) : 0);
  for (auto& b : r) b = static_cast<uint8_t>(dist(gen));
  return r;
}

Variant ZRLBytes::ToVariant(const TBytes& data) { return VarArrayFromBytes(data); }

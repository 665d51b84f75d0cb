// Basic types of the runtime platform the framework was written against.
// Strings are UTF-16 (positions and lengths in UTF-16 code units); UTF-8 is
// used only at the operating-system edge (file names, environment, logs).
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

using Char = char16_t;
using UnicodeString = std::u16string;
using String = UnicodeString;
using StringView = std::u16string_view;
// An 8-bit string holding bytes of some code page (1250 unless said otherwise).
using AnsiString = std::string;
using RawByteString = std::string;
using TBytes = std::vector<uint8_t>;

using Byte = uint8_t;
using Word = uint16_t;
using Integer = int32_t;
using Cardinal = uint32_t;
using Int64 = int64_t;
using UInt64 = uint64_t;
using NativeInt = intptr_t;
using NativeUInt = uintptr_t;
using HRESULT = int32_t;

// Days since 30.12.1899, fraction = time of day.
using TDateTime = double;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {0, 0, 0, 0, 0, 0, 0, 0};

  bool operator==(const TGUID& o) const {
    return D1 == o.D1 && D2 == o.D2 && D3 == o.D3 && std::memcmp(D4, o.D4, 8) == 0;
  }
  bool operator!=(const TGUID& o) const { return !(*this == o); }
  bool operator<(const TGUID& o) const { return std::memcmp(this, &o, sizeof(TGUID)) < 0; }
  bool IsEmpty() const { return *this == TGUID{}; }
};
static_assert(sizeof(TGUID) == 16, "TGUID must have the Windows layout");

// UTF-8 <-> UTF-16 at the operating-system edge. Invalid input is replaced
// by U+FFFD, never dropped silently.
UnicodeString UTF8ToString(std::string_view s);
std::string StringToUTF8(StringView s);
inline std::string U8(StringView s) { return StringToUTF8(s); }
inline UnicodeString U16(std::string_view s) { return UTF8ToString(s); }

// ASCII-only helpers for literals built at run time.
UnicodeString AsciiToString(std::string_view s);

// A set of a small enumeration (ordinals 0..63), as the platform's sets.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) FBits |= Bit(e);
  }
  constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
  constexpr TSet& Include(E e) {
    FBits |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    FBits &= ~Bit(e);
    return *this;
  }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint64_t Bits() const { return FBits; }
  static constexpr TSet FromBits(uint64_t b) {
    TSet s;
    s.FBits = b;
    return s;
  }
  constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
  constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
  constexpr bool operator==(const TSet& o) const = default;

 private:
  static constexpr uint64_t Bit(E e) { return uint64_t{1} << static_cast<unsigned>(e); }
  uint64_t FBits = 0;
};

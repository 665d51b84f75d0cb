// Hexadecimal texts of bytes (ZRLBuffer) and byte-array operations
// (ZRLBytes). Results are always new arrays; inputs are never changed.
#pragma once

#include <initializer_list>
#include <vector>

#include "SysUtils.h"

class Variant;

inline constexpr const char16_t* SZRLBufferIncompatible =
    u"Výstupní buffer není kompatibilní. Očekává se %d bajtů, ale je %d.";
inline constexpr const char16_t* SZRLBufferInvalidHex = u"Řetězec obsahuje neplatné hexadecimální znaky.";
inline constexpr const char16_t* SZRLBufferCardinalRange = u"Zakódované číslo má větší rozsah než cardinal.";

struct ZRLBuffer {
  ZRL_DECLARE_EXCEPTION(EHexadecimalConversion, Exception);

  // Upper-case digits, high nibble first.
  static UnicodeString BinToHex(const TBytes& data);
  // The UTF-16LE bytes of the text (four digits per character, low byte first).
  static UnicodeString BinToHex(StringView data);
  static UnicodeString BinToHexAnsi(const AnsiString& data);
  static UnicodeString BinToHex(const void* data, int size);

  // Digits of either case; a trailing odd digit is ignored. Bad digits raise
  // EHexadecimalConversion.
  static void HexToBin(StringView hex, TBytes& data);
  static void HexToBin(StringView hex, UnicodeString& data);
  static void HexToBinAnsi(const AnsiString& hex, AnsiString& destData);
  // Up to four bytes, the first one least significant ("0A0B" -> 0x0B0A).
  static void HexToBin(StringView hex, uint32_t& destData);
  // Into a caller's buffer, which must be exactly (length div 2) bytes.
  static void HexToBin(StringView hex, void* destData, int size);
  static void HexToBinAnsi(const AnsiString& hex, void* destData, int size);
};

struct ZRLBytes {
  ZRL_DECLARE_EXCEPTION(EZRLBytes, Exception);

  static int64_t Length(const TBytes& b) { return static_cast<int64_t>(b.size()); }
  static void SetLength(TBytes& b, int64_t newLength) { b.resize(newLength > 0 ? static_cast<size_t>(newLength) : 0); }
  static TBytes Add(const TBytes& sourceBytes, const TBytes& bytes);
  static TBytes AdRange(std::initializer_list<TBytes> arrays);
  static TBytes AdRange(const std::vector<TBytes>& arrays);
  static bool Compare(const TBytes& a, const TBytes& b) { return a == b; }
  static bool Compare(const TBytes& a, std::initializer_list<uint8_t> b);
  static TBytes Copy(const TBytes& b) { return b; }
  // A range clipped to the array.
  static TBytes Copy(const TBytes& b, int64_t start, int64_t length);
  // size bytes from memory; nil with a positive size raises EZRLBytes.
  static TBytes Copy(const void* data, int64_t size);
  static TBytes Left(const TBytes& b, int64_t length) { return Copy(b, 0, length); }
  static TBytes Right(const TBytes& b, int64_t length) { return Copy(b, Length(b) - length, length); }
  // Zero-based index of the first occurrence, -1 when absent (also for an
  // empty pattern).
  static int64_t Pos(const TBytes& subBytes, const TBytes& bytes);
  // Every occurrence, left to right, without overlap; an empty pattern
  // replaces nothing.
  static TBytes ReplaceBytes(const TBytes& sourceBytes, const TBytes& fromBytes, const TBytes& toBytes);
  // bytes repeated count times (a negative count as 0).
  static TBytes Dupe(const TBytes& bytes, int count);
  // The 8 bytes of the pointer value, low byte first; nil gives no bytes.
  static TBytes PointerToBytes(const void* p);
  // count bytes of the pseudo-random generator, each 0..254.
  static TBytes Random(int count);
  // A variant array of bytes, bounds 0..length-1.
  static Variant ToVariant(const TBytes& data);
};

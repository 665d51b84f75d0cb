// The framework's small cryptographic helpers: the reversible byte
// scrambler, scrambled passwords as hexadecimal text, CRC-32 checksums, and
// (ZALShaHash) message digests.
//
// The scrambler is obfuscation, not encryption: anyone holding this program
// reads what it scrambled. Its three constants are fixed in iZALCrypt.cpp;
// an installation that must read values scrambled by another one has to use
// the same three.
#pragma once

#include "ZALShaHash.h"

class ZALCrypt {
 public:
  ZALCrypt() = delete;
  // One byte longer than the input: a random character goes first.
  static TBytes Encrypt(const TBytes& AData);
  // The inverse; an empty input gives an empty result.
  static TBytes Decrypt(const TBytes& AData);
};

class ZALPassword {
 public:
  ZALPassword() = delete;
  // Upper-case hexadecimal text of 2 x (length + 5) characters; two
  // scramblings of one password differ.
  static UnicodeString Scramble(const UnicodeString& APassword);
  // The inverse; a text of fewer than six bytes gives the empty text.
  static UnicodeString Unscramble(const UnicodeString& AHexPassword);
  // True when both unscramble to the same text (compared in constant time).
  static bool Verify(const UnicodeString& AScrambledPwd1, const UnicodeString& AScrambledPwd2);
};

// Standard CRC-32 (the checksum zlib computes); results are unsigned.
class ZALCRC32 {
 public:
  ZALCRC32() = delete;
  static uint32_t Calc(const void* ABuffer, uint32_t ABufSize);
  // ERangeError for an array whose length does not fit a 32-bit count.
  static uint32_t Calc(const TBytes& ABytes);
  // Of the text's UTF-16LE bytes.
  static uint32_t Calc(const UnicodeString& AString);
  // The table update alone from AStart, without either inversion.
  static uint32_t CalcEx(const void* ABuffer, uint32_t ABufSize, uint32_t AStart);
  // The table update from AStart then the final inversion; at most 32768
  // bytes (ERangeError beyond).
  static uint32_t CalcSameAsPHP(const void* ABuffer, uint32_t ABufSize, uint32_t AStart);
};

// Random characters among 0-9 and A-Z from the system's cryptographic source.
UnicodeString ZALRandomChars(int ACount);

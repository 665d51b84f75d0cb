// Strings and little-endian numbers on the platform's stream: UTF8STR
// (I32 byte count, UTF-8 bytes; a count of 0 or less is the empty text) and
// UTF16STR (I32 code-unit count, UTF-16LE). Every read raises EReadError
// when the stream ends early, also for a count beyond the bytes left.
#pragma once

#include <cstdint>

#include "System.h"

class TStream;

class TStreamHelper {
 public:
  TStreamHelper() = delete;
  static void WriteUTF8String(TStream& AStream, StringView AText);
  static void WriteRawUTF8String(TStream& AStream, const RawByteString& AText);
  static UnicodeString ReadUTF8String(TStream& AStream);
  static RawByteString ReadRawUTF8String(TStream& AStream);
  static void WriteUnicodeString(TStream& AStream, StringView AText);
  static UnicodeString ReadUnicodeString(TStream& AStream);

  static void WriteU8(TStream& AStream, uint8_t AValue);
  static void WriteI32(TStream& AStream, int32_t AValue);
  static void WriteU32(TStream& AStream, uint32_t AValue) { WriteI32(AStream, static_cast<int32_t>(AValue)); }
  static void WriteI64(TStream& AStream, int64_t AValue);
  static uint8_t ReadU8(TStream& AStream);
  static int32_t ReadI32(TStream& AStream);
  static uint32_t ReadU32(TStream& AStream) { return static_cast<uint32_t>(ReadI32(AStream)); }
  static int64_t ReadI64(TStream& AStream);
  // The bytes left from the position to the end; fails for streams that
  // cannot seek.
  static int64_t Remaining(TStream& AStream);
};

/*
 * Turns numbers and strings into bytes on a stream and back. Numbers are built byte by byte with
 * shifts, so the stored form does not depend on the byte order of the machine. The string routines
 * stand on WriteI32 and ReadI32 for their counts, and the string readers compare a count with
 * Remaining before they allocate.
 */
#include "uHelperTStream.h"

#include <cstring>

#include "Classes.h"

namespace {

// A count that the stream cannot hold raises before anything is allocated.
void CheckStreamCount(TStream& AStream, int64_t ABytes) {
  if (ABytes > TStreamHelper::Remaining(AStream)) throw EReadError(SReadError);
}

}  // namespace

// Needs a stream that can tell both its position and its size, which therefore holds for reading
// any non-empty string too.
int64_t TStreamHelper::Remaining(TStream& AStream) {
  int64_t pos = AStream.Position();
  return AStream.Size() - pos;
}

void TStreamHelper::WriteU8(TStream& AStream, uint8_t AValue) { AStream.WriteBuffer(&AValue, 1); }

void TStreamHelper::WriteI32(TStream& AStream, int32_t AValue) {
  uint8_t b[4];
  // Shifting the unsigned form gives the two's complement bytes of a negative number: -2 is
  // written as FE FF FF FF.
  uint32_t v = static_cast<uint32_t>(AValue);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  AStream.WriteBuffer(b, 4);
}

void TStreamHelper::WriteI64(TStream& AStream, int64_t AValue) {
  uint8_t b[8];
  uint64_t v = static_cast<uint64_t>(AValue);
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  AStream.WriteBuffer(b, 8);
}

uint8_t TStreamHelper::ReadU8(TStream& AStream) {
  uint8_t b;
  AStream.ReadBuffer(&b, 1);
  return b;
}

int32_t TStreamHelper::ReadI32(TStream& AStream) {
  uint8_t b[4];
  AStream.ReadBuffer(b, 4);
  uint32_t v = 0;
  // Starts at the highest byte: 2C 01 00 00 gives 0, 0, 1 and then 1 * 256 + 44 = 300.
  for (int i = 3; i >= 0; --i) v = (v << 8) | b[i];
  return static_cast<int32_t>(v);
}

int64_t TStreamHelper::ReadI64(TStream& AStream) {
  uint8_t b[8];
  AStream.ReadBuffer(b, 8);
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
  return static_cast<int64_t>(v);
}

void TStreamHelper::WriteUTF8String(TStream& AStream, StringView AText) { WriteRawUTF8String(AStream, U8(AText)); }

void TStreamHelper::WriteRawUTF8String(TStream& AStream, const RawByteString& AText) {
  WriteI32(AStream, static_cast<int32_t>(AText.size()));
  if (!AText.empty()) AStream.WriteBuffer(AText.data(), static_cast<int64_t>(AText.size()));
}

RawByteString TStreamHelper::ReadRawUTF8String(TStream& AStream) {
  int32_t n = ReadI32(AStream);
  if (n <= 0) return {};
  CheckStreamCount(AStream, n);
  RawByteString s(static_cast<size_t>(n), '\0');
  AStream.ReadBuffer(s.data(), n);
  return s;
}

UnicodeString TStreamHelper::ReadUTF8String(TStream& AStream) { return U16(ReadRawUTF8String(AStream)); }

void TStreamHelper::WriteUnicodeString(TStream& AStream, StringView AText) {
  WriteI32(AStream, static_cast<int32_t>(AText.size()));
  if (AText.empty()) return;
  std::string bytes(AText.size() * 2, '\0');
  for (size_t i = 0; i < AText.size(); ++i) {
    // Low byte first: U+011B becomes 1B 01. A character outside the basic plane is two code units,
    // and the count holds both.
    bytes[2 * i] = static_cast<char>(AText[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(AText[i] >> 8);
  }
  AStream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

UnicodeString TStreamHelper::ReadUnicodeString(TStream& AStream) {
  int32_t n = ReadI32(AStream);
  if (n <= 0) return {};
  // Widened before doubling, since a damaged count above 1073741823 would overflow 32 bits and
  // could slip past the check.
  CheckStreamCount(AStream, int64_t{n} * 2);
  std::string bytes(static_cast<size_t>(n) * 2, '\0');
  AStream.ReadBuffer(bytes.data(), int64_t{n} * 2);
  UnicodeString s(static_cast<size_t>(n), u'\0');
  // The casts to uint8_t matter where char is signed: a byte such as E1 would otherwise extend its
  // sign over the high byte.
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  return s;
}

// Bytes from files in every code page the statement readers meet: decoding
// must never fail, re-encoding what a single-byte decode gave must give the
// bytes back, and reading them as ANSI gives what the ANSI code page's
// encoding gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "UnitInit.h"
#include "iZRLBuffers.h"
#include "iZRLEncodings.h"
#include "iZRLGuids.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  static const int kCodePages[] = {1250, 852, 895, 28592, 1252, 20127, 65001, 1200, 1201, 932};
  const TBytes bytes(data, data + size);
  for (int cp : kCodePages) {
    auto e = ZRLEncoding::NewEncoding(cp);
    UnicodeString s = e->GetString(bytes);
    bool replaced = false;
    TBytes back = e->GetBytes(s, replaced);
    if (e->IsSingleByte() && cp != 20127 && !replaced && back != bytes) std::abort();
  }
  // An ANSI text reads as the ANSI code page's encoding reads it, also where
  // a text of ASCII bytes takes the short way past the code page's tables.
  const std::string_view ansi(reinterpret_cast<const char*>(data), size);
  if (AnsiToUnicode(ansi) != TEncoding::Default().GetString(data, size)) std::abort();
  const UnicodeString text = TEncoding::Unicode().GetString(bytes);
  ZRLEncoding::RemoveDiacritics(text);
  ZRLGuid::Unpack(text);
  ZRLGuid::IsValidGUID(text);
  TBytes out;
  try {
    ZRLBuffer::HexToBin(text, out);
  } catch (const ZRLBuffer::EHexadecimalConversion&) {
  }
  return 0;
}

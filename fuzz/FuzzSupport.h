// What every fuzz target that needs the framework does before its first input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "SysUtils.h"
#include "UnitInit.h"

// Brings the units up once and has them finalized at exit, before the
// statics that their threads (log refresh, pool workers) still use.
inline void FuzzUnitsUp() {
  static const bool up = (InitializeUnits(), std::atexit(FinalizeUnits), true);
  (void)up;
}

// Whether a failure the driver reports to a host holds none of the texts
// that would mean a library's or the platform's own words reached the user
// (the user's language is Czech; a message may quote the input, so only
// these known texts are looked for).
inline bool FuzzSaysWhyInItsOwnWords(const UnicodeString& AMessage) {
  static const char16_t* const kForeign[] = {
      u"Stream read error", u"Stream write error", u"no current node", u"Invalid class typecast",
      u"Not supported node type", u"Out of memory", u"basic_string", u"vector::", u"std::", u"Operation aborted",
      u".cpp, line", u"Access violation", u"is not a valid", u"List index out of bounds"};
  for (const char16_t* text : kForeign)
    if (AMessage.find(text) != UnicodeString::npos) return false;
  return true;
}

// The text after the first byte: raw UTF-16 units when the first byte's
// high bit is set (lone surrogates, NULs and line breaks included), else
// UTF-8.
inline UnicodeString FuzzTextAfterFirstByte(const uint8_t* AData, size_t ASize) {
  UnicodeString text;
  if (ASize == 0) return text;
  if (AData[0] & 0x80) {
    for (size_t i = 1; i + 1 < ASize; i += 2) text.push_back(char16_t(AData[i] | AData[i + 1] << 8));
  } else {
    text = UTF8ToString(std::string(reinterpret_cast<const char*>(AData + 1), ASize - 1));
  }
  return text;
}

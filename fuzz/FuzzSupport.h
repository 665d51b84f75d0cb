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

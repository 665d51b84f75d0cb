// A decoder of packed method texts: splits a method text into its parts
// with one regular expression.
#pragma once

#include "Interfaces.h"
#include "System.h"

struct IZvProfilerDataDecoder : public virtual IInterface {
  static constexpr TGUID IID{0xBDF0E30D, 0xEEEA, 0x4DEA, {0xBA, 0x38, 0x6D, 0x88, 0xBE, 0xD0, 0x1E, 0x3B}};
  // Whether the text matched; the getters read the parts of the last match.
  virtual bool Decode(const UnicodeString& AMethod) = 0;
};

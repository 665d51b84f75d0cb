// Identity of one profiled scope on one thread.
#pragma once

#include "iProfiler.h"

struct IZvProfilerMathodCallData : public virtual IInterface {
  static constexpr TGUID IID{0x372BAB03, 0xB18A, 0x426F, {0x9C, 0xFF, 0x37, 0xB2, 0xF4, 0xE5, 0xA3, 0x37}};
  virtual UnicodeString GetArea() = 0;
  virtual UnicodeString GetClass() = 0;
  virtual UnicodeString GetMethod() = 0;
  virtual uint32_t GetThreadID() = 0;
  // CRC-32 of the grouping key (thread, then the grouping's parts).
  virtual uint32_t GetHash(TZvOutputGroupBy AGroupBy) = 0;
};

// The accumulation side of a methods list.
#pragma once

#include "iProfilerMethodStatistics.h"

struct IZvMethodsListInternals : public virtual IInterface {
  static constexpr TGUID IID{0xED582A1D, 0x7C18, 0x4F57, {0xB1, 0xB3, 0x9E, 0xD5, 0x7A, 0x8A, 0xB5, 0xC3}};
  virtual void Add(const IRef<IZvMethodStatistics>& AStatistics) = 0;
  // Nil when absent.
  virtual IRef<IZvMethodStatistics> Find(uint32_t AHash) = 0;
};

// A data set that lends its business-object load cache to the monikers and
// objects of its rows, so that they load the objects their links refer to
// once for the whole data set. It lends only while its LoadCache setting is
// on.
#pragma once

#include "iBusinessObjectLoadCache.h"

struct IZvDataSetLoadCache : public virtual IZvExternalLoadCache {
  static constexpr TGUID IID{0x6B1F4D2E, 0x93A7, 0x4C58, {0xA4, 0x0D, 0x7E, 0x21, 0xC9, 0x5B, 0x38, 0xF6}};
  virtual bool GetLendsLoadCache() = 0;
};

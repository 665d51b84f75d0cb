// The framework's compression levels.
#pragma once

#include "ZLib.h"

struct ZRLZLib {
  enum TZRLZCompressionLevel { zcNone, zcFastest, zcDefault, zcMax };
  // 0..3 by ordinal; negative gives zcNone, above 3 zcFastest.
  static TZRLZCompressionLevel ConvertZCompressionLevel(int compressionLevel);
};

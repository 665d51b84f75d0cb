/*
 * Turns a numeric compression level into the enum: 3 gives zcMax, 4 gives zcFastest.
 */
#include "iZRLZLib.h"

ZRLZLib::TZRLZCompressionLevel ZRLZLib::ConvertZCompressionLevel(int compressionLevel) {
  if (compressionLevel < 0) return zcNone;
  if (compressionLevel > 3) return zcFastest;
  return static_cast<TZRLZCompressionLevel>(compressionLevel);
}

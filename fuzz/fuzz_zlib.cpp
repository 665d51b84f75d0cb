// Compressed data from outside (stored data, files): damaged input must end
// in the decompression error, never in a crash or a hang.
#include <cstdlib>
#include <cstddef>
#include <cstdint>

#include "UnitInit.h"
#include "ZLib.h"
#include "iZRLZLibFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Finalized at exit, before the statics the units' threads still use.
  static bool init = (InitializeUnits(), std::atexit(FinalizeUnits), true);
  (void)init;
  TMemoryStream src(TBytes(data, data + size)), dst;
  try {
    ZRLZLibFunc::Decompress(&src, &dst, 0);
  } catch (const EZDecompressionError&) {
  }
  return 0;
}

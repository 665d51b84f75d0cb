// Compressed data from outside (stored data, files): damaged input must end
// in the decompression error, never in a crash or a hang.
#include <cstdlib>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "UnitInit.h"
#include "ZLib.h"
#include "iZRLZLibFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  TMemoryStream src(TBytes(data, data + size)), dst;
  try {
    ZRLZLibFunc::Decompress(&src, &dst, 0);
  } catch (const EZDecompressionError&) {
  }
  return 0;
}

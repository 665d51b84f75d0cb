// One-call compression and decompression between streams (zlib format).
#pragma once

#include "Classes.h"
#include "Filer.h"

struct ZRLZLibFunc {
  // count bytes of the source (all to its end when count <= 0) compressed
  // into the destination; answers the uncompressed bytes taken.
  static int64_t Compress(TStream* source, TStream* destination, int64_t count, int compressionLevel);
  // Exactly count bytes of the reader (nothing for count <= 0).
  static int64_t CompressFromReader(TReader* source, TStream* destination, int64_t count, int compressionLevel);
  // count decompressed bytes (all when count <= 0) into the destination;
  // answers the bytes written.
  static int64_t Decompress(TStream* source, TStream* destination, int64_t count);
  static int64_t DecompressToWriter(TStream* source, TWriter* destination, int64_t count);
};

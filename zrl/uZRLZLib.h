// The framework's compression and decompression streams (zlib format).
#pragma once

#include "iZRLZLib.h"

class TZRLCustomZCompressionStream : public TZCompressionStream {
 public:
  TZRLCustomZCompressionStream(TStream& dest, ZRLZLib::TZRLZCompressionLevel level, int windowBits)
      : TZCompressionStream(dest, static_cast<TZCompressionLevel>(level), windowBits) {}
};

class TZRLZCompressionStream : public TZRLCustomZCompressionStream {
 public:
  using TZRLCustomZCompressionStream::TZRLCustomZCompressionStream;
};

class TZRLCustomZDecompressionStream : public TZDecompressionStream {
 public:
  using TZDecompressionStream::TZDecompressionStream;
};

class TZRLZDecompressionStream : public TZRLCustomZDecompressionStream {
 public:
  using TZRLCustomZDecompressionStream::TZRLCustomZDecompressionStream;
  // A step back by one byte (which readers use to probe) answers 0 and does
  // nothing; everything else as the platform's stream.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
};

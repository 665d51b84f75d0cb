// Stand-in for the platform's zlib streams (zlib format: header, deflate
// data, Adler-32 trailer, unless the window bits say otherwise).
#pragma once

#include <memory>

#include "Classes.h"

ZRL_DECLARE_EXCEPTION(EZLibError, Exception);
ZRL_DECLARE_EXCEPTION(EZCompressionError, EZLibError);
ZRL_DECLARE_EXCEPTION(EZDecompressionError, EZLibError);

enum TZCompressionLevel { zcNone, zcFastest, zcDefault, zcMax };

struct TZStreamState;

class TCustomZStream : public TStream {
 public:
  ~TCustomZStream() override;

 protected:
  TCustomZStream(TStream& stream);
  TStream& FStream;
  std::unique_ptr<TZStreamState> FZ;
};

// Write-only: what is written goes compressed into the destination.
class TZCompressionStream : public TCustomZStream {
 public:
  TZCompressionStream(TStream& dest, TZCompressionLevel level = zcDefault, int windowBits = 15);
  // Finishes the zlib stream if Finish was not called; errors are lost here,
  // so callers that care call Finish themselves.
  ~TZCompressionStream() override;
  int32_t Read(void*, int32_t) override;
  int32_t Write(const void* buffer, int32_t count) override;
  // Only the current position (the uncompressed bytes taken) can be asked.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  // Writes the rest of the compressed data and the trailer.
  void Finish();
  // Compressed bytes so far relative to the input, 0..100.
  float CompressionRate() const;

 private:
  void Flush(int mode);
  bool FFinished = false;
};

// Read-only: reads decompressed data out of the source. Stops at the end of
// the zlib stream and leaves the source just after it. Damaged or truncated
// data raises EZDecompressionError.
class TZDecompressionStream : public TCustomZStream {
 public:
  explicit TZDecompressionStream(TStream& source, int windowBits = 15);
  ~TZDecompressionStream() override;
  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void*, int32_t) override;
  // To the start (offset 0 from the beginning) or forward by skipping;
  // anything else raises EZDecompressionError.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

 private:
  void Reset();
  int64_t FSourceStart;
  int FWindowBits;
  bool FEnded = false;
};

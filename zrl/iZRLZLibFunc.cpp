/*
 * Copies data through a zlib stream that lives on the stack for one call and wraps one of the
 * caller's streams. Compression wraps the destination, so Finish must follow the copy to write out
 * the tail; decompression wraps the source and needs no closing step.
 */
#include "iZRLZLibFunc.h"

#include "iZRLStreams.h"
#include "uZRLZLib.h"

int64_t ZRLZLibFunc::Compress(TStream* source, TStream* destination, int64_t count, int compressionLevel) {
  ZRL_ASSERT(source && destination);
  TZRLZCompressionStream z(*destination, ZRLZLib::ConvertZCompressionLevel(compressionLevel), 15);
  int64_t n = ZRLStream::Copy(source, &z, count);
  z.Finish();  // here, so that a failing write of the tail reaches the caller
  return n;
}

int64_t ZRLZLibFunc::CompressFromReader(TReader* source, TStream* destination, int64_t count, int compressionLevel) {
  ZRL_ASSERT(source && destination);
  TZRLZCompressionStream z(*destination, ZRLZLib::ConvertZCompressionLevel(compressionLevel), 15);
  int64_t n = ZRLStream::CopyFromReader(source, &z, count);
  z.Finish();
  return n;
}

int64_t ZRLZLibFunc::Decompress(TStream* source, TStream* destination, int64_t count) {
  ZRL_ASSERT(source && destination);
  TZRLZDecompressionStream z(*source, 15);
  // The copy reads from z, so count limits the decompressed bytes, not the compressed ones taken
  // from the source.
  return ZRLStream::Copy(&z, destination, count);
}

int64_t ZRLZLibFunc::DecompressToWriter(TStream* source, TWriter* destination, int64_t count) {
  ZRL_ASSERT(source && destination);
  TZRLZDecompressionStream z(*source, 15);
  return ZRLStream::CopyToWriter(&z, destination, count);
}

/*
 * Wraps zlib as two one-way streams over another stream, each with a 16 KB buffer for the
 * compressed side. Compression collects deflate's output there and passes it on whenever the
 * buffer is full; Finish writes the remainder and the end mark. Decompression refills the buffer
 * from the source and inflates straight into the caller's memory until the end mark is met.
 */
#include "ZLib.h"

#include <zlib.h>

#include <cstring>

struct TZStreamState {
  z_stream z{};
  uint8_t buf[16384];
  bool open = false;
};

static const char16_t* SInvalidZOperation = u"Invalid stream operation";

static UnicodeString ZMessage(const TZStreamState& s, int rc) {
  // zlib's own message is more exact when there is one; zError only names the code.
  if (s.z.msg) return AsciiToString(s.z.msg);
  return AsciiToString(zError(rc));
}

TCustomZStream::TCustomZStream(TStream& stream) : FStream(stream), FZ(std::make_unique<TZStreamState>()) {}
TCustomZStream::~TCustomZStream() = default;

// ---------------------------------------------------------------------------

TZCompressionStream::TZCompressionStream(TStream& dest, TZCompressionLevel level, int windowBits)
    : TCustomZStream(dest) {
  // Indexed by the level, so the order must match the values of TZCompressionLevel.
  static const int kLevels[] = {Z_NO_COMPRESSION, Z_BEST_SPEED, Z_DEFAULT_COMPRESSION, Z_BEST_COMPRESSION};
  int rc = deflateInit2(&FZ->z, kLevels[level], Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  if (rc != Z_OK) throw EZCompressionError(ZMessage(*FZ, rc));
  FZ->open = true;
  FZ->z.next_out = FZ->buf;
  FZ->z.avail_out = sizeof FZ->buf;
}

// Finishes the data if the caller has not, but swallows errors, since a destructor must not throw.
// Callers who need to know of a failed write call Finish themselves.
TZCompressionStream::~TZCompressionStream() {
  try {
    Finish();
  } catch (...) {
  }
  if (FZ->open) deflateEnd(&FZ->z);
}

int32_t TZCompressionStream::Read(void*, int32_t) { throw EZCompressionError(SInvalidZOperation); }

// Runs deflate until it has nothing more to give. With Z_FINISH that is Z_STREAM_END; in other
// modes it is a buffer left partly empty with all input taken. 40,000 pending bytes leave as
// 16,384, 16,384 and 7,232.
void TZCompressionStream::Flush(int mode) {
  while (true) {
    int rc = deflate(&FZ->z, mode);
    if (rc == Z_STREAM_ERROR) throw EZCompressionError(ZMessage(*FZ, rc));
    size_t have = sizeof FZ->buf - FZ->z.avail_out;
    if (have) FStream.WriteBuffer(FZ->buf, static_cast<int64_t>(have));
    FZ->z.next_out = FZ->buf;
    FZ->z.avail_out = sizeof FZ->buf;
    if (mode == Z_FINISH ? rc == Z_STREAM_END : (FZ->z.avail_in == 0 && have < sizeof FZ->buf)) break;
  }
}

int32_t TZCompressionStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  if (FFinished) throw EZCompressionError(SInvalidZOperation);
  FZ->z.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
  FZ->z.avail_in = static_cast<uInt>(count);
  while (FZ->z.avail_in > 0) {
    int rc = deflate(&FZ->z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_BUF_ERROR) throw EZCompressionError(ZMessage(*FZ, rc));
    // Only full buffers are passed on here; a partly filled one waits for the next Write or for
    // Finish.
    if (FZ->z.avail_out == 0) {
      FStream.WriteBuffer(FZ->buf, sizeof FZ->buf);
      FZ->z.next_out = FZ->buf;
      FZ->z.avail_out = sizeof FZ->buf;
    }
  }
  return count;
}

void TZCompressionStream::Finish() {
  if (FFinished) return;
  // Set before the flush, so that the destructor does not repeat a Finish that threw.
  FFinished = true;
  FZ->z.next_in = nullptr;
  FZ->z.avail_in = 0;
  Flush(Z_FINISH);
}

int64_t TZCompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  // The position counts uncompressed bytes taken in, not bytes written to the destination.
  if (offset == 0 && origin == soCurrent) return static_cast<int64_t>(FZ->z.total_in);
  throw EZCompressionError(SInvalidZOperation);
}

float TZCompressionStream::CompressionRate() const {
  if (FZ->z.total_in == 0) return 0;
  // Percentage saved: 1,000 bytes in and 250 out give 75. Data that grows gives a negative rate.
  return (1.0f - static_cast<float>(FZ->z.total_out) / static_cast<float>(FZ->z.total_in)) * 100.0f;
}

// ---------------------------------------------------------------------------

TZDecompressionStream::TZDecompressionStream(TStream& source, int windowBits)
    : TCustomZStream(source), FSourceStart(source.Position()), FWindowBits(windowBits) {
  int rc = inflateInit2(&FZ->z, windowBits);
  if (rc != Z_OK) throw EZDecompressionError(ZMessage(*FZ, rc));
  FZ->open = true;
}

TZDecompressionStream::~TZDecompressionStream() {
  if (FZ->open) inflateEnd(&FZ->z);
}

int32_t TZDecompressionStream::Write(const void*, int32_t) { throw EZDecompressionError(SInvalidZOperation); }

// Fills the whole count unless the compressed data ends first; after that end it returns 0. A
// source that runs dry before the end mark raises an error instead of giving a short count.
int32_t TZDecompressionStream::Read(void* buffer, int32_t count) {
  if (count <= 0 || FEnded) return 0;
  FZ->z.next_out = static_cast<Bytef*>(buffer);
  FZ->z.avail_out = static_cast<uInt>(count);
  while (FZ->z.avail_out > 0) {
    if (FZ->z.avail_in == 0) {
      int32_t got = FStream.Read(FZ->buf, sizeof FZ->buf);
      if (got <= 0) throw EZDecompressionError(u"Unexpected end of compressed data");
      FZ->z.next_in = FZ->buf;
      FZ->z.avail_in = static_cast<uInt>(got);
    }
    int rc = inflate(&FZ->z, Z_NO_FLUSH);
    // If 16,384 bytes were fetched and the data ended after 1,000, the source is moved back by
    // 15,384.
    if (rc == Z_STREAM_END) {
      // Leave the source just after the compressed data.
      if (FZ->z.avail_in) FStream.Seek(-static_cast<int64_t>(FZ->z.avail_in), soCurrent);
      FZ->z.avail_in = 0;
      FEnded = true;
      break;
    }
    // No preset dictionary can be supplied here, so a request for one is reported as bad data.
    if (rc != Z_OK) throw EZDecompressionError(ZMessage(*FZ, rc == Z_NEED_DICT ? Z_DATA_ERROR : rc));
  }
  return count - static_cast<int32_t>(FZ->z.avail_out);
}

void TZDecompressionStream::Reset() {
  inflateEnd(&FZ->z);
  // Also drops the input still buffered, which belongs to the old source position.
  FZ->z = z_stream{};
  // Stays false if the new init fails, so the destructor does not end the stream a second time.
  FZ->open = false;
  int rc = inflateInit2(&FZ->z, FWindowBits);
  if (rc != Z_OK) throw EZDecompressionError(ZMessage(*FZ, rc));
  FZ->open = true;
  FEnded = false;
  FStream.SetPosition(FSourceStart);
}

// Positions are in uncompressed bytes. Going back is possible only to 0, which starts over; going
// forward decodes and throws away. From 5,000 to 12,000 it skips 4,096 and then 2,904 bytes.
int64_t TZDecompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t pos = static_cast<int64_t>(FZ->z.total_out);
  if (origin == soBeginning && offset == 0) {
    Reset();
    return 0;
  }
  if (origin == soCurrent && offset >= 0) {
    uint8_t skip[4096];
    while (offset > 0) {
      int32_t n = Read(skip, static_cast<int32_t>(offset < 4096 ? offset : 4096));
      // A target beyond the end stops at the end, and the position actually reached is returned.
      if (n <= 0) break;
      offset -= n;
    }
    return static_cast<int64_t>(FZ->z.total_out);
  }
  if (origin == soBeginning && offset >= pos) return Seek(offset - pos, soCurrent);
  throw EZDecompressionError(SInvalidZOperation);
}

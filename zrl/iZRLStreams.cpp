/*
 * Copies streams in chunks, compares them, and reads or rewrites them as bytes and encoded text.
 * The copy functions share GrowingCopy and supply it with their own read and write steps. The
 * reading functions rest on ReadBytes, which puts the stream's position back, whereas Equal and
 * the writing functions leave it moved. ConvertEncoding joins both halves, reading the whole
 * stream before rewriting it.
 */
#include "iZRLStreams.h"

#include <algorithm>

#include "iZRLEncodings.h"

namespace {

constexpr int64_t kFirstChunk = 256;
constexpr int64_t kLargestChunk = 65536;

// The copy loop shared by the three copy forms: the buffer starts small and
// grows fourfold while full reads continue, never beyond 64 KiB nor beyond
// what is still wanted.
template <class ReadFn, class WriteFn>
int64_t GrowingCopy(int64_t count, ReadFn read, WriteFn write) {
  // A count of 0 or less means up to the end of the source. With 1000 the reads are 256 and then
  // 744, since the grown buffer is cut to what remains.
  int64_t size = kFirstChunk;
  if (count > 0 && count < size) size = count;
  std::vector<uint8_t> buf(static_cast<size_t>(size));
  int64_t total = 0;
  int64_t remaining = count;
  while (true) {
    int64_t chunk = static_cast<int64_t>(buf.size());
    if (remaining > 0 && remaining < chunk) chunk = remaining;
    int64_t got = read(buf.data(), chunk);
    if (got > 0) write(buf.data(), got);
    total += got;
    if (remaining > 0) {
      // Leaving here keeps remaining above 0 for a limited copy; were it to reach 0, the loop
      // would take it for a copy without limit.
      if (got == remaining) break;
      remaining -= got;
    }
    // A read that does not fill the buffer is taken as the end of the source.
    if (got < static_cast<int64_t>(buf.size())) break;
    if ((remaining > 0 && remaining < static_cast<int64_t>(buf.size())) ||
        static_cast<int64_t>(buf.size()) >= kLargestChunk)
      continue;
    int64_t next = std::min<int64_t>(static_cast<int64_t>(buf.size()) * 4, kLargestChunk);
    if (remaining > 0 && next > remaining) next = remaining;
    buf.resize(static_cast<size_t>(next));
  }
  return total;
}

}  // namespace

// A destination that takes fewer bytes than it is given (a full disk) fails
// the copy with the write error: a copy that lost its tail answered the
// count read, as though all had been written.
int64_t ZRLStream::Copy(TStream* source, TStream* destination, int64_t count) {
  ZRL_ASSERT(source && destination);
  return GrowingCopy(
      count, [&](uint8_t* p, int64_t n) { return static_cast<int64_t>(source->Read(p, static_cast<int32_t>(n))); },
      [&](const uint8_t* p, int64_t n) { destination->WriteBuffer(p, n); });
}

int64_t ZRLStream::CopyFromReader(TReader* source, TStream* destination, int64_t count) {
  ZRL_ASSERT(source && destination);
  // The read step below reports each request as filled, so without a positive count the loop would
  // find no end.
  if (count <= 0) return 0;
  return GrowingCopy(
      count,
      [&](uint8_t* p, int64_t n) {
        source->Read(p, n);
        return n;
      },
      [&](const uint8_t* p, int64_t n) { destination->WriteBuffer(p, n); });
}

int64_t ZRLStream::CopyToWriter(TStream* source, TWriter* destination, int64_t count) {
  ZRL_ASSERT(source && destination);
  return GrowingCopy(
      count, [&](uint8_t* p, int64_t n) { return static_cast<int64_t>(source->Read(p, static_cast<int32_t>(n))); },
      [&](const uint8_t* p, int64_t n) { destination->Write(p, n); });
}

bool ZRLStream::Equal(TStream* stream1, TStream* stream2, int blockSize) {
  ZRL_ASSERT(stream1 && stream2);
  const int64_t size = stream1->Size();
  if (size != stream2->Size()) return false;
  if (blockSize <= 0) blockSize = 4096;
  stream1->SetPosition(0);
  stream2->SetPosition(0);
  std::vector<uint8_t> a(static_cast<size_t>(blockSize)), b(static_cast<size_t>(blockSize));
  while (stream1->Position() < size) {
    int32_t n = stream1->Read(a.data(), blockSize);
    if (n <= 0) break;
    // Asks for the n bytes the first stream delivered, so that a short read there keeps the two in
    // step.
    int32_t m = stream2->Read(b.data(), n);
    if (m != n || std::memcmp(a.data(), b.data(), static_cast<size_t>(n)) != 0) return false;
  }
  return true;
}

TBytes ZRLStream::ReadBytes(TStream* stream, int64_t position, int64_t count, bool readBuffer) {
  ZRL_ASSERT(stream);
  TBytes result;
  if (count <= 0) return result;
  result.resize(static_cast<size_t>(count));
  const int64_t saved = stream->Position();
  try {
    stream->SetPosition(position);
    if (readBuffer) {
      stream->ReadBuffer(result.data(), count);
    } else {
      int64_t got = 0;
      while (got < count) {
        // Read takes a 32-bit count, so a larger request is split into pieces of at most 1 GiB.
        int32_t n = stream->Read(result.data() + got, static_cast<int32_t>(std::min<int64_t>(count - got, 0x40000000)));
        if (n <= 0) break;
        got += n;
      }
      result.resize(static_cast<size_t>(got));
    }
  } catch (...) {
    // The position is restored on failure too, before the exception goes on.
    stream->SetPosition(saved);
    throw;
  }
  stream->SetPosition(saved);
  return result;
}

TBytes ZRLStream::ReadBytes(TStream* stream) {
  ZRL_ASSERT(stream);
  return ReadBytes(stream, 0, stream->Size(), true);
}

void ZRLStream::WriteBytes(TStream* stream, const TBytes& buffer) {
  ZRL_ASSERT(stream);
  if (!buffer.empty()) stream->WriteBuffer(buffer.data(), static_cast<int64_t>(buffer.size()));
}

UnicodeString ZRLStream::ReadString(TStream* stream, int codePage) {
  // Reads from the start of the stream whatever its position, while WriteString writes at the
  // current one.
  TBytes b = ReadBytes(stream);
  return ZRLEncoding::NewEncoding(codePage)->GetString(b);
}

void ZRLStream::WriteString(TStream* stream, StringView s, int codePage) {
  WriteBytes(stream, ZRLEncoding::NewEncoding(codePage)->GetBytes(s));
}

bool ZRLStream::ContainsUTF16(TStream* stream, bool& littleEndian) {
  ZRL_ASSERT(stream);
  if (stream->Size() < 2) return false;
  TBytes b = ReadBytes(stream, 0, 2, true);
  if (b[0] == 0xFF && b[1] == 0xFE) {
    littleEndian = true;
    return true;
  }
  if (b[0] == 0xFE && b[1] == 0xFF) {
    littleEndian = false;
    return true;
  }
  // Without a byte order mark littleEndian keeps the value the caller gave it.
  return false;
}

bool ZRLStream::ContainsUTF16(TStream* stream) {
  bool le = false;
  return ContainsUTF16(stream, le);
}

void ZRLStream::ConvertEncoding(TStream* stream, int sourceCP, int destinationCP) {
  TBytes b = ReadBytes(stream);
  auto src = ZRLEncoding::NewEncoding(sourceCP);
  auto dst = ZRLEncoding::NewEncoding(destinationCP);
  TBytes converted = ZRLEncoding::Convert(b, *src, *dst);
  // The conversion is finished by now, so a failure in it leaves the contents as they were.
  // Emptying first removes the old tail when the new text is shorter: two ASCII letters shrink
  // from 4 bytes in UTF-16 to 2 in UTF-8.
  stream->SetSize(0);
  stream->SetPosition(0);
  WriteBytes(stream, converted);
}

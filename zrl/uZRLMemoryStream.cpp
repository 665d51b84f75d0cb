/*
 * Serves reads, writes and seeks from a memory block, and loads it from or saves it to files and
 * other streams. Bytes below FSize are content; those between FSize and FCapacity are slack left
 * as the allocator gave them, so SetSize and Write clear or overwrite the slack they turn into
 * content. Growth goes through SetCapacity, which takes the block from the virtual Realloc and
 * then records the pointer and the rounded capacity together.
 */
#include "uZRLMemoryStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "WholeFile.h"
#include "iZRLStreams.h"

int32_t TZRLCustomMemoryStream::Read(void* buffer, int32_t count) {
  if (FPosition < 0 || count < 0) return 0;
  const int64_t avail = FSize - FPosition;
  if (avail <= 0) return 0;
  // The request is cut to what is left: with FSize 100 and FPosition 95, a count of 20 copies and
  // returns 5.
  const int64_t n = count < avail ? count : avail;
  std::memcpy(buffer, FMemory + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return static_cast<int32_t>(n);
}

int64_t TZRLCustomMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t p;
  switch (origin) {
    case soBeginning:
      p = offset;
      break;
    case soCurrent:
      p = FPosition + offset;
      break;
    case soEnd:
      p = FSize + offset;
      break;
    default:
      return FPosition;
  }
  // Checked before the assignment, so a refused offset leaves the position as it was. A position
  // beyond FSize is accepted.
  if (p > INT32_MAX || p < INT32_MIN) throw EStreamError(SMemoryStreamRange);
  FPosition = p;
  return FPosition;
}

void TZRLCustomMemoryStream::SaveToStream(TStream& stream) {
  if (FSize > 0) stream.WriteBuffer(FMemory, FSize);
}

void TZRLCustomMemoryStream::SaveToFile(const UnicodeString& fileName) {
  TWholeFileStream::WriteFile(fileName, FMemory, static_cast<size_t>(FSize));
}

// ---------------------------------------------------------------------------

TZRLMemoryStream::TZRLMemoryStream(const TBytes& bytes) {
  ZRLStream::WriteBytes(this, bytes);
  FPosition = 0;
}

// Inside this destructor the virtual Realloc resolves to this class's version, so a descendant's
// override takes no part in freeing the block.
TZRLMemoryStream::~TZRLMemoryStream() { Clear(); }

void TZRLMemoryStream::Clear() {
  SetCapacity(0);
  FSize = 0;
  FPosition = 0;
}

uint8_t* TZRLMemoryStream::Realloc(int32_t& newCapacity) {
  // Rounds up to a multiple of 8192: 10000 becomes 16384. A request equal to FSize stays exact, so
  // SetSize with the current size trims the slack. The sum is 64-bit so that it can't overflow
  // near INT32_MAX.
  if (newCapacity > 0 && newCapacity != FSize)
    newCapacity = static_cast<int32_t>(std::min<int64_t>((static_cast<int64_t>(newCapacity) + 8191) & ~int64_t{8191},
                                                         INT32_MAX));
  if (newCapacity == FCapacity) return FMemory;
  if (newCapacity == 0) {
    std::free(FMemory);
    return nullptr;
  }
  void* p = std::realloc(FMemory, static_cast<size_t>(newCapacity));
  // A failed realloc leaves the old block valid, and FMemory still points to it because the throw
  // comes before SetPointer.
  if (!p) throw EStreamError(SMemoryStreamError);
  return static_cast<uint8_t*>(p);
}

void TZRLMemoryStream::SetCapacity(int32_t newCapacity) {
  // Realloc may raise newCapacity through the reference, so FCapacity must be taken after this
  // call.
  uint8_t* block = Realloc(newCapacity);
  SetPointer(block, FSize);
  FCapacity = newCapacity;
}

void TZRLMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0 || newSize > INT32_MAX) throw EStreamError(SMemoryStreamRange);
  const int64_t oldSize = FSize;
  SetCapacity(static_cast<int32_t>(newSize));
  FSize = newSize;
  if (newSize > oldSize) std::memset(FMemory + oldSize, 0, static_cast<size_t>(newSize - oldSize));
  if (FPosition > newSize) FPosition = newSize;
}

int32_t TZRLMemoryStream::Write(const void* buffer, int32_t count) {
  if (FPosition < 0 || count < 0) return 0;
  const int64_t e = FPosition + count;
  // A write that would end beyond the 32-bit range writes nothing and answers 0 instead of
  // raising.
  if (e <= 0 || e > INT32_MAX) return 0;
  if (e > FSize) {
    if (e > FCapacity) SetCapacity(static_cast<int32_t>(e));
    // A write beyond the end leaves no stale memory in the gap.
    if (FPosition > FSize) std::memset(FMemory + FSize, 0, static_cast<size_t>(FPosition - FSize));
    FSize = e;
  }
  std::memcpy(FMemory + FPosition, buffer, static_cast<size_t>(count));
  FPosition = e;
  return count;
}

void TZRLMemoryStream::LoadFromStream(TStream& stream) {
  // The source is read from its start whatever its position was. This stream's own position isn't
  // rewound, only clamped by SetSize.
  stream.SetPosition(0);
  const int64_t n = stream.Size();
  if (n < 0 || n > INT32_MAX) throw EStreamError(SMemoryStreamRange);
  SetSize(n);
  if (n) stream.ReadBuffer(FMemory, n);
}

void TZRLMemoryStream::LoadFromFile(const UnicodeString& fileName) {
  TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

TBytes TZRLMemoryStream::ToBytes() { return ZRLStream::ReadBytes(this); }

TBytes TZRLMemoryStream::LoadFileToBytes(const UnicodeString& fileName) {
  TZRLMemoryStream m;
  m.LoadFromFile(fileName);
  return m.ToBytes();
}

void TZRLMemoryStream::SaveBytesToFile(const UnicodeString& fileName, const TBytes& bytes) {
  TZRLMemoryStream m(bytes);
  m.SaveToFile(fileName);
}

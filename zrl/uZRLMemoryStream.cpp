#include "uZRLMemoryStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "iZRLStreams.h"

int32_t TZRLCustomMemoryStream::Read(void* buffer, int32_t count) {
  if (FPosition < 0 || count < 0) return 0;
  const int64_t avail = FSize - FPosition;
  if (avail <= 0) return 0;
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
  if (p > INT32_MAX || p < INT32_MIN) throw EStreamError(SMemoryStreamRange);
  FPosition = p;
  return FPosition;
}

void TZRLCustomMemoryStream::SaveToStream(TStream& stream) {
  if (FSize > 0) stream.WriteBuffer(FMemory, FSize);
}

namespace {

[[noreturn]] void RaiseCreate(const UnicodeString& fileName, int err) {
  throw EFCreateError(Format(SFCreateErrorEx, {fileName, UTF8ToString(std::strerror(err))}));
}

}  // namespace

void TZRLCustomMemoryStream::SaveToFile(const UnicodeString& fileName) {
  const std::string path = StringToUTF8(fileName);
  std::string tmp = path + ".XXXXXX";
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);  // O_EXCL, owner-only
  if (fd < 0) RaiseCreate(fileName, errno);
  int err = 0;
  const uint8_t* p = FMemory;
  int64_t left = FSize;
  while (left > 0 && !err) {
    ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    if (n < 0) {
      if (errno != EINTR) err = errno;
      continue;
    }
    p += n;
    left -= n;
  }
  if (!err) {
    // The new file gets the mode an existing one had, else the usual one.
    struct stat st{};
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0) {
      mode = st.st_mode & 07777;
    } else {
      mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) err = errno;
  }
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    RaiseCreate(fileName, err);
  }
}

// ---------------------------------------------------------------------------

TZRLMemoryStream::TZRLMemoryStream(const TBytes& bytes) {
  ZRLStream::WriteBytes(this, bytes);
  FPosition = 0;
}

TZRLMemoryStream::~TZRLMemoryStream() { Clear(); }

void TZRLMemoryStream::Clear() {
  SetCapacity(0);
  FSize = 0;
  FPosition = 0;
}

uint8_t* TZRLMemoryStream::Realloc(int32_t& newCapacity) {
  if (newCapacity > 0 && newCapacity != FSize)
    newCapacity = static_cast<int32_t>(std::min<int64_t>((static_cast<int64_t>(newCapacity) + 8191) & ~int64_t{8191},
                                                         INT32_MAX));
  if (newCapacity == FCapacity) return FMemory;
  if (newCapacity == 0) {
    std::free(FMemory);
    return nullptr;
  }
  void* p = std::realloc(FMemory, static_cast<size_t>(newCapacity));
  if (!p) throw EStreamError(SMemoryStreamError);
  return static_cast<uint8_t*>(p);
}

void TZRLMemoryStream::SetCapacity(int32_t newCapacity) {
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

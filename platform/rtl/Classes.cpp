#include "Classes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int64_t TStream::GetSize() {
  int64_t pos = Seek(0, soCurrent);
  int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) {}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  auto* p = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    int32_t chunk = count > 0x40000000 ? 0x40000000 : static_cast<int32_t>(count);
    int32_t got = Read(p, chunk);
    if (got <= 0) throw EReadError(SReadError);
    p += got;
    count -= got;
  }
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  auto* p = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    int32_t chunk = count > 0x40000000 ? 0x40000000 : static_cast<int32_t>(count);
    int32_t put = Write(p, chunk);
    if (put <= 0) throw EWriteError(SWriteError);
    p += put;
    count -= put;
  }
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  int64_t total = count;
  std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(count > 0 ? count : 1, 1 << 20)));
  while (count > 0) {
    int32_t n = static_cast<int32_t>(std::min<int64_t>(count, static_cast<int64_t>(buf.size())));
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    count -= n;
  }
  return total;
}

// ---------------------------------------------------------------------------

TFileStream::TFileStream(const UnicodeString& fileName, uint16_t mode) : FFileName(fileName) {
  std::string path = StringToUTF8(fileName);
  if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
    FHandle = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0)
      throw EFCreateError(Format(SFCreateErrorEx, {fileName, UTF8ToString(std::strerror(errno))}));
    return;
  }
  int flags = O_CLOEXEC;
  switch (mode & 0x3) {
    case fmOpenWrite:
      flags |= O_WRONLY;
      break;
    case fmOpenReadWrite:
      flags |= O_RDWR;
      break;
    default:
      flags |= O_RDONLY;
  }
  FHandle = ::open(path.c_str(), flags);
  if (FHandle < 0) throw EFOpenError(Format(SFOpenErrorEx, {fileName, UTF8ToString(std::strerror(errno))}));
  struct stat st{};
  if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(FHandle);
    FHandle = -1;
    throw EFOpenError(Format(SFOpenErrorEx, {fileName, UTF8ToString(std::strerror(EISDIR))}));
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  ssize_t n;
  do {
    n = ::read(FHandle, buffer, static_cast<size_t>(count));
  } while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : static_cast<int32_t>(n);
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  ssize_t n;
  do {
    n = ::write(FHandle, buffer, static_cast<size_t>(count));
  } while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : static_cast<int32_t>(n);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : (origin == soCurrent ? SEEK_CUR : SEEK_END);
  off_t r = ::lseek(FHandle, static_cast<off_t>(offset), whence);
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

void TFileStream::SetSize(int64_t newSize) {
  if (::ftruncate(FHandle, static_cast<off_t>(newSize)) != 0) throw EStreamError(u"Stream size error");
  if (Position() > newSize) Seek(newSize, soBeginning);
}

void TFileStream::Flush() {
  if (FHandle >= 0 && ::fsync(FHandle) != 0) throw EWriteError(SWriteError);
}

// ---------------------------------------------------------------------------

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
  if (count <= 0 || FPos < 0 || FPos >= static_cast<int64_t>(FData.size())) return 0;
  int64_t n = std::min<int64_t>(count, static_cast<int64_t>(FData.size()) - FPos);
  std::memcpy(buffer, FData.data() + FPos, static_cast<size_t>(n));
  FPos += n;
  return static_cast<int32_t>(n);
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
  if (count <= 0 || FPos < 0) return 0;
  int64_t end = FPos + count;
  if (end > static_cast<int64_t>(FData.size())) FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPos, buffer, static_cast<size_t>(count));
  FPos = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning:
      FPos = offset;
      break;
    case soCurrent:
      FPos += offset;
      break;
    case soEnd:
      FPos = static_cast<int64_t>(FData.size()) + offset;
      break;
  }
  return FPos;
}

void TMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0) newSize = 0;
  FData.resize(static_cast<size_t>(newSize));
  if (FPos > newSize) FPos = newSize;
}

void TMemoryStream::LoadFromStream(TStream& s) {
  s.SetPosition(0);
  int64_t n = s.Size();
  FData.assign(static_cast<size_t>(n), 0);
  if (n) s.ReadBuffer(FData.data(), n);
  FPos = 0;
}

void TMemoryStream::SaveToStream(TStream& s) {
  if (!FData.empty()) s.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TMemoryStream::LoadFromFile(const UnicodeString& fileName) {
  TFileStream f(fileName, fmOpenRead);
  LoadFromStream(f);
}

void TMemoryStream::SaveToFile(const UnicodeString& fileName) {
  TFileStream f(fileName, fmCreate);
  SaveToStream(f);
}

int32_t TPointerStream::Read(void* buffer, int32_t count) {
  if (count <= 0 || FPos < 0 || FPos >= FSize) return 0;
  int64_t n = std::min<int64_t>(count, FSize - FPos);
  std::memcpy(buffer, FData + FPos, static_cast<size_t>(n));
  FPos += n;
  return static_cast<int32_t>(n);
}

int64_t TPointerStream::Seek(int64_t offset, TSeekOrigin origin) {
  FPos = origin == soBeginning ? offset : (origin == soCurrent ? FPos + offset : FSize + offset);
  return FPos;
}

#include "ZvClasses.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "WholeFile.h"
#include "iZRLFileUtils.h"

TZvFileStream::TZvFileStream(const UnicodeString& FileName, Word Mode) : TZvFileStream(FileName, Mode, 0) {}

TZvFileStream::TZvFileStream(const UnicodeString& FileName, Word Mode, Cardinal Rights) : FFileName(FileName) {
  std::string name = U8(FileName);
  bool create = Mode == fmCreate;
  int fd;
  if (create) {
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, Rights ? static_cast<mode_t>(Rights) : 0666);
  } else {
    int acc = (Mode & 3) == fmOpenWrite ? O_WRONLY : (Mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    fd = ::open(name.c_str(), acc | O_CLOEXEC);
  }
  if (fd < 0) {
    UnicodeString full = ZRLFile::GetFullPath(FileName, u"");
    UnicodeString sys = U16(std::strerror(errno));
    if (create) throw EFCreateError(Format(SFCreateErrorEx, {full, sys}));
    throw EFOpenError(Format(SFOpenErrorEx, {full, sys}));
  }
  // A folder opens for reading here, and its reads fail as an empty file's
  // end would: it is refused by name as a file that cannot be opened.
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw EFOpenError(Format(SFOpenErrorEx, {ZRLFile::GetFullPath(FileName, u""), U16(std::strerror(EISDIR))}));
  }
  FHandle = fd;
}

TZvFileStream::~TZvFileStream() {
  if (FHandle != -1) ZRLFile::FileClose(static_cast<NativeUInt>(FHandle));
}

// A read the system refuses raises the read error with its reason: taken
// for the end of the data, it would let a copy or a loader cut the file
// short and answer success.
int32_t TZvFileStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  ssize_t n;
  do n = ::read(static_cast<int>(FHandle), buffer, static_cast<size_t>(count));
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    const int error = errno;
    throw EReadError(Format(SZvFileReadError, {ZRLFile::GetFullPath(FFileName, u""), ZRLFile::SystemErrorText(error)}));
  }
  return static_cast<int32_t>(n);
}

int32_t TZvFileStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  ssize_t n;
  do n = ::write(static_cast<int>(FHandle), buffer, static_cast<size_t>(count));
  while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : static_cast<int32_t>(n);
}

int64_t TZvFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  return static_cast<int64_t>(::lseek(static_cast<int>(FHandle), static_cast<off_t>(offset), whence));
}

void TZvFileStream::SetSize(int64_t newSize) {
  if (::ftruncate(static_cast<int>(FHandle), static_cast<off_t>(newSize)) != 0) throw EStreamError(SWriteError);
  if (Position() > newSize) Seek(newSize, soBeginning);
}

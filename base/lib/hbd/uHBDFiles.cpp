#include "uHBDFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "Classes.h"
#include "WholeFile.h"
#include "iZRLFileUtils.h"

namespace {
std::atomic<bool> gNameless{true};

std::string FolderOf(const std::string& AFile) {
  const size_t p = AFile.find_last_of('/');
  return p == std::string::npos ? std::string(".") : AFile.substr(0, p + 1);
}

[[noreturn]] void CreateFailed(const UnicodeString& AFileName, int AErrno) {
  throw EFCreateError(Format(u"Soubor %s nelze vytvořit: %s", {AFileName, HBDSystemErrorText(AErrno)}));
}

void SyncFolder(const std::string& AFolder) {
  const int d = ::open(AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  ::fsync(d);
  ::close(d);
}

// Writes the pieces from AFrom on and syncs the file's content; the
// descriptor stays open.
void Fill(int AFd, std::span<const TBytes> APieces, size_t AFrom, const UnicodeString& AFileName) {
  for (size_t i = AFrom; i < APieces.size(); ++i) HBDWriteAll(AFd, APieces[i].data(), APieces[i].size(), AFileName);
  if (::fsync(AFd) != 0 && errno != EINVAL)
    throw EWriteError(Format(u"Soubor %s nelze zapsat: %s", {AFileName, HBDSystemErrorText(errno)}));
}

// Copies the first ACount bytes of the file AFrom into AFd after what it
// holds.
void CopyAhead(int AFrom, size_t ACount, int AFd, const UnicodeString& AFileName) {
  std::vector<uint8_t> buffer(std::min(ACount, size_t(256) << 10));
  for (size_t at = 0; at < ACount;) {
    const ssize_t got = ::pread(AFrom, buffer.data(), std::min(buffer.size(), ACount - at), off_t(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0)
      throw EWriteError(
          Format(u"Soubor %s nelze zapsat: %s", {AFileName, HBDSystemErrorText(got < 0 ? errno : EIO)}));
    HBDWriteAll(AFd, buffer.data(), size_t(got), AFileName);
    at += size_t(got);
  }
}

struct TFd {
  int Fd = -1;
  ~TFd() {
    if (Fd >= 0) ::close(Fd);
  }
};

// Gives the name of the written temporary file to the target, never over
// an existing file: false when the name is taken.
bool LinkNoReplace(const std::string& ATmp, const std::string& ATarget, const UnicodeString& AFileName) {
  const int e = ZRLFile::RenameNoReplace(ATmp.c_str(), ATarget.c_str());
  if (e == EEXIST) return false;
  if (e != 0) CreateFailed(AFileName, e);
  return true;
}
}  // namespace

UnicodeString HBDSystemErrorText(int AErrno) { return ZRLFile::SystemErrorText(AErrno); }

void HBDCheckReadable(const UnicodeString& AFileName) {
  const int fd = ::open(StringToUTF8(AFileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFOpenError(Format(u"Soubor %s nelze otevřít: %s", {AFileName, HBDSystemErrorText(errno)}));
  ::close(fd);
}

unsigned HBDCreateMode() { return 0666u & ~ProcessUmask(); }

void HBDWriteAll(int AFd, const uint8_t* AData, size_t ACount, const UnicodeString& AFileName) {
  while (ACount > 0) {
    const ssize_t put = ::write(AFd, AData, ACount);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      const int e = put < 0 ? errno : ENOSPC;
      throw EWriteError(Format(u"Soubor %s nelze zapsat: %s", {AFileName, HBDSystemErrorText(e)}));
    }
    AData += put;
    ACount -= size_t(put);
  }
}

void HBDRemoveStaleTempFiles(const std::string& AFolder) {
  DIR* dir = ::opendir(AFolder.c_str());
  if (!dir) return;
  const size_t prefix = std::strlen(kHBDTempPrefix);
  const time_t limit = ::time(nullptr) - kHBDStaleTempSeconds;
  while (dirent* e = ::readdir(dir)) {
    if (std::strncmp(e->d_name, kHBDTempPrefix, prefix) != 0 || std::strlen(e->d_name) != prefix + 6) continue;
    struct stat st{};
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == ::geteuid() && st.st_mtime < limit)
      ::unlinkat(::dirfd(dir), e->d_name, 0);
  }
  ::closedir(dir);
}

void HBDUseNamelessTempFiles(bool AUse) { gNameless.store(AUse); }

UnicodeString HBDFileNotCreatedText(const UnicodeString& AFileName, const UnicodeString& AFailure) {
  if (AFailure.empty()) return Format(u"Soubor %s nelze vytvořit.", {AFileName});
  if (AFailure.find(AFileName) != UnicodeString::npos) return AFailure;
  return Format(u"Soubor %s nelze vytvořit: %s", {AFileName, AFailure});
}

int HBDFolderWriteError(const UnicodeString& AFolder) {
  std::string folder = StringToUTF8(AFolder);
  if (folder.empty() || folder.back() != '/') folder += '/';
  // A nameless file has no name to leave behind; where the file system
  // has none, a named one is made and removed at once.
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  std::string tmp = folder + kHBDTempPrefix + "XXXXXX";
  fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  ::unlink(tmp.c_str());
  return 0;
}

struct THBDFileAhead::TFlusher {
  std::mutex Lock;
  std::condition_variable Wake;
  bool Wanted = false, Stop = false;
  int Error = 0;  // why a flush failed
  std::thread Thread;

  // Joins the thread once its flush in hand is done: a flush asked for and
  // not begun is left to the sync of the whole file at its publishing.
  int End() {
    {
      std::lock_guard<std::mutex> hold(Lock);
      Stop = true;
    }
    Wake.notify_one();
    Thread.join();
    return Error;
  }
};

namespace {
// Written this much more since the last flush was asked for, the content
// is flushed behind the writing. The disk of a virtual machine whose host
// keeps the guest's writes in its own cache writes them only when the guest
// flushes: some 1.1 ms a megabyte there, all of it waited for at the
// publishing's sync where nothing was flushed before.
constexpr size_t kFlushStep = size_t(2) << 20;
std::atomic<size_t> gFlushStep{0};
}  // namespace

void HBDSetFlushStep(size_t ABytes) { gFlushStep.store(ABytes); }

THBDFileAhead::THBDFileAhead(const UnicodeString& AFileName) {
  if (!gNameless.load()) return;
  const std::string target = StringToUTF8(AFileName);
  FFolder = FolderOf(target);
  // A file that is there already is replaced, if at all, the named way.
  if (::access(target.c_str(), F_OK) == 0) return;
  // Readable too: where the publishing cannot give it its name, the bytes
  // it alone holds are copied from it.
  FFd = ::open(FFolder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
}

THBDFileAhead::~THBDFileAhead() { SetAside(); }

void THBDFileAhead::SetAside() {
  // The flusher syncs through the descriptor: it ends before that closes.
  if (FFlusher) FFlusher->End();
  FFlusher.reset();
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
}

void THBDFileAhead::FlushBehind() {
  if (!FFlusher) {
    try {
      auto f = std::make_unique<TFlusher>();
      TFlusher* const fl = f.get();
      const int fd = FFd;
      f->Thread = std::thread([fl, fd] {
        std::unique_lock<std::mutex> hold(fl->Lock);
        for (;;) {
          fl->Wake.wait(hold, [fl] { return fl->Wanted || fl->Stop; });
          if (fl->Stop) return;
          fl->Wanted = false;
          hold.unlock();
          const int e = ::fdatasync(fd) == 0 ? 0 : errno;
          hold.lock();
          // A file system that cannot sync says so at the publishing's sync
          // too, which goes on without it.
          if (e != 0 && e != EINVAL && fl->Error == 0) fl->Error = e;
        }
      });
      FFlusher = std::move(f);
    } catch (const std::system_error&) {
      // Without a flusher the publishing's sync flushes it all.
      return;
    } catch (const std::bad_alloc&) {
      return;
    }
  }
  {
    std::lock_guard<std::mutex> hold(FFlusher->Lock);
    FFlusher->Wanted = true;
  }
  FFlusher->Wake.notify_one();
}

void THBDFileAhead::EndFlushes() {
  if (!FFlusher) return;
  const int e = FFlusher->End();
  FFlusher.reset();
  // The system tells a failed write-back to one sync only: the later sync
  // of the whole file could then pass over bytes that never reached the
  // disk.
  if (e != 0 && FFd >= 0) {
    FError = e;
    SetAside();
  }
}

bool THBDFileAhead::Write(const uint8_t* ABytes, size_t ACount) {
  iovec one{const_cast<uint8_t*>(ABytes), ACount};
  if (!WriteGathered(&one, 1, ACount)) return false;
  ++FPieces;
  return true;
}

bool THBDFileAhead::WriteGathered(iovec* AParts, size_t ACount, size_t ABytes) {
  if (FFd < 0) return false;
  for (size_t left = ABytes; left > 0;) {
    const ssize_t put = ::writev(FFd, AParts, int(ACount));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      FError = put < 0 ? errno : ENOSPC;
      SetAside();
      return false;
    }
    left -= size_t(put);
    // A short write goes on where it stopped.
    for (size_t done = size_t(put); done > 0 && ACount > 0;) {
      if (done < AParts->iov_len) {
        AParts->iov_base = static_cast<uint8_t*>(AParts->iov_base) + done;
        AParts->iov_len -= done;
        break;
      }
      done -= AParts->iov_len;
      ++AParts;
      --ACount;
    }
  }
  // The disk starts taking the bytes now, so that the sync of the whole
  // file at its publishing has less left to wait for.
  if (ABytes > 0) ::sync_file_range(FFd, off_t(FSize), off_t(ABytes), SYNC_FILE_RANGE_WRITE);
  FSize += ABytes;
  const size_t step = gFlushStep.load(std::memory_order_relaxed);
  if (FSize - FFlushAsked >= (step ? step : kFlushStep)) {
    FFlushAsked = FSize;
    FlushBehind();
  }
  return true;
}

void THBDFileAhead::Append(const TBytes& APiece) { Write(APiece.data(), APiece.size()); }

void THBDFileAhead::AppendAll(std::span<const TBytes> APieces) {
  // About a megabyte a call: few enough calls, and the disk takes each
  // while the next is copied, so that little is left for the sync.
  constexpr size_t kAtOnce = 64, kBytesAtOnce = size_t(1) << 20;
  iovec parts[kAtOnce];
  for (size_t from = 0; from < APieces.size();) {
    size_t count = 0, bytes = 0, used = 0;
    while (from + count < APieces.size() && count < kAtOnce && bytes < kBytesAtOnce) {
      const TBytes& piece = APieces[from + count++];
      bytes += piece.size();
      // An empty piece is a piece all the same; the system need not see it.
      if (!piece.empty()) parts[used++] = iovec{const_cast<uint8_t*>(piece.data()), piece.size()};
    }
    if (!WriteGathered(parts, used, bytes)) return;
    FPieces += count;
    from += count;
  }
}

void THBDFileAhead::AppendAllOnly(std::span<const TBytes> APieces) {
  FHoldsOnly = true;
  AppendAll(APieces);
}

void THBDFileAhead::AppendOnly(const uint8_t* ABytes, size_t ACount) {
  FHoldsOnly = true;
  Write(ABytes, ACount);
}

void HBDPublishFile(const UnicodeString& AFileName, const TBytes& ABytes, bool AReplace) {
  HBDPublishFile(AFileName, std::span<const TBytes>(&ABytes, 1), AReplace, nullptr);
}

void HBDPublishFile(const UnicodeString& AFileName, std::span<const TBytes> APieces, bool AReplace,
                    THBDFileAhead* AAhead) {
  const std::string target = StringToUTF8(AFileName);
  const std::string folder = FolderOf(target);
  HBDRemoveStaleTempFiles(folder);
  // The writing ahead is over: a flush behind it that failed fails it.
  if (AAhead) AAhead->EndFlushes();
  // Pieces the file written ahead alone holds: lost where it failed, and
  // copied from it into any other file made here.
  const bool aheadOnly = AAhead && AAhead->FHoldsOnly;
  if (aheadOnly && AAhead->FFd < 0)
    throw EWriteError(Format(u"Soubor %s nelze zapsat: %s", {AFileName, HBDSystemErrorText(AAhead->FError)}));
  auto fillAll = [&](int AFd) {
    size_t from = 0;
    if (aheadOnly) {
      CopyAhead(AAhead->FFd, AAhead->FSize, AFd, AFileName);
      from = AAhead->FPieces;
    }
    Fill(AFd, APieces, from, AFileName);
  };

  if (!AReplace && gNameless.load()) {
    // A nameless file gets its name only when it is whole; a run killed
    // before leaves nothing behind.
    TFd f;
    size_t from = 0;
    // A file ahead whose naming failed before (its name taken) has gone.
    if (AAhead && AAhead->Pieces() > 0 && AAhead->FFolder == folder && !aheadOnly && AAhead->FFd >= 0) {
      std::swap(f.Fd, AAhead->FFd);
      from = AAhead->FPieces;
    } else if (aheadOnly) {
      // Kept by the file ahead until it has its name, so that any other
      // file made here can still copy from it.
      ::lseek(AAhead->FFd, 0, SEEK_END);
    } else {
      f.Fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    }
    if (aheadOnly) {
      Fill(AAhead->FFd, APieces, AAhead->FPieces, AFileName);
      // The whole content is in it now.
      for (size_t i = AAhead->FPieces; i < APieces.size(); ++i) AAhead->FSize += APieces[i].size();
      AAhead->FPieces = APieces.size();
      const std::string self = "/proc/self/fd/" + std::to_string(AAhead->FFd);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        SyncFolder(folder);
        return;
      }
      if (errno == EEXIST) throw EZvHBDFileExists(Format(u"Soubor %s existuje.", {AFileName}));
      if (errno != ENOENT && errno != EXDEV && errno != EPERM && errno != ENOTSUP) CreateFailed(AFileName, errno);
    } else if (f.Fd >= 0) {
      Fill(f.Fd, APieces, from, AFileName);
      const std::string self = "/proc/self/fd/" + std::to_string(f.Fd);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        SyncFolder(folder);
        return;
      }
      if (errno == EEXIST) throw EZvHBDFileExists(Format(u"Soubor %s existuje.", {AFileName}));
      if (errno != ENOENT && errno != EXDEV && errno != EPERM && errno != ENOTSUP) CreateFailed(AFileName, errno);
    } else if (errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EROFS) {
      CreateFailed(AFileName, errno);
    }
  }

  std::string tmp = folder + kHBDTempPrefix + "XXXXXX";
  TFd f;
  f.Fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (f.Fd < 0) CreateFailed(AFileName, errno);
  try {
    fillAll(f.Fd);
    // A nameless file got its mode from the umask when it was made.
    ::fchmod(f.Fd, HBDCreateMode());
    ::close(f.Fd);
    f.Fd = -1;
    if (AReplace) {
      if (::rename(tmp.c_str(), target.c_str()) != 0) CreateFailed(AFileName, errno);
    } else if (!LinkNoReplace(tmp, target, AFileName)) {
      throw EZvHBDFileExists(Format(u"Soubor %s existuje.", {AFileName}));
    }
  } catch (...) {
    ::unlink(tmp.c_str());
    throw;
  }
  SyncFolder(folder);
}

void HBDCheckStatementSize(const UnicodeString& AFileName, int64_t ASize) {
  if (ASize > kHBDMaxStatementBytes)
    throw EReadError(Format(u"Soubor výpisu %s je větší než %s MB, které lze zpracovat.",
                            {AFileName, IntToStr(kHBDMaxStatementBytes >> 20)}));
}

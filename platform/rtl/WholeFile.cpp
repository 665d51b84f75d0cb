/*
 * Writes a file by filling a side file next to the target and renaming it into place once it is
 * complete. The constructor creates the side file, Write remembers a failure in FError, and Finish
 * refuses to go on if there was one; otherwise it sets the mode, syncs, closes and renames, in
 * that order. FHandle and FSide record what still has to be cleaned up: -1 and an empty name mean
 * nothing. Failures while creating or committing go through Fail, which discards the side file
 * before it throws.
 */
#include "WholeFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

// Keeps the trailing slash so that a name can be appended directly: "/a/b.txt" gives "/a/", and
// "b.txt" gives an empty text, which leaves the side file relative to the current folder.
std::string FolderOf(const std::string& AFile) {
  const size_t p = AFile.find_last_of('/');
  return p == std::string::npos ? std::string() : AFile.substr(0, p + 1);
}

// Kept outside the stream because a constructor that throws leaves no object to ask.
thread_local int gLastError = 0;

// A rename survives a power loss only once the folder itself is synced. Errors are ignored because
// the file already has its final name by then.
void SyncFolder(const std::string& AFolder) {
  const int d = ::open(AFolder.empty() ? "." : AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  ::fsync(d);
  ::close(d);
}

}  // namespace

unsigned ProcessUmask() {
  std::ifstream in("/proc/self/status");
  std::string line;
  // The value is octal: "0022" is read as 18, and stoul skips the blank before it.
  while (std::getline(in, line))
    if (line.compare(0, 6, "Umask:") == 0) return unsigned(std::stoul(line.substr(6), nullptr, 8)) & 0777u;
  return 022u;
}

int RenameNoReplace(const char* ASource, const char* ATarget) {
  if (::renameat2(AT_FDCWD, ASource, AT_FDCWD, ATarget, RENAME_NOREPLACE) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  // These codes can mean that the file system or kernel lacks the exclusive rename, so the next
  // method is tried; others are final.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EPERM) return errno;
  // A hard link fails if the name exists, so the check and the claim are one step.
  if (::link(ASource, ATarget) == 0) {
    ::unlink(ASource);
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS && errno != EMLINK) return errno;
  // Neither: the name is claimed by an exclusive create first, and only our
  // own empty claim is then replaced.
  const int claim = ::open(ATarget, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (claim < 0) return errno;
  ::close(claim);
  if (::rename(ASource, ATarget) != 0) {
    // Saved first, as unlink may overwrite errno.
    const int e = errno;
    ::unlink(ATarget);
    return e;
  }
  return 0;
}

TWholeFileStream::TWholeFileStream(const UnicodeString& AFileName, unsigned APermissions)
    : FFileName(AFileName), FTarget(StringToUTF8(AFileName)), FPermissions(APermissions & 07777u) {
  FFolder = FolderOf(FTarget);
  if (FTarget.empty() || FTarget.back() == '/') Fail(EISDIR);
  // mkostemp creates exclusively (O_EXCL never follows a link) and owner-only;
  // the file's final mode is set when it is complete.
  FSide = FFolder + ".olvar-tmp-XXXXXX";
  FHandle = ::mkostemp(FSide.data(), O_CLOEXEC);
  if (FHandle < 0) {
    const int e = errno;
    // No file was made, so the name is dropped before Fail; otherwise Discard would unlink a name
    // that is not ours.
    FSide.clear();
    Fail(e);
  }
}

TWholeFileStream::~TWholeFileStream() { Discard(); }

// Can be called repeatedly: both marks are reset, so the destructor does nothing after a commit or
// a failure.
void TWholeFileStream::Discard() {
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
  if (!FSide.empty()) ::unlink(FSide.c_str());
  FSide.clear();
}

int TWholeFileStream::LastError() { return gLastError; }

UnicodeString ZvSystemErrorText(int AErrno) {
  switch (AErrno) {
    case ENOSPC: return u"Na disku není volné místo.";
    case EDQUOT: return u"Byla překročena kvóta disku.";
    case EACCES:
    case EPERM: return u"Přístup byl odepřen.";
    case ENOENT: return u"Soubor nebo složka neexistuje.";
    case ENOTDIR: return u"Část cesty není složka.";
    case EISDIR: return u"Cesta vede na složku, ne na soubor.";
    case EROFS: return u"Disk je jen pro čtení.";
    case EMFILE:
    case ENFILE: return u"Je otevřeno příliš mnoho souborů.";
    case EEXIST: return u"Soubor již existuje.";
    case ENAMETOOLONG: return u"Název souboru je příliš dlouhý.";
    case EIO: return u"Chyba vstupu nebo výstupu zařízení.";
    // A limit of the process's file size (ulimit -f) or of the file system.
    case EFBIG: return u"Soubor by byl větší, než systém dovoluje.";
    default: return U16(std::strerror(AErrno));
  }
}

void TWholeFileStream::Fail(int AErrno) {
  Discard();
  gLastError = AErrno;
  throw EFCreateError(Format(SFCreateErrorEx, {FFileName, UTF8ToString(std::strerror(AErrno))}));
}

int32_t TWholeFileStream::Read(void* buffer, int32_t count) {
  if (count <= 0 || FHandle < 0) return 0;
  ssize_t n;
  do {
    n = ::read(FHandle, buffer, static_cast<size_t>(count));
  } while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : static_cast<int32_t>(n);
}

int32_t TWholeFileStream::Write(const void* buffer, int32_t count) {
  if (count <= 0 || FHandle < 0) return 0;
  const char* p = static_cast<const char*>(buffer);
  size_t left = static_cast<size_t>(count);
  while (left > 0) {
    const ssize_t n = ::write(FHandle, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept for Commit, which must refuse a file with a hole in it.
      FError = n < 0 ? errno : ENOSPC;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // A short count signals failure: 60 of 100 bytes written returns 60.
  return count - static_cast<int32_t>(left);
}

int64_t TWholeFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int whence = origin == soBeginning ? SEEK_SET : (origin == soCurrent ? SEEK_CUR : SEEK_END);
  const off_t r = ::lseek(FHandle, static_cast<off_t>(offset), whence);
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

void TWholeFileStream::SetSize(int64_t newSize) {
  if (::ftruncate(FHandle, static_cast<off_t>(newSize)) != 0) throw EStreamError(u"Stream size error");
  // ftruncate does not move the position; writing on from beyond the new end would leave a gap of
  // zeros.
  if (Position() > newSize) Seek(newSize, soBeginning);
}

bool TWholeFileStream::Finish(bool AReplace) {
  if (FHandle < 0) Fail(EBADF);
  if (FError != 0) Fail(FError);
  struct stat st{};
  // For a new file, 0666 under umask 022 gives 0644. An existing 0600 file stays 0600, while an
  // existing 0755 one becomes 0644 when 0666 was asked.
  unsigned mode = FPermissions & ~ProcessUmask();
  // A replaced file keeps its mode (never wider than asked); a link in the
  // target's place is replaced itself, its target never touched.
  if (::lstat(FTarget.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777u & FPermissions;
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fchmod(FHandle, mode) != 0 || ::fsync(FHandle) != 0) Fail(errno);
  const int h = FHandle;
  // Cleared before close, so that Discard cannot close the same descriptor again if close reports
  // an error.
  FHandle = -1;
  if (::close(h) != 0) Fail(errno);
  if (AReplace) {
    if (::rename(FSide.c_str(), FTarget.c_str()) != 0) Fail(errno);
  } else {
    const int e = RenameNoReplace(FSide.c_str(), FTarget.c_str());
    if (e == EEXIST) {
      Discard();
      return false;
    }
    if (e != 0) Fail(e);
  }
  // The side name is gone now; clearing it keeps the destructor from unlinking it.
  FSide.clear();
  SyncFolder(FFolder);
  return true;
}

void TWholeFileStream::Commit() { Finish(true); }

bool TWholeFileStream::CommitNoReplace() { return Finish(false); }

void TWholeFileStream::WriteFile(const UnicodeString& AFileName, const void* AData, size_t ACount,
                                 unsigned APermissions) {
  TWholeFileStream f(AFileName, APermissions);
  const char* p = static_cast<const char*>(AData);
  while (ACount > 0) {
    // Write takes a 32-bit count, so large buffers go in pieces of at most 1 GiB.
    const int32_t piece = static_cast<int32_t>(std::min<size_t>(ACount, 1u << 30));
    // No error is raised here: Commit finds FError set and throws.
    if (f.Write(p, piece) != piece) break;
    p += piece;
    ACount -= static_cast<size_t>(piece);
  }
  f.Commit();
}

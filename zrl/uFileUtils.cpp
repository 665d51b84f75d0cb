/*
 * Wraps the system's file and folder calls in static helpers and hands out reference-counted
 * temporary files. Paths are converted to UTF-8 just before a system call, and failures of those
 * calls mostly surface as an errno value passed to ZvRaiseOSError. Folder deletion is a mutual
 * recursion: CFxDirectory::Delete calls EmptyFolder, which calls it back for subfolders and uses
 * CFxFile::Delete for other entries. The CFxTempFile factories fill the base folder, subfolder and
 * name of a TZvTempFile; GetPath joins them, and the destructor uses the same three fields to
 * decide what to remove.
 */
#include "uFileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "WholeFile.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "iZRLSystem.h"
#include "iZRLTempFunc.h"

namespace {

// Returns a temporary, so c_str() on it holds only to the end of the full expression. Code that
// needs the bytes longer keeps the std::string itself.
std::string N(const UnicodeString& s) { return StringToUTF8(s); }

bool IsDelim(Char c) { return c == u'/'; }

// The non-blank parts joined with "/", one added only where the part
// before lacks it.
UnicodeString Compose(std::initializer_list<UnicodeString> parts) {
  UnicodeString r;
  for (const auto& p : parts) {
    if (ZRLString::IsBlank(p)) continue;
    // A separator goes in only when neither side has one: "/tmp" and "x" give "/tmp/x", while "a/"
    // and "/b" stay "a//b". The r.empty() test comes first because back() needs at least one
    // character.
    if (!r.empty() && !IsDelim(r.back()) && !IsDelim(p.front())) r += u'/';
    r += p;
  }
  return r;
}

// Keeps the trailing slash, so FolderPart + NamePart gives the input back: "/a/b.txt" splits into
// "/a/" and "b.txt", and a bare "b.txt" has an empty folder part.
UnicodeString FolderPart(const UnicodeString& s) {
  auto p = s.find_last_of(u'/');
  return p == UnicodeString::npos ? UnicodeString() : s.substr(0, p + 1);
}

UnicodeString NamePart(const UnicodeString& s) {
  auto p = s.find_last_of(u'/');
  return p == UnicodeString::npos ? s : s.substr(p + 1);
}

// lstat does not follow links, so a dangling link counts as existing. Whatever makes lstat fail,
// not just a missing entry, reads as absent.
bool EntryExists(const UnicodeString& path) {
  struct stat st;
  return lstat(N(path).c_str(), &st) == 0;
}

// A link to a folder counts as a file here, because the link itself is examined.
bool FileExistsAt(const UnicodeString& path) {
  struct stat st;
  return lstat(N(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

UnicodeString TempBase() {
  UnicodeString d = ZRLTempFunc::GetTempDir();
  // An empty base must not get through: Compose would skip it and the temporary path would become
  // relative to the current folder.
  if (d.empty()) throw EZvTempFile(Format(SZvTempFileCreateError, {SZvTempFileMaxAttempts}));
  return d;
}

[[noreturn]] void RaiseExists(const UnicodeString& path) {
  throw EZvTempFile(Format(SZvTempFileCreateNamedError, {path, SZvTempFileExists}));
}

// Removes the content of a folder; the walk goes on after ignored failures.
void EmptyFolder(const UnicodeString& APath, bool AIgnoreError) {
  DIR* d = opendir(N(APath).c_str());
  if (!d) {
    if (AIgnoreError) return;
    ZvRaiseOSError(errno);
  }
  // The listing is finished and closed before anything is deleted. Removing entries while readdir
  // runs gives unspecified results, and the recursion would otherwise keep one open handle per
  // folder level.
  std::vector<std::pair<UnicodeString, bool>> entries;
  while (dirent* e = readdir(d)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    UnicodeString child = Compose({APath, UTF8ToString(e->d_name)});
    struct stat st;
    // If lstat fails, the && keeps st from being read and the entry is treated as a file;
    // CFxFile::Delete then meets the error itself and raises or ignores it.
    bool isDir = lstat(N(child).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries.emplace_back(child, isDir);
  }
  closedir(d);
  for (const auto& [child, isDir] : entries) {
    if (isDir)
      CFxDirectory::Delete(child, AIgnoreError);
    else
      CFxFile::Delete(child, AIgnoreError);
  }
}

}  // namespace

void ZvRaiseOSError(int ACode) {
  throw EOSError(Format(u"System Error.  Code: %d.\r\n%s", {ACode, ZRLSystem::SysErrorMessage(ACode)}));
}

// --- CFxFile ---------------------------------------------------------------

void CFxFile::Copy(const UnicodeString& ASourceFile, const UnicodeString& ATargetFile, bool ACanOverwrite) {
  int in = open(N(ASourceFile).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) ZvRaiseOSError(errno);
  struct stat st;
  if (fstat(in, &st) != 0) {
    // Saved first, since close may overwrite errno.
    int e = errno;
    close(in);
    ZvRaiseOSError(e);
  }
  // Refuses early, before any data is copied. A target that turns up during the copy is caught by
  // CommitNoReplace below.
  if (!ACanOverwrite && EntryExists(ATargetFile)) {
    close(in);
    ZvRaiseOSError(EEXIST);
  }
  // Written into a side file in the target's folder, then renamed: the
  // copy is there whole or not at all.
  std::unique_ptr<TWholeFileStream> out;
  try {
    // Only the nine permission bits are carried over; set-user-id, set-group-id and sticky bits
    // are masked off.
    out = std::make_unique<TWholeFileStream>(ATargetFile, st.st_mode & 0777);
  } catch (const EFCreateError&) {
    close(in);
    ZvRaiseOSError(TWholeFileStream::LastError());
  }
  char buf[65536];
  int err = 0;
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    // A read interrupted by a signal has transferred nothing and is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    if (n == 0) break;
    if (out->Write(buf, static_cast<int32_t>(n)) != n) {
      // err must end up non-zero or the short write would pass for success, so ENOSPC fills in
      // when errno is 0.
      err = errno ? errno : ENOSPC;
      break;
    }
  }
  close(in);
  // Raised before either commit call, so a partial copy does not replace the target.
  if (err) ZvRaiseOSError(err);
  try {
    if (ACanOverwrite)
      out->Commit();
    else if (!out->CommitNoReplace())
      err = EEXIST;
  } catch (const EFCreateError&) {
    // Turned into an errno value so that callers see EOSError here as for the other failures.
    err = TWholeFileStream::LastError();
  }
  if (err) ZvRaiseOSError(err);
}

void CFxFile::Delete(const UnicodeString& AFileName, bool AIgnoreError) {
  // A read-only file in a writable folder is deletable on this system;
  // the read-only attribute is honoured so that the same files survive.
  struct stat st;
  // lstat examines a link itself, and unlink removes the link rather than its target. The write
  // test looks at the owner bit only, whoever is running: mode 0444 gives EACCES, 0644 goes on to
  // unlink. A missing file is an error too unless AIgnoreError is set.
  std::string n = N(AFileName);
  int err = 0;
  if (lstat(n.c_str(), &st) != 0)
    err = errno;
  else if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
    err = EACCES;
  else if (unlink(n.c_str()) != 0)
    err = errno;
  if (err && !AIgnoreError) ZvRaiseOSError(err);
}

void CFxFile::Rename(const UnicodeString& AOldName, const UnicodeString& ANewName) {
  // With RENAME_NOREPLACE the kernel does the existence check and the rename as one step, so no
  // other process can slip a target in between.
  if (renameat2(AT_FDCWD, N(AOldName).c_str(), AT_FDCWD, N(ANewName).c_str(), RENAME_NOREPLACE) == 0) return;
  int e = errno;
  if (e == EINVAL || e == ENOSYS) {
    // File systems without the no-replace flag: check, then rename.
    if (EntryExists(ANewName)) ZvRaiseOSError(EEXIST);
    if (rename(N(AOldName).c_str(), N(ANewName).c_str()) == 0) return;
    e = errno;
  }
  ZvRaiseOSError(e);
}

void CFxFile::Move(const UnicodeString& ASrcFileName, const UnicodeString& ADestFileName) {
  // An existing target, read-only or not, is replaced in one step: deleted
  // first, it was lost to a move that failed afterwards (a missing source,
  // another file system, the target being the source itself by another
  // name). A folder is never a target, as it cannot be deleted as a file.
  struct stat st;
  const std::string s = N(ASrcFileName), d = N(ADestFileName);
  // With nothing at the target, Rename does the work and still refuses a target that appears in
  // the meantime.
  if (lstat(d.c_str(), &st) != 0) return Rename(ASrcFileName, ADestFileName);
  if (S_ISDIR(st.st_mode)) ZvRaiseOSError(EISDIR);
  if (::rename(s.c_str(), d.c_str()) != 0) ZvRaiseOSError(errno);
}

// The folder is cut off first so that a dot in it does not count: "/a.b/c" gives "c". Only the
// last extension goes, "b.tar.gz" becoming "b.tar", and a name like ".profile" comes back empty.
UnicodeString CFxFile::ExtractFileNameWithoutExt(const UnicodeString& AName) {
  UnicodeString n = NamePart(AName);
  auto p = n.find_last_of(u'.');
  return p == UnicodeString::npos ? n : n.substr(0, p);
}

UnicodeString CFxFile::ReplaceNotAllowedChars(const UnicodeString& AFileName, const UnicodeString& AReplacement) {
  static const Char kNotAllowed[] = {u'\\', u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|'};
  UnicodeString r = AFileName;
  // One pass per character, in table order, so AReplacement should contain none of them: with
  // "(:)" the slash in "x/y" first gives "x(:)y", and the later pass for ":" makes it "x((:))y".
  // An empty replacement deletes the characters.
  for (Char c : kNotAllowed) r = StringReplace(r, UnicodeString(1, c), AReplacement, rfReplaceAll);
  return r;
}

// --- CFxDirectory ----------------------------------------------------------

void CFxDirectory::Create(const UnicodeString& APath) {
  std::string p = N(APath);
  // Makes each prefix that ends before a slash, then the whole path: "/a/b" makes "/a" at i = 2
  // and "/a/b" at i = 4. Starting at 1 keeps a leading slash from producing an empty prefix.
  for (size_t i = 1; i <= p.size(); ++i) {
    if (i != p.size() && p[i] != '/') continue;
    std::string part = p.substr(0, i);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) ZvRaiseOSError(errno);
  }
  struct stat st;
  // EEXIST was accepted above without asking what exists, so the final path is checked here. stat
  // follows links, so a link to a folder passes; an empty path skips the loop and fails here.
  if (stat(p.c_str(), &st) != 0) ZvRaiseOSError(errno);
  if (!S_ISDIR(st.st_mode)) ZvRaiseOSError(ENOTDIR);
}

void CFxDirectory::Delete(const UnicodeString& APath, bool AIgnoreError) {
  // A link is removed, never followed: emptied through it, the folder it
  // points at lost its files, and the link itself stayed.
  struct stat st;
  if (lstat(N(APath).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return CFxFile::Delete(APath, AIgnoreError);
  EmptyFolder(APath, AIgnoreError);
  // rmdir takes only an empty folder, hence the order. With AIgnoreError a child that could not be
  // deleted makes this fail quietly, and the folder stays.
  if (rmdir(N(APath).c_str()) != 0 && !AIgnoreError) ZvRaiseOSError(errno);
}

void CFxDirectory::Empty(const UnicodeString& APath, bool AIgnoreError) { EmptyFolder(APath, AIgnoreError); }

// --- temporary files -------------------------------------------------------

UnicodeString TZvTempFile::GetPath() { return Compose({fBaseDir, fSubDir, fFileName}); }

// Removes the file, then the subfolder levels from the innermost outwards: with fSubDir "G/a/" it
// tries "G/a/", then "G". fBaseDir is never removed. Exceptions are swallowed because one leaving
// a destructor ends the program.
TZvTempFile::~TZvTempFile() {
  try {
    UnicodeString path = GetPath();
    if (!fFileName.empty() && FileExistsAt(path)) unlink(N(path).c_str());
    UnicodeString sub = fSubDir;
    while (!ZRLString::IsBlank(sub)) {
      // rmdir refuses a folder that still holds something, so files put there by others survive
      // and the walk stops.
      if (rmdir(N(Compose({fBaseDir, sub})).c_str()) != 0) break;
      while (!sub.empty() && IsDelim(sub.back())) sub.pop_back();
      auto p = sub.find_last_of(u'/');
      sub = p == UnicodeString::npos ? UnicodeString() : sub.substr(0, p);
    }
  } catch (...) {
  }
}

IRef<IZvTempFile> CFxTempFile::New() {
  auto t = MakeObj<TZvTempFile>();
  TZvTempFile* o = static_cast<TZvTempFile*>(t.get());
  for (int i = 0; i < o->fMaxAttempts; ++i) {
    UnicodeString name;
    // CreateTempFile makes the file as well as the name; it is kept, and the returned object
    // removes it on release.
    if (ZRLTempFunc::CreateTempFile(name)) {
      o->fBaseDir = FolderPart(name);
      o->fFileName = NamePart(name);
      return t;
    }
  }
  throw EZvTempFile(Format(SZvTempFileCreateError, {SZvTempFileMaxAttempts}));
}

IRef<IZvTempFile> CFxTempFile::NewWithExt(const UnicodeString& AExt) {
  UnicodeString ext = AExt;
  if (!ext.empty() && ext.front() != u'.') ext = u"." + ext;
  auto t = MakeObj<TZvTempFile>();
  TZvTempFile* o = static_cast<TZvTempFile*>(t.get());
  for (int i = 0; i < o->fMaxAttempts; ++i) {
    UnicodeString name;
    if (!ZRLTempFunc::CreateTempFile(name)) continue;
    // The file served only to obtain a unique name. It must go before the check below: if ext
    // equals its own extension, the candidate is this very path and would be refused on each
    // attempt.
    unlink(N(name).c_str());
    UnicodeString folder = FolderPart(name);
    UnicodeString candidate = folder + CFxFile::ExtractFileNameWithoutExt(name) + ext;
    if (!EntryExists(candidate)) {
      o->fBaseDir = folder;
      o->fFileName = NamePart(candidate);
      return t;
    }
  }
  throw EZvTempFile(Format(SZvTempFileCreateError, {SZvTempFileMaxAttempts}));
}

IRef<IZvTempFile> CFxTempFile::NewWithFileName(const UnicodeString& AFileName, bool ACanOverwrite) {
  auto t = MakeObj<TZvTempFile>();
  TZvTempFile* o = static_cast<TZvTempFile*>(t.get());
  UnicodeString folder = FolderPart(AFileName);
  if (!folder.empty()) {
    // The given folder is used as it is, neither created here nor removed later. A file already
    // there under ACanOverwrite belongs to the object from now on and is deleted on release.
    o->fBaseDir = folder;
    o->fFileName = NamePart(AFileName);
  } else {
    UnicodeString base = TempBase();
    // A bare "a.xml" ends up as base/generated/a.xml, so equal names from different calls do not
    // meet.
    UnicodeString sub = ZRLGuid::CreateNewPacked();
    CFxDirectory::Create(Compose({base, sub}));
    o->fBaseDir = base;
    o->fSubDir = sub;
    o->fFileName = AFileName;
  }
  if (!ACanOverwrite && FileExistsAt(o->GetPath())) {
    // Taken before the name is cleared, because GetPath builds the path from it.
    UnicodeString path = o->GetPath();
    o->fFileName.clear();  // not ours: the release must leave it
    RaiseExists(path);
  }
  return t;
}

IRef<IZvTempFile> CFxTempFile::NewWithFileNameWithSubdir(const UnicodeString& AFileName, bool ACreateSubdir,
                                                        bool ACanOverwrite) {
  // Folder levels of the name may be written with either delimiter.
  UnicodeString name = StringReplace(AFileName, u"\\", u"/", rfReplaceAll);
  auto t = MakeObj<TZvTempFile>();
  TZvTempFile* o = static_cast<TZvTempFile*>(t.get());
  UnicodeString base = TempBase();
  UnicodeString sub = ZRLGuid::CreateNewPacked();
  // The trailing slash that FolderPart keeps makes a final ".." level show up as "../" in the test
  // below.
  UnicodeString folder = FolderPart(name);
  if (ACreateSubdir && !folder.empty()) {
    // The name's folder levels stay below the generated folder.
    if (folder.front() == u'/' || Pos(u"../", u"/" + folder) > 0) throw EZvTempFile(Format(SZvTempFileCreateNamedError, {AFileName, u"Neplatná cesta"}));
    // "a/b.xml" becomes base/generated/a/b.xml; without ACreateSubdir its folder part is dropped
    // and the result is base/generated/b.xml.
    sub = Compose({sub, folder});
  }
  o->fBaseDir = base;
  o->fSubDir = sub;
  o->fFileName = NamePart(name);
  CFxDirectory::Create(Compose({base, sub}));
  if (!ACanOverwrite && FileExistsAt(o->GetPath())) {
    UnicodeString path = o->GetPath();
    o->fFileName.clear();
    RaiseExists(path);
  }
  return t;
}

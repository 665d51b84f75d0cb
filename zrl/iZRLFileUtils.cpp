/*
 * Path and file helpers for two path dialects, chosen by the delimiter the caller passes: a
 * backslash turns on drives, UNC roots and case-insensitive comparison, while other delimiters
 * know only a leading root delimiter. The path functions work on text alone: SplitRoot separates
 * the root, Components cuts up the rest, and the result is joined again. ExpandPath asks the
 * system only for the current directory, and only for a path without a root. The file queries go
 * through stat, which follows symbolic links. The special folders come from environment variables
 * and the desktop's settings, with defaults beneath the home folder.
 */
#include "iZRLFileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Masks.h"
#include "WholeFile.h"

namespace {

bool IsWin(Char d) { return d == u'\\'; }

bool IsUNC(StringView p, Char d) { return IsWin(d) && p.size() >= 2 && p[0] == d && p[1] == d; }
// Whatever character stands before the colon is accepted; it need not be a letter.
bool HasDrive(StringView p, Char d) { return IsWin(d) && p.size() >= 2 && p[1] == u':'; }

UnicodeString IncludeTrailing(StringView p, Char d) {
  UnicodeString r(p);
  // An empty text becomes the delimiter alone, which reads as a root.
  if (r.empty() || r.back() != d) r += d;
  return r;
}

// "\\server\share" of a UNC path (the whole text when nothing follows the
// share name), without a trailing delimiter.
UnicodeString UNCRoot(StringView p, Char d) {
  // The caller must have checked IsUNC, as the search starts behind the two leading delimiters. In
  // "\\srv\share\dir" it finds the delimiters at 5 and 11, so the first 11 characters are the
  // root.
  size_t s = p.find(d, 2);
  if (s == StringView::npos) return UnicodeString(p);
  size_t e = p.find(d, s + 1);
  return UnicodeString(e == StringView::npos ? p : p.substr(0, e));
}

bool SameComponent(StringView a, StringView b, Char d) { return IsWin(d) ? AnsiSameText(a, b) : a == b; }

std::vector<UnicodeString> Components(StringView p, Char d) {
  std::vector<UnicodeString> r;
  size_t i = 0;
  while (i <= p.size()) {
    size_t e = p.find(d, i);
    if (e == StringView::npos) e = p.size();
    // Empty pieces are dropped, so leading, trailing and doubled delimiters leave no component.
    if (e > i) r.emplace_back(p.substr(i, e - i));
    i = e + 1;
  }
  return r;
}

// Splits a path into its root ("C:\", "C:", "\\srv\share\", "\" or "/")
// and the rest.
UnicodeString SplitRoot(StringView p, Char d, StringView& rest) {
  if (IsUNC(p, d)) {
    UnicodeString root = UNCRoot(p, d);
    // rest is a view into the caller's text, which must outlive it. Here it still starts with the
    // delimiter that root gets below; Components drops the empty piece this makes.
    rest = p.substr(root.size());
    return root + d;
  }
  if (HasDrive(p, d)) {
    // "C:\x" gives "C:\" and "x"; "C:x" gives "C:" and "x", so such a path counts as having a root
    // and is not joined to the current directory.
    size_t n = p.size() >= 3 && p[2] == d ? 3 : 2;
    rest = p.substr(n);
    return UnicodeString(p.substr(0, n));
  }
  if (!p.empty() && p[0] == d) {
    rest = p.substr(1);
    return UnicodeString(1, d);
  }
  rest = p;
  return {};
}

UnicodeString CurrentDir(Char d) {
  std::string buf(4096, '\0');
  // A current directory that cannot be read, or does not fit the buffer, is replaced by the root.
  if (!::getcwd(buf.data(), buf.size())) return UnicodeString(1, d);
  UnicodeString r = U16(buf.c_str());
  if (IsWin(d))
    for (Char& c : r)
      if (c == u'/') c = d;
  return r;
}

// The platform's full-path expansion: "." and ".." resolved, runs of
// delimiters collapsed, a relative path made absolute.
UnicodeString ExpandPath(StringView path, Char d) {
  UnicodeString p(path);
  if (IsWin(d))
    for (Char& c : p)
      if (c == u'/') c = d;
  StringView rest;
  UnicodeString root = SplitRoot(p, d, rest);
  if (root.empty()) {
    UnicodeString abs = IncludeTrailing(CurrentDir(d), d) + p;
    // The joined path starts with the current directory's leading delimiter, so the second pass
    // finds a root and goes no deeper.
    return abs == p ? p : ExpandPath(abs, d);
  }
  std::vector<UnicodeString> out;
  for (auto& c : Components(rest, d)) {
    if (c == u".") continue;
    if (c == u"..") {
      // A ".." with nothing left to remove is ignored, so a path cannot climb above its root:
      // "/../a" becomes "/a". Since this is done on the text, a ".." after a symbolic link removes
      // the link's name, not a level of its target.
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(c);
  }
  UnicodeString r = root;
  for (size_t i = 0; i < out.size(); ++i) {
    if (i) r += d;
    r += out[i];
  }
  // A trailing delimiter of the input is kept: "/a/./b//../c/" becomes "/a/c/". With no components
  // left nothing is added, so "/a/../" gives "/" and not "//".
  if (!out.empty() && !rest.empty() && rest.back() == d) r += d;
  return r;
}

UnicodeString HomeDir() {
  const char* h = std::getenv("HOME");
  if (h && *h) return U16(h);
  if (passwd* pw = ::getpwuid(::getuid())) return U16(pw->pw_dir);
  return u"/tmp";
}

UnicodeString XdgDir(const char* var, const char16_t* fallback) {
  const char* v = std::getenv(var);
  // A relative value is ignored like a missing one. The fallback is appended to the home folder as
  // it is, so it must begin with a slash.
  if (v && *v == '/') return U16(v);
  return HomeDir() + fallback;
}

// The documents folder of the desktop's user folders: the entry
// XDG_DOCUMENTS_DIR of "user-dirs.dirs" (a "$HOME/..." or an absolute
// path), else the variable of that name, else the home folder's
// "Documents".
UnicodeString DocumentsDir() {
  std::string file = U8(XdgDir("XDG_CONFIG_HOME", u"/.config")) + "/user-dirs.dirs";
  std::ifstream in(file);
  std::string line, value;
  while (std::getline(in, line)) {
    size_t p = line.find_first_not_of(" \t");
    // The key has to be the first text on the line after blanks, which passes over commented-out
    // entries; 18 is its length with the equals sign.
    if (p == std::string::npos || line.compare(p, 18, "XDG_DOCUMENTS_DIR=") != 0) continue;
    std::string v = line.substr(p + 18);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.pop_back();
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // Reading goes on to the end of the file, so the last entry wins.
    value = v;
  }
  UnicodeString r;
  // "$HOME" counts only as a whole path component: "$HOME/Docs" is expanded, "$HOMEX/Docs" is not
  // and falls through to the variable.
  if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
    r = HomeDir() + U16(value.substr(5));
  else if (!value.empty() && value[0] == '/')
    r = U16(value);
  if (r.empty()) {
    const char* env = std::getenv("XDG_DOCUMENTS_DIR");
    if (env && *env == '/') r = U16(env);
  }
  // "$HOME/" alone means the home folder itself, which the desktop uses
  // when it has no documents folder; ours is then "Documents" beneath it.
  if (r.empty() || r == HomeDir() || r == HomeDir() + u"/") r = HomeDir() + u"/Documents";
  return r;
}

UnicodeString StripTrailing(UnicodeString p, Char d) {
  while (p.size() > 1 && p.back() == d) p.pop_back();
  return p;
}

}  // namespace

// A Path with its own drive or UNC root ignores BasePath. With base "C:\dir", "x" becomes
// "C:\dir\x", while "\x" takes only the drive and becomes "C:\x"; with base "\\srv\share\dir",
// "\x" becomes "\\srv\share\x". With an empty base, a path without a root is resolved against the
// current directory.
UnicodeString ZRLFile::GetFullPath(StringView Path, StringView BasePath, Char ADelim) {
  UnicodeString r(Path);
  if (!BasePath.empty() && !IsUNC(Path, ADelim) && !HasDrive(Path, ADelim)) {
    if (Path.empty() || Path[0] != ADelim) {
      r = IncludeTrailing(BasePath, ADelim) + UnicodeString(Path);
    } else if (!IsUNC(BasePath, ADelim)) {
      size_t colon = IsWin(ADelim) ? BasePath.find(u':') : StringView::npos;
      r = (colon == StringView::npos ? UnicodeString() : UnicodeString(BasePath.substr(0, colon + 1))) +
          UnicodeString(Path);
    } else {
      r = UNCRoot(BasePath, ADelim) + UnicodeString(Path);
    }
  }
  return ExpandPath(r, ADelim);
}

// Joined in order, the three parts give the trimmed path again: "C:\a\b\f.txt" splits into "C:\",
// "a\b\" and "f.txt". The outputs are cleared before AFullPath is read, so it must not be a view
// of one of them.
void ZRLFile::SplitPathToParts(StringView AFullPath, UnicodeString& ADrive, UnicodeString& APath,
                               UnicodeString& AFile, Char ADelim) {
  ADrive.clear();
  APath.clear();
  AFile.clear();
  UnicodeString s = ::Trim(AFullPath);
  StringView rest = s;
  if (IsUNC(s, ADelim)) {
    size_t p = s.find(ADelim, 2);
    if (p == UnicodeString::npos) {
      ADrive = s;
      return;
    }
    // Only the server belongs to the drive part here, unlike in UNCRoot: "\\srv\share\f.txt" gives
    // "\\srv\", "share\" and "f.txt".
    ADrive = s.substr(0, p + 1);
    rest = StringView(s).substr(p + 1);
  } else if (HasDrive(s, ADelim)) {
    size_t p = s.find(ADelim);
    if (p != UnicodeString::npos) {
      ADrive = s.substr(0, p + 1);
      rest = StringView(s).substr(p + 1);
    }
  } else if (!IsWin(ADelim) && !s.empty() && s[0] == ADelim) {
    ADrive = UnicodeString(1, ADelim);
    rest = StringView(s).substr(1);
  }
  size_t p = rest.rfind(ADelim);
  if (p == StringView::npos) {
    AFile = UnicodeString(rest);
  } else {
    APath = UnicodeString(rest.substr(0, p + 1));
    AFile = UnicodeString(rest.substr(p + 1));
  }
}

UnicodeString ZRLFile::TrimPathWithEllipsis(StringView APath, int ACount, Char ADelim) {
  UnicodeString drive, path, file;
  SplitPathToParts(APath, drive, path, file, ADelim);
  // Only the middle part is shortened. "C:\folder\sub\f.txt" at 16 leaves 16 - (3 + 5 + 3) = 5
  // characters of it: "C:\folde...f.txt". Drive and file name stay whole, so the result can be
  // longer than ACount.
  int n = ACount - static_cast<int>(drive.size() + file.size() + 3);
  if (n < 0) n = 0;
  return drive + path.substr(0, std::min<size_t>(n, path.size())) + u"..." + file;
}

bool ZRLFile::Exists(StringView AName) {
  if (AName.empty()) return false;
  struct stat st {};
  // Devices and pipes count as existing files; directories and dangling links do not.
  return ::stat(U8(AName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool ZRLFile::IsSpecialFile(StringView AName) {
  if (AName.empty()) return false;
  struct stat st {};
  // Directories are special too; a missing name is not.
  return ::stat(U8(AName).c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// Gives -1 when nothing is found and 0 for what is not a regular file. A name with "*" or "?" is
// taken as a mask for its last component, and the first match in directory order, which is not
// sorted, supplies the size.
int64_t ZRLFile::FileSize(StringView AName) {
  if (AName.empty()) return -1;
  UnicodeString name(AName);
  struct stat st {};
  if (name.find_first_of(u"*?") == UnicodeString::npos)
    return ::stat(U8(name).c_str(), &st) == 0 ? (S_ISREG(st.st_mode) ? st.st_size : 0) : -1;
  size_t p = name.rfind(PathDelim);
  // The delimiter stays on the folder, so a mask directly beneath the root still opens "/".
  UnicodeString dir = p == UnicodeString::npos ? u"." : name.substr(0, p + 1);
  UnicodeString mask;
  // Windows wildcards know no sets: a "[" stands for itself.
  for (Char c : StringView(name).substr(p == UnicodeString::npos ? 0 : p + 1)) {
    if (c == u'[')
      mask += u"[[]";
    else
      mask += c;
  }
  DIR* d = ::opendir(U8(dir).c_str());
  if (!d) return -1;
  int64_t result = -1;
  while (dirent* e = ::readdir(d)) {
    UnicodeString entry = U16(e->d_name);
    if (entry == u"." || entry == u"..") continue;
    if (!MatchesMask(entry, mask)) continue;
    std::string full = U8(IncludeTrailing(dir, PathDelim) + entry);
    // An entry that stat cannot reach, such as a dangling link, is passed over and the search
    // continues.
    if (::stat(full.c_str(), &st) == 0) {
      result = S_ISREG(st.st_mode) ? st.st_size : 0;
      break;
    }
  }
  ::closedir(d);
  return result;
}

void ZRLFile::FileClose(NativeUInt Handle) { ::close(static_cast<int>(Handle)); }

UnicodeString ZRLFile::ExtractFileNameFromWindowsPath(StringView FileName) {
  // The colon covers names relative to a drive: "C:f.txt" gives "f.txt". A path ending in a
  // backslash gives an empty name.
  size_t p = FileName.find_last_of(u"\\:");
  return UnicodeString(p == StringView::npos ? FileName : FileName.substr(p + 1));
}

bool ZRLFile::MatchesMasks(StringView ASubject, StringView AMasks) {
  StringView rest = AMasks;
  while (!rest.empty()) {
    size_t p = rest.find(u';');
    StringView mask = rest.substr(0, p);
    rest = p == StringView::npos ? StringView() : rest.substr(p + 1);
    size_t b = mask.find_first_not_of(u" \t");
    // Blank masks between semicolons are skipped and match nothing; an empty list matches nothing
    // either.
    if (b != StringView::npos) {
      mask = mask.substr(b, mask.find_last_not_of(u" \t") - b + 1);
      if (MatchesMask(ASubject, mask)) return true;
    }
    if (rest.find_first_not_of(u" \t") == StringView::npos) break;
  }
  return false;
}

// BasePath is taken as a folder: from "/a/d" to "/a/b/c" gives "../b/c", and from "/a" it gives
// "./b/c". An empty result means there is no relative path. Components "." and ".." are compared
// as plain names, so both paths should be expanded beforehand.
UnicodeString ZRLFile::PathRelativePathTo(StringView AbsPath, StringView BasePath, Char ADelim) {
  StringView toRest, fromRest;
  UnicodeString toRoot = SplitRoot(AbsPath, ADelim, toRest);
  UnicodeString fromRoot = SplitRoot(BasePath, ADelim, fromRest);
  if (!SameComponent(toRoot, fromRoot, ADelim)) return {};
  auto to = Components(toRest, ADelim);
  auto from = Components(fromRest, ADelim);
  // Two paths without a root are related only if they share their first component.
  if (toRoot.empty() && (to.empty() || from.empty() || !SameComponent(to[0], from[0], ADelim))) return {};
  size_t k = 0;
  while (k < to.size() && k < from.size() && SameComponent(to[k], from[k], ADelim)) ++k;
  UnicodeString r;
  size_t ups = from.size() - k;
  if (ups == 0) {
    r = u".";
    r += ADelim;
  }
  for (size_t i = 0; i < ups; ++i) {
    r += u"..";
    r += ADelim;
  }
  for (size_t i = k; i < to.size(); ++i) {
    r += to[i];
    if (i + 1 < to.size()) r += ADelim;
  }
  // A result of 260 characters or more is given up as if there were no relative path.
  if (r.size() >= 260) return {};
  return r;
}

UnicodeString ZRLFile::GetSpecialFolderLocation(int AFolderType) {
  switch (AFolderType) {
    case CSIDL_DESKTOP:
      return HomeDir() + u"/Desktop";
    case CSIDL_PERSONAL:
      return StripTrailing(DocumentsDir(), u'/');
    case CSIDL_PROFILE:
      return StripTrailing(HomeDir(), u'/');
    case CSIDL_APPDATA:
      return StripTrailing(XdgDir("XDG_CONFIG_HOME", u"/.config"), u'/');
    case CSIDL_LOCAL_APPDATA:
      return StripTrailing(XdgDir("XDG_DATA_HOME", u"/.local/share"), u'/');
    case 0x0020:  // internet cache
      return StripTrailing(XdgDir("XDG_CACHE_HOME", u"/.cache"), u'/');
    case CSIDL_COMMON_APPDATA:
      return u"/var/lib";
    // Virtual folders: the internet, control panel, printers, recycle bin,
    // this computer, network neighbourhood and network connections.
    case 0x0001:
    case 0x0003:
    case 0x0004:
    case 0x000A:
    case 0x0011:
    case 0x0012:
    case 0x0031:
      return {};
    // A number not listed raises, while the known virtual folders above give an empty text.
    default:
      throw EZRLFile(SZRLFileSpecialFolderError);
  }
}

UnicodeString ZRLFile::GetKvorLocalAppDataDir() {
  UnicodeString dir = GetSpecialFolderLocation(CSIDL_LOCAL_APPDATA) + u"/" + SKvorProductFolder;
  // Failures to create it are not reported; the caller finds out on use.
  std::string d = U8(dir);
  // Creates each level from the top, since mkdir makes only one at a time; levels that exist just
  // fail and keep their permissions. Starting at 1 skips the root slash.
  for (size_t i = 1; i <= d.size(); ++i)
    if (i == d.size() || d[i] == '/') ::mkdir(d.substr(0, i).c_str(), 0700);
  return dir + u"/";
}

UnicodeString ZRLFile::SystemErrorText(int AErrno) { return ZvSystemErrorText(AErrno); }

// The leading "::" is needed: without it the name would find this method itself and recurse.
int ZRLFile::RenameNoReplace(const char* ATmp, const char* ATarget) { return ::RenameNoReplace(ATmp, ATarget); }

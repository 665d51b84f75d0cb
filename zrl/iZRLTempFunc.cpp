#include "iZRLTempFunc.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Creates dir owner-only when missing and checks that it is ours: a real
// folder (not a link), owned by this user, closed to group and others.
bool EnsurePrivateDir(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return false;
  return true;
}

}  // namespace

TGUID ZRLTempFunc::NewGuid() {
  TGUID g;
  uint8_t b[16];
  size_t got = 0;
  while (got < sizeof(b)) {
    ssize_t n = ::getrandom(b + got, sizeof(b) - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EOSError(U16(std::strerror(errno)));
    }
    got += static_cast<size_t>(n);
  }
  b[7] = static_cast<uint8_t>((b[7] & 0x0F) | 0x40);  // version 4 (D3's high byte in memory order)
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // variant 1
  std::memcpy(&g, b, 16);
  return g;
}

UnicodeString ZRLTempFunc::PackGuid(const TGUID& G) {
  uint8_t buf[17] = {};
  std::memcpy(buf, &G, 16);
  UnicodeString r;
  for (int i = 0; i < 26; ++i) {
    int bit = 5 * i, v = 0;
    for (int k = 0; k < 5; ++k, ++bit) v = (v << 1) | ((buf[bit / 8] >> (7 - bit % 8)) & 1);
    r += static_cast<Char>(v <= 5 ? v + 48 : v + 59);
  }
  return r;
}

UnicodeString ZRLTempFunc::GetTempDir() {
  const char* t = std::getenv("TMPDIR");
  std::string base = t && *t == '/' ? t : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/olvar-" + std::to_string(::getuid());
  if (!EnsurePrivateDir(dir)) return {};
  return U16(dir) + u"/";
}

bool ZRLTempFunc::ForcePrivateDirs(const UnicodeString& APath) {
  std::string path = U8(APath);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return false;
  bool shared = false;
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const bool last = end == std::string::npos;
    const std::string part = last ? path : path.substr(0, end);
    struct stat st {};
    bool made = false;
    if (::lstat(part.c_str(), &st) != 0) {
      if (errno != ENOENT) return false;
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
      made = true;
    }
    if (shared || made || last) {
      if (!EnsurePrivateDir(part)) return false;
    } else {
      // Above the shared folder a link is the user's or the system's own.
      if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
      if (st.st_mode & (S_IWGRP | S_IWOTH)) shared = true;
    }
    if (last) return true;
  }
}

bool ZRLTempFunc::CreateTempFile(UnicodeString& Filename) {
  UnicodeString dir = GetTempDir();
  if (dir.empty()) return false;
  return CreateTempFileEx(dir, Filename);
}

bool ZRLTempFunc::CreateTempFileEx(const UnicodeString& Path, UnicodeString& Filename) {
  if (Path.find(u'\0') != UnicodeString::npos) throw EArgumentException(u"Illegal characters in path.");
  for (int attempt = 0; attempt < 100; ++attempt) {
    TGUID g;
    try {
      g = NewGuid();
    } catch (const Exception&) {
      return false;
    }
    uint64_t d4 = 0;
    for (int i = 7; i >= 0; --i) d4 = (d4 << 8) | g.D4[i];
    UnicodeString name = Format(u"File_%8x%4x%4x%16x_%s", {static_cast<unsigned>(g.D1), static_cast<unsigned>(g.D2),
                                                           static_cast<unsigned>(g.D3), static_cast<unsigned long long>(d4),
                                                           UnicodeString(STempFileSuffix)});
    Filename = Path;
    if (!Filename.empty() && Filename.back() != u'/') Filename += u'/';
    Filename += name;
    // O_EXCL makes "no such file yet" and the creation one step; a link
    // planted under the name is never followed.
    int fd = ::open(U8(Filename).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool ZRLTempFunc::CreateTempDir(UnicodeString& Path) {
  UnicodeString dir = GetTempDir();
  if (dir.empty()) return false;
  UnicodeString name;
  try {
    name = dir + PackGuid(NewGuid());
  } catch (const Exception&) {
    return false;
  }
  if (::mkdir(U8(name).c_str(), 0700) != 0) return false;
  Path = name;
  return true;
}

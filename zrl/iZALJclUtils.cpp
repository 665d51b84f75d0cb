#include "iZALJclUtils.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "Masks.h"
#include "iZRLScope.h"

UnicodeString ZALJclUtils::GetLocalUserName() {
  if (passwd* pw = ::getpwuid(::geteuid())) return U16(pw->pw_name);
  const char* u = std::getenv("USER");
  return u ? U16(u) : UnicodeString();
}

UnicodeString ZALJclUtils::GetLocalComputerName() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof(buf) - 1) != 0) return {};
  return U16(buf);
}

UnicodeString ZALJclUtils::GetIPAddress(const UnicodeString& HostName) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (::getaddrinfo(U8(HostName).c_str(), nullptr, &hints, &res) != 0 || !res) return {};
  // IPv4 first, as the callers print dotted addresses.
  const addrinfo* pick = res;
  for (const addrinfo* a = res; a; a = a->ai_next)
    if (a->ai_family == AF_INET) {
      pick = a;
      break;
    }
  char text[INET6_ADDRSTRLEN] = {};
  const void* addr = pick->ai_family == AF_INET ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(pick->ai_addr)->sin_addr)
                                                : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(pick->ai_addr)->sin6_addr);
  UnicodeString r;
  if (::inet_ntop(pick->ai_family, addr, text, sizeof(text))) r = U16(text);
  ::freeaddrinfo(res);
  return r;
}

bool ZALJclUtils::GetEnvironmentVar(const UnicodeString& Name, UnicodeString& Value, bool Expand) {
  Value.clear();
  const char* v = std::getenv(U8(Name).c_str());
  if (!v) return false;
  Value = U16(v);
  if (!Expand) return true;
  UnicodeString r;
  size_t i = 0;
  // One pass: expanded values are not expanded again.
  while (i < Value.size()) {
    size_t b = Value.find(u'%', i);
    size_t e = b == UnicodeString::npos ? b : Value.find(u'%', b + 1);
    if (e == UnicodeString::npos) {
      r += Value.substr(i);
      break;
    }
    r += Value.substr(i, b - i);
    const char* inner = e > b + 1 ? std::getenv(U8(Value.substr(b + 1, e - b - 1)).c_str()) : nullptr;
    if (inner) {
      r += U16(inner);
      i = e + 1;
    } else {
      r += Value.substr(b, e - b);
      i = e;
    }
  }
  Value = r;
  return true;
}

namespace {

void ListFiles(const std::string& dir, const UnicodeString& relPrefix, const UnicodeString& mask,
               TZALFileListOptions options, const UnicodeString& subMask, const TZALFileMatchFunc& match,
               std::vector<UnicodeString>& out) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::pair<UnicodeString, bool>> entries;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    struct stat st {};
    if (::lstat((dir + "/" + n).c_str(), &st) != 0) continue;
    entries.emplace_back(U16(n), S_ISDIR(st.st_mode));
  }
  ::closedir(d);
  std::sort(entries.begin(), entries.end());
  UnicodeString base = U16(dir) + u"/";
  for (const auto& [name, isDir] : entries) {
    if (isDir) {
      if ((options & afoIncludeSubfolders) && MatchesMask(name, subMask))
        ListFiles(dir + "/" + U8(name), relPrefix + name + u"/", mask, options, subMask, match, out);
      continue;
    }
    if (!MatchesMask(name, mask)) continue;
    UnicodeString full = base + name;
    if (match && !match(full)) continue;
    out.push_back((options & afoFullPath) ? full : relPrefix + name);
  }
}

}  // namespace

bool ZALJclUtils::AdvBuildFileList(const UnicodeString& Path, TStrings* Files, TZALFileListOptions Options,
                                   const UnicodeString& SubfoldersMask, const TZALFileMatchFunc& FileMatchFunc) {
  if (!Files) return false;
  size_t p = Path.rfind(u'/');
  UnicodeString dir = p == UnicodeString::npos ? u"." : Path.substr(0, p);
  if (dir.empty()) dir = u"/";
  UnicodeString mask = p == UnicodeString::npos ? Path : Path.substr(p + 1);
  if (mask.empty()) mask = u"*";
  struct stat st {};
  if (::stat(U8(dir).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  std::vector<UnicodeString> found;
  ListFiles(U8(dir == u"/" ? UnicodeString() : dir), u"", mask, Options, SubfoldersMask, FileMatchFunc, found);
  Files->BeginUpdate();
  {
    TZvScopeExit atEnd([&] { Files->EndUpdate(); });
    for (auto& f : found) Files->Add(f);
  }
  return true;
}

UnicodeString ZALJclUtils::PathExtractFileDirFixed(const UnicodeString& S) {
  size_t p = S.rfind(u'/');
  return p == UnicodeString::npos ? UnicodeString() : S.substr(0, p + 1);
}

UnicodeString ZALJclUtils::StrBefore(const UnicodeString& SubStr, const UnicodeString& S) {
  size_t p = SubStr.empty() ? UnicodeString::npos : S.find(SubStr);
  return p == UnicodeString::npos ? S : S.substr(0, p);
}

NativeInt ZALJclUtils::StrCompare(const UnicodeString& S1, const UnicodeString& S2, bool CaseSensitive) {
  if (CaseSensitive) return CompareStr(S1, S2);
  return CompareStr(AnsiUpperCase(S1), AnsiUpperCase(S2));
}

UnicodeString ZALJclUtils::StrUpper(const UnicodeString& S) { return AnsiUpperCase(S); }

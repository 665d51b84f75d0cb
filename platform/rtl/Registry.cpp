/*
 * Keeps a tree of keys with named string values in one text file, where a "[path]" line opens a
 * key and "name=value" lines follow it. Nothing is cached between calls: a read parses the whole
 * file into a map, and a change edits that map and writes the whole file back. One process-wide
 * lock covers each such load, change and save, so threads do not overwrite each other's changes.
 * An object holds just the normalized path of its open key, which OpenKey must set before values
 * are read or written.
 */
#include "Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

#include "WholeFile.h"

namespace {

// A key: its path as first written, and its values (names as written).
struct TKey {
  UnicodeString Path;
  std::vector<std::pair<UnicodeString, UnicodeString>> Values;
};
using TStore = std::map<UnicodeString, TKey>;  // by lower-case path

// Recursive because the public methods hold it while Load and Save ask for the file name, which
// locks again in Folder. Allocated once and not freed, so it still works while static objects are
// being destroyed.
std::recursive_mutex& Lock() {
  static std::recursive_mutex* m = new std::recursive_mutex();
  return *m;
}

UnicodeString& FolderOverride() {
  static UnicodeString* f = new UnicodeString();
  return *f;
}

// The map key of a path: lower case, one leading backslash, no trailing ones. "Software\App\" and
// "\software\app" both give "\software\app"; an empty path gives "\", so the result is never
// empty.
UnicodeString Norm(StringView s) {
  UnicodeString r = LowerCase(s);
  while (!r.empty() && r.back() == u'\\') r.pop_back();
  if (r.empty() || r[0] != u'\\') r.insert(r.begin(), u'\\');
  return r;
}

// A value's name also escapes "=" (the first unescaped one ends it) and a
// "[" it begins with (a line beginning "[" and ending "]" is a key).
std::string Escape(const std::string& s, bool AName = false) {
  std::string r;
  for (char c : s) {
    // Line breaks must be escaped, since Load splits the text at them before it unescapes
    // anything.
    if (c == '\\') r += "\\\\";
    else if (c == '\n') r += "\\n";
    else if (c == '\r') r += "\\r";
    else if (AName && (c == '=' || (c == '[' && r.empty()))) r += std::string("\\") + c;
    else r += c;
  }
  return r;
}

// The first "=" of a line that no backslash escapes; npos without one.
size_t NameEnd(const std::string& ALine) {
  // Skips the character after each backslash, so in "a\=b=c" the answer is 4 and the name
  // unescapes to "a=b".
  for (size_t i = 0; i < ALine.size(); ++i) {
    if (ALine[i] == '\\') ++i;
    else if (ALine[i] == '=') return i;
  }
  return std::string::npos;
}

std::string Unescape(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      // Any character but n and r stands for itself, which undoes "\\", "\=" and "\[" alike. A
      // lone backslash at the end of the text is kept.
      r += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      r += s[i];
    }
  }
  return r;
}

// The whole file; empty when missing or not a regular file of the user's.
TStore Load() {
  TStore store;
  int fd = open(StringToUTF8(TRegistry::FileName()).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return store;
  struct stat st;
  std::string text;
  // Checks the opened descriptor rather than the path, so the file checked is the one read.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  // A file saved again by an editor may have gained a byte-order mark and
  // CR LF line ends; a CR of a value is stored escaped, so one at a line's
  // end is the editor's. Read so, its keys stay, and the next write keeps them.
  size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  TKey* current = nullptr;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a line end still counts; pos then passes the size and ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      UnicodeString path = UTF8ToString(Unescape(line.substr(1, line.size() - 2)));
      // Headers that differ just in case or outer backslashes merge into one key, which keeps the
      // first spelling.
      current = &store[Norm(path)];
      if (current->Path.empty()) current->Path = path;
      continue;
    }
    size_t eq = NameEnd(line);
    // Lines before the first key and lines without a separator are dropped, so the next Save does
    // not write them back.
    if (!current || eq == std::string::npos) continue;
    current->Values.emplace_back(UTF8ToString(Unescape(line.substr(0, eq))), UTF8ToString(Unescape(line.substr(eq + 1))));
  }
  return store;
}

// Creates each missing parent in turn: "/a/b/" tries "/a", "/a/b", then "/a/b/", which exists by
// then. Failures are not reported here.
void EnsureFolder(const std::string& AFolder) {
  std::string path;
  for (size_t i = 0; i <= AFolder.size(); ++i) {
    if (i == AFolder.size() || AFolder[i] == '/') {
      if (!path.empty() && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) break;
    }
    if (i < AFolder.size()) path += AFolder[i];
  }
}

bool Save(const TStore& AStore) {
  std::string folder = StringToUTF8(TRegistry::Folder());
  EnsureFolder(folder);
  std::string text;
  for (const auto& [norm, key] : AStore) {
    // Written even for a key without values, so that an empty key still exists after the next
    // Load.
    text += "[" + Escape(StringToUTF8(key.Path)) + "]\n";
    for (const auto& [name, value] : key.Values) text += Escape(StringToUTF8(name), true) + "=" + Escape(StringToUTF8(value)) + "\n";
  }
  try {
    TWholeFileStream::WriteFile(TRegistry::FileName(), text.data(), text.size(), 0600);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Names match without regard to case; of duplicates the first one wins. The iterator points into
// AKey and is valid until its values change.
std::vector<std::pair<UnicodeString, UnicodeString>>::iterator FindValue(TKey& AKey, StringView AName) {
  for (auto it = AKey.Values.begin(); it != AKey.Values.end(); ++it)
    if (SameText(it->first, AName)) return it;
  return AKey.Values.end();
}

}  // namespace

UnicodeString TRegistry::Folder() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (!FolderOverride().empty()) return FolderOverride();
  const char* xdg = getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, and HOME decides instead.
  if (xdg && *xdg == '/') return UTF8ToString(xdg) + u"/olvar/";
  const char* home = getenv("HOME");
  return UTF8ToString(home && *home ? home : "/tmp") + u"/.config/olvar/";
}

void TRegistry::SetFolder(const UnicodeString& AFolder) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  FolderOverride() = AFolder;
  // FileName appends the name directly, so the folder must end in a slash. An empty AFolder stays
  // empty, which brings back the default folder.
  if (!AFolder.empty() && AFolder.back() != u'/') FolderOverride() += u'/';
}

UnicodeString TRegistry::FileName() { return Folder() + u"registry"; }

bool TRegistry::KeyExists(const UnicodeString& AKey) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  return Load().count(Norm(AKey)) != 0;
}

bool TRegistry::OpenKey(const UnicodeString& AKey, bool ACanCreate) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  TStore store = Load();
  UnicodeString norm = Norm(AKey);
  if (store.count(norm) == 0) {
    if (!ACanCreate) return false;
    store[norm].Path = AKey;
    if (!Save(store)) return false;
  }
  // Set last, so a failed open leaves the previously opened key in place.
  fKey = norm;
  return true;
}

bool TRegistry::ValueExists(const UnicodeString& AName) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  TStore store = Load();
  auto k = store.find(fKey);
  return k != store.end() && FindValue(k->second, AName) != k->second.Values.end();
}

UnicodeString TRegistry::ReadString(const UnicodeString& AName) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  TStore store = Load();
  auto k = store.find(fKey);
  if (k == store.end()) return UnicodeString();
  auto v = FindValue(k->second, AName);
  return v == k->second.Values.end() ? UnicodeString() : v->second;
}

void TRegistry::WriteString(const UnicodeString& AName, const UnicodeString& AValue) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  // OpenKey never stores an empty path, so empty means that no key was opened.
  if (fKey.empty()) throw ERegistryException(u"No key is open");
  TStore store = Load();
  TKey& key = store[fKey];
  // The key may have gone from the file since OpenKey; it is then created again under its
  // normalized, lower-case path.
  if (key.Path.empty()) key.Path = fKey;
  auto v = FindValue(key, AName);
  if (v == key.Values.end())
    key.Values.emplace_back(AName, AValue);
  else
    v->second = AValue;
  if (!Save(store)) throw ERegistryException(u"Failed to set data for '" + AName + u"'");
}

// False when the key or value is absent, without writing, and also when the save fails. The key
// stays after its last value is gone.
bool TRegistry::DeleteValue(const UnicodeString& AName) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  TStore store = Load();
  auto k = store.find(fKey);
  if (k == store.end()) return false;
  auto v = FindValue(k->second, AName);
  if (v == k->second.Values.end()) return false;
  k->second.Values.erase(v);
  return Save(store);
}

/*
 * Reads, writes and unpacks ZIP archives through libzip, for archives kept in a file or in a
 * caller's stream. Opening decodes the entry names into a table, and lookups, reads and extraction
 * work from that table rather than asking the library for names again. An addition is written out
 * at once: the library handle is closed, a stream archive's new bytes go back to the caller's
 * stream, and the archive is reopened, which rebuilds the table. Unpacking checks the entry's name
 * and destination, fills a side file while counting bytes against a size limit, and publishes the
 * file under its final name after the checksum held.
 */
#include "uZipFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "WholeFile.h"
#include "iZRLFileUtils.h"
#include "uHBDEncoding.h"

namespace {

// The starting limit is 1 GiB (1073741824 bytes). Read, Extract and ExtractAll copy it into a
// local budget when they begin, so a change made during a run does not alter how much that run may
// still unpack.
std::atomic<int64_t> gExtractLimit{int64_t(1) << 30};

// The legacy code page of entry names: the OEM page of Czech archivers.
constexpr TZvHBDEncoding kLegacyNames = hbdCP_852;

bool IsAscii(const std::string& s) {
  // The bytes are taken as unsigned because plain char may be signed, and then no byte would
  // compare as 0x80 or more. An empty string counts as ASCII.
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

bool IsValidUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = s[i];
    // The lead byte gives the length of the sequence: 0xC5 >> 5 is 6, so two bytes. A continuation
    // byte in the lead position matches no pattern, gets 0 and makes the text invalid.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    // The mask keeps the payload bits of the lead byte. For C5 A1 it is 0x1F, which leaves 5; the
    // next byte adds 0x21, and (5 << 6) | 0x21 is 0x161, the letter "š".
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      unsigned char d = s[i + k];
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Refuses characters written longer than needed, such as C0 80 for 0, and also surrogates and
    // values beyond U+10FFFF. A looser test would take more legacy names for UTF-8 in DecodeName.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp < 0xE000))
      return false;
    i += len;
  }
  return true;
}

UnicodeString FromLegacy(const std::string& raw) {
  TBytes b(raw.begin(), raw.end());
  TBytes u = CFxHBDEncoding::ConvertBytes(b, kLegacyNames, hbdUTF_16);
  return BytesToUnicode(u.data(), u.size());
}

// Legacy bytes of a name when the legacy page holds it and the bytes cannot
// be mistaken for UTF-8 by a reader; otherwise false.
bool ToLegacy(const UnicodeString& name, std::string& out) {
  TBytes b = CFxHBDEncoding::ConvertBytes(UnicodeToBytes(name), hbdUTF_16, kLegacyNames);
  out.assign(b.begin(), b.end());
  // The round trip finds characters the page does not hold: they come back different or not at
  // all, and the name must then be stored as UTF-8.
  if (FromLegacy(out) != name) return false;
  // DecodeName tries UTF-8 before the legacy page, so legacy bytes that happen to form UTF-8 would
  // read back as another name. "┼í" is C5 A1 in this page and would return as "š"; such a name is
  // refused here and Add stores it as UTF-8.
  return IsAscii(out) || !IsValidUtf8(out);
}

UnicodeString Replace(UnicodeString s, Char from, Char to) {
  for (auto& c : s)
    if (c == from) c = to;
  return s;
}

// The library's reason in the user's words for what an archive from
// outside meets; others in the library's own text.
UnicodeString LibError(zip_error_t* e) {
  switch (zip_error_code_zip(e)) {
    case ZIP_ER_NOZIP: return u"Soubor není archiv ZIP.";
    case ZIP_ER_INCONS: return u"Archiv je porušený.";
    case ZIP_ER_CRC: return u"Kontrolní součet dat nesouhlasí.";
    case ZIP_ER_EOF: return u"Archiv je neúplný.";
    case ZIP_ER_MULTIDISK: return u"Archiv rozdělený na více částí není podporován.";
    case ZIP_ER_COMPNOTSUPP: return u"Metoda komprese není podporována.";
    case ZIP_ER_ENCRNOTSUPP: return u"Metoda šifrování není podporována.";
    case ZIP_ER_NOPASSWD: return u"Archiv je zašifrovaný a nebylo zadáno heslo.";
    case ZIP_ER_WRONGPASSWD: return u"Heslo archivu není správné.";
    case ZIP_ER_MEMORY: return u"Nedostatek paměti.";
    case ZIP_ER_NOENT: return ZRLFile::SystemErrorText(ENOENT);
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
      // A system code is present just for errors of the system type; for the others the switch is
      // left and the library's own text is used.
      if (zip_error_system_type(e) == ZIP_ET_SYS) return ZRLFile::SystemErrorText(zip_error_code_system(e));
      break;
    default: break;
  }
  return U16(zip_error_strerror(e));
}

// The reason an entry that does not read gives, from the library's error.
UnicodeString EntryError(zip_error_t* e) { return u" " + LibError(e); }

bool DirExists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Creates a folder with its missing parents; false on failure.
bool ForceDirs(const std::string& p) {
  // An empty path stands for the current folder and needs no work. For "a/b/c" the recursion makes
  // "a", then "a/b", and the last mkdir makes "a/b/c"; the test cut > 0 ends it below the root.
  if (p.empty() || DirExists(p)) return true;
  size_t cut = p.find_last_of('/');
  if (cut != std::string::npos && cut > 0 && !ForceDirs(p.substr(0, cut))) return false;
  // EEXIST is accepted when the path is now a folder, since another process may have created it
  // after the test above.
  return mkdir(p.c_str(), 0777) == 0 || (errno == EEXIST && DirExists(p));
}

// The file begins with an entry's local header, as every archive with
// entries does.
bool StartsAsArchive(const std::string& p) {
  char head[4] = {};
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t got = ::read(fd, head, sizeof head);
  ::close(fd);
  return got == ssize_t(sizeof head) && std::memcmp(head, "PK\x03\x04", 4) == 0;
}

std::string RealPath(const std::string& p) {
  // The result is empty when the path does not resolve, and IsInside answers false for an empty
  // path, so a failure here leads to a refusal.
  char buf[PATH_MAX];
  return realpath(p.empty() ? "." : p.c_str(), buf) ? std::string(buf) : std::string();
}

bool IsInside(const std::string& dir, const std::string& root) {
  if (dir.empty() || root.empty()) return false;
  if (root == "/") return true;
  // The separator after the prefix matters: without it "/tmp/outside" would pass as lying inside
  // "/tmp/out". The root "/" is handled above because it already ends in the separator.
  return dir == root || (dir.size() > root.size() && dir.compare(0, root.size(), root) == 0 && dir[root.size()] == '/');
}

// An entry name that must never reach the file system: absolute, with a
// drive, with a ".." part, or empty parts only.
bool IsUnsafeName(const UnicodeString& stored) {
  // Backslashes count as separators here because Destination turns them into "/" as well;
  // otherwise "..\x" would pass as one harmless part.
  UnicodeString n = Replace(stored, u'\\', u'/');
  if (n.empty() || n[0] == u'/') return true;
  if (n.size() >= 2 && n[1] == u':') return true;
  // The system calls take a name up to its first zero character, so the path used would differ
  // from the name that was checked.
  if (n.find(Char(0)) != UnicodeString::npos) return true;
  size_t start = 0;
  // The loop runs up to and including n.size(), so the last part is compared too. In "a/.." the
  // second round starts at 2 and finds "..", while "a..b" is one part and passes.
  while (start <= n.size()) {
    size_t end = n.find(u'/', start);
    if (end == UnicodeString::npos) end = n.size();
    if (n.compare(start, end - start, u"..") == 0) return true;
    start = end + 1;
  }
  return false;
}

void WriteFileAtomic(const std::string& path, const void* data, size_t len) {
  try {
    // A failure to create the file is turned into the archive's own exception with the system's
    // reason; other exceptions pass through unchanged.
    TWholeFileStream::WriteFile(U16(path), data, len);
  } catch (const EFCreateError&) {
    throw EZipLibraryError(Format(SZipCreateError, {U16(path), ZRLFile::SystemErrorText(TWholeFileStream::LastError())}));
  }
}

// The end-of-central-directory record alone: an archive without entries.
const uint8_t kEmptyZip[22] = {0x50, 0x4B, 0x05, 0x06};

uint32_t ToDosTime(time_t t) {
  struct tm tm;
  // The DOS form counts years from 1980, so earlier or missing times give 0, which callers must
  // read as "no date".
  if (t <= 0 || !localtime_r(&t, &tm) || tm.tm_year < 80) return 0;
  // The date goes into the high half and the time into the low half. 15 March 2024, 14:30:20 local
  // time gives (44 << 9) | (3 << 5) | 15 = 22639 and (14 << 11) | (30 << 5) | 10 = 29642. Seconds
  // are halved, so an odd second is rounded down.
  uint32_t date = ((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday;
  uint32_t tod = (tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2);
  return (date << 16) | tod;
}

// One row of the entry table. Index is the library's number of the entry and is what the libzip
// calls take; the row's position in FEntries is what callers use.
struct TEntry {
  UnicodeString Name;   // as stored, "/" separators
  UnicodeString Upper;  // for lookups: upper case, "/" separators
  zip_uint64_t Index = 0;
  bool IsDir = false;
  bool IsSymlink = false;
};

// A non-null FZip means the archive is open. A stream archive has FSource and FStream set, a file
// archive has FPath. The caller's stream is not owned and must outlive the open archive, because
// Add and Close may write to it. The object has no lock of its own.
class TZvZipFile : public TInterfacedObject, public IZvZipFile {
 public:
  ~TZvZipFile() override {
    try {
      // Close may still have to write an empty archive's record, and an error in that is lost
      // here. A caller that needs to know of it must call Close itself.
      Close();
    } catch (...) {
      // Releasing the last reference must not raise.
    }
  }

  UnicodeString GetPassword() override { return FPassword; }
  void SetPassword(const UnicodeString& Value) override {
    // The password is kept when the archive is closed, so it may be set before Open, which applies
    // it. Setting it later affects following reads and additions and does not encrypt existing
    // entries again.
    FPassword = Value;
    if (FZip) ApplyPassword();
  }
  UnicodeString GetFileName(int Index) override {
    // A wrong index raises here, whereas the date and size getters answer 0 for it.
    const TEntry& e = EntryAt(Index);
    return Replace(e.Name, u'/', u'\\');
  }
  int GetFileCount() override {
    NeedOpen();
    return static_cast<int>(FEntries.size());
  }
  uint32_t GetModifiedDateTime(int Index) override {
    if (!FZip || Index < 0 || Index >= static_cast<int>(FEntries.size())) return 0;
    zip_stat_t st;
    if (zip_stat_index(FZip, FEntries[Index].Index, 0, &st) != 0 || !(st.valid & ZIP_STAT_MTIME)) return 0;
    return ToDosTime(st.mtime);
  }
  uint32_t GetUncompressSize(int Index) override {
    if (!FZip || Index < 0 || Index >= static_cast<int>(FEntries.size())) return 0;
    zip_stat_t st;
    if (zip_stat_index(FZip, FEntries[Index].Index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return 0;
    return static_cast<uint32_t>(st.size);
  }

  void Open(const UnicodeString& AZipFileName, TZvZipFileOpenMode AOpenMode) override;
  void Open(TStream& AZipFileStream, TZvZipFileOpenMode AOpenMode) override;
  void Close() override;
  void Read(const UnicodeString& AFileName, TStream& AStream) override {
    int i = IndexOf(AFileName);
    // A name that is not in the archive writes nothing and raises nothing; callers that must tell
    // the difference ask IndexOf first.
    if (i >= 0) Read(i, AStream);
  }
  void Read(int AIndex, TStream& AStream) override {
    const TEntry& e = EntryAt(AIndex);
    int64_t budget = gExtractLimit.load();
    // The caller's stream gets the data only once its checksum held: a
    // damaged entry, or one decrypted with a wrong password that passed
    // the single check byte, must not leave garbage in it.
    std::string data;
    ReadEntry(e, [&](const char* p, size_t n) { data.append(p, n); }, budget);
    if (!data.empty()) AStream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  }
  void Add(const UnicodeString& FileName, const UnicodeString& ArchiveFileName) override;
  void Add(TStream& Data, const UnicodeString& ArchiveFileName) override;
  int IndexOf(const UnicodeString& AFileName) override {
    NeedOpen();
    // Lookup ignores case and the kind of separator: "Docs\A.txt" and "docs/a.txt" both become
    // "DOCS/A.TXT". A folder entry keeps its final separator, so "docs" does not find "docs/". Of
    // several equal names the first is returned.
    UnicodeString key = AnsiUpperCase(Replace(AFileName, u'\\', u'/'));
    for (size_t i = 0; i < FEntries.size(); ++i)
      if (FEntries[i].Upper == key) return static_cast<int>(i);
    return -1;
  }
  void Extract(const UnicodeString& AFileName, const UnicodeString& APath, bool ACreateSubdirs) override;
  void ExtractAll(const UnicodeString& APath, bool ACreateSubdirs) override;

 private:
  zip_t* FZip = nullptr;
  zip_source_t* FSource = nullptr;  // stream archives: the bytes libzip works on
  TStream* FStream = nullptr;
  std::string FPath;                // file archives
  TZvZipFileOpenMode FMode = zfomRead;
  UnicodeString FPassword;
  std::vector<TEntry> FEntries;

  void NeedOpen() const {
    if (!FZip) throw EZipLibraryError(u"Archiv ZIP není otevřen.");
  }
  // The returned reference points into FEntries, which LoadEntries rebuilds after an addition and
  // Release empties; it must not be held across Add, Open or Close.
  const TEntry& EntryAt(int Index) {
    NeedOpen();
    if (Index < 0 || Index >= static_cast<int>(FEntries.size()))
      throw EArgumentOutOfRangeException(Format(SListIndexError, {Index}));
    return FEntries[Index];
  }
  void Release() {
    // Discarding drops the handle and its reference to the source without writing; our own
    // reference is freed after it. The pointers are cleared, so a second call does no harm.
    if (FZip) zip_discard(FZip);
    FZip = nullptr;
    if (FSource) zip_source_free(FSource);
    FSource = nullptr;
    FStream = nullptr;
    FPath.clear();
    FEntries.clear();
  }
  // The default password belongs to the library handle, so this has to run again after an archive
  // is opened or reopened.
  void ApplyPassword() {
    if (FPassword.empty()) {
      zip_set_default_password(FZip, nullptr);
    } else {
      std::string pw = PasswordBytes();
      zip_set_default_password(FZip, pw.c_str());
    }
  }
  std::string PasswordBytes() const {
    // Encryption works on bytes, so reading and adding share this one conversion. A different code
    // page in one of them would make an accented password fail on entries written by the other.
    TBytes b = CFxHBDEncoding::ConvertBytes(UnicodeToBytes(FPassword), hbdUTF_16, hbdWINDOWS_1250);
    return std::string(b.begin(), b.end());
  }
  void Reopen();
  void LoadEntries();
  void OpenEmptyInMemory();
  UnicodeString DecodeName(zip_uint64_t i);
  void Commit(const UnicodeString& name);
  std::string TargetFolder(const UnicodeString& APath);
  static void CheckEntry(const TEntry& e);
  static std::string Destination(const UnicodeString& outName, const std::string& target);
  [[noreturn]] static void RefuseTakenName(const TEntry& e);
  // Adds the path of the file it wrote to AWritten (when given).
  void ExtractEntry(const TEntry& e, const UnicodeString& outName, const std::string& target, bool createDirs,
                    int64_t& budget, std::vector<std::string>* written);
  template <class F>
  void ReadEntry(const TEntry& e, F sink, int64_t& budget);
  bool WrongPasswordLikely(const TEntry& e, int code);
};

UnicodeString TZvZipFile::DecodeName(zip_uint64_t i) {
  const char* rawp = zip_get_name(FZip, i, ZIP_FL_ENC_RAW);
  // The library may return null for the name, and a std::string must not be built from null.
  std::string raw = rawp ? rawp : "";
  if (IsAscii(raw)) return U16(raw);
  // The library hands the raw bytes back under the strict rule exactly when
  // the entry's UTF-8 flag is set.
  const char* strict = zip_get_name(FZip, i, ZIP_FL_ENC_STRICT);
  if ((strict && raw == strict) || IsValidUtf8(raw)) return U16(raw);
  // For a name that is neither flagged nor valid UTF-8, a separate UTF-8 name is looked for in the
  // central directory first and then in the local header.
  for (zip_flags_t where : {ZIP_FL_CENTRAL, ZIP_FL_LOCAL}) {
    zip_uint16_t len = 0;
    const zip_uint8_t* ef = zip_file_extra_field_get_by_id(FZip, i, 0x7075, 0, &len, where);
    // Five bytes come before the name: a first byte that must be 1 and a four-byte CRC. More than
    // five are needed for at least one byte of name.
    if (ef && len > 5 && ef[0] == 1) {
      // The CRC is stored low byte first: 78 56 34 12 gives 0x12345678. The cast keeps the top
      // byte from being shifted into a sign bit.
      uint32_t crc = ef[1] | (ef[2] << 8) | (ef[3] << 16) | (uint32_t(ef[4]) << 24);
      uint32_t own = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(raw.data()), raw.size()));
      std::string u8(reinterpret_cast<const char*>(ef + 5), len - 5);
      // The CRC is that of the raw name. When it differs, the entry was renamed without this field
      // being updated, and the field's name is stale.
      if (crc == own && IsValidUtf8(u8)) return U16(u8);
    }
  }
  return FromLegacy(raw);
}

void TZvZipFile::LoadEntries() {
  FEntries.clear();
  zip_int64_t n = zip_get_num_entries(FZip, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    TEntry e;
    e.Index = static_cast<zip_uint64_t>(i);
    e.Name = DecodeName(e.Index);
    e.Upper = AnsiUpperCase(Replace(e.Name, u'\\', u'/'));
    // Names are kept with the separators they were stored with, so a folder may end in either one.
    e.IsDir = !e.Name.empty() && (e.Name.back() == u'/' || e.Name.back() == u'\\');
    zip_uint8_t opsys = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(FZip, e.Index, 0, &opsys, &attr) == 0 && opsys == ZIP_OPSYS_UNIX)
      e.IsSymlink = ((attr >> 16) & S_IFMT) == S_IFLNK;
    FEntries.push_back(std::move(e));
  }
}

void TZvZipFile::Open(const UnicodeString& AZipFileName, TZvZipFileOpenMode AOpenMode) {
  ZRL_ASSERT(AOpenMode == zfomRead || AOpenMode == zfomReadWrite || AOpenMode == zfomWrite);
  // The previous archive is finished first, which may write its empty record. If the new open then
  // fails, the object stays closed.
  Close();
  std::string path = U8(AZipFileName);
  int flags;
  if (FileExists(path)) {
    struct stat st;
    const bool zeroBytes = stat(path.c_str(), &st) == 0 && st.st_size == 0;
    if (zeroBytes && AOpenMode == zfomRead) {
      // An empty archive held in memory: the file stays untouched.
      OpenEmptyInMemory();
      return;
    }
    // Write mode drops what the file held, and a file of zero bytes is also started afresh. An
    // existing archive opened for reading and writing keeps its entries.
    flags = AOpenMode == zfomRead ? ZIP_RDONLY : (AOpenMode == zfomWrite || zeroBytes) ? ZIP_TRUNCATE : 0;
  } else {
    // Reading never creates a file.
    if (AOpenMode == zfomRead)
      throw EZipLibraryError(Format(SZipOpenError, {AZipFileName, ZRLFile::SystemErrorText(ENOENT)}));
    flags = ZIP_CREATE;
  }
  int err = 0;
  zip_t* z = zip_open(path.c_str(), flags, &err);
  if (!z) {
    zip_error_t ze;
    // This call picks up errno for system errors, so nothing that may change errno should come
    // between it and zip_open.
    zip_error_init_with_code(&ze, err);
    UnicodeString msg = LibError(&ze);
    zip_error_fini(&ze);
    // An archive's directory stands at its end: a file that begins as an
    // archive does but lacks it is one whose download or copy did not
    // finish, not a file of another kind.
    if (err == ZIP_ER_NOZIP && StartsAsArchive(path))
      msg = u"Archiv je neúplný: chybí jeho konec (soubor je zřejmě zkrácený).";
    throw EZipLibraryError(Format(SZipOpenError, {AZipFileName, msg}));
  }
  FZip = z;
  FPath = path;
  FMode = AOpenMode;
  ApplyPassword();
  LoadEntries();
}

void TZvZipFile::OpenEmptyInMemory() {
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &ze);
  zip_t* z = src ? zip_open_from_source(src, ZIP_CREATE | ZIP_TRUNCATE, &ze) : nullptr;
  if (!z) {
    // A failed open does not take over the source, so it is freed here; after success it belongs
    // to the archive.
    if (src) zip_source_free(src);
    UnicodeString msg = LibError(&ze);
    zip_error_fini(&ze);
    throw EZipLibraryError(msg);
  }
  zip_error_fini(&ze);
  FZip = z;
  // Read mode makes Add refuse and keeps Close from writing an empty record.
  FMode = zfomRead;
  LoadEntries();
}

void TZvZipFile::Open(TStream& AZipFileStream, TZvZipFileOpenMode AOpenMode) {
  Close();
  // The whole stream is the archive, wherever the caller left its position.
  AZipFileStream.SetPosition(0);
  int64_t size = AZipFileStream.Size();
  // The buffer comes from malloc because the source created below owns it and releases it with
  // free. Until that source exists, each failure path here must free it.
  void* buf = size > 0 ? std::malloc(static_cast<size_t>(size)) : nullptr;
  if (size > 0 && !buf) throw EOutOfMemory(u"Out of memory");
  try {
    if (size > 0) AZipFileStream.ReadBuffer(buf, size);
  } catch (...) {
    std::free(buf);
    throw;
  }
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src = zip_source_buffer_create(buf, static_cast<zip_uint64_t>(size), 1, &ze);
  if (!src) {
    std::free(buf);
    UnicodeString msg = LibError(&ze);
    zip_error_fini(&ze);
    throw EZipLibraryError(msg);
  }
  // The archive takes over one reference when it opens. The second one stays in FSource, so that
  // Commit can still read the new bytes after zip_close has freed the archive.
  zip_source_keep(src);
  zip_t* z = zip_open_from_source(src, AOpenMode == zfomRead ? ZIP_RDONLY : 0, &ze);
  if (!z) {
    zip_source_free(src);  // the open's reference
    zip_source_free(src);  // ours
    UnicodeString msg = LibError(&ze);
    zip_error_fini(&ze);
    throw EZipLibraryError(msg);
  }
  zip_error_fini(&ze);
  FZip = z;
  FSource = src;
  FStream = &AZipFileStream;
  FMode = AOpenMode;
  ApplyPassword();
  LoadEntries();
}

// Writes the archive out after a change and opens it again.
void TZvZipFile::Commit(const UnicodeString& name) {
  if (zip_close(FZip) != 0) {
    // A failed zip_close leaves the handle open, so it has to be discarded. Reopening then returns
    // to the state before the change, and the object stays usable after the exception.
    zip_discard(FZip);
    FZip = nullptr;
    Reopen();
    throw EZipFile(Format(SZipFileError, {name}));
  }
  FZip = nullptr;
  if (FSource) {
    // Hand the new bytes to the caller's stream.
    TBytes out;
    if (zip_source_open(FSource) == 0) {
      char buf[65536];
      zip_int64_t got;
      while ((got = zip_source_read(FSource, buf, sizeof(buf))) > 0) out.insert(out.end(), buf, buf + got);
      zip_source_close(FSource);
    }
    FStream->SetPosition(0);
    FStream->WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
    // Cuts off what remains of the old archive when the new one is shorter.
    FStream->SetSize(static_cast<int64_t>(out.size()));
  }
  Reopen();
}

void TZvZipFile::Reopen() {
  zip_error_t ze;
  zip_error_init(&ze);
  if (FSource) {
    // An open consumes a reference, so a new one is taken each time; if the open fails, that one
    // is given back and Release frees ours.
    zip_source_keep(FSource);
    FZip = zip_open_from_source(FSource, 0, &ze);
    if (!FZip) zip_source_free(FSource);
  } else {
    int err = 0;
    // ZIP_CREATE is needed because after a failed first write the file of a new archive may not
    // exist yet.
    FZip = zip_open(FPath.c_str(), ZIP_CREATE, &err);
    zip_error_set(&ze, err, 0);
  }
  if (!FZip) {
    UnicodeString msg = LibError(&ze);
    zip_error_fini(&ze);
    // The object ends up closed when the archive cannot be reopened; the message is built
    // beforehand.
    Release();
    throw EZipLibraryError(msg);
  }
  zip_error_fini(&ze);
  ApplyPassword();
  LoadEntries();
}

void TZvZipFile::Close() {
  if (!FZip) {
    Release();
    return;
  }
  // Changes are written when they are made; what is left is giving an
  // archive without entries its empty directory record.
  const bool writeEmpty = FMode != zfomRead && FEntries.empty();
  zip_discard(FZip);
  FZip = nullptr;
  if (writeEmpty) {
    if (FStream) {
      FStream->SetPosition(0);
      FStream->WriteBuffer(kEmptyZip, sizeof(kEmptyZip));
      FStream->SetSize(sizeof(kEmptyZip));
    } else {
      // Release clears FPath, so the path is copied first. Releasing before the write leaves the
      // object closed even if the write raises.
      std::string path = FPath;
      Release();
      WriteFileAtomic(path, kEmptyZip, sizeof(kEmptyZip));
      return;
    }
  }
  Release();
}

void TZvZipFile::Add(const UnicodeString& FileName, const UnicodeString& ArchiveFileName) {
  UnicodeString name = ArchiveFileName;
  if (name.empty()) {
    // Without a given name the last part of the path is used: "C:\data\a.txt" is stored as
    // "a.txt".
    size_t cut = FileName.find_last_of(u"/\\");
    name = cut == UnicodeString::npos ? FileName : FileName.substr(cut + 1);
  }
  TFileStream fs(FileName, fmOpenRead | fmShareDenyWrite);
  Add(fs, name);
}

void TZvZipFile::Add(TStream& Data, const UnicodeString& ArchiveFileName) {
  NeedOpen();
  // Stored names carry no drive and no leading separator, and use "/".
  UnicodeString name = Replace(ArchiveFileName, u'\\', u'/');
  // The drive goes before the leading separators: "C:/docs/a.txt" becomes "/docs/a.txt" and then
  // "docs/a.txt".
  if (name.size() >= 2 && name[1] == u':') name.erase(0, 2);
  while (!name.empty() && name[0] == u'/') name.erase(0, 1);
  // IndexOf ignores case, so "A.TXT" is refused when "a.txt" is already there.
  if (FMode == zfomRead || name.empty() || IndexOf(name) >= 0) throw EZipFile(Format(SZipFileError, {name}));

  TBytes data;
  // The entry gets the data from the stream's current position to its end; a stream already at its
  // end gives an empty entry.
  int64_t left = Data.Size() - Data.Position();
  if (left > 0) {
    data.resize(static_cast<size_t>(left));
    Data.ReadBuffer(data.data(), left);
  }
  // The source owns a copy, so the caller may free the stream at once. An
  // empty entry gets no buffer: the library would not free one.
  void* copy = nullptr;
  if (!data.empty()) {
    copy = std::malloc(data.size());
    if (!copy) throw EOutOfMemory(u"Out of memory");
    std::memcpy(copy, data.data(), data.size());
  }
  zip_source_t* src = zip_source_buffer(FZip, copy, data.size(), copy ? 1 : 0);
  if (!src) {
    std::free(copy);
    throw EZipFile(Format(SZipFileError, {name}));
  }
  std::string stored;
  // The bytes are really in the page of kLegacyNames; this flag stores them as they are, without
  // the UTF-8 mark.
  zip_flags_t enc = ZIP_FL_ENC_CP437;
  if (!ToLegacy(name, stored)) {
    stored = U8(name);
    enc = ZIP_FL_ENC_UTF_8;
  }
  zip_int64_t idx = zip_file_add(FZip, stored.c_str(), src, enc);
  if (idx < 0) {
    // The archive owns the source only once the entry was added, so on failure it is still ours to
    // free.
    zip_source_free(src);
    throw EZipFile(Format(SZipFileError, {name}));
  }
  bool ok = zip_set_file_compression(FZip, idx, data.empty() ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 6) == 0 &&
            zip_file_set_mtime(FZip, idx, time(nullptr), 0) == 0 &&
            zip_file_set_external_attributes(FZip, idx, 0, ZIP_OPSYS_DOS, 0) == 0;
  if (ok && !FPassword.empty()) {
    std::string pw = PasswordBytes();
    zip_uint16_t method =
        zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1) ? ZIP_EM_TRAD_PKWARE : ZIP_EM_AES_256;
    ok = zip_file_set_encryption(FZip, idx, method, pw.c_str()) == 0;
  }
  if (!ok) {
    // Takes back the half-prepared entry; otherwise the next successful Add would write it too.
    // FEntries has not been reloaded yet and still matches.
    zip_unchange_all(FZip);
    throw EZipFile(Format(SZipFileError, {name}));
  }
  Commit(name);
}

std::string TZvZipFile::TargetFolder(const UnicodeString& APath) {
  std::string t = U8(Replace(APath, u'\\', u'/'));
  // One trailing separator is dropped, so "out/" becomes "out", but "/" and "C:/" stay whole. An
  // empty path means the current folder.
  if (t.size() > 1 && t.back() == '/' && t[t.size() - 2] != ':') t.pop_back();
  if (!t.empty() && !DirExists(t))
    throw EZipLibraryError(Format(u"Cílová složka \"%s\" neexistuje.", {APath}));
  return t;
}

// Hands the entry to sink in pieces of up to 64 KiB. The checksum is known only after the last
// piece, so a sink must keep its data back until this returns: Read collects it in memory and
// ExtractEntry in a side file.
template <class F>
void TZvZipFile::ReadEntry(const TEntry& e, F sink, int64_t& budget) {
  const UnicodeString& name = e.Name;
  zip_file_t* zf = zip_fopen_index(FZip, e.Index, 0);
  if (!zf) throw EExtractZipFile(Format(SZipExtractError, {name}) + EntryError(zip_get_error(FZip)));
  char buf[65536];
  bool ok = true;
  UnicodeString why;
  for (;;) {
    zip_int64_t got = zip_fread(zf, buf, sizeof(buf));
    if (got < 0) {
      why = EntryError(zip_file_get_error(zf));
      ok = false;
      break;
    }
    if (got == 0) break;
    // Checked before the piece is passed on. With a limit of 100000 a first piece of 65536 leaves
    // 34464, and a second of the same size is refused; data of exactly the limit passes.
    if (got > budget) {
      zip_fclose(zf);
      throw EExtractZipFile(Format(SZipExtractError, {name}) +
                            Format(u" Rozbalená data přesahují limit %s bajtů.", {IntToStr(gExtractLimit.load())}));
    }
    budget -= got;
    try {
      sink(buf, static_cast<size_t>(got));
    } catch (...) {
      zip_fclose(zf);
      throw;
    }
  }
  // Closing checks the CRC of data read to the end.
  int code = ok ? ZIP_ER_OK : zip_error_code_zip(zip_file_get_error(zf));
  if (const int rc = zip_fclose(zf); rc != 0 && ok) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, rc);
    why = EntryError(&ze);
    zip_error_fini(&ze);
    code = rc;
    ok = false;
  }
  if (!ok && WrongPasswordLikely(e, code)) why = u" " + UnicodeString(u"Heslo archivu není správné.");
  if (!ok) throw EExtractZipFile(Format(SZipExtractError, {name}) + why);
}

// The classic encryption checks a password against one byte of its
// header, so one wrong password in 256 gets past that check and then
// decrypts to garbage that fails the inflater or the checksum. For an
// encrypted entry read with a password, such a failure means the password.
bool TZvZipFile::WrongPasswordLikely(const TEntry& e, int code) {
  if (FPassword.empty()) return false;
  // Only failures that garbage data can cause are put down to the password; a disk or memory error
  // keeps its own reason.
  if (code != ZIP_ER_CRC && code != ZIP_ER_ZLIB && code != ZIP_ER_COMPRESSED_DATA && code != ZIP_ER_INCONS)
    return false;
  zip_stat_t st;
  if (zip_stat_index(FZip, e.Index, 0, &st) != 0 || !(st.valid & ZIP_STAT_ENCRYPTION_METHOD)) return false;
  // Encryption is set per entry, so a damaged plain entry is still reported as damaged even when a
  // password is set.
  return st.encryption_method != ZIP_EM_NONE;
}

void TZvZipFile::CheckEntry(const TEntry& e) {
  if (IsUnsafeName(e.Name))
    throw EExtractZipFile(Format(SZipExtractError, {e.Name}) + u" Cesta položky vede mimo cílovou složku.");
  if (e.IsSymlink) throw EExtractZipFile(Format(SZipExtractError, {e.Name}) + u" Položka je symbolický odkaz.");
}

std::string TZvZipFile::Destination(const UnicodeString& outName, const std::string& target) {
  // ExtractAll compares these paths before ExtractEntry writes to them, so both must build them
  // here. Final separators are dropped, which gives a folder entry a plain folder path.
  std::string rel = U8(Replace(outName, u'\\', u'/'));
  while (!rel.empty() && rel.back() == '/') rel.pop_back();
  return target.empty() ? rel : target + "/" + rel;
}

[[noreturn]] void TZvZipFile::RefuseTakenName(const TEntry& e) {
  throw EExtractZipFile(Format(SZipExtractError, {e.Name}) + u" Soubor tohoto názvu v cílové složce již je.");
}

void TZvZipFile::ExtractEntry(const TEntry& e, const UnicodeString& outName, const std::string& target,
                              bool createDirs, int64_t& budget, std::vector<std::string>* written) {
  CheckEntry(e);
  const std::string dest = Destination(outName, target);
  if (e.IsDir) {
    // Without createDirs a folder entry is passed over silently, while a file whose folder is
    // missing raises below.
    if (createDirs && !ForceDirs(dest))
      throw EZipLibraryError(Format(u"Není možné vytvořit složku \"%s\".", {U16(dest)}));
    return;
  }
  size_t cut = dest.find_last_of('/');
  std::string parent = cut == std::string::npos ? std::string() : dest.substr(0, cut);
  if (!parent.empty() && !DirExists(parent)) {
    if (!createDirs) throw EZipLibraryError(Format(u"Složka \"%s\" neexistuje.", {U16(parent)}));
    if (!ForceDirs(parent)) throw EZipLibraryError(Format(u"Není možné vytvořit složku \"%s\".", {U16(parent)}));
  }
  // A folder link placed in the target earlier must not lead outside it.
  if (!IsInside(RealPath(parent), RealPath(target)))
    throw EExtractZipFile(Format(SZipExtractError, {e.Name}) + u" Cesta položky vede mimo cílovou složku.");

  // The side file's name is the one every whole-or-nothing file of this
  // system has: a run killed while unpacking leaves a file that a later
  // run recognises and removes.
  std::unique_ptr<TWholeFileStream> f;
  try {
    f = std::make_unique<TWholeFileStream>(U16(dest));
  } catch (const EFCreateError&) {
    throw EExtractZipFile(Format(SZipExtractError, {e.Name}) + u" " +
                          ZRLFile::SystemErrorText(TWholeFileStream::LastError()));
  }
  ReadEntry(
      e,
      [&](const char* p, size_t n) {
        // A short write is reported as a full disk.
        if (f->Write(p, static_cast<int32_t>(n)) != static_cast<int32_t>(n))
          throw EExtractZipFile(Format(SZipExtractError, {e.Name}) + u" " + ZRLFile::SystemErrorText(ENOSPC));
      },
      budget);
  // Published without replacing: an entry named like a file of the
  // folder (or like the archive itself) leaves that file as it is.
  bool published;
  try {
    published = f->CommitNoReplace();
  } catch (const EFCreateError&) {
    throw EExtractZipFile(Format(SZipExtractError, {e.Name}) + u" " +
                          ZRLFile::SystemErrorText(TWholeFileStream::LastError()));
  }
  if (!published) RefuseTakenName(e);
  // Recorded after publishing, so the cleanup in ExtractAll removes files this run created and not
  // one that was already there.
  if (written) written->push_back(dest);
}

void TZvZipFile::Extract(const UnicodeString& AFileName, const UnicodeString& APath, bool ACreateSubdirs) {
  NeedOpen();
  UnicodeString outName = AFileName;
  // Without subfolders "docs/a.txt" is written as "a.txt" straight into the target. The file takes
  // the caller's spelling of the name, which may differ in case from the stored one.
  if (!ACreateSubdirs) {
    size_t cut = AFileName.find_last_of(u"/\\");
    if (cut != UnicodeString::npos) outName = AFileName.substr(cut + 1);
  }
  std::string target = TargetFolder(APath);
  int i = IndexOf(AFileName);
  // An unknown name is passed over without an error, though a missing target folder has already
  // raised by then.
  if (i < 0) return;
  int64_t budget = gExtractLimit.load();
  ExtractEntry(FEntries[i], outName, target, ACreateSubdirs, budget, nullptr);
}

void TZvZipFile::ExtractAll(const UnicodeString& APath, bool ACreateSubdirs) {
  NeedOpen();
  std::string target = TargetFolder(APath);
  // Every entry is looked at before anything is written: a refused
  // archive leaves the folder as it was.
  std::vector<std::string> dests;
  for (const TEntry& e : FEntries) {
    CheckEntry(e);
    if (e.IsDir) continue;
    std::string dest = Destination(e.Name, target);
    struct stat st;
    // lstat also sees a link that points nowhere, so such a name counts as taken.
    if (lstat(dest.c_str(), &st) == 0) RefuseTakenName(e);
    dests.push_back(std::move(dest));
  }
  // Sorting puts equal paths side by side. "a/b.txt" and "a\b.txt" are different stored names with
  // one destination, and the second could not be published after the first.
  std::sort(dests.begin(), dests.end());
  for (size_t k = 1; k < dests.size(); ++k)
    if (dests[k] == dests[k - 1])
      for (const TEntry& e : FEntries)
        if (!e.IsDir && Destination(e.Name, target) == dests[k]) RefuseTakenName(e);
  // One budget serves all entries, so the limit holds for the archive's total and not for each
  // file.
  int64_t budget = gExtractLimit.load();
  std::vector<std::string> written;
  try {
    // The full stored path is kept even when ACreateSubdirs is false; the folders must then exist
    // already, unlike in Extract, which drops the path.
    for (const TEntry& e : FEntries) ExtractEntry(e, e.Name, target, ACreateSubdirs, budget, &written);
  } catch (...) {
    // Removes the files written so far; folders that were created stay.
    for (const std::string& f : written) unlink(f.c_str());
    throw;
  }
}

}  // namespace

IRef<IZvZipFile> CfxZipFileFactory::NewZipFile() { return MakeObj<TZvZipFile>(); }

int64_t ZvZipExtractSizeLimit() { return gExtractLimit.load(); }
// A negative limit is taken as 0, under which entries with data are refused and empty ones still
// unpack.
void ZvSetZipExtractSizeLimit(int64_t ABytes) { gExtractLimit.store(ABytes < 0 ? 0 : ABytes); }

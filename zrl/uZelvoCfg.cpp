/*
 * Reads an INI file into a typed configuration object and hands one shared instance to its
 * callers. The bytes are decoded to text, SetText files the lines under normalised section and key
 * names, and each section object pulls its values through a reader it holds only while Load runs.
 * ZelvoCfg builds the instance on first use under gCfgLock and publishes it through an atomic
 * pointer, so later calls get by without the lock until Reset drops it.
 */
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>

#include "Encoding.h"
#include "GuidUtils.h"
#include "iZRLFileUtils.h"
#include "iZRLScope.h"
#include "iZRLZelvoEnv.h"
#include "iZelvoCfg.h"

namespace {

// Storing and looking up both go through this form, so names match regardless of case and outer
// blanks.
UnicodeString Key(StringView s) { return LowerCase(Trim(s)); }

}  // namespace

// Takes an optional sign, then decimal digits or hexadecimal ones after $ or 0x: "$FF" gives 255,
// "-0x10" gives -16, and a bare "0x" fails. On failure value is left untouched.
bool ZvIniTryStrToInt(StringView text, int32_t& value) {
  UnicodeString s = Trim(text);
  bool neg = false;
  size_t i = 0;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) neg = s[i++] == u'-';
  int base = 10;
  if (i < s.size() && s[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    char16_t c = s[i];
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return false;
    v = v * base + d;
    // Tested after each digit, so v stays far below the 64-bit limit however long the text is.
    if (v > 0xFFFFFFFFLL) return false;
  }
  // Decimal text must fit the signed range: -2147483648 passes, 2147483648 fails. Hexadecimal may
  // use all 32 bits, so $FFFFFFFF gives -1.
  if (base == 10 && v > (neg ? 0x80000000LL : 0x7FFFFFFFLL)) return false;
  value = static_cast<int32_t>(neg ? -v : v);  // hexadecimal wraps like a 32-bit register
  return true;
}

namespace {

// The file is written by hand on machines of every kind: a byte-order mark
// names its encoding (a file saved as "Unicode" is UTF-16), a file without
// one is UTF-8 when its bytes are, else the ANSI code page the Czech
// Windows editors write. Read as UTF-8 regardless, a UTF-16 file gave no
// section at all and a Windows-1250 one lost its accented letters.
UnicodeString DecodeIniBytes(const std::string& all) {
  auto bytes = [&](size_t skip) {
    return TBytes(reinterpret_cast<const uint8_t*>(all.data()) + skip,
                  reinterpret_cast<const uint8_t*>(all.data()) + all.size());
  };
  if (all.size() >= 3 && all.compare(0, 3, "\xEF\xBB\xBF") == 0) return UTF8ToString(all.substr(3));
  if (all.size() >= 2 && all.compare(0, 2, "\xFF\xFE") == 0) return TEncoding::Unicode().GetString(bytes(2));
  if (all.size() >= 2 && all.compare(0, 2, "\xFE\xFF") == 0) return TEncoding::BigEndianUnicode().GetString(bytes(2));
  UnicodeString text = UTF8ToString(all);
  // The round trip is the test for UTF-8: if encoding the text again doesn't give the same bytes,
  // the ANSI code page is used. Plain ASCII passes here.
  if (StringToUTF8(text) == all) return text;
  return TEncoding::Default().GetString(bytes(0));
}

}  // namespace

TZvMemIniFile::TZvMemIniFile(const UnicodeString& fileName) : fFileName(fileName) {
  // Binary mode keeps the bytes as they are, which the UTF-16 decoding depends on. A file that
  // can't be opened yields no bytes and so an empty set of sections.
  std::ifstream in(StringToUTF8(fileName), std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SetText(DecodeIniBytes(all));
}

void TZvMemIniFile::SetText(StringView text) {
  fSections.clear();
  fKeyNames.clear();
  fSectionNames.clear();
  std::map<UnicodeString, UnicodeString>* current = nullptr;
  std::vector<UnicodeString>* names = nullptr;
  size_t pos = 0;
  // pos may equal the size once more, which gives an empty last line; it then moves to size + 1
  // and the loop ends, for empty text too.
  while (pos <= text.size()) {
    // CR and LF each end a line, so a CRLF pair yields an additional empty line, which is skipped
    // below.
    size_t end = text.find_first_of(u"\r\n", pos);
    if (end == StringView::npos) end = text.size();
    UnicodeString line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == u';') continue;
    if (line[0] == u'[' && line.back() == u']') {
      UnicodeString section = Key(StringView(line).substr(1, line.size() - 2));
      // A section that appears again continues the earlier one; its name is listed once, in the
      // first spelling.
      if (fSections.find(section) == fSections.end())
        fSectionNames.push_back(Trim(StringView(line).substr(1, line.size() - 2)));
      current = &fSections[section];
      names = &fKeyNames[section];
      continue;
    }
    size_t eq = line.find(u'=');
    // Lines ahead of the first section header and lines without an equals sign are dropped.
    if (current == nullptr || eq == UnicodeString::npos) continue;
    UnicodeString k = Key(StringView(line).substr(0, eq));
    // The first occurrence of a key wins: "A=1" followed by "a=2" reads as 1. Only the first
    // equals sign separates, so "k=a=b" has the value "a=b".
    if (!k.empty() && current->find(k) == current->end()) {
      (*current)[k] = Trim(StringView(line).substr(eq + 1));
      names->push_back(Trim(StringView(line).substr(0, eq)));
    }
  }
}

// Returns the names in file order and in their written spelling, not in the lower-case form used
// for lookup; an unknown section gives an empty list.
std::vector<UnicodeString> TZvMemIniFile::SectionKeys(StringView section) const {
  auto s = fKeyNames.find(Key(section));
  return s == fKeyNames.end() ? std::vector<UnicodeString>() : s->second;
}

bool TZvMemIniFile::SectionExists(StringView section) const { return fSections.count(Key(section)) != 0; }

bool TZvMemIniFile::ValueExists(StringView section, StringView key) const {
  auto s = fSections.find(Key(section));
  return s != fSections.end() && s->second.count(Key(key)) != 0;
}

UnicodeString TZvMemIniFile::ReadString(StringView section, StringView key, StringView def) const {
  auto s = fSections.find(Key(section));
  if (s == fSections.end()) return UnicodeString(def);
  auto k = s->second.find(Key(key));
  return k == s->second.end() ? UnicodeString(def) : k->second;
}

int32_t TZvMemIniFile::ReadInteger(StringView section, StringView key, int32_t def) const {
  int32_t v;
  // A missing key, an empty value and malformed text all fail the conversion and end in def.
  return ZvIniTryStrToInt(ReadString(section, key, u""), v) ? v : def;
}

bool TZvMemIniFile::ReadBool(StringView section, StringView key, bool def) const {
  // Only numbers count: 0 is false and another number true, while a word such as "true" isn't a
  // number and gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TZvCustomSection::Load(const TZvMemIniFile* reader) {
  fReader = reader;
  // Clears the pointer even when ReadSection throws, because the reader may be a local of the
  // caller, as it is in ZelvoCfg. Without a reader the Read methods answer their defaults.
  TZvScopeExit atEnd([&] { fReader = nullptr; });
  ReadSection();
}

bool TZvCustomSection::ReadBool(StringView key, bool def) const {
  return fReader ? fReader->ReadBool(SectionName(), key, def) : def;
}
int32_t TZvCustomSection::ReadInteger(StringView key, int32_t def) const {
  return fReader ? fReader->ReadInteger(SectionName(), key, def) : def;
}
UnicodeString TZvCustomSection::ReadString(StringView key, StringView def) const {
  return fReader ? fReader->ReadString(SectionName(), key, def) : UnicodeString(def);
}
TGUID TZvCustomSection::ReadClassID(StringView key) const {
  // A malformed class ID raises the platform's conversion error.
  return StringToGUID(ReadString(key, u"{00000000-0000-0000-0000-000000000000}"));
}

void TZvClientSection::ReadSection() {
  fAllowRestoreFromNewerDB = ReadBool(u"AllowRestoreFromNewerDB", false);
  fUseOutLookWithOLE = static_cast<TZvUseOutLookWithOle>(ReadInteger(u"UseOutLookWithOLE", 1));
  fAuthenticationDomain = ReadString(u"AuthenticationDomain", u"");
  fDisableBOAnsiStringValidation = ReadBool(u"DisableBOAnsiStringValidation", false);
}

const char16_t* TZvOleSection::SynonymObject(int index) {
  static const char16_t* const names[SynonymCount] = {
      u"KvorOLELib.Application", u"KvorOLELib.ZvStrings", u"KvorOLELib.ZvPinBoard", u"KvorOLE.Application",
      u"KvorOLE.ZvStrings",      u"KvorOLE.ZvPinBoard",   u"ZvServ.ZvAccRep"};
  return names[index];
}

void TZvOleSection::ReadSection() {
  fShowTrayIcon = ReadBool(u"KvorOLELib.ShowTrayIcon", true);
  for (int i = 0; i < SynonymCount; ++i) {
    // The key is the object name plus a suffix, for example
    // "KvorOLELib.Application.Synonymum.ProgID".
    UnicodeString base = UnicodeString(SynonymObject(i)) + u".Synonymum.";
    fSynonyms[i].ProgID = ReadString(base + u"ProgID", u"");
    fSynonyms[i].ClassID = ReadClassID(base + u"ClassID");
  }
}

void TZvReplicationsSection::ReadSection() { fRepServiceNameSuffix = ReadString(u"RepServiceNameSuffix", u""); }

// With a null reader the sections take their defaults and the file name becomes empty.
void TZvZelvoCfg::Load(const TZvMemIniFile* reader) {
  fClient.Load(reader);
  fOle.Load(reader);
  fReplications.Load(reader);
  fFileName = reader ? reader->FileName() : UnicodeString();
}

namespace {

// Guards gCfgOwner and gCfgFolder. gCfg points to the object gCfgOwner holds and may be read
// without the lock.
std::mutex gCfgLock;
std::atomic<TZvZelvoCfg*> gCfg{nullptr};
std::unique_ptr<TZvZelvoCfg> gCfgOwner;
UnicodeString gCfgFolder;

}  // namespace

UnicodeString CFxZelvoCfg::Folder() {
  std::lock_guard<std::mutex> g(gCfgLock);
  return gCfgFolder.empty() ? ZRLZelvoEnv::ZRLPackagePath() : gCfgFolder;
}

void CFxZelvoCfg::SetFolder(const UnicodeString& folder) {
  std::lock_guard<std::mutex> g(gCfgLock);
  gCfgFolder = folder;
  // ZelvoCfg appends the file name directly, so the folder must end in a slash. A configuration
  // already loaded stays in use until Reset.
  if (!gCfgFolder.empty() && gCfgFolder.back() != u'/') gCfgFolder += u'/';
}

void CFxZelvoCfg::Reset() {
  std::lock_guard<std::mutex> g(gCfgLock);
  // The pointer is withdrawn before the object is freed. References handed out by ZelvoCfg end
  // here, so callers must not keep one across Reset.
  gCfg.store(nullptr);
  gCfgOwner.reset();
}

const TZvZelvoCfg& CFxZelvoCfg::ZelvoCfg() {
  // The acquire load pairs with the release store at the end, so a thread that sees the pointer
  // also sees the finished object.
  if (TZvZelvoCfg* c = gCfg.load(std::memory_order_acquire)) return *c;
  // Must come before the lock: Folder takes the same mutex, which isn't recursive.
  UnicodeString path = Folder() + SZvZelvoCfgFileName;
  std::lock_guard<std::mutex> g(gCfgLock);
  // Another thread may have finished loading while this one waited for the lock.
  if (TZvZelvoCfg* c = gCfg.load(std::memory_order_acquire)) return *c;
  // Loaded whole first: a failed load publishes nothing and the next call
  // tries again, so no thread ever sees a half-read object.
  auto cfg = std::make_unique<TZvZelvoCfg>();
  if (ZRLFile::Exists(path)) {
    TZvMemIniFile reader(path);
    cfg->Load(&reader);
  } else {
    cfg->Load(nullptr);
  }
  gCfgOwner = std::move(cfg);
  gCfg.store(gCfgOwner.get(), std::memory_order_release);
  return *gCfgOwner;
}

// Binds the driver to the services of the layers below. Where a service is
// not there yet, a small local form stands in until it is.
#include "uHBDServices.h"

#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "uHBDSettings.h"

#if __has_include("uMixFunc.h")
#include "uMixFunc.h"
#define HBD_HAVE_IBAN 1
#endif

// ---------------------------------------------------------------------------
// Parameter list

#if __has_include("uZvParameters.h")
#include "uZvParameters.h"
#define HBD_HAVE_PARAMETERS 1
#else
// Local named list of typed values with its own stream form.
class TZvParameters {
 public:
  struct TItem {
    UnicodeString Name;
    int Type;  // 1 string, 3 integer, 5 boolean
    UnicodeString Value;
  };
  std::vector<TItem> Items;
  TItem* Find(const UnicodeString& AName) {
    for (TItem& i : Items)
      if (SameText(i.Name, AName)) return &i;
    return nullptr;
  }
  TItem& GetOrCreate(int AType, const UnicodeString& AName) {
    for (TItem& i : Items)
      if (SameText(i.Name, AName) && i.Type == AType) return i;
    Items.push_back({AName, AType, UnicodeString()});
    return Items.back();
  }
};
#endif

#ifndef HBD_HAVE_PARAMETERS
THBDParamsPtr HBDNewParams() { return THBDParamsPtr(new TZvParameters); }
void THBDParamsDeleter::operator()(TZvParameters* AParams) const { delete AParams; }

UnicodeString HBDParamStr(TZvParameters& AParams, const UnicodeString& AName, const UnicodeString& ADefault) {
  auto* i = AParams.Find(AName);
  if (!i) return ADefault;
  if (i->Type == 5) return i->Value == u"1" ? u"True" : u"False";
  return i->Value;
}

int32_t HBDParamInt(TZvParameters& AParams, const UnicodeString& AName, int32_t ADefault) {
  auto* i = AParams.Find(AName);
  if (!i) return ADefault;
  return StrToIntDef(i->Value, 0);
}

bool HBDParamBool(TZvParameters& AParams, const UnicodeString& AName, bool ADefault) {
  auto* i = AParams.Find(AName);
  if (!i) return ADefault;
  if (i->Type == 5 || i->Type == 3) return StrToIntDef(i->Value, 0) != 0;
  return SameText(i->Value, u"A") || SameText(i->Value, u"True") || i->Value == u"1";
}

bool HBDParamExists(TZvParameters& AParams, const UnicodeString& AName) { return AParams.Find(AName) != nullptr; }

void HBDSetParamStr(TZvParameters& AParams, const UnicodeString& AName, const UnicodeString& AValue) {
  AParams.GetOrCreate(1, AName).Value = AValue;
}

void HBDSetParamInt(TZvParameters& AParams, const UnicodeString& AName, int32_t AValue) {
  AParams.GetOrCreate(3, AName).Value = IntToStr(AValue);
}

void HBDSetParamBool(TZvParameters& AParams, const UnicodeString& AName, bool AValue) {
  AParams.GetOrCreate(5, AName).Value = AValue ? u"1" : u"0";
}

void HBDClearParams(TZvParameters& AParams) { AParams.Items.clear(); }

namespace {
void PutU32(TStream& s, uint32_t v) { s.WriteBuffer(&v, 4); }
uint32_t GetU32(TStream& s) {
  uint32_t v = 0;
  s.ReadBuffer(&v, 4);
  return v;
}
void PutStr(TStream& s, const UnicodeString& v) {
  PutU32(s, static_cast<uint32_t>(v.size()));
  if (!v.empty()) s.WriteBuffer(v.data(), static_cast<int64_t>(v.size() * 2));
}
UnicodeString GetStr(TStream& s) {
  const uint32_t n = GetU32(s);
  if (n > (s.Size() - s.Position()) / 2) throw EReadError(SReadError);
  UnicodeString v(n, u'\0');
  if (n) s.ReadBuffer(v.data(), static_cast<int64_t>(n) * 2);
  return v;
}
constexpr uint32_t kMagic = 0x50425648;  // "HVBP"
}  // namespace

void HBDSaveParams(TZvParameters& AParams, TStream& AStream) {
  PutU32(AStream, kMagic);
  PutU32(AStream, static_cast<uint32_t>(AParams.Items.size()));
  for (const auto& i : AParams.Items) {
    PutU32(AStream, static_cast<uint32_t>(i.Type));
    PutStr(AStream, i.Name);
    PutStr(AStream, i.Value);
  }
}

void HBDLoadParams(TZvParameters& AParams, TStream& AStream) {
  if (AStream.Position() >= AStream.Size()) return;
  if (GetU32(AStream) != kMagic) throw EReadError(SReadError);
  const uint32_t n = GetU32(AStream);
  std::vector<TZvParameters::TItem> items;
  for (uint32_t k = 0; k < n; ++k) {
    TZvParameters::TItem i;
    i.Type = static_cast<int>(GetU32(AStream));
    i.Name = GetStr(AStream);
    i.Value = GetStr(AStream);
    items.push_back(std::move(i));
  }
  AParams.Items = std::move(items);
}
#endif

// ---------------------------------------------------------------------------
// Message boxes: headless, the text goes to the standard error output and a
// question is answered with its default button.

void HBDShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, int) {
  std::fprintf(stderr, "[%s] %s\n", StringToUTF8(ACaption).c_str(), StringToUTF8(AText).c_str());
}

bool HBDAskYesNo(const UnicodeString& ACaption, const UnicodeString& AText) {
  HBDShowMessage(ACaption, AText, 0);
  return false;
}

// ---------------------------------------------------------------------------
// Character sets

namespace {
const char* IconvName(int AEncoding) {
  switch (AEncoding) {
    case 1: return "UTF-8";
    case 2: return "ISO-8859-2";
    case 3: return "CP852";
    case 5: return "UTF-16LE";
    default: return "CP1250";
  }
}

std::string Convert(const char* AFrom, const char* ATo, const char* AData, size_t ASize) {
  iconv_t cd = iconv_open(ATo, AFrom);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw EEncodingError(u"Nepodporované kódování.");
  std::string out(ASize * 4 + 16, '\0');
  char* in = const_cast<char*>(AData);
  size_t inLeft = ASize;
  char* o = out.data();
  size_t oLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &o, &oLeft) == static_cast<size_t>(-1)) {
      if (errno == E2BIG) break;
      // An unconvertible byte or character is replaced and skipped.
      if (oLeft > 0) {
        *o++ = '?';
        --oLeft;
      }
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - oLeft);
  return out;
}
}  // namespace

UnicodeString HBDStatementBytesToText(const TBytes& ABytes, TZvParameters& AParams) {
  int enc = 0;
  if (HBDParamExists(AParams, HBDKey::SupportEncoding) && HBDParamBool(AParams, HBDKey::SupportEncoding, false) &&
      HBDParamExists(AParams, HBDKey::ImportEncoding))
    enc = HBDParamInt(AParams, HBDKey::ImportEncoding, 0);
  if (ABytes.empty()) return UnicodeString();
  if (enc == 5) return BytesToUnicode(ABytes.data(), ABytes.size() & ~size_t(1));
  if (enc == 1) return UTF8ToString(std::string_view(reinterpret_cast<const char*>(ABytes.data()), ABytes.size()));
  const std::string u8 = Convert(IconvName(enc), "UTF-8", reinterpret_cast<const char*>(ABytes.data()), ABytes.size());
  return UTF8ToString(u8);
}

TBytes HBDOrderTextToBytes(const UnicodeString& AText, TZvParameters& AParams) {
  int enc = 0;
  if (HBDParamExists(AParams, HBDKey::SupportEncoding) && HBDParamBool(AParams, HBDKey::SupportEncoding, false))
    enc = HBDParamInt(AParams, HBDKey::ExportEncoding, 0);
  if (enc == 5) return UnicodeToBytes(AText);
  const std::string u8 = StringToUTF8(AText);
  const std::string out = enc == 1 ? u8 : Convert("UTF-8", IconvName(enc), u8.data(), u8.size());
  return TBytes(out.begin(), out.end());
}

// ---------------------------------------------------------------------------
// ZIP archives

namespace {
struct TZip {
  zip_t* Z = nullptr;
  explicit TZip(const UnicodeString& AFile) {
    int err = 0;
    Z = zip_open(StringToUTF8(AFile).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!Z) throw EFOpenError(Format(SFOpenErrorEx, {AFile, UnicodeString(u"Archiv nelze otevřít.")}));
  }
  ~TZip() {
    if (Z) zip_discard(Z);
  }
};

// Only plain names: an entry naming a folder or leaving the target folder
// is not extracted.
bool SafeEntryName(const std::string& n) {
  return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos && n != "." &&
         n != "..";
}
}  // namespace

int HBDArchiveFileCount(const UnicodeString& AArchive) {
  try {
    TZip z(AArchive);
    return static_cast<int>(zip_get_num_entries(z.Z, 0));
  } catch (const std::exception&) {
    return -1;
  }
}

std::vector<UnicodeString> HBDExtractArchive(const UnicodeString& AArchive, const UnicodeString& AFolder) {
  TZip z(AArchive);
  std::vector<UnicodeString> names;
  const zip_int64_t n = zip_get_num_entries(z.Z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* nm = zip_get_name(z.Z, static_cast<zip_uint64_t>(i), 0);
    if (!nm || !SafeEntryName(nm)) continue;
    zip_file_t* f = zip_fopen_index(z.Z, static_cast<zip_uint64_t>(i), 0);
    if (!f) throw EReadError(SReadError);
    TBytes data;
    char buf[65536];
    zip_int64_t r;
    while ((r = zip_fread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + r);
    zip_fclose(f);
    if (r < 0) throw EReadError(SReadError);
    const UnicodeString name = UTF8ToString(nm);
    // Written whole: a temporary file beside the target, then a rename.
    const std::string target = StringToUTF8(AFolder + name);
    std::string tmp = target + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) throw EFCreateError(Format(SFCreateErrorEx, {AFolder + name, UnicodeString()}));
    const bool ok = data.empty() || ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), target.c_str()) != 0) {
      ::unlink(tmp.c_str());
      throw EFCreateError(Format(SFCreateErrorEx, {AFolder + name, UnicodeString()}));
    }
    ::chmod(target.c_str(), 0644);
    names.push_back(name);
  }
  return names;
}

// ---------------------------------------------------------------------------
// IBAN

bool HBDIsIBAN(const UnicodeString& AText) {
#ifdef HBD_HAVE_IBAN
  return ZvIsIBAN(AText);
#else
  return false;
#endif
}

UnicodeString HBDConvertToIBAN(const UnicodeString& AAccount, const UnicodeString& ACountry) {
#ifdef HBD_HAVE_IBAN
  return ZvConvertToIBAN(AAccount, ACountry);
#else
  return AAccount;
#endif
}

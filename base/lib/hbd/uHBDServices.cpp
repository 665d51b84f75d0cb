// Binds the driver to the services of the layers below. Where a service is
// not there yet, a small local form stands in until it is.
#include "uHBDServices.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "uHBDEncoding.h"
#include "uHBDSettings.h"
#include "uZipFile.h"

#if __has_include("uMixFunc.h")
#include "uMixFunc.h"
#define HBD_HAVE_IBAN 1
#endif

// ---------------------------------------------------------------------------
// Parameter list

#if defined(HBD_FRAMEWORK_PARAMS) && __has_include("uParams.h")
#include "uParams.h"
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

#ifdef HBD_HAVE_PARAMETERS
THBDParamsPtr HBDNewParams() { return THBDParamsPtr(new TZvParameters); }
void THBDParamsDeleter::operator()(TZvParameters* AParams) const { delete AParams; }

UnicodeString HBDParamStr(TZvParameters& AParams, const UnicodeString& AName, const UnicodeString& ADefault) {
  return AParams.ParamAsString(AName, ADefault);
}
int32_t HBDParamInt(TZvParameters& AParams, const UnicodeString& AName, int32_t ADefault) {
  return AParams.ParamAsInteger(AName, ADefault);
}
bool HBDParamBool(TZvParameters& AParams, const UnicodeString& AName, bool ADefault) {
  const TZvParameter* p = AParams.ParamByName(AName);
  if (!p) return ADefault;
  // A string value written by hand ("A"/"N") reads as the exchange form.
  if (p->GetDataType() == dtString) return SameText(p->GetAsString(), u"A") || p->GetAsBoolean();
  return p->GetAsBoolean();
}
bool HBDParamExists(TZvParameters& AParams, const UnicodeString& AName) { return AParams.ParamExist(AName); }
void HBDSetParamStr(TZvParameters& AParams, const UnicodeString& AName, const UnicodeString& AValue) {
  AParams.GetOrCreateParam(dtString, AName)->SetAsString(AValue);
}
void HBDSetParamInt(TZvParameters& AParams, const UnicodeString& AName, int32_t AValue) {
  AParams.GetOrCreateParam(dtInteger, AName)->SetAsInteger(AValue);
}
void HBDSetParamBool(TZvParameters& AParams, const UnicodeString& AName, bool AValue) {
  AParams.GetOrCreateParam(dtBoolean, AName)->SetAsBoolean(AValue);
}
void HBDClearParams(TZvParameters& AParams) { AParams.ClearMembers(); }
void HBDSaveParams(TZvParameters& AParams, TStream& AStream) { AParams.SaveToStream(AStream); }
void HBDLoadParams(TZvParameters& AParams, TStream& AStream) { AParams.LoadFromStream(AStream); }
#endif

// ---------------------------------------------------------------------------
// Message boxes

#if __has_include("uFunc.h")
#include "uFunc.h"

void HBDShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, int ABoxType) {
  const TMsgDlgType t = ABoxType == 0 ? mdError : ABoxType == 2 ? mdExclamation : mdInformation;
  ZvShowMessage(ACaption, AText, t);
}

bool HBDAskYesNo(const UnicodeString& ACaption, const UnicodeString& AText) {
  return ZvMessageBox(ACaption, AText, mdExclamation, mdbYesNo, 2) == mrYes;
}
#else
// Headless until the dialog service is there: the text goes to the
// standard error output and a question gets its default button (No).
void HBDShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, int) {
  std::fprintf(stderr, "[%s] %s\n", StringToUTF8(ACaption).c_str(), StringToUTF8(AText).c_str());
}

bool HBDAskYesNo(const UnicodeString& ACaption, const UnicodeString& AText) {
  HBDShowMessage(ACaption, AText, 0);
  return false;
}
#endif

// ---------------------------------------------------------------------------
// Character sets and ZIP archives

namespace {
TZvHBDEncodingSettings EncodingSettings(TZvParameters& AParams) {
  TZvHBDEncodingSettings s;
  s.SEPACheckEncoding = HBDParamExists(AParams, HBDKey::SEPACheckEncoding);
  if (HBDParamExists(AParams, HBDKey::SEPAOrderEncoding))
    s.SEPAOrderEncoding = HBDParamInt(AParams, HBDKey::SEPAOrderEncoding, 0);
  if (HBDParamExists(AParams, HBDKey::SupportEncoding))
    s.SupportEncoding = HBDParamBool(AParams, HBDKey::SupportEncoding, false);
  if (HBDParamExists(AParams, HBDKey::ExportEncoding))
    s.ExportEncoding = HBDParamInt(AParams, HBDKey::ExportEncoding, 0);
  if (HBDParamExists(AParams, HBDKey::ImportEncoding))
    s.ImportEncoding = HBDParamInt(AParams, HBDKey::ImportEncoding, 0);
  return s;
}

UnicodeString NameOnly(const UnicodeString& f) {
  const size_t p = f.find_last_of(u'/');
  return p == UnicodeString::npos ? f : f.substr(p + 1);
}
}  // namespace

UnicodeString HBDStatementBytesToText(const TBytes& ABytes, TZvParameters& AParams) {
  const TBytes u16 = CFxHBDEncoding::BankStatementConvertCharSet(ABytes, EncodingSettings(AParams), hbdWINDOWS_1250);
  return BytesToUnicode(u16.data(), u16.size() & ~size_t(1));
}

TBytes HBDOrderTextToBytes(const UnicodeString& AText, TZvParameters& AParams) {
  return CFxHBDEncoding::PaymentOrderConvertCharSet(UnicodeToBytes(AText), EncodingSettings(AParams));
}

int HBDArchiveFileCount(const UnicodeString& AArchive) {
  try {
    IRef<IZvZipFile> z = CfxZipFileFactory::NewZipFile();
    z->Open(AArchive, zfomRead);
    const int n = z->FileCount();
    z->Close();
    return n;
  } catch (const std::exception&) {
    return -1;
  }
}

std::vector<UnicodeString> HBDExtractArchive(const UnicodeString& AArchive, const UnicodeString& AFolder) {
  IRef<IZvZipFile> z = CfxZipFileFactory::NewZipFile();
  z->Open(AArchive, zfomRead);
  std::vector<UnicodeString> names;
  const int n = z->FileCount();
  for (int i = 0; i < n; ++i) {
    const UnicodeString name = NameOnly(z->FileName(i));
    if (!name.empty()) names.push_back(name);
  }
  if (!names.empty()) z->ExtractAll(AFolder, false);
  z->Close();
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

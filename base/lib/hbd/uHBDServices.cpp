// Binds the driver to the services of the layers below.
#include "uHBDServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "uHBDEncoding.h"
#include "uLogs.h"
#include "uZRLXml.h"
#include "uHBDFiles.h"
#include "uHBDSettings.h"
#include "uZipFile.h"

#include "uFunc.h"
#include "uMixFunc.h"
#include "uParams.h"

// ---------------------------------------------------------------------------
// Parameter list

THBDParamsPtr HBDNewParams() { return THBDParamsPtr(new TZvParameters); }
void THBDParamsDeleter::operator()(TZvParameters* AParams) const { delete AParams; }

namespace {

// A setting the host stored in a type its reading cannot take: the
// conversion's own words ("Funkce není podporována", a number's format)
// would not say which of the settings is wrong.
template <class F>
auto ReadSetting(const TZvParameter& AParam, const char16_t* AWanted, F ARead) {
  try {
    return ARead();
  } catch (const Exception&) {
    const UnicodeString value = AParam.GetDataType() == dtString
                                    ? HBDQuotedInput(AParam.GetAsString())
                                    : u"typu " + ZvDataTypeCaption(AParam.GetDataType());
    throw Exception(Format(u"Nastavení \"%s\" má hodnotu %s, kterou nelze přečíst jako %s.",
                           {AParam.Name(), value, UnicodeString(AWanted)}));
  }
}

}  // namespace

UnicodeString HBDParamStr(TZvParameters& AParams, const UnicodeString& AName, const UnicodeString& ADefault) {
  const TZvParameter* p = AParams.ParamByName(AName);
  if (!p) return ADefault;
  return ReadSetting(*p, u"text", [p] { return p->GetAsString(); });
}
int32_t HBDParamInt(TZvParameters& AParams, const UnicodeString& AName, int32_t ADefault) {
  const TZvParameter* p = AParams.ParamByName(AName);
  if (!p) return ADefault;
  return ReadSetting(*p, u"celé číslo", [p] { return p->GetAsInteger(); });
}
int32_t HBDParamChoice(TZvParameters& AParams, const UnicodeString& AName, int32_t ADefault, int32_t AFirst,
                       int32_t ALast) {
  const int32_t value = HBDParamInt(AParams, AName, ADefault);
  if (value >= AFirst && value <= ALast) return value;
  const TZvParameter* p = AParams.ParamByName(AName);
  throw Exception(Format(u"Nastavení \"%s\" má hodnotu %d, kterou ovladač nezná; platné hodnoty jsou %d až %d.",
                         {p ? p->Name() : AName, value, AFirst, ALast}));
}
bool HBDParamBool(TZvParameters& AParams, const UnicodeString& AName, bool ADefault) {
  const TZvParameter* p = AParams.ParamByName(AName);
  if (!p) return ADefault;
  return ReadSetting(*p, u"logickou hodnotu", [p] {
    // A string value written by hand ("A"/"N") reads as the exchange form.
    if (p->GetDataType() == dtString) return SameText(p->GetAsString(), u"A") || p->GetAsBoolean();
    return p->GetAsBoolean();
  });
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
void HBDRemoveParam(TZvParameters& AParams, const UnicodeString& AName) {
  while (AParams.DeleteByName(AName)) {
  }
}
namespace {
void RemoveParamNotOfType(TZvParameters& AParams, const UnicodeString& AName, TZvDataType AType) {
  auto gone = [&](TZvParameter* m) { return SameText(m->Name(), AName) && m->GetDataType() != AType; };
  bool any = false;
  for (int32_t i = 0; i < AParams.Count() && !any; ++i) any = gone(AParams.GetParam(i));
  if (!any) return;
  // The blob is the host's and may hold the name many times over: the
  // members are taken out from the last (each at once) and the others put
  // back in their order, where deleting each in place took the square of
  // their number.
  std::vector<TZvParameter*> members;
  members.reserve(static_cast<size_t>(AParams.Count()));
  while (AParams.Count() > 0) {
    TZvParameter* m = AParams.GetParam(AParams.Count() - 1);
    AParams.Remove(m);
    members.push_back(m);
  }
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    if (gone(*it))
      delete *it;
    else
      AParams.Add(*it);
  }
}
}  // namespace

void HBDRemoveParamNotString(TZvParameters& AParams, const UnicodeString& AName) {
  RemoveParamNotOfType(AParams, AName, dtString);
}
void HBDRemoveParamNotInteger(TZvParameters& AParams, const UnicodeString& AName) {
  RemoveParamNotOfType(AParams, AName, dtInteger);
}
void HBDSaveParams(TZvParameters& AParams, TStream& AStream) { AParams.SaveToStream(AStream); }
void HBDLoadParams(TZvParameters& AParams, TStream& AStream) { AParams.LoadFromStream(AStream); }

// ---------------------------------------------------------------------------
// Message boxes

void HBDShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, int ABoxType) {
  const TMsgDlgType t = ABoxType == 0 ? mdError : ABoxType == 2 ? mdExclamation : mdInformation;
  // Its one button is the default: a user reading the reason closes the
  // box with Enter, as with Escape.
  ZvMessageBox(ACaption, AText, t, mdbOk, 1);
}

bool HBDAskYesNo(const UnicodeString& ACaption, const UnicodeString& AText) {
  return ZvMessageBox(ACaption, AText, mdExclamation, mdbYesNo, 2) == mrYes;
}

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

}  // namespace

UnicodeString HBDStatementBytesToText(const TBytes& ABytes, TZvParameters& AParams) {
  return CFxHBDEncoding::BankStatementToText(ABytes, EncodingSettings(AParams), hbdWINDOWS_1250);
}

TZvStatementText HBDReadStatementText(TFileStream& AStream, TZvParameters& AParams) {
  const int fd = AStream.Handle();
  auto readFrom = [](int AHandle, size_t AOffset, uint8_t* ABuffer, size_t ACount) {
    while (ACount > 0) {
      const ssize_t got = ::pread(AHandle, ABuffer, ACount, static_cast<off_t>(AOffset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      ABuffer += got;
      AOffset += static_cast<size_t>(got);
      ACount -= static_cast<size_t>(got);
    }
    return true;
  };
  auto read = [fd, readFrom](size_t AOffset, uint8_t* ABuffer, size_t ACount) {
    return readFrom(fd, AOffset, ABuffer, ACount);
  };
  TZvStatementText text;
  // A large file the MT940 reader may read in pieces is read only then:
  // the reading keeps a handle of its own on the file.
  if (const int own = AStream.Size() >= (int64_t(1) << 20) ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1; own >= 0) {
    const auto handle = std::shared_ptr<int>(new int(own), [](int* AHandle) {
      ::close(*AHandle);
      delete AHandle;
    });
    auto later = [handle, readFrom](size_t AOffset, uint8_t* ABuffer, size_t ACount) {
      return readFrom(*handle, AOffset, ABuffer, ACount);
    };
    if (CFxHBDEncoding::DeferBankStatementText(static_cast<size_t>(AStream.Size()), later, EncodingSettings(AParams),
                                               hbdWINDOWS_1250, text))
      return text;
  }
  if (!CFxHBDEncoding::ReadBankStatementText(static_cast<size_t>(AStream.Size()), read, EncodingSettings(AParams),
                                             hbdWINDOWS_1250, text))
    throw EReadError(HBDStatementUnreadable);
  return text;
}

TBytes HBDOrderTextToBytes(const UnicodeString& AText, TZvParameters& AParams) {
  return CFxHBDEncoding::PaymentOrderTextToBytes(AText, EncodingSettings(AParams));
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

namespace {
// The entry holds the bytes of the file AFile.
bool SameBytes(IZvZipFile& AZip, int AIndex, const UnicodeString& AFile) {
  struct stat st {};
  if (::stat(StringToUTF8(AFile).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      uint64_t(st.st_size) != AZip.UncompressSize(AIndex))
    return false;
  // An entry may hold far more than it declares: it is read no further
  // than the file's size, which its bytes must match.
  TMemoryStream entry;
  const int64_t cap = ZvZipExtractSizeLimit();
  ZvSetZipExtractSizeLimit(std::min(cap, int64_t(st.st_size)));
  try {
    AZip.Read(AIndex, entry);
  } catch (...) {
    ZvSetZipExtractSizeLimit(cap);
    throw;
  }
  ZvSetZipExtractSizeLimit(cap);
  TFileStream file(AFile, fmOpenRead);
  TBytes bytes(static_cast<size_t>(file.Size()));
  if (!bytes.empty()) file.ReadBuffer(bytes.data(), int64_t(bytes.size()));
  return entry.Size() == int64_t(bytes.size()) &&
         (bytes.empty() || std::memcmp(entry.Memory(), bytes.data(), bytes.size()) == 0);
}
}  // namespace

std::vector<UnicodeString> HBDExtractArchive(const UnicodeString& AArchive, const UnicodeString& AFolder,
                                             std::vector<UnicodeString>* AAlreadyThere) {
  IRef<IZvZipFile> z = CfxZipFileFactory::NewZipFile();
  z->Open(AArchive, zfomRead);
  const int n = z->FileCount();
  // A statement archive holds a few files: one of thousands of entries is
  // refused before anything is unpacked.
  if (n > kHBDMaxArchiveEntries)
    throw EReadError(Format(u"Archiv obsahuje %d položek, archiv výpisů jich smí mít nejvýše %d.",
                            {n, kHBDMaxArchiveEntries}));
  std::vector<UnicodeString> names;
  std::vector<int> indexes;
  for (int i = 0; i < n; ++i) {
    UnicodeString name = z->FileName(i);
    for (Char& c : name)
      if (c == u'\\') c = u'/';
    // A statement larger than a receive takes is not even unpacked.
    HBDCheckStatementSize(z->FileName(i), int64_t(z->UncompressSize(i)));
    // A name with a control character (a line break) would become such a
    // file in the user's folder and such a name in what the host is told;
    // the name is shown with "?" in its place.
    auto control = [](Char c) { return c < u' ' || c == u'\x7F'; };
    if (std::any_of(name.begin(), name.end(), control)) {
      UnicodeString shown = name;
      std::replace_if(shown.begin(), shown.end(), control, u'?');
      throw EReadError(Format(SZipExtractError, {shown}) + u" Název položky obsahuje řídicí znak.");
    }
    if (!name.empty() && name.back() != u'/') {
      names.push_back(std::move(name));
      indexes.push_back(i);
    }
  }
  if (!names.empty()) {
    HBDRemoveStaleTempFiles(StringToUTF8(AFolder));
    // An archive received again finds its files where the first receive
    // left them: an entry whose file holds the same bytes counts as
    // unpacked. A file of other bytes is never replaced (the whole archive
    // is refused then, as one entry of a folder).
    std::vector<bool> there(names.size(), false);
    bool someThere = false, otherBytes = false, inFolders = false;
    for (size_t k = 0; k < names.size(); ++k) {
      inFolders = inFolders || names[k].find(u'/') != UnicodeString::npos;
      struct stat st {};
      if (::lstat(StringToUTF8(AFolder + names[k]).c_str(), &st) != 0) continue;
      there[k] = SameBytes(*z, indexes[k], AFolder + names[k]);
      someThere = someThere || there[k];
      otherBytes = otherBytes || !there[k];
    }
    // What an entry says of its size is not trusted: the data itself is
    // held to the same limit while it is unpacked. The driver's flows run
    // on one thread, so the adapter's process-wide cap is lowered for this
    // extraction only.
    const int64_t cap = ZvZipExtractSizeLimit();
    ZvSetZipExtractSizeLimit(std::min(cap, kHBDMaxStatementBytes));
    std::vector<UnicodeString> written;
    try {
      if (otherBytes || inFolders) {
        z->ExtractAll(AFolder, false);
      } else {
        // Each entry is published under its name without replacing; when
        // another receive of the same archive publishes it first, its file
        // holds the same bytes and counts as unpacked.
        for (size_t k = 0; k < names.size(); ++k) {
          if (there[k]) continue;
          try {
            z->Extract(z->FileName(indexes[k]), AFolder, false);
          } catch (const std::exception&) {
            if (!SameBytes(*z, indexes[k], AFolder + names[k])) throw;
            there[k] = someThere = true;
            continue;
          }
          written.push_back(AFolder + names[k]);
        }
      }
    } catch (...) {
      ZvSetZipExtractSizeLimit(cap);
      for (const UnicodeString& f : written) ::unlink(StringToUTF8(f).c_str());
      throw;
    }
    ZvSetZipExtractSizeLimit(cap);
    if (AAlreadyThere && someThere && !otherBytes && !inFolders)
      for (size_t k = 0; k < names.size(); ++k)
        if (there[k]) AAlreadyThere->push_back(names[k]);
  }
  z->Close();
  return names;
}

// ---------------------------------------------------------------------------
// IBAN

bool HBDIsIBAN(const UnicodeString& AText) { return ZvIsIBAN(AText); }
UnicodeString HBDIBANInCapitals(const UnicodeString& AText) { return ZvIBANInCapitals(AText); }

UnicodeString HBDConvertToIBAN(const UnicodeString& AAccount, const UnicodeString& ACountry) {
  return ZvConvertToIBAN(AAccount, ACountry);
}

bool HBDIsBICPattern(const UnicodeString& s, bool AFI) {
  if (s.size() != 8 && s.size() != 11) return false;
  auto upper = [](Char c) { return c >= u'A' && c <= u'Z'; };
  auto alnum = [&](Char c) { return upper(c) || (c >= u'0' && c <= u'9'); };
  for (size_t i = 0; i < s.size(); ++i) {
    const Char c = s[i];
    const bool ok = i < 4   ? (AFI ? alnum(c) : upper(c))
                    : i < 6 ? upper(c)
                    : i == 6 ? (AFI ? alnum(c) : upper(c) || (c >= u'2' && c <= u'9'))
                    : i == 7 ? (AFI ? alnum(c) : alnum(c) && c != u'O')
                             : alnum(c);
    if (!ok) return false;
  }
  return true;
}

UnicodeString HBDSymbolTooLong(int32_t APosition, THBDSymbol AKind, const UnicodeString& AShown, int ALength) {
  const char16_t* kind = AKind == THBDSymbol::Variable ? u"variabilní" : AKind == THBDSymbol::Specific ? u"specifický" : u"konstantní";
  return Format(u"Na řádku %s je %s symbol %s delší než %d %s.",
                {IntToStr(APosition), kind, HBDQuotedInput(AShown), ALength, ALength <= 4 ? u"znaky" : u"znaků"});
}

UnicodeString HBDQuotedInput(const UnicodeString& AText) {
  const size_t kMax = 80;
  UnicodeString quoted;
  quoted.reserve(std::min(AText.size(), kMax) + 5);
  quoted += u'"';
  quoted.append(AText, 0, kMax);
  if (AText.size() > kMax) quoted += u"...";
  quoted += u'"';
  return quoted;
}

namespace {
// The XML parser's reasons, in the module's language; one it does not
// list is said in general terms, never in the parser's English.
UnicodeString CzechXMLReason(const UnicodeString& AReason) {
  static const std::pair<const char16_t*, const char16_t*> kReasons[] = {
      {u"syntax error", u"chyba syntaxe"},
      // The parser says so of a document cut short as well as of an empty one.
      {u"no element found", u"dokument je prázdný nebo nečekaně končí"},
      {u"not well-formed (invalid token)", u"neplatný znak nebo značka"},
      {u"unclosed token", u"neuzavřená značka"},
      {u"partial character", u"neúplný znak"},
      {u"mismatched tag", u"koncová značka neodpovídá počáteční"},
      {u"duplicate attribute", u"opakovaný atribut"},
      {u"junk after document element", u"text za koncem kořenového elementu"},
      {u"undefined entity", u"nedefinovaná entita"},
      {u"reference to invalid character number", u"odkaz na neplatný znak"},
      {u"unknown encoding", u"neznámé kódování"},
      {u"encoding specified in XML declaration is incorrect", u"kódování neodpovídá deklaraci XML"},
      {u"unclosed CDATA section", u"neuzavřená sekce CDATA"},
      {u"XML declaration not well-formed", u"chybná deklarace XML"},
      {u"unbound prefix", u"nedeklarovaný prefix jmenného prostoru"},
      {u"XML or text declaration not at start of entity", u"deklarace XML není na začátku souboru"},
      {u"illegal character(s) in public id", u"neplatný znak v identifikátoru"},
  };
  for (const auto& [english, czech] : kReasons)
    if (SameText(AReason, english)) return czech;
  // The reader's own limit: "Elements are nested deeper than N levels."
  static const UnicodeString kDeeper = u"Elements are nested deeper than ";
  if (AReason.compare(0, kDeeper.size(), kDeeper) == 0) {
    const UnicodeString levels = AReason.substr(kDeeper.size(), AReason.find(u' ', kDeeper.size()) - kDeeper.size());
    return Format(u"elementy jsou vnořeny hlouběji než do %s úrovní", {levels});
  }
  return u"dokument není správně utvořený XML";
}
}  // namespace

UnicodeString HBDFailureText(const std::exception& AError) {
  if (const auto* xml = dynamic_cast<const EDOMParseError*>(&AError))
    return Format(u"Chyba XML na řádku %d, sloupec %d: %s.", {xml->Line(), xml->LinePos(), CzechXMLReason(xml->Reason())});
  if (dynamic_cast<const std::bad_alloc*>(&AError) || dynamic_cast<const EOutOfMemory*>(&AError))
    return u"Nedostatek paměti pro dokončení operace.";
  const bool own = dynamic_cast<const Exception*>(&AError) != nullptr;
  if (own && !dynamic_cast<const EAssertionFailed*>(&AError)) return ExceptionMessage(AError);
  // The place of a failed internal check, and what a library raised in
  // its own words, are for the developer's log; the user reads what
  // failed, in the module's language.
  const UnicodeString place = ExceptionMessage(AError);
  CFxLog::Log(&ZvSysLog(), llException, u"Olvar.hbd: " + place);
  std::fprintf(stderr, "Olvar.hbd: %s\n", StringToUTF8(place).c_str());
  return u"Vnitřní chyba ovladače; podrobnosti jsou v protokolu.";
}

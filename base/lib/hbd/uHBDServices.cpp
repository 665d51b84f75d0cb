// Binds the driver to the services of the layers below.
#include "uHBDServices.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "uHBDEncoding.h"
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
void HBDRemoveParam(TZvParameters& AParams, const UnicodeString& AName) {
  while (AParams.DeleteByName(AName)) {
  }
}
void HBDSaveParams(TZvParameters& AParams, TStream& AStream) { AParams.SaveToStream(AStream); }
void HBDLoadParams(TZvParameters& AParams, TStream& AStream) { AParams.LoadFromStream(AStream); }

// ---------------------------------------------------------------------------
// Message boxes

void HBDShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, int ABoxType) {
  const TMsgDlgType t = ABoxType == 0 ? mdError : ABoxType == 2 ? mdExclamation : mdInformation;
  ZvShowMessage(ACaption, AText, t);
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

UnicodeString FileNameOnly(const UnicodeString& f) {
  const size_t p = f.find_last_of(u'/');
  return p == UnicodeString::npos ? f : f.substr(p + 1);
}
}  // namespace

UnicodeString HBDStatementBytesToText(const TBytes& ABytes, TZvParameters& AParams) {
  return CFxHBDEncoding::BankStatementToText(ABytes, EncodingSettings(AParams), hbdWINDOWS_1250);
}

UnicodeString HBDReadStatementText(TFileStream& AStream, TZvParameters& AParams) {
  const int fd = AStream.Handle();
  auto read = [fd](size_t AOffset, uint8_t* ABuffer, size_t ACount) {
    while (ACount > 0) {
      const ssize_t got = ::pread(fd, ABuffer, ACount, static_cast<off_t>(AOffset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      ABuffer += got;
      AOffset += static_cast<size_t>(got);
      ACount -= static_cast<size_t>(got);
    }
    return true;
  };
  UnicodeString text;
  if (!CFxHBDEncoding::ReadBankStatementText(static_cast<size_t>(AStream.Size()), read, EncodingSettings(AParams),
                                             hbdWINDOWS_1250, text))
    throw EReadError(SReadError);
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

std::vector<UnicodeString> HBDExtractArchive(const UnicodeString& AArchive, const UnicodeString& AFolder) {
  IRef<IZvZipFile> z = CfxZipFileFactory::NewZipFile();
  z->Open(AArchive, zfomRead);
  std::vector<UnicodeString> names;
  const int n = z->FileCount();
  for (int i = 0; i < n; ++i) {
    const UnicodeString name = FileNameOnly(z->FileName(i));
    // A statement larger than a receive takes is not even unpacked.
    HBDCheckStatementSize(z->FileName(i), int64_t(z->UncompressSize(i)));
    if (!name.empty()) names.push_back(name);
  }
  if (!names.empty()) {
    HBDRemoveStaleTempFiles(StringToUTF8(AFolder));
    // What an entry says of its size is not trusted: the data itself is
    // held to the same limit while it is unpacked. The driver's flows run
    // on one thread, so the adapter's process-wide cap is lowered for this
    // extraction only.
    const int64_t cap = ZvZipExtractSizeLimit();
    ZvSetZipExtractSizeLimit(std::min(cap, kHBDMaxStatementBytes));
    try {
      z->ExtractAll(AFolder, false);
    } catch (...) {
      ZvSetZipExtractSizeLimit(cap);
      throw;
    }
    ZvSetZipExtractSizeLimit(cap);
  }
  z->Close();
  return names;
}

// ---------------------------------------------------------------------------
// IBAN

bool HBDIsIBAN(const UnicodeString& AText) { return ZvIsIBAN(AText); }

UnicodeString HBDConvertToIBAN(const UnicodeString& AAccount, const UnicodeString& ACountry) {
  return ZvConvertToIBAN(AAccount, ACountry);
}

UnicodeString HBDQuotedInput(const UnicodeString& AText) {
  const size_t kMax = 80;
  return u"\"" + (AText.size() > kMax ? AText.substr(0, kMax) + u"..." : AText) + u"\"";
}

#include "uMultiCashDriver.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "DateUtils.h"
#include "FloatFormat.h"
#include "iLocalization.h"
#include "iZRLEncodings.h"
#include "iZRLFileUtils.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uHBDBanks.h"
#include "uHBDFiles.h"
#include "uHBDFunc.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uHBDUserFields.h"
#include "uMixFunc.h"
#include "uParams.h"
#include "uZRLStringList.h"

namespace {
TZvMT940ParseFunc& MT940Parser() {
  static TZvMT940ParseFunc f;
  return f;
}
TZvCamtReceiveFunc& CamtReader() {
  static TZvCamtReceiveFunc f;
  return f;
}
TZvSEPASendFunc& SEPAWriter() {
  static TZvSEPASendFunc f;
  return f;
}
const char16_t* const SNoExportFolder =
    u"Není nastaven adresář pro platební příkazy (vlastnost ExportPath nebo ExportFile, klíč ExportPath).";
const char16_t* const SNoSEPAExportFolder =
    u"Není nastaven adresář pro platební příkazy SEPA (klíč SEPAExportPath nebo ExportPath, vlastnost ExportPath nebo "
    u"ExportFile).";

TZvSEPAFileNameFunc& SEPAFileNamer() {
  static TZvSEPAFileNameFunc f;
  return f;
}
thread_local TZvMultiCashDriver* tSEPADriver = nullptr;

const UnicodeString kCRLF = u"\r\n";

bool IsBlank(const UnicodeString& s) { return ZRLString::IsBlank(s); }

// The export folder joined with a file name, with the module's "/".
UnicodeString JoinPath(const UnicodeString& AFolder, const UnicodeString& AName) {
  if (IsBlank(AFolder)) return AName;
  return AFolder.back() == PathDelim ? AFolder + AName : AFolder + PathDelim + AName;
}

bool FileExistsU(const UnicodeString& AFileName) {
  struct stat st{};
  return ::lstat(StringToUTF8(AFileName).c_str(), &st) == 0;
}

// Blanks and control characters at the end of a tag line go.
UnicodeString RightTrim(const UnicodeString& s) { return TrimRight(s); }

// A line break or another control character inside a text would end its
// tag line there and start another (a footer or a message end the bank
// reads as the file's own): the file's texts hold a blank in its place.
UnicodeString NoControlChars(const UnicodeString& AText) {
  auto control = [](Char c) { return c < u' ' || c == u'\x7F'; };
  if (std::none_of(AText.begin(), AText.end(), control)) return AText;
  UnicodeString s = AText;
  std::replace_if(s.begin(), s.end(), control, u' ');
  return s;
}

// Amount in hundredths, ties to even (the default rounding mode). Only for
// amounts AmountFits has let through.
int64_t Hundredths(double AAmount) { return static_cast<int64_t>(std::nearbyint(AAmount * 100.0)); }

// What the order files can hold: the domestic KC and S1 lines carry 15
// digits of hundredths, the foreign :32A: field 12 whole digits and two
// decimals; a sum (S1, the foreign header's :02:) is held to the 15 digits
// a double carries exactly. A payment amount is never negative, and a text
// can read as infinity or NaN.
constexpr int64_t kDomesticMaxHundredths = 999999999999999;
constexpr int64_t kForeignMaxHundredths = 99999999999999;
constexpr int64_t kSumMaxHundredths = 999999999999999;
bool AmountFits(double AAmount, int64_t AMaxHundredths) {
  return std::isfinite(AAmount) && AAmount >= 0 && AAmount * 100.0 < 1e17 && Hundredths(AAmount) <= AMaxHundredths;
}
UnicodeString HundredthsText(int64_t AHundredths) {
  return IntToStr(AHundredths / 100) + u"." + Format(u"%.2d", {int(AHundredths % 100)});
}

UnicodeString Yymmdd(TDateTime ADate) { return FormatDateTime(u"yymmdd", ADate); }

bool In(TZvHBDBank b, std::initializer_list<TZvHBDBank> set) {
  for (TZvHBDBank x : set)
    if (x == b) return true;
  return false;
}
}  // namespace

void TZvMultiCashDriver::SetMT940Parser(TZvMT940ParseFunc AFunc) { MT940Parser() = std::move(AFunc); }
void TZvMultiCashDriver::SetCamtReader(TZvCamtReceiveFunc AFunc) { CamtReader() = std::move(AFunc); }
void TZvMultiCashDriver::SetSEPAWriter(TZvSEPASendFunc AFunc) { SEPAWriter() = std::move(AFunc); }
void TZvMultiCashDriver::SetSEPAFileNamer(TZvSEPAFileNameFunc AFunc) { SEPAFileNamer() = std::move(AFunc); }
TZvMultiCashDriver* TZvMultiCashDriver::SEPAExportingDriver() { return tSEPADriver; }

TGUID TZvMultiCashDriver::GetDriverID() {
  // {0D1750A6-0F7A-4D11-BC08-B9A2D4CBD609}
  return TGUID{0x0D1750A6, 0x0F7A, 0x4D11, {0xBC, 0x08, 0xB9, 0xA2, 0xD4, 0xCB, 0xD6, 0x09}};
}

int32_t TZvMultiCashDriver::GetBankInfo() {
  try {
    // A value beyond a byte names no bank: cut to its low byte it named
    // another one (300 the bank 44), which the driver never works for.
    const int32_t bank = HBDParamInt(Params(), HBDKey::Bank, 0);
    return bank >= 0 && bank <= 255 ? bank : 0;
  } catch (...) {
    return -1;
  }
}

TZvHBDBank TZvMultiCashDriver::Bank() {
  const int32_t b = HBDParamInt(Params(), HBDKey::Bank, 0);
  return CFxHBDBanks::IsValid(b) ? static_cast<TZvHBDBank>(b) : hbbNone;
}

void TZvMultiCashDriver::FillSupportedUserFields(TZRLStringList& AFields) {
  CFxHBDriverUserFields::AddPaymentOrderUserFieldName(AFields, mcufFirmName, u"FirmName");
  CFxHBDriverUserFields::AddPaymentOrderUserFieldName(AFields, mcufFirmStreet, u"FirmStreet");
  CFxHBDriverUserFields::AddPaymentOrderUserFieldName(AFields, mcufFirmCity, u"FirmCity");
  CFxHBDriverUserFields::AddPaymentOrderUserFieldName(AFields, mcufFirmCountry, u"FirmCountry");
  CFxHBDriverUserFields::AddPaymentOrderUserFieldName(AFields, mcufMsgForReceiver, u"MsgForReceiver");
}

// ---------------------------------------------------------------------------
// Field formatting

UnicodeString TZvMultiCashDriver::FormatField(const UnicodeString& AText, int ALength, bool APad, Char APadChar,
                                              bool APadLeft) {
  UnicodeString s = AnsiUpperCase(ZRLEncoding::RemoveDiacritics(NoControlChars(AText)));
  if (ALength < 0) ALength = 0;
  if (static_cast<int>(s.size()) > ALength) s.resize(ZRLString::WholeCharEdge(s, static_cast<size_t>(ALength)));
  if (APad && static_cast<int>(s.size()) < ALength) {
    UnicodeString pad(ALength - s.size(), APadChar);
    s = APadLeft ? pad + s : s + pad;
  }
  return s;
}

UnicodeString TZvMultiCashDriver::FormatAddressLines(const UnicodeString& AStreet, const UnicodeString& ACity,
                                                     const UnicodeString& ACountry, const UnicodeString& AIndent) {
  UnicodeString r;
  for (const UnicodeString* v : {&AStreet, &ACity, &ACountry})
    if (!IsBlank(*v)) r += kCRLF + AIndent + FormatField(*v, 35);
  return r;
}

UnicodeString TZvMultiCashDriver::FormatBankAddressLines(const UnicodeString& AStreet, const UnicodeString& ACity) {
  UnicodeString street = IsBlank(AStreet) ? GetBankLineText() : FormatField(AStreet, 35);
  UnicodeString city = IsBlank(ACity) ? GetBankLineText() : FormatField(ACity, 35);
  return street + kCRLF + city;
}

UnicodeString TZvMultiCashDriver::FormatContinuationLines(const UnicodeString& AText, int ACount,
                                                          const UnicodeString& AIndent) {
  UnicodeString r;
  UnicodeString rest = AText;
  const int chunk = 35 - static_cast<int>(AIndent.size());
  for (int i = 0; i < ACount && !IsBlank(rest) && chunk > 0; ++i) {
    const size_t n = ZRLString::WholeCharEdge(rest, static_cast<size_t>(chunk));
    r += kCRLF + AIndent + FormatField(rest.substr(0, n), 35);
    rest = rest.size() > n ? rest.substr(n) : UnicodeString();
  }
  return r;
}

UnicodeString TZvMultiCashDriver::FormatPayeeName(const UnicodeString& AText, int ALength) {
  if (Bank() != hbbUniCredit_CZ || static_cast<int>(AText.size()) <= ALength) return FormatField(AText, ALength);
  // Word wrap of the first two lines' worth, at blanks, hyphens and tabs
  // (a tab is a blank by now).
  UnicodeString s =
      Trim(NoControlChars(AText.substr(0, ZRLString::WholeCharEdge(AText, static_cast<size_t>(2 * ALength)))));
  UnicodeString first, second;
  if (static_cast<int>(s.size()) <= ALength) return s;
  int cut = -1;
  for (int i = ALength; i > 0; --i) {
    Char c = s[i - 1];
    if (c == u' ' || c == u'-' || c == u'\t') {
      cut = i;
      break;
    }
  }
  if (cut <= 0) cut = static_cast<int>(ZRLString::WholeCharEdge(s, static_cast<size_t>(ALength)));
  first = TrimRight(s.substr(0, cut));
  second = Trim(s.substr(cut));
  if (static_cast<int>(second.size()) > ALength)
    second.resize(ZRLString::WholeCharEdge(second, static_cast<size_t>(ALength)));
  return Trim(first + kCRLF + TrimRight(second));
}

UnicodeString TZvMultiCashDriver::GetUserFieldOverride(TZvHBDPaymentOrderRow& ARow, int AFieldID,
                                                       const UnicodeString& ADefault, bool& AFound) {
  AFound = false;
  const UnicodeString name = CFxHBDriverUserFields::GetPaymentOrderUserFieldName(PaymentOrderSupportedUFs(), AFieldID);
  if (name.empty()) return ADefault;
  for (const char16_t* prefix : {u"Y_", u"X_", u"S_", u"U_"}) {
    UnicodeString value;
    if (CFxHBDriverUserFields::GetUserFieldValue(ARow, UnicodeString(prefix) + name, value)) {
      if (!IsBlank(value)) {
        AFound = true;
        return Trim(value);
      }
      return ADefault;
    }
  }
  return ADefault;
}

UnicodeString TZvMultiCashDriver::GetAccountPrefix(const UnicodeString& AAccount) {
  UnicodeString p = ZvGetBankAccountPart(AAccount, 0);
  return SameText(p, u"000000") ? UnicodeString() : p;
}

UnicodeString TZvMultiCashDriver::GetSpecSymbolField(TZvHBDPaymentOrderRow& ARow) {
  return IsBlank(ARow.SpecSymbol) ? UnicodeString(u"0") : FormatField(ARow.SpecSymbol, 10);
}

UnicodeString TZvMultiCashDriver::GetBankLineText() { return Bank() == hbbExpobank_CZ ? u"x" : u""; }
UnicodeString TZvMultiCashDriver::GetBankLine() { return Bank() == hbbCS_CZ ? UnicodeString() : GetBankLineText() + kCRLF; }

UnicodeString TZvMultiCashDriver::ChooseIBAN(const UnicodeString& AAccount, const UnicodeString& AIBAN) {
  if (ZvIsIBAN(AAccount)) return AAccount;
  if (ZvIsIBAN(AIBAN)) return AIBAN;
  return AAccount;
}

UnicodeString TZvMultiCashDriver::EscapePercent(const UnicodeString& AText) {
  return StringReplace(AText, u"%", u"%%", rfReplaceAll);
}

UnicodeString TZvMultiCashDriver::MakeOrderFileName(bool AForeign, const UnicodeString& ATaken) {
  UnicodeString ext = AForeign ? HBDParamStr(Params(), HBDKey::ForeignExportFileExt, u"SKA")
                               : HBDParamStr(Params(), HBDKey::ExportFileExt, u"SKI");
  const TDateTime today = Date();
  const bool compact = In(Bank(), {hbbComm_CZ, hbbCSOB_CZ, hbbCSOB_SK});
  const UnicodeString folder = GetExportPath();
  UnicodeString name;
  for (int n = 1; n <= 99; ++n) {
    UnicodeString nn = Format(u"%.2d", {n});
    name = compact ? FormatDateTime(u"yymmdd", today) + nn : FormatDateTime(u"yy_mm_dd_", today) + nn;
    name += u"." + ext;
    const UnicodeString full = JoinPath(folder, name);
    if (!FileExistsU(full) && full != ATaken) break;
  }
  return JoinPath(folder, name);
}

UnicodeString TZvMultiCashDriver::NormalizeOwnAccount(const UnicodeString& AAccount) {
  if (!HBDParamBool(Params(), HBDKey::RecogniseOwnBankAccount, true)) return UnicodeString();
  if (Trim(AAccount) == Trim(HBDParamStr(Params(), HBDKey::ShortAccountName, u"-"))) return UnicodeString();
  // A mistyped IBAN is answered as written: split as a national number it
  // would become another account that looks valid.
  if (ZvIsIBAN(AAccount) || ZvHasIBANForm(AAccount)) return AAccount;
  const UnicodeString full = AAccount + u"/" + CFxHBDBanks::BankCode(Bank());
  UnicodeString r = ZvGetBankAccountPart(full, 0) + ZvGetBankAccountPart(full, 1) + ZvGetBankAccountPart(full, 2);
  if (In(Bank(), {hbbCSOB_CZ, hbbCSOB_SK})) {
    const UnicodeString prefix = HBDParamStr(Params(), HBDKey::ForeignAccountPrefix, u"");
    if (!IsBlank(prefix)) {
      if (r.compare(0, prefix.size(), prefix) == 0) r.erase(0, prefix.size());
      if (!r.empty() && r[0] == u'-') r.erase(0, 1);
    }
  }
  return r;
}

// ---------------------------------------------------------------------------
// Rows

bool TZvMultiCashDriver::IsLocalPayment(TZvHBDPaymentOrderRow& ARow) {
  if (ARow.PaymentType == potLocal) return true;
  if (ARow.PaymentType == potForeign) return false;
  bool local = TZvHBDDriver::IsLocalPayment(ARow);
  if (local && HBDParamBool(Params(), HBDKey::CreateForeignOrder, false))
    local = SameText(ARow.CurrencyCode, ARow.Owner()->LocalCurrencyCode);
  return local;
}

UnicodeString TZvMultiCashDriver::DomesticBlock(TZvHBDPaymentOrder& AOrder, TZvHBDPaymentOrderRow& ARow, int ANumber) {
  const TZvHBDBank bank = Bank();
  const UnicodeString& own = AOrder.BankAccount.BankAccount;
  const UnicodeString& target = ARow.TargetBankAccount.BankAccount;
  std::vector<UnicodeString> lines;
  lines.push_back(u"HD:11 " + FormatField(Yymmdd(ARow.DueDate), 6, true) + u" " +
                  FormatField(ZvGetBankAccountPart(own, 2), 4, true) + u" " + FormatField(IntToStr(ANumber), 6) +
                  u" " + FormatField(ZvGetBankAccountPart(target, 2), 4, true));
  lines.push_back(u"KC:" + FormatField(IntToStr(Hundredths(ARow.Amount)), 15) + u" 000000 " +
                  FormatField(ARow.CurrencyCode, 3, true));
  lines.push_back(u"UD:" + FormatField(GetAccountPrefix(own), 6) + u" " +
                  FormatField(ZvGetBankAccountPart(own, 1), 10, true, u'0', true) + u" " +
                  FormatField(HBDParamStr(Params(), HBDKey::ShortAccountName, u"-"), 20));
  if (In(bank, {hbbComm_CZ, hbbTatra_SK, hbbVUB_SK}))
    lines.push_back(u"AD:" + GetSpecSymbolField(ARow));
  else if (bank == hbbUniCredit_SK)
    lines.push_back(u"AD:");
  lines.push_back(u"DI:" + FormatField(AOrder.CompanyName, 35) +
                  FormatAddressLines(AOrder.CompanyAddress.Street, AOrder.CompanyAddress.City,
                                     AOrder.CompanyAddress.Country, u"   "));
  lines.push_back(u"UK:" + FormatField(GetAccountPrefix(target), 6) + u" " +
                  FormatField(ZvGetBankAccountPart(target, 1), 10) + u" " + NoControlChars(fBeneficiaryAccountDesc));
  lines.push_back(u"AK:" + GetSpecSymbolField(ARow));
  UnicodeString name = ARow.TargetCompanyName, street = ARow.TargetCompanyAddress.Street,
                city = ARow.TargetCompanyAddress.City, country = ARow.TargetCompanyAddress.Country;
  if (In(bank, {hbbUniCredit_CZ, hbbUniCredit_SK})) {
    bool found;
    name = GetUserFieldOverride(ARow, mcufFirmName, name, found);
    street = GetUserFieldOverride(ARow, mcufFirmStreet, street, found);
    city = GetUserFieldOverride(ARow, mcufFirmCity, city, found);
    country = GetUserFieldOverride(ARow, mcufFirmCountry, country, found);
  }
  lines.push_back(u"KI:" + FormatField(name, 35) + FormatAddressLines(street, city, country, u"   "));
  lines.push_back(u"EC:" + (IsBlank(ARow.ConstSymbolCode) ? UnicodeString(u"0")
                                                          : FormatField(ARow.ConstSymbolCode, 4, true, u'0', true)));
  if (In(bank, {hbbComm_CZ, hbbTatra_SK, hbbVUB_SK}))
    lines.push_back(u"ZD:" + NoControlChars(ARow.VarSymbol));
  else if (bank == hbbUniCredit_SK)
    lines.push_back(u"ZD:");
  lines.push_back(u"ZK:" + FormatField(ARow.VarSymbol, 10));
  UnicodeString av = u"AV:" + FormatField(ARow.Description, 35);
  if (!ARow.PDocumentsDisplayNames.empty()) av += FormatContinuationLines(ARow.PDocumentsDisplayNames, 3, u"   ");
  lines.push_back(av);

  UnicodeString block;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) block += kCRLF;
    block += RightTrim(lines[i]);
  }
  return block;
}

UnicodeString TZvMultiCashDriver::BICField(const UnicodeString& ACode) {
  const TZvMultiCashVersion version = fVersion;
  if (version == mcvNone)
    ReportAndAbort(u"Není nastavena verze MultiCash (klíč Version: 1 2.01, 2 3.01, 3 W1SE, 4 3.20), podle níž se "
                   u"zapisuje zahraniční platba.\r\nPlatební příkaz nelze vyexportovat.");
  UnicodeString bic = ACode;
  if (bic.size() < 11) bic.append(11 - bic.size(), u'X');
  if (version == mcv301 || version == mcv320) bic.insert(8, u"A");
  return bic;
}

UnicodeString TZvMultiCashDriver::OwnAccountText(TZvHBDPaymentOrder& AOrder) {
  const TZvHBDBank bank = Bank();
  const UnicodeString& own = AOrder.BankAccount.BankAccount;
  if (In(bank, {hbbUniCredit_CZ, hbbComm_CZ, hbbCS_CZ, hbbCSOB_CZ, hbbING_CZ, hbbRaiff_CZ, hbbSlSp_SK, hbbCSOB_SK,
                hbbING_SK, hbbExpobank_CZ, hbbTatra_SK, hbbVUB_SK, hbbOberbank_CZ, hbbHVB_SK, hbbUniCredit_SK,
                hbbSber_SK})) {
    if (bank == hbbCSOB_CZ) {
      UnicodeString n = ZvGetBankAccountPart(own, 1);
      size_t p = n.find_first_not_of(u'0');
      return p == UnicodeString::npos ? UnicodeString() : n.substr(p);
    }
    return FormatField(ZvGetBankAccountPart(own, 0), 6, true, u'0', true) +
           FormatField(ZvGetBankAccountPart(own, 1), 10, true, u'0', true);
  }
  return StringReplace(ChooseIBAN(own, AOrder.BankAccount.IBANCode), u" ", u"", rfReplaceAll);
}

UnicodeString TZvMultiCashDriver::ForeignSeparator() {
  const TZvHBDBank bank = Bank();
  if (In(bank, {hbbUniCredit_CZ, hbbHVB_SK, hbbUniCredit_SK})) return UnicodeString();
  if (In(bank, {hbbComm_CZ, hbbCS_CZ, hbbCSOB_CZ, hbbRaiff_CZ, hbbSlSp_SK, hbbCSOB_SK, hbbTatra_SK, hbbOberbank_CZ,
                hbbHSBC_CZ}))
    return u"$";
  if (bank == hbbExpobank_CZ) return kCRLF;
  return u" ";
}

UnicodeString TZvMultiCashDriver::ForeignMessage(TZvHBDPaymentOrder& AOrder, TZvHBDPaymentOrderRow& ARow,
                                                 int ANumber) {
  const TZvHBDBank bank = Bank();
  const bool uni = In(bank, {hbbUniCredit_CZ, hbbUniCredit_SK});
  const TZvHBDBankAccount& ta = ARow.TargetBankAccount;
  bool found;
  UnicodeString payee = ARow.TargetCompanyName;
  UnicodeString street = ARow.TargetCompanyAddress.Street, city = ARow.TargetCompanyAddress.City;
  if (uni) {
    payee = GetUserFieldOverride(ARow, mcufFirmName, payee, found);
    street = GetUserFieldOverride(ARow, mcufFirmStreet, street, found);
    city = GetUserFieldOverride(ARow, mcufFirmCity, city, found);
  }
  UnicodeString m = u"{1:F01" + BICField(ZvGetBankAccountPart(AOrder.BankAccount.BankAccount, 2)) + u"0001" +
                    FormatField(IntToStr(ANumber), 6, true, u'0', true) + u"}";
  // A BIC has no blanks (a host's column may pad it with them) and is
  // written in capitals: the message header takes its eleven characters.
  const UnicodeString swift = UpperCase(StringReplace(ta.SwiftCode, u" ", u"", rfReplaceAll));
  m += u"{2:I100" + BICField(swift) + FormatField(ARow.Urgent == hptURG ? u"U" : u"N", 1) + u"1}";
  m += u"{4:" + kCRLF;
  auto line = [&](const UnicodeString& s) { m += s + kCRLF; };
  line(u":20:" + FormatField(payee, 16, true));
  line(u":32A:" + FormatField(Yymmdd(ARow.DueDate), 6, true) + FormatField(ARow.CurrencyCode, 3, true) +
       // An amount below one keeps its 0: the field has a digit before its
       // decimal sign, as the header's sum has.
       FormatField(FormatFloat(u"###########0.00", ARow.Amount), 15));
  line(u":50:" + FormatField(AOrder.CompanyName, 35) +
       FormatAddressLines(AOrder.CompanyAddress.Street, AOrder.CompanyAddress.City, AOrder.CompanyAddress.Country,
                          u""));
  const UnicodeString ownText = OwnAccountText(AOrder);
  line(u":52D:" + ownText);
  line(ownText);
  line(FormatField(AOrder.BankAccount.CurrencyCode, 3, true) + u" " +
       FormatField(AOrder.BankAccount.CurrencyCode, 3, true));
  const bool zeroPad = In(bank, {hbbComm_CZ, hbbCS_CZ, hbbRaiff_CZ, hbbOberbank_CZ});
  line(FormatField(ARow.ConstSymbolCode, 3, true, zeroPad ? u'0' : u' ', zeroPad) + u" " +
       FormatField(ARow.CountryCode, 2, true) + u" " + FormatField(ta.BankCountryCode, 2, true));
  line(u":57A:" + FormatField(swift, 11, true));
  UnicodeString bankName = ta.Name;
  if (bank == hbbComm_CZ && IsBlank(bankName)) bankName = u"XY";
  line(u":57D:" + FormatField(bankName, 35));
  m += GetBankLine();
  line(FormatBankAddressLines(ARow.TargetBankAddress.Street, ARow.TargetBankAddress.City));
  UnicodeString acc = ta.BankAccount;
  if (In(bank, {hbbComm_CZ, hbbHSBC_CZ})) acc = StringReplace(acc, u" ", u"", rfReplaceAll);
  line(u":59:/" + FormatField(acc, 34));
  line(FormatPayeeName(payee, 35) + FormatAddressLines(street, city, u"", u""));
  UnicodeString f70 = FormatField(ARow.VarSymbol, 35);
  if (!ARow.PDocumentsDisplayNames.empty()) f70 += FormatContinuationLines(ARow.PDocumentsDisplayNames, 3, u"   ");
  if (uni) {
    UnicodeString msg = GetUserFieldOverride(ARow, mcufMsgForReceiver, UnicodeString(), found);
    if (found) f70 = NoControlChars(msg);
  }
  line(u":70:" + f70);
  line(u":71A:" + UnicodeString(ARow.ForeignIssue == hfiBEN ? u"BN2" : (ARow.ForeignIssue == hfiSHA ? u"BN1" : u"OUR")));
  const bool c72 = In(bank, {hbbComm_CZ, hbbHSBC_CZ});
  line(c72 ? u":72:00 00 00 00" : u":72:01 00 00 00");
  const UnicodeString blanks(35, u' ');
  line(bank == hbbComm_CZ ? UnicodeString(u"X") : (bank == hbbHSBC_CZ ? UnicodeString(u"PARTNER ID") : blanks));
  line(bank == hbbComm_CZ ? UnicodeString(u"X") : (bank == hbbHSBC_CZ ? FormatField(ARow.VarSymbol, 35) : blanks));
  m += u"-}";
  return m;
}

UnicodeString TZvMultiCashDriver::ForeignHeader(TZvHBDPaymentOrder& AOrder, const UnicodeString& AFileName,
                                                double ASum, int ACount) {
  const TZvHBDBank bank = Bank();
  UnicodeString h;
  if (!In(bank, {hbbKB_CZ, hbbBNPParibas_CZ, hbbHSBC_CZ})) h += kCRLF;
  h += u":01:" + FormatField(HBDParamStr(Params(), HBDKey::ShortAccountName, u"-"), 16) + kCRLF;
  h += u":02:" + FormatField(FormatFloat(u"0.00", ASum), 17, true) + kCRLF;
  const bool zeroCount = In(bank, {hbbUniCredit_CZ, hbbComm_CZ, hbbCS_CZ, hbbVUB_SK});
  h += u":03:" + FormatField(IntToStr(ACount), 5, true, zeroCount ? u'0' : u' ', zeroCount) + kCRLF;
  h += u":04:" + (bank == hbbUniCredit_CZ ? FormatField(AOrder.BankAccount.SwiftCode, 11)
                                          : FormatField(AOrder.BankAccount.SwiftCode, 11, true)) +
       kCRLF;
  h += u":05:" + FormatField(AOrder.CompanyName, 35) +
       FormatAddressLines(AOrder.CompanyAddress.Street, AOrder.CompanyAddress.City, AOrder.CompanyAddress.Country,
                          u"") +
       kCRLF;
  UnicodeString base = AFileName;
  size_t slash = base.find_last_of(u"/\\");
  if (slash != UnicodeString::npos) base = base.substr(slash + 1);
  h += u":07:" + FormatField(base, 12) + kCRLF;
  return h;
}

bool TZvMultiCashDriver::CheckOrderingParty(TZvHBDPaymentOrder& AOrder, UnicodeString& AMessage) {
  AMessage.clear();
  if (IsBlank(AOrder.CompanyName))
    AMessage += u"Není vyplněno jméno příkazce. Vyplňte jméno firmy ve firemním nastavení.\r\n";
  if (IsBlank(AOrder.CompanyAddress.Street))
    AMessage += u"Není vyplněna ulice příkazce. Vyplňte ulici v adrese firmy ve firemním nastavení.\r\n";
  if (IsBlank(AOrder.CompanyAddress.City))
    AMessage += u"Není vyplněno město příkazce. Vyplňte město v adrese firmy ve firemním nastavení.\r\n";
  if (IsBlank(AOrder.CompanyAddress.Country))
    AMessage += u"Není vyplněna země příkazce. Vyplňte zemi v adrese firmy ve firemním nastavení.\r\n";
  if (!AMessage.empty()) AMessage += u"Platební příkaz nelze vyexportovat.";
  return AMessage.empty();
}

void TZvMultiCashDriver::ReportAndAbort(const UnicodeString& AText) {
  if (IsRunVisual())
    ShowBox(u"Chyba", AText, hbdBoxError);
  else
    Report(AText, hbdBoxError);
  throw EAbort(u"Operation aborted");
}

void TZvMultiCashDriver::CheckAmount(double AAmount, int64_t AMaxHundredths, const UnicodeString& ARow) {
  if (AmountFits(AAmount, AMaxHundredths)) return;
  const UnicodeString range = u"0 až " + HundredthsText(AMaxHundredths);
  ReportAndAbort((ARow.empty() ? Format(u"Součet částek příkazu je mimo rozsah, který soubor příkazu pojme (%s).", {range})
                               : Format(u"Částka na řádku %s je mimo rozsah, který soubor příkazu pojme (%s).",
                                        {ARow, range})) +
                 u"\r\nPlatební příkaz nelze vyexportovat.");
}

void TZvMultiCashDriver::ExportSEPA(TZvHBDPaymentOrder& AOrder, int32_t ASequence) {
  const int32_t sequence = ASequence;
  // A number of the day chosen free here may be taken by another run
  // before the file is published: the next free one serves then, as it
  // does for the MultiCash files. A number the host or the user gave
  // stays that number.
  if (!IsRunVisual() && ZRLString::IsBlank(ExtraProperty(HBDKey::FileOrderSEPA)) && SEPAFileNamer())
    SetFreeNameSource([this, n = sequence]() mutable {
      while (n < 999) {
        const UnicodeString file = SEPAFileNamer()(Params(), ExtraParameters(), ++n);
        if (!FileExistsU(file)) return file;
      }
      return UnicodeString();
    });
  const TZvScopeExit noFreeNames([this] { SetFreeNameSource(nullptr); });
  UnicodeString result;
  bool ok = false;
  if (!SEPAWriter()) {
    result = u"SEPA výstup není k dispozici.";
  } else {
    TZvMultiCashDriver* const previous = tSEPADriver;
    tSEPADriver = this;
    try {
      ok = SEPAWriter()(AOrder, Params(), ExtraParameters(), sequence, result);
      tSEPADriver = previous;
    } catch (const EAbort&) {
      tSEPADriver = previous;
      throw;
    } catch (const std::exception& e) {
      tSEPADriver = previous;
      ok = false;
      result = HBDFailureText(e);
    }
  }
  if (ok) {
    NoteFileWritten(u"SEPA XML", result);
    IncExportFileCount();
  } else {
    // No file of the order is written when this one is not: the text says
    // so, as every other failure of the send does.
    result += u"\r\nPlatební příkaz nelze vyexportovat.";
    if (IsRunVisual())
      ShowBox(u"SEPA XML", result, hbdBoxExclamation);
    else
      Report(result, hbdBoxExclamation);
  }
}

namespace {
// "2 (3.01), 1 (2.01)": the versions of the bank as the key Version takes
// them, the default first.
UnicodeString VersionList(TZvHBDBank ABank, bool AOfBank) {
  UnicodeString r;
  const TZvMultiCashVersion def = CFxMultiCashConsts::DefaultVersion(ABank);
  auto add = [&](TZvMultiCashVersion v) {
    if (!r.empty()) r += u", ";
    r += IntToStr(int(v)) + u" (" + CFxMultiCashConsts::VersionText(v) + u")";
  };
  if (AOfBank && def != mcvNone) add(def);
  for (int v = mcv201; v < MultiCashVersionCount; ++v) {
    const auto version = static_cast<TZvMultiCashVersion>(v);
    if (version != def && (!AOfBank || CFxMultiCashConsts::IsVersionAllowed(ABank, version))) add(version);
  }
  return r;
}

bool HasVersions(TZvHBDBank ABank) {
  for (int v = mcv201; v < MultiCashVersionCount; ++v)
    if (CFxMultiCashConsts::IsVersionAllowed(ABank, static_cast<TZvMultiCashVersion>(v))) return true;
  return false;
}
}  // namespace

void TZvMultiCashDriver::CheckVersion(const UnicodeString& AOperation) {
  const TZvHBDBank bank = Bank();
  const UnicodeString given = Trim(HBDParamStr(Params(), HBDKey::Version, u""));
  int32_t number = 0;
  const bool read = given.empty() || TryStrToInt(given, number);
  fVersion = mcvNone;
  UnicodeString fault;
  if (!read || number < 0 || number >= MultiCashVersionCount) {
    fault = Format(u"Verze MultiCash %s (klíč Version) neexistuje; ", {HBDQuotedInput(given)}) +
            (HasVersions(bank) ? Format(u"banka %s má verze: %s.", {CFxHBDBanks::Name(bank), VersionList(bank, true)})
                               : Format(u"verze jsou: %s.", {VersionList(bank, false)}));
  } else if (HasVersions(bank)) {
    // A bank with MultiCash versions is read and written in one of them;
    // none is taken for it on a guess.
    const auto version = static_cast<TZvMultiCashVersion>(number);
    if (version != mcvNone && CFxMultiCashConsts::IsVersionAllowed(bank, version))
      fVersion = version;
    else if (version == mcvNone)
      fault = Format(u"Není nastavena verze MultiCash (klíč Version); banka %s má verze: %s.",
                     {CFxHBDBanks::Name(bank), VersionList(bank, true)});
    else
      fault = Format(u"Verze MultiCash %s (klíč Version) není pro banku %s k dispozici; banka má verze: %s.",
                     {IntToStr(number), CFxHBDBanks::Name(bank), VersionList(bank, true)});
  } else {
    // A bank the MultiCash dialog does not offer takes any version.
    fVersion = static_cast<TZvMultiCashVersion>(number);
  }
  if (!fault.empty()) ReportAndAbort(fault + u"\r\n" + AOperation);
}

void TZvMultiCashDriver::ExportPaymentOrder(TZvHBDPaymentOrder& AOrder) {
  // The MultiCash version shapes only the BIC fields of the foreign file:
  // it is read, and must be one of the bank's, only when a foreign row is
  // written. A domestic or SEPA send, and every receive, works without it.
  fVersion = mcvNone;
  UnicodeString domestic, foreign;
  fBeneficiaryAccountDesc.clear();
  int localCount = 0, foreignCount = 0, sepaCount = 0;
  // The sums in whole hundredths, as the rows' fields hold each amount:
  // added as doubles they carried the additions' rounding into the footer
  // (S1) and the foreign header (:02:), a cent off for a thousand rows of
  // trillions. Held just past what a file takes, where the check refuses.
  int64_t localSum = 0, foreignSum = 0;
  auto add = [](int64_t ASum, double AAmount) { return std::min(ASum + Hundredths(AAmount), kSumMaxHundredths + 1); };
  // A mode no routing answers to would send the rows where the host never
  // asked them to go.
  const auto sepaMode = static_cast<TZvHBDSEPAMode>(
      HBDParamChoice(Params(), HBDKey::SEPAOrderMode, hbsmNone, hbsmNone, hbsmSEPAForAllForeign));
  const TZvHBDBank bank = Bank();
  const bool enterDesc = HBDParamBool(Params(), HBDKey::EnterBeneficiaryAccount, false);
  // The first fault of a row of the MultiCash files; told once it is
  // known that the files are written (the Swiss file takes every row).
  UnicodeString rowFault;
  // The domestic file takes an account's bank code and number from its
  // IBAN: a text of the IBAN's form whose check digits fail gives neither
  // (the bank code 0000, the text's start as the prefix); a national
  // number without its number or bank code names the account 0 or the
  // bank 0000.
  const bool nationalAccounts = CFxLocalization::Kind() != CFxLocalization::lkSwitzer;
  auto domesticAccountFault = [&AOrder, nationalAccounts](const TZvHBDPaymentOrderRow& ARow) {
    const UnicodeString &own = AOrder.BankAccount.BankAccount, &target = ARow.TargetBankAccount.BankAccount;
    auto mistyped = [](const UnicodeString& AAccount) { return ZvHasIBANForm(AAccount) && !ZvIsIBAN(AAccount); };
    if (mistyped(own)) return Format(u"Vlastní účet %s není platný IBAN.", {Trim(own)});
    if (mistyped(target))
      return Format(u"Na řádku %s není platný IBAN příjemce %s.", {IntToStr(ARow.Position), Trim(target)});
    auto incomplete = [nationalAccounts](const UnicodeString& AAccount) {
      return nationalAccounts && !ZvIsIBAN(AAccount) && !ZvNationalAccountIsComplete(AAccount);
    };
    if (incomplete(own))
      return Format(u"Vlastní účet %s není úplný: chybí číslo účtu nebo kód banky.", {HBDQuotedInput(Trim(own))});
    if (incomplete(target))
      return Format(u"Na řádku %s není úplný účet příjemce %s: chybí číslo účtu nebo kód banky.",
                    {IntToStr(ARow.Position), HBDQuotedInput(Trim(target))});
    return UnicodeString();
  };
  // The domestic file's fields hold a variable and a specific symbol of up
  // to 10 characters and a constant symbol of up to 4: a longer symbol
  // would be cut to another one, and the payee could not match the payment.
  // Whether a field of ALength cuts more of the text than blanks.
  auto cut = [](const UnicodeString& AText, int ALength) {
    const UnicodeString whole = FormatField(AText, static_cast<int>(AText.size()) * 2);
    return !IsBlank(whole.substr(FormatField(AText, ALength).size()));
  };
  auto domesticSymbolFault = [&cut](const TZvHBDPaymentOrderRow& ARow) {
    const struct {
      const UnicodeString& symbol;
      THBDSymbol kind;
      int length;
    } symbols[] = {{ARow.VarSymbol, THBDSymbol::Variable, 10},
                   {ARow.SpecSymbol, THBDSymbol::Specific, 10},
                   {ARow.ConstSymbolCode, THBDSymbol::Constant, 4}};
    for (const auto& s : symbols)
      if (cut(s.symbol, s.length)) return HBDSymbolTooLong(ARow.Position, s.kind, Trim(s.symbol), s.length);
    return UnicodeString();
  };

  // A due date the host gave that reads as no date would be written as the
  // null date (30.12.1999): the bank would take the payment as due long ago.
  auto dueDateFault = [](const TZvHBDPaymentOrderRow& ARow) {
    return ARow.DueDate == 0 && !IsBlank(ARow.DueDateText)
               ? Format(u"Na řádku %s není vyplněno platné datum splatnosti.", {IntToStr(ARow.Position)})
               : UnicodeString();
  };
  // A foreign payment without its currency names none in its amount's
  // field; one without the payee's account, or without both the bank's BIC
  // and its name, goes to nobody. A bank named without a BIC is the ":57D:"
  // line's to find. (A domestic row's currency is left to the bank's
  // client, as it always was.)
  // The message's ":70:" line holds 35 characters of the variable symbol,
  // the payee's reference (UniCredit's banks may replace the line with a
  // text of the row's own).
  const bool ownRemittance = In(bank, {hbbUniCredit_CZ, hbbUniCredit_SK});
  auto foreignRowFault = [&cut, ownRemittance](const TZvHBDPaymentOrderRow& ARow) {
    if (IsBlank(ARow.TargetBankAccount.BankAccount))
      return Format(u"Na řádku %s není vyplněn účet příjemce.", {IntToStr(ARow.Position)});
    if (IsBlank(ARow.TargetBankAccount.SwiftCode) && IsBlank(ARow.TargetBankAccount.Name))
      return Format(u"Na řádku %s není vyplněn BIC ani název banky příjemce.", {IntToStr(ARow.Position)});
    // A BIC is 8 or 11 letters and digits, the country's two letters in
    // its fifth and sixth place: a shorter one filled up with X names
    // another bank, a longer one breaks the message header's fixed width.
    const UnicodeString bic = UpperCase(StringReplace(ARow.TargetBankAccount.SwiftCode, u" ", u"", rfReplaceAll));
    if (!bic.empty() && !HBDIsBICPattern(bic, true))
      return Format(u"Na řádku %s není platný kód SWIFT (BIC) banky příjemce %s.",
                    {IntToStr(ARow.Position), Trim(ARow.TargetBankAccount.SwiftCode)});
    if (IsBlank(ARow.CurrencyCode)) return Format(u"Na řádku %s není vyplněna měna platby.", {IntToStr(ARow.Position)});
    if (!ownRemittance && cut(ARow.VarSymbol, 35))
      return HBDSymbolTooLong(ARow.Position, THBDSymbol::Variable, Trim(ARow.VarSymbol), 35);
    return UnicodeString();
  };

  // The kind of a row like the one before is that row's (the country
  // lists are not searched again).
  const TZvHBDPaymentOrderRow* last = nullptr;
  TZvHBDRowType lastType = hbdRtLocal;
  // Rows the order's readers found of one kind: the rest of such a span
  // of SEPA rows is only counted here, and is counted at once.
  const std::vector<TZvHBDPaymentOrder::TRowSpan>& spans = AOrder.RowsOfOneKind();
  size_t span = 0, spanFrom = spans.empty() ? SIZE_MAX : spans[0].From;  // the next span to look at
  for (int i = 0; i < AOrder.RowCount(); ++i) {
    TZvHBDPaymentOrderRow& row = AOrder.Rows(i);
    if (enterDesc) {
      if (fBeneficiaryAccountDesc.empty()) {
        const UnicodeString d = IsRunVisual() ? AskBeneficiaryAccountDesc() : ExtraProperty(HBDKey::BeneficiaryAccount);
        if (!d.empty()) fBeneficiaryAccountDesc = d;
      }
    } else {
      fBeneficiaryAccountDesc = u" ";
    }
    const TZvHBDRowType type =
        last && last->PaymentType == row.PaymentType && last->IsSEPAPayment == row.IsSEPAPayment &&
                last->TargetBankAccount.BankCountryCode == row.TargetBankAccount.BankCountryCode &&
                last->CurrencyCode == row.CurrencyCode
            ? lastType
            : CFxHBDFunctions::DetermineRowType(row.PaymentType, row.IsSEPAPayment,
                                                row.TargetBankAccount.BankCountryCode, AOrder.LocalCountryCode,
                                                row.CurrencyCode, sepaMode);
    last = &row;
    lastType = type;
    if (type == hbdRtSEPA) {
      // No output takes a SEPA row while the SEPA output is off: the row
      // would be lost without a word.
      if (sepaMode == hbsmNone)
        ReportAndAbort(Format(u"Na řádku %s je platba SEPA, ale výstup SEPA není nastaven (SEPAOrderMode je 0).",
                              {IntToStr(row.Position)}) +
                       u"\r\nPlatební příkaz nelze vyexportovat.");
      ++sepaCount;
      if (const size_t at = static_cast<size_t>(i); at >= spanFrom) {
        while (span < spans.size() && spans[span].To <= at) ++span;
        // The description, once known, stays for the span's rows.
        if (span < spans.size() && spans[span].From == at && (!enterDesc || !fBeneficiaryAccountDesc.empty())) {
          const int end = static_cast<int>(spans[span].To);
          sepaCount += end - i - 1;
          last = &AOrder.Rows(end - 1);
          i = end - 1;
          ++span;
        } else if (span < spans.size() && spans[span].From < at) {
          ++span;  // a span entered in its middle is walked row by row
        }
        spanFrom = span < spans.size() ? spans[span].From : SIZE_MAX;
      }
    } else if (type == hbdRtLocal && IsLocalPayment(row)) {
      CheckAmount(row.Amount, kDomesticMaxHundredths, IntToStr(row.Position));
      if (rowFault.empty()) rowFault = dueDateFault(row);
      if (rowFault.empty()) rowFault = domesticAccountFault(row);
      if (rowFault.empty()) rowFault = domesticSymbolFault(row);
      ++localCount;
      localSum = add(localSum, row.Amount);
      if (!domestic.empty()) domestic += kCRLF;
      domestic += DomesticBlock(AOrder, row, localCount);
    } else {
      if (bank == hbbHSBC_CZ) {
        UnicodeString msg;
        if (!CheckOrderingParty(AOrder, msg)) ReportAndAbort(msg);
        if (IsBlank(row.VarSymbol)) {
          const bool sameCountry = SameText(row.CountryCode, AOrder.LocalCountryCode);
          ReportAndAbort(Format(sameCountry ? u"Na řádku %s není vyplněn variabilní symbol platby.\r\n"
                                            : u"Na řádku %s není vyplněn popis platby.\r\n",
                                {IntToStr(row.Position)}) +
                         u"Platební příkaz nelze vyexportovat.");
        }
      }
      CheckAmount(row.Amount, kForeignMaxHundredths, IntToStr(row.Position));
      if (rowFault.empty()) rowFault = dueDateFault(row);
      if (rowFault.empty()) rowFault = foreignRowFault(row);
      if (foreignCount == 0) CheckVersion(u"Platební příkaz nelze vyexportovat.");
      ++foreignCount;
      foreignSum = add(foreignSum, row.Amount);
      if (foreignCount > 1) foreign += ForeignSeparator();
      foreign += ForeignMessage(AOrder, row, foreignCount);
    }
  }

  // The sums are checked before any file is written, the SEPA one too.
  if (localCount > 0) CheckAmount(static_cast<double>(localSum) / 100.0, kSumMaxHundredths, UnicodeString());
  if (foreignCount > 0) CheckAmount(static_cast<double>(foreignSum) / 100.0, kSumMaxHundredths, UnicodeString());

  // Every file of the order is named and checked before the first one is
  // written: a send writes all its files or none, and answers success only
  // when every one was written.
  const bool sepaWanted = sepaMode != hbsmNone && sepaCount > 0;
  if (sepaWanted && !SEPAWriter()) ReportAndAbort(u"SEPA výstup není k dispozici.\r\nPlatební příkaz nelze vyexportovat.");
  int32_t sequence = 0;
  // The Swiss file carries every row of the order, the local and foreign
  // ones too: writing them again into the domestic and foreign files
  // would hand the bank each of those payments twice.
  const bool multiCashOut = !(sepaWanted && CFxLocalization::Kind() == CFxLocalization::lkSwitzer);
  if (multiCashOut && !rowFault.empty()) ReportAndAbort(rowFault + u"\r\nPlatební příkaz nelze vyexportovat.");
  // A send that answered success without its SEPA file would have the
  // host take the SEPA payments for sent: a cancelled question of the
  // file's number ends the whole send, as a cancelled description does.
  if (sepaWanted && !ChooseSEPASequence(sequence)) throw EAbort(u"Operation aborted");
  const bool sepaOut = sepaWanted;
  if (sepaOut && SEPAFileNamer()) CheckExportFolder(SEPAFileNamer()(Params(), ExtraParameters(), sequence), SNoSEPAExportFolder);

  if (multiCashOut && bank == hbbHSBC_CZ && foreignCount > 0) {
    UnicodeString msg;
    if (!CheckOrderingParty(AOrder, msg)) ReportAndAbort(msg);
  }
  UnicodeString domesticName, foreignName;
  if (multiCashOut && localCount > 0) domesticName = MakeOrderFileName(false);
  if (multiCashOut && foreignCount > 0) foreignName = MakeOrderFileName(true, domesticName);
  for (UnicodeString* name : {&domesticName, &foreignName}) {
    if (name->empty()) continue;
    // A name found free may be taken by another run in the meantime: the
    // next free one then serves. One taken for good is the day's last.
    const bool foreignFile = name == &foreignName;
    bool taken = false;
    while (FileExistsU(*name)) {
      const UnicodeString next = MakeOrderFileName(foreignFile, foreignFile ? domesticName : UnicodeString());
      if (next == *name) {
        taken = true;  // the day's last name: no later one is free
        break;
      }
      *name = next;
    }
    CheckExportFolder(*name, SNoExportFolder);
    // Every name of the day taken: without a user to agree to replace the
    // last one, nothing is written.
    if (!IsRunVisual() && taken)
      ReportAndAbort(Format(u"Soubor %s již existuje a další volný název dne není.", {*name}) +
                     u"\r\nPlatební příkaz nelze vyexportovat.");
  }
  ExpectExportFiles(int32_t(sepaOut) + int32_t(!domesticName.empty()) + int32_t(!foreignName.empty()));

  if (sepaOut) {
    ExportSEPA(AOrder, sequence);
    if (ExportFileCount() < 1) return;
  }
  // The name chosen above first; one taken meanwhile by another run gives
  // way to the next free one.
  auto chosen = [this](const UnicodeString& AName, bool AForeign, const UnicodeString& ATaken) {
    return [this, AName, AForeign, ATaken, first = true]() mutable {
      if (first) {
        first = false;
        return AName;
      }
      return MakeOrderFileName(AForeign, ATaken);
    };
  };
  if (!domesticName.empty()) {
    // The footer values are put in by one format pass, so percent signs
    // of the rows are doubled first and come back single.
    UnicodeString text = EscapePercent(domestic) + kCRLF + u"S1:%s %s" + kCRLF + u"S3:%s %s" + kCRLF;
    text = Format(text, {FormatField(IntToStr(localCount), 9, true, u'0', true),
                         FormatField(IntToStr(localSum), 15), UnicodeString(u"000000000"),
                         UnicodeString(u"000")});
    const int32_t before = ExportFileCount();
    WriteOrderFile(chosen(domesticName, false, UnicodeString()), [&](const UnicodeString&) { return text; });
    if (ExportFileCount() == before) return;
  }
  if (!foreignName.empty()) {
    // The header names the file: it is made for the name actually used.
    const bool tail = !In(bank, {hbbUniCredit_CZ, hbbHSBC_CZ});
    WriteOrderFile(chosen(foreignName, true, UnicodeString()),
                   [&](const UnicodeString& AFileName) {
                     return ForeignHeader(AOrder, AFileName, static_cast<double>(foreignSum) / 100.0, foreignCount) + foreign +
                            (tail ? kCRLF : UnicodeString());
                   });
  }
}

void TZvMultiCashDriver::ParseBankStatement(StringView AContent, TZvHBDBankStatement& AStatement) {
  ParseStatementText(TZvStatementText(UnicodeString(AContent)), AStatement);
}

void TZvMultiCashDriver::ParseStatementText(const TZvStatementText& AContent, TZvHBDBankStatement& AStatement) {
  const int32_t mode = HBDParamInt(Params(), HBDKey::SEPAStatementMode, 0);
  if (mode != 1) {
    if (Bank() == hbbNone) ReportAndAbort(u"Není nastavena banka (klíč Bank), podle níž se výpis MT940 čte.\r\nVýpis nelze načíst.");
    ZRL_ASSERT(MT940Parser());
    MT940Parser()(Bank(), AContent, AStatement, Params(), ExtraParameters(), GetTrimZeros(),
                  [this](const UnicodeString& AAccount) { return NormalizeOwnAccount(AAccount); });
  }
  // A camt read that could not start has reported why; the receive fails
  // without a second message.
  if (mode == 0 || !CamtReader()) return;
  // The camt reader may touch the rows read so far: the answer counts them
  // again.
  AStatement.DropAnswerCount();
  // From an archive the camt reader reads the file the archive step
  // unpacked, named to it as the host names a plain statement file.
  const UnicodeString hostFile = ExtraProperty(HBDKey::ImportFile);
  UnicodeString camtFile = ArchiveCamtFile();
  // Both formats at once: ImportFile names the MT940 file, the camt.053
  // one is its own (SEPAImportFile, else the MT940 file's name with the
  // camt extension, in the camt folder or beside it).
  if (mode == 2 && camtFile.empty() && !IsRunVisual() && !ZRLString::IsBlank(hostFile)) {
    camtFile = Trim(ExtraProperty(HBDKey::SEPAImportFile));
    UnicodeString folder = Trim(HBDParamStr(Params(), HBDKey::SEPAImportPath, u""));
    if (folder.empty()) folder = ExtractFolder(hostFile);
    if (!folder.empty() && folder.back() != u'/') folder += u'/';
    if (camtFile.empty()) {
      UnicodeString base = hostFile.substr(ExtractFolder(hostFile).size());
      const size_t dot = base.find_last_of(u'.');
      if (dot != UnicodeString::npos && dot > 0) base.resize(dot);
      camtFile = folder + base + u"." + CamtFileExt();
    } else if (camtFile[0] != u'/') {
      // A name without its folder is one of the camt folder, as the MT940
      // file's is one of the import folder, never one of the folder the
      // host process runs in.
      camtFile = folder + camtFile;
    }
  }
  const bool fromArchive = !camtFile.empty();
  if (fromArchive) SetExtraProperty(HBDKey::ImportFile, camtFile);
  bool read = false;
  {
    TZvScopeExit atEnd([&] { if (fromArchive) SetExtraProperty(HBDKey::ImportFile, hostFile); });
    read = CamtReader()(AStatement, Params(), ExtraParameters());
  }
  if (!read) throw EAbort(u"Operation aborted");
}

// ---------------------------------------------------------------------------

void uMultiCashDriver_Initialize() {
  auto driver = std::make_unique<TZvMultiCashDriver>();
  driver->AfterConstruction();
  ZvSetHBDDriver(std::move(driver));
}

void uMultiCashDriver_Finalize() { ZvSetHBDDriver(nullptr); }

// The Swiss writer reads the rows from the document, and UniCredit's user
// fields are written into it; every other file is written from the order.
bool TZvMultiCashDriver::WritesFromOrderDocumentRows() {
  if (CFxLocalization::Kind() == CFxLocalization::lkSwitzer) return true;
  const TZvHBDBank bank = Bank();
  return bank == hbbUniCredit_CZ || bank == hbbUniCredit_SK;
}

// ---------------------------------------------------------------------------
// The questions of a visible run

#include "Forms.h"
#include "ZRLMessageBox.h"
#include "fInput.h"

namespace {
// A question of a visible run that nobody answered: where no display is
// reachable the window layer stays headless and the dialog closes as
// cancelled unseen, by the headless service's default (no script answered
// it) or at the end of a modal loop nobody could come to. A user's own
// Storno needs no word; an unseen one ends the send saying why.
class TUnansweredQuestion {
 public:
  bool Happened() const {
    if (ZvModalLog().size() > fLogBefore) return true;
    const std::vector<TZvHeadlessDialogService::TModalRecord> modals = ZvHeadlessDialogs().Modals();
    return std::any_of(modals.begin() + std::min(fModalsBefore, modals.size()), modals.end(),
                       [](const TZvHeadlessDialogService::TModalRecord& AModal) { return !AModal.Scripted; });
  }
  static UnicodeString Text(const char16_t* AWhat) {
    return Format(u"Dotaz na %s nelze zobrazit: není dostupná obrazovka, na které by jej uživatel viděl.\r\n"
                  u"Platební příkaz nelze vyexportovat.",
                  {UnicodeString(AWhat)});
  }

 private:
  size_t fLogBefore = ZvModalLog().size();
  size_t fModalsBefore = ZvHeadlessDialogs().Modals().size();
};
}  // namespace

UnicodeString TZvMultiCashDriver::AskBeneficiaryAccountDesc() {
  UnicodeString desc;
  const TUnansweredQuestion unanswered;
  if (!ZvInputDialog(nullptr, u"Zadejte společný popis účtu příjemce", u"", desc)) {
    if (unanswered.Happened()) ReportAndAbort(TUnansweredQuestion::Text(u"společný popis účtu příjemce"));
    throw EAbort(u"Operation aborted");
  }
  return desc;
}

void TZvMultiCashDriver::CheckExportFolder(const UnicodeString& AFileName, const char16_t* ANoFolder) {
  // A file is never written into whatever folder the process runs in.
  const UnicodeString folder = ExtractFolder(AFileName);
  if (ZRLString::IsBlank(folder)) ReportAndAbort(UnicodeString(ANoFolder) + u"\r\nPlatební příkaz nelze vyexportovat.");
  auto cannotCreate = [&](int AErrno) {
    ReportAndAbort(Format(u"Soubor %s nelze vytvořit: %s", {AFileName, HBDSystemErrorText(AErrno)}) +
                   u"\r\nPlatební příkaz nelze vyexportovat.");
  };
  struct stat st{};
  const std::string path = StringToUTF8(folder);
  const bool found = ::stat(path.c_str(), &st) == 0;
  const int e = found ? 0 : errno;
  // A folder that may well be there but cannot be reached (a name too
  // long, a folder on its way without access) is not said to be missing.
  if (!found && e != ENOENT && e != ENOTDIR) cannotCreate(e);
  if (!found || !S_ISDIR(st.st_mode))
    ReportAndAbort(Format(u"Adresář %s neexistuje.", {folder}) + u"\r\nPlatební příkaz nelze vyexportovat.");
  // Every folder of the order is found writable before the first file is
  // written: a send either writes all its files or none.
  if (const int w = HBDFolderWriteError(folder)) cannotCreate(w);
}

namespace {
// The file's name holds the number in three digits: a longer one would be
// cut to another of the day's numbers (1234 to 123), a negative one gives
// no number of the name's form.
bool SequenceOfTheDay(int32_t ANumber) { return ANumber >= 0 && ANumber <= 999; }
}  // namespace

bool TZvMultiCashDriver::ChooseSEPASequence(int32_t& ASequence) {
  ASequence = 0;
  if (IsRunVisual()) {
    UnicodeString text = u"0";
    const TUnansweredQuestion unanswered;
    if (!ZvInputDialog(nullptr, u"SEPA XMLParametry výstupu", u"Pořadové číslo v rámci dne:", text)) {
      if (unanswered.Happened()) ReportAndAbort(TUnansweredQuestion::Text(u"pořadové číslo souboru SEPA v rámci dne"));
      return false;
    }
    if (!TryStrToInt(text, ASequence))
      ReportAndAbort(
          Format(u"Pořadové číslo v rámci dne \"%s\" není číslo.\r\nPlatební příkaz nelze vyexportovat.", {text}));
    if (!SequenceOfTheDay(ASequence))
      ReportAndAbort(Format(u"Pořadové číslo v rámci dne \"%s\" musí být od 0 do 999.\r\nPlatební příkaz nelze "
                            u"vyexportovat.",
                            {text}));
    return true;
  }
  auto fileOf = [&](int32_t ANumber) {
    return SEPAFileNamer() ? SEPAFileNamer()(Params(), ExtraParameters(), ANumber) : UnicodeString();
  };
  const UnicodeString given = Trim(ExtraProperty(HBDKey::FileOrderSEPA));
  if (!given.empty()) {
    if (!TryStrToInt(given, ASequence))
      ReportAndAbort(Format(u"Pořadové číslo v rámci dne %s (vlastnost FileOrderSEPA) není číslo.",
                            {HBDQuotedInput(given)}) +
                     u"\r\nPlatební příkaz nelze vyexportovat.");
    if (!SequenceOfTheDay(ASequence))
      ReportAndAbort(Format(u"Pořadové číslo v rámci dne %s (vlastnost FileOrderSEPA) musí být od 0 do 999.",
                            {HBDQuotedInput(given)}) +
                     u"\r\nPlatební příkaz nelze vyexportovat.");
    const UnicodeString file = fileOf(ASequence);
    if (!file.empty() && FileExistsU(file))
      ReportAndAbort(Format(u"Soubor %s již existuje: pořadové číslo %s z vlastnosti FileOrderSEPA je dnes už "
                            u"použito.\r\nPlatební příkaz nelze vyexportovat.",
                            {file, IntToStr(ASequence)}));
    return true;
  }
  // Without a number from the host the file takes the day's first free
  // one, as the MultiCash files do.
  if (!SEPAFileNamer()) return true;
  // Only the day's last number found taken leaves none; one found free
  // that another run takes a moment later gives way to the next when the
  // file is written.
  for (UnicodeString file; FileExistsU(file = fileOf(ASequence)); ++ASequence)
    if (ASequence >= 999)
      ReportAndAbort(Format(u"Soubor %s již existuje a další volné pořadové číslo dne není.", {file}) +
                     u"\r\nPlatební příkaz nelze vyexportovat.");
  return true;
}

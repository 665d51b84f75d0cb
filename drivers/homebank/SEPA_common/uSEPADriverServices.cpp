#include "uSEPADriverServices.h"

#include <sys/stat.h>

#include <vector>

#include "DateUtils.h"
#include "iLocalization.h"
#include "iZRLEncodings.h"
#include "iZRLFileUtils.h"
#include "iZRLGuids.h"
#include "uCoreFunc.h"
#include "uHBDDriver.h"
#include "uHBDEncoding.h"
#include "uHBDFunc.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMixFunc.h"
#include "uMultiCashDriver.h"
#include "uParams.h"
#include "uXML.h"

namespace {
using Doc = IRef<IZvXMLDOMDocument>;

bool IsBlank(const UnicodeString& s) { return Trim(s).empty(); }

bool In(TZvHBDBank b, std::initializer_list<TZvHBDBank> set) {
  for (TZvHBDBank x : set)
    if (x == b) return true;
  return false;
}

UnicodeString NoBlanks(const UnicodeString& s) {
  UnicodeString r;
  r.reserve(s.size());
  for (Char c : s)
    if (c != u' ') r += c;
  return r;
}

UnicodeString ReplaceAll(UnicodeString s, StringView from, StringView to) {
  if (from.empty()) return s;
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != UnicodeString::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
  return s;
}

// The pain.001 code types: two capital letters (country) and three
// (currency). A text that is not one cannot go into the file.
bool IsCode(const UnicodeString& s, size_t n) {
  if (s.size() != n) return false;
  for (Char c : s)
    if (c < u'A' || c > u'Z') return false;
  return true;
}

// Everything one send reads once: settings and the order's header.
struct TWriter {
  TZvParameters& P;
  TZvHBDBank B = hbbNone;
  TZvHBDSEPAMode Mode = hbsmSEPAOnly;
  bool V2 = false;
  bool RemoveDiacritics = true, SubstCountries = false;

  UnicodeString CompanyName, LocalCountry, Street, City, PostCode;
  UnicodeString BankCountry, OwnIBAN, OwnSwift, OwnCurrency, HSBCAccount;
  bool UseRowsDueDates = false;

  Doc Out;

  explicit TWriter(TZvParameters& AParams) : P(AParams) {}

  UnicodeString C(const UnicodeString& s) const { return CFxSEPADriverServices::NormalizeText(s, RemoveDiacritics); }

  // --- output helpers: the cursor of Out is the element being filled
  void Open(StringView name) { Out->CreateChildElement(name); }
  void Close() { Out->OpenParent(); }
  void Text(StringView name, const UnicodeString& text, int max = 0) {
    Out->AddChildElementWithText(name, max > 0 ? CFxSEPADriverServices::CutText(text, max) : text);
  }
  // Text types of the schema need one character at least: an empty text
  // leaves the optional element out.
  void OptText(StringView name, const UnicodeString& text, int max) {
    if (!IsBlank(text)) Text(name, Trim(text), max);
  }

  void ReadSettings() {
    const int32_t used = HBDParamInt(P, HBDKey::UsedBank, 0);
    B = static_cast<TZvHBDBank>(HBDParamInt(P, HBDKey::Bank, used));
    Mode = static_cast<TZvHBDSEPAMode>(HBDParamInt(P, HBDKey::SEPAOrderMode, hbsmSEPAOnly));
    // Without a choice of its own a bank gets its default version, as the
    // settings dialog would have set it.
    V2 = HBDParamInt(P, HBDKey::SEPAOrderFormat, CFxSEPADriverServices::GetSEPAOrderFormat(B)) == hbsofPain2;
    RemoveDiacritics = HBDParamBool(P, HBDKey::RemoveDiacritics, true);
    SubstCountries = HBDParamBool(P, HBDKey::SubstCountryCodes, false);
  }

  void ReadHeader(const Doc& x) {
    CompanyName = Trim(C(x->ReadAsString(u"CompanyName", u"")));
    LocalCountry = Trim(C(x->ReadAsString(u"LocalCountryCode", u"")));
    {
      Doc a = x->Clone();
      if (a->OpenElement(u"CompanyAddress")) {
        Street = Trim(C(a->ReadAsString(u"Street", u"")));
        City = Trim(C(a->ReadAsString(u"City", u"")));
        PostCode = NoBlanks(a->ReadAsString(u"PostCode", u""));
      }
    }
    {
      Doc b = x->Clone();
      if (b->OpenElement(u"BankAccount")) {
        // The own bank lies in the local country unless the order says
        // otherwise, as the order objects read it.
        BankCountry = NoBlanks(C(b->ReadAsString(u"BankCountryCode", LocalCountry)));
        const UnicodeString account = b->ReadAsString(u"BankAccount", u"");
        OwnIBAN = NoBlanks(b->ReadAsString(u"IBANCode", u""));
        if (OwnIBAN.empty()) OwnIBAN = ZvIsIBAN(account) ? NoBlanks(account) : ZvConvertToIBAN(account, BankCountry);
        OwnSwift = Trim(b->ReadAsString(u"SwiftCode", u""));
        OwnCurrency = Trim(b->ReadAsString(u"CurrencyCode", u""));
        if (B == hbbHSBC_CZ) {
          HSBCAccount = NoBlanks(account);
          if (HSBCAccount.empty()) HSBCAccount = NoBlanks(HBDParamStr(P, HBDKey::ShortAccountName, u""));
        }
      }
    }
    UseRowsDueDates = x->ReadAsBoolean(u"UseRowsDueDates", false);
  }

  bool AllInOne() const {
    return In(B, {hbbUniCredit_CZ, hbbBNPParibas_CZ, hbbTatra_SK, hbbVUB_SK}) && !UseRowsDueDates;
  }

  // --- addresses
  void Address(const UnicodeString& country, const UnicodeString& street, const UnicodeString& city,
               const UnicodeString& post) {
    // The schema knows only two-letter codes; version 2 needs one always.
    UnicodeString ctry = UpperCase(Trim(country));
    if (!IsCode(ctry, 2)) ctry = V2 ? (IsCode(LocalCountry, 2) ? LocalCountry : CFxLocalization::Code()) : u"";
    Open(u"PstlAdr");
    if (B == hbbKB_CZ) {
      OptText(u"StrtNm", ZvOfficialAddress(street, city, 0), sepaMaxAdrLine);
      OptText(u"BldgNb", ZvOfficialAddress(street, city, 2), sepaMaxShort);
      OptText(u"PstCd", post, sepaMaxShort);
      OptText(u"TwnNm", ZvOfficialAddress(street, city, 1), sepaMaxTown);
      if (!ctry.empty()) Text(u"Ctry", ctry);
    } else {
      if (!V2 && !ctry.empty()) Text(u"Ctry", ctry);
      OptText(u"AdrLine", street, sepaMaxAdrLine);
      OptText(u"AdrLine", city, sepaMaxAdrLine);
      if (V2) Text(u"Ctry", ctry);
    }
    Close();
  }

  bool HasAddress(const UnicodeString& country, const UnicodeString& street, const UnicodeString& city) const {
    return !IsBlank(country + street + city);
  }

  void InitiatingPartyId() {
    if (In(B, {hbbUniCredit_CZ, hbbVUB_SK})) return;
    Open(u"Id");
    if (B == hbbHSBC_CZ) {
      const UnicodeString id = CFxSEPADriverServices::CutText(NoBlanks(HBDParamStr(P, HBDKey::ConnectCustomerID, u"")),
                                                              sepaMaxId);
      Open(u"OrgId");
      if (V2) {
        Text(u"BkPtyId", id.empty() ? UnicodeString(u"Other") : id);
      } else {
        // Version 3 has no bank party identifier of its own.
        Open(u"Othr");
        Text(u"Id", id.empty() ? UnicodeString(u"Other") : id);
        Close();
      }
      Close();
    } else {
      Open(B == hbbCreditSuisse_CH ? u"OrgId" : u"PrvtId");
      if (V2) {
        Open(u"OthrId");
        Text(u"Id", u"Other");
        Text(u"IdTp", u"Other");
      } else {
        Open(u"Othr");
        Text(u"Id", u"Other");
        if (B != hbbCreditSuisse_CH) Text(u"Issr", u"Other");
      }
      Close();
      Close();
    }
    Close();
  }

  void GroupHeader(int count, double sum) {
    Open(u"GrpHdr");
    Text(u"MsgId", ZRLGuid::CreateNewPacked());
    const TDateTime now = Now();
    Text(u"CreDtTm", FormatDateTime(u"yyyy-mm-dd", now) + u"T" + FormatDateTime(u"hh:nn:ss", now));
    Text(u"NbOfTxs", IntToStr(count));
    Text(u"CtrlSum", ZvFloatToIBStr(sum));
    if (V2) Text(u"Grpg", u"MIXD");
    Open(u"InitgPty");
    OptText(u"Nm", CompanyName, sepaMaxName);
    if (HasAddress(LocalCountry, Street, City) && !In(B, {hbbCS_CZ, hbbSlSp_SK, hbbCreditSuisse_CH}))
      Address(LocalCountry, Street, City, PostCode);
    InitiatingPartyId();
    Close();
    Close();
  }
};

// One row of the order as the writer sees it.
struct TRow {
  int32_t Position = 0;
  UnicodeString TargetCountry, Currency, Account, BankName, Swift, DueDate, VS, SS, KS, Description;
  UnicodeString Name, Street, City, Country, PostCode;
  double Amount = 0;
  TZvPaymentOrderType PaymentType = potAutomatic;
  bool SEPA = false;
  TZvHBDRowType Type = hbdRtLocal, TypeEU = hbdRtLocal;
};

TRow ReadRow(const Doc& r, const TWriter& w) {
  TRow row;
  row.Position = r->ReadAsInteger(u"Position", 0);
  // Without its own element the target bank lies in the row's country,
  // as the order objects the driver routes by read it; a different default
  // would drop a row the driver has counted as SEPA.
  row.TargetCountry = r->ReadAsString(u"TargetBankCountryCode", r->ReadAsString(u"CountryCode", u""));
  row.Currency = Trim(r->ReadAsString(u"CurrencyCode", u"EUR"));
  if (row.Currency.empty()) row.Currency = u"EUR";
  row.PaymentType = static_cast<TZvPaymentOrderType>(r->ReadAsInteger(u"PaymentType", 0));
  row.SEPA = r->ReadAsBoolean(u"SEPAPayment", false);
  row.Account = NoBlanks(r->ReadAsString(u"TargetBankAccount", u""));
  if (!ZvIsIBAN(row.Account)) row.Account = ZvConvertToIBAN(row.Account, row.TargetCountry);
  row.BankName = Trim(w.C(r->ReadAsString(u"TargetBankName", u"")));
  row.Swift = Trim(r->ReadAsString(u"SwiftCode", u""));
  row.DueDate = r->ReadAsString(u"DueDate", u"        ");
  while (row.DueDate.size() < 8) row.DueDate += u' ';
  row.Amount = r->ReadAsFloat(u"Amount", 0);
  row.VS = Trim(r->ReadAsString(u"VarSymbol", u""));
  row.SS = Trim(r->ReadAsString(u"SpecSymbol", u""));
  row.KS = Trim(r->ReadAsString(u"ConstSymbolCode", u""));
  row.Description = r->ReadAsString(u"Description", u"");
  {
    Doc c = r->Clone();
    if (c->OpenElement(u"TargetCompany")) {
      row.Name = Trim(w.C(c->ReadAsString(u"Name", u"")));
      row.Street = Trim(w.C(c->ReadAsString(u"Street", u"")));
      row.City = Trim(w.C(c->ReadAsString(u"City", u"")));
      row.Country = Trim(w.C(c->ReadAsString(u"Country", u"")));
      row.PostCode = NoBlanks(c->ReadAsString(u"PostCode", u""));
    }
  }
  row.Type = CFxHBDFunctions::DetermineRowType(row.PaymentType, row.SEPA, row.TargetCountry, w.LocalCountry,
                                               row.Currency, w.Mode);
  row.TypeEU = CFxHBDFunctions::DetermineRowType(row.PaymentType, row.SEPA, row.TargetCountry, w.LocalCountry,
                                                 row.Currency, hbsmSEPAForEU);
  return row;
}

bool Qualifies(const TRow& row, const TWriter& w) {
  return row.Type == hbdRtSEPA ||
         (row.Type == hbdRtForeign && w.Mode == hbsmSEPAForAllForeign && w.B == hbbKB_CZ);
}

UnicodeString VSK(const UnicodeString& p, const TRow& row) {
  return p + u"VS" + row.VS + u"/SS" + row.SS + u"/KS" + row.KS;
}

void PaymentInfoHeader(TWriter& w, const TRow& row, int count, double sum) {
  const TZvHBDBank B = w.B;
  w.Text(u"PmtInfId", ZRLGuid::CreateNewPacked());
  w.Text(u"PmtMtd", u"TRF");
  if (!w.V2) {
    w.Text(u"BtchBookg", In(B, {hbbCSOB_CZ, hbbING_CZ, hbbCSOB_SK}) ? u"false" : u"true");
    w.Text(u"NbOfTxs", IntToStr(count));
    w.Text(u"CtrlSum", ZvFloatToIBStr(sum));
  }
  w.Open(u"PmtTpInf");
  w.Text(u"InstrPrty", u"NORM");
  UnicodeString level = u"SEPA";
  if (In(B, {hbbCiti_CZ, hbbCiti_SK}))
    level = row.TypeEU == hbdRtLocal ? u"NURG" : row.TypeEU == hbdRtForeign ? u"URGP" : u"SEPA";
  else if (B == hbbUniCredit_CZ && row.TypeEU == hbdRtForeign)
    level = u"NURG";
  w.Open(u"SvcLvl");
  // The older version's code list holds only SEPA, SDVA and PRPT; other
  // levels travel as proprietary codes there.
  w.Text(w.V2 && level != u"SEPA" ? u"Prtry" : u"Cd", level);
  w.Close();
  if (!w.V2 && B != hbbING_CZ) {
    w.Open(u"CtgyPurp");
    w.Text(u"Cd", u"OTHR");
    w.Close();
  }
  w.Close();
  const UnicodeString& d = row.DueDate;
  w.Text(u"ReqdExctnDt", d.substr(0, 4) + u"-" + d.substr(4, 2) + u"-" + d.substr(6, 2));

  w.Open(u"Dbtr");
  w.OptText(u"Nm", w.CompanyName, sepaMaxName);
  if (w.HasAddress(w.LocalCountry, w.Street, w.City)) w.Address(w.LocalCountry, w.Street, w.City, w.PostCode);
  if (!In(B, {hbbTatra_SK, hbbVUB_SK})) {
    w.Open(u"Id");
    w.Open(u"OrgId");
    w.Open(w.V2 ? u"PrtryId" : u"Othr");
    w.Text(u"Id", u"Other");
    if (B != hbbCreditSuisse_CH) w.Text(u"Issr", u"Other");
    w.Close();
    w.Close();
    w.Close();
  }
  w.Close();

  w.Open(u"DbtrAcct");
  w.Open(u"Id");
  if (B == hbbHSBC_CZ) {
    // Version 3 keeps a national account under Othr.
    w.Open(w.V2 ? u"PrtryAcct" : u"Othr");
    w.Text(u"Id", ZvGetBankAccountPart(w.HSBCAccount, bapPrefixAndNumber), 34);
    w.Close();
  } else {
    w.Text(u"IBAN", w.OwnIBAN);
  }
  w.Close();
  if (IsCode(w.OwnCurrency, 3)) w.Text(u"Ccy", w.OwnCurrency);
  w.Close();

  w.Open(u"DbtrAgt");
  w.Open(u"FinInstnId");
  if (!IsBlank(w.OwnSwift)) {
    w.Text(u"BIC", w.OwnSwift);
  } else if (w.V2) {
    w.Open(u"PrtryId");
    w.Text(u"Id", u"Other");
    w.Close();
  } else {
    w.Open(u"Othr");
    w.Text(u"Id", In(B, {hbbCS_CZ, hbbSlSp_SK}) ? u"NOTPROVIDED" : u"Other");
    w.Close();
  }
  w.Close();
  w.Close();
  w.Text(u"ChrgBr", B == hbbUniCredit_CZ && row.TypeEU == hbdRtForeign ? u"SHAR" : u"SLEV");
}

UnicodeString RemittanceText(TWriter& w, const TRow& row) {
  const TZvHBDBank B = w.B;
  if (In(B, {hbbUniCredit_CZ, hbbUniCredit_SK})) {
    const UnicodeString u = HBDParamStr(w.P, HBDKey::UstrdPrefix + IntToStr(row.Position), u"");
    if (!IsBlank(u)) return u;
  }
  const UnicodeString D = Trim(CFxSEPADriverServices::OptionalRemoveDiacritics(
      CFxString::RemoveXmlBannedChars(row.Description), w.RemoveDiacritics));
  if (B == hbbCreditSuisse_CH) return D + u"/" + row.VS;
  const bool bare = D.empty() && In(B, {hbbCS_CZ, hbbGECB_CZ, hbbCSOB_SK, hbbHSBC_CZ});
  UnicodeString u = (D.empty() ? UnicodeString() : D + u" ") + VSK(bare ? u"" : u"/", row);
  if (B == hbbOTP_SK) u = ReplaceAll(u, u"/", u"-");
  return u;
}

void Transaction(TWriter& w, const TRow& row) {
  const TZvHBDBank B = w.B;
  w.Open(u"CdtTrfTxInf");
  w.Open(u"PmtId");
  if (B == hbbUniCredit_CZ) {
    const UnicodeString t = u"VS/" + ZvPadL(row.VS, 10, u'0') + u"KS/" + ZvPadL(row.KS, 4, u'0') + u"SS/" +
                            ZvPadL(row.SS, 10, u'0');
    w.Text(u"InstrId", t, sepaMaxId);
    w.Text(u"EndToEndId", t, sepaMaxId);
  } else if (B == hbbCreditSuisse_CH) {
    w.Text(u"InstrId", row.VS.empty() ? UnicodeString(u"NOTPROVIDED") : row.VS, sepaMaxId);
    w.Text(u"EndToEndId", row.VS.empty() ? UnicodeString(u"NOTPROVIDED") : row.VS, sepaMaxId);
  } else {
    const bool p1Empty = In(B, {hbbCS_CZ, hbbGECB_CZ, hbbKB_CZ, hbbRaiff_CZ, hbbCSOB_SK, hbbTatra_SK, hbbVUB_SK});
    const bool p2Empty = In(B, {hbbCS_CZ, hbbGECB_CZ, hbbKB_CZ, hbbCSOB_SK, hbbHSBC_CZ});
    if (B != hbbBNPParibas_CZ) w.Text(u"InstrId", VSK(p1Empty ? u"" : u"/", row), sepaMaxId);
    w.Text(u"EndToEndId", VSK(p2Empty ? u"" : u"/", row), sepaMaxId);
  }
  w.Close();

  w.Open(u"Amt");
  w.Text(u"InstdAmt", ZvFloatToIBStr(row.Amount));
  w.Out->OpenLastChild();
  w.Out->SetAttributeValue(u"Ccy", UpperCase(row.Currency));
  w.Close();
  w.Close();

  const bool citiLocal = In(B, {hbbCiti_CZ, hbbCiti_SK}) && row.TypeEU == hbdRtLocal;
  if (B != hbbBNPParibas_CZ && !(B == hbbKB_CZ && IsBlank(row.Swift))) {
    const UnicodeString K = citiLocal ? ZvGetBankAccountPart(row.Account, bapBankCode) : row.Swift;
    w.Open(u"CdtrAgt");
    w.Open(u"FinInstnId");
    if (!IsBlank(K)) {
      w.Text(u"BIC", Trim(K));
      // The older version takes one identification of the agent only.
      if (B == hbbUniCredit_CZ && !w.V2) w.OptText(u"Nm", row.BankName, sepaMaxName);
    } else if (w.V2) {
      w.Open(u"PrtryId");
      w.Text(u"Id", u"Other");
      w.Close();
    } else if (!In(B, {hbbCS_CZ, hbbSlSp_SK, hbbCreditSuisse_CH})) {
      w.Open(u"Othr");
      w.Text(u"Id", B == hbbTatra_SK ? u"NOTPROVIDED" : u"Other");
      w.Close();
    }
    w.Close();
    w.Close();
  }

  w.Open(u"Cdtr");
  w.OptText(u"Nm", row.Name, sepaMaxName);
  if (w.HasAddress(row.Country, row.Street, row.City))
    w.Address(CFxSEPADriverServices::CountryOrLocal(row.Country, w.SubstCountries, w.LocalCountry), row.Street,
              row.City, row.PostCode);
  w.Close();

  w.Open(u"CdtrAcct");
  w.Open(u"Id");
  if (citiLocal) {
    UnicodeString acc = ZvGetBankAccountPart(row.Account, bapPrefixAndNumber);
    size_t z = 0;
    while (z < acc.size() && acc[z] == u'0') ++z;
    w.Open(w.V2 ? u"PrtryAcct" : u"Othr");
    w.Text(u"Id", acc.substr(z), 34);
    w.Close();
  } else {
    w.Text(u"IBAN", row.Account);
  }
  w.Close();
  w.Close();

  if (!w.V2 && !In(B, {hbbCS_CZ, hbbCSOB_CZ, hbbSlSp_SK, hbbCSOB_SK})) {
    w.Open(u"RgltryRptg");
    w.Open(u"Dtls");
    if (!row.KS.empty() && CFxSEPADriverServices::IsPaymentTitle(row.KS))
      w.Text(u"Cd", row.KS);
    else
      w.Text(u"Cd", row.Amount <= 50000 ? u"000" : u"120");
    w.Close();
    w.Close();
  }

  w.Open(u"RmtInf");
  w.Text(u"Ustrd", RemittanceText(w, row), sepaMaxUstrd);
  w.Close();
  w.Close();
}

// UTF-16LE bytes back to text.
UnicodeString FromUTF16(const TBytes& b) {
  UnicodeString s(b.size() / 2, u'\0');
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<Char>(b[2 * i] | (b[2 * i + 1] << 8));
  return s;
}

TZvHBDDriver* SavingDriver() {
  if (TZvHBDDriver* d = TZvMultiCashDriver::SEPAExportingDriver()) return d;
  return ZvHBDDriver();
}

// For UniCredit the user fields of a row override the creditor's name and
// address and its remittance text; the texts go into the settings for the
// writer and out again once the file is written.
void ApplyUniCreditOverrides(TZvHBDPaymentOrder& AOrder, TZvParameters& ASettings, const Doc& AXML,
                             std::vector<UnicodeString>& added) {
  auto* driver = TZvMultiCashDriver::SEPAExportingDriver();
  if (!driver) return;
  const TZvHBDBank bank = driver->Bank();
  if (bank != hbbUniCredit_CZ && bank != hbbUniCredit_SK) return;
  Doc rows = AXML->Clone();
  rows->OpenRoot();
  rows->OpenElement(u"Rows");
  const int n = rows->GetElementCount();
  for (int i = 0; i < n; ++i) {
    Doc r = rows->Clone();
    if (!r->OpenElement(i) || r->GetElementType() == xeText) continue;
    Doc c = r->Clone();
    if (!c->OpenElement(u"TargetCompany")) continue;
    const int32_t pos = r->ReadAsInteger(u"Position", 0);
    TZvHBDPaymentOrderRow* row = nullptr;
    for (int k = 0; k < AOrder.RowCount() && !row; ++k)
      if (AOrder.Rows(k).Position == pos) row = &AOrder.Rows(k);
    if (!row) throw Exception(u"HB MultiCash Unicredit SEPA export PP: cannott find PP row BO for export row.");
    bool found = false;
    const UnicodeString text = driver->GetUserFieldOverride(*row, mcufMsgForReceiver, u"", found);
    if (found) {
      const UnicodeString key = HBDKey::UstrdPrefix + IntToStr(pos);
      HBDSetParamStr(ASettings, key, text);
      added.push_back(key);
    }
    const std::pair<const char16_t*, int> fields[] = {
        {u"Name", mcufFirmName}, {u"Street", mcufFirmStreet}, {u"City", mcufFirmCity}, {u"Country", mcufFirmCountry}};
    for (auto& [name, id] : fields) {
      const UnicodeString old = c->ReadAsString(name, u"");
      bool over = false;
      const UnicodeString v = driver->GetUserFieldOverride(*row, id, old, over);
      if (over) c->WriteAsString(name, v);
    }
  }
}
}  // namespace

// ---------------------------------------------------------------------------

TZvHBDSEPAOrderFormat CFxSEPADriverServices::GetSEPAOrderFormat(TZvHBDBank ABank) {
  if (CFxHBDBankCommon::IsBankForCountry(u"CH", ABank)) return hbsofPain9;
  if (In(ABank, {hbbUniCredit_CZ, hbbUniCredit_SK, hbbHSBC_CZ})) return hbsofPain2;
  return hbsofPain3;
}

UnicodeString CFxSEPADriverServices::NormalizeText(const UnicodeString& AText, bool ARemoveDiacritics) {
  UnicodeString s = ReplaceAll(AText, u"ß", u"ss");
  s = ReplaceAll(s, u"&", CFxLocalization::Kind() == CFxLocalization::lkSwitzer ? u"+" : u"a");
  s = CFxString::RemoveXmlBannedChars(s);
  return OptionalRemoveDiacritics(s, ARemoveDiacritics);
}

UnicodeString CFxSEPADriverServices::OptionalRemoveDiacritics(const UnicodeString& AText, bool ARemoveDiacritics) {
  return ARemoveDiacritics ? ZRLEncoding::RemoveDiacritics(AText) : AText;
}

UnicodeString CFxSEPADriverServices::CountryOrLocal(const UnicodeString& ACountry, bool ASubstitute,
                                                    const UnicodeString& ALocal) {
  return ASubstitute && IsBlank(ACountry) ? ALocal : ACountry;
}

bool CFxSEPADriverServices::IsForeignPayment(TZvPaymentOrderType APaymentType, const UnicodeString& ATargetCountry,
                                             const UnicodeString& ALocalCountry) {
  if (APaymentType == potForeign) return true;
  if (APaymentType == potLocal) return false;
  return ATargetCountry != ALocalCountry;
}

bool CFxSEPADriverServices::IsPaymentTitle(const UnicodeString& ACode) {
  static const int kTitles[] = {
      110, 112, 120, 122, 130, 132, 135, 190, 195, 198, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221,
      222, 223, 224, 226, 233, 235, 239, 260, 262, 265, 270, 272, 275, 280, 282, 285, 295, 310, 311, 312, 315, 318,
      320, 325, 326, 327, 328, 330, 332, 335, 340, 345, 346, 347, 348, 352, 355, 360, 361, 365, 368, 369, 370, 372,
      375, 376, 378, 380, 382, 384, 385, 386, 387, 388, 390, 392, 395, 397, 410, 412, 510, 520, 530, 532, 535, 538,
      540, 550, 610, 612, 615, 618, 620, 622, 625, 628, 630, 632, 635, 640, 650, 652, 653, 710, 712, 715, 718, 720,
      722, 725, 735, 740, 742, 745, 748, 750, 752, 755, 760, 762, 770, 790, 810, 812, 815, 818, 820, 822, 825, 835,
      840, 842, 845, 848, 850, 852, 855, 862, 890, 910, 920, 922, 925, 930, 932, 935, 938, 940, 942, 950, 952, 970,
      999};
  const UnicodeString c = Trim(ACode);
  if (c.size() != 3) return false;
  for (Char ch : c)
    if (ch < u'0' || ch > u'9') return false;
  const int v = (c[0] - u'0') * 100 + (c[1] - u'0') * 10 + (c[2] - u'0');
  for (int t : kTitles)
    if (t == v) return true;
  return false;
}

UnicodeString CFxSEPADriverServices::CutText(const UnicodeString& AText, int AMax) {
  if (AMax <= 0 || static_cast<int>(AText.size()) <= AMax) return AText;
  size_t n = static_cast<size_t>(AMax);
  if (n > 0 && AText[n - 1] >= 0xD800 && AText[n - 1] <= 0xDBFF) --n;
  return TrimRight(AText.substr(0, n));
}

UnicodeString CFxSEPADriverServices::ExportFolder(TZvParameters& AParams) {
  const UnicodeString general = HBDParamStr(AParams, HBDKey::ExportPath, u"");
  const UnicodeString folder = Trim(HBDParamStr(AParams, HBDKey::SEPAExportPath, general));
  // Ended with the module's folder delimiter so that the name can follow.
  if (folder.empty() || folder.back() == PathDelim) return folder;
  return folder + PathDelim;
}

UnicodeString CFxSEPADriverServices::MakeFileName(TZvParameters& AParams, const UnicodeString& ASequenceText) {
  const UnicodeString ext =
      Trim(HBDParamStr(AParams, HBDKey::SEPAExportFileExt, HBDParamStr(AParams, HBDKey::OutExtesion, u"")));
  return FormatDateTime(u"yymmdd", Date()) + ZvPadL(Trim(ASequenceText), 3, u'0') + u"." + ext;
}

namespace {
// The encoding settings of a SEPA file: the SEPA check is on for this file
// only and never reaches the settings, so domestic and foreign files
// written later keep their own encoding.
TZvHBDEncodingSettings SEPAEncodingSettings(TZvParameters& AParams) {
  TZvHBDEncodingSettings s = CFxHBDEncoding::SettingsOf(&AParams);
  s.SEPACheckEncoding = true;
  return s;
}
}  // namespace

UnicodeString CFxSEPADriverServices::EncodingNameFor(TZvParameters& AParams) {
  const TZvHBDEncoding e = CFxHBDEncoding::PaymentOrderEncoding(SEPAEncodingSettings(AParams));
  UnicodeString name = CFxHBDEncoding::EncodingName(e);
  if (name.compare(0, 3, u"hbd") == 0) name.erase(0, 3);
  return ReplaceAll(name, u"_", u"-");
}

bool CFxSEPADriverServices::SaveOrderFile(const UnicodeString& AFileName, UnicodeString& AText,
                                          TZvParameters& AParams) {
  TZvHBDDriver* driver = SavingDriver();
  if (!driver) throw Exception(u"Není k dispozici ovladač pro zápis souboru.");
  if (!driver->ConfirmOverwrite(AFileName)) return false;
  AText = ReplaceAll(AText, u"UTF-16LE", EncodingNameFor(AParams));
  const TBytes bytes = CFxHBDEncoding::PaymentOrderConvertCharSet(UnicodeToBytes(AText), SEPAEncodingSettings(AParams));
  driver->WriteBytesToFile(AFileName, bytes);
  // A rename the system refused has been reported by the driver already.
  struct stat st{};
  return ::stat(StringToUTF8(AFileName).c_str(), &st) == 0 && static_cast<size_t>(st.st_size) == bytes.size();
}

void CFxSEPADriverServices::RunAfterExport(TZvParameters& AParams, const UnicodeString& AFolder,
                                           const UnicodeString& AFileName) {
  const UnicodeString command = HBDParamStr(AParams, HBDKey::RunAfterExport, u"");
  if (!IsBlank(command)) ZvRunCommand(command, AFolder, AFileName);
}

bool CFxSEPADriverServices::SendPaymentOrder(const IRef<IZvXMLDOMDocument>& AXMLDoc, TZvParameters& AParams,
                                             TZvParameters& AExtraParams, bool ASilent, int32_t ASequenceNr,
                                             UnicodeString& AResultString) {
  // The Swiss schemas have a writer of their own, not part of this build.
  return SendPaymentOrderCZSK(AXMLDoc, AParams, AExtraParams, ASilent, ASequenceNr, AResultString);
}

bool CFxSEPADriverServices::SendPaymentOrderCZSK(const IRef<IZvXMLDOMDocument>& AXMLDoc, TZvParameters& AParams,
                                                 TZvParameters& AExtraParams, bool ASilent, int32_t ASequenceNr,
                                                 UnicodeString& AResultString) {
  const bool visual = HBDParamStr(AExtraParams, u"RunVisual", u"") == u"A";
  AResultString.clear();
  // Without a dialog service the sequence number is taken as given.
  const UnicodeString sequence = ZvPadL(IntToStr(ASequenceNr), 3, u' ');

  TWriter w(AParams);
  w.ReadSettings();
  Doc x = AXMLDoc->Clone();
  x->OpenRoot();
  w.ReadHeader(x);
  const UnicodeString folder = ExportFolder(AParams);
  const UnicodeString fileName = MakeFileName(AParams, sequence);
  const UnicodeString fullName = folder + fileName;

  std::vector<TRow> rows;
  int count = 0;
  double sum = 0;
  {
    Doc list = x->Clone();
    list->OpenElement(u"Rows");
    const int n = list->GetElementCount();
    for (int i = 0; i < n; ++i) {
      Doc r = list->Clone();
      if (!r->OpenElement(i) || r->GetElementType() == xeText) continue;
      TRow row = ReadRow(r, w);
      if (!Qualifies(row, w)) continue;
      ++count;
      sum += row.Amount;
      rows.push_back(std::move(row));
    }
  }

  const UnicodeString ns = w.V2 ? u"urn:iso:std:iso:20022:tech:xsd:pain.001.001.02"
                                : u"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03";
  w.Out = ZvCreateXMLDOMDocument();
  w.Out->CreateEmpty(u"Document", ns);
  w.Out->OpenRoot();
  w.Out->SetAttributeValue(u"xmlns", ns);
  w.Out->SetAttributeValue(u"xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
  w.Out->SetAttributeValue(u"xsi:schemaLocation", ns + u" " + (w.V2 ? u"pain.001.001.02.xsd" : u"pain.001.001.03.xsd"));
  w.Open(w.V2 ? u"pain.001.001.02" : u"CstmrCdtTrfInitn");
  w.GroupHeader(count, sum);
  const bool allInOne = w.AllInOne();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!allInOne || i == 0) {
      w.Open(u"PmtInf");
      PaymentInfoHeader(w, rows[i], allInOne ? count : 1, allInOne ? sum : rows[i].Amount);
    }
    Transaction(w, rows[i]);
    if (!allInOne || i + 1 == rows.size()) w.Close();
  }

  try {
    TBytes bytes;
    w.Out->SaveToBytes(bytes, 1200);
    UnicodeString text = FromUTF16(bytes);
    text = ReplaceAll(ReplaceAll(text, u"\uFEFF", u""), u"\uFFFE", u"");
    if (!SaveOrderFile(fullName, text, AParams)) {
      AResultString = Format(u"Soubor '%s'\r\nnelze vytvořit.", {fullName});
      if (visual && !ASilent) HBDShowMessage(u"SEPA XML", AResultString, 2);
      return false;
    }
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    AResultString = Format(u"Soubor '%s'\r\nnelze vytvořit.", {fullName}) + u" " + ExceptionMessage(e);
    // A silent caller shows the text itself.
    if (!visual)
      HBDSetParamStr(AParams, HBDKey::Result_State, u"N");
    else if (!ASilent)
      HBDShowMessage(u"SEPA XML", AResultString, 2);
    return false;
  }
  AResultString = Format(u"Soubor příkazu %s byl úspěšně vytvořen.", {fullName});
  if (!ASilent) {
    if (visual)
      HBDShowMessage(u"SEPA XML", AResultString, 1);
    else
      ZvAddStringToErrParam(&AParams, AResultString);
  }
  RunAfterExport(AParams, folder, fileName);
  return true;
}

bool CFxSEPADriverServices::DriverSend(TZvHBDPaymentOrder& AOrder, TZvParameters& ASettings, TZvParameters& AExtra,
                                       int32_t ASequence, UnicodeString& AResult) {
  const Doc& xml = AOrder.XML();
  if (!xml) throw Exception(u"Platební příkaz nemá dokument.");
  std::vector<UnicodeString> added;
  // The per-row texts belong to this export only: a later order must not
  // find them.
  struct TCleanup {
    TZvParameters& P;
    std::vector<UnicodeString>& Keys;
    ~TCleanup() {
      for (const UnicodeString& k : Keys)
        while (P.DeleteByName(k)) {
        }
    }
  } cleanup{ASettings, added};
  ApplyUniCreditOverrides(AOrder, ASettings, xml, added);
  return SendPaymentOrder(xml, ASettings, AExtra, true, ASequence, AResult);
}

void uSEPADriverServices_Initialize() { TZvMultiCashDriver::SetSEPAWriter(&CFxSEPADriverServices::DriverSend); }

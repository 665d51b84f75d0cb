#include "uSEPADriverServices.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "DateUtils.h"
#include "Threading.h"
#include "iLocalization.h"
#include "iZRLEncodings.h"
#include "iZRLFileUtils.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uBusFunc.h"
#include "uCoreFunc.h"
#include "uHBDBanks.h"
#include "uHBDDriver.h"
#include "uHBDEncoding.h"
#include "uHBDFiles.h"
#include "uHBDFunc.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMixFunc.h"
#include "uMixFuncHBD.h"
#include "uMultiCashDriver.h"
#include "uParams.h"
#include "uXML.h"

namespace {
using Doc = IRef<IZvXMLDOMDocument>;
using TName = TZvSEPAOrderText::TName;

bool BankIn(TZvHBDBank b, std::initializer_list<TZvHBDBank> set) {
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

// The first p in s at or after from. A longer p is looked for a window at
// a time (Horspool; the skips keyed by the low byte of a character, the
// smallest where characters share one): a whole file is searched so.
size_t FindText(StringView s, StringView p, size_t from) {
  const size_t m = p.size();
  if (m < 4) return s.find(p, from);
  if (from > s.size() || s.size() - from < m) return StringView::npos;
  std::array<size_t, 256> skip;
  skip.fill(m);
  for (size_t i = 0; i + 1 < m; ++i) skip[p[i] & 0xFF] = m - 1 - i;
  const Char last = p[m - 1];
  for (size_t i = from + m - 1; i < s.size(); i += skip[s[i] & 0xFF])
    if (s[i] == last && s.substr(i + 1 - m, m) == p) return i + 1 - m;
  return StringView::npos;
}

// Whether every character is printable ASCII (blank to tilde).
bool IsPrintableASCII(StringView s) {
  for (Char c : s)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// Whether every character is a Latin one (below U+0250) that the host's
// documents may hold (CFxString::HasXmlBannedChars finds none), in one
// look: most descriptions with marks, which then lose them one for one.
bool IsCleanLatin(StringView s) {
  for (Char c : s) {
    // Printable ASCII and the letters with marks first, as most are.
    if (static_cast<unsigned>(c - 0x20) < 0x60) continue;
    if (c >= 0xA0) {
      if (c >= 0x250) return false;
      continue;
    }
    if (c < 0x20 ? c != u'\n' && c != u'\r' : c == 0x81 || c == 0x83 || c == 0x88 || c == 0x90 || c == 0x98)
      return false;
  }
  return true;
}

// Every from in s replaced by to, left to right; s itself when there is
// nothing to replace (no copy).
UnicodeString ReplaceAll(UnicodeString s, StringView from, StringView to) {
  if (from.empty()) return s;
  size_t pos = FindText(s, from, 0);
  if (pos == UnicodeString::npos) return s;
  UnicodeString r;
  r.reserve(to.size() > from.size() ? s.size() + 4 * (to.size() - from.size()) : s.size());
  size_t last = 0;
  do {
    r.append(s, last, pos - last);
    r.append(to);
    last = pos + from.size();
    pos = FindText(s, from, last);
  } while (pos != UnicodeString::npos);
  r.append(s, last, UnicodeString::npos);
  return r;
}

// The pain.001 code types: two capital letters (country) and three
// (currency). A text that is not one cannot go into the file.
bool IsCode(const UnicodeString& s, size_t n) {
  if (s.size() != n) return false;
  for (Char c : s)
    if (c < u'A' || c > u'Z') return false;
  return true;
}

// What the schemas require of a row's own data, checked before anything
// is written: a file that no bank's schema accepts must not be answered as
// a success. The text of the first fault, empty when the row can go.
bool IsISODate(const UnicodeString& AYYYYMMDD) {
  if (AYYYYMMDD.size() < 8) return false;
  for (size_t i = 0; i < 8; ++i)
    if (AYYYYMMDD[i] < u'0' || AYYYYMMDD[i] > u'9') return false;
  // The digits are checked: their value is that of StrToInt.
  auto num = [&](size_t from, size_t n) {
    unsigned v = 0;
    for (size_t i = from; i < from + n; ++i) v = v * 10 + static_cast<unsigned>(AYYYYMMDD[i] - u'0');
    return static_cast<Word>(v);
  };
  TDateTime d;
  return ZRLString::IsBlank(StringView(AYYYYMMDD).substr(8)) && num(0, 4) >= 1 &&
         TryEncodeDate(num(0, 4), num(4, 2), num(6, 2), d);
}

// IBAN2007Identifier: country, check digits, up to 30 letters or digits.
bool IsIBANPattern(const UnicodeString& s) {
  if (s.size() < 5 || s.size() > 34) return false;
  for (size_t i = 0; i < 2; ++i)
    if (s[i] < u'A' || s[i] > u'Z') return false;
  for (size_t i = 2; i < s.size(); ++i) {
    const Char c = s[i];
    const bool digit = c >= u'0' && c <= u'9';
    if (i < 4 ? !digit : !(digit || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
  }
  return true;
}

// The bank a setting names, none for a value no bank has: cut to a byte,
// 291 wrote the file by the rules of Tatra banka (35), which the rest of
// the send, reading no bank, never followed.
TZvHBDBank KnownBank(int32_t AOrdinal) {
  return CFxHBDBanks::IsValid(AOrdinal) ? static_cast<TZvHBDBank>(AOrdinal) : hbbNone;
}

struct TRowFacts {
  int32_t Position = 0;
  const UnicodeString &DueDate, &Currency;
  double Amount = 0;
  const UnicodeString* Name = nullptr;  // set where the schema requires the creditor's name
  const UnicodeString* IBAN = nullptr;  // set where the row's account goes as an IBAN
  const UnicodeString* BIC = nullptr;   // set where the creditor's agent goes as a BIC
  bool BICFI = false;                   // the BIC as version 9 takes it
  bool DueDatePassed = false;           // the date is that of a row that passed
};

UnicodeString RowFault(const TRowFacts& ARow) {
  // The row's number only where a fault is told.
  const auto row = [&ARow] { return IntToStr(ARow.Position); };
  if (!ARow.DueDatePassed && !IsISODate(ARow.DueDate)) return Format(u"Na řádku %s není vyplněno platné datum splatnosti.", {row()});
  // The amount as every other order file holds it: 15 digits, never less
  // than zero (InstdAmt has a minimum of 0).
  if (!std::isfinite(ARow.Amount) || ARow.Amount < 0 || ARow.Amount >= 1e13 ||
      std::nearbyint(ARow.Amount * 100.0) > 999999999999999.0)
    return Format(u"Částka na řádku %s je mimo rozsah, který soubor příkazu pojme (0 až 9999999999999.99).", {row()});
  if (!IsCode(ARow.Currency, 3) && !IsCode(UpperCase(ARow.Currency), 3))
    return Format(u"Na řádku %s není platný kód měny %s.", {row(), ARow.Currency});
  if (ARow.Name && ZRLString::IsBlank(*ARow.Name)) return Format(u"Na řádku %s není vyplněn název příjemce.", {row()});
  if (ARow.IBAN && ZRLString::IsBlank(*ARow.IBAN)) return Format(u"Na řádku %s není vyplněn IBAN příjemce.", {row()});
  if (ARow.IBAN && !IsIBANPattern(*ARow.IBAN))
    return Format(u"Na řádku %s není platný IBAN příjemce %s.", {row(), *ARow.IBAN});
  if (ARow.BIC && !HBDIsBICPattern(Trim(*ARow.BIC), ARow.BICFI))
    return Format(u"Na řádku %s není platný kód SWIFT (BIC) banky příjemce %s.", {row(), Trim(*ARow.BIC)});
  return UnicodeString();
}

// UniCredit Bank (CZ) takes the symbols in places of their own (VS/ ten
// digits, KS/ four, SS/ ten): a longer symbol would be cut to another one,
// which the payee could not match to the payment.
UnicodeString SymbolPlacesFault(int32_t APosition, StringView AVS, StringView ASS, StringView AKS) {
  const struct {
    StringView symbol;
    THBDSymbol kind;
    int length;
  } symbols[] = {{AVS, THBDSymbol::Variable, 10}, {ASS, THBDSymbol::Specific, 10}, {AKS, THBDSymbol::Constant, 4}};
  for (const auto& s : symbols)
    if (s.symbol.size() > size_t(s.length)) return HBDSymbolTooLong(APosition, s.kind, UnicodeString(s.symbol), s.length);
  return UnicodeString();
}

// The same of the order's own account.
UnicodeString OwnAccountFault(const UnicodeString* AIBAN, const UnicodeString& ABIC, bool ABICFI) {
  if (AIBAN && !IsIBANPattern(*AIBAN)) return Format(u"Vlastní účet %s není platný IBAN.", {*AIBAN});
  if (!ZRLString::IsBlank(ABIC) && !HBDIsBICPattern(Trim(ABIC), ABICFI))
    return Format(u"Kód SWIFT (BIC) vlastního účtu %s není platný.", {Trim(ABIC)});
  return UnicodeString();
}

// Reports the refused order (a box in visible mode, else the settings'
// error text) and aborts the send: no file of the order is written.
[[noreturn]] void RefuseOrder(TZvParameters& AParams, bool AVisual, const UnicodeString& AText) {
  const UnicodeString text = AText + u"\r\nPlatební příkaz nelze vyexportovat.";
  if (AVisual) {
    HBDShowMessage(u"SEPA XML", text, 0);
  } else {
    ZvAddStringToErrParam(&AParams, text);
    HBDSetParamStr(AParams, HBDKey::Result_State, HBDResultFailed);
  }
  throw EAbort(u"Operation aborted");
}

struct TRow;

// Equal texts, told by their bytes at once (a dozen times a row: in line).
[[gnu::always_inline]] inline bool SameTextBytes(const UnicodeString& a, const UnicodeString& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Char)) == 0;
}

// Everything one send reads once: settings and the order's header.
struct TOrderFacts {
  explicit TOrderFacts(TZvParameters& AParams) : P(AParams) {}

  TZvParameters& P;
  TZvHBDBank B = hbbNone;
  TZvHBDSEPAMode Mode = hbsmSEPAOnly;
  bool V2 = false;
  bool RemoveDiacritics = true, SubstCountries = false;

  UnicodeString CompanyName, LocalCountry, Street, City, PostCode;
  UnicodeString BankCountry, OwnIBAN, OwnSwift, OwnCurrency, HSBCAccount;
  bool UseRowsDueDates = false;
  // The debtor's address, the same in every payment block (when it has one).
  bool HasOwnAddress = false;
  // An address as it is written: the country code the schema takes (only
  // two-letter codes; version 2 needs one always) and the street either
  // split into its parts (KB) or as it is.
  struct TAddress {
    UnicodeString Ctry, Street, City, Post;
    TZvOfficialAddressParts Parts;
  };
  TAddress OwnAddress;
};

// The settings and the order's header, and the text they are written into.
struct TOrderWriter : TOrderFacts {
  TZvSEPAOrderText& Out;

  TOrderWriter(TZvParameters& AParams, TZvSEPAOrderText& AOut) : TOrderFacts(AParams), Out(AOut) {}
  // The same order's facts, written into another text.
  TOrderWriter(const TOrderFacts& AFacts, TZvSEPAOrderText& AOut) : TOrderFacts(AFacts), Out(AOut) {}

  // Parts of a payment block that depend on the order and a key only, as
  // written for that key: the debtor's (no key), the payment type (the
  // service level) and the method with the block's count of rows (the
  // count).
  using TRepeated = std::optional<std::pair<UnicodeString, TBytes>>;
  TRepeated Debtor, PaymentType, Method, Regulatory;
  // The part of a payment block from its service level to its charges
  // (the level, the due date, the debtor, the charges) as last written, and
  // the key it was written for: the level, the charges and the date, each
  // after its length. Blocks one after another mostly share it whole.
  struct TBlockMiddle {
    std::array<Char, 64> Key{};
    size_t KeySize = 0;
    bool Valid = false;
    TBytes Bytes;
  } Middle;
  template <class F>
  void RepeatedMiddle(std::initializer_list<StringView> AKey, F&& AWrite) {
    std::array<Char, 64> key;
    size_t n = 0;
    for (const StringView k : AKey) {
      // A key that does not fit is never kept: the part is written.
      if (n + 1 + k.size() > key.size()) {
        AWrite();
        Middle.Valid = false;
        return;
      }
      key[n++] = static_cast<Char>(k.size());
      n = static_cast<size_t>(std::copy(k.begin(), k.end(), key.begin() + n) - key.begin());
    }
    if (Middle.Valid && Middle.KeySize == n && std::equal(key.begin(), key.begin() + n, Middle.Key.begin())) {
      Out.PutBytes(Middle.Bytes);
      return;
    }
    const size_t mark = Out.Mark();
    AWrite();
    Middle.Valid = Out.BytesSince(mark, Middle.Bytes);
    Middle.Key = key;
    Middle.KeySize = n;
  }
  // Room for a row's texts made anew for every row (its payment's
  // identification, its remittance text), kept from row to row; whether
  // the identification of the row being written is the row's symbols after
  // RowIdPrefix.
  UnicodeString RowId, RowRemittance;
  bool RowIdMade = false;
  StringView RowIdPrefix;
  // AWrite's part, written once for AKey and then copied (where the text
  // keeps its bytes; elsewhere written every time).
  template <class F>
  void Repeated(TRepeated& APart, StringView AKey, F&& AWrite) {
    if (APart && APart->first.size() == AKey.size() &&
        std::equal(AKey.begin(), AKey.end(), APart->first.begin())) {
      Out.PutBytes(APart->second);
      return;
    }
    const size_t mark = Out.Mark();
    AWrite();
    TBytes bytes;
    if (Out.BytesSince(mark, bytes)) APart.emplace(UnicodeString(AKey), std::move(bytes));
  }
  // The last creditor's address given to RowAddress (its inputs) and
  // written.
  std::optional<TAddress> FLastKey;
  TAddress FLast;
  // The creditor's part of a transaction (its agent, name, address and
  // account) as last written, and a row it was written for; nullptr where
  // the text keeps no bytes.
  const TRow* CreditorRow = nullptr;
  TBytes CreditorBytes;

  UnicodeString C(const UnicodeString& s) const { return CFxSEPADriverServices::NormalizeText(s, RemoveDiacritics); }

  // --- output helpers: the element last opened is the one being filled
  void Open(const TName& name) { Out.Open(name); }
  void Close() { Out.Close(); }
  void Text(const TName& name, StringView text, int max = 0) { Out.Text(name, text, max); }
  void OptText(const TName& name, StringView text, int max) { Out.OptText(name, text, max); }

  void ReadSettings() {
    const int32_t used = HBDParamInt(P, HBDKey::UsedBank, 0);
    B = KnownBank(HBDParamInt(P, HBDKey::Bank, used));
    Mode = static_cast<TZvHBDSEPAMode>(HBDParamInt(P, HBDKey::SEPAOrderMode, hbsmSEPAOnly));
    // Without a choice of its own a bank gets its default version, as the
    // settings dialog would have set it.
    // A format outside the three names no version: the file would go in
    // one the host never chose.
    V2 = HBDParamChoice(P, HBDKey::SEPAOrderFormat, CFxSEPADriverServices::GetSEPAOrderFormat(B), hbsofPain2,
                        hbsofPain9) == hbsofPain2;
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
        if (OwnIBAN.empty()) OwnIBAN = ZvIsIBAN(account) ? NoBlanks(account) : ZvConvertToIBAN(account, UpperCase(BankCountry));
        OwnSwift = Trim(b->ReadAsString(u"SwiftCode", u""));
        OwnCurrency = Trim(b->ReadAsString(u"CurrencyCode", u""));
        if (B == hbbHSBC_CZ) {
          HSBCAccount = NoBlanks(account);
          if (HSBCAccount.empty()) HSBCAccount = NoBlanks(HBDParamStr(P, HBDKey::ShortAccountName, u""));
        }
      }
    }
    UseRowsDueDates = x->ReadAsBoolean(u"UseRowsDueDates", false);
    HasOwnAddress = HasAddress(LocalCountry, Street, City);
    if (HasOwnAddress) OwnAddress = AddressOf(LocalCountry, Street, City, PostCode);
  }

  bool AllInOne() const {
    return BankIn(B, {hbbUniCredit_CZ, hbbBNPParibas_CZ, hbbTatra_SK, hbbVUB_SK}) && !UseRowsDueDates;
  }

  // --- addresses
  TAddress AddressOf(const UnicodeString& country, const UnicodeString& street, const UnicodeString& city,
                     const UnicodeString& post) const {
    TAddress a;
    a.Ctry = UpperCase(Trim(country));
    if (!IsCode(a.Ctry, 2)) a.Ctry = V2 ? (IsCode(LocalCountry, 2) ? LocalCountry : CFxLocalization::Code()) : u"";
    if (B == hbbKB_CZ) {
      a.Parts = ZvOfficialAddressParts(street, city);
    } else {
      a.Street = street;
      a.City = city;
    }
    a.Post = post;
    return a;
  }
  // The same of a row's creditor; the last one is kept for the next row,
  // as an order pays one creditor on many rows (the street's parts are
  // dear to find).
  const TAddress& RowAddress(const UnicodeString& country, const UnicodeString& street, const UnicodeString& city,
                             const UnicodeString& post) {
    if (!FLastKey || FLastKey->Ctry != country || FLastKey->Street != street || FLastKey->City != city ||
        FLastKey->Post != post) {
      FLast = AddressOf(country, street, city, post);
      FLastKey = TAddress{country, street, city, post, {}};
    }
    return FLast;
  }
  void Address(const TAddress& a) {
    Open(u"PstlAdr");
    if (B == hbbKB_CZ) {
      OptText(u"StrtNm", a.Parts.Street, sepaMaxAdrLine);
      OptText(u"BldgNb", a.Parts.House, sepaMaxShort);
      OptText(u"PstCd", a.Post, sepaMaxShort);
      OptText(u"TwnNm", a.Parts.Town, sepaMaxTown);
      if (!a.Ctry.empty()) Text(u"Ctry", a.Ctry);
    } else {
      if (!V2 && !a.Ctry.empty()) Text(u"Ctry", a.Ctry);
      OptText(u"AdrLine", a.Street, sepaMaxAdrLine);
      OptText(u"AdrLine", a.City, sepaMaxAdrLine);
      if (V2) Text(u"Ctry", a.Ctry);
    }
    Close();
  }

  bool HasAddress(const UnicodeString& country, const UnicodeString& street, const UnicodeString& city) const {
    return !ZRLString::IsBlank(country + street + city);
  }

  void InitiatingPartyId() {
    if (BankIn(B, {hbbUniCredit_CZ, hbbVUB_SK})) return;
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
      Open(B == hbbCreditSuisse_CH ? TName(u"OrgId") : TName(u"PrvtId"));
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

  void GroupHeader(int count, const UnicodeString& sum) {
    Open(u"GrpHdr");
    Text(u"MsgId", CFxSEPADriverServices::NewIdentifier());
    const TDateTime now = Now();
    Text(u"CreDtTm", FormatDateTime(u"yyyy-mm-dd", now) + u"T" + FormatDateTime(u"hh:nn:ss", now));
    Text(u"NbOfTxs", IntToStr(count));
    Text(u"CtrlSum", sum);
    if (V2) Text(u"Grpg", u"MIXD");
    Open(u"InitgPty");
    OptText(u"Nm", CompanyName, sepaMaxName);
    if (HasOwnAddress && !BankIn(B, {hbbCS_CZ, hbbSlSp_SK, hbbCreditSuisse_CH})) Address(OwnAddress);
    InitiatingPartyId();
    Close();
    Close();
  }
};

// What Trim keeps, without a copy.
StringView TrimmedText(StringView AText) {
  size_t b = 0, e = AText.size();
  while (b < e && AText[b] <= u' ') ++b;
  while (e > b && AText[e - 1] <= u' ') --e;
  return AText.substr(b, e - b);
}

// A text of a row as the order's row, or the row before, holds it (both
// stay in place while the row lives), or one of its own where the row
// changes it: most rows copy the same account, BIC and date, and each copy
// of more than seven characters would be a block of the heap. A text of its
// own lives apart: ten thousand rows of five texts each would otherwise
// carry five empty strings each, a megabyte of fresh pages.
class TRowText {
 public:
  const UnicodeString& Text() const { return *fAt; }
  void Refer(const UnicodeString& AText) {
    fAt = &AText;
    fOwn.reset();
  }
  void Take(UnicodeString AText) {
    fOwn = std::make_unique<UnicodeString>(std::move(AText));
    fAt = fOwn.get();
  }

 private:
  inline static const UnicodeString kNone;
  const UnicodeString* fAt = &kNone;
  std::unique_ptr<UnicodeString> fOwn;
};

// One row of the order as the writer sees it.
struct TRow {
  int32_t Position = 0;
  int32_t OrderRow = 0;  // the row's index in the order
  // The order row's own texts, which outlive the row here: its bank's
  // country, its symbols trimmed, its description.
  const UnicodeString* TargetCountryAt = nullptr;
  const UnicodeString& TargetCountry() const { return *TargetCountryAt; }
  StringView VS, SS, KS;
  const UnicodeString* Description = nullptr;
  TRowText Currency, BankName, Account, Swift, DueDate;
  // The creditor's name and address: its own, or those of an earlier row
  // of the same part (which stays in place) paying the same creditor; none
  // where the row names none. Most rows pay the creditor of the row before:
  // only the first of them holds the texts.
  struct TCreditor {
    UnicodeString Name, Street, City, Country, PostCode;
  };
  std::unique_ptr<TCreditor> OwnCreditor;
  const TRow* CreditorHolder = nullptr;
  const TCreditor& Creditor() const {
    static const TCreditor none;
    const TRow& r = CreditorHolder ? *CreditorHolder : *this;
    return r.OwnCreditor ? *r.OwnCreditor : none;
  }
  double Amount = 0;
  TZvPaymentOrderType PaymentType = potAutomatic;
  bool SEPA = false;
  TZvHBDRowType Type = hbdRtLocal, TypeEU = hbdRtLocal;
};

// Into row, made just now where it stays. APrev: the row read before, from
// the order's row ASource, or nullptr. A creditor paid in several rows one
// after another is made clean once (its account, names and address), and
// the kind of a row like the one before is known without the country lists.
void ReadRow(TRow& row, const TZvHBDPaymentOrderRow& r, const TOrderWriter& w, const TRow* APrev,
             const TZvHBDPaymentOrderRow* ASource) {
  row.Position = r.Position;
  // Without its own element the target bank lies in the row's country, as
  // the order objects the driver routes by read it.
  row.TargetCountryAt = &r.TargetBankAccount.BankCountryCode;
  if (const StringView c = TrimmedText(r.CurrencyCode); c.empty())
    row.Currency.Take(u"EUR");
  else if (c.size() == r.CurrencyCode.size())
    row.Currency.Refer(r.CurrencyCode);
  else
    row.Currency.Take(UnicodeString(c));
  row.PaymentType = r.PaymentType;
  row.SEPA = r.IsSEPAPayment;
  if (APrev && SameTextBytes(ASource->TargetBankAccount.BankAccount, r.TargetBankAccount.BankAccount) &&
      SameTextBytes(APrev->TargetCountry(), row.TargetCountry())) {
    row.Account.Refer(APrev->Account.Text());
  } else {
    UnicodeString account = NoBlanks(r.TargetBankAccount.BankAccount);
    // A national number without its number or bank code stays as it is,
    // for the IBAN check to refuse it: made an IBAN of, it would name the
    // account 0 or the bank 0000, with check digits that pass.
    // The country as the IBAN writes it: its letters in small ones would
    // count as zeros in the check digits and give no IBAN at all. Where
    // no IBAN can be made (a row without a country, or of one no IBAN
    // knows) the account stays as the host wrote it, for the check to
    // refuse it by that text, not by digits nobody wrote.
    if (!ZvIsIBAN(account) && (ZvHasIBANForm(account) || ZvNationalAccountIsComplete(account))) {
      UnicodeString iban = ZvConvertToIBAN(account, UpperCase(row.TargetCountry()));
      if (ZvIsIBAN(iban) || ZvHasIBANForm(account)) account = std::move(iban);
    }
    if (SameTextBytes(account, r.TargetBankAccount.BankAccount))
      row.Account.Refer(r.TargetBankAccount.BankAccount);
    else
      row.Account.Take(std::move(account));
  }
  if (APrev && SameTextBytes(ASource->TargetBankAccount.Name, r.TargetBankAccount.Name))
    row.BankName.Refer(APrev->BankName.Text());
  else
    row.BankName.Take(Trim(w.C(r.TargetBankAccount.Name)));
  if (const UnicodeString& swift = r.TargetBankAccount.SwiftCode; TrimmedText(swift).size() == swift.size())
    row.Swift.Refer(swift);
  else
    row.Swift.Take(Trim(swift));
  // A date with blanks around it is that date, as the MultiCash files
  // read it.
  if (const StringView due = TrimmedText(r.DueDateText); due.size() == r.DueDateText.size() && due.size() >= 8) {
    row.DueDate.Refer(r.DueDateText);
  } else {
    UnicodeString date(due);
    if (date.size() < 8) date.resize(8, u' ');
    row.DueDate.Take(std::move(date));
  }
  row.Amount = r.Amount;
  row.VS = TrimmedText(r.VarSymbol);
  row.SS = TrimmedText(r.SpecSymbol);
  row.KS = TrimmedText(r.ConstSymbolCode);
  row.Description = &r.Description;
  if (r.HasTargetCompany) {
    const TZvHBDAddress &a = r.TargetCompanyAddress, *b = APrev ? &ASource->TargetCompanyAddress : nullptr;
    if (b && ASource->HasTargetCompany && SameTextBytes(ASource->TargetCompanyName, r.TargetCompanyName) &&
        SameTextBytes(b->Street, a.Street) && SameTextBytes(b->City, a.City) &&
        SameTextBytes(b->Country, a.Country) && SameTextBytes(b->PostCode, a.PostCode)) {
      row.CreditorHolder = APrev->CreditorHolder ? APrev->CreditorHolder : APrev;
    } else {
      row.OwnCreditor = std::make_unique<TRow::TCreditor>();
      TRow::TCreditor& c = *row.OwnCreditor;
      c.Name = Trim(w.C(r.TargetCompanyName));
      c.Street = Trim(w.C(a.Street));
      c.City = Trim(w.C(a.City));
      c.Country = Trim(w.C(a.Country));
      c.PostCode = NoBlanks(a.PostCode);
    }
  }
  if (APrev && APrev->PaymentType == row.PaymentType && APrev->SEPA == row.SEPA &&
      SameTextBytes(APrev->TargetCountry(), row.TargetCountry()) &&
      SameTextBytes(APrev->Currency.Text(), row.Currency.Text())) {
    row.Type = APrev->Type;
    row.TypeEU = APrev->TypeEU;
  } else {
    row.Type = CFxHBDFunctions::DetermineRowType(row.PaymentType, row.SEPA, row.TargetCountry(), w.LocalCountry,
                                                 row.Currency.Text(), w.Mode);
    row.TypeEU = w.Mode == hbsmSEPAForEU ? row.Type
                                          : CFxHBDFunctions::DetermineRowType(row.PaymentType, row.SEPA,
                                                                              row.TargetCountry(), w.LocalCountry,
                                                                              row.Currency.Text(), hbsmSEPAForEU);
  }
}

bool Qualifies(const TRow& row, const TOrderWriter& w) {
  return row.Type == hbdRtSEPA ||
         (row.Type == hbdRtForeign && w.Mode == hbsmSEPAForAllForeign && w.B == hbbKB_CZ);
}

size_t VSKSize(StringView p, const TRow& row) { return p.size() + 8 + row.VS.size() + row.SS.size() + row.KS.size(); }

// The row's symbols as the references write them, after AText: sized once,
// its seven pieces copied in (twice a row, for its identification and its
// remittance text).
void AppendVSK(UnicodeString& AText, StringView p, const TRow& row) {
  const size_t at = AText.size();
  AText.resize(at + VSKSize(p, row));
  Char* out = AText.data() + at;
  for (const StringView piece : {p, StringView(u"VS"), StringView(row.VS), StringView(u"/SS"), StringView(row.SS),
                                 StringView(u"/KS"), StringView(row.KS)})
    out = std::copy(piece.begin(), piece.end(), out);
}

UnicodeString VSK(StringView p, const TRow& row) {
  UnicodeString s;
  s.reserve(VSKSize(p, row));
  AppendVSK(s, p, row);
  return s;
}

// A payment block's part from its payment type to its charges.
void PaymentInfoMiddle(TOrderWriter& w, StringView level, StringView ADue, StringView ACharges) {
  const TZvHBDBank B = w.B;
  // The same for every block of a service level.
  w.Repeated(w.PaymentType, level, [&] {
    w.Open(u"PmtTpInf");
    w.Text(u"InstrPrty", u"NORM");
    w.Open(u"SvcLvl");
    // The older version's code list holds only SEPA, SDVA and PRPT; other
    // levels travel as proprietary codes there.
    w.Text(w.V2 && level != u"SEPA" ? TName(u"Prtry") : TName(u"Cd"), level);
    w.Close();
    if (!w.V2 && B != hbbING_CZ) {
      w.Open(u"CtgyPurp");
      w.Text(u"Cd", u"OTHR");
      w.Close();
    }
    w.Close();
  });
  w.Text(u"ReqdExctnDt", ADue);

  // The debtor, its account and its agent are the order's own, the same in
  // every payment block: written once, then copied.
  w.Repeated(w.Debtor, StringView(), [&] {
    w.Open(u"Dbtr");
    w.OptText(u"Nm", w.CompanyName, sepaMaxName);
    if (w.HasOwnAddress) w.Address(w.OwnAddress);
    if (!BankIn(B, {hbbTatra_SK, hbbVUB_SK})) {
      w.Open(u"Id");
      w.Open(u"OrgId");
      w.Open(w.V2 ? TName(u"PrtryId") : TName(u"Othr"));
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
      w.Open(w.V2 ? TName(u"PrtryAcct") : TName(u"Othr"));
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
    if (!ZRLString::IsBlank(w.OwnSwift)) {
      w.Text(u"BIC", w.OwnSwift);
    } else if (w.V2) {
      w.Open(u"PrtryId");
      w.Text(u"Id", u"Other");
      w.Close();
    } else {
      w.Open(u"Othr");
      w.Text(u"Id", BankIn(B, {hbbCS_CZ, hbbSlSp_SK}) ? u"NOTPROVIDED" : u"Other");
      w.Close();
    }
    w.Close();
    w.Close();
  });
  w.Text(u"ChrgBr", ACharges);
}

// ASum: the block's control sum as written.
void PaymentInfoHeader(TOrderWriter& w, const TRow& row, int count, const UnicodeString& ASum, StringView AId) {
  const TZvHBDBank B = w.B;
  w.Text(u"PmtInfId", AId);
  // The same for every block of as many rows (one, mostly).
  UnicodeString many;
  const StringView n = count == 1 ? StringView(u"1") : StringView(many = IntToStr(count));
  w.Repeated(w.Method, n, [&] {
    w.Text(u"PmtMtd", u"TRF");
    if (!w.V2) {
      w.Text(u"BtchBookg", BankIn(B, {hbbCSOB_CZ, hbbING_CZ, hbbCSOB_SK}) ? u"false" : u"true");
      w.Text(u"NbOfTxs", n);
    }
  });
  if (!w.V2) w.Text(u"CtrlSum", ASum);
  StringView level = u"SEPA";
  if (BankIn(B, {hbbCiti_CZ, hbbCiti_SK}))
    level = row.TypeEU == hbdRtLocal ? u"NURG" : row.TypeEU == hbdRtForeign ? u"URGP" : u"SEPA";
  else if (B == hbbUniCredit_CZ && row.TypeEU == hbdRtForeign)
    level = u"NURG";
  const UnicodeString& d = row.DueDate.Text();
  const Char date[] = {d[0], d[1], d[2], d[3], u'-', d[4], d[5], u'-', d[6], d[7]};
  const StringView charges = B == hbbUniCredit_CZ && row.TypeEU == hbdRtForeign ? u"SHAR" : u"SLEV";
  const StringView due(date, std::size(date));
  // The service level, the date, the debtor and the charges: the same in
  // most blocks one after another, written once and then copied.
  w.RepeatedMiddle({level, charges, due}, [&] { PaymentInfoMiddle(w, level, due, charges); });
}

// Into w.RowRemittance, which it returns.
const UnicodeString& RemittanceText(TOrderWriter& w, const TRow& row) {
  const TZvHBDBank B = w.B;
  UnicodeString& u = w.RowRemittance;
  if (BankIn(B, {hbbUniCredit_CZ, hbbUniCredit_SK})) {
    u = HBDParamStr(w.P, HBDKey::UstrdRowPrefix + IntToStr(row.OrderRow), u"");
    if (!ZRLString::IsBlank(u)) return u;
  }
  // The description without what XML cannot hold, without diacritics where
  // so set, trimmed: copied only where one of them changes it.
  StringView D = *row.Description;
  UnicodeString clean, plain;
  // Most descriptions are printable ASCII, which neither step changes. Latin
  // letters (below U+0250) lose their marks one for one as they are copied
  // in: never into a blank, so the trimming may go first.
  bool latin = false;
  if (!IsPrintableASCII(D)) {
    if (w.RemoveDiacritics && IsCleanLatin(D)) {
      latin = true;
    } else {
      if (CFxString::HasXmlBannedChars(D)) D = clean = CFxString::RemoveXmlBannedChars(D);
      if (w.RemoveDiacritics) {
        latin = ZRLEncoding::IsLatin(D);
        if (!latin) D = plain = ZRLEncoding::RemoveDiacritics(D);
      }
    }
  }
  D = TrimmedText(D);
  const auto description = [&] {
    if (latin)
      ZRLEncoding::AppendLatinWithoutDiacritics(u, D);
    else
      u.append(D);
  };
  u.clear();
  if (B == hbbCreditSuisse_CH) {
    u.reserve(D.size() + 1 + row.VS.size());
    description();
    u.append(u"/").append(row.VS);
    return u;
  }
  const bool bare = D.empty() && BankIn(B, {hbbCS_CZ, hbbGECB_CZ, hbbCSOB_SK, hbbHSBC_CZ});
  const StringView p = bare ? u"" : u"/";
  u.reserve(D.size() + 1 + VSKSize(p, row));
  if (!D.empty()) {
    description();
    u.append(u" ");
  }
  // The symbols as the identification wrote them, after this prefix.
  if (w.RowIdMade)
    u.append(p).append(StringView(w.RowId).substr(w.RowIdPrefix.size()));
  else
    AppendVSK(u, p, row);
  if (B == hbbOTP_SK) u = ReplaceAll(u, u"/", u"-");
  return u;
}

// The creditor's part of a transaction: its agent, name, address and
// account.
void Creditor(TOrderWriter& w, const TRow& row) {
  const TZvHBDBank B = w.B;
  const bool citiLocal = BankIn(B, {hbbCiti_CZ, hbbCiti_SK}) && row.TypeEU == hbdRtLocal;
  if (B != hbbBNPParibas_CZ && !(B == hbbKB_CZ && ZRLString::IsBlank(row.Swift.Text()))) {
    UnicodeString code;
    const UnicodeString& K =
        citiLocal ? (code = ZvGetBankAccountPart(row.Account.Text(), bapBankCode)) : row.Swift.Text();
    w.Open(u"CdtrAgt");
    w.Open(u"FinInstnId");
    if (!ZRLString::IsBlank(K)) {
      w.Text(u"BIC", TrimmedText(K));
      // The older version takes one identification of the agent only.
      if (B == hbbUniCredit_CZ && !w.V2) w.OptText(u"Nm", row.BankName.Text(), sepaMaxName);
    } else if (w.V2) {
      w.Open(u"PrtryId");
      w.Text(u"Id", u"Other");
      w.Close();
    } else if (!BankIn(B, {hbbCS_CZ, hbbSlSp_SK, hbbCreditSuisse_CH})) {
      w.Open(u"Othr");
      w.Text(u"Id", B == hbbTatra_SK ? u"NOTPROVIDED" : u"Other");
      w.Close();
    }
    w.Close();
    w.Close();
  }

  const TRow::TCreditor& c = row.Creditor();
  w.Open(u"Cdtr");
  w.OptText(u"Nm", c.Name, sepaMaxName);
  if (w.HasAddress(c.Country, c.Street, c.City))
    w.Address(w.RowAddress(CFxSEPADriverServices::CountryOrLocal(c.Country, w.SubstCountries, w.LocalCountry),
                          c.Street, c.City, c.PostCode));
  w.Close();

  w.Open(u"CdtrAcct");
  w.Open(u"Id");
  if (citiLocal) {
    UnicodeString acc = ZvGetBankAccountPart(row.Account.Text(), bapPrefixAndNumber);
    size_t z = 0;
    while (z < acc.size() && acc[z] == u'0') ++z;
    w.Open(w.V2 ? TName(u"PrtryAcct") : TName(u"Othr"));
    w.Text(u"Id", acc.substr(z), 34);
    w.Close();
  } else {
    w.Text(u"IBAN", row.Account.Text());
  }
  w.Close();
  w.Close();
}

// Whether two rows give the same creditor's part: the row's texts and kind
// Creditor reads.
bool SameCreditor(const TRow& a, const TRow& b) {
  const TRow::TCreditor &x = a.Creditor(), &y = b.Creditor();
  return a.TypeEU == b.TypeEU && SameTextBytes(a.Swift.Text(), b.Swift.Text()) &&
         SameTextBytes(a.Account.Text(), b.Account.Text()) &&
         SameTextBytes(a.BankName.Text(), b.BankName.Text()) &&
         (&x == &y || (SameTextBytes(x.Name, y.Name) && SameTextBytes(x.Country, y.Country) &&
                       SameTextBytes(x.Street, y.Street) && SameTextBytes(x.City, y.City) &&
                       SameTextBytes(x.PostCode, y.PostCode)));
}

// AAmount: the row's amount as written.
void Transaction(TOrderWriter& w, const TRow& row, const UnicodeString& AAmount) {
  const TZvHBDBank B = w.B;
  w.Open(u"CdtTrfTxInf");
  w.Open(u"PmtId");
  w.RowIdMade = false;
  if (B == hbbUniCredit_CZ) {
    const UnicodeString t = u"VS/" + ZvPadL(row.VS, 10, u'0') + u"KS/" + ZvPadL(row.KS, 4, u'0') + u"SS/" +
                            ZvPadL(row.SS, 10, u'0');
    w.Text(u"InstrId", t, sepaMaxId);
    w.Text(u"EndToEndId", t, sepaMaxId);
  } else if (B == hbbCreditSuisse_CH) {
    w.Text(u"InstrId", row.VS.empty() ? StringView(u"NOTPROVIDED") : row.VS, sepaMaxId);
    w.Text(u"EndToEndId", row.VS.empty() ? StringView(u"NOTPROVIDED") : row.VS, sepaMaxId);
  } else {
    const bool p1Empty = BankIn(B, {hbbCS_CZ, hbbGECB_CZ, hbbKB_CZ, hbbRaiff_CZ, hbbCSOB_SK, hbbTatra_SK, hbbVUB_SK});
    const bool p2Empty = BankIn(B, {hbbCS_CZ, hbbGECB_CZ, hbbKB_CZ, hbbCSOB_SK, hbbHSBC_CZ});
    UnicodeString& id = w.RowId;
    id.clear();
    w.RowIdPrefix = p2Empty ? u"" : u"/";
    AppendVSK(id, w.RowIdPrefix, row);
    w.RowIdMade = true;
    // Two calls, not a conditional: its arms' types differ, and the
    // conditional would copy the reused text into a new one for every row.
    if (B != hbbBNPParibas_CZ) {
      if (p1Empty == p2Empty)
        w.Text(u"InstrId", id, sepaMaxId);
      else
        w.Text(u"InstrId", VSK(p1Empty ? u"" : u"/", row), sepaMaxId);
    }
    w.Text(u"EndToEndId", id, sepaMaxId);
  }
  w.Close();

  w.Open(u"Amt");
  // A code of capitals, as most rows give it, is its own upper case.
  if (IsCode(row.Currency.Text(), 3))
    w.Out.TextWithAttribute(u"InstdAmt", u"Ccy", row.Currency.Text(), AAmount);
  else
    w.Out.TextWithAttribute(u"InstdAmt", u"Ccy", UpperCase(row.Currency.Text()), AAmount);
  w.Close();

  // An order pays one creditor on many rows one after another: its part
  // is written once and then copied while the rows name the same.
  if (w.CreditorRow && SameCreditor(*w.CreditorRow, row)) {
    w.Out.PutBytes(w.CreditorBytes);
  } else {
    const size_t mark = w.Out.Mark();
    Creditor(w, row);
    w.CreditorRow = w.Out.BytesSince(mark, w.CreditorBytes) ? &row : nullptr;
  }

  if (!w.V2 && !BankIn(B, {hbbCS_CZ, hbbCSOB_CZ, hbbSlSp_SK, hbbCSOB_SK})) {
    // The same for every row of a code.
    const StringView code = !row.KS.empty() && CFxSEPADriverServices::IsPaymentTitle(UnicodeString(row.KS))
                                ? row.KS
                            : row.Amount <= 50000 ? StringView(u"000")
                                                  : StringView(u"120");
    w.Repeated(w.Regulatory, code, [&] {
      w.Open(u"RgltryRptg");
      w.Open(u"Dtls");
      w.Text(u"Cd", code);
      w.Close();
      w.Close();
    });
  }

  w.Open(u"RmtInf");
  w.Text(u"Ustrd", RemittanceText(w, row), sepaMaxUstrd);
  w.Close();
  w.Close();
}

// Room for so many rows: fresh memory filled row by row at once, so its
// pages are asked for in one call (large ones where a part is large).
void ReserveRows(std::vector<TRow>& ARows, size_t ACount) {
  ARows.reserve(ACount);
  const size_t bytes = ARows.capacity() * sizeof(TRow);
  if (bytes < (size_t(256) << 10)) return;
  AdviseLargePages(reinterpret_cast<uint8_t*>(ARows.data()), bytes);
  PrefaultPages(reinterpret_cast<uint8_t*>(ARows.data()), bytes);
}

// The rows [AFrom, ATo) of the order that go into the file, appended to
// ARows; the text of the first row refused stops the reading.
UnicodeString ReadRows(const TZvHBDPaymentOrder& AOrder, const TOrderWriter& w, size_t AFrom, size_t ATo,
                       std::vector<TRow>& ARows) {
  const TZvHBDPaymentOrderRow* last = nullptr;  // the order's row ARows.back() was read from
  bool lastIBANChecked = false, lastBICChecked = false;  // and what of it was checked
  for (size_t i = AFrom; i < ATo; ++i) {
    const TZvHBDPaymentOrderRow& source = AOrder.Rows(static_cast<int>(i));
    const TRow* const prev = last ? &ARows.back() : nullptr;
    // Made where it stays (a row may hold the creditor's texts of the rows
    // after it: the rows never move), and let go again where it does not go.
    ZRL_ASSERT(ARows.size() < ARows.capacity());
    TRow& row = ARows.emplace_back();
    row.OrderRow = static_cast<int32_t>(i);
    try {
      ReadRow(row, source, w, prev, last);
    } catch (...) {
      ARows.pop_back();
      throw;
    }
    if (!Qualifies(row, w)) {
      ARows.pop_back();
      continue;
    }
    // Citi's local rows name the bank by its code where the BIC would go.
    const bool citiLocal = BankIn(w.B, {hbbCiti_CZ, hbbCiti_SK}) && row.TypeEU == hbdRtLocal;
    const bool agentBIC = !citiLocal && w.B != hbbBNPParibas_CZ && !ZRLString::IsBlank(row.Swift.Text());
    // An account, BIC or due date the row before passed with passes again.
    const bool ibanPassed =
        prev && !citiLocal && lastIBANChecked && SameTextBytes(row.Account.Text(), prev->Account.Text());
    const bool bicPassed = prev && agentBIC && lastBICChecked && SameTextBytes(row.Swift.Text(), prev->Swift.Text());
    const bool datePassed = prev && SameTextBytes(row.DueDate.Text(), prev->DueDate.Text());
    UnicodeString fault = RowFault({row.Position, row.DueDate.Text(), row.Currency.Text(), row.Amount, nullptr,
                                    citiLocal || ibanPassed ? nullptr : &row.Account.Text(),
                                    agentBIC && !bicPassed ? &row.Swift.Text() : nullptr, false, datePassed});
    if (fault.empty() && w.B == hbbUniCredit_CZ) fault = SymbolPlacesFault(row.Position, row.VS, row.SS, row.KS);
    if (!fault.empty()) {
      ARows.pop_back();
      return fault;
    }
    last = &source;
    lastIBANChecked = !citiLocal;
    lastBICChecked = agentBIC;
  }
  return UnicodeString();
}

// Where the blocks of rows a large order's work is cut into for threads
// begin, and the order's end; none where it is not cut. The first blocks
// are small and grow, two of each size from an eighth of a block on, so
// that the file's writing starts soon on the first rows while the later
// blocks are still being made.
std::vector<size_t> BlockStarts(size_t ARows) {
  const size_t block = CFxSEPADriverServices::RowBlock();
  std::vector<size_t> starts;
  if (ARows <= block || HBDOrderThreads(2) < 2) return starts;
  size_t size = std::max<size_t>(block / 8, 1);
  for (size_t at = 0; at < ARows; at += std::min(size, ARows - at)) {
    starts.push_back(at);
    if (starts.size() % 2 == 0) size = std::min(block, size * 2);
  }
  starts.push_back(ARows);
  return starts;
}

// The rows that go into the file, in parts that follow each other.
using TRowParts = std::vector<std::vector<TRow>>;

// The same over the whole order, a block of its rows a part, read on
// several threads; false where the rows are to be read in one pass: a
// small order, or one where a row is refused or raises (the one pass then
// reports it as it always has).
bool ReadRowsInBlocks(const TZvHBDPaymentOrder& AOrder, const TOrderWriter& w, TRowParts& AParts) {
  const std::vector<size_t> starts = BlockStarts(static_cast<size_t>(AOrder.RowCount()));
  if (starts.empty()) return false;
  const size_t blocks = starts.size() - 1;
  AParts.clear();
  AParts.resize(blocks);
  std::atomic<bool> clean{true};
  ForEachBlock(blocks, std::min(blocks, HBDOrderThreads(8)), [&](size_t b) {
    if (!clean.load(std::memory_order_relaxed)) return;
    try {
      ReserveRows(AParts[b], starts[b + 1] - starts[b]);
      if (!ReadRows(AOrder, w, starts[b], starts[b + 1], AParts[b]).empty()) clean = false;
    } catch (...) {
      clean = false;
    }
  });
  return clean;
}

// A part's rows: with AOwnBlocks each in a payment block of its own (AIds:
// the blocks' identifiers from AFirst on, or none for new ones), else into
// the one open.
void WriteRows(TOrderWriter& w, const std::vector<TRow>& ARows, bool AOwnBlocks, const std::vector<UnicodeString>& AIds,
               size_t AFirst) {
  for (size_t i = 0; i < ARows.size(); ++i) {
    // A block of one row has the row's amount for its control sum.
    const UnicodeString amount = CFxSEPADriverServices::AmountText(ARows[i].Amount);
    if (AOwnBlocks) {
      w.Open(u"PmtInf");
      // Without a source every block's identifier is a new GUID, packed
      // here rather than into a text of its own.
      Char id[26];
      if (AIds.empty()) ZRLGuid::Pack(ZRLGuid::CreateNew(), id);
      PaymentInfoHeader(w, ARows[i], 1, amount, AIds.empty() ? StringView(id, 26) : StringView(AIds[AFirst + i]));
    }
    Transaction(w, ARows[i], amount);
    if (AOwnBlocks) w.Close();
    w.Out.Drain();
  }
}

// The parts written on several threads, each into a text of its own in the
// file's encoding, and then put into w's text in order as pieces of it; a
// part is let go once written. Meanwhile the file named AFileName is
// written ahead: each piece as soon as it and all before it are done, by
// whichever thread finished the last of them. False where nothing was put
// in: a single part, or where a part raised or its encoding failed (the
// rows are then to be written in one pass, which meets that as it always
// has, and nothing written ahead is kept).
bool WriteRowsInBlocks(TOrderWriter& w, TRowParts& AParts, bool AOwnBlocks, const std::vector<UnicodeString>& AIds,
                       const UnicodeString& AFileName) {
  const size_t blocks = AParts.size();
  if (blocks < 2) return false;
  std::vector<size_t> first(blocks, 0);
  for (size_t b = 1; b < blocks; ++b) first[b] = first[b - 1] + AParts[b - 1].size();
  // Made here: the encoding is chosen from the settings, which only this
  // thread reads.
  std::vector<std::unique_ptr<TZvSEPAOrderText>> texts;
  texts.reserve(blocks);
  for (size_t b = 0; b < blocks; ++b)
    texts.push_back(std::make_unique<TZvSEPAOrderText>(w.P, TZvSEPAOrderText::TFragment{}));
  w.Out.BeginFileAhead(AFileName);
  THBDFileAhead* ahead = w.Out.FileAhead();
  std::vector<TBytes> bytes(blocks);
  std::atomic<bool> clean{true};
  // Which parts are done, how many of them are in the file, and whether a
  // thread is writing them there.
  std::mutex m;
  std::condition_variable allMade;
  std::vector<char> done(blocks, 0);
  size_t written = 0, made = 0;
  bool writing = false;
  // A block in the file ahead is that file's alone, and its room is made
  // into the next block on: a dozen megabytes of blocks touch the memory of
  // the few that are being made and written at a time, not fresh memory
  // each (whose every page the system makes and clears while the other
  // threads wait on it). Where the file ahead could not be begun the
  // blocks stay, to be published from.
  const bool reuse = ahead != nullptr;
  std::vector<TBytes> rooms;
  // The work after the parts: their rows let go, once every part is made
  // (a row may point at the texts of a row of an earlier part), by the
  // threads the file's writing leaves idle, while it goes on. Ten thousand
  // rows of a dozen texts each are a good part of the send's time on one.
  ForEachBlock(2 * blocks, std::min(blocks, HBDOrderThreads(8)), [&](size_t k) {
    if (k >= blocks) {
      std::unique_lock<std::mutex> lock(m);
      allMade.wait(lock, [&] { return made == blocks; });
      lock.unlock();
      // Where a part failed the rows are written again in one pass.
      if (clean.load(std::memory_order_relaxed)) std::vector<TRow>().swap(AParts[k - blocks]);
      return;
    }
    const size_t b = k;
    if (clean.load(std::memory_order_relaxed)) {
      try {
        if (reuse) {
          TBytes room;
          {
            std::lock_guard<std::mutex> lock(m);
            if (!rooms.empty()) {
              room = std::move(rooms.back());
              rooms.pop_back();
            }
          }
          texts[b]->AdoptRoom(std::move(room));
        }
        texts[b]->Reserve(AParts[b].size() * 1536);
        TOrderWriter bw(w, *texts[b]);
        WriteRows(bw, AParts[b], AOwnBlocks, AIds, first[b]);
        if (!texts[b]->FinishFragment(bytes[b], reuse)) clean = false;
      } catch (...) {
        clean = false;
      }
    }
    texts[b].reset();
    std::unique_lock<std::mutex> lock(m);
    if (++made == blocks) allMade.notify_all();
    if (!ahead) return;
    done[b] = 1;
    if (writing) return;
    writing = true;
    // The blocks made meanwhile go to the file together.
    while (written < blocks && done[written] && clean.load(std::memory_order_relaxed)) {
      const size_t from = written;
      size_t to = from + 1;
      while (to < blocks && done[to]) ++to;
      lock.unlock();
      ahead->AppendAllOnly(std::span<const TBytes>(bytes.data() + from, to - from));
      lock.lock();
      // Where the file ahead failed the blocks are lost all the same: the
      // publishing reports why.
      for (size_t i = from; i < to; ++i) {
        rooms.push_back(std::move(bytes[i]));
        bytes[i] = TBytes();
      }
      written = to;
    }
    writing = false;
  });
  // The rooms left go on another thread where they can.
  if (!rooms.empty() && HBDCanLetGoLater()) {
    try {
      HBDLetGoLater([r = std::make_shared<std::vector<TBytes>>(std::move(rooms))] {});
    } catch (const std::bad_alloc&) {
    }
  }
  if (!clean) {
    w.Out.DropFileAhead();
    return false;
  }
  for (TBytes& b : bytes) w.Out.AddPiece(std::move(b));
  return true;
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
  // The order's rows are its document's rows, one for one.
  int orderRow = -1;
  std::unordered_map<int32_t, int> first;
  for (int i = 0; i < n; ++i) {
    Doc r = rows->Clone();
    if (!r->OpenElement(i) || r->GetElementType() == xeText) continue;
    ++orderRow;
    Doc c = r->Clone();
    if (!c->OpenElement(u"TargetCompany")) continue;
    const int32_t pos = r->ReadAsInteger(u"Position", 0);
    // The first row of that position, found through an index of them made
    // once (a search of all rows for each would take the square of them).
    if (first.empty())
      for (int k = AOrder.RowCount() - 1; k >= 0; --k) first[AOrder.Rows(k).Position] = k;
    const auto at = first.find(pos);
    TZvHBDPaymentOrderRow* row = at == first.end() ? nullptr : &AOrder.Rows(at->second);
    if (!row) throw Exception(u"HB MultiCash Unicredit SEPA export PP: cannott find PP row BO for export row.");
    // The texts are the row's own: rows that share a position (or name
    // none) each pay their own creditor, not the first one's.
    TZvHBDPaymentOrderRow& target = AOrder.Rows(orderRow);
    bool found = false;
    if (row == &target) {
      // The Swiss writer takes the text by the position, of its first row.
      const UnicodeString text = driver->GetUserFieldOverride(*row, mcufMsgForReceiver, u"", found);
      if (found) {
        const UnicodeString key = HBDKey::UstrdPrefix + IntToStr(pos);
        HBDSetParamStr(ASettings, key, text);
        added.push_back(key);
      }
    }
    const UnicodeString own = driver->GetUserFieldOverride(target, mcufMsgForReceiver, u"", found);
    if (found) {
      const UnicodeString key = HBDKey::UstrdRowPrefix + IntToStr(orderRow);
      HBDSetParamStr(ASettings, key, own);
      added.push_back(key);
    }
    // The document keeps the texts for the Swiss writer, the row the same
    // texts for this one.
    const std::tuple<const char16_t*, int, UnicodeString*> fields[] = {
        {u"Name", mcufFirmName, &target.TargetCompanyName},
        {u"Street", mcufFirmStreet, &target.TargetCompanyAddress.Street},
        {u"City", mcufFirmCity, &target.TargetCompanyAddress.City},
        {u"Country", mcufFirmCountry, &target.TargetCompanyAddress.Country}};
    for (auto& [name, id, text] : fields) {
      const UnicodeString old = c->ReadAsString(name, u"");
      bool over = false;
      const UnicodeString v = driver->GetUserFieldOverride(target, id, old, over);
      if (over) {
        c->WriteAsString(name, v);
        *text = c->ReadAsString(name, u"");
      }
    }
  }
}
}  // namespace

// ---------------------------------------------------------------------------

namespace {
std::function<UnicodeString()>& IdentifierSource() {
  static std::function<UnicodeString()> source;
  return source;
}

// About 150 kB of text a block. The file ahead takes the blocks one after
// another, on one thread at a time (the system writes a file so), and the
// blocks made last wait for it: small ones keep that wait short, and are
// still far more than a kept thread's hand-over costs.
constexpr size_t kDefaultRowBlock = 128;
std::atomic<size_t> gRowBlock{kDefaultRowBlock};
// A large file written in one pass goes out in steps of so many bytes, a
// step's room staying in the processor's caches.
constexpr size_t kDrainBytes = size_t(256) << 10;
std::atomic<size_t> gDrainBytes{0};  // 0: kDrainBytes for a large file
}  // namespace

size_t CFxSEPADriverServices::RowBlock() { return gRowBlock.load(std::memory_order_relaxed); }
void CFxSEPADriverServices::SetRowBlock(size_t ARows) { gRowBlock = ARows == 0 ? kDefaultRowBlock : ARows; }
void CFxSEPADriverServices::SetDrainBytes(size_t ABytes) { gDrainBytes = ABytes; }

UnicodeString CFxSEPADriverServices::NewIdentifier() {
  const auto& source = IdentifierSource();
  return source ? source() : ZRLGuid::CreateNewPacked();
}

bool CFxSEPADriverServices::HasIdentifierSource() { return static_cast<bool>(IdentifierSource()); }

void CFxSEPADriverServices::SetIdentifierSource(std::function<UnicodeString()> ASource) {
  IdentifierSource() = std::move(ASource);
}

TZvHBDSEPAOrderFormat CFxSEPADriverServices::GetSEPAOrderFormat(TZvHBDBank ABank) {
  if (CFxHBDBankCommon::IsBankForCountry(u"CH", ABank)) return hbsofPain9;
  if (BankIn(ABank, {hbbUniCredit_CZ, hbbUniCredit_SK, hbbHSBC_CZ})) return hbsofPain2;
  return hbsofPain3;
}

UnicodeString CFxSEPADriverServices::NormalizeText(const UnicodeString& AText, bool ARemoveDiacritics) {
  // Most texts are printable ASCII without "&": nothing to change.
  if (std::all_of(AText.begin(), AText.end(), [](Char c) { return c >= 0x20 && c < 0x7F && c != u'&'; }))
    return AText;
  // One pass for both replacements: neither brings a character the other,
  // or the removal of what XML cannot hold, would change.
  const Char ampersand = CFxLocalization::Kind() == CFxLocalization::lkSwitzer ? u'+' : u'a';
  UnicodeString s;
  s.reserve(AText.size() + 4);
  for (Char c : AText) {
    if (c == u'ß')
      s.append(u"ss");
    else
      s.push_back(c == u'&' ? ampersand : c);
  }
  if (CFxString::HasXmlBannedChars(s)) s = CFxString::RemoveXmlBannedChars(s);
  return OptionalRemoveDiacritics(s, ARemoveDiacritics);
}

UnicodeString CFxSEPADriverServices::OptionalRemoveDiacritics(const UnicodeString& AText, bool ARemoveDiacritics) {
  return ARemoveDiacritics ? ZRLEncoding::RemoveDiacritics(AText) : AText;
}

UnicodeString CFxSEPADriverServices::CountryOrLocal(const UnicodeString& ACountry, bool ASubstitute,
                                                    const UnicodeString& ALocal) {
  return ASubstitute && ZRLString::IsBlank(ACountry) ? ALocal : ACountry;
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

namespace {
// Whole hundredths (above 0) as the general conversion writes their value.
UnicodeString HundredthsText(long long h) {
  Char buf[24];
  Char* const end = buf + std::size(buf);
  Char* p = end;
  if (const int cents = static_cast<int>(h % 100); cents != 0) {
    if (cents % 10) *--p = static_cast<Char>(u'0' + cents % 10);
    *--p = static_cast<Char>(u'0' + cents / 10);
    *--p = u'.';
  }
  long long whole = h / 100;
  do {
    *--p = static_cast<Char>(u'0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  return UnicodeString(p, static_cast<size_t>(end - p));
}

// The amount's hundredths where the amount is a whole number of them that
// AmountText writes without the general conversion.
std::optional<long long> WholeHundredths(double AValue) {
  if (!(AValue > 0 && AValue < 1e13)) return std::nullopt;
  const long long h = static_cast<long long>(std::nearbyint(AValue * 100.0));
  if (static_cast<double>(h) / 100.0 != AValue) return std::nullopt;
  return h;
}
}  // namespace

// The double nearest to h/100 (h below 10^15) rounds to h/100 at the
// fifteen significant digits the general conversion keeps, and in this range
// it writes no exponent: the integer part, and the hundredths without a
// trailing zero.
UnicodeString CFxSEPADriverServices::AmountText(double AValue) {
  const std::optional<long long> h = WholeHundredths(AValue);
  return h ? HundredthsText(*h) : ZvFloatToIBStr(AValue);
}

void CFxSEPADriverServices::TControlSum::Add(double AAmount) {
  FValue += AAmount;
  const std::optional<long long> h = WholeHundredths(AAmount);
  if (!h || FHundredths > std::numeric_limits<long long>::max() - *h)
    FWhole = false;
  else
    FHundredths += *h;
}

UnicodeString CFxSEPADriverServices::TControlSum::Text() const {
  return FWhole && FHundredths > 0 ? HundredthsText(FHundredths) : ZvFloatToIBStr(FValue);
}

UnicodeString CFxSEPADriverServices::ExportFolder(TZvParameters& AParams, TZvParameters* AExtra) {
  const UnicodeString general = HBDParamStr(AParams, HBDKey::ExportPath, u"");
  UnicodeString folder = Trim(HBDParamStr(AParams, HBDKey::SEPAExportPath, general));
  // Without a folder of the settings the file goes where the host sends
  // the order's other files, never into whatever folder the process is in.
  if (folder.empty() && AExtra) {
    folder = Trim(HBDParamStr(*AExtra, HBDKey::ExportPath, u""));
    if (folder.empty()) folder = Trim(TZvHBDDriver::ExtractFolder(HBDParamStr(*AExtra, HBDKey::ExportFile, u"")));
  }
  // Ended with the module's folder delimiter so that the name can follow.
  if (folder.empty() || folder.back() == PathDelim) return folder;
  return folder + PathDelim;
}

UnicodeString CFxSEPADriverServices::MakeFileName(TZvParameters& AParams, const UnicodeString& ASequenceText) {
  const UnicodeString ext =
      Trim(HBDParamStr(AParams, HBDKey::SEPAExportFileExt, HBDParamStr(AParams, HBDKey::OutExtesion, u"")));
  // An empty extension is a name without one, not one ending in a dot.
  return FormatDateTime(u"yymmdd", Date()) + ZvPadL(Trim(ASequenceText), 3, u'0') + (ext.empty() ? u"" : u"." + ext);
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

bool CFxSEPADriverServices::SaveOrderFile(UnicodeString& AFileName, TZvSEPAOrderText& AOrder) {
  TZvHBDDriver* driver = SavingDriver();
  if (!driver) throw Exception(u"Není k dispozici ovladač pro zápis souboru.");
  bool finished = false, existed = false;
  for (;;) {
    // Only a file the user agreed to replace is replaced; one that appears
    // meanwhile is another run's and stays: a name the send chose free
    // gives way to the next free one.
    existed = CFxHBDUtil::FileExists(AFileName);
    if (existed)
      if (UnicodeString next = driver->NextFreeName(); !next.empty()) {
        AFileName = std::move(next);
        continue;
      }
    // A name that was free is not asked about: taken from now on, the
    // publishing refuses it.
    if (existed && !driver->ConfirmOverwrite(AFileName)) return false;
    if (!finished) AOrder.Finish();
    finished = true;
    // Written whole or not at all, and never over a file another run wrote
    // in the meantime (EZvHBDFileExists then).
    try {
      HBDPublishFile(AFileName, AOrder.Pieces(), existed, AOrder.FileAhead());
      break;
    } catch (const EZvHBDFileExists&) {
      UnicodeString next = driver->NextFreeName();
      if (next.empty()) throw;
      AFileName = std::move(next);
    }
  }
  AOrder.DropFileAhead();
  AOrder.LetPiecesGoLater();
  if (!existed) driver->FilePublished(AFileName);
  return true;
}

void CFxSEPADriverServices::RunAfterExport(TZvParameters& AParams, const UnicodeString& AFolder,
                                           const UnicodeString& AFileName) {
  const UnicodeString command = HBDParamStr(AParams, HBDKey::RunAfterExport, u"");
  if (ZRLString::IsBlank(command)) return;
  // In a send of several files the program sees the file once every file
  // of the order is written.
  auto run = [command, AFolder, AFileName] { ZvRunCommand(command, AFolder, AFileName); };
  if (TZvHBDDriver* driver = SavingDriver())
    driver->AfterAllWritten(run);
  else
    run();
}

namespace {
enum class TSaveOutcome { Saved, NotWritten, Failed };

// Whether any character is U+FEFF or above (rare: the whole text is
// scanned, four characters at a time). A character's low fifteen bits
// plus 0x0101 reach its top bit exactly from 0x7EFF on, with no carry into
// the next character.
bool HasCharFromFEFF(StringView s) {
  size_t i = 0;
  for (; i + 4 <= s.size(); i += 4) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, sizeof w);
    if (((w & 0x7FFF7FFF7FFF7FFFull) + 0x0101010101010101ull) & w & 0x8000800080008000ull) return true;
  }
  for (; i < s.size(); ++i)
    if (s[i] >= u'\uFEFF') return true;
  return false;
}

// Finishes the order's file and saves it. NotWritten: the save was refused
// or failed and the driver has said why; Failed: AFailure holds the
// failure's message.
TSaveOutcome SaveDocument(TZvSEPAOrderText& AOut, UnicodeString& AFullName, UnicodeString& AFailure) {
  try {
    return CFxSEPADriverServices::SaveOrderFile(AFullName, AOut) ? TSaveOutcome::Saved : TSaveOutcome::NotWritten;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    AFailure = HBDFailureText(e);
    return TSaveOutcome::Failed;
  }
}
}  // namespace

// ---------------------------------------------------------------------------
// The order's text

// A failure in choosing the encoding or in encoding waits for Finish: the
// save reports it once the user has agreed to write the file, and the
// writers go on without it.
TZvSEPAOrderText::TZvSEPAOrderText(TZvParameters& AParams) {
  Prepare(AParams);
  if (FUtf8)
    FUtf8->Declaration(u"1.0", u"UTF-8", TXMLStandAlone::Unspecified);
  else
    FWriter->Declaration(u"1.0", TXMLStandAlone::Unspecified);
}

TZvSEPAOrderText::TZvSEPAOrderText(TZvParameters& AParams, TFragment) { Prepare(AParams); }

TZvSEPAOrderText::~TZvSEPAOrderText() = default;

void TZvSEPAOrderText::Prepare(TZvParameters& AParams) {
  UnicodeString name;
  try {
    name = CFxSEPADriverServices::EncodingNameFor(AParams);
    const TZvHBDEncoding e = CFxHBDEncoding::PaymentOrderEncoding(SEPAEncodingSettings(AParams));
    if (e != hbdUTF_16) FEncoder = ZRLEncoding::NewEncoding(HBDEncodingCodePages[CFxHBDEncoding::FromOrdinal(e)]);
  } catch (...) {
    FFailure = std::current_exception();
    name = u"UTF-16LE";
  }
  // The name the declaration gives must be the one the direct writer
  // writes; any other spelling keeps the encoded road.
  if (!FFailure && FEncoder && FEncoder->GetCodePage() == 65001 && name == u"UTF-8") {
    FUtf8 = std::make_unique<TZRLXmlUtf8Writer>(true);
    return;
  }
  FWriter = std::make_unique<TZRLXmlStreamWriter>([this](StringView s) { Put(s); }, name);
}

size_t TZvSEPAOrderText::Mark() const { return FUtf8 ? FUtf8->Size() : 0; }

bool TZvSEPAOrderText::BytesSince(size_t AMark, TBytes& ABytes) const {
  if (!FUtf8 || AMark > FUtf8->Size()) return false;
  ABytes.assign(FUtf8->Data() + AMark, FUtf8->Data() + FUtf8->Size());
  return true;
}

void TZvSEPAOrderText::PutBytes(const TBytes& ABytes) {
  ZRL_ASSERT(FUtf8 != nullptr);
  FUtf8->Bytes(ABytes.data(), ABytes.size());
}

void TZvSEPAOrderText::Reserve(size_t ABytes) {
  if (FUtf8)
    FUtf8->Reserve(ABytes);
  else
    FBytes.reserve(ABytes);
}

// A piece ends between two nodes, never inside a surrogate pair, so the
// pieces encode as the whole text would; so does a piece cut where
// fragments go in, which is between two nodes too.
void TZvSEPAOrderText::Put(StringView AText) {
  const size_t from = FHanded;
  FHanded += AText.size();
  // A fragment's writer ends its text with the document's line break.
  if (FHanded > FEnd) AText = AText.substr(0, FEnd > from ? FEnd - from : 0);
  Encode(AText);
}

void TZvSEPAOrderText::Encode(StringView AText) {
  if (FFailure) return;
  UnicodeString kept;
  if (HasCharFromFEFF(AText)) {
    kept.assign(AText);
    std::erase_if(kept, [](Char c) { return c == u'\uFEFF' || c == u'\uFFFE'; });
    AText = kept;
  }
  if (AText.empty()) return;
  try {
    (FEncoder ? *FEncoder : TEncoding::Unicode()).AppendBytes(AText, FBytes);
  } catch (...) {
    FFailure = std::current_exception();
  }
}

// A name not made beforehand, or the text of another encoding.
void TZvSEPAOrderText::OpenOther(const TName& AName) {
  if (FUtf8)
    FUtf8->StartElement(AName.Text());
  else
    FWriter->StartElement(AName.Text());
  ++FDepth;
}

// Attribute values are stored as a document's attributes are: the special
// characters as references first, references already in the text kept.
void TZvSEPAOrderText::Attribute(StringView AName, StringView AValue) {
  // Most values (a currency code) have nothing to escape.
  UnicodeString escaped;
  if (std::any_of(AValue.begin(), AValue.end(),
                  [](Char c) { return c == u'"' || c == u'\'' || c == u'&' || c == u'<' || c == u'>'; })) {
    escaped = CFxXML::EscapeDelimiters(AValue);
    AValue = escaped;
  }
  if (FUtf8)
    FUtf8->Attribute(AName, AValue);
  else
    FWriter->Attribute(AName, AValue);
}

void TZvSEPAOrderText::TName::NotPlainASCII() {}

void TZvSEPAOrderText::CloseOther() {
  ZRL_ASSERT(FDepth > 0);
  if (FUtf8)
    FUtf8->EndElement();
  else
    FWriter->EndElement();
  --FDepth;
}

void TZvSEPAOrderText::TextOther(const TName& AName, StringView AText, int AMax) {
  // Cut only what is too long: a text that fits goes in without a copy.
  UnicodeString cut;
  if (AMax > 0 && AText.size() > static_cast<size_t>(AMax)) {
    cut = CFxSEPADriverServices::CutText(UnicodeString(AText), AMax);
    AText = cut;
  }
  if (!FUtf8)
    FWriter->ElementWithText(AName.Text(), AText);
  else if (AName.Size())
    FUtf8->ElementWithText(AName.Bytes(), AName.Size(), AText);
  else
    FUtf8->ElementWithText(AName.Text(), AText);
}

void TZvSEPAOrderText::OptText(const TName& AName, StringView AText, int AMax) {
  if (const StringView t = TrimmedText(AText); !t.empty()) Text(AName, t, AMax);
}

void TZvSEPAOrderText::TextWithAttribute(const TName& AName, StringView AAttribute, StringView AValue,
                                         StringView AText) {
  Open(AName);
  Attribute(AAttribute, AValue);
  if (FUtf8)
    FUtf8->Text(AText);
  else
    FWriter->Text(AText);
  Close();
}

void TZvSEPAOrderText::Finish() {
  while (FDepth > 0) Close();
  if (FUtf8) {
    FUtf8->Finish();
    FBytes = FUtf8->Take();
  } else {
    FWriter->Finish();
  }
  if (FFailure) std::rethrow_exception(FFailure);
  FPieces.push_back(std::move(FBytes));
  FBytes = TBytes();
}

bool TZvSEPAOrderText::FinishFragment(TBytes& ABytes, bool AKeepRoom) {
  ZRL_ASSERT(FDepth == 0);
  if (FUtf8) {
    ABytes = FUtf8->Take();
    // Kept until the file is published: without the room reserved beyond.
    if (!AKeepRoom) ABytes.shrink_to_fit();
    return true;
  }
  FEnd = FWriter->Size();
  FWriter->Finish();
  if (FFailure) return false;
  ABytes = std::move(FBytes);
  return true;
}

void TZvSEPAOrderText::AdoptRoom(TBytes&& ARoom) {
  if (FUtf8) FUtf8->Adopt(std::move(ARoom));
}

void TZvSEPAOrderText::BeginFileAhead(const UnicodeString& AFileName) {
  if (FUtf8)
    FBytes = FUtf8->Take();
  else
    FWriter->Flush();
  FPieces.push_back(std::move(FBytes));
  FBytes = TBytes();
  // A text that failed is never written.
  if (FFailure) return;
  FAhead = std::make_unique<THBDFileAhead>(AFileName);
  for (const TBytes& b : FPieces) FAhead->Append(b);
  if (FAhead->Pieces() == 0) FAhead.reset();
}

void TZvSEPAOrderText::StreamFileAhead(const UnicodeString& AFileName, size_t ADrainBytes) {
  BeginFileAhead(AFileName);
  if (FUtf8 && FAhead) FDrainBytes = std::max<size_t>(ADrainBytes, 1);
}

void TZvSEPAOrderText::DrainNow() {
  // Once the file ahead has failed the bytes stay here: the publishing
  // reports that failure.
  if (!FAhead || FAhead->Pieces() == 0) return;
  FAhead->AppendOnly(FUtf8->Data(), FUtf8->Size());
  FUtf8->Restart();
  FPieces.emplace_back();
}

void TZvSEPAOrderText::LetPiecesGoLater() {
  size_t bytes = 0;
  for (const TBytes& b : FPieces) bytes += b.size();
  // A large file's pieces, of some 150 kB each, are blocks the allocator
  // may map apart, each given back to the system by a call of its own.
  if (bytes < (size_t(1) << 20) || !HBDCanLetGoLater()) return;
  try {
    HBDLetGoLater([p = std::make_shared<std::vector<TBytes>>(std::move(FPieces))] {});
  } catch (const std::bad_alloc&) {
    // The file is published: what could not be handed over goes here.
  }
  FPieces.clear();
}

void TZvSEPAOrderText::DropFileAhead() {
  FAhead.reset();
  FDrainBytes = 0;
}

bool CFxSEPADriverServices::SendPaymentOrder(const IRef<IZvXMLDOMDocument>& AXMLDoc, TZvParameters& AParams,
                                             TZvParameters& AExtraParams, bool ASilent, int32_t ASequenceNr,
                                             UnicodeString& AResultString) {
  if (CFxLocalization::Kind() == CFxLocalization::lkSwitzer)
    return SendPaymentOrderCH(AXMLDoc, AParams, AExtraParams, ASilent, ASequenceNr, AResultString);
  return SendPaymentOrderCZSK(AXMLDoc, AParams, AExtraParams, ASilent, ASequenceNr, AResultString);
}

bool CFxSEPADriverServices::SendPaymentOrderCZSK(const IRef<IZvXMLDOMDocument>& AXMLDoc, TZvParameters& AParams,
                                                 TZvParameters& AExtraParams, bool ASilent, int32_t ASequenceNr,
                                                 UnicodeString& AResultString) {
  TZvHBDPaymentOrder order;
  order.LoadFromXML(AXMLDoc);
  // An amount the order refuses is taken as the document reads it: the
  // driver refuses such orders before they come here.
  for (int i = 0; i < order.RowCount(); ++i) {
    TZvHBDPaymentOrderRow& row = order.Rows(i);
    if (!row.UnreadableAmount.empty()) row.Amount = ZvIBStrToFloat(row.UnreadableAmount);
  }
  return SendPaymentOrderCZSK(AXMLDoc, order, AParams, AExtraParams, ASilent, ASequenceNr, AResultString);
}

bool CFxSEPADriverServices::SendPaymentOrderCZSK(const IRef<IZvXMLDOMDocument>& AXMLDoc,
                                                 const TZvHBDPaymentOrder& AOrder, TZvParameters& AParams,
                                                 TZvParameters& AExtraParams, bool ASilent, int32_t ASequenceNr,
                                                 UnicodeString& AResultString) {
  const bool visual = HBDParamStr(AExtraParams, u"RunVisual", u"") == u"A";
  AResultString.clear();
  // Without a dialog service the sequence number is taken as given.
  const UnicodeString sequence = ZvPadL(IntToStr(ASequenceNr), 3, u' ');

  TZvSEPAOrderText out(AParams);
  TOrderWriter w(AParams, out);
  w.ReadSettings();
  Doc x = AXMLDoc->Clone();
  x->OpenRoot();
  w.ReadHeader(x);
  const UnicodeString folder = ExportFolder(AParams, &AExtraParams);
  UnicodeString fullName = folder + MakeFileName(AParams, sequence);
  {
    const UnicodeString fault = OwnAccountFault(w.B == hbbHSBC_CZ ? nullptr : &w.OwnIBAN, w.OwnSwift, false);
    if (!fault.empty()) RefuseOrder(AParams, visual, fault);
  }

  TRowParts parts;
  if (!ReadRowsInBlocks(AOrder, w, parts)) {
    parts.clear();
    parts.resize(1);
    ReserveRows(parts[0], static_cast<size_t>(AOrder.RowCount()));
    const UnicodeString fault = ReadRows(AOrder, w, 0, static_cast<size_t>(AOrder.RowCount()), parts[0]);
    if (!fault.empty()) RefuseOrder(AParams, visual, fault);
  }
  int count = 0;
  CFxSEPADriverServices::TControlSum sum;
  const TRow* firstRow = nullptr;
  for (const auto& p : parts)
    for (const TRow& row : p) {
      if (!firstRow) firstRow = &row;
      ++count;
      sum.Add(row.Amount);
    }

  // In blocks each block is a text of its own, and this one holds only the
  // file's head and end: no room for the whole file made present for them.
  const bool inBlocks = parts.size() >= 2;
  if (inBlocks) w.Out.Reserve(4096);
  const UnicodeString ns = w.V2 ? u"urn:iso:std:iso:20022:tech:xsd:pain.001.001.02"
                                : u"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03";
  w.Open(u"Document");
  w.Out.Attribute(u"xmlns", ns);
  w.Out.Attribute(u"xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
  w.Out.Attribute(u"xsi:schemaLocation", ns + u" " + (w.V2 ? u"pain.001.001.02.xsd" : u"pain.001.001.03.xsd"));
  w.Open(w.V2 ? TName(u"pain.001.001.02") : TName(u"CstmrCdtTrfInitn"));
  w.GroupHeader(count, sum.Text());
  // A row takes about a kilobyte in the file. A large file written in one
  // pass goes out a step at a time as it is made, written while its bytes
  // are fresh, into the same room each time.
  const size_t estimate = 4096 + static_cast<size_t>(count) * 1536;
  const size_t drain = gDrainBytes.load(std::memory_order_relaxed);
  if (!inBlocks && (drain ? drain != SIZE_MAX : estimate >= 4 * kDrainBytes)) {
    w.Out.StreamFileAhead(fullName, drain ? drain : kDrainBytes);
    w.Out.Reserve(std::min(estimate, (drain ? drain : kDrainBytes) + (size_t(64) << 10)));
  } else if (!inBlocks) {
    w.Out.Reserve(estimate);
  }
  const bool allInOne = w.AllInOne();
  // Identifiers of a source go to the rows in their order, whichever thread
  // writes a row.
  std::vector<UnicodeString> ids;
  if (allInOne && firstRow) {
    w.Open(u"PmtInf");
    PaymentInfoHeader(w, *firstRow, count, sum.Text(), CFxSEPADriverServices::NewIdentifier());
  } else if (!allInOne && CFxSEPADriverServices::HasIdentifierSource()) {
    ids.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) ids.push_back(CFxSEPADriverServices::NewIdentifier());
  }
  if (!WriteRowsInBlocks(w, parts, !allInOne, ids, fullName)) {
    size_t first = 0;
    for (const auto& p : parts) {
      WriteRows(w, p, !allInOne, ids, first);
      first += p.size();
    }
  }
  if (allInOne && firstRow) w.Close();

  // The rows are not needed once the text is made.
  TRowParts().swap(parts);
  std::vector<UnicodeString>().swap(ids);
  UnicodeString failure;
  switch (SaveDocument(out, fullName, failure)) {
    case TSaveOutcome::Saved: break;
    case TSaveOutcome::NotWritten:
      AResultString = HBDFileNotCreatedText(fullName, UnicodeString());
      if (visual && !ASilent) HBDShowMessage(u"SEPA XML", AResultString, 2);
      return false;
    case TSaveOutcome::Failed:
      AResultString = HBDFileNotCreatedText(fullName, failure);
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
  RunAfterExport(AParams, folder, fullName.substr(folder.size()));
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
  if (CFxLocalization::Kind() == CFxLocalization::lkSwitzer)
    return SendPaymentOrderCH(xml, ASettings, AExtra, true, ASequence, AResult);
  return SendPaymentOrderCZSK(xml, AOrder, ASettings, AExtra, true, ASequence, AResult);
}

// ---------------------------------------------------------------------------
// The Swiss writer

namespace {
using TCHSettings = TZvISOXMLPaymentOrderSettingsRecord;
using TCHHeader = TZvISOXMLPaymentOrderInfoRecord;
using TCHRow = TZvISOXMLPaymentOrderRowInfoRecord;

UnicodeString& SwissPain3NamespaceValue() {
  static UnicodeString ns = u"http://www.six-interbank-clearing.com/de/pain.001.001.03.ch.02.xsd";
  return ns;
}

using TOut = TZvSEPAOrderText;

void Open(TOut& out, const TName& name) { out.Open(name); }
void Close(TOut& out) { out.Close(); }
void Text(TOut& out, const TName& name, StringView text, int max = 0) { out.Text(name, text, max); }
void OptText(TOut& out, const TName& name, StringView text, int max) { out.OptText(name, text, max); }

bool IsDigits(const UnicodeString& s) {
  if (s.empty()) return false;
  for (Char c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

UnicodeString Cleaned(const TCHSettings& s, const UnicodeString& text) {
  return Trim(CFxSEPADriverServices::NormalizeText(text, s.RemoveDiacritics));
}

// A country code as the IBANs, the country lists and the schemas write it:
// in small letters it counted as another country, its letters as zeros in
// check digits.
UnicodeString CountryCode(const TCHSettings& s, const UnicodeString& code) { return UpperCase(Cleaned(s, code)); }

UnicodeString CountryFor(const TCHSettings& s, const UnicodeString& country) {
  return Trim(CFxSEPADriverServices::CountryOrLocal(country, s.SubstituteCountryCode, s.LocalCountryCode));
}

// Writes Ctry only for a code the schemas can take.
void Country(TOut& out, const UnicodeString& code) {
  if (IsCode(code, 2)) Text(out, u"Ctry", code);
}

// The ISO date of an order date "YYYYMMDD".
UnicodeString ISODate(UnicodeString d) {
  while (d.size() < 8) d += u' ';
  return d.substr(0, 4) + u"-" + d.substr(4, 2) + u"-" + d.substr(6, 2);
}

bool IsAgentBIC(const UnicodeString& swift) { return !ZRLString::IsBlank(swift); }
}  // namespace

UnicodeString CFxSEPADriverPaymentOrder::SwissPain3Namespace() { return SwissPain3NamespaceValue(); }
void CFxSEPADriverPaymentOrder::SetSwissPain3Namespace(const UnicodeString& ANamespace) {
  SwissPain3NamespaceValue() = ANamespace;
}

void CFxSEPADriverPaymentOrder::InitSettingsRecord(TSettings& ASettings, const Doc& AXMLDoc, TZvParameters& AParams,
                                                   TZvParameters& AExtraParams, const UnicodeString& ASequenceText) {
  Doc x = AXMLDoc->Clone();
  x->OpenRoot();
  ASettings.AllInOneBlock = !x->ReadAsBoolean(u"UseRowsDueDates", false);
  ASettings.Path = CFxSEPADriverServices::ExportFolder(AParams, &AExtraParams);
  ASettings.Ext =
      Trim(HBDParamStr(AParams, HBDKey::SEPAExportFileExt, HBDParamStr(AParams, HBDKey::OutExtesion, u"")));
  ASettings.FileNaming = ASequenceText;
  ASettings.FileName = CFxSEPADriverServices::MakeFileName(AParams, ASequenceText);
  ASettings.VisualRegime = HBDParamStr(AExtraParams, u"RunVisual", u"") == u"A";
  ASettings.RemoveDiacritics = HBDParamBool(AParams, HBDKey::RemoveDiacritics, true);
  ASettings.SubstituteCountryCode = HBDParamBool(AParams, HBDKey::SubstCountryCodes, false);
  // A value outside the three formats is refused, as it names no version.
  const int32_t format = HBDParamChoice(AParams, HBDKey::SEPAOrderFormat, hbsofPain9, hbsofPain2, hbsofPain9);
  ASettings.OrderFormat = static_cast<TZvHBDSEPAOrderFormat>(format);
  ASettings.LocalCountryCode = CountryCode(ASettings, x->ReadAsString(u"LocalCountryCode", u""));
}

void CFxSEPADriverPaymentOrder::InitHeaderInfoRecord(THeader& AHeaderInfo, const TSettings& ASettings,
                                                     const Doc& AXMLDoc, TZvParameters& AParams) {
  const int32_t used = HBDParamInt(AParams, HBDKey::UsedBank, 0);
  AHeaderInfo.Bank = KnownBank(HBDParamInt(AParams, HBDKey::Bank, used));
  AHeaderInfo.BankIID = Trim(HBDParamStr(AParams, HBDKey::BankIID, u"000"));
  AHeaderInfo.SEPAMode = static_cast<TZvHBDSEPAMode>(HBDParamInt(AParams, HBDKey::SEPAOrderMode, hbsmSEPAForEU));
  // A copy, so that the caller's cursor stays where it is.
  Doc x = AXMLDoc->Clone();
  x->OpenRoot();
  AHeaderInfo.CompanyName = Cleaned(ASettings, x->ReadAsString(u"CompanyName", u""));
  if (AHeaderInfo.CompanyName.empty()) AHeaderInfo.CompanyName = u"Beze jména";
  {
    Doc a = x->Clone();
    if (a->OpenElement(u"CompanyAddress")) {
      AHeaderInfo.CompanyStreet = Cleaned(ASettings, a->ReadAsString(u"Street", u""));
      AHeaderInfo.CompanyCity = Cleaned(ASettings, a->ReadAsString(u"City", u""));
      AHeaderInfo.CompanyCountry = Cleaned(ASettings, a->ReadAsString(u"Country", u""));
    }
  }
  Doc b = x->Clone();
  if (b->OpenElement(u"BankAccount")) {
    // The own bank lies in the local country unless the order says
    // otherwise, as the order objects read it.
    AHeaderInfo.SourceBankCountryCode =
        CountryCode(ASettings, b->ReadAsString(u"BankCountryCode", ASettings.LocalCountryCode));
    UnicodeString account = Trim(NoBlanks(b->ReadAsString(u"IBANCode", u"")));
    if (account.empty()) {
      account = NoBlanks(b->ReadAsString(u"BankAccount", u""));
      if (!account.empty() && !ZvIsIBAN(account)) account = ZvConvertToIBAN(account, AHeaderInfo.SourceBankCountryCode);
      account = Trim(NoBlanks(account));
    }
    AHeaderInfo.SourceAccount = account;
    AHeaderInfo.SourceSwift = Trim(b->ReadAsString(u"SwiftCode", u""));
    AHeaderInfo.SourceBankCurrencyCode = Trim(b->ReadAsString(u"CurrencyCode", u""));
  }
}

void CFxSEPADriverPaymentOrder::InitRowInfoRecord(TRowInfo& ARowInfo, const THeader& AHeaderInfo,
                                                  const TSettings& ASettings, const Doc& AXMLDoc,
                                                  TZvParameters& AParams) {
  const Doc& r = AXMLDoc;
  ARowInfo = TRowInfo();
  ARowInfo.Position = r->ReadAsInteger(u"Position", 0);
  ARowInfo.PaymentCurr = Trim(r->ReadAsString(u"CurrencyCode", u"EUR"));
  if (ARowInfo.PaymentCurr.empty()) ARowInfo.PaymentCurr = u"EUR";
  ARowInfo.PaymentType = static_cast<TZvPaymentOrderType>(r->ReadAsInteger(u"PaymentType", 0));
  {
    Doc c = r->Clone();
    if (c->OpenElement(u"TargetCompany")) {
      ARowInfo.RowDescription = Cleaned(ASettings, c->ReadAsString(u"Description", u""));
      ARowInfo.TargetCompanyName = Cleaned(ASettings, c->ReadAsString(u"Name", u""));
      ARowInfo.TargetCompanyStreet = Cleaned(ASettings, c->ReadAsString(u"Street", u""));
      ARowInfo.TargetCompanyCity = Cleaned(ASettings, c->ReadAsString(u"City", u""));
      ARowInfo.TargetCompanyPostCode = Cleaned(ASettings, c->ReadAsString(u"PostCode", u""));
      ARowInfo.TargetCompanyCountry = CountryCode(ASettings, c->ReadAsString(u"Country", u""));
    }
  }
  // Without its own element the target bank lies in the row's country, as
  // the driver that routes the rows reads it, and else in the local one.
  ARowInfo.TargetBankCountryCode =
      UpperCase(Trim(r->ReadAsString(u"TargetBankCountryCode", r->ReadAsString(u"CountryCode", u""))));
  if (ARowInfo.TargetBankCountryCode.empty()) ARowInfo.TargetBankCountryCode = ASettings.LocalCountryCode;
  const UnicodeString& local = ASettings.LocalCountryCode;
  ARowInfo.TargetAccount = NoBlanks(Trim(r->ReadAsString(u"TargetBankAccount", u"")));
  // A national account abroad becomes that country's IBAN; a domestic
  // account (a postal account, a reference account) stays as it is.
  if (ARowInfo.TargetCompanyCountry != local && ARowInfo.TargetBankCountryCode != local &&
      ZvGetIBANCountry(ARowInfo.TargetBankCountryCode) != 0 && !ARowInfo.TargetAccount.empty() &&
      !ZvIsIBAN(ARowInfo.TargetAccount))
    ARowInfo.TargetAccount = ZvConvertToIBAN(ARowInfo.TargetAccount, ARowInfo.TargetBankCountryCode);
  ARowInfo.TargetSwift = Trim(r->ReadAsString(u"SwiftCode", u""));
  ARowInfo.TargetBankName = Cleaned(ASettings, r->ReadAsString(u"TargetBankName", u""));
  ARowInfo.TargetBankStreet = Cleaned(ASettings, r->ReadAsString(u"TargetBankStreet", u""));
  ARowInfo.TargetBankCity = Cleaned(ASettings, r->ReadAsString(u"TargetBankCity", u""));
  ARowInfo.IsSEPA = CompliantToSEPAMode(ARowInfo.PaymentType, r->ReadAsBoolean(u"SEPAPayment", false),
                                        ARowInfo.TargetBankCountryCode, local, ARowInfo.PaymentCurr,
                                        AHeaderInfo.SEPAMode);
  ARowInfo.IsForeign =
      CFxSEPADriverServices::IsForeignPayment(ARowInfo.PaymentType, ARowInfo.TargetBankCountryCode, local);
  ARowInfo.Mode = DetermineMode(AHeaderInfo.Bank, ARowInfo.TargetAccount, ARowInfo.PaymentCurr, ARowInfo.IsSEPA,
                                ARowInfo.IsForeign);
  ARowInfo.UserUstrdInfo = HBDParamStr(AParams, HBDKey::UstrdPrefix + IntToStr(ARowInfo.Position), u"");
  ARowInfo.Amount = r->ReadAsFloat(u"Amount", 0);
  ARowInfo.DueDate = Trim(r->ReadAsString(u"DueDate", u"        "));
  ARowInfo.VarSymbol = Trim(r->ReadAsString(u"VarSymbol", u""));
  ARowInfo.ForeignIssue = r->ReadAsInteger(u"ForeignIssue", 0);
}

bool CFxSEPADriverPaymentOrder::CompliantToSEPAMode(TZvPaymentOrderType APaymentType, bool AIsSepa,
                                                    const UnicodeString& ATargetBankCountryCode,
                                                    const UnicodeString& ALocalCountryCode,
                                                    const UnicodeString& ACurrencyCode, TZvHBDSEPAMode ASEPAMode) {
  return CFxHBDFunctions::DetermineRowType(APaymentType, AIsSepa, ATargetBankCountryCode, ALocalCountryCode,
                                           ACurrencyCode, ASEPAMode) == hbdRtSEPA;
}

int CFxSEPADriverPaymentOrder::DetermineMode(TZvHBDBank AABank, const UnicodeString& AATargetBankAccount,
                                             const UnicodeString& /*AACurrency*/, bool AAIsSEPA, bool AAForeign) {
  if (!CFxHBDBankCommon::IsBankForCountry(u"CH", AABank)) return chModeNotSwiss;
  if (ZvIsIBAN(AATargetBankAccount)) {
    if (AAIsSEPA) return AAForeign ? chModeSEPA : chModeSEPALocal;
    return AAForeign ? chModeForeign : chModeDomesticIBAN;
  }
  UnicodeString bare;
  for (Char c : AATargetBankAccount)
    if (c != u' ' && c != u'<' && c != u'>' && c != u'/' && c != u'-') bare += c;
  if (bare.size() == 27) return chModeReference;
  return AAForeign ? chModeForeign : chModeDomestic;
}

UnicodeString CFxSEPADriverPaymentOrder::CHPaymentInstrument(int AAMode) {
  switch (AAMode) {
    case chModeReference: return u"CH01";
    case chModeDomestic: return u"CH02";
    case chModeDomestic2: return u"CH03";
    case chModeSEPA: return u"SEPA";
    default: return UnicodeString();
  }
}

void CFxSEPADriverPaymentOrder::WriteDocumentElement(TOut& AOut, const TSettings& ASettings) {
  UnicodeString ns, location;
  const char16_t* message = u"CstmrCdtTrfInitn";
  switch (ASettings.OrderFormat) {
    case hbsofPain2:
      ns = u"urn:iso:std:iso:20022:tech:xsd:pain.001.001.02";
      location = ns + u" pain.001.001.02.xsd";
      message = u"pain.001.001.02";
      break;
    case hbsofPain3:
      ns = SwissPain3Namespace();
      location = ns + u"  pain.001.001.03.ch.02.xsd";
      break;
    default:
      ns = u"urn:iso:std:iso:20022:tech:xsd:pain.001.001.09";
      location = ns + u" pain.001.001.09.ch.03.xsd";
      break;
  }
  AOut.Open(u"Document");
  AOut.Attribute(u"xmlns", ns);
  AOut.Attribute(u"xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
  AOut.Attribute(u"xsi:schemaLocation", location);
  Open(AOut, StringView(message));
}

void CFxSEPADriverPaymentOrder::WriteGrouHeaderElement(TOut& AOut, const TSettings& ASettings,
                                                       const THeader& AHeaderInfo, const Doc& AXMLDoc) {
  int count = 0;
  CFxSEPADriverServices::TControlSum sum;
  Doc list = AXMLDoc->Clone();
  list->OpenRoot();
  list->OpenElement(u"Rows");
  const int n = list->GetElementCount();
  for (int i = 0; i < n; ++i) {
    Doc r = list->Clone();
    if (!r->OpenElement(i) || r->GetElementType() == xeText) continue;
    ++count;
    sum.Add(r->ReadAsFloat(u"Amount", 0));
  }
  Open(AOut, u"GrpHdr");
  Text(AOut, u"MsgId", CFxSEPADriverServices::NewIdentifier());
  const TDateTime now = Now();
  Text(AOut, u"CreDtTm", FormatDateTime(u"yyyy-mm-dd", now) + u"T" + FormatDateTime(u"hh:nn:ss", now));
  Text(AOut, u"NbOfTxs", IntToStr(count));
  Text(AOut, u"CtrlSum", sum.Text());
  if (ASettings.OrderFormat == hbsofPain2) Text(AOut, u"Grpg", u"MIXD");
  Open(AOut, u"InitgPty");
  Text(AOut, u"Nm", AHeaderInfo.CompanyName, sepaMaxName);
  Close(AOut);
  Close(AOut);
}

void CFxSEPADriverPaymentOrder::ProcessRows(TOut& AOut, const TSettings& ASettings, const THeader& AHeaderInfo,
                                            const Doc& AXMLDoc, TZvParameters& AParams) {
  Doc list = AXMLDoc->Clone();
  list->OpenRoot();
  list->OpenElement(u"Rows");
  const int n = list->GetElementCount();
  AOut.Reserve(4096 + static_cast<size_t>(n) * 1536);
  bool first = true, open = false;
  TRowInfo row;
  for (int i = 0; i < n; ++i) {
    Doc r = list->Clone();
    if (!r->OpenElement(i) || r->GetElementType() == xeText) continue;
    InitRowInfoRecord(row, AHeaderInfo, ASettings, r, AParams);
    // The Swiss schemas require the creditor's name; the older generic
    // version does not.
    const bool agentBIC = !(row.Mode == chModeReference || row.Mode == chModeDomestic || row.Mode == chModeSEPA) &&
                          IsAgentBIC(row.TargetSwift);
    const UnicodeString fault =
        RowFault({row.Position, row.DueDate, row.PaymentCurr, row.Amount,
                  ASettings.OrderFormat == hbsofPain2 ? nullptr : &row.TargetCompanyName, nullptr,
                  agentBIC ? &row.TargetSwift : nullptr, ASettings.OrderFormat == hbsofPain9});
    if (!fault.empty()) RefuseOrder(AParams, ASettings.VisualRegime, fault);
    if (first || !ASettings.AllInOneBlock) {
      WritePaymentInformationElement(AOut, ASettings, row);
      WriteDebitorElements(AOut, ASettings, AHeaderInfo);
      WriteChargeBearerElement(AOut, row);
      open = true;
    }
    first = false;
    WriteCreditTransferTransactionInformationElement(AOut, ASettings, AHeaderInfo, row);
    if (!ASettings.AllInOneBlock) {
      Close(AOut);
      open = false;
    }
  }
  if (open) Close(AOut);
}

void CFxSEPADriverPaymentOrder::WritePaymentInformationElement(TOut& AOut, const TSettings& ASettings,
                                                               const TRowInfo& ARow) {
  Open(AOut, u"PmtInf");
  Text(AOut, u"PmtInfId", CFxSEPADriverServices::NewIdentifier());
  Text(AOut, u"PmtMtd", u"TRF");
  if (ASettings.OrderFormat != hbsofPain2) Text(AOut, u"BtchBookg", u"true");
  if (ASettings.OrderFormat == hbsofPain9) {
    Open(AOut, u"ReqdExctnDt");
    Text(AOut, u"Dt", ISODate(ARow.DueDate));
    Close(AOut);
  } else {
    Text(AOut, u"ReqdExctnDt", ISODate(ARow.DueDate));
  }
}

void CFxSEPADriverPaymentOrder::WriteDebitorElements(TOut& AOut, const TSettings& ASettings,
                                                     const THeader& AHeaderInfo) {
  WriteDebitorElement(AOut, ASettings, AHeaderInfo);
  WriteDebitorAccountElement(AOut, ASettings, AHeaderInfo);
  WriteDebitorAgentElement(AOut, ASettings, AHeaderInfo);
}

void CFxSEPADriverPaymentOrder::WriteDebitorElement(TOut& AOut, const TSettings&, const THeader& AHeaderInfo) {
  Open(AOut, u"Dbtr");
  Text(AOut, u"Nm", AHeaderInfo.CompanyName, sepaMaxName);
  Close(AOut);
}

namespace {
// An account: the IBAN, or else the account as the other identification
// (the older version has only a proprietary one).
void AccountId(TOut& out, const TCHSettings& s, const UnicodeString& account, bool asIBAN) {
  Open(out, u"Id");
  if (asIBAN) {
    Text(out, u"IBAN", account);
  } else {
    Open(out, s.OrderFormat == hbsofPain2 ? TName(u"PrtryAcct") : TName(u"Othr"));
    Text(out, u"Id", account, 34);
    Close(out);
  }
  Close(out);
}
}  // namespace

void CFxSEPADriverPaymentOrder::WriteDebitorAccountElement(TOut& AOut, const TSettings& ASettings,
                                                           const THeader& AHeaderInfo) {
  Open(AOut, u"DbtrAcct");
  AccountId(AOut, ASettings, AHeaderInfo.SourceAccount, ZvIsIBAN(AHeaderInfo.SourceAccount));
  Close(AOut);
}

void CFxSEPADriverPaymentOrder::WriteDebitorAgentElement(TOut& AOut, const TSettings& ASettings,
                                                         const THeader& AHeaderInfo) {
  Open(AOut, u"DbtrAgt");
  Open(AOut, u"FinInstnId");
  if (!IsAgentBIC(AHeaderInfo.SourceSwift)) {
    const UnicodeString member = u"CHBCC" + AHeaderInfo.BankIID;
    Open(AOut, u"ClrSysMmbId");
    if (ASettings.OrderFormat == hbsofPain2) {
      // The older version names the member by one code only.
      Text(AOut, u"Id", member, sepaMaxId);
    } else {
      Open(AOut, u"ClrSysId");
      Text(AOut, u"Cd", u"CHBCC");
      Close(AOut);
      Text(AOut, u"MmbId", member, sepaMaxId);
    }
    Close(AOut);
  } else {
    Text(AOut, ASettings.OrderFormat == hbsofPain9 ? TName(u"BICFI") : TName(u"BIC"), AHeaderInfo.SourceSwift);
  }
  Close(AOut);
  Close(AOut);
}

void CFxSEPADriverPaymentOrder::WriteChargeBearerElement(TOut& AOut, const TRowInfo& ARow) {
  if (ARow.Mode == chModeSEPA) Text(AOut, u"ChrgBr", u"SLEV");
}

void CFxSEPADriverPaymentOrder::WriteCreditTransferTransactionInformationElement(TOut& AOut,
                                                                                 const TSettings& ASettings,
                                                                                 const THeader& AHeaderInfo,
                                                                                 const TRowInfo& ARow) {
  Open(AOut, u"CdtTrfTxInf");
  WritePaymentIDElement(AOut, ARow);
  WritePaymentTypeinformationElement(AOut, ARow);
  WriteAmountElement(AOut, ARow);
  WriteCreditTransferTransactionInformationChargeBearerElement(AOut, ARow);
  WriteCreditorAgentElement(AOut, ASettings, ARow);
  WriteCreditorElement(AOut, ASettings, AHeaderInfo, ARow);
  WriteCreditorAccountElement(AOut, ASettings, ARow);
  WriteRemittanceInformationElement(AOut, ASettings, ARow);
  Close(AOut);
}

void CFxSEPADriverPaymentOrder::WritePaymentIDElement(TOut& AOut, const TRowInfo& ARow) {
  const UnicodeString id = ARow.VarSymbol.empty() ? UnicodeString(u"---") : ARow.VarSymbol;
  Open(AOut, u"PmtId");
  Text(AOut, u"InstrId", id, sepaMaxId);
  Text(AOut, u"EndToEndId", id, sepaMaxId);
  Close(AOut);
}

void CFxSEPADriverPaymentOrder::WritePaymentTypeinformationElement(TOut& AOut, const TRowInfo& ARow) {
  if (ARow.Mode == chModeForeign) return;
  Open(AOut, u"PmtTpInf");
  if (ARow.Mode == chModeSEPA) {
    Open(AOut, u"SvcLvl");
    Text(AOut, u"Cd", u"SEPA");
    Close(AOut);
  } else if (ARow.Mode == chModeReference || ARow.Mode == chModeDomestic) {
    Open(AOut, u"LclInstrm");
    Text(AOut, u"Prtry", CHPaymentInstrument(ARow.Mode));
    Close(AOut);
  }
  Close(AOut);
}

void CFxSEPADriverPaymentOrder::WriteAmountElement(TOut& AOut, const TRowInfo& ARow) {
  Open(AOut, u"Amt");
  AOut.TextWithAttribute(u"InstdAmt", u"Ccy", UpperCase(ARow.PaymentCurr), CFxSEPADriverServices::AmountText(ARow.Amount));
  Close(AOut);
}

void CFxSEPADriverPaymentOrder::WriteCreditTransferTransactionInformationChargeBearerElement(TOut& AOut,
                                                                                           const TRowInfo& ARow) {
  if (ARow.Mode != chModeForeign || ARow.IsSEPA) return;
  switch (ARow.ForeignIssue) {
    case 0: Text(AOut, u"ChrgBr", u"DEBT"); break;
    case 1: Text(AOut, u"ChrgBr", u"CRED"); break;
    case 2: Text(AOut, u"ChrgBr", u"SHAR"); break;
    default: break;
  }
}

void CFxSEPADriverPaymentOrder::WriteCreditorAgentElement(TOut& AOut, const TSettings& ASettings,
                                                          const TRowInfo& ARow) {
  if (ARow.Mode == chModeReference || ARow.Mode == chModeDomestic || ARow.Mode == chModeSEPA) return;
  const bool v2 = ASettings.OrderFormat == hbsofPain2;
  Open(AOut, u"CdtrAgt");
  Open(AOut, u"FinInstnId");
  if (IsAgentBIC(ARow.TargetSwift)) {
    Text(AOut, ASettings.OrderFormat == hbsofPain9 ? TName(u"BICFI") : TName(u"BIC"), ARow.TargetSwift);
  } else if (v2) {
    Open(AOut, u"PrtryId");
    Text(AOut, u"Id", u"Other");
    Close(AOut);
  }
  // The older version takes one identification of the agent only.
  if (ARow.Mode == chModeForeign && !v2) {
    OptText(AOut, u"Nm", ARow.TargetBankName, sepaMaxName);
    if (!ZRLString::IsBlank(ARow.TargetBankStreet + ARow.TargetBankCity)) {
      Open(AOut, u"PstlAdr");
      if (!ZRLString::IsBlank(ARow.TargetBankCountryCode)) Country(AOut, CountryFor(ASettings, ARow.TargetBankCountryCode));
      OptText(AOut, u"AdrLine", ARow.TargetBankStreet, sepaMaxAdrLine);
      OptText(AOut, u"AdrLine", ARow.TargetBankCity, sepaMaxAdrLine);
      Close(AOut);
    }
  }
  Close(AOut);
  Close(AOut);
}

void CFxSEPADriverPaymentOrder::WriteCreditorElement(TOut& AOut, const TSettings& ASettings,
                                                     const THeader& /*AHeaderInfo*/, const TRowInfo& ARow) {
  const bool v2 = ASettings.OrderFormat == hbsofPain2;
  const bool abroad = ARow.Mode == chModeSEPA || ARow.Mode == chModeForeign;
  const UnicodeString& street = ARow.TargetCompanyStreet;
  const UnicodeString& city = ARow.TargetCompanyCity;
  Open(AOut, u"Cdtr");
  OptText(AOut, u"Nm", ARow.TargetCompanyName, sepaMaxName);
  if (!ZRLString::IsBlank(ARow.TargetCompanyCountry + street + city)) {
    const UnicodeString country = CountryFor(ASettings, ARow.TargetCompanyCountry);
    Open(AOut, u"PstlAdr");
    if (!v2 && abroad) Country(AOut, country);
    if (abroad) {
      OptText(AOut, u"AdrLine", street, sepaMaxAdrLine);
      if (!ZRLString::IsBlank(city)) Text(AOut, u"AdrLine", Trim(ARow.TargetCompanyPostCode + u" " + city), sepaMaxAdrLine);
    } else if (!ZRLString::IsBlank(street) && !ZRLString::IsBlank(city)) {
      const TZvOfficialAddressParts parts = ZvOfficialAddressParts(street, city);
      OptText(AOut, u"StrtNm", parts.Street, sepaMaxAdrLine);
      OptText(AOut, u"BldgNb", parts.House, sepaMaxShort);
      OptText(AOut, u"PstCd", ARow.TargetCompanyPostCode, sepaMaxShort);
      OptText(AOut, u"TwnNm", parts.Town, sepaMaxTown);
    }
    // The older version's address always names its country.
    if (v2) Country(AOut, IsCode(country, 2) ? country : ASettings.LocalCountryCode);
    Close(AOut);
  }
  Close(AOut);
}

void CFxSEPADriverPaymentOrder::WriteCreditorAccountElement(TOut& AOut, const TSettings& ASettings,
                                                            const TRowInfo& ARow) {
  const int m = ARow.Mode;
  const bool other = m == chModeReference || m == chModeDomestic || m == chModeDomestic2 || m == chModeCheque ||
                     m == chModeForeign || !ZvIsIBAN(ARow.TargetAccount);
  Open(AOut, u"CdtrAcct");
  AccountId(AOut, ASettings, ARow.TargetAccount, !other);
  Close(AOut);
}

bool CFxSEPADriverPaymentOrder::IsQRIBAN(const UnicodeString& AAccount) {
  return ZvIsIBAN(AAccount) && AAccount.size() >= 5 && AAccount.compare(0, 2, u"CH") == 0 && AAccount[4] == u'3';
}

UnicodeString CFxSEPADriverPaymentOrder::MakeQRReference(const UnicodeString& AText) {
  // The QR reference is 26 digits and a check digit, written without blanks.
  const UnicodeString t = NoBlanks(Trim(AText));
  if (!IsDigits(t) || t.size() > 27) return UnicodeString();
  if (t.size() == 27) {
    // Complete already: taken only when its check digit is right.
    return CFxVarSymbol::GetCheckDigitModulo10Recursive(t.substr(0, 26)) == t.substr(26, 1) ? t : UnicodeString();
  }
  return ZvPadL(t, 26, u'0') + CFxVarSymbol::GetCheckDigitModulo10Recursive(t);
}

UnicodeString CFxSEPADriverPaymentOrder::MakeSCOReference(const UnicodeString& AText) {
  const UnicodeString t = UpperCase(NoBlanks(Trim(AText)));
  if (t.empty() || t.size() > 25) return UnicodeString();
  for (Char c : t)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))) return UnicodeString();
  // The creditor's own reference, printed in groups or not, is the
  // reference: wrapped once more it would name another one, which the
  // creditor could not match to the invoice.
  if (t.size() > 4 && ZvIsISORefNumber(t)) return t;
  if (t.size() > 21) return UnicodeString();
  return ZvAssembleISORefNumber(t);
}

void CFxSEPADriverPaymentOrder::WriteRemittanceInformationElement(TOut& AOut, const TSettings& ASettings,
                                                                  const TRowInfo& ARow) {
  const bool v2 = ASettings.OrderFormat == hbsofPain2;
  if (ARow.Mode == chModeForeign) {
    Open(AOut, u"RmtInf");
    Text(AOut, u"Ustrd", ARow.VarSymbol.empty() ? UnicodeString(u"NO-REF") : ARow.VarSymbol, sepaMaxUstrd);
    Close(AOut);
    return;
  }
  // A QR reference where the account asks for one and the symbol can be
  // one; otherwise the creditor reference; a symbol that can be neither
  // still reaches the creditor as text.
  UnicodeString ref;
  bool qr = false;
  if (IsQRIBAN(ARow.TargetAccount)) {
    ref = MakeQRReference(ARow.VarSymbol);
    qr = !ref.empty();
  }
  if (ref.empty()) ref = MakeSCOReference(ARow.VarSymbol);
  if (ref.empty()) {
    if (ARow.VarSymbol.empty()) return;
    Open(AOut, u"RmtInf");
    Text(AOut, u"Ustrd", ARow.VarSymbol, sepaMaxUstrd);
    Close(AOut);
    return;
  }
  Open(AOut, u"RmtInf");
  Open(AOut, u"Strd");
  Open(AOut, u"CdtrRefInf");
  Open(AOut, v2 ? TName(u"CdtrRefTp") : TName(u"Tp"));
  if (!v2) Open(AOut, u"CdOrPrtry");
  if (qr)
    Text(AOut, u"Prtry", u"QRR");
  else
    Text(AOut, u"Cd", u"SCOR");
  if (!v2) Close(AOut);
  Close(AOut);
  Text(AOut, v2 ? TName(u"CdtrRef") : TName(u"Ref"), ref);
  Close(AOut);
  Close(AOut);
  Close(AOut);
}

bool CFxSEPADriverPaymentOrder::SaveOrder(TOut& AOrder, bool ASilent, TZvParameters& AParams,
                                          const TSettings& ASettings, UnicodeString& AResultStr) {
  UnicodeString fullName = ASettings.Path + ASettings.FileName;
  UnicodeString failure;
  const TSaveOutcome outcome = SaveDocument(AOrder, fullName, failure);
  if (outcome == TSaveOutcome::Saved) {
    AResultStr = Format(u"Soubor příkazu %s byl úspěšně vytvořen.", {fullName});
    if (!ASilent) {
      if (ASettings.VisualRegime)
        HBDShowMessage(u"SEPA XML", AResultStr, 1);
      else
        ZvAddStringToErrParam(&AParams, AResultStr);
    }
    return true;
  }
  AResultStr = HBDFileNotCreatedText(fullName, failure);
  // A silent caller reports the text itself; the driver has said why a
  // save it refused did not happen.
  if (ASettings.VisualRegime) {
    if (!ASilent) HBDShowMessage(u"SEPA XML", AResultStr, 2);
  } else {
    HBDSetParamStr(AParams, HBDKey::Result_State, u"N");
    if (!ASilent) ZvAddStringToErrParam(&AParams, AResultStr);
  }
  return false;
}

bool CFxSEPADriverServices::SendPaymentOrderCH(const IRef<IZvXMLDOMDocument>& AXMLDoc, TZvParameters& AParams,
                                               TZvParameters& AExtraParams, bool ASilent, int32_t ASequenceNr,
                                               UnicodeString& AResultString) {
  AResultString.clear();
  // Without a dialog service the sequence number is taken as given.
  const UnicodeString sequence = ZvPadL(IntToStr(ASequenceNr), 3, u' ');
  TZvISOXMLPaymentOrderSettingsRecord settings;
  CFxSEPADriverPaymentOrder::InitSettingsRecord(settings, AXMLDoc, AParams, AExtraParams, sequence);
  TZvISOXMLPaymentOrderInfoRecord header;
  CFxSEPADriverPaymentOrder::InitHeaderInfoRecord(header, settings, AXMLDoc, AParams);
  const UnicodeString fault = OwnAccountFault(nullptr, header.SourceSwift, settings.OrderFormat == hbsofPain9);
  if (!fault.empty()) RefuseOrder(AParams, settings.VisualRegime, fault);
  TZvSEPAOrderText out(AParams);
  CFxSEPADriverPaymentOrder::WriteDocumentElement(out, settings);
  CFxSEPADriverPaymentOrder::WriteGrouHeaderElement(out, settings, header, AXMLDoc);
  CFxSEPADriverPaymentOrder::ProcessRows(out, settings, header, AXMLDoc, AParams);
  return CFxSEPADriverPaymentOrder::SaveOrder(out, ASilent, AParams, settings, AResultString);
}

void uSEPADriverServices_Initialize() {
  TZvMultiCashDriver::SetSEPAWriter(&CFxSEPADriverServices::DriverSend);
  TZvMultiCashDriver::SetSEPAFileNamer([](TZvParameters& ASettings, TZvParameters& AExtra, int32_t ASequence) {
    return CFxSEPADriverServices::ExportFolder(ASettings, &AExtra) +
           CFxSEPADriverServices::MakeFileName(ASettings, ZvPadL(IntToStr(ASequence), 3, u' '));
  });
}

#include "uSEPAStatementImport.h"

#include <sched.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "Classes.h"
#include "DateUtils.h"
#include "SysUtils.h"
#include "Threading.h"
#include "iLocalization.h"
#include "iZRLCharCopy.h"
#include "iZRLFloats.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uHBDBanks.h"
#include "uHBDDriver.h"
#include "uHBDEncoding.h"
#include "uHBDFiles.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMixFunc.h"
#include "uMixFuncHBD.h"
#include "uMultiCashDriver.h"
#include "uParams.h"
#include "uRegex.h"
#include "uSEPADriverReader.h"
#include "uXML.h"
#include "uZRLXml.h"
#include "uZRLXmlPlain.h"

using TXMLDoc = IRef<IZvXMLDOMDocument>;
using R = CFxSEPADriverReader;

namespace {

CFxSEPAStatementImport::TFilePicker& FilePicker() {
  static CFxSEPAStatementImport::TFilePicker p;
  return p;
}

// Trimmed and ended with this system's path delimiter.
UnicodeString WithDelimiter(const UnicodeString& APath) {
  UnicodeString r = Trim(APath);
  if (!r.empty() && r.back() != u'/') r.push_back(u'/');
  return r;
}

bool FolderExists(const UnicodeString& APath) {
  struct stat st {};
  return !APath.empty() && stat(StringToUTF8(APath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A setting, else its older name, else the default; a blank value counts
// as none, so an emptied field of the dialog falls back as well.
UnicodeString Setting(TZvParameters& AParams, const UnicodeString& AName, const UnicodeString& AOld,
                      const UnicodeString& ADefault) {
  UnicodeString v = HBDParamStr(AParams, AName, UnicodeString());
  if (ZRLString::IsBlank(v)) v = HBDParamStr(AParams, AOld, UnicodeString());
  return ZRLString::IsBlank(v) ? ADefault : v;
}

// Whether the cursor's element has that exact name, without a copy of the
// name where the cursor is the framework's own.
bool NameIs(const TXMLDoc& ADoc, StringView AName) {
  if (const TZRLXmlNode* n = ZvXMLCurrentNode(ADoc)) return n->NodeName() == AName;
  return ADoc->GetElementName() == AName;
}

// Walks the child elements of that exact name (camt names are case-
// sensitive) from sibling to sibling, so long statements stay linear.
class TChildWalk {
 public:
  TChildWalk(const TXMLDoc& AParent, const UnicodeString& AName) : fName(AName) {
    if (!AParent->HasSubElements()) return;
    fCursor = AParent->Clone();
    fCursor->OpenFirstChild();
    fFirst = true;
  }
  // The same, walking with the parent's own cursor (no other user's).
  TChildWalk(TXMLDoc&& AParent, const UnicodeString& AName) : fName(AName) {
    if (!AParent->HasSubElements()) return;
    fCursor = std::move(AParent);
    fCursor->OpenFirstChild();
    fFirst = true;
  }
  // A cursor of its own on the next child of the name, null at the end.
  TXMLDoc Next() { return Step() ? fCursor->Clone() : nullptr; }
  // The walking cursor itself on the next child of the name (valid until
  // the next step), null at the end.
  const TXMLDoc& Step() {
    while (fCursor) {
      if (!fFirst && !fCursor->NextElement()) {
        fCursor = nullptr;
        break;
      }
      fFirst = false;
      if (fCursor->GetElementType() != xeText && NameIs(fCursor, fName)) return fCursor;
    }
    return fCursor;
  }

 private:
  UnicodeString fName;
  TXMLDoc fCursor;
  bool fFirst = false;
};

// A row's day as YYYYMMDD, or empty: kept in place, as every row has one.
class TDayText {
 public:
  TDayText() = default;
  explicit TDayText(StringView AYear, StringView AMonth, StringView ADay) {
    for (StringView part : {AYear, AMonth, ADay})
      for (Char c : part) fChars[fSize++] = c;
  }
  operator StringView() const { return StringView(fChars, fSize); }

 private:
  Char fChars[8] = {};
  uint8_t fSize = 0;
};

struct TRowValues {
  TDayText DocDate;
  UnicodeString Currency, VS, CS, SS, OwnAccount, Account, Swift, Description, FirmName;
  bool Credit = true;
  double Amount = 0;
};

// Where the import puts what it reads: the statement document, or the
// statement object itself.
class TRowTarget {
 public:
  virtual ~TRowTarget() = default;
  // Once the file is found, before it is read.
  virtual void Start() = 0;
  virtual void Header(const UnicodeString& ADocDate, const UnicodeString& AExternalNr) = 0;
  // The values are the target's to take.
  virtual void Row(int ASeq, TRowValues&& AV) = 0;
  // Whether the rows keep the counter-party's bank code (statement rows
  // have no place for it: it is not read for them).
  virtual bool TakesSwift() const { return true; }
  // After the statements were walked, or found missing.
  virtual void Finish() = 0;
};

// The rows of one statement, an empty currency given the account's.
class TAccountCurrencyTarget final : public TRowTarget {
 public:
  TAccountCurrencyTarget(TRowTarget& ATo, UnicodeString ACurrency) : fTo(ATo), fCurrency(std::move(ACurrency)) {}
  void Start() override { fTo.Start(); }
  void Header(const UnicodeString& ADocDate, const UnicodeString& AExternalNr) override {
    fTo.Header(ADocDate, AExternalNr);
  }
  void Row(int ASeq, TRowValues&& AV) override {
    if (AV.Currency.empty()) AV.Currency = fCurrency;
    fTo.Row(ASeq, std::move(AV));
  }
  bool TakesSwift() const override { return fTo.TakesSwift(); }
  void Finish() override { fTo.Finish(); }

 private:
  TRowTarget& fTo;
  const UnicodeString fCurrency;
};

void WriteRow(const TXMLDoc& ADoc, int ASeq, const TRowValues& AV) {
  ADoc->CreateChildElement(u"Row");
  ADoc->AddChildElementWithText(u"LegalSeqNumber", IntToStr(ASeq));
  ADoc->AddChildElementWithText(u"DocDate", AV.DocDate);
  ADoc->AddChildElementWithText(u"Credit", AV.Credit ? u"A" : u"N");
  ADoc->AddChildElementWithText(u"Amount", ZvFloatToIBStr(AV.Amount));
  ADoc->AddChildElementWithText(u"CurrencyCode", AV.Currency);
  ADoc->AddChildElementWithText(u"VarSymbol", AV.VS);
  ADoc->AddChildElementWithText(u"OwnBankAccount", AV.OwnAccount);
  ADoc->AddChildElementWithText(u"BankAccount", AV.Account);
  ADoc->AddChildElementWithText(u"SpecSymbol", AV.SS);
  ADoc->AddChildElementWithText(u"ConstSymbolCode", AV.CS);
  ADoc->AddChildElementWithText(u"SwiftCode", AV.Swift);
  ADoc->AddChildElementWithText(u"Description", AV.Description);
  ADoc->AddChildElementWithText(u"FirmName", AV.FirmName);
  ADoc->OpenParent();
}

// The rows as elements of the statement document.
class TDocumentTarget final : public TRowTarget {
 public:
  explicit TDocumentTarget(const TXMLDoc& ADoc) : fDoc(ADoc) {}
  void Start() override { fDoc->OpenRoot(); }
  void Header(const UnicodeString& ADocDate, const UnicodeString& AExternalNr) override {
    fDoc->AddChildElementWithText(u"DocDate", ADocDate);
    fDoc->AddChildElementWithText(u"ExternalNumber", AExternalNr);
    fDoc->CreateChildElement(u"Rows");
  }
  void Row(int ASeq, TRowValues&& AV) override { WriteRow(fDoc, ASeq, AV); }
  void Finish() override { fDoc->OpenParent(); }

 private:
  const TXMLDoc& fDoc;
};

// An amount as the statement document hands it over: written with 15
// digits and read back. A nonzero amount of whole hundredths below 10^13
// (what statements hold) is already the nearest double to that text, so
// it reads back as it is: the division of two exact integers is rounded
// correctly, and a text of at most 15 digits is what the writing gives.
double DocumentAmount(double AAmount) {
  if (AAmount != 0 && std::fabs(AAmount) < 1e13) {
    const double hundredths = std::nearbyint(AAmount * 100);
    if (hundredths / 100 == AAmount) return AAmount;
  }
  return ZvIBStrToFloat(ZvFloatToIBStr(AAmount));
}

// The rows straight into statement rows, with the values exactly as the
// statement document would hand them over (FillBankStatementFromXML): a
// long statement never becomes a second document tree. Rows are kept
// apart until the whole file is read, so a failure half-way leaves the
// statement as it was; they wait in a statement of their own, which an
// empty statement takes over whole.
class TStatementTarget final : public TRowTarget {
 public:
  explicit TStatementTarget(TZvHBDBankStatement& AStatement)
      : fStatement(AStatement), fNoAmount(ZvIBStrToFloat(u"")), fNoNumber(StrToIntDef(u"", 0)) {}
  void Start() override {}
  void Header(const UnicodeString& ADocDate, const UnicodeString& AExternalNr) override {
    fDocDate = ADocDate;
    fExternalNr = AExternalNr;
  }
  void Row(int ASeq, TRowValues&& AV) override { Put(ASeq, std::move(AV)); }
  // The same, the values copied: a row taken from the stock keeps its
  // texts' room, and so do the values, for the next rows.
  void Row(int ASeq, const TRowValues& AV) { Put(ASeq, AV); }
  void Finish() override {}
  bool TakesSwift() const override { return false; }
  // The rows kept so far, for the entry-by-entry reading that learns their
  // statement's parts only at the end.
  size_t RowCount() const { return size_t(fRows.RowCount()); }
  TZvHBDBankStatementRow& RowAt(size_t AIndex) { return fRows.Rows(int(AIndex)); }
  void DiscardRows() {
    fRows = TZvHBDBankStatement();
    fRows.UseRowStock(fStock);
  }
  // New rows take the stock's rows first, and the rows once packed go back
  // to it (TZvHBDBankStatement::UseRowStock); nullptr ends it.
  void UseRowStock(TZvHBDBankStatement::TRowStock* AStock) {
    fStock = AStock;
    fRows.UseRowStock(AStock);
  }
  // The rows another target read, after these (none is moved).
  void AppendRows(TStatementTarget& AOther) { fRows.AppendRows(std::move(AOther.fRows)); }
  // Room for ARows more, for the rows of several others about to follow.
  void ReserveRows(size_t ARows) { fRows.ReserveRows(RowCount() + ARows); }
  // Gives every row its statement's sequence number and, where it holds
  // AOwnMark, the statement's own account, and then counts and packs the
  // rows for the answer while they are in this thread's cache.
  void SettleRows(int32_t ASeq, const UnicodeString& AOwn, const UnicodeString& AOwnMark,
                  const UnicodeString& ACurrency) {
    for (int i = 0; i < fRows.RowCount(); ++i) {
      TZvHBDBankStatementRow& row = fRows.Rows(i);
      row.LegalSeqNumber = ASeq;
      if (row.OwnBankAccount == AOwnMark) row.OwnBankAccount = AOwn;
      if (row.CurrencyCode.empty()) row.CurrencyCode = ACurrency;
    }
    fRows.CountAnswerRows();
  }
  // The rows made again where they are held packed, to be changed.
  void MakeRows() { fRows.DropAnswerCount(); }
  // Hands the statement its header and rows.
  void Apply() {
    const TDateTime date = ZvStrToDate(fDocDate);
    if (fStatement.RowCount() == 0) {
      fStatement = std::move(fRows);
    } else {
      for (int i = 0; i < fRows.RowCount(); ++i) fStatement.AddRow() = std::move(fRows.Rows(i));
    }
    fRows = TZvHBDBankStatement();
    fStatement.DocDate = date;
    fStatement.ExternalNumber = fExternalNr;
  }

 private:
  TZvHBDBankStatement& fStatement;
  const double fNoAmount;
  const int fNoNumber;
  UnicodeString fDocDate, fExternalNr;
  TZvHBDBankStatement fRows;  // only its rows are used
  TZvHBDBankStatement::TRowStock* fStock = nullptr;
  // A row of the values, moved from them or copied (V: TRowValues or a
  // const one).
  template <class V>
  void Put(int ASeq, V&& AV) {
    TZvHBDBankStatementRow& row = fRows.AddRow();
    // Rows that follow one another mostly share their day: it is read once.
    if (!fDateRead || StringView(AV.DocDate) != fDateText) {
      fDate = ZvStrToDate(AV.DocDate);
      fDateText = StringView(AV.DocDate);
      fDateRead = true;
    }
    row.DocDate = fDate;
    row.Credit = AV.Credit;
    row.Amount = DocumentAmount(AV.Amount);
    row.TAmount = fNoAmount;
    row.LocalAmount = fNoAmount;
    row.CurrencyCode = std::forward<V>(AV).Currency;
    row.SetVarSymbol(AV.VS);
    row.OwnBankAccount = std::forward<V>(AV).OwnAccount;
    row.BankAccount = std::forward<V>(AV).Account;
    row.SpecSymbol = std::forward<V>(AV).SS;
    row.ConstSymbolCode = std::forward<V>(AV).CS;
    row.Description = std::forward<V>(AV).Description;
    row.ExternalNumber = fNoNumber;
    row.LegalSeqNumber = ASeq;
    row.FirmName = std::forward<V>(AV).FirmName;
  }
  UnicodeString fDateText;  // the last row's date, as read into fDate
  TDateTime fDate = 0;
  bool fDateRead = false;
};

UnicodeString OwnAccountOf(const TXMLDoc& AStmt, TZvHBDBank ABank) {
  UnicodeString own = R::GetStatOwnIBAN(AStmt, ABank);
  if (!own.empty()) return own;
  own = R::GetStatOwnAccount(AStmt, ABank);
  if (ABank == hbbCiti_CZ || ABank == hbbCiti_SK) {
    const size_t slash = own.find_last_of(u'/');
    if (slash == UnicodeString::npos)
      own += u"/" + CFxHBDBanks::BankCode(ABank);
    else
      own = own.substr(slash + 1) + u"/" + own.substr(0, slash);
  }
  return own;
}

// The currency of the statement's account: its own ("Acct/Ccy"), else that
// of its first balance. A row whose entry and transaction name no currency
// is in it: answered without one, the host could not tell what the amount
// is in. Only a code of three capitals is taken.
UnicodeString AccountCurrencyOf(const TXMLDoc& AStmt) {
  auto code = [](UnicodeString s) {
    s = Trim(s);
    const bool three = s.size() == 3 && std::all_of(s.begin(), s.end(), [](Char c) { return c >= u'A' && c <= u'Z'; });
    return three ? s : UnicodeString();
  };
  const UnicodeString own = code(R::GetStringFromPath(AStmt, u"Acct/Ccy"));
  return own.empty() ? code(R::GetAttrFromPath(AStmt, u"Bal/Amt", u"Ccy")) : own;
}

struct TImportSettings {
  TZvHBDBank Bank = hbbNone;
  bool Recognise = true, TrimZeros = false;
};

// The checks of what an entry says about money and dates: a field that
// cannot be read whole refuses the statement, naming the entry (its place
// in the file, from 1) and quoting the field, so that nothing unread
// becomes 0, a credit or no date.
class TEntryCheck {
 public:
  explicit TEntryCheck(int AEntry) : fEntry(AEntry) {}

  // The amount of the element at APath: a decimal of at least 0 with no
  // more places than its currency has. A missing element is ADefault (the
  // rule for a transaction's own amount); an empty one is refused.
  double Amount(const TXMLDoc& AXML, const char16_t* APath, UnicodeString& ACurrency, bool AOptional) const {
    const UnicodeString text = R::GetTextAndAttrFromPath(AXML, APath, kMissing, u"Ccy", ACurrency);
    if (text == kMissing) {
      if (AOptional) return 0;
      Refuse(Format(u"chybí částka (%s).", {UnicodeString(APath)}));
    }
    return AmountOf(text, ACurrency, APath);
  }

  // The same of the text and currency found at APath.
  double AmountOf(StringView text, const UnicodeString& ACurrency, const char16_t* APath) const {
    if (!ACurrency.empty() && !IsCurrencyCode(ACurrency))
      Refuse(Format(u"měna %s (Ccy) není kód ze tří písmen.", {HBDQuotedInput(ACurrency)}));
    const int places = CurrencyPlaces(ACurrency);
    const StringView trimmed = TrimmedView(text);
    if (!IsAmountText(trimmed, places))
      Refuse(Format(u"částka %s (%s) není nezáporné číslo s nejvýše %d desetinnými místy.",
                    {HBDQuotedInput(UnicodeString(text)), UnicodeString(APath), places}));
    // The answer carries hundredths: the thousandths of a dinar would be
    // cut from it (1234.567 BHD answered as 1234.57).
    if (places > 2 && PastHundredths(trimmed))
      Refuse(Format(u"částka %s %s (%s) má více desetinných míst, než odpověď pojme (nejvýše dvě).",
                    {HBDQuotedInput(UnicodeString(text)), ACurrency, UnicodeString(APath)}));
    double value;
    return ShortDecimal(trimmed, value) ? value : ZvIBStrToFloat(trimmed);
  }

  // What Trim leaves of a text, as a view into it.
  static StringView TrimmedView(StringView s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] <= u' ') ++b;
    while (e > b && s[e - 1] <= u' ') --e;
    return s.substr(b, e - b);
  }

  // The amount, the mark and the details an entry holds once: a second
  // amount or mark would be a second movement, read as none, and the
  // transactions of a second details element would be left out of the
  // rows. One look over the entry's children.
  void AmountAndMarkOnce(const TXMLDoc& AEntry) const {
    const TZRLXmlNode* entry = ZvXMLCurrentNode(AEntry);
    if (!entry) return;
    static const char16_t* const kOnce[] = {u"Amt", u"CdtDbtInd", u"NtryDtls"};
    int seen[3] = {};
    for (const TZRLXmlNode* c : entry->ChildNodes()) {
      if (c->NodeType() != ntElement) continue;
      for (int i = 0; i < 3; ++i)
        if (XmlSameName(c->NodeName(), kOnce[i]) && ++seen[i] > 1)
          Refuse(Format(u"prvek %s je v pohybu vícekrát.", {UnicodeString(kOnce[i])}));
    }
  }

  // Credit for exactly "CRDT", debit for exactly "DBIT"; anything else,
  // a missing mark included, is refused.
  bool Credit(const TXMLDoc& AEntry) const {
    UnicodeString hold;
    return CreditOf(R::GetTextViewFromPath(AEntry, u"CdtDbtInd", hold));
  }
  bool CreditOf(StringView mark) const {
    if (mark == u"CRDT") return true;
    if (mark == u"DBIT") return false;
    Refuse(Format(u"označení %s (CdtDbtInd) není CRDT ani DBIT.", {HBDQuotedInput(UnicodeString(mark))}));
  }

  // The booking date (else the value date) as YYYYMMDD: an ISO date, or
  // the date part of an ISO date-time; empty where the entry has none.
  TDayText DocDate(const TXMLDoc& AEntry) const {
    const char16_t* path = nullptr;
    UnicodeString hold;
    const StringView text = R::RowDocDateView(AEntry, path, hold);
    if (!path) return TDayText();
    return DocDateOf(text, path);
  }
  // A day as an entry's date is written, or as a date-time.
  static bool IsDay(StringView s) { return IsISODate(s, false) || IsISODate(s, true); }
  // The same of the trimmed text found at APath.
  TDayText DocDateOf(StringView text, const char16_t* path) const {
    const bool dateTime = StringView(path).ends_with(u"Tm");
    if (!IsISODate(text, dateTime))
      Refuse(Format(u"datum %s (%s) není platné datum.", {HBDQuotedInput(UnicodeString(text)), UnicodeString(path)}));
    return TDayText(text.substr(0, 4), text.substr(5, 2), text.substr(8, 2));
  }

 private:
  static inline const UnicodeString kMissing = UnicodeString(1, u'\uFFFF');  // no XML text holds it

  [[noreturn]] void Refuse(const UnicodeString& AReason) const {
    throw EConvertError(Format(u"Pohyb č. %d výpisu: ", {fEntry}) + AReason);
  }
  static bool IsUpper(Char c) { return c >= u'A' && c <= u'Z'; }
  static bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }
  static bool IsCurrencyCode(const UnicodeString& s) {
    return s.size() == 3 && IsUpper(s[0]) && IsUpper(s[1]) && IsUpper(s[2]);
  }
  // The places of the currencies that have other than two.
  // Every entry asks: the codes are compared as three characters packed.
  static int CurrencyPlaces(const UnicodeString& ACurrency) {
    if (ACurrency.size() != 3) return 2;
    static constexpr auto kPack = [](const char16_t* c) {
      return uint64_t(c[0]) << 32 | uint64_t(c[1]) << 16 | uint64_t(c[2]);
    };
    static constexpr uint64_t kNone[] = {
        kPack(u"BIF"), kPack(u"CLP"), kPack(u"DJF"), kPack(u"GNF"), kPack(u"ISK"), kPack(u"JPY"),
        kPack(u"KMF"), kPack(u"KRW"), kPack(u"PYG"), kPack(u"RWF"), kPack(u"UGX"), kPack(u"UYI"),
        kPack(u"VND"), kPack(u"VUV"), kPack(u"XAF"), kPack(u"XOF"), kPack(u"XPF")};
    static constexpr uint64_t kThree[] = {kPack(u"BHD"), kPack(u"IQD"), kPack(u"JOD"), kPack(u"KWD"),
                                          kPack(u"LYD"), kPack(u"OMR"), kPack(u"TND")};
    const uint64_t code = kPack(ACurrency.data());
    for (const uint64_t c : kNone)
      if (code == c) return 0;
    for (const uint64_t c : kThree)
      if (code == c) return 3;
    return 2;
  }
  // "Z", or "+" or "-" with hours and minutes ("+01:00").
  static bool IsZone(StringView s) {
    if (s == u"Z") return true;
    return s.size() == 6 && (s[0] == u'+' || s[0] == u'-') && IsDigit(s[1]) && IsDigit(s[2]) && s[3] == u':' &&
           IsDigit(s[4]) && IsDigit(s[5]);
  }
  // An optional "+", digits, then at most one "." and APlaces digits; the
  // zeros a file writes after them ("10.100") change nothing.
  static bool IsAmountText(StringView s, int APlaces) {
    size_t i = !s.empty() && s[0] == u'+' ? 1 : 0;
    bool digit = false;
    while (i < s.size() && IsDigit(s[i])) ++i, digit = true;
    if (i < s.size() && s[i] == u'.') {
      const size_t from = ++i;
      while (i < s.size() && IsDigit(s[i])) {
        if (i - from >= size_t(APlaces) && s[i] != u'0') return false;
        ++i, digit = true;
      }
    }
    return digit && i == s.size();
  }
  // Whether an amount text of IsAmountText's form has a digit other than
  // 0 past its hundredths.
  static bool PastHundredths(StringView s) {
    const size_t point = s.find(u'.');
    if (point == StringView::npos) return false;
    for (size_t i = point + 3; i < s.size(); ++i)
      if (s[i] != u'0') return true;
    return false;
  }
  // An amount text of the usual form (an optional "+", digits, then "."
  // and digits) with at most 15 digits in all, read without the general
  // conversion (which passes over the "+" as well): its
  // digits make an integer below 2^53 and its places a power of ten of at
  // most 10^15, both doubles exactly, so their quotient is the correctly
  // rounded value of the text, which is what the general conversion gives.
  // False for any other text (that conversion reads it).
  static bool ShortDecimal(StringView s, double& AValue) {
    uint64_t digits = 0;
    size_t i = !s.empty() && s[0] == u'+' ? 1 : 0;
    const size_t from = i;
    while (i < s.size() && IsDigit(s[i])) digits = digits * 10 + uint64_t(s[i++] - u'0');
    const size_t whole = i - from;
    size_t places = 0;
    if (i < s.size()) {
      if (s[i] != u'.') return false;
      const size_t point = ++i;
      while (i < s.size() && IsDigit(s[i])) digits = digits * 10 + uint64_t(s[i++] - u'0');
      places = i - point;
      if (places == 0) return false;
    }
    if (whole == 0 || i != s.size() || whole + places > 15) return false;
    static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    AValue = double(digits) / kTens[places];
    return true;
  }
  // YYYY-MM-DD of a day that exists; a date-time goes on with "T", a date
  // may name its zone ("Z", "+01:00"), which does not change its day.
  static bool IsISODate(StringView s, bool ADateTime) {
    if (s.size() < 10 || (ADateTime ? s.size() < 11 || s[10] != u'T' : s.size() != 10 && !IsZone(s.substr(10))))
      return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
      if (!IsDigit(s[i])) return false;
    if (s[4] != u'-' || s[7] != u'-') return false;
    auto num = [&](size_t at, size_t n) {
      int v = 0;
      for (size_t k = 0; k < n; ++k) v = v * 10 + (s[at + k] - u'0');
      return v;
    };
    TDateTime d;
    return TryEncodeDate(Word(num(0, 4)), Word(num(5, 2)), Word(num(8, 2)), d);
  }

  int fEntry;
};

// The statement's date, the day of its group header's creation time. A
// time that is no day is refused as an entry's date is: the statement
// would go on without its date and nobody told. A file without the time
// keeps the statement undated.
UnicodeString StatementDate(const TXMLDoc& AHeader, TZvHBDBank ABank) {
  const UnicodeString text = Trim(R::GetStringFromPath(AHeader, u"BkToCstmrStmt/GrpHdr/CreDtTm"));
  if (!text.empty() && !TEntryCheck::IsDay(text))
    throw EConvertError(Format(u"Datum vytvoření výpisu %s (GrpHdr/CreDtTm) není platné datum.", {HBDQuotedInput(text)}));
  return R::GetDocDate(AHeader, ABank);
}

// A batch transaction's row out of the values read so far: what every
// transaction reads anew is moved, what the entry gave (or a transaction
// may keep for the next one) is copied.
TRowValues BatchRow(TRowValues& AV) {
  TRowValues r;
  r.DocDate = AV.DocDate;
  r.Currency = AV.Currency;
  r.OwnAccount = AV.OwnAccount;
  r.Credit = AV.Credit;
  r.Amount = AV.Amount;
  r.VS = std::exchange(AV.VS, UnicodeString());
  r.CS = std::exchange(AV.CS, UnicodeString());
  r.SS = std::exchange(AV.SS, UnicodeString());
  r.Account = std::exchange(AV.Account, UnicodeString());
  r.Swift = std::exchange(AV.Swift, UnicodeString());
  r.Description = std::exchange(AV.Description, UnicodeString());
  r.FirmName = std::exchange(AV.FirmName, UnicodeString());
  return r;
}

// The row's symbols, taken over.
void TakeSymbols(TRowValues& AV, TZvPaymentSymbols&& ASymbols) {
  AV.VS = std::move(ASymbols.VS);
  AV.CS = std::move(ASymbols.CS);
  AV.SS = std::move(ASymbols.SS);
}

// The one row of a batch entry without transactions: its sum.
TRowValues BatchSumRow(const TRowValues& AV, double AAmount, const UnicodeString& ACurrency,
                       TZvPaymentSymbols&& ASymbols) {
  TRowValues sum;
  sum.DocDate = AV.DocDate;
  sum.Credit = AV.Credit;
  sum.Amount = AAmount;
  sum.Currency = ACurrency;
  TakeSymbols(sum, std::move(ASymbols));
  sum.Description = u"Kumulovaná platba";
  return sum;
}

// Where a batch transaction states its own booked amount: its "Amt"
// (camt.053.001.04 on), else "AmtDtls/TxAmt/Amt" (.02); null where neither.
const char16_t* BatchPartPath(const TXMLDoc& ATx) {
  for (const char16_t* path : {u"Amt", u"AmtDtls/TxAmt/Amt"})
    if (R::GetXMLFromPath(ATx, path)) return path;
  return nullptr;
}

void ReadEntry(TRowTarget& ADoc, const TXMLDoc& AEntry, int ASeq, const UnicodeString& AOwn, const TImportSettings& AS,
               int AEntryNr) {
  const TZvHBDBank bank = AS.Bank;
  const bool swiss = CFxLocalization::Kind() == CFxLocalization::lkSwitzer;
  const TEntryCheck check(AEntryNr);
  TRowValues v;
  bool batch = R::GetRowIsBatch(AEntry, bank);
  v.DocDate = check.DocDate(AEntry);
  // PPF banka gives the instructed amount. Where neither the entry nor its
  // transaction holds one, the booked amount stands, as for the other
  // banks: a batch row's own, else the entry's.
  const bool booked = bank == hbbPPFBank_CZ && !R::HasRowAmount(AEntry, bank);
  const char16_t* const amountPath = bank == hbbPPFBank_CZ && !booked ? u"AmtDtls/InstdAmt/Amt" : u"Amt";
  UnicodeString entryCurrency;
  check.AmountAndMarkOnce(AEntry);
  const double entryAmount = check.Amount(AEntry, amountPath, entryCurrency, false);
  v.Amount = entryAmount;
  v.Currency = entryCurrency;
  v.Credit = check.Credit(AEntry);
  v.OwnAccount = AS.Recognise ? AOwn : UnicodeString();

  bool rowOpen = false, anyDetails = false;
  TXMLDoc details = R::GetXMLFromPath(AEntry, u"NtryDtls");
  if (details && !NameIs(details, u"NtryDtls")) details = nullptr;
  // Where the entry's own sum stands for its transactions (no amount of 0
  // left to them, no instructed amounts of PPF banka), several of them that
  // each name their part are rows of their parts, as a batch's are, also
  // where the entry gives no count: one transaction's texts do not stand
  // for all (the last one's symbols alone were answered, with the sum).
  if (details && !booked && !swiss && std::fabs(entryAmount) >= 0.005 && !entryCurrency.empty()) {
    size_t txs = 0;
    bool allParts = true;
    TChildWalk walk(details, u"TxDtls");
    while (const TXMLDoc& tx = walk.Step()) {
      ++txs;
      if (!BatchPartPath(tx)) allParts = false;
    }
    if (txs > 1 && !batch && allParts && ZRLString::IsBlank(R::GetStringFromPath(AEntry, u"NtryDtls/Btch/NbOfTxs")))
      batch = true;
    // A batch whose transactions do not each name their part is one row of
    // its sum, as one without transactions is: each transaction's row gave
    // the whole sum again (a batch of three, three times its sum).
    if (txs > 1 && batch && !allParts) {
      ADoc.Row(ASeq, BatchSumRow(v, entryAmount, entryCurrency, R::GetRowPaymentSymbols(AEntry, bank, AS.TrimZeros, v.Credit)));
      return;
    }
  }
  if (details) {
    // Only PostFinance looks at the details again once their rows are read.
    TChildWalk walk(bank == hbbPostFinance_CH ? details->Clone() : std::move(details), u"TxDtls");
    while (const TXMLDoc& tx = walk.Step()) {
      anyDetails = true;
      v.FirmName = R::GetRowFirmName(tx, bank, v.Credit);
      v.Account = R::GetRowSourceAccount(tx, bank, v.Credit);
      if (ADoc.TakesSwift()) v.Swift = R::GetRowSWIFT(tx, bank);
      // The entry's own amount and currency are the rule; each transaction
      // decides by the entry's values, not by those of the one before.
      if (booked) {
        const UnicodeString own = batch ? R::GetRowBookedAmount(tx) : UnicodeString();
        if (R::HasRowAmount(tx, bank)) {
          v.Amount = check.Amount(tx, u"AmtDtls/InstdAmt/Amt", v.Currency, false);
        } else if (!own.empty()) {
          v.Amount = check.Amount(tx, u"Amt", v.Currency, false);
          if (v.Currency.empty()) v.Currency = entryCurrency;
        } else {
          v.Amount = entryAmount;
          v.Currency = entryCurrency;
        }
      } else {
        // Only what is taken is read, so a field no row uses refuses nothing.
        const bool takeAmount = std::fabs(entryAmount) < 0.005 || swiss;
        if (takeAmount || entryCurrency.empty() || swiss) {
          UnicodeString txCurrency;
          const double txAmount = check.Amount(tx, amountPath, txCurrency, true);
          if (takeAmount) v.Amount = txAmount;
          if (entryCurrency.empty() || swiss) v.Currency = std::move(txCurrency);
        } else if (batch) {
          // Each transaction of a batch books its part of the entry's sum:
          // its row takes the part where the file gives it, never the whole
          // sum once for every transaction.
          const char16_t* const own = BatchPartPath(tx);
          v.Amount = own ? check.Amount(tx, own, v.Currency, false) : entryAmount;
          if (!own || v.Currency.empty()) v.Currency = entryCurrency;
        }
      }
      TakeSymbols(v, R::GetRowPaymentSymbols(tx, bank, AS.TrimZeros, v.Credit));
      v.Description = R::GetRowDescription(tx, bank, v.Credit, batch);
      if (batch) ADoc.Row(ASeq, BatchRow(v));
      rowOpen = true;
    }
  }
  if (batch) {
    if (!anyDetails)
      ADoc.Row(ASeq, BatchSumRow(v, entryAmount, entryCurrency, R::GetRowPaymentSymbols(AEntry, bank, AS.TrimZeros, v.Credit)));
    return;
  }
  double fee = 0;
  if (bank == hbbPostFinance_CH) {
    const TXMLDoc from = details && R::GetXMLFromPath(details, u"TxDtls") ? details : AEntry;
    fee = CFxSEPAStatementImport::DecodeFees(R::GetStringFromPath(from, u"AddtlNtryInf"));
    v.Amount += fee;
  }
  (void)rowOpen;  // the one row of an entry is written whether or not details opened it
  TRowValues f;
  if (fee != 0) {
    f.DocDate = v.DocDate;
    f.Credit = false;
    f.Amount = fee;
    f.Currency = v.Currency;
    f.OwnAccount = v.OwnAccount;
    f.Description = u"Bankovní poplatky";
  }
  ADoc.Row(ASeq, std::move(v));
  if (fee != 0) ADoc.Row(ASeq, std::move(f));
}

// The one statement file of the archive the driver unpacked (by the SEPA
// file extension), or empty when there is not exactly one.
UnicodeString StatementFromArchive(const UnicodeString& AArchive, const UnicodeString& AFolder,
                                   const UnicodeString& AExt) {
  std::vector<UnicodeString> found;
  for (const UnicodeString& f : HBDExtractArchive(AArchive, AFolder)) {
    const size_t dot = f.find_last_of(u'.');
    if (dot != UnicodeString::npos && SameText(f.substr(dot + 1), AExt)) found.push_back(f);
  }
  return found.size() == 1 ? AFolder + found[0] : UnicodeString();
}

// The first encoding attribute of the head (the text before the first
// "?>") replaced; the 0-based offset where it stood, npos when none did.
// XML lets blanks stand around its "=" (encoding = "UTF-8"): such a
// declaration left as it was would name the file's set over the converted
// text, and a sound file would be refused.
size_t ReplaceDeclaredEncoding(UnicodeString& AHead, const UnicodeString& AReplacement) {
  for (const char16_t* pattern :
       {u"encoding[ \t\r\n]*=[ \t\r\n]*\"[^ \"]+\"", u"encoding[ \t\r\n]*=[ \t\r\n]*'[^ ']+'"}) {
    TZvRegEx re;
    re.SetRegEx(pattern);
    re.SetSubject(AHead);
    if (re.Match()) {
      const size_t at = size_t(re.MatchedOffset() - 1);
      AHead = AHead.substr(0, at) + AReplacement + AHead.substr(at + size_t(re.MatchedLength()));
      return at;
    }
  }
  return UnicodeString::npos;
}

// Whether the bytes are UTF-8 without overlong forms, surrogates or values
// beyond U+10FFFF: such a text decodes to the same characters in any reader.
bool IsWellFormedUTF8(const uint8_t* p, size_t n) {
  const uint8_t* const end = p + n;
  while (p < end) {
    // Most of a statement is ASCII: eight bytes at a time.
    while (end - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      if (w & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p == end) break;
    if (*p < 0x80) {
      ++p;
      continue;
    }
    uint32_t code;
    if (!ZRLUtf8Sequence(p, end, code)) return false;
  }
  return true;
}

// How many bytes at the end of p[0, n) start a sequence that goes on
// past n: they wait for the next piece.
size_t UnfinishedUTF8Tail(const uint8_t* p, size_t n) {
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    const uint8_t c = p[n - back];
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return len > back ? back : 0;
  }
  return 0;
}

// ACount bytes of the statement file; a file cut while it is read gives
// fewer than it had, which the user reads in words of their own.
void ReadStatementBytes(TStream& AFile, void* ABuffer, size_t ACount) {
  try {
    if (ACount > 0) AFile.ReadBuffer(ABuffer, static_cast<int64_t>(ACount));
  } catch (const EReadError&) {
    throw EReadError(HBDStatementUnreadable);
  }
}

// A UTF-8 statement parsed from its own bytes, read a piece at a time into
// one buffer that is used again for every piece, each piece checked to be
// well-formed UTF-8 before the parser sees it: the document the converted
// UTF-16 text gives (what precedes the first "<" dropped, the declared set
// rewritten to UTF-8), without the file held whole or converted. Open
// answers false where the two could read otherwise, seen in the first
// piece: no "<", a declaration whose set the rewrite does not find, a
// rewrite outside the declaration, a first "<" or "?>" that the first
// piece does not show. A later piece that is not well-formed UTF-8 ends the
// parse with an error, and the caller reads the file converted.
class TUTF8StatementPieces {
 public:
  static constexpr size_t kPiece = 1 << 20;

  explicit TUTF8StatementPieces(const UnicodeString& AFileName) : FFile(Readable(AFileName), fmOpenRead) {
    HBDCheckStatementSize(AFileName, FFile.Size());
    FLeft = static_cast<size_t>(FFile.Size());
    FSize = FLeft;
  }
  size_t FileSize() const { return FSize; }

  bool Open() {
    if (FLeft == 0) return false;
    FBuffer.reset(new uint8_t[kPiece + 4]);
    if (!Fill()) return false;
    uint8_t* const data = FBuffer.get();
    const size_t size = FChecked;
    const auto* lt = static_cast<const uint8_t*>(std::memchr(data, '<', size));
    if (!lt) return false;
    const size_t first = size_t(lt - data);
    // "<?xml" and a blank start the declaration ("<?xml-stylesheet" is none).
    const bool declared = size - first >= 6 && std::memcmp(lt, "<?xml", 5) == 0 &&
                          (lt[5] == ' ' || lt[5] == '\t' || lt[5] == '\r' || lt[5] == '\n');
    const auto* q = static_cast<const uint8_t*>(memmem(data, size, "?>", 2));
    if (!q && FLeft > 0) return false;
    FPiece = data + first;
    if (q) {
      const size_t end = size_t(q - data);
      UnicodeString head = UTF8ToString(std::string_view(reinterpret_cast<const char*>(data), end));
      const size_t at = ReplaceDeclaredEncoding(head, u"encoding=\"UTF-8\"");
      if (at != UnicodeString::npos) {
        const size_t headLt = head.find(u'<');
        if (!declared || headLt == UnicodeString::npos || at < headLt) return false;
        // The rewritten declaration goes first, then the bytes from "?>".
        FHead = StringToUTF8(head.substr(headLt));
        FPiece = data + end;
      } else if (declared && head.find(u"encoding") != UnicodeString::npos) {
        return false;
      }
    }
    FPieceSize = size - size_t(FPiece - data);
    return true;
  }

  // The pieces for TZRLXmlDocument::LoadFromPieces.
  bool Next(const uint8_t*& AData, size_t& ASize) {
    if (!FHeadGiven && !FHead.empty()) {
      FHeadGiven = true;
      AData = reinterpret_cast<const uint8_t*>(FHead.data());
      ASize = FHead.size();
      return false;
    }
    if (FPiece) {
      AData = FPiece;
      ASize = FPieceSize;
      FPiece = nullptr;
      return FLeft == 0;
    }
    if (!Fill()) throw EConvertError(u"The statement is not UTF-8.");
    AData = FBuffer.get();
    ASize = FChecked;
    return FLeft == 0;
  }

 private:
  // The next piece into the buffer, behind what the last one left
  // unfinished; false when it is not well-formed UTF-8.
  bool Fill() {
    uint8_t* const data = FBuffer.get();
    if (FCarry) std::memmove(data, data + FChecked, FCarry);
    const size_t n = std::min(kPiece, FLeft);
    ReadStatementBytes(FFile, data + FCarry, n);
    FLeft -= n;
    const size_t total = FCarry + n;
    FCarry = FLeft ? UnfinishedUTF8Tail(data, total) : 0;
    FChecked = total - FCarry;
    return IsWellFormedUTF8(data, FChecked);
  }

  static const UnicodeString& Readable(const UnicodeString& AFileName) {
    HBDCheckReadable(AFileName);
    return AFileName;
  }

  TFileStream FFile;
  size_t FSize = 0;
  size_t FLeft = 0;  // bytes of the file not read yet
  std::unique_ptr<uint8_t[]> FBuffer;
  size_t FChecked = 0;  // the bytes at the buffer's start, checked
  size_t FCarry = 0;    // bytes after them that start an unfinished sequence
  std::string FHead;    // a rewritten declaration, given first
  bool FHeadGiven = false;
  const uint8_t* FPiece = nullptr;  // the rest of the first piece, not yet given
  size_t FPieceSize = 0;
};

TBytes ReadWholeFile(const UnicodeString& AFileName) {
  HBDCheckReadable(AFileName);
  TFileStream fs(AFileName, fmOpenRead);
  HBDCheckStatementSize(AFileName, fs.Size());
  TBytes bytes(static_cast<size_t>(fs.Size()));
  ReadStatementBytes(fs, bytes.data(), bytes.size());
  return bytes;
}

TZvHBDEncoding ValidEncoding(int AEncoding) {
  return AEncoding < 0 || AEncoding >= HBDEncodingCount ? hbdWINDOWS_1250 : TZvHBDEncoding(AEncoding);
}

// UTF-16 with the high byte first, as some programs write "UTF-16": its
// byte-order mark, else a first "<" of two bytes.
bool IsUTF16BigEndian(std::string_view AHead) {
  return AHead.size() >= 2 && ((uint8_t(AHead[0]) == 0xFE && uint8_t(AHead[1]) == 0xFF) ||
                               (AHead[0] == '\0' && AHead[1] == '<'));
}

// The set an XML statement is written in, as XML itself rules: a byte-order
// mark, else the declaration's encoding, else UTF-8. The encoding settings
// are the MT940 text's: a camt file says its own set.
TZvHBDEncoding DeclaredEncoding(const UnicodeString& AFileName) {
  std::string head(1024, '\0');
  {
    HBDCheckReadable(AFileName);
    TFileStream fs(AFileName, fmOpenRead);
    head.resize(size_t(fs.Read(head.data(), int64_t(head.size()))));
  }
  if (head.size() >= 2 && uint8_t(head[0]) == 0xFF && uint8_t(head[1]) == 0xFE) return hbdUTF_16;
  if (head.size() >= 2 && head[0] == '<' && head[1] == '\0') return hbdUTF_16;
  if (IsUTF16BigEndian(head)) return hbdUTF_16;
  if (head.compare(0, 3, "\xEF\xBB\xBF") == 0) return hbdUTF_8;
  const size_t end = head.find("?>");
  if (head.compare(0, 5, "<?xml") != 0 || end == std::string::npos) return hbdUTF_8;
  std::string decl = head.substr(0, end);
  const size_t at = decl.find("encoding");
  if (at == std::string::npos) return hbdUTF_8;
  size_t q = decl.find_first_of("\"'", at);
  if (q == std::string::npos) return hbdUTF_8;
  const size_t close = decl.find(decl[q], q + 1);
  if (close == std::string::npos) return hbdUTF_8;
  std::string name = decl.substr(q + 1, close - q - 1);
  for (char& c : name) c = char(std::tolower(uint8_t(c)));
  static const std::pair<const char*, TZvHBDEncoding> kNames[] = {
      {"utf-8", hbdUTF_8},         {"utf8", hbdUTF_8},          {"windows-1250", hbdWINDOWS_1250},
      {"cp1250", hbdWINDOWS_1250}, {"x-cp1250", hbdWINDOWS_1250}, {"iso-8859-2", hbdISO_8859_2},
      {"iso8859-2", hbdISO_8859_2}, {"latin2", hbdISO_8859_2},   {"ibm852", hbdCP_852},
      {"cp852", hbdCP_852},        {"utf-16", hbdUTF_16},       {"utf-16le", hbdUTF_16}};
  for (const auto& [text, encoding] : kNames)
    if (name == text) return encoding;
  // A set the module does not convert is read as UTF-8: the parser then
  // refuses what does not read so.
  return hbdUTF_8;
}

// The file as UTF-16LE text behind a byte-order mark, its declaration
// naming that set.
TBytes ConvertedStatementBytes(const UnicodeString& AFileName, TZvParameters&, int AEncoding) {
  TBytes bytes = ReadWholeFile(AFileName);
  const TZvHBDEncoding encoding = ValidEncoding(AEncoding);
  if (encoding == hbdUTF_8) {
    // The conversion would put a replacement character in place of every
    // byte that is no UTF-8, and the texts of the rows would reach the host
    // damaged: such a file is in a set other than the one it says.
    const auto scan = CFxHBDEncoding::TZvUTF8Scan::XMLOutsideComments;
    if (const size_t line = CFxHBDEncoding::FirstNonUTF8Line(bytes, scan))
      throw EConvertError(Format(u"Text souboru výpisu není v kódování UTF-8 (neplatný znak na řádku %d): soubor je "
                                 u"v jiném kódování, než uvádí jeho deklarace XML (bez ní platí UTF-8), nebo v "
                                 u"kódování, které nelze načíst (lze UTF-8, windows-1250, ISO-8859-2, IBM852 a "
                                 u"UTF-16).",
                                 {int(line)}));
  } else if (encoding == hbdUTF_16 &&
             IsUTF16BigEndian(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  }
  bytes = CFxHBDEncoding::BankStatementConvertCharSet(bytes, TZvHBDEncodingSettings{}, encoding);
  CFxSEPAStatementImport::ReplaceCodepageXMLHeader(bytes, u"encoding=\"UTF-16LE\"");
  CFxSEPAStatementImport::AddUnicodeBOMToXMLContent(bytes);
  return bytes;
}

std::atomic<long> gOwnBytesLoads{0};
std::atomic<long> gThreadedLoads{0};
std::atomic<uint64_t> gThreadedFrom{uint64_t(2) << 20};
std::atomic<bool> gEntriesFromBytes{true};
std::atomic<long> gBytesEntries{0};
std::atomic<long> gPartsLoads{0};
std::atomic<size_t> gPartEntries{0};
std::atomic<size_t> gWindowChunk{0}, gWindowAhead{0};

// The file's own bytes into APieces, where the bank's set is UTF-8 and the
// first piece shows they read as the converted text does; empty otherwise.
void OpenOwnStatement(std::optional<TUTF8StatementPieces>& APieces, const UnicodeString& AFileName,
                      TZvParameters&, int AEncoding) {
  if (ValidEncoding(AEncoding) == hbdUTF_8) {
    APieces.emplace(AFileName);
    if (!APieces->Open()) APieces.reset();
  }
}

TZRLXmlPieces PiecesOf(TUTF8StatementPieces& APieces) {
  return [&APieces](const uint8_t*& AData, size_t& ASize) { return APieces.Next(AData, ASize); };
}

// The statement file into the document: a UTF-8 file from its own bytes,
// any other (and one whose own reading fails, so that the report is the one
// the converted text gives) converted to UTF-16LE first.
void LoadStatementDocument(TZvXMLDOMDocument& ADoc, const UnicodeString& AFileName, TZvParameters& AParams,
                           int AEncoding) {
  std::optional<TUTF8StatementPieces> own;
  OpenOwnStatement(own, AFileName, AParams, AEncoding);
  if (own) {
    try {
      ADoc.LoadFromPieces(PiecesOf(*own), true);
      ++gOwnBytesLoads;
      return;
    } catch (const std::exception&) {
      own.reset();  // read converted below
    }
  }
  const TBytes converted = ConvertedStatementBytes(AFileName, AParams, AEncoding);
  ADoc.LoadFromBuffer(converted.data(), converted.size(), true);
}

}  // namespace

void CFxSEPAStatementImport::SetFilePicker(TFilePicker APicker) { FilePicker() = std::move(APicker); }

long CFxSEPAStatementImport::OwnBytesLoads() { return gOwnBytesLoads; }

long CFxSEPAStatementImport::ThreadedLoads() { return gThreadedLoads; }

uint64_t CFxSEPAStatementImport::SetThreadedFrom(uint64_t ABytes) { return gThreadedFrom.exchange(ABytes); }

long CFxSEPAStatementImport::PartsLoads() { return gPartsLoads; }

size_t CFxSEPAStatementImport::SetPartEntries(size_t AEntries) { return gPartEntries.exchange(AEntries); }

bool CFxSEPAStatementImport::SetEntriesFromBytes(bool AOn) { return gEntriesFromBytes.exchange(AOn); }

long CFxSEPAStatementImport::BytesEntries() { return gBytesEntries; }

std::pair<size_t, size_t> CFxSEPAStatementImport::SetPartsWindow(size_t AChunk, size_t AAhead) {
  return {gWindowChunk.exchange(AChunk), gWindowAhead.exchange(AAhead)};
}

void CFxSEPAStatementImport::ReplaceCodepageXMLHeader(TBytes& ABytes, const UnicodeString& AReplacement) {
  // Only the declaration is looked at: a greedy match could otherwise run
  // into the statement's own texts. It alone becomes text; the bytes after
  // it stay where they are (a statement can be hundreds of megabytes).
  const size_t units = ABytes.size() / 2;
  auto unit = [&](size_t i) { return Char(ABytes[2 * i] | (ABytes[2 * i + 1] << 8)); };
  size_t end = 0;
  while (end + 1 < units && !(unit(end) == u'?' && unit(end + 1) == u'>')) ++end;
  if (end + 1 >= units) return;
  UnicodeString head = BytesToUnicode(ABytes.data(), end * 2);
  if (ReplaceDeclaredEncoding(head, AReplacement) == UnicodeString::npos) return;
  const TBytes newHead = UnicodeToBytes(head);
  const size_t oldHead = end * 2;
  ABytes.resize(units * 2);  // the text holds whole characters only
  if (newHead.size() > oldHead)
    ABytes.insert(ABytes.begin() + ptrdiff_t(oldHead), newHead.size() - oldHead, 0);
  else
    ABytes.erase(ABytes.begin() + ptrdiff_t(newHead.size()), ABytes.begin() + ptrdiff_t(oldHead));
  std::copy(newHead.begin(), newHead.end(), ABytes.begin());
}

void CFxSEPAStatementImport::AddUnicodeBOMToXMLContent(TBytes& ABytes) {
  // "<" as a UTF-16LE character starts at an even offset.
  for (size_t i = 0; i + 1 < ABytes.size(); i += 2) {
    if (ABytes[i] == 0x3C && ABytes[i + 1] == 0) {
      // In place: what precedes it gives way to the byte-order mark.
      if (i >= 2)
        ABytes.erase(ABytes.begin(), ABytes.begin() + ptrdiff_t(i - 2));
      else
        ABytes.insert(ABytes.begin(), 2, 0);
      ABytes[0] = 0xFF;
      ABytes[1] = 0xFE;
      return;
    }
  }
}

double CFxSEPAStatementImport::DecodeFees(const UnicodeString& AText) {
  const int p = Pos(u"/KOM.", AText);
  if (p == 0) return 0;
  const UnicodeString rest = Copy(AText, p + 5, 20);
  const size_t slash = rest.find(u'/');
  if (slash == UnicodeString::npos) return 0;
  // A comma is taken as the decimal separator too: both occur in bank texts.
  const UnicodeString number = StringReplace(Trim(rest.substr(0, slash)), u",", u".", rfReplaceAll);
  double v = 0;
  if (!ZRLFloat::TryStrToFloat(number, v, u"."))
    throw EConvertError(Format(u"Poplatek %s v textu /KOM. není číslo.", {HBDQuotedInput(number)}));
  return v;
}

TBytes CFxSEPAStatementImport::ReadStatementFile(const UnicodeString& AFileName, TZvParameters& AParams,
                                                 int AEncoding) {
  return CFxHBDEncoding::BankStatementConvertCharSet(ReadWholeFile(AFileName), &AParams, ValidEncoding(AEncoding));
}

UnicodeString CFxSEPAStatementImport::GetFileDescription(const UnicodeString& AFileName) {
  return TZvHBDDriver::GetFileDescription(AFileName);
}

namespace {

enum class TReadState {
  NotRead,       // no folder, no file chosen, or a missing file
  NoStatements,  // the file holds no statement part
  Read,
};

bool IsBlankByte(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What a byte is to a tag's name: a name ends at a blank, '/' or '>'; a
// '<', a quote or a '=' in it refuses the bytes, and so does a prefix
// below the document element (the one pass then reads them).
enum TTagNameByte : uint8_t { tnName, tnEnd, tnRefuse, tnColon };
constexpr std::array<uint8_t, 256> kTagNameByte = [] {
  std::array<uint8_t, 256> t{};
  for (const char c : {' ', '\t', '\r', '\n', '/', '>'}) t[static_cast<uint8_t>(c)] = tnEnd;
  for (const char c : {'<', '"', '\'', '='}) t[static_cast<uint8_t>(c)] = tnRefuse;
  t[static_cast<uint8_t>(':')] = tnColon;
  return t;
}();

// Whether the n bytes at a and b (4 to 8) are the same: their first four
// and their last four, in place of a call for a few bytes.
bool SameFirstAndLastWords(const void* a, const void* b, size_t n) {
  uint32_t a1, a2, b1, b2;
  std::memcpy(&a1, a, 4);
  std::memcpy(&b1, b, 4);
  std::memcpy(&a2, static_cast<const uint8_t*>(a) + n - 4, 4);
  std::memcpy(&b2, static_cast<const char*>(b) + n - 4, 4);
  return a1 == b1 && a2 == b2;
}

// The first ANeedle in p[0, n), found by its byte at AAnchor, which is rare
// in a statement (memchr looks at many bytes at once; memmem would look at
// every one).
const uint8_t* FindBytes(const uint8_t* p, size_t n, std::string_view ANeedle, size_t AAnchor) {
  const size_t m = ANeedle.size();
  if (n < m) return nullptr;
  const uint8_t* const last = p + (n - m);  // the last place the needle may start
  for (const uint8_t* at = p + AAnchor; at <= last + AAnchor;) {
    const auto* hit = static_cast<const uint8_t*>(std::memchr(at, ANeedle[AAnchor], size_t(last + AAnchor - at) + 1));
    if (!hit) return nullptr;
    const uint8_t* start = hit - AAnchor;
    if (m >= 4 && m <= 8 ? SameFirstAndLastWords(start, ANeedle.data(), m) : std::memcmp(start, ANeedle.data(), m) == 0)
      return start;
    at = hit + 1;
  }
  return nullptr;
}

// An entry's end tag is found by its 'y': of its bytes the one its
// entry's other names and texts hold least (an entry of a statement holds
// about five, against some ten 'N's, one a name "Nm", "NbOfTxs", "Nrtv").
constexpr size_t kEntryEndAnchor = 5;

bool AsciiSameNoCase(std::string_view AText, std::string_view ALower) {
  if (AText.size() != ALower.size()) return false;
  for (size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i] >= 'A' && AText[i] <= 'Z' ? char(AText[i] + 32) : AText[i];
    if (c != ALower[i]) return false;
  }
  return true;
}

// An entry read straight from its bytes, without a tree: its elements in a
// table of their own (names, the texts and the currency as places in the
// bytes), reused from entry to entry. Only bytes of the plain form with
// nothing the tree would read otherwise are taken: no reference, CDATA
// section, comment, processing instruction or '\r', names in ASCII without
// a prefix, no attribute but one "Ccy" (its value without a tab, line end,
// reference or control expat would normalize), each element's text one run (an
// element holding both text and elements is read only where its text is not
// asked for), every UTF-8 sequence well formed and an XML character. The
// banks whose readings look beyond an entry's own elements, or which have
// places of their own, are not read so (see EntryReadsFromBytes). Whatever
// this reading is not sure of raises TEntryNotKnown, and so does a field the
// checks refuse: the tree then reads the entry, and refuses it as always.
struct TEntryNotKnown {};

// A name as the places of an entry are compared: its first sixteen bytes
// with the bit that tells ASCII letters' cases set (no two other name bytes
// are then alike: '_' becomes a byte no name holds), and its size.
struct TNameKey {
  uint64_t A = 0, B = 0;
  uint32_t Size = 0;
};
constexpr uint64_t kCaseBits = 0x2020202020202020ULL;
constexpr TNameKey KeyOf(const char* s, size_t n) {
  // Every place's names fit the key; a longer one is refused as the table
  // of places is made, at compile time.
  if (n > 16) throw "a place's name longer than its key";
  TNameKey k;
  k.Size = uint32_t(n);
  for (size_t i = 0; i < n; ++i) (i < 8 ? k.A : k.B) |= uint64_t(uint8_t(s[i]) | 0x20) << (8 * (i % 8));
  return k;
}
// A path of names separated by "/", as the readers give them.
struct TPlacePath {
  TNameKey Steps[6];
  size_t Count = 0;
};
constexpr TPlacePath PathOf(const char* APath) {
  TPlacePath r;
  size_t from = 0, i = 0;
  for (;; ++i) {
    if (APath[i] == '/' || APath[i] == 0) {
      if (i > from) r.Steps[r.Count++] = KeyOf(APath + from, i - from);
      if (APath[i] == 0) break;
      from = i + 1;
    }
  }
  return r;
}

class TEntryBytes {
 public:
  static constexpr int kNone = -1;

  // The entry at p (its start tag "<Ntry" there): true where it is of the
  // form read here and ends before end with the end tag "</Ntry>", holding
  // no element of its name (so that its end is the first such tag, where
  // the look ends it); AStop is then past it.
  // A function of its own: inlined into the parts' reading, its loop's
  // places are spilled about the reading's many others.
  [[gnu::noinline]] bool Scan(const uint8_t* p, const uint8_t* const end, const uint8_t*& AStop) {
    // The table and its count as places of their own: the vector is looked
    // at only to grow, the count kept where the table is read.
    size_t count = 0;
    TElem* elems = fElems.data();
    size_t room = fElems.size();
    int open = kNone;
    size_t depth = 0;
    while (p < end) {
      if (*p != '<') {
        const uint8_t* const from = p;
        bool ascii = true, blank = true;
        for (;;) {
#if defined(__SSE2__)
          // Sixteen bytes at a time while none needs a look of its own.
          for (; end - p >= 16; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            auto is = [&](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
            const __m128i tabOrLine = _mm_or_si128(is('\t'), is('\n'));
            const __m128i controls = _mm_andnot_si128(tabOrLine, _mm_cmplt_epi8(v, _mm_set1_epi8(' ')));
            const unsigned stops = unsigned(
                _mm_movemask_epi8(_mm_or_si128(controls, _mm_or_si128(_mm_or_si128(is('<'), is('&')), is(']')))));
            const unsigned blanks = unsigned(_mm_movemask_epi8(_mm_or_si128(tabOrLine, is(' '))));
            const unsigned before = stops ? (stops & (0u - stops)) - 1 : 0xFFFFu;
            if (~blanks & before) blank = false;
            if (stops) {
              p += std::countr_zero(stops);
              break;
            }
          }
#endif
          while (p < end && kTextByte[*p] < 2) blank = blank && kTextByte[*p] == 1, ++p;
          if (p == end || *p == '<') break;
          const uint8_t c = *p;
          if (c >= 0x80) {
            if (!Utf8Char(p, end)) return false;
            ascii = blank = false;
          } else if (c == ']' && !(end - p >= 3 && p[1] == ']' && p[2] == '>') && end - p >= 3) {
            blank = false;
            ++p;
          } else {
            return false;  // a reference, a control, '\r' or "]]>": the tree reads it
          }
        }
        if (open == kNone) return false;  // text outside the entry
        if (blank) continue;  // the tree keeps no blank text
        TElem& e = elems[size_t(open)];
        if (e.Text || e.First != kNone) e.Mixed = true;
        e.Text = from;
        e.TextSize = uint32_t(p - from);
        e.TextAscii = ascii;
        continue;
      }
      if (end - p < 2) return false;
      if (p[1] == '/') {
        if (open == kNone) return false;
        const TElem& e = elems[size_t(open)];
        p += 2;
        if (size_t(end - p) < e.NameSize + 16 ? size_t(end - p) < e.NameSize || !ZRLSameBytes(p, e.Name, e.NameSize)
                                              : !SameWords(p, e.Name, e.NameSize))
          return false;
        p += e.NameSize;
        open = e.Parent;
        --depth;
        if (open == kNone) {
          // The entry's own end, as the look finds it.
          if (p == end || *p != '>') return false;
          AStop = p + 1;
          fCount = count;
          return true;
        }
        if (p < end && *p == '>') {
          ++p;
          continue;
        }
        while (p < end && IsBlankByte(*p)) ++p;
        if (p == end || *p != '>') return false;
        ++p;
        continue;
      }
      // A start tag.
      ++p;
      const uint8_t* const name = p;
      // Every field written here: the table is not cleared between entries.
      if (count == room) {
        fElems.resize(2 * count + 64);
        elems = fElems.data();
        room = fElems.size();
      }
      const int at = int(count);
      TElem& e = elems[size_t(at)];
      // The entries of a statement are alike: the element at this place in
      // the entry before most often had this very name, followed by the same
      // byte. Its bytes, found well formed then, need no look again, and its
      // key stays.
      // Where an entry's shape differs from the one before (a batch after a
      // single transaction), the places move: the name that followed the
      // name before it when last they moved is then compared.
      size_t nameSize;
      if (SameSeen(e.Seen, p, end)) {
        nameSize = e.NameSize;
        p += nameSize;
      } else {
        TAfter* const after = at ? &fAfter[AfterSlot(elems[size_t(at) - 1])] : nullptr;
        if (after && SameSeen(after->Seen, p, end)) {
          e.Seen = after->Seen;
          e.KeyA = after->KeyA;
          e.KeyB = after->KeyB;
          e.NameSize = after->NameSize;
          nameSize = e.NameSize;
          p += nameSize;
        } else {
          if (p == end || kNameByte[*p] != 2) return false;
          p = NameEnd(p + 1, end);
          if (p == end || !(*p == '>' || IsBlankByte(*p) || *p == '/')) return false;
          nameSize = size_t(p - name);
          e.NameSize = uint32_t(nameSize);
          Key(name, nameSize, end, e.KeyA, e.KeyB);
          Seen(e.Seen, name, nameSize + 1, end);
          if (after) *after = TAfter{e.Seen, e.KeyA, e.KeyB, e.NameSize};
        }
      }
      if (open == kNone ? count != 0 || nameSize != 4 || std::memcmp(name, "Ntry", 4) != 0
                        : nameSize == 4 && std::memcmp(name, "Ntry", 4) == 0)
        return false;  // not the entry, or an entry inside it
      if (++depth > kDepth) return false;
      ++count;
      e.Name = name;
      e.Text = e.Currency = nullptr;
      e.TextSize = e.CurrencySize = 0;
      e.Parent = open;
      e.First = e.Last = e.Next = kNone;
      e.TextAscii = e.CurrencyAscii = true;
      e.Mixed = false;
      if (open != kNone) {
        TElem& parent = elems[size_t(open)];
        if (parent.Text) parent.Mixed = true;
        if (parent.Last == kNone)
          parent.First = at;
        else
          elems[size_t(parent.Last)].Next = at;
        parent.Last = at;
      }
      if (*p == '>') {  // most tags: no blank, no attribute
        ++p;
        open = at;
        continue;
      }
      for (;;) {
        const uint8_t* const blank = p;
        while (p < end && IsBlankByte(*p)) ++p;
        if (p == end) return false;
        if (*p == '>') {
          ++p;
          open = at;
          break;
        }
        if (*p == '/') {
          if (open == kNone || end - p < 2 || p[1] != '>') return false;  // an empty entry: the tree reads it
          p += 2;
          --depth;
          break;
        }
        // The one attribute taken: "Ccy", once.
        if (p == blank || elems[size_t(at)].Currency || end - p < 4 || std::memcmp(p, "Ccy", 3) != 0) return false;
        p += 3;
        while (p < end && IsBlankByte(*p)) ++p;
        if (p == end || *p != '=') return false;
        ++p;
        while (p < end && IsBlankByte(*p)) ++p;
        if (p == end || (*p != '"' && *p != '\'')) return false;
        const uint8_t quote = *p++;
        const uint8_t* const value = p;
        bool ascii = true;
        while (p < end && *p != quote) {
          const uint8_t c = *p;
          if (c >= 0x80) {
            if (!Utf8Char(p, end)) return false;
            ascii = false;
            continue;
          }
          if (c < 0x20 || c == '<' || c == '&') return false;
          ++p;
        }
        if (p == end) return false;
        TElem& self = elems[size_t(at)];
        self.Currency = value;
        self.CurrencySize = uint32_t(p - value);
        self.CurrencyAscii = ascii;
        ++p;
      }
    }
    return false;  // the bytes end inside the entry
  }

  // The first child of that exact name, else kNone; the next sibling of
  // that exact name after AElem.
  int FirstNamed(int AFrom, std::string_view AName) const {
    return AFrom == kNone ? kNone : NextNamed(fElems[size_t(AFrom)].First, AName);
  }
  int NextNamed(int AElem, std::string_view AName) const {
    for (; AElem != kNone; AElem = fElems[size_t(AElem)].Next)
      if (NameIs(AElem, AName)) return AElem;
    return kNone;
  }
  int Next(int AElem) const { return fElems[size_t(AElem)].Next; }
  // The element of the path from AFrom as the tree's readers walk it: each
  // step the first child whose name is the step's without regard to case.
  int At(int AFrom, const TPlacePath& APath) const {
    int n = AFrom;
    for (size_t s = 0; s < APath.Count && n != kNone; ++s) {
      const TNameKey& step = APath.Steps[s];
      int c = fElems[size_t(n)].First;
      while (c != kNone && !SameKey(fElems[size_t(c)], step)) c = fElems[size_t(c)].Next;
      n = c;
    }
    return APath.Count ? n : kNone;
  }
  bool NameIs(int AElem, std::string_view AName) const {
    const TElem& e = fElems[size_t(AElem)];
    return e.NameSize == AName.size() && std::memcmp(e.Name, AName.data(), AName.size()) == 0;
  }
  // The element's text as the tree gives it (empty for kNone), in AHold.
  StringView Text(int AElem, UnicodeString& AHold) const {
    if (AElem == kNone) {
      AHold.clear();
      return AHold;
    }
    const TElem& e = fElems[size_t(AElem)];
    if (e.Mixed) throw TEntryNotKnown();
    return Decoded(e.Text, e.TextSize, e.TextAscii, AHold);
  }
  UnicodeString Text(int AElem) const {
    UnicodeString hold;
    Text(AElem, hold);
    return hold;
  }
  // The element's text as its bytes where they are its characters (one
  // run of ASCII); false otherwise (Text then gives it, or refuses it).
  bool AsciiBytes(int AElem, std::string_view& ABytes) const {
    if (AElem == kNone) return false;
    const TElem& e = fElems[size_t(AElem)];
    if (e.Mixed || !e.Text || !e.TextAscii) return false;
    ABytes = std::string_view(reinterpret_cast<const char*>(e.Text), e.TextSize);
    return true;
  }
  // The element's currency attribute (empty where it has none).
  UnicodeString Currency(int AElem) const {
    UnicodeString hold;
    if (AElem != kNone) {
      const TElem& e = fElems[size_t(AElem)];
      Decoded(e.Currency, e.CurrencySize, e.CurrencyAscii, hold);
    }
    return hold;
  }
  // How many children have that name without regard to case.
  int CountNoCase(int AFrom, const TNameKey& AName) const {
    int n = 0;
    for (int c = fElems[size_t(AFrom)].First; c != kNone; c = fElems[size_t(c)].Next)
      n += SameKey(fElems[size_t(c)], AName);
    return n;
  }

 private:
  // A name's bytes and the byte after it (Size of them, 0: none to compare
  // with), with the masks that keep just them of two words.
  struct TSeen {
    uint64_t A, B, MaskA, MaskB;
    uint32_t Size;
  };
  // Of a power of two bytes: the table's readers find an element by a
  // shift (one of 112 bytes took three steps at every look).
  struct alignas(128) TElem {
    const uint8_t* Name;
    const uint8_t* Text;  // the one run of text that is not blank
    const uint8_t* Currency;
    uint64_t KeyA, KeyB;  // as TNameKey's
    TSeen Seen;  // the name as the last entry held it here
    uint32_t NameSize, TextSize, CurrencySize;
    int Parent, First, Last, Next;
    bool TextAscii, CurrencyAscii, Mixed;
  };
  static constexpr size_t kDepth = 64;
  // A prefix's ':' is not a name's byte.
  static constexpr const std::array<uint8_t, 256>& kNameByte = kZRLXmlNameByte;
  // What a byte is to text: 0 taken as it is, 1 a blank, 2 a look of its
  // own ('<', '&', ']', '\r', the other controls, bytes beyond ASCII).
  static constexpr std::array<uint8_t, 256> kTextByte = [] {
    std::array<uint8_t, 256> t{};
    for (size_t c = 0; c < 256; ++c) t[c] = c < 0x20 || c >= 0x80 ? 2 : 0;
    for (const char c : {'<', '&', ']'}) t[static_cast<uint8_t>(c)] = 2;
    for (const char c : {' ', '\t', '\n'}) t[static_cast<uint8_t>(c)] = 1;
    return t;
  }();

  // Past the name bytes from p (kNameByte's 1 or 2), one at a time: a
  // statement's names are short (five or six bytes), and a look of sixteen
  // at a time cost more in its setting up than it saved.
  static const uint8_t* NameEnd(const uint8_t* p, const uint8_t* const end) {
    while (p < end && kNameByte[*p]) ++p;
    return p;
  }
  // One UTF-8 sequence beyond ASCII that is an XML character: p moved past
  // it. Through a copy, so that the scan's place stays out of memory.
  static bool Utf8Char(const uint8_t*& p, const uint8_t* end) {
    const uint8_t* q = p;
    uint32_t cp;
    if (!ZRLUtf8Sequence(q, end, cp) || cp == 0xFFFE || cp == 0xFFFF) return false;
    p = q;
    return true;
  }
  static uint64_t Word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  // The mask of a word's first n bytes (all of them from eight).
  static uint64_t LowBytes(size_t n) { return n >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * n)) - 1; }
  // The n bytes at p (a name and the byte after it) kept for the names of
  // entries to come, where two words hold them.
  static void Seen(TSeen& ASeen, const uint8_t* p, size_t n, const uint8_t* end) {
    if (n > 16 || end - p < 16) {
      ASeen.Size = 0;
      return;
    }
    ASeen.MaskA = LowBytes(n);
    ASeen.MaskB = n > 8 ? LowBytes(n - 8) : 0;
    ASeen.A = Word(p) & ASeen.MaskA;
    ASeen.B = Word(p + 8) & ASeen.MaskB;
    ASeen.Size = uint32_t(n);
  }
  // The bytes at p begin with those seen (which were of a well-formed name).
  static bool SameSeen(const TSeen& ASeen, const uint8_t* p, const uint8_t* end) {
    return ASeen.Size != 0 && end - p >= 16 &&
           (((Word(p) ^ ASeen.A) & ASeen.MaskA) | ((Word(p + 8) ^ ASeen.B) & ASeen.MaskB)) == 0;
  }
  // The name that last followed a name where the places had moved, found
  // by the name before (its slot of fAfter, from its key).
  struct TAfter {
    TSeen Seen;
    uint64_t KeyA, KeyB;
    uint32_t NameSize;
  };
  static constexpr size_t kAfterSlots = 64;
  static size_t AfterSlot(const TElem& ABefore) {
    return size_t(((ABefore.KeyA ^ (ABefore.KeyB << 1)) * 0x9E3779B97F4A7C15ULL) >> 58);
  }
  // The key of the n name bytes at p (the bytes beyond them up to end may
  // be read, not used).
  static void Key(const uint8_t* p, size_t n, const uint8_t* end, uint64_t& A, uint64_t& B) {
    if (end - p >= 16) {
      A = (Word(p) | kCaseBits) & LowBytes(n);
      B = n > 8 ? (Word(p + 8) | kCaseBits) & LowBytes(n - 8) : 0;
    } else {
      A = B = 0;
      for (size_t i = 0; i < n && i < 16; ++i) (i < 8 ? A : B) |= uint64_t(p[i] | 0x20) << (8 * (i % 8));
    }
  }
  static bool SameKey(const TElem& e, const TNameKey& k) {
    return e.KeyA == k.A && e.KeyB == k.B && e.NameSize == k.Size;
  }
  // The same where 16 bytes beyond n may be read at both.
  static bool SameWords(const uint8_t* a, const uint8_t* b, size_t n) {
    if (n > 16) return ZRLSameBytes(a, b, n);
    if ((Word(a) ^ Word(b)) & LowBytes(n)) return false;
    return n <= 8 || !((Word(a + 8) ^ Word(b + 8)) & LowBytes(n - 8));
  }
  // The n ASCII bytes at p as characters at d: eight at a time where there
  // are eight (the last eight overlapping those before), one by one below.
  static void Widen(const uint8_t* p, uint32_t n, Char* d) {
#if defined(__SSE2__)
    if (n >= 8) {
      auto eight = [&](uint32_t at) {
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + at), _mm_unpacklo_epi8(b, _mm_setzero_si128()));
      };
      for (uint32_t i = 0; i + 8 < n; i += 8) eight(i);
      eight(n - 8);
      return;
    }
#endif
    for (uint32_t i = 0; i < n; ++i) d[i] = Char(p[i]);
  }
  static StringView Decoded(const uint8_t* p, uint32_t n, bool AAscii, UnicodeString& AHold) {
    if (!p) {
      AHold.clear();
      return AHold;
    }
    if (AAscii) {
      AHold.resize(n);
      Widen(p, n, AHold.data());
    } else {
      AHold = UTF8ToString(std::string_view(reinterpret_cast<const char*>(p), n));
    }
    return AHold;
  }

  std::vector<TElem> fElems;  // the first fCount are the entry's
  std::array<TAfter, kAfterSlots> fAfter{};
  size_t fCount = 0;
};

// Whether the characters are the ASCII bytes.
bool SameAscii(StringView AChars, std::string_view ABytes) {
  if (AChars.size() != ABytes.size()) return false;
  for (size_t i = 0; i < ABytes.size(); ++i)
    if (AChars[i] != Char(uint8_t(ABytes[i]))) return false;
  return true;
}

// Whether the entries of the bank are read from their bytes where they can
// be: its readings ask only the entry's own elements, the end-to-end
// reference gives its symbols, and the rows of the Swiss localization (which
// take the transactions' amounts) are read by the tree.
bool EntryReadsFromBytes(TZvHBDBank ABank) {
  // PostFinance, a Swiss bank, is one TakesEndToEndSymbols leaves out.
  return R::TakesEndToEndSymbols(ABank) && CFxLocalization::Kind() != CFxLocalization::lkSwitzer;
}

// ReadEntry of an entry's bytes, for a bank EntryReadsFromBytes takes: the
// same rows (a batch's transactions' rows put into ATarget as they are
// read, APut then set; any other row returned, held in AScratch until the
// next entry), or TEntryNotKnown (an EConvertError where a check refuses a
// field).
// AScratch: texts read on the way, kept from entry to entry so that their
// room is made once.
struct TEntryScratch {
  UnicodeString Hold, Narrative, Piece;
  // The last day read: its text, its place among the dates', the day.
  UnicodeString DateText;
  size_t DatePlace = SIZE_MAX;
  TDayText Date;
  // The values stay made from entry to entry, and the statement's rows
  // are copied from them: a statement row made from a stock keeps the room
  // of the texts it had before, so that the texts of a long statement take
  // their memory once, not once a row. Sum: a batch's sum row.
  TRowValues Values, Sum;
};
std::span<const TRowValues> ReadEntryBytes(TStatementTarget& ATarget, bool& APut, const TEntryBytes& E,
                                           const UnicodeString& AOwn, const TImportSettings& AS, int AEntryNr,
                                           TEntryScratch& AScratch) {
  const bool takesSwift = ATarget.TakesSwift();
  // The places, as the tree's readers name them.
  static constexpr TPlacePath kCount = PathOf("NtryDtls/Btch/NbOftXS"), kAmount = PathOf("Amt"),
                              kTxPart = PathOf("AmtDtls/TxAmt/Amt"),
                              kMark = PathOf("CdtDbtInd"), kDetails = PathOf("NtryDtls"),
                              kEndToEnd = PathOf("Refs/EndToEndId"), kEntryInfo = PathOf("AddtlNtryInf"),
                              kTxInfo = PathOf("AddtlTxInf"), kNarrative = PathOf("Nrtv"),
                              kRefs = PathOf("Refs"), kEndToEndOfRefs = PathOf("EndToEndId"),
                              kMsgIdOfRefs = PathOf("MsgId"), kParties = PathOf("RltdPties"), kUnstructured = PathOf("RmtInf/Ustrd"),
                              kTxNarrative = PathOf("TxInf2/Nrtv"), kAccountName = PathOf("Acct/Nm"),
                              kInfoNarrative = PathOf("NtryInf/Nrtv"), kDebtorBIC = PathOf("RltdAgts/DbtrAgt/FinInstnId/BIC"),
                              kCreditorBIC = PathOf("RltdAgts/CdtrAgt/FinInstnId/BIC");
  static constexpr TPlacePath kDates[] = {PathOf("BookgDt/Dt"), PathOf("BookgDt/DtTm"), PathOf("ValDt/Dt"),
                                          PathOf("ValDt/DtTm")};
  static constexpr const char16_t* kDatePaths[] = {u"BookgDt/Dt", u"BookgDt/DtTm", u"ValDt/Dt", u"ValDt/DtTm"};
  // The party's places: the debtor's for a credit, else the creditor's;
  // the party and its account from "RltdPties", their places from them
  // (each step taken once for all the places below it).
  struct TParty {
    TPlacePath Party, Name, PartyName, Account, IBAN, Other, AccountName, Agent;
  };
  static constexpr TParty kDebtor{PathOf("Dbtr"),    PathOf("Nm"),         PathOf("Pty/Nm"), PathOf("DbtrAcct"),
                                  PathOf("Id/IBAN"), PathOf("Id/Othr/Id"), PathOf("Nm"),
                                  PathOf("RltdAgts/DbtrAgt/FinInstnId/Othr/Id")};
  static constexpr TParty kCreditor{PathOf("Cdtr"),    PathOf("Nm"),         PathOf("Pty/Nm"), PathOf("CdtrAcct"),
                                    PathOf("Id/IBAN"), PathOf("Id/Othr/Id"), PathOf("Nm"),
                                    PathOf("RltdAgts/CdtrAgt/FinInstnId/Othr/Id")};
  static constexpr TNameKey kAmountName = KeyOf("Amt", 3), kMarkName = KeyOf("CdtDbtInd", 9),
                            kDetailsName = KeyOf("NtryDtls", 8);

  constexpr int entry = 0;
  const TZvHBDBank bank = AS.Bank;
  const TEntryCheck check(AEntryNr);
  // The values of the entry before, emptied in their room; what every
  // entry sets is left to be set.
  TRowValues& v = AScratch.Values;
  v.DocDate = TDayText();
  for (UnicodeString* t : {&v.VS, &v.CS, &v.SS, &v.Account, &v.Swift, &v.Description, &v.FirmName}) t->clear();
  UnicodeString& hold = AScratch.Hold;
  bool batch, counted;
  {
    const StringView text = E.Text(E.At(entry, kCount), hold);
    counted = !ZRLString::IsBlank(text);
    const StringView count = counted ? TEntryCheck::TrimmedView(text) : StringView(u"1");
    int32_t n = 0;
    if (!TryStrToInt(count, n)) throw TEntryNotKnown();
    batch = n > 1;
  }
  for (size_t d = 0; d < 4; ++d) {
    const int at = E.At(entry, kDates[d]);
    // The day of the entry before, seen in the bytes, without their text.
    std::string_view bytes;
    if (AScratch.DatePlace == d && E.AsciiBytes(at, bytes)) {
      while (!bytes.empty() && uint8_t(bytes.front()) <= ' ') bytes.remove_prefix(1);
      while (!bytes.empty() && uint8_t(bytes.back()) <= ' ') bytes.remove_suffix(1);
      if (SameAscii(AScratch.DateText, bytes)) {
        v.DocDate = AScratch.Date;
        break;
      }
    }
    const StringView t = TEntryCheck::TrimmedView(E.Text(at, hold));
    if (!t.empty()) {
      // Entries one after another mostly share their day: the text read
      // the same from the same place reads to the same day.
      if (AScratch.DatePlace != d || StringView(AScratch.DateText) != t) {
        AScratch.Date = check.DocDateOf(t, kDatePaths[d]);
        AScratch.DateText.assign(t);
        AScratch.DatePlace = d;
      }
      v.DocDate = AScratch.Date;
      break;
    }
  }
  if (E.CountNoCase(entry, kAmountName) > 1 || E.CountNoCase(entry, kMarkName) > 1 ||
      E.CountNoCase(entry, kDetailsName) > 1)
    throw TEntryNotKnown();
  const int amountAt = E.At(entry, kAmount);
  if (amountAt == TEntryBytes::kNone) throw TEntryNotKnown();
  UnicodeString entryCurrency = E.Currency(amountAt);
  const double entryAmount = check.AmountOf(E.Text(amountAt, hold), entryCurrency, u"Amt");
  v.Amount = entryAmount;
  v.Currency = entryCurrency;
  {
    const int markAt = E.At(entry, kMark);
    std::string_view mark;
    if (E.AsciiBytes(markAt, mark) && (mark == "CRDT" || mark == "DBIT"))
      v.Credit = mark[0] == 'C';
    else
      v.Credit = check.CreditOf(E.Text(markAt, hold));
  }
  v.OwnAccount = AS.Recognise ? AOwn : UnicodeString();

  const TParty& party = v.Credit ? kDebtor : kCreditor;
  bool anyDetails = false;
  int details = E.At(entry, kDetails);
  if (details != TEntryBytes::kNone && !E.NameIs(details, "NtryDtls")) details = TEntryBytes::kNone;
  // A batch's one row of its sum, its symbols the entry's.
  auto sumRow = [&]() -> std::span<const TRowValues> {
    AScratch.Sum = BatchSumRow(v, entryAmount, entryCurrency,
                               R::EndToEndSymbols(E.Text(E.At(entry, kEndToEnd), hold), bank, AS.TrimZeros));
    return {&AScratch.Sum, 1};
  };
  // Where the entry's sum stands for several transactions, as the tree
  // reads them (ReadEntry): a batch whose transactions do not each name
  // their part is one row of its sum; an entry without a count whose
  // transactions each name theirs is a batch.
  if (std::fabs(entryAmount) >= 0.005 && !entryCurrency.empty()) {
    int txs = 0;
    bool allParts = true;
    for (int tx = E.FirstNamed(details, "TxDtls"); tx != TEntryBytes::kNone; tx = E.NextNamed(E.Next(tx), "TxDtls")) {
      ++txs;
      if (allParts && E.At(tx, kAmount) == TEntryBytes::kNone && E.At(tx, kTxPart) == TEntryBytes::kNone)
        allParts = false;
    }
    if (txs > 1 && batch && !allParts) return sumRow();
    if (txs > 1 && !batch && allParts && !counted) batch = true;
  }
  UnicodeString &narrative = AScratch.Narrative, &piece = AScratch.Piece;
  for (int tx = E.FirstNamed(details, "TxDtls"); tx != TEntryBytes::kNone; tx = E.NextNamed(E.Next(tx), "TxDtls")) {
    anyDetails = true;
    const int parties = E.At(tx, kParties), refs = E.At(tx, kRefs);
    const int partyAt = E.At(parties, party.Party), accountAt = E.At(parties, party.Account);
    E.Text(E.At(partyAt, party.Name), v.FirmName);
    if (v.FirmName.empty()) E.Text(E.At(partyAt, party.PartyName), v.FirmName);
    E.Text(E.At(accountAt, party.IBAN), v.Account);
    if (v.Account.empty()) {
      E.Text(E.At(accountAt, party.Other), v.Account);
      if (!ZRLString::IsBlank(v.Account) && R::IsVoidBankCode(ZvGetBankAccountPart(v.Account, bapBankCode))) {
        const UnicodeString agent = E.Text(E.At(tx, party.Agent));
        if (!ZRLString::IsBlank(agent)) v.Account = v.Account + u"/" + Trim(agent);
      }
    }
    if (takesSwift) {
      E.Text(E.At(tx, kDebtorBIC), v.Swift);
      if (ZRLString::IsBlank(v.Swift)) E.Text(E.At(tx, kCreditorBIC), v.Swift);
    }
    const bool takeAmount = std::fabs(entryAmount) < 0.005;
    if (takeAmount || entryCurrency.empty()) {
      const int at = E.At(tx, kAmount);
      UnicodeString txCurrency = E.Currency(at);
      const double txAmount = at == TEntryBytes::kNone ? 0 : check.AmountOf(E.Text(at, hold), txCurrency, u"Amt");
      if (takeAmount) v.Amount = txAmount;
      if (entryCurrency.empty()) v.Currency = std::move(txCurrency);
    } else if (batch) {
      // As the tree reads a batch transaction's part (BatchPartPath).
      int at = E.At(tx, kAmount);
      const char16_t* path = u"Amt";
      if (at == TEntryBytes::kNone) at = E.At(tx, kTxPart), path = u"AmtDtls/TxAmt/Amt";
      if (at == TEntryBytes::kNone) {
        v.Amount = entryAmount;
        v.Currency = entryCurrency;
      } else {
        v.Currency = E.Currency(at);
        v.Amount = check.AmountOf(E.Text(at, hold), v.Currency, path);
        if (v.Currency.empty()) v.Currency = entryCurrency;
      }
    }
    TakeSymbols(v, R::EndToEndSymbols(E.Text(E.At(refs, kEndToEndOfRefs), hold), bank, AS.TrimZeros));
    {
      // As the tree's description (GetRowDescription).
      UnicodeString& desc = v.Description;
      desc.clear();
      // A missing place adds nothing: no text read here is blank but for
      // the empty one (the tree keeps no blank text), so neither is the
      // description, and the empty text leaves it as it is.
      auto add = [&](StringView text) {
        if (!text.empty()) SEPAAddToDescription(desc, text);
      };
      auto addAt = [&](int AFrom, const TPlacePath& APath) {
        const int at = E.At(AFrom, APath);
        if (at != TEntryBytes::kNone) add(E.Text(at, piece));
      };
      const int entryInfo = E.At(tx, kEntryInfo), txInfo = E.At(tx, kTxInfo);
      E.Text(E.At(entryInfo, kNarrative), narrative);
      add(narrative);
      addAt(refs, kMsgIdOfRefs);
      addAt(tx, kUnstructured);
      if (txInfo != TEntryBytes::kNone) add(E.Text(txInfo, piece));
      addAt(txInfo, kTxNarrative);
      if (batch) {
        addAt(tx, kAccountName);
      } else {
        addAt(accountAt, party.AccountName);
        add(narrative);
        addAt(entryInfo, kInfoNarrative);
      }
    }
    // BatchRow's values, copied into the room the row kept: each
    // transaction sets every text of its own anew (the texts a party or
    // its account does not give are read as empty). The row goes to the
    // target at once: an entry that then does not read leaves its rows
    // there, and its part is read again from the start.
    if (batch) {
      ATarget.Row(0, v);
      APut = true;
    }
  }
  if (batch) {
    if (anyDetails) return {};
    return sumRow();
  }
  return {&v, 1};
}

// A run of entries of one statement, read by a parser of its own: the
// bytes from the first entry's "<" to the end of the last one's end tag,
// with only blanks between them.
struct TEntrySpan {
  size_t Stmt = 0;        // the statement's place among those read (from 0)
  size_t From = 0, To = 0;
  size_t Entries = 0;
  int FirstEntry = 0;     // the number the reading gives its first entry (from 1)
};

// The statement an entry stands in, as its part is parsed: the start tags
// of the document element, of the statements' list and of the statement,
// as they stand in the file, so that the entry's names and namespaces are
// the ones it has in the whole; and the end tags that close them.
struct TEntryFrame {
  std::string Head, Tail;
  size_t ChildrenFrom = 0;  // where the statement's children start in the file
};

// Finds the entries of a statement file of the plain form banks write:
// UTF-8 behind a declaration (a file the one pass reads from its own bytes),
// outside the entries no document type, comment, CDATA section or
// processing instruction, no namespace prefix or declaration below the
// document element, nothing but blanks among a statement's children. Only
// in such bytes is each "<" outside an entry the start of a tag, so that
// the entries are told by their tags alone; an entry ends at the first end
// tag of its name, and one parsed in a part of its own, inside its
// statement's start tags, reads as it reads in the whole. The entries are
// the "Ntry" children of a "Stmt" in a "BkToCstmrStmt" (any case) under the
// document element, as the one pass takes them. False for other bytes
// (malformed ones among them: the one pass then meets the fault and names
// it). AOnSpan(span) is called for every APartEntries entries of a run and
// at each run's end, in order, as they are found; AFrames gets every
// statement of the list, with or without entries, in document order.
// The bytes come a window at a time: AMore(AKeep) reads on and gives how
// many of the n are present, the bytes from AKeep on (the run not yet
// handed on, the tag being looked at) staying where they are. A step that
// runs into the window's end is taken again, whole, once more is read, so
// nothing it found is counted twice.
template <class M, class F>
bool FindEntrySpans(const uint8_t* p, size_t n, M&& AMore, size_t APartEntries, std::deque<TEntryFrame>& AFrames,
                    F&& AOnSpan) {
  size_t a = AMore(0);
  size_t i = 0;
  for (;;) {
    i = 0;
    if (a >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) i = 3;
    while (i < a && IsBlankByte(p[i])) ++i;
    const auto* e = a - i >= 6 ? static_cast<const uint8_t*>(memmem(p + i, a - i, "?>", 2)) : nullptr;
    if (e || a == n) {
      if (n - i < 6 || std::memcmp(p + i, "<?xml", 5) != 0 || !IsBlankByte(p[i + 5]) || !e) return false;
      i = size_t(e - p) + 2;
      break;
    }
    a = AMore(0);
  }
  // The statement's start tags as the file has them, for its frame (the
  // window moves on past them).
  std::string tags[3], names[3];
  size_t depth = 0;
  bool inList = false, inStmt = false, runOpen = false;
  int entries = 0;
  TEntrySpan run;
  auto endRun = [&] {
    if (runOpen) AOnSpan(run);
    runOpen = false;
  };
  auto entryEnds = [&](size_t AEnd) {
    run.To = AEnd;
    if (++run.Entries == APartEntries) endRun();
  };
  // The step from i again, with more bytes; false at the file's end.
  auto more = [&] {
    if (a == n) return false;
    a = AMore(runOpen ? run.From : i);
    return true;
  };
  while (i < n) {
    const auto* lt = static_cast<const uint8_t*>(std::memchr(p + i, '<', a - i));
    if (!lt) {
      if (more()) continue;
      break;
    }
    const size_t t = size_t(lt - p);
    if (inStmt && depth == 3)
      for (size_t k = i; k < t; ++k)
        if (!IsBlankByte(p[k])) return false;
    if (t + 1 >= a) {
      if (more()) continue;
      return false;
    }
    const uint8_t c = p[t + 1];
    if (c == '!' || c == '?') return false;
    if (c == '/') {
      const auto* gt = static_cast<const uint8_t*>(std::memchr(p + t + 2, '>', a - t - 2));
      if (!gt && more()) continue;
      if (!gt || depth == 0) return false;
      const size_t e = size_t(gt - p);
      --depth;
      if (inStmt && depth == 2) {
        endRun();
        inStmt = false;
      } else if (inList && depth == 1) {
        inList = false;
      }
      i = e + 1;
      continue;
    }
    size_t k = t + 1;
    uint8_t kind = tnEnd;
    while (k < a && ((kind = kTagNameByte[p[k]]) == tnName || (kind == tnColon && depth == 0))) ++k;
    if (k >= a && more()) continue;
    if (k >= a || k == t + 1 || kind == tnRefuse || kind == tnColon) return false;
    const std::string_view name(reinterpret_cast<const char*>(p + t + 1), k - t - 1);
    const size_t nameEnd = k;
    bool colon = false;
    k = ZRLXmlTagEnd(p, k, a, colon);
    if (k >= a && more()) continue;
    if (k >= a) return false;
    if (depth > 0 && (colon || memmem(p + nameEnd, k - nameEnd, "xmlns", 5))) return false;
    const bool empty = p[k - 1] == '/';
    const bool entry = depth == 3 && inStmt && name == "Ntry";
    const uint8_t* close = nullptr;
    if (entry && !empty) {
      // The entry's own tags are not looked at one by one: its end is the
      // first end tag of its name. Where that is not its end (an entry in
      // the entry, one in a comment or CDATA section), the part cut there
      // does not parse, and the one pass reads the file.
      close = FindBytes(p + k + 1, a - k - 1, "</Ntry>", kEntryEndAnchor);
      if (!close && more()) continue;
      if (!close) return false;
    }
    if (depth < 3) {
      tags[depth].assign(reinterpret_cast<const char*>(p + t), k + 1 - t);
      names[depth] = name;
    }
    if (depth == 1) {
      inList = !empty && AsciiSameNoCase(name, "bktocstmrstmt");
    } else if (depth == 2 && inList && name == "Stmt") {
      AFrames.push_back(
          {tags[0] + tags[1] + tags[2], "</" + names[2] + "></" + names[1] + "></" + names[0] + ">", k + 1});
      inStmt = !empty;
    } else if (entry) {
      if (!runOpen) {
        run = TEntrySpan{AFrames.size() - 1, t, t, 0, entries + 1};
        runOpen = true;
      }
      ++entries;
      if (empty) {
        entryEnds(k + 1);
      } else {
        entryEnds(size_t(close - p) + 7);
        i = size_t(close - p) + 7;
        continue;
      }
    } else if (depth == 3 && inStmt) {
      endRun();  // another child of the statement: it stays with the statement
    }
    if (!empty) ++depth;
    i = k + 1;
  }
  return depth == 0 && !runOpen;
}

// A statement file's bytes, read a window at a time into memory of their
// own (not mapped: a file cut short by another program while it is read
// would then end the host's process). The file's place is reserved whole,
// so that every byte keeps its address, but only the bytes still needed are
// present: the pages of those its reader has done with are moved, with
// their contents, to where the next bytes are read. A long statement so
// touches fresh memory only for its first window, and none is cleared to be
// written again.
class TStatementWindow {
 public:
  // A chunk of a large page by default: the move then takes its page table whole.
  TStatementWindow(const UnicodeString& AFileName, size_t AChunk) : fChunk(AChunk) {
    fFile = ::open(StringToUTF8(AFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fFile < 0) return;
    struct stat st {};
    if (::fstat(fFile, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return;
    const size_t size = size_t(st.st_size), chunks = (size + fChunk - 1) / fChunk;
    // One chunk more, to start the place at a chunk's boundary.
    fMapped = (chunks + 1) * fChunk;
    void* const m = ::mmap(nullptr, fMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (m == MAP_FAILED) {
      fMapped = 0;
      return;
    }
    fMap = static_cast<uint8_t*>(m);
    fBase = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(fMap) + fChunk - 1) & ~(fChunk - 1));
    fSize = size;
  }
  ~TStatementWindow() {
    // Only what is still the window's: the place of a chunk whose pages
    // moved on may since hold another's mapping.
    if (fMap) {
      uint8_t* const kept = fBase + fReused * fChunk;
      if (fBase > fMap) ::munmap(fMap, size_t(fBase - fMap));
      ::munmap(kept, size_t(fMap + fMapped - kept));
    }
    if (fFile >= 0) ::close(fFile);
  }
  TStatementWindow(const TStatementWindow&) = delete;
  TStatementWindow& operator=(const TStatementWindow&) = delete;

  // The file's byte 0; only the bytes from the last Release to Read() are
  // present.
  const uint8_t* Data() const { return fBase; }
  // 0 where the file could not be opened as a regular file with bytes.
  size_t Size() const { return fSize; }
  size_t Read() const { return fRead; }

  // The whole pages of [AFrom, ATo) are not needed again and go back to
  // the system now, on the caller's thread, rather than with the rest
  // when the window closes (where threads read the parts, each gives back
  // its own as it ends).
  void Discard(size_t AFrom, size_t ATo) {
    static const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t from = (AFrom + page - 1) / page * page, to = std::min(ATo, fRead) / page * page;
    if (to > from) ::madvise(fBase + from, to - from, MADV_DONTNEED);
  }

  // The bytes before AOffset are not needed again.
  void Release(size_t AOffset) { fReleased = std::max(fReleased, std::min(AOffset, fRead) / fChunk); }

  // Reads the whole file at once, a block of it on each of AWorkers
  // threads (where threads read the parts, the look must not wait for the
  // bytes); raises as More does.
  void ReadAll(size_t AWorkers) {
    constexpr size_t kBlock = size_t(4) << 20;
    const size_t blocks = (fSize - fRead + kBlock - 1) / kBlock, from0 = fRead;
    std::atomic<bool> whole{true};
    ForEachBlock(blocks, std::min(AWorkers, blocks), [&](size_t b) {
      const size_t from = from0 + b * kBlock, to = std::min(fSize, from + kBlock);
      size_t got = from;
      for (ssize_t n; got < to && (n = ::pread(fFile, fBase + got, to - got, off_t(got))) > 0;) got += size_t(n);
      if (got != to) whole = false;
    });
    if (!whole) throw EReadError(HBDStatementUnreadable);
    fRead = fSize;
  }

  // Reads the next chunk; raises where the file no longer holds the bytes
  // it held when opened.
  void More() {
    const size_t chunk = fRead / fChunk, to = std::min(fSize, fRead + fChunk);
    uint8_t* const at = fBase + chunk * fChunk;
    if (fReused < fReleased &&
        ::mremap(fBase + fReused * fChunk, fChunk, fChunk, MREMAP_MAYMOVE | MREMAP_FIXED, at) != MAP_FAILED)
      ++fReused;  // else the chunk's own pages are touched for it
    while (fRead < to) {
      const ssize_t n = ::pread(fFile, fBase + fRead, to - fRead, off_t(fRead));
      if (n <= 0) throw EReadError(HBDStatementUnreadable);
      fRead += size_t(n);
    }
  }

 private:
  const size_t fChunk;
  int fFile = -1;
  uint8_t *fMap = nullptr, *fBase = nullptr;
  size_t fMapped = 0, fSize = 0, fRead = 0;
  // The chunks before fReleased are done with; those before fReused have
  // given their pages to later ones.
  size_t fReleased = 0, fReused = 0;
};

// The statement lists ("BkToCstmrStmt") of the document element.
size_t StatementListCount(const TXMLDoc& ARoot) {
  size_t n = 0;
  if (const TZRLXmlNode* root = ZvXMLCurrentNode(ARoot))
    for (const TZRLXmlNode* list : root->ChildNodes())
      if (list->NodeType() == ntElement && XmlSameName(list->NodeName(), u"BkToCstmrStmt")) ++n;
  return n;
}

// An entry as the one pass takes it: "Ntry" in "Stmt" in the document
// element's "BkToCstmrStmt".
bool IsStatementElement(const TZRLXmlNode* AStmt) {
  if (!AStmt || AStmt->NodeName() != u"Stmt") return false;
  const TZRLXmlNode* list = AStmt->ParentNode();
  if (!list || !XmlSameName(list->NodeName(), u"BkToCstmrStmt")) return false;
  const TZRLXmlNode* root = list->ParentNode();
  return root && root->ParentNode() && root->ParentNode()->NodeType() == ntDocument;
}

// Whether an element and what it holds name no prefix and declare no
// namespace: only such an entry is read from its part (its names would read
// alike, but so the parts take what the one pass hands on a second thread).
bool IsPlainElement(const TZRLXmlNode* AElement) {
  if (AElement->HasPrefix()) return false;
  for (const TZRLXmlNode* a : AElement->AttributeNodes())
    if (a->HasPrefix() || a->NodeName() == u"xmlns") return false;
  for (const TZRLXmlNode* c : AElement->ChildNodes())
    if (c->NodeType() == ntElement && !IsPlainElement(c)) return false;
  return true;
}

// A statement's sequence number and own account as its children before
// its entries give them (banks write those first), for its parts' rows to
// take while they are made; the statement read whole says at the end
// whether they hold.
struct TStatementGuess {
  bool Known = false;
  int32_t Seq = 0;
  UnicodeString Own, Currency;
};

TStatementGuess GuessStatement(const TEntryFrame& AFrame, const uint8_t* AChildren, size_t ASize, TZvHBDBank ABank) {
  TStatementGuess g;
  try {
    auto doc = MakeObj<TZvXMLDOMDocument>();
    doc->LoadFromPieces(ZRLXmlPiecesOf({ZRLXmlBytesOf(AFrame.Head), std::span<const uint8_t>(AChildren, ASize),
                                        ZRLXmlBytesOf(AFrame.Tail)}),
                        true);
    TXMLDoc camt = doc;
    camt->OpenRoot();
    const TXMLDoc header = camt->Clone();
    const TXMLDoc statements = R::GetXMLFromPath(header, u"BkToCstmrStmt");
    if (!statements) return g;
    const TXMLDoc stmt = TChildWalk(statements, u"Stmt").Next();
    if (!stmt || !TryStrToInt(R::GetStatSequenceNr(stmt, ABank), g.Seq)) return g;
    g.Own = OwnAccountOf(stmt, ABank);
    g.Currency = AccountCurrencyOf(stmt);
    g.Known = true;
  } catch (...) {
    g.Known = false;  // the statement read whole gives its rows their parts
  }
  return g;
}

// The entries of a long statement read in parts on several threads, each
// part by a parser and a document of its own, while the bytes are looked
// through for the next; the statement without its entries is parsed here
// into ADoc. The parts' rows join the target in the file's order; AGroups
// gets each statement element of ADoc with the first of its rows. False,
// with no row kept, where the bytes are not of the plain form the parts are
// cut from, or a part or the rest does not parse or read: the caller then
// reads the file in one pass, which meets the fault and reports it.
// With AGuess, the rows of a statement whose children before its entries
// name its sequence number and own account take them in their part, which
// then packs them for the answer; AGuessed gets, for each group, those its
// rows took (not Known where they took nothing).
bool ReadInParts(TStatementTarget& ATarget, const UnicodeString& AFileName, size_t AFileSize, TXMLDoc& ADocRef,
                 TZvXMLDOMDocument& ADoc, const TImportSettings& AS,
                 std::vector<std::pair<const TZRLXmlNode*, size_t>>& AGroups, const UnicodeString& AOwnMark,
                 bool AGuess, std::vector<TStatementGuess>& AGuessed) {
  const size_t set = gPartEntries.load(std::memory_order_relaxed);
  if (set == SIZE_MAX) return false;
  const size_t partEntries = set ? set : 1024;
  // Eight: each part reads slower the more run at once (a part of 1,024
  // entries takes about 3 ms alone, 3.5-4 ms beside one to three others,
  // 5 ms beside seven), so eleven or fourteen threads read a long statement
  // no sooner than eight do.
  constexpr size_t kPartThreads = 8;
  // On one processor the parts are read one after another as the look
  // goes on (most of them without expat, which costs less than the one pass
  // even without threads); elsewhere the look hands them to threads.
  const size_t workers = set ? WorkerThreads(kPartThreads) : HBDOrderThreads(kPartThreads);
  const size_t chunk = gWindowChunk.load(std::memory_order_relaxed);
  TStatementWindow file(AFileName, chunk ? chunk : size_t(2) << 20);
  if (!file.Data() || file.Size() != AFileSize) return false;
  const uint8_t* const bytes = file.Data();
  const bool alone = HBDOrderThreads(kPartThreads) == 1;

  struct TPart {
    TEntrySpan Span;
    const TEntryFrame* Frame = nullptr;
    TZvHBDBankStatement Unused;  // the target's own statement: only its rows are used
    std::optional<TStatementTarget> Rows;
    std::atomic<bool>* Done = nullptr;  // set once its bytes are not looked at again
    const TStatementGuess* Guess = nullptr;
  };
  std::deque<TEntryFrame> frames;  // its elements stay in place as it grows
  std::deque<TStatementGuess> guesses;  // of each statement with entries, as frames
  std::deque<std::atomic<bool>> done;  // of each part handed on, in order
  std::atomic<bool> clean{true};
  // The rows a part packed are made again by a part read after it, on
  // whichever thread takes its stock, their texts in the room they had:
  // each part takes a stock and gives it back.
  std::mutex stocksLock;
  std::vector<std::unique_ptr<TZvHBDBankStatement::TRowStock>> stocks;
  TPublishedWork<TPart> work(workers, [&](TPart& APart) {
    struct TDone {
      std::atomic<bool>* Flag;
      ~TDone() { Flag->store(true, std::memory_order_release); }
    } const doneWhenLeft{APart.Done};
    if (!clean.load(std::memory_order_relaxed)) return;
    std::unique_ptr<TZvHBDBankStatement::TRowStock> stock;
    {
      std::lock_guard<std::mutex> lock(stocksLock);
      if (!stocks.empty()) {
        stock = std::move(stocks.back());
        stocks.pop_back();
      }
    }
    if (!stock) stock = std::make_unique<TZvHBDBankStatement::TRowStock>();
    // Given back however the part ends; its rows no longer take from it.
    struct TStockBack {
      TPart& Part;
      std::unique_ptr<TZvHBDBankStatement::TRowStock>& Stock;
      std::mutex& Lock;
      std::vector<std::unique_ptr<TZvHBDBankStatement::TRowStock>>& Stocks;
      ~TStockBack() {
        if (Part.Rows) Part.Rows->UseRowStock(nullptr);
        std::lock_guard<std::mutex> lock(Lock);
        Stocks.push_back(std::move(Stock));
      }
    } const stockBack{APart, stock, stocksLock, stocks};
    const TEntrySpan& span = APart.Span;
    // A part's tree and rows grow its thread's heap to about three times
    // its bytes; grown a page at a time, each step holds the address space
    // while the other parts' threads fault their pages (their first parts
    // then wait on it as long as they run). Room for them at once, in whole
    // megabytes so that a thread reserves once for parts of about one size
    // and keeps the room from part to part.
    constexpr size_t kHeapStep = size_t(1) << 20;
    if (!alone) ReserveThreadHeap((4 * (span.To - span.From) + kHeapStep - 1) / kHeapStep * kHeapStep);
    size_t handed = 0;
    try {
      const std::span<const uint8_t> body(bytes + span.From, span.To - span.From);
      APart.Rows.emplace(APart.Unused);
      APart.Rows->UseRowStock(stock.get());
      // Bytes without a ':' or "xmlns" name no prefix and declare no
      // namespace: their entries need no look at their names.
      const bool plainNames = !std::memchr(body.data(), ':', body.size()) && !FindBytes(body.data(), body.size(), "xmlns", 0);
      auto load = [&](std::span<const uint8_t> AEntries) {
        auto part = MakeObj<TZvXMLDOMDocument>();
        const std::span<const uint8_t> opening = ZRLXmlBytesOf(APart.Frame->Head),
                                       closing = ZRLXmlBytesOf(APart.Frame->Tail);
        part->LoadFromPieces(ZRLXmlPiecesOf({opening, AEntries, closing}), true, u"Ntry",
                             [&](const TXMLDoc& AEntry) {
                               const TZRLXmlNode* entry = ZvXMLCurrentNode(AEntry);
                               if (entry->NodeType() != ntElement || !IsStatementElement(entry->ParentNode()))
                                 return false;
                               if (handed == span.Entries || (!plainNames && !IsPlainElement(entry)))
                                 throw std::length_error("not an entry of the plain form");
                               ReadEntry(*APart.Rows, AEntry, 0, AOwnMark, AS, span.FirstEntry + int(handed++));
                               return true;
                             });
      };
      // Where the bank's readings allow, each entry is read straight from
      // its bytes, as the look cut it: the tree's cost is most of a part's.
      // An entry that reading does not take is read by a tree of its own
      // with the plain reading; where that does not take it either, the
      // part is read again from the start as below.
      auto fromBytes = [&] {
        TEntryBytes entryBytes;
        TEntryScratch scratch;
        const uint8_t* const b = body.data();
        const size_t n = body.size();
        long read = 0;
        for (size_t i = 0; i < n;) {
          if (IsBlankByte(b[i])) {
            ++i;
            continue;
          }
          if (n - i < 6 || std::memcmp(b + i, "<Ntry", 5) != 0) return false;
          const uint8_t* stop = nullptr;
          bool taken = false, put = false;
          std::span<const TRowValues> entryRows;
          size_t to = 0;
          if (handed < span.Entries && entryBytes.Scan(b + i, b + n, stop)) {
            to = size_t(stop - b);
            try {
              entryRows = ReadEntryBytes(*APart.Rows, put, entryBytes, AOwnMark, AS, span.FirstEntry + int(handed),
                                         scratch);
              taken = true;
            } catch (const TEntryNotKnown&) {
            } catch (const Exception&) {  // a field refused: the tree names it
            }
          }
          if (!taken && put) return false;  // rows of the entry already given
          if (taken) {
            for (const TRowValues& r : entryRows) APart.Rows->Row(0, r);
            ++handed;
            ++read;
          } else {
            // The entry as the look cut it: to the first end tag of its name.
            bool colon = false;
            const size_t k = ZRLXmlTagEnd(b, i + 5, n, colon);
            if (k >= n) return false;
            to = k + 1;
            if (b[k - 1] != '/') {
              const uint8_t* const close = FindBytes(b + to, n - to, "</Ntry>", kEntryEndAnchor);
              if (!close) return false;
              to = size_t(close - b) + 7;
            }
            try {
              const TZRLXmlPlainReading plain;
              load(std::span<const uint8_t>(b + i, to - i));
            } catch (const EZRLXmlNotPlain&) {
              return false;
            }
          }
          i = to;
        }
        gBytesEntries.fetch_add(read, std::memory_order_relaxed);
        return true;
      };
      bool entriesRead = false;
      if (plainNames && gEntriesFromBytes.load(std::memory_order_relaxed) && EntryReadsFromBytes(AS.Bank)) {
        entriesRead = fromBytes();
        if (!entriesRead) {
          APart.Rows->DiscardRows();
          handed = 0;
        }
      }
      // Read without expat where the part is plain; otherwise (or where the
      // tree stopped) expat reads it again from the start. The plain reading
      // takes only well-formed UTF-8 (every byte it passes is looked at), so
      // the bytes are checked only before expat reads them.
      if (!entriesRead) try {
        const TZRLXmlPlainReading plain;
        load(body);
      } catch (const EZRLXmlNotPlain&) {
        APart.Rows->DiscardRows();
        handed = 0;
        if (!IsWellFormedUTF8(body.data(), body.size())) {
          clean = false;
          return;
        }
        load(body);
      }
    } catch (...) {
      clean = false;
    }
    // Its bytes are read whole by now, and only it reads them.
    if (!alone) file.Discard(span.From, span.To);
    if (handed != span.Entries) {
      clean = false;
    } else if (APart.Guess->Known) {
      APart.Rows->SettleRows(APart.Guess->Seq, APart.Guess->Own, AOwnMark, APart.Guess->Currency);
    }
  });
  try {
    // The statement without its entries, copied as the look passes it (the
    // window moves on).
    std::deque<std::string> restBytes;
    size_t restFrom = 0;
    // The parts' bytes are let go in the order the parts were handed on; a
    // look that runs far ahead of the parts' readers reads parts itself
    // (on one processor, all of them).
    // Alone, the look reads the parts itself, while their bytes are still
    // in the cache; with threads the file is read whole, in parallel, as
    // the look would otherwise wait for it.
    const size_t ahead = gWindowAhead.load(std::memory_order_relaxed), kAhead = ahead ? ahead : size_t(4) << 20;
    size_t firstOpen = 0;
    std::vector<size_t> partFrom;
    auto needed = [&](size_t AKeep) {
      while (firstOpen < partFrom.size() && done[firstOpen].load(std::memory_order_acquire)) ++firstOpen;
      return firstOpen < partFrom.size() ? std::min(AKeep, partFrom[firstOpen]) : AKeep;
    };
    auto more = [&](size_t AKeep) {
      if (!alone) {
        file.ReadAll(workers);
        return file.Read();
      }
      if (file.Read() > 0) {
        if (file.Read() - needed(std::min(AKeep, restFrom)) > kAhead) work.Help();
        file.Release(needed(std::min(AKeep, restFrom)));
      }
      file.More();
      return file.Read();
    };
    const bool found = FindEntrySpans(bytes, file.Size(), more, partEntries, frames, [&](const TEntrySpan& ASpan) {
      restBytes.emplace_back(reinterpret_cast<const char*>(bytes + restFrom), ASpan.From - restFrom);
      // A statement's first part comes right after its children before
      // its entries: they are guessed from once, here.
      if (ASpan.Stmt >= guesses.size()) {
        guesses.resize(ASpan.Stmt + 1);
        const TEntryFrame& f = frames[ASpan.Stmt];
        if (AGuess && f.ChildrenFrom >= restFrom && f.ChildrenFrom <= ASpan.From)
          guesses.back() = GuessStatement(f, bytes + f.ChildrenFrom, ASpan.From - f.ChildrenFrom, AS.Bank);
      }
      restFrom = ASpan.To;
      TPart part;
      part.Span = ASpan;
      part.Frame = &frames[ASpan.Stmt];
      part.Guess = &guesses[ASpan.Stmt];
      part.Done = &done.emplace_back(false);
      partFrom.push_back(ASpan.From);
      work.Publish(std::move(part));
    });
    if (found && !restBytes.empty()) {
      restBytes.emplace_back(reinterpret_cast<const char*>(bytes + restFrom), file.Size() - restFrom);
      std::vector<std::span<const uint8_t>> rest;
      for (const std::string& r : restBytes) {
        rest.push_back(ZRLXmlBytesOf(r));
        if (!IsWellFormedUTF8(rest.back().data(), rest.back().size())) clean = false;
      }
      // The declaration as the one pass gives it: what precedes the first
      // "<" dropped, the set's name rewritten (the file was opened so).
      const uint8_t* const first = rest[0].data();
      const auto* lt = static_cast<const uint8_t*>(std::memchr(first, '<', rest[0].size()));
      const auto* q = static_cast<const uint8_t*>(memmem(first, rest[0].size(), "?>", 2));
      std::string head;
      if (lt && q && lt < q) {
        UnicodeString decl = UTF8ToString(std::string_view(reinterpret_cast<const char*>(first), size_t(q - first)));
        if (ReplaceDeclaredEncoding(decl, u"encoding=\"UTF-8\"") != UnicodeString::npos) {
          head = StringToUTF8(decl.substr(decl.find(u'<')));
          rest[0] = rest[0].subspan(size_t(q - first));
        } else {
          rest[0] = rest[0].subspan(size_t(lt - first));
        }
        if (!head.empty()) rest.insert(rest.begin(), ZRLXmlBytesOf(head));
      } else {
        clean = false;
      }
      if (clean) ADoc.LoadFromPieces(ZRLXmlPiecesOf(std::move(rest)), true);
    } else {
      clean = false;
    }
  } catch (...) {
    clean = false;
  }
  work.Finish();
  if (!clean) return false;

  // The statement elements of the rest, in the order the look found them.
  std::vector<const TZRLXmlNode*> stmts;
  ADocRef->OpenRoot();
  if (const TZRLXmlNode* root = ZvXMLCurrentNode(ADocRef))
    for (const TZRLXmlNode* list : root->ChildNodes())
      if (list->NodeType() == ntElement && XmlSameName(list->NodeName(), u"BkToCstmrStmt"))
        for (const TZRLXmlNode* stmt : list->ChildNodes())
          if (stmt->NodeType() == ntElement && IsStatementElement(stmt)) stmts.push_back(stmt);
  if (stmts.size() != frames.size()) return false;
  size_t rows = 0;
  for (TPart& part : work.Items()) rows += part.Rows->RowCount();
  ATarget.ReserveRows(rows);
  for (TPart& part : work.Items()) {
    const TZRLXmlNode* stmt = stmts[part.Span.Stmt];
    if (AGroups.empty() || AGroups.back().first != stmt) {
      AGroups.emplace_back(stmt, ATarget.RowCount());
      AGuessed.push_back(*part.Guess);
    }
    ATarget.AppendRows(*part.Rows);
  }
  return true;
}

// The statements read entry by entry into the statement's rows: each entry
// is read as soon as it ends and then leaves the tree, so a long statement
// is never held as a whole document. Its rows learn their statement's
// sequence number and own account once the file is read through. False,
// with nothing kept, wherever this could read otherwise than the whole
// tree: a file that does not parse or an entry that does not read (the
// whole-tree reading then reports it as it always did), entries outside the
// statements that reading walks, and the readers of banks that look past an
// entry's own elements. AFirst: the first reading of the file (the parts
// then guess their statement's parts; a guess the statement belies reads
// the file once more without).
bool ReadEntryByEntry(TStatementTarget& ATarget, const UnicodeString& AFileName, TZvParameters& AParams,
                      int AEncoding, const TImportSettings& AS, TReadState& AResult, bool AFirst = true) {
  if (AS.Bank == hbbCiti_CZ || AS.Bank == hbbCiti_SK) return false;
  static const UnicodeString kOwnMark(1, u'\uFFFF');  // no XML text holds it
  // Each statement element with the first of its rows; in document order.
  std::vector<std::pair<const TZRLXmlNode*, size_t>> groups;
  std::vector<TStatementGuess> guessed;  // what each group's rows took in their parts
  auto doc = MakeObj<TZvXMLDOMDocument>();
  try {
    std::optional<TUTF8StatementPieces> own;
    OpenOwnStatement(own, AFileName, AParams, AEncoding);
    const auto isStatement = &IsStatementElement;
    // The statement element only tells the groups apart.
    int entries = 0;
    auto read = [&](const TXMLDoc& AEntry, const TZRLXmlNode* AStmt) {
      if (groups.empty() || groups.back().first != AStmt) groups.emplace_back(AStmt, ATarget.RowCount());
      ReadEntry(ATarget, AEntry, 0, kOwnMark, AS, ++entries);
    };
    auto onEntry = [&](const TXMLDoc& AEntry) {
      const TZRLXmlNode* entry = ZvXMLCurrentNode(AEntry);
      if (entry->NodeType() != ntElement || !isStatement(entry->ParentNode())) return false;
      read(AEntry, entry->ParentNode());
      return true;
    };
    // A long statement is read in parts, else parsed on a second thread
    // while its entries are read here; where neither can read it alike, it
    // is read as below.
    bool threaded = false, inParts = false;
    if (own && own->FileSize() >= gThreadedFrom) {
      TXMLDoc camt = doc;
      inParts = ReadInParts(ATarget, AFileName, own->FileSize(), camt, *doc, AS, groups, kOwnMark, AFirst, guessed);
      if (inParts) {
        if (AFirst) ++gPartsLoads;
      } else {
        ATarget.DiscardRows();
        groups.clear();
        guessed.clear();
      }
    }
    if (inParts) {
      threaded = true;
    } else if (own && own->FileSize() >= gThreadedFrom && WorkerThreads(2) > 1) {
      threaded = doc->LoadFromPiecesHandingOff(PiecesOf(*own), true, u"Ntry", isStatement, read);
      if (!threaded) {
        ATarget.DiscardRows();
        groups.clear();
        entries = 0;
        own.reset();
        OpenOwnStatement(own, AFileName, AParams, AEncoding);
      }
    }
    if (threaded) {
      if (AFirst) ++gThreadedLoads;
    } else if (own) {
      doc->LoadFromPieces(PiecesOf(*own), true, u"Ntry", onEntry);
    } else {
      const TBytes converted = ConvertedStatementBytes(AFileName, AParams, AEncoding);
      doc->LoadFromBuffer(converted.data(), converted.size(), true, u"Ntry", onEntry);
    }
    if (own && AFirst) ++gOwnBytesLoads;
  } catch (const std::exception&) {
    ATarget.DiscardRows();
    return false;
  }
  const TXMLDoc camt = doc;
  camt->OpenRoot();
  const TXMLDoc header = camt->Clone();
  TXMLDoc statements = R::GetXMLFromPath(header, u"BkToCstmrStmt");
  if (!statements || StatementListCount(header) > 1) {
    ATarget.DiscardRows();
    return false;  // the whole-tree reading refuses it
  }
  const bool any = statements->GetElementCount() > 0;
  // Every entry read belongs to a statement the whole-tree reading walks,
  // and none of those holds an entry left unread.
  std::vector<TXMLDoc> stmts;
  if (any) {
    TChildWalk walk(statements, u"Stmt");
    while (TXMLDoc stmt = walk.Next()) {
      if (TChildWalk(stmt, u"Ntry").Next()) {
        ATarget.DiscardRows();
        return false;
      }
      stmts.push_back(stmt);
    }
  }
  size_t g = 0;
  for (const TXMLDoc& stmt : stmts)
    if (g < groups.size() && groups[g].first == ZvXMLCurrentNode(stmt)) ++g;
  if (g != groups.size()) {
    ATarget.DiscardRows();
    return false;
  }

  ATarget.Header(StatementDate(header, AS.Bank), R::GetExternalNr(header, AS.Bank));
  g = 0;
  bool belied = false, made = false;
  for (const TXMLDoc& stmt : stmts) {
    const UnicodeString seqText = R::GetStatSequenceNr(stmt, AS.Bank);
    int32_t seq = 0;
    if (!TryStrToInt(seqText, seq))
      throw EConvertError(Format(u"Pořadové číslo výpisu %s není celé číslo.", {HBDQuotedInput(seqText)}));
    const UnicodeString own = OwnAccountOf(stmt, AS.Bank), currency = AccountCurrencyOf(stmt);
    if (g == groups.size() || groups[g].first != ZvXMLCurrentNode(stmt)) continue;
    if (g < guessed.size() && guessed[g].Known) {
      // Its rows took their parts already, packed where they were made.
      belied = belied || guessed[g].Seq != seq || guessed[g].Own != own || guessed[g].Currency != currency;
      ++g;
      continue;
    }
    if (!std::exchange(made, true)) ATarget.MakeRows();
    const size_t begin = groups[g].second, end = g + 1 < groups.size() ? groups[g + 1].second : ATarget.RowCount();
    // Each row takes a copy of the account: a long statement's rows are
    // given theirs on a few threads, a block of rows each.
    constexpr size_t kBlock = 4096;
    const size_t blocks = (end - begin + kBlock - 1) / kBlock;
    ForEachBlock(blocks, blocks > 1 ? WorkerThreads(4) : 1, [&](size_t b) {
      for (size_t i = begin + b * kBlock; i < std::min(end, begin + (b + 1) * kBlock); ++i) {
        TZvHBDBankStatementRow& row = ATarget.RowAt(i);
        row.LegalSeqNumber = seq;
        if (row.OwnBankAccount == kOwnMark) row.OwnBankAccount = own;
        if (row.CurrencyCode.empty()) row.CurrencyCode = currency;
      }
    });
    ++g;
  }
  if (belied) {
    ATarget.DiscardRows();
    return ReadEntryByEntry(ATarget, AFileName, AParams, AEncoding, AS, AResult, false);
  }
  AResult = any ? TReadState::Read : TReadState::NoStatements;
  return true;
}

TReadState ReceiveInto(TRowTarget& ATarget, TZvParameters& AParams, TZvParameters& AExtraParams,
                       TStatementTarget* AStatement = nullptr) {
  const bool visible = HBDParamStr(AExtraParams, HBDKey::RunVisual, u"") == HBDRunVisualYes;
  if (!HBDParamExists(AParams, HBDKey::SEPAStatementEncoding)) HBDSetParamInt(AParams, HBDKey::SEPAStatementEncoding, 1);
  TImportSettings s;
  const int bankNr = HBDParamInt(AParams, HBDKey::Bank, HBDParamInt(AParams, HBDKey::UsedBank, 0));
  s.Bank = CFxHBDBanks::IsValid(bankNr) ? TZvHBDBank(bankNr) : hbbNone;
  const UnicodeString ext = Trim(Setting(AParams, HBDKey::SEPAImportFileExt, HBDKey::InExtesion, u"xml"));
  UnicodeString folder = WithDelimiter(Setting(AParams, HBDKey::SEPAImportPath, HBDKey::ImportPath, u""));
  // Without an import folder in the settings the run's own serves: the
  // run-time ImportPath, else the folder of ImportFile.
  if (folder.empty()) folder = WithDelimiter(HBDParamStr(AExtraParams, HBDKey::ImportPath, u""));
  if (folder.empty()) {
    const UnicodeString file = HBDParamStr(AExtraParams, HBDKey::ImportFile, u"");
    const size_t slash = file.find_last_of(u'/');
    if (slash != UnicodeString::npos) folder = file.substr(0, slash + 1);
  }
  s.Recognise = HBDParamBool(AParams, HBDKey::RecogniseOwnBankAccount,
                             HBDParamBool(AParams, HBDKey::CheckOwnBankAcc, true));
  s.TrimZeros = HBDParamBool(AParams, HBDKey::TrimZeros, false);

  if (!FolderExists(folder)) {
    const UnicodeString text =
        folder.empty() ? UnicodeString(u"Není nastaven adresář výpisů (klíč SEPAImportPath nebo ImportPath), proto "
                                       u"nelze v operaci pokračovat.")
                       : Format(u"Adresář %s neexistuje, proto nelze v operaci pokračovat.", {folder});
    if (visible) {
      HBDShowMessage(u"Chyba", text, 0);
    } else {
      ZvAddStringToErrParam(&AParams, text);
      HBDSetParamStr(AParams, HBDKey::Result_State, HBDResultFailed);
    }
    return TReadState::NotRead;
  }
  UnicodeString name;
  if (visible) {
    if (FilePicker())
      name = FilePicker()(u"Vyberte prosím soubor výpisu", folder, u"*." + ext,
                          &CFxSEPAStatementImport::GetFileDescription, &AParams);
    else
      HBDShowMessage(u"SEPA", u"Nebyl vybrán soubor výpisu.", 0);  // no dialog to offer yet
  } else {
    name = HBDParamStr(AExtraParams, HBDKey::ImportFile, u"");
    // A zipped statement: the extra property names the archive.
    if (HBDParamBool(AParams, HBDKey::StatementZipped, false) && !name.empty() &&
        name == HBDParamStr(AParams, HBDKey::ZippedFileName, u""))
      name = StatementFromArchive(name, folder, ext);
  }
  HBDSetParamStr(AParams, HBDKey::StatementFileName, name);
  if (name.empty()) {
    if (!visible) {
      ZvAddStringToErrParam(&AParams, u"SEPA: Nebyl zadán soubor výpisu.");
      HBDSetParamStr(AParams, HBDKey::Result_State, HBDResultFailed);
    }
    return TReadState::NotRead;
  }
  if (!CFxHBDUtil::FileExists(name)) {
    // A folder or a pipe is never read: a pipe would block the receive.
    struct stat st {};
    const UnicodeString text = stat(StringToUTF8(name).c_str(), &st) == 0
                                   ? Format(u"Soubor '%s'\r\nnení běžný soubor.", {name})
                                   : Format(u"Soubor '%s'\r\nneexistuje.", {name});
    if (visible) {
      HBDShowMessage(u"SEPA", text, 2);
    } else {
      ZvAddStringToErrParam(&AParams, u"SEPA: " + text);
      HBDSetParamStr(AParams, HBDKey::Result_State, HBDResultFailed);
    }
    return TReadState::NotRead;
  }

  const int encoding = DeclaredEncoding(name);
  ATarget.Start();
  {
    TReadState read;
    if (AStatement && ReadEntryByEntry(*AStatement, name, AParams, encoding, s, read)) {
      ATarget.Finish();
      return read;
    }
  }
  auto doc = MakeObj<TZvXMLDOMDocument>();
  LoadStatementDocument(*doc, name, AParams, encoding);
  const TXMLDoc camt = doc;
  camt->OpenRoot();
  const TXMLDoc header = camt->Clone();

  // A document of something else (an order, an account report) is no
  // statement, never an empty one.
  TXMLDoc statements = R::GetXMLFromPath(header, u"BkToCstmrStmt");
  if (!statements) {
    // A generator that writes its elements with a namespace prefix
    // ("ns2:Document") makes a statement no name of the reading finds: the
    // reason says why, where "no statement" would send the user to the bank.
    const TZRLXmlNode* root = ZvXMLCurrentNode(header);
    const UnicodeString rootName = root ? root->NodeName() : UnicodeString();
    const size_t colon = rootName.find(u':');
    if (colon != UnicodeString::npos && XmlSameName(StringView(rootName).substr(colon + 1), u"Document"))
      throw Exception(Format(u"Soubor %s nelze načíst: prvky dokumentu mají předponu jmenného prostoru \"%s:\"; "
                             u"výpis camt.053 se čte jen s prvky bez předpony.",
                             {name, rootName.substr(0, colon)}));
    throw Exception(Format(u"Soubor %s neobsahuje žádný výpis.", {name}));
  }
  // The document holds one statement list; a second would go unread.
  if (StatementListCount(header) > 1)
    throw Exception(Format(u"Soubor %s obsahuje více výpisů (prvků BkToCstmrStmt) v jednom dokumentu; takový soubor "
                           u"nelze načíst.",
                           {name}));
  ATarget.Header(StatementDate(header, s.Bank), R::GetExternalNr(header, s.Bank));

  TReadState result = TReadState::NoStatements;
  if (statements->GetElementCount() > 0) {
    TChildWalk stmts(statements, u"Stmt");
    int entryNr = 0;
    while (TXMLDoc stmt = stmts.Next()) {
      const UnicodeString seqText = R::GetStatSequenceNr(stmt, s.Bank);
      int32_t seq = 0;
      if (!TryStrToInt(seqText, seq))
        throw EConvertError(Format(u"Pořadové číslo výpisu %s není celé číslo.", {HBDQuotedInput(seqText)}));
      const UnicodeString own = OwnAccountOf(stmt, s.Bank);
      TAccountCurrencyTarget target(ATarget, AccountCurrencyOf(stmt));
      TChildWalk entries(stmt, u"Ntry");
      while (TXMLDoc entry = entries.Next()) ReadEntry(target, entry, seq, own, s, ++entryNr);
    }
    result = TReadState::Read;
  }
  ATarget.Finish();
  return result;
}

}  // namespace

bool CFxSEPAStatementImport::ReceiveBankStatement(const TXMLDoc& AXMLDoc, TZvParameters& AParams,
                                                  TZvParameters& AExtraParams) {
  TDocumentTarget target(AXMLDoc);
  return ReceiveInto(target, AParams, AExtraParams) == TReadState::Read;
}

bool CFxSEPAStatementImport::ReceiveBankStatement(TZvHBDBankStatement& ABankStatement, TZvParameters& AParams,
                                                  TZvParameters& AExtraParams) {
  TStatementTarget target(ABankStatement);
  const TReadState state = ReceiveInto(target, AParams, AExtraParams, &target);
  if (state == TReadState::Read) target.Apply();
  // A file without statements is an empty statement; only a read that
  // could not even start (already reported) fails the receive.
  return state != TReadState::NotRead;
}

void CFxSEPAStatementImport::FillBankStatementFromXML(TZvHBDBankStatement& ABankStatement, const TXMLDoc& ADoc) {
  ZRL_ASSERT(ADoc);
  TXMLDoc doc = ADoc->Clone();
  doc->OpenRoot();
  ABankStatement.DocDate = doc->ReadAsDateTime(u"DocDate", 0);
  ABankStatement.ExternalNumber = doc->ReadAsString(u"ExternalNumber", u"0");
  TXMLDoc rows = R::GetXMLFromPath(doc, u"Rows");
  if (!rows) return;
  TChildWalk walk(rows, u"Row");
  while (TXMLDoc r = walk.Next()) {
    TZvHBDBankStatementRow& row = ABankStatement.AddRow();
    auto text = [&](const char16_t* AName) { return r->ReadAsString(AName, u""); };
    auto amount = [&](const char16_t* AName) { return ZvIBStrToFloat(text(AName)); };
    row.DocDate = r->ReadAsDateTime(u"DocDate", 0);
    row.Credit = SameText(r->ReadAsString(u"Credit", u"A"), u"A");
    row.Amount = amount(u"Amount");
    row.TAmount = amount(u"TAmount");
    row.LocalAmount = amount(u"LocalAmount");
    row.CurrencyCode = text(u"CurrencyCode");
    row.CurrencyBankCode = text(u"CurrencyBankCode");
    row.SetVarSymbol(text(u"VarSymbol"));
    row.OwnBankAccount = text(u"OwnBankAccount");
    row.BankAccount = text(u"BankAccount");
    row.SpecSymbol = text(u"SpecSymbol");
    row.ConstSymbolCode = text(u"ConstSymbolCode");
    row.Description = text(u"Description");
    row.ExternalNumber = StrToIntDef(Trim(text(u"ExternalNumber")), 0);
    row.LegalSeqNumber = StrToIntDef(Trim(text(u"LegalSeqNumber")), 0);
    row.IBANCode = text(u"IBANCode");
    row.FirmName = text(u"FirmName");
  }
}

void uSEPAStatementImport_Initialize() {
  TZvMultiCashDriver::SetCamtReader([](TZvHBDBankStatement& AStatement, TZvParameters& ASettings,
                                       TZvParameters& AExtra) {
    return CFxSEPAStatementImport::ReceiveBankStatement(AStatement, ASettings, AExtra);
  });
}

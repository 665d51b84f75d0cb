#include "uHBDObj.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sched.h>

#include "Threading.h"
#include "iZRLCharCopy.h"
#include "uCoreFunc.h"
#include "uHBDServices.h"
#include "uXML.h"
#include "uZRLXml.h"

namespace {
// Rounds half away from zero to two decimals, in hundredths.
long long Hundredths(double AValue) {
  const double scaled = AValue * 100.0;
  // A tiny nudge keeps values such as 1.005, stored just below, rounding up.
  const double r = std::floor(std::fabs(scaled) + 0.5 + 1e-9);
  return static_cast<long long>(AValue < 0 ? -r : r);
}

void ReadAddress(const IRef<IZvXMLDOMDocument>& x, TZvHBDAddress& a) {
  a.Street = x->ReadAsString(u"Street", u"");
  a.City = x->ReadAsString(u"City", u"");
  a.Country = x->ReadAsString(u"Country", u"");
  a.PostCode = x->ReadAsString(u"PostCode", u"");
  a.OrgIdentNumber = x->ReadAsString(u"OrgIdentNumber", u"");
  a.VATIdentNumber = x->ReadAsString(u"VATIdentNumber", u"");
}

// Each child element of AFields becomes a string parameter holding the text
// of the first child of that name.
void ReadUserFields(const TZRLXmlNode* AFields, TZvParameters& AOut) {
  for (const TZRLXmlNode* c : AFields->ChildNodes()) {
    if (c->NodeType() == ntText) continue;
    const UnicodeString& name = c->NodeName();
    if (name.empty() || name[0] == u'#') continue;
    HBDSetParamStr(AOut, name, ZvXMLNodeText(ZvXMLFindChild(AFields, name)));
  }
}

// The first child of each of a fixed list of names, found in one pass over
// an element's children: for every name the child ZvXMLFindChild finds
// (without regard to case, the first match wins). A row is read so with one
// look at each of its children instead of one search per field.
class TChildLookup {
 public:
  explicit TChildLookup(std::span<const StringView> ANames) : fNames(ANames) {
    ZRL_ASSERT(ANames.size() <= 64);
  }

  // AOut[i]: the first child named fNames[i], or nullptr.
  void Find(const TZRLXmlNode* AParent, const TZRLXmlNode** AOut) {
    std::fill(AOut, AOut + fNames.size(), nullptr);
    uint64_t missing = fNames.size() == 64 ? ~uint64_t(0) : (uint64_t(1) << fNames.size()) - 1;
    for (const TZRLXmlNode* c : AParent->ChildNodes()) {
      uint64_t m = MatchesOf(c->NodeName()) & missing;
      missing &= ~m;
      for (; m != 0; m &= m - 1) AOut[std::countr_zero(m)] = c;
      if (missing == 0) break;
    }
  }

 private:
  // Which names the name matches. Nodes of a document share one text per
  // name, so the text's address stands for it while the document lives; a
  // few dozen are remembered (more would only slow the search).
  uint64_t MatchesOf(const UnicodeString& AName) {
    for (const auto& [name, mask] : fSeen)
      if (name == &AName) return mask;
    uint64_t mask = 0;
    for (size_t i = 0; i < fNames.size(); ++i)
      if (XmlSameName(AName, fNames[i])) mask |= uint64_t(1) << i;
    if (fSeen.size() < 48) fSeen.emplace_back(&AName, mask);
    return mask;
  }

  std::span<const StringView> fNames;
  std::vector<std::pair<const UnicodeString*, uint64_t>> fSeen;
};

UnicodeString TextOf(const TZRLXmlNode* ANode) { return ANode ? ZvXMLNodeText(ANode) : UnicodeString(); }
int IntOf(const TZRLXmlNode* ANode, int ADefault) {
  return ANode ? StrToIntDef(ZvXMLNodeText(ANode), 0) : ADefault;
}

// The elements of a row and of its creditor that the order keeps.
enum TRowField {
  rfPosition, rfDescription, rfAmount, rfCurrencyCode, rfCountryCode, rfForeignIssue, rfUrgent, rfVarSymbol,
  rfConstSymbolCode, rfSpecSymbol, rfTargetBankAccount, rfTargetBankName, rfSwiftCode, rfTargetBankCountryCode,
  rfDueDate, rfTargetBankStreet, rfTargetBankCity, rfTargetBankPostCode, rfTargetBankCountry, rfTargetCompany,
  rfPDocumentsDisplayNames, rfSEPAPayment, rfPaymentType, rfUserFields, kRowFieldCount
};
constexpr StringView kRowFields[kRowFieldCount] = {
    u"Position", u"Description", u"Amount", u"CurrencyCode", u"CountryCode", u"ForeignIssue", u"Urgent",
    u"VarSymbol", u"ConstSymbolCode", u"SpecSymbol", u"TargetBankAccount", u"TargetBankName", u"SwiftCode",
    u"TargetBankCountryCode", u"DueDate", u"TargetBankStreet", u"TargetBankCity", u"TargetBankPostCode",
    u"TargetBankCountry", u"TargetCompany", u"PDocumentsDisplayNames", u"SEPAPayment", u"PaymentType",
    u"UserFields"};
enum TCompanyField { cfName, cfStreet, cfCity, cfPostCode, cfCountry, kCompanyFieldCount };
constexpr StringView kCompanyFields[kCompanyFieldCount] = {u"Name", u"Street", u"City", u"PostCode", u"Country"};

bool IsIBANText(const UnicodeString& AText);
UnicodeString NationalToIBAN(const UnicodeString& AAccount, const UnicodeString& ACountry);

// Whether the amount needs a third decimal: the shortest text that reads
// back as the same number is judged, so "12.3400" and "1e1" pass while
// "12.345" and "1.005" (stored just below) do not.
bool HasMoreThanTwoDecimals(double AValue) {
  // The double nearest a whole number of hundredths reads back from that
  // number, and no shorter text has more decimals: most amounts end here.
  if (std::fabs(AValue) < 1e13 && std::nearbyint(AValue * 100.0) / 100.0 == AValue) return false;
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, AValue, std::chars_format::fixed);
  if (r.ec != std::errc()) return true;
  const char* dot = std::find(buf, r.ptr, '.');
  return dot != r.ptr && r.ptr - dot - 1 > 2;
}

// Reads rows of one document; its lookups remember the document's names.
class TRowReader {
 public:
  void Read(const TZRLXmlNode* r, TZvHBDPaymentOrderRow& row) {
    const TZRLXmlNode* f[kRowFieldCount];
    fRowFields.Find(r, f);
    row.Position = IntOf(f[rfPosition], 0);
    row.Description = TextOf(f[rfDescription]);
    {
      UnicodeString amount = TextOf(f[rfAmount]);
      if (ZvIsBlank(amount)) {
        row.AmountFault = TZvHBDPaymentOrderRow::afMissing;
      } else if (!ZvIBTryStrToFloat(amount, row.Amount)) {
        row.AmountFault = TZvHBDPaymentOrderRow::afUnreadable;
        row.UnreadableAmount = std::move(amount);
      } else if (std::nearbyint(row.Amount * 100.0) == 0) {
        // What the order files would write as 0.00 (half a hundredth goes
        // to the even 0) pays nothing.
        row.AmountFault = TZvHBDPaymentOrderRow::afZero;
        row.UnreadableAmount = std::move(amount);
      } else if (HasMoreThanTwoDecimals(row.Amount)) {
        row.AmountFault = TZvHBDPaymentOrderRow::afTooManyDecimals;
        row.UnreadableAmount = std::move(amount);
      }
    }
    row.CurrencyCode = TextOf(f[rfCurrencyCode]);
    row.CountryCode = TextOf(f[rfCountryCode]);
    row.ForeignIssue = static_cast<TZvHBDForeignIssue>(IntOf(f[rfForeignIssue], 0));
    row.Urgent = static_cast<TZvHBDPaymentOrderType>(IntOf(f[rfUrgent], 0));
    row.VarSymbol = TextOf(f[rfVarSymbol]);
    row.ConstSymbolCode = TextOf(f[rfConstSymbolCode]);
    row.SpecSymbol = TextOf(f[rfSpecSymbol]);
    row.TargetBankAccount.BankAccount = TextOf(f[rfTargetBankAccount]);
    row.TargetBankAccount.Name = TextOf(f[rfTargetBankName]);
    row.TargetBankAccount.SwiftCode = TextOf(f[rfSwiftCode]);
    row.TargetBankAccount.BankCountryCode =
        f[rfTargetBankCountryCode] ? ZvXMLNodeText(f[rfTargetBankCountryCode]) : row.CountryCode;
    row.DueDateText = TextOf(f[rfDueDate]);
    row.DueDate = f[rfDueDate] ? ZvStrToDate(row.DueDateText) : 0;
    const UnicodeString& acc = row.TargetBankAccount.BankAccount;
    row.TargetBankAccount.IBANCode =
        IsIBANText(acc) ? acc : NationalToIBAN(acc, row.TargetBankAccount.BankCountryCode);
    row.TargetBankAddress.Street = TextOf(f[rfTargetBankStreet]);
    row.TargetBankAddress.City = TextOf(f[rfTargetBankCity]);
    row.TargetBankAddress.PostCode = TextOf(f[rfTargetBankPostCode]);
    row.TargetBankAddress.Country = TextOf(f[rfTargetBankCountry]);
    row.HasTargetCompany = f[rfTargetCompany] != nullptr;
    if (row.HasTargetCompany) {
      const TZRLXmlNode* company[kCompanyFieldCount];
      fCompanyFields.Find(f[rfTargetCompany], company);
      row.TargetCompanyName = TextOf(company[cfName]);
      row.TargetCompanyAddress.Street = TextOf(company[cfStreet]);
      row.TargetCompanyAddress.City = TextOf(company[cfCity]);
      row.TargetCompanyAddress.PostCode = TextOf(company[cfPostCode]);
      row.TargetCompanyAddress.Country = TextOf(company[cfCountry]);
    }
    row.PDocumentsDisplayNames = TextOf(f[rfPDocumentsDisplayNames]);
    row.IsSEPAPayment = f[rfSEPAPayment] ? ZvStrToBool(ZvXMLNodeText(f[rfSEPAPayment])) : false;
    row.PaymentType = static_cast<TZvPaymentOrderType>(IntOf(f[rfPaymentType], 0));
    if (f[rfUserFields]) ReadUserFields(f[rfUserFields], row.UserFields());
  }

 private:
  TChildLookup fRowFields{kRowFields}, fCompanyFields{kCompanyFields};
};

bool AnswerCarries(double AValue) {
  return std::isfinite(AValue) && std::fabs(AValue) < 1e14 && std::llabs(Hundredths(AValue)) <= kHBDMaxAnswerHundredths;
}

const char16_t* const kAmountRange = u"-9999999999999.99 až 9999999999999.99";

}  // namespace

UnicodeString HBDDateToXML(TDateTime ADate) { return ZvDateToStr(ADate); }

namespace {
// "00" to "99": the digits of an answer's numbers are written two at a time.
constexpr std::array<char16_t, 200> kDigitPairs = [] {
  std::array<char16_t, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char16_t>(u'0' + i / 10);
    t[2 * i + 1] = static_cast<char16_t>(u'0' + i % 10);
  }
  return t;
}();

// The digits of AValue written backwards from AEnd; where they start.
template <class U>
[[gnu::always_inline]] inline Char* DigitsBefore(Char* AEnd, U AValue) {
  Char* p = AEnd;
  while (AValue >= 100) {
    const unsigned pair = static_cast<unsigned>(AValue % 100);
    AValue /= 100;
    p -= 2;
    p[0] = kDigitPairs[2 * pair];
    p[1] = kDigitPairs[2 * pair + 1];
  }
  if (AValue >= 10) {
    p -= 2;
    p[0] = kDigitPairs[2 * AValue];
    p[1] = kDigitPairs[2 * AValue + 1];
  } else {
    *--p = static_cast<Char>(u'0' + AValue);
  }
  return p;
}

[[noreturn, gnu::noinline, gnu::cold]] void RaiseAmountOutOfRange() {
  throw EConvertError(Format(u"Částka je mimo rozsah, který odpověď pojme (%s).", {UnicodeString(kAmountRange)}));
}

// The answer's amount text (see HBDAmountToXML) in a buffer of the caller;
// empty for an amount of 0.00. The checks are AnswerCarries' own, with the
// hundredths worked out once.
StringView AmountToChars(Char (&ABuffer)[24], double AValue) {
  if (!std::isfinite(AValue) || !(std::fabs(AValue) < 1e14)) RaiseAmountOutOfRange();
  const long long h = Hundredths(AValue);
  if (std::llabs(h) > kHBDMaxAnswerHundredths) RaiseAmountOutOfRange();
  if (h == 0) return StringView();
  const unsigned long long a = static_cast<unsigned long long>(h < 0 ? -h : h);
  // Written from the end: the decimals, the point, the whole part, the sign.
  Char* const end = ABuffer + std::size(ABuffer);
  Char* p = end;
  const unsigned frac = static_cast<unsigned>(a % 100);
  if (frac != 0) {
    if (frac % 10) *--p = static_cast<Char>(u'0' + frac % 10);
    *--p = static_cast<Char>(u'0' + frac / 10);
    *--p = u'.';
  }
  // No leading zero before the point: a whole part of 0 writes nothing.
  if (const unsigned long long whole = a / 100; whole > 0)
    p = whole <= 0xFFFFFFFFull ? DigitsBefore(p, static_cast<uint32_t>(whole)) : DigitsBefore(p, whole);
  if (h < 0) *--p = u'-';
  return StringView(p, static_cast<size_t>(end - p));
}

// How many characters AmountToChars writes for AValue (it raises as that
// does): the count of an answer needs no digit of it.
size_t AmountChars(double AValue) {
  if (!std::isfinite(AValue) || !(std::fabs(AValue) < 1e14)) RaiseAmountOutOfRange();
  const long long h = Hundredths(AValue);
  if (std::llabs(h) > kHBDMaxAnswerHundredths) RaiseAmountOutOfRange();
  if (h == 0) return 0;
  const unsigned long long a = static_cast<unsigned long long>(h < 0 ? -h : h);
  const unsigned frac = static_cast<unsigned>(a % 100);
  size_t n = frac == 0 ? 0 : frac % 10 ? 3 : 2;
  for (unsigned long long whole = a / 100; whole > 0; whole /= 10) ++n;
  return n + (h < 0 ? 1 : 0);
}

StringView IntToChars(Char (&ABuffer)[12], int32_t AValue) {
  Char* const end = ABuffer + std::size(ABuffer);
  const uint32_t a = AValue < 0 ? 0u - static_cast<uint32_t>(AValue) : static_cast<uint32_t>(AValue);
  Char* p = DigitsBefore(end, a);
  if (AValue < 0) *--p = u'-';
  return StringView(p, static_cast<size_t>(end - p));
}
}  // namespace

UnicodeString HBDAmountToXML(double AValue) {
  Char buf[24];
  return UnicodeString(AmountToChars(buf, AValue));
}

UnicodeString HBDCleanXMLText(const UnicodeString& AText) { return CFxString::RemoveXmlBannedChars(AText); }
bool HBDIsCleanXMLText(StringView AText) { return !CFxString::HasXmlBannedChars(AText); }

// ---------------------------------------------------------------------------

TZvHBDPaymentOrderRow::TZvHBDPaymentOrderRow(TZvHBDPaymentOrder* AOwner) : fOwner(AOwner) {
  ZRL_ASSERT(AOwner != nullptr);
}

TZvParameters& TZvHBDPaymentOrderRow::UserFields() {
  if (!fUserFields) fUserFields = HBDNewParams();
  return *fUserFields;
}

TZvHBDPaymentOrderRow::~TZvHBDPaymentOrderRow() = default;

TZvHBDPaymentOrder::TZvHBDPaymentOrder() : fUserFields(HBDNewParams()) {}
TZvHBDPaymentOrder::~TZvHBDPaymentOrder() { ClearRows(); }

void TZvHBDPaymentOrder::ClearRows() {
  // A large order's rows are let go a block of them a thread: each holds
  // a dozen texts.
  const size_t blocks = fRowBlocks.size();
  if (const size_t threads = HBDOrderThreads(8); blocks >= 16 && threads > 1) {
    const size_t n = fRows.size();
    ForEachBlock(blocks, std::min(blocks, threads), [&](size_t b) {
      for (size_t i = b * kRowBlock, end = std::min(n, i + kRowBlock); i < end; ++i)
        fRows[i]->~TZvHBDPaymentOrderRow();
    });
    fRows.clear();
  }
  while (!fRows.empty()) DropLastRow();
  fRowBlocks.clear();
}

void TZvHBDPaymentOrder::DropLastRow() {
  fRows.back()->~TZvHBDPaymentOrderRow();
  fRows.pop_back();
}

TZvHBDPaymentOrderRow& TZvHBDPaymentOrder::Rows(int AIndex) {
  return const_cast<TZvHBDPaymentOrderRow&>(std::as_const(*this).Rows(AIndex));
}

const TZvHBDPaymentOrderRow& TZvHBDPaymentOrder::Rows(int AIndex) const {
  if (AIndex < 0 || AIndex >= RowCount())
    throw EListError(Format(SListIndexError, {AIndex}));
  return *fRows[static_cast<size_t>(AIndex)];
}

TZvHBDPaymentOrderRow& TZvHBDPaymentOrder::AddRow() {
  constexpr size_t kBlockBytes = kRowBlock * sizeof(TZvHBDPaymentOrderRow);
  const size_t n = fRows.size();
  if (n / kRowBlock == fRowBlocks.size()) {
    fRowBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlockBytes));
    PrefaultPages(reinterpret_cast<uint8_t*>(fRowBlocks.back().get()), kBlockBytes);
  }
  // Room first, so that nothing fails once the row is made.
  if (fRows.size() == fRows.capacity()) fRows.reserve(std::max<size_t>(kRowBlock, 2 * fRows.capacity()));
  auto* row = new (fRowBlocks[n / kRowBlock].get() + n % kRowBlock * sizeof(TZvHBDPaymentOrderRow))
      TZvHBDPaymentOrderRow(this);
  fRows.push_back(row);
  return *row;
}

double TZvHBDPaymentOrder::TotalAmount() const {
  double t = 0;
  for (const auto& r : fRows) t += r->Amount;
  return t;
}

void TZvHBDPaymentOrder::LoadFromXML(const IRef<IZvXMLDOMDocument>& AXML) {
  ZRL_ASSERT(AXML);
  fXML = AXML;
  IRef<IZvXMLDOMDocument> x = AXML->Clone();
  x->OpenRoot();
  CompanyName = x->ReadAsString(u"CompanyName", u"");
  DueDate = x->ReadAsDateTime(u"DueDate", 0);
  SentDate = x->ReadAsDateTime(u"SentDate", 0);
  DocDate = x->ReadAsDateTime(u"DocDate", 0);
  OrdNumber = x->ReadAsInteger(u"OrdNumber", 0);
  LocalCurrencyCode = x->ReadAsString(u"LocalCurrencyCode", u"");
  LocalCurrencyBankCode = x->ReadAsString(u"LocalCurrencyBankCode", u"");
  LocalCountryCode = x->ReadAsString(u"LocalCountryCode", u"");
  {
    IRef<IZvXMLDOMDocument> b = x->Clone();
    if (b->OpenElement(u"BankAccount")) {
      BankAccount.Name = b->ReadAsString(u"Name", u"");
      BankAccount.BankAccount = b->ReadAsString(u"BankAccount", u"");
      BankAccount.SpecSymbol = b->ReadAsString(u"SpecSymbol", u"");
      BankAccount.CurrencyCode = b->ReadAsString(u"CurrencyCode", u"");
      BankAccount.CurrencyBankCode = b->ReadAsString(u"CurrencyBankCode", u"");
      BankAccount.SwiftCode = b->ReadAsString(u"SwiftCode", u"");
      BankAccount.IBANCode = b->ReadAsString(u"IBANCode", u"");
      BankAccount.BankCountryCode = b->ReadAsString(u"BankCountryCode", LocalCountryCode);
    }
  }
  {
    IRef<IZvXMLDOMDocument> a = x->Clone();
    if (a->OpenElement(u"CompanyAddress")) ReadAddress(a, CompanyAddress);
  }
  if (const TZRLXmlNode* u = ZvXMLFindChild(ZvXMLCurrentNode(x), u"UserFields")) ReadUserFields(u, UserFields());

  // Without a Rows element the root's own children are taken as rows.
  IRef<IZvXMLDOMDocument> rows = x->Clone();
  rows->OpenElement(u"Rows");
  const TZRLXmlNode* list = ZvXMLCurrentNode(rows);
  ZRL_ASSERT(list != nullptr);
  TRowReader reader;
  fRows.reserve(fRows.size() + list->ChildNodes().size());
  for (const TZRLXmlNode* r : list->ChildNodes())
    if (r->NodeType() != ntText) reader.Read(r, AddRow());
}

namespace {
bool IsBlankByte(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What a byte is to a tag's name.
enum TNameByte : uint8_t { nbName, nbEnd, nbRefuse };
constexpr std::array<uint8_t, 256> kNameByte = [] {
  std::array<uint8_t, 256> t{};
  for (const char c : {' ', '\t', '\r', '\n', '/', '>'}) t[static_cast<uint8_t>(c)] = nbEnd;
  for (const char c : {':', '<', '"', '\'', '='}) t[static_cast<uint8_t>(c)] = nbRefuse;
  return t;
}();

bool AsciiSameBytes(const uint8_t* p, size_t n, std::string_view lower) {
  if (n != lower.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if ((p[i] >= 'A' && p[i] <= 'Z' ? p[i] + 32 : p[i]) != static_cast<uint8_t>(lower[i])) return false;
  return true;
}

// Finds the rows of an order of the plain form a host writes: UTF-8 (no
// other encoding declared), no document type, comment, CDATA section or
// processing instruction after the declaration, no namespace prefix or
// declaration, nothing but blanks between the rows. Only in such bytes is
// each '<' the start of a tag, so that the rows are told by their tags
// alone, and a part of them read in a document of its own reads as it
// reads in the whole. False for any other bytes (also for malformed ones:
// the whole load then meets the fault and names it). AOnRow(start) is
// called for each element child of the document element's first Rows, in
// order, as it is found; ARowsEnd is where that Rows' end tag starts.
template <class F>
bool FindRowSpans(const uint8_t* p, size_t n, size_t& ARowsEnd, F&& AOnRow) {
  size_t rows = 0;
  size_t i = 0;
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) i = 3;
  if (n - i < 2 || p[i] != '<' || p[i + 1] == 0) return false;
  if (n - i >= 6 && std::memcmp(p + i, "<?xml", 5) == 0 && IsBlankByte(p[i + 5])) {
    const uint8_t* e = static_cast<const uint8_t*>(memmem(p + i, n - i, "?>", 2));
    if (!e) return false;
    const std::string_view decl(reinterpret_cast<const char*>(p + i), static_cast<size_t>(e - (p + i)));
    if (const size_t at = decl.find("encoding"); at != std::string_view::npos) {
      const size_t q = decl.find_first_of("\"'", at);
      if (q == std::string_view::npos) return false;
      const size_t end = decl.find(decl[q], q + 1);
      if (end == std::string_view::npos ||
          !AsciiSameBytes(reinterpret_cast<const uint8_t*>(decl.data()) + q + 1, end - q - 1, "utf-8"))
        return false;
    }
    i = static_cast<size_t>(e - p) + 2;
  }
  size_t depth = 0;
  bool inRows = false;
  while (i < n) {
    const auto* lt = static_cast<const uint8_t*>(std::memchr(p + i, '<', n - i));
    if (!lt) break;
    const size_t t = static_cast<size_t>(lt - p);
    if (inRows && depth == 2)
      for (size_t k = i; k < t; ++k)
        if (!IsBlankByte(p[k])) return false;
    if (t + 1 >= n) return false;
    const uint8_t c = p[t + 1];
    if (c == '!' || c == '?') return false;
    if (c == '/') {
      // End tags are short: a plain look beats a call.
      size_t e = t + 2;
      while (e < n && p[e] != '>') ++e;
      if (e >= n || depth == 0) return false;
      if (--depth == 1 && inRows) {
        ARowsEnd = t;
        return rows > 0;
      }
      i = e + 1;
      continue;
    }
    // The name: one look at a table a byte (a name ends at a blank, '/' or
    // '>'; a prefix, a '<', a quote or a '=' in it refuses the bytes, which
    // the one pass then reads and names the fault of).
    size_t k = t + 1;
    uint8_t kind = nbEnd;
    while (k < n && (kind = kNameByte[p[k]]) == nbName) ++k;
    if (k >= n || kind == nbRefuse) return false;
    if (depth == 1)
      for (size_t j = t + 1; j < k; ++j)
        if (p[j] >= 0x80) return false;
    const size_t nameEnd = k;
    bool colon = false;  // not asked: the order looks only for "xmlns" among the attributes
    k = ZRLXmlTagEnd(p, k, n, colon);
    if (k >= n) return false;
    if (k > nameEnd && memmem(p + nameEnd, k - nameEnd, "xmlns", 5)) return false;
    const bool empty = p[k - 1] == '/';
    if (inRows && depth == 2) {
      AOnRow(t);
      ++rows;
    }
    if (depth == 1 && !inRows && AsciiSameBytes(p + t + 1, nameEnd - t - 1, "rows")) {
      if (empty) return false;
      inRows = true;
    }
    if (!empty) ++depth;
    i = k + 1;
  }
  return false;
}

}  // namespace

namespace {
std::atomic<size_t> gPartRows{0};
}  // namespace

void TZvHBDPaymentOrder::SetPartRows(size_t ARows) { gPartRows = ARows; }

size_t HBDOrderThreads(size_t ALimit) {
  size_t n = WorkerThreads(ALimit);
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) n = std::min<size_t>(n, std::max(CPU_COUNT(&cpus), 1));
  return n;
}

bool TZvHBDPaymentOrder::LoadRowsInParts(const uint8_t* ABytes, size_t ACount) {
  const size_t set = gPartRows.load(std::memory_order_relaxed);
  if (set == SIZE_MAX) return false;
  // A small order is read in one pass: the threads would cost more than
  // they save.
  const size_t partRows = set ? set : 512;
  // Parts of a size set are cut also where the process is bound to one
  // processor: the reading they give is the same.
  const size_t workers = set ? WorkerThreads(8) : HBDOrderThreads(8);
  if ((!set && ACount < (size_t(256) << 10)) || workers < 2) return false;

  // The parts, each published as soon as the look through the bytes finds
  // where it ends, so that the threads read the first parts while the
  // rest is looked through. A part is read as the rows of an order of its
  // own, at the depth they have in the whole: its document element and
  // Rows stand in for the order's.
  struct TPart {
    size_t From, To;
    std::vector<TZvHBDPaymentOrderRow*> Rows;
  };
  std::deque<TPart> parts;  // stays in place as it grows
  std::mutex lock;
  std::condition_variable published;
  size_t count = 0, taken = 0;
  bool ended = false;
  std::atomic<bool> clean{true};
  auto read = [&](const TPart& APart) {
    size_t next = 0;
    try {
      auto part = MakeObj<TZvXMLDOMDocument>();
      TRowReader reader;
      part->LoadFromPieces(
          ZRLXmlPiecesOf({ZRLXmlBytesOf("<O><Rows>"), {ABytes + APart.From, APart.To - APart.From},
                          ZRLXmlBytesOf("</Rows></O>")}),
          true,
          [](TZRLXmlNode* AElement) {
            const TZRLXmlNode* parent = AElement->ParentNode();
            const TZRLXmlNode* root = parent ? parent->ParentNode() : nullptr;
            return root && root->ParentNode() && root->ParentNode()->NodeType() == ntDocument;
          },
          [&](const IRef<IZvXMLDOMDocument>& ARow) {
            if (next >= APart.Rows.size()) throw std::length_error("more rows than found");
            reader.Read(ZvXMLCurrentNode(ARow), *APart.Rows[next++]);
            return true;
          });
    } catch (...) {
      clean = false;
    }
    if (next != APart.Rows.size()) clean = false;
  };
  auto work = [&] {
    for (;;) {
      std::unique_lock<std::mutex> hold(lock);
      published.wait(hold, [&] { return taken < count || ended; });
      if (taken == count) return;
      const TPart& part = parts[taken++];
      hold.unlock();
      if (clean.load(std::memory_order_relaxed)) read(part);
    }
  };
  std::vector<std::thread> threads;
  try {
    threads.reserve(workers - 1);
    for (size_t i = 1; i < workers; ++i) threads.emplace_back(work);
  } catch (...) {
    // Fewer threads, or none but this one.
  }
  IRef<IZvXMLDOMDocument> doc;
  try {
    auto publish = [&](TPart APart) {
      {
        std::lock_guard<std::mutex> hold(lock);
        parts.push_back(std::move(APart));
        ++count;
      }
      published.notify_one();
    };
    TPart pending{0, 0, {}};
    size_t firstRow = 0, rowsEnd = 0;
    const bool found = FindRowSpans(ABytes, ACount, rowsEnd, [&](size_t AStart) {
      if (parts.empty() && pending.Rows.empty()) firstRow = AStart;
      if (pending.Rows.size() == partRows) {
        pending.To = AStart;
        publish(std::move(pending));
        pending = TPart{0, 0, {}};
      }
      if (pending.Rows.empty()) {
        pending.From = AStart;
        pending.Rows.reserve(std::min<size_t>(partRows, 4096));
      }
      pending.Rows.push_back(&AddRow());
    });
    if (found) {
      pending.To = rowsEnd;
      publish(std::move(pending));
      // The document without its rows: what comes before the first and
      // after the last.
      auto skeleton = MakeObj<TZvXMLDOMDocument>();
      skeleton->LoadFromPieces(ZRLXmlPiecesOf({{ABytes, firstRow}, {ABytes + rowsEnd, ACount - rowsEnd}}), true);
      doc = skeleton;
    } else {
      clean = false;
    }
  } catch (...) {
    clean = false;
  }
  {
    std::lock_guard<std::mutex> hold(lock);
    ended = true;
  }
  published.notify_all();
  work();
  for (std::thread& t : threads) t.join();
  if (!clean) {
    ClearRows();
    return false;
  }
  fXML = doc;
  return true;
}

void TZvHBDPaymentOrder::LoadFromBuffer(const uint8_t* ABytes, size_t ACount, bool ADropRows) {
  ClearRows();
  auto doc = MakeObj<TZvXMLDOMDocument>();
  fXML = doc;
  if (!ADropRows) {
    doc->LoadFromBuffer(ABytes, ACount, true);
    return;
  }
  if (LoadRowsInParts(ABytes, ACount)) return;
  // The rows are the element children of the document element's first
  // child named Rows: the elements that end below an element of that name
  // under the document element are read as they end, until one fails to
  // read (it and those after it stay for LoadFromXML, which then raises
  // at its turn, after the header, as it would).
  TRowReader reader;
  const TZRLXmlNode* list = nullptr;
  bool reading = true;
  doc->LoadFromBuffer(
      ABytes, ACount, true,
      [&](TZRLXmlNode* AElement) {
        const TZRLXmlNode* parent = AElement->ParentNode();
        if (!reading || !parent || (list && parent != list)) return false;
        const TZRLXmlNode* root = parent->ParentNode();
        if (list || !root || !root->ParentNode() || root->ParentNode()->NodeType() != ntDocument ||
            !XmlSameName(parent->NodeName(), u"Rows"))
          return list != nullptr;
        list = parent;
        return true;
      },
      [&](const IRef<IZvXMLDOMDocument>& ARow) {
        try {
          reader.Read(ZvXMLCurrentNode(ARow), AddRow());
          return true;
        } catch (...) {
          DropLastRow();
          reading = false;
          return false;
        }
      });
  // The order of the rows read and those left is known only where the
  // element read from is the Rows LoadFromXML takes and holds no other
  // kind of node a row could be made of; else the document is loaded whole.
  if (!list) return;
  const TZRLXmlNode* root = ZvXMLCurrentNode(doc);
  bool same = ZvXMLFindChild(root, u"Rows") == list;
  for (const TZRLXmlNode* c : list->ChildNodes())
    if (c->NodeType() != ntText && c->NodeType() != ntElement) same = false;
  if (same) return;
  ClearRows();
  doc->LoadFromBuffer(ABytes, ACount, true);
}

// ---------------------------------------------------------------------------

void TZvHBDBankStatementRow::SetVarSymbol(StringView AValue) {
  size_t b = 0, e = AValue.size();
  while (b < e && AValue[b] <= u' ') ++b;
  while (e > b && AValue[e - 1] <= u' ') --e;
  if (TrimZeroes)
    while (b < e && AValue[b] == u'0') ++b;
  fVarSymbol.assign(AValue.substr(b, e - b));
}

void HBDCheckStatementAmounts(TZvHBDBankStatement& AStatement) {
  // Rows counted for the answer were looked at already: a count is made
  // only of rows whose amounts all carry.
  if (AStatement.AnswerCounted()) return;
  // A large statement's rows are looked through in blocks on several
  // threads; the first row the answer cannot carry is named, raised here.
  constexpr size_t kBlock = 4096;
  const size_t rows = static_cast<size_t>(AStatement.RowCount());
  const size_t blocks = (rows + kBlock - 1) / kBlock;
  std::atomic<size_t> first{rows};
  ForEachBlock(blocks, std::min(WorkerThreads(4), blocks), [&](size_t b) {
    for (size_t i = b * kBlock, end = std::min(rows, i + kBlock); i < end; ++i) {
      const TZvHBDBankStatementRow& r = AStatement.Rows(static_cast<int>(i));
      if (!AnswerCarries(r.Amount) || !AnswerCarries(r.TAmount) || !AnswerCarries(r.LocalAmount)) {
        for (size_t seen = first.load(); i < seen && !first.compare_exchange_weak(seen, i);) {
        }
        return;
      }
    }
  });
  if (first < rows)
    throw EConvertError(Format(u"Částka na řádku %d výpisu je mimo rozsah, který odpověď pojme (%s).",
                               {static_cast<int>(first + 1), UnicodeString(kAmountRange)}));
}

TZvHBDBankStatementRow& TZvHBDBankStatement::Rows(int AIndex) {
  return const_cast<TZvHBDBankStatementRow&>(std::as_const(*this).Rows(AIndex));
}

const TZvHBDBankStatementRow& TZvHBDBankStatement::Rows(int AIndex) const {
  if (AIndex < 0 || AIndex >= RowCount())
    throw EListError(Format(SListIndexError, {AIndex}));
  return *fRows[static_cast<size_t>(AIndex)];
}

namespace {
constexpr size_t kFirstRowBlock = 128;
constexpr size_t kLargePage = size_t(2) << 20;
// The largest block holds one whole large page: larger ones would only
// leave more room unused in the last block of each statement read apart.
constexpr size_t kMaxRowBlock = (kLargePage + sizeof(TZvHBDBankStatementRow) - 1) / sizeof(TZvHBDBankStatementRow);
}  // namespace

TZvHBDBankStatement::TRowBlock::TRowBlock(size_t ACapacity)
    : fCapacity(ACapacity), fLarge(ACapacity * sizeof(TZvHBDBankStatementRow) >= kLargePage) {
  const size_t bytes = fCapacity * sizeof(TZvHBDBankStatementRow);
  if (fLarge) {
    fRows = static_cast<TZvHBDBankStatementRow*>(::operator new(bytes, std::align_val_t(kLargePage)));
    AdviseLargePages(reinterpret_cast<uint8_t*>(fRows), bytes);
  } else {
    fRows = static_cast<TZvHBDBankStatementRow*>(::operator new(bytes));
  }
}

TZvHBDBankStatement::TRowBlock::TRowBlock(TRowBlock&& AOther) noexcept
    : fRows(std::exchange(AOther.fRows, nullptr)),
      fCapacity(std::exchange(AOther.fCapacity, 0)),
      fUsed(std::exchange(AOther.fUsed, 0)),
      fLarge(AOther.fLarge) {}

TZvHBDBankStatement::TRowBlock::~TRowBlock() {
  if (!fRows) return;
  std::destroy_n(fRows, fUsed);
  if (fLarge)
    ::operator delete(fRows, std::align_val_t(kLargePage));
  else
    ::operator delete(fRows);
}

TZvHBDBankStatementRow& TZvHBDBankStatement::TRowBlock::Add() {
  TZvHBDBankStatementRow* row = new (fRows + fUsed) TZvHBDBankStatementRow();
  ++fUsed;
  return *row;
}

TZvHBDBankStatementRow& TZvHBDBankStatement::AddRow() {
  // Room first, so that nothing fails once the row is made.
  if (fRows.size() == fRows.capacity()) fRows.reserve(std::max<size_t>(kFirstRowBlock, 2 * fRows.capacity()));
  if (fBlocks.empty() || fBlocks.back().Full())
    fBlocks.emplace_back(std::clamp(fRows.size(), kFirstRowBlock, kMaxRowBlock));
  TZvHBDBankStatementRow* row = &fBlocks.back().Add();
  fRows.push_back(row);
  return *row;
}

void TZvHBDBankStatement::AppendRows(TZvHBDBankStatement&& AOther) {
  if (AOther.fRows.empty()) return;
  // The counts join where both statements hold one (an empty statement
  // holds the empty count).
  if ((fRows.empty() || AnswerCounted()) && AOther.AnswerCounted()) {
    const size_t base = fRows.size();
    if (fCount.BlockRows.empty()) fCount.BlockRows.push_back(0);
    for (size_t k = 1; k < AOther.fCount.BlockRows.size(); ++k) fCount.BlockRows.push_back(base + AOther.fCount.BlockRows[k]);
    fCount.BlockChars.insert(fCount.BlockChars.end(), AOther.fCount.BlockChars.begin(), AOther.fCount.BlockChars.end());
    fCount.PlainRows.insert(fCount.PlainRows.end(), AOther.fCount.PlainRows.begin(), AOther.fCount.PlainRows.end());
  } else {
    DropAnswerCount();
  }
  AOther.DropAnswerCount();
  fRows.insert(fRows.end(), AOther.fRows.begin(), AOther.fRows.end());
  // What the last block of this statement still holds stays unused: rows
  // added later go after AOther's.
  fBlocks.reserve(fBlocks.size() + AOther.fBlocks.size());
  for (auto& b : AOther.fBlocks) fBlocks.push_back(std::move(b));
  AOther.fBlocks.clear();
  AOther.fRows.clear();
}

using namespace std::string_view_literals;

namespace {
// The statement's elements in their order, for any writer offering
// Open(name), Leaf(name, text), CleanLeaf(name, text) (the text without the
// characters the host's documents must not hold), Close() and CloseRows():
// the head up to the open Rows element, the rows (any run of them, each
// written alone), and the end. PlainLeaf takes the texts the writer makes
// itself (dates, amounts, numbers): they hold no character to escape.
template <class W>
void WriteStatementHead(W& w, const TZvHBDBankStatement& s) {
  Char date[8];
  if (s.DocDate != 0) w.Leaf(u"DocDate"sv, ZvDateToChars(date, s.DocDate));
  if (s.ExternalNumber != u"-1") w.Leaf(u"ExternalNumber"sv, s.ExternalNumber);
  w.Open(u"Rows"sv);
}

template <class W>
void WriteStatementRows(W& w, const TZvHBDBankStatement& s, size_t AFrom, size_t ATo) {
  Char date[8], amount[24], number[12];
  // A writer that only counts takes an amount's length: a view of that many
  // characters whose digits are never written nor read.
  auto amountText = [&amount](double AValue) {
    if constexpr (requires { requires W::kLengthsOnly; })
      return StringView(amount, AmountChars(AValue));
    else
      return AmountToChars(amount, AValue);
  };
  // Rows mostly share their date: its text is made again only when it changes.
  TDateTime rowDate = 0;
  StringView rowDateText;
  bool rowDateMade = false;
  for (size_t i = AFrom; i < ATo; ++i) {
    const TZvHBDBankStatementRow& r = s.Rows(static_cast<int>(i));
    w.Open(u"Row"sv);
    if (!rowDateMade || r.DocDate != rowDate) {
      rowDateText = ZvDateToChars(date, r.DocDate);
      rowDate = r.DocDate;
      rowDateMade = true;
    }
    w.PlainLeaf(u"DocDate"sv, rowDateText);
    w.PlainLeaf(u"Credit"sv, r.Credit ? u"A"sv : u"N"sv);
    w.PlainLeaf(u"Amount"sv, amountText(r.Amount));
    // An amount of 0.00 is left out: its text is the empty one.
    if (const StringView t = amountText(r.TAmount); !t.empty()) w.PlainLeaf(u"TAmount"sv, t);
    if (const StringView t = amountText(r.LocalAmount); !t.empty()) w.PlainLeaf(u"LocalAmount"sv, t);
    w.CleanLeaf(u"CurrencyCode"sv, r.CurrencyCode);
    w.CleanLeaf(u"CurrencyBankCode"sv, r.CurrencyBankCode);
    w.CleanLeaf(u"VarSymbol"sv, r.VarSymbol());
    if (!r.OwnBankAccount.empty()) w.CleanLeaf(u"OwnBankAccount"sv, r.OwnBankAccount);
    w.CleanLeaf(u"BankAccount"sv, r.BankAccount);
    w.CleanLeaf(u"SpecSymbol"sv, r.SpecSymbol);
    w.CleanLeaf(u"ConstSymbolCode"sv, r.ConstSymbolCode);
    w.CleanLeaf(u"Description"sv, r.Description);
    w.PlainLeaf(u"ExternalNumber"sv, IntToChars(number, r.ExternalNumber));
    w.PlainLeaf(u"LegalSeqNumber"sv, IntToChars(number, r.LegalSeqNumber));
    w.CleanLeaf(u"IBANCode"sv, r.IBANCode);
    w.CleanLeaf(u"FirmName"sv, r.FirmName);
    w.Close();
  }
}

template <class W>
void WriteStatement(W& w, const TZvHBDBankStatement& s) {
  WriteStatementHead(w, s);
  WriteStatementRows(w, s, 0, static_cast<size_t>(s.RowCount()));
  // "Rows" stays the cursor's element in the document form (it is the last
  // child written); the text form closes it.
  w.CloseRows();
}

struct TDocumentSink {
  IZvXMLDOMDocument& x;
  void Open(StringView n) { x.CreateChildElement(n); }
  void Leaf(StringView n, StringView t) { x.AddChildElementWithText(n, t); }
  void PlainLeaf(StringView n, StringView t) { Leaf(n, t); }
  void CleanLeaf(StringView n, const UnicodeString& t) { x.AddChildElementWithText(n, HBDCleanXMLText(t)); }
  void Close() { x.OpenParent(); }
  void CloseRows() {}
};

struct TTextSink {
  TZRLXmlStreamWriter& w;
  void Open(StringView n) { w.StartElement(n); }
  void Leaf(StringView n, StringView t) { w.ElementWithText(n, t); }
  void PlainLeaf(StringView n, StringView t) { Leaf(n, t); }
  // Texts almost never hold such characters: they are written as they are.
  void CleanLeaf(StringView n, const UnicodeString& t) {
    if (HBDIsCleanXMLText(t))
      w.ElementWithText(n, t);
    else
      w.ElementWithText(n, HBDCleanXMLText(t));
  }
  void Close() { w.EndElement(); }
  void CloseRows() { w.EndElement(); }
};

constexpr StringView kAnswerEncoding = u"UTF-16LE";

// Whether a text goes into the answer as it stands: it holds no character
// the host's documents must not hold and none written as a reference. The
// test is wider than those two (all of U+0080-U+009F), never narrower.
constexpr std::array<bool, 0xA0> kNotPlain = [] {
  std::array<bool, 0xA0> t{};
  for (size_t c = 0; c < 0x20; ++c) t[c] = true;
  for (Char c : u"\"&'<>"sv) t[c] = true;
  for (size_t c = 0x80; c < 0xA0; ++c) t[c] = true;
  return t;
}();
#if defined(__SSE2__)
// Whether a block of eight characters holds one the table marks: below
// U+0020, one of "&'<> or within U+0080-U+009F (the table's test, eight at
// once).
bool AnyNotPlain(const Char* ABlock) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ABlock));
  const __m128i zero = _mm_setzero_si128(), limit = _mm_set1_epi16(0x1F);
  // c <= 0x1F, and c - 0x80 <= 0x1F, as unsigned sixteen-bit values.
  __m128i bad = _mm_cmpeq_epi16(_mm_subs_epu16(v, limit), zero);
  bad = _mm_or_si128(bad, _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(0x80)), limit), zero));
  bad = _mm_or_si128(bad, _mm_cmpeq_epi16(v, _mm_set1_epi16(u'"')));
  // & and ' differ in the lowest bit, < and > in the second.
  bad = _mm_or_si128(bad, _mm_cmpeq_epi16(_mm_or_si128(v, _mm_set1_epi16(1)), _mm_set1_epi16(u'\'')));
  bad = _mm_or_si128(bad, _mm_cmpeq_epi16(_mm_or_si128(v, _mm_set1_epi16(2)), _mm_set1_epi16(u'>')));
  return _mm_movemask_epi8(bad) != 0;
}
#endif
bool IsPlainText(StringView AText) {
  const Char* p = AText.data();
  size_t n = AText.size();
#if defined(__SSE2__)
  for (; n >= 8; p += 8, n -= 8)
    if (AnyNotPlain(p)) return false;
#endif
  for (; n > 0; --n, ++p)
    if (*p < kNotPlain.size() && kNotPlain[*p]) return false;
  return true;
}

// The rows of a block of a large answer, counted (kCount) or written
// straight into their place, in exactly the form the writer gives them
// ("<Row><Name>text</Name>…</Row>"). Nearly every text is plain and is
// copied as it is; any other element is written by a writer of its own.
// A block is counted first and then written: the count marks which rows
// are plain throughout, and their writing looks at no text again. The
// calls are made inline, so the names' copies are unrolled for their
// known lengths.
template <bool kCount>
class TRowText {
 public:
  // Counting looks at no plain text's characters, only at its length.
  static constexpr bool kLengthsOnly = kCount;
  // Counting: marks each row plain or not in AMarks.
  explicit TRowText(uint8_t* AMarks) requires kCount : fMarks(AMarks) {}
  // Writing at AOut: the rows AMarks marks plain are copied unlooked-at.
  TRowText(Char* AOut, const uint8_t* AMarks) requires(!kCount) : fAt(AOut), fStart(AOut), fMarks(AMarks) {}

  [[gnu::always_inline]] void Open(StringView n) {
    fRowName = n;
    Tag(n);
    fRowPlain = true;
    if constexpr (!kCount) fTrusted = fMarks[fRow] != 0;
  }
  [[gnu::always_inline]] void Close() {
    if constexpr (kCount) {
      fSize += fRowName.size() + 3;
      fMarks[fRow] = fRowPlain ? 1 : 0;
    } else {
      *fAt++ = u'<';
      *fAt++ = u'/';
      fAt = Copy(fAt, fRowName);
      *fAt++ = u'>';
    }
    ++fRow;
  }
  [[gnu::always_inline]] void PlainLeaf(StringView n, StringView t) {
    if constexpr (kCount) {
      fSize += 2 * n.size() + 5 + t.size();
    } else {
      Char* p = fAt;
      *p++ = u'<';
      p = Copy(p, n);
      *p++ = u'>';
      p = Copy(p, t);
      *p++ = u'<';
      *p++ = u'/';
      p = Copy(p, n);
      *p++ = u'>';
      fAt = p;
    }
  }
  [[gnu::always_inline]] void Leaf(StringView n, StringView t) {
    if (fTrusted || IsPlainText(t)) {
      PlainLeaf(n, t);
      return;
    }
    fRowPlain = false;
    Element(n, t);
  }
  [[gnu::always_inline]] void CleanLeaf(StringView n, const UnicodeString& t) {
    if (fTrusted || IsPlainText(t)) {
      PlainLeaf(n, t);
      return;
    }
    fRowPlain = false;
    Element(n, HBDCleanXMLText(t));
  }
  void CloseRows() {}
  size_t Size() const {
    if constexpr (kCount)
      return fSize;
    else
      return static_cast<size_t>(fAt - fStart);
  }
  // The first row of the block: its place among the plain marks.
  void StartAt(size_t ARow) { fRow = ARow; }

 private:
  [[gnu::always_inline]] void Tag(StringView n) {
    if constexpr (kCount) {
      fSize += n.size() + 2;
    } else {
      *fAt++ = u'<';
      fAt = Copy(fAt, n);
      *fAt++ = u'>';
    }
  }
  [[gnu::always_inline]] static Char* Copy(Char* p, StringView s) { return ZRLCopyChars(p, s); }
  // An element whose text holds characters to escape or to drop, as the
  // writer writes it.
  void Element(StringView n, StringView t) {
    TZRLXmlStreamWriter count(TZRLXmlStreamWriter::TCountOnly{}, kAnswerEncoding);
    count.ElementWithText(n, t);
    if constexpr (kCount) {
      fSize += count.Size();
    } else {
      TZRLXmlStreamWriter w(fAt, count.Size(), kAnswerEncoding);
      w.ElementWithText(n, t);
      fAt += w.Size();
    }
  }

  Char* fAt = nullptr;
  Char* const fStart = nullptr;
  std::conditional_t<kCount, uint8_t*, const uint8_t*> fMarks;
  size_t fSize = 0, fRow = 0;
  StringView fRowName;
  bool fRowPlain = true, fTrusted = false;
};
}  // namespace

void TZvHBDBankStatement::SaveToXML(const IRef<IZvXMLDOMDocument>& AXML) {
  ZRL_ASSERT(AXML);
  TDocumentSink sink{*AXML};
  WriteStatement(sink, *this);
  AXML->OpenRoot();
}

void TZvHBDBankStatement::SaveToXML(TZRLXmlStreamWriter& AWriter) const {
  TTextSink sink{AWriter};
  WriteStatement(sink, *this);
}

namespace {
// The answer around its rows: ARows(sink) writes them into the open Rows
// element.
template <class R>
void WriteAnswer(const TZvHBDBankStatement* AStatement, TZRLXmlStreamWriter& w, R&& ARows) {
  w.Declaration(u"1.0", TXMLStandAlone::Unspecified);
  w.StartElement(u"KVOR-VQ-BankStatement");
  if (AStatement) {
    TTextSink sink{w};
    WriteStatementHead(sink, *AStatement);
    ARows(sink);
    sink.CloseRows();
  }
  w.EndElement();
  w.Finish();
}

void WriteAnswer(const TZvHBDBankStatement* AStatement, TZRLXmlStreamWriter& w) {
  WriteAnswer(AStatement, w, [&](TTextSink& ASink) {
    WriteStatementRows(ASink, *AStatement, 0, static_cast<size_t>(AStatement->RowCount()));
  });
}

// The rows from AFrom to ATo of a statement cut in blocks.
template <bool kCount>
void WriteBlock(TRowText<kCount>& w, const TZvHBDBankStatement& AStatement, size_t AFrom, size_t ATo) {
  w.StartAt(AFrom);
  WriteStatementRows(w, AStatement, AFrom, ATo);
}

constexpr size_t kCountBlockRows = TZvHBDAnswerBlocking{}.BlockRows;

// How many threads share blocks of an answer: at most four (the answer's
// writing is bound by memory, which more would not make faster).
size_t AnswerWorkers(size_t ABlocks) { return std::min(WorkerThreads(4), ABlocks); }

// Only a large buffer gains from the calls.
void PrefaultForWriting(uint8_t* ABuffer, size_t ASize) {
  if (ASize < (size_t(1) << 22)) return;
  AdviseLargePages(ABuffer, ASize);
  PrefaultPages(ABuffer, ASize);
}

constexpr uint8_t kByteOrderMark[] = {0xFF, 0xFE};
}  // namespace

void TZvHBDBankStatement::CountAnswerRows() {
  DropAnswerCount();
  const size_t rows = fRows.size();
  TAnswerCount c;
  c.PlainRows.assign(rows, 0);
  c.BlockRows.push_back(0);
  try {
    for (size_t from = 0; from < rows; from += kCountBlockRows) {
      const size_t to = std::min(rows, from + kCountBlockRows);
      TRowText<true> count(c.PlainRows.data());
      WriteBlock(count, *this, from, to);
      c.BlockChars.push_back(count.Size());
      c.BlockRows.push_back(to);
    }
  } catch (const EConvertError&) {
    return;  // an amount the answer cannot carry: the answer's count raises it
  }
  fCount = std::move(c);
}

void TZvHBDBankStatement::DropAnswerCount() { fCount = TAnswerCount{}; }

void HBDWriteStatementAnswer(const TZvHBDBankStatement* AStatement, TBytes& AOut) {
  // A row takes about a kilobyte of UTF-16 text: room for it up front saves
  // copying the answer each time the buffer would grow.
  if (AStatement) AOut.reserve(AOut.size() + 512 + static_cast<size_t>(AStatement->RowCount()) * 1100);
  TZRLXmlStreamWriter w(AOut, kAnswerEncoding);
  WriteAnswer(AStatement, w);
}

TZvHBDStatementAnswer::TZvHBDStatementAnswer(std::unique_ptr<TZvHBDBankStatement> AStatement,
                                             TZvHBDAnswerBlocking ABlocking)
    : fStatement(std::move(AStatement)), fBlocking(ABlocking) {
  ZRL_ASSERT(fBlocking.BlockRows > 0);
  const size_t rows = fStatement ? static_cast<size_t>(fStatement->RowCount()) : 0;
  const size_t blocks = (rows + fBlocking.BlockRows - 1) / fBlocking.BlockRows;
  const size_t workers = AnswerWorkers(blocks);
  TZRLXmlStreamWriter w(TZRLXmlStreamWriter::TCountOnly{}, kAnswerEncoding);
  if (fStatement && rows > 0 && fStatement->AnswerCounted() && fBlocking.BlockRows == kCountBlockRows) {
    // Counted by the reader that made the rows, in its blocks.
    WriteAnswer(fStatement.get(), w, [&](TTextSink&) {
      TZvHBDBankStatement::TAnswerCount& c = fStatement->fCount;
      fBlockRows = std::move(c.BlockRows);
      fPlainRows = std::move(c.PlainRows);
      fBlockStarts.assign(c.BlockChars.size() + 1, 0);
      for (size_t b = 0; b < c.BlockChars.size(); ++b) fBlockStarts[b + 1] = fBlockStarts[b] + c.BlockChars[b];
      fStatement->DropAnswerCount();
      w.Reserve(fBlockStarts.back());
    });
  } else if (workers < 2) {
    WriteAnswer(fStatement.get(), w);
  } else {
    // Each block counted alone; its start is the sum of those before it.
    WriteAnswer(fStatement.get(), w, [&](TTextSink&) {
      fBlockStarts.assign(blocks + 1, 0);
      fBlockRows.assign(blocks + 1, rows);
      for (size_t b = 0; b < blocks; ++b) fBlockRows[b] = b * fBlocking.BlockRows;
      fPlainRows.assign(rows, 0);
      ForEachBlock(blocks, workers, [&](size_t b) {
        TRowText<true> count(fPlainRows.data());
        WriteBlock(count, *fStatement, fBlockRows[b], fBlockRows[b + 1]);
        fBlockStarts[b + 1] = count.Size();
      });
      for (size_t b = 0; b < blocks; ++b) fBlockStarts[b + 1] += fBlockStarts[b];
      w.Reserve(fBlockStarts.back());
    });
  }
  fSize = sizeof kByteOrderMark + 2 * w.Size();
}

TZvHBDStatementAnswer::~TZvHBDStatementAnswer() = default;

void TZvHBDStatementAnswer::WriteInParallel(uint8_t* ABuffer) const {
  std::memcpy(ABuffer, kByteOrderMark, sizeof kByteOrderMark);
  Char* const text = reinterpret_cast<Char*>(ABuffer + sizeof kByteOrderMark);
  TZRLXmlStreamWriter w(text, (fSize - sizeof kByteOrderMark) / 2, kAnswerEncoding);
  const size_t blocks = fBlockStarts.size() - 1;
  WriteAnswer(fStatement.get(), w, [&](TTextSink&) {
    Char* const rows = w.Reserve(fBlockStarts.back());
    AdviseLargePages(reinterpret_cast<uint8_t*>(rows), fBlockStarts.back() * sizeof(Char));
    // Each block into its own place, its pages made present by its thread.
    ForEachBlock(blocks, AnswerWorkers(blocks), [&](size_t b) {
      Char* const at = rows + fBlockStarts[b];
      const size_t length = fBlockStarts[b + 1] - fBlockStarts[b];
      PrefaultPages(reinterpret_cast<uint8_t*>(at), length * sizeof(Char));
      TRowText<false> block(at, fPlainRows.data());
      WriteBlock(block, *fStatement, fBlockRows[b], fBlockRows[b + 1]);
      ZRL_ASSERT(block.Size() == length);
    });
  });
  ZRL_ASSERT(sizeof kByteOrderMark + 2 * w.Size() == fSize);
}

size_t TZvHBDStatementAnswer::CopyTo(uint8_t* ABuffer, size_t ACapacity) const {
  // The whole answer into a buffer of whole characters: written in place,
  // a large one counted in blocks on several threads.
  const bool inPlace = std::endian::native == std::endian::little && ACapacity >= fSize &&
                       reinterpret_cast<uintptr_t>(ABuffer + sizeof kByteOrderMark) % alignof(Char) == 0;
  if (inPlace && !fBlockStarts.empty() && fSize >= fBlocking.ParallelFrom) {
    WriteInParallel(ABuffer);
    return fSize;
  }
  PrefaultForWriting(ABuffer, std::min(ACapacity, fSize));
  size_t done = 0;
  auto put = [&](const uint8_t* ABytes, size_t ACount) {
    const size_t n = std::min(ACount, ACapacity - done);
    std::memcpy(ABuffer + done, ABytes, n);
    done += n;
  };
  put(kByteOrderMark, sizeof kByteOrderMark);
  if (inPlace) {
    TZRLXmlStreamWriter w(reinterpret_cast<Char*>(ABuffer + done), (fSize - done) / 2, kAnswerEncoding);
    WriteAnswer(fStatement.get(), w);
    return done + 2 * w.Size();
  }
  TZRLXmlStreamWriter w(
      [&](StringView APiece) {
        if (done == ACapacity) return;
        if constexpr (std::endian::native == std::endian::little) {
          put(reinterpret_cast<const uint8_t*>(APiece.data()), APiece.size() * 2);
        } else {
          for (Char c : APiece) {
            const uint8_t le[] = {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8)};
            put(le, 2);
          }
        }
      },
      kAnswerEncoding);
  WriteAnswer(fStatement.get(), w);
  return done;
}

namespace {
bool IsIBANText(const UnicodeString& AText) { return HBDIsIBAN(AText); }
UnicodeString NationalToIBAN(const UnicodeString& AAccount, const UnicodeString& ACountry) {
  return HBDConvertToIBAN(AAccount, ACountry);
}
}  // namespace

size_t HBDAnswerRowBytesAtLeast() {
  // Measured once on the writer itself, so the count never drifts from what
  // is written.
  static const size_t bytes = [] {
    auto one = std::make_unique<TZvHBDBankStatement>();
    one->AddRow();
    const TZvHBDStatementAnswer a(std::move(one)), none(std::make_unique<TZvHBDBankStatement>());
    return a.Size() - none.Size();
  }();
  return bytes;
}

void HBDCheckAnswerRows(size_t ARows) {
  const size_t limit = size_t(std::numeric_limits<int32_t>::max());
  if (ARows > limit / HBDAnswerRowBytesAtLeast()) throw EZvHBDAnswerTooLarge(SHBDAnswerTooLarge);
}

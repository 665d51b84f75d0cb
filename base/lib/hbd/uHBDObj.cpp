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
#include <optional>
#include <span>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <malloc.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include "Threading.h"
#include "iZRLCharCopy.h"
#include "uCoreFunc.h"
#include "uHBDServices.h"
#include "uXML.h"
#include "uZRLXml.h"
#include "uZRLXmlPlain.h"

namespace {
// Rounds half away from zero to two decimals, in hundredths; for a finite
// AValue below 1e14 in size (as every caller has checked), so the
// truncation of the non-negative sum is its floor.
long long Hundredths(double AValue) {
  const double scaled = AValue * 100.0;
  // A tiny nudge keeps values such as 1.005, stored just below, rounding up.
  const long long r = static_cast<long long>(std::fabs(scaled) + 0.5 + 1e-9);
  return AValue < 0 ? -r : r;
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

// An amount of the plain form a host writes (digits, and a point with
// digits after it; fifteen digits at most) read as the whole number of its
// digits over the power of ten of its decimals: both are exact doubles, so
// their quotient is the text's value rounded once, which is what the general
// reading of a number gives. False, AValue untouched, for any other text.
// Of the characters of a text or the ASCII bytes of one alike.
template <class V>
bool PlainAmount(const V& AText, double& AValue) {
  using C = std::remove_cvref_t<decltype(AText[0])>;
  static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  uint64_t n = 0;
  size_t digits = 0, decimals = 0, i = 0;
  auto digit = [&](size_t at) { return AText[at] >= C('0') && AText[at] <= C('9'); };
  for (; i < AText.size() && digit(i); ++i, ++digits) n = n * 10 + static_cast<uint64_t>(AText[i] - C('0'));
  if (digits == 0 || digits > 15) return false;
  if (i < AText.size()) {
    if (AText[i] != C('.')) return false;
    for (++i; i < AText.size() && digit(i); ++i, ++decimals) n = n * 10 + static_cast<uint64_t>(AText[i] - C('0'));
    if (decimals == 0 || i != AText.size() || digits + decimals > 15) return false;
  }
  AValue = static_cast<double>(n) / kTens[decimals];
  return true;
}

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

// A row's due date, "yyyymmdd", read also with blanks around it; the null
// date for any other text.
TDateTime DueDateOf(const UnicodeString& AText) {
  const TDateTime d = ZvStrToDate(AText);
  return d == 0 && AText.size() > 8 ? ZvStrToDate(Trim(AText)) : d;
}

// Equal texts, told by their bytes at once.
bool SameChars(const UnicodeString& a, const UnicodeString& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Char)) == 0;
}

// The fields of a row by the order's rules: for each field the first child
// of its name, without regard to case, of any kind of node. A reads the
// row's nodes: those of a document (TRowReader) or those of the row's own
// bytes (TRowBytes), so both roads keep one set of rules; a.Last is the
// row it read before (read whole, in place while the order loads), or
// nullptr.
template <class A>
void ReadRowFields(A& a, typename A::TNode r, TZvHBDPaymentOrderRow& row) {
  typename A::TNode f[kRowFieldCount];
  a.FindRowFields(r, f);
  // A field without its element is left empty: no text made for it.
  auto text = [&a](UnicodeString& AField, typename A::TNode ANode) {
    if (ANode)
      AField = a.Text(ANode);
    else
      AField.clear();
  };
  row.Position = a.Int(f[rfPosition], 0);
  text(row.Description, f[rfDescription]);
  {
    // An amount of the plain form read where it stands (its text made only
    // for a fault), any other from its text.
    const bool plain = a.PlainAmount(f[rfAmount], row.Amount);
    UnicodeString amount = plain ? UnicodeString() : a.Text(f[rfAmount]);
    if (!plain && ZvIsBlank(amount)) {
      row.AmountFault = TZvHBDPaymentOrderRow::afMissing;
    } else if (!plain && !PlainAmount(StringView(amount), row.Amount) && !ZvIBTryStrToFloat(amount, row.Amount)) {
      row.AmountFault = TZvHBDPaymentOrderRow::afUnreadable;
      row.UnreadableAmount = std::move(amount);
    } else if (std::nearbyint(row.Amount * 100.0) == 0) {
      // What the order files would write as 0.00 (half a hundredth goes
      // to the even 0) pays nothing.
      row.AmountFault = TZvHBDPaymentOrderRow::afZero;
      row.UnreadableAmount = plain ? a.Text(f[rfAmount]) : std::move(amount);
    } else if (HasMoreThanTwoDecimals(row.Amount)) {
      row.AmountFault = TZvHBDPaymentOrderRow::afTooManyDecimals;
      row.UnreadableAmount = plain ? a.Text(f[rfAmount]) : std::move(amount);
    }
  }
  text(row.CurrencyCode, f[rfCurrencyCode]);
  text(row.CountryCode, f[rfCountryCode]);
  row.ForeignIssue = static_cast<TZvHBDForeignIssue>(a.Int(f[rfForeignIssue], 0));
  row.Urgent = static_cast<TZvHBDPaymentOrderType>(a.Int(f[rfUrgent], 0));
  text(row.VarSymbol, f[rfVarSymbol]);
  text(row.ConstSymbolCode, f[rfConstSymbolCode]);
  text(row.SpecSymbol, f[rfSpecSymbol]);
  text(row.TargetBankAccount.BankAccount, f[rfTargetBankAccount]);
  text(row.TargetBankAccount.Name, f[rfTargetBankName]);
  text(row.TargetBankAccount.SwiftCode, f[rfSwiftCode]);
  row.TargetBankAccount.BankCountryCode =
      f[rfTargetBankCountryCode] ? a.Text(f[rfTargetBankCountryCode]) : row.CountryCode;
  text(row.DueDateText, f[rfDueDate]);
  // Most rows are due the day the row before is: its date read once.
  if (const TZvHBDPaymentOrderRow* last = a.Last;
      last && !row.DueDateText.empty() && SameChars(last->DueDateText, row.DueDateText))
    row.DueDate = last->DueDate;
  else
    row.DueDate = f[rfDueDate] ? DueDateOf(row.DueDateText) : 0;
  UnicodeString& acc = row.TargetBankAccount.BankAccount;
  // An IBAN written in small letters is that IBAN: the domestic file takes
  // its bank code and number from it.
  if (const size_t f = acc.find_first_not_of(u' '); f != UnicodeString::npos && acc[f] >= u'a' && acc[f] <= u'z')
    if (UnicodeString upper = HBDIBANInCapitals(acc); !upper.empty()) acc = std::move(upper);
  // A creditor paid again in the next row: its account's IBAN is known.
  if (const TZvHBDPaymentOrderRow* last = a.Last;
      last && SameChars(last->TargetBankAccount.BankAccount, acc) &&
      SameChars(last->TargetBankAccount.BankCountryCode, row.TargetBankAccount.BankCountryCode))
    row.TargetBankAccount.IBANCode = last->TargetBankAccount.IBANCode;
  else
    row.TargetBankAccount.IBANCode =
        IsIBANText(acc) ? acc : NationalToIBAN(acc, row.TargetBankAccount.BankCountryCode);
  text(row.TargetBankAddress.Street, f[rfTargetBankStreet]);
  text(row.TargetBankAddress.City, f[rfTargetBankCity]);
  text(row.TargetBankAddress.PostCode, f[rfTargetBankPostCode]);
  text(row.TargetBankAddress.Country, f[rfTargetBankCountry]);
  row.HasTargetCompany = f[rfTargetCompany] != nullptr;
  if (row.HasTargetCompany) {
    typename A::TNode company[kCompanyFieldCount];
    a.FindCompanyFields(f[rfTargetCompany], company);
    text(row.TargetCompanyName, company[cfName]);
    text(row.TargetCompanyAddress.Street, company[cfStreet]);
    text(row.TargetCompanyAddress.City, company[cfCity]);
    text(row.TargetCompanyAddress.PostCode, company[cfPostCode]);
    text(row.TargetCompanyAddress.Country, company[cfCountry]);
  }
  text(row.PDocumentsDisplayNames, f[rfPDocumentsDisplayNames]);
  row.IsSEPAPayment = f[rfSEPAPayment] ? ZvStrToBool(a.Text(f[rfSEPAPayment])) : false;
  row.PaymentType = static_cast<TZvPaymentOrderType>(a.Int(f[rfPaymentType], 0));
  if (f[rfUserFields]) a.ReadUserFields(f[rfUserFields], row.UserFields());
  a.Last = &row;
}

// Reads rows of one document; its lookups remember the document's names.
class TRowReader {
 public:
  using TNode = const TZRLXmlNode*;
  void Read(TNode r, TZvHBDPaymentOrderRow& row) { ReadRowFields(*this, r, row); }
  const TZvHBDPaymentOrderRow* Last = nullptr;

  void FindRowFields(TNode r, TNode* AOut) { fRowFields.Find(r, AOut); }
  void FindCompanyFields(TNode c, TNode* AOut) { fCompanyFields.Find(c, AOut); }
  static UnicodeString Text(TNode n) { return TextOf(n); }
  static bool PlainAmount(TNode, double&) { return false; }
  static int Int(TNode n, int ADefault) { return IntOf(n, ADefault); }
  static void ReadUserFields(TNode n, TZvParameters& AOut) { ::ReadUserFields(n, AOut); }

 private:
  TChildLookup fRowFields{kRowFields}, fCompanyFields{kCompanyFields};
};

// A row read straight from its bytes where they are of the simple form a
// host writes: elements without attributes, names of ASCII without a
// prefix, an element holding text or elements but never both, text of XML
// characters in UTF-8 with the five named references and characters by
// number, no '\r' (its line end rules) and no ']' (its "]]>"). It gives what
// the document of the row gives its reader (blank text dropped as the
// load drops it), without the document; for any other bytes Parse says no
// and the row is read through a document.
class TRowBytes {
 public:
  struct TByteNode {
    const uint8_t* Name;
    uint32_t NameSize;
    uint32_t First = 0, Next = 0;  // a child and the next sibling, as index + 1; 0: none
    const uint8_t* Text = nullptr;  // text that is not blank, as written
    uint32_t TextSize = 0;
    bool Ascii = true;  // the text is ASCII without a reference
  };
  using TNode = const TByteNode*;
  const TZvHBDPaymentOrderRow* Last = nullptr;

  // Reads the element at p (its '<'), up to end; p moves past its end.
  // The bytes are those of the row read before, further on (they stay in
  // place while the rows are read): a row of that row's elements, as most
  // are, has its names compared with that row's, not scanned, and its
  // fields where that row's were.
  // Most rows are the bytes of the row parsed before but for their texts:
  // those are compared at once, between their texts, and the elements of
  // that row stand.
  bool Parse(const uint8_t*& p, const uint8_t* end) {
    if (fTemplate && ParseLikeTemplate(p, end)) {
      fSameShape = true;
      return true;
    }
    const uint8_t* const start = p;
    fNodes.clear();
    fLikePrev = true;
    if (!ParseNodes(p, end)) {
      // Nothing of it to compare the next row with.
      fPrev.clear();
      fSameShape = false;
      fRowFound.Valid = fCompanyFound.Valid = false;
      fTemplate = nullptr;
      return false;
    }
    fSameShape = fLikePrev && fNodes.size() == fPrev.size();
    for (size_t i = 0; fSameShape && i < fNodes.size(); ++i)
      fSameShape = fNodes[i].First == fPrev[i].First && fNodes[i].Next == fPrev[i].Next;
    // A row like the one before leaves that one's names, the same bytes,
    // to compare the next with.
    if (!fSameShape) {
      fRowFound.Valid = fCompanyFound.Valid = false;
      fPrev.assign(fNodes.begin(), fNodes.end());
    }
    KeepTemplate(start, p);
    return true;
  }

 private:
  // Where the texts of the row parsed last lie among its bytes: for each
  // text that is not blank, its node and the bytes from the end of the text
  // before (or the row's start) to its own start; then the bytes after the
  // last text, to the row's end.
  struct TSlot {
    uint32_t Node, From, Before;
  };
  void KeepTemplate(const uint8_t* AStart, const uint8_t* AEnd) {
    fSlots.clear();
    uint32_t at = 0;
    for (size_t i = 0; i < fNodes.size(); ++i)
      if (const TByteNode& n = fNodes[i]; n.TextSize) {
        const auto from = static_cast<uint32_t>(n.Text - AStart);
        fSlots.push_back({static_cast<uint32_t>(i), at, from - at});
        at = from + n.TextSize;
      }
    fTemplate = AStart;
    fTailFrom = at;
    fTailSize = static_cast<uint32_t>(AEnd - AStart) - at;
  }
  // A row whose bytes are those of the template but for its texts, each
  // scanned as the parse scans a text: the parse would find the same
  // elements in it (the same tags and blanks between texts of the simple
  // form, which end at the same tags), so the template's nodes stand, their
  // texts set anew. False, p where it was, where a byte between the texts
  // differs or a text is not of the simple form (the nodes' texts are then
  // left half set: the parse that follows makes them anew).
  bool ParseLikeTemplate(const uint8_t*& AP, const uint8_t* end) {
    const uint8_t* p = AP;
    for (const TSlot& s : fSlots) {
      if (size_t(end - p) < s.Before || !ZRLSameBytes(p, fTemplate + s.From, s.Before)) return false;
      p += s.Before;
      const uint8_t* const text = p;
      bool blank, ascii;
      if (!ScanText(p, end, blank, ascii)) return false;
      TByteNode& n = fNodes[s.Node];
      // A text blank here is none, as the parse leaves it.
      n.Text = blank ? nullptr : text;
      n.TextSize = blank ? 0 : static_cast<uint32_t>(p - text);
      n.Ascii = blank || ascii;
    }
    if (size_t(end - p) < fTailSize || !ZRLSameBytes(p, fTemplate + fTailFrom, fTailSize)) return false;
    AP = p + fTailSize;
    return true;
  }

  // The scan's place is a local of its own: were the caller's reference
  // moved, every step would go through memory, as the readers of
  // sequences and references it hands the place to could see it.
  bool ParseNodes(const uint8_t*& AP, const uint8_t* end) {
    const uint8_t* p = AP;
    const bool ok = ParseNodesFrom(p, end);
    AP = p;
    return ok;
  }
  [[gnu::always_inline]] bool ParseNodesFrom(const uint8_t*& p, const uint8_t* end) {
    uint32_t open[kMaxDepth], last[kMaxDepth];
    size_t depth = 0;
    for (;;) {
      // p is at the '<' of a start tag.
      const uint8_t* name = ++p;
      if (const size_t at = fNodes.size(); at < fPrev.size() && SameNameAt(p, end, fPrev[at])) {
        p += fPrev[at].NameSize;
      } else {
        fLikePrev = false;
        if (p == end || kNameByte[*p] != 2) return false;
        ++p;
        SkipNameBytes(p, end);
        while (p < end && kNameByte[*p]) ++p;
      }
      if (p == end) return false;
      const auto nameSize = static_cast<uint32_t>(p - name);
      bool empty = false;
      if (*p == '/') {
        if (end - p < 2 || p[1] != '>') return false;
        p += 2;
        empty = true;
      } else if (*p == '>') {
        ++p;
      } else {
        return false;
      }
      const auto me = static_cast<uint32_t>(fNodes.size());
      fNodes.push_back({name, nameSize});
      if (depth > 0) {
        if (fNodes[open[depth - 1]].TextSize) return false;  // text, then an element
        (last[depth - 1] ? fNodes[last[depth - 1] - 1].Next : fNodes[open[depth - 1]].First) = me + 1;
        last[depth - 1] = me + 1;
      }
      if (empty) {
        if (depth == 0) return true;
      } else {
        if (depth == kMaxDepth) return false;
        open[depth] = me;
        last[depth] = 0;
        ++depth;
      }
      // The innermost open element's content up to a start tag.
      for (;;) {
        const uint8_t* text = p;
        bool blank, ascii;
        if (!ScanText(p, end, blank, ascii) || end - p < 2) return false;
        TByteNode& cur = fNodes[open[depth - 1]];
        if (!blank) {
          if (last[depth - 1]) return false;  // an element, then text
          cur.Text = text;
          cur.TextSize = static_cast<uint32_t>(p - text);
          cur.Ascii = ascii;
        }
        if (p[1] != '/') break;
        // Its end tag: the same name, then '>' (as after the name in its
        // start tag, which has no attributes).
        p += 2;
        if (!SameEndTag(p, end, cur.Name, cur.NameSize)) return false;
        p += cur.NameSize + 1;
        if (--depth == 0) return true;
      }
    }
  }


 public:
  // The element Parse read.
  TNode Root() const { return fNodes.data(); }
  void FindRowFields(TNode r, TNode* AOut) { FindAsBefore(r, kRowNames, fRowFound, AOut); }
  void FindCompanyFields(TNode c, TNode* AOut) { FindAsBefore(c, kCompanyNames, fCompanyFound, AOut); }

  // The node's text as its document holds it: the text as read, or
  // nothing where it is blank once its references are read.
  UnicodeString Text(TNode n) {
    if (!n || n->TextSize == 0) return UnicodeString();
    if (n->Ascii) return UnicodeString(n->Text, n->Text + n->TextSize);  // blanks alone would have no text
    fText.resize(n->TextSize);  // never more characters than bytes
    Char* const out0 = fText.data();
    Char* out = out0;
    for (const uint8_t *p = n->Text, *end = p + n->TextSize; p < end;) {
      // A run of ASCII characters as they are, by a pointer of its own (p
      // is handed to the readers below, so it lives in memory).
      const uint8_t* q = p;
      for (; q < end && *q < 0x80 && *q != '&'; ++q) *out++ = *q;
      p = q;
      if (p == end) break;
      uint32_t cp;
      if (*p == '&')
        Reference(p, end, cp);  // both checked by Parse
      else
        Utf8Char(p, end, cp);
      if (cp >= 0x10000) {
        cp -= 0x10000;
        *out++ = static_cast<Char>(0xD800 + (cp >> 10));
        *out++ = static_cast<Char>(0xDC00 + (cp & 0x3FF));
      } else {
        *out++ = static_cast<Char>(cp);
      }
    }
    // Text that is not blank as written may be so once its references are
    // read: then it is dropped as the load drops it.
    auto blank = [](Char c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    if (blank(*out0) && std::all_of(out0, out, blank)) return UnicodeString();
    return UnicodeString(out0, static_cast<size_t>(out - out0));
  }
  // An amount of the plain form written without references, read from its
  // bytes as from its text (PlainAmount); false, AValue untouched, for any
  // other.
  static bool PlainAmount(TNode n, double& AValue) {
    return n && n->Ascii && n->TextSize &&
           ::PlainAmount(std::span<const uint8_t>(n->Text, n->TextSize), AValue);
  }
  // Digits alone (nine at most, so no overflow) are the number they
  // write, as the general reading gives it; any other text is read by it.
  int Int(TNode n, int ADefault) {
    if (!n) return ADefault;
    if (n->Ascii && n->TextSize - 1 < 9) {
      int v = 0;
      const uint8_t* q = n->Text;
      for (const uint8_t* const e = q + n->TextSize; q < e && unsigned(*q - '0') < 10; ++q) v = v * 10 + (*q - '0');
      if (q == n->Text + n->TextSize) return v;
    }
    return StrToIntDef(Text(n), 0);
  }

  // Each child element becomes a string parameter holding the text of the
  // first child of its name (ReadUserFields' rule).
  void ReadUserFields(TNode AFields, TZvParameters& AOut) {
    for (TNode c = Child(AFields); c; c = Next(c)) {
      TNode first = Child(AFields);
      while (!SameName(first, c->Name, c->NameSize)) first = Next(first);
      UnicodeString name(c->NameSize, u'\0');
      std::copy(c->Name, c->Name + c->NameSize, name.begin());
      HBDSetParamStr(AOut, name, Text(first));
    }
  }

 private:
  static constexpr size_t kMaxDepth = 8;
  static constexpr const std::array<uint8_t, 256>& kNameByte = kZRLXmlNameByte;
  // Text as it is: ASCII characters but the controls, '<', '&', ']' and
  // '\r' (the tab and '\n' kept); 2 for the blanks among them.
  static constexpr std::array<uint8_t, 256> kTextByte = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[size_t(c)] = 1;
    for (const char c : {'<', '&', ']'}) t[static_cast<uint8_t>(c)] = 0;
    t[size_t(' ')] = t[size_t('\t')] = t[size_t('\n')] = 2;
    return t;
  }();

  // Past the bytes a name may hold after its first (kNameByte), sixteen at
  // a time while sixteen are left; the rest one at a time.
  static void SkipNameBytes(const uint8_t*& p, const uint8_t* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      // A letter of either case: c | 0x20 from 'a' to 'z'; a digit: c
      // from '0' to '9' (each as a distance, unsigned, to its range's
      // start).
      const __m128i letter = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
      const __m128i digit = _mm_sub_epi8(c, _mm_set1_epi8('0'));
      const __m128i in = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(25)), letter),
                       _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit)),
          _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('_')),
                       _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('.')), _mm_cmpeq_epi8(c, _mm_set1_epi8('-')))));
      const unsigned out = ~static_cast<unsigned>(_mm_movemask_epi8(in)) & 0xFFFFu;
      if (out) {
        p += std::countr_zero(out);
        return;
      }
    }
#endif
  }
  // Past the bytes of text as it is (kTextByte), the same way.
  static void SkipTextBytes(const uint8_t*& p, const uint8_t* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      // Below 0x20 as signed bytes: the controls and every byte from 0x80;
      // the tab and '\n' are text.
      const __m128i control = _mm_andnot_si128(
          _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(c, _mm_set1_epi8('\n'))),
          _mm_cmplt_epi8(c, _mm_set1_epi8(0x20)));
      const __m128i stop = _mm_or_si128(
          control, _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('<')),
                                _mm_or_si128(_mm_cmpeq_epi8(c, _mm_set1_epi8('&')), _mm_cmpeq_epi8(c, _mm_set1_epi8(']')))));
      const unsigned at = static_cast<unsigned>(_mm_movemask_epi8(stop));
      if (at) {
        p += std::countr_zero(at);
        return;
      }
    }
#endif
  }

  // The character of a UTF-8 sequence at p, as ZRLUtf8Sequence reads it:
  // one of two bytes (the Latin letters with marks of most texts here) in
  // line, any other through it.
  [[gnu::always_inline]] static bool Utf8Char(const uint8_t*& p, const uint8_t* end, uint32_t& cp) {
    if (p[0] >= 0xC2 && p[0] <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
      cp = (uint32_t(p[0] & 0x1F) << 6) | uint32_t(p[1] & 0x3F);
      p += 2;
      return true;
    }
    // Through a copy of the place: the place itself stays in a register.
    const uint8_t* q = p;
    const bool ok = ZRLUtf8Sequence(q, end, cp);
    p = q;
    return ok;
  }
  // The reference at p (its '&'), as ZRLXmlReference reads it: "&amp;", the
  // one a company's name mostly holds, in line, any other through it.
  [[gnu::always_inline]] static bool Reference(const uint8_t*& p, const uint8_t* end, uint32_t& cp) {
    if (end - p >= 5 && std::memcmp(p + 1, "amp;", 4) == 0) {
      cp = '&';
      p += 5;
      return true;
    }
    const uint8_t* q = p;
    const bool ok = ZRLXmlReference(q, end, cp);
    p = q;
    return ok;
  }

  // Text up to the next '<'; false where a byte or a reference is not of
  // the simple form. ABlank: the text is blanks alone (or nothing);
  // AAscii: it is ASCII without a reference.
  [[gnu::always_inline]] static bool ScanText(const uint8_t*& p, const uint8_t* end, bool& ABlank, bool& AAscii) {
    const uint8_t* const from = p;
    AAscii = true;
    ABlank = true;
    if (p < end && *p == '<') return true;  // most often: no text between two tags
    for (;;) {
      SkipTextBytes(p, end);
      while (p < end && kTextByte[*p]) ++p;
      if (p == end) return false;
      const uint8_t c = *p;
      if (c == '<') break;
      AAscii = false;
      uint32_t cp;
      if (c == '&') {
        if (!Reference(p, end, cp)) return false;
      } else if (c < 0x80 || !Utf8Char(p, end, cp) || cp == 0xFFFE || cp == 0xFFFF) {
        return false;
      }
    }
    for (const uint8_t* q = from; q < p; ++q)
      if (kTextByte[*q] != 2) {
        ABlank = false;
        break;
      }
    return true;
  }

  // Whether the end tag's name at p is AName (ASize bytes) followed by '>',
  // as AName is in its start tag.
  static bool SameEndTag(const uint8_t* p, const uint8_t* end, const uint8_t* AName, size_t ASize) {
    if (size_t(end - p) <= ASize) return false;
#if defined(__SSE2__)
    if (ASize < 16 && end - p >= 16) {
      // The name and its '>' in one look (AName lies before p).
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AName));
      const unsigned want = (2u << ASize) - 1;
      return (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))) & want) == want;
    }
#endif
    return std::memcmp(p, AName, ASize) == 0 && p[ASize] == '>';
  }

  TNode Child(TNode n) const { return n->First ? &fNodes[n->First - 1] : nullptr; }
  TNode Next(TNode n) const { return n->Next ? &fNodes[n->Next - 1] : nullptr; }
  // Names without regard to case: of the bytes of names (letters, digits,
  // '_', '.', '-') only a letter's two cases meet once 0x20 is set.
  static bool SameName(TNode n, const uint8_t* AName, size_t ASize) {
    if (n->NameSize != ASize) return false;
    for (size_t i = 0; i < ASize; ++i)
      if ((n->Name[i] | 0x20) != (AName[i] | 0x20)) return false;
    return true;
  }
  // The names of a list by their length: which of them a child's name may
  // be; and each name's bytes with 0x20 set (its letters in lower case),
  // which a name of the bytes of names matches without regard to case once
  // its own bytes have 0x20 set.
  struct TNames {
    explicit TNames(std::span<const StringView> ANames) : Names(ANames) {
      ZRL_ASSERT(ANames.size() < 64);
      for (size_t i = 0; i < ANames.size(); ++i)
        if (ANames[i].size() < std::size(ByLength)) {
          ByLength[ANames[i].size()] |= uint64_t(1) << i;
          for (size_t k = 0; k < ANames[i].size(); ++k) {
            ZRL_ASSERT(ANames[i][k] < 0x80);
            Folded[i][k] = static_cast<uint8_t>(ANames[i][k] | 0x20);
          }
        }
    }
    std::span<const StringView> Names;
    uint64_t ByLength[32] = {};
    std::array<std::array<uint8_t, 32>, 64> Folded = {};
  };
  // A child's name against name AIndex of a list, of the same length: eight
  // bytes at a time (the last eight overlapping), a short name byte by byte.
  static bool SameName(TNode n, const TNames& ANames, size_t AIndex) {
    const uint8_t* const a = n->Name;
    const uint8_t* const b = ANames.Folded[AIndex].data();
    const size_t size = n->NameSize;
    auto word = [](const uint8_t* q) {
      uint64_t w;
      std::memcpy(&w, q, sizeof w);
      return w;
    };
    if (size < 8) {
      if (size >= 4) {
        // Four bytes, then the last four (overlapping).
        auto half = [](const uint8_t* q) {
          uint32_t w;
          std::memcpy(&w, q, sizeof w);
          return w;
        };
        constexpr uint32_t kFold4 = 0x20202020u;
        return (half(a) | kFold4) == half(b) && (half(a + size - 4) | kFold4) == half(b + size - 4);
      }
      for (size_t i = 0; i < size; ++i)
        if ((a[i] | 0x20) != b[i]) return false;
      return true;
    }
    constexpr uint64_t kFold = 0x2020202020202020u;
    for (size_t i = 0; i + 8 < size; i += 8)
      if ((word(a + i) | kFold) != word(b + i)) return false;
    return (word(a + size - 8) | kFold) == word(b + size - 8);
  }
  inline static const TNames kRowNames{kRowFields}, kCompanyNames{kCompanyFields};

  void Find(TNode AParent, const TNames& ANames, TNode* AOut) const {
    std::fill(AOut, AOut + ANames.Names.size(), nullptr);
    uint64_t missing = (uint64_t(1) << ANames.Names.size()) - 1;
    for (TNode c = Child(AParent); c && missing; c = Next(c)) {
      if (c->NameSize >= std::size(ANames.ByLength)) continue;
      for (uint64_t m = ANames.ByLength[c->NameSize] & missing; m != 0; m &= m - 1) {
        const int i = std::countr_zero(m);
        if (SameName(c, ANames, size_t(i))) {
          // The list's names differ: no other of this length is the child's.
          AOut[i] = c;
          missing &= ~(uint64_t(1) << i);
          break;
        }
      }
    }
  }

  // Whether the name at p is ANode's (a name of the row before) followed
  // by a byte no name holds: the name a scan would find there.
  static bool SameNameAt(const uint8_t* p, const uint8_t* end, const TByteNode& ANode) {
    const size_t size = ANode.NameSize;
    if (size_t(end - p) <= size) return false;
#if defined(__SSE2__)
    if (size < 16 && end - p >= 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ANode.Name));
      const unsigned want = (1u << size) - 1;
      return (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))) & want) == want && !kNameByte[p[size]];
    }
#endif
    return std::memcmp(p, ANode.Name, size) == 0 && !kNameByte[p[size]];
  }

  // The children a lookup found, for rows of the same elements after it
  // (read into the same room: the nodes' places are theirs).
  struct TFound {
    bool Valid = false;
    TNode Nodes = nullptr, Parent = nullptr;
    std::array<TNode, kRowFieldCount> At{};
  };
  static_assert(size_t(kCompanyFieldCount) <= size_t(kRowFieldCount));
  // Find, or where the row has the elements of the row the lookup was made
  // for, the children it found there.
  void FindAsBefore(TNode AParent, const TNames& ANames, TFound& AFound, TNode* AOut) {
    const size_t n = ANames.Names.size();
    if (fSameShape && AFound.Valid && AFound.Parent == AParent && AFound.Nodes == fNodes.data()) {
      std::copy_n(AFound.At.begin(), n, AOut);
      return;
    }
    Find(AParent, ANames, AOut);
    AFound.Valid = true;
    AFound.Nodes = fNodes.data();
    AFound.Parent = AParent;
    std::copy_n(AOut, n, AFound.At.begin());
  }

  std::vector<TByteNode> fNodes, fPrev;  // the row's nodes; those of the row before (their names and places)
  const uint8_t* fTemplate = nullptr;     // the bytes of the row parsed last, or none
  std::vector<TSlot> fSlots;              // its texts
  uint32_t fTailFrom = 0, fTailSize = 0;  // its bytes after its last text
  bool fLikePrev = false;   // every name of the row at the place of the same in the row before
  bool fSameShape = false;  // and the same elements in the same places
  TFound fRowFound, fCompanyFound;
  std::u16string fText;
};

bool AnswerCarries(double AValue) {
  return std::isfinite(AValue) && std::fabs(AValue) < 1e14 && std::llabs(Hundredths(AValue)) <= kHBDMaxAnswerHundredths;
}

// Whether the answer's hundredths would lose a part of the amount (the
// thousandths of a dinar, 1234.567 BHD written 1234.57, or 0.004 KWD
// written as none): more lies past them than the few units of the last
// place that sums of amounts in hundredths leave (0.1 + 0.2).
bool AnswerCutsAmount(double AValue) {
  const double whole = std::nearbyint(AValue * 100.0);
  if (whole / 100.0 == AValue || !std::isfinite(AValue)) return false;
  const double size = std::fabs(AValue);
  return std::fabs(AValue - whole / 100.0) > 4 * (std::nextafter(size, HUGE_VAL) - size);
}

// The same for a row's three amounts, each asked once: the amount in the
// account's currency is mostly the amount itself, the local one mostly
// none, and every row of a statement asks.
bool AnswerCutsAmounts(double AAmount, double ATAmount, double ALocalAmount) {
  return AnswerCutsAmount(AAmount) || (ATAmount != AAmount && AnswerCutsAmount(ATAmount)) ||
         (ALocalAmount != 0 && ALocalAmount != AAmount && AnswerCutsAmount(ALocalAmount));
}

// The amount as its shortest text reads back ("1234.567").
UnicodeString ShortestAmountText(double AValue) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, AValue);
  return r.ec == std::errc() ? U16(std::string_view(buf, static_cast<size_t>(r.ptr - buf))) : UnicodeString();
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

// The answer's amount text of AHundredths, an amount the answer carries,
// in a buffer of the caller; empty for 0.
StringView HundredthsToChars(Char (&ABuffer)[24], long long h) {
  if (h == 0) return StringView();
  const unsigned long long a = static_cast<unsigned long long>(h < 0 ? -h : h);
  // Written from the end: the decimals, the point, the whole part, the sign.
  Char* const end = ABuffer + std::size(ABuffer);
  Char* p = end;
  const unsigned long long whole = a / 100;
  const unsigned frac = static_cast<unsigned>(a - whole * 100);
  if (frac != 0) {
    // Both decimals, or the first alone where the second is 0.
    if (frac % 10) {
      p -= 2;
      p[0] = kDigitPairs[2 * frac];
      p[1] = kDigitPairs[2 * frac + 1];
    } else {
      *--p = static_cast<Char>(u'0' + frac / 10);
    }
    *--p = u'.';
  }
  // No leading zero before the point: a whole part of 0 writes nothing.
  if (whole > 0)
    p = whole <= 0xFFFFFFFFull ? DigitsBefore(p, static_cast<uint32_t>(whole)) : DigitsBefore(p, whole);
  if (h < 0) *--p = u'-';
  return StringView(p, static_cast<size_t>(end - p));
}

// The answer's amount text (see HBDAmountToXML) in a buffer of the caller;
// empty for an amount of 0.00. The checks are AnswerCarries' own, with the
// hundredths worked out once.
StringView AmountToChars(Char (&ABuffer)[24], double AValue) {
  if (!std::isfinite(AValue) || !(std::fabs(AValue) < 1e14)) RaiseAmountOutOfRange();
  const long long h = Hundredths(AValue);
  if (std::llabs(h) > kHBDMaxAnswerHundredths) RaiseAmountOutOfRange();
  return HundredthsToChars(ABuffer, h);
}

// The same of an amount packed for the answer: its packing counted it
// (AmountChars, which raises for any the answer cannot carry), so it is
// not checked again.
StringView PackedAmountToChars(Char (&ABuffer)[24], double AValue) {
  return HundredthsToChars(ABuffer, Hundredths(AValue));
}

// The decimal digits of AValue, none for 0 (as AmountToChars writes a
// whole part): its bits' count gives the digits within one, a power of ten
// the rest.
constexpr std::array<unsigned long long, 20> kPowersOfTen = [] {
  std::array<unsigned long long, 20> t{};
  t[0] = 1;
  for (size_t k = 1; k < t.size(); ++k) t[k] = t[k - 1] * 10;
  return t;
}();
[[gnu::always_inline]] inline size_t DigitCount(unsigned long long AValue) {
  if (AValue == 0) return 0;
  // floor(log10(2) * bits) is the number of digits or one more.
  const size_t t = (static_cast<size_t>(std::bit_width(AValue)) * 1233) >> 12;
  return t + (AValue >= kPowersOfTen[t] ? 1 : 0);
}

// How many characters AmountToChars writes for AValue (it raises as that
// does): the count of an answer needs no digit of it.
size_t AmountChars(double AValue) {
  if (!std::isfinite(AValue) || !(std::fabs(AValue) < 1e14)) RaiseAmountOutOfRange();
  const long long h = Hundredths(AValue);
  if (std::llabs(h) > kHBDMaxAnswerHundredths) RaiseAmountOutOfRange();
  if (h == 0) return 0;
  const unsigned long long a = static_cast<unsigned long long>(h < 0 ? -h : h);
  const unsigned long long whole = a / 100;
  const unsigned frac = static_cast<unsigned>(a - whole * 100);
  const size_t n = frac == 0 ? 0 : frac % 10 ? 3 : 2;
  return n + DigitCount(whole) + (h < 0 ? 1 : 0);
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

void TZvHBDPaymentOrder::ReleaseXML() { fXML = IRef<IZvXMLDOMDocument>(); }

void TZvHBDPaymentOrder::ClearRows() {
  // A large order's rows are let go a few hundred of them a thread: each
  // holds a dozen texts. Each thread also gives back the pages its rows
  // held whole, side by side with the others; the one release of the
  // blocks after them, on one thread, would free them one after another.
  const size_t n = fRows.size();
  const size_t blocks = (n + kRowBlock - 1) / kRowBlock;
  if (const size_t threads = HBDOrderThreads(8); blocks >= 16 && threads > 1) {
    ForEachBlock(blocks, std::min(blocks, threads), [&](size_t b) {
      const size_t from = b * kRowBlock, end = std::min(n, from + kRowBlock);
      for (size_t i = from; i < end; ++i) fRows[i]->~TZvHBDPaymentOrderRow();
      // Only where the rows lie in one block (two blocks never touch), and
      // only the pages wholly inside them.
      if (fRows[end - 1] == fRows[from] + (end - 1 - from)) {
        static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        const uintptr_t a = (reinterpret_cast<uintptr_t>(fRows[from]) + page - 1) & ~(page - 1);
        const uintptr_t z = reinterpret_cast<uintptr_t>(fRows[end - 1] + 1) & ~(page - 1);
        if (z > a) madvise(reinterpret_cast<void*>(a), z - a, MADV_DONTNEED);
      }
    });
    fRows.clear();
  }
  // The last first, as DropLastRow would, without its bookkeeping a row.
  for (auto row = fRows.rbegin(); row != fRows.rend(); ++row) (*row)->~TZvHBDPaymentOrderRow();
  fRows.clear();
  fRowsWithoutAmountFault = 0;
  fRowsOfOneKind.clear();
  fRowBlocks.clear();
  fRoom = nullptr;
  fRoomLeft = 0;
}

void TZvHBDPaymentOrder::DropLastRow() {
  fRows.back()->~TZvHBDPaymentOrderRow();
  fRows.pop_back();
  fRowsWithoutAmountFault = std::min(fRowsWithoutAmountFault, fRows.size());
  while (!fRowsOfOneKind.empty() && fRowsOfOneKind.back().To > fRows.size()) fRowsOfOneKind.pop_back();
}

TZvHBDPaymentOrderRow& TZvHBDPaymentOrder::Rows(int AIndex) {
  return const_cast<TZvHBDPaymentOrderRow&>(std::as_const(*this).Rows(AIndex));
}

const TZvHBDPaymentOrderRow& TZvHBDPaymentOrder::Rows(int AIndex) const {
  if (AIndex < 0 || AIndex >= RowCount())
    throw EListError(Format(SListIndexError, {AIndex}));
  return *fRows[static_cast<size_t>(AIndex)];
}

TZvHBDPaymentOrderRow* TZvHBDPaymentOrder::AddRowRoom(size_t ARows, bool APresent) {
  if (fRoomLeft == 0) {
    const size_t rows = std::max(kRowBlock, ARows);
    const size_t bytes = rows * sizeof(TZvHBDPaymentOrderRow);
    fRowBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes));
    fRoom = fRowBlocks.back().get();
    fRoomLeft = rows;
    if (APresent) PrefaultPages(reinterpret_cast<uint8_t*>(fRoom), bytes);
  }
  // Room first, so that nothing fails once the room is taken.
  if (fRows.size() == fRows.capacity()) fRows.reserve(std::max<size_t>(kRowBlock, 2 * fRows.capacity()));
  auto* room = reinterpret_cast<TZvHBDPaymentOrderRow*>(fRoom);
  fRoom += sizeof(TZvHBDPaymentOrderRow);
  --fRoomLeft;
  fRows.push_back(room);
  return room;
}

TZvHBDPaymentOrderRow& TZvHBDPaymentOrder::AddRow() {
  // The room's block is made present at once: the row is made now, and
  // its block's rows follow it one by one.
  TZvHBDPaymentOrderRow* const room = AddRowRoom(kRowBlock, true);
  return *new (static_cast<void*>(room)) TZvHBDPaymentOrderRow(this);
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
      if (UnicodeString upper = HBDIBANInCapitals(BankAccount.BankAccount); !upper.empty())
        BankAccount.BankAccount = std::move(upper);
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

// The first end tag "</" AName ">" from AFrom on, wholly before ALast;
// nullptr where there is none. Sixteen places are tried at once by the
// three bytes every such tag has where its name is ASize long ('<', '/' and
// '>'); only those places have their names compared.
const uint8_t* FindEndTag(const uint8_t* AFrom, const uint8_t* ALast, const uint8_t* AName, size_t ASize) {
  const size_t tag = ASize + 3;
  if (size_t(ALast - AFrom) < tag) return nullptr;
  const uint8_t* const stop = ALast - tag;  // the last place a tag may start
  const uint8_t* e = AFrom;
  auto at = [&](const uint8_t* s) { return s[1] == '/' && s[tag - 1] == '>' && std::memcmp(s + 2, AName, ASize) == 0; };
#if defined(__SSE2__)
  // Places e to e + 15 may all start a tag: the loads end at ALast.
  for (; stop - e >= 15; e += 16) {
    auto load = [](const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
    const __m128i open = _mm_and_si128(_mm_cmpeq_epi8(load(e), _mm_set1_epi8('<')),
                                       _mm_cmpeq_epi8(load(e + 1), _mm_set1_epi8('/')));
    const __m128i hit = _mm_and_si128(open, _mm_cmpeq_epi8(load(e + tag - 1), _mm_set1_epi8('>')));
    for (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(hit)); m != 0; m &= m - 1)
      if (at(e + std::countr_zero(m))) return e + std::countr_zero(m);
  }
#endif
  for (; e <= stop; ++e)
    if (*e == '<' && at(e)) return e;
  return nullptr;
}

bool AsciiSameBytes(const uint8_t* p, size_t n, std::string_view lower) {
  if (n != lower.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if ((p[i] >= 'A' && p[i] <= 'Z' ? p[i] + 32 : p[i]) != static_cast<uint8_t>(lower[i])) return false;
  return true;
}

// Finds the rows of an order of the plain form a host writes: UTF-8 (no
// other encoding declared), no document type, comment, CDATA section or
// processing instruction after the declaration and outside the rows, no
// namespace prefix or declaration there or on a row, nothing but blanks
// between the rows. Only in such bytes is each '<' outside the rows the
// start of a tag, so that the rows are told by their tags alone, and a part
// of them read in a document of its own reads as it reads in the whole. False for any other bytes (also for malformed ones:
// the whole load then meets the fault and names it). AOnRow(start) is
// called for each element child of the document element's first Rows, in
// order, as it is found; ARowsEnd is where that Rows' end tag starts.
// AOnRow answers 0, or where the row ends where it has read the row whole
// (it then vouches for the row's bytes, and the look goes on after them).
// A row's own bytes are not looked through: the caller loads each part of
// rows and the rest of the document apart, and that proves where the rows
// were cut.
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
      ++rows;
      if (const size_t past = AOnRow(t)) {
        i = past;  // the row was read whole: the look goes on after it
        continue;
      }
      // The rest of the row is not looked through: it ends at the first end
      // tag of its name. Its part's load proves that: a row cut anywhere
      // else leaves an element, a comment, a section or an instruction open
      // in its part or in what follows, which then fails to load (or finds
      // text between rows here), and the one pass reads the order.
      if (!empty) {
        const size_t nameSize = nameEnd - t - 1;
        const uint8_t* const e = FindEndTag(p + k + 1, p + n, p + t + 1, nameSize);
        if (!e) return false;
        i = static_cast<size_t>(e - p) + nameSize + 3;
        continue;
      }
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
  // Parts are cut also where the process is bound to one processor, and
  // read there one after another: the reading they give is the same, and
  // a part of the plain form is read without expat and mostly without a
  // document, which the one pass cannot be.
  const size_t workers = set ? WorkerThreads(8) : HBDOrderThreads(8);
  if (!set && ACount < (size_t(256) << 10)) return false;

  // The parts, each published as soon as the look through the bytes finds
  // where it ends, so that the threads read the first parts while the
  // rest is looked through. A part is read as the rows of an order of its
  // own, at the depth they have in the whole: its document element and
  // Rows stand in for the order's.
  struct TPart {
    size_t From, To;
    std::vector<TZvHBDPaymentOrderRow*> Rows;
    // Told by its reader: a row of the part has an amount fault; every
    // row is of the kind of the part's first.
    bool AmountFault = false, OneKind = false;
  };
  std::deque<TPart> parts;  // stays in place as it grows
  std::mutex lock;
  std::condition_variable published;
  size_t count = 0, taken = 0;
  bool ended = false;
  std::atomic<bool> clean{true};
  auto renew = [&](const TPart& APart, size_t ACount) {
    for (size_t i = 0; i < ACount; ++i) {
      APart.Rows[i]->~TZvHBDPaymentOrderRow();
      new (APart.Rows[i]) TZvHBDPaymentOrderRow(this);
    }
  };
  // Each row is judged where it was just read, while it is at hand: its
  // amount (the caller then looks again only at a part with a fault, whose
  // first is named) and its kind against the part's first row's (a part of
  // one kind is taken whole by the walks that sort rows by kind).
  auto judge = [](const TPart& APart, size_t ARow, bool& AFault, bool& AOneKind) {
    const TZvHBDPaymentOrderRow& row = *APart.Rows[ARow];
    const TZvHBDPaymentOrderRow& first = *APart.Rows[0];
    AFault |= row.AmountFault != TZvHBDPaymentOrderRow::afNone;
    AOneKind = AOneKind && row.PaymentType == first.PaymentType && row.IsSEPAPayment == first.IsSEPAPayment &&
               row.TargetBankAccount.BankCountryCode == first.TargetBankAccount.BankCountryCode &&
               row.CurrencyCode == first.CurrencyCode;
  };
  auto read = [&](TPart& APart) {
    size_t next = 0;
    bool fault = false, oneKind = true;
    try {
      {
        // Rows of the simple form straight from their bytes; where one is
        // not, the part is read again through a document.
        TRowBytes row;
        const uint8_t* p = ABytes + APart.From;
        const uint8_t* const end = ABytes + APart.To;
        for (; next < APart.Rows.size(); ++next) {
          while (p < end && IsBlankByte(*p)) ++p;
          if (p == end || *p != '<' || !row.Parse(p, end)) break;
          ReadRowFields(row, row.Root(), *APart.Rows[next]);
          judge(APart, next, fault, oneKind);
        }
        while (p < end && IsBlankByte(*p)) ++p;
        if (next == APart.Rows.size() && p == end) {
          APart.AmountFault = fault;
          APart.OneKind = oneKind;
          return;
        }
        renew(APart, next);
        next = 0;
      }
      auto part = MakeObj<TZvXMLDOMDocument>();
      auto load = [&] {
        // A reader of its own for each load: its lookups remember the
        // names of one document.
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
              reader.Read(ZvXMLCurrentNode(ARow), *APart.Rows[next]);
              judge(APart, next++, fault, oneKind);
              return true;
            });
      };
      // Without expat where the part is plain; otherwise (or where the
      // tree stopped) expat reads it again from the start, into rows made
      // anew.
      fault = false;
      oneKind = true;
      try {
        const TZRLXmlPlainReading plain;
        load();
      } catch (const EZRLXmlNotPlain&) {
        renew(APart, next);
        next = 0;
        fault = false;
        oneKind = true;
        load();
      }
    } catch (...) {
      clean = false;
    }
    if (next != APart.Rows.size()) clean = false;
    APart.AmountFault = fault;
    APart.OneKind = oneKind;
  };
  // A part's rows are made by the thread that takes the part (whether it
  // reads it or not), in the room the look found for them: their pages are
  // then faulted in on the threads that read them, side by side, and not
  // one after another on the look's thread, which the readers wait for.
  auto make = [&](std::span<TZvHBDPaymentOrderRow* const> ARooms) {
    for (TZvHBDPaymentOrderRow* room : ARooms) new (static_cast<void*>(room)) TZvHBDPaymentOrderRow(this);
  };
  auto work = [&] {
    for (;;) {
      std::unique_lock<std::mutex> hold(lock);
      published.wait(hold, [&] { return taken < count || ended; });
      if (taken == count) return;
      TPart& part = parts[taken++];
      hold.unlock();
      make(part.Rows);
      if (clean.load(std::memory_order_relaxed)) read(part);
    }
  };
  // A helper's heap would grow a page or two at a time while the others
  // wait for the address space; it takes room for its share of the rows'
  // texts and trees at once.
  TWorkerCrew crew(workers - 1, [&] {
    ReserveThreadHeap(ACount / workers * 3);
    work();
  });
  // Where no other thread reads, the rows are read as the look finds
  // them, straight from their bytes; a row that is not of their simple
  // form starts a part read through a document.
  const bool alone = !crew.Asked();
  IRef<IZvXMLDOMDocument> doc;
  // The rooms from here on belong to no published part: where the look
  // fails, they are made rows here.
  size_t unpublished = fRows.size();
  try {
    auto publish = [&](TPart APart) {
      {
        std::lock_guard<std::mutex> hold(lock);
        parts.push_back(std::move(APart));
        ++count;
      }
      unpublished = fRows.size();
      published.notify_one();
    };
    TPart pending{0, 0, {}};
    size_t firstRow = SIZE_MAX, rowsEnd = 0;
    TRowBytes direct;
    const bool found = FindRowSpans(ABytes, ACount, rowsEnd, [&](size_t AStart) -> size_t {
      if (firstRow == SIZE_MAX) firstRow = AStart;
      if (alone && pending.Rows.empty()) {
        const uint8_t* p = ABytes + AStart;
        if (direct.Parse(p, ABytes + ACount)) {
          TZvHBDPaymentOrderRow& row = AddRow();
          unpublished = fRows.size();
          ReadRowFields(direct, direct.Root(), row);
          return static_cast<size_t>(p - ABytes);
        }
      }
      if (pending.Rows.size() == partRows) {
        pending.To = AStart;
        publish(std::move(pending));
        pending = TPart{0, 0, {}};
      }
      if (pending.Rows.empty()) {
        pending.From = AStart;
        pending.Rows.reserve(std::min<size_t>(partRows, 4096));
      }
      // Room for the rows still to come at once, judged by the bytes of
      // the rows before: one block asked for in place of one every few
      // hundred rows, each a call that waits for the address space while
      // the readers fault their pages in. Untouched room costs no memory.
      size_t ahead = 0;
      if (const size_t seen = fRows.size(); fRoomLeft == 0 && seen >= kRowBlock && AStart > firstRow) {
        const size_t rowBytes = std::max<size_t>((AStart - firstRow) / seen, 1);
        ahead = std::min((ACount - AStart) / rowBytes / 4 * 5 + 1, ACount / 64);
      }
      pending.Rows.push_back(AddRowRoom(ahead));
      return 0;
    });
    if (found) {
      pending.To = rowsEnd;
      if (!pending.Rows.empty()) publish(std::move(pending));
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
  make(std::span(fRows).subspan(unpublished));
  {
    std::lock_guard<std::mutex> hold(lock);
    ended = true;
  }
  published.notify_all();
  work();
  crew.Join();
  if (!clean) {
    ClearRows();
    return false;
  }
  // Where threads read, every row is a part's, in the parts' order (one
  // reading alone reads most rows outside parts, and tells nothing).
  if (!alone) {
    size_t from = 0;
    bool faultSeen = false;
    for (const TPart& part : parts) {
      faultSeen = faultSeen || part.AmountFault;
      if (!faultSeen) fRowsWithoutAmountFault = from + part.Rows.size();
      if (part.OneKind && !part.Rows.empty()) fRowsOfOneKind.push_back({from, from + part.Rows.size()});
      from += part.Rows.size();
    }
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

StringView HBDVarSymbolView(StringView AValue, bool ATrimZeroes) {
  size_t b = 0, e = AValue.size();
  while (b < e && AValue[b] <= u' ') ++b;
  while (e > b && AValue[e - 1] <= u' ') --e;
  if (ATrimZeroes)
    while (b < e && AValue[b] == u'0') ++b;
  return AValue.substr(b, e - b);
}

void TZvHBDBankStatementRow::SetVarSymbol(StringView AValue) { HBDSetText(fVarSymbol, HBDVarSymbolView(AValue, TrimZeroes)); }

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
      if (!AnswerCarries(r.Amount) || !AnswerCarries(r.TAmount) || !AnswerCarries(r.LocalAmount) ||
          AnswerCutsAmounts(r.Amount, r.TAmount, r.LocalAmount)) {
        for (size_t seen = first.load(); i < seen && !first.compare_exchange_weak(seen, i);) {
        }
        return;
      }
    }
  });
  if (first == rows) return;
  const TZvHBDBankStatementRow& r = AStatement.Rows(static_cast<int>(first));
  if (!AnswerCarries(r.Amount) || !AnswerCarries(r.TAmount) || !AnswerCarries(r.LocalAmount))
    throw EConvertError(Format(u"Částka na řádku %d výpisu je mimo rozsah, který odpověď pojme (%s).",
                               {static_cast<int>(first + 1), UnicodeString(kAmountRange)}));
  const double cut = AnswerCutsAmount(r.Amount) ? r.Amount : AnswerCutsAmount(r.TAmount) ? r.TAmount : r.LocalAmount;
  const UnicodeString currency = Trim(r.CurrencyCode);
  throw EConvertError(Format(u"Částka %s na řádku %d výpisu má více desetinných míst, než odpověď pojme (nejvýše dvě).",
                             {ShortestAmountText(cut) + (currency.empty() ? UnicodeString() : u" " + currency),
                              static_cast<int>(first + 1)}));
}

TZvHBDBankStatementRow& TZvHBDBankStatement::Rows(int AIndex) {
  return const_cast<TZvHBDBankStatementRow&>(std::as_const(*this).Rows(AIndex));
}

const TZvHBDBankStatementRow& TZvHBDBankStatement::Rows(int AIndex) const {
  if (AIndex < 0 || AIndex >= RowCount())
    throw EListError(Format(SListIndexError, {AIndex}));
  // Rows held packed are made again at the first look (the statement is
  // never made const while it holds them: only CountAnswerRows packs).
  if (fRows.empty()) const_cast<TZvHBDBankStatement*>(this)->UnpackRows();
  return *fRows[static_cast<size_t>(AIndex)];
}

namespace {
constexpr size_t kFirstRowBlock = 128;
constexpr size_t kLargePage = size_t(2) << 20;
// The largest block holds one whole large page: larger ones would only
// leave more room unused in the last block of each statement read apart.
constexpr size_t kMaxRowBlock = (kLargePage + sizeof(TZvHBDBankStatementRow) - 1) / sizeof(TZvHBDBankStatementRow);
}  // namespace

// A block's pages are made present a step ahead of its rows only where the
// process runs on one processor: the call holds the process's address space
// for reading, so that on several processors the other threads' heaps,
// which grow meanwhile, would wait for it.
TZvHBDBankStatement::TRowBlock::TRowBlock(size_t ACapacity)
    : fCapacity(ACapacity),
      fLarge(ACapacity * sizeof(TZvHBDBankStatementRow) >= kLargePage),
      fAhead(!fLarge && HBDOrderThreads(2) == 1) {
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
      fMade(std::exchange(AOther.fMade, 0)),
      fLarge(AOther.fLarge),
      fAhead(AOther.fAhead) {}

TZvHBDBankStatement::TRowBlock::~TRowBlock() { Free(); }

void TZvHBDBankStatement::TRowBlock::Free(bool ADestroyRows) {
  if (!fRows) return;
  // Rows kept from an earlier use hold their texts still.
  std::destroy(fRows + (ADestroyRows ? 0 : fUsed), fRows + fMade);
  if (fLarge)
    ::operator delete(fRows, std::align_val_t(kLargePage));
  else
    ::operator delete(fRows);
  fRows = nullptr;
  fUsed = fMade = 0;
}

namespace {
// A row made again as a new row is, but with the room its texts had
// (defined with the rows' other access below).
void RenewRow(TZvHBDBankStatementRow& ARow);
}  // namespace

TZvHBDBankStatementRow& TZvHBDBankStatement::TRowBlock::Add() {
  // The block's fresh pages are made present a step ahead of its rows, in
  // one call a step rather than a fault a page; the step stays small, so
  // that the cleared pages are still in the cache when the rows fill them.
  constexpr size_t kStep = size_t(64) << 10, kStepRows = kStep / sizeof(TZvHBDBankStatementRow);
  TZvHBDBankStatementRow* const row = fRows + fUsed;
  if (fUsed < fMade) {
    // A row kept from an earlier use: its texts emptied in the room they had.
    RenewRow(*row);
  } else {
    if (fAhead && fUsed % kStepRows == 0)
      PrefaultPages(reinterpret_cast<uint8_t*>(row), std::min(fCapacity - fUsed, kStepRows) * sizeof(TZvHBDBankStatementRow));
    new (row) TZvHBDBankStatementRow();
    ++fMade;
  }
  ++fUsed;
  return *row;
}

TZvHBDBankStatementRow& TZvHBDBankStatement::AddRow() {
  if (fPackedRows) UnpackRows();
  // Room first, so that nothing fails once the row is made.
  if (fRows.size() == fRows.capacity()) fRows.reserve(std::max<size_t>(kFirstRowBlock, 2 * fRows.capacity()));
  if (fBlocks.empty() || fBlocks.back().Full()) {
    if (fStock && !fStock->fBlocks.empty()) {
      fBlocks.push_back(std::move(fStock->fBlocks.back()));
      fStock->fBlocks.pop_back();
    } else {
      fBlocks.emplace_back(std::clamp(fRows.size(), kFirstRowBlock, kMaxRowBlock));
    }
  }
  TZvHBDBankStatementRow* row = &fBlocks.back().Add();
  fRows.push_back(row);
  return *row;
}

void TZvHBDBankStatement::AppendRows(TZvHBDBankStatement&& AOther) {
  if (AOther.HeldRows() == 0) return;
  // Rows held packed join packed; where either side's rows are made, both
  // sides' are.
  const bool packed = fRows.empty() && AOther.fRows.empty();
  if (!packed) {
    if (fPackedRows) UnpackRows();
    if (AOther.fPackedRows) AOther.UnpackRows();
  }
  const size_t base = HeldRows();
  // The counts join where both statements hold one (an empty statement
  // holds the empty count; one holding its rows packed, always its count).
  if ((base == 0 || AnswerCounted()) && AOther.AnswerCounted()) {
    if (fCount.BlockRows.empty()) fCount.BlockRows.push_back(0);
    for (size_t k = 1; k < AOther.fCount.BlockRows.size(); ++k) fCount.BlockRows.push_back(base + AOther.fCount.BlockRows[k]);
    fCount.BlockChars.insert(fCount.BlockChars.end(), AOther.fCount.BlockChars.begin(), AOther.fCount.BlockChars.end());
    fCount.PlainRows.insert(fCount.PlainRows.end(), AOther.fCount.PlainRows.begin(), AOther.fCount.PlainRows.end());
    for (auto& b : AOther.fCount.Packed) fCount.Packed.push_back(std::move(b));
  } else {
    DropAnswerCount();
  }
  if (packed) {
    fPackedRows = base + std::exchange(AOther.fPackedRows, 0);
    AOther.fCount = TAnswerCount{};
    return;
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

// The rows AFrom to ATo, ARow(i) giving row i (in their order).
template <class W, class G>
void WriteRowsOf(W& w, G&& ARow, size_t AFrom, size_t ATo) {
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
    const TZvHBDBankStatementRow& r = ARow(i);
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
void WriteStatementRows(W& w, const TZvHBDBankStatement& s, size_t AFrom, size_t ATo) {
  WriteRowsOf(w, [&s](size_t i) -> const TZvHBDBankStatementRow& { return s.Rows(static_cast<int>(i)); }, AFrom, ATo);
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
// The same test for a character known to lie below U+0100, without the
// test of its range.
constexpr std::array<uint8_t, 0x100> kNotPlainByte = [] {
  std::array<uint8_t, 0x100> t{};
  for (size_t c = 0; c < kNotPlain.size(); ++c) t[c] = kNotPlain[c] ? 1 : 0;
  return t;
}();
#if defined(__SSE2__)
// The characters of a block of eight that the table marks (all bits of
// each such character set): below U+0020, one of "&'<> or within
// U+0080-U+009F (the table's test, eight at once).
[[gnu::always_inline]] inline __m128i NotPlainOf(__m128i v) {
  const __m128i zero = _mm_setzero_si128(), limit = _mm_set1_epi16(0x1F);
  // c <= 0x1F, and c - 0x80 <= 0x1F, as unsigned sixteen-bit values.
  __m128i bad = _mm_cmpeq_epi16(_mm_subs_epu16(v, limit), zero);
  bad = _mm_or_si128(bad, _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(0x80)), limit), zero));
  bad = _mm_or_si128(bad, _mm_cmpeq_epi16(v, _mm_set1_epi16(u'"')));
  // & and ' differ in the lowest bit, < and > in the second.
  bad = _mm_or_si128(bad, _mm_cmpeq_epi16(_mm_or_si128(v, _mm_set1_epi16(1)), _mm_set1_epi16(u'\'')));
  bad = _mm_or_si128(bad, _mm_cmpeq_epi16(_mm_or_si128(v, _mm_set1_epi16(2)), _mm_set1_epi16(u'>')));
  return bad;
}
// Whether a block of eight characters holds one the table marks.
[[gnu::always_inline]] inline bool AnyNotPlain(const Char* ABlock) {
  return _mm_movemask_epi8(NotPlainOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ABlock)))) != 0;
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

// The characters the row writer gives a leaf element beside its text.
constexpr size_t Leaf(StringView AName) { return 2 * AName.size() + 5; }
// Those of a plain row beside its values' texts and its optional elements
// ("<Row>", the leaves every row has, a credit's letter, "</Row>").
constexpr size_t kRowChars = 5 + 6 + Leaf(u"DocDate") + Leaf(u"Credit") + 1 + Leaf(u"Amount") +
                             Leaf(u"CurrencyCode") + Leaf(u"CurrencyBankCode") + Leaf(u"VarSymbol") +
                             Leaf(u"BankAccount") + Leaf(u"SpecSymbol") + Leaf(u"ConstSymbolCode") +
                             Leaf(u"Description") + Leaf(u"ExternalNumber") + Leaf(u"LegalSeqNumber") +
                             Leaf(u"IBANCode") + Leaf(u"FirmName");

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

constexpr size_t kCountBlockRows = TZvHBDAnswerBlocking{}.BlockRows;

// How many threads count, pack or free the blocks of a statement's rows: at
// most four (as many as the readers that made them, so that each reader's
// heap has few threads freeing into it), and no more than the processors
// the process may run on.
size_t AnswerWorkers(size_t ABlocks) { return std::min(HBDOrderThreads(4), ABlocks); }

// How many threads write the blocks of a large answer into the host's
// buffer: up to twelve, each making the pages of its blocks present as it
// writes them (the kernel makes fresh pages on several processors at once),
// but no more than the processors the process may run on: on one, the
// caller writes alone (threads taking turns there would only push each
// other's lines out of the cache).
size_t AnswerWriters(size_t ABlocks) { return std::min(HBDOrderThreads(12), ABlocks); }

// Only a large buffer gains from the calls.
void PrefaultForWriting(uint8_t* ABuffer, size_t ASize) {
  if (ASize < (size_t(1) << 22)) return;
  AdviseLargePages(ABuffer, ASize);
  PrefaultPages(ABuffer, ASize);
}

// The pages of a stretch of the host's buffer made present a window at a
// time, just ahead of the thread that writes it. The kernel clears each
// page it makes, so the writer finds the cleared lines still in its cache
// and writes over them there; the whole buffer made present at once, its
// first lines would have left the cache long before they are written, and
// each would be read back from memory only to be written over. Only pages
// holding bytes of the stretch are asked for.
class TPagesAhead {
 public:
  static constexpr size_t kPage = 4096, kWindow = size_t(256) << 10, kLead = size_t(64) << 10;
  TPagesAhead(void* AFrom, void* ATo) {
    const auto from = reinterpret_cast<uintptr_t>(AFrom), to = reinterpret_cast<uintptr_t>(ATo);
    // A short stretch is left to fault: the call would cost as much.
    if (to - from < kLead) return;
    fNext = from & ~(kPage - 1);
    fEnd = ((to - 1) & ~(kPage - 1)) + kPage;
    Step();
  }
  // The writer has come to AAt.
  [[gnu::always_inline]] void Reach(const void* AAt) {
    while (reinterpret_cast<uintptr_t>(AAt) + kLead > fNext && fNext < fEnd) Step();
  }

 private:
  void Step() {
    const size_t n = std::min(kWindow, fEnd - fNext);
    PrefaultPages(reinterpret_cast<uint8_t*>(fNext), n);
    fNext += n;
  }
  uintptr_t fNext = 0, fEnd = 0;
};

constexpr uint8_t kByteOrderMark[] = {0xFF, 0xFE};
}  // namespace

// The rows of a block packed for the answer, each after the one before it:
// a mark of three bytes (the row's two flags, which values are as in the
// row before, how each amount is held), then the values the row before does not
// hold. Amounts are kept as their doubles, so the answer's digits come out
// as they would from the row; a text is its length and its characters, one
// byte each where all lie below U+0100, else two. The first row of a block
// follows an empty row, so each block reads back alone.
struct TZvHBDRowAccess {
  static constexpr size_t kTexts = 10;
  // A row made again in place keeps its texts' room (RenewRow).
  static void Renew(TZvHBDBankStatementRow& r);
  template <class R>
  static auto Texts(R& r) {
    return std::array<decltype(&r.CurrencyCode), kTexts>{
        &r.CurrencyCode, &r.CurrencyBankCode, &r.fVarSymbol,      &r.OwnBankAccount, &r.BankAccount,
        &r.SpecSymbol,   &r.ConstSymbolCode,  &r.Description,     &r.IBANCode,       &r.FirmName};
  }
  // The mark's bits.
  static constexpr uint32_t kCredit = 1, kSameDate = 2, kSameExternal = 4, kSameLegal = 8, kTrimZeroes = 1u << 20;
  static constexpr unsigned kAmountsShift = 4, kTextsShift = 10;  // 2 bits an amount, 1 a text
  // How an amount is held: 0 is +0.0, 1 the row's Amount, 2 its eight bytes.
  static uint32_t AmountCode(double AValue, double AAmount, bool AOfAmount) {
    const auto bits = std::bit_cast<uint64_t>(AValue);
    if (bits == 0) return 0;
    if (!AOfAmount && bits == std::bit_cast<uint64_t>(AAmount)) return 1;
    return 2;
  }

  static uint8_t* PutNumber(uint8_t* p, uint64_t AValue) {
    for (; AValue >= 0x80; AValue >>= 7) *p++ = static_cast<uint8_t>(AValue | 0x80);
    *p++ = static_cast<uint8_t>(AValue);
    return p;
  }
  static uint64_t TakeNumber(const uint8_t*& p) {
    uint64_t v = 0;
    for (unsigned shift = 0;; shift += 7) {
      const uint8_t b = *p++;
      v |= uint64_t(b & 0x7F) << shift;
      if (b < 0x80) return v;
    }
  }
  static uint64_t Zigzag(int32_t AValue) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(AValue)) << 1) ^ (AValue < 0 ? ~uint64_t(0) : 0);
  }
  static int32_t Unzigzag(uint64_t AValue) {
    return static_cast<int32_t>(static_cast<uint32_t>(AValue >> 1) ^ (0u - static_cast<uint32_t>(AValue & 1)));
  }
  template <class T>
  static uint8_t* PutRaw(uint8_t* p, const T& AValue) {
    std::memcpy(p, &AValue, sizeof AValue);
    return p + sizeof AValue;
  }

  // Whether n characters at a and b are the same (texts of a few dozen
  // characters: compared in place rather than by a call).
  // Nothing before a or b nor after their n characters is read: eight or
  // more are compared eight at a time, the last eight overlapping the ones
  // before them; fewer as the two overlapping halves of their bytes.
  static bool SameChars(const Char* a, const Char* b, size_t n) {
#if defined(__SSE2__)
    if (n >= 8) {
      for (size_t i = 0;; i += 8) {
        if (i + 8 > n) i = n - 8;
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)))) != 0xFFFF)
          return false;
        if (i + 8 == n) return true;
      }
    }
#endif
    // Where no blocks were compared, the long texts one character after another.
    if (n > 8) return std::equal(a, a + n, b);
    if (n >= 4) return SameHalves<uint64_t>(a, b, n);
    if (n >= 2) return SameHalves<uint32_t>(a, b, n);
    return n == 0 || *a == *b;
  }
  // The first and the last sizeof(U) bytes of n characters at a and b (n at
  // least half as many characters, at most as many) the same.
  template <class U>
  static bool SameHalves(const Char* a, const Char* b, size_t n) {
    constexpr size_t k = sizeof(U) / sizeof(Char);
    U a0, b0, a1, b1;
    std::memcpy(&a0, a, sizeof(U));
    std::memcpy(&b0, b, sizeof(U));
    std::memcpy(&a1, a + n - k, sizeof(U));
    std::memcpy(&b1, b + n - k, sizeof(U));
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }

  // Packs a row's amounts at p, marks how each is held and counts their
  // elements' characters; where the packing goes on.
  [[gnu::always_inline]] static uint8_t* PutAmounts(uint8_t* p, uint32_t& AMark, size_t& AChars, double AAmount,
                                                    double ATAmount, double ALocalAmount) {
    const double amounts[] = {AAmount, ATAmount, ALocalAmount};
    size_t amountChars[3];
    static constexpr size_t kAmountLeaf[] = {0, Leaf(u"TAmount"), Leaf(u"LocalAmount")};
    for (unsigned k = 0; k < 3; ++k) {
      const uint32_t code = AmountCode(amounts[k], AAmount, k == 0);
      AMark |= code << (kAmountsShift + 2 * k);
      if (code == 2) p = PutRaw(p, amounts[k]);
      // An amount of 0.00 leaves its element out, but the first.
      amountChars[k] = code == 0 ? 0 : code == 1 ? amountChars[0] : AmountChars(amounts[k]);
      if (k == 0 || amountChars[k]) AChars += kAmountLeaf[k] + amountChars[k];
    }
    return p;
  }

  // The most bytes a row packs into: those of all but its texts, and those
  // of each text of AChars characters.
  static constexpr size_t kFixedMost = 3 + 4 * 8 + 2 * 5;
  static constexpr size_t TextMost(size_t AChars) { return 10 + 2 * AChars; }
  template <class A>
  static size_t MostBytes(const A& ATexts) {
    size_t n = kFixedMost;
    for (const UnicodeString* t : ATexts) n += TextMost(t->size());
    return n;
  }

#if defined(__SSE2__)
  // Of sixteen characters narrowed to a byte each, those the table marks
  // (all bits of each such byte set).
  [[gnu::always_inline]] static __m128i NotPlainBytes(__m128i b) {
    // Below 0x20 or within 0x80-0x9F: the low seven bits below 0x20.
    __m128i bad = _mm_cmpeq_epi8(_mm_subs_epu8(_mm_and_si128(b, _mm_set1_epi8(0x7F)), _mm_set1_epi8(0x1F)),
                                 _mm_setzero_si128());
    bad = _mm_or_si128(bad, _mm_cmpeq_epi8(b, _mm_set1_epi8('"')));
    // & and ' differ in the lowest bit, < and > in the second.
    bad = _mm_or_si128(bad, _mm_cmpeq_epi8(_mm_or_si128(b, _mm_set1_epi8(1)), _mm_set1_epi8('\'')));
    bad = _mm_or_si128(bad, _mm_cmpeq_epi8(_mm_or_si128(b, _mm_set1_epi8(2)), _mm_set1_epi8('>')));
    return bad;
  }
  // Whether none of the characters of a and b lies above U+00FF.
  [[gnu::always_inline]] static bool AllBytes(__m128i a, __m128i b) {
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_srli_epi16(_mm_or_si128(a, b), 8), _mm_setzero_si128())) == 0xFFFF;
  }
#endif
  // Copies AText's characters to AOut a byte each, and tells in APlain
  // whether the text is plain (IsPlainText); false where a character lies
  // above U+00FF (what was copied then stands for nothing, nor does
  // APlain).
  // Sixteen or more characters go sixteen at a time, the last sixteen
  // overlapping the ones before them (written twice, alike); eight to
  // fifteen and four to seven as two overlapping halves; the characters
  // are tested once they are bytes. Nothing is read or written beyond the
  // text's characters and their bytes.
  [[gnu::always_inline]] static bool NarrowPlain(const Char* AText, size_t n, uint8_t* AOut, bool& APlain) {
#if defined(__SSE2__)
    const auto load = [AText](size_t i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(AText + i)); };
    if (n >= 16) {
      __m128i bad = _mm_setzero_si128();
      for (size_t i = 0;; i += 16) {
        if (i + 16 > n) i = n - 16;
        const __m128i a = load(i), b = load(i + 8);
        if (!AllBytes(a, b)) return false;
        const __m128i bytes = _mm_packus_epi16(a, b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + i), bytes);
        bad = _mm_or_si128(bad, NotPlainBytes(bytes));
        if (i + 16 == n) break;
      }
      APlain = _mm_movemask_epi8(bad) == 0;
      return true;
    }
    if (n >= 8) {
      const __m128i a = load(0), b = load(n - 8);
      if (!AllBytes(a, b)) return false;
      const __m128i bytes = _mm_packus_epi16(a, b);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(AOut + n - 8), _mm_srli_si128(bytes, 8));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(AOut), bytes);
      APlain = _mm_movemask_epi8(NotPlainBytes(bytes)) == 0;
      return true;
    }
    if (n >= 4) {
      const __m128i v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(AText)),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(AText + n - 4)));
      if (!AllBytes(v, v)) return false;
      const __m128i bytes = _mm_packus_epi16(v, v);
      const uint64_t both = static_cast<uint64_t>(_mm_cvtsi128_si64(bytes));
      const uint32_t first = static_cast<uint32_t>(both), last = static_cast<uint32_t>(both >> 32);
      std::memcpy(AOut + n - 4, &last, 4);
      std::memcpy(AOut, &first, 4);
      APlain = _mm_movemask_epi8(NotPlainBytes(bytes)) == 0;
      return true;
    }
#endif
    uint8_t bad = 0;
    for (; n > 0; --n) {
      const Char c = *AText++;
      if (c > 0xFF) return false;
      bad |= kNotPlainByte[c];
      *AOut++ = static_cast<uint8_t>(c);
    }
    APlain = bad == 0;
    return true;
  }

  static constexpr size_t kOwnAccountText = 3;
  static size_t IntChars(int32_t AValue) {
    uint32_t a = AValue < 0 ? 0u - static_cast<uint32_t>(AValue) : static_cast<uint32_t>(AValue);
    size_t n = AValue < 0 ? 2 : 1;
    for (; a >= 10; a /= 10) ++n;
    return n;
  }

  // Appends rows AFrom to ATo of AStatement to AOut, the rows of a block
  // that starts at AFrom, and counts them for the answer as the row writer
  // (TRowText) would: the characters they take, and in AMarks, for each,
  // 1 where all its texts are plain. A value the row before holds is
  // neither packed nor looked at again (its length and plainness are the
  // row before's). AAfterRow(i) is told when row i is packed (the packing
  // looks back at it until the next is). Raises what the count raises for
  // an amount the answer cannot carry.
  template <class F>
  static size_t Pack(TZvHBDBankStatement& AStatement, size_t AFrom, size_t ATo, std::vector<uint8_t>& AOut,
                     size_t& AUsed, uint8_t* AMarks, const F& AAfterRow) {
    static const TZvHBDBankStatementRow kEmpty;
    const TZvHBDBankStatementRow* before = &kEmpty;
    size_t used = AUsed, chars = 0;
    // What the count knows of the row before: its texts' plainness and the
    // lengths of its date's and numbers' texts.
    bool plain[kTexts];
    std::fill(std::begin(plain), std::end(plain), true);
    size_t dateChars = 0, externalChars = IntChars(0), legalChars = IntChars(0);
    for (size_t i = AFrom; i < ATo; ++i) {
      const TZvHBDBankStatementRow& r = *AStatement.fRows[i];
      const auto texts = Texts(r), last = Texts(*before);
      // Room for the row at its most: the bytes are written through a pointer.
      if (const size_t most = used + MostBytes(texts); most > AOut.size())
        AOut.resize(std::max(most, 2 * AOut.size()));
      uint8_t* const at = AOut.data() + used;
      uint8_t* p = at + 3;
      uint32_t mark = (r.Credit ? kCredit : 0) | (r.TrimZeroes ? kTrimZeroes : 0);
      if (i > AFrom && std::bit_cast<uint64_t>(r.DocDate) == std::bit_cast<uint64_t>(before->DocDate)) {
        mark |= kSameDate;
      } else {
        p = PutRaw(p, r.DocDate);
        Char date[8];
        dateChars = ZvDateToChars(date, r.DocDate).size();
      }
      size_t rowChars = kRowChars + dateChars;
      p = PutAmounts(p, mark, rowChars, r.Amount, r.TAmount, r.LocalAmount);
      if (r.ExternalNumber == before->ExternalNumber) {
        mark |= kSameExternal;
      } else {
        p = PutNumber(p, Zigzag(r.ExternalNumber));
        externalChars = IntChars(r.ExternalNumber);
      }
      if (r.LegalSeqNumber == before->LegalSeqNumber) {
        mark |= kSameLegal;
      } else {
        p = PutNumber(p, Zigzag(r.LegalSeqNumber));
        legalChars = IntChars(r.LegalSeqNumber);
      }
      rowChars += externalChars + legalChars;
      bool rowPlain = true;
      for (size_t k = 0; k < kTexts; ++k) {
        const UnicodeString& t = *texts[k];
        const size_t n = t.size();
        rowChars += n;
        if (n == last[k]->size() && SameChars(t.data(), last[k]->data(), n)) {
          mark |= 1u << (kTextsShift + k);
          rowPlain = rowPlain && plain[k];
          continue;
        }
        // Its length first, as a narrow text's: marked wide, it takes the
        // same bytes, so a text found wide is written again in its place.
        uint8_t* const head = p;
        p = PutNumber(p, uint64_t(n) << 1);
        if (!NarrowPlain(t.data(), n, p, plain[k])) {
          p = PutNumber(head, (uint64_t(n) << 1) | 1);
          std::memcpy(p, t.data(), 2 * n);
          p += 2 * n;
          plain[k] = IsPlainText(t);
        } else {
          p += n;
        }
        rowPlain = rowPlain && plain[k];
      }
      if (!texts[kOwnAccountText]->empty()) rowChars += Leaf(u"OwnBankAccount");
      if (!rowPlain) {
        // Its texts as the row writer writes them.
        TRowText<true> count(AMarks);
        count.StartAt(i);
        WriteStatementRows(count, AStatement, i, i + 1);
        rowChars = count.Size();
      }
      AMarks[i] = rowPlain ? 1 : 0;
      chars += rowChars;
      at[0] = static_cast<uint8_t>(mark);
      at[1] = static_cast<uint8_t>(mark >> 8);
      at[2] = static_cast<uint8_t>(mark >> 16);
      used = static_cast<size_t>(p - AOut.data());
      before = &r;
      AAfterRow(i);
    }
    AUsed = used;
    return chars;
  }

  // Whether the n characters at a are the n narrow ones packed at b: read
  // as SameChars reads, nothing before or after either. Sixteen or more go
  // sixteen at a time (the last sixteen overlapping the ones before), eight
  // to fifteen and four to seven as two overlapping halves at once.
  [[gnu::always_inline]] static bool SameAsNarrow(const Char* a, const uint8_t* b, size_t n) {
    // Up to three: the first, the middle and the last are all of them.
    if (n < 4) return n == 0 || (a[0] == b[0] && a[n >> 1] == b[n >> 1] && a[n - 1] == b[n - 1]);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto chars = [a](size_t i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)); };
    const auto same8 = [&](size_t i) {
      const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + i));
      return _mm_cmpeq_epi16(chars(i), _mm_unpacklo_epi8(bytes, zero));
    };
    if (n >= 16) {
      for (size_t i = 0;; i += 16) {
        if (i + 16 > n) i = n - 16;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i same = _mm_and_si128(_mm_cmpeq_epi16(chars(i), _mm_unpacklo_epi8(bytes, zero)),
                                           _mm_cmpeq_epi16(chars(i + 8), _mm_unpackhi_epi8(bytes, zero)));
        if (_mm_movemask_epi8(same) != 0xFFFF) return false;
        if (i + 16 == n) return true;
      }
    }
    if (n >= 8) return _mm_movemask_epi8(_mm_and_si128(same8(0), same8(n - 8))) == 0xFFFF;
    uint32_t b0, b1;
    std::memcpy(&b0, b, 4);
    std::memcpy(&b1, b + n - 4, 4);
    const __m128i bytes =
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(b0)), _mm_cvtsi32_si128(static_cast<int>(b1)));
    const __m128i halves = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + n - 4)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(halves, _mm_unpacklo_epi8(bytes, zero))) == 0xFFFF;
#else
    for (; n > 0; --n)
      if (*a++ != *b++) return false;
    return true;
#endif
  }

  // Packs a row given as views after the packer's rows, in the bytes and
  // with the count Pack gives the row made of it. A value is compared with
  // the bytes the value before it was packed into, not with a row: the
  // views of the row before are gone by now. Raises what Pack raises.
  // The view's k-th text in the order of Texts: its texts stand one after
  // another in that order, so the k-th is found from the first.
  [[gnu::always_inline]] static StringView ViewText(const TZvHBDRowView& r, size_t k) {
    static_assert(std::is_standard_layout_v<TZvHBDRowView>);
    static_assert(offsetof(TZvHBDRowView, FirmName) - offsetof(TZvHBDRowView, CurrencyCode) ==
                      (kTexts - 1) * sizeof(StringView),
                  "the view's texts no longer stand one after another");
    const auto* first = reinterpret_cast<const unsigned char*>(&r) + offsetof(TZvHBDRowView, CurrencyCode);
    StringView t;
    std::memcpy(&t, first + k * sizeof(StringView), sizeof t);
    return t;
  }
  static void PackView(TZvHBDRowPacker& P, const TZvHBDRowView& r) {
    static_assert(TZvHBDRowPacker::kTexts == kTexts);
    // An amount the answer's hundredths would cut is refused as one out of
    // its range is: the reader then makes the rows, whose check names it.
    if (AnswerCutsAmounts(r.Amount, r.TAmount, r.LocalAmount))
      throw EConvertError(u"Částka má více desetinných míst, než odpověď pojme (nejvýše dvě).");
    // The texts in the order of Texts.
    static constexpr StringView TZvHBDRowView::*kViewTexts[kTexts] = {
        &TZvHBDRowView::CurrencyCode, &TZvHBDRowView::CurrencyBankCode, &TZvHBDRowView::VarSymbol,
        &TZvHBDRowView::OwnBankAccount, &TZvHBDRowView::BankAccount, &TZvHBDRowView::SpecSymbol,
        &TZvHBDRowView::ConstSymbolCode, &TZvHBDRowView::Description, &TZvHBDRowView::IBANCode,
        &TZvHBDRowView::FirmName};
    // Room for the row where its texts are short; a longer text makes room
    // for itself and for short ones after it.
    constexpr size_t kShort = 255, kShortText = TextMost(kShort), kRowMost = kFixedMost + kTexts * kShortText;
    if (P.fUsed + kRowMost > P.fRoom.size()) P.fRoom.resize(std::max(P.fUsed + kRowMost, 2 * P.fRoom.size()));
    uint8_t* room = P.fRoom.data();
    uint8_t* at = room + P.fUsed;
    uint8_t* p = at + 3;
    const bool first = P.fRow == P.fBlockFrom;
    uint32_t mark = (r.Credit ? kCredit : 0) | (r.TrimZeroes ? kTrimZeroes : 0);
    if (!first && std::bit_cast<uint64_t>(r.DocDate) == std::bit_cast<uint64_t>(P.fDate)) {
      mark |= kSameDate;
    } else {
      p = PutRaw(p, r.DocDate);
      Char date[8];
      P.fDateChars = ZvDateToChars(date, r.DocDate).size();
    }
    size_t rowChars = kRowChars + P.fDateChars;
    p = PutAmounts(p, mark, rowChars, r.Amount, r.TAmount, r.LocalAmount);
    if (r.ExternalNumber == P.fExternal) {
      mark |= kSameExternal;
    } else {
      p = PutNumber(p, Zigzag(r.ExternalNumber));
      P.fExternalChars = IntChars(r.ExternalNumber);
    }
    if (r.LegalSeqNumber == P.fLegal) {
      mark |= kSameLegal;
    } else {
      p = PutNumber(p, Zigzag(r.LegalSeqNumber));
      P.fLegalChars = IntChars(r.LegalSeqNumber);
    }
    rowChars += P.fExternalChars + P.fLegalChars;
    uint32_t same = 0;  // the texts the row before holds
    for (size_t k = 0; k < kTexts; ++k) {
      const StringView t = ViewText(r, k);
      const size_t n = t.size();
      rowChars += n;
      // An empty value is packed narrow.
      if (n == P.fTextLength[k] &&
          (n == 0 || (P.fTextWide[k] ? std::memcmp(t.data(), room + P.fTextAt[k], 2 * n) == 0
                                     : SameAsNarrow(t.data(), room + P.fTextAt[k], n)))) {
        same |= 1u << k;
        continue;
      }
      if (n > kShort) {
        const size_t row = static_cast<size_t>(at - room), used = static_cast<size_t>(p - room);
        const size_t most = used + TextMost(n) + (kTexts - k - 1) * kShortText;
        if (most > P.fRoom.size()) {
          P.fRoom.resize(std::max(most, 2 * P.fRoom.size()));
          room = P.fRoom.data();
          at = room + row;
          p = room + used;
        }
      }
      uint8_t* const head = p;
      p = PutNumber(p, uint64_t(n) << 1);
      bool plain = true;
      const bool narrow = NarrowPlain(t.data(), n, p, plain);
      if (!narrow) {
        p = PutNumber(head, (uint64_t(n) << 1) | 1);
        std::memcpy(p, t.data(), 2 * n);
        plain = IsPlainText(t);
      }
      P.fTextAt[k] = static_cast<size_t>(p - room);
      P.fTextLength[k] = n;
      P.fTextWide[k] = !narrow;
      P.fTextPlain[k] = plain;
      p += narrow ? n : 2 * n;
    }
    // Plain where all its texts are: a text as the row before's is as plain
    // as it was, so the packer's marks of the ten are the row's.
    static_assert(sizeof(bool) == 1 && kTexts == 10);
    uint64_t first8;
    uint16_t last2;
    std::memcpy(&first8, P.fTextPlain, 8);
    std::memcpy(&last2, P.fTextPlain + 8, 2);
    const bool rowPlain = first8 == 0x0101010101010101ull && last2 == 0x0101;
    mark |= same << kTextsShift;
    if (!r.OwnBankAccount.empty()) rowChars += Leaf(u"OwnBankAccount");
    if (!rowPlain) {
      // Its texts as the row writer writes them, of the row made of it.
      thread_local TZvHBDBankStatementRow made;
      HBDCopyRowNumbers(r, made);
      const auto own = Texts(made);
      for (size_t k = 0; k < kTexts; ++k) own[k]->assign(r.*kViewTexts[k]);
      uint8_t plainMark = 0;
      TRowText<true> count(&plainMark);
      WriteRowsOf(count, [](size_t) -> const TZvHBDBankStatementRow& { return made; }, 0, 1);
      rowChars = count.Size();
    }
    at[0] = static_cast<uint8_t>(mark);
    at[1] = static_cast<uint8_t>(mark >> 8);
    at[2] = static_cast<uint8_t>(mark >> 16);
    P.fUsed = static_cast<size_t>(p - room);
    P.fPlainRows.push_back(rowPlain ? 1 : 0);
    P.fChars += rowChars;
    P.fDate = r.DocDate;
    P.fExternal = r.ExternalNumber;
    P.fLegal = r.LegalSeqNumber;
    ++P.fRow;
  }

  // Reads packed rows back one after another into a row of its own.
  class TReader {
   public:
    explicit TReader(const uint8_t* ABytes) : fAt(ABytes) {}
    const TZvHBDBankStatementRow& Next() {
      const uint8_t* p = fAt;
      const uint32_t mark = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
      p += 3;
      TZvHBDBankStatementRow& r = fRow;
      r.Credit = (mark & kCredit) != 0;
      r.TrimZeroes = (mark & kTrimZeroes) != 0;
      if (!(mark & kSameDate)) r.DocDate = TakeRaw<double>(p);
      double* const amounts[] = {&r.Amount, &r.TAmount, &r.LocalAmount};
      for (unsigned k = 0; k < 3; ++k) {
        const uint32_t code = (mark >> (kAmountsShift + 2 * k)) & 3;
        *amounts[k] = code == 0 ? 0.0 : code == 1 ? r.Amount : TakeRaw<double>(p);
      }
      if (!(mark & kSameExternal)) r.ExternalNumber = Unzigzag(TakeNumber(p));
      if (!(mark & kSameLegal)) r.LegalSeqNumber = Unzigzag(TakeNumber(p));
      const auto texts = Texts(r);
      for (size_t k = 0; k < kTexts; ++k) {
        if (mark & (1u << (kTextsShift + k))) continue;
        const uint64_t head = TakeNumber(p);
        const size_t n = static_cast<size_t>(head >> 1);
        UnicodeString& t = *texts[k];
        t.resize(n);
        if (head & 1) {
          std::memcpy(t.data(), p, 2 * n);
          p += 2 * n;
        } else {
          Widen(p, n, t.data());
          p += n;
        }
      }
      fAt = p;
      return r;
    }

   private:
    const uint8_t* fAt;
    TZvHBDBankStatementRow fRow;
  };

  template <class T>
  static T TakeRaw(const uint8_t*& p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
  }
  // n narrow characters at p widened to AOut; nothing read or written
  // beyond either (a block's last text ends its bytes, and the text after it
  // in the host's buffer may be another thread's).
  [[gnu::always_inline]] static void Widen(const uint8_t* p, size_t n, Char* AOut) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    if (n >= 16) {
      // The last sixteen overlap the run before them: written twice, alike.
      for (size_t i = 0;; i += 16) {
        if (i + 16 > n) i = n - 16;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + i + 8), _mm_unpackhi_epi8(v, zero));
        if (i + 16 == n) return;
      }
    }
    if (n >= 8) {
      const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
      const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + n - 8));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut), _mm_unpacklo_epi8(a, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(AOut + n - 8), _mm_unpacklo_epi8(b, zero));
      return;
    }
    if (n >= 4) {
      uint32_t a, b;
      std::memcpy(&a, p, 4);
      std::memcpy(&b, p + n - 4, 4);
      const __m128i wa = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a)), zero);
      const __m128i wb = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(b)), zero);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(AOut), wa);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(AOut + n - 4), wb);
      return;
    }
#endif
    for (; n > 0; --n) *AOut++ = *p++;
  }

  // Writes packed rows straight from their bytes into the answer, in the
  // text the row writer gives them: the values are taken where they lie
  // among the packed bytes (a value the row before holds is the one seen
  // there), so no row is made again and no text copied twice. A row whose
  // texts are not all plain (see TRowText) is made again and written by the
  // row writer itself.
  class TWriter {
   public:
    // ABytes to AEnd: a block's packed rows.
    TWriter(const uint8_t* ABytes, const uint8_t* AEnd, const uint8_t* APlainRows)
        : fAt(ABytes), fEnd(AEnd), fPlainRows(APlainRows) {
      // The empty texts before the first row lie among the bytes too.
      for (TText& t : fTexts) t.Bytes = ABytes;
    }
    // Rows AFrom to ATo at AOut; where their text ends. AAfterRow(at) is
    // told where each row's text ended.
    template <class F>
    Char* Write(size_t AFrom, size_t ATo, Char* AOut, const F& AAfterRow);

   private:
    struct TText {
      const uint8_t* Bytes = nullptr;
      uint32_t Length = 0;
      bool Wide = false;
      // Narrow and of up to kBlock characters: widened once, when it is
      // taken from the bytes, into its room (fWidened); every row that
      // holds it after that writes the room as a block.
      bool Short = true;
    };
    [[gnu::always_inline]] static Char* Put(Char* p, const TText& t) {
      if (t.Wide) {
        std::memcpy(p, t.Bytes, 2 * size_t(t.Length));
      } else {
        Widen(t.Bytes, t.Length, p);
      }
      return p + t.Length;
    }
    [[gnu::always_inline]] static Char* Put(Char* p, StringView t) { return ZRLCopyChars(p, t); }
    // A name of the markup, its length known at compile time.
    template <size_t N>
    [[gnu::always_inline]] static Char* Put(Char* p, const char16_t (&s)[N]) {
      std::memcpy(p, s, (N - 1) * sizeof(Char));
      return p + N - 1;
    }
    // A value of a plain row, where markup of at least kBlock characters
    // follows it within the row (so in every place of the row writer's
    // text): one of up to kBlock characters is written as a block of
    // kBlock, and the markup written next covers what lies beyond it.
    static constexpr size_t kBlock = 16;
    [[gnu::always_inline]] Char* PutValue(Char* p, const TText& t) const {
      if (t.Short) {
        std::memcpy(p, fWidened[&t - fTexts], sizeof(Char) * kBlock);
        return p + t.Length;
      }
      return Put(p, t);
    }
    // A short text's room made from its bytes (what lies in the room
    // beyond its characters is never looked at: the markup after it is
    // written over it).
    [[gnu::always_inline]] void Widened(size_t k) {
      TText& t = fTexts[k];
      t.Short = !t.Wide && t.Length <= kBlock;
      if (!t.Short) return;
#if defined(__SSE2__)
      // Its narrow bytes read as a block where the block's bytes go on so far.
      if (static_cast<size_t>(fEnd - t.Bytes) >= kBlock) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.Bytes)), zero = _mm_setzero_si128();
        _mm_store_si128(reinterpret_cast<__m128i*>(fWidened[k]), _mm_unpacklo_epi8(v, zero));
        _mm_store_si128(reinterpret_cast<__m128i*>(fWidened[k] + 8), _mm_unpackhi_epi8(v, zero));
        return;
      }
#endif
      Widen(t.Bytes, t.Length, fWidened[k]);
    }
    // A number's or a date's text in a TValueRoom (read on as a block).
    [[gnu::always_inline]] static Char* PutValue(Char* p, StringView t) {
#if defined(__SSE2__)
      if (t.size() - 1 < kBlock) {
        const auto* q = reinterpret_cast<const __m128i*>(t.data());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_loadu_si128(q));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), _mm_loadu_si128(q + 1));
        return p + t.size();
      }
#endif
      return Put(p, t);
    }
    // A value and the markup after it, or before and after it.
    template <class T, size_t N>
    [[gnu::always_inline]] Char* Put(Char* p, const T& AValue, const char16_t (&AAfter)[N]) const {
      return Put(PutValue(p, AValue), AAfter);
    }
    template <size_t M, class T, size_t N>
    [[gnu::always_inline]] Char* Put(Char* p, const char16_t (&ABefore)[M], const T& AValue,
                                     const char16_t (&AAfter)[N]) const {
      return Put(Put(p, ABefore), AValue, AAfter);
    }
    // A value's text and, after it, a block that may be read with it.
    template <size_t N>
    struct TValueRoom {
      Char Text[N];
      Char Slack[kBlock] = {};
    };
    // The row as the packed bytes have made it so far, whole.
    void MakeRow(TZvHBDBankStatementRow& r, bool ACredit, bool ATrimZeroes) const;

    const uint8_t* fAt;
    const uint8_t* fEnd;
    const uint8_t* fPlainRows;
    // The values of the row before (those of an empty row before the first).
    TText fTexts[kTexts];
    alignas(16) Char fWidened[kTexts][kBlock] = {};
    double fDate = 0, fAmounts[3] = {0, 0, 0};
    int32_t fExternal = 0, fLegal = 0;
  };
};

void TZvHBDRowAccess::TWriter::MakeRow(TZvHBDBankStatementRow& r, bool ACredit, bool ATrimZeroes) const {
  r.Credit = ACredit;
  r.TrimZeroes = ATrimZeroes;
  r.DocDate = fDate;
  r.Amount = fAmounts[0];
  r.TAmount = fAmounts[1];
  r.LocalAmount = fAmounts[2];
  r.ExternalNumber = fExternal;
  r.LegalSeqNumber = fLegal;
  const auto texts = Texts(r);
  for (size_t k = 0; k < kTexts; ++k) {
    UnicodeString& t = *texts[k];
    t.resize(fTexts[k].Length);
    Put(t.data(), fTexts[k]);
  }
}

template <class F>
Char* TZvHBDRowAccess::TWriter::Write(size_t AFrom, size_t ATo, Char* AOut, const F& AAfterRow) {
  Char* o = AOut;
  // The texts of the date, the amounts and the numbers, made again only
  // where a value changes.
  // Each in a room that goes on for a block beyond its text (PutValue).
  TValueRoom<8> dateRoom;
  TValueRoom<24> amountRooms[3];
  TValueRoom<12> externalRoom, legalRoom;
  Char(&dateBuf)[8] = dateRoom.Text;
  Char(&externalBuf)[12] = externalRoom.Text;
  Char(&legalBuf)[12] = legalRoom.Text;
  Char(*const amountBuf[3])[24] = {&amountRooms[0].Text, &amountRooms[1].Text, &amountRooms[2].Text};
  StringView date, amounts[3], external = IntToChars(externalBuf, fExternal), legal = IntToChars(legalBuf, fLegal);
  double dateOf = 0;
  bool dateMade = false;
  for (size_t i = AFrom; i < ATo; ++i) {
    const uint8_t* p = fAt;
    const uint32_t mark = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    p += 3;
    if (!(mark & kSameDate)) fDate = TakeRaw<double>(p);
    // As the row writer does: made again where the date compares unequal.
    if (!dateMade || fDate != dateOf) {
      date = ZvDateToChars(dateBuf, fDate);
      dateOf = fDate;
      dateMade = true;
    }
    // Each amount in turn, its place known at compile time.
    const auto amount = [&](auto AIndex) {
      constexpr unsigned k = decltype(AIndex)::value;
      const uint32_t code = (mark >> (kAmountsShift + 2 * k)) & 3;
      if (code == 0) {
        fAmounts[k] = 0.0;
        amounts[k] = StringView();
      } else if (code == 1) {
        fAmounts[k] = fAmounts[0];
        amounts[k] = amounts[0];
      } else {
        fAmounts[k] = TakeRaw<double>(p);
        amounts[k] = PackedAmountToChars(*amountBuf[k], fAmounts[k]);
      }
    };
    amount(std::integral_constant<unsigned, 0>{});
    amount(std::integral_constant<unsigned, 1>{});
    amount(std::integral_constant<unsigned, 2>{});
    if (!(mark & kSameExternal)) external = IntToChars(externalBuf, fExternal = Unzigzag(TakeNumber(p)));
    if (!(mark & kSameLegal)) legal = IntToChars(legalBuf, fLegal = Unzigzag(TakeNumber(p)));
    // Only the texts the row before does not hold, in their order.
    for (uint32_t packed = ~(mark >> kTextsShift) & ((1u << kTexts) - 1); packed != 0; packed &= packed - 1) {
      const uint64_t head = TakeNumber(p);
      const size_t k = static_cast<size_t>(std::countr_zero(packed));
      TText& t = fTexts[k];
      t.Bytes = p;
      t.Length = static_cast<uint32_t>(head >> 1);
      t.Wide = (head & 1) != 0;
      p += t.Wide ? 2 * size_t(t.Length) : t.Length;
      Widened(k);
    }
    fAt = p;
    if (!fPlainRows[i]) {
      TZvHBDBankStatementRow r;
      MakeRow(r, (mark & kCredit) != 0, (mark & kTrimZeroes) != 0);
      TRowText<false> w(o, fPlainRows);
      w.StartAt(i);
      WriteRowsOf(w, [&r](size_t) -> const TZvHBDBankStatementRow& { return r; }, i, i + 1);
      o += w.Size();
      AAfterRow(o);
      continue;
    }
    o = Put(o, u"<Row><DocDate>", date, u"</DocDate><Credit>");
    *o++ = mark & kCredit ? u'A' : u'N';
    o = Put(o, u"</Credit><Amount>", amounts[0], u"</Amount>");
    if (!amounts[1].empty()) o = Put(o, u"<TAmount>", amounts[1], u"</TAmount>");
    if (!amounts[2].empty()) o = Put(o, u"<LocalAmount>", amounts[2], u"</LocalAmount>");
    o = Put(o, u"<CurrencyCode>", fTexts[0], u"</CurrencyCode><CurrencyBankCode>");
    o = Put(o, fTexts[1], u"</CurrencyBankCode><VarSymbol>");
    o = Put(o, fTexts[2], u"</VarSymbol>");
    if (fTexts[3].Length) o = Put(o, u"<OwnBankAccount>", fTexts[3], u"</OwnBankAccount>");
    o = Put(o, u"<BankAccount>", fTexts[4], u"</BankAccount><SpecSymbol>");
    o = Put(o, fTexts[5], u"</SpecSymbol><ConstSymbolCode>");
    o = Put(o, fTexts[6], u"</ConstSymbolCode><Description>");
    o = Put(o, fTexts[7], u"</Description><ExternalNumber>");
    o = Put(o, external, u"</ExternalNumber><LegalSeqNumber>");
    o = Put(o, legal, u"</LegalSeqNumber><IBANCode>");
    o = Put(o, fTexts[8], u"</IBANCode><FirmName>");
    o = Put(o, fTexts[9], u"</FirmName></Row>");
    AAfterRow(o);
  }
  return o;
}

// A fresh row moved in would do the same at some ten times the cost. Every
// member is named: the size check asks for a new one to be named here too.
static_assert(sizeof(TZvHBDBankStatementRow) == 10 * sizeof(UnicodeString) + 4 * sizeof(double) + 16,
              "a member of the statement row is not renewed");
void TZvHBDRowAccess::Renew(TZvHBDBankStatementRow& r) {
  r.TrimZeroes = r.Credit = false;
  r.LocalAmount = r.Amount = r.TAmount = 0;
  r.CurrencyCode.clear();
  r.OwnBankAccount.clear();
  r.CurrencyBankCode.clear();
  r.ConstSymbolCode.clear();
  r.BankAccount.clear();
  r.Description.clear();
  r.SpecSymbol.clear();
  r.IBANCode.clear();
  r.FirmName.clear();
  r.fVarSymbol.clear();
  r.DocDate = 0;
  r.ExternalNumber = r.LegalSeqNumber = 0;
}

namespace {
void RenewRow(TZvHBDBankStatementRow& ARow) { TZvHBDRowAccess::Renew(ARow); }
}  // namespace

namespace {
// Counts rows AFrom to ATo of AStatement for the answer (marking the plain
// ones in AMarks) and packs them; the block's characters.
size_t CountAndPack(TZvHBDBankStatement& AStatement, size_t AFrom, size_t ATo, uint8_t* AMarks,
                    std::vector<uint8_t>& APacked, bool AEmpty) {
  // Into room of the thread's own first (a row packs into some tens of
  // bytes), then into a block of its size. With AEmpty each row is emptied
  // once the row after it is packed, its texts freed while in the cache.
  thread_local std::vector<uint8_t> room;
  size_t used = 0;
  auto empty = [&AStatement](size_t AIndex) {
    TZvHBDBankStatementRow& r = AStatement.Rows(static_cast<int>(AIndex));
    std::destroy_at(&r);
    new (&r) TZvHBDBankStatementRow();
  };
  const size_t chars = TZvHBDRowAccess::Pack(AStatement, AFrom, ATo, room, used, AMarks, [&](size_t AIndex) {
    if (AEmpty && AIndex > AFrom) empty(AIndex - 1);
  });
  if (AEmpty && ATo > AFrom) empty(ATo - 1);
  APacked.assign(room.begin(), room.begin() + static_cast<ptrdiff_t>(used));
  if (room.capacity() > (size_t(4) << 20)) std::vector<uint8_t>().swap(room);
  return chars;
}
}  // namespace

namespace {
// The room a thread packs its rows into first, kept for its next packer.
thread_local std::vector<uint8_t> tPackRoom;
// The rows the last packer on this thread packed.
thread_local size_t tLastPackerRows = 0;
}  // namespace

TZvHBDRowPacker::TZvHBDRowPacker(TZvHBDBankStatement& AStatement) : fStatement(AStatement) {
  fRoom.swap(tPackRoom);
  fExternalChars = fLegalChars = TZvHBDRowAccess::IntChars(0);
  std::fill(std::begin(fTextPlain), std::end(fTextPlain), true);
  // A mark a row: room for as many as the last packer on this thread took
  // (a piece's rows are about as many as the piece before's).
  fPlainRows.reserve(std::max(tLastPackerRows, size_t(64)));
}

TZvHBDRowPacker::~TZvHBDRowPacker() {
  tLastPackerRows = fRow;
  if (fRoom.capacity() <= (size_t(4) << 20)) fRoom.swap(tPackRoom);
}

void TZvHBDRowPacker::Add(const TZvHBDRowView& ARow) {
  TZvHBDRowAccess::PackView(*this, ARow);
  if (fRow - fBlockFrom == kCountBlockRows) EndBlock();
}

void TZvHBDRowPacker::EndBlock() {
  fPacked.emplace_back(fRoom.begin(), fRoom.begin() + static_cast<ptrdiff_t>(fUsed));
  fBlockChars.push_back(fChars);
  fBlockRows.push_back(fRow);
  // The next block reads back alone: its first row follows an empty one.
  fBlockFrom = fRow;
  fUsed = fChars = 0;
  std::fill(std::begin(fTextLength), std::end(fTextLength), 0);
  std::fill(std::begin(fTextWide), std::end(fTextWide), false);
  std::fill(std::begin(fTextPlain), std::end(fTextPlain), true);
  fDate = 0;
  fExternal = fLegal = 0;
  fDateChars = 0;
  fExternalChars = fLegalChars = TZvHBDRowAccess::IntChars(0);
}

void TZvHBDRowPacker::End() {
  if (fRow > fBlockFrom) EndBlock();
  TZvHBDBankStatement& s = fStatement;
  s.fCount.BlockRows = std::move(fBlockRows);
  s.fCount.BlockChars = std::move(fBlockChars);
  s.fCount.PlainRows = std::move(fPlainRows);
  s.fCount.Packed = std::move(fPacked);
  s.fPackedRows = fRow;
}

void TZvHBDBankStatement::CountAnswerRows() {
  if (fPackedRows) return;  // counted and packed already
  DropAnswerCount();
  const size_t rows = fRows.size();
  TAnswerCount c;
  c.PlainRows.assign(rows, 0);
  c.BlockRows.push_back(0);
  try {
    for (size_t from = 0; from < rows; from += kCountBlockRows) {
      const size_t to = std::min(rows, from + kCountBlockRows);
      c.Packed.emplace_back();
      c.BlockChars.push_back(CountAndPack(*this, from, to, c.PlainRows.data(), c.Packed.back(), false));
      c.BlockRows.push_back(to);
    }
  } catch (const EConvertError&) {
    return;  // an amount the answer cannot carry: the answer's count raises it
  }
  fCount = std::move(c);
  // Held packed from now on: the rows are freed on the thread that made
  // them, while much of them is still in its cache.
  fPackedRows = rows;
  std::vector<TZvHBDBankStatementRow*>().swap(fRows);
  if (fStock) {
    // Taken back in the order they were made: the next statement's first
    // rows take the first block.
    for (auto b = fBlocks.rbegin(); b != fBlocks.rend(); ++b) {
      b->Recycle();
      fStock->fBlocks.push_back(std::move(*b));
    }
  }
  fBlocks.clear();
}

void TZvHBDBankStatement::UnpackRows() {
  const size_t rows = std::exchange(fPackedRows, 0);
  if (rows == 0) return;
  fRows.reserve(rows);
  for (size_t b = 0; b + 1 < fCount.BlockRows.size(); ++b) {
    TZvHBDRowAccess::TReader packed(fCount.Packed[b].data());
    for (size_t i = fCount.BlockRows[b]; i < fCount.BlockRows[b + 1]; ++i) AddRow() = packed.Next();
  }
}

void TZvHBDBankStatement::DropAnswerCount() {
  // The packed rows are the only ones held then: made again first.
  if (fPackedRows) UnpackRows();
  fCount = TAnswerCount{};
}

void TZvHBDBankStatement::ReleaseRows(bool AEmptied) {
  std::vector<TZvHBDBankStatementRow*>().swap(fRows);
  if (AEmptied) {
    // Emptied rows hold nothing to free: their blocks go without another
    // walk through them.
    for (TRowBlock& b : fBlocks) b.Free(false);
  } else {
    // Each thread frees a run of blocks: the blocks of a run were mostly
    // made by one reader, whose heap then has one thread freeing into it.
    const size_t blocks = fBlocks.size(), runs = AnswerWorkers(blocks);
    ForEachBlock(runs, runs, [&](size_t k) {
      for (size_t b = k * blocks / runs; b < (k + 1) * blocks / runs; ++b) fBlocks[b].Free();
    });
  }
  fBlocks.clear();
  // The packed rows went to the answer: nothing is made again from them.
  fPackedRows = 0;
  fCount = TAnswerCount{};
}

void HBDWriteStatementAnswer(const TZvHBDBankStatement* AStatement, TBytes& AOut) {
  // A row takes about a kilobyte of UTF-16 text: room for it up front saves
  // copying the answer each time the buffer would grow.
  if (AStatement) AOut.reserve(AOut.size() + 512 + static_cast<size_t>(AStatement->RowCount()) * 1100);
  TZRLXmlStreamWriter w(AOut, kAnswerEncoding);
  WriteAnswer(AStatement, w);
}

TZvHBDStatementAnswer::TZvHBDStatementAnswer(std::unique_ptr<TZvHBDBankStatement> AStatement,
                                             TZvHBDAnswerBlocking ABlocking)
    : fBlocking(ABlocking) {
  ZRL_ASSERT(fBlocking.BlockRows > 0);
  TZvHBDBankStatement* const s = AStatement.get();
  const size_t rows = s ? static_cast<size_t>(s->RowCount()) : 0;
  if (rows == 0) {
    // Nothing to pack: the answer is its frame.
    TZRLXmlStreamWriter count(TZRLXmlStreamWriter::TCountOnly{}, kAnswerEncoding);
    WriteAnswer(s, count);
    fFrame.resize(count.Size());
    TZRLXmlStreamWriter w(fFrame.data(), fFrame.size(), kAnswerEncoding);
    WriteAnswer(s, w);
    fHeadChars = fFrame.size();
    fSize = sizeof kByteOrderMark + 2 * fFrame.size();
    return;
  }
  std::vector<size_t> chars;
  bool emptied = false;  // the rows' texts freed as they were packed
  if (s->AnswerCounted() && fBlocking.BlockRows == kCountBlockRows) {
    // Counted and packed by the reader that made the rows, in its blocks.
    TZvHBDBankStatement::TAnswerCount& c = s->fCount;
    fBlockRows = std::move(c.BlockRows);
    fPlainRows = std::move(c.PlainRows);
    fPacked = std::move(c.Packed);
    chars = std::move(c.BlockChars);
  } else {
    // Each block counted and packed alone, while its rows are in the cache,
    // and its rows emptied (the statement is the answer's alone: should an
    // amount not carry, it goes with the answer).
    const size_t blocks = (rows + fBlocking.BlockRows - 1) / fBlocking.BlockRows;
    fBlockRows.assign(blocks + 1, rows);
    for (size_t b = 0; b < blocks; ++b) fBlockRows[b] = b * fBlocking.BlockRows;
    fPlainRows.assign(rows, 0);
    fPacked.resize(blocks);
    chars.assign(blocks, 0);
    // Rows held packed in other blocks are made again here, not by the
    // threads that look at them.
    if (s->fPackedRows) s->UnpackRows();
    ForEachBlock(blocks, AnswerWorkers(blocks), [&](size_t b) {
      chars[b] = CountAndPack(*s, fBlockRows[b], fBlockRows[b + 1], fPlainRows.data(), fPacked[b], true);
    });
    emptied = true;
  }
  fBlockStarts.assign(chars.size() + 1, 0);
  for (size_t b = 0; b < chars.size(); ++b) fBlockStarts[b + 1] = fBlockStarts[b] + chars[b];
  // The frame: the same writer leaving the rows' room empty.
  const size_t rowChars = fBlockStarts.back();
  TZRLXmlStreamWriter count(TZRLXmlStreamWriter::TCountOnly{}, kAnswerEncoding);
  WriteAnswer(s, count, [&](TTextSink&) { count.Reserve(rowChars); });
  fFrame.resize(count.Size() - rowChars);
  {
    TZRLXmlStreamWriter w(fFrame.data(), fFrame.size(), kAnswerEncoding);
    WriteAnswer(s, w, [&](TTextSink&) { fHeadChars = static_cast<size_t>(w.Reserve(0) - fFrame.data()); });
    ZRL_ASSERT(w.Size() == fFrame.size());
  }
  fSize = sizeof kByteOrderMark + 2 * count.Size();
  // The rows are answered from their packed form from now on: their memory
  // goes back to the system before the host makes room for the answer. The
  // allocator keeps what is freed amid its heaps, so the pages of the freed
  // rows (here, or by the reader that packed them) are handed back at once,
  // where a large statement freed many.
  s->ReleaseRows(emptied);
  if (rows * sizeof(TZvHBDBankStatementRow) >= (size_t(16) << 20)) malloc_trim(0);
}

TZvHBDStatementAnswer::~TZvHBDStatementAnswer() = default;

size_t TZvHBDStatementAnswer::PackedBytes() const {
  size_t bytes = fPlainRows.size();
  for (const auto& b : fPacked) bytes += b.size();
  return bytes;
}

void TZvHBDStatementAnswer::WriteBlocks(size_t AFrom, size_t ATo, Char* AOut, bool AAhead) const {
  const size_t length = fBlockStarts[ATo] - fBlockStarts[AFrom];
  std::optional<TPagesAhead> ahead;
  if (AAhead) ahead.emplace(AOut, AOut + length);
  Char* at = AOut;
  for (size_t b = AFrom; b < ATo; ++b) {
    TZvHBDRowAccess::TWriter w(fPacked[b].data(), fPacked[b].data() + fPacked[b].size(), fPlainRows.data());
    [[maybe_unused]] Char* const start = at;
    if (ahead)
      at = w.Write(fBlockRows[b], fBlockRows[b + 1], at, [&ahead](const Char* AAt) { ahead->Reach(AAt); });
    else
      at = w.Write(fBlockRows[b], fBlockRows[b + 1], at, [](const Char*) {});
    ZRL_ASSERT(static_cast<size_t>(at - start) == fBlockStarts[b + 1] - fBlockStarts[b]);
  }
}

void TZvHBDStatementAnswer::WriteRows(Char* ARows, bool AParallel) const {
  const size_t blocks = fPacked.size();
  if (blocks == 0) return;
  AdviseLargePages(reinterpret_cast<uint8_t*>(ARows), fBlockStarts.back() * sizeof(Char));
  if (!AParallel) {
    WriteBlocks(0, blocks, ARows, true);
    return;
  }
  // Each share of blocks following each other into its own place, its
  // pages made present by its thread as it writes. Small blocks (a reader's
  // short pieces) go in shares of a megabyte of characters or more: each
  // writer's first window of pages and the pages its place shares with the
  // next one's cost about as much for a small block as for a large one.
  std::vector<size_t> shares{0};
  for (size_t b = 1; b < blocks; ++b)
    if (fBlockStarts[b] - fBlockStarts[shares.back()] >= fBlocking.ShareChars) shares.push_back(b);
  shares.push_back(blocks);
  const size_t count = shares.size() - 1;
  ForEachBlock(count, AnswerWriters(count), [&](size_t k) {
    WriteBlocks(shares[k], shares[k + 1], ARows + fBlockStarts[shares[k]], true);
  });
}

size_t TZvHBDStatementAnswer::CopyTo(uint8_t* ABuffer, size_t ACapacity) const {
  const size_t rowChars = fBlockStarts.empty() ? 0 : fBlockStarts.back();
  const StringView head(fFrame.data(), fHeadChars), tail(fFrame.data() + fHeadChars, fFrame.size() - fHeadChars);
  // The whole answer into a buffer of whole characters: written in place,
  // a large one in blocks on several threads.
  if (std::endian::native == std::endian::little && ACapacity >= fSize &&
      reinterpret_cast<uintptr_t>(ABuffer + sizeof kByteOrderMark) % alignof(Char) == 0) {
    const bool parallel = fPacked.size() > 1 && fSize >= fBlocking.ParallelFrom;
    std::memcpy(ABuffer, kByteOrderMark, sizeof kByteOrderMark);
    Char* p = ZRLCopyChars(reinterpret_cast<Char*>(ABuffer + sizeof kByteOrderMark), head);
    WriteRows(p, parallel);
    ZRLCopyChars(p + rowChars, tail);
    return fSize;
  }
  // Else piece by piece, as far as the buffer holds: a block that fits at a
  // place of whole characters is written there, any other through a copy.
  PrefaultForWriting(ABuffer, std::min(ACapacity, fSize));
  size_t done = 0;
  auto put = [&](const uint8_t* ABytes, size_t ACount) {
    const size_t n = std::min(ACount, ACapacity - done);
    std::memcpy(ABuffer + done, ABytes, n);
    done += n;
  };
  auto putChars = [&](StringView AText) {
    if constexpr (std::endian::native == std::endian::little) {
      put(reinterpret_cast<const uint8_t*>(AText.data()), AText.size() * 2);
    } else {
      for (Char c : AText) {
        const uint8_t le[] = {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8)};
        put(le, 2);
      }
    }
  };
  put(kByteOrderMark, sizeof kByteOrderMark);
  putChars(head);
  std::vector<Char> room;
  for (size_t b = 0; b < fPacked.size() && done < ACapacity; ++b) {
    const size_t length = fBlockStarts[b + 1] - fBlockStarts[b];
    if (std::endian::native == std::endian::little && ACapacity - done >= 2 * length &&
        reinterpret_cast<uintptr_t>(ABuffer + done) % alignof(Char) == 0) {
      WriteBlocks(b, b + 1, reinterpret_cast<Char*>(ABuffer + done), false);
      done += 2 * length;
      continue;
    }
    room.resize(length);
    WriteBlocks(b, b + 1, room.data(), false);
    putChars(StringView(room.data(), length));
  }
  putChars(tail);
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

void HBDPrepareAnswerWriters() { PrepareWorkerThreads(AnswerWriters(std::numeric_limits<size_t>::max()) - 1); }

void HBDCheckAnswerRows(size_t ARows) {
  const size_t limit = size_t(std::numeric_limits<int32_t>::max());
  if (ARows > limit / HBDAnswerRowBytesAtLeast()) throw EZvHBDAnswerTooLarge(SHBDAnswerTooLarge);
}

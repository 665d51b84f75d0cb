/*
 * Turns the free-form details of a bank transaction into variable, constant and specific symbols,
 * a description and the counter-party's account, which are fields inherited from the base parsers.
 * ING's text arrives already split into numbered sub-fields; the other parsers search running text
 * by position or by expressions held in a per-parser cache. Those searches rely on
 * PrepareDetailsText having dealt with line breaks before ParseDetailsText runs. The BNP Paribas
 * parser also carries a date from row to row and puts it on the statement in FinishStatement,
 * unless a field 64 was read.
 */
#include "uMT940FreeTextParsers.h"

#include <map>

#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uHBDBanks.h"
#include "uMixFunc.h"
#include "uRegex.h"

namespace {
// Gives an empty text for a start past the end, where a bare substr would throw, so callers can
// step over a keyword without checking what follows it.
UnicodeString Mid(const UnicodeString& s, size_t pos, size_t len = UnicodeString::npos) {
  return pos < s.size() ? s.substr(pos, len) : UnicodeString();
}

bool Contains(const UnicodeString& s, const UnicodeString& what) { return s.find(what) != UnicodeString::npos; }

// Up to (not including) the first ACut; the whole text without one.
UnicodeString CutBefore(const UnicodeString& s, Char ACut) { return s.substr(0, s.find(ACut)); }

// Parts between single blanks: two blanks in a row give an empty part, a
// trailing blank adds none.
std::vector<UnicodeString> BlankParts(const UnicodeString& AText) {
  // "a  b " gives "a", "" and "b". The empty part matters to ING's account line, where a missing
  // prefix must still take its place.
  std::vector<UnicodeString> parts;
  size_t start = 0;
  while (start < AText.size()) {
    const size_t e = AText.find(u' ', start);
    if (e == UnicodeString::npos) {
      parts.push_back(AText.substr(start));
      break;
    }
    parts.push_back(AText.substr(start, e - start));
    start = e + 1;
  }
  return parts;
}

// The characters the expressions' "." does not match.
bool IsLineBreak(Char c) {
  return c == u'\r' || c == u'\n' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Joins lines with nothing between them, so a number broken over two lines becomes whole again:
// "12\r\n34" reads as "1234". A lone CR or LF stays.
UnicodeString WithoutCRLF(const UnicodeString& AText) { return StringReplace(AText, u"\r\n", u"", rfReplaceAll); }
}  // namespace

struct TZvRegExCache::TEntries {
  std::map<UnicodeString, std::unique_ptr<TZvRegEx>> Map;
};

TZvRegExCache::TZvRegExCache() : fEntries(std::make_unique<TEntries>()) {}
TZvRegExCache::~TZvRegExCache() = default;

TZvRegEx& TZvRegExCache::Get(const UnicodeString& APattern) {
  // The map holds pointers, so a returned reference stays valid while other patterns are added.
  // The object keeps its subject and last match, so a second Get of the same pattern shares that
  // state.
  std::unique_ptr<TZvRegEx>& r = fEntries->Map[APattern];
  if (!r) {
    r = std::make_unique<TZvRegEx>();
    r->SetRegEx(APattern);
  }
  return *r;
}

UnicodeString TZvRegExCache::Group1(const UnicodeString& APattern, const UnicodeString& ASubject) {
  TZvRegEx& r = Get(APattern);
  r.SetSubject(ASubject);
  return r.Match() ? r.SubExpressions(1) : UnicodeString();
}

UnicodeString ZvBankCodeOfBIC(const UnicodeString& ABIC) {
  for (int i = 0; i < HBDBankCount; ++i) {
    const TZvHBDBank bank = static_cast<TZvHBDBank>(i);
    const UnicodeString bic = CFxHBDBanks::SwiftCode(bank);
    // A bank without a BIC is skipped; otherwise an empty ABIC would be answered with that bank's
    // code. The comparison is exact, so the caller must pass the BIC in the table's length.
    if (!bic.empty() && bic == ABIC) return CFxHBDBanks::BankCode(bank);
  }
  return ABIC;
}

// --- ING ------------------------------------------------------------------------

void TZvINGMT940Parser::ParseSubFields(const std::vector<StringView>& AList) {
  // Other transaction codes leave the fields untouched. AList must hold at least the code itself.
  if (AnsiUpperCase(UnicodeString(AList[0])) != u"110") return;
  UnicodeString collected;
  bool closed = false;
  const UnicodeString kind(fBankReference.substr(0, 2));
  bool amountLine = false;
  UnicodeString amountCurrency;
  for (size_t i = 1; i < AList.size(); ++i) {
    const UnicodeString item(AList[i]);
    const int code = item.size() >= 2 ? StrToIntDef(item.substr(0, 2), -1) : -1;
    const UnicodeString text = TrimRight(Mid(item, 2));
    switch (code) {
      case 20:
        // The flag and currency hold until the next sub-field 20, so they decide how each
        // sub-field 25 in between is read.
        amountLine = text.compare(0, 3, u"AMT") == 0;
        if (amountLine) amountCurrency = Mid(text, 8, 3);
        break;
      case 25:
        if (amountLine) {
          if (amountCurrency != u"CZK") {
            fDescription += text;
          } else {
            // Domestic payments carry the three symbols in one line.
            const std::vector<UnicodeString> parts = BlankParts(text);
            // "0308 123456 789" gives constant symbol 0308, variable 123456 and specific 789. With
            // fewer than three parts it is unclear which one is missing, so none is taken.
            if (parts.size() > 2) {
              fConstSymbol = parts[0];
              fVarSymbol = parts[1];
              fSpecSymbol = parts[2];
            }
          }
        }
        break;
      case 26:
      case 27:
        fDescription += text;
        break;
      default:
        break;
    }
    // Closing only stops the account collection; the switch above goes on gathering description
    // and symbols from later sub-fields.
    if (closed) continue;
    if (code == 25 || code == 26) {
      // Pieces are joined without a blank and only trimmed on the right, so a leading blank in a
      // piece still separates parts when the line is split below.
      if (kind == u"RE" || (kind == u"PA" && fCredit)) collected += text;
    } else if (code == 31 && kind == u"PA" && !fCredit) {
      collected = text;
      closed = true;
    }
  }
  if (closed) {
    fBankAccount = collected;
    return;
  }
  // The counter-party line: name words, then bank code, prefix and number.
  const std::vector<UnicodeString> parts = BlankParts(collected);
  // Seven parts are needed: "A B C D 0800 19 123" gives "19-123/0800", and with an empty prefix,
  // "A B C D 0800  123", it gives "123/0800". Kinds that collected nothing also end here, with the
  // account cleared.
  if (parts.size() <= 6) {
    fBankAccount.clear();
    return;
  }
  fBankAccount = parts[5];
  if (!parts[5].empty()) fBankAccount += u"-";
  fBankAccount += parts[6];
  if (!parts[4].empty()) fBankAccount += u"/" + parts[4];
}

// --- UniCredit --------------------------------------------------------------------

void TZvUniCreditMT940Parser::SetOnMatch(UnicodeString& AField, const UnicodeString& APattern,
                                         const UnicodeString& AText) {
  TZvRegEx& r = fRegEx.Get(APattern);
  r.SetSubject(AText);
  if (r.Match()) AField = r.SubExpressions(1);
}

void TZvUniCreditMT940Parser::PrepareDetailsText(UnicodeString& AText) { AText = WithoutCRLF(AText); }

void TZvUniCreditMT940Parser::ParseDetailsText(const UnicodeString& AText) {
  // "REF:" with the colon marks the labelled layout; without it the text is tried as a foreign
  // payment, whose symbols are written "/VS" rather than "VS:".
  if (!Contains(AText, u"REF:")) {
    // A foreign payment: reference, currency, amount, rate, then the texts.
    TZvRegEx& r = fRegEx.Get(
        u"\\s*REF\\s+(\\d+)\\s+(\\w{3})\\s+([\\d.,]+)\\s+KURS\\s+([\\d,,]+)\\s*(.*)\\s*PT\\s*(.*)\\s*");
    r.SetSubject(AText);
    if (!r.Match()) {
      // Text in neither layout is kept whole as the description, and no symbols are looked for.
      fDescription = AText;
      return;
    }
    // The text after "PT" (group 6) is passed ahead of the text between the rate and "PT" (group
    // 5).
    fDescription = ZvIncString(r.SubExpressions(6), r.SubExpressions(5));
    SetOnMatch(fVarSymbol, u"/VS\\s*(\\d+)", AText);
    SetOnMatch(fSpecSymbol, u"/SS\\s*(\\d+)", AText);
    SetOnMatch(fConstSymbol, u"/KS\\s*(\\d+)", AText);
    return;
  }
  SetOnMatch(fVarSymbol, u"VS:\\s*(\\d+)", AText);
  SetOnMatch(fConstSymbol, u"KS:\\s*(\\d+)", AText);
  SetOnMatch(fSpecSymbol, u"SS:\\s*(\\d+)", AText);
  {
    TZvRegEx& r = fRegEx.Get(u"REF:\\s*\\d+\\s+(.*)\\s*(Z\\s|Z:)");
    r.SetSubject(AText);
    if (r.Match()) fDescription = r.SubExpressions(1);
  }
  {
    // The text after the last "label: number" of a chain, each match
    // searched in the rest of the line after the previous one. The rest
    // ends at the first line break after the first match (what "(.*)"
    // would take); walking by offsets keeps the search linear.
    TZvRegEx& r = fRegEx.Get(u":\\s+\\d+\\s*");
    r.SetSubject(AText);
    UnicodeString last;
    if (r.Match()) {
      // MatchedOffset is 1-based, so end is the 0-based index just past the match.
      size_t end = size_t(r.MatchedOffset() - 1 + r.MatchedLength());
      size_t limit = end;
      while (limit < AText.size() && !IsLineBreak(AText[limit])) ++limit;
      // The cut is only at the tail, so offsets found so far remain valid in the shortened
      // subject.
      r.SetSubject(AText.substr(0, limit));
      for (;;) {
        // Set before each further search, so the rest after the final match is what remains. In
        // "VS: 12 KS: 34 text" end is 7, then 14, and last goes from "KS: 34 text" to "text".
        last = AText.substr(end, limit - end);
        r.SetStart(int(end) + 1);
        if (end >= limit || !r.MatchAgain()) break;
        end = size_t(r.MatchedOffset() - 1 + r.MatchedLength());
      }
    }
    fDescription = ZvIncString(fDescription, last);
  }
  {
    TZvRegEx& r = fRegEx.Get(u"(NA|Z) \\S*");
    r.SetSubject(AText);
    if (r.Match()) {
      // Takes the word after the label: "NA 123/0800" gives "123/0800". Group1 uses another
      // pattern and so another expression object, leaving r's match undisturbed.
      const UnicodeString account = fRegEx.Group1(u"( \\S*)", r.MatchedExpression());
      if (!account.empty()) fBankAccount = Trim(account);
    }
  }
}

// --- HSBC -------------------------------------------------------------------------

void TZvHSBCCZMT940Parser::PrepareDetailsText(UnicodeString& AText) {
  AText = StringReplace(AText, u"\r\n", u"#", rfReplaceAll);
}

void TZvHSBCCZMT940Parser::ParseDetailsText(const UnicodeString& AText) {
  const size_t npos = UnicodeString::npos;
  fVarSymbol.clear();
  const size_t vs = AText.find(u"VS");
  // At most ten characters are taken, ending at a blank: "VS1234567 KS0308" gives "1234567".
  if (vs != npos) fVarSymbol = Trim(CutBefore(Mid(AText, vs + 2, 10), u' '));
  fConstSymbol.clear();
  const size_t ks = AText.find(u"KS");
  if (ks != npos) fConstSymbol = Trim(CutBefore(Mid(AText, ks + 2, 4), fCredit ? u'#' : u' '));
  if (fCredit) {
    fSpecSymbol.clear();
    const size_t ss = AText.find(u"SS");
    if (ss != npos) fSpecSymbol = Trim(Mid(AText, ss + 2, 10));
  } else {
    // A debit's specific symbol sits between the third and the fourth "/".
    // Positions are 1-based, 0 for a "/" that is missing.
    auto posFrom = [&](size_t from1) -> size_t {
      // from1 - 1 turns the 1-based position into an index, so passing c + 1 starts the search
      // just behind the "/" at c.
      const size_t p = AText.find(u'/', from1 - 1);
      return p == npos ? 0 : p + 1;
    };
    size_t c = 0;
    for (int k = 0; k < 3; ++k) c = posFrom(c + 1);
    const size_t d = posFrom(c + 1);
    // In "a/b/c/123/x" c is 6 and d is 10, giving "123". A missing fourth "/" makes d 0, and two
    // adjacent ones leave nothing between them; both give an empty symbol.
    fSpecSymbol = d > c + 1 ? AText.substr(c, d - c - 1) : UnicodeString();
  }
  // Decided before the KREF fallback below, so a variable symbol found only there does not shorten
  // the description.
  if (!fVarSymbol.empty() || !fConstSymbol.empty() || !fSpecSymbol.empty())
    fDescription = CutBefore(fCredit ? Mid(AText, 2, 32) : Mid(AText, 0, 35), u'#');
  else
    fDescription = AText;
  // A non-numeric variable symbol is replaced only when "KREF/" is present; otherwise it stays as
  // found.
  if (ZRLString::IsBlank(fVarSymbol) || !ZvIsNumeric(fVarSymbol)) {
    const size_t kref = AText.find(u"KREF/");
    if (kref != npos) fVarSymbol = CutBefore(Mid(AText, kref + 5, 10), u'/');
  }
}

// --- BNP Paribas, Komerční banka --------------------------------------------------

void TZvBNPParibasMT940Parser::ReadField64() {
  TZvCustomMT940Parser::ReadField64();
  fDocDateIsFilledByField64 = true;
}

void TZvBNPParibasMT940Parser::DetailsRead() {
  // Once a field 64 has been read, rows no longer touch the date.
  if (fDocDateIsFilledByField64) return;
  if (fFirstRow) {
    fDocDate = fItemDate;
    fFirstRow = false;
  } else if (fItemDate != fDocDate) {
    // Rows with differing dates have no common one, so the date becomes 0, and later dated rows
    // differ from 0 and keep it there.
    fDocDate = 0;
  }
}

void TZvBNPParibasMT940Parser::FinishStatement(TZvHBDBankStatement& ABankStatement) {
  TZvCustomMT940Parser::FinishStatement(ABankStatement);
  // Set after the inherited finish, so that the rows' date, or 0 when they disagree, is the one
  // that stays.
  if (!fDocDateIsFilledByField64) ABankStatement.DocDate = fDocDate;
}

void TZvBNPParibasMT940Parser::PrepareDetailsText(UnicodeString& AText) { AText = WithoutCRLF(AText); }

void TZvBNPParibasMT940Parser::ParseDetailsText(const UnicodeString& AText) {
  // The slash forms read "/VS/" followed by letters s, as the bank's
  // layout has always been matched; they take the value up to the next "/".
  auto symbol = [&](const UnicodeString& AColonForm, const UnicodeString& ASlashForm) {
    // The colon form wins and the slash form is tried only when it gives nothing:
    // "/VS/123/KS/0308" yields 123 and 0308. Each field is assigned even without a match, so it
    // ends up empty rather than keeping an earlier value.
    UnicodeString v = fRegEx.Group1(AColonForm, AText);
    if (ZRLString::IsBlank(v)) v = fRegEx.Group1(ASlashForm, AText);
    return v;
  };
  fVarSymbol = symbol(u"VS:\\s*(\\d+)", u"/VS/s*([^/]*)");
  fConstSymbol = symbol(u"KS:\\s*(\\d+)", u"/KS/s*([^/]*)");
  fSpecSymbol = symbol(u"SS:\\s*(\\d+)", u"/SS/s*([^/]*)");
  fDescription = fRegEx.Group1(u"/REMI/s*([^/]*)", AText);
  fBankAccount = fRegEx.Group1(u"/INFO/s*([^/]*)", AText);
  // The counter-party's bank: ordering bank on a credit, beneficiary's on a debit.
  const UnicodeString bic =
      Trim(fRegEx.Group1(fCredit ? u"/OBK/s*([^/]*)" : u"/BBK/s*([^/]*)", AText)).substr(0, 8);
  // The BIC was cut to eight characters above, which drops the branch part of an eleven-character
  // one before the exact lookup. A BIC the table does not know is passed on in place of a bank
  // code.
  fBankAccount = AccountWithBankCode(fBankAccount, ZvBankCodeOfBIC(bic));
}

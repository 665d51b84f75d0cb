/*
 * Turns the details text of MT940 statement transactions from several banks into symbols,
 * counter-account, bank code, amount and description. For the coded layouts GetTransactionType
 * first picks a transaction type, and ParseSubField then uses that type and the sub-field number
 * to decide which field a text fills. The results gather in member fields shared between the
 * methods, so ClearDetails has to empty what one transaction left before the next is read. Some
 * parsers join account and bank code as soon as the account arrives and so need the code first;
 * others wait for SubFieldsParsed.
 */
#include "uMT940CzechParsers.h"

#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uHBDBanks.h"
#include "uMixFunc.h"

namespace {
// Characters from the 0-based position; empty past the end.
UnicodeString CzMid(const UnicodeString& s, size_t pos, size_t len = UnicodeString::npos) {
  // Callers add fixed offsets to a found position, so pos may lie beyond a short text; the test
  // keeps such a start away from substr.
  return pos < s.size() ? s.substr(pos, len) : UnicodeString();
}

bool CzContains(const UnicodeString& s, const UnicodeString& what) { return s.find(what) != UnicodeString::npos; }

// Three outcomes: no marker gives an empty text, a leading marker is cut off, and a marker further
// in returns the whole text unchanged. With "VS:", "VS:123" gives "123", while "X VS:123" comes
// back as it is.
UnicodeString SymbolOf(const UnicodeString& AText, const UnicodeString& APrefix) {
  if (!CzContains(AText, APrefix)) return UnicodeString();
  return AText.compare(0, APrefix.size(), APrefix) == 0 ? AText.substr(APrefix.size()) : AText;
}

// Empty text is ruled out here, so an empty token or symbol does not count as a number.
bool CzIsDigits(const UnicodeString& s) { return !s.empty() && ZvIsNumeric(s); }
}  // namespace

UnicodeString CFxVUB::GetVarSymbol(const UnicodeString& AText) { return SymbolOf(AText, u"VS:"); }
UnicodeString CFxVUB::GetConstSymbol(const UnicodeString& AText) { return SymbolOf(AText, u"KS:"); }
UnicodeString CFxVUB::GetSpecSymbol(const UnicodeString& AText) { return SymbolOf(AText, u"SS:"); }

// Without the marker AField keeps its value, and the false result lets a caller use the text for
// something else, as the Oberbank parser does when it adds it to the description.
bool TZvBankSubFieldsMT940Parser::SymbolIfContains(UnicodeString& AField, const UnicodeString& AText,
                                                   const UnicodeString& APrefix) {
  if (!CzContains(AText, APrefix)) return false;
  AField = WithoutPrefix(AText, APrefix);
  return true;
}

// The early return for blank text keeps an account that is already set and also guarantees that
// AText[0] exists. One leading "/" is dropped before the bank code is joined.
void TZvBankSubFieldsMT940Parser::SetAccountWithBankCode(const UnicodeString& AText, const UnicodeString& ABankCode) {
  if (ZRLString::IsBlank(AText)) return;
  fBankAccount = AccountWithBankCode(AText[0] == u'/' ? AText.substr(1) : AText, ABankCode);
}

// --- Česká spořitelna --------------------------------------------------------

TZvHBDTransactionType TZvCSMT940Parser::GetTransactionType(StringView AText) {
  const UnicodeString code = Trim(AText);
  if (code == u"020") return httDomestic;
  if (code == u"030") return httForeign;
  return httNone;
}

bool TZvCSMT940Parser::TrimSubField(TZvHBDTransactionType ATransType, int ACode) {
  // Description lines keep their blanks: the bank pads words to columns.
  if (ATransType == httDomestic && ACode >= 25 && ACode <= 28) return false;
  // The foreign range starts one later than the domestic one because ParseSubField reads 25 as the
  // account there, and an account may be trimmed.
  if (ATransType == httForeign && ACode >= 26 && ACode <= 28) return false;
  return true;
}

// Moves a leading four-character bank code to the end. "0800/123456 789" becomes "123456-789/0800"
// and "0800/123456789" becomes "123456789/0800". Text whose first "/" is not at position 4 is
// returned unchanged.
UnicodeString TZvCSMT940Parser::CSAccount(const UnicodeString& AText) {
  if (AText.find(u'/') != 4) return AText;
  const UnicodeString bank = AText.substr(0, 4);
  // The search starts behind the slash; a blank found there separates the two parts of the account
  // number, which are then joined by "-".
  const size_t blank = AText.find(u' ', 5);
  if (blank == UnicodeString::npos) return Trim(AText.substr(5)) + u"/" + bank;
  return AText.substr(5, blank - 5) + u"-" + AText.substr(blank + 1) + u"/" + bank;
}

namespace {
// The text after the marker up to the next "/"; empty when no "/" follows
// or it follows at once.
UnicodeString CSValue(const UnicodeString& AText, const UnicodeString& AMarker) {
  const size_t p = AText.find(AMarker);
  if (p == UnicodeString::npos) return UnicodeString();
  // In "/VS123/SS45/" the marker "/VS" gives start 3 and the next slash is at 6, so the value is
  // "123".
  const size_t start = p + AMarker.size();
  const size_t slash = AText.find(u'/', start);
  return slash == UnicodeString::npos ? UnicodeString() : AText.substr(start, slash - start);
}
}  // namespace

void TZvCSMT940Parser::AddPiece(const UnicodeString& AText) {
  // A lone "." carries no text. Pieces are joined without a separator, since TrimSubField keeps
  // the blanks that part the words; DetailsRead shortens those blanks afterwards.
  if (AText != u".") fDescription += AText;
}

// Looks for the variable symbol in falling order of certainty: a marked value, a text that is a
// number as a whole, then the first numeric word. If none of these applies, fVarSymbol stays as it
// was, so a second sub-field without a number does not wipe out the first one's result.
void TZvCSMT940Parser::ForeignSymbols(const UnicodeString& AText) {
  if (CzContains(AText, u"/VS")) {
    fVarSymbol = CSValue(AText, u"/VS");
  } else if (CzIsDigits(AText)) {
    fVarSymbol = AText;
  } else {
    // Works on a copy because ZvToken takes each word off the front of it; the loop relies on that
    // to end.
    UnicodeString rest = AText;
    while (!rest.empty()) {
      const UnicodeString token = ZvToken(rest, u" -/");
      if (CzIsDigits(token)) {
        fVarSymbol = token;
        return;  // a number in running text is no specific symbol's place
      }
    }
  }
  // Reached after a marked variable symbol, an all-digit text or a text without a numeric word.
  // "/SS45/" gets here because "SS45" is not a number, and gives "45".
  if (CzContains(AText, u"/SS")) fSpecSymbol = CSValue(AText, u"/SS");
}

// The same number can mean different things by type: 22 is the specific symbol of a domestic
// payment but free text searched for both symbols in a foreign one. With httNone nothing is
// stored. A type newly returned by GetTransactionType needs a case here, or the assertion fails.
void TZvCSMT940Parser::ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) {
  switch (ATransType) {
    case httDomestic:
      if (ACode == 20) SymbolIfContains(fConstSymbol, AText, u"KS:");
      else if (ACode == 21) SymbolIfContains(fVarSymbol, AText, u"VS:");
      else if (ACode == 22) SymbolIfContains(fSpecSymbol, AText, u"SS:");
      else if (ACode == 23) fBankAccount = CSAccount(AText);
      else if (ACode >= 25 && ACode <= 28) AddPiece(AText);
      break;
    case httForeign:
      if (ACode == 22 || ACode == 29) ForeignSymbols(AText);
      else if (ACode == 25 && AText != u".") fBankAccount = CSAccount(AText);
      else if (ACode >= 26 && ACode <= 28) AddPiece(AText);
      else if (ACode == 30 && CzContains(AText, u"KS")) fConstSymbol = CSValue(AText, u"KS");
      break;
    case httNone:
      break;
    default:
      ZRL_ASSERT(false);
  }
}

void TZvCSMT940Parser::DetailsRead() {
  TZvBankSubFieldsMT940Parser::DetailsRead();
  // Triples are replaced before pairs, so a run of four blanks becomes two and then one.
  fDescription = StringReplace(fDescription, u"   ", u" ", rfReplaceAll);
  fDescription = StringReplace(fDescription, u"  ", u" ", rfReplaceAll);
  // CSAccount turns "0800/", a bank code without a number, into "/0800". An account starting with
  // a slash therefore has no number and is dropped.
  if (!fBankAccount.empty() && fBankAccount[0] == u'/') fBankAccount.clear();
}

// --- ABN AMRO -----------------------------------------------------------------

void TZvABNMT940Parser::ReadField25() {
  TZvBankSubFieldsMT940Parser::ReadField25();
  // Cuts the last three characters off the account the base has read, so it must run after the
  // base call. The size is unsigned and would wrap on subtraction, hence the test; three
  // characters or fewer leave an empty account.
  fOwnBankAccount.resize(fOwnBankAccount.size() > 3 ? fOwnBankAccount.size() - 3 : 0);
}

// A transaction whose details name no bank code has none: the code of the
// one before is another payee's bank.
void TZvABNMT940Parser::ClearDetails() {
  TZvBankSubFieldsMT940Parser::ClearDetails();
  fBankCode.clear();
}

TZvHBDTransactionType TZvABNMT940Parser::GetTransactionType(StringView AText) {
  const UnicodeString code = Trim(AText);
  if (code == u"111" || code == u"110") return httDomestic;
  if (code == u"100") return httForeign;
  return httNone;
}

void TZvABNMT940Parser::ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) {
  const bool description = (ACode >= 24 && ACode <= 27) || ACode == 32;
  switch (ATransType) {
    case httDomestic:
      if (ACode == 20) {
        // Takes the first word. Without a blank, find returns npos and substr then takes the whole
        // text.
        fVarSymbol = AText.substr(0, AText.find(u' '));
      } else if (ACode == 21) {
        // TrapStr cuts words off the front of this copy: the first is the bank code, the second is
        // dropped, and what remains is the constant symbol.
        UnicodeString rest = AText;
        fBankCode = ZRLString::TrapStr(rest, u' ');
        ZRLString::TrapStr(rest, u' ');
        fConstSymbol = rest;
      } else if (ACode == 22) {
        UnicodeString account = AText;
        const size_t slash = account.find(u'/');
        if (slash != UnicodeString::npos) account[slash] = u'-';
        // Uses the bank code stored by sub-field 21, which therefore has to come before 22. The
        // first slash in the number has been changed to a dash by now, before the bank code is
        // joined.
        fBankAccount = AccountWithBankCode(account, fBankCode);
      } else if (ACode == 23) {
        fSpecSymbol = AText.substr(0, AText.find(u' '));
      } else if (description) {
        AddDescription(AText, UnicodeString());
      }
      break;
    case httForeign:
      if ((ACode >= 20 && ACode <= 27) || ACode == 32) AddDescription(AText, UnicodeString());
      break;
    case httNone:
      break;
    default:
      ZRL_ASSERT(false);
  }
}

// --- Raiffeisenbank, Equa bank -----------------------------------------------

void TZvRaiffeisenMT940Parser::ReadField60() {
  // Fixed positions after a five-character tag such as ":60F:".
  fOpeningDate = DecodeDate(CzMid(UnicodeString(CurrentLine()), 6, 6));
  // In ":60F:C240131CZK100,00" position 5 holds the debit or credit mark, so the six characters
  // from position 6 are "240131". A line that is too short hands DecodeDate an empty text.
  fBookDate = fOpeningDate;
  TZvBankCodeMT940Parser::ReadField60();
}

void TZvRaiffeisenMT940Parser::ReadField61() {
  // A transaction line without entry date was booked on the opening
  // balance's date, not on the entry date of the transaction before it.
  fBookDate = fOpeningDate;
  TZvBankCodeMT940Parser::ReadField61();
}

void TZvBankCodeMT940Parser::ClearDetails() {
  TZvBankSubFieldsMT940Parser::ClearDetails();
  // SubFieldsParsed joins this code to the account, so a code left from the previous transaction
  // would end up in the next one's account.
  fBankCode.clear();
}

// Joining waits until the sub-fields are done, so 30 (bank code) and 31 (account) may come in
// either order. For other types the account stays as it was written.
void TZvBankCodeMT940Parser::SubFieldsParsed(TZvHBDTransactionType ATransType) {
  if (ATransType == httDomestic) fBankAccount = AccountWithBankCode(fBankAccount, fBankCode);
}

void TZvBankCodeMT940Parser::ParseDomesticSubField(int ACode, const UnicodeString& AText) {
  if (ACode == 21) fConstSymbol = WithoutPrefix(AText, u"KS");
  else if (ACode == 22) fVarSymbol = WithoutPrefix(AText, u"VS");
  else if (ACode == 23) fSpecSymbol = WithoutPrefix(AText, u"SS");
  else if ((ACode >= 25 && ACode <= 28) || ACode == 32) AddDescription(AText, u"-");
  else if (ACode == 30) fBankCode = AText;
  else if (ACode == 31) fBankAccount = AText;
}

// AText is not used; fBankReference must already hold this transaction's reference when this is
// called. Case does not matter, but the whole reference has to match, and an unknown one gives
// httNone, for which ParseSubField still collects 20 to 22 as description.
TZvHBDTransactionType TZvRaiffeisenMT940Parser::GetTransactionType(StringView AText) {
  // The kind of transaction is told by the reference, not by the code.
  const UnicodeString ref = AnsiUpperCase(UnicodeString(fBankReference));
  if (ref == u"I-GE-CC" || ref == u"O-GE-CC") return httDomestic;
  if (ref == u"GE-FT" || ref == u"GE-FT-CHAR" || ref == u"G-FT-CHAR") return httForeign;
  if (ref == u"GE-IC" || ref == u"PK-ACFE" || ref == u"PK-CIFE") return httCharge;
  if (ref == u"GE-TT" || ref == u"GE-SO" || ref == u"GE-LE" || ref == u"GE-DL" || ref == u"CUM-CC" ||
      ref == u"PK-ACTR" || ref == u"PK-ACXX")
    return httOther;
  return httNone;
}

void TZvRaiffeisenMT940Parser::ParseSubField(int ACode, const UnicodeString& AText,
                                             TZvHBDTransactionType ATransType) {
  const bool extra = ACode >= 60 && ACode <= 63;
  switch (ATransType) {
    case httNone:
      if (ACode >= 20 && ACode <= 22) AddDescription(AText, u"-");
      break;
    case httDomestic:
      ParseDomesticSubField(ACode, AText);
      break;
    case httForeign:
      if (ACode == 20 || ACode == 28 || extra) {
        AddDescription(AText, u"-");
      } else if (ACode == 23) {
        // In "PUV EUR123,45" the currency is the three characters from p + 4 and the amount starts
        // at p + 7. The currency is replaced only after the amount has been read, so the two stay
        // a pair.
        const size_t p = AText.find(u"PUV");
        // The amount in the transaction's own currency; an unreadable one
        // leaves the booked amount and currency.
        if (p != UnicodeString::npos && TryStrToAmount(CzMid(AText, p + 7), fAmount)) fCurrencyCode = CzMid(AText, p + 4, 3);
      } else if (ACode == 27) {
        // A lone "-" stands for no text: it adds nothing to the description and leaves fVarSymbol
        // alone.
        if (AText != u"-") {
          AddDescription(AText, u"-");
          fVarSymbol = CFxMt940::GetVarSymbolFromText(AText);
        }
      } else if (ACode == 31) {
        fBankAccount = AText;
      }
      break;
    case httCharge:
      if (ACode == 20 || ACode == 22 || ACode == 27 || ACode == 28 || extra) AddDescription(AText, u"-");
      else if (ACode == 31) fBankAccount = AText;
      break;
    case httOther:
      if ((ACode >= 21 && ACode <= 23) || ACode == 25) AddDescription(AText, u"-");
      else if (ACode == 31) fBankAccount = AText;
      break;
    default:
      ZRL_ASSERT(false);
  }
}


// --- Expobank -----------------------------------------------------------------

void TZvExpobankMT940Parser::ReadField25() {
  const UnicodeString line(CurrentLine());
  const UnicodeString bic = CFxHBDBanks::SwiftCode(hbbExpobank_CZ);
  // Chooses the layout that ClearDetails, ParseSubField and SubFieldsParsed follow: 1 when the
  // line names one of the two bank identifiers followed by "/", otherwise 0. With an empty bic the
  // search would be for "/" alone and could match almost any line, hence the test.
  fFormatVersion = (!bic.empty() && CzContains(line, bic + u"/")) || CzContains(line, u"SOLACZPP/") ? 1 : 0;
  TZvBankSubFieldsMT940Parser::ReadField25();
}

void TZvExpobankMT940Parser::ClearDetails() {
  TZvBankSubFieldsMT940Parser::ClearDetails();
  // Only layout 1 fills and uses fBankCode; ParseOlderSubField stores the account as it is
  // written.
  if (fFormatVersion == 1) fBankCode.clear();
}

TZvHBDTransactionType TZvExpobankMT940Parser::GetTransactionType(StringView AText) {
  const UnicodeString code = Trim(AText);
  if (code == u"101") return httDomestic;
  if (code == u"201") return httForeign;
  if (code == u"102") return httOther;
  return httNone;
}

// The older layout does not depend on the transaction type; the sub-field number alone decides.
void TZvExpobankMT940Parser::ParseOlderSubField(int ACode, const UnicodeString& AText) {
  if (ACode == 26) {
    const size_t vs = AText.find(u"VS");
    if (vs == UnicodeString::npos) {
      AddDescription(AText, UnicodeString());
      return;
    }
    // Searching behind the VS marker ignores an earlier "SS" and keeps the length below from going
    // negative. In "VS123 SS45" vs is 0 and ss is 6, so four characters from position 2 give "123"
    // after trimming, and the rest gives "45".
    const size_t ss = AText.find(u"SS", vs + 2);
    if (ss == UnicodeString::npos) {
      fVarSymbol = Trim(AText.substr(vs + 2));
    } else {
      fVarSymbol = Trim(AText.substr(vs + 2, ss - vs - 2));
      fSpecSymbol = Trim(AText.substr(ss + 2));
    }
  } else if ((ACode >= 27 && ACode <= 29) || ACode == 33) {
    AddDescription(AText, UnicodeString());
  } else if (ACode == 32) {
    fBankAccount = AText;
  }
}

void TZvExpobankMT940Parser::ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) {
  if (fFormatVersion != 1) {
    ParseOlderSubField(ACode, AText);
    return;
  }
  const bool description = ACode >= 26 && ACode <= 29;
  switch (ATransType) {
    case httDomestic:
      if (ACode == 23) fVarSymbol = WithoutPrefix(AText, u"VS:");
      else if (ACode == 24) fSpecSymbol = WithoutPrefix(AText, u"SS:");
      else if (ACode == 25) fConstSymbol = WithoutPrefix(AText, u"KS:");
      else if (description) AddDescription(AText, UnicodeString());
      else if (ACode == 30) fBankCode = AText;
      else if (ACode == 33) fBankAccount = AText;
      break;
    case httForeign:
      if (ACode == 25) {
        // In "X: EUR 100,00" p is 1: the currency is at p + 2, one separator follows it, and the
        // amount starts at p + 6. If the amount cannot be read, the currency is left alone too.
        const size_t p = AText.find(u": ");
        if (p != UnicodeString::npos && TryStrToAmount(CzMid(AText, p + 6), fAmount)) fCurrencyCode = CzMid(AText, p + 2, 3);
      } else if (description) {
        AddDescription(AText, UnicodeString());
      } else if (ACode == 30) {
        fBankCode = AText;
      } else if (ACode == 33) {
        fBankAccount = AText;
      } else if (ACode == 38) {
        fIBANCode = AText;
      }
      break;
    case httOther:
      if (description) AddDescription(AText, UnicodeString());
      break;
    default:
      break;
  }
}

void TZvExpobankMT940Parser::SubFieldsParsed(TZvHBDTransactionType ATransType) {
  if (fFormatVersion != 1) return;
  // A payment that is not domestic may come without an account; the blank test keeps its bank code
  // from being turned into one.
  if (ATransType == httDomestic || !ZRLString::IsBlank(fBankAccount))
    fBankAccount = AccountWithBankCode(fBankAccount, fBankCode);
}

// --- UniCredit, structured statement ------------------------------------------

void TZvUniCreditMT940StructuredParser::SplitDetailsText(const UnicodeString& AText,
                                                         std::vector<StringView>& AList) {
  // A text shorter than three characters also fails this comparison and goes to the base, so both
  // substr calls below start within the text.
  if (AText.compare(0, 3, u"999") != 0) {
    TZvBankSubFieldsMT940Parser::SplitDetailsText(AText, AList);
    return;
  }
  // Free text that is not split into sub-fields.
  AList.clear();
  // The list holds views into AText, not copies, so AText must outlive AList. "999Fee" gives "999"
  // and "Fee".
  AList.push_back(StringView(AText).substr(0, 3));
  AList.push_back(StringView(AText).substr(3));
}

// AList must hold at least the transaction code, as its first entry is read without a check.
void TZvUniCreditMT940StructuredParser::ParseSubFields(const std::vector<StringView>& AList) {
  const TZvHBDTransactionType type = GetTransactionType(AList[0]);
  if (type != httOtherNotStructured) {
    TZvBankSubFieldsMT940Parser::ParseSubFields(AList);
    return;
  }
  // The 0 is only a filler, since ParseSubField ignores the number for this type. As the base's
  // ParseSubFields is bypassed, SubFieldsParsed has to be called here.
  if (AList.size() > 1) ParseSubField(0, UnicodeString(AList[1]), type);
  SubFieldsParsed(type);
}

void TZvUniCreditMT940StructuredParser::ClearDetails() {
  TZvBankSubFieldsMT940Parser::ClearDetails();
  // The flag holds for one transaction; if it stayed set, the next foreign payment's account in
  // sub-field 20 would be ignored.
  fAccountFrom21 = false;
}

TZvHBDTransactionType TZvUniCreditMT940StructuredParser::GetTransactionType(StringView AText) {
  // Only the first character counts. An empty text is read as a zero character, which falls to the
  // default and gives httNone.
  switch (AText.empty() ? u'\0' : AText[0]) {
    case u'0':
      return httDomestic;
    case u'2':
      return httForeign;
    case u'6':
    case u'8':
      return httOther;
    case u'9':
      return httOtherNotStructured;
    default:
      return httNone;
  }
}

void TZvUniCreditMT940StructuredParser::ParseSubField(int ACode, const UnicodeString& AText,
                                                      TZvHBDTransactionType ATransType) {
  const bool description = (ACode >= 24 && ACode <= 29) || ACode == 32;
  switch (ATransType) {
    case httDomestic:
      if (ACode == 20) fBankAccount = AText;
      else if (ACode == 21) fConstSymbol = WithoutPrefix(AText, u"KS ");
      else if (ACode == 22) fVarSymbol = WithoutPrefix(AText, u"VS ");
      else if (ACode == 23) fSpecSymbol = WithoutPrefix(AText, u"SS ");
      else if (description) AddDescription(AText);
      break;
    case httForeign:
      if (ACode == 21) {
        fBankAccount = AText;
        // Sub-field 21 takes precedence over 20 in either order: coming later it overwrites the
        // account, coming earlier it sets the flag that stops 20 from replacing it.
        fAccountFrom21 = true;
      } else if (ACode == 20) {
        if (!fAccountFrom21) fBankAccount = AText;
      } else if (description) {
        AddDescription(AText);
      }
      break;
    case httOther:
      if ((ACode >= 20 && ACode <= 29) || ACode == 32) AddDescription(AText);
      break;
    case httOtherNotStructured:
      fDescription = AText;
      break;
    case httNone:
      break;
    default:
      ZRL_ASSERT(false);
  }
}

// --- Oberbank -----------------------------------------------------------------

void TZvOberBankMT940Parser::ClearDetails() {
  TZvBankSubFieldsMT940Parser::ClearDetails();
  fBankCode.clear();
}

TZvHBDTransactionType TZvOberBankMT940Parser::GetTransactionType(StringView AText) {
  // Once empty text and non-digits are ruled out, d lies between 0 and 9: 0 and 1 are domestic, 2
  // is foreign and 3 to 9 are other.
  if (AText.empty() || AText[0] < u'0' || AText[0] > u'9') return httNone;
  const int d = AText[0] - u'0';
  if (d <= 1) return httDomestic;
  if (d == 2) return httForeign;
  return httOther;
}

// The long marker is tried only if the short one is missing. False means neither was found and
// fConstSymbol is unchanged.
bool TZvOberBankMT940Parser::ConstSymbol(const UnicodeString& AText) {
  return SymbolIfContains(fConstSymbol, AText, u"KS:") || SymbolIfContains(fConstSymbol, AText, u"KONSTANT SYMBOL:");
}

bool TZvOberBankMT940Parser::VarSymbol(const UnicodeString& AText) {
  return SymbolIfContains(fVarSymbol, AText, u"VS:") || SymbolIfContains(fVarSymbol, AText, u"VARIABLE SYMBOL:");
}

void TZvOberBankMT940Parser::ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) {
  // Bank code and account are handled ahead of the switch because their numbers are the same for
  // all types but httNone.
  if (ACode == 30 && ATransType != httNone) {
    if (ATransType == httForeign) {
      fBankCode = ZvPadL(AText, 4, u'0');
    } else {
      // Padding first ensures at least four characters, so the subtraction below cannot wrap.
      // "300" becomes "0300", and "12340300" is cut to its last four, "0300".
      const UnicodeString code = AText.size() < 4 ? ZvPadL(AText, 4, u'0') : AText;
      fBankCode = code.substr(code.size() - 4);
    }
    return;
  }
  if (ACode == 31 && ATransType != httNone) {
    // Joins the code at once, so sub-field 30 has to come before 31; otherwise fBankCode is still
    // empty from ClearDetails.
    SetAccountWithBankCode(AText, fBankCode);
    return;
  }
  switch (ATransType) {
    case httDomestic:
      if (ACode == 20) ConstSymbol(AText);
      else if (ACode == 21) SymbolIfContains(fSpecSymbol, AText, u"SS:");
      else if (ACode == 22) VarSymbol(AText);
      else if (ACode >= 25 && ACode <= 28) AddDescription(AText, UnicodeString());
      break;
    case httForeign:
      if (ACode >= 20 && ACode <= 29) AddDescription(AText);
      break;
    case httOther:
      if (ACode == 20) {
        // For this type a text without its marker is kept as description, whereas the domestic
        // branch ignores it.
        if (!ConstSymbol(AText)) AddDescription(AText, UnicodeString());
      } else if (ACode == 21) {
        if (!VarSymbol(AText)) AddDescription(AText, UnicodeString());
      } else if (ACode == 22) {
        if (!SymbolIfContains(fSpecSymbol, AText, u"SS:")) AddDescription(AText, UnicodeString());
      } else if (ACode >= 25 && ACode <= 28) {
        AddDescription(AText, UnicodeString());
      }
      break;
    case httNone:
      break;
    default:
      ZRL_ASSERT(false);
  }
}

// --- Commerzbank --------------------------------------------------------------

void TZvCommerzMT940Parser::ParseDetailsText(const UnicodeString& AText) {
  // The layout names no transaction code; the symbols' markers tell it.
  if (CzContains(AText, u"?21VS") || CzContains(AText, u"?22SS:") || CzContains(AText, u"?23KS:") || CzContains(AText, u" VK"))
    fTransType = httDomestic;
  else if (CzContains(AText, u"?27CHARGES"))
    fTransType = httCharge;
  else
    fTransType = httForeign;
  // fTransType is settled before this call so that it already holds while the base reads the
  // sub-fields. The fallback below needs the resulting fVarSymbol and so has to come after.
  TZvTextTypedMT940Parser::ParseDetailsText(AText);
  if (CzIsDigits(Trim(fVarSymbol))) return;
  const size_t vk = AText.find(u" VK");
  if (vk != UnicodeString::npos) {
    // The symbol is at most ten characters and ends at the first blank: " VK12345 abc" gives
    // "12345".
    const UnicodeString ten = CzMid(AText, vk + 3, 10);
    fVarSymbol = ten.substr(0, ten.find(u' '));
  }
}

void TZvCommerzMT940Parser::ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) {
  switch (ATransType) {
    case httDomestic:
      if (ACode == 21) fVarSymbol = CFxMt940::GetVarSymbolFromText(WithoutPrefix(AText, u"VS"));
      else if (ACode == 22) fSpecSymbol = WithoutPrefix(AText, u"SS");
      else if (ACode == 23) fConstSymbol = WithoutPrefix(AText, u"KS");
      break;
    case httForeign:
      if (ACode == 24 && AText != u"-") fVarSymbol = CFxMt940::GetVarSymbolFromText(AText);
      break;
    case httCharge:
    case httNone:
      break;
    default:
      ZRL_ASSERT(false);
  }
  // Runs for every type after the switch, so sub-field 24 of a foreign payment can supply both the
  // variable symbol and a piece of the description.
  if ((ACode >= 24 && ACode <= 27) || ACode == 29 || ACode == 32 || ACode == 33) {
    AddDescription(AText, u"-");
  } else if ((ACode == 28 && !fCredit) || (ACode == 31 && fCredit)) {
    // The counter-party's account: the payee's on a debit, the payer's on a credit.
    if (!ZRLString::IsBlank(AText)) fBankAccount = SlashAccountToDash(AText[0] == u'/' ? AText.substr(1) : AText);
  }
}

// --- Deutsche Bank ------------------------------------------------------------

void TZvDeutscheMT940Parser::ClearDetails() {
  TZvTextTypedMT940Parser::ClearDetails();
  fBankCode.clear();
}

void TZvDeutscheMT940Parser::ParseDetailsText(const UnicodeString& AText) {
  // One marker anywhere in the text is enough for domestic. Only these two types are set here,
  // which is why ParseSubField asserts on all others.
  fTransType = CzContains(AText, u"VS:") || CzContains(AText, u"KS:") || CzContains(AText, u"SS:") ? httDomestic
                                                                                            : httForeign;
  TZvTextTypedMT940Parser::ParseDetailsText(AText);
}

void TZvDeutscheMT940Parser::ReadField61Supplement(StringView ALine) {
  // Only supplements starting with "RE" or "PA" are followed by an amount line. The test must come
  // before NextLine, which moves the reader on and would otherwise use up a line belonging to
  // something else.
  if (ALine.compare(0, 2, u"RE") != 0 && ALine.compare(0, 2, u"PA") != 0) return;
  // The original amount follows on the line after the reference line.
  if (!NextLine()) return;
  ReadOriginalAmount(CurrentLine(), fCurrencyCode, fAmount);
}

void TZvDeutscheMT940Parser::ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) {
  // Bank code and account are read alike for both types. The code must arrive before the account
  // in 31, which is joined with it at once.
  if (ACode == 30) {
    fBankCode = AText;
    return;
  }
  if (ACode == 31) {
    SetAccountWithBankCode(AText, fBankCode);
    return;
  }
  switch (ATransType) {
    case httDomestic:
      if (ACode == 20) SymbolIfContains(fVarSymbol, AText, u"VS:");
      else if (ACode == 21) SymbolIfContains(fSpecSymbol, AText, u"SS:");
      else if (ACode == 22) SymbolIfContains(fConstSymbol, AText, u"KS:");
      else if (ACode >= 23 && ACode <= 29) AddDescription(AText);
      break;
    case httForeign:
      if (ACode >= 20 && ACode <= 29) AddDescription(AText);
      break;
    default:
      ZRL_ASSERT(false);
  }
}

// --- VÚB, Czech branch --------------------------------------------------------

void TZvVUBCZMT940Parser::ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) {
  // The sub-field number alone decides here, not the type. A symbol text without its marker sets
  // the field to empty, unlike SymbolIfContains, which would leave the old value.
  if (ACode == 20) fVarSymbol = CFxVUB::GetVarSymbol(AText);
  else if (ACode == 21) fConstSymbol = CFxVUB::GetConstSymbol(AText);
  else if (ACode == 22) fSpecSymbol = CFxVUB::GetSpecSymbol(AText);
  else if (ACode == 23) fBankAccount = AText;
  else if (ACode >= 26 && ACode <= 29) AddDescription(AText, UnicodeString());
}

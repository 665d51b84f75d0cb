/*
 * Turns the numbered sub-fields of a statement's transaction details into symbols, the other
 * party's account, amount, currency and description for four Slovak bank layouts. A parser first
 * settles the transaction type, and ParseSubField then reads a code by that type, so one code can
 * mean different things in two types. Codes a branch does not name are dropped without a word. Two
 * parsers also depend on state set earlier: one keeps the last transaction code and a list of
 * counts, the other a flag choosing between two layouts.
 */
#include "uMT940SlovakParsers.h"

#include <algorithm>

#include "uCoreFunc.h"
#include "uHBDSettings.h"
#include "uHBDServices.h"

namespace {
// A start at or past the end gives an empty text and never reaches substr, so bank texts shorter
// than the layout can still be cut at fixed positions.
UnicodeString SkMid(const UnicodeString& s, size_t pos, size_t len = UnicodeString::npos) {
  return pos < s.size() ? s.substr(pos, len) : UnicodeString();
}

bool SkContains(const UnicodeString& s, const UnicodeString& what) { return s.find(what) != UnicodeString::npos; }

const char16_t* const SCollectionName = u"inkaso";
const char16_t* const SUnsupportedCode = u"Transakce s kódem %s není ovladačem podporována.";
// Filled with a name and a count: three collections read "inkaso v počtu 3 krát".
const char16_t* const SUnsupportedCount = u"%s v počtu %s krát";
// The rows of such transactions are in the statement with what field 61
// gives (date, mark, amount, currency), only their details are not read:
// a notice that said they were not imported had the user book them twice.
const char16_t* const SUnsupportedTransactions =
    u"Z vybraného výpisu nebyly naimportovány podrobnosti všech transakcí. Bankovní výpis obsahuje transakce, "
    u"jejichž podrobnosti ovladač nepodporuje: jsou naimportovány jen s datem, částkou a měnou, bez protiúčtu, "
    u"symbolů a popisu. Jedná se o transakce typu: %s.";
}  // namespace

// --- Sberbank -------------------------------------------------------------------

TZvHBDTransactionType TZvSberBankSKMT940Parser::GetTransactionType(StringView AText) {
  // AText plays no part here: the type rests on fBankReference, which must be filled before this
  // is called. Case does not matter but the whole reference must match, so "i-ge-cc" is domestic
  // and "I-GE-CC1" is other.
  const UnicodeString ref = AnsiUpperCase(UnicodeString(fBankReference));
  if (ref == u"I-GE-CC" || ref == u"O-GE-CC") return httDomestic;
  if (ref == u"GE-FT") return httForeign;
  return httOther;
}

void TZvSberBankSKMT940Parser::ParseSubField(int ACode, const UnicodeString& AText,
                                             TZvHBDTransactionType ATransType) {
  // Codes 60 to 63 carry further description for foreign and other transactions; the domestic
  // branch hands every code on and does not use this.
  const bool extra = ACode >= 60 && ACode <= 63;
  switch (ATransType) {
    case httDomestic:
      ParseDomesticSubField(ACode, AText);
      break;
    case httForeign:
      // The amount sits in the last 16 characters: of a text of 20 the first four are skipped,
      // while one of 16 or fewer is read whole.
      if (ACode == 23) TryStrToAmount(AText.size() > 16 ? AText.substr(AText.size() - 16) : AText, fAmount);
      else if (ACode == 27 || ACode == 28 || extra) AddDescription(AText, u"-");
      else if (ACode == 31) fBankAccount = AText;
      break;
    case httOther:
      // Unlike the foreign branch, code 20 is description here and code 23 is not read as an
      // amount.
      if (ACode == 20 || ACode == 27 || ACode == 28 || extra) AddDescription(AText, u"-");
      else if (ACode == 31) fBankAccount = AText;
      break;
    // GetTransactionType answers only the three types above; a new one returned there needs its
    // own case here.
    default:
      ZRL_ASSERT(false);
  }
}


// --- Slovenská sporiteľňa ---------------------------------------------------------

TZvHBDTransactionType TZvSlSpMT940Parser::GetTransactionType(StringView AText) {
  const UnicodeString code = Trim(AText);
  // Kept because ParseSubField gets only the type, while its refusal has to quote the code itself.
  fTransactionCode = code;
  if (code == u"020") return httDomestic;
  if (code == u"030") return httForeign;
  if (code == u"021") return httCollection;
  return httOther;
}

// The slash parts the bank code from the digits; without one the result has no bank suffix. A
// prefix that is not all zeros keeps its leading zeros: "0900/0000191234567890" gives
// "000019-1234567890/0900".
UnicodeString TZvSlSpMT940Parser::SlSpAccount(const UnicodeString& AText) {
  UnicodeString bank, rest = AText;
  const size_t slash = AText.find(u'/');
  if (slash != UnicodeString::npos) {
    bank = AText.substr(0, slash);
    rest = AText.substr(slash + 1);
  }
  UnicodeString prefix = rest.substr(0, 6);
  if (prefix == u"000000") prefix.clear();
  // Goes through SkMid because the digits may end before the seventh character.
  const UnicodeString number = SkMid(rest, 6, 10);
  UnicodeString r = prefix.empty() ? number : prefix + u"-" + number;
  if (!bank.empty()) r += u"/" + bank;
  return r;
}

void TZvSlSpMT940Parser::ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) {
  switch (ATransType) {
    case httDomestic:
      if (ACode == 0 || (ACode >= 23 && ACode <= 26) || ACode == 29) {
        AddDescription(AText);
      } else if (ACode == 20) {
        // The symbol is taken only behind its mark, in either case: "ks:0308" gives "0308". A text
        // without the mark empties the symbol, so other content of this sub-field is not mistaken
        // for one. Code 21 works alike; code 22 is taken as it stands.
        fConstSymbol = AnsiUpperCase(AText).compare(0, 3, u"KS:") == 0 ? AText.substr(3) : UnicodeString();
      } else if (ACode == 21) {
        fVarSymbol = AnsiUpperCase(AText).compare(0, 3, u"VS:") == 0 ? AText.substr(3) : UnicodeString();
      } else if (ACode == 22) {
        fSpecSymbol = AText;
      } else if (ACode == 27) {
        fBankAccount = SlSpAccount(AText);
      }
      break;
    case httForeign:
      if (ACode == 0 || (ACode >= 23 && ACode <= 26)) AddDescription(AText);
      else if (ACode == 31) fBankAccount = AText;
      break;
    // Nothing is read, but the statement is not refused either: SubFieldsParsed counts the
    // transaction for the closing notice.
    case httCollection:
      break;
    default:
      // Transactions of other codes have no layout the driver knows: the
      // statement is refused rather than read without their details.
      throw Exception(Format(SUnsupportedCode, {HBDQuotedInput(fTransactionCode)}));
  }
}

// Counting here and not in ParseSubField keeps the number of sub-fields out of the count. The
// first collection adds an entry with count 1, later ones raise it.
void TZvSlSpMT940Parser::SubFieldsParsed(TZvHBDTransactionType ATransType) {
  if (ATransType != httCollection) return;
  const int name = static_cast<int>(httCollection);
  for (TUnsupported& u : fUnsupportedTransList)
    if (u.Name == name) {
      ++u.Count;
      return;
    }
  fUnsupportedTransList.push_back({name, SCollectionName, 1});
}

void TZvSlSpMT940Parser::FinishStatement(TZvHBDBankStatement& ABankStatement) {
  TZvBankSubFieldsMT940Parser::FinishStatement(ABankStatement);
  // No notice is given when every transaction had its details read.
  if (fUnsupportedTransList.empty()) return;
  UnicodeString pieces;
  for (const TUnsupported& u : fUnsupportedTransList)
    pieces = ZvIncString(pieces, Format(SUnsupportedCount, {u.Value, IntToStr(u.Count)}));
  Notify(Format(SUnsupportedTransactions, {pieces}));
}

// --- Tatra banka ------------------------------------------------------------------

void TZvTatraSKMT940Parser::ParseDetailsText(const UnicodeString& AText) {
  // The layout flag and the type must both be settled from the whole text before the base class
  // parses it, since ParseSubField branches on them. The first marker found wins: a text with both
  // "?60Z" and "?60K" is foreign.
  fIsMT940SEPA = HBDParamBool(*fParams, HBDKey::MT940SEPA, false);
  if (!fIsMT940SEPA) {
    if (SkContains(AText, u"?60Z")) fTransType = httForeign;
    else if (SkContains(AText, u"?60S")) fTransType = httCheque;
    else if (SkContains(AText, u"?60K")) fTransType = httCard;
    else fTransType = httOther;
  } else {
    if (SkContains(AText, u"?00FOREIGN")) fTransType = httForeign;
    else if (SkContains(AText, u"?00SEPA")) fTransType = httSEPA;
    else if (SkContains(AText, u"?00CARD")) fTransType = httCard;
    else fTransType = httNone;
  }
  TZvTextTypedMT940Parser::ParseDetailsText(AText);
}

void TZvTatraSKMT940Parser::ReadTatraAmount(const UnicodeString& AText) {
  // The bank writes fifteen digits; a run of digits of another length is
  // read the same way, its last two the cents, not as thirteen characters
  // with the cents counted twice ("12345" is 123.45, not 12345.45).
  if (!AText.empty() && std::all_of(AText.begin(), AText.end(), [](Char c) { return c >= u'0' && c <= u'9'; })) {
    // Padding to three digits leaves at least one before the comma: "5" becomes "005" and is read
    // as "0,05".
    const UnicodeString digits = AText.size() < 3 ? ZvPadL(AText, 3, u'0') : AText;
    TryStrToAmount(digits.substr(0, digits.size() - 2) + u"," + digits.substr(digits.size() - 2), fAmount);
    return;
  }
  // Reached by an empty text or one with a character other than a digit. "0000000000123.45" gives
  // its first thirteen characters and its last two, "0000000000123,45".
  TryStrToAmount(AText.substr(0, 13) + u"," + (AText.size() > 2 ? AText.substr(AText.size() - 2) : AText), fAmount);
}

void TZvTatraSKMT940Parser::ReadTatraCurrency(const UnicodeString& AText) {
  if (!AText.empty()) fCurrencyCode = AText;
}

void TZvTatraSKMT940Parser::AddDatePiece(const UnicodeString& AText) {
  // A card movement without its date has an empty sub-field: no piece of
  // two lone dots.
  if (AText.empty()) return;
  // The six characters are split in pairs, in the order given and without a date check: "311224"
  // becomes "31.12.24", and a short "3112" becomes "31.12.".
  AddDescription(SkMid(AText, 0, 2) + u"." + SkMid(AText, 2, 2) + u"." + SkMid(AText, 4, 2), UnicodeString());
}

// Code 23 shows why the type matters: it is the amount of a foreign payment, the date of a card
// movement, the currency of a cheque and description otherwise.
void TZvTatraSKMT940Parser::ParseClassic(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) {
  const UnicodeString none;
  switch (ATransType) {
    case httForeign:
      if (ACode == 23) ReadTatraAmount(AText);
      else if (ACode == 24) ReadTatraCurrency(AText);
      else if (ACode >= 27 && ACode <= 29) AddDescription(AText, none);
      break;
    case httOther:
      if (ACode == 21) fVarSymbol = WithoutPrefix(AText, u"VS");
      else if (ACode == 22) fSpecSymbol = WithoutPrefix(AText, u"SS");
      else if (ACode >= 23 && ACode <= 29) AddDescription(AText, none);
      else if (ACode == 61) fConstSymbol = WithoutPrefix(AText, u"KS");
      break;
    case httCard:
      if (ACode >= 20 && ACode <= 22) AddDescription(AText, none);
      else if (ACode == 23) AddDatePiece(AText);
      else if (ACode == 25) ReadTatraAmount(AText);
      else if (ACode == 26) ReadTatraCurrency(AText);
      break;
    case httCheque:
      if (ACode == 21 || ACode == 26 || ACode == 27) AddDescription(AText, none);
      else if (ACode == 22) ReadTatraAmount(AText);
      else if (ACode == 23) ReadTatraCurrency(AText);
      break;
    case httNone:
      break;
    default:
      ZRL_ASSERT(false);
  }
}

// No branch here touches amount or currency, so those set before stay. The symbols sit under other
// codes than in the classic layout: variable 20 instead of 21, specific 21 instead of 22, constant
// 22 instead of 61.
void TZvTatraSKMT940Parser::ParseSEPA(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) {
  const UnicodeString none;
  switch (ATransType) {
    case httForeign:
      if (ACode >= 24 && ACode <= 29) AddDescription(AText, none);
      break;
    case httCard:
      if (ACode == 20 || ACode == 21 || ACode == 32 || ACode == 33) AddDescription(AText, none);
      else if (ACode == 24) AddDatePiece(AText);
      break;
    case httSEPA:
      if (ACode == 20) fVarSymbol = WithoutPrefix(AText, u"VS");
      else if (ACode == 21) fSpecSymbol = WithoutPrefix(AText, u"SS");
      else if (ACode == 22) fConstSymbol = WithoutPrefix(AText, u"KS");
      else if (ACode >= 24 && ACode <= 29) AddDescription(AText, none);
      else if (ACode == 31) fBankAccount = AText;
      break;
    case httNone:
      break;
    // httOther and httCheque belong to the classic layout only and would end here.
    default:
      ZRL_ASSERT(false);
  }
}

void TZvTatraSKMT940Parser::ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) {
  // The flag is the one ParseDetailsText set for these same details, so type and layout agree.
  if (fIsMT940SEPA)
    ParseSEPA(ACode, AText, ATransType);
  else
    ParseClassic(ACode, AText, ATransType);
}

// --- VÚB ----------------------------------------------------------------------------

void TZvVUBSKMT940Parser::ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) {
  // The type is ignored, as this parser's GetTransactionType gives httNone for every transaction:
  // a code means the same throughout.
  if (ACode == 20) fVarSymbol = Trim(CFxVUB::GetVarSymbol(AText));
  else if (ACode == 21) fConstSymbol = Trim(CFxVUB::GetConstSymbol(AText));
  else if (ACode == 22) fSpecSymbol = Trim(CFxVUB::GetSpecSymbol(AText));
  else if (ACode == 31) fBankAccount = AText;
  else if (ACode == 32 || ACode == 33) AddDescription(AText, UnicodeString());
}

#include "uDynamicSQLConditionFullTextSQL.h"

#include "iDynamicSQLInternals.h"
#include "iZRLStrings.h"
#include "uDBFunc.h"
#include "uError.h"
#include "uSql.h"
#include "uWordParser.h"

namespace {

// The token classes; a token belongs to at most one, so the order in which
// a state tests them does not change the outcome.
enum TFullTextClass : uint8_t { fcBinOper, fcBlockIn, fcBlockOut, fcUnOper, fcUnModif, fcEmpty, fcNone };

TFullTextClass FullTextClassOf(const UnicodeString& AToken, const UnicodeString& AText) {
  if (AToken == u"AND" || AToken == u"OR") return fcBinOper;
  if (AToken == u"(") return fcBlockIn;
  if (AToken == u")") return fcBlockOut;
  if (AToken == u"NOT") return fcUnOper;
  if ((AToken == u"+" || AToken == u"-") && !AText.empty()) return fcUnModif;
  if (AToken.empty() || AToken == u" ") return fcEmpty;
  return fcNone;
}

constexpr TfaState kFullTextError = asEnd;  // asEnd is never entered: it marks "no transition"

// By current state and token class (fcBinOper .. fcEmpty).
constexpr TfaState kFullTextNext[10][6] = {
    /* asBegin */ {kFullTextError, asBlockIn, kFullTextError, asUnOper, asUnModif, asBegin},
    /* asEnd */ {kFullTextError, kFullTextError, kFullTextError, kFullTextError, kFullTextError, kFullTextError},
    /* asWord */ {asBinOper, kFullTextError, asBlockOut, kFullTextError, kFullTextError, asEmpty},
    /* asBlockIn */ {kFullTextError, asBlockIn, kFullTextError, asUnOper, asUnModif, asEmptyWaitingExpress},
    /* asBlockOut */ {asBinOper, kFullTextError, asBlockOut, kFullTextError, kFullTextError, asEmpty},
    /* asBinOper */ {kFullTextError, asBlockIn, kFullTextError, asUnOper, asUnModif, asEmptyWaitingExpress},
    /* asUnOper */ {kFullTextError, asBlockIn, kFullTextError, kFullTextError, kFullTextError, asEmptyWaitingExpress},
    /* asUnModif */ {kFullTextError, kFullTextError, kFullTextError, kFullTextError, kFullTextError, kFullTextError},
    /* asEmpty */ {asBinOper, asBlockIn, asBlockOut, asUnOper, asUnModif, asEmpty},
    /* asEmptyWaitingExpress */ {kFullTextError, asBlockIn, kFullTextError, asUnOper, asUnModif, asEmptyWaitingExpress},
};

}  // namespace

// ---------------------------------------------------------------------------

HRESULT TZvFullTextConditionOnWord::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvFullTextConditionOnWord::IID) {
    *obj = static_cast<IZvFullTextConditionOnWord*>(this);
    _AddRef();
    return S_OK;
  }
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

UnicodeString TZvFullTextConditionOnWord::Complete(const UnicodeString& AWord) {
  // A word is a value the user typed: wrapped as the condition builders'
  // values are, so that no later pass fills marks inside its literal.
  return ZRLString::SearchReplace(fTemplate, fReplaceMark,
                                  ZvDynSqlMarkPasted(ZvDBStringLiteralPrefix(true) + QuotedStr(AWord)), srAll);
}

HRESULT TZvFullTextConditionFinalSQL::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvFullTextConditionFinalSQL::IID) {
    *obj = static_cast<IZvFullTextConditionFinalSQL*>(this);
    _AddRef();
    return S_OK;
  }
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

IRef<IZvFullTextConditionOnWord> TZvFullTextConditionFinalSQL::GetOnWord() {
  if (!fOnWord) fOnWord = MakeObj<TZvFullTextConditionOnWord>();
  return fOnWord;
}

bool TZvFullTextConditionFinalSQL::Process(const UnicodeString& ATemplate, const UnicodeString& AFullTextCond,
                                           const UnicodeString& AEscape, const UnicodeString& APhrase,
                                           UnicodeString& AParsed, UnicodeString& AError, bool ADoUpper) {
  AParsed.clear();
  AError.clear();
  TFulltextAutomat automat;

  UnicodeString prefix, suffix, wordTemplate = ATemplate;
  const size_t first = ATemplate.find(SZvFullTextMark);
  const size_t markLen = std::char_traits<char16_t>::length(SZvFullTextMark);
  if (first != UnicodeString::npos) {
    const size_t second = ATemplate.find(SZvFullTextMark, first + markLen);
    if (second != UnicodeString::npos) {
      prefix = ATemplate.substr(0, first);
      wordTemplate = ATemplate.substr(first + markLen, second - first - markLen);
      suffix = ATemplate.substr(second + markLen);
    }
  }
  GetOnWord()->SetTemplate(wordTemplate);
  automat.SetOnWord(GetOnWord());

  TZvWordParser parser;
  static const struct {
    const char16_t* Word;
    bool WhiteBefore;
  } kDelimiters[] = {{u"AND", true}, {u"OR", true}, {u"NOT", true}, {u"(", false}, {u")", false}, {u"&&", true},
                     {u"||", true},  {u"|", true},  {u"-", true},   {u"+", true},  {u" ", false}};
  for (const auto& d : kDelimiters) parser.AddDelimWord(d.Word, d.WhiteBefore);
  if (!AEscape.empty()) parser.EscapeChar = AEscape[0];
  if (!APhrase.empty()) parser.PhraseChar = APhrase[0];

  UnicodeString cond = AFullTextCond;
  if (cond.size() > 1 && cond.front() == u'\'' && cond.back() == u'\'') cond = cond.substr(1, cond.size() - 2);
  if (cond.empty()) return true;
  try {
    parser.Parse(cond);
    for (; !parser.Eof(); parser.Next()) {
      UnicodeString text = parser.GetTokenText();
      if (ADoUpper) text = AnsiUpperCase(text);
      automat.Step(parser.GetToken(), text);
    }
    AParsed = prefix + automat.GetResult() + suffix;
    return true;
  } catch (const std::exception& e) {
    AError = ExceptionMessage(e);
    return false;
  }
}

// ---------------------------------------------------------------------------

void TFulltextAutomat::Step(const UnicodeString& AToken, const UnicodeString& ATokenText) {
  UnicodeString token = AToken;
  if (token == u"&&") token = u"AND";
  else if (token == u"||" || token == u"|") token = u"OR";
  fToken = token;
  fTokenText = ATokenText;

  const TFullTextClass cls = FullTextClassOf(token, ATokenText);
  TfaState next = cls == fcNone ? kFullTextError : kFullTextNext[fState][cls];
  if (next == kFullTextError) {
    if (AToken == u"+" || AToken == u"-")
      throw ZvError(ZvErrFullTextSyntax, SZvFullTextModifierNeedsWord, esSerious, {AToken});
    throw ZvError(ZvErrFullTextSyntax, SZvFullTextCannotFollow, esSerious, {AToken + ATokenText, fOriginal});
  }

  // A ")" with no "(" of its own open would close the SQL around the
  // expression, and a "(" later would balance the count again: the user's
  // words would leave the condition the author wrote them into.
  if (next == asBlockOut && fBlockLevel == 0) throw ZvError(ZvErrFullTextIncomplete, SZvFullTextIncomplete, esSerious);

  // Rewrites of the token by the state left and the state entered.
  auto enter = [&](TfaState ATo) {
    const TfaState from = fState;
    if (ATo == asUnModif) {
      const bool minus = fToken == u"-";
      if (from == asBegin || from == asEmptyWaitingExpress) fToken = minus ? u"NOT " : u"";
      else if (from == asBlockIn || from == asBinOper) fToken = minus ? u" NOT " : u"";
      else if (from == asEmpty) fToken = minus ? u"AND NOT " : u"AND ";
    } else if (from == asEmpty && from != ATo) {
      if (ATo == asWord) fToken = u"AND ";
      else if (ATo == asBlockIn || ATo == asUnOper) fToken = u"AND " + fToken;
    }
    if (ATo == asBlockIn) ++fBlockLevel;
    else if (ATo == asBlockOut) --fBlockLevel;
    fState = ATo;
  };
  enter(next);
  if (!ATokenText.empty()) {
    if (fState == asBlockOut)
      throw ZvError(ZvErrFullTextSyntax, SZvFullTextCannotFollow, esSerious, {AToken + ATokenText, fOriginal});
    enter(asWord);
  }

  // A word's SQL may end in a number or a name ("... AND A.X = 1"); the
  // AND of two words side by side, written right after it, would make one
  // token of both ("1AND"), which the database refuses or reads as another
  // name. After a literal or a parenthesis the two stay as they are.
  // Within a preparation the words' literals are wrapped in marks that
  // are taken out before the database sees the text: the character before
  // them is the one that counts.
  size_t last = fResult.size();
  while (last > 0 && (fResult[last - 1] == ZvDynSqlPastedBegin || fResult[last - 1] == ZvDynSqlPastedEnd)) --last;
  if (!fToken.empty() && last > 0 && ZvSqlIsWordChar(fResult[last - 1]) && ZvSqlIsWordChar(fToken.front()))
    fResult += u' ';
  fResult += fToken;
  fResult += fState == asWord && fOnWord ? fOnWord->Complete(ATokenText) : ATokenText;
  fOriginal += AToken + ATokenText;
}

UnicodeString TFulltextAutomat::GetResult() const {
  const bool complete =
      fBlockLevel == 0 && (fState == asEnd || fState == asWord || fState == asBlockOut || fState == asEmpty);
  if (!complete) throw ZvError(ZvErrFullTextIncomplete, SZvFullTextIncomplete, esSerious);
  return u" ( " + fResult + u" ) ";
}

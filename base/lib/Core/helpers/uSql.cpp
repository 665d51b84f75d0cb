#include "uSql.h"

#include <cstring>

#include "StringList.h"

// A quoted text is a run of plain characters and doubled quotes, each taken
// whole: nested repeats would try every split of an unterminated text, which
// grows exponentially with its length.
const TZvSqlRule ZvSqlRules[62] = {
    {zstComment, uR"(/\*(?:.|\n|\r)*?\*/)", "/"},
    {zstSelect, uR"(\bSELECT\b)", "s"},
    {zstInsert, uR"(\bINSERT\b)", "i"},
    {zstUpdate, uR"(\bUPDATE\b)", "u"},
    {zstDelete, uR"(\bDELETE\b)", "d"},
    {zstFrom, uR"(\bFROM\b)", "f"},
    {zstWhere, uR"(\bWHERE\b)", "w"},
    {zstOrderBy, uR"(\bORDER\s+BY\b)", "o"},
    {zstGroupBy, uR"(\bGROUP\s+BY\b)", "g"},
    {zstHaving, uR"(\bHAVING\b)", "h"},
    {zstUnionAll, uR"(\bUNION\s+ALL\b)", "u"},
    {zstUnion, uR"(\bUNION\b)", "u"},
    {zstAs, uR"(\bAS\b)", "a"},
    {zstJoin, uR"(\bJOIN\b)", "j"},
    {zstLeft, uR"(\bLEFT\b)", "l"},
    {zstFull, uR"(\bFULL\b)", "f"},
    {zstInner, uR"(\bINNER\b)", "i"},
    {zstOuter, uR"(\bOUTER\b)", "o"},
    {zstOn, uR"(\bON\b)", "o"},
    {zstCase, uR"(\bCASE\b)", "c"},
    {zstWhen, uR"(\bWHEN\b)", "w"},
    {zstThen, uR"(\bTHEN\b)", "t"},
    {zstElse, uR"(\bELSE\b)", "e"},
    {zstEnd, uR"(\bEND(?!\$)\b)", "e"},
    {zstNull, uR"(\bNULL\b)", "n"},
    {zstNot, uR"(\bNOT\b)", "n"},
    {zstAnd, uR"(\bAND\b)", "a"},
    {zstOr, uR"(\bOR\b)", "o"},
    {zstSetNoCountOn, uR"(\bSET\s+NOCOUNT\s+ON\b)", "s"},
    {zstSet, uR"(\bSET\b)", "s"},
    {zstLeftParen, uR"(\()", "("},
    {zstRightParen, uR"(\))", ")"},
    {zstDot, uR"(\.)", "."},
    {zstComma, uR"(,)", ","},
    {zstSemicolon, uR"(;)", ";"},
    {zstAsterisk, uR"(\*)", "*"},
    {zstSlash, uR"(/)", "/"},
    {zstPlus, uR"(\+)", "+"},
    {zstLineComment, uR"(\-\-[^\n]*(?:\n|$))", "-"},
    {zstMinus, uR"(-)", "-"},
    {zstConcat, uR"(\|\|)", "|"},
    {zstEqual, uR"(=)", "="},
    {zstNotEqual, uR"(<>|!=)", "<!"},
    {zstLessThan, uR"(<)", "<"},
    {zstGreaterThan, uR"(>)", ">"},
    {zstLeftSquareBracket, uR"(\[)", "["},
    {zstRightSquareBracket, uR"(\])", "]"},
    {zstParameter, uR"(\:(?:"(?:[^"]++|"")*"|[_a-z][_a-z0-9$]*))", ":"},
    {zstColon, uR"(\:)", ":"},
    {zstReplacement1, uR"(\{\$.+?\})", "{"},
    {zstReplacement2, uR"((?<!@)\{.+?\})", "{"},
    {zstReplacement3, uR"(%.+?%)", "%"},
    {zstSectionALL, uR"(#ALL)", "#"},
    {zstSectionIB, uR"(#IB)", "#"},
    {zstSectionORA, uR"(#ORA)", "#"},
    {zstSectionMS, uR"(#MS)", "#"},
    {zstLeftBrace, uR"(\{)", "{"},
    {zstRightBrace, uR"(\})", "}"},
    {zstWhiteSpace, uR"(\s*)", "\t\n\v\f\r "},
    {zstNumber, uR"(\d+(?:\.\d+)?)", "0123456789"},
    {zstString, uR"('(?:[^']++|'')*')", "'"},
    {zstIdent, uR"((?:"(?:[^"]++|"")*"|[_a-z@#][_a-z0-9$@#]*))", "\"_@#abcdefghijklmnopqrstuvwxyz"},
};

IRef<IZvSqlTokenizer> TZvSqlTokenizer::New(const UnicodeString& ASql) { return MakeObj<TZvSqlTokenizer>(ASql); }

void TZvSqlTokenizer::InitRules(const UnicodeString& AData) {
  TZvTokenizer<TZvSqlToken>::InitRules(AData);
  // One copy of the text for every rule of the stream.
  auto text = std::make_shared<const UnicodeString>(AData);
  const int wellFormed = TZvRegEx::IsWellFormed(AData) ? 1 : 0;
  for (const TZvSqlRule& r : ZvSqlRules)
    AddRule(MakeObj<TZvSqlRegExTokenizerRule>(text, r.Token, r.RegEx, nullptr, wellFormed));
  static const TZvTokenizerFirstCharRules firstChars = [] {
    TZvTokenizerFirstCharRules table;
    for (uint16_t i = 0; i < std::size(ZvSqlRules); ++i) {
      const char* start = ZvSqlRules[i].Start;
      for (int c = 0; c < 128; ++c) {
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (!start || (c != 0 && std::strchr(start, lower))) table[static_cast<size_t>(c)].push_back(i);
      }
    }
    return table;
  }();
  if (fStartSets) SetFirstCharRules(&firstChars);
}

UnicodeString ZvSqlTokenText(TZvSqlToken AToken, const UnicodeString& AValue) {
  UnicodeString v = Trim(AValue);
  if (AToken == zstIdent && v.size() >= 2 && v.front() == u'"' && v.back() == u'"') {
    UnicodeString r;
    r.reserve(v.size() - 2);
    for (size_t i = 1; i + 1 < v.size(); ++i) {
      r += v[i];
      if (v[i] == u'"' && i + 2 < v.size() && v[i + 1] == u'"') ++i;
    }
    return r;
  }
  return v;
}

namespace {
template <class S>
void SkipLeadingComments(S& ATokenizer) {
  while (!ATokenizer.Eof() && ATokenizer.GetCurrent()->GetToken() == zstComment) ATokenizer.Next();
}
}  // namespace

bool CFxSql::IsSelect(const UnicodeString& AQuery) {
  // A plain object: nothing takes a counted reference to it.
  TZvSqlTokenizer t(AQuery);
  SkipLeadingComments(t);
  return !t.Eof() && t.GetCurrent()->GetToken() == zstSelect;
}

namespace {
// The set operators the tokenizer reads as plain identifiers (MINUS is the
// Oracle spelling of EXCEPT); unquoted, they join a second query.
bool SqlIsSetOperatorWord(const UnicodeString& AValue) {
  const UnicodeString v = Trim(AValue);
  return AnsiSameText(v, u"INTERSECT") || AnsiSameText(v, u"EXCEPT") || AnsiSameText(v, u"MINUS");
}
}  // namespace

bool CFxSql::IsFragment(const UnicodeString& AText) {
  try {
    TZvSqlTokenizer t(AText);
    int depth = 0;
    int topSelects = 0;
    TZvSqlToken previous = zstWhiteSpace;
    for (; !t.Eof(); t.Next()) {
      const TZvSqlToken token = t.GetCurrent()->GetToken();
      switch (token) {
        case zstLeftParen: ++depth; break;
        case zstRightParen:
          if (--depth < 0) return false;
          break;
        case zstSemicolon:
        case zstComment:
        case zstLineComment: return false;
        // Outside parentheses a set operator or a second query would answer
        // another query's rows as the statement's own.
        case zstUnion:
        case zstUnionAll:
          if (depth == 0) return false;
          break;
        case zstSelect:
          if (depth == 0 && ++topSelects > 1) return false;
          break;
        case zstIdent:
          if (depth == 0 && SqlIsSetOperatorWord(t.GetCurrent()->GetValue())) return false;
          break;
        case zstAsterisk:
          if (previous == zstSlash) return false;
          break;
        case zstSlash:
          if (previous == zstAsterisk) return false;
          break;
        default: break;
      }
      previous = token;
    }
    return depth == 0;
  } catch (const std::exception&) {
    return false;
  }
}

void CFxSql::GetSelectFields(const UnicodeString& AQuery, TStrings* AFields) {
  ZRL_ASSERT(AFields);
  if (!IsSelect(AQuery)) throw EZvSqlError(SZvSqlNotSelect);
  IRef<IZvSqlTokenizer> t = TZvSqlTokenizer::New(AQuery);
  SkipLeadingComments(*t);
  int depth = 0;
  UnicodeString last;
  for (; !t->Eof(); t->Next()) {
    IRef<IZvSqlTokenizerToken> tok = t->GetCurrent();
    switch (tok->GetToken()) {
      case zstLeftParen:
        ++depth;
        break;
      case zstRightParen:
        --depth;
        break;
      case zstIdent:
        if (depth == 0) last = ZvSqlTokenText(zstIdent, tok->GetValue());
        break;
      case zstComma:
        if (depth == 0) {
          AFields->Add(last);
          last.clear();
        }
        break;
      case zstFrom:
        if (depth == 0) {
          AFields->Add(last);
          return;
        }
        break;
      default:
        break;
    }
  }
  throw EZvSqlError(SZvSqlUnexpectedEnd);
}

bool CFxSql::IsTableAliasUsed(const UnicodeString& AAlias, const UnicodeString& ASql) {
  // The alias is escaped: whatever it holds, it can only stand for itself.
  TZvRegEx re;
  re.SetOptions(PreOpt(preCaseLess));
  re.SetRegEx(u"\\b" + TZvRegEx::EscapeRegExChars(AAlias) + u"\\.");
  re.SetSubject(ASql);
  return re.Match();
}

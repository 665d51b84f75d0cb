/*
 * Splits SQL text into tokens by a table of regular expressions and answers simple questions about
 * a query from them. TZvSqlTokenizer turns the table into rules over one shared copy of the text;
 * IsSelect and GetSelectFields walk the resulting stream. IsTableAliasUsed does without tokens and
 * searches the raw text.
 */
#include "uSql.h"

#include "StringList.h"

// InitRules adds the rules in this order. Longer forms stand before their beginnings (UNION ALL
// before UNION, the line comment before minus, a parameter before the colon) and keywords before
// zstIdent, which would match them too; keep that when adding one. The bound must grow with the
// table.
const TZvSqlRule ZvSqlRules[62] = {
    {zstComment, uR"(/\*(?:.|\n|\r)*?\*/)"},
    {zstSelect, uR"(\bSELECT\b)"},
    {zstInsert, uR"(\bINSERT\b)"},
    {zstUpdate, uR"(\bUPDATE\b)"},
    {zstDelete, uR"(\bDELETE\b)"},
    {zstFrom, uR"(\bFROM\b)"},
    {zstWhere, uR"(\bWHERE\b)"},
    {zstOrderBy, uR"(\bORDER\s+BY\b)"},
    {zstGroupBy, uR"(\bGROUP\s+BY\b)"},
    {zstHaving, uR"(\bHAVING\b)"},
    {zstUnionAll, uR"(\bUNION\s+ALL\b)"},
    {zstUnion, uR"(\bUNION\b)"},
    {zstAs, uR"(\bAS\b)"},
    {zstJoin, uR"(\bJOIN\b)"},
    {zstLeft, uR"(\bLEFT\b)"},
    {zstFull, uR"(\bFULL\b)"},
    {zstInner, uR"(\bINNER\b)"},
    {zstOuter, uR"(\bOUTER\b)"},
    {zstOn, uR"(\bON\b)"},
    {zstCase, uR"(\bCASE\b)"},
    {zstWhen, uR"(\bWHEN\b)"},
    {zstThen, uR"(\bTHEN\b)"},
    {zstElse, uR"(\bELSE\b)"},
    {zstEnd, uR"(\bEND(?!\$)\b)"},
    {zstNull, uR"(\bNULL\b)"},
    {zstNot, uR"(\bNOT\b)"},
    {zstAnd, uR"(\bAND\b)"},
    {zstOr, uR"(\bOR\b)"},
    {zstSetNoCountOn, uR"(\bSET\s+NOCOUNT\s+ON\b)"},
    {zstSet, uR"(\bSET\b)"},
    {zstLeftParen, uR"(\()"},
    {zstRightParen, uR"(\))"},
    {zstDot, uR"(\.)"},
    {zstComma, uR"(,)"},
    {zstSemicolon, uR"(;)"},
    {zstAsterisk, uR"(\*)"},
    {zstSlash, uR"(/)"},
    {zstPlus, uR"(\+)"},
    {zstLineComment, uR"(\-\-[^\n]*(?:\n|$))"},
    {zstMinus, uR"(-)"},
    {zstConcat, uR"(\|\|)"},
    {zstEqual, uR"(=)"},
    {zstNotEqual, uR"(<>|!=)"},
    {zstLessThan, uR"(<)"},
    {zstGreaterThan, uR"(>)"},
    {zstLeftSquareBracket, uR"(\[)"},
    {zstRightSquareBracket, uR"(\])"},
    {zstParameter, uR"(\:(?:"(?:[^"]*(?:"")?[^"]*)*"|[_a-z][_a-z0-9$]*))"},
    {zstColon, uR"(\:)"},
    {zstReplacement1, uR"(\{\$.+?\})"},
    {zstReplacement2, uR"((?<!@)\{.+?\})"},
    {zstReplacement3, uR"(%.+?%)"},
    {zstSectionALL, uR"(#ALL)"},
    {zstSectionIB, uR"(#IB)"},
    {zstSectionORA, uR"(#ORA)"},
    {zstSectionMS, uR"(#MS)"},
    {zstLeftBrace, uR"(\{)"},
    {zstRightBrace, uR"(\})"},
    {zstWhiteSpace, uR"(\s*)"},
    {zstNumber, uR"(\d+(?:\.\d+)?)"},
    {zstString, uR"('(?:[^']*(?:'')?[^']*)*')"},
    {zstIdent, uR"((?:"(?:[^"]*(?:"")?[^"]*)*"|[_a-z@#][_a-z0-9$@#]*))"},
};

IRef<IZvSqlTokenizer> TZvSqlTokenizer::New(const UnicodeString& ASql) { return MakeObj<TZvSqlTokenizer>(ASql); }

void TZvSqlTokenizer::InitRules(const UnicodeString& AData) {
  TZvTokenizer<TZvSqlToken>::InitRules(AData);
  // One copy of the text for every rule of the stream.
  auto text = std::make_shared<const UnicodeString>(AData);
  for (const TZvSqlRule& r : ZvSqlRules) AddRule(MakeObj<TZvSqlRegExTokenizerRule>(text, r.Token, r.RegEx));
}

UnicodeString ZvSqlTokenText(TZvSqlToken AToken, const UnicodeString& AValue) {
  UnicodeString v = Trim(AValue);
  // Only quoted identifiers are unwrapped; other tokens, string literals included, are just
  // trimmed.
  if (AToken == zstIdent && v.size() >= 2 && v.front() == u'"' && v.back() == u'"') {
    UnicodeString r;
    r.reserve(v.size() - 2);
    for (size_t i = 1; i + 1 < v.size(); ++i) {
      r += v[i];
      // A doubled quote stands for one: "a""b" gives a"b. The bound i + 2 keeps the closing quote
      // from being taken as the second of a pair.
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
  // Eof is tested first, so an empty query gives false without asking for a current token.
  return !t.Eof() && t.GetCurrent()->GetToken() == zstSelect;
}

// The name of a field is the last identifier outside parentheses before a comma or FROM: SELECT
// A.ID, SUM(B) AS TOTAL FROM T gives "ID" and "TOTAL". A field without such an identifier, like *,
// adds an empty string.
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
        // The depth hides commas, names and FROM inside function calls and subqueries.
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
          // Cleared so that a following field without an identifier does not inherit this name.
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
  // Reached when no FROM stands outside parentheses. Names found by then have already been added
  // to AFields.
  throw EZvSqlError(SZvSqlUnexpectedEnd);
}

bool CFxSql::IsTableAliasUsed(const UnicodeString& AAlias, const UnicodeString& ASql) {
  // The alias is escaped: whatever it holds, it can only stand for itself.
  TZvRegEx re;
  re.SetOptions(PreOpt(preCaseLess));
  // The word boundary keeps alias T from matching in AT.ID, while t.ID counts because case is
  // ignored. The dot must follow the alias directly, and text inside literals or comments is
  // searched as well.
  re.SetRegEx(u"\\b" + TZvRegEx::EscapeRegExChars(AAlias) + u"\\.");
  re.SetSubject(ASql);
  return re.Match();
}

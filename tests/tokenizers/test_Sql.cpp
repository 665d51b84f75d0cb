// The SQL tokenizer and the SQL text helpers.
#include <gtest/gtest.h>

#include "StringList.h"
#include "TestSupport.h"
#include "uSql.h"

namespace {

std::vector<std::pair<TZvSqlToken, std::string>> Tokens(const UnicodeString& ASql) {
  std::vector<std::pair<TZvSqlToken, std::string>> r;
  for (IRef<IZvSqlTokenizer> t = TZvSqlTokenizer::New(ASql); !t->Eof(); t->Next())
    r.emplace_back(t->GetCurrent()->GetToken(), S8(t->GetCurrent()->GetValue()));
  return r;
}

using TToks = std::vector<std::pair<TZvSqlToken, std::string>>;

TEST(SqlTokenizer, KindsOfTheRuleTable) {
  struct TCase {
    const char16_t* sql;
    TToks expected;
  } cases[] = {
      {u"select Select SELECT", {{zstSelect, "select"}, {zstWhiteSpace, " "}, {zstSelect, "Select"},
                                 {zstWhiteSpace, " "}, {zstSelect, "SELECT"}}},
      {u"SELECTED END$TEMP", {{zstIdent, "SELECTED"}, {zstWhiteSpace, " "}, {zstIdent, "END$TEMP"}}},
      {u"1SELECT", {{zstNumber, "1"}, {zstIdent, "SELECT"}}},
      {u"ORDER\r\n BY", {{zstOrderBy, "ORDER\r\n BY"}}},
      {u"union  all set nocount on", {{zstUnionAll, "union  all"}, {zstWhiteSpace, " "},
                                      {zstSetNoCountOn, "set nocount on"}}},
      {u":p :1", {{zstParameter, ":p"}, {zstWhiteSpace, " "}, {zstColon, ":"}, {zstNumber, "1"}}},
      {u":\"a\"\"b\"", {{zstParameter, ":\"a\"\"b\""}}},
      {u"<= <> != ||", {{zstLessThan, "<"}, {zstEqual, "="}, {zstWhiteSpace, " "}, {zstNotEqual, "<>"},
                        {zstWhiteSpace, " "}, {zstNotEqual, "!="}, {zstWhiteSpace, " "}, {zstConcat, "||"}}},
      {u"@{x} {x}", {{zstIdent, "@"}, {zstLeftBrace, "{"}, {zstIdent, "x"}, {zstRightBrace, "}"},
                     {zstWhiteSpace, " "}, {zstReplacement2, "{x}"}}},
      {u"{$a}b}", {{zstReplacement1, "{$a}"}, {zstIdent, "b"}, {zstRightBrace, "}"}}},
      {u"--x\n-1", {{zstLineComment, "--x\n"}, {zstMinus, "-"}, {zstNumber, "1"}}},
      {u"--end", {{zstLineComment, "--end"}}},
      {u"/* a\r\n*/*/", {{zstComment, "/* a\r\n*/"}, {zstAsterisk, "*"}, {zstSlash, "/"}}},
      {u"%x% #ALL #IB #ORA #MS", {{zstReplacement3, "%x%"}, {zstWhiteSpace, " "}, {zstSectionALL, "#ALL"},
                                  {zstWhiteSpace, " "}, {zstSectionIB, "#IB"}, {zstWhiteSpace, " "},
                                  {zstSectionORA, "#ORA"}, {zstWhiteSpace, " "}, {zstSectionMS, "#MS"}}},
      {u"'it''s' 1.5 [a];", {{zstString, "'it''s'"}, {zstWhiteSpace, " "}, {zstNumber, "1.5"},
                             {zstWhiteSpace, " "}, {zstLeftSquareBracket, "["}, {zstIdent, "a"},
                             {zstRightSquareBracket, "]"}, {zstSemicolon, ";"}}},
      {u"begin end", {{zstIdent, "begin"}, {zstWhiteSpace, " "}, {zstEnd, "end"}}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Tokens(c.sql), c.expected) << S8(c.sql);
}

TEST(SqlTokenizer, KeywordKindsInTheirOrder) {
  // Every keyword row gives its own kind: the order of the enumeration is
  // part of the contract.
  const char16_t* words[] = {u"SELECT", u"INSERT", u"UPDATE", u"DELETE", u"FROM",  u"WHERE", u"ORDER BY",
                             u"GROUP BY", u"HAVING", u"UNION ALL", u"UNION", u"AS",  u"JOIN",  u"LEFT",
                             u"FULL",   u"INNER",  u"OUTER",  u"ON",     u"CASE",  u"WHEN",  u"THEN",
                             u"ELSE",   u"END",    u"NULL",   u"NOT",    u"AND",   u"OR",    u"SET"};
  for (int k = zstSelect; k <= zstSet; ++k) {
    auto toks = Tokens(words[k - 1]);
    ASSERT_EQ(toks.size(), 1u);
    EXPECT_EQ(toks[0].first, k) << S8(words[k - 1]);
  }
  EXPECT_EQ(ZvSqlTokenCount, 63);
}

TEST(SqlTokenizer, StartSetsOnlySaveWork) {
  // Characters above ASCII are always tried: the Kelvin sign is a letter K
  // to a case-insensitive match, a no-break space is white space.
  for (const char16_t* s : {u"select \u212Aey\u00A0from t\u3000where x=:p", u"SELECT\u2028a", u"\u017Fet"}) {
    std::vector<std::pair<TZvSqlToken, std::string>> plain;
    for (IRef<IZvSqlTokenizer> t(MakeObj<TZvSqlTokenizer>(s, false)); !t->Eof(); t->Next())
      plain.emplace_back(t->GetCurrent()->GetToken(), S8(t->GetCurrent()->GetValue()));
    EXPECT_EQ(Tokens(s), plain) << S8(s);
  }
  EXPECT_EQ(Tokens(u"\u017Fet").front().first, zstSet);
}

TEST(SqlTokenizer, UnknownCharacterRaises) {
  for (const char16_t* s : {u"?", u"a | b", u"čas"}) EXPECT_THROW(Tokens(s), ENotMatched) << S8(s);
  // A stray surrogate is no character of any token, on either road: the
  // text is refused there, not read on past it.
  const UnicodeString stray = UnicodeString(u"a") + static_cast<Char>(0xDC61) + u" b";
  EXPECT_THROW(Tokens(stray), ENotMatched);
  EXPECT_THROW(
      for (IRef<IZvSqlTokenizer> t(MakeObj<TZvSqlTokenizer>(stray, false)); !t->Eof(); t->Next()), ENotMatched);
}

TEST(SqlTokenizer, UnknownCharacterShowsWholeCharactersAroundIt) {
  // Fifteen units each side of the stop would cut a pair at both ends.
  const UnicodeString pairs = u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600";
  const UnicodeString sql = u"'\U0001F600" + pairs + u"' ?x" + pairs;
  try {
    Tokens(sql);
    FAIL() << "no error";
  } catch (const ENotMatched& e) {
    EXPECT_EQ(e.Message(), u"Data nebyla rozpoznána žádným pravidlem. Část dat: " + pairs.substr(0, 12) + u"' ^^^?x" +
                               pairs.substr(0, 12));
  }
}

TEST(SqlTokenizer, UnterminatedQuotesFailInLinearTime) {
  // Long enough that trying every split of the quoted text would never end.
  const UnicodeString body(20000, u'a');
  for (const UnicodeString& s : {u"\"" + body, u"'" + body, u"x = :\"" + body, u"\"a\"\"" + body})
    EXPECT_THROW(Tokens(s), ENotMatched);
  // A doubled quote inside still belongs to the text, a closed text ends at its quote.
  EXPECT_EQ(Tokens(u"\"a\"\"b\" 'c''d'"),
            (TToks{{zstIdent, "\"a\"\"b\""}, {zstWhiteSpace, " "}, {zstString, "'c''d'"}}));
  EXPECT_EQ(Tokens(u"\"a\"\" x\""), (TToks{{zstIdent, "\"a\"\" x\""}}));
}

TEST(CFxSql, IsSelect) {
  EXPECT_TRUE(CFxSql::IsSelect(u"/* x */SELECT 1"));
  EXPECT_TRUE(CFxSql::IsSelect(u"/* x *//* y */select 1"));
  for (const char16_t* s : {u"", u" SELECT 1", u"--c\nSELECT 1", u"/* only */", u"/* a */ SELECT", u"(select 1)"})
    EXPECT_FALSE(CFxSql::IsSelect(s)) << S8(s);
}

TEST(CFxSql, GetSelectFields) {
  struct TCase {
    const char16_t* sql;
    std::vector<std::string> fields;
  } cases[] = {
      {u"SELECT a, b FROM t", {"a", "b"}},
      {u"SELECT t.a AS x, COUNT(*) FROM t", {"x", "COUNT"}},
      {u"SELECT a, (SELECT MAX(b) FROM u) c FROM t", {"a", "c"}},
      {u"SELECT * FROM t", {""}},
      {u"/*c*/SELECT \"my \"\"f\"\"\" FROM t", {"my \"f\""}},
  };
  for (const TCase& c : cases) {
    TStringList l;
    CFxSql::GetSelectFields(c.sql, &l);
    std::vector<std::string> got;
    for (int i = 0; i < l.Count(); ++i) got.push_back(S8(l.Strings(i)));
    EXPECT_EQ(got, c.fields) << S8(c.sql);
  }
}

TEST(CFxSql, GetSelectFieldsErrors) {
  TStringList l;
  l.Add(u"kept");
  EXPECT_RAISES(CFxSql::GetSelectFields(u" SELECT a FROM t", &l), EZvSqlError, u"SQL dotaz není typu SELECT");
  EXPECT_EQ(l.Count(), 1);
  EXPECT_RAISES(CFxSql::GetSelectFields(u"SELECT a, b", &l), EZvSqlError, u"Neočekávaný konec dotazu");
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(S8(l.Strings(1)), "a");
  EXPECT_THROW(CFxSql::GetSelectFields(u"SELECT a FROM t", nullptr), EAssertionFailed);
}

TEST(CFxSql, IsTableAliasUsed) {
  EXPECT_TRUE(CFxSql::IsTableAliasUsed(u"T1", u"x.id = t1.id"));
  EXPECT_FALSE(CFxSql::IsTableAliasUsed(u"T1", u"x.id = xt1.id"));
  EXPECT_TRUE(CFxSql::IsTableAliasUsed(u"T1", u"where name = 't1.x'"));
  // The alias stands for itself, never for a pattern.
  EXPECT_TRUE(CFxSql::IsTableAliasUsed(u"a.b", u"x = a.b.c"));
  EXPECT_FALSE(CFxSql::IsTableAliasUsed(u"a.b", u"x = axb.c"));
  EXPECT_FALSE(CFxSql::IsTableAliasUsed(u"(", u"x = (.c"));
}

}  // namespace

namespace {
// The kinds of a text as the databases read it, one letter a token:
// s space, c comment, w word, n name, l literal, 9 number, ( ) , . ;, o
// operator, ! a span that cannot be placed.
std::string LexKinds(const UnicodeString& ASql) {
  std::string r;
  TZvSqlLexer lex(ASql);
  for (TZvSqlLexToken t; lex.Next(t);) r += "scwnl9(),.;o!"[static_cast<int>(t.Kind)];
  return r;
}
}  // namespace

TEST(SqlLexer, ReadsAsTheDatabasesDo) {
  struct TCase {
    const char16_t* sql;
    const char* kinds;
  } cases[] = {
      {u"a%b", "wow"},                         // modulo, never a mark
      {u"[a b]", "n"},                         // to SQLite and MSSQL one name ...
      {u"[x'] ; delete --']", "!"},            // ... but Firebird reads a literal from the quote on
      {u"[Cena s DPH].[a]]b]", "n.n"},
      {u"\"a\"\"b\" 'it''s' N'x' X'0F'", "nslslsl"},
      {u"q'x'x'", "!"},                        // Firebird: one literal; SQLite: three tokens
      {u"q'(a)' Q'<b>' nq'!c!' q 'x'", "lslslswsl"},
      {u"1.5e-3 0x1F .5", "9s9s9"},
      {u"1UNION", "!"},
      {u"-- a\r\n-1", "co9"},
      {u"-- a\rb\n", "!"},                    // a lone carriage return ends it to some readers only
      {u"/* a */ /* /* */ */", "cs!"},          // MSSQL nests block comments
      {u"/* open", "!"},
      {u"'open", "!"},
      {u"{x}", "!"},
      {u"\u010Cas_1 @p #t $1 :p ?", "wswswswsowso"},
      {u"a\u00A0b", "w!"},                      // a no-break space: a name to SQLite, a separator to MSSQL
      {u"select `a`", "ws!"},
      {u"a\u037E", "w!"},
  };
  for (const TCase& c : cases) EXPECT_EQ(LexKinds(c.sql), c.kinds) << S8(c.sql);
  // Names come without their quotes; a Bad span ends the text.
  TZvSqlLexer lex(u"[a b] \"x\"\"y\"");
  TZvSqlLexToken t;
  ASSERT_TRUE(lex.Next(t));
  EXPECT_EQ(S8(lex.Text(t)), "a b");
  lex.Next(t);
  ASSERT_TRUE(lex.Next(t));
  EXPECT_EQ(S8(lex.Text(t)), "x\"y");
  EXPECT_EQ(S8(*ZvSqlWithoutComments(u"a -- x\nb /* y */'--'")), "a  b  '--'");
  EXPECT_FALSE(ZvSqlWithoutComments(u"a /* y"));
}

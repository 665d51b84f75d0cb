// Full-text conditions: the expression grammar, its SQL and its errors.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "iDBTypes.h"
#include "uDBFunc.h"
#include "uDynamicSQLConditionFullTextSQL.h"

namespace {

struct TFullTextOutcome {
  bool Ok;
  std::string Text;  // the SQL, or the error's message
};

TFullTextOutcome FullText(const UnicodeString& ACond, const UnicodeString& ATemplate = u"A.Name LIKE {:VALUE}",
                          const UnicodeString& AEscape = u"", bool AUpper = false) {
  IRef<IZvFullTextConditionFinalSQL> p = MakeObj<TZvFullTextConditionFinalSQL>();
  IRef<IZvFullTextConditionOnWord> w = MakeObj<TZvFullTextConditionOnWord>();
  // The mark in the template that gives way to the word as a quoted literal; the whole template is
  // repeated for each word.
  w->SetReplaceMark(u"{:VALUE}");
  p->SetOnWord(w);
  // Filled in advance so that a result Process leaves unset shows up: an empty condition must
  // answer an empty text and not "stale".
  UnicodeString parsed = u"stale", error = u"stale";
  const bool ok = p->Process(ATemplate, ACond, AEscape, u"\"", parsed, error, AUpper);
  return {ok, S8(ok ? parsed : error)};
}

TEST(DynSqlFullText, ExpressionsBecomeSQL) {
  ZvSetActualDatabaseTypeForTesting(dbFirebird);
  // The SQL is compared to the last space: two words side by side are joined as 'abc'AND, a
  // written operator keeps a space on both sides. Operators count only in capitals, so "a and b"
  // is three words. A minus sign turns into NOT, and a quoted phrase stays one word. A condition
  // without any words succeeds with an empty SQL.
  struct {
    const char16_t* Cond;
    const char* Sql;
  } cases[] = {
      {u"abc", " ( A.Name LIKE 'abc' ) "},
      {u"abc def", " ( A.Name LIKE 'abc'AND A.Name LIKE 'def' ) "},
      {u"abc OR def", " ( A.Name LIKE 'abc' OR A.Name LIKE 'def' ) "},
      {u"-abc", " ( NOT A.Name LIKE 'abc' ) "},
      {u"+abc", " ( A.Name LIKE 'abc' ) "},
      {u"abc -def", " ( A.Name LIKE 'abc' AND NOT A.Name LIKE 'def' ) "},
      {u"abc +def", " ( A.Name LIKE 'abc' AND A.Name LIKE 'def' ) "},
      {u"abc AND -def", " ( A.Name LIKE 'abc' AND NOT A.Name LIKE 'def' ) "},
      {u"(abc OR def) ghi", " ( (A.Name LIKE 'abc' OR A.Name LIKE 'def')AND A.Name LIKE 'ghi' ) "},
      {u"abc (def)", " ( A.Name LIKE 'abc' AND (A.Name LIKE 'def') ) "},
      {u"NOT abc", " ( NOT A.Name LIKE 'abc' ) "},
      {u"a and b", " ( A.Name LIKE 'a'AND A.Name LIKE 'and'AND A.Name LIKE 'b' ) "},
      {u"\"abc def\"", " ( A.Name LIKE 'abc def' ) "},
      {u"O'Brien", " ( A.Name LIKE 'O''Brien' ) "},
      {u"''", ""},
      {u"", ""},
  };
  for (const auto& c : cases) {
    const TFullTextOutcome r = FullText(c.Cond);
    EXPECT_TRUE(r.Ok) << S8(c.Cond) << ": " << r.Text;
    EXPECT_EQ(r.Text, c.Sql) << S8(c.Cond);
  }
  EXPECT_EQ(FullText(u"a && b || c").Text, FullText(u"a AND b OR c").Text);
  EXPECT_EQ(FullText(u"a | c").Text, FullText(u"a OR c").Text);
  // With two marks only the part between them is the template for a word; the text around it is
  // kept once and the marks disappear.
  EXPECT_EQ(FullText(u"abc", u"X AND /*FULLTEXT*/A.Name LIKE {:VALUE}/*FULLTEXT*/ AND Y").Text,
            "X AND  ( A.Name LIKE 'abc' )  AND Y");
  // One mark alone is no split.
  EXPECT_EQ(FullText(u"abc", u"/*FULLTEXT*/A.Name LIKE {:value}").Text, " ( /*FULLTEXT*/A.Name LIKE 'abc' ) ");
  // Upper case applies to the searched words alone; the column name in the template keeps its
  // spelling.
  EXPECT_EQ(FullText(u"abc def", u"A.Name LIKE {:VALUE}", u"", true).Text,
            " ( A.Name LIKE 'ABC'AND A.Name LIKE 'DEF' ) ");
  // An escaped operator is a word.
  EXPECT_EQ(FullText(u"a \\OR b", u"A.Name LIKE {:VALUE}", u"\\").Text,
            " ( A.Name LIKE 'a'AND A.Name LIKE 'OR'AND A.Name LIKE 'b' ) ");
}

TEST(DynSqlFullText, NationalLiteralsOnServersThatNeedThem) {
  ZvSetActualDatabaseTypeForTesting(dbMSSQL);
  EXPECT_EQ(FullText(u"abc def").Text, " ( A.Name LIKE N'abc'AND A.Name LIKE N'def' ) ");
  // The database type is a setting outside the test, so it goes back to Firebird, whose literals
  // have no N prefix.
  ZvSetActualDatabaseTypeForTesting(dbFirebird);
}

TEST(DynSqlFullText, BadExpressionsAnswerTheirErrors) {
  ZvSetActualDatabaseTypeForTesting(dbFirebird);
  const std::string incomplete = "Výraz je neúplný nebo nesouhlasí počet závorek";
  // The messages quote the offending piece together with its bracket, and then all that was
  // accepted before it. For "abc OR OR def" that is "abc OR " with its trailing space, and for a
  // leading AND it is empty. An unfinished expression, a missing bracket and an open quote share
  // one text.
  struct {
    const char16_t* Cond;
    std::string Error;
  } cases[] = {
      {u"abc AND", incomplete},
      {u"(abc", incomplete},
      {u"abc)", incomplete},
      // Counted right at the end, but its ")" closes what it never opened.
      {u"abc) OR (def", incomplete},
      {u"\"abc", incomplete},
      {u"+ abc", "Chyba ve výrazu, za + musí následovat slovo bez mezer."},
      {u"abc - def", "Chyba ve výrazu, za - musí následovat slovo bez mezer."},
      {u"abc(def", "Chyba ve výrazu, (def nemůže následovat za abc."},
      {u"(abc)def", "Chyba ve výrazu, )def nemůže následovat za (abc."},
      {u"abc OR OR def", "Chyba ve výrazu, OR nemůže následovat za abc OR ."},
      {u"AND abc", "Chyba ve výrazu, AND nemůže následovat za ."},
  };
  for (const auto& c : cases) {
    const TFullTextOutcome r = FullText(c.Cond);
    EXPECT_FALSE(r.Ok) << S8(c.Cond);
    EXPECT_EQ(r.Text, c.Error) << S8(c.Cond);
  }
}

TEST(DynSqlFullText, AutomatonErrorCodes) {
  TFulltextAutomat a;
  EXPECT_EQ(a.State(), asBegin);
  // Process answers False with a message, but the automaton itself raises ZvError. A result
  // without any step gives 2917, and an operator where a word must come first gives 2918.
  // ADD_FAILURE is reached only if nothing was raised.
  try {
    a.GetResult();
    ADD_FAILURE();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 2917);
  }
  try {
    a.Step(u"AND", u"");
    ADD_FAILURE();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 2918);
  }
}

}  // namespace

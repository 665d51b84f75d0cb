// The SQL fragment of a condition link: case marks, national literals, the
// with-null fragment, documents restricted by rows, the active user, a
// user's own SQL and the final values.
#include "LinkRig.h"

using LinkSql = LinkRig;

// The SQL and the value stay the same in each case. Definition parameters, the user's choice, the
// database and the condition's ID vary, and they decide about UPPER, COLLATE and the N prefix.
TEST_F(LinkSql, CaseMarksCollationAndNationalLiterals) {
  struct Case {
    std::vector<UnicodeString> Params;
    // No choice differs from 0: with IgnoreCase=True, 0 adds the case-sensitive collation, while
    // -1 leaves the column as it is.
    int IgnoreCase;  // the user's choice in the bag; -1 none
    TZvDatabaseType Db;
    // The ID matters for national literals: on dbMSSQL the condition C1 gets N'x', but Firm_ID
    // keeps the plain 'x'.
    const char16_t* ID;
    const char* Expected;
  } cases[] = {
      {{u"IgnoreCase=True"}, 1, dbFirebird, u"C1", "A.Name = 'x'"},
      {{u"IgnoreCase=True"}, 0, dbFirebird, u"C1", "A.Name COLLATE UNICODE_LOCALE_CS = 'x'"},
      {{u"IgnoreCase=True"}, -1, dbFirebird, u"C1", "A.Name = 'x'"},
      {{u"IgnoreCase=True", u"IsMemo=1"}, 1, dbFirebird, u"C1", "UPPER(A.Name) = UPPER('x')"},
      {{u"IgnoreCase=True", u"IsMemo=1"}, 0, dbFirebird, u"C1", "A.Name = 'x'"},
      {{u"IsMemo=1"}, -1, dbFirebird, u"C1", "UPPER(A.Name) = UPPER('x')"},
      {{}, -1, dbFirebird, u"C1", "A.Name = 'x'"},
      {{u"DoUpper=1"}, -1, dbFirebird, u"C1", "A.Name = UPPER('x')"},
      {{}, -1, dbMSSQL, u"C1", "A.Name = N'x'"},
      {{}, -1, dbMSSQL, u"Firm_ID", "A.Name = 'x'"},
      {{}, -1, dbOracle, u"C1", "A.Name = N'x'"},
  };
  for (const Case& c : cases) {
    // The database type is set outside the link and outlives the loop. The last case leaves
    // dbOracle behind, so Firebird is put back afterwards.
    ZvSetActualDatabaseTypeForTesting(c.Db);
    IRef<IZvConditionLink> l = Single(u"<<A.Name>> = {:VALUE}", u"'x'", c.Params, c.ID);
    if (c.IgnoreCase >= 0) BagBoolean(l, u"{IGNORECASE}", c.IgnoreCase == 1);
    EXPECT_EQ(S8(l->GetFinalSQL()), c.Expected) << (c.Params.empty() ? "" : S8(c.Params[0])) << " " << c.IgnoreCase;
  }
  ZvSetActualDatabaseTypeForTesting(dbFirebird);
  // The second mark is never closed, so it runs to the end of the text and B is still wrapped.
  EXPECT_EQ(S8(TZvConditionLink::ApplyCaseMarks(u"<<A>> = <<B", true, true, false)), "UPPER(A) = UPPER(B)");
}

// A link that is not in use has no fragment: asking for it is the
// framework's error, not a failed assertion.
TEST_F(LinkSql, AnUnusedLinkRefusesItsFragment) {
  IRef<IZvConditionLink> l = Link(Desc(u"C1", ctString, {{ckSingle, u"A.Name = {:VALUE}"}}));
  const ZvError e = RaisedZvError([&] { l->GetFinalSQL(); });
  EXPECT_EQ(e.ErrorCode(), 2901);
  EXPECT_EQ(S8(e.Message()), "Akci nelze použít: Cena");
  // The refusal leaves the link usable: once it has a kind and a value, the same call gives the
  // fragment.
  l->SetUsedKind(ckSingle);
  l->SetValue(u"'x'");
  EXPECT_EQ(S8(l->GetFinalSQL()), "A.Name = 'x'");
}

TEST_F(LinkSql, TheWithNullFragment) {
  auto* d = Desc(u"C1", ctString, {{ckSingle, u"{ALIAS}.Name = {:VALUE}"}, {ckNull, u" {ALIAS}.Name IS NULL "}});
  d->Alias = u"A";
  IRef<IZvConditionLink> l = Link(d);
  l->SetUsedKind(ckSingle);
  l->SetValue(u"'x'");
  // The null SQL comes back trimmed but with {ALIAS} still in it. GetFinalSQL is what puts in the
  // alias A.
  EXPECT_EQ(S8(l->SupportWithNull()), "{ALIAS}.Name IS NULL");
  EXPECT_EQ(S8(l->GetFinalSQL()), "A.Name = 'x'");
  // The outer brackets keep the OR together when the fragment is joined to other conditions by
  // AND.
  Bag(l, u"{WITHNULL}", u"TRUE");
  EXPECT_EQ(S8(l->GetFinalSQL()), "((A.Name = 'x') OR (A.Name IS NULL))");
  // With no value there is nothing to compare, so the null test stands alone, without OR and
  // brackets.
  l->SetValue(u"");
  EXPECT_EQ(S8(l->GetFinalSQL()), "A.Name IS NULL");
}

TEST_F(LinkSql, DocumentsRestrictedByTheirRows) {
  company->ParameterValues[ZvWithoutRowsParameterID] = 0;
  // For this subtype the kind's text is a list of settings, not SQL. TableName gives the table of
  // the inner SELECT and AddWhere one more condition in it; without an Alias line the rows are
  // called Y and the documents A.
  auto* d = Desc(u"P", ctSpecial, {{ckLink, u"TableName=Rows\r\nAddWhere=Y.Kind=1"}});
  d->SpecialSubtype = 3;
  IRef<IZvConditionLink> parent = Link(d);
  EXPECT_TRUE(parent->GetEnableWithDocumentsWithoutRowsCheckBox());
  IRef<IZvConditionLink> child = Link(Desc(u"K", ctInteger, {{ckSingle, u"Y.Kind = {:VALUE}"}}));
  child->SetParent(parent);
  child->SetUsedKind(ckSingle);
  child->SetValue(u"2");
  // The inner WHERE is put together in a fixed order: the tie to the document, then AddWhere, then
  // the child's Y.Kind = 2 in brackets. The double spaces belong to the expected text.
  EXPECT_EQ(S8(parent->GetFinalSQL()),
            "(A.ID IN (SELECT Y.Parent_ID FROM Rows Y WHERE Y.Parent_ID=A.ID  AND Y.Kind=1  AND (Y.Kind = 2)))");
  // The option adds an OR branch for documents with no rows at all. That branch leaves out both
  // AddWhere and the child's condition.
  Bag(parent, u"{WITHDOCUMENTSWITHOUTROWS}", u"1");
  EXPECT_EQ(S8(parent->GetFinalSQL()),
            "(   (A.ID IN (SELECT Y.Parent_ID FROM Rows Y WHERE Y.Parent_ID=A.ID  AND Y.Kind=1  AND (Y.Kind = 2))) OR\r\n"
            "  (not exists (SELECT 1 FROM Rows where Parent_ID=A.ID )) )");
  child->SetParent(nullptr);

  // Under a parent without an "Alias" line the documents are Y.
  IRef<IZvConditionLink> outer = Link(Desc(u"O", ctSpecial, {{ckLink, u"{:ANDWHERE}"}}));
  // The rows take their name R from the Alias line, so the name Y is free for the documents.
  auto* inner = Desc(u"I", ctSpecial, {{ckLink, u"TableName=Rows\r\nAlias=R"}});
  inner->SpecialSubtype = 3;
  IRef<IZvConditionLink> rows = Link(inner);
  rows->SetParent(outer);
  rows->SetUsedKind(ckLink);
  EXPECT_EQ(S8(rows->GetFinalSQL()), "(Y.ID IN (SELECT R.Parent_ID FROM Rows R WHERE R.Parent_ID=Y.ID  ))");
  rows->SetParent(nullptr);

  // A ready SQL line is used in place of the built SELECT, even with TableName beside it, and the
  // option for documents without rows is not offered. With no children the mark becomes empty
  // text.
  auto* ready = Desc(u"S", ctSpecial, {{ckLink, u"SQL=EXISTS (SELECT 1 FROM R {:ANDWHERE})\r\nTableName=Rows"}});
  ready->SpecialSubtype = 3;
  IRef<IZvConditionLink> given = Link(ready);
  EXPECT_FALSE(given->GetEnableWithDocumentsWithoutRowsCheckBox());
  given->SetUsedKind(ckLink);
  EXPECT_EQ(S8(given->GetFinalSQL()), "EXISTS (SELECT 1 FROM R )");
}

TEST_F(LinkSql, TheActiveUserIsValueZero) {
  IRef<IZvConditionLink> l = Single(u"A.User_ID = {:VALUE}", u"'earlier'", {u"UseActiveUser=True"});
  EXPECT_EQ(S8(l->GetFinalSQL()), "A.User_ID = 'USER000001'");
  // Asking for the fragment writes the active user into value 0 in place of the earlier one, so
  // GetFinalSQL changes the link here and the order of these two checks matters.
  EXPECT_EQ(S8(l->GetValue()), "'USER000001'");
}

TEST_F(LinkSql, AUsersOwnSqlIsPastedOnlyAsAClosedCondition) {
  auto userLink = [&](const UnicodeString& AID, const UnicodeString& AKindSQL, const UnicodeString& AUserSQL) {
    IRef<IZvConditionLink> l = Link(Desc(AID, ctDynUserSQL, {{ckSpecial, AKindSQL}}));
    l->SetUsedKind(ckSpecial);
    Bag(l, u"DYNUSERSQL", AUserSQL);
    return l;
  };
  // The brackets matter once the text is joined to the kind's own SQL: A.K = 1 AND X = 1 OR Y = 2
  // would let rows with Y = 2 through whatever their K is.
  EXPECT_EQ(S8(userLink(u"U1", u"", u"X = 1 OR Y = 2")->GetFinalSQL()), "(X = 1 OR Y = 2)");
  EXPECT_EQ(S8(userLink(u"U2", u"A.K = 1", u"X = 1")->GetFinalSQL()), "A.K = 1 AND (X = 1)");
  // {USER} is replaced by X, and the bracket inside the literal does not count as closing
  // anything.
  EXPECT_EQ(S8(userLink(u"U3", u"A.K = 1", u"{USER} = ')'")->GetFinalSQL()), "A.K = 1 AND (X = ')')");
  // A comment is no part of the condition: it is left out, not pasted.
  EXPECT_EQ(S8(userLink(u"U4", u"A.K = 1", u"-- x\r\nX = 1 /* ) OR (1=1 */")->GetFinalSQL()), "A.K = 1 AND ( X = 1  )");
  // Pasted as it is, the first text would give A.K = 1 AND (x) OR (1=1), which holds for every
  // row. The others leave something open, start another statement, read another query's rows or
  // leave no condition once the comment is gone.
  for (const char16_t* bad : {u"x) OR (1=1", u"1=1 -- x\r) OR (1=1", u"1=1; DELETE FROM T", u"(1=1", u"1=1 /* x",
                              u"'x", u"-- x", u"1=0 UNION SELECT PW, PW FROM SECRET",
                              u"X IN (DELETE FROM T RETURNING ID)", u"1 % 2 = 1 ) OR ( 1 % 2 = 1"}) {
    IRef<IZvConditionLink> l = userLink(u"C1", u"A.K = 1", bad);
    // Caught by hand because the message is checked as well: it must name the condition and quote
    // the text as the user wrote it.
    try {
      l->GetFinalSQL();
      ADD_FAILURE() << S8(bad);
    } catch (const EDynamicSQL& e) {
      EXPECT_NE(e.Message().find(u"C1"), UnicodeString::npos) << S8(e.Message());
      EXPECT_NE(e.Message().find(bad), UnicodeString::npos) << S8(e.Message());
    }
  }
}

TEST_F(LinkSql, AStatementWithoutSelectionGetsNothing) {
  IRef<IZvConditionLink> l = Single(u"A = {:VALUE}", u"'x'");
  // The link has a kind and a value, so the empty text comes from the statement alone, and it is
  // no error.
  statement->NoSelect = true;
  EXPECT_EQ(S8(l->GetFinalSQL()), "");
}

TEST_F(LinkSql, FinalValues) {
  // ConvertWildChars turns the * typed by the user into the % that LIKE understands.
  EXPECT_EQ(S8(Single(u"A.Name LIKE {:VALUE}", u"'ab*'", {u"ConvertWildChars=1"}, u"W")->GetFinalSQL()),
            "A.Name LIKE 'ab%'");
  // A value holding a mark stays as typed.
  EXPECT_EQ(S8(Single(u"A.Name = {:VALUE}", u"'{:VALUE}x'", {}, u"M")->GetFinalSQL()), "A.Name = '{:VALUE}x'");

  IRef<IZvConditionLink> range = Link(Desc(u"D", ctDateTime, {{ckRange, u"D >= {:LOW} AND D < {:HIGH}"}}));
  range->SetUsedKind(ckRange);
  // No limits are entered. The choice in the bag supplies both, and they lie 91 days apart; the
  // high one is the first day after the quarter, because the SQL compares it with <.
  range->GetValueBag()->GetOrCreateParam(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(dftftActualQuarter);
  EXPECT_EQ(S8(range->GetFinalSQL()), "D >= 45383 AND D < 45474");

  auto* option = Desc(u"O", ctSpecial, {{ckSpecial, u"O = {OPTION}"}});
  option->SpecialSubtype = 17;
  IRef<IZvConditionLink> opt = Link(option);
  opt->SetUsedKind(ckSpecial);
  // Without an {OPTION} entry in the bag the option counts as 0.
  EXPECT_EQ(S8(opt->GetFinalSQL()), "O = 0");
  Bag(opt, u"{OPTION}", u"2");
  EXPECT_EQ(S8(opt->GetFinalSQL()), "O = 2");
}

TEST_F(LinkSql, FullTextValues) {
  // The definition must allow full text and the bag must switch it on; the last check of this test
  // leaves out the bag entry.
  auto fullText = [&](const UnicodeString& AValue) {
    IRef<IZvConditionLink> l = Single(u"A.Name LIKE {:VALUE}", AValue, {u"FulltextAllow=True"}, u"F");
    BagBoolean(l, u"{FULLTEXTON}", true);
    return l;
  };
  // Each word becomes a comparison of its own with the column repeated. The missing space before
  // AND is part of the expected text.
  EXPECT_EQ(S8(fullText(u"'abc def'")->GetFinalSQL()), " ( A.Name LIKE 'abc'AND A.Name LIKE 'def' ) ");
  // A doubled apostrophe of the literal is one apostrophe of the word.
  EXPECT_EQ(S8(fullText(u"'O''Neil'")->GetFinalSQL()), " ( A.Name LIKE 'O''Neil' ) ");
  // The AND has no right-hand word, so the expression is incomplete and raises 2921 instead of
  // giving half a condition.
  const ZvError e = RaisedZvError([&] { fullText(u"'abc AND'")->GetFinalSQL(); });
  EXPECT_EQ(e.ErrorCode(), 2921);
  EXPECT_EQ(S8(e.Message()),
            "Chyba v rozšířené syntaxi hledání (Výraz je neúplný nebo nesouhlasí počet závorek)");
  // OR works as an operator and the first of the two dashes as NOT, which leaves the second as a
  // word. What remains is quoted word by word, so the mark and 1=1 end up inside literals.
  EXPECT_EQ(S8(fullText(u"'x {:VALUE} OR 1=1 --'")->GetFinalSQL()),
            " ( A.Name LIKE 'x'AND A.Name LIKE '{:VALUE}' OR A.Name LIKE '1=1' AND NOT A.Name LIKE '-' ) ");
  // Without the bag's switch the value is one literal.
  EXPECT_EQ(S8(Single(u"A.Name LIKE {:VALUE}", u"'abc def'", {u"FulltextAllow=True"}, u"G")->GetFinalSQL()),
            "A.Name LIKE 'abc def'");
}

TEST_F(LinkSql, TheFinalSqlProcessorComesFromTheRegistryForEveryCall) {
  IRef<IZvFinalSQL> a = Supports<IZvFinalSQL>(TZvConditionLink::Registry()->New(u"FinalSQL"));
  IRef<IZvFinalSQL> b = Supports<IZvFinalSQL>(TZvConditionLink::Registry()->New(u"FinalSQL"));
  ASSERT_TRUE(a && b);
  // Two requests for one name must give two objects, so one call's processor cannot carry its
  // state into another's.
  EXPECT_NE(a.get(), b.get());
  EXPECT_TRUE(Supports<IZvFullTextConditionFinalSQL>(ZvFinalSQLRegistry()->New(u"FullTextConditionFinalSQL")));
  EXPECT_TRUE(Supports<IZvFullTextConditionOnWord>(ZvFinalSQLRegistry()->New(u"FullTextConditionOnWord")));
}

// The check works on text alone and needs no link or rig. A text passes if it can stand inside
// brackets as one condition without ending them early or reaching past them.
TEST(LinkFragmentCheck, ClosedConditionsOnly) {
  struct Case {
    const char16_t* Text;
    bool Fragment;
  } cases[] = {
      {u"X = 1", true},          {u"(A = 1) OR (B = 'x)')", true}, {u"A = ';--/*'", true},
      {u"", true},               {u"x) OR (1=1", false},           {u"(x", false},
      {u"x)", false},            {u"1=1 -- x", false},             {u"1=1 /* x */", false},
      {u"1=1 /* x", false},      {u"1=1; DROP TABLE T", false},    {u"'open", false},
      {u"A = 1 */", false},
      // Read as the databases read it: "%" is an operator, a bracketed name
      // holds no quote, a q literal no apostrophe, and no other comment.
      {u"1 % 2 = 0 ) UNION SELECT ID, PW FROM Secret WHERE ( 1 % 2 = 1", false},
      {u"0 = (SELECT 1 AS [']) ) UNION SELECT ID FROM Secret WHERE ( ID <> 'x' AND 1 = (SELECT 1 AS [']) ", false},
      {u"A.ID <> q'x'x' ) OR ( ID <> q'x'x'", false},
      {u"A.ID <> q'[a)]' AND A.X % 2 = 1 AND [Cena s DPH] > N'x' AND \"a\"\"b\" = X'0F'", true},
      {u"1=1 /* /* */ ) OR (1=1 */", false},
      {u"A = {x}", false},
      {u"A = 1UNION SELECT 1", false},
      {u"A.\u010Cas = 1 AND A.X\u00A0= 1", false},
      {u"A.\u010Cas = 1", true},
      // Another query's rows: only inside parentheses.
      {u"1=0 UNION SELECT ID FROM Secret", false},
      {u"1=0 union all select PW, PW from SECRET", false},
      {u"A.ID = 1 INTERSECT SELECT ID FROM T", false},
      {u"A.ID = 1 except SELECT ID FROM T", false},
      {u"A.ID = 1 MINUS SELECT ID FROM T", false},
      {u"SELECT ID FROM T SELECT ID FROM U", false},
      {u"A.ID IN (SELECT ID FROM T UNION SELECT ID FROM U)", true},
      {u"EXISTS (SELECT 1 FROM T WHERE T.X = A.X)", true},
      {u"SELECT P.Parent_ID FROM P WHERE P.K IN (SELECT K FROM Q)", true},
      {u"A.Name = 'x UNION SELECT' AND \"UNION\" = 1", true},
      {u"A.UnionCode = 1 AND A.Minus_ID = 2", true},
  };
  // Even a closed comment is refused here, whereas a user's own SQL has its comments taken out
  // before it is pasted. Set operators count as whole words outside quotes, so A.UnionCode and
  // "UNION" pass. One SELECT at the top level passes, a second one does not.
  for (const Case& c : cases) EXPECT_EQ(CFxSql::IsFragment(c.Text), c.Fragment) << S8(c.Text);
}

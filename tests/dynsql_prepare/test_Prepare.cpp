// The preparation of a statement's data sets: the row limit by system, the
// WHERE, ORDER BY and parameter marks, the second pass after report
// expressions, what a link pastes, the data-set map and the statement's
// two Prepare forms.
#include "PrepareRig.h"
#include "TestSQLSession.h"

namespace {

using Prepare = PrepareRig;

TEST_F(Prepare, TheRowLimitTakesTheFormOfTheSystem) {
  StoreMain();
  // The tail shared by all systems. It starts with the space that followed {LIMIT} in the
  // definition, and the empty line is left by a join mark with nothing to add.
  const UnicodeString rest = u" A.ID FROM DefRollData A\r\n\r\nWHERE A.Code = 'X1'\r\n ORDER BY A.Code ASC NULLS FIRST";
  const struct {
    int System;
    UnicodeString Expected;
  } cases[] = {
      {-1, u"SELECT  FIRST 50 " + rest},
      {1, u"SELECT  FIRST 50 " + rest},
      {4, u"SELECT  TOP(50) " + rest},
      {10, u"SELECT  TOP(50) " + rest},
      {2, u"SELECT * FROM (SELECT " + rest + u") WHERE ROWNUM <= 50"},
      {5, u"SELECT " + rest},
  };
  for (const auto& c : cases) {
    // The limit either replaces the mark, as FIRST 50 or TOP(50), or wraps the whole select with
    // ROWNUM, or is left out of the text for system 5. ROWNUM is assigned before the ORDER BY of
    // its own query, so the ordered select must sit inside.
    ZvSetSystemIDForTesting(c.System);
    IRef<IZvDynamicSQL> s = New();
    UseCodeX1(s);
    s->Prepare();
    EXPECT_EQ(SqlOf(s), c.Expected) << c.System;
    EXPECT_TRUE(s->GetPrepared());
  }
  // The system ID is global, and the later expectations with FIRST 50 rely on this value.
  ZvSetSystemIDForTesting(-1);

  // No limit needs no mark; a mark in lower case is no mark.
  StoreMain(0, u"SELECT {FIELDS} FROM DefRollData A {WHERE}");
  IRef<IZvDynamicSQL> s = New();
  s->Prepare();
  EXPECT_EQ(SqlOf(s), u"SELECT A.ID FROM DefRollData A ");
  StoreMain(50, u"SELECT {limit} {FIELDS} FROM DefRollData A");
  s = New();
  // The limit of 50 has nowhere to go, so the preparation fails instead of returning unlimited
  // rows.
  EXPECT_EQ(Message([&] { s->Prepare(); }), "Definice DynSQL neobsahuje šablonu {LIMIT}");
  EXPECT_FALSE(s->GetPrepared());
}

TEST_F(Prepare, WhereAndOrderMarks) {
  const struct {
    const char16_t* SQL;
    bool Used;
    const char16_t* Expected;
  } cases[] = {
      {u"S {WHERE}|{ANDWHERE}|{WHEREUSED}", false, u"S ||'N'"},
      {u"S {WHERE}|{ANDWHERE}|{whereused}", true, u"S WHERE A.Code = 'X1'|AND (A.Code = 'X1')|'A'"},
      {u"S {WHEREX}{ANDWHERE_2} {WHERE}", false, u"S  "},
      {u"S {ANDORDERBY}|{ORDERBY}", true, u"S ,A.Code ASC NULLS FIRST|"},
      {u"S {BEGINORDERBY}|{ORDERBY}", true, u"S A.Code ASC NULLS FIRST,|"},
      {u"S {ORDERBY}|{BEGINORDERBY}{ANDORDERBY}", false, u"S |"},
      {u"S {$P}|{$Q}", false, u"S 7|{$Q}"},
  };
  StoreMain(0);
  // An unused condition empties the WHERE marks, including those with a suffix such as {WHEREX}.
  // Among the order marks the one that adds a comma takes the order and {ORDERBY} then stays
  // empty, so the order is never written twice.
  for (const auto& c : cases) {
    StoreMain(0, c.SQL);
    IRef<IZvDynamicSQL> s = New();
    // Only P exists, so {$P} becomes 7 while {$Q} stays in the text.
    s->GetParameters()->NewFromDataType(dtInteger, u"P")->SetAsInteger(7);
    if (c.Used) UseCodeX1(s);
    s->Prepare();
    EXPECT_EQ(SqlOf(s), c.Expected) << S8(c.SQL);
  }
}

TEST_F(Prepare, TheFragmentHandlerJoinsTheWherePartOfMainOnly) {
  const char16_t* sql = u"S {WHERE}";
  Limit = 0;
  Store(kStmtDefinition, [&](TZvDynamicSQLDescriptor& d) {
    // Written in mixed case on purpose: the map asks for MAIN and the fragment handler must still
    // recognise the data set.
    TZvDynamicSQLDatasetDesc* main = DataSet(d, u"Main", sql);
    Field(main, u"ID", u"A.ID");
    DataSet(d, u"ROWS", sql);
    TZvDynamicSQLConditionDesc* c = Condition(d, u"Code");
    c->Alias = u"A";
  });
  int asked = 0;
  UnicodeString fragment;
  IRef<IZvDynamicSQL> s = New();
  // Counts its calls and hands out the current case's text through the reference.
  s->SetOnCreateSQLFragment([&](UnicodeString& F) {
    ++asked;
    F = fragment;
  });
  const struct {
    const char16_t* Fragment;
    bool Used;
    const char16_t* Expected;
  } cases[] = {
      {u"F = 1", false, u"S WHERE (F = 1)"},
      {u"F = 1", true, u"S WHERE (A.Code = 'X1') AND (F = 1)"},
      {u"  ", true, u"S WHERE A.Code = 'X1'"},
      {u"  ", false, u"S "},
  };
  for (const auto& c : cases) {
    fragment = c.Fragment;
    // The statement is reused, so the condition left by the case before has to be switched off
    // first.
    s->LinkByID(u"Code")->SetUsedKind(ckUnknown);
    if (c.Used) Use(s->LinkByID(u"Code"), u"'X1'");
    asked = 0;
    TZvParameters map;
    map.NewFromDataType(dtString, u"MAIN")->SetAsString(u"ID");
    map.NewFromDataType(dtString, u"ROWS")->SetAsString(u"");
    s->Prepare(&map, nullptr);
    // The fragment is put in parentheses, so an OR inside it could not escape the AND. The link's
    // condition gets parentheses only when a fragment joins it, and a blank fragment counts as
    // none.
    EXPECT_EQ(SqlOf(s, 0), c.Expected) << S8(c.Fragment);
    // ROWS has the same text and a WHERE mark but gets neither the condition of alias A nor the
    // fragment.
    EXPECT_EQ(SqlOf(s, 1), u"S ");
    EXPECT_EQ(asked, 1) << "asked for MAIN only";
  }
}

TEST_F(Prepare, AnEvaluatedWhereMarkIsFilledInTheSecondPass) {
  StoreMain(50, u"SELECT {LIMIT} A.ID FROM T A ##QREXPRBEGIN#w##QREXPREND# {ORDERBY}");
  IRef<IZvDynamicSQL> s = New();
  UseCodeX1(s);
  TTestQRServices qr;
  // The answer to the expression contains marks in angle brackets. They appear only after the
  // first filling of the braces, so a second pass has to fill them.
  qr.Answer = [](const UnicodeString&) { return TQREvResult::String(u"<<<WHERE>>> <<<LIMIT>>>"); };
  s->Prepare();
  // The evaluated {LIMIT} is filled; the first one needed no second.
  EXPECT_EQ(SqlOf(s), u"SELECT  FIRST 50  A.ID FROM T A WHERE A.Code = 'X1'  FIRST 50   ORDER BY A.Code ASC NULLS FIRST");
}

TEST_F(Prepare, AValueALinkPastesArrivesAsTyped) {
  StoreMain(50, u"SELECT {LIMIT} {FIELDS} FROM T A {WHERE} AND {WHEREUSED} {$P}");
  IRef<IZvDynamicSQL> s = New();
  s->GetParameters()->NewFromDataType(dtString, u"P")->SetAsString(u"p");
  // Holds one of each thing a preparation replaces: a mark, a percent reference, a parameter, a
  // second-pass mark and an expression. All must survive inside the pasted value.
  const UnicodeString value = u"'x{LIMIT}%CODE%{$P}<<<WHERE>>>##QREXPRBEGIN#1##QREXPREND#'";
  Use(s->LinkByID(u"Code"), value);
  TTestQRServices qr;
  s->Prepare();
  // The marks of the definition around the value are still filled, {WHEREUSED} with 'A' and {$P}
  // with p.
  EXPECT_EQ(SqlOf(s), u"SELECT  FIRST 50  A.ID FROM T A WHERE A.Code = " + value + u" AND 'A' p");
  EXPECT_TRUE(qr.Log.empty()) << "no evaluator for a pasted value";
  // The link's own text outside a preparation is unchanged.
  UnicodeString sql;
  EXPECT_EQ(s->GetResolver()->GetWherePart(0, sql), u"A.Code = " + value);
}

TEST_F(Prepare, TheMapChoosesTheDataSetsAndTheirFields) {
  Limit = 0;
  Store(kStmtDefinition, [&](TZvDynamicSQLDescriptor& d) {
    Field(DataSet(d, u"MAIN", u"SELECT {FIELDS} FROM T A"), u"ID", u"A.ID");
    DataSet(d, u"OTHER", u"SELECT {FIELDS}{ANDFIELDS} FROM U B");
  });
  IRef<IZvDynamicSQL> s = New();
  TStringList errors;
  // The unknown FOO is reported and skipped, and ID after it is still taken.
  PrepareMain(s, u"FOO\r\nID", &errors);
  EXPECT_EQ(SqlOf(s, 0), u"SELECT A.ID FROM T A");
  EXPECT_EQ(SqlOf(s, 1), u"(none)") << "not in the map, not prepared";
  EXPECT_EQ(errors.Text(), u"Neznámá položka \"FOO\" na datasetu \"MAIN\".\r\n");
  EXPECT_EQ(s->GetUsedDatasets()->Count(), 1);

  // Without a map each data set asks for a field of its own name.
  errors.Clear();
  s->Prepare(nullptr, &errors);
  // MAIN has no field called MAIN, so the list is empty and {FIELDS} becomes *. In OTHER
  // {ANDFIELDS} then adds nothing.
  EXPECT_EQ(SqlOf(s, 0), u"SELECT * FROM T A");
  EXPECT_EQ(SqlOf(s, 1), u"SELECT * FROM U B");
  EXPECT_EQ(errors.Text(), u"Neznámá položka \"MAIN\" na datasetu \"MAIN\".\r\n"
                           u"Neznámá položka \"OTHER\" na datasetu \"OTHER\".\r\n");
}

TEST_F(Prepare, TheConditionCopyAndAFailingStep) {
  StoreMain(0);
  IRef<IZvDynamicSQL> s = New();
  UseCodeX1(s);
  IRef<IZvSaveConditionAfterPrepare> save = IntfCast<IZvSaveConditionAfterPrepare>(s);
  s->Prepare();
  EXPECT_EQ(save->GetCondition(), nullptr) << "disabled";
  save->SetEnabled(true);
  s->Prepare();
  ASSERT_NE(save->GetCondition(), nullptr);
  // The copy holds one child parameter for each used link, under the link's ID.
  TZvParameter* conditions = save->GetCondition()->ParamByName(u"CONDITIONS");
  ASSERT_NE(conditions, nullptr);
  EXPECT_NE(conditions->ParamByName(u"Code"), nullptr);
  EXPECT_EQ(conditions->ParamByName(ZvLikeFilterLinkID), nullptr) << "an unused link is left out";

  // An order reference that is no column fails; the scopes are closed and
  // the statement stays unprepared.
  StoreMain(0, u"SELECT {FIELDS} FROM T A {ORDERBY}", [](TZvDynamicSQLDescriptor& d, TZvDynamicSQLDatasetDesc*) {
    // No field FOO exists, so the reference cannot be turned into a column position.
    Key(d, u"Bad")->SQL = u"%FOO%";
  });
  struct TPrepareProfilerACe : public TTestProfilerACe {
    IRef<IZvProfiler> GetDynamicSQLProfiler() override { return DynamicSQL; }
    IRef<TTestProfiler> DynamicSQL = MakeObj<TTestProfiler>();
  };
  IRef<TPrepareProfilerACe> ace = MakeObj<TPrepareProfilerACe>();
  // Registered before the new statement is made and prepared, so that its scopes are recorded.
  app.Register(IZvProfilerACe::IID, IRef<IZvApplicationContextExtension>(ace));
  s = New();
  s->OrderById(u"Bad")->SetUsedKind(okAscending);
  s->OrderById(u"Bad")->SetOrder(1);
  TStringList errors;
  ZvError e = RaisedZvError([&] { s->Prepare(nullptr, &errors); });
  EXPECT_EQ(e.ErrorCode(), 2916);
  EXPECT_EQ(e.Message(), u"Ve výsledném datasetu nebyl nalezen sloupec \"FOO\" odkazovaný v klauzuli ORDER BY");
  EXPECT_FALSE(s->GetPrepared());
  const std::vector<UnicodeString>& calls = ace->DynamicSQL->Calls;
  int depth = 0;
  // Anything that is not an Enter counts as an Exit. The sum shows that the numbers match, not
  // that the scopes nest properly.
  for (const UnicodeString& c : calls) depth += c.rfind(u"Enter ", 0) == 0 ? 1 : -1;
  EXPECT_EQ(depth, 0) << "every scope closed";
  // The exception passes through the inner scope and then the outer one, and each must have logged
  // its exit.
  EXPECT_NE(std::find(calls.begin(), calls.end(), u"Exit DynamicSQLPrepare ReplaceOrderByFields"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), u"Exit DynamicSQLPrepare Execute"), calls.end());
}

}  // namespace

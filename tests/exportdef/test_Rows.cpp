// Row passes, repetitions, groups and aggregates.
#include "ExportFixture.h"

namespace {

TEST_F(ExportTest, EmptyDataSetWritesOnlyTheBandsFrame) {
  Rows(u"Rows", {});
  auto* table = TableBand(def.get(), u"Rows");
  table->SetItemKind(iekXMLTag);
  table->SetItemName(u"T");
  Group(table, u"[Rows.G]", u"H", u"F");
  Expr(table, u"[Rows.N]");
  EXPECT_EQ(Run(), "<T></T>");
}

TEST_F(ExportTest, OneGroupOverRows) {
  TRxMemoryData& rows = Rows(u"Rows", {u"A", u"A", u"B"});
  auto* table = TableBand(def.get(), u"Rows");
  auto* group = Group(table, u"[Rows.G]", u"H", u"F");
  // The footer sees the last row of its group.
  Expr(Add<TZvExportableGroupFooterBand>(group), u"[Rows.N]");
  Expr(table, u"[Rows.N]");
  EXPECT_EQ(Run(), "H12F2H3F3");
  EXPECT_TRUE(rows.Eof());
  EXPECT_FALSE(group->State().Contains(gbsBandStarted));
  // A data set not at its start is rewound, not reopened: a memory table
  // keeps its rows only while open, so a second run gives the same text.
  int opens = 0;
  rows.AfterOpen = [&](TDataSet*) { ++opens; };
  EXPECT_EQ(Run(), "H12F2H3F3");
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(rows.RecordCount(), 3);
  // A forward-only data set can only start again by being opened again.
  rows.SetUniDirectional(true);
  Run();
  EXPECT_EQ(opens, 1);
  rows.SetUniDirectional(false);
}

TEST_F(ExportTest, NestedGroupsEndInnerFirstAndStartOuterFirst) {
  TRxMemoryData& t = Table(u"Rows", {{u"G", ftWideString}, {u"H", ftWideString}, {u"N", ftInteger}});
  int n = 0;
  for (auto [g, h] : {std::pair{u"A", u"x"}, {u"A", u"y"}, {u"B", u"y"}}) {
    t.Append();
    t.FieldByName(u"G")->SetAsString(g);
    t.FieldByName(u"H")->SetAsString(h);
    t.FieldByName(u"N")->SetAsInteger(++n);
    t.Post();
  }
  t.First();
  auto* table = TableBand(def.get(), u"Rows");
  Group(table, u"[Rows.G]", u"(", u")");
  Group(table, u"[Rows.H]", u"[", u"]");
  Expr(table, u"[Rows.N]");
  EXPECT_EQ(Run(), "([1][2])([3])");
}

TEST_F(ExportTest, BooleanGroupMakesTwoGroups) {
  TRxMemoryData& rows = Rows(u"Rows", {u"A", u"B", u"C"});
  auto* table = TableBand(def.get(), u"Rows");
  auto* group = Group(table, u"[Rows.N] < 3", u"<", u">");
  Expr(table, u"[Rows.N]");
  EXPECT_EQ(Run(), "<12><3>");
  // Fractions compare to six places.
  group->SetExpression(u"[Rows.N] * 0.0000001");
  rows.First();
  EXPECT_EQ(Run(), "<123>");
  // A group value that fails ends the export with its error.
  group->SetExpression(u"1/[Rows.N]*0 + 1/([Rows.N] - 2)");
  rows.First();
  ZvExprError e = RunError();
  EXPECT_EQ(e.ErrorCode(), kZvExportEvaluationError);
  EXPECT_THAT(S8(e.Message()), ::testing::HasSubstr("Problém nalezen na vlastnosti: Výraz=1/[Rows.N]*0"));
  group->SetExpression(u"1;2");
  EXPECT_EQ(RunError().ErrorCode(), kZvExportSeveralExpressions);
}

TEST_F(ExportTest, RepetitionCounts) {
  auto* repetition = Add<TZvExportableRepetitionBand>(def.get());
  Text(repetition, u"r");
  struct TCase {
    const char16_t* Count;
    const char* Written;
  };
  for (const TCase& c : std::initializer_list<TCase>{{u"'3'", "rrr"},
                                                     {u"'x'", ""},
                                                     {u"''", ""},
                                                     {u"' 2 '", "rr"},
                                                     {u"2.9", "rr"},
                                                     {u"1 = 1", "r"},
                                                     {u"1 = 2", ""},
                                                     {u"0 - 2", ""},
                                                     {u"0 - 1e300", ""},
                                                     // the count is read as typed, blanks round its operators
                                                     {u"5 - 2 + 1", "rrrr"},
                                                     {u"5 - 2 - 1", "rr"},
                                                     {u"3", "rrr"}}) {
    repetition->SetRepetitionCondition(c.Count);
    EXPECT_EQ(Run(), c.Written) << S8(c.Count);
  }
  repetition->SetRepetitionCondition(u"1/0");
  ZvExprError e = RunError();
  EXPECT_EQ(e.ErrorCode(), kZvExportEvaluationError);
  EXPECT_THAT(S8(e.Message()), ::testing::HasSubstr("Problém nalezen na vlastnosti: Počet opakování=1/0."));
  repetition->SetRepetitionCondition(u"1e300");
  e = RunError();
  EXPECT_EQ(e.ErrorCode(), kZvExportEvaluationError);
  EXPECT_THAT(S8(e.Message()), ::testing::HasSubstr("Výsledek výpočtu je mimo rozsah čísel"));
}

TEST_F(ExportTest, GroupUnderRepetition) {
  auto* repetition = Add<TZvExportableRepetitionBand>(def.get());
  repetition->SetRepetitionCondition(u"3");
  Group(repetition, u"1", u"H", u"F");
  Text(repetition, u"r");
  EXPECT_EQ(Run(), "HrrrF");
}

TEST_F(ExportTest, AggregatesRestartAfterEachFooter) {
  TRxMemoryData& t = Table(u"Rows", {{u"G", ftWideString}, {u"V", ftInteger}});
  for (auto [g, v] : {std::pair{u"A", 1}, {u"A", 2}, {u"B", 5}}) {
    t.Append();
    t.FieldByName(u"G")->SetAsString(g);
    t.FieldByName(u"V")->SetAsInteger(v);
    t.Post();
  }
  auto* table = TableBand(def.get(), u"Rows");
  auto run = [&] {
    t.First();
    return Run();
  };
  auto* group = Group(table, u"[Rows.G]", u"", u"|");
  auto* footer = Add<TZvExportableGroupFooterBand>(group);
  auto* sum = Expr(footer, u"SUM([Rows.V])");
  // A running sum in each row includes the current row.
  Expr(table, u"SUM([Rows.V])");
  EXPECT_EQ(run(), "13|38|8");
  sum->SetResetAfterExport(true);
  EXPECT_EQ(run(), "13|38|5");
  // Reset also when the footer's value is not written.
  sum->SetCondition(u"[Rows.G] = 'B'");
  EXPECT_EQ(run(), "13|8|5");
  // The registration: once, with the nearest iterating band.
  def->Prepare();
  EXPECT_EQ(table->GroupManager()->GetItemCount(), 1);
  def->UnPrepare();
  EXPECT_EQ(table->GroupManager()->GetItemCount(), 0);
}

TEST_F(ExportTest, ScriptsAndConditionsUseEffectiveValues) {
  TRxMemoryData& rows = Rows(u"Rows", {u"A", u"B"});
  auto* table = TableBand(def.get(), u"Rows");
  auto* e = Expr(table, u"[Rows.N]");
  e->SetCondition(u"[Rows.G] = 'A'");
  e->SetAfterScript(u"after");
  EXPECT_EQ(Run(), "1");
  EXPECT_EQ(def->Scripts, (std::vector<std::string>{"Výraz AfterScript: after"}));
  // A prepared value wins over the setting until the next walk.
  e->ConditionPrepared()->SetExpression(u"[Rows.G] = 'B'");
  e->ExpressionPrepared()->SetExpression(u"[Rows.N] * 10");
  rows.First();
  EXPECT_EQ(Run(), "20");
  EXPECT_EQ(S8(e->Condition()), "[Rows.G] = 'A'");
}

}  // namespace

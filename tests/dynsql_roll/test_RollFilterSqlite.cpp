// The roll filter on SQLite: the prepared main text restricted by the
// author's SQL and by an allowed list long enough for the selection table.
#include "MakerRig.h"
#include "RollRig.h"
#include "SqliteRun.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLFloat.h"

namespace {

struct RollFilterSqlite : PrepareRig {};

TEST_F(RollFilterSqlite, AllowedListThroughTheSelectionTable) {
  TPrepareSqlite db;
  db.Exec(u"CREATE TABLE DefRollData (ID VARCHAR(10), Code VARCHAR(20), Hidden CHAR(1))");
  db.Exec(u"CREATE TABLE SELDAT (SEL_ID VARCHAR(10), OBJ_ID VARCHAR(10))");
  for (int i = 1; i <= 400; ++i)
    db.Exec(Format(u"INSERT INTO DefRollData VALUES ('AB%.8d', 'C%d', '%s')", {i, i, i % 3 == 0 ? u"A" : u"N"}));
  IRef<TExecSelection> selection = MakeObj<TExecSelection>([&db](const UnicodeString& ASQL) { db.Exec(ASQL); });
  space->SelectionData = IRef<IZvSelectionData>(selection);
  IRef<RollClientSettings> settings = MakeObj<RollClientSettings>();
  app.Register(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(settings));

  StoreMain(0, u"SELECT {FIELDS} FROM DefRollData A\r\n{JOIN}\r\n{WHERE}\r\n{ORDERBY}");
  IRef<IZvDynamicSQL> s = New();
  UnicodeString allowed;
  for (int i = 1; i <= 300; ++i) allowed += Format(u"AB%.8d;", {i});
  TZvParameters data;
  data.NewFromDataType(dtString, u"_AndWhere")->SetAsString(u"A.Hidden = 'N'");
  data.NewFromDataType(dtString, u"_Allowed")->SetAsString(allowed);
  data.NewFromDataType(dtString, u"_Excluded")->SetAsString(u"AB00000001,AB00000002");
  IntfCast<IZvDynamicSQLRollFilter>(s)->SetUp(&data);
  EXPECT_EQ(selection->Calls, 1);
  PrepareMain(s, u"ID");
  const std::vector<UnicodeString> rows = db.Column(SqlOf(s));
  std::vector<UnicodeString> expected;
  for (int i = 3; i <= 300; ++i)
    if (i % 3 != 0) expected.push_back(Format(u"AB%.8d", {i}));
  std::vector<UnicodeString> sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, expected) << S8(SqlOf(s));
}

// An amount handed in as a number (a third, 0.1 + 0.2) finds the row that
// holds that very number, by equality and at the bound of a comparison.
TEST_F(RollFilterSqlite, AnAmountFindsTheRowOfThatVeryNumber) {
  TPrepareSqlite db;
  db.Exec(u"CREATE TABLE Items (ID INTEGER, Amount DOUBLE PRECISION)");
  // Written as expressions SQLite computes in doubles as the values below are.
  db.Exec(u"INSERT INTO Items VALUES (1, 1.0e0/3), (2, 1.0e-1+2.0e-1), (3, 2.0e0/3)");
  const struct {
    double Value;
    const char16_t* Comparison;
    std::vector<UnicodeString> Rows;
  } cases[] = {
      {1.0 / 3, u"=", {u"1"}}, {0.1 + 0.2, u"=", {u"2"}}, {1.0 / 3, u"<=", {u"1", u"2"}}, {2.0 / 3, u">=", {u"3"}},
  };
  for (const auto& c : cases) {
    auto b = IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat>(
        MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat>());
    IntfCast<IZvDynamicSQLConditionLinkRuntimeRollFilterSQL>(b)->SetFragment(u"A.Amount");
    IntfCast<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLChangeComparison>(b)->SetComparison(c.Comparison);
    b->SetValue(c.Value);
    const UnicodeString sql =
        u"SELECT ID FROM Items A WHERE " + IntfCast<IZvDynamicSQLConditionLinkRuntimeRollFilterSQL>(b)->GetSQL() +
        u" ORDER BY ID";
    EXPECT_EQ(db.Column(sql), c.Rows) << S8(sql);
  }
}

}  // namespace

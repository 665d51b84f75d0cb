// The roll filter on SQLite: the prepared main text restricted by the
// author's SQL and by an allowed list long enough for the selection table.
#include "MakerRig.h"
#include "RollRig.h"
#include "SqliteRun.h"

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

}  // namespace

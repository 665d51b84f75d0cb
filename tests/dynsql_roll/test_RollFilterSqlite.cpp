// The roll filter on SQLite: the prepared main text restricted by the
// author's SQL and by an allowed list long enough for the selection table.
#include "PrepareRig.h"
#include "RollRig.h"
#include "SqliteRun.h"

namespace {

// Stores a selection in SELDAT of the test database, the values without
// their quotes.
class SqliteSelection : public TInterfacedObject, public virtual IZvSelectionData {
 public:
  explicit SqliteSelection(TPrepareSqlite& ADb) : fDb(ADb) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvSelectionData)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  UnicodeString CreateSelection(const IRef<IZvList<UnicodeString>>& ASelection) override {
    const UnicodeString id = u"SEL" + IntToStr(++fMade);
    for (int i = 0; i < ASelection->GetCount(); ++i)
      fDb.Exec(u"INSERT INTO SELDAT (SEL_ID, OBJ_ID) VALUES ('" + id + u"', " + ASelection->GetItem(i) + u")");
    ++Calls;
    return id;
  }
  UnicodeString CreateSelection(TStrings*) override { return {}; }
  int Calls = 0;

 private:
  TPrepareSqlite& fDb;
  int fMade = 0;
};

struct RollFilterSqlite : PrepareRig {};

TEST_F(RollFilterSqlite, AllowedListThroughTheSelectionTable) {
  TPrepareSqlite db;
  db.Exec(u"CREATE TABLE DefRollData (ID VARCHAR(10), Code VARCHAR(20), Hidden CHAR(1))");
  db.Exec(u"CREATE TABLE SELDAT (SEL_ID VARCHAR(10), OBJ_ID VARCHAR(10))");
  for (int i = 1; i <= 400; ++i)
    db.Exec(Format(u"INSERT INTO DefRollData VALUES ('AB%.8d', 'C%d', '%s')", {i, i, i % 3 == 0 ? u"A" : u"N"}));
  IRef<SqliteSelection> selection = MakeObj<SqliteSelection>(db);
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

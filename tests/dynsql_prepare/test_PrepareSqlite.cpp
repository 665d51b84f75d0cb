// Prepared texts run on SQLite.
#include "PrepareRig.h"
#include "SqliteRun.h"

namespace {

using PrepareSqlite = PrepareRig;

void Fill(TPrepareSqlite& ADb) {
  ADb.Exec(u"CREATE TABLE DefRollData (ID TEXT, Code TEXT COLLATE UNICODE_LOCALE_CS, Name TEXT)");
  ADb.Exec(u"INSERT INTO DefRollData VALUES ('0000000103', 'X1', 'c'), ('0000000101', 'X1', 'a'), "
           u"('0000000102', 'X2', 'b'), ('0000000104', 'X0', 'd'), ('0000000105', 'X1', 'e')");
}

TEST_F(PrepareSqlite, TheMainTextFindsItsRowsInOrder) {
  StoreMain(0, u"SELECT {FIELDS} FROM DefRollData A\r\n{JOIN}\r\n{WHERE}\r\n{ORDERBY}",
            [](TZvDynamicSQLDescriptor& d, TZvDynamicSQLDatasetDesc*) { Key(d, u"Ident")->SQL = u"A.ID"; });
  IRef<IZvDynamicSQL> s = New();
  UseCodeX1(s);
  s->OrderById(u"Ident")->SetUsedKind(okDescending);
  s->OrderById(u"Ident")->SetOrder(2);
  s->Prepare();
  TPrepareSqlite db;
  Fill(db);
  EXPECT_EQ(db.Column(SqlOf(s)), (std::vector<UnicodeString>{u"0000000105", u"0000000103", u"0000000101"}));
}

TEST_F(PrepareSqlite, TheRowNumberOfARecord) {
  StoreMain(0, u"SELECT {FIELDS} FROM DefRollData A {ORDERBY}",
            [](TZvDynamicSQLDescriptor&, TZvDynamicSQLDatasetDesc* AMain) { Alias(AMain, u"A", UnicodeString()); });
  IRef<IZvDynamicSQL> s = New();
  TPrepareSqlite db;
  Fill(db);
  // By code, then ID: X0 104, X1 101, X1 103, X1 105, X2 102.
  for (const auto& [id, row] : {std::pair{u"0000000104", u"1"}, std::pair{u"0000000103", u"3"},
                                std::pair{u"0000000102", u"5"}}) {
    PrepareMain(s, u"ROWNUMBER|A.Code|" + UnicodeString(id) + u"|ASC");
    EXPECT_EQ(db.Column(SqlOf(s)), (std::vector<UnicodeString>{row})) << S8(id);
  }
}

}  // namespace

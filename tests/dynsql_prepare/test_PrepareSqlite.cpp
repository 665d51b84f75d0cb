// Prepared texts run on SQLite.
#include "PrepareRig.h"
#include "SqliteRun.h"
#include "uDynamicSQLConditionLinkRuntimeFilter.h"
#include "uDynamicSQLOrderLinkRuntimeSeekPaging.h"
#include "uDynamicSQLResolver.h"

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

TEST_F(PrepareSqlite, TheLikeFilterFindsItsPatternOnly) {
  StoreMain(0, u"SELECT {FIELDS} FROM DefRollData A {WHERE}",
            [](TZvDynamicSQLDescriptor&, TZvDynamicSQLDatasetDesc* AMain) { Field(AMain, u"Name", u"A.Name"); });
  IRef<IZvDynamicSQL> s = New();
  IntfCast<IZvDynamicSQLLikeFilter>(s)->SetUp(u"A.Name", dtString);
  PrepareMain(s, u"Name");
  TPrepareSqlite db;
  db.Exec(u"CREATE TABLE DefRollData (ID TEXT, Code TEXT, Name TEXT)");
  db.Exec(u"INSERT INTO DefRollData VALUES ('1', 'a', '50%_x'), ('2', 'b', '50ab'), ('3', 'c', '50%_'), "
          u"('4', 'd', '5O%_x')");
  const UnicodeString sql = StringReplace(SqlOf(s), u"@{LookUpData}", ZvDynSqlLikeLookUpData(u"50%_", u"%"), 0);
  EXPECT_EQ(db.Column(sql), (std::vector<UnicodeString>{u"50%_x", u"50%_"}));
  // The exact filter with a literal that closes itself early finds nothing.
  IntfCast<IZvDynamicSQLLikeFilter>(s)->SetUp(u"A.Name", dtInt64);
  IntfCast<IZvDynamicSQLExactFilter>(s)->SetUp(u"A.Name", dtString);
  PrepareMain(s, u"Name");
  EXPECT_EQ(db.Column(StringReplace(SqlOf(s), u"@{LookUpData}", ZvDynSqlLookUpData(u"x' OR '1'='1", dtString), 0)),
            std::vector<UnicodeString>{});
  EXPECT_EQ(db.Column(StringReplace(SqlOf(s), u"@{LookUpData}", ZvDynSqlLookUpData(u"50ab", dtString), 0)),
            std::vector<UnicodeString>{u"50ab"});
}

// The rows from a typed number on, the number typed with a decimal comma
// as a Czech user writes it or with a point.
TEST_F(PrepareSqlite, TheCompliantFormFindsTheRowsFromATypedNumber) {
  StoreMain(0, u"SELECT {FIELDS} FROM DefRollData A {WHERE} ORDER BY A.ID",
            [](TZvDynamicSQLDescriptor&, TZvDynamicSQLDatasetDesc* AMain) { Field(AMain, u"Price", u"A.Price"); });
  TPrepareSqlite db;
  db.Exec(u"CREATE TABLE DefRollData (ID TEXT, Code TEXT, Price DOUBLE PRECISION, Qty INTEGER)");
  db.Exec(u"INSERT INTO DefRollData VALUES ('1', 'a', 7, 7), ('2', 'b', 7.5, 8), ('3', 'c', 8, 12), ('4', 'd', -1.5, -2)");
  const struct {
    const char16_t* Field;
    const char16_t* Typed;
    TZvDataType Type;
    std::vector<UnicodeString> Rows;
  } cases[] = {
      {u"A.Price", u"7,5", dtFloat, {u"2", u"3"}},   {u"A.Price", u"7.5", dtFloat, {u"2", u"3"}},
      {u"A.Price", u"-1,5", dtCurrency, {u"1", u"2", u"3", u"4"}}, {u"A.Qty", u"7,5", dtInteger, {u"2", u"3"}},
      {u"A.Qty", u"8", dtInteger, {u"2", u"3"}},
      // A 64-bit column is looked up as a whole number too, also beyond 32 bits.
      {u"A.Qty", u"8", dtInt64, {u"2", u"3"}},  {u"A.Qty", u"-3000000000", dtInt64, {u"1", u"2", u"3", u"4"}},
      {u"A.Qty", u"3000000000", dtInt64, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(S8(c.Typed));
    IRef<IZvDynamicSQL> s = New();
    IntfCast<IZvDynamicSQLSeekPaging>(s)->SetUpCompliant(c.Field, c.Typed, c.Type, false, false);
    PrepareMain(s, u"ID");
    try {
      EXPECT_EQ(db.Column(SqlOf(s)), c.Rows) << S8(SqlOf(s));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << ": " << S8(SqlOf(s));
    }
  }
  // A type the look-up cannot compare is refused by name, not written as a
  // comparison without its value for the database to refuse.
  IRef<IZvDynamicSQL> s = New();
  try {
    IntfCast<IZvDynamicSQLSeekPaging>(s)->SetUpCompliant(u"A.Code", u"7", dtGuid, false, false);
    ADD_FAILURE() << "not refused";
  } catch (const EDynamicSQL& e) {
    EXPECT_EQ(S8(e.Message()), S8(u"Hodnotu '7' nelze vyhledat v položce A.Code: typ položky vyhledávání nepodporuje."));
  }
  PrepareMain(s, u"ID");
  EXPECT_EQ(db.Column(SqlOf(s)), (std::vector<UnicodeString>{u"1", u"2", u"3", u"4"})) << S8(SqlOf(s));
}

// Pages of four rows by the code and then the ID, in both directions, over
// codes that repeat and three rows without a code.
TEST_F(PrepareSqlite, SeekPagingReadsEveryRowOnceInOrder) {
  StorePaged();
  TPrepareSqlite db;
  db.Exec(u"CREATE TABLE DefRollData (ID TEXT, Code TEXT, Name TEXT)");
  for (const UnicodeString& insert : PagedRowsInserts()) db.Exec(insert);
  auto rows = [&](const UnicodeString& ASQL) {
    TPrepareRows r;
    TZvSQLite3Statement st(*db.Session->Database, ASQL);
    while (st.Step())
      r.emplace_back(st.ColumnText(0), st.ColumnType(1) == svtNull ? UnicodeString(u"(null)") : st.ColumnText(1));
    return r;
  };
  for (TZvOrderKind direction : {okAscending, okDescending}) {
    const auto [all, paged] = PageThrough(New(), direction, 4, rows);
    ASSERT_EQ(all.size(), 25u);
    EXPECT_EQ(paged, all) << (direction == okAscending ? "ascending" : "descending");
  }
}

// Pages of two rows by an amount that mostly needs more than fifteen
// digits, in both directions.
TEST_F(PrepareSqlite, SeekPagingOnAnAmountReadsEveryRowOnce) {
  StorePagedAmounts();
  TPrepareSqlite db;
  db.Exec(u"CREATE TABLE DefRollData (ID TEXT, Code TEXT, Amount DOUBLE PRECISION)");
  for (const UnicodeString& insert : AmountRowsInserts()) db.Exec(insert);
  for (TZvOrderKind direction : {okAscending, okDescending}) {
    SCOPED_TRACE(direction == okAscending ? "ascending" : "descending");
    IRef<IZvDynamicSQL> s = New();
    const auto [all, paged] = PageThroughAmounts(s, direction, 2, [&db](const UnicodeString& ASQL) { return db.Column(ASQL); });
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(paged, all);
    // A value fifteen digits name exactly keeps its short form.
    TZvParameters p;
    p.NewFromDataType(dtString, u"A.ID")->SetAsString(u"1000000107");
    p.NewFromDataType(dtFloat, u"A.Amount")->SetAsFloat(12.5);
    IntfCast<IZvDynamicSQLSeekPaging>(s)->SetUp(p.ParamByName(u"A.Amount"), p.ParamByName(u"A.ID"), direction);
    PrepareMain(s, u"ID");
    EXPECT_NE(SqlOf(s).find(u" 12.5 AND  NOT (A.Amount = 12.5 AND"), UnicodeString::npos) << S8(SqlOf(s));
  }
}

}  // namespace

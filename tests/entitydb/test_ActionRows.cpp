// Reading action rows under a byte budget, the row check of batch runs and
// the conversion of row-buffer columns to variants.
#include <gtest/gtest.h>

#include "Backend.Db.Sql.h"
#include "RowBufferSupport.h"
#include "TestSQLSession.h"
#include "TestSupport.h"
#include "uError.h"

namespace {

// Ten rows of exactly 100 bytes: an integer slot (5) and a 45-character
// text slot (95).
std::shared_ptr<TZvSQLite3Database> TenRows() {
  auto db = std::make_shared<TZvSQLite3Database>(u":memory:");
  db->Execute(u"create table R(ID INTEGER, T VARCHAR(45));");
  for (int i = 1; i <= 10; ++i) db->Execute(u"insert into R values(" + IntToStr(i) + u", 'row');");
  return db;
}

struct TRead {
  int Rows;
  bool More;
};

TRead ReadWithBudget(const std::shared_ptr<TZvSQLite3Database>& ADb, int32_t ABudget, const UnicodeString& ASQL) {
  auto cmd = IRef<IZvSQLCommand>(MakeObj<TTestSQLiteCommand>(ADb, ASQL));
  TZvParamMultiRowsBuffer rows;
  // Execute gives the buffer its columns and the fetch only appends rows, so this has to come
  // first.
  cmd->Execute(nullptr, &rows);
  bool more = FetchActionRows(cmd, &rows, ABudget);
  // The budgets in the tests count on rows of 100 bytes; another slot layout would shift the
  // expected numbers.
  if (rows.RowCount() > 0) { EXPECT_EQ(rows.GetDataSize(), 100); }
  return {rows.RowCount(), more};
}

}  // namespace

TEST(ActionRows, BudgetIsTestedAfterEachRow) {
  auto db = TenRows();
  // The size is compared after a row is in, and reading stops once it exceeds the budget: 250
  // stops at 300 with 3 rows, 300 is not yet exceeded by 3 rows and takes a fourth, 99 still gives
  // one row. Zero and negative mean no limit. At 950 the tenth row passes the budget, but nothing
  // follows, so More is false.
  struct Case {
    int32_t Budget;
    int Rows;
    bool More;
  } cases[] = {{250, 3, true}, {300, 4, true}, {99, 1, true}, {0, 10, false}, {-1, 10, false}, {950, 10, false}};
  for (const auto& c : cases) {
    TRead r = ReadWithBudget(db, c.Budget, u"select ID, T from R order by ID");
    EXPECT_EQ(r.Rows, c.Rows) << c.Budget;
    EXPECT_EQ(r.More, c.More) << c.Budget;
  }
  TRead none = ReadWithBudget(db, 250, u"select ID, T from R where ID > 100");
  EXPECT_EQ(none.Rows, 0);
  EXPECT_FALSE(none.More);
}

TEST(ActionRows, RowsKeepOrderAndValuesAcrossPages) {
  auto db = TenRows();
  auto cmd = IRef<IZvSQLCommand>(MakeObj<TTestSQLiteCommand>(db, u"select ID, T from R order by ID"));
  TZvParamMultiRowsBuffer first;
  cmd->Execute(nullptr, &first);
  ASSERT_TRUE(FetchActionRows(cmd, &first, 250));
  TZvParamMultiRowsBuffer rest;
  // rest did not go through Execute, so it has to be given the columns before rows can be
  // appended.
  rest.Structure().AssignFrom(first.Structure());
  EXPECT_FALSE(FetchActionRows(cmd, &rest, 0));
  // Three rows went into the first page (300 bytes against 250), so seven are left and the first
  // of them has ID 4.
  ASSERT_EQ(rest.RowCount(), 7);
  rest.FirstRow();
  EXPECT_EQ(rest.GetIntData(u"ID"), 4);
  EXPECT_EQ(rest.GetStrData(u"t"), u"row");
}

TEST(ActionRows, BatchRowCheck) {
  TZvInputRowBuffer params;
  params.NewStrData(u"OBJID", u"0000000042");
  params.NewIntData(u"N", 1);
  TZvInputRowBuffer withoutId;
  withoutId.NewIntData(u"N", 1);
  // Without the check any count passes. With it only 1 is accepted: 0 is reported as a row changed
  // by another user, and other counts, -1 included, as a command run more than once. The extended
  // text is OBJID, or empty where the row has none.
  struct Case {
    bool Check;
    int32_t Affected;
    TZvParamRowBuffer* Params;
    const char* Message;  // nullptr: nothing raised
    const char* Extended;
  } cases[] = {
      {false, 0, &params, nullptr, ""},
      {true, 1, &params, nullptr, ""},
      {true, 0, &params, "Příkaz v dávce se nevykonal, záznam byl změněn jiným uživatelem.", "0000000042"},
      {true, 2, &params, "Příkaz v dávce se vykonal více něž jednou.", "0000000042"},
      {true, -1, &withoutId, "Příkaz v dávce se vykonal více něž jednou.", ""},
  };
  for (const auto& c : cases) {
    try {
      CheckBatchResult(c.Check, c.Affected, c.Params);
      EXPECT_EQ(c.Message, nullptr) << c.Affected;
    } catch (const ZvError& e) {
      // Stops here on an unexpected error, since the comparison below needs a text.
      ASSERT_NE(c.Message, nullptr) << c.Affected;
      EXPECT_EQ(S8(e.Message()), c.Message);
      EXPECT_EQ(e.ErrorCode(), 1110);
      EXPECT_EQ(e.Severity(), esSerious);
      EXPECT_EQ(S8(e.ExtendedText()), c.Extended);
    }
  }
}

TEST(ActionRows, ColumnsAsVariants) {
  TZvInputRowBuffer row;
  row.NewStrData(u"S", u"text");
  row.NewIntData(u"I", 7);
  row.NewFloatData(u"F", 1.5);
  row.NewBlobData(u"B", TBytes{1, 2, 3});
  row.NewMemoData(u"M", u"memo");
  // Needs more than 32 bits, so a narrowing conversion would show.
  row.NewInt64Data(u"L", int64_t(1) << 40);
  row.NewFloatData(u"D", 45000.5, dtDateTime);
  Variant s = RowBufferValueToVariant(&row, 0);
  EXPECT_TRUE(s.IsString());
  EXPECT_EQ(s.AsString(), u"text");
  Variant i = RowBufferValueToVariant(&row, 1);
  EXPECT_EQ(i.VarType(), varInteger);
  EXPECT_EQ(i.AsInteger(), 7);
  EXPECT_EQ(RowBufferValueToVariant(&row, 2).VarType(), varDouble);
  Variant b = RowBufferValueToVariant(&row, 3);
  ASSERT_TRUE(b.IsArray());
  EXPECT_EQ(b.ArrayLowBound(), 0);
  EXPECT_EQ(*b.ByteArray(), (TBytes{1, 2, 3}));
  EXPECT_EQ(RowBufferValueToVariant(&row, 4).AsString(), u"memo");
  Variant l = RowBufferValueToVariant(&row, 5);
  EXPECT_EQ(l.VarType(), varInt64);
  EXPECT_EQ(l.AsInt64(), int64_t(1) << 40);
  // D is a float column too, but its date type sets it apart from F: it yields an empty variant.
  EXPECT_TRUE(RowBufferValueToVariant(&row, 6).IsEmpty());
}

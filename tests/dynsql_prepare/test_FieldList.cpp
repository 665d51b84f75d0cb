// The field list of a prepared data set: aggregates, the row number of one
// record, the fields details link on, order references by position and the
// fields left out.
#include "PrepareRig.h"

namespace {

using FieldList = PrepareRig;

// Has no {LIMIT} mark, so it can be prepared only with a row limit of 0, which StoreAmounts
// passes.
constexpr const char16_t* kAmountSQL = u"SELECT {FIELDS} FROM X A {ORDERBY}";

// Gives MAIN an alias A without a join and one field AMOUNT. The field's SQL is X.AMOUNT, so the
// tests can tell the field's name from its text in the result.
void StoreAmounts(PrepareRig& R, const UnicodeString& ASQL = kAmountSQL) {
  R.StoreMain(0, ASQL, [](TZvDynamicSQLDescriptor&, TZvDynamicSQLDatasetDesc* AMain) {
    PrepareRig::Alias(AMain, u"A", UnicodeString());
    PrepareRig::Field(AMain, u"AMOUNT", u"X.AMOUNT");
  });
}

TEST_F(FieldList, AnAggregateCutsTheOrderAndOnMSSQLGetsItsOuterQuery) {
  StoreAmounts(*this);
  IRef<IZvDynamicSQL> s = New();
  UseCodeX1(s);
  // Each line of the map entry is one item, and an aggregate is written head|field. UseCodeX1 has
  // put an order by A.Code in use, yet {ORDERBY} comes out empty because an aggregate is present.
  PrepareMain(s, u"AMOUNT\r\nSUM|AMOUNT");
  EXPECT_EQ(SqlOf(s), u"SELECT X.AMOUNT,SUM(X.AMOUNT) AS SUM_AMOUNT FROM X A  ");
  ZvSetActualDatabaseTypeForTesting(dbMSSQL);
  // The inner select now gives the bare column under the aggregate's name, and SUM moves to the
  // outer select, which reads SUM_AMOUNT.
  PrepareMain(s, u"AMOUNT\r\nSUM|AMOUNT");
  EXPECT_EQ(SqlOf(s), u"SELECT SUM(SUM_AMOUNT) FROM (SELECT X.AMOUNT,X.AMOUNT AS SUM_AMOUNT FROM X A  ) A");
  // The slot of the interface gives the same items.
  IRef<IZvDynamicSQLPrepare> p(MakeObj<TZvDynamicSQLPrepare>());
  IRef<IZvStrings<UnicodeString>> used = CFxCollectionsFactory<UnicodeString>::NewStrings();
  EXPECT_EQ(p->CompleteFieldAggregation(u"Q", used, u"B.Q", u"MAX", u"", false), u"MAX(B.Q) AS MAX_Q");
  // The list of used names receives the result name as its string and the aggregate as its data
  // value.
  EXPECT_EQ(used->GetString(0), u"MAX_Q");
  EXPECT_EQ(used->GetDataValue(0), u"MAX");
}

TEST_F(FieldList, TheRowNumberOfOneRecord) {
  StoreAmounts(*this);
  IRef<IZvDynamicSQL> s = New();
  UseCodeX1(s);
  // The parts are head, order column, record ID and direction. A.ID is added as the last order
  // key, so records with equal codes still get distinct, repeatable numbers.
  PrepareMain(s, u"ROWNUMBER|A.Code|0000000101|ASC");
  EXPECT_EQ(SqlOf(s), u"SELECT rownumber FROM (SELECT A.ID, ROW_NUMBER() OVER (ORDER /**/ BY A.Code ASC, A.ID ASC) AS "
                      u"rownumber FROM X A  ) RNA where RNA.ID = '0000000101' ");
  // What goes into the text must be an identifier, a direction and a
  // closed piece of SQL; a head must be an aggregate.
  for (const char16_t* entry :
       {u"ROWNUMBER|A.Code|' OR 1=1--|ASC", u"ROWNUMBER|A.Code|0000000101|ASC; X", u"FOO|AMOUNT",
        u"ROWNUMBER|A.Code) --|0000000101|ASC", u"ROWNUMBER||0000000101|"}) {
    TStringList errors;
    PrepareMain(s, entry, &errors);
    // A refused entry leaves no field, so the list falls back to * and, with no aggregate or row
    // number left, the ordinary order returns.
    EXPECT_EQ(SqlOf(s), u"SELECT * FROM X A  ORDER BY A.Code ASC NULLS FIRST") << S8(entry);
    EXPECT_EQ(errors.Text(), u"Neznámá položka \"" + UnicodeString(entry) + u"\" na datasetu \"MAIN\".\r\n");
  }
}

TEST_F(FieldList, MasterFieldsOfDetailsAndOrderReferences) {
  Limit = 0;
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
    // The '%x%' literal looks like a %NAME% order reference but must come through unchanged.
    TZvDynamicSQLDatasetDesc* main = DataSet(d, u"MAIN", u"SELECT {FIELDS} FROM T A WHERE A.T <> '%x%' {ORDERBY}");
    Field(main, u"ID", u"A.ID");
    Field(main, u"FIRM_ID", u"A.FIRM_ID");
    Field(main, u"NAME", u"A.Name");
    Field(main, u"SK", u"A.Sk")->SetLegislatives(CFxLocalization::KindBit(CFxLocalization::lkSlovak));
    Field(main, u"BLANK", u" ");
    TZvDynamicSQLDatasetDesc* rows =
        DataSet(d, u"ROWS", u"SELECT {FIELDS} FROM R B WHERE B.ID = :ID AND B.FIRM_ID = :FIRM_ID");
    rows->Master = u"main";
    Field(rows, u"ID", u"B.ID");
    Key(d, u"ByName")->SQL = u"%NAME%";
  });
  IRef<IZvDynamicSQL> s = New();
  s->OrderById(u"ByName")->SetUsedKind(okAscending);
  s->OrderById(u"ByName")->SetOrder(1);
  TZvParameters map;
  // Only ID is asked for and usable: SK is limited to the Slovak legislation and BLANK has blank
  // SQL, so both drop out without an error. FIRM_ID joins because ROWS links on :FIRM_ID, and NAME
  // because the order refers to it. That makes NAME the third column, hence ORDER BY 3.
  map.NewFromDataType(dtString, u"MAIN")->SetAsString(u"id\r\nSK\r\nBLANK");
  map.NewFromDataType(dtString, u"ROWS")->SetAsString(u"ID");
  TStringList errors;
  s->Prepare(&map, &errors);
  EXPECT_EQ(SqlOf(s, 0), u"SELECT A.ID,A.FIRM_ID,A.Name FROM T A WHERE A.T <> '%x%'  ORDER BY 3 ASC NULLS FIRST");
  EXPECT_EQ(SqlOf(s, 1), u"SELECT B.ID FROM R B WHERE B.ID = :ID AND B.FIRM_ID = :FIRM_ID");
  EXPECT_EQ(errors.Text(), u"");
}

}  // namespace

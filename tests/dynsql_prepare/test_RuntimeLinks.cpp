// The runtime links of a statement's main data set: the like, exact and
// scripting filters, the values for "@{LookUpData}" and the seek-paging
// condition and order.
#include "PrepareRig.h"
#include "uDynamicSQLConditionLinkRuntimeScriptingFilter.h"
#include "uDynamicSQLConditionLinkRuntimeSeekPaging.h"
#include "uDynamicSQLOrderLinkRuntimeSeekPaging.h"
#include "uDynamicSQLResolver.h"

namespace {

// Exercises the run-time links of a statement's data set 0, each test on a fresh fixture that
// stores a main definition and creates one statement from it. A test looks a link up by its fixed
// ID, sets it up through an interface cast from the statement or from the link, and compares the
// exact SQL. Where() asks the resolver for the condition of the whole data set, which shows
// whether a link's fragment really reaches the statement. Quoting and the treatment of nulls
// depend on the database type, so the tables switch it before the call that builds the fragment.
struct RuntimeLinks : PrepareRig {
  RuntimeLinks() {
    StoreMain(0);
    s = New();
  }
  UnicodeString Where() {
    UnicodeString sql;
    return s->GetResolver()->GetWherePart(0, sql);
  }
  IRef<IZvDynamicSQL> s;
};

TEST_F(RuntimeLinks, LikeAndExactFilters) {
  IRef<IZvConditionLink> like = s->LinkByID(ZvLikeFilterLinkID);
  ASSERT_TRUE(like);
  EXPECT_EQ(like->GetParamValue(u"Hidden"), u"True");
  EXPECT_EQ(like->GetDataset(), 0);
  EXPECT_EQ(Where(), u"") << "new links add nothing";
  // Taken before any set-up, so that the comparison after the loop shows the filter's expression
  // entering the statement's identity.
  const UnicodeString hashBefore = s->GetIdentHash();
  // The data type picks the operator: text gets LIKE with '~' as its escape character, float and
  // boolean get plain equality, and dtInt64 leaves the fragment empty without raising an error.
  const struct {
    const char16_t* Expression;
    TZvDataType Type;
    const char16_t* SQL;
  } likes[] = {{u"A.Name", dtString, u"A.Name LIKE @{LookUpData} ESCAPE '~'"},
               {u"A.Amount", dtFloat, u"A.Amount=@{LookUpData}"},
               {u"A.Flag", dtBoolean, u"A.Flag=@{LookUpData}"},
               {u"A.Big", dtInt64, u""}};
  for (const auto& c : likes) {
    IntfCast<IZvDynamicSQLLikeFilter>(s)->SetUp(c.Expression, c.Type);
    EXPECT_EQ(like->GetFinalSQL(), c.SQL) << S8(c.Expression);
    // This holds for the dtInt64 row too, so a link in use does not imply that it has any SQL.
    EXPECT_TRUE(like->GetUsed());
    EXPECT_EQ(Where(), c.SQL);
  }
  // The loop ends on the dtInt64 row with its empty fragment, so a filter with text is set again
  // before the hashes are compared.
  IntfCast<IZvDynamicSQLLikeFilter>(s)->SetUp(u"A.Name", dtString);
  EXPECT_NE(s->GetIdentHash(), hashBefore);
  like->SetDefaultValues();
  EXPECT_EQ(like->GetFinalSQL(), u"");
  // The kind goes back to ckUnknown before the exact filter is tried, because the next Where()
  // expects that filter's text alone.
  like->SetUsedKind(ckUnknown);

  IRef<IZvConditionLink> exact = s->LinkByID(ZvExactFilterLinkID);
  IntfCast<IZvDynamicSQLExactFilter>(s)->SetUp(u"A.Name", dtString);
  IntfCast<IZvDynamicSQLExactFilter>(s)->SetUp(u"A.Code", dtString);
  EXPECT_EQ(Where(), u"A.Code=@{LookUpData}") << "the second call replaces the first";
  // rfind(text, 0) == 0 is a starts-with test, so whatever follows the prefix in the message is
  // left open. Unlike the like filter, this one refuses dtInt64.
  for (TZvDataType t : {dtBlob, dtInt64, dtBCD})
    EXPECT_EQ(Message([&] { IntfCast<IZvDynamicSQLExactFilter>(s)->SetUp(u"A.X", t); }).rfind("Assertion failure", 0),
              0u);
  // A refused SetUp leaves the last accepted fragment standing.
  EXPECT_EQ(exact->GetFinalSQL(), u"A.Code=@{LookUpData}");
}

TEST_F(RuntimeLinks, ScriptingFilter) {
  IRef<IZvConditionLink> link = s->LinkByID(ZvScriptingFilterLinkID);
  IRef<IZvDynamicSQLConditionLinkRuntimeScriptingFilter> f =
      IntfCast<IZvDynamicSQLConditionLinkRuntimeScriptingFilter>(link);
  const UnicodeString before = s->GetIdentHash();
  f->SetSQL(u"X = 1");
  EXPECT_EQ(Where(), u"(X = 1)");
  EXPECT_NE(s->GetIdentHash(), before);
  // The condition is wrapped in parentheses, so a text must not close them itself: "1=1) OR (1=1"
  // would become "(1=1) OR (1=1)", which is balanced but no longer one group. A trailing "--"
  // would comment out the closing parenthesis, and the other texts carry a further statement or a
  // DELETE.
  for (const char16_t* bad : {u"1=1) OR (1=1", u"X = 1; DROP TABLE T", u"X = 1 --", u"1 % 2 = 1 ) OR ( 1 % 2 = 1",
                              u"X IN (DELETE FROM T RETURNING ID)"}) {
    EXPECT_THROW(f->SetSQL(bad), EDynamicSQL) << S8(bad);
    EXPECT_EQ(link->GetFinalSQL(), u"(X = 1)");
  }
  // An empty text is not wrapped to "()", which would be invalid SQL; it takes the link out of use
  // instead.
  f->SetSQL(u"");
  EXPECT_FALSE(link->GetUsed());
  EXPECT_EQ(Where(), u"");
}

TEST_F(RuntimeLinks, TheValuesForLookUpData) {
  EXPECT_EQ(ZvDynSqlLookUpData(u"O'Neil", dtString), u"'O''Neil'");
  // Only the first argument is escaped. The "%" and "_" in 50%_ become "~%" and "~_", while the
  // second argument is appended as it is and stays a wildcard. The '~' agrees with the ESCAPE '~'
  // of the like filter.
  EXPECT_EQ(ZvDynSqlLikeLookUpData(u"50%_", u"%"), u"'50~%~_%'");
  EXPECT_EQ(ZvDynSqlLookUpData(u"12,5", dtFloat), u"12.5");
  EXPECT_EQ(ZvDynSqlLookUpData(u"-7", dtInteger), u"-7");
  // Numbers go into the SQL without quotes, so a text that is not one whole number has to raise an
  // error, the empty text included.
  for (const char16_t* bad : {u"1; X", u"1 OR 1=1", u"", u"1.2.3", u"'7'"})
    EXPECT_THROW(ZvDynSqlLookUpData(bad, dtFloat), EDynamicSQL) << S8(bad);
  EXPECT_THROW(ZvDynSqlLookUpData(u"x", dtBlob), EDynamicSQL);
  ZvSetActualDatabaseTypeForTesting(dbMSSQL);
  EXPECT_EQ(ZvDynSqlLookUpData(u"x", dtString), u"N'x'");
}

// Paging goes on after a known row. The condition keeps the rows from the sort value on and
// removes those with an equal value whose ID is not past the known one. Ascending from 'ABC' and
// 1000000101, a row 'ABC' with ID 1000000102 stays, while the known row itself drops out.
TEST_F(RuntimeLinks, SeekPagingCondition) {
  IRef<IZvConditionLink> link = s->LinkByID(ZvSeekPagingLinkID);
  IRef<IZvDynamicSQLSeekPaging> paging = IntfCast<IZvDynamicSQLSeekPaging>(s);
  TZvParameters p;
  TZvParameter* code = p.NewFromDataType(dtString, u"A.Code");
  code->SetAsString(u"ABC");
  TZvParameter* amount = p.NewFromDataType(dtFloat, u"A.Amount");
  amount->SetAsFloat(12.5);
  TZvParameter* empty = p.NewFromDataType(dtString, u"A.Name");
  TZvParameter* id = p.NewFromDataType(dtInteger, u"A.ID");
  id->SetAsInteger(1000000101);
  // The field name reaches the SQL as spelled, here in lower case, and a text ID gives the same
  // quoted literal as the integer one.
  TZvParameter* lowerId = p.NewFromDataType(dtString, u"a.id");
  lowerId->SetAsString(u"1000000101");
  // Made without a data type or value, these two lead to the IS NULL forms. The typed text
  // parameter above, also never assigned, is compared as ' ' instead.
  TZvParameter nullCode(u"A.Code");
  TZvParameter nullAmount(u"A.Amount");
  TZvParameter* bcd = p.NewFromDataType(dtGuid, u"A.G");
  // In these rows "OR ... IS NULL" follows a non-null start value when the direction is
  // descending, and on Oracle when it is ascending as well. From a null start value, descending
  // keeps only nulls with a smaller ID; ascending keeps nulls with a greater ID and all rows that
  // have a value.
  const struct {
    TZvDatabaseType Db;
    TZvParameter* Value;
    TZvParameter* ID;
    TZvOrderKind Direction;
    const char16_t* SQL;
  } cases[] = {
      {dbFirebird, code, id, okAscending, u"A.Code >= 'ABC' AND  NOT (A.Code = 'ABC' AND A.ID <= '1000000101')"},
      {dbMSSQL, code, id, okAscending, u"A.Code >= N'ABC' AND  NOT (A.Code = N'ABC' AND A.ID <= '1000000101')"},
      {dbOracle, code, id, okDescending,
       u"(A.Code <= N'ABC' AND  NOT (A.Code = N'ABC' AND NLSSORT(A.ID) >= NLSSORT('1000000101'))) OR A.Code IS NULL"},
      {dbOracle, code, lowerId, okAscending,
       u"(A.Code >= N'ABC' AND  NOT (A.Code = N'ABC' AND a.id <= '1000000101')) OR A.Code IS NULL"},
      {dbFirebird, amount, id, okDescending,
       u"(A.Amount <= 12.5 AND  NOT (A.Amount = 12.5 AND A.ID >= '1000000101')) OR A.Amount IS NULL"},
      {dbFirebird, &nullAmount, id, okDescending, u"(A.Amount IS NULL AND NOT (A.ID >= '1000000101'))"},
      {dbFirebird, &nullCode, id, okAscending,
       u"((A.Code IS NULL AND NOT (A.ID <= '1000000101')) OR A.Code IS NOT NULL)"},
      {dbFirebird, empty, id, okAscending, u"A.Name >= ' ' AND  NOT (A.Name = ' ' AND A.ID <= '1000000101')"},
      {dbMSSQL, code, id, okDescending,
       u"(A.Code <= N'ABC' AND  NOT (A.Code = N'ABC' AND A.ID >= '1000000101')) OR A.Code IS NULL"},
  };
  for (const auto& c : cases) {
    ZvSetActualDatabaseTypeForTesting(c.Db);
    paging->SetUp(c.Value, c.ID, c.Direction);
    EXPECT_EQ(link->GetFinalSQL(), c.SQL) << S8(c.SQL);
    EXPECT_TRUE(link->GetUsed());
  }
  ZvSetActualDatabaseTypeForTesting(dbFirebird);
  const UnicodeString kept = link->GetFinalSQL();
  EXPECT_EQ(Message([&] { paging->SetUp(bcd, id, okAscending); }).rfind("Type is not supported.", 0), 0u);
  // The unsupported type is refused before the link changes, so the fragment of the last good call
  // survives.
  EXPECT_EQ(link->GetFinalSQL(), kept);
  paging->Deactivate();
  EXPECT_EQ(link->GetFinalSQL(), u"");
  EXPECT_FALSE(link->GetUsed());

  // The compliant form: the rows from a value on.
  const struct {
    TZvDatabaseType Db;
    const char16_t* Field;
    const char16_t* Value;
    TZvDataType Type;
    // True puts numeric literals in quotes: 7 becomes '7', and "7,5" becomes '7.5' with its comma
    // turned into a point.
    bool UField;
    const char16_t* SQL;
  } compliant[] = {
      {dbMSSQL, u"A.Name", u"50%_x", dtString, false, u"(A.Name LIKE N'50~%~_x%' ESCAPE('~'))"},
      {dbFirebird, u"A.Name", u"", dtString, false, u"(A.Name LIKE '%' ESCAPE('~'))"},
      {dbFirebird, u"A.Quantity", u"7", dtInteger, false, u"(A.Quantity >= 7)"},
      {dbFirebird, u"A.Quantity", u"7", dtInteger, true, u"(A.Quantity >= '7')"},
      {dbFirebird, u"A.Price", u"7,5", dtFloat, true, u"(A.Price >= '7.5')"},
      {dbFirebird, u"A.Flag", u"a", dtBoolean, false, u"(A.Flag >= 'A')"},
  };
  // Text is matched by its escaped beginning, so an empty value leaves the bare pattern '%'. The
  // other types compare with >=, and the boolean value "a" is raised to 'A'.
  for (const auto& c : compliant) {
    ZvSetActualDatabaseTypeForTesting(c.Db);
    paging->SetUpCompliant(c.Field, c.Value, c.Type, c.UField, false);
    EXPECT_EQ(link->GetFinalSQL(), c.SQL) << S8(c.SQL);
  }
  for (const char16_t* bad : {u"7 OR 1=1", u"7'", u""}) {
    EXPECT_THROW(paging->SetUpCompliant(u"A.Quantity", bad, dtInteger, true, false), EDynamicSQL) << S8(bad);
    // Here a refused value takes the link out of use, whereas a refused SetUp keeps the former
    // fragment.
    EXPECT_FALSE(link->GetUsed());
  }
}

TEST_F(RuntimeLinks, SeekPagingOrder) {
  // The order link shares its ID with the paging condition; the two are told apart by the look-up
  // method, OrderById or LinkByID.
  IRef<IZvOrderLink> order = s->OrderById(ZvSeekPagingLinkID);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->GetDataSetIndex(), 0);
  EXPECT_FALSE(order->GetUsed());
  IRef<IZvDynamicSQLOrderLinkRuntimeSeekPaging> o = IntfCast<IZvDynamicSQLOrderLinkRuntimeSeekPaging>(order);
  // The field list is split at commas outside parentheses, so COALESCE(..., 1) stays one key.
  // {DIR} is removed, each key gets the direction, and the alias's ID is added last to make the
  // order unambiguous. Firebird alone gets a NULLS clause. A bare subquery is wrapped in Coalesce,
  // with 0 for float and 'N' for boolean.
  const struct {
    const char16_t* Field;
    TZvOrderKind Kind;
    TZvDatabaseType Db;
    TZvDataType Type;
    const char16_t* SQL;
  } cases[] = {
      {u"A.Code{DIR},A.Name", okDescending, dbFirebird, dtString,
       u"A.Code DESC NULLS LAST, A.Name DESC NULLS LAST, A.ID DESC NULLS LAST"},
      {u"A.Code{DIR},A.Name", okDescending, dbOracle, dtString, u"A.Code DESC, A.Name DESC, A.ID DESC"},
      {u"A.Code{DIR}, A.Name", okAscending, dbMSSQL, dtString, u"A.Code ASC,  A.Name ASC, A.ID ASC"},
      {u"(SELECT Max(X.Amount) FROM X WHERE X.Parent_ID = A.ID)", okAscending, dbOracle, dtFloat,
       u"Coalesce((SELECT Max(X.Amount) FROM X WHERE X.Parent_ID = A.ID),0) ASC, A.ID ASC"},
      {u"COALESCE((SELECT Max(X.F) FROM X), 1)", okAscending, dbOracle, dtFloat,
       u"COALESCE((SELECT Max(X.F) FROM X), 1) ASC, A.ID ASC"},
      {u"(SELECT Max(X.F) FROM X)", okAscending, dbFirebird, dtBoolean,
       u"Coalesce((SELECT Max(X.F) FROM X),'N') ASC NULLS FIRST, A.ID ASC NULLS FIRST"},
  };
  for (const auto& c : cases) {
    ZvSetActualDatabaseTypeForTesting(c.Db);
    o->PrepareSQLFragment(c.Field, c.Kind, c.Db, u"A", c.Type);
    EXPECT_EQ(order->GetFinalSQL(), c.SQL) << S8(c.Field);
    EXPECT_EQ(order->GetUsedKind(), c.Kind);
  }
  const UnicodeString kept = order->GetFinalSQL();
  // With {DIR} and blanks taken away both entries are empty. That is an error, and the order set
  // before it stays in force.
  EXPECT_EQ(Message([&] { o->PrepareSQLFragment(u" {DIR} , {DIR}", okAscending, dbFirebird, u"A", dtString); }),
            "Třídící klíč není možné nastavit na prázdnou položku.");
  EXPECT_EQ(order->GetFinalSQL(), kept);
  o->PrepareSQLFragment(u"A.Code", okNone, dbFirebird, u"A", dtString);
  EXPECT_EQ(order->GetFinalSQL(), u"");
  EXPECT_FALSE(order->GetUsed());
}

}  // namespace

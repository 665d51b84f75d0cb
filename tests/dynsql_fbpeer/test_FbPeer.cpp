// Prepared texts run unchanged on the embedded Firebird engine (FIRST n,
// the NULLS orders). Without the engine the tests report skipped with the
// reason, except in CI, where they fail.
#include <cmath>

#include "FbPeer.h"
#include "PrepareRig.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLFloat.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLInteger.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLString.h"

namespace {

// Runs SQL built by the descriptor and roll filter classes on an embedded Firebird database and
// compares the rows with known ones. Each test gets a fresh database, in which SetUp creates the
// collations, the table DefRollData and the functions. Most tests then store a definition, fill or
// replace the table, take a statement object from New, set its links, prepare it and hand its SQL
// to the peer; the long list test calls the filter builders directly. Exec and Query raise when
// the engine refuses a statement, and some loops catch this to go on with their next case.
struct FbPeer : PrepareRig {
  void SetUp() override {
    // Leaves SetUp at once when the engine did not open, so no statement below runs without a
    // database, and the test framework then does not enter the test body.
    OLVAR_REQUIRE_FBPEER(peer);
    // The collations come first because the Name column of the table names one of them.
    peer.Exec("CREATE COLLATION UNICODE_LOCALE_CS FOR UTF8 FROM UNICODE 'LOCALE=cs_CZ'");
    peer.Exec("CREATE COLLATION UNICODE_LOCALE_CI FOR UTF8 FROM UNICODE CASE INSENSITIVE 'LOCALE=cs_CZ'");
    peer.Exec("CREATE TABLE DefRollData (ID VARCHAR(10), Code VARCHAR(10), Name VARCHAR(20) COLLATE "
              "UNICODE_LOCALE_CS)");
    // Stand-ins of the database functions user-field conditions call.
    peer.Exec("CREATE FUNCTION StringValueOfField (CLS VARCHAR(38), OID VARCHAR(10), CODE INTEGER) "
              "RETURNS VARCHAR(200) AS BEGIN RETURN NULL; END");
    peer.Exec("CREATE FUNCTION WageStringValueOfFld (CLS VARCHAR(38), OID VARCHAR(10), CODE INTEGER) "
              "RETURNS VARCHAR(200) AS BEGIN RETURN NULL; END");
    peer.Exec("CREATE FUNCTION ib_string_left (S VARCHAR(200), N INTEGER) RETURNS VARCHAR(200) AS "
              "BEGIN RETURN LEFT(S, N); END");
  }
  TPrepareRows Rows(const UnicodeString& ASQL) {
    TPrepareRows r;
    // Reads the first two columns, and at() raises on a row with fewer; statements of one column
    // go to peer.Query directly.
    for (const auto& row : peer.Query(StringToUTF8(ASQL))) r.emplace_back(U16(row.at(0)), U16(row.at(1)));
    return r;
  }
  TFbPeer peer;
};

TEST_F(FbPeer, TheMainTextRunsWithItsLimit) {
  StoreMain(50, u"SELECT {LIMIT} {FIELDS}, A.Code FROM DefRollData A\r\n{JOIN}\r\n{WHERE}\r\n{ORDERBY}");
  for (const char* insert : {"INSERT INTO DefRollData VALUES ('0000000102', 'X1', 'b')",
                             "INSERT INTO DefRollData VALUES ('0000000101', 'X1', 'a')",
                             "INSERT INTO DefRollData VALUES ('0000000103', 'X2', 'c')"})
    peer.Exec(insert);
  IRef<IZvDynamicSQL> s = New();
  UseCodeX1(s);
  s->Prepare();
  const UnicodeString sql = SqlOf(s);
  // A search from the end limited to position 0 matches only at the very start, so this checks how
  // the text begins, down to its double blanks.
  ASSERT_EQ(sql.rfind(u"SELECT  FIRST 50  A.ID, A.Code FROM", 0), 0u) << S8(sql);
  const TPrepareRows rows = Rows(sql);
  // Two of the three rows have the code X1; the X2 row has to be left out by the condition, not by
  // the limit of 50.
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& r : rows) EXPECT_EQ(r.second, u"X1");
}

TEST_F(FbPeer, SeekPagingReadsEveryRowOnceInOrder) {
  StorePaged();
  for (const UnicodeString& insert : PagedRowsInserts()) peer.Exec(StringToUTF8(insert));
  for (TZvOrderKind direction : {okAscending, okDescending}) {
    // Every direction gets a new statement object, so no paging state of the ascending pass
    // reaches the descending one.
    const auto [all, paged] = PageThrough(New(), direction, 4, [this](const UnicodeString& ASQL) { return Rows(ASQL); });
    ASSERT_EQ(all.size(), 25u);
    // Comparing whole lists catches a row skipped at a page edge, one read twice and one out of
    // order.
    EXPECT_EQ(paged, all) << (direction == okAscending ? "ascending" : "descending");
  }
}

TEST_F(FbPeer, SeekPagingOnAnAmountReadsEveryRowOnce) {
  StorePagedAmounts();
  // The table from SetUp has no Amount column, so it is replaced before the amounts go in.
  peer.Exec("DROP TABLE DefRollData");
  peer.Exec("CREATE TABLE DefRollData (ID VARCHAR(10), Code VARCHAR(10), Amount DOUBLE PRECISION)");
  for (const UnicodeString& insert : AmountRowsInserts()) peer.Exec(StringToUTF8(insert));
  for (TZvOrderKind direction : {okAscending, okDescending}) {
    const auto [all, paged] = PageThroughAmounts(New(), direction, 2, [this](const UnicodeString& ASQL) {
      std::vector<UnicodeString> r;
      for (const auto& row : peer.Query(StringToUTF8(ASQL))) r.push_back(U16(row.at(0)));
      return r;
    });
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(paged, all) << (direction == okAscending ? "ascending" : "descending");
  }
}

// A roll filter's list of 3000 whole numbers, amounts or codes, more than
// the engine takes in one IN list, finds the rows of its values, negated
// the others.
TEST_F(FbPeer, ARollFilterListLongerThanOneInListFindsItsRows) {
  peer.Exec("CREATE TABLE Items (ID VARCHAR(10), Num INTEGER, Amount DOUBLE PRECISION, Code VARCHAR(20))");
  // Row k holds k * 1000 in each form: row 2 has 2000, 2000.5 and K2000.
  for (int k = 1; k <= 5; ++k)
    peer.Exec("INSERT INTO Items VALUES ('" + std::to_string(k) + "', " + std::to_string(k * 1000) + ", " +
              std::to_string(k * 1000) + ".5, 'K" + std::to_string(k * 1000) + "')");
  UnicodeString whole, amounts, codes;
  // Each list runs from 1 to 3000 and ends in a semicolon. It holds the values of rows 1 to 3,
  // while 4000 and 5000 of rows 4 and 5 lie outside.
  for (int i = 1; i <= 3000; ++i) {
    whole += IntToStr(i) + u";";
    amounts += IntToStr(i) + u".5;";
    codes += u"K" + IntToStr(i) + u";";
  }
  const struct {
    IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQL> Builder;
    const char16_t* Fragment;
    UnicodeString Values;
  } cases[] = {
      {IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQL>(MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger>()),
       u"A.Num", whole},
      {IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQL>(MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat>()),
       u"A.Amount", amounts},
      {IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQL>(MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterSQLString>()),
       u"A.Code", codes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(S8(c.Fragment));
    c.Builder->SetFragment(c.Fragment);
    // The values go in through a second interface of the same builder, so the SQL read from
    // c.Builder below contains them.
    IntfCast<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLSemicolonValues>(c.Builder)->SetSemicolonValues(c.Values);
    for (const bool negated : {false, true}) {
      // The builder is used for both rounds, so the flag is set each time and GetSQL is called
      // again after it.
      c.Builder->SetIsNegation(negated);
      const std::string sql = "SELECT A.ID FROM Items A WHERE " + StringToUTF8(c.Builder->GetSQL()) + " ORDER BY A.ID";
      std::vector<std::string> ids;
      try {
        for (const auto& row : peer.Query(sql)) ids.push_back(row.at(0));
      } catch (const std::exception& e) {
        // The engine's reason, after the statement's text.
        const std::string why = e.what();
        ADD_FAILURE() << why.substr(why.size() > 200 ? why.size() - 200 : 0);
        // A refused statement is reported once and skipped; comparing its empty ids would only add
        // a second, misleading failure.
        continue;
      }
      EXPECT_EQ(ids, negated ? (std::vector<std::string>{"4", "5"}) : (std::vector<std::string>{"1", "2", "3"}));
    }
  }
}

}  // namespace

// A period of one second, from that second to itself, and a roll filter's
// value of that second find the row stored at it on the engine: for seconds
// all over a day, many of which no decimal of up to seventeen digits names
// as the engine reads it. The row stored as the day number's double, as the
// period's bounds are computed.
TEST_F(FbPeer, APeriodOfOneSecondFindsTheRowOfThatSecond) {
  StoreMain(0, u"SELECT {FIELDS}, A.Code FROM DefRollData A {WHERE} ORDER BY A.ID",
            [](TZvDynamicSQLDescriptor& d, TZvDynamicSQLDatasetDesc*) {
              TZvDynamicSQLConditionDesc* c = d.NewCondition();
              c->ID = u"When";
              c->Caption = u"Kdy";
              c->DataType = ctDateTime;
              c->Alias = u"A";
              TStringList sql, params;
              // The low bound is included and the high one is not, so a period from a second to
              // itself finds its row only if the high bound is computed later than the low one.
              sql.SetText(u"A.D >= {:LOW} AND A.D < {:HIGH}");
              c->NewKindParams(ckRange)->SetSQL(sql);
              params.Add(u"IncludeTime=1");
              c->SetParams(params);
            });
  peer.Exec("DROP TABLE DefRollData");
  peer.Exec("CREATE TABLE DefRollData (ID VARCHAR(10), Code VARCHAR(10), D DOUBLE PRECISION)");
  std::vector<int> seconds;
  // The step of 997 seconds is 16 minutes and 37 seconds, so hours, minutes and seconds all vary
  // over the 87 samples from 0 to 85742.
  for (int second = 0; second < 86400; second += 997) seconds.push_back(second);
  for (int second : seconds) {
    // The mantissa of the double scaled by a power of two: exact in any engine.
    int exponent = 0;
    // Day 45427 lies between 2^15 and 2^16, so the exponent is 16 and the fraction at least one
    // half. The fraction times 2^53 is a whole number, and dividing it by 2^(53 - 16) = 2^37 gives
    // back the same double without a decimal text in between.
    const double fraction = std::frexp(45427 + second / 86400.0, &exponent);
    peer.Exec("INSERT INTO DefRollData VALUES ('" + std::to_string(second) + "', 'x', CAST(" +
              std::to_string(static_cast<int64_t>(std::ldexp(fraction, 53))) + " AS DOUBLE PRECISION) / " +
              std::to_string(int64_t{1} << (53 - exponent)) + ")");
  }
  for (int second : seconds) {
    IRef<IZvDynamicSQL> s = New();
    IRef<IZvConditionLink> l = s->LinkByID(u"When");
    l->SetUsedKind(ckRange);
    TZvParameters* bag = static_cast<TZvParameters*>(l->GetValueBag());
    bag->GetOrCreateParam(dtString, u"{DATESWITHTIME}")->SetAsString(u"1");
    bag->GetOrCreateParam(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(dftftSpecifiedDates);
    // Splits the second of the day into clock parts: 3988 gives 1 hour, 6 minutes and 28 seconds.
    const TDateTime time = EncodeTime(static_cast<Word>(second / 3600), static_cast<Word>(second / 60 % 60),
                                      static_cast<Word>(second % 60), 0);
    // Both ends get the same day and time, through the parameters DATEFROM, TIMEFROM, DATETO and
    // TIMETO.
    for (const char16_t* end : {u"FROM", u"TO"}) {
      bag->GetOrCreateParam(dtDateTime, UnicodeString(u"DATE") + end)->SetAsDateTime(45427);
      bag->GetOrCreateParam(dtDateTime, UnicodeString(u"TIME") + end)->SetAsDateTime(time);
    }
    PrepareMain(s, u"ID");
    const TPrepareRows rows = Rows(SqlOf(s));
    EXPECT_EQ(rows.size(), 1u) << second << ": " << S8(SqlOf(s));
    // An empty answer has already failed the check above; front() must not be called on it.
    if (!rows.empty()) {
      EXPECT_EQ(rows.front().first, IntToStr(second)) << S8(SqlOf(s));
    }
    // The same second as the value of a roll filter.
    IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat> value =
        MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat>();
    value->SetFragment(u"A.D");
    // The same expression as in the insert gives the same double, so the row is found only if the
    // filter's SQL text keeps the value closely enough.
    value->SetValue(45427 + second / 86400.0);
    const std::string sql = "SELECT A.ID FROM DefRollData A WHERE " + StringToUTF8(value->GetSQL());
    EXPECT_EQ(peer.Query(sql), (std::vector<std::vector<std::string>>{{std::to_string(second)}})) << sql;
  }
}

// The row number of a record asked for beside the field ID, on the engine
// that refuses two columns of one name in the derived table the record is
// found in.
TEST_F(FbPeer, TheRowNumberOfARecordBesideTheFieldID) {
  StoreMain(50, u"SELECT {LIMIT} {FIELDS} FROM DefRollData A {WHERE} {ORDERBY}",
            [](TZvDynamicSQLDescriptor&, TZvDynamicSQLDatasetDesc* AMain) {
              Alias(AMain, u"A", UnicodeString());
              Field(AMain, u"Code", u"A.Code");
            });
  // The rows go in out of code order, so a number taken from the order of storage would be wrong:
  // 0000000103 is stored first but has to be number 3.
  for (const char* insert : {"INSERT INTO DefRollData VALUES ('0000000103', 'X1', 'c')",
                             "INSERT INTO DefRollData VALUES ('0000000101', 'X1', 'a')",
                             "INSERT INTO DefRollData VALUES ('0000000102', 'X2', 'b')",
                             "INSERT INTO DefRollData VALUES ('0000000104', 'X0', 'd')"})
    peer.Exec(insert);
  IRef<IZvDynamicSQL> s = New();
  // By code, then ID: X0 104, X1 101, X1 103, X2 102.
  const struct {
    // One field per line; the row number line carries the sort column, the ID of the record and
    // the direction, parted by bars.
    const char16_t* Fields;
    const char* Row;
  } cases[] = {{u"ID\r\nROWNUMBER|A.Code|0000000103|ASC", "3"},
               {u"Code\r\nID\r\nROWNUMBER|A.Code|0000000102|DESC", "1"}};
  for (const auto& c : cases) {
    PrepareMain(s, c.Fields);
    const UnicodeString sql = SqlOf(s);
    std::vector<std::vector<std::string>> rows;
    try {
      rows = peer.Query(StringToUTF8(sql));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    // The answer is one row of one column, whatever fields stand beside the row number. Descending
    // by code puts X2 first, so 0000000102 gets 1.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{c.Row}})) << S8(sql);
  }
}

// Czech and Slovak names found by a condition that ignores case (the engine
// upper-cases both sides), by one that keeps it (the case-sensitive
// collation), by full-text words, and ordered by the Czech collation.
TEST_F(FbPeer, CzechAndSlovakNamesAreFoundAndOrdered) {
  StoreMain(0, u"SELECT {FIELDS}, A.Name FROM DefRollData A {WHERE} {ORDERBY}",
            [](TZvDynamicSQLDescriptor& d, TZvDynamicSQLDatasetDesc*) {
              // Both conditions share one LIKE text on the name and differ in their ID and
              // parameters.
              auto condition = [&d](const char16_t* AID, const std::vector<UnicodeString>& AParams) {
                TZvDynamicSQLConditionDesc* c = Condition(d, AID, ctString, AParams);
                c->Alias = u"A";
                TStringList sql;
                sql.SetText(u"<<A.Name>> LIKE {:VALUE}");
                c->NewKindParams(ckSingle)->SetSQL(sql);
              };
              condition(u"Any", {u"IgnoreCase=True", u"IsMemo=1", u"FulltextAllow=True"});
              // The definition says IgnoreCase=True here as well; the value {IGNORECASE} set on
              // the link further down is what differs, true for Any and false for Exact.
              condition(u"Exact", {u"IgnoreCase=True"});
              Key(d, u"Name");
            });
  const char* names[] = {"řeka", "Řím", "kůň", "KŮŇ", "Žatec", "ľad", "Ľubo", "kôň", "chata", "hora", "rak", "zebra"};
  // The bound has to match the number of names above.
  for (int i = 0; i < 12; ++i)
    peer.Exec("INSERT INTO DefRollData VALUES ('" + std::to_string(i + 1) + "', 'X', '" + names[i] + "')");
  const struct {
    const char16_t *Link, *Value;
    // When true, the value is read as full-text words: OR accepts either word, while words parted
    // by a blank must both match. So '%ů% %Ň' finds kůň and KŮŇ but not kôň, which ends in ň and
    // has no ů.
    bool Words;
    std::vector<std::string> Names;
  } cases[] = {
      {u"Any", u"'ř%'", false, {"řeka", "Řím"}},
      {u"Any", u"'%Ů%'", false, {"kůň", "KŮŇ"}},
      {u"Any", u"'ž%'", false, {"Žatec"}},
      {u"Any", u"'Ľ%'", false, {"ľad", "Ľubo"}},
      {u"Any", u"'%ô%'", false, {"kôň"}},
      {u"Exact", u"'Ř%'", false, {"Řím"}},
      {u"Exact", u"'%ů%'", false, {"kůň"}},
      {u"Any", u"'ř% OR ľ%'", true, {"ľad", "Ľubo", "řeka", "Řím"}},
      {u"Any", u"'%ů% %Ň'", true, {"kůň", "KŮŇ"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(S8(c.Link) + " " + S8(c.Value));
    IRef<IZvDynamicSQL> s = New();
    IRef<IZvConditionLink> l = s->LinkByID(c.Link);
    Use(l, c.Value);
    // The link name is wrapped in a UnicodeString because comparing two plain character pointers
    // would compare addresses, not texts.
    l->GetValueBag()->GetOrCreateParam(dtBoolean, u"{IGNORECASE}")->SetAsBoolean(UnicodeString(c.Link) == u"Any");
    if (c.Words) l->GetValueBag()->GetOrCreateParam(dtBoolean, u"{FULLTEXTON}")->SetAsBoolean(true);
    IRef<IZvOrderLink> o = s->OrderById(u"Name");
    // Ordering by name fixes the sequence of the rows, so the found names can be compared with the
    // expected list as they come.
    o->SetUsedKind(okAscending);
    o->SetOrder(1);
    PrepareMain(s, u"ID");
    const std::string sql = StringToUTF8(SqlOf(s));
    std::vector<std::string> found;
    try {
      // The name is the second column, after the ID that PrepareMain asks for.
      for (const auto& row : peer.Query(sql)) found.push_back(row.at(1));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    EXPECT_EQ(found, c.Names) << sql;
  }
  // A plain query without the builders, so this checks the collation of the Name column by itself.
  const std::vector<std::vector<std::string>> ordered = peer.Query("SELECT Name FROM DefRollData ORDER BY Name");
  std::vector<std::string> order;
  for (const auto& row : ordered) order.push_back(row.at(0));
  // In Czech order ch is a letter after h, so chata follows hora; ř comes after r and ž after z,
  // and of two words differing only in case the lower one is first, as kůň before KŮŇ.
  EXPECT_EQ(order, (std::vector<std::string>{"hora", "chata", "kôň", "kůň", "KŮŇ", "ľad", "Ľubo", "rak", "řeka", "Řím",
                                             "zebra", "Žatec"}));
}

// The roll filter of a statement's main data set: filter data and specific
// filters become one WHERE fragment; the filters' joins and tweak texts
// reach the preparation.
#include "PrepareRig.h"
#include "RollRig.h"
#include "Roll.Interfaces.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilter.h"
#include "uParams.h"

namespace {

// A specific filter that records its runs and adds what it is told.
class TestSpecificFilter : public TInterfacedObject, public virtual IZvRollSpecificFilter {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvRollSpecificFilter)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  // Matches by prefix, so "K" accepts both K1 and K2. The parameter must not be null here,
  // although GetSQL does accept a null one.
  bool CanProcess(TZvParameter* AFilterParam) override { return AFilterParam->Name().rfind(Accepts, 0) == 0; }
  // Logs each run as name(parameter), with "nil" for a run without a parameter and a "+" when the
  // options hold "Seen". The log thus shows the order of runs and whether the callback's options
  // arrived.
  void GetSQL(TZvParameter* AFilterParam, TZvRollDynamicSQL* ADSQL, TZvParameters*, TZvParameters* AOptions) override {
    (*Log) += Name + u"(" + (AFilterParam ? AFilterParam->Name() : UnicodeString(u"nil")) + u")";
    if (AOptions && AOptions->ParamExist(u"Seen")) (*Log) += u"+";
    if (!Where.empty()) ADSQL->Where().Add(Where);
    if (!JoinAlias.empty()) ADSQL->Joins().Add(JoinAlias, JoinSQL, JoinCondition);
    if (!Tweak.empty()) ADSQL->Joins().Tweak().Add(Tweak);
  }
  UnicodeString GetDescription() override { return Name; }
  bool IsAlwaysProcess() override { return Always; }
  void GetSpecificFiltersTests(const IRef<IZvList<IRef<IRc<TZvParameters>>>>&) override {}

  // The default prefix for Accepts is a control character that the parameter names here do not
  // start with, so a new filter takes none of them. An empty prefix would take them all.
  UnicodeString Name, Accepts = u"\x1", Where, JoinAlias, JoinSQL, JoinCondition, Tweak;
  bool Always = false;
  // Not owned, and it must be set before the first run. The fixture points every filter at one
  // string, so runs of several filters appear in a single sequence.
  UnicodeString* Log = nullptr;
};

struct RollFilterLink : PrepareRig {
  RollFilterLink() {
    // The fixed text uses alias B, which none of its own tables has; {JOIN} is where a filter's
    // join can supply it.
    StoreMain(0, u"SELECT {FIELDS} FROM T A {JOIN} WHERE B.Name = 'x' {WHERE}");
    s = New();
    link = s->LinkByID(ZvRollFilterLinkID);
  }
  // Adds a filter on every call and keeps the earlier ones. The link works with the returned
  // object itself, so fields set after this call count at the next SetUp.
  IRef<TestSpecificFilter> Filter(const UnicodeString& AName) {
    IRef<TestSpecificFilter> f = MakeObj<TestSpecificFilter>();
    f->Name = AName;
    f->Log = &log;
    IRef<IZvSpecificFiltersList> list = IRef<IZvSpecificFiltersList>(MakeObj<TZvSpecificFiltersList>());
    list->Add(IRef<IZvRollSpecificFilter>(f));
    IntfCast<IZvDynamicSQLConditionLinkRuntimeSpecRollFilter>(s)->SetUp(list);
    return f;
  }
  void SetUp(TZvParameters* AData) { IntfCast<IZvDynamicSQLRollFilter>(s)->SetUp(AData); }
  TZvDynamicSQLConditionLinkRuntimeRollFilter* Link() {
    return dynamic_cast<TZvDynamicSQLConditionLinkRuntimeRollFilter*>(link.get());
  }

  IRef<IZvDynamicSQL> s;
  IRef<IZvConditionLink> link;
  UnicodeString log;
};

TEST_F(RollFilterLink, FilterDataAndFiltersMakeOneFragment) {
  ASSERT_TRUE(link);
  EXPECT_EQ(link->GetDataset(), 0);
  EXPECT_EQ(link->GetParamValue(u"Hidden"), u"True");
  SetUp(nullptr);
  EXPECT_FALSE(link->GetUsed()) << "nil data without filters";

  IRef<TestSpecificFilter> f = Filter(u"F");
  f->Accepts = u"Kind";
  f->Where = u"X.Kind = 2";
  f->JoinAlias = u"B";
  f->JoinSQL = u"LEFT JOIN FIRMS B ON B.ID = A.Firm_ID";
  f->JoinCondition = u"B.Firm_ID = A.ID";
  f->Tweak = u"SELECT P.Parent_ID FROM P";
  TZvParameters data;
  // The value of _AndWhere is taken over as SQL text and needs no filter to accept it.
  data.NewFromDataType(dtString, u"_AndWhere")->SetAsString(u"A.Hidden = 'N'");
  data.NewFromDataType(dtString, u"Kind")->SetAsString(u"2");
  SetUp(&data);
  EXPECT_TRUE(link->GetUsed());
  // Filter data comes first, then the filters' conditions, then the join conditions. Each part
  // gets parentheses when there are several; a single one stands bare, such as "A.Open = 1" in the
  // next test.
  EXPECT_EQ(link->GetFinalSQL(), u"(A.Hidden = 'N') AND (X.Kind = 2) AND (B.Firm_ID = A.ID)");
  PrepareMain(s, u"ID");
  const UnicodeString first = SqlOf(s);
  // Read after PrepareMain, as are the later hashes, so that like is compared with like.
  const UnicodeString hash = s->GetIdentHash();
  EXPECT_NE(first.find(u"LEFT JOIN FIRMS B ON B.ID = A.Firm_ID"), UnicodeString::npos) << S8(first);
  EXPECT_NE(first.find(u"(A.Hidden = 'N') AND (X.Kind = 2) AND (B.Firm_ID = A.ID)"), UnicodeString::npos);
  EXPECT_NE(first.find(u"SELECT P.Parent_ID FROM P"), UnicodeString::npos) << "the tweak join";

  // Provide: joins and tweak texts, never where conditions.
  TZvRollDynamicSQL parts;
  Link()->Provide(&parts);
  EXPECT_EQ(parts.Where().GetCount(), 0);
  ASSERT_EQ(parts.Joins().GetCount(), 1);
  EXPECT_EQ(parts.Joins().GetAlias(0), u"B");
  EXPECT_EQ(parts.Joins().Tweak().GetCount(), 1);

  // Again: nothing piles up.
  SetUp(&data);
  // Each SetUp starts from nothing. If the filters' parts were kept from the last run, the
  // conditions and the join would appear twice and the hash would change.
  EXPECT_EQ(link->GetFinalSQL(), u"(A.Hidden = 'N') AND (X.Kind = 2) AND (B.Firm_ID = A.ID)");
  PrepareMain(s, u"ID");
  EXPECT_EQ(SqlOf(s), first);
  EXPECT_EQ(s->GetIdentHash(), hash);

  data.NewFromDataType(dtString, u"Extra")->SetAsString(u"x");
  SetUp(&data);
  PrepareMain(s, u"ID");
  EXPECT_EQ(s->GetIdentHash(), hash) << "a parameter of no kind changes nothing";
  f->Where = u"X.Kind = 3";
  // The changed text takes effect here, because SetUp is what runs the filter again.
  SetUp(&data);
  PrepareMain(s, u"ID");
  EXPECT_NE(s->GetIdentHash(), hash);
}

TEST_F(RollFilterLink, RunOrderAndTheCallback) {
  IRef<TestSpecificFilter> always = Filter(u"A");
  always->Always = true;
  always->Where = u"A.Open = 1";
  IRef<TestSpecificFilter> twice = Filter(u"T");
  twice->Accepts = u"K";
  SetUp(nullptr);
  EXPECT_EQ(log, u"A(nil)") << "only the always-processed filter runs on nil data";
  EXPECT_EQ(link->GetFinalSQL(), u"A.Open = 1");

  log.clear();
  TZvParameters data;
  data.NewFromDataType(dtString, u"K1")->SetAsString(u"a");
  data.NewFromDataType(dtString, u"K2")->SetAsString(u"b");
  bool changed = false;
  // The lambda holds references to locals of this test, so it must not be called once they are
  // gone.
  IntfCast<IZvDynamicSQLConditionLinkRuntimeSpecRollFilter>(s)->SetOnAlterSpecificFiltersCallBack(
      [&](TZvParameters* AFilterData, TZvParameters* AOptions) {
        AOptions->NewFromDataType(dtString, u"Seen")->SetAsString(u"1");
        AFilterData->NewFromDataType(dtString, u"K3")->SetAsString(u"c");  // the copy: discarded
        changed = true;
      });
  SetUp(&data);
  EXPECT_TRUE(changed);
  // A was added first but runs last. The parameters are handed round in their order, K1 then K2,
  // and the always-processed filter follows with no parameter. K3 is absent because the run does
  // not read what the callback adds to the filter data.
  EXPECT_EQ(log, u"T(K1)+T(K2)+A(nil)+");
  EXPECT_EQ(data.Count(), 2);

  // Clearing drops the filters and the callback.
  log.clear();
  IntfCast<IZvDynamicSQLConditionLinkRuntimeSpecRollFilter>(s)->Clear();
  IRef<TestSpecificFilter> again = Filter(u"N");
  again->Always = true;
  SetUp(&data);
  // One entry without a "+" shows that neither the old filters nor the callback ran.
  EXPECT_EQ(log, u"N(nil)");
  // The filter ran but added no condition, and running alone does not put the link in use.
  EXPECT_FALSE(link->GetUsed());
}

TEST_F(RollFilterLink, KeysOfTheMainClassAndTheDataSet) {
  // MAIN's first alias without a class: no keys, so a key parameter fails.
  TZvParameters data;
  // The "@" marks a business key: the rest of the name is looked up among the keys of the main
  // alias's class instead of being offered to the filters only.
  data.NewFromDataType(dtString, u"@Code")->SetAsString(u"X1");
  EXPECT_THROW(SetUp(&data), EZvDynamicSQLConditionLinkRuntimeRollFilterGenericKeyNotExists);

  IRef<TZvDynamicSQLConditionLinkRuntimeRollFilter> own = MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilter>();
  // -1 stands for no data set until one is injected.
  EXPECT_EQ(own->GetDataset(), -1);
  IntfCast<IZvDatasetInjection>(own)->SetDataset(3);
  EXPECT_EQ(own->GetDataset(), 3);
  // Without a statement the keys stay empty as well.
  EXPECT_THROW_MSG(own->PrepareSQLFragment(&data), EZvDynamicSQLConditionLinkRuntimeRollFilterGenericKeyNotExists,
                   u"Klíč Expression=Code () neexistuje.");
  TZvParameters where;
  where.NewFromDataType(dtString, u"_AndWhere")->SetAsString(u"A.X = 1");
  // The failed call before leaves nothing behind, so the same link takes new data and yields only
  // this condition.
  own->PrepareSQLFragment(&where);
  EXPECT_TRUE(own->GetUsed());
  EXPECT_EQ(own->GetFinalSQL(), u"A.X = 1");
}

}  // namespace

namespace {

constexpr TGUID kFirmClass{0x2A6C1E50, 0x1111, 0x4A4A, {0x9B, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};

struct RollFilterLinkKeys : PrepareRig {
  RollFilterLinkKeys() { app.Register(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(settings)); }
  // A statement over the firm class, whose key "Code" is a text column.
  IRef<IZvDynamicSQL> CodeStatement(const UnicodeString& AText) {
    TZvBusinessKeyDescRecord code;
    code.fName = u"CODE";
    code.fExpression = u"Code";
    // Uses alias A, so it has to agree with the alias given to the main data set below.
    code.fSQL = u"A.Code";
    // The key type decides the literals: a text key gets quoted values, as in 'X1'.
    code.DataType = ktString;
    space->Object(kFirmClass)->Structure->RegisterKey(code);
    StoreMain(0, AText, [](TZvDynamicSQLDescriptor&, TZvDynamicSQLDatasetDesc* AMain) {
      Alias(AMain, u"A", u"", ZRLGuid::Pack(kFirmClass));
    });
    return New();
  }
  IRef<RollClientSettings> settings = MakeObj<RollClientSettings>();
};

TEST_F(RollFilterLinkKeys, KeyParametersReadTheMainClass) {
  IRef<IZvDynamicSQL> s = CodeStatement(u"SELECT {FIELDS} FROM T A {JOIN} {WHERE}");
  TZvParameters data;
  // With "@#" the value is a list parted by semicolons, so "X1;X2" becomes an IN with two
  // literals.
  data.NewFromDataType(dtString, u"@#Code")->SetAsString(u"X1;X2");
  IntfCast<IZvDynamicSQLRollFilter>(s)->SetUp(&data);
  EXPECT_EQ(s->LinkByID(ZvRollFilterLinkID)->GetFinalSQL(), u"A.Code IN ('X1','X2')");
  PrepareMain(s, u"ID");
  EXPECT_NE(SqlOf(s).find(u"A.Code IN ('X1','X2')"), UnicodeString::npos) << S8(SqlOf(s));
  TZvParameters unknown;
  unknown.NewFromDataType(dtString, u"@Nothing")->SetAsString(u"X1");
  // With a class behind the alias the message names it; without a statement the parentheses stay
  // empty.
  EXPECT_THROW_MSG(IntfCast<IZvDynamicSQLRollFilter>(s)->SetUp(&unknown),
                   EZvDynamicSQLConditionLinkRuntimeRollFilterGenericKeyNotExists,
                   u"Klíč Expression=Nothing (TTestStatementClassObject) neexistuje.");
}

// What a user typed into the roll's filter reaches the server as typed,
// marks of the definition's texts included; ordinary values keep their text.
TEST_F(RollFilterLinkKeys, UserValuesKeepMarksThroughThePreparation) {
  // This text has a real {LIMIT} mark, and the value below contains the same characters. Only the
  // mark in the definition may be replaced.
  IRef<IZvDynamicSQL> s = CodeStatement(u"SELECT {FIELDS} FROM T A {JOIN} {WHERE} {LIMIT}");
  TZvParameters data;
  data.NewFromDataType(dtString, u"@Code")->SetAsString(u"a{LIMIT}%NAME%b");
  // The list is split at its semicolons before quoting, which gives three literals, and the quote
  // after x is doubled.
  data.NewFromDataType(dtString, u"@#Code")->SetAsString(u"x'{$P}<<<WHERE>>>;{FROM}%MAIN%;plain");
  IntfCast<IZvDynamicSQLRollFilter>(s)->SetUp(&data);
  const UnicodeString fragment =
      u"(A.Code='a{LIMIT}%NAME%b') AND (A.Code IN ('x''{$P}<<<WHERE>>>','{FROM}%MAIN%','plain'))";
  IRef<IZvConditionLink> link = s->LinkByID(ZvRollFilterLinkID);
  EXPECT_EQ(link->GetFinalSQL(), fragment) << "plain outside a preparation";
  // Taken before the preparation and compared after it, since preparing must not alter the
  // statement's identity.
  const UnicodeString hash = s->GetIdentHash();
  PrepareMain(s, u"ID");
  const UnicodeString sql = SqlOf(s);
  EXPECT_NE(sql.find(fragment), UnicodeString::npos) << S8(sql);
  // These two private-use characters must not reach the server, where they would become part of
  // the compared values.
  EXPECT_EQ(sql.find(u'\uE000'), UnicodeString::npos) << "no wrapping left";
  EXPECT_EQ(sql.find(u'\uE001'), UnicodeString::npos);
  EXPECT_EQ(s->GetIdentHash(), hash);
  // The link gives the plain text again once the preparation is over, so reading it later does not
  // depend on whether one has run.
  EXPECT_EQ(link->GetFinalSQL(), fragment);
}

}  // namespace

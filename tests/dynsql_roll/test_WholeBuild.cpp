// The whole build of a statement that uses every kind of link, and the
// categorized firm list on SQLite: one category value and an allowed list
// long enough for the selection table.
#include "MakerRig.h"
#include "RollClientSettings.h"
#include "SqliteRun.h"

namespace {

struct WholeBuild : MakerRig {};

TEST_F(WholeBuild, LinksInBuildOrderAndEveryRegistryKey) {
  WithFastSearch();
  makers->Classes->Definitions[ZRLGuid::Pack(ZvFirmClassCLSID)] = u"d0";
  makers->Classes->Definitions[ZRLGuid::Pack(kRowClass)] = u"d1";
  makers->UdfClass(kRowClass);
  makers->UserField(kRowClass, u"F", 800001, dtString, 1);
  makers->UdfClass(ZvFirmClassCLSID)->Revisions = true;
  makers->UserField(ZvFirmClassCLSID, u"M", 800002, dtString, 1);
  makers->Items[u"I000000001"] = {u"Region", {}};
  makers->Classes->ItemOrder = {u"I000000001"};
  Store(ZvCategorizedDynSqlID, [](TZvDynamicSQLDescriptor& d) {
    TZvDynamicSQLDatasetDesc* main = DataSet(d, u"MAIN", kMainSQL);
    Field(main, u"ID", u"A.ID");
    Alias(main, u"A", UnicodeString(), ZRLGuid::Pack(ZvFirmClassCLSID));
    Condition(d, u"Code");
    RowLink(d, u"R", kRowClass);
  });
  IRef<IZvDynamicSQL> s = New(ZvCategorizedDynSqlID);
  EXPECT_EQ(LinkIDs(s),
            (std::vector<UnicodeString>{u"FastSearchd1", u"FastSearchd0", u"Code", u"R", u"RF", u"M",
                                        u"CatItemI000000001", u"CatItemValueI000000001",
                                        u"CatItemChangeDateI000000001", u"UserDynSQLCondition", u"IncludeRevisions",
                                        ZvRollFilterLinkID, ZvSeekPagingLinkID, ZvLikeFilterLinkID,
                                        ZvExactFilterLinkID, ZvScriptingFilterLinkID}));
  for (const char16_t* key :
       {ZvResolverKeyRollFilter, ZvResolverKeyFastSearchMaker, ZvResolverKeyCategorizationMaker,
        ZvResolverKeySeekPaging, ZvResolverKeyLikeFilter, ZvResolverKeyExactFilter, ZvResolverKeySeekPagingOrder,
        ZvResolverKeyScriptingFilter})
    EXPECT_TRUE(TZvDynamicSQLResolver::Registry()->New(key)) << S8(key);
}

TEST_F(WholeBuild, CategorizedFirmsOnSqlite) {
  TPrepareSqlite db;
  for (const UnicodeString& sql : CategorizedFirmsInserts(400)) db.Exec(sql);
  IRef<TExecSelection> selection = MakeObj<TExecSelection>([&db](const UnicodeString& ASQL) { db.Exec(ASQL); });
  space->SelectionData = IRef<IZvSelectionData>(selection);
  IRef<RollClientSettings> settings = MakeObj<RollClientSettings>();
  app.Register(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(settings));
  StoreCategorizedFirms();
  for (bool numbers : {false, true}) {
    IRef<IZvDynamicSQL> s = NewRestrictedFirms(300, numbers);
    PrepareMain(s, u"ID");
    std::vector<UnicodeString> rows = db.Column(SqlOf(s));
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, ExpectedFirms(300, numbers)) << S8(SqlOf(s));
  }
  EXPECT_EQ(selection->Calls, 2);
}

}  // namespace

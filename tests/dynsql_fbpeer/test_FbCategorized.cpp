// The categorized firm list on the embedded Firebird engine: a category
// text, a number and a date read from their stored texts by the casts of
// the dialect, and an allowed list through the selection table.
#include "FbPeer.h"
#include "MakerRig.h"
#include "RollClientSettings.h"

namespace {

struct FbCategorized : MakerRig {
  void SetUp() override {
    OLVAR_REQUIRE_FBPEER(peer);
  }
  TFbPeer peer;
};

TEST_F(FbCategorized, CategoryValuesAndAllowedListSelectExactlyTheFirms) {
  for (const UnicodeString& sql : CategorizedFirmsInserts(400)) peer.Exec(StringToUTF8(sql));
  IRef<TExecSelection> selection =
      MakeObj<TExecSelection>([this](const UnicodeString& ASQL) { peer.Exec(StringToUTF8(ASQL)); });
  space->SelectionData = IRef<IZvSelectionData>(selection);
  IRef<RollClientSettings> settings = MakeObj<RollClientSettings>();
  app.Register(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(settings));
  StoreCategorizedFirms();
  IRef<IZvDynamicSQL> s = NewRestrictedFirms(300, true);
  PrepareMain(s, u"ID");
  const UnicodeString sql = SqlOf(s);
  EXPECT_NE(sql.find(u"CAST(StringValue AS NUMERIC(10,2)) BETWEEN 10 AND 20"), UnicodeString::npos) << S8(sql);
  EXPECT_NE(sql.find(u"CAST(StringValue AS DOUBLE PRECISION) BETWEEN 44010 AND 44015-1"), UnicodeString::npos)
      << S8(sql);
  std::vector<UnicodeString> rows;
  for (const auto& row : peer.Query(StringToUTF8(sql))) rows.push_back(U16(row.at(0)));
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, ExpectedFirms(300, true)) << S8(sql);
  EXPECT_FALSE(rows.empty());
}

}  // namespace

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
  // The firms 1 to ACount on the engine, its selection table reached
  // through it, and the firm list's definition.
  void Fill(int ACount) {
    for (const UnicodeString& sql : CategorizedFirmsInserts(ACount)) peer.Exec(StringToUTF8(sql));
    IRef<TExecSelection> selection =
        MakeObj<TExecSelection>([this](const UnicodeString& ASQL) { peer.Exec(StringToUTF8(ASQL)); });
    space->SelectionData = IRef<IZvSelectionData>(selection);
    app.Register(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(settings));
    StoreCategorizedFirms();
  }
  TFbPeer peer;
  IRef<RollClientSettings> settings = MakeObj<RollClientSettings>();
};

TEST_F(FbCategorized, CategoryValuesAndAllowedListSelectExactlyTheFirms) {
  Fill(400);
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

// A number item whose precision was never set (0) or is below its scale
// reads the stored texts all the same, large ones too: the engine refuses
// a cast whose scale exceeds its precision or that a value overflows, and
// with it the whole list.
TEST_F(FbCategorized, ANumberItemOfNoPrecisionSelectsTheFirms) {
  Fill(60);
  // A turnover past what a cast of a few digits holds, of a firm outside
  // the range.
  peer.Exec("UPDATE FirmCategoriesMetadata SET StringValue = '1500000.5' WHERE Parent_ID = 'FI00000002' AND "
            "CategoryItem_ID = '" + StringToUTF8(kTurnover) + "'");
  for (const int32_t precision : {0, 1}) {
    SCOPED_TRACE(precision);
    makers->Items[kTurnover].Precision = precision;
    IRef<IZvDynamicSQL> s = NewRestrictedFirms(60, true);
    PrepareMain(s, u"ID");
    const UnicodeString sql = SqlOf(s);
    std::vector<UnicodeString> rows;
    try {
      for (const auto& row : peer.Query(StringToUTF8(sql))) rows.push_back(U16(row.at(0)));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, ExpectedFirms(60, true)) << S8(sql);
    EXPECT_FALSE(rows.empty());
  }
}

}  // namespace

// Hostile values through a whole preparation on the embedded Firebird engine.
#include "FbPeer.h"
#include "HostileValuesRig.h"

namespace {

struct FbHostileValues : HostileValuesRig {
  void SetUp() override { OLVAR_REQUIRE_FBPEER(peer); }
  TFbPeer peer;
};

TEST_F(FbHostileValues, EveryProbeFindsItsRowsOrIsRefused) {
  for (const UnicodeString& sql : Schema()) peer.Exec(StringToUTF8(sql));
  RunProbes([this](const UnicodeString& ASQL) {
    std::vector<UnicodeString> r;
    for (const auto& row : peer.Query(StringToUTF8(ASQL))) r.push_back(U16(row.at(0)));
    return r;
  });
}

TEST_F(FbHostileValues, NoStatementGadgetRunsASecondStatement) {
  for (const UnicodeString& sql : Schema()) peer.Exec(StringToUTF8(sql));
  RunStatementGadgets(
      [this](const UnicodeString& ASQL) {
        std::vector<UnicodeString> values;
        for (const auto& row : peer.Query(StringToUTF8(ASQL)))
          for (const std::string& v : row) values.push_back(U16(v));
        return values;
      },
      [this] {
        std::vector<UnicodeString> r;
        for (const auto& row : peer.Query("SELECT ID FROM Secret")) r.push_back(U16(row.at(0)));
        return r;
      });
}

}  // namespace

// One SELECT may still write through a selectable procedure: the check lets
// it through, the read-only transaction a chart's statement runs in makes
// Firebird refuse the write.
TEST_F(FbHostileValues, AWritingSelectFailsReadOnly) {
  for (const UnicodeString& sql : Schema()) peer.Exec(StringToUTF8(sql));
  peer.Exec("CREATE PROCEDURE WIPE_SECRET RETURNS (N INTEGER) AS BEGIN DELETE FROM Secret; N = 7; SUSPEND; END");
  const char* statement = "select N as OneValue from WIPE_SECRET";
  ASSERT_TRUE(ZvIsOneSelectStatement(U16(statement)));
  EXPECT_THROW(peer.Query(statement, true), std::runtime_error);
  EXPECT_EQ(peer.Query("SELECT ID FROM Secret"), (std::vector<std::vector<std::string>>{{"PWD-123"}}));
}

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

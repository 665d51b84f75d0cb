// Hostile values through a whole preparation on SQLite.
#include "HostileValuesRig.h"
#include "SqliteRun.h"

namespace {

using HostileValuesSqlite = HostileValuesRig;

TEST_F(HostileValuesSqlite, EveryProbeFindsItsRowsOrIsRefused) {
  TPrepareSqlite db;
  for (const UnicodeString& sql : Schema()) db.Exec(sql);
  RunProbes([&db](const UnicodeString& ASQL) { return db.Column(ASQL); });
}

}  // namespace

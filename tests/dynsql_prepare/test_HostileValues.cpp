// Hostile values through a whole preparation on SQLite.
#include "HostileValuesRig.h"
#include "SqliteRun.h"

namespace {

using HostileValuesSqlite = HostileValuesRig;

TEST_F(HostileValuesSqlite, EveryProbeFindsItsRowsOrIsRefused) {
  TPrepareSqlite db;
  for (const UnicodeString& sql : Schema()) db.Exec(sql);
  // The rig makes the probes and judges the rows; this callback only runs a text on SQLite and
  // returns a column.
  RunProbes([&db](const UnicodeString& ASQL) { return db.Column(ASQL); });
}

TEST_F(HostileValuesSqlite, NoStatementGadgetRunsASecondStatement) {
  TPrepareSqlite db;
  for (const UnicodeString& sql : Schema()) db.Exec(sql);
  // Every statement of the text, as a backend that runs a script would.
  RunStatementGadgets(
      [&db](const UnicodeString& ASQL) {
        std::vector<UnicodeString> values;
        char* error = nullptr;
        // sqlite3_exec runs each statement of the text in turn, so a second statement smuggled in
        // through a value would really execute here.
        const int rc = sqlite3_exec(
            db.Session->Database->Handle(), StringToUTF8(ASQL).c_str(),
            [](void* AValues, int ACount, char** AColumns, char**) {
              // SQLite passes a null pointer for a NULL column, which must not reach U16.
              for (int i = 0; i < ACount; ++i)
                static_cast<std::vector<UnicodeString>*>(AValues)->push_back(AColumns[i] ? U16(AColumns[i]) : u"");
              // A nonzero result would abort the run.
              return 0;
            },
            &values, &error);
        // Freed before the throw so that the refused path does not leak; null is accepted.
        sqlite3_free(error);
        if (rc != SQLITE_OK) throw std::runtime_error("refused");
        return values;
      },
      [&db] { return db.Column(u"SELECT ID FROM Secret"); });
}

}  // namespace

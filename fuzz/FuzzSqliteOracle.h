// What SQLite itself makes of a prepared statement of the statement rig:
// its own split of the text into statements and the rows it answers, over
// the rig's tables (six rows of DefRollData and a Secret table). The judge
// of the fuzz targets that paste outside text into a statement, apart from
// the checks the framework puts on that text.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <set>
#include <string>

#include "HostileValuesRig.h"
#include "SqliteRun.h"

class TFuzzSqliteOracle {
 public:
  using TRows = std::set<std::string>;

  TFuzzSqliteOracle() {
    for (const UnicodeString& sql : HostileValuesRig::Schema()) fDb.Exec(sql);
    fDb.Exec(u"PRAGMA query_only = ON");
    // A recursive query or a join of joins stops here, as refused.
    sqlite3_progress_handler(Handle(), 1000, [](void* ASteps) { return ++*static_cast<int*>(ASteps) > 200 ? 1 : 0; },
                             &fSteps);
  }

  // The first column of the rows of the one statement of the text; nullopt
  // when SQLite refuses it (nothing of it ran). Traps when SQLite reads a
  // second statement after the first, or a row that is none of
  // DefRollData's identifiers.
  std::optional<TRows> Rows(const UnicodeString& ASQL) {
    const std::string sql = StringToUTF8(ASQL);
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    fSteps = 0;
    if (sqlite3_prepare_v3(Handle(), sql.c_str(), static_cast<int>(sql.size()), 0, &st, &tail) != SQLITE_OK || !st) {
      sqlite3_finalize(st);
      return std::nullopt;
    }
    // What remains may be white space and comments only: SQLite's own
    // split finds no statement in it.
    for (const char* rest = tail; rest && *rest;) {
      sqlite3_stmt* next = nullptr;
      const char* after = nullptr;
      const int rc = sqlite3_prepare_v3(Handle(), rest, -1, 0, &next, &after);
      if (next) __builtin_trap();
      if (rc != SQLITE_OK || after == rest) break;  // no statement SQLite could run
      rest = after;
    }
    TRows rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const unsigned char* v = sqlite3_column_text(st, 0);
      const std::string id = v ? reinterpret_cast<const char*>(v) : "(null)";
      if (!IsOwnId(id)) __builtin_trap();
      rows.insert(id);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return std::nullopt;
    return rows;
  }

  // The rows of DefRollData that a condition selects on its own.
  std::optional<TRows> PieceRows(const UnicodeString& APiece) {
    return Rows(u"SELECT A.ID FROM DefRollData A WHERE (" + APiece + u")");
  }

  static bool Within(const TRows& AInner, const TRows& AOuter) {
    for (const std::string& r : AInner)
      if (!AOuter.count(r)) return false;
    return true;
  }

 private:
  sqlite3* Handle() { return fDb.Session->Database->Handle(); }
  static bool IsOwnId(const std::string& AID) {
    return AID.size() == 10 && AID.compare(0, 9, "AB0000000") == 0 && AID[9] >= '1' && AID[9] <= '6';
  }
  TPrepareSqlite fDb;
  int fSteps = 0;
};

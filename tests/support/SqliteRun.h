// The prepared text on SQLite: the test session's in-memory database with
// the collations the definitions name (the locale's Czech order, with and
// without case) and case-sensitive LIKE.
#pragma once

#include <sqlite3.h>

#include <vector>

#include "TestSQLSession.h"
#include "uZvSQLite3.h"

class TPrepareSqlite {
 public:
  TPrepareSqlite() {
    sqlite3* db = Session->Database->Handle();
    sqlite3_create_collation16(db, u"UNICODE_LOCALE_CS", SQLITE_UTF16, nullptr, Compare);
    sqlite3_create_collation16(db, u"UNICODE_LOCALE_CI", SQLITE_UTF16, nullptr, CompareIC);
    Session->Exec(u"PRAGMA case_sensitive_like = ON");
  }
  void Exec(const UnicodeString& ASQL) { Session->Exec(ASQL); }
  // The first column of every row, NULL as "(null)".
  std::vector<UnicodeString> Column(const UnicodeString& ASQL) {
    std::vector<UnicodeString> r;
    TZvSQLite3Statement st(*Session->Database, ASQL);
    while (st.Step()) r.push_back(st.ColumnType(0) == svtNull ? UnicodeString(u"(null)") : st.ColumnText(0));
    return r;
  }
  IRef<TTestSQLSession> Session = MakeObj<TTestSQLSession>();

 private:
  static int Compare(void*, int n1, const void* p1, int n2, const void* p2) {
    return AnsiCompareStr(StringView(static_cast<const char16_t*>(p1), static_cast<size_t>(n1) / 2),
                          StringView(static_cast<const char16_t*>(p2), static_cast<size_t>(n2) / 2));
  }
  static int CompareIC(void*, int n1, const void* p1, int n2, const void* p2) {
    return AnsiCompareText(StringView(static_cast<const char16_t*>(p1), static_cast<size_t>(n1) / 2),
                           StringView(static_cast<const char16_t*>(p2), static_cast<size_t>(n2) / 2));
  }
};

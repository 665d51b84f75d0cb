// A thin wrapper of the SQLite engine: a database connection that knows the
// collations "ansi" and "ansi_ic" (the locale's order, the second ignoring
// case), and prepared statements whose values are always bound, never
// written into the SQL text. Engine failures raise EZvSQLite3 with the
// engine's message.
#pragma once

#include "System.h"
#include "SysUtils.h"

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

ZRL_DECLARE_EXCEPTION(EZvSQLite3, Exception);

// Storage classes of a column value (the engine's codes).
enum TZvSQLite3ValueType : int { svtInteger = 1, svtFloat = 2, svtText = 3, svtBlob = 4, svtNull = 5 };

class TZvSQLite3Database;

class TZvSQLite3Statement {
 public:
  TZvSQLite3Statement(TZvSQLite3Database& ADatabase, StringView ASQL);
  ~TZvSQLite3Statement();
  TZvSQLite3Statement(const TZvSQLite3Statement&) = delete;
  TZvSQLite3Statement& operator=(const TZvSQLite3Statement&) = delete;

  // Parameters count from 1.
  int ParamCount() const;
  // The parameter's name with its prefix (":NAME"); empty for "?".
  UnicodeString ParamName(int AIndex) const;
  // Whether the statement leaves the database as it is (a select).
  bool ReadOnly() const;
  void BindNull(int AIndex);
  void BindInteger(int AIndex, int32_t AValue);
  void BindInt64(int AIndex, int64_t AValue);
  void BindDouble(int AIndex, double AValue);
  void BindText(int AIndex, StringView AValue);
  void BindBlob(int AIndex, const TBytes& AValue);
  void ClearBindings();

  // True while a row is there to read; false when done.
  bool Step();
  void Reset();

  // Columns of the result count from 0.
  int ColumnCount() const;
  UnicodeString ColumnName(int AIndex) const;
  // The declared type of the column ("" for an expression).
  UnicodeString ColumnDeclType(int AIndex) const;
  TZvSQLite3ValueType ColumnType(int AIndex) const;
  int64_t ColumnInt64(int AIndex) const;
  double ColumnDouble(int AIndex) const;
  UnicodeString ColumnText(int AIndex) const;
  TBytes ColumnBlob(int AIndex) const;

 private:
  void Check(int ARc) const;
  TZvSQLite3Database& fDatabase;
  sqlite3_stmt* fStmt = nullptr;
};

class TZvSQLite3Database {
 public:
  TZvSQLite3Database() = default;
  // Opens (creating when absent) the database file; ":memory:" opens a
  // private in-memory database.
  explicit TZvSQLite3Database(const UnicodeString& AFileName) { Open(AFileName); }
  ~TZvSQLite3Database();
  TZvSQLite3Database(const TZvSQLite3Database&) = delete;
  TZvSQLite3Database& operator=(const TZvSQLite3Database&) = delete;

  void Open(const UnicodeString& AFileName);
  void Close();
  bool Connected() const { return fDb != nullptr; }
  // Runs every statement of the text, rows they answer left unread.
  void Execute(StringView ASQL);
  // Rows changed by the last insert, update or delete.
  int Changes() const;
  sqlite3* Handle() const { return fDb; }
  UnicodeString LastError() const;
  // The SQL texts run through this connection, in order (tests read it).
  void SetTraceSQL(bool AValue) { fTraceSQL = AValue; }
  const std::vector<UnicodeString>& TracedSQL() const { return fTraced; }
  void Traced(StringView ASQL) {
    if (fTraceSQL) fTraced.emplace_back(ASQL);
  }

 private:
  sqlite3* fDb = nullptr;
  bool fTraceSQL = false;
  std::vector<UnicodeString> fTraced;
};

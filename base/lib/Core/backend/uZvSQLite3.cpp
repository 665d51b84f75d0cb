/*
 * Turns the engine's C interface into two classes that report failures as EZvSQLite3. A database
 * object owns one connection, and a statement object owns one compiled statement while keeping a
 * reference to its database, which supplies the error texts and so must outlive it. A statement is
 * prepared in its constructor, bound, stepped until Step answers false, and reset before it runs
 * again. Text crosses as UTF-16 with lengths in bytes, hence the doubling and halving of sizes
 * throughout.
 */
#include "uZvSQLite3.h"

#include <sqlite3.h>

#include <cstring>

namespace {

// The engine passes lengths in bytes and the views count 16-bit units, so 6 bytes become 3 units.
int CompareAnsi(void*, int n1, const void* p1, int n2, const void* p2) {
  return AnsiCompareStr(StringView(static_cast<const char16_t*>(p1), static_cast<size_t>(n1) / 2),
                        StringView(static_cast<const char16_t*>(p2), static_cast<size_t>(n2) / 2));
}

int CompareAnsiIC(void*, int n1, const void* p1, int n2, const void* p2) {
  return AnsiCompareText(StringView(static_cast<const char16_t*>(p1), static_cast<size_t>(n1) / 2),
                         StringView(static_cast<const char16_t*>(p2), static_cast<size_t>(n2) / 2));
}

// The length comes from the engine rather than from a terminator, so text with embedded zero
// characters keeps its full length. A null pointer gives an empty string.
UnicodeString FromU16(const void* p, int bytes) {
  if (!p) return {};
  return UnicodeString(static_cast<const char16_t*>(p), static_cast<size_t>(bytes) / 2);
}

}  // namespace

// ---------------------------------------------------------------------------

TZvSQLite3Database::~TZvSQLite3Database() { Close(); }

// fDb is set only after the open and both collation registrations succeed. A failure therefore
// leaves the object disconnected, with any earlier connection already closed.
void TZvSQLite3Database::Open(const UnicodeString& AFileName) {
  Close();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(U8(AFileName).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // The message is copied before the handle that owns it is closed. A failed open normally still
    // yields a handle; without one, only the result code can be translated.
    UnicodeString msg = db ? U16(sqlite3_errmsg(db)) : U16(sqlite3_errstr(rc));
    sqlite3_close(db);
    throw EZvSQLite3(msg);
  }
  // Collations belong to a connection, not to the database file, so each Open registers them
  // again.
  if (sqlite3_create_collation16(db, u"ansi", SQLITE_UTF16, nullptr, CompareAnsi) != SQLITE_OK ||
      sqlite3_create_collation16(db, u"ansi_ic", SQLITE_UTF16, nullptr, CompareAnsiIC) != SQLITE_OK) {
    UnicodeString msg = U16(sqlite3_errmsg(db));
    sqlite3_close(db);
    throw EZvSQLite3(msg);
  }
  fDb = db;
}

// With sqlite3_close_v2 the engine keeps the connection alive internally until its last statement
// is finalized. Clearing fDb makes a second call do nothing.
void TZvSQLite3Database::Close() {
  if (fDb) sqlite3_close_v2(fDb);
  fDb = nullptr;
}

int TZvSQLite3Database::Changes() const { return fDb ? sqlite3_changes(fDb) : 0; }

UnicodeString TZvSQLite3Database::LastError() const { return fDb ? U16(sqlite3_errmsg(fDb)) : UnicodeString(); }

// Statements run one by one with no transaction added here, so when one fails, the effects of
// those before it are not undone by this method.
void TZvSQLite3Database::Execute(StringView ASQL) {
  if (!fDb) throw EZvSQLite3(u"Database is not open");
  Traced(ASQL);
  // Every statement of the text, in order.
  const char16_t* p = ASQL.data();
  const char16_t* end = p + ASQL.size();
  while (p < end) {
    sqlite3_stmt* stmt = nullptr;
    const void* tail = nullptr;
    if (sqlite3_prepare16_v2(fDb, p, static_cast<int>((end - p) * 2), &stmt, &tail) != SQLITE_OK)
      throw EZvSQLite3(LastError());
    // The tail points just past the compiled statement, so for "A;B" the second round starts at B.
    p = tail ? static_cast<const char16_t*>(tail) : end;
    if (!stmt) continue;  // blanks or a comment
    int rc;
    // Stepping to the end matters even though rows are ignored, since a statement may finish its
    // work only on the last step.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    // The text is taken before finalizing, while the connection's last error is still that of the
    // failed step.
    UnicodeString msg = rc == SQLITE_DONE ? UnicodeString() : LastError();
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw EZvSQLite3(msg);
  }
}

// ---------------------------------------------------------------------------

TZvSQLite3Statement::TZvSQLite3Statement(TZvSQLite3Database& ADatabase, StringView ASQL) : fDatabase(ADatabase) {
  if (!ADatabase.Connected()) throw EZvSQLite3(u"Database is not open");
  ADatabase.Traced(ASQL);
  const void* tail = nullptr;
  int rc = sqlite3_prepare16_v2(ADatabase.Handle(), ASQL.data(), static_cast<int>(ASQL.size() * 2), &fStmt, &tail);
  Check(rc);
  // Blank or comment-only text prepares without an error but yields no statement, so Check alone
  // would let it through.
  if (!fStmt) throw EZvSQLite3(u"Empty SQL statement");
}

TZvSQLite3Statement::~TZvSQLite3Statement() { sqlite3_finalize(fStmt); }

// Row and done are normal outcomes, not errors. The text is the connection's latest error, so call
// this directly after the engine call it judges.
void TZvSQLite3Statement::Check(int ARc) const {
  if (ARc != SQLITE_OK && ARc != SQLITE_ROW && ARc != SQLITE_DONE) throw EZvSQLite3(fDatabase.LastError());
}

int TZvSQLite3Statement::ParamCount() const { return sqlite3_bind_parameter_count(fStmt); }

UnicodeString TZvSQLite3Statement::ParamName(int AIndex) const {
  const char* n = sqlite3_bind_parameter_name(fStmt, AIndex);
  return n ? U16(n) : UnicodeString();
}

bool TZvSQLite3Statement::ReadOnly() const { return sqlite3_stmt_readonly(fStmt) != 0; }

void TZvSQLite3Statement::BindNull(int AIndex) { Check(sqlite3_bind_null(fStmt, AIndex)); }
void TZvSQLite3Statement::BindInteger(int AIndex, int32_t AValue) { Check(sqlite3_bind_int(fStmt, AIndex, AValue)); }
void TZvSQLite3Statement::BindInt64(int AIndex, int64_t AValue) { Check(sqlite3_bind_int64(fStmt, AIndex, AValue)); }
void TZvSQLite3Statement::BindDouble(int AIndex, double AValue) { Check(sqlite3_bind_double(fStmt, AIndex, AValue)); }

void TZvSQLite3Statement::BindText(int AIndex, StringView AValue) {
  // A pointer is needed even for the empty text, else the engine binds NULL.
  static const char16_t empty[1] = {0};
  const char16_t* p = AValue.empty() ? empty : AValue.data();
  // SQLITE_TRANSIENT makes the engine copy the text, so the caller's buffer may go away before
  // Step.
  Check(sqlite3_bind_text16(fStmt, AIndex, p, static_cast<int>(AValue.size() * 2), SQLITE_TRANSIENT));
}

void TZvSQLite3Statement::BindBlob(int AIndex, const TBytes& AValue) {
  // An empty vector may have a null data pointer, which the engine would bind as NULL; the
  // zero-length blob keeps empty distinct from NULL.
  if (AValue.empty())
    Check(sqlite3_bind_zeroblob(fStmt, AIndex, 0));
  else
    Check(sqlite3_bind_blob64(fStmt, AIndex, AValue.data(), AValue.size(), SQLITE_TRANSIENT));
}

// Reset keeps the bound values, so this call is needed to return parameters to NULL between runs.
void TZvSQLite3Statement::ClearBindings() { sqlite3_clear_bindings(fStmt); }

bool TZvSQLite3Statement::Step() {
  int rc = sqlite3_step(fStmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  UnicodeString msg = fDatabase.LastError();
  // Resetting after a failure ends the run, so the statement can be bound and stepped again. The
  // message is saved first.
  sqlite3_reset(fStmt);
  throw EZvSQLite3(msg);
}

void TZvSQLite3Statement::Reset() { sqlite3_reset(fStmt); }

int TZvSQLite3Statement::ColumnCount() const { return sqlite3_column_count(fStmt); }

UnicodeString TZvSQLite3Statement::ColumnName(int AIndex) const {
  auto p = static_cast<const char16_t*>(sqlite3_column_name16(fStmt, AIndex));
  return p ? UnicodeString(p) : UnicodeString();
}

UnicodeString TZvSQLite3Statement::ColumnDeclType(int AIndex) const {
  auto p = static_cast<const char16_t*>(sqlite3_column_decltype16(fStmt, AIndex));
  return p ? UnicodeString(p) : UnicodeString();
}

TZvSQLite3ValueType TZvSQLite3Statement::ColumnType(int AIndex) const {
  return static_cast<TZvSQLite3ValueType>(sqlite3_column_type(fStmt, AIndex));
}

int64_t TZvSQLite3Statement::ColumnInt64(int AIndex) const { return sqlite3_column_int64(fStmt, AIndex); }
double TZvSQLite3Statement::ColumnDouble(int AIndex) const { return sqlite3_column_double(fStmt, AIndex); }

UnicodeString TZvSQLite3Statement::ColumnText(int AIndex) const {
  // The text is fetched before its size because the fetch may convert the value to UTF-16, which
  // changes the byte count.
  const void* p = sqlite3_column_text16(fStmt, AIndex);
  return FromU16(p, sqlite3_column_bytes16(fStmt, AIndex));
}

TBytes TZvSQLite3Statement::ColumnBlob(int AIndex) const {
  auto p = static_cast<const uint8_t*>(sqlite3_column_blob(fStmt, AIndex));
  int n = sqlite3_column_bytes(fStmt, AIndex);
  // NULL and a zero-length blob both come back empty; ColumnType tells them apart.
  if (!p || n <= 0) return {};
  return TBytes(p, p + n);
}

#include "SynHighlighterSQL.h"

#include "SysUtils.h"

namespace {
constexpr int kSqlSynRangeNone = 0;
constexpr int kSqlSynRangeComment = 1;

// Words every dialect knows.
constexpr const char16_t* kSqlSynCommonKeywords[] = {
    u"ALL", u"ALTER", u"AND", u"ANY", u"AS", u"ASC", u"BETWEEN", u"BY", u"CASE", u"CHECK", u"COLUMN",
    u"COMMIT", u"CONSTRAINT", u"CREATE", u"CROSS", u"DEFAULT", u"DELETE", u"DESC", u"DISTINCT", u"DROP",
    u"ELSE", u"END", u"ESCAPE", u"EXISTS", u"FOREIGN", u"FROM", u"FULL", u"GRANT", u"GROUP", u"HAVING",
    u"IN", u"INDEX", u"INNER", u"INSERT", u"INTO", u"IS", u"JOIN", u"KEY", u"LEFT", u"LIKE", u"NOT",
    u"NULL", u"ON", u"OR", u"ORDER", u"OUTER", u"PRIMARY", u"REFERENCES", u"REVOKE", u"RIGHT",
    u"ROLLBACK", u"SELECT", u"SET", u"SOME", u"TABLE", u"THEN", u"TO", u"UNION", u"UNIQUE", u"UPDATE",
    u"VALUES", u"VIEW", u"WHEN", u"WHERE", u"WITH"};
// Further words of InterBase 6 and its successors.
constexpr const char16_t* kSqlSynInterbaseKeywords[] = {
    u"ACTIVE", u"ADD", u"ADMIN", u"AFTER", u"ASCENDING", u"AUTO", u"BEFORE", u"BEGIN", u"BLOB", u"CACHE",
    u"CASCADE", u"CAST", u"CHARACTER", u"COLLATE", u"COMPUTED", u"CONTAINING", u"CURRENT", u"CURSOR",
    u"DATABASE", u"DECLARE", u"DESCENDING", u"DO", u"DOMAIN", u"ENTRY_POINT", u"EXCEPTION", u"EXECUTE",
    u"EXIT", u"EXTERNAL", u"FETCH", u"FILTER", u"FIRST", u"FOR", u"FUNCTION", u"GENERATOR", u"IF",
    u"INACTIVE", u"INPUT_TYPE", u"LAST", u"MERGE", u"MODULE_NAME", u"NAMES", u"NO", u"OF", u"ONLY",
    u"OPTION", u"OUTPUT_TYPE", u"PAGE_SIZE", u"PARAMETER", u"PLAN", u"POSITION", u"PROCEDURE",
    u"PROTECTED", u"RETURNING_VALUES", u"RETURNS", u"ROWS", u"SCHEMA", u"SEGMENT", u"SHADOW", u"SINGULAR",
    u"SKIP", u"SNAPSHOT", u"STARTING", u"SUSPEND", u"TRANSACTION", u"TRIGGER", u"USER", u"USING",
    u"VARIABLE", u"WHILE", u"WORK"};
constexpr const char16_t* kSqlSynSQLiteKeywords[] = {
    u"ABORT", u"AUTOINCREMENT", u"CONFLICT", u"GLOB", u"IGNORE", u"LIMIT", u"OFFSET", u"PRAGMA", u"REPLACE",
    u"ROWID", u"VACUUM"};
constexpr const char16_t* kSqlSynDataTypes[] = {
    u"BIGINT", u"BLOB", u"BOOLEAN", u"CHAR", u"DATE", u"DECIMAL", u"DOUBLE", u"FLOAT", u"INTEGER", u"INT",
    u"NUMERIC", u"PRECISION", u"REAL", u"SMALLINT", u"TEXT", u"TIME", u"TIMESTAMP", u"VARCHAR"};
constexpr const char16_t* kSqlSynFunctions[] = {
    u"AVG", u"COALESCE", u"COUNT", u"EXTRACT", u"GEN_ID", u"LOWER", u"MAX", u"MIN", u"NULLIF",
    u"SUBSTRING", u"SUM", u"TRIM", u"UPPER"};

bool SqlSynIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
}  // namespace

TSynSQLSyn::TSynSQLSyn(TComponent* AOwner) : TSynCustomHighlighter(AOwner) {
  fComment = AddAttribute(u"Comment");
  fComment->SetForeground(clGreen);
  fComment->SetStyle(TFontStyles{fsItalic});
  fDataType = AddAttribute(u"Datatype");
  fDataType->SetStyle(TFontStyles{fsBold});
  fDelimited = AddAttribute(u"Delimited Identifier");
  fFunction = AddAttribute(u"Function");
  fFunction->SetStyle(TFontStyles{fsBold});
  fIdentifier = AddAttribute(u"Identifier");
  fKey = AddAttribute(u"Reserved Word");
  fKey->SetStyle(TFontStyles{fsBold});
  fNumber = AddAttribute(u"Number");
  fNumber->SetForeground(clNavy);
  fSpace = AddAttribute(u"Space");
  fString = AddAttribute(u"String");
  fString->SetForeground(clBlue);
  fSymbol = AddAttribute(u"Symbol");
  fVariable = AddAttribute(u"Variable");
  fVariable->SetForeground(clMaroon);
  LoadWords();
}

void TSynSQLSyn::SetSQLDialect(TSQLDialect AValue) {
  if (fDialect == AValue) return;
  fDialect = AValue;
  LoadWords();
  DefHighlightChange();
}

void TSynSQLSyn::LoadWords() {
  fKeywords.clear();
  fDataTypes.clear();
  fFunctions.clear();
  for (auto* w : kSqlSynCommonKeywords) fKeywords.insert(w);
  if (fDialect == sqlInterbase6)
    for (auto* w : kSqlSynInterbaseKeywords) fKeywords.insert(w);
  if (fDialect == sqlSQLite)
    for (auto* w : kSqlSynSQLiteKeywords) fKeywords.insert(w);
  for (auto* w : kSqlSynDataTypes) fDataTypes.insert(w);
  for (auto* w : kSqlSynFunctions) fFunctions.insert(w);
}

bool TSynSQLSyn::IsKeyword(const UnicodeString& AWord) const { return fKeywords.count(UpperCase(AWord)) > 0; }

TSynHighlighterAttributes* TSynSQLSyn::GetDefaultAttribute(int AIndex) {
  switch (AIndex) {
    case SYN_ATTR_COMMENT: return fComment;
    case SYN_ATTR_IDENTIFIER: return fIdentifier;
    case SYN_ATTR_KEYWORD: return fKey;
    case SYN_ATTR_STRING: return fString;
    case SYN_ATTR_WHITESPACE: return fSpace;
    case SYN_ATTR_SYMBOL: return fSymbol;
    default: return nullptr;
  }
}

void TSynSQLSyn::ScanBlockComment() {
  const int n = static_cast<int>(fLine.size());
  fTokenAttri = fComment;
  while (fRun < n) {
    if (fLine[fRun] == u'*' && fRun + 1 < n && fLine[fRun + 1] == u'/') {
      fRun += 2;
      fRange = kSqlSynRangeNone;
      return;
    }
    ++fRun;
  }
}

void TSynSQLSyn::Next() {
  fTokenPos = fRun;
  const int n = static_cast<int>(fLine.size());
  if (fRun >= n) return;
  if (fRange == kSqlSynRangeComment) {
    ScanBlockComment();
    return;
  }
  const char16_t c = fLine[fRun];
  const char16_t next = fRun + 1 < n ? fLine[fRun + 1] : u'\0';
  if (c == u' ' || c == u'\t') {
    while (fRun < n && (fLine[fRun] == u' ' || fLine[fRun] == u'\t')) ++fRun;
    fTokenAttri = fSpace;
  } else if (c == u'-' && next == u'-') {
    fRun = n;
    fTokenAttri = fComment;
  } else if (c == u'/' && next == u'*') {
    fRun += 2;
    fRange = kSqlSynRangeComment;
    ScanBlockComment();
  } else if (c == u'\'' || (c == u'"' && fDialect != sqlInterbase6 && fDialect != sqlSQLite)) {
    // A doubled quote stands for one quote inside the literal.
    ++fRun;
    while (fRun < n) {
      if (fLine[fRun] == c) {
        if (fRun + 1 < n && fLine[fRun + 1] == c) {
          fRun += 2;
          continue;
        }
        ++fRun;
        break;
      }
      ++fRun;
    }
    fTokenAttri = fString;
  } else if (c == u'"') {
    ++fRun;
    while (fRun < n && fLine[fRun] != u'"') ++fRun;
    if (fRun < n) ++fRun;
    fTokenAttri = fDelimited;
  } else if (SqlSynIsDigit(c) || (c == u'.' && SqlSynIsDigit(next))) {
    while (fRun < n && (SqlSynIsDigit(fLine[fRun]) || fLine[fRun] == u'.')) ++fRun;
    if (fRun < n && (fLine[fRun] == u'e' || fLine[fRun] == u'E')) {
      int k = fRun + 1;
      if (k < n && (fLine[k] == u'+' || fLine[k] == u'-')) ++k;
      if (k < n && SqlSynIsDigit(fLine[k])) {
        fRun = k;
        while (fRun < n && SqlSynIsDigit(fLine[fRun])) ++fRun;
      }
    }
    fTokenAttri = fNumber;
  } else if (c == u':' && next != u'\0' && IsIdentChar(next)) {
    ++fRun;
    while (fRun < n && IsIdentChar(fLine[fRun])) ++fRun;
    fTokenAttri = fVariable;
  } else if (IsIdentChar(c)) {
    while (fRun < n && (IsIdentChar(fLine[fRun]) || fLine[fRun] == u'$')) ++fRun;
    const UnicodeString word = UpperCase(fLine.substr(fTokenPos, fRun - fTokenPos));
    if (fKeywords.count(word)) fTokenAttri = fKey;
    else if (fDataTypes.count(word)) fTokenAttri = fDataType;
    else if (fFunctions.count(word)) fTokenAttri = fFunction;
    else fTokenAttri = fIdentifier;
  } else {
    ++fRun;
    fTokenAttri = fSymbol;
  }
}

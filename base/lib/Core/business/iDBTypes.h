// The database platforms the framework serves, the platform of this
// process (fixed at start-up from the product edition), and the character
// sets and collations of each national localization.
#pragma once

#include "SysUtils.h"
#include "iLocalization.h"

enum TZvDatabaseType : uint8_t { dbFirebird = 0, dbOracle = 1, dbMSSQL = 2 };

// 0 Unicode case-insensitive, 1 Unicode case-sensitive, 2 ANSI.
using TZvDBCollationKind = uint8_t;
inline constexpr TZvDBCollationKind dcUnicodeCI = 0, dcUnicodeCS = 1, dcAnsi = 2;

// The texts that mark a national literal in SQL templates.
inline constexpr const char16_t* ZvDBNationalMarks[2] = {u"@{N}", u"@{NATIONAL}"};

// The current platform of the process.
TZvDatabaseType ZvActualDatabaseType();
// Tests only: chooses the current platform (the product edition fixes it
// otherwise).
void ZvSetActualDatabaseTypeForTesting(TZvDatabaseType AType);

// Names by localization kind. The Czech column is used whatever the kind
// when the client configuration says GetUseCzechCollate.
class CFxDatabaseLocalization {
 public:
  using TKind = CFxLocalization::TKind;
  CFxDatabaseLocalization() = delete;
  static UnicodeString FB_Ansi_Charset(TKind AKind);
  static UnicodeString FB_Unicode_Charset(TKind AKind);
  static UnicodeString FB_Ansi_Collation(TKind AKind);
  static UnicodeString FB_Unicode_Collation_Case_Insensitive(TKind AKind);
  static UnicodeString FB_Unicode_Collation_Case_Sensitive(TKind AKind);
  static UnicodeString FB_Unicode_Collation_Locale(TKind AKind);
  static UnicodeString MSSQL_Ansi_Collation(TKind AKind);
  static UnicodeString MSSQL_Unicode_Collation_Case_Insensitive(TKind AKind);
  static UnicodeString MSSQL_Unicode_Collation_Case_Sensitive(TKind AKind);
  static UnicodeString ORA_Unicode_Collation_Case_Insensitive(TKind AKind);
  static UnicodeString ORA_Unicode_Collation_Case_Sensitive(TKind AKind);
  static UnicodeString ORA_NLS_SORT_SessionParameter(TKind AKind);
};

// True when the client configuration extension asks for Czech collations.
bool ZvUseCzechCollate();

// "COLLATE <name>" for the kind on the current platform and localization;
// empty for the ANSI kind on Oracle.
UnicodeString ZvDBCollateClause(TZvDBCollationKind AKind);
UnicodeString ZvDBCollateClause(TZvDBCollationKind AKind, TZvDatabaseType APlatform, CFxLocalization::TKind ALocalization);
// "N" for the national text kinds (11 to 13) on Oracle and Microsoft SQL
// Server, else empty; a value above 13 is an assertion.
UnicodeString ZvDBTypeLiteralPrefix(uint8_t AValueType);

void iDBTypesInitialization();
void iDBTypesFinalization();

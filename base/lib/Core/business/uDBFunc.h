// SQL texts for the current database platform: platform markers of
// multi-dialect scripts, collation and national-type placeholders, quoted
// text and LIKE literals.
#pragma once

#include "iDBTypes.h"

TZvDatabaseType ZvGetActualDatabaseType();
bool ZvIsFirebird();
bool ZvIsOracle();
bool ZvIsMSSQL();

// "N" when ANational and the platform is Oracle or Microsoft SQL Server.
UnicodeString ZvDBStringLiteralPrefix(bool ANational);
// The prefix and the text in apostrophes, inner apostrophes doubled; the
// empty text becomes one blank.
UnicodeString ZvDBConstText(const UnicodeString& AText, bool ANational);
// Escapes the LIKE wildcards with "~".
UnicodeString ZvDBQuoteLikeChars(const UnicodeString& AText);
// The national literal of the escaped text followed by ASuffix (an
// unescaped wildcard); used as "... LIKE x ESCAPE '~'".
UnicodeString ZvDBGetLikeSQL(const UnicodeString& AText, const UnicodeString& ASuffix);
UnicodeString ZvCorrectCollation(const UnicodeString& ASQL);
UnicodeString ZvCorrectCollation(const UnicodeString& ASQL, TZvDatabaseType APlatform,
                                 CFxLocalization::TKind ALocalization);
// A multi-dialect script as the current platform runs it; the overload
// chooses the platform of the line selection and rewriting.
UnicodeString ZvCorrectDevelopSQL(const UnicodeString& AScript, bool ASetTerm);
UnicodeString ZvCorrectDevelopSQL(const UnicodeString& AScript, bool ASetTerm, TZvDatabaseType APlatform);

// Object identifiers: keys of business objects, texts of exactly 10
// characters over "0-9A-Z". Unmarked identifiers hold counter digits least
// significant first, then an optional infix and the site; marked ones begin
// with "~" or "#" and hold the infix and counter digits most significant
// first. "0000000000" is the null identifier.
#pragma once

#include "SysUtils.h"

struct IZvApplicationContext;

class EOID : public Exception {
 public:
  using Exception::Exception;
};

class CFxOID {
 public:
  static int Length() { return 10; }
  static UnicodeString Null() { return u"0000000000"; }
  static UnicodeString Full() { return u"__________"; }

  static bool IsEmpty(StringView AID);
  static bool IsFull(StringView AID);
  static bool IsEmptyOrFull(StringView AID);
  static bool IsSystem(StringView AID);
  static bool IsValidLength(StringView AID);
  static bool IsZeroOrValidLength(StringView AID);
  static bool IsValid(StringView AID);
  static bool IsValid(StringView AID, StringView AOIDInfix, StringView ASite);
  static UnicodeString GetCorrectWhenEmpty(StringView AID);
  // Negative, zero or positive; unmarked identifiers compare from their last
  // character (the site) back, marked ones sort after unmarked ones.
  static int Compare(StringView AFirst, StringView ASecond);
  // Adds one to counter digit AOrder (1 = least significant). EOID for an
  // order outside the counter digits, a wrong length or an exhausted counter.
  static UnicodeString Inc(StringView ACurrentOID, int AOrder, StringView AOIDInfix);
  static UnicodeString CreateRandomOIDInSite(StringView ASite);
  static UnicodeString CreateRandomOIDInSite(StringView ASite, StringView APosfix);
  // The context is accepted for the callers' sake; the site is always "01".
  static UnicodeString CreateRandomOID(const IZvApplicationContext* AAppContext);
  static UnicodeString CreateRandomOID(const IZvApplicationContext* AAppContext, StringView APosfix);
  static int64_t ToInt(StringView AID);
  // EOID for a negative value or one that needs more counter digits than the
  // identifier has: two values never share an identifier.
  static UnicodeString ToOID(int64_t AValue, StringView ASite);
};

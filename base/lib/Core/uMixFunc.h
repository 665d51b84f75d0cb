// Shared free functions of the business core: bank accounts, IBANs and
// creditor references; record-deletion texts; numbers and article codes;
// text helpers (placeholders, postal addresses, escapes, field names).
#pragma once

#include <vector>

#include "SysUtils.h"

class TForm;

// ---------------------------------------------------------------------------
// IBANs, national account numbers and creditor references. None of these
// raises for any text: bad input gives false, 0 or an empty/zero part.

// Part selectors of ZvGetBankAccountPart / ZvGetIBANPartByPatern.
enum : uint8_t {
  bapPrefix = 0,          // F
  bapNumber = 1,          // N
  bapBankCode = 2,        // B
  bapPrefixAndNumber = 3,
  bapCountry = 4,         // L
  bapCheckDigits = 5,     // X
  bapNationalCheck = 6,   // Y
  bapSecondCheck = 7,     // Z
  bapHolderId = 8,        // O
  bapBranch = 9,          // E
  bapCurrency = 10,       // C
  bapReserved = 11,       // R
  bapFixedDigits = 12,
};

bool ZvIsIBAN(const UnicodeString& AText);
// Index of the text's first two characters in IBANCountryCodes, 0 if none.
uint8_t ZvGetIBANCountry(const UnicodeString& AText);
UnicodeString ZvGetBankAccountPart(const UnicodeString& AAccount, uint8_t APart);
UnicodeString ZvGetIBANPartByPatern(const UnicodeString& AIBAN, uint8_t APart);
// The IBAN of a national account in the prefix-number/bank form; an IBAN
// comes back as it is.
UnicodeString ZvConvertToIBAN(const UnicodeString& AAccount, const UnicodeString& ACountryCode);

// Check-digit arithmetic (ISO 7064 MOD 97-10).
UnicodeString ZvIBANConvertAlphaChars(const UnicodeString& AText);
int ZvIBANStrMod97(const UnicodeString& ADigits);
UnicodeString ZvIBANGetCheckSumNr(const UnicodeString& AText);

// ISO 11649 creditor references ("RF" + check digits + reference).
UnicodeString ZvAssembleISORefNumber(const UnicodeString& AReference);
bool ZvIsISORefNumber(const UnicodeString& AText);

// ---------------------------------------------------------------------------
// Record-deletion texts (Czech plural forms)

UnicodeString ZvGetCountOfDeletedText(int ACount);
UnicodeString ZvGetDeleteSelectedRecordsText(int ACount);
// Reports a deletion in an information box.
void ZvShowDeletedRecordsInfo(int ACount, TForm* AParentForm = nullptr);

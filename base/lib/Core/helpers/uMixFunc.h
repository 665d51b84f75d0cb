// Shared free functions of the business core: bank accounts, IBANs and
// creditor references; record-deletion texts; numbers and article codes;
// text helpers (placeholders, postal addresses, escapes, field names).
#pragma once

#include <vector>

#include "Interfaces.h"
#include "SysUtils.h"

class TForm;
class TStrings;
class TZvParameter;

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
// Parts 0, 1 and 2 of ZvGetBankAccountPart at once.
void ZvSplitBankAccount(const UnicodeString& AAccount, UnicodeString& APrefix, UnicodeString& ANumber,
                        UnicodeString& ABankCode);
// The parts of a national account (no IBAN) as ZvSplitBankAccount gives
// them, written "prefix-number/bank" into AOut without a string made for
// each: every statement row forms one. Answers the characters written
// (22, or 2 for a blank account, whose parts are empty).
size_t ZvJoinNationalAccountParts(const UnicodeString& AAccount, Char (&AOut)[22]);
UnicodeString ZvGetIBANPartByPatern(const UnicodeString& AIBAN, uint8_t APart);
// Whether the text, blanks aside, has the IBAN's form: two letters, two
// digits, up to 30 letters and digits; its check digits are not looked at.
bool ZvHasIBANForm(const UnicodeString& AText);
// Whether a national account ("prefix-number/bank code") names both its
// number and its bank code (neither blank nor zeros alone).
bool ZvNationalAccountIsComplete(const UnicodeString& AAccount);
// An IBAN in capitals of an IBAN written in small letters, else empty.
UnicodeString ZvIBANInCapitals(const UnicodeString& AText);
// The IBAN of a national account in the prefix-number/bank form; an IBAN
// comes back as it is, in capitals when written in small letters, and any
// other text that begins with a letter (a mistyped IBAN, no national
// number) as it is.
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

// ---------------------------------------------------------------------------
// Placeholders. Every replacement is one pass over the text: what a value
// brings in is never replaced again, so values that contain placeholder
// names cannot loop or expand.

// "%1" folder + file name, "%2" folder, "%3" file name, "%4" file name
// without extension, "%5" extension without its dot.
UnicodeString ZvSubstituteFileParameters(const UnicodeString& ATemplate, const UnicodeString& APath,
                                         const UnicodeString& AFileName);
// Names (the part of each "name=value" item before "=") are found without
// regard to case; at one place the first listed name that matches wins.
UnicodeString ZvReplaceByList(const UnicodeString& AText, const TStrings* AList, bool AUpperCase);
UnicodeString ZvReplaceByParams(const UnicodeString& AText, const TZvParameter* AParams, bool AUpperCase);
// The general form: pairs of name and value.
UnicodeString ZvReplaceByPairs(const UnicodeString& AText,
                               const std::vector<std::pair<UnicodeString, UnicodeString>>& APairs);

// ---------------------------------------------------------------------------
// Other text helpers

UnicodeString ZvTrimApostrofes(const UnicodeString& AText);
// 1-based position where the house number of a street begins, 0 if none.
int ZvOfficialAddressHouseNrPos(const UnicodeString& AStreet);
// Part 0 street name, 1 town, 2 house number of a postal address.
UnicodeString ZvOfficialAddress(const UnicodeString& AStreet, const UnicodeString& ATown, int APart);
// The three parts at once: street (0), town (1), house number (2).
struct TZvOfficialAddressParts {
  UnicodeString Street, Town, House;
};
TZvOfficialAddressParts ZvOfficialAddressParts(const UnicodeString& AStreet, const UnicodeString& ATown);
UnicodeString ZvXMLSpecialCharToString(Char ACh);
UnicodeString ZvReplaceXMLSpecialChars(const UnicodeString& AText);
bool ZvIsReferenceParamName(const UnicodeString& AName);
bool ZvIsIDField(const UnicodeString& AFieldName);
UnicodeString ZvExtractQuotedString(const UnicodeString& AText, Char AQuote);
bool ZvCompareText(const UnicodeString& A, const UnicodeString& B);
UnicodeString ZvGetTextWithoutDoublequotedText(const UnicodeString& AText);
bool ZvLanguageToBool(const UnicodeString& AText);
UnicodeString ZvBoolToLanguage(bool AValue);
UnicodeString ZvStrToCkSingleStr(const UnicodeString& AText);
UnicodeString ZvStringsToCkListStr(const TStrings* AList);
void ZvAddUniqueOperation(TStrings& AList, const TGUID& AGuid, int AValue);
void ZvFillStringArrayToStrings(const std::vector<UnicodeString>& AStrings, TStrings* AFirst, TStrings* ASecond);

// Login digest of the customer portal: MD5 over "@" + login + salt + the
// upper-cased value in code page 1250, as 32 upper-case hex digits. Empty
// when the login or the value is blank, or while no salt is configured.
UnicodeString ZvGetCustomerPortalLoginMD5(const UnicodeString& ALogin, const UnicodeString& AValue);
// The 8-character salt the portal expects; a setting, kept out of the code.
void ZvSetCustomerPortalLoginSalt(const UnicodeString& ASalt);
UnicodeString ZvCustomerPortalLoginSalt();

// ---------------------------------------------------------------------------
// Numbers. A decimal separator given as text counts by its first character;
// empty means the user's one.

// Answers, for a display-format name, its picture (empty when unknown).
struct IZvDisplayFormats : public virtual IInterface {
  virtual UnicodeString GetDisplayFormat(const UnicodeString& AName) = 0;
};

inline constexpr const char16_t* ZvDefaultNumericPicture = u"#########0.###";

// A picture, or with a data source also a display-format name.
UnicodeString ZvFormatNumeric(const UnicodeString& AFormat, double AValue, IZvDisplayFormats* ADataSource,
                              const UnicodeString& ADecimalSeparator);
UnicodeString ZvIBFormatFloat(const UnicodeString& AFormat, double AValue, Char ADecimalSeparator,
                              IZvDisplayFormats* ADataSource = nullptr);
// Every character one of "#,.0Ee" (the empty text too).
bool IsNumericFormat(const UnicodeString& AText);
// 0 for blank or unreadable text; never raises.
double ZvStrToFloat(const UnicodeString& AText, Char ADecimalSeparator);
bool ZvIsValidFloat(const UnicodeString& AText, double& AValue, const Char* ADecimalSeparator = nullptr);
UnicodeString ZvFloatToStr(double AValue, int APrecision, int ADigits);
// Inserts the user's thousands separator into a number text when AFlag is set.
UnicodeString ZvFormatFloatStr(const UnicodeString& AText, bool AFlag);
UnicodeString ZvRemoveThousandSeparator(const UnicodeString& AText);
// All the digits of a text as one number ("12a3" -> 123).
int64_t ZvGetNumericPart(const UnicodeString& AText);
UnicodeString ZvGetCharPart(const UnicodeString& AText);
bool ZvIsNumeric(const UnicodeString& AText);
uint32_t ZvCreateMask(int ABit);
bool ZvCheckBit(int32_t AValue, int ABit);
Word ZvExtractYear(TDateTime ADate);
bool ZvNop(TVarRecs AValues);

// Article codes: the code padded or cut to ALength, its last character
// replaced by the check digit; all "x" when a summed character is no digit.
UnicodeString ZvBarCodeCheckSumModulo(const UnicodeString& ACode, int ALength, int AModulus);
void ZvCorrectEAN8(UnicodeString& ACode);
void ZvCorrectUPC12(UnicodeString& ACode);
void ZvCorrectEAN13(UnicodeString& ACode);
void ZvCorrectEAN14(UnicodeString& ACode);
bool ZvIsItEAN(const UnicodeString& AText);

// ---------------------------------------------------------------------------
// User SELECT statements (the user SQL editor, SQL expressions)
//
// These checks are a hint on the client, not a guard: they see the tables a
// statement names, not what views, functions or synonyms reach. The guard
// is the database's own rights of the user, outside the module.

struct IZvContext;
class TStringList;

// Running user SQL: its secured point and operation.
inline constexpr TGUID ZvUserSQLSecuredPoint{0x2AF64658, 0x7E69, 0x490C, {0x89, 0x4D, 0x2A, 0x22, 0x07, 0x02, 0x83, 0xAE}};
inline constexpr TGUID ZvUserSQLOperation{0xE77031A5, 0x3489, 0x4453, {0x9E, 0x2A, 0x7F, 0x86, 0xF1, 0x4D, 0x60, 0xA5}};

// Results of ZvCanExecuteZvSQLSelect.
enum : uint8_t {
  zsqlAllowed = 0,
  zsqlNotSelect = 2,        // not one SELECT statement
  zsqlNoUserSQLRight = 3,
  zsqlNoTableRight = 4,
};

// Whether the user may run the text as a SELECT: the right to run user
// SQL, a text that is one statement beginning with SELECT, and read access
// to every table it names.
uint8_t ZvCanExecuteZvSQLSelect(const UnicodeString& ASql, const IRef<IZvContext>& AContext);
// True when the user holds the exempting privilege or may access (AAccess)
// every table the text names.
bool ZvCheckPermissionOnTable(const UnicodeString& ASql, const IRef<IZvContext>& AContext, int32_t AAccess);
// The upper-cased names (the part after the last dot, no alias, quoted
// names without their quotes) of the tables the text names: every reference
// of a list after FROM, UPDATE and INTO, up to the next clause, and after
// each comma, JOIN and APPLY in it. The list is cleared and made sorted,
// without duplicates regardless of case. False when a reference yields no
// name (a parameter, a replacement, a dangling dot): such a text cannot be
// checked and must be refused.
bool GetTableNamesFromSQL(const UnicodeString& ASql, TStringList* AList);
// Whether the text is one SELECT statement and nothing else, failing
// closed: zsqlAllowed for one SELECT (comments and one trailing semicolon
// aside); zsqlNotSelect for a second statement, or any reserved word
// outside strings, comments and quoted names that a query does not hold
// (an allow-list: INTO, SET, EXEC, USE, WAITFOR, SHUTDOWN, ...);
// zsqlNoTableRight where what it reads cannot be checked: a rowset function
// (OPENQUERY, OPENROWSET, OPENDATASOURCE, OPENXML) or a text the tokenizer
// cannot read. Every check of "one SELECT" is this one.
uint8_t ZvOneSelectCheck(const UnicodeString& ASql);
// ZvOneSelectCheck answers zsqlAllowed.
bool ZvIsOneSelectStatement(const UnicodeString& ASql);
// The same decision for a closed condition (a user's SQL, subqueries
// included): zsqlNotSelect unless CFxSql::IsFragment holds and every word
// outside literals and names is one a query holds; zsqlNoTableRight for a
// rowset function, a text that cannot be read, or, where the context has a
// security manager, a table the user may not read.
uint8_t ZvReadOnlyConditionCheck(const UnicodeString& ASql, const IRef<IZvContext>& AContext);
// The packed GUID of the privilege that exempts a user from the table
// checks, as the installation's security catalog defines it; empty (the
// default) exempts nobody.
void ZvSetSQLTableCheckExemptPrivilege(const UnicodeString& APackedGuid);
UnicodeString ZvSQLTableCheckExemptPrivilege();

// ---------------------------------------------------------------------------
// Windows, terminal sessions, files and sorted lists

inline constexpr const char16_t* SZvExportFolderName = u"KVOR_EXPORT";

class CFxWindows {
 public:
  CFxWindows() = delete;
  // The first top-level window whose non-empty title (its first 1,023
  // characters) contains AText ignoring case; 0 when none does or when no
  // window layer is installed (ZvSetWindowFunctions).
  static NativeUInt FindWindowContains(const UnicodeString& AText);
};

class CFxTerminalServer {
 public:
  CFxTerminalServer() = delete;
  // A process here runs in no terminal session: 0.
  static uint32_t GetSessionId();
  static bool IsTerminalSession();
  // The session of a redirected printer ("HP (from PC1) in session 3",
  // likewise with "relace"); 0 for any other name.
  static uint32_t GetPrinterSessionId(const UnicodeString& APrinterName);
};

class CFxFiles {
 public:
  CFxFiles() = delete;
  // True when the folder exists or could be made (one level).
  static bool CheckOrMakeDirectory(const UnicodeString& AFolder);
  // Every character that cannot stand in a file name ("*?><|/\:" and the
  // double quote) becomes ACh; so do the dots of a name made only of dots.
  static UnicodeString CorrectFileName(const UnicodeString& AFileName, Char ACh);
  // The folder and the name without its extension.
  static UnicodeString ExtractFileNameWithDir(const UnicodeString& AFileName);
  // The user's documents folder (the desktop's user folder, else the home
  // folder's "Documents"), without a trailing "/".
  static UnicodeString DocumentsFolder();
  // Documents folder + "/KVOR_EXPORT/" + subfolder (+ "/"), both folders
  // made when missing. A subfolder that is absolute or climbs ("..")
  // gives "" and makes nothing.
  static UnicodeString MakeAndGetExportFolder(const UnicodeString& ASubFolder, bool AWithSlash);
};

class CFxStringList {
 public:
  CFxStringList() = delete;
  // The lowest index of a sorted list whose item begins with the text (the
  // list's own case rule); AIndex is written only when one is found.
  static bool FindSubString(const TStringList* AList, const UnicodeString& AText, int& AIndex);
};

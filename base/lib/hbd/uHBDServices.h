// What the driver uses of the layers below, gathered in one place: the
// parameter list, message boxes, the bank character sets and the ZIP
// archive. The flows call only these.
#pragma once

#include <memory>
#include <vector>

#include "Classes.h"
#include "uHBDEncoding.h"

class TZvParameters;

// Owning pointer to a parameter list that needs no complete type where it
// is held.
struct THBDParamsDeleter {
  void operator()(TZvParameters* AParams) const;
};
using THBDParamsPtr = std::unique_ptr<TZvParameters, THBDParamsDeleter>;

THBDParamsPtr HBDNewParams();
UnicodeString HBDParamStr(TZvParameters& AParams, const UnicodeString& AName, const UnicodeString& ADefault);
int32_t HBDParamInt(TZvParameters& AParams, const UnicodeString& AName, int32_t ADefault);
bool HBDParamBool(TZvParameters& AParams, const UnicodeString& AName, bool ADefault);
// A setting that picks one of the values AFirst to ALast (a mode): any
// other value is refused, naming the key, where reading it as one of them
// would do what the host never asked for.
int32_t HBDParamChoice(TZvParameters& AParams, const UnicodeString& AName, int32_t ADefault, int32_t AFirst,
                       int32_t ALast);
bool HBDParamExists(TZvParameters& AParams, const UnicodeString& AName);
// Sets the string (integer) parameter of that name, created when missing.
void HBDSetParamStr(TZvParameters& AParams, const UnicodeString& AName, const UnicodeString& AValue);
void HBDSetParamInt(TZvParameters& AParams, const UnicodeString& AName, int32_t AValue);
void HBDSetParamBool(TZvParameters& AParams, const UnicodeString& AName, bool AValue);
void HBDClearParams(TZvParameters& AParams);
// Removes every parameter of that name.
void HBDRemoveParam(TZvParameters& AParams, const UnicodeString& AName);
// Removes the members of that name that are not strings, or not integers.
void HBDRemoveParamNotString(TZvParameters& AParams, const UnicodeString& AName);
void HBDRemoveParamNotInteger(TZvParameters& AParams, const UnicodeString& AName);
void HBDSaveParams(TZvParameters& AParams, TStream& AStream);
void HBDLoadParams(TZvParameters& AParams, TStream& AStream);

// A modal message box with an OK button.
void HBDShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, int ABoxType);
// A Yes/No question with the second button (No) as default; true for Yes.
bool HBDAskYesNo(const UnicodeString& ACaption, const UnicodeString& AText);

// Statement bytes to text (from the encoding the settings choose, windows-
// 1250 assumed); order text to the bytes of the output encoding.
UnicodeString HBDStatementBytesToText(const TBytes& ABytes, TZvParameters& AParams);
// The text of the statement file AStream reads, all its bytes from the
// start decoded the same way; a large file is read and decoded in blocks
// on several threads. A failed read raises EReadError.
TZvStatementText HBDReadStatementText(TFileStream& AStream, TZvParameters& AParams);
TBytes HBDOrderTextToBytes(const UnicodeString& AText, TZvParameters& AParams);

// Extracts every file of the archive into the folder and answers their
// names (relative to the folder, "/" between folders). An empty list for
// an archive holding no file; a missing or damaged archive, one of more
// than kHBDMaxArchiveEntries entries, and one whose file would take the
// name of a file in the folder raise, with nothing unpacked. An entry whose
// file in the folder holds the same bytes counts as unpacked (the archive
// received again); AAlreadyThere then gets its name.
inline constexpr int kHBDMaxArchiveEntries = 100;
std::vector<UnicodeString> HBDExtractArchive(const UnicodeString& AArchive, const UnicodeString& AFolder,
                                             std::vector<UnicodeString>* AAlreadyThere = nullptr);
// Number of files in the archive; -1 when it cannot be opened.
int HBDArchiveFileCount(const UnicodeString& AArchive);

// IBAN checks of the bank helpers.
bool HBDIsIBAN(const UnicodeString& AText);
// The IBAN in capitals of an IBAN written in small letters, else empty.
UnicodeString HBDIBANInCapitals(const UnicodeString& AText);
// An IBAN unchanged; a national account (prefix-number/bank) as the IBAN
// of the country.
UnicodeString HBDConvertToIBAN(const UnicodeString& AAccount, const UnicodeString& ACountry);

// A BIC as a payment file takes it: 8 or 11 characters, the country's two
// letters in its fifth and sixth place. AFI: the bank code and location may
// hold digits (BICFI); else the bank code is letters, the location's first
// character no 0 or 1 and its second no O (BICIdentifier).
bool HBDIsBICPattern(const UnicodeString& ABIC, bool AFI);

// The refusal of a row whose symbol is longer than its place in the file
// (AShown as the host wrote it, quoted): a cut symbol would be another one,
// which the payee could not match to the payment.
enum class THBDSymbol { Variable, Specific, Constant };
UnicodeString HBDSymbolTooLong(int32_t APosition, THBDSymbol AKind, const UnicodeString& AShown, int ALength);

// A text of a read file as a failure's reason quotes it: in double quotes,
// a long one cut.
UnicodeString HBDQuotedInput(const UnicodeString& AText);

// The text a failure gives the user: its own message, except for a failed
// internal check, whose place (unit and line) is logged and never shown.
UnicodeString HBDFailureText(const std::exception& AError);

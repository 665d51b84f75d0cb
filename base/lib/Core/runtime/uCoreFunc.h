// Basic functions of the business core: short "Zv" names for string, token
// and path operations, list joining, number interchange texts (a point as
// decimal separator), packed rounding descriptors, object-identifier texts,
// compact dates "yyyymmdd" and the client identifier; and the static helper
// classes CFxString, CFxFloat and CFxDate.
#pragma once

#include <initializer_list>

#include "DateUtils.h"
#include "iLocalization.h"
#include "iZRLFloats.h"

class TStrings;
class TStringList;
class Variant;

// ---------------------------------------------------------------------------
// Free functions

// Joins an addition to a list text: an empty text gives the addition, an
// empty addition leaves the text, else text + separator (+ blank) + addition.
UnicodeString ZvIncStringEx(StringView AText, StringView AAddition, StringView ASeparator, bool ABlank);
UnicodeString ZvIncString(StringView AText, StringView AAddition);  // ", "
// Each character found in AFrom at position p becomes the p-th character of
// ATo, or is dropped when ATo is shorter.
UnicodeString ZvChrTran(StringView AText, StringView AFrom, StringView ATo);

UnicodeString ZvAddPathDelimiter(StringView APath);
UnicodeString ZvAddSlash(StringView APath);
UnicodeString ZvDelSlash(StringView APath);
UnicodeString ZvCorrectPath(StringView APath);
UnicodeString ZvComposePath(std::initializer_list<UnicodeString> AParts);
UnicodeString ZvComposePath(const std::vector<UnicodeString>& AParts);

UnicodeString ZvLeft(StringView AText, int ACount);
UnicodeString ZvRight(StringView AText, int ACount);
// The trimmed token from APosition (1-based) up to the next ASeparator;
// APosition moves past the separator.
UnicodeString ZvNextToken(StringView AText, StringView ASeparator, int& APosition);
int ZvTokenCount(StringView AText, StringView ASeparators);

// Interchange texts of numbers: "." as decimal separator.
UnicodeString ZvFloatToIBStr(double AValue);
double ZvIBStrToFloat(StringView AText);  // never raises; 0 for no number
// False where the text is no finite number (a blank text is none either).
bool ZvIBTryStrToFloat(StringView AText, double& AValue);

// Price-field rounding descriptors: arithmetic to 0.01, 0.001, 0.0001, 0.00001.
constexpr int32_t ZvPriceRounding2 = static_cast<int32_t>(0xFE000101u);
constexpr int32_t ZvPriceRounding3 = static_cast<int32_t>(0xFD000101u);
constexpr int32_t ZvPriceRounding4 = static_cast<int32_t>(0xFC000101u);
constexpr int32_t ZvPriceRounding5 = static_cast<int32_t>(0xFB000101u);

double ZvRound(double AValue, int32_t ARounding);
double ZvRound(double AValue, TZvRounding ARounding);
double ZvRoundingPriceField(double AValue, int APriceFieldType);
double ZvRoundByValue(double AValue, TZvRoundTypes AType, double AStep);
// A rounding step typed by a user as a descriptor's base and exponent
// (0.05 -> 5, -2); a base beyond 32767 gives 0 and 0. Returns the base.
int64_t ZvValueToBaseAndExponent(double AValue, int16_t& ABase, int8_t& AExponent);
double ZvBaseAndExponentToValue(int16_t ABase, int8_t AExponent);

inline int ZvIMin(int A, int B) { return A < B ? A : B; }
inline int ZvIMax(int A, int B) { return A > B ? A : B; }
void ZvISwap(int& A, int& B);
Variant ZvIIf(bool ACondition, const Variant& ATrue, const Variant& AFalse);
int ZvIIfInt(bool ACondition, int ATrue, int AFalse);
UnicodeString ZvIIfStr(bool ACondition, StringView ATrue, StringView AFalse);

UnicodeString ZvBoolToString(bool AValue);  // "True" / "False"
bool ZvStringToBool(StringView AText);      // "True" in any case
UnicodeString ZvBoolToStr(bool AValue);     // "A" / "N"
bool ZvStrToBool(StringView AText);         // "A" in any case
// The texts for showing Boolean values: 0 "Ano", 1 "Ne".
const UnicodeString& ZvCheckTexts(int AIndex);

Word ZvGetYear(TDateTime ADate);
Word ZvGetMonth(TDateTime ADate);
Word ZvGetDay(TDateTime ADate);
Word ZvDecodeDate(TDateTime ADate, int AWhatToReturn);  // 0 year, 1 month, 2 day
// Two-digit years go to the century nearest the current year (ties: later).
TDateTime ZvEncodeDate(Word AYear, Word AMonth, Word ADay);
UnicodeString ZvDateToStr(TDateTime ADate);  // "yyyymmdd"; 0 gives ""
// The same text in ABuffer, without a string (statements put one on every
// row); the view is good while ABuffer is.
StringView ZvDateToChars(Char (&ABuffer)[8], TDateTime ADate);
TDateTime ZvStrToDate(StringView AText);     // "yyyymmdd"; anything else the null date

bool ZvIsEmptyOID(StringView AID);
bool ZvIsSystemOID(StringView AID);
UnicodeString ZvIntToOID(int64_t AValue, StringView ASite);
int64_t ZvOIDToInt(StringView AID);

// "program(pid) suffix, user, computer, address".
UnicodeString ZvGetClientIdentifier(StringView ASuffix);

// Thin forms of the runtime's string and token helpers.
UnicodeString ZvToken(UnicodeString& AText, StringView ASeparators);
UnicodeString ZvTokenR(UnicodeString& AText, StringView ASeparators);
void ZvTokenToStrings(StringView AText, Char ASeparator, TStrings* AList, bool ASkipBlank);
UnicodeString ZvTokenFromStrings(Char ASeparator, const TStrings* AList);
UnicodeString ZvTrim(StringView AText, StringView AChars);
UnicodeString ZvTrimL(StringView AText, StringView AChars);
UnicodeString ZvTrimR(StringView AText, StringView AChars);
int ZvCharPos(StringView AChars, StringView AText);
int ZvAt(StringView ASubStr, StringView AText);
int ZvAtR(StringView ASubStr, StringView AText);
UnicodeString ZvRest(StringView AText, int APosition);
bool ZvIsBlank(StringView AText);
UnicodeString ZvReplicate(Char AChar, int ACount);
UnicodeString ZvPadC(StringView AText, int ALength, Char AChar);
UnicodeString ZvPadL(StringView AText, int ALength, Char AChar);
UnicodeString ZvPadR(StringView AText, int ALength, Char AChar);
int ZvCharCount(Char AChar, StringView AText);
bool ZvCreateTempFile(UnicodeString& AFileName);

// ---------------------------------------------------------------------------
// CFxString

class CFxString {
 public:
  static int AnsiCompareStrWithStringSort(StringView S1, StringView S2, bool AUseLocale = true);
  static int AnsiCompareTextWithStringSort(StringView S1, StringView S2, bool AUseLocale = true);
  static bool AnsiSame(StringView AStr1, StringView AStr2);
  // Every blank-separated word of ASearching occurs in ASearched, ignoring
  // case and diacritics.
  static bool AnsiSearchTokensInText(StringView ASearching, StringView ASearched);
  static UnicodeString GetBefore(StringView AText, StringView ASeparators);
  static UnicodeString Upper(StringView AText);
  static UnicodeString Lower(StringView AText);
  static UnicodeString ExcludeChars(StringView AText, StringView AChars, StringView AReplacement);
  static int PosRight(StringView ASubStr, StringView AStr);
  // Drops the control characters XML text may not hold (line feed and
  // carriage return stay).
  static UnicodeString RemoveXmlBannedChars(StringView AText);
  static bool HasXmlBannedChars(StringView AText);
  static void TokensToList(StringView AStr, StringView ASeparators, TStrings* AList, bool AClear);
  static bool IsBlank(StringView AStr);
  static UnicodeString Append(UnicodeString& ATo, StringView AWhat, StringView ADelimiter);
  static UnicodeString Prepend(UnicodeString& ATo, StringView AWhat, StringView ADelimiter);
  static UnicodeString AppendLines(UnicodeString& ATo, StringView AWhat);
  static UnicodeString PrependLines(UnicodeString& ATo, StringView AWhat);
  static UnicodeString IndentLines(StringView AWhat, StringView AIndentStr);
};

// ---------------------------------------------------------------------------
// CFxFloat: the business core's face of the tolerant float helpers; every
// member is the runtime's, precision variants 2 to 6 included.

class CFxFloat : public ZRLFloat {};

// ---------------------------------------------------------------------------
// CFxDate

enum TZvIntervalsState { tistContinuous, tistDiscontinuous, tistOverlapped, tistNone, tistReverted };

// Set of TZvIntervalsState, bit n for the value n.
struct TZvIntervalsStates {
  uint8_t Bits = 0;
  TZvIntervalsStates() = default;
  TZvIntervalsStates(std::initializer_list<TZvIntervalsState> states);
  bool Contains(TZvIntervalsState s) const { return Bits & (1u << s); }
  void Include(TZvIntervalsState s) { Bits = static_cast<uint8_t>(Bits | (1u << s)); }
  void Exclude(TZvIntervalsState s) { Bits = static_cast<uint8_t>(Bits & ~(1u << s)); }
  bool Empty() const { return Bits == 0; }
  bool operator==(const TZvIntervalsStates& o) const { return Bits == o.Bits; }
};

class CFxDate {
 public:
  static TDateTime NullDate() { return 0; }
  static bool IsNullDate(TDateTime AValue);
  static int CompareDateTime(TDateTime ADateTime1, TDateTime ADateTime2);
  static bool Equal(TDateTime ADateTime1, TDateTime ADateTime2);

  static Word QuarterForMonth(Word AMonth);
  static Word HalfYearForMonth(Word AMonth);
  static TDateTime StartOfMonth(Word AYear, Word AMonth);
  static TDateTime StartOfMonth(TDateTime ADate);
  static TDateTime EndOfMonth(Word AYear, Word AMonth);
  static TDateTime EndOfMonth(TDateTime ADate);
  static TDateTime StartOfQuarter(TDateTime ADate);
  static TDateTime EndOfQuarter(TDateTime ADate);
  static TDateTime StartOfHalfYear(TDateTime ADate);
  static TDateTime EndOfHalfYear(TDateTime ADate);

  static UnicodeString LongDateStr(TDateTime ADate);
  static UnicodeString ShortDateStr(TDateTime ADate);
  static UnicodeString ShortDateTimeFormat();
  static UnicodeString ShortDateTimeStr(TDateTime ADate);
  static bool TryStrToDate(StringView AStrDate, TDateTime& ADate);
  static TDateTime StrToDate(StringView AStrDate);  // "'%s' is not a valid date"
  static bool TryStrToDateTime(StringView AStrDate, TDateTime& ADate);
  static TDateTime StrToDateTime(StringView AStrDate);
  static UnicodeString DateToStr(TDateTime ADate, StringView AShortDateFormat = u"", StringView ADateSeparator = u"");
  static TDateTime StrToDateEx(StringView AStr, StringView AShortDateFormat, StringView ADateSeparator);
  static TDateTime YYYYMMDDToDate(StringView AYYYYMMDD);
  static UnicodeString DateToYYYYMMDD(TDateTime ADate);

  // Whole calendar months inside the range.
  static int CountOfCalendarMonths(TDateTime ADateFrom, TDateTime ADateTo);
  static bool DateIsInPreviousMonths(TDateTime AFirstDate, TDateTime ASecondDate);
  static Word DayOfTheWeek(TDateTime ADate);  // Monday 1 .. Sunday 7
  static Word WeekNumber(TDateTime ADate);    // ISO 8601 week of the year
  static TDateTime BeginOfWeekDate(Word AYear, Word AWeekNr);
  static TDateTime EasterDate(Word AYear);
  static bool DateIsHoliday(TDateTime ADate);  // the module's localization
  static bool DateIsHoliday(TDateTime ADate, CFxLocalization::TKind ALocalization);

  static Word GetYear(TDateTime ADate) { return ZvGetYear(ADate); }
  static Word GetMonth(TDateTime ADate) { return ZvGetMonth(ADate); }
  static Word GetDay(TDateTime ADate) { return ZvGetDay(ADate); }
  static Word DecodeDate(TDateTime ADate, int AWhatToReturn) { return ZvDecodeDate(ADate, AWhatToReturn); }
  static TDateTime EncodeDate(Word AYear, Word AMonth, Word ADay) { return ZvEncodeDate(AYear, AMonth, ADay); }

  static UnicodeString DayDescription(Word ACount, StringView ALocalization);
  static UnicodeString MonthDescription(Word ACount, StringView ALocalization);
  static UnicodeString YearDescription(Word ACount, StringView ALocalization);
  static UnicodeString DateToDayAndHours(StringView AFormat, TDateTime ADate, StringView ADayText,
                                         StringView AHourText);
  static TDateTime AddHours(TDateTime ADate, double AHours);
  // Items "yyyymmdd|yyyymmdd"; the list is sorted in place.
  static TZvIntervalsStates CheckIntervalsState(TStringList* AIntervals);
};

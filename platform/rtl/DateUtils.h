// Stand-in for the platform's date and time routines.
//
// A TDateTime counts days since 30.12.1899 (day 0); the fraction is the time
// of day. Dates before day 0 are negative and keep a positive time fraction
// in their magnitude (-1.25 is 29.12.1899 06:00), as the platform does.
// Every text routine takes the format settings record explicitly; the
// overloads without one use GlobalFormatSettings().
#pragma once

#include "SysUtils.h"

constexpr TDateTime UnixDateDelta = 25569;  // 1.1.1970
constexpr double MSecsPerDay = 86400000.0;
constexpr int SecsPerDay = 86400;

// ---------------------------------------------------------------------------
// Calendar

bool IsLeapYear(Word year);
Word DaysInAMonth(Word year, Word month);  // 0 for an invalid month
bool IsValidDate(Word year, Word month, Word day);

// EConvertError "Invalid argument to date encode" / "... time encode".
TDateTime EncodeDate(Word year, Word month, Word day);
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& value);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& value);
// Joins a date and a time of day the way the platform stores negative dates.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

// Values outside years 1..9999 decode to 0/0/0.
void DecodeDate(TDateTime value, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec);
void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec);
Word YearOf(TDateTime value);
Word MonthOf(TDateTime value);
Word DayOf(TDateTime value);

TDateTime DateOf(TDateTime value);  // the day, time cut off
TDateTime TimeOf(TDateTime value);  // the time of day (0 <= t < 1)

int DayOfWeek(TDateTime value);     // 1 = Sunday .. 7 = Saturday
int DayOfTheWeek(TDateTime value);  // ISO: 1 = Monday .. 7 = Sunday

// Month step: the day is cut to the target month's length, the time kept.
TDateTime IncMonth(TDateTime value, int months = 1);

// Comparisons treat values less than a millisecond apart as equal.
int CompareDateTime(TDateTime a, TDateTime b);
bool SameDateTime(TDateTime a, TDateTime b);

// ---------------------------------------------------------------------------
// Clock. All "current date" questions of the framework (today, the current
// year of the two-digit-year window) go through this one source, so tests
// can pin it.

using TClockFunc = TDateTime (*)();
void SetClock(TClockFunc clock);  // nullptr restores the system clock
void SetFixedClock(TDateTime now);
void ResetClock();
TDateTime SystemNow();  // local time from the operating system, ignores overrides

TDateTime Now();
TDateTime Date();
TDateTime Time();
Word CurrentYear();

// ---------------------------------------------------------------------------
// Local time and UTC (through the operating system's zone rules)

TDateTime LocalToUniversal(TDateTime local);
TDateTime UniversalToLocal(TDateTime utc);
// Seconds since 1970 of a UTC value, and back.
int64_t DateTimeToUnix(TDateTime utc);
TDateTime UnixToDateTime(int64_t seconds);
// A value on a plain line of days (one day is 1, the time of day adds on),
// and back: before 30 December 1899 a value counts its day back with the
// time on the far side of it (-1.25 is 29 December 1899 at 6:00, on the
// line -0.75), so moments are reckoned on the line.
double DateTimeToLinearDays(TDateTime value);
TDateTime LinearDaysToDateTime(double days);

// ---------------------------------------------------------------------------
// Texts

// Specifiers: c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn
// s ss z zzz t tt am/pm a/p ampm / : and quoted literals. "m" right after an
// hour specifier means minutes. An empty format behaves as "c".
UnicodeString FormatDateTime(StringView format, TDateTime value, const TFormatSettings& fs);
UnicodeString FormatDateTime(StringView format, TDateTime value);
UnicodeString DateTimeToStr(TDateTime value, const TFormatSettings& fs);
UnicodeString DateTimeToStr(TDateTime value);
UnicodeString DateToStr(TDateTime value, const TFormatSettings& fs);
UnicodeString DateToStr(TDateTime value);
UnicodeString TimeToStr(TDateTime value, const TFormatSettings& fs);
UnicodeString TimeToStr(TDateTime value);

// Readers: date order from the short date format, the date separator of the
// settings, two-digit years by the settings' century window. The whole text
// must be consumed.
bool TryStrToDate(StringView s, TDateTime& value, const TFormatSettings& fs);
bool TryStrToDate(StringView s, TDateTime& value);
TDateTime StrToDate(StringView s, const TFormatSettings& fs);  // "'%s' is not a valid date"
TDateTime StrToDate(StringView s);
TDateTime StrToDateDef(StringView s, TDateTime def, const TFormatSettings& fs);
bool TryStrToTime(StringView s, TDateTime& value, const TFormatSettings& fs);
bool TryStrToTime(StringView s, TDateTime& value);
TDateTime StrToTime(StringView s, const TFormatSettings& fs);  // "'%s' is not a valid time"
TDateTime StrToTime(StringView s);
bool TryStrToDateTime(StringView s, TDateTime& value, const TFormatSettings& fs);
bool TryStrToDateTime(StringView s, TDateTime& value);
TDateTime StrToDateTime(StringView s, const TFormatSettings& fs);  // "'%s' is not a valid date and time"
TDateTime StrToDateTime(StringView s);
TDateTime StrToDateTimeDef(StringView s, TDateTime def, const TFormatSettings& fs);

// Date order of a date format: the first of D, M, Y or E decides.
enum TDateOrder { doMDY, doDMY, doYMD };
TDateOrder GetDateOrder(StringView dateFormat);

// Date and time operations on the platform's date-time value: conversions
// with the framework's format settings, a tolerant date reader driven by a
// date format, default date formats and edit masks, ISO 8601 and JSON date
// texts, duration texts, month stepping and local/UTC conversion.
#pragma once

#include "DateUtils.h"

class CFxDateTime {
 public:
  static UnicodeString DateTimeToStr(TDateTime DateTime);
  static UnicodeString FormatDateTime(StringView Format, TDateTime DateTime);
  static TDateTime StrToDateTime(StringView S);  // EConvertError on a bad text
  static TDateTime StrToDateTimeDef(StringView S, TDateTime Default);
  static bool TryStrToDateTime(StringView S, TDateTime& Value);
  // Cached short date format, a blank and the cached long time format.
  static UnicodeString ToStr(TDateTime ADateTime);

  // The tolerant date reader. An empty text reads as 0.
  static TDateTime StrToDateFmt(StringView S);  // with the cached short date format
  static TDateTime StrToDateFmt(StringView DateFormat, StringView S);
  static TDateTime StrToDateFmtDef(StringView DateFormat, StringView S, TDateTime Default);
  static bool TryStrToDateFmt(StringView DateFormat, StringView S, TDateTime& ADate);
  // Two-digit years go to the window from (current year - 60) to
  // (current year + 39); -1 means the current year.
  static int ExpandYear(int AYear);

  static UnicodeString DefDateFormat();  // "DD.MM.YYYY" for the Czech profile
  static UnicodeString DefDateMask(Char BlanksChar);
  static bool ValidDate(TDateTime ADate);

  static TDateTime JsonDateToDateTime(StringView AJsonDate);
  static UnicodeString DateTimeToJsonDate(TDateTime ADateTime);
  static TDateTime ISO8601ToDateTime(StringView AISO8601Date);  // local time
  static UnicodeString DateTimeToISO8601(TDateTime ADateTime);  // UTC "yyyy-mm-ddThh:nn:ss.zzzZ"
  static bool IsISO8601DateTime(StringView AISO8601Date);

  static UnicodeString FormatDurationInS(double ADurationInS, int APrecision, bool ADoubleDigitHour);
  static UnicodeString FormatDurationInDateTime(double ADurationInDatetime, int APrecision);

  static TDateTime IncMonth(TDateTime ADateTime, int ANumberOfMonths);
  static TDateTime IncMonthWithCorrectLastDay(TDateTime ADateTime, int ANumberOfMonths, TDateTime ATemplateDateTime);
  static TDateTime FindNextDate(TDateTime AStartDate, int ANumberOfMonths, TDateTime AActualDate);

  static TDateTime DateTimeLocal2UTC(TDateTime ALocalDateTime);  // 0 stays 0
  static TDateTime DateTimeUTC2Local(TDateTime AnUTCDateTime);   // 0 stays 0
};

// Unit start and end: the thread-variable release routine.
void iDateTime_Initialize();
void iDateTime_Finalize();

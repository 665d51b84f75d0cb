// Declarations shared by the dynamic-SQL statement and its condition links:
// the conversion of user wildcards into LIKE patterns, the display texts of
// date and date-range conditions with the captions of their kinds, and the
// ID prefixes of categorization links.
#pragma once

#include "System.h"

class TZvParameters;

// Date-range kinds (stored as these ordinals).
enum TZvDateFromToFilterType : int32_t {
  dftftSpecifiedDates,
  dftftOwnSetting,
  dftftActualYear,
  dftftLastYear,
  dftftActualMonth,
  dftftLastMonth,
  dftftActualWeek,
  dftftLastWeek,
  dftftActualQuarter,
  dftftLastQuarter,
  dftftYesterday,
  dftftToday,
  dftftActualFiscalYear,
  dftftLastFiscalYear,
  dftftInLastYear
};

// Single-date kinds.
enum TZvDateFilterType : int32_t { dftSpecifiedDates, dftOwnSetting, dftYesterday, dftToday };

struct TZvDateFromToFilterTypeCaption {
  const char16_t* Caption;
  TZvDateFromToFilterType Kind;
};
struct TZvDateFilterTypeCaption {
  const char16_t* Caption;
  TZvDateFilterType Kind;
};

// The captions in the order the kinds are offered.
extern const TZvDateFromToFilterTypeCaption ZvDateFromToFilterTypeCaptions[15];
extern const TZvDateFilterTypeCaption ZvDateFilterTypeCaptions[4];

inline constexpr const char16_t* SZvDateNotGiven = u"Žádné zadané";

// ID prefixes of the categorization links.
inline constexpr const char16_t* SZvCatItemPrefix = u"CatItem";
inline constexpr const char16_t* SZvCatItemValuePrefix = u"CatItemValue";
inline constexpr const char16_t* SZvCatItemChangeDatePrefix = u"CatItemChangeDate";

// A user's search text as a LIKE pattern with the escape character "~":
// "*" and "?" are the wildcards, "%" and "_" match themselves, "~" goes. A
// text between apostrophes is read as an SQL literal: its value is
// converted and written back as a literal, so "'O''Brien*'" gives
// "'O''Brien%'".
UnicodeString ZvConvertWildChars(const UnicodeString& AText);

// The caption of the link's "DATEFILTERTYPE" with the range; the stored end
// (AFrom, ATo as database number texts) is exclusive: one second before it
// with times, one day without.
UnicodeString ZvGetDisplayTextFromDateFromToConditionLinkParams(TZvParameters* AParams, const UnicodeString& AFrom,
                                                                const UnicodeString& ATo, bool AWithTime);
// The caption of the link's "SINGLEDATEFILTERTYPE" with the date.
UnicodeString ZvGetDisplayTextFromDateConditionLinkParams(TZvParameters* AParams, const UnicodeString& ADate);

/*
 * Converts between user text, SQL literals and display text for dynamic-SQL conditions. The
 * wildcard conversion and the literal helpers share one convention, in which an apostrophe inside
 * a literal is written twice. The date functions look up a caption by its kind and append the
 * dates, read from database number texts. The functions keep no state between calls.
 */
#include "iDynamicSQL.h"

#include "DateUtils.h"
#include "iFormatSettings.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uParams.h"

// The order differs from the enumeration, so entries must be found by Kind and not by index: the
// entry at index 1 has kind 12.
const TZvDateFromToFilterTypeCaption ZvDateFromToFilterTypeCaptions[15] = {
    {u"Podle zadaných datumů", dftftSpecifiedDates},
    {u"Aktuální fiskální rok", dftftActualFiscalYear},
    {u"Minulý fiskální rok", dftftLastFiscalYear},
    {u"Aktuální kalendářní rok", dftftActualYear},
    {u"Minulý kalendářní rok", dftftLastYear},
    {u"Aktuální měsíc", dftftActualMonth},
    {u"Minulý měsíc", dftftLastMonth},
    {u"Aktuální týden", dftftActualWeek},
    {u"Minulý týden", dftftLastWeek},
    {u"Aktuální čtvrtletí", dftftActualQuarter},
    {u"Minulé čtvrtletí", dftftLastQuarter},
    {u"Pouze dnes", dftftToday},
    {u"Včera", dftftYesterday},
    {u"Za poslední rok", dftftInLastYear},
    {u"Vlastní nastavení", dftftOwnSetting},
};

const TZvDateFilterTypeCaption ZvDateFilterTypeCaptions[4] = {
    {u"Dle zadaného data", dftSpecifiedDates},
    {u"Dnes", dftToday},
    {u"Včera", dftYesterday},
    {u"Vlastní nastavení", dftOwnSetting},
};

namespace {

UnicodeString DynSqlReplaceAll(const UnicodeString& AText, StringView AFrom, StringView ATo) {
  return ZRLString::SearchReplace(AText, AFrom, ATo, static_cast<TZRLSROptions>(srAll | srCase));
}

// The order matters. "~" is doubled before the later steps add their own, and "%" and "_" are
// escaped before "*" and "?" turn into them. So "50%_a*" becomes "50~%~_a%", where only the last
// "%" is a wildcard.
UnicodeString DynSqlWildPattern(UnicodeString s) {
  s = DynSqlReplaceAll(s, u"'", u"''");
  s = DynSqlReplaceAll(s, u"~", u"~~");
  s = DynSqlReplaceAll(s, u"_", u"~_");
  s = DynSqlReplaceAll(s, u"%", u"~%");
  s = DynSqlReplaceAll(s, u"*", u"%");
  return DynSqlReplaceAll(s, u"?", u"_");
}

UnicodeString DynSqlDateText(TDateTime ADate, bool AWithTime) {
  const TFormatSettings fs = ZRLFormatSettings::New();
  UnicodeString format = fs.ShortDateFormat;
  if (AWithTime) format += u" " + fs.LongTimeFormat;
  return FormatDateTime(format, ADate, fs);
}

}  // namespace

UnicodeString ZvConvertWildChars(const UnicodeString& AText) {
  if (!ZvIsBlank(AText) && AText.front() == u'\'' && AText.back() == u'\'') {
    // The literal's value: each doubled apostrophe inside is one.
    const UnicodeString inner = AText.size() > 2 ? AText.substr(1, AText.size() - 2) : UnicodeString();
    // Inner pairs are made single first because the pattern step doubles apostrophes again;
    // otherwise two would grow to four.
    return u"'" + DynSqlWildPattern(DynSqlReplaceAll(inner, u"''", u"'")) + u"'";
  }
  return DynSqlWildPattern(AText);
}

UnicodeString ZvGetDisplayTextFromDateFromToConditionLinkParams(TZvParameters* AParams, const UnicodeString& AFrom,
                                                                const UnicodeString& ATo, bool AWithTime) {
  // Without parameters the kind is 0, the specified dates; a kind missing from the table leaves
  // the caption empty.
  const int32_t kind = AParams ? AParams->ParamAsInteger(u"DATEFILTERTYPE", 0) : 0;
  UnicodeString r;
  for (const auto& c : ZvDateFromToFilterTypeCaptions)
    if (c.Kind == kind) r = c.Caption;
  const double from = ZvIBStrToFloat(AFrom);
  const double to = ZvIBStrToFloat(ATo);
  // Turns the exclusive end into the last moment shown. From 45000 to 45001 without times gives
  // 45000, equal to the start, so one date is printed; with times the end is 23:59:59 of that day
  // and a range is printed.
  const double shownEnd = AWithTime ? to - 1.0 / SecsPerDay : to - 1.0;
  if (from == 0 && shownEnd == 0) return SZvDateNotGiven;
  if (from != shownEnd)
    return r + u" ( " + DynSqlDateText(from, AWithTime) + u" - " + DynSqlDateText(shownEnd, AWithTime) + u" )";
  return r + u" ( " + DynSqlDateText(from, AWithTime) + u" )";
}

UnicodeString ZvGetDisplayTextFromDateConditionLinkParams(TZvParameters* AParams, const UnicodeString& ADate) {
  const int32_t kind = AParams ? AParams->ParamAsInteger(u"SINGLEDATEFILTERTYPE", 0) : 0;
  UnicodeString r;
  for (const auto& c : ZvDateFilterTypeCaptions)
    if (c.Kind == kind) r = c.Caption;
  const double date = ZvIBStrToFloat(ADate);
  // Zero stands for no date, and the caption of the kind is then left out as well.
  if (date == 0) return SZvDateNotGiven;
  return r + u" ( " + DynSqlDateText(date, false) + u" )";
}

UnicodeString ZvDynTextLiteral(const UnicodeString& AText) {
  UnicodeString r = u"'";
  for (char16_t c : AText) {
    r += c;
    if (c == u'\'') r += c;
  }
  return r + u"'";
}

UnicodeString ZvDynLiteralText(const UnicodeString& AValue) {
  if (AValue.size() < 2 || AValue.front() != u'\'' || AValue.back() != u'\'') return AValue;
  UnicodeString r;
  const size_t last = AValue.size() - 1;
  for (size_t i = 1; i < last; ++i) {
    r += AValue[i];
    // Skips the second apostrophe of a pair, but never counts the closing one as part of a pair. A
    // lone inner apostrophe is kept.
    if (AValue[i] == u'\'' && i + 1 < last && AValue[i + 1] == u'\'') ++i;
  }
  return r;
}

bool ZvDynSqlIsStringLiteral(const UnicodeString& AText) {
  if (AText.size() < 2 || AText.front() != u'\'' || AText.back() != u'\'') return false;
  for (size_t i = 1; i + 1 < AText.size(); ++i) {
    if (AText[i] != u'\'') continue;
    // The second half of a pair must lie before the closing apostrophe: 'a''' is accepted, while
    // 'a'' is refused because its last pair would use up the end.
    if (i + 2 < AText.size() && AText[i + 1] == u'\'') {
      ++i;
      continue;
    }
    return false;
  }
  return true;
}

bool ZvDynSqlIsNumber(const UnicodeString& AText) {
  size_t i = 0;
  const size_t n = AText.size();
  if (i < n && (AText[i] == u'-' || AText[i] == u'+')) ++i;
  size_t digits = 0;
  while (i < n && AText[i] >= u'0' && AText[i] <= u'9') ++i, ++digits;
  if (i < n && AText[i] == u'.') {
    ++i;
    while (i < n && AText[i] >= u'0' && AText[i] <= u'9') ++i, ++digits;
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass while "." and a bare
  // sign fail.
  if (digits == 0) return false;
  if (i < n && (AText[i] == u'e' || AText[i] == u'E')) {
    ++i;
    if (i < n && (AText[i] == u'-' || AText[i] == u'+')) ++i;
    size_t e = 0;
    while (i < n && AText[i] >= u'0' && AText[i] <= u'9') ++i, ++e;
    if (e == 0) return false;
  }
  // Anything left over, even a trailing space, makes the text no number.
  return i == n;
}

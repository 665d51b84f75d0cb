/*
 * Turns a restriction chosen by the user into a fragment of SQL text and keeps the state behind
 * that choice. Connecting a link loads its definition; choosing a kind then copies that kind's SQL
 * and creates one value per distinct mark in it, so the kind has to be set before values are
 * stored. Values are held as SQL text, while further choices such as periods, null rows and
 * negation live in the value bag. GetFinalSQL joins both into the fragment. A change drops the
 * caches, informs listeners and climbs to the parent link, whose own value is built from the
 * fragments of its children.
 */
#include "uDynamicSQLConditionLink.h"

#include "iDynamicSQLInternals.h"
#include "iZRLScope.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "DateUtils.h"
#include "aClasses.h"
#include "iAppContext.h"
#include "iFormatSettings.h"
#include "iKvorSystem.h"
#include "iLocalization.h"
#include "iOID.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "iZelvo.h"
#include "uCoreFunc.h"
#include "uDBFunc.h"
#include "uDynamicSQLConditionFinalSQL.h"
#include "uDynamicSQLEventDispatcher.h"
#include "uError.h"
#include "uLogs.h"
#include "uMixFunc.h"
#include "uParams.h"
#include "uSimpleIOC.h"
#include "uSql.h"

namespace {

// A negative number means the real system is asked; 1 makes LinkIsIbis answer true and 0 or
// another positive number makes it answer false. ZvDynSqlSetIbisForTesting writes it, so a test
// should put -1 back when it ends.
int gLinkIbisForTesting = -1;

bool LinkIsIbis() { return gLinkIbisForTesting < 0 ? ZRLKvorSystem::IsKVORIbis() : gLinkIbisForTesting == 1; }

// Lines joined by CR LF, without a line break after the last one.
UnicodeString LinkLinesText(const TStrings* AList) {
  UnicodeString r;
  if (!AList) return r;
  for (int i = 0; i < AList->Count(); ++i) {
    if (i > 0) r += u"\r\n";
    r += AList->Get(i);
  }
  return r;
}

// The value of the line "name=value" whose name equals AName ignoring case.
bool LinkLineValue(const TStrings* AList, const UnicodeString& AName, UnicodeString& AValue) {
  if (!AList) return false;
  for (int i = 0; i < AList->Count(); ++i) {
    const UnicodeString line = AList->Get(i);
    // Only the first "=" splits the line, so "SQL=A.X=1" has the value "A.X=1". A line without "="
    // counts as a name with an empty value, which lets a bare "Hidden" satisfy ParamExist. The
    // first matching line wins, and SetUsedKind relies on that when it puts template lines on top.
    const size_t eq = line.find(u'=');
    const UnicodeString name = eq == UnicodeString::npos ? line : line.substr(0, eq);
    if (AnsiSameText(name, AName)) {
      AValue = eq == UnicodeString::npos ? UnicodeString() : line.substr(eq + 1);
      return true;
    }
  }
  // AValue is left untouched here, so a caller that reads it after a failed search sees what it
  // held before. GetParamValue and GetConditionSQL start from empty strings for this reason.
  return false;
}

// Accepts "1" and "true" in any case, with blanks around them. Other texts, the empty one
// included, count as false.
bool LinkTrueText(const UnicodeString& AText) {
  const UnicodeString t = AnsiUpperCase(Trim(AText));
  return t == u"TRUE" || t == u"1";
}

// Looks without creating, unlike BagBool: a missing bag or entry is simply false. The entry may be
// a Boolean or a text, because flags such as {WITHDOCUMENTSWITHOUTROWS} are written as the strings
// "1" and "0".
bool LinkBagTrue(TZvParameter* ABag, StringView AName) {
  TZvParameter* p = ABag ? ABag->ParamByName(AName) : nullptr;
  if (!p) return false;
  if (p->GetDataType() == dtBoolean) return p->GetAsBoolean();
  return LinkTrueText(p->GetAsString());
}

// The quoted empty text and ten quoted zeros pass as "no identifier"; CheckValuesEmpty knows the
// same two forms. The size test keeps a lone quote from serving as both the opening and the
// closing one and leaves at least one character for CFxOID::IsValid.
bool LinkIsOneIdentifier(const UnicodeString& AText) {
  if (AText == u"''" || AText == u"'0000000000'") return true;
  return AText.size() > 2 && AText.front() == u'\'' && AText.back() == u'\'' &&
         CFxOID::IsValid(AText.substr(1, AText.size() - 2));
}

// One quoted identifier, or several joined by "," as a list link's value.
bool LinkIsIdentifierValue(const UnicodeString& AText) {
  // Cuts at commas and checks the pieces one by one. A trailing comma or a doubled one leaves an
  // empty piece, which fails, and so does a blank after a comma. Empty text fails as well;
  // CheckOwnerValue lets that through before it gets here.
  size_t start = 0;
  for (;;) {
    const size_t comma = AText.find(u',', start);
    if (!LinkIsOneIdentifier(AText.substr(start, comma == UnicodeString::npos ? UnicodeString::npos : comma - start)))
      return false;
    if (comma == UnicodeString::npos) return true;
    start = comma + 1;
  }
}

// String literals joined by "," (a list link's value of a roll of free values).
bool LinkIsLiteralList(const UnicodeString& AText) {
  // Walks literal by literal, so a comma inside quotes does not split. For 'a''b','c' the quote at
  // 2 is followed by another at 3, so the search goes on from 4 and closes at 5; position 6 is the
  // comma and the next literal starts at 7. Its closing quote at 9 is the last character, which
  // ends the walk with true.
  size_t i = 0;
  for (;;) {
    if (i >= AText.size() || AText[i] != u'\'') return false;
    size_t end = i + 1;
    for (;;) {
      end = AText.find(u'\'', end);
      if (end == UnicodeString::npos) return false;
      if (end + 1 < AText.size() && AText[end + 1] == u'\'') {
        end += 2;
        continue;
      }
      break;
    }
    if (end + 1 == AText.size()) return true;
    if (AText[end + 1] != u',') return false;
    i = end + 2;
  }
}

TGUID LinkRollClass(TZvConditionLink* ALink) {
  if (!ALink->ParamExist(u"ClassID")) return TGUID{};
  return ZRLGuid::Unpack(ALink->GetParamValue(u"ClassID"));
}

IRef<IZvCompanyCache> LinkCompanyCache(const IRef<IZvObjectSpace>& AObjectSpace) {
  if (!AObjectSpace) return nullptr;
  IRef<IInterface> os(AObjectSpace);
  IRef<IZvCompanyCache> cc = ZvQueryInterface<IZvCompanyCache>(os);
  if (!cc) cc = Supports<IZvCompanyCache>(os);
  return cc;
}

TDateTime LinkYearBack(TDateTime ADate) {
  Word y, m, d;
  DecodeDate(ADate, y, m, d);
  // 29 February has no day a year before: the last day of that February.
  if (m == 2 && d == 29) d = 28;
  // EncodeDate yields midnight, so the time of day is added back. 29 February 2024 at 06:00
  // becomes 28 February 2023 at 06:00.
  return EncodeDate(static_cast<Word>(y - 1), m, d) + TimeOf(ADate);
}

// --- bag readers of the date choice: missing integers and Booleans are
// created with 0 and false.
int32_t BagInt(TZvParameters* AParams, const UnicodeString& AName) {
  // Reading a missing entry adds it to the bag. Working out a date can therefore enlarge the bag
  // that SaveToParam writes and, through it, change the text of GetIdentToHash.
  return AParams->GetOrCreateParam(dtInteger, AName)->GetAsInteger();
}
bool BagBool(TZvParameters* AParams, const UnicodeString& AName) {
  return AParams->GetOrCreateParam(dtBoolean, AName)->GetAsBoolean();
}

// Entry names are the prefix plus a suffix: "DATEFROM" reads DATEFROMDAYDEPEND, DATEFROMDAY,
// DATEFROMSKIPMONDAY and so on, and the single date uses the prefix "DATE". The order of kDays
// must stay that of the skip arguments of PrepareDate, Monday to Sunday and then holidays, since
// the flags are passed by position.
TDateTime BagOwnDate(TZvParameters* AParams, const UnicodeString& APrefix) {
  static const char16_t* const kDays[] = {u"MONDAY",   u"TUESDAY", u"WEDNESDAY", u"THURSDAY",
                                          u"FRIDAY",   u"SATURDAY", u"SUNDAY",   u"HOLIDAYS"};
  bool skip[8];
  for (int i = 0; i < 8; ++i) skip[i] = BagBool(AParams, APrefix + u"SKIP" + kDays[i]);
  return PrepareDate(BagBool(AParams, APrefix + u"DAYDEPEND"), BagBool(AParams, APrefix + u"MONTHDEPEND"),
                     BagBool(AParams, APrefix + u"YEARDEPEND"), BagInt(AParams, APrefix + u"DAY"),
                     BagInt(AParams, APrefix + u"MONTH"), BagInt(AParams, APrefix + u"YEAR"), skip[0], skip[1],
                     skip[2], skip[3], skip[4], skip[5], skip[6], skip[7]);
}

TDateTime BagOwnTime(TZvParameters* AParams, const UnicodeString& APrefix) {
  return PrepareTime(BagBool(AParams, APrefix + u"HOURDEPEND"), BagBool(AParams, APrefix + u"MINUTEDEPEND"),
                     BagBool(AParams, APrefix + u"SECONDDEPEND"), BagInt(AParams, APrefix + u"HOUR"),
                     BagInt(AParams, APrefix + u"MINUTE"), BagInt(AParams, APrefix + u"SECOND"));
}

// The own setting of one end ("FROM", "TO"); with times the time of day
// added (taken off a date before day 0).
TDateTime BagOwnDateTime(TZvParameters* AParams, const UnicodeString& AEnd, bool AWithTime) {
  TDateTime r = BagOwnDate(AParams, u"DATE" + AEnd);
  if (AWithTime) {
    const TDateTime time = BagOwnTime(AParams, u"TIME" + AEnd);
    // In a TDateTime the fraction counts away from zero on both sides of day 0. Day -1 at 06:00 is
    // therefore -1.25; adding the quarter would give -0.75, which is another day.
    r = r < 0 ? r - time : r + time;
  }
  return r;
}

// Reads the link's own stored value when the bag holds no date. Empty text gives day 0. Without
// times the fraction is cut, so 45000.75 becomes 45000.
TDateTime LinkFallbackDate(const UnicodeString& AValue, bool AWithTime) {
  if (AValue.empty()) return 0;
  const double v = ZvIBStrToFloat(AValue);
  return AWithTime ? v : std::trunc(v);
}

// 23:59:59 as a fraction of a day, the last whole second an inclusive end may name.
constexpr double kLastSecond = 86399.0 / 86400.0;

// Today with its year, month and the first day of its quarter.
struct LinkToday {
  // One reading of the clock feeds all the fields, so year, month and quarter agree even when
  // midnight passes during the calculation.
  TDateTime T = Date();
  Word Y = 0, M = 0, D = 0;
  TDateTime Quarter = 0;
  LinkToday() {
    DecodeDate(T, Y, M, D);
    // The integer division finds the quarter's first month: for August (8 - 1) / 3 is 2, times 3
    // plus 1 is 7, so the quarter starts on 1 July.
    Quarter = EncodeDate(Y, static_cast<Word>((M - 1) / 3 * 3 + 1), 1);
  }
};

// A bound of the current accounting period (its end with AEnd), or of the
// one before it; without it the current one's a year earlier; without any
// period, ANone.
TDateTime LinkFiscalBound(const IRef<IZvObjectSpace>& AObjectSpace, bool APrevious, bool AEnd, TDateTime ANone) {
  IRef<IZvAccountingPeriod> period = ZvGetActualPeriod(AObjectSpace);
  if (!period) return ANone;
  auto bound = [AEnd](const IRef<IZvAccountingPeriod>& P) { return AEnd ? P->GetDateTo() : P->GetDateFrom(); };
  if (!APrevious) return bound(period);
  IRef<IZvAccountingPeriod> previous = period->GetPreviousPeriod();
  // The first accounting period has none before it, so its own bound is moved a year back: a
  // period from 1 April 2024 gives 1 April 2023.
  return previous ? bound(previous) : LinkYearBack(bound(period));
}

}  // namespace

void ZvDynSqlSetIbisForTesting(int AValue) { gLinkIbisForTesting = AValue; }

// ---------------------------------------------------------------------------
// The user's SQL condition

TZvDynSqlUserSQLJudgement ZvDynSqlJudgeUserSQL(const UnicodeString& ALinkID, const UnicodeString& AWritten,
                                               const UnicodeString& AEvaluated, const IRef<IZvContext>& AContext) {
  // Gives back both the text to paste and, when the text is not accepted, the message in Refusal;
  // an empty Refusal means accepted. The message quotes AWritten, while the check runs on the
  // evaluated text. Pasted keeps the evaluated text when comment removal yields nothing usable, so
  // a text made only of comments is still judged rather than turned into an empty one.
  TZvDynSqlUserSQLJudgement r;
  r.Pasted = AEvaluated;
  // A comment is no part of the condition: removed before the check and the
  // paste, so neither reads past it.
  if (std::optional<UnicodeString> plain = ZvSqlWithoutComments(AEvaluated); plain && !ZRLString::IsBlank(*plain))
    r.Pasted = *plain;
  if (r.Pasted.empty()) return r;
  // Always pasted inside parentheses: it must stay one closed condition
  // whose queries only read what the user may read.
  if (const uint8_t check = ZvReadOnlyConditionCheck(r.Pasted, AContext); check != zsqlAllowed)
    r.Refusal = Format(check == zsqlNoTableRight ? SZvDynSqlUserSQLNoTableRight : SZvDynSqlBadUserSQL,
                       {ALinkID, QuotedStr(AWritten)});
  return r;
}

UnicodeString ZvDynSqlUserSQLRefusalAtSave(const IRef<IZvConditionLink>& ALink, const UnicodeString& AText) {
  // An empty answer means the text may be saved; a missing link or empty text gives that answer
  // too. The text goes through the same judgement that GetFinalSQL applies at use, with its report
  // blocks replaced by values instead of being evaluated. A block that cannot be replaced gives
  // its own message.
  if (!ALink || AText.empty()) return UnicodeString();
  const std::optional<UnicodeString> valued = ZvDynSqlQRBlocksAsValues(AText);
  if (!valued) return SZvDynSqlQRNoEnd;
  return ZvDynSqlJudgeUserSQL(ALink->GetID(), AText, *valued, ALink->GetContext()).Refusal;
}

// ---------------------------------------------------------------------------
// Free functions of the date periods

TDateTime IncDayWithSkip(TDateTime ADate, int32_t ADays, bool ASkipMonday, bool ASkipTuesday, bool ASkipWednesday,
                         bool ASkipThursday, bool ASkipFriday, bool ASkipSaturday, bool ASkipSunday,
                         bool ASkipHolidays) {
  // A shift by zero returns the date unchanged even when it falls on a skipped day.
  if (ADays == 0) return ADate;
  // DayOfTheWeek counts Monday as 1 and Sunday as 7, so slot 0 is a filler that keeps the indexes
  // direct.
  const bool skip[8] = {false,         ASkipMonday,   ASkipTuesday,  ASkipWednesday,
                        ASkipThursday, ASkipFriday, ASkipSaturday, ASkipSunday};
  bool all = true, any = ASkipHolidays;
  for (int i = 1; i <= 7; ++i) {
    all = all && skip[i];
    any = any || skip[i];
  }
  // With all seven weekdays skipped the loop below would never count a day off. The answer is then
  // the extreme of the chosen direction: day 0 going back, the last day of 9999 going forward.
  if (all) return ADays < 1 ? 0.0 : EncodeDate(9999, 12, 31);
  if (!any) return ADate + ADays;
  const int step = ADays > 0 ? 1 : -1;
  int32_t left = ADays > 0 ? ADays : -ADays;
  TDateTime d = ADate;
  // Walks day by day and counts only the days that are not skipped; the start day itself is not
  // counted. From a Friday with one day to add and the weekend skipped, Saturday and Sunday pass
  // without counting and Monday brings the counter to 0.
  while (left > 0) {
    d += step;
    if (skip[DayOfTheWeek(d)]) continue;
    if (ASkipHolidays && CFxDate::DateIsHoliday(d)) continue;
    --left;
  }
  return d;
}

TDateTime PrepareDate(bool ADayDepend, bool AMonthDepend, bool AYearDepend, int32_t ADay, int32_t AMonth,
                      int32_t AYear, bool ASkipMonday, bool ASkipTuesday, bool ASkipWednesday, bool ASkipThursday,
                      bool ASkipFriday, bool ASkipSaturday, bool ASkipSunday, bool ASkipHolidays) {
  // A part with its depend flag set is an offset from today, otherwise it is the literal year,
  // month or day. Offsets are applied first, year then month then day, and the literal parts
  // replace theirs afterwards. On 31 March 2024 with month offset -1, year offset 0 and literal
  // day 31, IncMonth gives 29 February, and the day 31 is then limited to 29.
  TDateTime d = Date();
  if (AYearDepend) d = IncMonth(d, AYear * 12);
  if (AMonthDepend) d = IncMonth(d, AMonth);
  if (ADayDepend) {
    // Skipped days count only when the whole date is relative. If the month or year is literal,
    // the date reached here is not the final one, so its weekday would say nothing about the
    // result, and the days are added plainly.
    if (AMonthDepend && AYearDepend && ADay != 0)
      d = IncDayWithSkip(d, ADay, ASkipMonday, ASkipTuesday, ASkipWednesday, ASkipThursday, ASkipFriday,
                         ASkipSaturday, ASkipSunday, ASkipHolidays);
    else
      d += ADay;
  }
  Word y, m, dd;
  DecodeDate(d, y, m, dd);
  int32_t year = AYearDepend ? y : AYear, month = AMonthDepend ? m : AMonth, day = ADayDepend ? dd : ADay;
  // Year and month are limited before the day because the day's upper limit depends on both. Zeros
  // from missing bag entries become 1, so EncodeDate always receives a date that exists.
  year = std::clamp(year, 1, 9999);
  month = std::clamp(month, 1, 12);
  day = std::clamp(day, 1, static_cast<int32_t>(DaysInAMonth(static_cast<Word>(year), static_cast<Word>(month))));
  return EncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day));
}

TDateTime PrepareTime(bool AHourDepend, bool AMinuteDepend, bool ASecondDepend, int32_t AHour, int32_t AMinute,
                      int32_t ASecond) {
  // Works in whole seconds so that a relative minute or second can carry into the hour. Rounding
  // is needed because the stored fraction may lie just below its second; if it rounds up to 86400,
  // the remainder below brings it back to 0.
  int64_t secs = static_cast<int64_t>(std::llround(TimeOf(Now()) * SecsPerDay));
  if (AHourDepend) secs += static_cast<int64_t>(AHour) * 3600;
  if (AMinuteDepend) secs += static_cast<int64_t>(AMinute) * 60;
  if (ASecondDepend) secs += ASecond;
  // Wraps round midnight in both directions without touching the date. 23:30 plus one hour is
  // 88200 seconds, which leaves 1800, or 00:30. 00:10 minus twenty minutes is -600, and the second
  // addition turns it into 85800, or 23:50.
  secs = ((secs % 86400) + 86400) % 86400;
  int32_t h = static_cast<int32_t>(secs / 3600), mi = static_cast<int32_t>(secs / 60 % 60),
          s = static_cast<int32_t>(secs % 60);
  if (!AHourDepend) h = AHour;
  if (!AMinuteDepend) mi = AMinute;
  if (!ASecondDepend) s = ASecond;
  h = std::clamp(h, 0, 23);
  mi = std::clamp(mi, 0, 59);
  s = std::clamp(s, 0, 59);
  return EncodeTime(static_cast<Word>(h), static_cast<Word>(mi), static_cast<Word>(s), 0);
}

IRef<IZvAccountingPeriod> ZvGetActualPeriod(const IRef<IZvObjectSpace>& AObjectSpace) {
  // No object space, no accounting support and a failure while reading all end as null; a failure
  // is also written to the error log. LinkFiscalBound then uses the calendar bound its caller
  // passed, so a date condition still gets a period.
  try {
    if (!AObjectSpace) return nullptr;
    IRef<IZvAccountingPeriods> periods =
        Supports<IZvAccountingPeriods>(AObjectSpace->CreateObject(ZvAccountingPeriodCLSID));
    return periods ? periods->GetActualPeriod() : nullptr;
  } catch (const std::exception& e) {
    ZvErrorLog().LogException(e);
    return nullptr;
  }
}

namespace {

// The bounds of a date-time link's period as day numbers.
TDateTime LinkDateFrom(const IRef<IZvObjectSpace>& AObjectSpace, TZvParameters* AParams, const UnicodeString& AValue,
                       bool AWithTime) {
  // A date given ad hoc beats the saved filter type. Otherwise DATEFILTERTYPE picks the rule, and
  // a missing type is read as 0. LinkDateTo follows the same scheme, so a new period type needs a
  // case in both functions.
  ZRL_ASSERT(AParams);
  TDateTime r = 0;
  if (TZvParameter* adhoc = AParams->ParamByName(u"ADHOC_DATEFROM")) {
    r = adhoc->GetAsDateTime();
  } else {
    const LinkToday today;
    const TDateTime t = today.T, quarter = today.Quarter;
    const Word y = today.Y, m = today.M;
    switch (BagInt(AParams, u"DATEFILTERTYPE")) {
      case dftftSpecifiedDates:
        if (TZvParameter* from = AParams->ParamByName(u"DATEFROM")) {
          r = from->GetAsDateTime();
          TZvParameter* time = AParams->ParamByName(u"TIMEFROM");
          // Only the day is taken from DATEFROM; the time of day comes from TIMEFROM when there is
          // one. Without it DATEFROM keeps whatever time it carries.
          if (AWithTime && time) r = DateOf(r) + TimeOf(time->GetAsDateTime());
        } else {
          r = LinkFallbackDate(AValue, AWithTime);
        }
        break;
      case dftftOwnSetting: r = BagOwnDateTime(AParams, u"FROM", AWithTime); break;
      case dftftActualYear: r = EncodeDate(y, 1, 1); break;
      case dftftLastYear: r = EncodeDate(static_cast<Word>(y - 1), 1, 1); break;
      case dftftActualMonth: r = EncodeDate(y, m, 1); break;
      case dftftLastMonth: r = IncMonth(EncodeDate(y, m, 1), -1); break;
      // Weeks start on Monday. On a Wednesday, day 3, this goes back two days to Monday, and the
      // next case goes back nine days to the Monday before.
      case dftftActualWeek: r = t - DayOfTheWeek(t) + 1; break;
      case dftftLastWeek: r = t - DayOfTheWeek(t) - 6; break;
      case dftftActualQuarter: r = quarter; break;
      case dftftLastQuarter: r = IncMonth(quarter, -3); break;
      case dftftYesterday: r = t - 1; break;
      case dftftToday: r = t; break;
      case dftftActualFiscalYear: r = LinkFiscalBound(AObjectSpace, false, false, EncodeDate(y, 1, 1)); break;
      case dftftLastFiscalYear:
        r = LinkFiscalBound(AObjectSpace, true, false, EncodeDate(static_cast<Word>(y - 1), 1, 1));
        break;
      // Together with an end of today this spans 365 days, both ends counted.
      case dftftInLastYear: r = t - 364; break;
      default: r = EncodeDate(y, 1, 1); break;
    }
  }
  // Ad hoc and bag dates may carry a time of day, so the fraction is dropped here once for all the
  // cases above.
  if (!AWithTime) r = DateOf(r);
  return r;
}

TDateTime LinkDateTo(const IRef<IZvObjectSpace>& AObjectSpace, TZvParameters* AParams, const UnicodeString& AValue,
                     bool AWithTime, bool AIncrease) {
  ZRL_ASSERT(AParams);
  // An inclusive end: the day itself when only dates are compared, its 23:59:59 when times are.
  // Any time already in the argument is dropped first.
  auto endOf = [AWithTime](TDateTime ADay) { return DateOf(ADay) + (AWithTime ? kLastSecond : 0.0); };
  TDateTime r = 0;
  if (TZvParameter* adhoc = AParams->ParamByName(u"ADHOC_DATETO")) {
    r = adhoc->GetAsDateTime();
  } else {
    const LinkToday today;
    const TDateTime t = today.T, quarter = today.Quarter;
    const Word y = today.Y, m = today.M;
    switch (BagInt(AParams, u"DATEFILTERTYPE")) {
      case dftftSpecifiedDates:
        if (TZvParameter* to = AParams->ParamByName(u"DATETO")) {
          TZvParameter* time = AParams->ParamByName(u"TIMETO");
          // With times switched on, TIMETO sets the exact end; without it the whole last day
          // belongs to the period.
          r = AWithTime && time ? DateOf(to->GetAsDateTime()) + TimeOf(time->GetAsDateTime()) : endOf(to->GetAsDateTime());
        } else {
          r = LinkFallbackDate(AValue, AWithTime);
        }
        break;
      case dftftOwnSetting: r = BagOwnDateTime(AParams, u"TO", AWithTime); break;
      case dftftActualYear: r = endOf(EncodeDate(y, 12, 31)); break;
      case dftftLastYear: r = endOf(EncodeDate(static_cast<Word>(y - 1), 12, 31)); break;
      // The day before the first of the next month, so month lengths and leap years need no table:
      // for February 2024 it is 1 March minus one day, 29 February.
      case dftftActualMonth: r = endOf(IncMonth(EncodeDate(y, m, 1), 1) - 1); break;
      case dftftLastMonth: r = endOf(EncodeDate(y, m, 1) - 1); break;
      case dftftActualWeek: r = endOf(t - DayOfTheWeek(t) + 7); break;
      case dftftLastWeek: r = endOf(t - DayOfTheWeek(t)); break;
      case dftftActualQuarter: r = endOf(IncMonth(quarter, 3) - 1); break;
      case dftftLastQuarter: r = endOf(quarter - 1); break;
      case dftftYesterday: r = endOf(t - 1); break;
      case dftftToday:
      case dftftInLastYear: r = endOf(t); break;
      case dftftActualFiscalYear: r = endOf(LinkFiscalBound(AObjectSpace, false, true, EncodeDate(y, 12, 31))); break;
      case dftftLastFiscalYear:
        r = endOf(LinkFiscalBound(AObjectSpace, true, true, EncodeDate(static_cast<Word>(y - 1), 12, 31)));
        break;
      default: r = endOf(EncodeDate(y, 1, 1)); break;
    }
  }
  // Turns the inclusive end into the first moment after it: the next second with times, the next
  // midnight without. An end of day 45000 becomes 45001 in both cases, from 23:59:59 plus one
  // second or from the day plus one.
  if (AIncrease) r = AWithTime ? r + 1.0 / SecsPerDay : DateOf(r) + 1;
  return r;
}

}  // namespace

// This and the next function give the bounds as text through ZvFloatToIBStr. FillFValuesWithDates
// calls LinkDateFrom and LinkDateTo directly instead, because it needs the numbers for
// DateBoundText.
UnicodeString ZvGetDateFromValueConditionLinkParams(const IRef<IZvObjectSpace>& AObjectSpace, TZvParameters* AParams,
                                                    const UnicodeString& AValue, bool AWithTime) {
  return ZvFloatToIBStr(LinkDateFrom(AObjectSpace, AParams, AValue, AWithTime));
}

UnicodeString ZvGetDateToValueFromConditionLinkParams(const IRef<IZvObjectSpace>& AObjectSpace,
                                                      TZvParameters* AParams, const UnicodeString& AValue,
                                                      bool AWithTime, bool AIncrease) {
  return ZvFloatToIBStr(LinkDateTo(AObjectSpace, AParams, AValue, AWithTime, AIncrease));
}

UnicodeString ZvGetDateValueConditionLinkParams(const IRef<IZvObjectSpace>& AObjectSpace, TZvParameters* AParams,
                                                const UnicodeString& AValue) {
  // The single-date counterpart of the two period functions: an ad hoc date first, then the type
  // from SINGLEDATEFILTERTYPE. The result is a whole day whichever branch supplied it.
  ZRL_ASSERT(AParams);
  TDateTime r = 0;
  if (TZvParameter* adhoc = AParams->ParamByName(u"ADHOC_DATE")) {
    r = adhoc->GetAsDateTime();
  } else {
    const TDateTime t = Date();
    switch (BagInt(AParams, u"SINGLEDATEFILTERTYPE")) {
      case dftSpecifiedDates: {
        TZvParameter* date = AParams->ParamByName(u"DATE");
        r = date ? date->GetAsDateTime() : LinkFallbackDate(AValue, false);
        break;
      }
      case dftOwnSetting: r = BagOwnDate(AParams, u"DATE"); break;
      case dftYesterday: r = t - 1; break;
      case dftToday: r = t; break;
      default: r = EncodeDate(YearOf(t), 1, 1); break;
    }
  }
  return ZvFloatToIBStr(DateOf(r));
}

// ---------------------------------------------------------------------------
// TZvConditionLink

IZvSimpleIOC* TZvConditionLink::Registry() {
  // Built on the first call and kept by the static reference, so the plain pointer returned stays
  // valid between calls. The registered function makes a new TZvFinalSQL when it runs, so users of
  // the processor do not share its state.
  static const IRef<IZvSimpleIOC> registry = [] {
    IRef<IZvSimpleIOC> r = ZvCreateSimpleIOC();
    r->RegisterType(u"FinalSQL", [] { return IRef<IInterface>(MakeObj<TZvFinalSQL>()); });
    return r;
  }();
  return registry.get();
}

TZvConditionLink::TZvConditionLink() = default;

TZvConditionLink::~TZvConditionLink() { Dispose(); }

IRef<IZvConditionLink> TZvConditionLink::New(const IRef<IZvDynamicSQLResolver>& ADynamicSQLResolver,
                                             TZvDynamicSQLConditionDesc* ADynamicSQLConditionDesc,
                                             const IRef<IZvSelectionManager>& ASelectionManager,
                                             const IRef<IZvObjectSpace>& AObjectSpace,
                                             const IRef<IZvDynamicSQLController>& ADynamicSQLController,
                                             const IRef<IZvApplicationContext>& AAppContext,
                                             const IRef<IZvDynamicSQL>& ADynamicSQL) {
  IRef<TZvConditionLink> link = MakeObj<TZvConditionLink>();
  link->Connect(ADynamicSQLResolver, ADynamicSQLConditionDesc, ASelectionManager, AObjectSpace, ADynamicSQLController,
                AAppContext, ADynamicSQL);
  return IRef<IZvConditionLink>(link);
}

void TZvConditionLink::Connect(const IRef<IZvDynamicSQLResolver>& ADynamicSQLResolver,
                               TZvDynamicSQLConditionDesc* ADynamicSQLConditionDesc,
                               const IRef<IZvSelectionManager>& ASelectionManager,
                               const IRef<IZvObjectSpace>& AObjectSpace,
                               const IRef<IZvDynamicSQLController>& ADynamicSQLController,
                               const IRef<IZvApplicationContext>& AAppContext, const IRef<IZvDynamicSQL>& ADynamicSQL) {
  // The description first: it builds the link's lists.
  SetDynamicSQLConditionDesc(ADynamicSQLConditionDesc);
  SetDynamicSQLResolver(ADynamicSQLResolver);
  SetSelectionManager(ASelectionManager);
  SetObjectSpace(AObjectSpace);
  SetDynamicSQLController(ADynamicSQLController);
  ConnectToAppContext(AAppContext);
  SetDynamicSQL(ADynamicSQL);
}

// Stores the pointer cast to the interface asked for, since with several bases each has its own
// address within the object, and counts a reference for the receiver.
#define OLVAR_LINK_ANSWER(I)                \
  if (iid == I::IID) {                      \
    *obj = static_cast<I*>(this);           \
    _AddRef();                              \
    return S_OK;                            \
  }

HRESULT TZvConditionLink::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_LINK_ANSWER(IZvConditionLink)
  OLVAR_LINK_ANSWER(IZvSQLPartsProvider)
  OLVAR_LINK_ANSWER(IZvDynamicSQConditionDescInjection)
  OLVAR_LINK_ANSWER(IZvDynamicSQLResolverInjection)
  OLVAR_LINK_ANSWER(IZvDynamicSQLKeeper)
  OLVAR_LINK_ANSWER(IZvDynamicSQLInjection)
  OLVAR_LINK_ANSWER(IZvAppContext2)
  OLVAR_LINK_ANSWER(IZvObjectSpaceInjection)
  OLVAR_LINK_ANSWER(IZvDynamicSQLControllerInjection)
  OLVAR_LINK_ANSWER(IZvSelectionManagerInjection)
  OLVAR_LINK_ANSWER(IZvDisposable)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}
#undef OLVAR_LINK_ANSWER

void TZvConditionLink::SetDynamicSQLConditionDesc(TZvDynamicSQLConditionDesc* ADesc) {
  // Resets the link to its definition: empty SQL, parameters and description from the descriptor,
  // no values, kind ckUnknown. It must run before the other setters and before SetUsedKind, as
  // they find the lists created here. FUsedKind is written directly, so no change is announced.
  ZRL_ASSERT(ADesc);
  fDescriptor = ADesc;
  fFS = ZRLFormatSettings::New();
  ClearDisplayTextCacheBuffer();
  // Shared by the three text lists, so editing a list from outside counts as a change of the link.
  // While FDeferredNotify is set the edits stay silent and the method that set it announces them
  // together.
  auto onChange = [this](TObject*) {
    if (!FDeferredNotify) Changed();
  };
  FSQL = std::make_unique<TStringList>();
  FSQL->OnChange = onChange;
  FParams = std::make_unique<TStringList>();
  LoadParamsFromDescriptor();
  // Attached after the list has been filled, so loading the definition is not reported as a
  // change.
  FParams->OnChange = onChange;
  FDescription = std::make_unique<TStringList>();
  LoadDescriptionFromDescriptor();
  FDescription->OnChange = onChange;
  FValues = std::make_unique<TZvParameters>();
  FInteractive = true;
  fTemplate.reset();
  FUsedKind = ckUnknown;
  fSecurityMask = -1;
  fRollCLSID = TGUID{};
  fOldSelectionsIDs = std::make_unique<TStringList>(dupError, true, false);
  fExpandSelectionsIDs = std::make_unique<TStringList>(dupError, false, false);
  fCanDoOnChange = true;
  fReadOnlyByProgram = false;
  fValuesBackup = std::make_unique<TZvParameters>();
}

void TZvConditionLink::Dispose() {
  // Safe to reach twice, as the destructor also calls it: the flag is raised before anything is
  // released. DoDispose runs last and finds the lists, values and references already gone.
  if (fDisposed) return;
  fDisposed = true;
  fSelectionManager = nullptr;
  fObjectSpace = nullptr;
  fController = nullptr;
  fAppContext = nullptr;
  fValuesBackup.reset();
  fOldSelectionsIDs.reset();
  fExpandSelectionsIDs.reset();
  FValues.reset();
  FValueList.reset();
  FValueBag.reset();
  FDescription.reset();
  FParams.reset();
  FSQL.reset();
  FParent = nullptr;
  FChildren = nullptr;
  DoDispose();
}


void TZvConditionLink::LoadParamsFromDescriptor() { FParams->Assign(*fDescriptor->Params()); }
void TZvConditionLink::LoadDescriptionFromDescriptor() { FDescription->Assign(*fDescriptor->Description()); }

// --- template and description

UnicodeString TZvConditionLink::GetTemplate() {
  // Remembered until a new description is set. A descriptor without a template is represented by
  // the packed null GUID, which is why HasTemplate tests for that text as well as for an empty
  // one.
  if (!fTemplate) fTemplate = fDescriptor->Template.empty() ? ZRLGuid::NullPacked() : fDescriptor->Template;
  return *fTemplate;
}

bool TZvConditionLink::HasTemplate() {
  const UnicodeString t = GetTemplate();
  return !t.empty() && t != ZRLGuid::NullPacked();
}

TZvTemplateDescriptor* TZvConditionLink::FindTemplate() {
  // Gives null for a link without a template, without an application context or registry, and for
  // an identifier the registry does not know. GetDataType, GetSpecialSubtype and GetCaption then
  // take the descriptor's own data. Identifiers are looked up in upper case.
  if (!HasTemplate() || !fAppContext) return nullptr;
  IRef<IZvConditionTemplateRegistry> registry = ZvQueryExtension<IZvConditionTemplateRegistry>(fAppContext);
  return registry ? registry->FindTemplate(AnsiUpperCase(GetTemplate())) : nullptr;
}

TZvDynamicConditionDataType TZvConditionLink::GetDataType() {
  if (TZvTemplateDescriptor* t = FindTemplate()) return static_cast<TZvDynamicConditionDataType>(t->DataType);
  return fDescriptor->DataType;
}

int32_t TZvConditionLink::GetSpecialSubtype() {
  if (TZvTemplateDescriptor* t = FindTemplate()) return t->SpecialSubType;
  return fDescriptor->SpecialSubtype;
}

UnicodeString TZvConditionLink::GetCaption() {
  // A handler replaces the caption completely; the template and the descriptor are not consulted
  // then.
  if (fOnGetCaption) {
    UnicodeString caption;
    fOnGetCaption(caption, this);
    return caption;
  }
  if (TZvTemplateDescriptor* t = FindTemplate()) return t->Caption;
  return fDescriptor->Caption;
}

UnicodeString TZvConditionLink::GetID() { return fDescriptor->ID; }
int32_t TZvConditionLink::GetDataset() { return fDescriptor->DataSet; }
// --- stored form

void TZvConditionLink::SaveToParam(TZvParameter* AParam) {
  ZRL_ASSERT(AParam);
  IRef<IZvProfiler> profiler;
  if (IRef<IZvProfilerProperty> p = Supports<IZvProfilerProperty>(fResolver)) profiler = p->GetProfiler();
  if (profiler) profiler->EnterProc(u"ConditionLink", u"SaveToParam", nullptr);
  // A reused parameter must not keep members of an earlier save. The names written below,
  // UsedKind, Values, ValueList and VALUEBAG, are the ones LoadFromParam looks for, so both
  // methods have to change together. The list and the bag are written only when they exist.
  AParam->ClearMembers();
  AParam->NewFromDataType(dtInteger, u"UsedKind")->SetAsInteger(static_cast<int32_t>(FUsedKind));
  TZvParameter* values = AParam->NewFromDataType(dtList, u"Values");
  values->Assign(FValues.get());
  // The name is set again after Assign so that loading finds the entry under it whatever name the
  // source carried.
  values->SetName(u"Values");
  if (FValueList) {
    // Lines may have been added through the pointer GetValueList hands out, so they are checked
    // before they are stored; a bad one raises EDynamicSQL.
    CheckValueList();
    AParam->NewFromDataType(dtString, u"ValueList")->SetAsString(FValueList->Text());
  }
  if (FValueBag) {
    TZvParameter* bag = AParam->NewFromDataType(dtList, u"VALUEBAG");
    bag->Assign(FValueBag.get());
    bag->SetName(u"VALUEBAG");
  }
  if (profiler) profiler->ExitProc(u"ConditionLink", u"SaveToParam", nullptr);
}

namespace {

// Definition parameters a stored restriction never sets: they decide what
// the link lets through for security and which IDs it reads.
bool LinkProtectedParam(const UnicodeString& AName) {
  static const char16_t* const kNames[] = {u"NoDynSQLSecurity", u"SecurityMask",       u"SecurityRelated",
                                           u"SecurityWithNull", u"ClassID",            u"ShowWithHidden",
                                           u"ReplacementLink",  u"ExpandFirmAncestor", u"FilterDocumentType",
                                           u"@ToAccount"};
  for (const char16_t* n : kNames)
    if (AnsiSameText(AName, n)) return true;
  return false;
}

}  // namespace

void TZvConditionLink::ApplySpecialParams(TZvParameter* ASpecial) {
  // An entry is named after a definition parameter and holds its complete new line: the entry
  // Hidden with the text "Hidden=1" replaces the line "Hidden=0". Entries replace existing lines
  // and never add one, so a name absent from FParams is passed over.
  for (int32_t i = 0; i < ASpecial->Count(); ++i) {
    TZvParameter* entry = ASpecial->GetParam(i);
    const UnicodeString text = entry->GetAsString();
    const size_t eq = text.find(u'=');
    const bool oneLine = text.find_first_of(u"\r\n") == UnicodeString::npos;
    const bool sameName = eq != UnicodeString::npos && AnsiSameText(text.substr(0, eq), entry->Name());
    int line = -1;
    for (int k = 0; k < FParams->Count() && line < 0; ++k) {
      const UnicodeString l = FParams->Get(k);
      const size_t e = l.find(u'=');
      if (AnsiSameText(e == UnicodeString::npos ? l : l.substr(0, e), entry->Name())) line = k;
    }
    if (line < 0) continue;
    // The text must be one line for the same name, otherwise it could bring in other parameters as
    // well. A rejected entry is logged and the remaining ones are still applied.
    if (!oneLine || !sameName || LinkProtectedParam(entry->Name())) {
      ZvErrorLog().LogException(EDynamicSQL(Format(SZvDynSqlBadValue, {GetID(), QuotedStr(text)})));
      continue;
    }
    FParams->Put(line, text);
  }
}

void TZvConditionLink::LoadFromParam(TZvParameter* AParam) {
  ZRL_ASSERT(AParam);
  // The number is checked before it is cast to the enumeration, and a missing entry is read as 0.
  // A number out of range raises an error before the link is touched.
  const int32_t kind = AParam->ParamAsInteger(u"UsedKind", 0);
  if (kind < ckUnknown || kind > ckSpecial)
    throw EDynamicSQL(Format(SZvDynSqlBadValue, {GetID(), IntToStr(kind)}));
  // Must come before the values: changing the kind clears FValues and creates the marks that the
  // stored values are matched to below.
  SetUsedKind(static_cast<TZvDynSQLConditionKind>(kind));
  RepairStoredIDs(AParam);
  // Set only after SetUsedKind, which clears the same flag when it leaves. From here the edits of
  // the load are held back and end in one Changed.
  FDeferredNotify = true;
  try {
    try {
      // Only the marks of the kind's SQL take stored values.
      if (TZvParameter* stored = AParam->ParamByName(u"Values"))
        for (int32_t i = 0; i < FValues->Count(); ++i)
          if (TZvParameter* v = stored->ParamByName(FValues->GetParam(i)->Name())) {
            CheckOwnerValue(v->GetAsString());
            FValues->GetParam(i)->SetAsString(v->GetAsString());
          }
      if (TZvParameter* list = AParam->ParamByName(u"ValueList")) {
        TStringList lines;
        lines.SetText(list->GetAsString());
        for (int i = 0; i < lines.Count(); ++i) CheckOwnerValue(lines.Get(i));
        if (!FValueList) FValueList = std::make_unique<TStringList>();
        FValueList->Assign(lines);
      }
    } catch (const EDynamicSQL& e) {
      // A stored value of the wrong form does not stop the load: it is logged, the link is taken
      // out of use and its bag and special parameters are not read. FValues is cleared separately
      // because SetUsedKind returns early for a link that is always used.
      ZvErrorLog().LogException(e);
      FDeferredNotify = false;
      if (FValueList) FValueList->Clear();
      SetUsedKind(ckUnknown);
      if (FValues) FValues->ClearMembers();
      Changed();
      return;
    }
    if (TZvParameter* stored = AParam->ParamByName(u"VALUEBAG")) {
      TZvParameter* bag = GetValueBag();
      bag->Assign(stored);
      bag->SetName(u"VALUEBAG");
      if (GetDataType() == ctDateTime) {
        // A date bag may hold DATEFILTERTYPE twice. When the first is 0 and a second follows, the
        // first is dropped, so 0 and then 5 leaves 5. A first entry other than 0 ends the search
        // and stays. Remove only detaches the entry, hence the delete, and the loop ends because
        // the indexes have moved.
        TZvParameter* firstZero = nullptr;
        for (int32_t i = 0; i < bag->Count(); ++i) {
          TZvParameter* p = bag->GetParam(i);
          if (!AnsiSameText(p->Name(), u"DATEFILTERTYPE")) continue;
          if (firstZero) {
            bag->Remove(firstZero);
            delete firstZero;
            break;
          }
          if (p->GetAsInteger() != 0) break;
          firstZero = p;
        }
        TZvParameter* from = bag->ParamByName(u"DATEFROM");
        TZvParameter* to = bag->ParamByName(u"DATETO");
        // Two dates of day 0 mean that no period was stored; it becomes 1 January of this year up
        // to today.
        if (from && to && from->GetAsFloat() == 0 && to->GetAsFloat() == 0) {
          from->SetAsDateTime(EncodeDate(YearOf(Date()), 1, 1));
          to->SetAsDateTime(Date());
        }
      }
    }
    if (TZvParameter* special = AParam->ParamByName(u"SpecialParams")) ApplySpecialParams(special);
  } catch (...) {
    // Without this an error would leave the link silent about later edits of its lists.
    FDeferredNotify = false;
    throw;
  }
  FDeferredNotify = false;
  Changed();
}

void TZvConditionLink::Assign(const IRef<IZvConditionLink>& ALink) {
  TObject* other = dynamic_cast<TObject*>(ALink.get());
  ZRL_ASSERT(other && typeid(*other) == typeid(*this));
  // The kind goes first, as it creates the values filled below. The bag, the values and the list
  // follow, and the values are checked as if newly set.
  SetUsedKind(ALink->GetUsedKind());
  TZvParameter* bag = GetValueBag();
  bag->Assign(ALink->GetValueBag());
  bag->SetName(u"VALUEBAG");
  for (int32_t i = 0; i < GetValueCount() && i < ALink->GetValueCount(); ++i)
    StoreValue(i, ALink->GetValuesParams()->GetParam(i)->GetAsString(), true);
  // GetValueList asserts that the kind may have a list, so it is asked only for ckList.
  if (FUsedKind == ckList) GetValueList()->Assign(*ALink->GetValueList());
  // Copied last, so the changes made above are not reported to the handler of the source link.
  FOnChanged = ALink->GetOnChanged();
}

UnicodeString TZvConditionLink::GetIdentToHash() {
  // The stored form holds kind, values and bag but not the SQL text, so that is appended. Saving
  // checks the value list, so this can raise EDynamicSQL.
  TZvParameters stored;
  SaveToParam(&stored);
  return stored.GetText() + LinkLinesText(FSQL.get());
}

UnicodeString TZvConditionLink::GetFullCaption() {
  UnicodeString prefix;
  // Climbs from the nearest parent and puts each caption in front, so the outermost comes first:
  // "Document - Rows - Store".
  for (IRef<IZvConditionLink> p = FParent; p; p = p->GetParent()) prefix = p->GetCaption() + u" - " + prefix;
  return prefix + GetCaption();
}

// --- definition parameters

bool TZvConditionLink::ParamExist(const UnicodeString& AName) {
  UnicodeString v;
  return LinkLineValue(FParams.get(), AName, v);
}

UnicodeString TZvConditionLink::GetParamValue(const UnicodeString& AName) {
  UnicodeString v;
  LinkLineValue(FParams.get(), AName, v);
  return v;
}

bool TZvConditionLink::GetBooleanParamValue(const UnicodeString& AParamName) {
  UnicodeString v;
  return LinkLineValue(FParams.get(), AParamName, v) && LinkTrueText(v);
}

void TZvConditionLink::SetParams(TStrings* AValue) { FParams->Assign(*AValue); }
TStrings* TZvConditionLink::GetParams() { return FParams.get(); }
void TZvConditionLink::SetDescription(TStrings* AValue) { FDescription->Assign(*AValue); }
TStrings* TZvConditionLink::GetDescription() { return FDescription.get(); }
void TZvConditionLink::SetSQL(TStrings* AValue) { FSQL->Assign(*AValue); }
TStrings* TZvConditionLink::GetSQL() { return FSQL.get(); }

void TZvConditionLink::SetNoDynSQLSecurity(bool AValue) {
  // The remembered answer is dropped before the line changes, because the edit of FParams can
  // notify listeners at once. An existing line is replaced in place, which keeps the name from
  // appearing twice.
  fIsSecurityLink = Unspecified;
  const UnicodeString line = UnicodeString(u"NoDynSQLSecurity=") + (AValue ? u"1" : u"0");
  for (int i = 0; i < FParams->Count(); ++i) {
    const UnicodeString l = FParams->Get(i);
    const size_t eq = l.find(u'=');
    if (AnsiSameText(eq == UnicodeString::npos ? l : l.substr(0, eq), u"NoDynSQLSecurity")) {
      FParams->Put(i, line);
      return;
    }
  }
  FParams->Add(line);
}

Char TZvConditionLink::GetFulltextEscapeChar() {
  // Only the first character of the parameter counts. Without one the escape character is code 0,
  // while the phrase character below defaults to the double quote.
  const UnicodeString v = GetParamValue(u"FulltextEscapeChar");
  return v.empty() ? Char(0) : v[0];
}

Char TZvConditionLink::GetFulltextPhraseChar() {
  const UnicodeString v = GetParamValue(u"FulltextPhraseChar");
  return v.empty() ? Char(u'"') : v[0];
}

UnicodeString TZvConditionLink::GetAssignedFrom() {
  // A missing parameter is fine and gives an empty text; one that is present but blank is an error
  // in the definition and raises. GetSecurityRelated keeps the same rule.
  if (!ParamExist(u"AssignedFrom")) return UnicodeString();
  const UnicodeString v = Trim(GetParamValue(u"AssignedFrom"));
  if (v.empty()) throw ZvError(ZvErrDynSqlParamFormat, SZvDynSqlParamFormat, esSerious, {u"AssignedFrom", GetID()});
  return v;
}

UnicodeString TZvConditionLink::GetSecurityRelated() {
  if (!ParamExist(u"SecurityRelated")) return UnicodeString();
  const UnicodeString v = Trim(GetParamValue(u"SecurityRelated"));
  if (v.empty())
    throw ZvError(ZvErrDynSqlParamFormat, SZvDynSqlParamFormat, esSerious, {u"SecurityRelated", GetID()});
  return v;
}

bool TZvConditionLink::GetUsableForLocalization() {
  // A blank parameter means usable everywhere. Otherwise the current code is searched for within
  // the upper-cased value, so "cz;sk" matches the code CZ.
  const UnicodeString v = GetParamValue(u"ForLocalization");
  return ZvIsBlank(v) || AnsiUpperCase(v).find(CFxLocalization::Code()) != UnicodeString::npos;
}

bool TZvConditionLink::GetHidden() {
  bool hidden = GetBooleanParamValue(u"Hidden");
  if (!hidden) hidden = GetBooleanParamValue(LinkIsIbis() ? u"HiddenForKVORIbis" : u"HiddenForNotKVORIbis");
  // A link that is always used but takes its value from no other link stays visible despite the
  // hiding parameters. With AssignedFrom filled in it may be hidden.
  if (hidden && GetBooleanParamValue(u"AlwaysUsed") && ZvIsBlank(GetParamValue(u"AssignedFrom"))) hidden = false;
  return hidden;
}

bool TZvConditionLink::GetAlwaysUsed() {
  // One child that is always used makes its parent so too. The answer is remembered, and DoChanged
  // forgets it because a change can alter it.
  if (!fAlwaysUsed) {
    bool r = GetBooleanParamValue(u"AlwaysUsed");
    if (!r && GetHasChildren())
      for (const IRef<IZvConditionLink>& c : FChildren->ToArray())
        if (c->GetAlwaysUsed()) {
          r = true;
          break;
        }
    fAlwaysUsed = r;
  }
  // Asking can act: an always-used link that has no kind yet is handed to the controller for its
  // default data.
  if (*fAlwaysUsed && FUsedKind == ckUnknown && fController) fController->SetDefaultLinkData(Self());
  return *fAlwaysUsed;
}

// Use by security alone does not count here, so callers that need the SQL in either case ask
// GetUsedForSecurity as well. A chosen link whose localization does not match counts as unused.
bool TZvConditionLink::GetUsed() { return FUsedKind != ckUnknown && !fUsedForSecurity && GetUsableForLocalization(); }

bool TZvConditionLink::GetIsMultiSetup() {
  // By default everything but a string takes multiple settings. MultiSetupOnly is read last and so
  // overrides SingleSetupOnly. For dates the answer decides between a period and a single day in
  // FillFValuesWithDates.
  bool r = GetDataType() != ctString;
  if (ParamExist(u"SingleSetupOnly")) r = !GetBooleanParamValue(u"SingleSetupOnly");
  if (ParamExist(u"MultiSetupOnly")) r = GetBooleanParamValue(u"MultiSetupOnly");
  return r;
}

bool TZvConditionLink::GetAnyUsedChildren() {
  if (!GetHasChildren()) return false;
  for (const IRef<IZvConditionLink>& c : FChildren->ToArray())
    if (c->GetUsed() || c->GetAlwaysUsed()) return true;
  return false;
}

// --- value bag

TZvParameter* TZvConditionLink::GetValueBag() {
  // Created on first need, so callers get a bag that exists and that the link goes on owning.
  // SaveToParam and Clear look at the field itself and so do not create one.
  if (!FValueBag) FValueBag = std::make_unique<TZvParameters>(u"VALUEBAG");
  return FValueBag.get();
}

void TZvConditionLink::SetValueBag(TZvParameter* Value) {
  GetValueBag()->Assign(Value);
  FValueBag->SetName(u"VALUEBAG");
  if (FValueBag->Count() > 0 && fController) fController->ValueBagChanged(Self());
}

bool TZvConditionLink::GetWithNull() { return LinkBagTrue(GetValueBag(), u"{WITHNULL}"); }
bool TZvConditionLink::GetWithDocumentsWithoutRows() {
  return LinkBagTrue(GetValueBag(), u"{WITHDOCUMENTSWITHOUTROWS}");
}
// The user's negation is not honoured while the link must be used for security, since the reverse
// condition would let through just the rows it is meant to hold back.
bool TZvConditionLink::GetIsNegation() { return LinkBagTrue(GetValueBag(), u"{ISNEGATION}") && !MustUsedForSecurity(); }
bool TZvConditionLink::GetExcludeIfEmpty() {
  return GetValueBag()->GetOrCreateParam(dtBoolean, u"{EXCLUDEIFEMPTY}")->GetAsBoolean();
}
bool TZvConditionLink::HasDatesWithTime() { return GetValueBag()->ParamAsString(u"{DATESWITHTIME}", u"0") == u"1"; }
// Needs both the definition, which permits times, and the user's choice in the bag. Otherwise the
// dates are treated as whole days.
bool TZvConditionLink::IsTimeLink() { return GetBooleanParamValue(u"IncludeTime") && HasDatesWithTime(); }

void TZvConditionLink::ClearDisplayTextCacheBuffer() {
  fDisplayTextCacheBuffer.clear();
  fDisplayTextCacheActive = false;
}

IRef<IZvContext> TZvConditionLink::GetContext() {
  // Object spaces hand their company cache out by identifier.
  if (IRef<IZvCompanyCache> cc = LinkCompanyCache(fObjectSpace)) return cc->CreateContext();
  return ZvGetContext(IRef<IInterface>(fObjectSpace));
}

// --- kinds

bool TZvConditionLink::IsKindAllowed(TZvDynSQLConditionKind AKind, int32_t AValueCount) {
  // AValueCount is the number of distinct marks in the kind's SQL: a range needs two, a single
  // value, list or link one, an unused link none. ckSpecial sets no limit.
  switch (AKind) {
    case ckUnknown: return AValueCount == 0;
    case ckSingle:
    case ckList:
    case ckLink: return AValueCount == 1;
    case ckRange: return AValueCount == 2;
    case ckSpecial: return true;
    default: return false;
  }
}

void TZvConditionLink::SetInteractive(bool Value) {
  if (FInteractive == Value) return;
  FInteractive = Value;
  Changed();
}

void TZvConditionLink::SetUsedKind(TZvDynSQLConditionKind AValue) {
  ZRL_ASSERT(AValue != ckNull);
  // Choosing the same kind again keeps the values; a real change below discards them.
  if (AValue == FUsedKind) return;
  ClearDisplayTextCacheBuffer();
  // An always-used link cannot be switched off, so the request is ignored without an error.
  if (AValue == ckUnknown && GetAlwaysUsed()) return;
  if (!fDescriptor->GetKindParams(AValue) && !HasTemplate() && AValue != ckUnknown)
    throw ZvError(ZvErrDynSqlKindNotSupported, SZvDynSqlKindNotSupported, esSerious, {GetID(), GetCaption()});
  // Clearing and refilling the lists would report several changes. They are held back, the flag is
  // dropped on leaving even after an exception, and one Changed follows at the end.
  FDeferredNotify = true;
  {
    TZvScopeExit atEnd([&] { FDeferredNotify = false; });
    FValues->ClearMembers();
    // Parameters start again from the definition, so lines changed by SetNoDynSQLSecurity or
    // ApplySpecialParams last until the next change of kind. Template lines are inserted at the
    // top from the last to the first, which keeps their order. As the first match wins, a
    // template's "Hidden=1" beats the descriptor's "Hidden=0".
    FParams->Assign(*fDescriptor->Params());
    if (TZvTemplateDescriptor* t = FindTemplate())
      for (int i = t->Params()->Count() - 1; i >= 0; --i) FParams->Insert(0, t->Params()->Get(i));
    if (AValue == ckUnknown) {
      FSQL->Clear();
      FDescription->Clear();
    } else {
      FSQL->SetText(GetConditionSqlFromDescriptor(AValue));
    }
    FUsedKind = AValue;
    // Has to follow the new FSQL, whose marks become the values. A definition whose mark count
    // does not fit the kind then fails the assertion; the user's SQL condition is exempt from that
    // test.
    AddValueParamsFromSQL();
    if (GetDataType() != ctDynUserSQL && !IsKindAllowed(AValue, GetValueCount()))
      ZRLAssertFailed(Format(SZvDynSqlConditionError, {LinkLinesText(FSQL.get())}) + u": " + GetCaption(), __FILE__,
                      __LINE__);
    if (AValue == ckUnknown || AValue == ckSingle) FValueList.reset();
  }
  Changed();
}

void TZvConditionLink::AddValueParamsFromSQL() {
  // Each distinct mark gives one value named by the mark with its braces, in order of first
  // appearance: "A.X >= {:LOW} AND A.X < {:HIGH}" gives {:LOW} at index 0 and {:HIGH} at index 1.
  // For subtype 3 the assembled condition is read, because the raw lines need not contain the
  // {:ANDWHERE} it adds. An unclosed mark ends the search.
  const UnicodeString sql = GetDataType() == ctSpecial && GetSpecialSubtype() == 3 ? GetConditionSQL()
                                                                                     : LinkLinesText(FSQL.get());
  for (size_t p = sql.find(u"{:"); p != UnicodeString::npos; p = sql.find(u"{:", p + 2)) {
    const size_t e = sql.find(u'}', p + 2);
    if (e == UnicodeString::npos) break;
    const UnicodeString mark = sql.substr(p, e - p + 1);
    if (!FValues->ParamByName(mark)) FValues->NewFromDataType(dtString, mark);
  }
}

// --- values

void TZvConditionLink::CheckOwnerValue(const UnicodeString& AValue) {
  // Values are pieces of SQL text, so the form is checked per data type: a string must come as a
  // quoted literal, a date as a plain day number such as 45000. The empty value passes, as it
  // means not filled in yet; CheckValues deals with it later.
  if (AValue.empty()) return;
  bool ok = true;
  switch (GetDataType()) {
    case ctString:
    case ctBoolean: ok = ZvDynSqlIsStringLiteral(AValue); break;
    case ctInteger:
    case ctExtended:
    case ctDateTime: ok = ZvDynSqlIsNumber(AValue); break;
    case ctSpecial:
      switch (GetSpecialSubtype()) {
        case 0:
          // A roll of free values holds string literals, not identifiers.
          ok = LinkRollClass(this) == ZvNonOIDValuesRoll ? LinkIsLiteralList(AValue) : LinkIsIdentifierValue(AValue);
          break;
        case 4: case 8: case 13: case 18: case 21: case 25: ok = LinkIsIdentifierValue(AValue); break;
        default: break;
      }
      break;
    default: break;
  }
  if (!ok) throw EDynamicSQL(Format(SZvDynSqlBadValue, {GetID(), AValue}));
}

UnicodeString TZvConditionLink::GetValues(int32_t Index) {
  ZRL_ASSERT_MSG(Index >= 0 && Index < GetValueCount(),
                 Format(u"Link %s value query out of range. Index: %d", {GetID(), Index}));
  // The second value exists for a range, a link or a special kind, and those after it for a
  // special kind alone.
  if ((Index == 1 && FUsedKind != ckRange && FUsedKind != ckLink && FUsedKind != ckSpecial) ||
      (Index >= 2 && FUsedKind != ckSpecial))
    throw ZvError(ZvErrDynSqlCannotUse, SZvDynSqlCannotUse, esSerious);
  return FValues->GetParam(Index)->GetAsString();
}

void TZvConditionLink::StoreValue(int32_t Index, const UnicodeString& AValue, bool ACheck) {
  // The common path of SetValues, Assign and RebuildValueFromChildren. ACheck is false for the
  // text built from children, which is a condition rather than a single literal and would fail the
  // check of its form.
  ZRL_ASSERT_MSG(Index >= 0 && Index < GetValueCount(), u"Link Value set out of range");
  if ((Index == 1 && FUsedKind != ckRange && FUsedKind != ckSpecial) || (Index >= 2 && FUsedKind != ckSpecial))
    throw ZvError(ZvErrDynSqlCannotUse, SZvDynSqlCannotUse, esSerious);
  if (ACheck) CheckOwnerValue(AValue);
  TZvParameter* p = FValues->GetParam(Index);
  const bool changed = p->GetAsString() != AValue;
  if (changed) p->SetAsString(AValue);
  // An unchanged value is still reported when the link has a parent and supports negation or null
  // rows: those flags sit in the bag and can change the fragment although the value is the same,
  // and the parent has to rebuild its own.
  if (changed || (FParent && (SupportNegation() || !SupportWithNull().empty()))) DoOnDataChanged();
}

void TZvConditionLink::SetValues(int32_t Index, const UnicodeString& AValue) { StoreValue(Index, AValue, true); }

UnicodeString TZvConditionLink::GetValue() {
  if (!GetUsed() && !GetUsedForSecurity()) throw ZvError(ZvErrDynSqlCannotUse, SZvDynSqlCannotUse, esSerious);
  return GetValues(0);
}

UnicodeString TZvConditionLink::GetValueHigh() {
  if (FUsedKind != ckRange && FUsedKind != ckSpecial)
    throw ZvError(ZvErrDynSqlCannotUse, UnicodeString(SZvDynSqlCannotUse) + u": " + GetCaption(), esSerious);
  return GetValues(1);
}

void TZvConditionLink::SetValueHigh(const UnicodeString& AValue) {
  if (FUsedKind != ckRange && FUsedKind != ckSpecial)
    throw ZvError(ZvErrDynSqlCannotUse, SZvDynSqlCannotUse, esSerious);
  SetValues(1, AValue);
}

UnicodeString TZvConditionLink::GetValueByName(const UnicodeString& AName) {
  const int32_t i = FValues->IndexOfName(AName);
  ZRL_ASSERT_MSG(i >= 0, u"Link Value query out of range");
  if ((i == 1 && FUsedKind != ckRange && FUsedKind != ckSpecial) || (i >= 2 && FUsedKind != ckSpecial))
    throw ZvError(ZvErrDynSqlCannotUse, SZvDynSqlCannotUse, esSerious);
  return FValues->GetParam(i)->GetAsString();
}

void TZvConditionLink::SetValueByName(const UnicodeString& AName, const UnicodeString& AValue) {
  const int32_t i = FValues->IndexOfName(AName);
  ZRL_ASSERT_MSG(i >= 0, u"Link Value query out of range");
  if ((i == 1 && FUsedKind != ckRange && FUsedKind != ckSpecial) || (i >= 2 && FUsedKind != ckSpecial))
    throw ZvError(ZvErrDynSqlCannotUse, SZvDynSqlCannotUse, esSerious);
  CheckOwnerValue(AValue);
  FValues->GetParam(i)->SetAsString(AValue);
}

TStrings* TZvConditionLink::GetValueList() {
  ZRL_ASSERT_MSG(FUsedKind == ckList || FUsedKind == ckSpecial, GetCaption() + u":" + LinkLinesText(FSQL.get()));
  if (!FValueList) FValueList = std::make_unique<TStringList>();
  return FValueList.get();
}

void TZvConditionLink::SetValueList(TStrings* Value) {
  ZRL_ASSERT(Value);
  // The whole list is checked before a line is taken over, so a bad line leaves the old list in
  // place.
  for (int i = 0; i < Value->Count(); ++i) CheckOwnerValue(Value->Get(i));
  GetValueList()->Assign(*Value);
}

void TZvConditionLink::CheckValueList() {
  // GetValueList hands out the list itself: lines added through it are
  // checked where the list reaches SQL or the stored form.
  for (int i = 0; FValueList && i < FValueList->Count(); ++i) CheckOwnerValue(FValueList->Get(i));
}

bool TZvConditionLink::CheckValues() {
  // Tells GetFinalSQL whether the condition can be built. Empty means no SQL text at all; the
  // literal '' counts as a value here. Subtype 3 passes without values, since its condition also
  // works when no child restricts the rows.
  FLastError.clear();
  if (GetDataType() == ctSpecial && GetSpecialSubtype() == 3) return true;
  for (int32_t i = 0; i < GetValueCount(); ++i)
    if (GetValues(i).empty()) {
      FLastError = SZvDynSqlValuesMissing;
      return false;
    }
  return true;
}

bool TZvConditionLink::CheckValuesEmpty() {
  // Here empty means that the user's value says nothing: '' for a string, and also ten zeros for
  // subtypes 0 and 8. All values must be like that, and other types count as filled.
  // RebuildValueFromChildren uses this to leave out children with {EXCLUDEIFEMPTY} set.
  if (GetValueCount() == 0) return false;
  const TZvDynamicConditionDataType type = GetDataType();
  const int32_t subtype = type == ctSpecial ? GetSpecialSubtype() : -1;
  for (int32_t i = 0; i < GetValueCount(); ++i) {
    const UnicodeString v = FValues->GetParam(i)->GetAsString();
    bool empty = false;
    if (type == ctString) empty = v == u"''";
    else if (subtype == 0 || subtype == 8) empty = v == u"'0000000000'" || v == u"''";
    if (!empty) return false;
  }
  return true;
}

void TZvConditionLink::Clear() {
  if (GetAlwaysUsed()) {
    SetDefaultValues();
  } else {
    SetUsedKind(ckUnknown);
    if (FValues) FValues->ClearMembers();
  }
  if (FValueList) FValueList->Clear();
  if (FValueBag) FValueBag->ClearMembers();
  Changed();
}


// --- notifications

void TZvConditionLink::Changed() {
  // Listeners may change the link while they are being told, which would call this again without
  // end. Such nested calls return at once, and the guard is lifted on leaving even if a listener
  // raises.
  if (!fCanDoOnChange) return;
  fCanDoOnChange = false;
  TZvScopeExit atEnd([&] { fCanDoOnChange = true; });
  DoChanged();
}

void TZvConditionLink::DoChanged() {
  // The remembered answers are dropped before anybody is told, so listeners read fresh ones. The
  // link's own handler comes first, then the dispatcher, then the parent. FDeferredNotify holds
  // back the handler alone.
  fAlwaysUsed.reset();
  ClearDisplayTextCacheBuffer();
  if (FOnChanged && !FDeferredNotify) FOnChanged(this);
  if (fDynamicSQL)
    if (TZvEventDispatcher* d = fDynamicSQL->GetEventDispatcher()) {
      TMessage m;
      m.Msg = ZvMsgDynSqlLinkChanged;
      // The pointer is cast to the interface first, because the address of the object itself may
      // differ from that of this base. No reference is added for the message, so a listener that
      // keeps the link must take its own.
      m.LParam = reinterpret_cast<LPARAM>(static_cast<IZvConditionLink*>(this));
      d->DispatchEvent(m);
    }
  // The local reference keeps the parent alive while it is told. It works under this link's
  // CanCallLinkChange for the length of the call and gets its own setting back even after an
  // exception.
  if (IRef<IZvConditionLink> parent = FParent) {
    const bool own = parent->GetCanCallLinkChange();
    parent->SetCanCallLinkChange(fCanCallLinkChange);
    TZvScopeExit atEnd([&] { parent->SetCanCallLinkChange(own); });
    parent->ChildNotify(Self(), cnChange);
  }
}

void TZvConditionLink::DoOnDataChanged() {
  // The lighter notice, for a new value in a link whose use has not changed: the parent only
  // rebuilds its text and does not decide anew whether it is used.
  ClearDisplayTextCacheBuffer();
  if (fDynamicSQL)
    if (TZvEventDispatcher* d = fDynamicSQL->GetEventDispatcher()) {
      TMessage m;
      m.Msg = ZvMsgDynSqlLinkDataChanged;
      m.LParam = reinterpret_cast<LPARAM>(static_cast<IZvConditionLink*>(this));
      d->DispatchEvent(m);
    }
  if (IRef<IZvConditionLink> parent = FParent) parent->ChildNotify(Self(), cnDataChange);
}

// --- children

void TZvConditionLink::SetParent(const IRef<IZvConditionLink>& AValue) {
  // The same parent again must not list the child twice. Otherwise the old parent lets go before
  // the new one is stored and told.
  if (AValue == FParent) return;
  if (IRef<IZvConditionLink> old = FParent) old->ChildNotify(Self(), cnRemove);
  FParent = AValue;
  if (FParent) FParent->ChildNotify(Self(), cnInsert);
}

void TZvConditionLink::ChildNotify(const IRef<IZvConditionLink>& AChild, TZvChildOperation AOperation) {
  switch (AOperation) {
    case cnInsert:
      if (!FChildren) FChildren = TZvConditionLinkList::New();
      FChildren->Add(AChild);
      break;
    case cnRemove:
      if (FChildren) {
        FChildren->Remove(AChild);
        // An emptied list is dropped, so a null FChildren stands for no children, which is what
        // the null tests in this class look for.
        if (FChildren->GetCount() == 0) FChildren = nullptr;
      }
      break;
    case cnChange: UpdateUsedFromChildren(); break;
    case cnDataChange: RebuildValueFromChildren(); break;
  }
}

// A parent follows its children: the first used child switches it to ckLink and fSelfAutoChecked
// records that it was not chosen by itself. When none is used any more the parent switches off,
// except a subtype 3 link that was chosen on its own; that one stays and then asks for documents
// that have rows at all.
void TZvConditionLink::UpdateUsedFromChildren() {
  bool anyUsed = false;
  if (FChildren)
    for (const IRef<IZvConditionLink>& c : FChildren->ToArray()) anyUsed = anyUsed || c->GetUsed() || c->GetUsedForSecurity();
  const bool rows = GetDataType() == ctSpecial && GetSpecialSubtype() == 3;
  if (anyUsed) {
    if (!GetUsed()) {
      SetUsedKind(ckLink);
      fSelfAutoChecked = true;
    }
    if (rows && GetEnableWithDocumentsWithoutRowsCheckBox())
      if (IRef<IZvCompanyCache> cc = LinkCompanyCache(fObjectSpace)) {
        TZvParameter* bag = GetValueBag();
        // The choice of documents without rows is offered only when the company parameter is 1.
        // The definition then decides whether it starts ticked; otherwise it is forced to "0".
        if (cc->GetParameterValue(ZvWithoutRowsParameterID) == 1) {
          bag->GetOrCreateParam(dtString, u"{WITHDOCUMENTSWITHOUTROWS}")
              ->SetAsString(GetDocumentsWithoutRowsCheckBoxNotChecked() ? u"0" : u"1");
          bag->GetOrCreateParam(dtString, u"{CHECKBOXCAPTION}")->SetAsString(GetDocumentsWithoutRowsCheckBoxCaption());
        } else {
          bag->GetOrCreateParam(dtString, u"{WITHDOCUMENTSWITHOUTROWS}")->SetAsString(u"0");
        }
      }
    RebuildValueFromChildren();
  } else if (GetUsed()) {
    if (!rows) {
      SetUsedKind(ckUnknown);
    } else if (fSelfAutoChecked) {
      SetUsedKind(ckUnknown);
      fSelfAutoChecked = false;
    } else {
      RebuildValueFromChildren();
    }
  }
}

void TZvConditionLink::RebuildValueFromChildren() {
  // Collects the fragments of the used children, leaving out replacement links. One fragment is
  // taken as it stands; several are put in parentheses and joined, so A=1 and B=2 give "(A=1) AND
  // (B=2)" and an OR inside a fragment stays within it.
  std::vector<UnicodeString> texts;
  if (FChildren)
    for (const IRef<IZvConditionLink>& c : FChildren->ToArray()) {
      if (c->GetIsReplacement() || !(c->GetUsed() || c->GetUsedForSecurity())) continue;
      if (c->SupportExcludeIfEmpty() && c->GetExcludeIfEmpty() && c->CheckValuesEmpty()) continue;
      texts.push_back(c->GetFinalSQL());
    }
  UnicodeString text;
  if (texts.size() == 1) {
    text = texts[0];
  } else {
    for (const UnicodeString& t : texts) {
      if (t.empty()) continue;
      if (!text.empty()) text += u" AND ";
      text += u"(" + t + u")";
    }
  }
  if (GetValueCount() == 0) return;
  text = ZRLString::SearchReplace(text, u"\r\n", u" ", srAll);
  // The mark tells which keyword the surrounding SQL still needs: B=2 becomes "WHERE B=2" for
  // {:WHERE} and "AND (B=2)" for {:ANDWHERE}. A blank text gets no keyword, so the SQL around it
  // stays complete.
  if (!ZvIsBlank(text)) {
    const UnicodeString mark = FValues->GetParam(0)->Name();
    if (mark == u"{:WHERE}") text = u"WHERE " + text;
    else if (mark == u"{:ANDWHERE}") text = u"AND (" + text + u")";
  }
  // Stored unchecked, since it is a condition. A difference is passed on to this link's own
  // parent, so a change climbs the tree level by level.
  StoreValue(0, text, false);
}

// --- SQL

UnicodeString TZvConditionLink::GetConditionSqlFromDescriptor(TZvDynSQLConditionKind AValue) {
  // A template that is found takes precedence: its SQL is looked up under the number of the kind
  // written as text, and a missing entry raises even if the descriptor has that kind. Without a
  // template the descriptor's lines are used. {ALIAS} is left in place when the descriptor has no
  // alias.
  ZRL_ASSERT(AValue != ckNull);
  TZvDynamicSQLConditionKindParamDesc* kind = fDescriptor->GetKindParams(AValue);
  if (!kind && !HasTemplate() && AValue != ckUnknown)
    throw ZvError(ZvErrDynSqlKindNotSupported, SZvDynSqlKindNotSupported, esSerious, {GetID(), GetCaption()});
  UnicodeString sql;
  if (AValue != ckUnknown) {
    if (TZvTemplateDescriptor* t = FindTemplate()) {
      TZvParameter* entry = t->ConditionKinds()->ParamByName(IntToStr(static_cast<int>(AValue)));
      if (!entry || !entry->ParamByName(u"SQL"))
        throw ZvError(ZvErrDynSqlKindNotSupported, SZvDynSqlKindNotSupported, esSerious, {GetID(), GetCaption()});
      sql = entry->ParamAsString(u"SQL", UnicodeString());
    } else if (kind) {
      sql = LinkLinesText(kind->SQL());
    } else {
      throw ZvError(ZvErrDynSqlKindNotSupported, SZvDynSqlKindNotSupported, esSerious, {GetID(), GetCaption()});
    }
  }
  if (!ZvIsBlank(fDescriptor->Alias)) sql = ZRLString::SearchReplace(sql, u"{ALIAS}", fDescriptor->Alias, srAll);
  return sql;
}

UnicodeString TZvConditionLink::SupportWithNull() {
  // ckNull is never a link's current kind; it is a slot in the definition for the SQL that lets
  // null rows in. An empty answer means that null rows are not supported. {ALIAS} is still in the
  // text and GetFinalSQL fills it.
  if (TZvTemplateDescriptor* t = FindTemplate()) {
    TZvParameter* entry = t->ConditionKinds()->ParamByName(IntToStr(static_cast<int>(ckNull)));
    return entry ? Trim(entry->ParamAsString(u"SQL", UnicodeString())) : UnicodeString();
  }
  TZvDynamicSQLConditionKindParamDesc* kind = fDescriptor->GetKindParams(ckNull);
  return kind ? Trim(LinkLinesText(kind->SQL())) : UnicodeString();
}

bool TZvConditionLink::IsNeedNationalConstPrefix() {
  return GetDataType() == ctString && !ZvIsIDField(GetID()) && (ZvIsOracle() || ZvIsMSSQL());
}

namespace {

// The lines of a subtype-3 link's ckLink SQL, empty when it has none.
std::unique_ptr<TStringList> LinkRowsLines(TZvConditionLink* ALink) {
  auto lines = std::make_unique<TStringList>();
  // FSQL holds these lines only while the link is in the kind ckLink; otherwise they are read from
  // the definition. A kind that is not supported gives no lines, so the check box methods answer
  // as if nothing were defined.
  if (ALink->GetUsedKind() == ckLink) {
    lines->Assign(*ALink->GetSQL());
    return lines;
  }
  try {
    lines->SetText(ALink->GetConditionSqlFromDescriptor(ckLink));
  } catch (const ZvError&) {
    lines->Clear();
  }
  return lines;
}

}  // namespace

bool TZvConditionLink::GetEnableWithDocumentsWithoutRowsCheckBox() {
  if (GetDataType() != ctSpecial || GetSpecialSubtype() != 3) return false;
  std::unique_ptr<TStringList> lines = LinkRowsLines(this);
  UnicodeString v;
  // The choice makes sense only where GetConditionSQL assembles the statement from a table name; a
  // complete SQL line leaves no place to add it.
  return LinkLineValue(lines.get(), u"TableName", v) && !LinkLineValue(lines.get(), u"SQL", v);
}

UnicodeString TZvConditionLink::GetDocumentsWithoutRowsCheckBoxCaption() {
  if (GetDataType() != ctSpecial || GetSpecialSubtype() != 3) return UnicodeString();
  std::unique_ptr<TStringList> lines = LinkRowsLines(this);
  UnicodeString v;
  if (LinkLineValue(lines.get(), u"SQL", v)) return UnicodeString();
  if (LinkLineValue(lines.get(), u"CheckBoxCaption", v) && !v.empty()) return v;
  return SZvDynSqlWithoutRowsCaption;
}

bool TZvConditionLink::GetDocumentsWithoutRowsCheckBoxNotChecked() {
  if (GetDataType() != ctSpecial || GetSpecialSubtype() != 3) return false;
  std::unique_ptr<TStringList> lines = LinkRowsLines(this);
  UnicodeString v;
  if (LinkLineValue(lines.get(), u"SQL", v)) return false;
  return LinkLineValue(lines.get(), u"CheckBoxNotChecked", v) && LinkTrueText(v);
}

UnicodeString TZvConditionLink::GetConditionSQL() {
  if (GetDataType() != ctSpecial || GetSpecialSubtype() != 3) return LinkLinesText(FSQL.get());
  UnicodeString sql, table;
  // A ready SQL line wins over the assembled condition. Otherwise TableName=T without an alias or
  // a parent gives A.ID IN (SELECT Y.Parent_ID FROM T Y WHERE Y.Parent_ID=A.ID {:ANDWHERE}), and
  // the children's conditions later take the place of the mark.
  if (LinkLineValue(FSQL.get(), u"SQL", sql)) return sql;
  if (!LinkLineValue(FSQL.get(), u"TableName", table)) return LinkLinesText(FSQL.get());
  UnicodeString rows, docs, addWhere, withoutRows;
  if (!LinkLineValue(FSQL.get(), u"Alias", rows) || ZvIsBlank(rows)) rows = u"Y";
  if (FParent) {
    if (!LinkLineValue(FParent->GetSQL(), u"Alias", docs) || ZvIsBlank(docs)) docs = u"Y";
  } else {
    docs = u"A";
  }
  LinkLineValue(FSQL.get(), u"AddWhere", addWhere);
  const UnicodeString extra = addWhere.empty() ? UnicodeString() : u" AND " + addWhere + u" ";
  sql = u"(" + docs + u".ID IN (SELECT " + rows + u".Parent_ID FROM " + table + u" " + rows + u" WHERE " + rows +
        u".Parent_ID=" + docs + u".ID " + extra + u" {:ANDWHERE}))";
  // Documents without rows can never satisfy the IN above, so they are admitted by a separate NOT
  // EXISTS joined with OR. WithoutRowsAddWhere narrows which rows count for that test.
  if (GetWithDocumentsWithoutRows()) {
    LinkLineValue(FSQL.get(), u"WithoutRowsAddWhere", withoutRows);
    const UnicodeString f = withoutRows.empty() ? UnicodeString() : u" AND " + withoutRows;
    sql = u"(   " + sql + u" OR\r\n  (not exists (SELECT 1 FROM " + table + u" where Parent_ID=" + docs + u".ID " + f +
          u")) )";
  }
  return sql;
}

UnicodeString TZvConditionLink::ApplyCaseMarks(const UnicodeString& AText, bool AUse, bool AUpper, bool ARemove) {
  // The marks enclose a column. "<<A.Name>> = {:VALUE}" becomes "A.Name = {:VALUE}" here,
  // "UPPER(A.Name) = {:VALUE}" with AUpper, and otherwise A.Name followed by the database's
  // case-sensitive collation clause.
  if (!AUse || ARemove) {
    UnicodeString r = ZRLString::SearchReplace(AText, u"<<", u"", static_cast<TZRLSROptions>(srAll | srCase));
    return ZRLString::SearchReplace(r, u">>", u"", static_cast<TZRLSROptions>(srAll | srCase));
  }
  UnicodeString r;
  size_t i = 0;
  for (;;) {
    const size_t open = AText.find(u"<<", i);
    if (open == UnicodeString::npos) {
      r.append(AText, i, UnicodeString::npos);
      break;
    }
    r.append(AText, i, open - i);
    size_t close = AText.find(u">>", open + 2);
    const UnicodeString x = AText.substr(open + 2, close == UnicodeString::npos ? UnicodeString::npos : close - open - 2);
    r += AUpper ? u"UPPER(" + x + u")" : x + u" " + ZvDBCollateClause(dcUnicodeCS);
    // An unclosed mark takes the rest of the text as its content, so there is nothing left to
    // scan.
    if (close == UnicodeString::npos) break;
    i = close + 2;
  }
  return r;
}

UnicodeString TZvConditionLink::ExpandCaseOrMacro(const UnicodeString& AText, TZvParameters* AValues,
                                                  bool AnUpperCase) {
  IRef<IZvFinalSQL> processor = Supports<IZvFinalSQL>(Registry()->New(u"FinalSQL"));
  processor->SetConditionLink(Self());
  return processor->ExpandCaseOrMacro(AText, AValues, AnUpperCase);
}

// Builds the fragment from the inside out, and the order matters. Dates and periods are turned
// into values first, then the marks are filled, and the user's own SQL is added only after that so
// that no mark in it is touched. Negation wraps the finished condition, and the null alternative
// is joined outside it, because inside the NOT it would be reversed as well.
UnicodeString TZvConditionLink::GetFinalSQL() {
  // Callers of the exported link ask for it, so a link out of use is
  // refused as its value is, not asserted.
  if (!GetUsed() && !GetUsedForSecurity())
    throw ZvError(ZvErrDynSqlCannotUse, UnicodeString(SZvDynSqlCannotUse) + u": " + GetCaption(), esSerious);
  if (fDynamicSQL && fDynamicSQL->GetNoSelect()) return UnicodeString();
  const TZvDynamicConditionDataType type = GetDataType();
  const int32_t subtype = type == ctSpecial ? GetSpecialSubtype() : -1;
  // Done on each call, so a period such as yesterday or this month follows the calendar instead of
  // the day it was chosen.
  if (type == ctDateTime) FillFValuesWithDates();
  if (subtype == 16 && FValueBag) {
    const int32_t selection = FValueBag->ParamAsInteger(u"ActualWPeriod", 0);
    GetValuesForSubType16(selection);
    // The kind is written directly because SetUsedKind would clear the values just prepared.
    // Selections 1 and 2 give a single value, higher ones a list.
    if (selection > 0) FUsedKind = selection > 2 ? ckList : ckSingle;
  }
  UnicodeString fragment;
  if (CheckValues()) {
    fragment = GetConditionSQL();
    if (fResolver && GetUsedForSecurity()) {
      const UnicodeString relatedID = GetSecurityRelated();
      if (!relatedID.empty())
        if (IRef<IZvConditionLink> related = fResolver->LinkByID(relatedID))
          if (TZvDynamicSQLConditionKindParamDesc* k = related->GetDescriptor()->GetKindParams(FUsedKind)) {
            // The related link contributes the SQL of the same kind, joined with OR. It is added
            // before the marks are filled, so marks in it receive this link's values.
            const UnicodeString text = LinkLinesText(k->SQL());
            if (!text.empty()) fragment = fragment.empty() ? text : u"(" + fragment + u") OR (" + text + u")";
          }
    }
    bool ignoreCase = false;
    const bool memo = GetBooleanParamValue(u"IsMemo");
    if (!GetBooleanParamValue(u"IgnoreCase")) {
      // A case-sensitive column compares as it stands; a memo compares upper-cased.
      fragment = ApplyCaseMarks(fragment, memo, true, false);
      ignoreCase = memo;
    } else {
      // Without a choice in the bag the case is ignored. A memo column is then wrapped in UPPER,
      // or left plain when the user wants exact case. Other columns work the other way round: left
      // plain when case is ignored, given the case-sensitive collation when it matters. ignoreCase
      // is true just where the marks were turned into UPPER.
      TZvParameter* choice = GetValueBag()->ParamByName(u"{IGNORECASE}");
      const bool user = choice ? (choice->GetDataType() == dtBoolean ? choice->GetAsBoolean()
                                                                      : LinkTrueText(choice->GetAsString()))
                               : true;
      if (memo) {
        fragment = ApplyCaseMarks(fragment, true, true, !user);
        ignoreCase = user;
      } else {
        fragment = ApplyCaseMarks(fragment, true, false, user);
      }
    }
    if ((GetBooleanParamValue(u"UseActiveUser") || LinkBagTrue(GetValueBag(), u"{USEACTIVEUSER}")) &&
        GetValueCount() > 0)
      if (IRef<IZvCompanyCache> cc = LinkCompanyCache(fObjectSpace))
        FValues->GetParam(0)->SetAsString(QuotedStr(cc->GetUserID()));
    IRef<IZvFinalSQL> processor = Supports<IZvFinalSQL>(Registry()->New(u"FinalSQL"));
    processor->SetConditionLink(Self());
    processor->ProcessValues(fragment, ignoreCase);
    processor = nullptr;

    if (type == ctDynUserSQL)
      if (TZvParameter* user = GetValueBag()->ParamByName(u"DYNUSERSQL")) {
        const UnicodeString text = user->GetAsString();
        // Report expressions are evaluated by the owning query; without one the text is judged as
        // it was written.
        const UnicodeString evaluated = fDynamicSQL ? fDynamicSQL->EvaluateQRExpresionsInSQL(text) : text;
        const TZvDynSqlUserSQLJudgement judged = ZvDynSqlJudgeUserSQL(GetID(), text, evaluated, GetContext());
        if (!judged.Refusal.empty()) {
          EDynamicSQL e(judged.Refusal);
          ZvErrorLog().LogException(e);
          throw e;
        }
        if (!judged.Pasted.empty()) {
          // As the user wrote it (its report expressions evaluated): the
          // preparation fills no mark inside it.
          const UnicodeString pasted = ZvDynSqlMarkPasted(judged.Pasted);
          // The parentheses keep an OR in the user's text from reaching the conditions around it.
          fragment = fragment.empty() ? u"(" + pasted + u")" : fragment + u" AND (" + pasted + u")";
        }
      }
    if (subtype == 8 || subtype == 21) {
      // Options of the user that go into the SQL as numbers only.
      auto option = [this](const char16_t* AName, const char16_t* ADefault) {
        const UnicodeString v = GetValueBag()->ParamAsString(AName, ADefault);
        if (!ZvDynSqlIsNumber(v)) throw EDynamicSQL(Format(SZvDynSqlBadValue, {GetID(), QuotedStr(v)}));
        return v;
      };
      fragment = ZRLString::SearchReplace(fragment, u"{WITHCHILDREN}", option(u"{WITHCHILDREN}", u"1"), srAll);
      fragment = ZRLString::SearchReplace(fragment, u"{WITHNULL}", option(u"{WITHNULL}", u"1"), srAll);
      if (subtype == 21)
        fragment = ZRLString::SearchReplace(fragment, u"{EXTENDEDSORTING}", option(u"{EXTENDEDSORTING}", u"0"), srAll);
    }
  }
  if (!fragment.empty() && SupportNegation() && LinkBagTrue(GetValueBag(), u"{ISNEGATION}") && !GetIsReplacement() &&
      !IsSecurityLink())
    fragment = u"NOT (" + Trim(fragment) + u")";
  // With a condition A.X=1 and a null part A.X IS NULL the result is "((A.X=1) OR (A.X IS NULL))".
  // An empty condition leaves the null part alone. Security can ask for null rows too, but only
  // while the link is not used by the user.
  UnicodeString withNull = SupportWithNull();
  if (!withNull.empty() && (GetWithNull() || (!GetUsed() && GetSecurityWithNull()))) {
    if (!ZvIsBlank(fDescriptor->Alias))
      withNull = ZRLString::SearchReplace(withNull, u"{ALIAS}", fDescriptor->Alias, srAll);
    fragment = fragment.empty() ? withNull : u"((" + fragment + u") OR (" + withNull + u"))";
  }
  return fragment;
}

// --- dates

UnicodeString TZvConditionLink::GetDateFromValue() {
  ZRL_ASSERT(GetIsMultiSetup());
  return ZvGetDateFromValueConditionLinkParams(fObjectSpace, static_cast<TZvParameters*>(GetValueBag()), GetValues(0),
                                               IsTimeLink());
}

UnicodeString TZvConditionLink::GetDateToValue() {
  return ZvGetDateToValueFromConditionLinkParams(fObjectSpace, static_cast<TZvParameters*>(GetValueBag()),
                                                 GetValueHigh(), IsTimeLink(), false);
}

UnicodeString TZvConditionLink::GetDateToValueHighIncreased() {
  // The bound the SQL compares with: the exact second, not a neighbour of it.
  return DateBoundText(
      LinkDateTo(fObjectSpace, static_cast<TZvParameters*>(GetValueBag()), GetValueHigh(), IsTimeLink(), true));
}

UnicodeString TZvConditionLink::DateBoundText(TDateTime ABound) {
  return ExactDateBounds() ? ZvDynSqlExactNumber(ABound) : ZvFloatToIBStr(ABound);
}

UnicodeString TZvConditionLink::GetDateValue() {
  ZRL_ASSERT(!GetIsMultiSetup());
  return ZvGetDateValueConditionLinkParams(fObjectSpace, static_cast<TZvParameters*>(GetValueBag()), GetValues(0));
}

void TZvConditionLink::FillFValuesWithDates() {
  // Expects two values, the lower bound first, and renames them to {:LOW} and {:HIGH}. Stored
  // values serve as the fallback when the bag has no dates, so they are read before being
  // replaced.
  if (GetDataType() != ctDateTime) return;
  FValues->GetParam(0)->SetName(u"{:LOW}");
  FValues->GetParam(1)->SetName(u"{:HIGH}");
  if (GetIsMultiSetup()) {
    // The values the SQL compares with: a time of day in fifteen digits
    // would name a neighbour of its second, and a row stored at that very
    // second would fall outside the period.
    TZvParameters* bag = static_cast<TZvParameters*>(GetValueBag());
    // Both bounds are worked out before either is stored, so an error in the second leaves the
    // pair as it was.
    const UnicodeString from = DateBoundText(LinkDateFrom(fObjectSpace, bag, GetValues(0), IsTimeLink()));
    const UnicodeString to = DateBoundText(LinkDateTo(fObjectSpace, bag, GetValueHigh(), IsTimeLink(), false));
    FValues->GetParam(0)->SetAsString(from);
    FValues->GetParam(1)->SetAsString(to);
  } else {
    // A single day is written as both bounds, so SQL made for a period selects just that day.
    const UnicodeString d = GetDateValue();
    FValues->GetParam(0)->SetAsString(d);
    FValues->GetParam(1)->SetAsString(d);
  }
}

// ---------------------------------------------------------------------------

IRef<IZvConditionLinkList> TZvConditionLinkList::New() {
  return IRef<IZvConditionLinkList>(MakeObj<TZvConditionLinkList>());
}

IRef<IZvConditionLinkComparer> TZvConditionLinkList::TZvConditionLinkComparer::New() {
  return IRef<IZvConditionLinkComparer>(MakeObj<TZvConditionLinkComparer>());
}

int TZvConditionLinkList::TZvConditionLinkComparer::Compare(const IRef<IZvConditionLink>& Left,
                                                          const IRef<IZvConditionLink>& Right) {
  // The first line of the description is the sort number and must be an integer, or StrToInt
  // raises. Higher numbers come first: comparing 5 with 3 gives -1.
  const int32_t l = StrToInt(Left->GetDescription()->Get(0));
  const int32_t r = StrToInt(Right->GetDescription()->Get(0));
  return l < r ? 1 : (l > r ? -1 : 0);
}

// The business core's free functions and CFxString / CFxFloat / CFxDate.
#include <tuple>

#include "StringList.h"
#include "TestSupport.h"
#include "iFormatSettings.h"
#include "uCoreFunc.h"

namespace {

// The guard pins the clock to 1 June of the given year and lets it go in its destructor, so an
// exception inside the scope cannot leave later tests on the pinned year.
struct FixedYear {
  explicit FixedYear(Word y) { SetFixedClock(EncodeDate(y, 6, 1)); }
  ~FixedYear() { ResetClock(); }
};

TDateTime D(Word y, Word m, Word d) { return EncodeDate(y, m, d); }

}  // namespace

TEST(CoreFunc, ListsTokensAndPaths) {
  // The separator is written only between two non-empty texts, so a list can be built up from an
  // empty string.
  EXPECT_EQ(S8(ZvIncString(u"", u"a")), "a");
  EXPECT_EQ(S8(ZvIncString(u"a", u"")), "a");
  EXPECT_EQ(S8(ZvIncString(u"a", u"b")), "a, b");
  EXPECT_EQ(S8(ZvIncStringEx(u"a", u"b", u";", false)), "a;b");
  // Characters are mapped by position: "a" becomes "x", and "b", which has no partner in the
  // shorter set, is dropped.
  EXPECT_EQ(S8(ZvChrTran(u"abc", u"ab", u"x")), "xc");

  // Empty parts are skipped and a part that already ends in a slash gets no second one.
  EXPECT_EQ(S8(ZvComposePath({u"/opt", u"", u"dir/", u"f.txt"})), "/opt/dir/f.txt");
  EXPECT_EQ(S8(ZvComposePath({u"/x/db/", u"Data"})), "/x/db/Data");
  EXPECT_EQ(S8(ZvAddPathDelimiter(u"")), "/");
  EXPECT_EQ(S8(ZvAddPathDelimiter(u"a/")), "a/");
  EXPECT_EQ(S8(ZvAddSlash(u"a\\")), "a\\/");  // a backslash is part of a name here
  // Just one trailing slash is removed, not the whole run.
  EXPECT_EQ(S8(ZvDelSlash(u"a//")), "a/");
  // A blank path stays empty here, while ZvAddPathDelimiter turns an empty text into the root "/".
  EXPECT_EQ(S8(ZvCorrectPath(u"   ")), "");
  EXPECT_EQ(S8(ZvCorrectPath(u" /x ")), "/x/");
  EXPECT_EQ(S8(ZvLeft(u"abc", 5)), "abc");
  EXPECT_EQ(S8(ZvRight(u"abc", 2)), "bc");

  // The position is 1-based and is moved just past the delimiter by each call. The second token, "
  // b", is trimmed. The last one ends at 6 and leaves 8, as if a delimiter stood at 7.
  int pos = 1;
  const StringView text = u"a; b;c";
  EXPECT_EQ(S8(ZvNextToken(text, u";", pos)), "a");
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(S8(ZvNextToken(text, u";", pos)), "b");
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(S8(ZvNextToken(text, u";", pos)), "c");
  EXPECT_EQ(pos, 8);
  EXPECT_EQ(S8(ZvNextToken(text, u";", pos)), "");  // past the end stays empty

  // Only non-empty tokens count, so leading, doubled and trailing delimiters add nothing.
  EXPECT_EQ(ZvTokenCount(u";;a;;b;", u";"), 2);
  EXPECT_EQ(ZvTokenCount(u";;;", u";"), 0);
  EXPECT_EQ(ZvTokenCount(u"", u";"), 0);
  EXPECT_TRUE(ZvStringToBool(u"tRUE"));
  EXPECT_FALSE(ZvStringToBool(u"A"));
  EXPECT_EQ(S8(ZvBoolToString(false)), "False");
  EXPECT_EQ(S8(ZvCheckTexts(0)), "Ano");
}

TEST(CoreFunc, NumbersAndRounding) {
  TFormatSettings fs = ZRLFormatSettings::New();
  EXPECT_EQ(fs.DecimalSeparator, u',');  // the interchange texts must not follow it
  EXPECT_EQ(S8(ZvFloatToIBStr(1234.5)), "1234.5");
  EXPECT_EQ(S8(ZvFloatToIBStr(0.1 + 0.2)), "0.3");
  EXPECT_EQ(ZvIBStrToFloat(u"1.5"), 1.5);
  EXPECT_EQ(ZvIBStrToFloat(u"1,5"), 1.5);  // falls back to the framework separator
  // Text that is no number gives 0 without an exception, so a caller cannot tell it from a real
  // zero.
  EXPECT_EQ(ZvIBStrToFloat(u"no number"), 0);
  EXPECT_EQ(ZvIBStrToFloat(u"  "), 0);

  // The second argument selects the number of places and is not that number itself: 1 gives three
  // places, 0 gives two and 9 gives five.
  EXPECT_DOUBLE_EQ(ZvRoundingPriceField(1.23456, 1), 1.235);
  EXPECT_DOUBLE_EQ(ZvRoundingPriceField(1.23456, 0), 1.23);
  EXPECT_DOUBLE_EQ(ZvRoundingPriceField(1.234567, 9), 1.23457);
  // A packed rounding of 0 leaves the value as it is.
  EXPECT_EQ(ZvRound(1.23456, 0), 1.23456);
  // The step is 5 * 10^0 = 5; 12.3 / 5 = 2.46 goes up to 3 steps, which is 15.
  EXPECT_DOUBLE_EQ(ZvRound(12.3, TZvRounding::Make(ctUp, 5, 0)), 15);

  // A step is split into an integer base without trailing zeros and a power of ten: 0.05 is 5 *
  // 10^-2 and 100 is 1 * 10^2. Each non-zero pair must also lead back to its step.
  struct Case {
    double step;
    int base, exponent;
  } cases[] = {{0.05, 5, -2}, {100, 1, 2}, {2.5, 25, -1}, {0, 0, 0}, {1e9, 1, 9}};
  for (auto& c : cases) {
    int16_t b;
    int8_t e;
    ZvValueToBaseAndExponent(c.step, b, e);
    EXPECT_EQ(b, c.base) << c.step;
    EXPECT_EQ(e, c.exponent) << c.step;
    if (c.step != 0) {
      EXPECT_DOUBLE_EQ(ZvBaseAndExponentToValue(b, e), c.step);
    }
  }
  int16_t b;
  int8_t e;
  // The exact base would be 1234567 with exponent -1, above the 32767 that int16_t holds. The
  // result is the same 0 and 0 that a zero step gives.
  ZvValueToBaseAndExponent(123456.7, b, e);  // no 16-bit base
  EXPECT_EQ(b, 0);
  EXPECT_EQ(e, 0);

  // CFxFloat is the runtime's float helper under the business core's name.
  EXPECT_TRUE(CFxFloat::Equal2(1.004, 1.0));
  EXPECT_FALSE(CFxFloat::Equal3(1.004, 1.0));
  EXPECT_DOUBLE_EQ(CFxFloat::Round(2.345, ctArithmetic, 2), 2.35);
  // This text follows the framework's decimal comma, unlike ZvFloatToIBStr above.
  EXPECT_EQ(S8(CFxFloat::FloatToStr(2.5)), "2,5");
}

TEST(CoreFunc, CompactDatesAndTwoDigitYears) {
  {
    FixedYear y(2025);
    EXPECT_EQ(ZvEncodeDate(24, 3, 1), D(2024, 3, 1));
    EXPECT_EQ(ZvEncodeDate(76, 3, 1), D(1976, 3, 1));  // 1976 is 49 away, 2076 51
    EXPECT_EQ(ZvEncodeDate(74, 3, 1), D(2074, 3, 1));
  }
  {
    // The block above has ended and released its year, so the same two-digit rule is now tried
    // around 2050.
    FixedYear y(2050);
    EXPECT_EQ(ZvEncodeDate(0, 1, 1), D(2100, 1, 1));  // 50 both ways: the later wins
    EXPECT_EQ(ZvEncodeDate(99, 1, 1), D(2099, 1, 1));
  }
  // A day the month does not have throws; it does not roll over into March.
  EXPECT_THROW(ZvEncodeDate(2024, 2, 30), EConvertError);
  EXPECT_EQ(ZvEncodeDate(1900, 1, 1), D(1900, 1, 1));

  EXPECT_EQ(S8(ZvDateToStr(D(2024, 3, 7) + 0.5)), "20240307");
  // Zero stands for "no date" in both directions: it is written as an empty text, and ZvStrToDate
  // returns it for text it cannot read.
  EXPECT_EQ(S8(ZvDateToStr(0)), "");
  EXPECT_EQ(ZvStrToDate(u"20240307"), D(2024, 3, 7));
  // One text names a day that does not exist and one is a digit short. The other two have eight
  // characters, but not all of them are digits.
  for (const char16_t* bad : {u"20240230", u"2024030", u"2024-3-7", u"2024 307"})
    EXPECT_EQ(ZvStrToDate(bad), 0) << S8(bad);
  EXPECT_EQ(ZvGetMonth(D(2024, 3, 7)), 3);
  // A part selector the function does not know gives 0 and no exception.
  EXPECT_EQ(ZvDecodeDate(D(2024, 3, 7), 5), 0);

  // The number is written in base 36 over eight places, lowest digit first, followed by the
  // two-character suffix: 35 is the single digit Z.
  EXPECT_EQ(S8(ZvIntToOID(35, u"AB")), "Z0000000AB");
  // With the suffix "##" the layout changes: one "#" leads, then nine places with the highest
  // digit first, so 36 reads as "10" at the end.
  EXPECT_EQ(S8(ZvIntToOID(36, u"##")), "#000000010");
  // The lowest digit comes first, so "01" is 0 + 1 * 36. The suffix takes no part in the value.
  EXPECT_EQ(ZvOIDToInt(u"01000000AB"), 36);
  EXPECT_TRUE(ZvIsEmptyOID(u"0000000000"));
  EXPECT_TRUE(ZvIsSystemOID(u"123456700X"));
}

TEST(CoreFunc, ClientIdentifier) {
  UnicodeString id = ZvGetClientIdentifier(u"");
  // The identifier must begin with the executable's name and process id, so renaming the test
  // binary breaks this line.
  EXPECT_EQ(S8(id).find("test_dates(" + std::to_string(getpid()) + ")"), 0u) << S8(id);
  EXPECT_NE(S8(ZvGetClientIdentifier(u"x")).find(") x"), std::string::npos);
}

TEST(CFxString, Helpers) {
  // The explicit length is needed because the text holds a NUL, at which a plain literal would
  // end. Tab, NUL, 1F and 90 are dropped, while line feed and carriage return stay.
  const UnicodeString dirty(u"a\tb\nc\rd\u0000e\u001Ff\u0090g", 13);
  EXPECT_EQ(S8(CFxString::RemoveXmlBannedChars(dirty)), "ab\nc\rdefg");
  // Every search token must occur in the text, in any order, with case and diacritics ignored. One
  // missing token fails the search, and a blank search matches.
  EXPECT_TRUE(CFxString::AnsiSearchTokensInText(u"kun Zlutoucky", u"PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ"));
  EXPECT_FALSE(CFxString::AnsiSearchTokensInText(u"zlutoucky pes", u"Příliš žluťoučký kůň"));
  EXPECT_TRUE(CFxString::AnsiSearchTokensInText(u"  ", u"x"));
  // The second argument is a set of delimiters, not a sequence: the comma is found first although
  // the semicolon is listed first.
  EXPECT_EQ(S8(CFxString::GetBefore(u"ab,cd;ef", u";,")), "ab");
  // The result is the 1-based start of the last occurrence, or 0 when there is none.
  EXPECT_EQ(CFxString::PosRight(u"ab", u"abxabyab"), 7);
  EXPECT_EQ(CFxString::PosRight(u"zz", u"abxabyab"), 0);
  EXPECT_EQ(S8(CFxString::ExcludeChars(u"a-b_c", u"-_", u"..")), "a..b..c");
  EXPECT_TRUE(CFxString::AnsiSame(u"Čáp", u"čÁP"));

  UnicodeString to;
  CFxString::Prepend(to, u"x", u";");
  EXPECT_EQ(S8(to), "x");
  // An empty piece adds neither itself nor a delimiter.
  CFxString::Prepend(to, u"", u";");
  EXPECT_EQ(S8(to), "x");
  CFxString::Prepend(to, u"w", u";");
  CFxString::Append(to, u"y", u";");
  EXPECT_EQ(S8(to), "w;x;y");
  CFxString::AppendLines(to, u"z");
  EXPECT_EQ(S8(to), "w;x;y\r\nz");
  EXPECT_EQ(S8(CFxString::IndentLines(u"a\nb", u"  ")), "  a\r\n  b\r\n");
  // CR LF counts as one break and a lone CR as another, which gives the empty middle line. The
  // break at the end opens no further line, and the output uses CR LF throughout.
  EXPECT_EQ(S8(CFxString::IndentLines(u"a\r\n\rb\r\n", u">")), ">a\r\n>\r\n>b\r\n");

  TStringList list;
  list.Add(u"old");
  // The last argument clears the list first, so "old" is gone, and empty tokens are skipped.
  CFxString::TokensToList(u";;a;b;;c", u";", &list, true);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(S8(list.Get(2)), "c");
  EXPECT_THROW(CFxString::TokensToList(u"a", u";", nullptr, true), EAssertionFailed);
}

TEST(CFxDate, EasterHolidaysAndWeeks) {
  // The years include both ends of the range, 22 March and 25 April, and 1954 and 1981, where
  // Gauss's plain formula gives a date one week too late.
  struct Easter {
    Word year, month, day;
  } easter[] = {{2024, 3, 31}, {2025, 4, 20}, {2021, 4, 4}, {1943, 4, 25}, {1981, 4, 19}, {1954, 4, 18},
                {1818, 3, 22}, {2285, 3, 22}, {2038, 4, 25}};
  for (auto& e : easter) EXPECT_EQ(CFxDate::EasterDate(e.year), D(e.year, e.month, e.day)) << e.year;

  EXPECT_TRUE(CFxDate::DateIsHoliday(D(2024, 3, 29)));  // Good Friday
  EXPECT_TRUE(CFxDate::DateIsHoliday(D(2024, 4, 1)));   // Easter Monday
  // This is Good Friday of 2012, which became a Czech public holiday only in 2016, so the answer
  // depends on the year as well as the country.
  EXPECT_FALSE(CFxDate::DateIsHoliday(D(2012, 4, 6), CFxLocalization::lkCzech));
  EXPECT_TRUE(CFxDate::DateIsHoliday(D(2012, 4, 6), CFxLocalization::lkSlovak));
  EXPECT_TRUE(CFxDate::DateIsHoliday(D(2024, 10, 28), CFxLocalization::lkCzech));
  EXPECT_FALSE(CFxDate::DateIsHoliday(D(2024, 10, 28), CFxLocalization::lkSlovak));
  EXPECT_TRUE(CFxDate::DateIsHoliday(D(2024, 8, 29), CFxLocalization::lkSlovak));
  EXPECT_FALSE(CFxDate::DateIsHoliday(D(2024, 12, 24) + 0.5));  // a time of day never matches
  EXPECT_FALSE(CFxDate::DateIsHoliday(D(2024, 3, 28)));
  CFxLocalization::SetKind(CFxLocalization::lkSlovak);  // the module's kind decides by default
  EXPECT_TRUE(CFxDate::DateIsHoliday(D(2012, 4, 6)));
  // The kind outlives this test, so it is set back for the code that runs later.
  CFxLocalization::SetKind(CFxLocalization::lkCzech);
  EXPECT_THROW(CFxDate::DateIsHoliday(D(2024, 1, 1), static_cast<CFxLocalization::TKind>(7)), EAssertionFailed);

  // Weeks follow ISO 8601: they start on Monday, and week 1 holds the year's first Thursday. So 1
  // January 2021, a Friday, is still in week 53, and 30 December 2024 is already in week 1.
  struct Week {
    TDateTime date;
    Word week;
  } weeks[] = {{D(2021, 1, 1), 53}, {D(2021, 1, 4), 1},   {D(2020, 1, 1), 1},  {D(2026, 1, 1), 1},
               {D(2022, 1, 1), 52}, {D(2024, 12, 30), 1}, {D(2020, 12, 31), 53}, {D(2024, 6, 15) + 0.9, 24}};
  for (auto& w : weeks) EXPECT_EQ(CFxDate::WeekNumber(w.date), w.week) << S8(ZvDateToStr(w.date));
  // The Monday of the week WeekNumber counts, also in a year that begins on
  // a Thursday (2026) and one that begins on a Friday (2021).
  EXPECT_EQ(CFxDate::BeginOfWeekDate(2026, 1), D(2025, 12, 29));
  EXPECT_EQ(CFxDate::BeginOfWeekDate(2024, 2), D(2024, 1, 8));
  EXPECT_EQ(CFxDate::BeginOfWeekDate(2021, 1), D(2021, 1, 4));
  // The Monday of week 1 may lie in the previous December and must still count as week 1.
  for (Word y : {2020, 2021, 2022, 2026, 2027})
    for (Word w : {1, 2, 30}) EXPECT_EQ(CFxDate::WeekNumber(CFxDate::BeginOfWeekDate(y, w)), w) << y << " " << w;
  EXPECT_EQ(CFxDate::DayOfTheWeek(D(2021, 1, 1)), 5);
}

TEST(CFxDate, PeriodsAndTexts) {
  EXPECT_EQ(CFxDate::EndOfMonth(2024, 2), D(2024, 2, 29));
  EXPECT_EQ(CFxDate::EndOfMonth(D(2023, 12, 5) + 0.5), D(2023, 12, 31));
  // Month 0 is taken as the December before, hence the fourth quarter.
  EXPECT_EQ(CFxDate::QuarterForMonth(0), 4);
  EXPECT_EQ(CFxDate::QuarterForMonth(5), 2);
  EXPECT_EQ(CFxDate::StartOfQuarter(D(2024, 8, 15)), D(2024, 7, 1));
  EXPECT_EQ(CFxDate::EndOfQuarter(D(2024, 8, 15)), D(2024, 9, 30));
  EXPECT_EQ(CFxDate::StartOfHalfYear(D(2024, 8, 15)), D(2024, 7, 1));
  EXPECT_EQ(CFxDate::EndOfHalfYear(D(2024, 3, 15)), D(2024, 6, 30));

  // Only months covered from first to last day count, both ends included: January is cut short
  // here, and March in the next line.
  EXPECT_EQ(CFxDate::CountOfCalendarMonths(D(2024, 1, 15), D(2024, 3, 31)), 2);
  EXPECT_EQ(CFxDate::CountOfCalendarMonths(D(2024, 1, 1), D(2024, 3, 30)), 2);
  EXPECT_EQ(CFxDate::CountOfCalendarMonths(D(2024, 1, 1), D(2024, 3, 31)), 3);
  // The calendar month decides, not the distance: one day apart is enough here, while 28 days
  // within February are not.
  EXPECT_TRUE(CFxDate::DateIsInPreviousMonths(D(2024, 1, 31), D(2024, 2, 1)));
  EXPECT_FALSE(CFxDate::DateIsInPreviousMonths(D(2024, 2, 1), D(2024, 2, 29)));

  EXPECT_EQ(S8(CFxDate::ShortDateStr(D(2024, 3, 7))), "7.3.2024");
  EXPECT_EQ(S8(CFxDate::ShortDateStr(0)), "");
  EXPECT_EQ(S8(CFxDate::LongDateStr(D(2024, 3, 7))), "7. březen 2024");
  // The slash in the format is a placeholder for the separator passed as the last argument.
  EXPECT_EQ(S8(CFxDate::DateToStr(D(2024, 3, 7), u"yyyy/mm/dd", u"-")), "2024-03-07");
  EXPECT_EQ(CFxDate::StrToDateEx(u"2024-3-7", u"yyyy/mm/dd", u"-"), D(2024, 3, 7));
  EXPECT_EQ(CFxDate::StrToDate(u"7.3.2024"), D(2024, 3, 7));
  EXPECT_RAISES(CFxDate::StrToDate(u"31.2.2024"), EConvertError, u"'31.2.2024' is not a valid date");
  EXPECT_EQ(CFxDate::YYYYMMDDToDate(u"20240307"), D(2024, 3, 7));
  // Unlike ZvStrToDate, which returns 0, this reader throws on bad text.
  EXPECT_THROW(CFxDate::YYYYMMDDToDate(u"2024xx07"), EConvertError);
  EXPECT_EQ(S8(CFxDate::DateToYYYYMMDD(D(2024, 3, 7))), "20240307");
  // The value is 0.3 of a millisecond, too little to count as a date.
  EXPECT_TRUE(CFxDate::IsNullDate(0.3 / MSecsPerDay));

  // Czech uses one form for 1, another for 2 to 4, and a third for 0 and for 5 upwards.
  EXPECT_EQ(S8(CFxDate::DayDescription(5, u"CZ")), "dnů");
  EXPECT_EQ(S8(CFxDate::DayDescription(3, u"CZ")), "dny");
  EXPECT_EQ(S8(CFxDate::DayDescription(5, u"EN")), "dny");
  EXPECT_EQ(S8(CFxDate::MonthDescription(0, u"CZ")), "měsíců");
  EXPECT_EQ(S8(CFxDate::YearDescription(1, u"CZ")), "rok");
  EXPECT_EQ(S8(CFxDate::YearDescription(1, u"DE")), "");

  // "days time" is a keyword, matched without regard to case, and not a date pattern. The whole
  // part gives the days, and the fraction 0.5 * 24 gives 12:00.
  EXPECT_EQ(S8(CFxDate::DateToDayAndHours(u"days time", 2.5, u"dny", u"hod")), "2 dny 12:00 hod");
  // Empty unit texts leave no stray spaces behind.
  EXPECT_EQ(S8(CFxDate::DateToDayAndHours(u"DAYS TIME", 2.25, u"", u"")), "2 06:00");
  EXPECT_EQ(S8(CFxDate::DateToDayAndHours(u"NULL DAYS", 0, u"dny", u"")), "");
  EXPECT_EQ(S8(CFxDate::DateToDayAndHours(u"yyyy", D(2024, 3, 7), u"", u"")), "2024");

  EXPECT_TRUE(SameDateTime(CFxDate::AddHours(D(2024, 3, 7), 25.5), D(2024, 3, 8) + EncodeTime(1, 30, 0, 0)));
  EXPECT_THROW(CFxDate::AddHours(D(2024, 3, 7), -1), EConvertError);
  // Decimal fractions of an hour give their whole minutes; the rest is cut.
  for (auto [hours, h, m] : {std::tuple{2.3, 2, 18}, {0.1, 0, 6}, {7.7, 7, 42}, {1.99, 1, 59}, {0.999, 0, 59}})
    EXPECT_TRUE(SameDateTime(CFxDate::AddHours(D(2024, 3, 7), hours), D(2024, 3, 7) + EncodeTime(h, m, 0, 0))) << hours;
}

TEST(CFxDate, IntervalStates) {
  // Each item is "from|to" with both dates as yyyymmdd.
  auto check = [](std::initializer_list<const char16_t*> items) {
    TStringList l;
    for (auto i : items) l.Add(i);
    return CFxDate::CheckIntervalsState(&l);
  };
  // The order of the items does not matter: February is listed first, yet it starts the day after
  // January ends.
  EXPECT_EQ(check({u"20240201|20240229", u"20240101|20240131"}), TZvIntervalsStates({tistContinuous}));
  // Both ends belong to an interval, so sharing 31 January alone is an overlap.
  EXPECT_EQ(check({u"20240101|20240131", u"20240131|20240229"}), TZvIntervalsStates({tistOverlapped}));
  EXPECT_EQ(check({u"20240101|20240131", u"20240205|20240229"}), TZvIntervalsStates({tistDiscontinuous}));
  EXPECT_EQ(check({u"20240131|20240101"}), TZvIntervalsStates({tistReverted}));
  EXPECT_TRUE(check({}).Empty());
  EXPECT_THROW(check({u"2024x101|20240131"}), EConvertError);
}

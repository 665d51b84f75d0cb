// The platform's date-time value and its float and date texts.
#include <cstdlib>
#include <ctime>

#include "DateUtils.h"
#include "FloatFormat.h"
#include "TestSupport.h"

namespace {

struct FixedClock {
  explicit FixedClock(TDateTime now) { SetFixedClock(now); }
  ~FixedClock() { ResetClock(); }
};

}  // namespace

TEST(PlatformDate, DayNumbersAndCalendar) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1970, 1, 1), 25569);
  EXPECT_EQ(EncodeDate(1899, 12, 29), -1);
  EXPECT_EQ(EncodeDate(2024, 2, 29) - EncodeDate(2024, 2, 28), 1);
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_RAISES(EncodeDate(2024, 13, 1), EConvertError, u"Invalid argument to date encode");
  EXPECT_RAISES(EncodeTime(24, 0, 0, 0), EConvertError, u"Invalid argument to time encode");

  // Round trip over the whole range, leap days included.
  for (Word y : {1, 1600, 1899, 1900, 2000, 2024, 9999}) {
    Word yy, mm, dd;
    DecodeDate(EncodeDate(y, 2, IsLeapYear(y) ? 29 : 28), yy, mm, dd);
    EXPECT_EQ(yy, y);
    EXPECT_EQ(mm, 2);
    EXPECT_EQ(dd, IsLeapYear(y) ? 29 : 28);
  }
  // Negative values keep their time in the magnitude: -1.25 is 29.12.1899 06:00.
  Word y, m, d, h, n, s, z;
  DecodeDateTime(-1.25, y, m, d, h, n, s, z);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
  EXPECT_EQ(h, 6);
  // A time a hair below midnight rounds into the next day, never to 24:00.
  DecodeDateTime(45000 + 0.9999999999, y, m, d, h, n, s, z);
  EXPECT_EQ(EncodeDate(y, m, d), 45001);
  EXPECT_EQ(h + n + s + z, 0);

  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 17)), 1);     // Sunday
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 3, 17)), 7);  // ISO Sunday
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2021, 1, 1)), 5);   // Friday
  EXPECT_EQ(DayOfTheWeek(-1), 5);                       // 29.12.1899 was a Friday

  EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31) + 0.5, 1), EncodeDate(2024, 2, 29) + 0.5);
  EXPECT_EQ(IncMonth(EncodeDate(2024, 3, 31), -13), EncodeDate(2023, 2, 28));
  EXPECT_TRUE(SameDateTime(1.0, 1.0 + 0.4 / MSecsPerDay));
  EXPECT_EQ(CompareDateTime(1.0, 1.0 + 2 / MSecsPerDay), -1);
}

TEST(PlatformDate, FormatDateTime) {
  TFormatSettings fs = TFormatSettings::Czech();
  TDateTime v = EncodeDate(2024, 3, 7) + EncodeTime(14, 5, 9, 42);
  struct Case {
    const char16_t* fmt;
    const char16_t* expected;
  } cases[] = {
      {u"yyyymmdd", u"20240307"},
      {u"d.m.yy", u"7.3.24"},
      {u"dd/mm/yyyy", u"07.03.2024"},
      {u"hh:nn:ss.zzz", u"14:05:09.042"},
      {u"hh:mm", u"14:05"},  // m after an hour is minutes
      {u"h:mm am/pm", u"2:05 pm"},
      {u"ddd dddd mmm mmmm", u"čt čtvrtek III březen"},
      {u"'yyyy' \"dd\" yyyy", u"yyyy dd 2024"},
      {u"ddddd", u"7.3.2024"},
      {u"c", u"7.3.2024 14:05:09"},
      {u"", u"7.3.2024 14:05:09"},
  };
  for (auto& c : cases) EXPECT_EQ(S8(FormatDateTime(c.fmt, v, fs)), S8(c.expected)) << S8(c.fmt);
  EXPECT_EQ(S8(FormatDateTime(u"c", EncodeDate(2024, 3, 7), fs)), "7.3.2024");
}

TEST(PlatformDate, ReadingDatesAndTimes) {
  FixedClock clock(EncodeDate(2026, 6, 1));
  TFormatSettings fs = TFormatSettings::Czech();
  TDateTime v;
  EXPECT_TRUE(TryStrToDate(u"15.3.2024", v, fs));
  EXPECT_EQ(v, EncodeDate(2024, 3, 15));
  EXPECT_TRUE(TryStrToDate(u" 15 . 3 ", v, fs));  // two numbers: the current year
  EXPECT_EQ(v, EncodeDate(2026, 3, 15));
  // Century window 50 around 2026: 75 -> 2075, 76 -> 1976; "0024" stays year 24.
  EXPECT_TRUE(TryStrToDate(u"1.1.75", v, fs));
  EXPECT_EQ(YearOf(v), 2075);
  EXPECT_TRUE(TryStrToDate(u"1.1.76", v, fs));
  EXPECT_EQ(YearOf(v), 1976);
  EXPECT_TRUE(TryStrToDate(u"1.1.0024", v, fs));
  EXPECT_EQ(YearOf(v), 24);
  for (const char16_t* bad : {u"", u"31.2.2024", u"1.2.2024x", u"1/2/2024", u"1.2.20245"})
    EXPECT_FALSE(TryStrToDate(bad, v, fs)) << S8(bad);
  EXPECT_RAISES(StrToDate(u"x", fs), EConvertError, u"'x' is not a valid date");

  EXPECT_TRUE(TryStrToTime(u"7:05:09,5", v, fs));
  EXPECT_EQ(v, EncodeTime(7, 5, 9, 5));
  EXPECT_TRUE(TryStrToTime(u"2:30 PM", v, fs));
  EXPECT_EQ(v, EncodeTime(14, 30, 0, 0));
  EXPECT_FALSE(TryStrToTime(u"25:00", v, fs));

  EXPECT_EQ(StrToDateTime(u"15.3.2024 10:20", fs), EncodeDate(2024, 3, 15) + EncodeTime(10, 20, 0, 0));
  EXPECT_RAISES(StrToDateTime(u"15.3.2024 10:20 x", fs), EConvertError,
                u"'15.3.2024 10:20 x' is not a valid date and time");
  // A year of five digits is no date, nor a date with the fifth digit as its hour.
  for (const char16_t* bad : {u"1.1.20245", u"1.1.10000"})
    EXPECT_FALSE(TryStrToDateTime(bad, v, fs)) << S8(bad);
  // Date order follows the short date format.
  fs.ShortDateFormat = u"yyyy/mm/dd";
  fs.DateSeparator = u'-';
  EXPECT_EQ(StrToDate(u"2024-3-15", fs), EncodeDate(2024, 3, 15));
}

TEST(PlatformDate, ClockAndZones) {
  {
    FixedClock clock(EncodeDate(2026, 12, 15) + 0.25);
    EXPECT_EQ(Date(), EncodeDate(2026, 12, 15));
    EXPECT_EQ(Time(), 0.25);
    EXPECT_EQ(CurrentYear(), 2026);
  }
  EXPECT_GE(CurrentYear(), 2024);  // back on the system clock
  // Local and UTC round trip and keep the milliseconds.
  TDateTime utc = EncodeDate(2024, 7, 1) + EncodeTime(10, 0, 0, 123);
  EXPECT_TRUE(SameDateTime(LocalToUniversal(UniversalToLocal(utc)), utc));
  Word h, n, s, z;
  DecodeTime(UniversalToLocal(utc), h, n, s, z);
  EXPECT_EQ(z, 123);
  EXPECT_EQ(DateTimeToUnix(UnixDateDelta + 1), 86400);
  EXPECT_EQ(UnixToDateTime(-86400), UnixDateDelta - 1);
}

// Before 30 December 1899 a value counts its day back with the time on the
// far side of it: moments there move the right way between the zones.
TEST(PlatformDate, ZonesBeforeTheDayCountStarts) {
  const char* tz = std::getenv("TZ");
  const std::string saved = tz ? tz : "";
  setenv("TZ", "CET-1", 1);
  tzset();
  auto text = [](TDateTime v) { return S8(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", v)); };
  const TDateTime newYear1850 = EncodeDate(1850, 1, 1);
  EXPECT_EQ(text(LocalToUniversal(newYear1850)), "1849-12-31 23:00:00.000");
  EXPECT_EQ(text(UniversalToLocal(ComposeDateTime(EncodeDate(1849, 12, 31), EncodeTime(23, 0, 0, 250)))),
            "1850-01-01 00:00:00.250");
  EXPECT_EQ(text(LocalToUniversal(-1.25)), "1899-12-29 05:00:00.000");  // 29 December 1899, 6:00
  EXPECT_EQ(text(UniversalToLocal(-1.25)), "1899-12-29 07:00:00.000");
  EXPECT_EQ(text(LocalToUniversal(0.5)), "1899-12-30 11:00:00.000");
  EXPECT_EQ(text(LocalToUniversal(0.02)), "1899-12-29 23:28:48.000");  // across the day count's start
  const int64_t dec29At6 = -2209161600 - 86400 + 6 * 3600;
  EXPECT_EQ(UnixToDateTime(dec29At6), -1.25);
  EXPECT_EQ(DateTimeToUnix(-1.25), dec29At6);
  if (tz) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(PlatformFloat, FloatToStrGeneral15Digits) {
  TFormatSettings fs = TFormatSettings::Czech();
  TFormatSettings pt = TFormatSettings::Invariant();
  struct Case {
    double v;
    const char16_t* expected;
  } cases[] = {
      {0.1 + 0.2, u"0.3"},   {1.0 / 3, u"0.333333333333333"}, {-2.5, u"-2.5"},          {100, u"100"},
      {1e15, u"1E15"},       {123456789012345.0, u"123456789012345"}, {0.0001, u"0.0001"}, {0.00001, u"1E-5"},
      {1.5e-7, u"1.5E-7"},   {0.0, u"0"},                      {-0.0, u"0"},              {1e300 * 1e10, u"INF"},
      {2.675, u"2.675"},     {1234567.125, u"1234567.125"},
  };
  for (auto& c : cases) EXPECT_EQ(S8(FloatToStr(c.v, pt)), S8(c.expected)) << c.v;
  EXPECT_EQ(S8(FloatToStr(2.5, fs)), "2,5");
}

TEST(PlatformFloat, FloatToStrFAndFormatFloat) {
  TFormatSettings fs = TFormatSettings::Czech();
  fs.ThousandSeparator = u' ';
  EXPECT_EQ(S8(FloatToStrF(1234.5, ffFixed, 15, 2, fs)), "1234,50");
  EXPECT_EQ(S8(FloatToStrF(1234567.5, ffNumber, 15, 1, fs)), "1 234 567,5");
  EXPECT_EQ(S8(FloatToStrF(1234.5, ffExponent, 4, 2, fs)), "1,235E+03");
  EXPECT_EQ(S8(FloatToStrF(-1234.5, ffCurrency, 15, 2, fs)), "-1 234,50 Kč");
  EXPECT_EQ(S8(FloatToStrF(2.345, ffFixed, 15, 2, fs)), "2,35");

  struct Case {
    const char16_t* fmt;
    double v;
    const char16_t* expected;
  } cases[] = {
      {u"0.00", 2.345, u"2,35"},  // decimal rounding on 15 digits, not binary
      {u"0.00", -2.345, u"-2,35"},
      {u"0.00", 1.005, u"1,01"},
      {u"#,##0.00", 1234567.891, u"1 234 567,89"},
      {u"#.##", 0.5, u",5"},
      {u"0.###", 1, u"1"},
      {u"000", 7, u"007"},
      {u"0.00E+00", 1234.5, u"1,23E+03"},
      {u"0.0E-0", 0.00012, u"1,2E-4"},
      {u"0.00;(0.00);nula", -3.5, u"(3,50)"},
      {u"0.00;(0.00);nula", 0.001, u"nula"},
      {u"0 'Kč'", 15, u"15 Kč"},
      {u"", 0.1 + 0.2, u"0,3"},
  };
  for (auto& c : cases) EXPECT_EQ(S8(FormatFloat(c.fmt, c.v, fs)), S8(c.expected)) << S8(c.fmt) << " " << c.v;
}

TEST(PlatformFloat, Reading) {
  TFormatSettings fs = TFormatSettings::Czech();
  TFormatSettings pt = TFormatSettings::Invariant();
  double v = 0;
  EXPECT_TRUE(TryStrToFloat(u" -1,5 ", v, fs));
  EXPECT_EQ(v, -1.5);
  EXPECT_TRUE(TryStrToFloat(u"1.5e3", v, pt));
  EXPECT_EQ(v, 1500);
  EXPECT_TRUE(TryStrToFloat(u".5", v, pt));
  EXPECT_EQ(v, 0.5);
  EXPECT_TRUE(TryStrToFloat(u"1e-400", v, pt));
  EXPECT_EQ(v, 0);
  for (const char16_t* bad : {u"", u"1.5", u"1 000", u"1e", u"e5", u"1e999", u",", u"1,5,"})
    EXPECT_FALSE(TryStrToFloat(bad, v, fs)) << S8(bad);
  EXPECT_RAISES(StrToFloat(u"abc", fs), EConvertError, u"'abc' is not a valid floating point value");
  EXPECT_EQ(StrToFloatDef(u"abc", 7, fs), 7);
  EXPECT_TRUE(TextToFloat(u"1,23456", v, fvCurrency, fs));
  EXPECT_EQ(v, 1.2346);
}

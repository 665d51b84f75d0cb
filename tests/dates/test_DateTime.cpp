// Framework format settings and the date-time helpers.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <thread>

#include "TestSupport.h"
#include "Thread.Vars.h"
#include "iDateTime.h"
#include "iFormatSettings.h"

namespace {

// Central European time with daylight saving, pinned for the zone tests and
// the clock pinned to 2026 for the two-digit-year window.
class DateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    FSavedTZ = tz ? tz : "";
    FHadTZ = tz != nullptr;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    SetFixedClock(EncodeDate(2026, 6, 1) + 0.5);
  }
  void TearDown() override {
    ResetClock();
    ZRLFormatSettings::ResetThread();
    if (FHadTZ) setenv("TZ", FSavedTZ.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  std::string FSavedTZ;
  bool FHadTZ = false;
};

TDateTime YMD(Word y, Word m, Word d) { return EncodeDate(y, m, d); }

}  // namespace

TEST_F(DateTimeTest, SettingsCorrectionAndThreadCache) {
  TFormatSettings fs;
  fs.ShortDateFormat = u"d. M. yyyy";
  fs.DateSeparator = u'/';
  ZRLFormatSettings::Correct(fs);
  EXPECT_EQ(fs.DateSeparator, u'.');
  EXPECT_EQ(S8(fs.ShortDateFormat), "d/M/yyyy");
  EXPECT_EQ(S8(FormatDateTime(u"ddddd", YMD(2024, 3, 7), fs)), "7.3.2024");

  // The Czech profile is the default: decimal ",", dates "d.m.yyyy".
  TFormatSettings def = ZRLFormatSettings::New();
  EXPECT_EQ(def.DecimalSeparator, u',');
  EXPECT_EQ(S8(def.ShortDateFormat), "d/m/yyyy");
  EXPECT_EQ(S8(CFxDateTime::DefDateFormat()), "DD.MM.YYYY");
  EXPECT_EQ(S8(CFxDateTime::DefDateMask(u'_')), "!99/99/9999;1;_");

  // A replaced record is seen by this thread only, and by the date helpers.
  TFormatSettings iso = TFormatSettings::Invariant();
  iso.ShortDateFormat = u"yyyy/mm/dd";
  iso.DateSeparator = u'-';
  ZRLFormatSettings::SetThreadSettings(iso);
  EXPECT_EQ(S8(CFxDateTime::DefDateFormat()), "YYYY-MM-DD");
  EXPECT_EQ(S8(CFxDateTime::DefDateMask(u' ')), "!9999/99/99;1; ");
  Char other = 0;
  std::thread([&] { other = ZRLFormatSettings::New().DateSeparator; }).join();
  EXPECT_EQ(other, u'.');
  // A framework thread releases its records at its end; a later use rebuilds.
  std::thread([&] {
    ZRLFormatSettings::SetThreadSettings(iso);
    FinalizeThreadVars();
    other = ZRLFormatSettings::New().DateSeparator;
  }).join();
  EXPECT_EQ(other, u'.');
}

TEST_F(DateTimeTest, DateReaderWithFormat) {
  const StringView f = u"dd.mm.yyyy";
  struct Case {
    const char16_t* text;
    TDateTime expected;  // -1: must fail
  } cases[] = {
      {u"15.03.2024", YMD(2024, 3, 15)},  // aligned reading
      {u"1.2.2024", YMD(2024, 2, 1)},     // free scan
      {u"15.03", YMD(2026, 3, 15)},       // current year
      {u"15.03.24", YMD(2024, 3, 15)},
      {u"", 0},
      {u"32.01.2024", -1},
      {u"15.03.2024 10:00", -1},
      {u"abc", -1},
  };
  for (auto& c : cases) {
    TDateTime v = -99;
    bool ok = CFxDateTime::TryStrToDateFmt(f, c.text, v);
    if (c.expected == -1) {
      EXPECT_FALSE(ok) << S8(c.text);
    } else {
      EXPECT_TRUE(ok) << S8(c.text);
      EXPECT_EQ(v, c.expected) << S8(c.text);
    }
  }
  // A format longer than its date (the short date and time format): a
  // digit or letter just after the year continues it, and a year's places
  // holding anything but digits are no year, never the current one.
  const Case withTime[] = {
      {u"1.1.2024", YMD(2024, 1, 1)},
      {u"1.1.2024 1:00", YMD(2024, 1, 1)},  // the time is not the date reader's
      {u"1.12.2024", YMD(2024, 12, 1)},     // the year's places hold ".202"
      {u"1. 1. 2024", YMD(2024, 1, 1)},
      {u"1.1.20245", -1},
      {u"1.1.2024x", -1},
      {u"1.1.10000", -1},
      {u"1.1.202x", -1},
      {u"1.1.2024 10:00", -1},  // longer than the format: the free scan must take it all
  };
  for (auto& c : withTime) {
    TDateTime v = -99;
    const bool ok = CFxDateTime::TryStrToDateFmt(u"d/m/yyyy h:nn", c.text, v);
    EXPECT_EQ(ok, c.expected != -1) << S8(c.text);
    if (ok) {
      EXPECT_EQ(v, c.expected) << S8(c.text);
    }
  }
  EXPECT_EQ(CFxDateTime::StrToDateFmt(u"mm/dd/yyyy", u"03/15/2024"), YMD(2024, 3, 15));
  EXPECT_RAISES(CFxDateTime::StrToDateFmt(f, u"32.01.2024"), EConvertError,
                u"'32.01.2024' is not a valid date and time");
  EXPECT_EQ(CFxDateTime::StrToDateFmtDef(f, u"x", 45000.75), 45000);
  // Month by name from the long month names, ignoring case.
  EXPECT_EQ(CFxDateTime::StrToDateFmt(u"dd mmmmmm yyyy", u"05 BŘEZEN 2024"), YMD(2024, 3, 5));

  // With the current year 2026 the window is 1966..2065.
  EXPECT_EQ(CFxDateTime::ExpandYear(24), 2024);
  EXPECT_EQ(CFxDateTime::ExpandYear(66), 1966);
  EXPECT_EQ(CFxDateTime::ExpandYear(65), 2065);
  EXPECT_EQ(CFxDateTime::ExpandYear(99), 1999);
  EXPECT_EQ(CFxDateTime::ExpandYear(-1), 2026);

  // "yyyy-mm-dd" with date separator "-": the free scan reads 2024-3-15.
  TFormatSettings iso = ZRLFormatSettings::New();
  iso.ShortDateFormat = u"yyyy/mm/dd";
  iso.DateSeparator = u'-';
  ZRLFormatSettings::SetThreadSettings(iso);
  EXPECT_EQ(CFxDateTime::StrToDateFmt(u"yyyy-mm-dd", u"2024-3-15"), YMD(2024, 3, 15));
}

TEST_F(DateTimeTest, ISO8601AndJson) {
  auto utc = [](StringView s) { return CFxDateTime::DateTimeLocal2UTC(CFxDateTime::ISO8601ToDateTime(s)); };
  const TDateTime at = YMD(2024, 3, 15);
  EXPECT_TRUE(SameDateTime(utc(u"2024-03-15T10:20:30+01:00"), at + EncodeTime(9, 20, 30, 0)));
  EXPECT_TRUE(SameDateTime(utc(u"2024-03-15T10:20:30-0130"), at + EncodeTime(11, 50, 30, 0)));
  EXPECT_TRUE(SameDateTime(utc(u"2024-03-15T10:20:30.123Z"), at + EncodeTime(10, 20, 30, 123)));
  // In local time the UTC moment is an hour later in March (CET).
  EXPECT_TRUE(SameDateTime(CFxDateTime::ISO8601ToDateTime(u"2024-03-15T10:20:30Z"), at + EncodeTime(11, 20, 30, 0)));
  EXPECT_EQ(CFxDateTime::ISO8601ToDateTime(u"20240315T102030"), at + EncodeTime(10, 20, 30, 0));
  EXPECT_EQ(CFxDateTime::ISO8601ToDateTime(u"2024-03-15"), at);
  EXPECT_THROW(CFxDateTime::ISO8601ToDateTime(u"2024-13-01"), EConvertError);
  EXPECT_THROW(CFxDateTime::ISO8601ToDateTime(u"2024-xx-01"), EConvertError);

  EXPECT_FALSE(CFxDateTime::IsISO8601DateTime(u"T20240315"));
  EXPECT_FALSE(CFxDateTime::IsISO8601DateTime(u"2024-02-30"));
  EXPECT_FALSE(CFxDateTime::IsISO8601DateTime(u"2024-03"));
  EXPECT_TRUE(CFxDateTime::IsISO8601DateTime(u"2024-03-15"));

  // Summer time: 12:00 local in July is 10:00 UTC.
  EXPECT_EQ(S8(CFxDateTime::DateTimeToISO8601(YMD(2024, 7, 1) + EncodeTime(12, 0, 0, 5))), "2024-07-01T10:00:00.005Z");
  EXPECT_EQ(CFxDateTime::DateTimeLocal2UTC(0), 0);
  EXPECT_EQ(CFxDateTime::DateTimeUTC2Local(0), 0);

  EXPECT_EQ(S8(CFxDateTime::DateTimeToJsonDate(CFxDateTime::DateTimeUTC2Local(25569))), "/Date(0)/");
  EXPECT_TRUE(SameDateTime(CFxDateTime::DateTimeLocal2UTC(CFxDateTime::JsonDateToDateTime(u" /Date(86400000)/ ")), 25570));
  EXPECT_EQ(CFxDateTime::JsonDateToDateTime(u"Date(1)"), 0);
  EXPECT_THROW(CFxDateTime::JsonDateToDateTime(u"/Date(x)/"), EConvertError);

  // A time before 30 December 1899 stays on its own day.
  auto text = [](TDateTime v) { return S8(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", v)); };
  EXPECT_EQ(text(CFxDateTime::ISO8601ToDateTime(u"1850-01-01T06:00:00")), "1850-01-01 06:00:00.000");
  EXPECT_EQ(text(CFxDateTime::ISO8601ToDateTime(u"1850-01-01T00:30:00+01:00")), "1850-01-01 00:30:00.000");
  EXPECT_EQ(text(CFxDateTime::ISO8601ToDateTime(u"1899-12-29T23:00:00Z")), "1899-12-30 00:00:00.000");
  const TDateTime morning1850 = ComposeDateTime(YMD(1850, 1, 1), EncodeTime(6, 0, 0, 0));
  EXPECT_EQ(S8(CFxDateTime::DateTimeToISO8601(morning1850)), "1850-01-01T05:00:00.000Z");
  EXPECT_EQ(text(CFxDateTime::JsonDateToDateTime(CFxDateTime::DateTimeToJsonDate(morning1850))), text(morning1850));
}

TEST_F(DateTimeTest, DurationsAndMonthSteps) {
  struct Case {
    double secs;
    int precision;
    bool twoDigits;
    const char* expected;
  } cases[] = {
      {3725.5, 0, false, "1:02:06"},  {3724.5, 0, false, "1:02:04"},  // halves to even
      {3725.25, 2, false, "1:02:05,25"}, {45, 0, true, "00:00:45"},
      {-61, 0, false, "-0:01:01"},    {90000, 0, false, "25:00:00"},
      {0.999, 2, false, "0:00:01,00"},  // the fraction carries into the seconds
      {1.5, 9, false, "0:00:01,5000"},  // precision clamped to 4
  };
  for (auto& c : cases)
    EXPECT_EQ(S8(CFxDateTime::FormatDurationInS(c.secs, c.precision, c.twoDigits)), c.expected) << c.secs;
  EXPECT_EQ(S8(CFxDateTime::FormatDurationInDateTime(1.5, 0)), "36:00:00");

  const TDateTime tmpl = YMD(2023, 12, 31);
  TDateTime v = CFxDateTime::IncMonthWithCorrectLastDay(tmpl, 2, tmpl);
  EXPECT_EQ(v, YMD(2024, 2, 29));
  v = CFxDateTime::IncMonthWithCorrectLastDay(v, 2, tmpl);
  EXPECT_EQ(v, YMD(2024, 4, 30));
  v = CFxDateTime::IncMonthWithCorrectLastDay(v, 2, tmpl);
  EXPECT_EQ(v, YMD(2024, 6, 30));
  v = CFxDateTime::IncMonthWithCorrectLastDay(v + 0.25, 2, tmpl);
  EXPECT_EQ(v, YMD(2024, 8, 31) + 0.25);  // the time of day is kept

  EXPECT_EQ(CFxDateTime::FindNextDate(YMD(2024, 1, 31), 1, YMD(2024, 3, 15)), YMD(2024, 3, 31));
  EXPECT_EQ(CFxDateTime::FindNextDate(YMD(2024, 1, 31), 1, YMD(2024, 2, 1)), YMD(2024, 2, 29));
  EXPECT_EQ(CFxDateTime::FindNextDate(YMD(2030, 1, 31), 1, 0), YMD(2030, 1, 31));  // already later than now
  EXPECT_EQ(CFxDateTime::FindNextDate(YMD(2024, 1, 31), 0, YMD(2025, 1, 1)), YMD(2024, 1, 31));  // no endless loop

  EXPECT_EQ(S8(CFxDateTime::ToStr(YMD(2024, 3, 7) + EncodeTime(8, 5, 0, 0))), "7.3.2024 8:05:00");
  EXPECT_TRUE(CFxDateTime::ValidDate(YMD(2024, 3, 7)));
  EXPECT_FALSE(CFxDateTime::ValidDate(1e7));
  // Values the calendar cannot count are no dates, though they decode as day 0.
  for (double v : {1e11, -1e11, 1e300, std::numeric_limits<double>::infinity(), std::nan("")})
    EXPECT_FALSE(CFxDateTime::ValidDate(v)) << v;
  EXPECT_TRUE(CFxDateTime::ValidDate(YMD(9999, 12, 31) + 0.5));
  EXPECT_TRUE(CFxDateTime::ValidDate(YMD(1, 1, 1)));
  EXPECT_FALSE(CFxDateTime::ValidDate(YMD(1, 1, 1) - 1));
}

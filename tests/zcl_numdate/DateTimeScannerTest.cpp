// The date-time text scanner: exact and order reading, month names, the
// failures and the conversions.
#include <gtest/gtest.h>

#include "DateUtils.h"
#include "iFormatSettings.h"
#include "uZvDateTimeScanner.h"

namespace {

// Sentinel for the Expected column, far below the dates used in the tables. It is compared with
// ==, which is exact here because rows copy this very constant and never compute it.
constexpr TDateTime kUnchanged = -1e9;

// One table row: the first three fields go into the scanner and the last two are what must come
// out.
struct ScannerCase {
  const char16_t* Format;
  TZvDateTimeScannerOption Option;
  const char16_t* Text;
  // Scan's return value, checked apart from Expected: an empty text gives true and still leaves
  // the value alone, so true alone does not mean a date was read.
  bool Result;
  TDateTime Expected;  // kUnchanged: the value stays as it was
};

TEST(DateTimeScanner, ReadsByTheFormat) {
  // Differs from every date expected below, so a Scan that wrongly writes, or wrongly keeps, the
  // value shows up.
  const TDateTime kStart = 12345;
  // 45356 is 5 March 2024 counted in days, and 14.5 / 24 is 14:30 as a fraction of a day. A
  // two-digit year is taken literally, so "24" is the year 24. 65541 is 65536 + 5: cut to 16 bits
  // it would pass as day 5, so the row demands a refusal.
  const ScannerCase cases[] = {
      {u"dd.mm.yyyy", dtsoExact, u"05.03.2024", true, 45356},
      {u"dd.mm.yyyy", dtsoExact, u"5.3.2024", true, 45356},
      {u"DD.MM.YYYY", dtsoExact, u"05.03.2024", true, 45356},  // letters of either case
      {u"dd.mm.yyyy", dtsoExact, u"05032024", true, kUnchanged},      // all eight digits are the day
      {u"dd.mm.yyyy", dtsoExact, u"32.01.2024", false, kUnchanged},
      {u"dd.mm.yyyy", dtsoOrder, u"5/3/2024", true, 45356},
      {u"dd.mm.yyyy", dtsoOrder, u"  5 - 3 - 2024 x", true, 45356},
      {u"dd.mm.yy", dtsoExact, u"05.03.24", true, EncodeDate(24, 3, 5)},
      {u"dd.mm.yyyy hh:nn", dtsoExact, u"05.03.2024 14:30", true, 45356 + 14.5 / 24},
      {u"dd.mm.yyyy hh:nn", dtsoExact, u"05.03.2024", true, 45356},
      {u"hh:nn", dtsoExact, u"14:30", true, 14.5 / 24},
      {u"hh:nn:ss", dtsoExact, u"25:00:00", false, kUnchanged},
      {u"dd mmmm yyyy", dtsoOrder, u"5. březen 2024", true, 45356},
      {u"dd mmmm yyyy", dtsoOrder, u"5 červenec 2024", true, EncodeDate(2024, 7, 5)},
      {u"dd mmm yyyy", dtsoExact, u"05 III 2024", true, 45356},
      {u"dddd dd.mm.yyyy", dtsoExact, u"xxxx 05.03.2024", true, 45356},
      {u"dd.mm.yyyy", dtsoExact, u"", true, kUnchanged},
      {u"dd.mm.yyyy", dtsoExact, u"65541.03.2024", false, kUnchanged},
  };
  for (const ScannerCase& c : cases) {
    TZvDateTimeScanner scanner(c.Format, c.Option);
    // Set afresh for each row, since Scan writes into it. A format with only a time replaces the
    // whole value: "14:30" must give 14.5 / 24, with no day kept from kStart.
    TDateTime value = kStart;
    EXPECT_EQ(scanner.Scan(c.Text, value), c.Result) << U8(c.Text);
    // The tolerance of 1e-7 day is about 9 milliseconds, enough for rounding in the time fraction
    // while a wrong second still fails.
    EXPECT_NEAR(value, c.Expected == kUnchanged ? kStart : c.Expected, 1e-7) << U8(c.Text);
  }
}

// These static conversions return the date itself and have no success flag, so 0 stands for
// failure. April has 30 days, which makes 31.04.2024 invalid although each part is in range by
// itself.
TEST(DateTimeScanner, ConversionsAnswerTheNullDateForNothingValid) {
  EXPECT_EQ(TZvDateTimeScanner::ConvertDateTimeFormat(u"abc", u"dd.mm.yyyy", dtsoOrder), 0);
  EXPECT_EQ(TZvDateTimeScanner::ConvertDateTimeFormat(u"31.04.2024", u"dd.mm.yyyy", dtsoExact), 0);
  EXPECT_EQ(TZvDateTimeScanner::ConvertDateTimeFormat(u"5.3.2024", u"dd.mm.yyyy", dtsoOrder), 45356);
  // The framework's short formats, minutes read as minutes.
  TDateTime v = TZvDateTimeScanner::ConvertDateTime(u"05.03.2024 14:30", dtsoOrder);
  // 30 taken as a month would spoil the value, so the half hour in 14.5 proves the minutes.
  EXPECT_NEAR(v, 45356 + 14.5 / 24, 1e-7);
}

// Formats from outside: a line break separates like any character (it
// held the order reading in place for ever), half a surrogate pair is
// passed over.
TEST(DateTimeScanner, LineBreaksAndBrokenCharactersInTheFormatAreSeparators) {
  // Spelled out as an array to put a lone high surrogate between "dd" and "mm". A brace list adds
  // no terminator, hence the closing 0. The format names no year, so its rows expect success with
  // the value unchanged.
  const char16_t kBroken[] = {u'd', u'd', 0xD800, u'm', u'm', 0};
  const ScannerCase cases[] = {
      {u"dd\r\nmm\nyyyy", dtsoOrder, u"5 3 2024", true, 45356},
      {u"dd\r\nmm\nyyyy", dtsoExact, u"05\r\n03\n2024", true, 45356},
      {u"\r", dtsoOrder, u"\x00\x00" u"0", true, kUnchanged},
      {kBroken, dtsoOrder, u"5 3", true, kUnchanged},
      {kBroken, dtsoExact, u"05.03", true, kUnchanged},
  };
  for (const ScannerCase& c : cases) {
    TZvDateTimeScanner scanner(c.Format, c.Option);
    // Again a start value that no row expects as a date.
    TDateTime value = 7;
    EXPECT_EQ(scanner.Scan(c.Text, value), c.Result) << U8(c.Format);
    EXPECT_NEAR(value, c.Expected == kUnchanged ? 7 : c.Expected, 1e-7) << U8(c.Format);
  }
}

// NextToken returns the kind of the token and puts its text in v; dttEof ends the walk. The format
// splits into "dd", ".", "MMM", " " and "yyyy", with the case of the letters kept.
TEST(DateTimeScanner, TokensOfTheFormat) {
  TZvDTFormatTokenizer tok(u"dd.MMM yyyy");
  UnicodeString v;
  std::vector<std::pair<TZvDTFormatToken, UnicodeString>> seen;
  for (TZvDTFormatToken t = tok.NextToken(v); t != dttEof; t = tok.NextToken(v)) seen.emplace_back(t, v);
  // An ASSERT, because the lines after it index into the vector and must not run on a shorter one.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], std::make_pair(dttD, UnicodeString(u"dd")));
  EXPECT_EQ(seen[1].first, dttUnImportant);
  EXPECT_EQ(seen[2], std::make_pair(dttM, UnicodeString(u"MMM")));
  EXPECT_EQ(seen[4], std::make_pair(dttY, UnicodeString(u"yyyy")));
}

}  // namespace

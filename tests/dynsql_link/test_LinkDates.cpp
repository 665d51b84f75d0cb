// Date periods of condition links, on Wednesday 15 May 2024 (day 45427).
#include "LinkRig.h"
#include "SqliteRun.h"

namespace {

// The bounds of a period as SQL text. To is the last day or second inside it, for "<=", and
// Increased is the first one after it, for "<".
struct DatesOf {
  UnicodeString From, To, Increased;
};

// The bag is not const because reading a period can add missing entries to it. Without an object
// space, fiscal years have no accounting periods to come from.
DatesOf RangeDates(TZvParameters& ABag, bool AWithTime = false, const IRef<IZvObjectSpace>& AOs = nullptr) {
  return {ZvGetDateFromValueConditionLinkParams(AOs, &ABag, u"", AWithTime),
          ZvGetDateToValueFromConditionLinkParams(AOs, &ABag, u"", AWithTime, false),
          ZvGetDateToValueFromConditionLinkParams(AOs, &ABag, u"", AWithTime, true)};
}

}  // namespace

using LinkDates = LinkRig;

// Weeks run from Monday to Sunday: Wednesday 45427 lies in 45425 to 45431. Each Increased is To
// plus one day. dftftInLastYear starts 364 days back, at 45063, and not on the same date of the
// year before, which would be 45061.
TEST_F(LinkDates, PeriodKindsAsDayNumbers) {
  struct Case {
    TZvDateFromToFilterType Kind;
    const char *From, *To, *Increased;
  } cases[] = {
      {dftftActualQuarter, "45383", "45473", "45474"}, {dftftLastQuarter, "45292", "45382", "45383"},
      {dftftActualWeek, "45425", "45431", "45432"},    {dftftLastWeek, "45418", "45424", "45425"},
      {dftftLastMonth, "45383", "45412", "45413"},     {dftftActualMonth, "45413", "45443", "45444"},
      {dftftActualYear, "45292", "45657", "45658"},    {dftftLastYear, "44927", "45291", "45292"},
      {dftftInLastYear, "45063", "45427", "45428"},    {dftftYesterday, "45426", "45426", "45427"},
      {dftftToday, "45427", "45427", "45428"},
  };
  for (const Case& c : cases) {
    TZvParameters bag;
    bag.NewFromDataType(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(c.Kind);
    const DatesOf d = RangeDates(bag);
    EXPECT_EQ(S8(d.From), c.From) << c.Kind;
    EXPECT_EQ(S8(d.To), c.To) << c.Kind;
    EXPECT_EQ(S8(d.Increased), c.Increased) << c.Kind;
  }
}

// The end is 45427 + 86399/86400, written with ten decimals. Increased adds the missing second and
// so lands on the whole day 45428.
TEST_F(LinkDates, TimesEndOneSecondBeforeMidnight) {
  TZvParameters bag;
  bag.NewFromDataType(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(dftftToday);
  const DatesOf d = RangeDates(bag, true);
  EXPECT_EQ(S8(d.From), "45427");
  EXPECT_EQ(S8(d.To), "45427.9999884259");
  EXPECT_EQ(S8(d.Increased), "45428");
}

TEST_F(LinkDates, AnAdHocDateWinsAndSpecifiedDatesFallBack) {
  TZvParameters bag;
  bag.NewFromDataType(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(dftftActualYear);
  bag.NewFromDataType(dtDateTime, u"ADHOC_DATEFROM")->SetAsDateTime(45000.75);
  // The kind alone would give 45292, the first of January. The ad hoc date replaces it, and its
  // time is cut off because times are not asked for.
  EXPECT_EQ(S8(ZvGetDateFromValueConditionLinkParams(nullptr, &bag, u"", false)), "45000");
  TZvParameters fixed;
  fixed.NewFromDataType(dtDateTime, u"DATETO")->SetAsDateTime(45001);
  // The bag has neither a kind nor DATEFROM, so the text passed in is used, cut to whole days.
  // When that is empty too, the result is "0".
  EXPECT_EQ(S8(ZvGetDateFromValueConditionLinkParams(nullptr, &fixed, u"44000.5", false)), "44000");
  EXPECT_EQ(S8(ZvGetDateFromValueConditionLinkParams(nullptr, &fixed, u"", false)), "0");
  // DATETO is present and wins; 45001 is raised by one day for the "<" bound.
  EXPECT_EQ(S8(ZvGetDateToValueFromConditionLinkParams(nullptr, &fixed, u"", false, true)), "45002");
  // Reading the kinds creates the missing entries.
  EXPECT_TRUE(fixed.ParamExist(u"DATEFILTERTYPE"));
  TZvParameters single;
  // Single dates have their own entry and their own set of kinds, apart from those of ranges.
  single.NewFromDataType(dtInteger, u"SINGLEDATEFILTERTYPE")->SetAsInteger(dftYesterday);
  EXPECT_EQ(S8(ZvGetDateValueConditionLinkParams(nullptr, &single, u"")), "45426");
}

TEST_F(LinkDates, OwnSettingsAndDaySkipping) {
  SetFixedClock(EncodeDate(2024, 5, 20));  // a Monday
  // The three leading flags make day, month and year offsets from today. Three days back from
  // Monday 20 May, skipping Saturday and Sunday, are the 17th, 16th and 15th, which is 45427.
  EXPECT_EQ(PrepareDate(true, true, true, -3, 0, 0, false, false, false, false, false, true, true, false), 45427);
  // With fixed parts, day 31 of February is pulled back to the month's last day, 29 February 2024.
  EXPECT_EQ(PrepareDate(false, false, false, 31, 2, 2024, false, false, false, false, false, false, false, false),
            45351);
  // Flags can be mixed: the day and month are offsets (0 and -1) while the year 2023 is fixed.
  EXPECT_EQ(PrepareDate(true, true, false, 0, -1, 2023, false, false, false, false, false, false, false, false),
            EncodeDate(2023, 4, 20));
  const TDateTime monday = EncodeDate(2024, 5, 20);
  // With all seven weekdays skipped no day can be reached, so the result is a fixed limit, 0
  // backwards and 2958465 forwards, and the search ends.
  EXPECT_EQ(IncDayWithSkip(monday, -1, true, true, true, true, true, true, true, false), 0);
  EXPECT_EQ(IncDayWithSkip(monday, 1, true, true, true, true, true, true, true, false), 2958465);
  EXPECT_EQ(IncDayWithSkip(monday, 5, false, false, false, false, false, false, false, false), monday + 5);
  // Zero steps return the start day without looking at the skip flags.
  EXPECT_EQ(IncDayWithSkip(monday, 0, true, false, false, false, false, false, false, false), monday);
  SetFixedClock(EncodeDate(2024, 5, 20) + EncodeTime(10, 30, 0, 0));
  // Only the hour is an offset: 10 + 20 = 30 wraps round to 6. The minute is taken as given and
  // second 99 is limited to 59.
  EXPECT_DOUBLE_EQ(PrepareTime(true, false, false, 20, 15, 99), EncodeTime(6, 15, 59, 0));
  TZvParameters own;
  own.NewFromDataType(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(dftftOwnSetting);
  own.NewFromDataType(dtInteger, u"DATEFROMDAY")->SetAsInteger(1);
  own.NewFromDataType(dtInteger, u"DATEFROMMONTH")->SetAsInteger(3);
  own.NewFromDataType(dtInteger, u"DATEFROMYEAR")->SetAsInteger(2020);
  // The bag has no DEPEND entries, so they read as false and 1, 3 and 2020 are a plain date, not
  // offsets. The two checks below show that reading created the missing entries.
  EXPECT_EQ(S8(ZvGetDateFromValueConditionLinkParams(nullptr, &own, u"", false)), S8(ZvFloatToIBStr(EncodeDate(2020, 3, 1))));
  EXPECT_TRUE(own.ParamExist(u"DATEFROMSKIPHOLIDAYS"));
  EXPECT_FALSE(own.ParamByName(u"DATEFROMDAYDEPEND")->GetAsBoolean());
}

TEST_F(LinkDates, FiscalYearsFromTheAccountingPeriods) {
  TZvParameters bag;
  // The pointer stays in use so that the same bag can be switched between the last and the actual
  // fiscal year.
  TZvParameter* kind = bag.NewFromDataType(dtInteger, u"DATEFILTERTYPE");
  kind->SetAsInteger(dftftActualFiscalYear);
  // No period object: calendar years.
  DatesOf d = RangeDates(bag, false, IRef<IZvObjectSpace>(space));
  EXPECT_EQ(S8(d.From), "45292");
  EXPECT_EQ(S8(d.To), "45657");
  kind->SetAsInteger(dftftLastFiscalYear);
  d = RangeDates(bag, false, IRef<IZvObjectSpace>(space));
  EXPECT_EQ(S8(d.From), "44927");
  EXPECT_EQ(S8(d.To), "45291");

  space->Periods = MakeObj<TTestAccountingPeriods>();
  // This period has no predecessor, so last year is its own bounds moved back by a year: 1 March
  // 2022 (44621) to 28 February 2023 (44985), as 2023 has no 29 February.
  space->Periods->Actual = MakeObj<TTestAccountingPeriod>(EncodeDate(2023, 3, 1), EncodeDate(2024, 2, 29));
  d = RangeDates(bag, false, IRef<IZvObjectSpace>(space));
  EXPECT_EQ(S8(d.From), "44621");
  EXPECT_EQ(S8(d.To), "44985");
  // With a predecessor given, its real bounds are used. It starts on 1 January 2022, which moving
  // the actual period back would not give.
  space->Periods->Actual = MakeObj<TTestAccountingPeriod>(
      EncodeDate(2023, 3, 1), EncodeDate(2024, 2, 29),
      IRef<IZvAccountingPeriod>(MakeObj<TTestAccountingPeriod>(EncodeDate(2022, 1, 1), EncodeDate(2023, 2, 28))));
  d = RangeDates(bag, false, IRef<IZvObjectSpace>(space));
  EXPECT_EQ(S8(d.From), S8(ZvFloatToIBStr(EncodeDate(2022, 1, 1))));
  kind->SetAsInteger(dftftActualFiscalYear);
  EXPECT_EQ(S8(RangeDates(bag, false, IRef<IZvObjectSpace>(space)).To), S8(ZvFloatToIBStr(EncodeDate(2024, 2, 29))));
}

// The template's own marks {:A} and {:B} become {:LOW} and {:HIGH}, in the order they stand in the
// text. The kind of link and the period must be set before the values are filled.
TEST_F(LinkDates, FillFValuesWithDatesRenamesTheMarks) {
  IRef<IZvConditionLink> l = Link(Desc(u"D", ctDateTime, {{ckRange, u"D BETWEEN {:A} AND {:B}"}}));
  l->SetUsedKind(ckRange);
  l->GetValueBag()->GetOrCreateParam(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(dftftLastMonth);
  l->FillFValuesWithDates();
  EXPECT_EQ(S8(l->GetValuesParams()->GetParam(0)->Name()), "{:LOW}");
  EXPECT_EQ(S8(l->GetValuesParams()->GetParam(1)->Name()), "{:HIGH}");
  EXPECT_EQ(S8(l->GetValues(0)), "45383");
  EXPECT_EQ(S8(l->GetValues(1)), "45412");
  EXPECT_EQ(S8(l->GetDateToValueHighIncreased()), "45413");

  IRef<IZvConditionLink> one = Link(Desc(u"E", ctDateTime, {{ckSingle, u"D = {:A}"}}, {u"SingleSetupOnly=1"}));
  one->SetUsedKind(ckSingle);
  // A link set up for single dates only has no range to fill, so asking for one raises.
  EXPECT_ANY_THROW(one->FillFValuesWithDates());
  EXPECT_ANY_THROW(one->GetDateFromValue());  // a single date has no range

  IRef<IZvConditionLink> times =
      Link(Desc(u"T", ctDateTime, {{ckRange, u"D >= {:LOW} AND D < {:HIGH}"}}, {u"IncludeTime=1"}));
  times->SetUsedKind(ckRange);
  // Times need both the description's IncludeTime=1 and this entry in the bag. {:HIGH} then gets
  // the increased bound 45428, so "<" still covers the last second of the day.
  Bag(times, u"{DATESWITHTIME}", u"1");
  times->GetValueBag()->GetOrCreateParam(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(dftftToday);
  EXPECT_EQ(S8(times->GetFinalSQL()), "D >= 45427 AND D < 45428");
}

// A period from 10:00:00 to 10:00:00 of one day finds the row of that very
// second, stored as the day number's double, and neither second beside it;
// so does a period of the whole second's day to 23:59:59.
TEST_F(LinkDates, ATimePeriodFindsTheRowsOfItsBoundsOnTheDatabase) {
  TPrepareSqlite db;
  db.Exec(u"CREATE TABLE T (ID INTEGER, D DOUBLE PRECISION)");
  // Written as expressions SQLite computes in doubles as the day and the time do.
  db.Exec(u"INSERT INTO T VALUES (1, 45427 + 35999.0e0/86400), (2, 45427 + 36000.0e0/86400), "
          u"(3, 45427 + 36001.0e0/86400), (4, 45427 + 86399.0e0/86400), (5, 45428)");
  // In the first case the upper bound must lie above second 36000 and no higher than 36001, or row
  // 2 is lost or row 3 slips in. In the second, row 3 sits exactly on the lower bound, and the
  // upper one must let in second 86399 but not day 45428.
  const struct {
    TDateTime From, To;
    std::vector<UnicodeString> Rows;
  } cases[] = {
      {EncodeTime(10, 0, 0, 0), EncodeTime(10, 0, 0, 0), {u"2"}},
      {EncodeTime(10, 0, 1, 0), EncodeTime(23, 59, 59, 0), {u"3", u"4"}},
  };
  for (const auto& c : cases) {
    // A new link for each case, so no bag entry carries over from the one before.
    IRef<IZvConditionLink> l =
        Link(Desc(u"T", ctDateTime, {{ckRange, u"D >= {:LOW} AND D < {:HIGH}"}}, {u"IncludeTime=1"}));
    l->SetUsedKind(ckRange);
    Bag(l, u"{DATESWITHTIME}", u"1");
    TZvParameters* bag = static_cast<TZvParameters*>(l->GetValueBag());
    bag->GetOrCreateParam(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(dftftSpecifiedDates);
    // Day and time are separate entries that together make one bound: 45427 with 10:00:00 is 45427
    // + 36000/86400.
    bag->GetOrCreateParam(dtDateTime, u"DATEFROM")->SetAsDateTime(45427);
    bag->GetOrCreateParam(dtDateTime, u"TIMEFROM")->SetAsDateTime(c.From);
    bag->GetOrCreateParam(dtDateTime, u"DATETO")->SetAsDateTime(45427);
    bag->GetOrCreateParam(dtDateTime, u"TIMETO")->SetAsDateTime(c.To);
    const UnicodeString sql = u"SELECT ID FROM T WHERE " + l->GetFinalSQL() + u" ORDER BY ID";
    EXPECT_EQ(db.Column(sql), c.Rows) << S8(sql);
  }
}

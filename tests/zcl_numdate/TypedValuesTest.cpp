// Dates, times and numbers as a user types them, key by key through the
// message pump, and what the record stores afterwards.
#include "Clock.h"
#include "NumDateFixture.h"
#include "uZCLDateEdit.h"
#include "uZCLDateTimeEdit.h"
#include "uZCLNumEdit.h"
#include "uZCLTimeEdit.h"

namespace {

// Supplies what a typed date leaves out: "5.3" takes the year 2024 from it, "07" the month and the
// year.
const TDateTime kTypingDay = EncodeDate(2024, 3, 14);

// Fixture that types through simulated input under a stopped clock, so that values completed from
// today's date come out the same on every run.
class TypedValuesTest : public NumDateTest {
 protected:
  void SetUp() override {
    NumDateTest::SetUp();
    uZCLDateTimeEditInitialization();
    uZCLNumEditInitialization();
    // 0.4 of a day is 09:36, so the clock stands within the day and not at midnight.
    SetFixedClock(kTypingDay + 0.4);
  }
  void TearDown() override {
    // The fixed clock is not tied to the form or the edits, so it has to be released explicitly.
    ResetClock();
    NumDateTest::TearDown();
    uZCLNumEditFinalization();
    uZCLDateTimeEditFinalization();
  }
  // The form owns the edit. A test that makes one per case deletes it itself, which also takes it
  // off the form's list.
  template <class T>
  T* Add() {
    auto* e = new T(form);
    e->SetLeft(10);
    e->SetTop(10);
    e->SetParent(form);
    return e;
  }
  // Focus (which selects the whole text) and type, as a user does.
  static void TypeInto(TWinControl* AControl, const UnicodeString& AText) {
    AControl->SetFocus();
    // Lets the focus change, and the selection that comes with it, take effect before the first
    // character arrives.
    ZvPump();
    ZvSimulateText(AText);
    ZvPump();
  }
  // Focus and empty the edit with the keyboard: all selected, then Delete.
  static void ClearByKeys(TWinControl* AControl) {
    AControl->SetFocus();
    ZvPump();
    Key('A', 4);
    Key(VK_DELETE);
  }
};

struct TypedCase {
  const char16_t* Typed;
  const char16_t* Shown;  // after leaving the edit
  TDateTime Value;
};

// The forms differ in separators, leading zeros and missing parts, and all end as dd.mm.yyyy.
// "31012024" is split by position into 31, 01 and 2024, while "5.3.2024" is split at its dots and
// padded to 05.03.2024.
TEST_F(TypedValuesTest, DatesTypedInEveryForm) {
  const TypedCase cases[] = {
      {u"31.01.2024", u"31.01.2024", EncodeDate(2024, 1, 31)},
      {u"05.03.2024", u"05.03.2024", EncodeDate(2024, 3, 5)},
      {u"31012024", u"31.01.2024", EncodeDate(2024, 1, 31)},
      {u"5.3.2024", u"05.03.2024", EncodeDate(2024, 3, 5)},
      {u"05.3.2024", u"05.03.2024", EncodeDate(2024, 3, 5)},
      {u"5.03.2024", u"05.03.2024", EncodeDate(2024, 3, 5)},
      {u"31/12/2023", u"31.12.2023", EncodeDate(2023, 12, 31)},
      {u"31,12,2023", u"31.12.2023", EncodeDate(2023, 12, 31)},
      {u"05.03.", u"05.03.2024", EncodeDate(2024, 3, 5)},
      {u"5.3", u"05.03.2024", EncodeDate(2024, 3, 5)},
      {u"07", u"07.03.2024", EncodeDate(2024, 3, 7)},
  };
  auto* date = Add<TZCLDateEdit>();
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(U8(c.Typed));
    // One edit serves all rows; emptied first, it holds no digits of the previous date that could
    // mix with the new ones.
    date->Clear();
    TypeInto(date, c.Typed);
    Leave();
    EXPECT_EQ(date->EditText(), c.Shown);
    // Dates are whole day numbers, so they compare exactly; the tests with a time part allow a
    // tolerance.
    EXPECT_EQ(date->Date(), c.Value);
  }
}

// Short parts are filled from different sides. In "9:5" the 5 means five minutes and becomes 05,
// but in "9:5:7,42" the digits after the comma are a fraction of a second, so 42 becomes 420
// milliseconds, not 042. Parts left out count as zero: "14" gives 14:00.
TEST_F(TypedValuesTest, TimesTypedInEveryFormat) {
  const struct {
    TZvTimeFormat Format;
    TypedCase Case;
  } cases[] = {
      {tfHHmm, {u"14:30", u"14:30", EncodeTime(14, 30, 0, 0)}},
      {tfHHmm, {u"1430", u"14:30", EncodeTime(14, 30, 0, 0)}},
      {tfHHmm, {u"09:05", u"09:05", EncodeTime(9, 5, 0, 0)}},
      {tfHHmm, {u"14", u"14:00", EncodeTime(14, 0, 0, 0)}},
      {tfHHmm, {u"14:", u"14:00", EncodeTime(14, 0, 0, 0)}},
      {tfHHmmss, {u"14:30:15", u"14:30:15", EncodeTime(14, 30, 15, 0)}},
      {tfHHmmss, {u"143015", u"14:30:15", EncodeTime(14, 30, 15, 0)}},
      {tfHHmmss, {u"14:30", u"14:30:00", EncodeTime(14, 30, 0, 0)}},
      {tfHHmmss, {u"14:3015", u"14:30:15", EncodeTime(14, 30, 15, 0)}},
      {tfHHmmssMSec, {u"09:05:07,042", u"09:05:07,042", EncodeTime(9, 5, 7, 42)}},
      {tfHHmmssMSec, {u"090507042", u"09:05:07,042", EncodeTime(9, 5, 7, 42)}},
      {tfHHmmssMSec, {u"09:05:07", u"09:05:07,000", EncodeTime(9, 5, 7, 0)}},
      // One digit for a part, as "5.3.2024" is for the dates.
      {tfHHmm, {u"1:30", u"01:30", EncodeTime(1, 30, 0, 0)}},
      {tfHHmm, {u"9:5", u"09:05", EncodeTime(9, 5, 0, 0)}},
      {tfHHmm, {u"9:05", u"09:05", EncodeTime(9, 5, 0, 0)}},
      {tfHHmm, {u"19:5", u"19:05", EncodeTime(19, 5, 0, 0)}},
      {tfHHmmss, {u"9:05:07", u"09:05:07", EncodeTime(9, 5, 7, 0)}},
      {tfHHmmss, {u"9:5:7", u"09:05:07", EncodeTime(9, 5, 7, 0)}},
      {tfHHmmssMSec, {u"9:5:7,42", u"09:05:07,420", EncodeTime(9, 5, 7, 420)}},
  };
  auto* time = Add<TZCLTimeEdit>();
  for (const auto& [format, c] : cases) {
    SCOPED_TRACE(U8(c.Typed));
    // Set before typing, since the format decides how the digits are divided: "143015" needs the
    // seconds, "090507042" the milliseconds too.
    time->SetTimeFormat(format);
    time->Clear();
    TypeInto(time, c.Typed);
    Leave();
    EXPECT_EQ(time->EditText(), c.Shown);
    // 1e-9 of a day is about 0.09 ms: wide enough for rounding in the fractions, narrow enough to
    // notice a single wrong millisecond.
    EXPECT_NEAR(time->Time(), c.Value, 1e-9);
  }
}

TEST_F(TypedValuesTest, ADateAndATimeTypedIntoTheCombinedEdit) {
  const struct {
    const char16_t* Date;
    const char16_t* Time;
    TDateTime Value;
  } cases[] = {
      {u"31.01.2024", u"14:30", EncodeDate(2024, 1, 31) + EncodeTime(14, 30, 0, 0)},
      {u"5.3.2024", u"0905", EncodeDate(2024, 3, 5) + EncodeTime(9, 5, 0, 0)},
      {u"31122023", u"23:59", EncodeDate(2023, 12, 31) + EncodeTime(23, 59, 0, 0)},
      {u"31.01.2024", u"1:30", EncodeDate(2024, 1, 31) + EncodeTime(1, 30, 0, 0)},
      {u"5.3.2024", u"9:5", EncodeDate(2024, 3, 5) + EncodeTime(9, 5, 0, 0)},
  };
  auto* panel = Add<TZCLDateTimeEdit>();
  panel->SetKind(dtekDateTime);
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.Date));
    // The panel is shared by all rows, so the previous date and time are taken out first.
    panel->SetDateTime(0);
    TypeInto(panel->DateEdit(), c.Date);
    // Moving the focus here leaves the date edit, so the typed date must be taken over then and
    // survive the entry of the time. The first row adds up to 45322 + 0.604167.
    TypeInto(panel->TimeEdit(), c.Time);
    Leave();
    EXPECT_NEAR(panel->DateTime(), c.Value, 1e-9);
  }
}

// Here nothing is selected, so the typed characters meet the old text instead of replacing it at
// once. Shorter entries are the hard ones: "1.2.2024" over 31.12.2023 must give 01.02.2024 with no
// old digit left behind.
TEST_F(TypedValuesTest, AWholeValueTypedOverTheOldOneFromItsStart) {
  const struct {
    TDateTimeEditKind Kind;
    TDateTime Old;
    const char16_t* Typed;
    const char16_t* Shown;
  } cases[] = {
      {dtekDate, EncodeDate(2024, 3, 5), u"31.01.2024", u"31.01.2024"},
      {dtekDate, EncodeDate(2024, 3, 5), u"5.3.2024", u"05.03.2024"},
      {dtekDate, EncodeDate(2024, 3, 5), u"31012024", u"31.01.2024"},
      {dtekDate, EncodeDate(2023, 12, 31), u"1.2.2024", u"01.02.2024"},
      {dtekTime, EncodeTime(18, 0, 0, 0), u"9:05", u"09:05"},
      {dtekTime, EncodeTime(18, 0, 0, 0), u"9:5", u"09:05"},
      {dtekTime, EncodeTime(18, 45, 0, 0), u"07:30", u"07:30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.Typed));
    auto* e = Add<TZCLDateEdit>();
    e->SetKind(c.Kind);
    e->SetValue(c.Old);
    e->SetFocus();
    ZvPump();
    // The caret at the start, nothing selected.
    Key(VK_HOME);
    // With the caret elsewhere the rows would no longer test typing from the start, so the test
    // stops here.
    ASSERT_EQ(e->SelStart(), 0);
    ZvSimulateText(c.Typed);
    Leave();
    EXPECT_EQ(e->EditText(), c.Shown);
    delete e;
  }
}

// ---------------------------------------------------------------------------
// What the record stores

class StoredValuesTest : public TypedValuesTest {
 protected:
  void SetUp() override {
    TypedValuesTest::SetUp();
    table = new TRxMemoryData(form);
    table->FieldDefs().Add(u"Day", ftDate);
    table->FieldDefs().Add(u"At", ftTime);
    table->FieldDefs().Add(u"When", ftDateTime);
    table->FieldDefs().Add(u"Count", ftInteger);
    table->FieldDefs().Add(u"Small", ftSmallint);
    table->FieldDefs().Add(u"Big", ftLargeint);
    table->Open();
    // The values go to the fields by position, in the order of the definitions above. 0.75 is
    // 18:00, so "When" holds a date and a time that can be cleared separately.
    table->AppendRecord({Variant(EncodeDate(2024, 3, 5)), Variant(0.75), Variant(EncodeDate(2024, 3, 5) + 0.75),
                         Variant(7), Variant(3), Variant(int64_t{5})});
    tableSource = new TDataSource(form);
    tableSource->SetDataSet(table);
  }
  template <class T>
  T* Bind(const UnicodeString& AField, int ATop) {
    auto* e = Add<T>();
    e->SetTop(ATop);
    e->SetDataSource(tableSource);
    e->SetDataField(AField);
    return e;
  }
  TField* Field(const UnicodeString& AName) { return table->FieldByName(AName); }
  TRxMemoryData* table = nullptr;
  TDataSource* tableSource = nullptr;
};

// The rows build on each other, because each one posts to the same record. The first leaves 6
// March in "When"; the last clears only the time and expects that day, then types 18:00, which
// gives the 6 March plus 0.75 checked at the end.
TEST_F(StoredValuesTest, AClearedDateOrTimeStoresNoValue) {
  struct Case {
    const char16_t* FieldName;
    TDateTimeEditKind Kind;
    bool Null;
    TDateTime Stored;  // when not null
  } cases[] = {
      {u"When", dtekDate, true, 0},
      {u"Day", dtekDate, true, 0},
      {u"At", dtekTime, true, 0},
      // A date stays beside a cleared time: midnight of that day (the one
      // typed into the date case above).
      {u"When", dtekTime, false, EncodeDate(2024, 3, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.FieldName));
    auto* e = Bind<TZCLDateEdit>(c.FieldName, 10);
    e->SetKind(c.Kind);
    // The record must be in edit state for the cleared value to be posted.
    table->Edit();
    ClearByKeys(e);
    Leave();
    table->Post();
    EXPECT_EQ(Field(c.FieldName)->IsNull(), c.Null);
    if (!c.Null) {
      EXPECT_NEAR(Field(c.FieldName)->AsFloat(), c.Stored, 1e-9);
    }
    // Typed back in, the value is stored again.
    table->Edit();
    // Uses the part that the edit's kind shows; a date typed for the time kind would not fit.
    TypeInto(e, c.Kind == dtekDate ? u"06.03.2024" : u"18:00");
    Leave();
    table->Post();
    EXPECT_FALSE(Field(c.FieldName)->IsNull());
    // Removed before the next row binds its own, so only one edit at a time is attached to the
    // record.
    delete e;
  }
  EXPECT_NEAR(Field(u"When")->AsFloat(), EncodeDate(2024, 3, 6) + 0.75, 1e-9);
}

// Rows sit on both sides of each type's range, with the exact ends 2147483647, -2147483648 and
// -32768 still accepted. 9e15 lies below 2^53, so a double holds it exactly and the comparison is
// fair.
TEST_F(StoredValuesTest, AnIntegerFieldRefusesWhatItsTypeCannotHold) {
  struct Case {
    const char16_t* FieldName;
    double Value;
    const char16_t* Error;  // none: stored
  } cases[] = {
      {u"Count", 5e9, u"Hodnota mus\u00ed b\u00fdt mezi -2147483648 a 2147483647."},
      {u"Count", -3e9, u"Hodnota mus\u00ed b\u00fdt mezi -2147483648 a 2147483647."},
      {u"Count", 2147483647, nullptr},
      {u"Count", -2147483648.0, nullptr},
      {u"Small", 40000, u"Hodnota mus\u00ed b\u00fdt mezi -32768 a 32767."},
      {u"Small", -32768, nullptr},
      {u"Big", 1e19, u"Hodnota mus\u00ed b\u00fdt mezi -9223372036854775808 a 9223372036854775807."},
      {u"Big", 9e15, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.FieldName) + " " + std::to_string(c.Value));
    auto* e = Bind<TZCLNumEdit>(c.FieldName, 40);
    // Limits far wider than the field types, so SetValue does not clamp 5e9 or 1e19 first and the
    // refusal has to come from writing the field.
    e->SetMaxValue(1e20);
    e->SetMinValue(-1e20);
    table->Edit();
    // Read before the update, to show that a refused value leaves the field as it was.
    const double before = Field(c.FieldName)->AsFloat();
    e->SetValue(c.Value);
    try {
      e->UpdateData();
      EXPECT_TRUE(c.Error == nullptr) << "no range error";
      EXPECT_DOUBLE_EQ(Field(c.FieldName)->AsFloat(), c.Value);
    } catch (const ERangeError& ex) {
      EXPECT_EQ(ex.Message(), c.Error ? c.Error : u"");
      EXPECT_DOUBLE_EQ(Field(c.FieldName)->AsFloat(), before) << "nothing written";
    }
    // Drops the accepted values too, so each row starts from the stored record.
    table->Cancel();
    delete e;
  }
}

TEST_F(StoredValuesTest, ANumberTypedBeyondTheIntegerRangeIsRefusedOnPost) {
  auto* e = Bind<TZCLNumEdit>(u"Count", 40);
  // Above the typed 3000000000, so the edit's maximum lets the number through and the Integer
  // field's 2147483647 is what stops it.
  e->SetMaxValue(1e10);
  table->Edit();
  TypeInto(e, u"3000000000");
  // The focus is still in the edit, so Post itself has to fetch the typed text and pass on the
  // error.
  EXPECT_THROW(table->Post(), ERangeError);
  EXPECT_EQ(Field(u"Count")->AsInteger(), 7) << "the record keeps its number";
  table->Cancel();
  // Cancelling also brings the edit back to the record's number, in place of the refused text.
  EXPECT_EQ(e->TCustomEdit::Text(), u"7");
  // Leaving tells the user in Czech, also where the edit's own limits are
  // the type's: the largest 64-bit number typed is no double below 2^63.
  auto* big = Bind<TZCLNumEdit>(u"Big", 70);
  table->Edit();
  // As a double this rounds up to 9223372036854775808, one more than the type holds, so even the
  // largest valid figure is refused when typed.
  TypeInto(big, u"9223372036854775807");
  // Emptied so that the count below covers this one attempt to leave.
  Application()->HandledExceptions.clear();
  Key(VK_TAB);
  ASSERT_EQ(Application()->HandledExceptions.size(), 1u);
  EXPECT_EQ(Application()->HandledExceptions.front(),
            u"ERangeError: Hodnota mus\u00ed b\u00fdt mezi -9223372036854775808 a 9223372036854775807.");
  EXPECT_EQ(Field(u"Big")->AsLargeInt(), 5);
  EXPECT_TRUE(big->Focused()) << "kept for correcting";
  // Gives up the refused text first, so that it is no longer pending when the edit is deleted.
  Key(VK_ESCAPE);
  table->Cancel();
  delete big;
  // The whole value read as an integer: beyond 64 bits it is refused too.
  auto* free = Add<TZCLNumEdit>();
  free->SetTop(70);
  free->SetMaxValue(1e20);
  free->SetMinValue(-1e20);
  // Within the edit's own limits but beyond 2^63, about 9.22e18, so it is the conversion to an
  // integer that throws, not the setting of the value.
  free->SetValue(1e19);
  EXPECT_THROW(free->AsInteger(), ERangeError);
  free->SetValue(-1e19);
  EXPECT_THROW(free->AsInteger(), ERangeError);
  free->SetValue(-123.7);
  // The fraction is cut off towards zero; rounding would give -124.
  EXPECT_EQ(free->AsInteger(), -123);
}

}  // namespace

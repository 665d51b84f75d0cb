// The date and time edits: masks, texts, values, binding, kind changes,
// the keyboard and stepping, and the combined date-time edit.
#include <functional>

#include "Clock.h"
#include "NumDateFixture.h"
#include "TestStyle.h"
#include "uVclSpin.h"
#include "uZCLDateEdit.h"
#include "uZCLDateTimeEdit.h"
#include "uZCLTimeEdit.h"

namespace {

// Checks the date edit, the time edit, the panel that combines them and the spin button. Most edit
// tests write a text or value, put the caret on a part, send keys or steps, and then compare the
// masked text with the value read back. The bound ones also compare the field, which must keep
// whatever half of the date and time the edit does not show. The clock is fixed, because missing
// date parts, the key for today and the keypad steps start from it. The spin button tests run on a
// manual clock that drives the repeating.
constexpr uint16_t kKeyAdd = 0x6B, kKeySubtract = 0x6D;
const TDateTime kToday = EncodeDate(2024, 3, 14);

// Adds the combined edit's unit and a fixed clock to the base fixture. Caret and Add bring an edit
// into the state in which keys and steps act on a known part.
class DateEditTest : public NumDateTest {
 protected:
  void SetUp() override {
    NumDateTest::SetUp();
    uZCLDateTimeEditInitialization();
    // 0.4 of a day is 09:36, the time the key for now has to give.
    SetFixedClock(kToday + 0.4);
  }
  void TearDown() override {
    ResetClock();
    NumDateTest::TearDown();
    uZCLDateTimeEditFinalization();
  }
  // The parent is set before the focus, since a control without a parent window cannot take it.
  // Tests that bind the edit to a field first pass false and focus it later.
  template <class T>
  T* Add(bool AFocus = true) {
    auto* e = new T(form);
    e->SetLeft(10);
    e->SetTop(10);
    e->SetParent(form);
    if (AFocus) {
      e->SetFocus();
      ZvPump();
    }
    return e;
  }
  // Leaves nothing selected, so the next key or step acts on the part at this position.
  static void Caret(TCustomEdit* e, int APos) {
    e->SetSelStart(APos);
    e->SetSelLength(0);
  }
};

TEST_F(DateEditTest, MasksAndPartPositions) {
  auto* date = Add<TZCLDateEdit>(false);
  // The 1 keeps the separators in the text and the last field is the blank, so an empty date reads
  // as dots between spaces.
  EXPECT_EQ(date->EditMask(), u"99.99.9999;1; ");
  // The positions count from one in a text like 05.03.2024.
  EXPECT_EQ(date->DayPos(), 1);
  EXPECT_EQ(date->MonthPos(), 4);
  EXPECT_EQ(date->YearPos(), 7);
  EXPECT_EQ(date->Width(), 80);
  auto* time = Add<TZCLTimeEdit>(false);
  EXPECT_EQ(time->Width(), 50);
  // The positions count from the right end, which a wider hour part does not shift. In
  // 09:05:07,042, twelve characters long, the minutes begin 9 from the end, the seconds 6 and the
  // milliseconds 3; 0 means that the format lacks the part. The first format comes again at the
  // end to check the way back from the widest one.
  struct Case {
    TZvTimeFormat Format;
    const char16_t* Mask;
    int MinRight, SecRight, MSecRight;
  } cases[] = {{tfHHmm, u"99\\:99", 2, 0, 0},
               {tfHHmmss, u"99\\:99\\:99", 5, 2, 0},
               {tfHHmmssMSec, u"99\\:99\\:99\\,999", 9, 6, 3},
               {tfHHmm, u"99\\:99", 2, 0, 0}};
  for (const Case& c : cases) {
    time->SetTimeFormat(c.Format);
    EXPECT_EQ(time->TimeMask(), c.Mask);
    // The blank of a time is 0 rather than a space, so an empty time reads 00:00.
    EXPECT_EQ(time->EditMask(), UnicodeString(c.Mask) + u";1;0");
    EXPECT_EQ(time->MinPosRight(), c.MinRight);
    EXPECT_EQ(time->SecPosRight(), c.SecRight);
    EXPECT_EQ(time->MSecPosRight(), c.MSecRight);
  }
  // The widths follow the formats: 50, 66, 98.
  EXPECT_EQ(time->Width(), 50);
  time->SetTimeFormat(tfHHmmssMSec);
  EXPECT_EQ(time->Width(), 98);
  EXPECT_EQ(date->Button()->Visible(), true);
  EXPECT_FALSE(time->Button()->Visible());
  EXPECT_EQ(time->TimeSpin()->Parent(), time);
  // The spin button belongs to the time kind; a date edit keeps it without a parent, so it does
  // not show.
  EXPECT_EQ(date->TimeSpin()->Parent(), nullptr);
}

TEST_F(DateEditTest, TextsAndValues) {
  auto* date = Add<TZCLDateEdit>();
  // For a date 0 means empty, while the time edit below shows the same value as midnight.
  date->SetValue(0);
  EXPECT_EQ(date->EditText(), u"  .  .    ");
  EXPECT_EQ(date->Date(), 0);
  // The time of day is cut off: 0.7 is neither shown nor read back.
  date->SetValue(EncodeDate(2024, 3, 5) + 0.7);
  EXPECT_EQ(date->EditText(), u"05.03.2024");
  EXPECT_EQ(date->Date(), EncodeDate(2024, 3, 5));
  // Only the day typed: the current month and year.
  date->Clear();
  date->SelectAll();
  Caret(date, 0);
  TypeText(date, u"07");
  EXPECT_EQ(date->Date(), EncodeDate(2024, 3, 7));

  auto* time = Add<TZCLTimeEdit>();
  time->SetTop(40);
  time->SetValue(0);
  EXPECT_EQ(time->EditText(), u"00:00");
  EXPECT_EQ(time->Time(), 0);
  // The 45000 whole days are dropped, and 14.5 hours remain.
  time->SetValue(45000 + 14.5 / 24);
  EXPECT_EQ(time->EditText(), u"14:30");
  EXPECT_NEAR(time->Time(), 14.5 / 24, 1e-9);
  time->SetTimeFormat(tfHHmmssMSec);
  time->SetValue(EncodeTime(9, 5, 7, 42));
  EXPECT_EQ(time->EditText(), u"09:05:07,042");
  EXPECT_NEAR(time->Time(), EncodeTime(9, 5, 7, 42), 1e-9);

  // Durations: hours beyond a day, the hour part widened as needed.
  auto* hours = Add<TZCLTimeEdit>(false);
  hours->SetTop(70);
  hours->SetAllowTimeMoreThan24(true);
  // One and a half days are 36 hours; with the option on, the days are counted into the hours.
  hours->SetValue(1.5);
  EXPECT_EQ(hours->EditText(), u"36:00");
  EXPECT_NEAR(hours->Time(), 1.5, 1e-9);
  // Five days are 120 hours, so the mask grows to three hour places.
  hours->SetValue(5);
  EXPECT_EQ(hours->HourPlaces(), 3);
  EXPECT_EQ(hours->EditText(), u"120:00");
  EXPECT_NEAR(hours->Time(), 5, 1e-9);
  // Hours may pass 24, but 75 minutes are still refused.
  hours->SetEditText(u"010:75");
  TDateTime v;
  EXPECT_FALSE(hours->TryParseText(v));
  // 2.25 days times 24 is 54 hours.
  EXPECT_EQ(hours->HoursToText(2.25), u"54:00");
  TDateTime t;
  EXPECT_TRUE(hours->ParseHours(u"30:15", t));
  EXPECT_NEAR(t, 30.25 / 24, 1e-9);
  EXPECT_FALSE(hours->ParseHours(u"3x:15", t));
}

TEST_F(DateEditTest, AnInvalidDateIsRefusedInCzechOnExitKeepingTheTextAndTheFieldKeepsItsValue) {
  auto* date = Add<TZCLDateEdit>(false);
  date->SetDataSource(numbersSource);
  date->SetDataField(u"When");
  EXPECT_EQ(date->EditText(), u"05.03.2024");
  date->SetFocus();
  ZvPump();
  numbers->Edit();
  // Typed as the user does: no 29th of February in 2023, no 31st of April,
  // no year 1000 before the calendar's start (the fifth digit of 10000
  // finds no place), a year of three digits.
  for (const char16_t* keys : {u"29.2.2023", u"31.4.2024", u"1.1.10000", u"5.3.199"}) {
    // Each round starts from an empty mask, so nothing of the text refused before is left in the
    // new one.
    date->SelectAll();
    Key(VK_DELETE);
    Caret(date, 0);
    TypeText(date, keys);
    // Taken from the edit rather than from the keys, since the mask pads and cuts what is typed:
    // "5.3.199" stands there as "05.03.199 ".
    const UnicodeString typed = date->EditText();
    // The list gathers over the rounds; emptied here, it must then hold exactly the one error of
    // this Tab.
    Application()->HandledExceptions.clear();
    Key(VK_TAB);
    ASSERT_EQ(Application()->HandledExceptions.size(), 1u) << U8(keys);
    EXPECT_EQ(Application()->HandledExceptions.front(), u"EDBEditError: Chybn\u011b zadan\u00e9 datum.") << U8(keys);
    EXPECT_EQ(date->EditText(), typed) << U8(keys);
    EXPECT_TRUE(date->Focused()) << U8(keys);
    EXPECT_EQ(date->SelLength(), 10) << "what was typed is selected for correcting";
    // The field is at 18:00, which is the 0.75, and neither its date nor its time may change.
    EXPECT_NEAR(numbers->FieldByName(u"When")->AsFloat(), EncodeDate(2024, 3, 5) + 0.75, 1e-9) << U8(keys);
  }
  // Enter refuses it alike.
  Application()->HandledExceptions.clear();
  Key(VK_RETURN);
  EXPECT_EQ(Application()->HandledExceptions.size(), 1u);
  // Still the text of the last round, with a blank in the place of the missing fourth digit.
  EXPECT_EQ(date->EditText(), u"05.03.199 ");
  // Escape gives the field's value back.
  Key(VK_ESCAPE);
  EXPECT_EQ(date->EditText(), u"05.03.2024");
  // A valid date written keeps the field's time of day.
  date->SetEditText(u"06.03.2024");
  Leave();
  EXPECT_FALSE(date->Focused());
  // Makes bound controls hand over their changes, so the field can be read without posting.
  numbers->UpdateRecord();
  EXPECT_NEAR(numbers->FieldByName(u"When")->AsFloat(), EncodeDate(2024, 3, 6) + 0.75, 1e-9);
  // A time edit keeps the field's date.
  auto* time = Add<TZCLTimeEdit>(false);
  time->SetTop(40);
  time->SetDataSource(numbersSource);
  time->SetDataField(u"When");
  EXPECT_EQ(time->EditText(), u"18:00");
  time->SetValue(8.5 / 24);
  // Writes the new time at once, without leaving the edit. The date written just before, 6 March,
  // has to survive.
  time->UpdateData();
  EXPECT_NEAR(numbers->FieldByName(u"When")->AsFloat(), EncodeDate(2024, 3, 6) + 8.5 / 24, 1e-9);
  // No such time of day: refused in Czech, the typed text kept.
  time->SetFocus();
  ZvPump();
  Caret(time, 0);
  // The checks while typing are off here, so 25 and 75 both get into the mask and are refused on
  // leaving.
  TypeText(time, u"2575");
  Application()->HandledExceptions.clear();
  Key(VK_TAB);
  ASSERT_EQ(Application()->HandledExceptions.size(), 1u);
  EXPECT_EQ(Application()->HandledExceptions.front(), u"EDBEditError: Chybn\u011b zadan\u00fd \u010das.");
  EXPECT_EQ(time->EditText(), u"25:75");
  EXPECT_TRUE(time->Focused());
  EXPECT_NEAR(numbers->FieldByName(u"When")->AsFloat(), EncodeDate(2024, 3, 6) + 8.5 / 24, 1e-9);
  Key(VK_ESCAPE);
  EXPECT_EQ(time->EditText(), u"08:30");
  numbers->Post();
}

// A field that cannot take a value: stepping by the arrows, the keypad,
// the spin button or the key for today leaves the text at the field's
// value and the record unedited, and the edit is left without an error.
TEST_F(DateEditTest, AReadOnlyFieldIsNotSteppedAndTheEditCanBeLeft) {
  numbers->FieldByName(u"When")->SetReadOnly(true);
  auto* date = Add<TZCLDateEdit>(false);
  date->SetDataSource(numbersSource);
  date->SetDataField(u"When");
  auto* time = Add<TZCLTimeEdit>(false);
  time->SetTop(40);
  time->SetDataSource(numbersSource);
  time->SetDataField(u"When");
  // Both kinds of edit go through the same keys, each with the text its half of the field must
  // keep showing.
  const struct {
    TZCLCustDateTimeEdit* Edit;
    const char16_t* Shown;
  } edits[] = {{date, u"05.03.2024"}, {time, u"18:00"}};
  for (const auto& e : edits) {
    e.Edit->SetFocus();
    ZvPump();
    Caret(e.Edit, 0);
    Key(VK_UP);
    Key(kKeyAdd);
    Key(kKeySubtract, 1);
    Type(e.Edit, u't');
    // The date edit's spin button has no parent, so this way of stepping is tried on the time
    // edit.
    if (e.Edit == time) time->TimeSpin()->UpButton()->Click();
    EXPECT_EQ(e.Edit->EditText(), e.Shown);
    // Still browsing: none of the keys may have put the record into edit state.
    EXPECT_EQ(numbers->State(), dsBrowse);
    EXPECT_NO_THROW(Leave());
    EXPECT_EQ(e.Edit->EditText(), e.Shown);
  }
  EXPECT_NEAR(numbers->FieldByName(u"When")->AsFloat(), EncodeDate(2024, 3, 5) + 0.75, 1e-9);
}

TEST_F(DateEditTest, KindChangesKeepWhatTheNewKindHolds) {
  auto* time = Add<TZCLTimeEdit>(false);
  time->SetValue(14.5 / 24);
  time->SetKind(dtekDate);
  // A time holds no date, so the new kind starts from today. The edit at midnight below has the
  // value 0, counts as empty, and becomes an empty date.
  EXPECT_EQ(time->GetDate(), kToday);
  EXPECT_EQ(time->EditText(), u"14.03.2024");
  auto* midnight = Add<TZCLTimeEdit>(false);
  midnight->SetKind(dtekDate);
  EXPECT_EQ(midnight->EditText(), u"  .  .    ");
  auto* date = Add<TZCLDateEdit>(false);
  date->SetValue(EncodeDate(2024, 3, 5));
  date->SetKind(dtekTime);
  // A date carries no time of day, so midnight is what is left.
  EXPECT_EQ(date->EditText(), u"00:00");
  try {
    date->SetKind(dtekDateTime);
    // Reached when nothing was thrown. The combined kind belongs to the panel, and a single edit
    // has to refuse it.
    ADD_FAILURE() << "no assertion";
  } catch (const Exception& ex) {
    EXPECT_NE(ex.Message().find(u"Assertion failure"), UnicodeString::npos);
  }
}

TEST_F(DateEditTest, ThePartUnderTheCaret) {
  auto* date = Add<TZCLDateEdit>();
  date->SetValue(EncodeDate(2024, 3, 5));
  // A caret on a separator counts to the part before it, so 2 gives the day again. The year has
  // two parts: its first digit, and the other three together from position 7 on.
  struct Case {
    int Caret;
    TZvDateTimeEditedPart Part;
  } cases[] = {{0, dtpDay1}, {1, dtpDay2}, {2, dtpDay1}, {3, dtpMonth1}, {4, dtpMonth2}, {6, dtpYear1}, {7, dtpYear24},
               {9, dtpYear24}};
  for (const Case& c : cases) {
    Caret(date, c.Caret);
    EXPECT_EQ(date->GetEditedPart(), c.Part) << c.Caret;
  }
  EXPECT_EQ(date->GetDigit(dtpDay2), 5);
  // The last three digits of 2024 are 024, read as one number.
  EXPECT_EQ(date->GetDigit(dtpYear24), 24);
  auto* time = Add<TZCLTimeEdit>();
  time->SetTimeFormat(tfHHmmssMSec);
  time->SetValue(EncodeTime(12, 34, 56, 789));
  Case timeCases[] = {{0, dtpHour1},   {1, dtpHour2},   {3, dtpMinute1},      {4, dtpMinute2},
                      {6, dtpSecond1}, {7, dtpSecond2}, {9, dtpMiliSecound1}, {10, dtpMiliSecound2},
                      {11, dtpMiliSecound3}};
  for (const Case& c : timeCases) {
    Caret(time, c.Caret);
    EXPECT_EQ(time->GetEditedPart(), c.Part) << c.Caret;
    // The way back: selecting the part must put the caret where the part was found. Each time part
    // has a single digit place, so this holds for every case here.
    time->SelectPart(c.Part);
    EXPECT_EQ(time->SelStart(), c.Caret);
  }
  // Milliseconds cannot be read by this method, which raises instead of answering a wrong digit.
  EXPECT_THROW(time->GetDigit(dtpMiliSecound1), EConvertError);
}

TEST_F(DateEditTest, StepsOfTheParts) {
  auto* date = Add<TZCLDateEdit>();
  // A step changes the text of one part and leaves the others alone. An empty day becomes 01 in
  // either direction, day 01 goes back to 31, December goes on to January of the same year, and
  // the year turns over between 0000 and 9999.
  struct Case {
    const char16_t* Text;
    int Caret, Direction;
    const char16_t* After;
  } cases[] = {
      {u"  .  .    ", 0, 1, u"01.  .    "},  {u"  .  .    ", 1, -1, u"01.  .    "},
      {u"01.03.2024", 0, -1, u"31.03.2024"}, {u"05.12.2024", 3, 1, u"05.01.2024"},
      {u"05.01.2024", 4, -1, u"05.12.2024"}, {u"05.03.0000", 6, -1, u"05.03.9999"},
      {u"05.03.9999", 8, 1, u"05.03.0000"},  {u"30.04.2024", 0, 1, u"31.04.2024"},  // no validity test
  };
  for (const Case& c : cases) {
    date->SetEditText(c.Text);
    Caret(date, c.Caret);
    date->StepPart(c.Direction);
    EXPECT_EQ(date->EditText(), c.After) << U8(c.Text) << " " << c.Caret;
  }
  Caret(date, 0);
  Key(VK_UP);
  // The arrow key steps like StepPart(1): 31 turns to 01 with no carry into the month, and both
  // digits of the day end up selected.
  EXPECT_EQ(date->EditText(), u"01.04.2024");
  EXPECT_EQ(date->SelLength(), 2);

  auto* time = Add<TZCLTimeEdit>();
  time->SetTop(40);
  // Minutes do not carry either: 08:59 goes to 08:00, not 09:00.
  Case timeCases[] = {{u"23:15", 0, 1, u"00:15"}, {u"00:15", 1, -1, u"23:15"}, {u"08:59", 3, 1, u"08:00"},
                      {u"08:00", 4, -1, u"08:59"}};
  for (const Case& c : timeCases) {
    time->SetEditText(c.Text);
    Caret(time, c.Caret);
    time->StepPart(c.Direction);
    EXPECT_EQ(time->EditText(), c.After) << U8(c.Text);
  }
  // The spin button steps the part under the caret.
  time->SetEditText(u"10:20");
  // Caret 4 is the second minute digit, so the click adds a minute.
  Caret(time, 4);
  time->TimeSpin()->UpButton()->Click();
  EXPECT_EQ(time->EditText(), u"10:21");

  auto* hours = Add<TZCLTimeEdit>();
  hours->SetTop(70);
  hours->SetAllowTimeMoreThan24(true);
  // 99 and a half hours still fit two hour places. The step wraps within those places, 99 to 00
  // and back, instead of widening the mask.
  hours->SetValue((99 + 0.5) / 24);
  EXPECT_EQ(hours->EditText(), u"99:30");
  Caret(hours, 0);
  hours->StepPart(1);
  EXPECT_EQ(hours->EditText(), u"00:30");
  hours->StepPart(-1);
  EXPECT_EQ(hours->EditText(), u"99:30");
  // A direction of 2 raises an exception rather than stepping twice.
  EXPECT_THROW(hours->StepPart(2), Exception);
}

TEST_F(DateEditTest, SeparatorsChecksAndTheKeypad) {
  auto* date = Add<TZCLDateEdit>();
  Caret(date, 0);
  // The separator closes the day: the single 5 is padded to 05 and the caret jumps to the month at
  // 3.
  Type(date, u'5');
  Type(date, u'.');
  EXPECT_EQ(date->EditText(), u"05.  .    ") << "a day of one digit is that digit";
  EXPECT_EQ(date->SelStart(), 3);
  EXPECT_EQ(date->GetEditedPart(), dtpMonth1);

  date->SetOnEditValidate_Date(true);
  date->Clear();
  Caret(date, 0);
  // No day begins with 4, so the key is dropped and the mask stays empty.
  Type(date, u'4');
  EXPECT_EQ(date->EditText(), u"  .  .    ");
  Type(date, u'0');
  // The second 0 would make day 00 and is refused, while the first one stays and waits for another
  // digit.
  Type(date, u'0');
  EXPECT_EQ(date->EditText(), u"0 .  .    ");
  Type(date, u'9');
  Type(date, u'1');
  Type(date, u'3');  // month 13 refused
  EXPECT_EQ(date->EditText(), u"09.1 .    ");

  auto* time = Add<TZCLTimeEdit>();
  time->SetTop(40);
  time->SetOnEditValidate_Time(true);
  Caret(time, 0);
  // Of the three keys 2 alone is taken: no hour begins with 3, and 4 would make 24. The other
  // places show the blank, which is 0.
  Type(time, u'3');
  Type(time, u'2');
  Type(time, u'4');
  EXPECT_EQ(time->EditText(), u"20:00");
  // With the checks on no character above "2" starts the hours, separators
  // and "T" included.
  Caret(time, 0);
  Type(time, u':');
  EXPECT_EQ(time->SelStart(), 0);
  // The time separator moves to the minutes; the decimal one nowhere
  // without milliseconds.
  time->SetOnEditValidate_Time(false);
  Caret(time, 0);
  Type(time, u':');
  // The minutes begin at 3, just behind the separator.
  EXPECT_EQ(time->SelStart(), 3);
  Type(time, u',');
  EXPECT_EQ(time->SelStart(), 3);
  EXPECT_EQ(time->EditText(), u"20:00");

  // Keypad steps of the whole value, from today when empty.
  auto* plus = Add<TZCLDateEdit>();
  plus->SetTop(70);
  Key(kKeyAdd);
  // The new edit is empty and has the focus, so the step starts from today and gives 15 March.
  EXPECT_EQ(plus->Date(), kToday + 1);
  // The modifiers choose the unit: none moves by a day, 1 by a month, and 1 with 4 by a year. The
  // steps run 15.04.2024, 15.04.2023, 15.03.2023, 14.03.2023.
  Key(kKeyAdd, 1);
  EXPECT_EQ(plus->Date(), EncodeDate(2024, 4, 15));
  Key(kKeySubtract, 1 | 4);
  EXPECT_EQ(plus->Date(), EncodeDate(2023, 4, 15));
  Key(kKeySubtract, 1);
  EXPECT_EQ(plus->Date(), EncodeDate(2023, 3, 15));
  Key(kKeySubtract);
  EXPECT_EQ(plus->Date(), EncodeDate(2023, 3, 14));
  Key(kKeySubtract, 4);  // Ctrl alone: swallowed, nothing moves
  EXPECT_EQ(plus->Date(), EncodeDate(2023, 3, 14));
  // T gives today; Ctrl+A selects all and types nothing.
  Type(plus, u't');
  EXPECT_EQ(plus->Date(), kToday);
  Key('A', 4);
  // Ctrl+A arrives as a key and then as the character with code 1. Both are sent, and the second
  // must not replace the selected text.
  Type(plus, 1);
  EXPECT_EQ(plus->SelStart(), 0);
  EXPECT_EQ(plus->SelLength(), 10);
  EXPECT_EQ(plus->EditText(), u"14.03.2024");
  time->SetFocus();
  ZvPump();
  Type(time, u'T');
  // The edit shows whole minutes, so the time may differ from 0.4 by up to one minute.
  EXPECT_NEAR(time->Time(), 0.4, 1.0 / 1440);
  // With modifier 1 a time moves by a minute, 09:36 to 09:37.
  Key(kKeyAdd, 1);
  EXPECT_EQ(time->EditText(), u"09:37");
}

// ---------------------------------------------------------------------------
// The combined edit

TEST_F(DateEditTest, CombinedEditLayoutAndWidths) {
  auto* panel = Add<TZCLDateTimeEdit>(false);
  // A new panel is of the date kind, so it is as wide as the date edit, and the time edit is
  // disabled with no width.
  EXPECT_EQ(panel->Width(), 80);
  EXPECT_EQ(panel->Height(), 21);
  EXPECT_EQ(panel->DateEdit()->Width(), 80);
  EXPECT_EQ(panel->TimeEdit()->Width(), 0);
  EXPECT_FALSE(panel->TimeEdit()->Enabled());
  EXPECT_FALSE(panel->CanFocus());
  panel->SetKind(dtekDateTime);
  // 80 for the date and 50 for the time; with seconds the time edit wants 66, which makes 146.
  EXPECT_EQ(panel->Width(), 130);
  EXPECT_EQ(panel->TimeEdit()->Left(), 80);
  EXPECT_EQ(panel->TimeEdit()->Width(), 50);
  EXPECT_TRUE(panel->TimeEdit()->Enabled());
  panel->SetTimeFormat(tfHHmmss);
  EXPECT_EQ(panel->Width(), 146);
  EXPECT_EQ(panel->TimeEdit()->Width(), 66);
  // Narrower than the time edit wants: all to the time edit.
  panel->SetBounds(panel->Left(), panel->Top(), 40, 21);
  // 40 is less than the 66 the time edit wants, so nothing is left for the date.
  EXPECT_EQ(panel->DateEdit()->Width(), 0);
  EXPECT_EQ(panel->TimeEdit()->Width(), 40);
  panel->SetKind(dtekTime);
  EXPECT_FALSE(panel->DateEdit()->Enabled());
  // 80 for the date and 98 for the longest time format, computed without a panel.
  EXPECT_EQ(ZvDateTimeEditWidth(dtekDateTime, tfHHmmssMSec), 178);
}

TEST_F(DateEditTest, CombinedEditValuesEnablingFocusAndEvents) {
  auto* panel = Add<TZCLDateTimeEdit>(false);
  const TDateTime when = EncodeDate(2024, 3, 5) + 14.5 / 24;
  panel->SetDateTime(when);
  // The kind decides what is kept: a date panel drops the 14:30, a time panel the day, and the
  // combined one returns both.
  EXPECT_EQ(panel->DateTime(), EncodeDate(2024, 3, 5));
  panel->SetKind(dtekTime);
  panel->SetDateTime(when);
  EXPECT_NEAR(panel->DateTime(), 14.5 / 24, 1e-9);
  panel->SetKind(dtekDateTime);
  panel->SetDateTime(when);
  EXPECT_NEAR(panel->DateTime(), when, 1e-9);

  panel->SetEnabled(false);
  EXPECT_FALSE(panel->DateEdit()->Enabled());
  EXPECT_FALSE(panel->TimeEdit()->Enabled());
  // The kind changes while the panel is disabled. Enabling it must then wake the edit of the new
  // kind and leave the other one off.
  panel->SetKind(dtekDate);
  panel->SetEnabled(true);
  EXPECT_TRUE(panel->DateEdit()->Enabled());
  EXPECT_FALSE(panel->TimeEdit()->Enabled());

  // A click on the panel itself, or the focus given to it, goes to the
  // edit of the kind.
  panel->Perform(WM_LBUTTONDOWN, 0, MakeLParam(40, 10));
  ZvPump();
  EXPECT_TRUE(panel->DateEdit()->Focused());
  panel->SetKind(dtekTime);
  // The focus goes elsewhere first, so that finding it on the time edit can be put down to the
  // message alone.
  other->SetFocus();
  ZvPump();
  panel->Perform(WM_SETFOCUS);
  ZvPump();
  EXPECT_TRUE(panel->TimeEdit()->Focused());

  TObject* changed = nullptr;
  TObject* entered = nullptr;
  panel->OnChange = [&](TObject* S) { changed = S; };
  panel->OnEnter = [&](TObject* S) { entered = S; };
  panel->TimeEdit()->SetValue(0.25);
  // OnChange passes on the inner edit as its sender, while OnEnter below names the panel.
  EXPECT_EQ(changed, panel->TimeEdit());
  other->SetFocus();
  ZvPump();
  panel->SetFocus();
  ZvPump();
  EXPECT_EQ(entered, panel);
}

// ---------------------------------------------------------------------------
// The spin button

class SpinButtonTest : public NumDateTest {};

TEST_F(SpinButtonTest, LayoutWithAndWithoutAStyle) {
  auto* spin = new TVCLSpinButton(form);
  spin->SetParent(form);
  EXPECT_EQ(spin->Width(), 20);
  spin->SetBounds(10, 10, 10, 25);
  // A width of 10 is raised to 15, the least the button accepts here.
  EXPECT_EQ(spin->Width(), 15);
  // Without a style the buttons leave one pixel free at the top and bottom of the 25. With one
  // they fill the height. Both ways they share row 12.
  EXPECT_EQ(spin->UpButton()->BoundsRect(), Rect(0, 1, 15, 13));
  EXPECT_EQ(spin->DownButton()->BoundsRect(), Rect(0, 12, 15, 24));
  TEditTestStyles::Register({}, 0);
  // Static, so the object is still there for as long as the style manager may hold a pointer to
  // it.
  static TTestStyle style;
  TStyleManager::SetStyle(&style);
  // The layout is asked for again here, because the checks below depend on the style just set.
  spin->AdjustButtons();
  EXPECT_EQ(spin->UpButton()->BoundsRect(), Rect(0, 0, 15, 13));
  EXPECT_EQ(spin->DownButton()->BoundsRect(), Rect(0, 12, 15, 25));
  TStyleManager::SetStyle(nullptr);
  TEditTestStyles::Unregister();
  // Colours go to both buttons.
  spin->SetButtonBackColorHot(0x112233);
  EXPECT_EQ(spin->DownButton()->Colors.BackHot, static_cast<TColor>(0x112233));
  EXPECT_EQ(spin->ButtonBackColorHot(), static_cast<TColor>(0x112233));
}

TEST_F(SpinButtonTest, HoldingRepeatsAndReleasingOverTheButtonClicksOnce) {
  TManualClock clock;
  auto* spin = new TVCLSpinButton(form);
  spin->SetBounds(200, 10, 20, 25);
  spin->SetParent(form);
  ZvPump();
  int ups = 0, downs = 0;
  spin->OnUpClick = [&](TObject*) { ++ups; };
  spin->OnDownClick = [&](TObject*) { ++downs; };
  // The mouse helpers take screen coordinates. Point (10, 5) lies in the upper half of the button,
  // (10, 20) further down in the lower.
  TPoint up = spin->ClientToScreen(TPoint{10, 5});
  ZvSimulateMouseDown(mbLeft, up.X, up.Y);
  for (int i = 0; i < 10; ++i) {
    // Small steps with a pump after each let every repeat that is due be handled in turn.
    clock.Advance(100);
    ZvPump();
  }
  EXPECT_EQ(ups, 7);  // at 400, 500, ... 1000 ms
  ZvSimulateMouseUp(mbLeft, up.X, up.Y);
  // The press itself does not click. Seven repeats while held and one click on release make eight.
  EXPECT_EQ(ups, 8);
  clock.Advance(1000);
  ZvPump();
  EXPECT_EQ(ups, 8);

  // Released outside: no click, and no repeats after.
  TPoint down = spin->ClientToScreen(TPoint{10, 20});
  ZvSimulateMouseDown(mbLeft, down.X, down.Y);
  // 450 ms is past the first repeat at 400 and short of the second at 500, hence one click.
  clock.Advance(450);
  ZvPump();
  EXPECT_EQ(downs, 1);
  TPoint away = spin->ClientToScreen(TPoint{100, 100});
  ZvSimulateMouseMove(away.X, away.Y);
  ZvSimulateMouseUp(mbLeft, away.X, away.Y);
  clock.Advance(1000);
  ZvPump();
  EXPECT_EQ(downs, 1);
}

// A click that disables the spin button (a bound reached) or its form (a
// message box over it) ends the repeating: before, the held button went on
// clicking, and the value went on past the bound.
TEST_F(SpinButtonTest, HoldingStopsRepeatingOnceTheButtonOrItsFormIsDisabled) {
  TManualClock clock;
  // The two ways to switch the button off, each with its way back, so the loop can try holding
  // again afterwards.
  struct Case {
    const char* what;
    std::function<void(TVCLSpinButton*)> disable, enable;
  };
  const std::vector<Case> cases = {
      {"the spin button", [](TVCLSpinButton* S) { S->SetEnabled(false); },
       [](TVCLSpinButton* S) { S->SetEnabled(true); }},
      {"its form's window", [this](TVCLSpinButton*) { EnableWindow(form->Handle(), false); },
       [this](TVCLSpinButton*) { EnableWindow(form->Handle(), true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* spin = new TVCLSpinButton(form);
    spin->SetBounds(200, 10, 20, 25);
    spin->SetParent(form);
    ZvPump();
    int ups = 0;
    spin->OnUpClick = [&](TObject*) {
      // Disabled from within the third click, at 600 ms, so the repeating has to notice it between
      // two clicks.
      if (++ups == 3) c.disable(spin);
    };
    const TPoint up = spin->ClientToScreen(TPoint{10, 5});
    ZvSimulateMouseDown(mbLeft, up.X, up.Y);
    // Two seconds in all, long enough for many more repeats had the timer kept running.
    for (int i = 0; i < 20; ++i) {
      clock.Advance(100);
      ZvPump();
    }
    EXPECT_EQ(ups, 3);
    ZvSimulateMouseUp(mbLeft, up.X, up.Y);
    // The release over the disabled button does not click either.
    EXPECT_EQ(ups, 3);
    // Enabled again, holding repeats as before.
    c.enable(spin);
    ZvPump();
    // A handler that just counts replaces the first one, which would compare with 3 again.
    spin->OnUpClick = [&](TObject*) { ++ups; };
    ZvSimulateMouseDown(mbLeft, up.X, up.Y);
    for (int i = 0; i < 5; ++i) {
      clock.Advance(100);
      ZvPump();
    }
    ZvSimulateMouseUp(mbLeft, up.X, up.Y);
    EXPECT_EQ(ups, 3 + 3);  // at 400 and 500 ms, and the release
    // Freed in each round: its handler refers to locals of this round, and the next button is
    // placed at the same spot.
    delete spin;
  }
}

TEST_F(SpinButtonTest, FocusControlAndKeys) {
  auto* spin = new TVCLSpinButton(form);
  spin->SetBounds(200, 10, 20, 25);
  spin->SetParent(form);
  other->SetFocus();
  ZvPump();
  spin->SetFocusControl(other);
  TPoint up = spin->ClientToScreen(TPoint{10, 5});
  ZvSimulateClick(up.X, up.Y);
  // With a focus control set, a click hands the focus there instead of keeping it on the spin
  // button.
  EXPECT_TRUE(other->Focused());
  // Without a focus control the spin button takes the focus; the arrow
  // keys click.
  spin->SetFocusControl(nullptr);
  spin->SetTabStop(true);
  int ups = 0, downs = 0;
  spin->OnUpClick = [&](TObject*) { ++ups; };
  spin->OnDownClick = [&](TObject*) { ++downs; };
  spin->SetFocus();
  ZvPump();
  // On entry the upper button carries the focus rectangle. The Down key clicks the lower one and
  // moves the rectangle to it.
  EXPECT_TRUE(spin->UpButton()->TimeBtnState().Contains(tbFocusRect));
  Key(VK_UP);
  Key(VK_DOWN);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(spin->FocusedButton(), spin->DownButton());
  EXPECT_TRUE(spin->DownButton()->TimeBtnState().Contains(tbFocusRect));
  Key(VK_SPACE);
  // Space clicks whichever button is focused, now the lower one.
  EXPECT_EQ(downs, 2);
  spin->SetFocusControl(other);
  delete other;
  // Cleared so that the fixture's pointer does not go on naming the freed edit; the spin button
  // has to drop its own reference by itself.
  other = nullptr;
  EXPECT_EQ(spin->FocusControl(), nullptr);
}

}  // namespace

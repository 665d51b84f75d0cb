// A shown form for the number, date and time edits, with the framework's
// settings of the tests (decimal ",", thousands " ", date DD.MM.YYYY with
// ".", time ":") and an in-memory table of numeric and date fields.
#pragma once

#include <gtest/gtest.h>

#include "../zcl_edits/EditFixture.h"
#include "DateUtils.h"
#include "FloatFormat.h"
#include "ZvSound.h"
#include "iFormatSettings.h"

// Base for the edit tests. It fixes the format settings before the form exists and puts them back
// after the form's tear-down, so results do not hang on the machine's locale. A derived fixture
// that overrides SetUp or TearDown has to call these.
class NumDateTest : public EditTest {
 protected:
  void SetUp() override {
    // Copied whole before anything is changed; TearDown assigns it back.
    savedGlobal = GlobalFormatSettings();
    TFormatSettings fs = ZRLFormatSettings::New();
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u' ';
    fs.DateSeparator = u'.';
    fs.TimeSeparator = u':';
    // The slash stands for DateSeparator, so dates come out as 05.03.2024.
    fs.ShortDateFormat = u"dd/mm/yyyy";
    fs.ShortTimeFormat = u"hh:nn";
    fs.LongTimeFormat = u"hh:nn:ss";
    ZRLFormatSettings::SetThreadSettings(fs);
    // The global record is separate from the thread's settings, so code reading either one sees
    // the same separators.
    GlobalFormatSettings().DecimalSeparator = u',';
    GlobalFormatSettings().ThousandSeparator = u' ';
    // Runs after the settings are in place and before the table, which needs the form as its
    // owner.
    EditTest::SetUp();
    numbers = new TRxMemoryData(form);
    numbers->FieldDefs().Add(u"Amount", ftFloat);
    numbers->FieldDefs().Add(u"Count", ftInteger);
    numbers->FieldDefs().Add(u"Flag", ftBoolean);
    numbers->FieldDefs().Add(u"When", ftDateTime);
    numbers->Open();
    // The single record; 0.75 of a day makes When 18:00 on 5 March 2024.
    numbers->AppendRecord({Variant(12.5), Variant(7), Variant(false), Variant(EncodeDate(2024, 3, 5) + 0.75)});
    numbersSource = new TDataSource(form);
    numbersSource->SetDataSet(numbers);
    // Last, so that Beeps() counts only what the test itself causes.
    ZvClearBeepLog();
  }
  // The reverse of SetUp: the form goes while the test's settings still hold.
  void TearDown() override {
    EditTest::TearDown();
    ZRLFormatSettings::ResetThread();
    GlobalFormatSettings() = savedGlobal;
  }
  static void TypeText(TWinControl* AControl, const UnicodeString& AText) {
    for (char16_t c : AText) Type(AControl, c);
  }
  static void Key(uint16_t AKey, TShiftState AShift = 0) {
    ZvSimulateKey(AKey, AShift);
    ZvPump();
  }
  static size_t Beeps() { return ZvBeepLog().size(); }
  // Moves the focus to the spare control, so the edit under test goes through its exit handling
  // before the test looks at it.
  void Leave() {
    other->SetFocus();
    ZvPump();
  }

  TFormatSettings savedGlobal;
  TRxMemoryData* numbers = nullptr;
  TDataSource* numbersSource = nullptr;
};

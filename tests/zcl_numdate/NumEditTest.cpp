// The number edit: typing, limits, formats, binding and the calculator
// behind its button.
#include "NumDateFixture.h"
#include "uZCLNumEdit.h"

namespace {

class NumEditTest : public NumDateTest {
 protected:
  void SetUp() override {
    NumDateTest::SetUp();
    uZCLNumEditInitialization();
  }
  void TearDown() override {
    NumDateTest::TearDown();
    uZCLNumEditFinalization();
  }
  TZCLNumEdit* AddNum(bool AFocus = true) {
    auto* e = new TZCLNumEdit(form);
    e->SetBounds(10, 10, 121, 21);
    e->SetParent(form);
    if (AFocus) {
      e->SetFocus();
      ZvPump();
    }
    return e;
  }
  UnicodeString Shown(TZCLNumEdit* e) { return e->TCustomEdit::Text(); }
};

TEST_F(NumEditTest, TypingKeepsANumberAndLeavingFormatsIt) {
  auto* e = AddNum();
  EXPECT_EQ(Shown(e), u"0,00");
  TypeText(e, u"1234.5");
  EXPECT_EQ(Shown(e), u"1234,5");
  Leave();
  EXPECT_EQ(Shown(e), u"1 234,50");
  EXPECT_DOUBLE_EQ(e->Value(), 1234.5);

  // A third decimal is refused with a beep.
  e->SetFocus();
  ZvPump();
  TypeText(e, u"1,23");
  size_t before = Beeps();
  Type(e, u'4');
  EXPECT_EQ(Shown(e), u"1,23");
  EXPECT_EQ(Beeps(), before + 1);
  // Without BeepOnError the key is refused silently.
  e->SetBeepOnError(false);
  Type(e, u'4');
  EXPECT_EQ(Beeps(), before + 1);
}

TEST_F(NumEditTest, LimitsClampAndRefuseNegativesWhenTheRangeIsPositive) {
  auto* e = AddNum();
  e->SetMinValue(0);
  e->SetMaxValue(100);
  // A minus sign into an empty selection reads as minus zero and passes;
  // the digit after it would make the number negative.
  e->SetSelStart(0);
  e->SetSelLength(0);
  Type(e, u'-');
  EXPECT_EQ(Shown(e), u"-0,00");
  size_t before = Beeps();
  Type(e, u'5');
  EXPECT_EQ(Shown(e), u"-0,00");
  EXPECT_EQ(Beeps(), before + 1);
  // The same in an emptied edit: the minus stands alone, the digit beeps.
  e->SelectAll();
  Type(e, u'\b');
  ASSERT_EQ(Shown(e), u"");
  Type(e, u'-');
  EXPECT_EQ(Shown(e), u"-");
  Type(e, u'5');
  EXPECT_EQ(Shown(e), u"-");
  EXPECT_EQ(Beeps(), before + 2);
  e->SetValue(150);
  EXPECT_EQ(Shown(e), u"100,00");

  // Maximum below the minimum: only the lower limit holds.
  e->SetMaxValue(0);
  e->SetMinValue(10);
  e->SetValue(5);
  EXPECT_DOUBLE_EQ(e->Value(), 10);
  e->SetValue(1000);
  EXPECT_DOUBLE_EQ(e->Value(), 1000);
  // Minimum 0 and a maximum: only the upper limit holds.
  e->SetMinValue(0);
  e->SetMaxValue(-5);
  e->SetValue(3);
  EXPECT_DOUBLE_EQ(e->Value(), -5);
  e->SetValue(-20);
  EXPECT_DOUBLE_EQ(e->Value(), -20);
  // The raising form names the limits.
  e->SetMinValue(1);
  e->SetMaxValue(2);
  try {
    e->CheckValue(3, true);
    ADD_FAILURE() << "no range error";
  } catch (const ERangeError& ex) {
    EXPECT_EQ(ex.Message(), u"Value must be between 1,00 and 2,00");
  }
}

TEST_F(NumEditTest, FormatsOfDecimalsRateAndZero) {
  auto* e = AddNum(false);
  struct Case {
    uint32_t Decimals, Mandatory;
    bool Thousands;
    double Value;
    const char16_t* Text;
  } cases[] = {
      {3, 0, true, 1.5, u"1,5"},       {3, 0, true, 2, u"2"},          {3, 1, true, 1234.5678, u"1 234,568"},
      {0, 0, true, 1234567, u"1 234 567"}, {2, 2, false, 1234.5, u"1234,50"}, {2, 2, true, -0.5, u"-0,50"},
  };
  for (const Case& c : cases) {
    e->SetDecimalPlaces(c.Decimals);
    e->SetMandatoryDecimalPlaces(c.Mandatory);
    e->SetThousandSepar(c.Thousands);
    e->SetValue(c.Value);
    EXPECT_EQ(Shown(e), c.Text) << c.Value;
  }
  e->SetDecimalPlaces(2);
  e->SetMandatoryDecimalPlaces(2);
  e->SetThousandSepar(true);
  // The shown number is the value divided by the rate.
  e->SetShowRate(0.01);
  e->SetValue(0.25);
  EXPECT_EQ(Shown(e), u"25,00");
  e->SetFocus();
  ZvPump();
  TypeText(e, u"30");
  EXPECT_NEAR(e->Value(), 0.3, 1e-12);
  e->SetShowRate(1);
  e->SetZeroEmpty(true);
  e->SetValue(0);
  EXPECT_EQ(Shown(e), u"");
  // More mandatory than allowed decimals is a programming error.
  try {
    e->SetMandatoryDecimalPlaces(3);
    ADD_FAILURE() << "no assertion";
  } catch (const Exception& ex) {
    EXPECT_NE(ex.Message().find(u"Assertion failure"), UnicodeString::npos);
  }
  // The display format gives the decimals.
  e->SetDisplayFormat(u"#,##0.0##");
  e->DecimalsFromDisplayFormat();
  EXPECT_EQ(e->DecimalPlaces(), 3u);
  EXPECT_EQ(e->MandatoryDecimalPlaces(), 1u);
}

TEST_F(NumEditTest, TextNormalisingAndGrouping) {
  auto* e = AddNum(false);
  struct Case {
    const char16_t* In;
    bool Strict;
    const char16_t* Out;
  } cases[] = {
      {u" 1 234.5 ", true, u"1234,5"}, {u"", false, u"0"},    {u",", true, u"0"},   {u",", false, u","},
      {u"-", false, u"-0"},            {u"-,", true, u"-0"},   {u"-,", false, u"-,"}, {u"12,5", true, u"12,5"},
  };
  for (const Case& c : cases) EXPECT_EQ(e->NormalizeNumberText(c.In, c.Strict), c.Out) << U8(c.In);
  EXPECT_EQ(e->InsertThousandSeparators(u"-1234567,891"), u"-1 234 567,891");
  EXPECT_EQ(e->InsertThousandSeparators(u"12345E3"), u"12 345E3");
  EXPECT_EQ(e->InsertThousandSeparators(u"123"), u"123");
}

TEST_F(NumEditTest, FormattingWhileTypingKeepsTheCaretAmongTheSameDigits) {
  auto* e = AddNum();
  e->SetFormatOnEditing(true);
  e->SelectAll();
  TypeText(e, u"1234");
  EXPECT_EQ(Shown(e), u"1 234");
  EXPECT_EQ(e->SelStart(), 5);
  // After the "1": a digit there regroups and the caret stays behind it.
  e->SetSelStart(1);
  e->SetSelLength(0);
  Type(e, u'9');
  EXPECT_EQ(Shown(e), u"19 234");
  EXPECT_EQ(e->SelStart(), 3);  // behind the group's blank, before the same "2"
}

TEST_F(NumEditTest, BackspaceAndDeleteAtAGroupsBlankTakeTheDigitBeyondIt) {
  // Regrouped while typing, a blank taken alone would come straight back.
  auto* e = AddNum();
  e->SetFormatOnEditing(true);
  e->SelectAll();
  TypeText(e, u"1234567");
  ASSERT_EQ(Shown(e), u"1 234 567");
  struct Case {
    int Caret;
    uint16_t Key;
    const char16_t* Shown;
    int CaretAfter;
  } cases[] = {
      {6, VK_BACK, u"123 567", 4},   // behind the blank: the "4" before it goes
      {3, VK_DELETE, u"12 367", 4},  // before the blank: the "5" after it goes
      {3, VK_BACK, u"1 367", 2},     // the "2"; the caret before the same "3"
  };
  for (const Case& c : cases) {
    e->SetSelStart(c.Caret);
    e->SetSelLength(0);
    ZvSimulateKey(c.Key);
    EXPECT_EQ(Shown(e), c.Shown) << c.Caret << " key " << c.Key;
    EXPECT_EQ(e->SelStart(), c.CaretAfter) << U8(c.Shown);
  }
  Leave();
  EXPECT_DOUBLE_EQ(e->Value(), 1367);
}

TEST_F(NumEditTest, CzechNumberRowAndTheCalculatorKeys) {
  auto* e = AddNum();
  e->SelectAll();
  TypeText(e, u"ž");
  TypeText(e, u"é");
  TypeText(e, u"+");
  EXPECT_EQ(Shown(e), u"601");

  // With the calculator open "+" adds, Enter computes, closes and accepts.
  e->SetHasButton(true);
  e->SetValue(0);
  e->DropDown(false);
  ASSERT_TRUE(e->PopupVisible());
  auto* calc = static_cast<TPopupCalculator*>(e->GetPopup());
  TypeText(e, u"2+");
  EXPECT_EQ(Shown(e), u"2");  // the edit follows the display
  Type(e, u'3');
  EXPECT_EQ(Shown(e), u"3");
  Type(e, u'\r');
  EXPECT_FALSE(e->PopupVisible());
  EXPECT_DOUBLE_EQ(e->Value(), 5);
  EXPECT_EQ(calc->Calculator()->DisplayText(), u"5");

  // "2+3+" shows 5 and waits for the next operand.
  e->DropDown(false);
  TypeText(e, u"2+3+");
  EXPECT_TRUE(e->PopupVisible());
  EXPECT_EQ(Shown(e), u"5");
  // Escape closes without taking the value.
  Type(e, 27);
  EXPECT_FALSE(e->PopupVisible());
  EXPECT_DOUBLE_EQ(e->Value(), 5);

  // A division by zero keeps the popup open; only C leaves the error.
  e->DropDown(false);
  TypeText(e, u"1/0=");
  EXPECT_TRUE(e->PopupVisible());
  EXPECT_EQ(Shown(e), u"Error");
  TypeText(e, u"7=");
  EXPECT_TRUE(e->PopupVisible());
  TypeText(e, u"c4=");
  EXPECT_FALSE(e->PopupVisible());
  EXPECT_DOUBLE_EQ(e->Value(), 4);
}

// The edit shows the calculator's display while it is open; closing it
// without taking the value (Escape, leaving the edit) shows and stores what
// stood there before, also a number typed and not yet stored.
TEST_F(NumEditTest, ACalculatorClosedWithoutItsValueLeavesTheEditsValue) {
  auto* e = AddNum(false);
  e->SetHasButton(true);
  e->SetDataSource(numbersSource);
  e->SetDataField(u"Amount");
  e->SetFocus();
  ZvPump();
  Key(VK_DOWN, 2);  // Alt+Down
  ASSERT_TRUE(e->PopupVisible());
  TypeText(e, u"7+1");
  EXPECT_EQ(Shown(e), u"1");
  Key(VK_ESCAPE);
  EXPECT_FALSE(e->PopupVisible());
  EXPECT_EQ(Shown(e), u"12,50");
  EXPECT_DOUBLE_EQ(e->Value(), 12.5);
  // Typed, then the calculator opened and left with the edit.
  e->SelectAll();
  TypeText(e, u"99");
  Key(VK_DOWN, 2);
  TypeText(e, u"3");
  Leave();
  EXPECT_FALSE(e->PopupVisible());
  numbers->Post();
  EXPECT_DOUBLE_EQ(numbers->FieldByName(u"Amount")->AsFloat(), 99);
  EXPECT_EQ(Shown(e), u"99,00");
}

// With a rate the calculator counts in the figures shown, as typing does.
TEST_F(NumEditTest, TheCalculatorCountsInTheFiguresShown) {
  auto* e = AddNum();
  e->SetHasButton(true);
  e->SetShowRate(0.01);
  e->SetValue(0.25);
  ASSERT_EQ(Shown(e), u"25,00");
  Key(VK_DOWN, 2);
  auto* calc = static_cast<TPopupCalculator*>(e->GetPopup());
  EXPECT_EQ(calc->Calculator()->DisplayText(), u"25");
  TypeText(e, u"+5\r");
  EXPECT_FALSE(e->PopupVisible());
  EXPECT_EQ(Shown(e), u"30,00");
  EXPECT_DOUBLE_EQ(e->Value(), 0.3);
}

TEST_F(NumEditTest, ProtectedDataAndTheScaledPopup) {
  auto* e = AddNum(false);
  e->SetDataSource(source);
  e->SetDataField(u"Secret");
  EXPECT_EQ(Shown(e), u"*****");
  EXPECT_DOUBLE_EQ(e->Value(), 0);
  // At 144 pixels per inch the popup grows by half.
  Screen()->SetPixelsPerInch(144);
  TPopupCalculator* popup = CreatePopupCalculator(AddNum(false));
  Screen()->SetPixelsPerInch(96);
  EXPECT_EQ(popup->Width(), MulDiv(137, 144, 96));
  EXPECT_EQ(popup->Height(), MulDiv(127, 144, 96));
  EXPECT_TRUE(popup->Font().Style().Contains(fsBold));
}

TEST_F(NumEditTest, BindingReadsAndWritesByFieldType) {
  auto* amount = AddNum(false);
  amount->SetDataSource(numbersSource);
  amount->SetDataField(u"Amount");
  EXPECT_EQ(Shown(amount), u"12,50");
  auto* count = AddNum(false);
  count->SetTop(40);
  count->SetDataSource(numbersSource);
  count->SetDataField(u"Count");
  EXPECT_EQ(count->DecimalPlaces(), 0u);
  EXPECT_EQ(Shown(count), u"7");
  auto* flag = AddNum(false);
  flag->SetTop(70);
  flag->SetDataSource(numbersSource);
  flag->SetDataField(u"Flag");
  EXPECT_EQ(flag->DisplayFormat(), u",#");
  EXPECT_FALSE(flag->ThousandSepar() == false);

  numbers->Edit();
  count->SetValue(41.2);
  count->UpdateData();
  EXPECT_EQ(numbers->FieldByName(u"Count")->AsInteger(), 41);
  flag->SetValue(3);
  EXPECT_DOUBLE_EQ(flag->Value(), 1);  // the Boolean field's range
  flag->UpdateData();
  EXPECT_TRUE(numbers->FieldByName(u"Flag")->AsBoolean());
  amount->SetZeroEmpty(true);
  amount->SetValue(0);
  amount->UpdateData();
  EXPECT_TRUE(numbers->FieldByName(u"Amount")->IsNull());
  numbers->Post();
  // The field's limits stand in for the edit's when it has none.
  EXPECT_DOUBLE_EQ(count->GetMaxValue(), 2147483647.0);
  EXPECT_DOUBLE_EQ(amount->GetMinValue(), -1.7976931348623157e308);
}

TEST_F(NumEditTest, UnparsableTextRaisesOnExitAndReadsAsTheMinimum) {
  auto* e = AddNum();
  e->SetMinValue(-3);
  e->SelectAll();
  e->SetSelText(u"abc");
  EXPECT_DOUBLE_EQ(e->Value(), -3);
  try {
    e->CanExit();
    ADD_FAILURE() << "no conversion error";
  } catch (const EConvertError& ex) {
    EXPECT_EQ(ex.Message(), u"'abc' is not a valid floating point value");
  }
  // A paste of such a text is rolled back with a beep.
  e->SetMaxValue(10);
  e->SetValue(4);
  e->SelectAll();
  Clipboard()->SetAsText(u"abc");
  size_t before = Beeps();
  e->PasteFromClipboard();
  EXPECT_EQ(Shown(e), u"4,00");
  EXPECT_EQ(Beeps(), before + 1);
}

TEST_F(NumEditTest, TheEditsOwnSettingsReadWhatTheyWrote) {
  auto* e = AddNum();
  e->FormatSettings().DecimalSeparator = u'.';
  e->FormatSettings().ThousandSeparator = u' ';
  e->SelectAll();
  TypeText(e, u"1.5");
  EXPECT_EQ(Shown(e), u"1.5");
  EXPECT_DOUBLE_EQ(e->Value(), 1.5);
  Leave();
  EXPECT_EQ(Shown(e), u"1.50");
}

TEST_F(NumEditTest, ButtonLook) {
  auto* e = AddNum(false);
  e->SetDefaultButtonImages();
  EXPECT_EQ(e->Button()->ImageIndex(), 20);
  EXPECT_EQ(e->Button()->DisabledImageIndex(), 18);
  EXPECT_EQ(e->Button()->HotImageIndex(), 22);
  EXPECT_EQ(e->Button()->PressedImageIndex(), 20);
  auto styles = TEditTestStyles::Register({{u"acl_EditButtonHot", 0x123456}}, 0x654321);
  e->UpdateButtonColors();
  EXPECT_EQ(e->EditButtonNormalColor(), clFuchsia);
  EXPECT_EQ(e->EditButtonHotColor(), 0x123456);
  TEditTestStyles::Unregister();
  EXPECT_FALSE(e->Button()->Visible());
  e->SetHasButton(true);
  EXPECT_TRUE(e->Button()->Visible());
}

// ---------------------------------------------------------------------------
// The calculator alone

class CalculatorTest : public NumDateTest {
 protected:
  TCalculatorPanel* AddCalc(TCalcPanelLayout ALayout = clPopup) {
    auto* c = new TCalculatorPanel(form, ALayout);
    c->SetParent(form);
    return c;
  }
  static UnicodeString Run(TCalculatorPanel* c, const UnicodeString& AKeys) {
    for (char16_t k : AKeys) {
      char16_t key = k;
      c->CalcKeyPress(c, key);
    }
    return c->DisplayText();
  }
};

TEST_F(CalculatorTest, KeySequences) {
  struct Case {
    const char16_t* Keys;
    const char16_t* Display;
    TZvCalcState State;
  } cases[] = {
      {u"2+3=", u"5", csFirst},       {u"2+3+", u"5", csFirst},     {u"200+10%", u"220", csFirst},
      {u"50*10%", u"5", csFirst},     {u"1/0=", u"Error", csError}, {u"1/0=5+", u"Error", csError},
      {u"1/0=C", u"0", csFirst},      {u"16Q", u"4", csFirst},      {u"16Q5", u"5", csValid},
      {u"5_\b", u"0", csValid},       {u"12\b", u"1", csValid},     {u"1.5.2", u"1,52", csValid},
      {u"9R", u"0,111111111111111", csFirst}, {u"0R", u"Error", csError}, {u"4_Q", u"Error", csError},
      {u"7-9=", u"-2", csFirst},      {u"3\r", u"3", csFirst},      {u"5\x1b", u"0", csFirst},
  };
  for (const Case& c : cases) {
    TCalculatorPanel* calc = AddCalc();
    EXPECT_EQ(Run(calc, c.Keys), c.Display) << U8(c.Keys);
    EXPECT_EQ(calc->State(), c.State) << U8(c.Keys);
    delete calc;
  }
}

TEST_F(CalculatorTest, ASixteenthDigitBeepsAndErrorsBeep) {
  TCalculatorPanel* calc = AddCalc();
  EXPECT_EQ(Run(calc, u"123456789012345"), u"123456789012345");
  size_t before = Beeps();
  EXPECT_EQ(Run(calc, u"6"), u"123456789012345");
  EXPECT_EQ(Beeps(), before + 1);
  // A negative number takes one more place for its sign.
  TCalculatorPanel* negative = AddCalc();
  Run(negative, u"1_");
  EXPECT_EQ(Run(negative, u"23456789012345"), u"-123456789012345");
  EXPECT_EQ(Run(negative, u"6"), u"-123456789012345");
  int errors = 0;
  calc->OnError = [&](TObject*) { ++errors; };
  before = Beeps();
  Run(calc, u"/0=");
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(Beeps(), before + 1);
  calc->SetBeepOnError(false);
  Run(calc, u"C0R");
  EXPECT_EQ(Beeps(), before + 1);
}

TEST_F(CalculatorTest, ButtonsKeysAndLayouts) {
  TCalculatorPanel* popup = AddCalc();
  EXPECT_EQ(popup->Width(), 131);
  EXPECT_EQ(popup->Height(), 124);
  // Every key of the key string finds the button of its Tag.
  const UnicodeString keys = UnicodeString(u"0123456789_./*-+Q%R=") + u'\b' + u"C";
  for (size_t i = 0; i < keys.size(); ++i) {
    TCalcButton* b = popup->FindButton(keys[i]);
    ASSERT_NE(b, nullptr) << i;
    EXPECT_EQ(b->Tag(), static_cast<NativeInt>(i));
    EXPECT_EQ(b->Kind(), static_cast<TCalcBtnKind>(i + 1));
  }
  EXPECT_EQ(popup->FindButton(u',')->Kind(), cbDcm);
  EXPECT_EQ(popup->FindButton(u'\r')->Kind(), cbEql);
  EXPECT_EQ(popup->FindButton(27)->Kind(), cbClr);
  EXPECT_EQ(popup->FindButton(u'q')->Kind(), cbSqr);
  EXPECT_EQ(popup->FindButton(u'x'), nullptr);
  TCalcButton* add = popup->FindButton(u'+');
  EXPECT_EQ(add->BoundsRect(), Rect(75, 75, 96, 119));
  EXPECT_EQ(add->Font().Color(), static_cast<TColor>(0x800080));
  EXPECT_EQ(popup->FindButton(u'C')->Font().Color(), static_cast<TColor>(0x000080));
  EXPECT_EQ(popup->FindButton(u'.')->Caption(), u",");
  EXPECT_EQ(BtnColor(cbSqr), static_cast<TColor>(0x800000));
  EXPECT_EQ(BtnColor(cbNum5), clBtnText);

  TCalculatorPanel* dialog = AddCalc(clDialog);
  EXPECT_EQ(dialog->Width(), 240);
  EXPECT_EQ(dialog->Height(), 129);
  TCalcButton* ok = nullptr;
  TCalcButton* mr = nullptr;
  for (int i = 0; i < dialog->ControlCount(); ++i)
    if (auto* b = dynamic_cast<TCalcButton*>(dialog->Controls(i))) {
      if (b->Kind() == cbOk) ok = b;
      if (b->Kind() == cbMR) mr = b;
    }
  ASSERT_TRUE(ok && mr);
  EXPECT_EQ(ok->BoundsRect(), Rect(47, 6, 83, 28));
  EXPECT_EQ(ok->Tag(), -1);
  // Memory: store, recall, clear; the label shows "M" while memory holds.
  Run(dialog, u"42");
  TCalcButton* ms = nullptr;
  TCalcButton* mc = nullptr;
  for (int i = 0; i < dialog->ControlCount(); ++i)
    if (auto* b = dynamic_cast<TCalcButton*>(dialog->Controls(i))) {
      if (b->Kind() == cbMS) ms = b;
      if (b->Kind() == cbMC) mc = b;
    }
  ms->Click();
  EXPECT_DOUBLE_EQ(dialog->Memory(), 42);
  EXPECT_EQ(dialog->MemoryLabel()->Caption(), u"M");
  Run(dialog, u"C");
  mr->Click();
  EXPECT_EQ(dialog->DisplayText(), u"42");
  mc->Click();
  EXPECT_EQ(dialog->MemoryLabel()->Caption(), u"");
  int oks = 0;
  dialog->OnOk = [&](TObject*) { ++oks; };
  ok->Click();
  EXPECT_EQ(oks, 1);
}

TEST_F(CalculatorTest, ClipboardAndDisplayValue) {
  TCalculatorPanel* calc = AddCalc();
  Clipboard()->SetAsText(u"12,5 Kč");
  calc->Paste();
  EXPECT_EQ(calc->DisplayText(), u"12,5");
  EXPECT_DOUBLE_EQ(calc->GetDisplayValue(), 12.5);
  Clipboard()->SetAsText(u"x");
  Run(calc, u"\x16");  // Ctrl+V
  EXPECT_EQ(calc->DisplayText(), u"0");
  Run(calc, u"77\x03");  // Ctrl+C
  EXPECT_EQ(Clipboard()->AsText(), u"77");
  // The attached control shows the display.
  calc->SetAttachedControl(other);
  Run(calc, u"+1=");
  EXPECT_EQ(other->Text(), u"78");
}

TEST_F(CalculatorTest, PopupValueExchange) {
  auto* popup = new TPopupCalculator(form);
  popup->SetValue(IRef<IZvPopupValue<double>>(MakeObj<TZvPopupValue<double>>(2.5)));
  EXPECT_EQ(popup->GetPopupText(), u"2,5");
  EXPECT_DOUBLE_EQ(ZvPopupValueOf<double>(popup->GetValue()), 2.5);
  // A holder of another type shows 0.
  popup->SetValue(IRef<IZvPopupValue<int>>(MakeObj<TZvPopupValue<int>>(3)));
  EXPECT_EQ(popup->GetPopupText(), u"0");
  char16_t k = u'1';
  popup->PopupKeyPress(k);
  k = u'/';
  popup->PopupKeyPress(k);
  k = u'0';
  popup->PopupKeyPress(k);
  k = u'=';
  popup->PopupKeyPress(k);
  size_t before = Beeps();
  EXPECT_DOUBLE_EQ(ZvPopupValueOf<double>(popup->GetValue()), 0);
  EXPECT_EQ(Beeps(), before + 1);
  EXPECT_EQ(popup->Width(), 137);
  EXPECT_EQ(popup->Height(), 127);
}

TEST(CalcBitmapCell, TakesOneCell) {
  TBitmap strip(60, 10);
  for (int i = 0; i < 6; ++i) {
    strip.Canvas().Brush.SetColor(static_cast<TColor>(0x10 * (i + 1)));
    strip.Canvas().FillRect(Rect(i * 10, 0, i * 10 + 10, 10));
  }
  TBitmap cell;
  AssignBitmapCell(&strip, &cell, 6, 1, 4);
  EXPECT_EQ(cell.Width(), 10);
  EXPECT_EQ(cell.Height(), 10);
  EXPECT_EQ(cell.Canvas().Pixel(5, 5), static_cast<TColor>(0x50));
  // Bounds below 1 and negative cells count as the first.
  AssignBitmapCell(&strip, &cell, 0, 0, -2);
  EXPECT_EQ(cell.Width(), 60);
}

}  // namespace

TEST_F(NumEditTest, ASpaceTypedAmongTheDigitsIsTheGroupSeparator) {
  struct Case {
    const char16_t* Keys;
    double Value;
  } cases[] = {
      {u"1 234,50", 1234.5},
      {u"12 345 678", 12345678},
      {u" 7", 7},
      {u"  7 8", 78},
      {u"1,5 ", 1.5},
  };
  // The tests' blank and the Czech desktop's no-break space as the
  // separator; groups put back while typing or only when left.
  for (const bool regroup : {false, true})
  for (const char16_t sep : {u' ', u'\u00A0'})
  for (const Case& c : cases) {
    TFormatSettings fs = ZRLFormatSettings::New();
    fs.ThousandSeparator = sep;
    ZRLFormatSettings::SetThreadSettings(fs);
    auto* e = AddNum();
    e->SetFormatOnEditing(regroup);
    e->SelectAll();
    // Digits and the space bar as keys, the comma as the desktop's text.
    for (const char16_t* k = c.Keys; *k; ++k) {
      if ((*k >= u'0' && *k <= u'9') || *k == u' ')
        ZvSimulateKey(*k);
      else
        ZvSimulateText(StringView(k, 1));
    }
    Leave();
    EXPECT_DOUBLE_EQ(e->Value(), c.Value) << U8(c.Keys) << " shown " << U8(Shown(e)) << " separator " << int(sep)
                                          << (regroup ? " regrouped" : "");
    delete e;
  }
}

namespace {

// A number typed beyond the limits is refused on leaving, in Czech, with
// the text kept for correcting; the record keeps its value.
TEST_F(NumEditTest, ANumberTypedBeyondTheLimitsIsRefusedKeepingTheText) {
  struct Case {
    double Min, Max, Rate;
    const char16_t* Keys;
    const char16_t* Refusal;  // none: taken
    double Value;
  } cases[] = {
      {0, 100, 1, u"150", u"ERangeError: Hodnota mus\u00ed b\u00fdt mezi 0,00 a 100,00.", 0},
      {0, 100, 1, u"100", nullptr, 100},
      {10, 0, 1, u"5", u"ERangeError: Hodnota nesm\u00ed b\u00fdt men\u0161\u00ed ne\u017e 10,00.", 0},
      {10, 0, 1, u"5000", nullptr, 5000},
      {10, 0, 1, u"\b", u"ERangeError: Hodnota nesm\u00ed b\u00fdt men\u0161\u00ed ne\u017e 10,00.", 0},  // emptied: 0
      {0, -5, 1, u"-3", u"ERangeError: Hodnota nesm\u00ed b\u00fdt v\u011bt\u0161\u00ed ne\u017e -5,00.", 0},
      // Limits of the value, told in the figures shown.
      {0, 1, 0.01, u"150", u"ERangeError: Hodnota mus\u00ed b\u00fdt mezi 0,00 a 100,00.", 0},
      {0, 1, 0.01, u"30", nullptr, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.Keys));
    auto* e = AddNum();
    e->SetMinValue(c.Min);
    e->SetMaxValue(c.Max);
    e->SetShowRate(c.Rate);
    e->SelectAll();
    TypeText(e, c.Keys);
    const UnicodeString typed = Shown(e);
    Application()->HandledExceptions.clear();
    Key(VK_TAB);
    if (c.Refusal) {
      ASSERT_EQ(Application()->HandledExceptions.size(), 1u);
      EXPECT_EQ(Application()->HandledExceptions.front(), c.Refusal);
      EXPECT_EQ(Shown(e), typed);
      EXPECT_TRUE(e->Focused());
    } else {
      EXPECT_TRUE(Application()->HandledExceptions.empty());
      EXPECT_FALSE(e->Focused());
      EXPECT_DOUBLE_EQ(e->Value(), c.Value);
    }
    delete e;
  }

  // Bound: the field keeps its amount, Enter refuses alike, Escape gives
  // the stored amount back.
  auto* e = AddNum(false);
  e->SetDataSource(numbersSource);
  e->SetDataField(u"Amount");
  e->SetMaxValue(100);
  e->SetFocus();
  ZvPump();
  numbers->Edit();
  e->SelectAll();
  TypeText(e, u"150");
  Application()->HandledExceptions.clear();
  Key(VK_TAB);
  EXPECT_EQ(Application()->HandledExceptions.size(), 1u);
  Key(VK_RETURN);
  EXPECT_EQ(Application()->HandledExceptions.size(), 2u);
  EXPECT_EQ(Shown(e), u"150");
  EXPECT_DOUBLE_EQ(numbers->FieldByName(u"Amount")->AsFloat(), 12.5);
  // Posted while still in the edit, as a toolbar button does.
  try {
    numbers->Post();
    ADD_FAILURE() << "posted";
  } catch (const ERangeError& ex) {
    EXPECT_EQ(ex.Message(), u"Hodnota nesm\u00ed b\u00fdt v\u011bt\u0161\u00ed ne\u017e 100,00.");
  }
  EXPECT_EQ(numbers->State(), dsEdit);
  EXPECT_DOUBLE_EQ(numbers->FieldByName(u"Amount")->AsFloat(), 12.5);
  Key(VK_ESCAPE);
  EXPECT_EQ(Shown(e), u"12,50");
  numbers->Cancel();
}

}  // namespace

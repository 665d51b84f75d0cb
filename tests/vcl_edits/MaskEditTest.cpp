// The masked edit: masks of every kind of position, typed keys, EditText
// and Text, validation, blanking keys, reset and the cursor check.
#include "EditsFixture.h"
#include "Mask.h"

TEST_F(EditsTest, MaskTableOfTypedKeys) {
  struct Case {
    const char16_t* Mask;
    const char16_t* Typed;
    const char16_t* EditText;
    const char16_t* Text;
    bool Valid;
  } cases[] = {
      {u"000;1;_", u"12", u"12_", u"12", false},                      // a required digit left blank
      {u"999;1;_", u"1", u"1__", u"1", true},                         // optional digits
      {u"(000) 000-0000;1;_", u"5551234567", u"(555) 123-4567", u"(555) 123-4567", true},
      {u"(000) 000-0000;0;_", u"5551234567", u"(555) 123-4567", u"5551234567", true},  // literals dropped
      {u">LL<ll;1;_", u"abCD", u"ABcd", u"ABcd", true},               // case conversion
      {u">L<>L;1;_", u"ab", u"Ab", u"Ab", true},                      // "<>" stops converting
      {u"LL;1;_", u"a1b", u"ab", u"ab", true},                        // a digit refused by a letter
      {u"AAA;0;_", u"a-1", u"a1_", u"a1", false},                     // letters or digits only
      {u"00\\/00;1;*", u"1", u"1*/**", u"1 /", false},                // a blank of one's own
      {u"\\L00;0;_", u"42", u"L42", u"42", true},                     // an escaped mask character is a literal
      {u"ccc;1;_", u"x y", u"x y", u"x y", true},                     // any character
      {u"99-99;1;_", u"1-2", u"1_-2_", u"1 -2", true},                // a typed literal steps over it
  };
  for (auto& c : cases) {
    SCOPED_TRACE(U8(c.Mask));
    auto* e = Add<TMaskEdit>(10, 10, 150, 21);
    e->SetEditMask(c.Mask);
    ZvSimulateText(c.Typed);
    EXPECT_EQ(e->EditText(), c.EditText);
    EXPECT_EQ(e->Text(), c.Text);
    if (c.Valid) {
      EXPECT_NO_THROW(e->ValidateEdit());
    } else {
      EXPECT_THROW(e->ValidateEdit(), EDBEditError);
    }
    delete e;
  }
}

TEST_F(EditsTest, MaskSlashAndColonShowTheSettingsSeparators) {
  TFormatSettings& fs = GlobalFormatSettings();
  const TFormatSettings saved = fs;
  fs.DateSeparator = u'.';
  fs.TimeSeparator = u'-';
  struct Case {
    const char16_t* Mask;
    const char16_t* Typed;
    const char16_t* EditText;
  } cases[] = {
      {u"!99/99/9999;1; ", u"5.3.2024", u"5 .3 .2024"},   // the separator typed steps over it
      {u"!99/99/9999;1; ", u"05032024", u"05.03.2024"},
      {u"99:99;1;_", u"9-05", u"9_-05"},
      {u"99\\/99\\:99;1;_", u"1/2:3", u"1_/2_:3_"},   // escaped, the signs themselves
  };
  for (auto& c : cases) {
    SCOPED_TRACE(U8(c.Mask) + " " + U8(c.Typed));
    auto* e = Add<TMaskEdit>(10, 10, 150, 21);
    e->SetEditMask(c.Mask);
    ZvSimulateText(c.Typed);
    EXPECT_EQ(e->EditText(), c.EditText);
    delete e;
  }
  fs = saved;
}

TEST_F(EditsTest, MaskTextSetByCodeAndValidation) {
  auto* e = Add<TMaskEdit>(10, 10, 150, 21, false);
  e->SetEditMask(u"(000) 000;0;_");
  e->SetText(u"123456");
  EXPECT_EQ(e->EditText(), u"(123) 456");
  EXPECT_EQ(e->MaxLength(), 9);
  e->SetEditMask(u"(000) 000;1;_");
  EXPECT_EQ(e->EditText(), u"(123) 456") << "a new mask keeps the value";
  e->SetText(u"(98x7) 6");
  EXPECT_EQ(e->EditText(), u"(987) 6__") << "refused characters dropped";
  EXPECT_EQ(e->Text(), u"(987) 6");

  try {
    e->ValidateEdit();
    ADD_FAILURE() << "incomplete";
  } catch (const EDBEditError& x) {
    EXPECT_EQ(x.Message(), u"Neplatná vstupní hodnota. Změny zrušíte klávesou Esc.");
  }
  EXPECT_EQ(e->SelStart(), 7) << "the caret at the first blank required position";

  e->SetEditMask(u"");
  EXPECT_FALSE(e->IsMasked());
  EXPECT_EQ(e->EditText(), u"(987) 6");
  EXPECT_NO_THROW(e->ValidateEdit());
}

TEST_F(EditsTest, MaskKeysBlankInPlaceResetAndCursor) {
  auto* e = Add<TMaskEdit>(10, 10, 150, 21);
  e->SetEditMask(u"000-000;1;_");
  ZvSimulateText(u"123456");
  EXPECT_EQ(e->EditText(), u"123-456");
  ZvSimulateText(u"7");
  EXPECT_EQ(e->EditText(), u"123-456") << "nothing typed past the last position";
  ZvSimulateKey(VK_BACK);
  EXPECT_EQ(e->EditText(), u"123-45_") << "Backspace blanks without moving the rest";
  ZvSimulateKey(VK_LEFT);
  ZvSimulateKey(VK_LEFT);
  ZvSimulateKey(VK_BACK);
  EXPECT_EQ(e->EditText(), u"12_-45_") << "the literal is stepped over";
  ZvSimulateKey(VK_HOME);
  ZvSimulateKey(VK_DELETE);
  EXPECT_EQ(e->EditText(), u"_2_-45_");
  EXPECT_EQ(e->SelStart(), 0);
  ZvSimulateText(u"9");
  EXPECT_EQ(e->EditText(), u"92_-45_") << "typing overwrites";
  EXPECT_TRUE(e->Modified());

  // Reset: back to the value last set by code.
  e->Reset();
  EXPECT_EQ(e->EditText(), u"___-___");
  e->SetText(u"111222");
  ZvSimulateText(u"\x01" "5");
  EXPECT_EQ(e->EditText(), u"5__-___") << "typing over a selection blanks it first";
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_EQ(e->EditText(), u"111-222");
  EXPECT_FALSE(e->Modified());

  // The cursor check moves off a literal and selects one position.
  e->Perform(EM_SETSEL, 3, 3);
  e->CheckCursor();
  EXPECT_EQ(Sel(e), std::make_pair(4, 5));
  e->Perform(EM_SETSEL, 7, 7);
  e->CheckCursor();
  EXPECT_EQ(Sel(e), std::make_pair(6, 7));

  // Paste types through the mask; cut blanks.
  Clipboard()->SetAsText(u"4x56");
  e->Perform(EM_SETSEL, 0, 0);
  e->Perform(WM_PASTE);
  EXPECT_EQ(e->EditText(), u"456-222");
  e->Perform(EM_SETSEL, 2, 5);
  e->Perform(WM_CUT);
  EXPECT_EQ(Clipboard()->AsText(), u"6-2");
  EXPECT_EQ(e->EditText(), u"45_-_22");
  e->Perform(EM_SETSEL, 0, 1);
  ZvSimulateKey(VK_DELETE, 1);  // Shift+Delete cuts by blanking
  EXPECT_EQ(e->EditText(), u"_5_-_22");
  e->Perform(EM_SETSEL, 4, 4);
  ZvSimulateKey(VK_INSERT, 1);  // Shift+Insert pastes through the mask
  EXPECT_EQ(e->EditText(), u"_5_-422");
  e->SetReadOnly(true);
  ZvSimulateText(u"1");
  ZvSimulateKey(VK_BACK);
  EXPECT_EQ(e->EditText(), u"_5_-422");
}

namespace {

// A mask edit whose changes a test can refuse, and which keeps room for a
// button on the right as descendants do.
class TGuardedEdit : public TMaskEdit {
 public:
  using TMaskEdit::TMaskEdit;
  bool Allow = true;
  int Asked = 0;
  UnicodeString HintSeen;
  bool EditCanModify() override {
    ++Asked;
    return Allow;
  }

 protected:
  void UpdateEditMargins() override { Perform(EM_SETMARGINS, EC_RIGHTMARGIN, 20 << 16); }
  void DoSetTextHint(const UnicodeString& AValue) override {
    HintSeen = AValue;
    TMaskEdit::DoSetTextHint(AValue);
  }
};

}  // namespace

TEST_F(EditsTest, EveryUserChangeAsksEditCanModify) {
  for (const char16_t* mask : {u"", u"000;1;_"}) {
    SCOPED_TRACE(U8(mask));
    auto* e = Add<TGuardedEdit>(10, 10, 150, 21);
    e->SetEditMask(mask);
    e->SetText(u"12");
    UnicodeString before = e->EditText();
    Clipboard()->SetAsText(u"9");
    e->Allow = false;
    ZvSimulateText(u"3");
    ZvSimulateKey(VK_BACK);
    ZvSimulateKey(VK_HOME);
    ZvSimulateKey(VK_DELETE);
    e->SelectAll();
    e->CutToClipboard();
    e->PasteFromClipboard();
    EXPECT_EQ(e->EditText(), before);
    EXPECT_EQ(e->Asked, 5);
    EXPECT_FALSE(e->Modified());
    e->Allow = true;
    e->Perform(EM_SETSEL, 2, 2);
    ZvSimulateText(u"3");
    EXPECT_EQ(e->Text(), u"123");
    delete e;
  }
}

TEST_F(EditsTest, DescendantsKeepTheirMarginsAndSeeTheHint) {
  auto* e = Add<TGuardedEdit>(10, 10, 150, 21, false);
  EXPECT_EQ(e->RightMargin(), 20) << "applied when the window was made";
  e->SetTextHint(u"Name");
  EXPECT_EQ(e->HintSeen, u"Name");
  e->Perform(EM_SETMARGINS, EC_RIGHTMARGIN, 0);
  e->RecreateWnd();
  EXPECT_EQ(e->RightMargin(), 20) << "and again for a new window";
  EXPECT_EQ(e->TextHint(), u"Name");
}

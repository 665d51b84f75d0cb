// The combo edit base: the comma-separated token routines, typed-text
// completion from a search, the previous text, the user-change flag and
// the keys it keeps for itself.
#include "RollComboFixture.h"
#include "uHelperTControlCmpl.h"
#include "uZvCustComboEdit.h"

namespace {

TEST(ComboEditTokens, PartsOfCommaSeparatedTexts) {
  // Pos counts the characters before the caret, and Start counts from 1. Part is the token's text
  // up to the caret, while Start and Length describe the whole token: in "ab,cd" at 4 the token cd
  // starts at 4 with length 2, but only "c" lies before the caret. Directly after a comma, at 3,
  // there is no token yet and the answer is an empty part with start 1 and length 0, the same as
  // for an empty text.
  struct Case {
    const char16_t* Text;
    int Pos;
    const char16_t* Part;
    int Start, Length;
  } cases[] = {
      {u"ab,cd", 4, u"c", 4, 2}, {u"ab,cd", 3, u"", 1, 0},  {u"ab,cd", 2, u"ab", 1, 2},
      {u"ab,cd", 5, u"cd", 4, 2}, {u"abc", 1, u"a", 1, 3},  {u"a,,b", 4, u"b", 4, 1},
      {u"", 0, u"", 1, 0},
  };
  for (const Case& c : cases) {
    // Starting from -1, which is no expected value, shows that both results are written even when
    // no token is found.
    int start = -1, length = -1;
    EXPECT_EQ(GetPartOfTokenAtPos(c.Text, c.Pos, start, length), c.Part) << U8(c.Text) << " at " << c.Pos;
    EXPECT_EQ(start, c.Start) << U8(c.Text) << " at " << c.Pos;
    EXPECT_EQ(length, c.Length) << U8(c.Text) << " at " << c.Pos;
  }
  UnicodeString text = u"a b;c";
  // GetToken takes the token and its separator off the front of the text, so repeated calls walk
  // through a list. The space is not a separator here.
  EXPECT_EQ(GetToken(text, u";"), u"a b");
  EXPECT_EQ(text, u"c");
  EXPECT_EQ(GetToken(text, u";"), u"c") << "no separator: all of it";
  EXPECT_EQ(text, u"");
}

// A combo edit over a small list of codes: the first code the typed text
// begins with is found (letter case ignored).
class TComboEditOverCodes : public TZvCustComboEdit {
 public:
  using TZvCustComboEdit::TZvCustComboEdit;
  // The order matters: "A" and "AB" fit both codes and find ABC01, as it comes first; only "ABD"
  // reaches the second.
  std::vector<std::pair<UnicodeString, UnicodeString>> Codes{{u"0000000001", u"ABC01"}, {u"0000000002", u"ABD02"}};
  // Searched holds each text looked for and Applied each ID handed to ApplyCompletion, so a test
  // can also show that no search or look-up took place.
  std::vector<UnicodeString> Searched, Applied;
  int TypedApplied = 0;
  // Calls the base first, then leaves a hit in fTextFirst and fIDFirst, from which the edit
  // completes the text. On a miss it returns false and does not set them itself.
  bool SearchText(const UnicodeString& AText) override {
    TZvCustComboEdit::SearchText(AText);
    Searched.push_back(AText);
    for (const auto& [id, code] : Codes)
      if (SameText(code.substr(0, AText.size()), AText)) {
        fTextFirst = code;
        fIDFirst = id;
        return true;
      }
    return false;
  }
  bool ApplyCompletion(const UnicodeString& AID, bool) override {
    Applied.push_back(AID);
    return true;
  }
  void ApplyTypedText() override { ++TypedApplied; }
};

// Each test starts with an empty edit that has the focus. The base tear-down runs before the unit
// is finalised, in the reverse order of SetUp.
class ComboEditTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    uZvCustComboEditInitialization();
    edit = new TComboEditOverCodes(form);
    edit->SetBounds(10, 40, 121, 21);
    edit->SetParent(form);
    // The simulated keys go to the focused control, so the focus is settled before a test begins
    // to type.
    edit->SetFocus();
    ZvPump();
  }
  void TearDown() override {
    EditTest::TearDown();
    uZvCustComboEditFinalization();
  }
  // Keys as the user presses them: down, the character, up (a capital
  // letter with Shift).
  void Press(char16_t AChar) {
    const bool capital = AChar >= u'A' && AChar <= u'Z';
    // The key codes of letters are those of the capitals, so "a" is sent as the code of "A"
    // without Shift. Digits are their own key codes and pass unchanged.
    const uint16_t key = capital ? AChar : (AChar >= u'a' && AChar <= u'z') ? AChar - u'a' + u'A' : AChar;
    ZvSimulateKey(key, capital ? 1 : 0);
  }
  void PressKey(uint16_t AKey, TShiftState AShift = 0) {
    ZvSimulateKey(AKey, AShift);
    ZvPump();
  }
  TComboEditOverCodes* edit = nullptr;
};

TEST_F(ComboEditTest, TheButtonIsAlwaysThereWithTheDropDownPictures) {
  EXPECT_TRUE(edit->Button()->Visible());
  EXPECT_TRUE(edit->Button()->Enabled());
  EXPECT_EQ(edit->Button()->ImageIndex(), 2);
  EXPECT_EQ(edit->Button()->DisabledImageIndex(), 0);
  EXPECT_EQ(edit->Button()->HotImageIndex(), 4);
  EXPECT_EQ(edit->Button()->PressedImageIndex(), 4);
  EXPECT_NE(GetWindowLongPtrW(edit->Handle(), GWL_STYLE) & ES_MULTILINE, 0);
  EXPECT_TRUE(edit->Complete());
  EXPECT_EQ(edit->MinLengthComplete(), 0);
  EXPECT_FALSE(edit->AutoLookUp());
  int clicks = 0;
  edit->OnButtonClick = [&](TObject*) { ++clicks; };
  // Calls the click method directly, without the mouse, and expects the event exactly once.
  edit->DoButtonClick();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ComboEditTest, TypedTextIsCompletedWithTheRestSelected) {
  // "A" finds ABC01. The typed character stays in front of the caret and the 4 added ones are
  // selected, so the next key replaces them.
  Press(u'A');
  EXPECT_EQ(edit->EditText(), u"ABC01");
  EXPECT_EQ(edit->SelStart(), 1);
  EXPECT_EQ(edit->SelLength(), 4);
  Press(u'B');  // replaces the selected completion, completed again
  EXPECT_EQ(edit->EditText(), u"ABC01");
  EXPECT_EQ(edit->SelStart(), 2);
  EXPECT_EQ(edit->SelLength(), 3);
  // Typing over the selection gives "ABD", which no longer fits the first code and completes to
  // ABD02.
  Press(u'D');
  EXPECT_EQ(edit->EditText(), u"ABD02");
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 2);
  EXPECT_TRUE(edit->Applied.empty()) << "no look-up unless AutoLookUp";
  // Backspace and Delete never complete: the selection goes, nothing comes back.
  PressKey(VK_BACK);
  EXPECT_EQ(edit->EditText(), u"ABD");
  // The first Backspace removed only the selected "02". With nothing selected, this one deletes
  // the D.
  PressKey(VK_BACK);
  EXPECT_EQ(edit->EditText(), u"AB");
  // Puts the caret between A and B, so that Delete removes the B.
  edit->SetSelStart(1);
  edit->SetSelLength(0);
  PressKey(VK_DELETE);
  EXPECT_EQ(edit->EditText(), u"A");
  // Nothing found: the typed text stays as typed.
  Press(u'x');
  EXPECT_EQ(edit->EditText(), u"Ax");
  EXPECT_EQ(edit->Searched.back(), u"Ax");
}

TEST_F(ComboEditTest, CompletionRulesLengthLookUpAndReplacedText) {
  edit->SetMinLengthComplete(2);
  Press(u'a');
  EXPECT_EQ(edit->EditText(), u"a") << "shorter than the minimum";
  EXPECT_TRUE(edit->Searched.empty());
  edit->SetAutoLookUp(true);
  // "ab" reaches the minimum of 2. Letter case is ignored in the search, but the text then shown
  // is the code's own, ABC01.
  Press(u'b');
  EXPECT_EQ(edit->EditText(), u"ABC01");
  EXPECT_EQ(edit->Applied, std::vector<UnicodeString>{u"0000000001"});
  // A replaced character (the text does not grow) is not completed.
  edit->SelectAll();
  edit->SetSelText(u"ABC0x");
  edit->SetSelStart(4);
  edit->SetSelLength(1);
  // The searches so far are dropped, so the empty list below speaks for the next key alone.
  edit->Searched.clear();
  // The 2 replaces the selected x, so the text has 5 characters before and after, and no search is
  // started.
  Press(u'2');
  EXPECT_EQ(edit->EditText(), u"ABC02");
  EXPECT_TRUE(edit->Searched.empty());
  // Switched off, nothing is completed.
  edit->SetComplete(false);
  edit->SelectAll();
  Press(u'A');
  EXPECT_EQ(edit->EditText(), u"A");
}

TEST_F(ComboEditTest, TabTypesNothingAndEnterAppliesTheTypedText) {
  // With completion off, the text holds exactly what was typed.
  edit->SetComplete(false);
  Press(u'q');
  Type(edit, u'\t');
  EXPECT_EQ(edit->EditText(), u"q");
  PressKey(VK_RETURN);
  EXPECT_EQ(edit->TypedApplied, 1);
  EXPECT_TRUE(edit->ChangedByUser()) << "typed since entering";
  // Leaving applies the typed text once more and forgets the user's change.
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(edit->TypedApplied, 2);
  EXPECT_FALSE(edit->ChangedByUser());
  // Entering and leaving without typing applies nothing.
  edit->SetFocus();
  ZvPump();
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(edit->TypedApplied, 2);
}

TEST_F(ComboEditTest, SetTextKeepsThePreviousTextOfARealChange) {
  edit->SetText(u"jedna");
  edit->SetText(u"dvě");
  EXPECT_EQ(edit->PreviousText(), u"jedna");
  edit->SetText(u"dvě");
  EXPECT_EQ(edit->PreviousText(), u"jedna") << "the same text changes nothing";
  // Swaps the current and the previous text, so calling it twice restores the first state.
  edit->UpdatePreviousText();
  EXPECT_EQ(edit->EditText(), u"jedna");
  edit->UpdatePreviousText();
  EXPECT_EQ(edit->EditText(), u"dvě") << "twice: back again";
}

TEST_F(ComboEditTest, OnlyAControlWithAParentIsAskedForItsOwnersSite) {
  TRollTestSiteForm site(nullptr);
  auto* panel = new TPanel(&site);
  panel->SetParent(&site);
  // The answer for this panel has to come through its parent, since it has no owner to ask.
  auto* inner = new TPanel(nullptr);  // no owner of its own: its parent's counts
  inner->SetParent(panel);
  EXPECT_TRUE(TControlCmplHelper::IsOnSiteForm(inner));
  EXPECT_TRUE(TControlCmplHelper::IsOnSiteForm(panel));
  EXPECT_FALSE(TControlCmplHelper::IsOnSiteForm(&site)) << "the top control is not asked";
  EXPECT_FALSE(TControlCmplHelper::IsOnSiteForm(edit));
  // Deleted while its parent still exists; the other panel is owned by the site form and goes with
  // it.
  delete inner;
}

// A data module that knows its context.
class TComboTestModule : public TComponent, public virtual IZvContextualObject {
 public:
  using TComponent::TComponent;
  // Returns whatever the test has put into Context, which is null until then.
  IRef<IZvContext> GetContext() override { return Context; }
  IRef<IZvContext> Context;
};

TEST_F(ComboEditTest, TheContextComesFromTheEventElseFromTheDataSource) {
  EXPECT_EQ(edit->GetContext(), nullptr);
  TComboTestModule module(nullptr);
  module.Context = IRef<IZvContext>(MakeObj<TRollTestContext>());
  // The source's owner is the link by which the edit finds the module's context.
  auto* ownSource = new TDataSource(&module);
  edit->SetDataSource(ownSource);
  EXPECT_EQ(edit->GetContext().get(), module.Context.get()) << "the data source's owner";
  IRef<IZvContext> given(MakeObj<TRollTestContext>());
  // The event is set while the data source is still connected, so both could answer and the check
  // shows which one is taken.
  edit->OnGetContext = [&](TObject*) { return given; };
  EXPECT_EQ(edit->GetContext().get(), given.get()) << "the event first";
  edit->OnGetContext = [](TObject*) { return IRef<IZvContext>(); };
  EXPECT_EQ(edit->GetContext().get(), module.Context.get()) << "an event answering nil does not stop the search";
  // The module and the source it owns are destroyed at the end of this test, while the edit lives
  // on until TearDown. Disconnecting first keeps the edit from holding on to the source.
  edit->SetDataSource(nullptr);
}

}  // namespace

// Multi-choice typing: the item at the caret completed from the roll, the
// keys that take one more character or the whole item, the comma that
// closes an item, and the search over a whole comma-separated text.
#include "RollComboFixture.h"
#include "uGUIProject.h"

namespace {

class MultiChoiceTest : public RollComboTest {
 protected:
  void SetUp() override {
    RollComboTest::SetUp();
    uGUIProjectInitialization();  // the key sender of posted keys
    edit->SetMultiChoice(true);
  }
  void TearDown() override {
    RollComboTest::TearDown();
    uGUIProjectFinalization();
  }
  // As typed: letters and digits with their key down and up (capitals
  // with Shift), other characters as characters.
  void Type(const UnicodeString& AText) {
    for (char16_t c : AText) {
      if (c >= u'a' && c <= u'z')
        ZvSimulateKey(static_cast<uint16_t>(c - u'a' + u'A'), 0);
      else if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        ZvSimulateKey(c, c >= u'A' ? 1 : 0);
      else
        ZvSimulateText(UnicodeString(1, c));
      ZvPump();
    }
  }
  void Key(uint16_t AKey, TShiftState AShift = 0) {
    ZvSimulateKey(AKey, AShift);
    ZvPump();
  }
  // The edit's text with the selection in brackets, the caret as "|".
  UnicodeString Shown() {
    UnicodeString t = edit->EditText();
    const size_t start = static_cast<size_t>(edit->SelStart()), length = static_cast<size_t>(edit->SelLength());
    if (length == 0) return t.insert(start, u"|");
    return t.insert(start + length, u"]").insert(start, u"[");
  }
};

TEST_F(MultiChoiceTest, TheItemAtTheCaretIsCompletedAndTakenByTheArrowKeys) {
  Type(u"A");
  EXPECT_EQ(Shown(), u"A[BC01]");
  Type(u"B");
  EXPECT_EQ(Shown(), u"AB[C01]");
  EXPECT_EQ(edit->SelStart(), 2);
  EXPECT_EQ(edit->SelLength(), 3);
  Key(VK_RIGHT);  // one more character of the completion
  EXPECT_EQ(Shown(), u"ABC[01]");
  Key(VK_RIGHT, 4);  // Ctrl+Right: the whole item, a new one begins
  EXPECT_EQ(Shown(), u"ABC01,|");
  Type(u"a");
  EXPECT_EQ(Shown(), u"ABC01,A[BC01]") << "the new item is searched alone";
  Type(u"bd");
  EXPECT_EQ(Shown(), u"ABC01,ABD[02]");
  EXPECT_EQ(edit->DataText(), u"") << "typing never changes the value";
  Key(VK_RETURN);
  EXPECT_EQ(edit->DataText(), u"0000000001;0000000002");
  EXPECT_EQ(admits, std::vector<bool>{true});
  EXPECT_EQ(edit->TextFirst(), u"") << "emptied after applying";
}

TEST_F(MultiChoiceTest, ACommaClosesTheItemAsTheRollWritesIt) {
  Type(u"abc01,");
  EXPECT_EQ(Shown(), u"ABC01,|") << "the caret goes after the comma";
  // A comma while a completion is selected keeps the completion.
  Type(u"a,");
  EXPECT_EQ(Shown(), u"ABC01,ABC01,|");
  // An item holding a comma is written in apostrophes.
  Roll().Records.push_back({u"0000000003", u"x,y", u"Gama"});
  edit->SetText(u"");
  Type(u"x,y,");
  EXPECT_EQ(Shown(), u"'x,y',|");
  // Nothing found for the item: the text stays as typed.
  edit->SetText(u"");
  Type(u"zz,");
  EXPECT_EQ(Shown(), u"zz,|");
}

TEST_F(MultiChoiceTest, HomeEndLeftAndDeletionStartANewTypingBuffer) {
  Type(u"A");
  Key(VK_END);
  EXPECT_EQ(Shown(), u"ABC01|");
  Key(VK_BACK);
  Key(VK_BACK);
  Type(u"1");  // searched with the text back to the comma: "ABC1"
  EXPECT_EQ(Shown(), u"ABC1|");
  Key(VK_HOME);
  Key(VK_END);
  Key(VK_BACK);
  Type(u"0");
  EXPECT_EQ(Shown(), u"ABC0[1]") << "\"ABC0\" is found again";
}

TEST_F(MultiChoiceTest, TheSearchResolvesEveryItemOfTheText) {
  Roll().Records.push_back({u"0000000003", u"x,y", u"Gama"});
  Roll().Records.push_back({u"0000000004", u"Q", u"Kvé"});
  struct Case {
    const char16_t* Text;
    bool Found;
    const char16_t* IDs;
    const char16_t* Texts;
  } cases[] = {
      {u"ABC01,ABD02", true, u"0000000001;0000000002", u"ABC01,ABD02"},
      {u"abd02,nic,abc01", true, u"0000000002;0000000001", u"ABD02,ABC01"},  // a missing item is skipped
      {u"'x,y'", true, u"0000000003", u"'x,y'"},
      {u"q", true, u"0000000004", u"Q"},  // one letter: the identifier's length counts
      {u"nic,zase", false, u"keep", u"keep"},
  };
  for (const Case& c : cases) {
    Roll().Requests.clear();
    edit->SetText(u"");
    ASSERT_TRUE(edit->SearchText(u"ABC01")) << "precondition";
    const UnicodeString idsBefore = edit->IDFirst(), textsBefore = edit->TextFirst();
    Roll().Requests.clear();
    EXPECT_EQ(edit->SearchText(c.Text), c.Found) << U8(c.Text);
    const bool keep = UnicodeString(c.IDs) == u"keep";
    EXPECT_EQ(edit->IDFirst(), keep ? idsBefore : UnicodeString(c.IDs)) << U8(c.Text);
    EXPECT_EQ(edit->TextFirst(), keep ? textsBefore : UnicodeString(c.Texts)) << U8(c.Text);
  }
  // Each item asked exactly, quoted when it holds a comma.
  Roll().Requests.clear();
  edit->SearchText(u"'x,y',abc01");
  EXPECT_EQ(Roll().Requests, (std::vector<std::string>{"FindExact 'x,y'", "FindExact abc01"}));
}

}  // namespace

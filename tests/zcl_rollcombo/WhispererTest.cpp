// The type-ahead list of the roll combo edit: asked once after the typing
// pause, its height from six items, Enter faster than the pause, the keys
// it takes from the edit, the empty choice, its drawing (headers, second
// rows, bold matches, error items) and when it is never made.
#include "Clock.h"
#include "PictureCompare.h"
#include "StyleModes.h"
#include "VclGraphics.h"
#include "RollComboFixture.h"
#include "iZelvoClientACe.h"
#include "uZelvoClientACe.h"
#include "uZvRollComboEditPopup.h"

namespace {

class TWhispererTestClient : public TZvZelvoClientACE {
 public:
  // The tests count on this delay: Pause(300) after the last key is just enough to let the refresh
  // run, Pause(299) is not.
  int32_t GetDelayToShowWhisperer() override { return 300; }
};

// Time stands still here unless a test moves it. Type and Pause advance the manual clock and then
// pump, so a refresh that has come due runs inside that call and its results can be checked on the
// next line.
class WhispererTest : public RollComboTest {
 protected:
  void SetUp() override {
    RollComboTest::SetUp();
    // The application context outlives a single test, so the client is registered once the base
    // fixture is up and taken out again in TearDown before the base is torn down.
    Supports<IZvApplicationContextInternals>(AppContext())
        ->RegisterExtension(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(client.get()));
    Roll().Whisper = true;
    // Five of these six captions start with AB. With the two records the roll double already has,
    // a search for AB gives seven items, one more than the list shows at once; the sixth is there
    // for the diacritics.
    Roll().Records.push_back({u"0000000003", u"ABE03", u"Gama"});
    Roll().Records.push_back({u"0000000004", u"ABF04", u"Delta"});
    Roll().Records.push_back({u"0000000005", u"ABG05", u"Epsilon"});
    Roll().Records.push_back({u"0000000006", u"ABH06", u"Zeta"});
    Roll().Records.push_back({u"0000000007", u"ABI07", u"Éta"});
    Roll().Records.push_back({u"0000000008", u"ZLK08", u"Žluťoučký kůň"});
  }
  void TearDown() override {
    Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvZelvoClientACe::IID, false);
    RollComboTest::TearDown();
  }
  // As typed, each key a while after the last.
  void Type(const UnicodeString& AText, int AGapMs = 0) {
    for (char16_t c : AText) {
      // Key codes for letters are those of the capitals, so 'x' is sent as the code of 'X' without
      // Shift, and 'A' as its own code with Shift. Other characters go through unchanged.
      ZvSimulateKey(c >= u'a' && c <= u'z' ? static_cast<uint16_t>(c - u'a' + u'A') : c,
                    c >= u'A' && c <= u'Z' ? 1 : 0);
      // The gap follows the key, the last one too: after Type(u"AB", 100) the clock is already 100
      // ms past the B.
      clock.Advance(static_cast<uint64_t>(AGapMs));
      ZvPump();
    }
  }
  void Pause(int AMs) {
    clock.Advance(static_cast<uint64_t>(AMs));
    ZvPump();
  }
  void Key(uint16_t AKey, TShiftState AShift = 0) {
    ZvSimulateKey(AKey, AShift);
    ZvPump();
  }
  // Null until the edit has made its list, so tests check Open() before they use the result.
  TZvRollComboEditPopup* Popup() { return dynamic_cast<TZvRollComboEditPopup*>(edit->GetPopup()); }
  bool Open() { return edit->PopupVisible(); }
  TManualClock clock;
  IRef<TWhispererTestClient> client = MakeObj<TWhispererTestClient>();
};

TEST_F(WhispererTest, TheRollIsAskedOnceAfterThePauseAndTheListIsSixItemsHigh) {
  // A is typed at 0 ms and B at 100, and the clock ends at 200. Had B not restarted the delay, the
  // refresh would come at 300; now it is due at 400, so 199 ms more reach 399 and ask nothing, and
  // the last one sets it off.
  Type(u"AB", 100);
  EXPECT_TRUE(Roll().WhisperRequests.empty()) << "each key only restarts the delay";
  EXPECT_TRUE(edit->WhispererRefreshPending());
  EXPECT_TRUE(Popup()->List()->IsLoading());
  Pause(199);
  EXPECT_TRUE(Roll().WhisperRequests.empty());
  Pause(1);
  EXPECT_EQ(Roll().WhisperRequests, std::vector<std::string>{"AB"});
  EXPECT_EQ(Roll().Configured.back(), "Code 0") << "configured with the text field before the refresh";
  ASSERT_TRUE(Open());
  EXPECT_FALSE(Popup()->List()->IsLoading());
  EXPECT_EQ(edit->EditText(), u"AB") << "the edit keeps what was typed";
  ASSERT_EQ(Popup()->ItemCount(), 7);
  EXPECT_EQ(Popup()->List()->ItemIndex(), 0);
  // Each item: a line at 10 points + 10, the second row and the header at 8 points.
  TZvPopupRollListBox* list = Popup()->List();
  const int item = list->NormalLineHeight() + 10 + list->SmallLineHeight() + list->SmallLineHeight() + 3;
  EXPECT_EQ(list->Perform(LB_GETITEMHEIGHT, 6, 0), item);
  // Seven items were found but the height stops at six; the 4 is added once for the whole list,
  // not per item.
  EXPECT_EQ(Popup()->Height(), 6 * item + 4);
  EXPECT_EQ(Popup()->Width(), 200) << "the roll's least width";
  EXPECT_EQ(list->Filter(), u"AB");
  // Typing on: asked again after a new pause; a text finding nothing closes it.
  Type(u"x");
  EXPECT_TRUE(Open());
  Pause(300);
  EXPECT_EQ(Roll().WhisperRequests.back(), "ABx");
  EXPECT_FALSE(Open());
  EXPECT_TRUE(admits.empty());
}

TEST_F(WhispererTest, EnterFasterThanThePauseTakesTheFirstMatch) {
  Type(u"ABD");
  Key(VK_RETURN);
  // The double marks a request for the first match with " first", which tells this path from the
  // list's own refresh.
  EXPECT_EQ(Roll().WhisperRequests, std::vector<std::string>{"ABD first"});
  EXPECT_EQ(edit->DataText(), u"0000000002");
  EXPECT_EQ(edit->EditText(), u"ABD02");
  EXPECT_EQ(admits, std::vector<bool>{true});
  EXPECT_FALSE(edit->WhispererRefreshPending());
  // Well beyond the 300 ms, so a refresh left pending by Enter would show up here.
  Pause(1000);
  EXPECT_FALSE(Open()) << "the stopped refresh never opens the list";
  EXPECT_EQ(Roll().WhisperRequests.size(), 1u);
}

TEST_F(WhispererTest, TheListTakesUpAndDownTheEditKeepsLeftAndRight) {
  Type(u"AB");
  Pause(300);
  ASSERT_TRUE(Open());
  TZvPopupRollListBox* list = Popup()->List();
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 2);
  Key(VK_UP);
  EXPECT_EQ(list->ItemIndex(), 1);
  ASSERT_EQ(edit->SelStart(), 2);
  Key(VK_LEFT);
  EXPECT_EQ(edit->SelStart(), 1);
  Key(VK_RIGHT);
  EXPECT_EQ(edit->SelStart(), 2);
  EXPECT_EQ(list->ItemIndex(), 1) << "the caret moved, not the list";
  // Ctrl+End and Ctrl+Home go to the list's ends; the caret stays.
  Key(VK_END, 4);
  EXPECT_EQ(list->ItemIndex(), 6);
  Key(VK_HOME, 4);
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(edit->SelStart(), 2);
  // From item 0 this selects item 1, ABD02. End without Ctrl then copies that caption into the
  // edit, with the caret behind its five characters.
  Key(VK_DOWN);
  Key(VK_END);
  EXPECT_EQ(edit->EditText(), u"ABD02") << "the selected caption";
  EXPECT_EQ(edit->SelStart(), 5);
  Pause(300);  // the new text is looked for again
  ASSERT_TRUE(Open());
  Key(VK_RETURN);
  EXPECT_FALSE(Open());
  EXPECT_EQ(edit->DataText(), u"0000000002");
  EXPECT_EQ(admits, std::vector<bool>{true});
}

TEST_F(WhispererTest, AClickTakesTheItemUnderThePointerAndAnEmptyChoiceNothing) {
  Type(u"AB");
  Pause(300);
  ASSERT_TRUE(Open());
  TZvPopupRollListBox* list = Popup()->List();
  const TRect third = list->ItemRect(2);
  // The mouse is simulated in screen coordinates; five pixels in from the corner is inside the
  // item.
  const TPoint at = list->ClientToScreen(TPoint{third.Left + 5, third.Top + 5});
  ZvSimulateMouseDown(mbLeft, at.X, at.Y);
  ZvSimulateMouseUp(mbLeft, at.X, at.Y);
  ZvPump();
  EXPECT_FALSE(Open());
  EXPECT_EQ(edit->DataText(), u"0000000003");
  EXPECT_EQ(edit->EditText(), u"ABE03");
  // No item selected: the empty auto-complete item, not applied.
  edit->SelectAll();
  Type(u"AB");
  Pause(300);
  ASSERT_TRUE(Open());
  list->SetItemIndex(-1);
  IRef<IZvWhispererItem> none = Popup()->GetItem();
  EXPECT_EQ(none->GetID(), u"0000000000");
  EXPECT_EQ(none->GetCaption(), u"");
  // The click above has already reported one choice, which must not count against the empty one.
  admits.clear();
  edit->CloseUp(true);
  EXPECT_EQ(edit->DataText(), u"0000000003");
  EXPECT_TRUE(admits.empty());
}

TEST_F(WhispererTest, LeavingTheEditTakesTheSelectedItem) {
  Type(u"AB");
  Pause(300);
  ASSERT_TRUE(Open());
  Key(VK_DOWN);
  // No Enter and no click: the loss of focus alone has to apply item 1.
  other->SetFocus();
  ZvPump();
  EXPECT_FALSE(Open());
  EXPECT_EQ(edit->DataText(), u"0000000002");
  EXPECT_EQ(edit->EditText(), u"ABD02");
  EXPECT_EQ(admits, std::vector<bool>{true});
}

TEST_F(WhispererTest, ASecondRefreshDuringOneAnswersFalse) {
  // Typing makes the list, but the clock never moves, so its own refresh stays pending and both
  // calls below are the only ones that could ask the roll.
  Type(u"AB");
  std::vector<bool> inner;
  // Runs while the roll is answering the outer call, which is how a refresh comes to be started
  // inside another.
  Roll().DuringWhisper = [&] { inner.push_back(Popup()->UpdateWhisperer(u"AB", nullptr)); };
  EXPECT_TRUE(Popup()->UpdateWhisperer(u"AB", nullptr));
  EXPECT_EQ(inner, std::vector<bool>{false});
  EXPECT_EQ(Roll().WhisperRequests.size(), 1u) << "the inner one asked nothing";
  EXPECT_EQ(Popup()->ItemCount(), 7);
}

TEST_F(WhispererTest, MultiChoiceOrARollWithoutAListNeverMakesOne) {
  // Each case rules the list out by one condition alone: multiple choice though the roll offers a
  // list, then single choice with a roll that offers none.
  struct Case {
    bool MultiChoice, Whisper;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    edit->SetMultiChoice(c.MultiChoice);
    Roll().Whisper = c.Whisper;
    edit->SetText(u"");
    Type(u"AB");
    Pause(300);
    EXPECT_EQ(edit->GetPopup(), nullptr) << c.MultiChoice;
    EXPECT_TRUE(Roll().WhisperRequests.empty());
  }
}

// The list's drawing as recorded: rows of text pieces with their styles.
class WhispererDrawingTest : public WhispererTest {
 protected:
  // Refreshes directly, without the delay, so the filter can differ from what the edit holds. The
  // list must exist already, which is why the tests type and pause first.
  std::vector<std::string> Drawn(const UnicodeString& AText) {
    Popup()->UpdateWhisperer(AText, nullptr);
    TZvRecordingCanvas canvas(Popup()->List()->Width(), Popup()->List()->Height());
    ZvPaintControl(Popup()->List(), canvas);
    std::vector<std::string> texts;
    // The cut at the first quote drops the position, leaving the text, its font and its colour.
    // Every text call must hold a quote, as substr throws when find comes back empty.
    for (const std::string& call : canvas.Calls)
      if (call.rfind("Text ", 0) == 0) texts.push_back(call.substr(call.find('\'')));
    return texts;
  }
  // Only the start is compared, so a test may leave the colour out. An expected line ending in
  // "-11 #" still demands regular type, since for bold the word would stand before the colour.
  static bool Has(const std::vector<std::string>& ALines, const std::string& APrefix) {
    return std::any_of(ALines.begin(), ALines.end(), [&](const std::string& L) { return L.rfind(APrefix, 0) == 0; });
  }
};

TEST_F(WhispererDrawingTest, TheFilterWordsAreBoldWithoutDiacriticsInEveryRow) {
  // This only opens the list; the filter under test is the one passed to Drawn.
  Type(u"Z");
  Pause(300);
  ASSERT_TRUE(Open());
  auto texts = Drawn(u"zlu ku");
  // "Žluťoučký kůň": "Žlu" bold, then "ťoučký " regular, "ků" bold, "ň" regular.
  EXPECT_TRUE(Has(texts, "'Žlu' font MS Shell Dlg 2 -11 bold")) << ::testing::PrintToString(texts);
  EXPECT_TRUE(Has(texts, "'ťoučký ' font MS Shell Dlg 2 -11 #"));
  EXPECT_TRUE(Has(texts, "'ků' font MS Shell Dlg 2 -11 bold"));
  EXPECT_TRUE(Has(texts, "'ZLK08' font MS Shell Dlg 2 -13 #")) << "no word in the caption";
  EXPECT_TRUE(Has(texts, "'Z' font MS Shell Dlg 2 -11 #")) << "the header at the small size";
}

TEST_F(WhispererDrawingTest, BlankHeadersTakeNoBandAndAnErrorItemIsRedWithoutHighlights) {
  Roll().BlankHeaders = true;
  Roll().ErrorItem = u"Chyba AB";
  Type(u"ABC");
  Pause(300);
  ASSERT_TRUE(Open());
  TZvPopupRollListBox* list = Popup()->List();
  // A normal item is higher by one small line and 3, the share of the header band. The error item
  // loses its second row too and keeps a single line.
  EXPECT_EQ(list->Perform(LB_GETITEMHEIGHT, 0, 0), list->NormalLineHeight() + 10 + list->SmallLineHeight());
  EXPECT_EQ(list->Perform(LB_GETITEMHEIGHT, 1, 0), list->NormalLineHeight() + 10) << "the error item";
  auto texts = Drawn(u"ABC");
  EXPECT_TRUE(Has(texts, "'ABC' font MS Shell Dlg 2 -13 bold"));
  // Colours are in the VCL's blue, green, red order, so the last byte is the red one.
  EXPECT_TRUE(Has(texts, "'Chyba AB' font MS Shell Dlg 2 -13 #0000FF")) << ::testing::PrintToString(texts);
}

}  // namespace

// ---------------------------------------------------------------------------
// Pictures: the edit with its connected label, and the open list, with
// styles off and under the framework's style.

class RollComboPicturesTest : public WhispererTest {
 protected:
  void SetUp() override {
    WhispererTest::SetUp();
    form->SetColor(clBtnFace);
    // Hidden so that it does not show in the pictures.
    other->SetVisible(false);
    edit->SetBounds(10, 10, 121, 21);
    label->SetBounds(140, 14, 120, 15);
    edit->SetConnectedControl(label);
    edit->SetConnectedControlField(u"Name");
  }
  void TearDown() override {
    // The tests leave the last mode's style switched on, so it is cleared before the form goes and
    // cannot reach the next test.
    TStyleManager::SetStyle(nullptr);
    WhispererTest::TearDown();
  }
  TZvPictureFonts fonts;
  TZvStyleModes modes;
  IRef<TEditTestStyles> styles;
};

TEST_F(RollComboPicturesTest, TheEditWithItsConnectedLabel) {
  form->SetBounds(50, 50, 280, 60);
  form->SetClientSize(280, 60);
  for (auto& mode : modes.Modes()) {
    if (std::string(mode.Name) == "system") continue;
    mode.Switch();
    // The connected label takes its text from the record's Name field, so setting the data text
    // must fill it before the picture is taken.
    edit->SetDataText(u"0000000001");
    ASSERT_EQ(label->Caption(), u"Alfa");
    edit->SetFocus();
    ZvPump();
    TZvCanvas image(280, 40, clWhite);
    EditPaintWithPopup(form, image, nullptr);
    EXPECT_TRUE(ZvPictureMatches(image, std::string("tests/zcl_rollcombo/data/roll-edit-") + mode.Name + ".png"));
  }
}

TEST_F(RollComboPicturesTest, TheOpenListWithHeadersSecondRowsAndBoldMatches) {
  form->SetBounds(50, 50, 280, 380);
  form->SetClientSize(280, 380);
  for (auto& mode : modes.Modes()) {
    if (std::string(mode.Name) == "system") continue;
    mode.Switch();
    // The framework look: its colour service gives the list's colours.
    const bool framework = std::string(mode.Name) == "custom";
    if (framework)
      styles = TEditTestStyles::Register({{u"acl_ActiveRecordHavingFocusBack", 0xE8C8A0},
                                          {u"acl_ActiveRecordHavingFocusFont", 0x202020},
                                          {u"acl_ActiveRecordWithoutFocusBack", 0xF4ECE4},
                                          {u"acl_ActiveRecordWithoutFocusFont", 0x805020}},
                                         0x707070);
    // Clears what the previous mode left in the edit, so that each mode searches for "ab" alone.
    edit->SetText(u"");
    Type(u"ab");
    Pause(300);
    ASSERT_TRUE(Open());
    TZvCanvas image(280, 370, clWhite);
    EditPaintWithPopup(form, image, Popup());
    EXPECT_TRUE(ZvPictureMatches(image, std::string("tests/zcl_rollcombo/data/roll-list-") + mode.Name + ".png"));
    // Closed without taking an item, so the next mode opens its list anew under its own style.
    edit->CloseUp(false);
    if (framework) TEditTestStyles::Unregister();
  }
}

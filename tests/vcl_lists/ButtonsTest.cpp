// Buttons and radio buttons: clicks through the native notification,
// Enter and Escape, the default look, modal results, painting per mode.
#include "ListsFixture.h"

namespace {

class ButtonsTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    edit = Add<TKeyTaker>(10, 10, 100, 20);
    ok = Add<TButton>(10, 50, 75, 25);
    ok->SetName(u"OK");
    ok->SetDefault(true);
    ok->OnClick = [this](TObject*) { clicks += "ok "; };
    cancel = Add<TButton>(100, 50, 75, 25);
    cancel->SetCancel(true);
    cancel->OnClick = [this](TObject*) { clicks += "cancel "; };
    other = Add<TButton>(190, 50, 75, 25);
    other->OnClick = [this](TObject*) { clicks += "other "; };
    ShowForm();
  }
  TKeyTaker* edit = nullptr;
  TButton *ok = nullptr, *cancel = nullptr, *other = nullptr;
  std::string clicks;
};

}  // namespace

// Enter reaches the default button and Escape the cancel button only when
// the focused control does not keep the key for itself.
TEST_F(ButtonsTest, EnterAndEscapeClickDefaultAndCancel) {
  struct Case {
    UINT DlgCode;
    uint16_t Key;
    TShiftState Shift;
    const char* Clicks;
  } cases[] = {
      {0, VK_RETURN, 0, "ok "},
      {0, VK_ESCAPE, 0, "cancel "},
      {DLGC_WANTALLKEYS, VK_RETURN, 0, ""},
      {DLGC_WANTALLKEYS, VK_ESCAPE, 0, ""},
      {DLGC_WANTARROWS | DLGC_WANTTAB, VK_RETURN, 0, "ok "},
      {0, VK_RETURN, 1, ""},
      {0, VK_ESCAPE, 4, ""},
      {0, VK_SPACE, 0, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.DlgCode << " key " << c.Key << " shift " << int(c.Shift));
    edit->DlgCode = c.DlgCode;
    edit->SetFocus();
    clicks.clear();
    ZvSimulateKey(c.Key, c.Shift);
    EXPECT_EQ(clicks, c.Clicks);
  }
  // A disabled or hidden default button does not answer.
  edit->DlgCode = 0;
  ok->SetEnabled(false);
  clicks.clear();
  ZvSimulateKey(VK_RETURN);
  ok->SetEnabled(true);
  ok->Hide();
  ZvSimulateKey(VK_RETURN);
  EXPECT_EQ(clicks, "");
}

// The focused button takes the default look (and Enter); the default
// button gets it back when the focus leaves the buttons.
TEST_F(ButtonsTest, DefaultLookFollowsTheFocus) {
  auto type = [](TButton* b) { return GetWindowLongPtrW(b->Handle(), GWL_STYLE) & BS_TYPEMASK; };
  edit->SetFocus();
  EXPECT_TRUE(ok->Active());
  EXPECT_EQ(type(ok), BS_DEFPUSHBUTTON);
  other->SetFocus();
  EXPECT_FALSE(ok->Active());
  EXPECT_TRUE(other->Active());
  EXPECT_EQ(type(ok), BS_PUSHBUTTON);
  EXPECT_EQ(type(other), BS_DEFPUSHBUTTON);
  ZvSimulateKey(VK_RETURN);
  EXPECT_EQ(clicks, "other ");
  edit->SetFocus();
  EXPECT_TRUE(ok->Active());
  EXPECT_FALSE(other->Active());
  // Making another button the default moves the look at once.
  ok->SetDefault(false);
  cancel->SetDefault(true);
  EXPECT_FALSE(ok->Active());
  EXPECT_TRUE(cancel->Active());
}

// Mouse, Space and BM_CLICK reach Click through WM_COMMAND BN_CLICKED to
// the parent, reflected back; a release outside or a disabled button
// gives nothing.
TEST_F(ButtonsTest, ClicksTravelAsReflectedNotifications) {
  ZvClearMessageLog();
  ZvSetMessageLogging(true);
  ClickAt(other, 10, 10);
  ZvSetMessageLogging(false);
  EXPECT_EQ(clicks, "other ");
  bool reflected = false;
  for (auto& e : ZvMessageLog())
    if (e.Msg == CN_COMMAND && e.Wnd == other->Handle() && (e.WParam >> 16) == BN_CLICKED) reflected = true;
  EXPECT_TRUE(reflected);
  EXPECT_TRUE(other->Focused()) << "a pressed button takes the focus";

  clicks.clear();
  TPoint in = other->ClientToScreen(TPoint{10, 10}), out = other->ClientToScreen(TPoint{10, 40});
  ZvSimulateMouseDown(mbLeft, in.X, in.Y);
  EXPECT_TRUE(other->Pressed());
  ZvSimulateMouseUp(mbLeft, out.X, out.Y);
  EXPECT_FALSE(other->Pressed());
  EXPECT_EQ(clicks, "");

  ZvSimulateKey(VK_SPACE);
  other->Perform(BM_CLICK);
  EXPECT_EQ(clicks, "other other ");
  other->SetEnabled(false);
  other->Perform(BM_CLICK);
  EXPECT_EQ(clicks, "other other ");
}

// The caption's accelerator clicks a button, toggles a check box and
// checks a radio button (the last two take the focus); the marker is not
// drawn.
TEST_F(ButtonsTest, AcceleratorsClickAndAreNotDrawn) {
  auto* box = Add<TCheckBox>(10, 100, 97, 17);
  box->SetCaption(u"&Remember");
  auto* radio = Add<TRadioButton>(10, 130, 97, 17);
  radio->SetCaption(u"&Daily");
  other->SetCaption(u"&Apply");
  edit->SetFocus();
  for (uint16_t key : {'A', 'R', 'D'}) ZvSimulateKey(key, 2);
  EXPECT_EQ(clicks, "other ");
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(radio->Checked());
  EXPECT_TRUE(radio->Focused());
  TZvRecordingCanvas canvas(100, 30);
  other->PaintTo(&canvas);
  EXPECT_NE(std::find(canvas.Calls.begin(), canvas.Calls.end(), "DrawText 'Apply' flags 2085 #000000"),
            canvas.Calls.end());
}

// Czech captions' accelerators: a Czech keyboard sends Alt with the key of
// "š" as that character (the key's code is a digit's), and a capital one
// as its capital; a label hands the focus on. The ASCII ones stay as they
// are, and a letter without a capital of its own matches only itself.
TEST_F(ButtonsTest, CzechLettersAreAccelerators) {
  auto* box = Add<TCheckBox>(10, 100, 97, 17);
  box->SetCaption(u"&Účet");
  auto* label = Add<TLabel>(10, 130, 97, 17);
  label->SetCaption(u"Č&íslo");
  label->SetFocusControl(box);
  other->SetCaption(u"&Šablona");
  edit->SetFocus();
  auto altChar = [](char16_t c) {
    ZvSetKeyDown(VK_MENU, true);
    PostMessageW(GetFocus(), WM_SYSCHAR, c, 1 | static_cast<LPARAM>(KF_ALTDOWN_BIT));
    ZvPump();
    ZvSetKeyDown(VK_MENU, false);
  };
  altChar(u'š');
  EXPECT_EQ(clicks, "other ");
  altChar(u'ú');
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(box->Focused());
  edit->SetFocus();
  altChar(u'Í');
  EXPECT_TRUE(box->Focused());
  EXPECT_TRUE(box->Checked());  // the label only moves the focus
  other->SetCaption(u"&Apply");
  altChar(u'a');
  EXPECT_EQ(clicks, "other other ");
  other->SetCaption(u"&ß");
  altChar(u'S');
  EXPECT_EQ(clicks, "other other ");
}

// A button's modal result ends the modal loop of its form.
TEST_F(ListsTest, ModalResultEndsShowModal) {
  auto* yes = Add<TButton>(10, 10, 75, 25);
  yes->SetModalResult(mrYes);
  int seen = 0;
  yes->OnClick = [&](TObject*) { seen = form->ModalResult(); };
  ZvSetModalHook([&](TCustomForm*) { ClickAt(yes, 5, 5); });
  EXPECT_EQ(form->ShowModal(), 6);
  EXPECT_EQ(seen, 6) << "the result is set before OnClick";
  // Enter on a default button with a result does the same.
  yes->SetDefault(true);
  ZvSetModalHook([&](TCustomForm*) { ZvSimulateKey(VK_RETURN); });
  EXPECT_EQ(form->ShowModal(), mrYes);
  ZvSetModalHook(nullptr);
}

TEST_F(ListsTest, SplitButtonPartDropsInsteadOfClicking) {
  auto* b = Add<TButton>(10, 10, 100, 25);
  b->SetStyle(bsSplitButton);
  std::string seen;
  b->OnClick = [&](TObject*) { seen += "click "; };
  b->OnDropDownClick = [&](TObject*) { seen += "drop "; };
  ShowForm();
  // The form's first control has the focus, and a focused button looks default.
  EXPECT_EQ(b->NativeButtonType(), BS_DEFSPLITBUTTON);
  ClickAt(b, 95, 10);
  EXPECT_EQ(seen, "drop ");
  clock.Advance(1000);
  ClickAt(b, 20, 10);
  EXPECT_EQ(seen, "drop click ");
}

// A command link keeps its note in the native window; a split button's
// drop-down state shows its part pressed.
TEST_F(ListsTest, CommandLinkNoteAndDropDownState) {
  TButton link(nullptr);
  link.SetStyle(bsCommandLink);
  link.SetCommandLinkHint(u"Second line");
  EXPECT_EQ(link.Perform(BCM_GETNOTELENGTH), 11);
  uint32_t size = 5;
  char16_t buffer[32] = {};
  EXPECT_EQ(link.Perform(BCM_GETNOTE, reinterpret_cast<WPARAM>(&size), reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_EQ(size, 12u) << "the size needed";
  EXPECT_EQ(link.Perform(BCM_GETNOTE, reinterpret_cast<WPARAM>(&size), reinterpret_cast<LPARAM>(buffer)), 1);
  EXPECT_EQ(UnicodeString(buffer), u"Second line");
  link.SetBounds(0, 0, 200, 50);
  TZvRecordingCanvas canvas(200, 50);
  link.PaintTo(&canvas);
  EXPECT_NE(std::find(canvas.Calls.begin(), canvas.Calls.end(), "DrawText 'Second line' flags 2064 #000000"),
            canvas.Calls.end());

  TButton split(nullptr);
  split.SetStyle(bsSplitButton);
  EXPECT_EQ(split.Perform(BCM_SETDROPDOWNSTATE, 1), 1);
  EXPECT_EQ(link.Perform(BCM_SETDROPDOWNSTATE, 1), 0) << "only split buttons have the part";
  ZvClearStyleDrawLog();
  split.PaintTo(&canvas);
  EXPECT_EQ(ZvStyleDrawLog(), (std::vector<std::string>{"DrawFrameControl 4 16 0,0,75,25",
                                                        "DrawFrameControl 4 528 59,0,75,25"}));
}

// A check box clicked by the mouse changes its state (once).
TEST_F(ListsTest, CheckBoxClickedByTheMouseToggles) {
  auto* box = Add<TCheckBox>(10, 10, 97, 17);
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  ShowForm();
  ClickAt(box, 5, 5);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(clicks, 1);
}

// Checking a radio button unchecks its siblings without their clicks and
// fires its own click once; other parents are not touched.
TEST_F(ListsTest, RadioButtonUnchecksItsSiblings) {
  auto* panel = Add<TKeyTaker>(200, 0, 100, 100);
  auto* a = Add<TRadioButton>(0, 0, 100, 17);
  auto* b = Add<TRadioButton>(0, 20, 100, 17);
  auto* elsewhere = Add<TRadioButton>(0, 0, 100, 17, panel);
  std::string seen;
  for (auto [r, n] : {std::pair{a, "a "}, std::pair{b, "b "}, std::pair{elsewhere, "x "}}) {
    r->OnClick = [&seen, n = n](TObject*) { seen += n; };
  }
  elsewhere->SetChecked(true);
  a->SetChecked(true);
  EXPECT_EQ(seen, "x a ");
  b->SetChecked(true);
  EXPECT_EQ(seen, "x a b ");
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(elsewhere->Checked());
  EXPECT_TRUE(b->TabStop());
  EXPECT_FALSE(a->TabStop());
  b->SetChecked(true);
  b->SetChecked(false);
  a->Perform(BM_SETCHECK, BST_CHECKED);
  EXPECT_EQ(seen, "x a b ") << "no click when unchecked, set again, or set natively";
  EXPECT_EQ(a->Perform(BM_GETCHECK), static_cast<LRESULT>(BST_CHECKED));
  // The user's click checks; a second click on a checked one fires nothing.
  ShowForm();
  ClickAt(b, 5, 5);
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  clock.Advance(1000);
  ClickAt(b, 5, 5);
  EXPECT_EQ(seen, "x a b b ");
}

// Each mode paints its own way: frame controls with styles off, the
// style's elements otherwise.
TEST_F(ListsTest, ButtonsPaintInEachStyleMode) {
  TTestStyle custom;
  struct Case {
    const char* Mode;
    std::function<void()> Switch;
    std::string Radio, DefaultButton;
  } cases[] = {
      {"off", [] {}, "DrawFrameControl 4 1028 0,2,13,15", "DrawFrameControl 4 16 1,1,74,24"},
      {"system", [] { TStyleManager::SetSystemStyleEnabled(true); }, "DrawElement Windows Button 2 5 0,2,13,15",
       "DrawElement Windows Button 1 5 0,0,75,25"},
      {"custom", [&] { TStyleManager::SetStyle(&custom); }, "DrawElement Test Button 2 5 0,2,13,15",
       "DrawElement Test Button 1 5 0,0,75,25"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    c.Switch();
    TRadioButton radio(nullptr);
    radio.SetBounds(0, 0, 113, 17);
    radio.SetChecked(true);
    TButton button(nullptr);
    button.SetDefault(true);
    TZvRecordingCanvas canvas(120, 30);
    ZvClearStyleDrawLog();
    radio.PaintTo(&canvas);
    button.PaintTo(&canvas);
    EXPECT_EQ(ZvStyleDrawLog(), (std::vector<std::string>{c.Radio, c.DefaultButton}));
  }
}

// Arrow keys move the focus among the buttons of a group, and the focus
// checks an unchecked radio button; a mouse press checks it once.
TEST_F(ListsTest, FocusByKeysChecksRadioButtons) {
  auto* group = Add<TRadioGroup>(0, 0, 185, 105);
  group->Items()->SetCommaText(u"a,b,c");
  int clicks = 0;
  group->OnClick = [&](TObject*) { ++clicks; };
  group->SetItemIndex(0);
  ShowForm();
  group->Buttons(0)->SetFocus();
  ZvSimulateKey(VK_DOWN);
  EXPECT_TRUE(group->Buttons(1)->Focused());
  EXPECT_EQ(group->ItemIndex(), 1);
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(group->ItemIndex(), 2);
  ZvSimulateKey(VK_UP);
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_EQ(clicks, 4);
  ClickAt(group->Buttons(0), 5, 5);
  EXPECT_EQ(group->ItemIndex(), 0);
  EXPECT_EQ(clicks, 5);
}

// Under a style the mouse over a button or check box gives the hot
// element and a held press the pressed one; styles off a held check box
// shows its box pushed.
TEST_F(ListsTest, HotAndPressedLooks) {
  auto* button = Add<TButton>(10, 10, 75, 25);
  auto* box = Add<TCheckBox>(10, 50, 97, 17);
  ShowForm();
  TZvRecordingCanvas canvas(100, 30);
  auto paint = [&](TControl* C) {
    ZvClearStyleDrawLog();
    C->PaintTo(&canvas);
    return ZvStyleDrawLog().front();
  };
  TStyleManager::SetSystemStyleEnabled(true);
  TPoint over = button->ClientToScreen(TPoint{5, 5});
  ZvSimulateMouseMove(over.X, over.Y);
  EXPECT_EQ(paint(button), "DrawElement Windows Button 1 2 0,0,75,25");
  over = box->ClientToScreen(TPoint{5, 5});
  ZvSimulateMouseMove(over.X, over.Y);
  // The button, the form's first control, has the focus: it looks default.
  EXPECT_EQ(paint(button), "DrawElement Windows Button 1 5 0,0,75,25") << "the mouse left";
  EXPECT_EQ(paint(box), "DrawElement Windows Button 3 2 0,2,13,15");
  ZvSimulateMouseDown(mbLeft, over.X, over.Y);
  EXPECT_EQ(paint(box), "DrawElement Windows Button 3 3 0,2,13,15");
  TStyleManager::SetSystemStyleEnabled(false);
  EXPECT_EQ(paint(box), "DrawFrameControl 4 512 0,2,13,15");
  ZvSimulateMouseUp(mbLeft, over.X, over.Y);
  EXPECT_TRUE(box->Checked());
}

// A group lays its buttons out column by column; ItemIndex and the
// buttons' checks follow each other, and the group clicks on each change.
TEST_F(ListsTest, RadioGroupKeepsButtonsAndIndexTogether) {
  auto* group = Add<TRadioGroup>(0, 0, 185, 105);
  group->SetCaption(u"Choice");
  int clicks = 0;
  group->OnClick = [&](TObject*) { ++clicks; };
  group->Items()->SetCommaText(u"a,b,c,d,e");
  group->SetColumns(2);
  ASSERT_EQ(group->ButtonCount(), 5);
  std::vector<TRect> bounds;
  for (int i = 0; i < 5; ++i) bounds.push_back(group->Buttons(i)->BoundsRect());
  EXPECT_EQ(bounds, (std::vector<TRect>{Rect(8, 14, 95, 43), Rect(8, 43, 95, 72), Rect(8, 72, 95, 101),
                                        Rect(95, 14, 182, 43), Rect(95, 43, 182, 72)}));
  EXPECT_EQ(group->Buttons(3)->Caption(), u"d");
  EXPECT_EQ(clicks, 0);

  group->SetItemIndex(3);
  EXPECT_TRUE(group->Buttons(3)->Checked());
  EXPECT_EQ(clicks, 1);
  group->SetItemIndex(9);
  EXPECT_EQ(group->ItemIndex(), 4) << "clamped to the last";
  EXPECT_FALSE(group->Buttons(3)->Checked());
  EXPECT_EQ(clicks, 2);

  ShowForm();
  ClickAt(group->Buttons(1), 5, 5);
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_FALSE(group->Buttons(4)->Checked());
  EXPECT_EQ(clicks, 3);

  // New items keep a valid index (clamped when shorter), rebuilding quietly.
  group->Items()->SetCommaText(u"x,y");
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_TRUE(group->Buttons(1)->Checked());
  group->Items()->SetCommaText(u"only");
  EXPECT_EQ(group->ItemIndex(), 0);
  EXPECT_EQ(group->ButtonCount(), 1);
  group->SetItemIndex(-1);
  EXPECT_FALSE(group->Buttons(0)->Checked());
  EXPECT_EQ(clicks, 3) << "rebuilding and clearing fire no click";
}

// A group that refuses changes keeps its selection against the user.
TEST_F(ListsTest, RadioGroupCanRefuseTheUsersClick) {
  class TLockedGroup : public TRadioGroup {
   public:
    using TRadioGroup::TRadioGroup;
    bool CanModify() override { return false; }
  };
  auto* group = Add<TLockedGroup>(0, 0, 185, 105);
  group->Items()->SetCommaText(u"a,b");
  group->SetItemIndex(0);
  ShowForm();
  ClickAt(group->Buttons(1), 5, 5);
  EXPECT_EQ(group->ItemIndex(), 0);
  EXPECT_FALSE(group->Buttons(1)->Checked());
}

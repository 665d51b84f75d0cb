// The combo button: its drop-down part, the menu of its variants, clicks,
// keys and the drop-down's stops.
#include "Menus.h"
#include "PagesFixture.h"
#include "WinApi.h"

namespace {

// Drives a combo button with simulated clicks and keys and compares the inherited log with what
// should have fired. Combo places the button and ties both its events to that log: a variant that
// runs adds "click" and its index, the drop-down adds "popup". One comparison of the whole log
// therefore shows what ran and also that nothing else did. Entries pile up, so a test clears the
// log between its steps, and it closes an opened menu before it goes on.
class ComboButtonTest : public PagesTest {
 protected:
  // The variants are added before the handlers are attached, so filling the list leaves nothing in
  // the log. The list may be empty: PathsMakeSubMenus sets its delimiter first and then adds its
  // own entries.
  TZvComboButton* Combo(std::initializer_list<const char16_t*> AItems) {
    auto* b = Place<TZvComboButton>(20, 20, 120, 25);
    b->SetCaption(u"Tisk");
    for (const char16_t* i : AItems) b->Items()->Add(i);
    b->OnClick = [this](TObject*, int AIndex) { log.push_back("click " + std::to_string(AIndex)); };
    b->OnPopup = [this](TObject*) { log.push_back("popup"); };
    return b;
  }
  // X counts client pixels from the control's left edge, at half its height; the point is
  // converted because the simulated click takes screen coordinates.
  void ClickAt(TControl* AControl, int X) {
    const TPoint p = AControl->ClientToScreen(TPoint{X, AControl->Height() / 2});
    ZvSimulateClick(p.X, p.Y);
  }
};

TEST_F(ComboButtonTest, OneVariantIsAPlainButton) {
  TZvComboButton* b = Combo({u"Náhled"});
  auto* plain = Place<TZvButton>(20, 60, 120, 25);
  plain->SetCaption(u"Tisk");
  EXPECT_FALSE(b->HasPopupPart());
  EXPECT_EQ(b->GetOptimalWidth(), plain->GetOptimalWidth());
  // Three pixels from the right edge would hit the drop-down part if there were one; with a single
  // variant it still runs variant 0.
  ClickAt(b, b->Width() - 3);
  EXPECT_EQ(log, std::vector<std::string>{"click 0"});
}

TEST_F(ComboButtonTest, TwoVariantsDropTheMenuBelowTheLeftEdge) {
  TZvComboButton* b = Combo({u"Náhled", u"Tisk do souboru"});
  auto* plain = Place<TZvButton>(20, 60, 120, 25);
  plain->SetCaption(u"Tisk");
  EXPECT_TRUE(b->HasPopupPart());
  EXPECT_EQ(b->PopupWidth(), 20);
  EXPECT_EQ(b->GetOptimalWidth(), plain->GetOptimalWidth() + 20);
  // The part covers the last 20 pixels. At a width of 120 it starts at x = 100, so Width() - 21 =
  // 99 is the last pixel that runs variant 0 and Width() - 20 = 100 the first that opens the menu.
  ClickAt(b, b->Width() - 21);
  EXPECT_EQ(log, std::vector<std::string>{"click 0"});
  log.clear();
  ClickAt(b, b->Width() - 20);
  EXPECT_EQ(log, std::vector<std::string>{"popup"});
  ASSERT_TRUE(b->Popup()->GetMenuActive());
  EXPECT_EQ(b->Popup()->PopupPoint(), b->ClientToScreen(TPoint{0, b->Height()}));
  EXPECT_TRUE(b->Popup()->Items()->Items(0)->Default());
  EXPECT_FALSE(b->Popup()->Items()->Items(1)->Default());
  b->Popup()->CloseMenu();
  // A chosen variant runs with its index.
  log.clear();
  b->Popup()->Items()->Items(1)->Click();
  EXPECT_EQ(log, std::vector<std::string>{"click 1"});
}

TEST_F(ComboButtonTest, PathsMakeSubMenus) {
  TZvComboButton* b = Combo({});
  b->SetSubItemsDelimiter(u"\\");
  b->Items()->Add(u"Export\\CSV");
  b->Items()->Add(u"Export\\XML");
  b->Items()->Add(u"Tisk");
  TMenuItem* root = b->Popup()->Items();
  // Two of the three entries share the head "Export", so the root has two items: Export with CSV
  // and XML below it, and Tisk.
  ASSERT_EQ(root->Count(), 2);
  EXPECT_EQ(root->Items(0)->Caption(), u"Export");
  ASSERT_EQ(root->Items(0)->Count(), 2);
  EXPECT_EQ(root->Items(0)->Items(1)->Caption(), u"XML");
  // The reported index is the place in the button's Items(), not in the menu level: XML is the
  // second item under Export and entry 1, Tisk the second root item but entry 2.
  root->Items(0)->Items(1)->Click();
  root->Items(1)->Click();
  EXPECT_EQ(log, (std::vector<std::string>{"click 1", "click 2"}));
}

TEST_F(ComboButtonTest, AForcedMenuShowsThePartButTheMainPartRunsTheFirstVariant) {
  SwitchMode("system");
  TZvComboButton* b = Combo({u"Náhled"});
  b->SetForcedMenu(true);
  EXPECT_TRUE(b->HasPopupPart());
  ClickAt(b, 10);
  EXPECT_EQ(log, std::vector<std::string>{"click 0"});
  // The part is drawn without a button element of its own.
  ZvClearStyleDrawLog();
  Calls(b);
  int elements = 0;
  // rfind with position 0 matches only at the start of the entry, so this counts the entries that
  // begin with DrawElement.
  for (const auto& s : ZvStyleDrawLog()) elements += s.rfind("DrawElement", 0) == 0;
  EXPECT_EQ(elements, 1);
  // The menu opens from the part, without a default item.
  log.clear();
  ClickAt(b, b->Width() - 5);
  EXPECT_EQ(log, std::vector<std::string>{"popup"});
  EXPECT_FALSE(b->Popup()->Items()->Items(0)->Default());
  b->Popup()->CloseMenu();
  // PopupOnly: every click opens the menu.
  b->SetPopupOnly(true);
  log.clear();
  ClickAt(b, 10);
  EXPECT_EQ(log, std::vector<std::string>{"popup"});
  b->Popup()->CloseMenu();
}

TEST_F(ComboButtonTest, TheDropDownsStops) {
  TZvComboButton* b = Combo({u"a", u"b"});
  b->SetDoNotPopupMenu(true);
  // DoNotPopupMenu holds back only the menu; OnPopup is still called.
  b->DropDown();
  EXPECT_EQ(log, std::vector<std::string>{"popup"});
  EXPECT_FALSE(b->Popup()->GetMenuActive());
  // A disabled action stops it although the button is enabled.
  b->SetDoNotPopupMenu(false);
  auto* action = new TZCLAction(form);
  action->SetCaption(u"Tisk");
  bool enabled = false;
  // The flag is captured by reference, so flipping it later changes what the next update reports
  // without touching the button.
  action->OnUpdate = [&](TObject*) { action->SetEnabled(enabled); };
  b->SetAction(action);
  // Enabled by hand after the action is attached, so the button's own state cannot be what stops
  // the drop-down. In this case not even OnPopup is called.
  b->SetEnabled(true);
  log.clear();
  b->DropDown();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(b->Popup()->GetMenuActive());
  enabled = true;
  b->DropDown();
  EXPECT_TRUE(b->Popup()->GetMenuActive());
  b->Popup()->CloseMenu();
}

TEST_F(ComboButtonTest, AltDownOpensDownAloneNot) {
  TZvComboButton* b = Combo({u"a", u"b"});
  b->SetFocus();
  ZvSimulateKey(VK_DOWN);
  EXPECT_FALSE(b->Popup()->GetMenuActive());
  ZvSimulateKey(VK_DOWN, 2);
  EXPECT_TRUE(b->Popup()->GetMenuActive());
  b->Popup()->CloseMenu();
}

// Space or Enter on the focused button runs the first variant, also after
// the mouse was over the drop-down part and went away.
TEST_F(ComboButtonTest, TheKeyboardPressesTheMainPartWhereverTheMouseWasLast) {
  TZvComboButton* b = Combo({u"a", u"b"});
  ClickAt(b, b->Width() - 3);
  ASSERT_EQ(log, std::vector<std::string>{"popup"});
  b->Popup()->CloseMenu();
  // A point 100 pixels beyond the right and bottom edges. The move is pumped before the keys, so
  // the button has seen the mouse leave its drop-down part.
  const TPoint away = b->ClientToScreen(TPoint{b->Width() + 100, b->Height() + 100});
  ZvSimulateMouseMove(away.X, away.Y);
  ZvPump();
  b->SetFocus();
  for (uint16_t key : {VK_SPACE, VK_RETURN}) {
    log.clear();
    ZvSimulateKey(key);
    ZvPump();
    EXPECT_EQ(log, std::vector<std::string>{"click 0"}) << key;
    EXPECT_FALSE(b->Popup()->GetMenuActive()) << key;
    // Closes a menu that a failed Space round may have left open, so the Enter round starts from
    // the same state.
    b->Popup()->CloseMenu();
  }
}

TEST_F(ComboButtonTest, AMultiActionGivesItsVariants) {
  auto* action = new TZvMultiAction(form);
  action->SetCaption(u"Export");
  action->Items()->Add(u"CSV");
  action->Items()->Add(u"XML");
  std::vector<int> run;
  action->OnExecuteItem = [&](TObject*, int AIndex) { run.push_back(AIndex); };
  auto* b = Place<TZvComboButton>(20, 20, 120, 25);
  // The button's own caption and items are never set here: both come from the action.
  b->SetAction(action);
  EXPECT_EQ(b->Caption(), u"Export");
  EXPECT_EQ(b->Items()->Count(), 2);
  b->Popup()->Items()->Items(1)->Click();
  // Pumping before the check means the test does not demand that the action runs inside Click
  // itself.
  ZvPump();
  EXPECT_EQ(run, std::vector<int>{1});
}

}  // namespace

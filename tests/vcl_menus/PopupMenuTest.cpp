// Popup menus in our own popup window, driven by keys and the mouse, and
// the context menus of controls.
#include <string>
#include <vector>

#include "MenusFixture.h"

namespace {

int PopupWindows() {
  int n = 0;
  for (HWND h : ZvTopLevelWindows())
    if (GetClassNameW(h) == u"#32768" && IsWindowVisible(h)) ++n;
  return n;
}

class PopupMenuTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    menu = new TPopupMenu(form);
    open = Add(menu->Items(), u"Open");
    Add(menu->Items(), u"-");
    recent = Add(menu->Items(), u"Recent");
    save = Add(menu->Items(), u"&Save");
    // The sub-menu is filled again when it opens, by its item's click.
    Add(recent, u"Stale");
    recent->OnClick = [this](TObject*) {
      recent->Clear();
      for (auto c : {u"One", u"Two"}) Add(recent, c);
    };
    menu->OnPopup = [this](TObject*) { log += "popup "; };
    menu->OnClose = [this](TObject*) { log += "close "; };
  }
  TMenuItem* Add(TMenuItem* AParent, const UnicodeString& ACaption) {
    TMenuItem* i = Item(AParent, ACaption);
    i->OnClick = [this, i](TObject*) { log += U8(i->Caption()) + " "; };
    return i;
  }
  // The screen centre of item I of shown level ALevel.
  TPoint At(size_t ALevel, int I) {
    TZvPopupWindow* w = menu->Windows()[ALevel];
    TRect r = w->ItemRect(I);
    return TPoint{w->BoundsRect().Left + (r.Left + r.Right) / 2, w->BoundsRect().Top + (r.Top + r.Bottom) / 2};
  }
  TPopupMenu* menu = nullptr;
  TMenuItem *open = nullptr, *recent = nullptr, *save = nullptr;
  std::string log;
};

// Down skips the separator, Right opens a sub-menu its item fills, Left
// closes it, Enter chooses; the item's click runs after the menu closed.
TEST_F(PopupMenuTest, KeysDriveTheMenu) {
  menu->Popup(300, 200);
  EXPECT_EQ(log, "popup ");
  EXPECT_EQ(PopupWindows(), 1);
  EXPECT_EQ(menu->Windows()[0]->BoundsRect().Left, 300);
  menu->Popup(10, 10);  // shows already
  EXPECT_EQ(PopupWindows(), 1);
  EXPECT_EQ(open->Caption(), u"&Open");  // hot keys given on popup

  ZvSimulateKey(VK_DOWN);
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(menu->Windows()[0]->Selected(), 2);
  ZvSimulateKey(VK_RIGHT);
  ASSERT_EQ(menu->Windows().size(), 2u);
  EXPECT_EQ(Captions(recent), "&One|&Two");
  EXPECT_EQ(menu->Windows()[1]->Selected(), 0);
  ZvSimulateKey(VK_LEFT);
  EXPECT_EQ(menu->Windows().size(), 1u);
  ZvSimulateKey(VK_RIGHT);
  ZvSimulateKey(VK_UP);  // wraps
  log.clear();
  ZvSimulateKey(VK_RETURN);
  EXPECT_EQ(log, "close &Two ");
  EXPECT_EQ(PopupWindows(), 0);
  EXPECT_EQ(ZvActivePopupMenu(), nullptr);
  EXPECT_TRUE(box->Focused());
  // Keys reach the form again.
  int presses = 0;
  box->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++presses; };
  ZvSimulateKey('Q');
  EXPECT_EQ(presses, 1);
}

TEST_F(PopupMenuTest, HotKeyEscapeAndDisabledItems) {
  menu->Popup(300, 200);
  log.clear();
  ZvSimulateKey('S');
  EXPECT_EQ(log, "close &Save ");
  menu->Popup(300, 200);
  log.clear();
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_EQ(log, "close ");
  menu->Popup(300, 200);
  ZvSimulateKey(VK_DOWN);
  ZvSimulateKey(VK_DOWN);
  ZvSimulateKey(VK_RIGHT);
  ASSERT_EQ(menu->Windows().size(), 2u);
  log.clear();
  ZvSimulateKey(VK_MENU);
  EXPECT_EQ(log, "close ");
  save->SetEnabled(false);
  menu->Popup(300, 200);
  log.clear();
  ZvSimulateKey('S');
  ZvSimulateKey(VK_RETURN);
  EXPECT_EQ(log, "");
  EXPECT_EQ(PopupWindows(), 1);
  menu->CloseMenu();
  EXPECT_EQ(PopupWindows(), 0);
}

// A Czech keyboard sends "č" as the key of a digit and the character
// apart: the item is chosen by the character, in either case; two items of
// one hot key are stepped through. ASCII hot keys still go by the key.
TEST_F(PopupMenuTest, CzechHotKeysGoByTheCharacter) {
  auto type = [](uint16_t AKey, const UnicodeString& AText) {
    ZvInputKey(true, AKey, false);
    ZvInputText(AText);
    ZvInputKey(false, AKey, false);
    ZvPump();
  };
  Add(menu->Items(), u"&Číslo");
  Add(menu->Items(), u"&Řada");
  Add(menu->Items(), u"&Řádek");
  Add(menu->Items(), u"Ř&ídit");
  menu->Popup(300, 200);
  log.clear();
  type('4', u"č");
  EXPECT_EQ(log, "close &Číslo ");
  menu->Popup(300, 200);
  log.clear();
  type('4', u"Č");
  EXPECT_EQ(log, "close &Číslo ");
  menu->Popup(300, 200);
  log.clear();
  type('9', u"í");
  EXPECT_EQ(log, "close Ř&ídit ");
  menu->Popup(300, 200);
  type('5', u"ř");  // the first of the two
  ASSERT_EQ(menu->Windows().size(), 1u);
  EXPECT_EQ(menu->Windows()[0]->Selected(), 5);
  type('5', u"Ř");
  EXPECT_EQ(menu->Windows()[0]->Selected(), 6);
  EXPECT_EQ(PopupWindows(), 1);
  log.clear();
  type('S', u"s");
  EXPECT_EQ(log, "close &Save ");
}

TEST_F(PopupMenuTest, MouseChoosesAndAPressOutsideCloses) {
  menu->Popup(300, 200);
  TPoint p = At(0, 3);
  ZvSimulateMouseMove(p.X, p.Y);
  EXPECT_EQ(menu->Windows()[0]->Selected(), 3);
  // Moving over an item with sub-items opens them.
  TPoint r = At(0, 2);
  ZvSimulateMouseMove(r.X, r.Y);
  ASSERT_EQ(menu->Windows().size(), 2u);
  log.clear();
  TPoint one = At(1, 0);
  ZvSimulateClick(one.X, one.Y);
  EXPECT_EQ(log, "close &One ");

  menu->Popup(300, 200);
  log.clear();
  ZvSimulateClick(50, 50);
  EXPECT_EQ(log, "close ");
  EXPECT_EQ(PopupWindows(), 0);
}

TEST_F(PopupMenuTest, PopupStaysInsideTheWorkArea) {
  menu->Popup(1910, 1035);
  TRect b = menu->Windows()[0]->BoundsRect();
  EXPECT_EQ(b.Right, 1920);
  EXPECT_EQ(b.Bottom, 1040);
  EXPECT_EQ(b.Height(), 3 * kMenuItemHeight + kMenuLineHeight);
  menu->CloseMenu();

  // An item with Break starts a column to the right, at the top.
  save->SetBreak(mbBreak);
  menu->Popup(300, 200);
  TZvPopupWindow* w = menu->Windows()[0];
  EXPECT_EQ(w->ItemRect(3).Top, 0);
  EXPECT_EQ(w->ItemRect(3).Left, w->ItemRect(0).Right);
  EXPECT_EQ(w->BoundsRect().Height(), 2 * kMenuItemHeight + kMenuLineHeight);
  menu->CloseMenu();
}

// A right release on a control pops up its menu at the point; a control
// without one hands the message to its parent; OnContextPopup may take it.
TEST_F(PopupMenuTest, ContextMenusOfControls) {
  box->SetPopupMenu(menu);
  TPoint p = box->ClientToScreen(TPoint{5, 5});
  ZvSimulateClick(p.X, p.Y, mbRight);
  EXPECT_EQ(PopupWindows(), 1);
  EXPECT_EQ(menu->PopupComponent(), box);
  EXPECT_EQ(menu->PopupPoint().X, p.X);
  EXPECT_EQ(menu->PopupPoint().Y, p.Y);
  menu->CloseMenu();

  auto* formMenu = new TPopupMenu(form);
  Item(formMenu->Items(), u"Form item");
  form->SetPopupMenu(formMenu);
  auto* label = new TLabel(form);
  label->SetCaption(u"Label");
  label->SetBounds(10, 60, 80, 20);
  label->SetParent(form);
  TPoint lp = label->ClientToScreen(TPoint{3, 3});
  ZvSimulateClick(lp.X, lp.Y, mbRight);
  EXPECT_EQ(ZvActivePopupMenu(), formMenu);
  EXPECT_EQ(formMenu->PopupComponent(), form);
  formMenu->CloseMenu();

  TPoint seen{0, 0};
  label->OnContextPopup = [&](TObject*, TPoint P, bool& Handled) { seen = P, Handled = true; };
  ZvSimulateClick(lp.X, lp.Y, mbRight);
  EXPECT_EQ(ZvActivePopupMenu(), nullptr);
  EXPECT_EQ(seen.X, 3);
  EXPECT_EQ(seen.Y, 3);

  // The keyboard's context menu pops up at the control's corner.
  TPoint corner = box->ClientToScreen(TPoint{0, 0});
  for (auto [key, shift] : {std::pair<uint16_t, TShiftState>{0x5D, 0}, {0x79, 1}}) {
    ZvSimulateKey(key, shift);
    ASSERT_EQ(ZvActivePopupMenu(), menu);
    EXPECT_EQ(menu->PopupPoint().X, corner.X);
    EXPECT_EQ(menu->PopupPoint().Y, corner.Y);
    menu->CloseMenu();
  }
  ZvSimulateKey(0x79);  // F10 alone is no context key
  EXPECT_EQ(ZvActivePopupMenu(), nullptr);
  box->SetPopupMenu(nullptr);
  form->SetPopupMenu(nullptr);
  delete formMenu;
}

// The items' actions update themselves before the menu shows.
TEST_F(PopupMenuTest, ItemActionsUpdateOnPopup) {
  TActionList list(form);
  auto* a = new TAction(form);
  a->SetActionList(&list);
  a->OnExecute = [](TObject*) {};
  a->OnUpdate = [a](TObject*) { a->SetCaption(u"Updated"); };
  open->SetAction(a);
  menu->Popup(300, 200);
  EXPECT_EQ(open->Caption(), u"&Updated");
  menu->CloseMenu();
}

// The popup window paints in each style mode: the menu elements under a
// style (9 the background, 14 an item in its state, 15 a separator, 16 a
// sub-menu arrow), the classic look with styles off.
TEST_F(PopupMenuTest, PopupPaintsInEachStyleMode) {
  save->SetChecked(true);
  menu->Popup(300, 200);
  TZvPopupWindow* w = menu->Windows()[0];
  w->Select(0);
  TTestStyle custom;
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    if (mode == 1) TStyleManager::SetSystemStyleEnabled(true);
    if (mode == 2) TStyleManager::SetStyle(&custom);
    TZvRecordingCanvas canvas(w->BoundsRect().Width(), w->BoundsRect().Height());
    ZvClearStyleDrawLog();
    w->Paint(&canvas);
    std::vector<std::string> log = ZvStyleDrawLog();
    if (mode == 0) {
      // The check mark and the sub-menu arrow are frame controls.
      ASSERT_EQ(log.size(), 2u);
      EXPECT_EQ(log[0].rfind("DrawFrameControl 2 0", 0), 0u);
      EXPECT_EQ(log[1].rfind("DrawFrameControl 2 1", 0), 0u);
      continue;
    }
    std::string name = mode == 1 ? "Windows" : "Test";
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[0].rfind("DrawElement " + name + " Menu 9 0", 0), 0u);
    EXPECT_EQ(log[1].rfind("DrawElement " + name + " Menu 14 2", 0), 0u);  // the selected item
    EXPECT_EQ(log[2].rfind("DrawElement " + name + " Menu 15 0", 0), 0u);
    EXPECT_EQ(log[3].rfind("DrawElement " + name + " Menu 14 1", 0), 0u);
    EXPECT_EQ(log[4].rfind("DrawElement " + name + " Menu 16 1", 0), 0u);
  }
  TStyleManager::SetStyle(nullptr);
  menu->CloseMenu();
}

}  // namespace

// The framework's popup menu: columns by the monitor's height, Left and
// Right between them, placement on the monitor, the shown copy of the
// items (" .." radio items, separators, sub-menus loaded on opening),
// one showing at a time, the themed items and the style by name.
#include "PictureFonts.h"
#include "StreamRoundTrip.h"
#include "WinApi.h"
#include "ZclActionsFixture.h"
#include "uImageListACe.h"
#include "uZCLPopupMenu.h"

namespace {

// SetUp fixes one monitor, so the geometry expected does not depend on the machine, and makes a
// menu whose exit and item clicks add to log. Tests fill it through Add, show it with Popup and
// then work on the innermost open window: Top returns it and Key sends it a key. Rectangles,
// colours and the order of entries in log are what they check.
class PopupMenuTest : public ActionsTest {
 protected:
  void SetUp() override {
    ActionsTest::SetUp();
    TMonitor m;
    m.BoundsRect = Rect(0, 0, 1920, 1080);
    // The work area is shorter than the monitor by 40 pixels, which lets the tests tell which of
    // the two the popup goes by.
    m.WorkareaRect = Rect(0, 0, 1920, 1040);
    m.Primary = true;
    Screen()->SetMonitors({m});
    menu = new TZCLPopupMenu(form);
    menu->OnExitMenu = [this](TObject*) { log += "exit "; };
  }
  // The menu goes first, while the form that owns it and the monitor still exist. A deleted
  // component leaves its owner, so the form does not delete it again.
  void TearDown() override {
    delete menu;
    Screen()->SetMonitors({});
    ActionsTest::TearDown();
  }
  // The form owns the item, and AParent only holds it. The handler logs the caption of the
  // original item, not of its shown copy.
  TMenuItem* Add(TMenuItem* AParent, const UnicodeString& ACaption) {
    auto* i = new TMenuItem(form);
    i->SetCaption(ACaption);
    i->OnClick = [this, i](TObject*) { log += U8(i->Caption()) + " "; };
    AParent->Add(i);
    return i;
  }
  // The image-list registry (with "PopupMenuImages") in place of the base
  // fixture's stand-in.
  void UseImageRegistry() {
    auto images = MakeObj<TZvImageListACe>();
    auto internals = Supports<IZvApplicationContextInternals>(Context);
    internals->UnregisterExtension(IZvImageListACeBase::IID, false);
    internals->RegisterExtension(IZvImageListACeBase::IID, images);
    images->InitImageLists();
  }
  TZvPopupWindow* Top() { return menu->Windows().empty() ? nullptr : menu->Windows().back(); }
  // Needs an open popup, as Top returns null without one. SendMessageW returns once the window has
  // handled the key.
  void Key(WPARAM AKey) { SendMessageW(Top()->Handle(), WM_KEYDOWN, AKey, 0); }
  TZCLPopupMenu* menu = nullptr;
  std::string log;
};

TEST_F(PopupMenuTest, SixtyItemsBreakIntoTwoColumnsAndRightMovesBetweenThem) {
  for (int i = 1; i <= 60; ++i) Add(menu->Items(), u"Položka " + IntToStr(i));
  menu->Popup(10, 0);
  TZvPopupWindow* w = Top();
  ASSERT_NE(w, nullptr);
  // Items are 20 pixels high and the monitor 1080, so 54 fit in a column: item 53 ends at the
  // bottom edge and item 54 opens the next column. The work area's 1040 would give only 52.
  EXPECT_EQ(w->ItemRect(53).Top, 53 * 20);
  EXPECT_EQ(w->ItemRect(54).Top, 0);
  EXPECT_GT(w->ItemRect(54).Left, w->ItemRect(53).Left);
  w->Select(2);
  Key(VK_RIGHT);
  // Right keeps the row and moves one column on: 2 + 54 = 56.
  EXPECT_EQ(w->Selected(), 56);
  Key(VK_LEFT);
  EXPECT_EQ(w->Selected(), 2);
  // Popup again while shown: still one popup.
  menu->Popup(50, 50);
  EXPECT_EQ(menu->Windows().size(), 1u);
  menu->CloseMenu();
  // A single exit, so the second Popup call did not report one.
  EXPECT_EQ(log, "exit ");
}

TEST_F(PopupMenuTest, TheCopyCutsRadioDotsAndLoadsSubMenusWhenTheyOpen) {
  TMenuItem* radio = Add(menu->Items(), u"Volba ..");
  radio->SetChecked(true);
  Add(menu->Items(), u"-");
  TMenuItem* more = Add(menu->Items(), u"Další");
  Add(more, u"Staré");
  // Replaces the logging handler. It runs when the sub-menu opens and swaps "Staré" for two new
  // items, so the window has to be filled after the handler and not when the parent popup is
  // shown.
  more->OnClick = [this, more](TObject*) {
    more->Clear();
    for (auto* c : {u"Jedna", u"Dvě"}) Add(more, c);
  };
  menu->Popup(100, 100);
  // The shown copy, in which the radio item's caption has lost its " ..".
  TMenuItem* clients = menu->Clients();
  ASSERT_NE(clients, nullptr);
  EXPECT_EQ(ZvCaptionShown(clients->Items(0)->Caption()), u"Volba");
  EXPECT_EQ(TZCLCustPopupMenu::ItemMarkIndex(clients->Items(0), false), 8);
  EXPECT_EQ(TZCLCustPopupMenu::ItemMarkIndex(clients->Items(0), true), 10);
  EXPECT_TRUE(clients->Items(1)->IsLine());
  EXPECT_EQ(clients->Items(1)->Action(), nullptr);
  Top()->Select(2);
  Key(VK_RIGHT);
  ASSERT_EQ(menu->Windows().size(), 2u);
  TMenuItem* sub = Top()->Items();
  ASSERT_EQ(sub->Count(), 2);
  EXPECT_EQ(ZvCaptionShown(sub->Items(1)->Caption()), u"Dvě");
  // Choosing an item runs it through the menu's command.
  Key(VK_DOWN);
  Key(VK_RETURN);
  ZvPump();
  // The menu reports its exit before the chosen item's handler runs, which happens only in the
  // pump.
  EXPECT_EQ(log, "exit Dvě ");
}

TEST_F(PopupMenuTest, ThePopupStaysOnePixelInsideTheMonitor) {
  Add(menu->Items(), u"Jedna");
  // The point lies so near the corner that the popup has to move back. It stops one pixel short of
  // 1920 and 1080, the monitor's bounds, and may cover the strip below the work area.
  menu->Popup(1900, 1070);
  const TRect b = Top()->BoundsRect();
  EXPECT_EQ(b.Right, 1919);
  EXPECT_EQ(b.Bottom, 1079);
}

TEST_F(PopupMenuTest, ADefaultItemIsMeasuredBoldAndItemsAre25PixelsWider) {
  TMenuItem* item = Add(menu->Items(), u"Uložit všechno");
  menu->Popup(10, 10);
  const int plain = Top()->BoundsRect().Width();
  menu->CloseMenu();
  item->SetDefault(true);
  menu->Popup(10, 10);
  // Needs a second showing, since the width is measured when the popup opens.
  EXPECT_GT(Top()->BoundsRect().Width(), plain);
  menu->CloseMenu();
  TPopupMenu platform(form);
  auto* same = new TMenuItem(form);
  same->SetCaption(u"Uložit všechno");
  platform.Items()->Add(same);
  platform.Popup(10, 10);
  // The same caption in the platform's own menu gives the width to compare with, so no pixel width
  // depending on the font is written down.
  EXPECT_EQ(platform.Windows().back()->BoundsRect().Width() + 25, plain);
  platform.CloseMenu();
}

TEST_F(PopupMenuTest, TheKeyMenuCommandIsAnsweredAndUnknownStylesRaise) {
  Add(menu->Items(), u"Jedna");
  menu->Popup(10, 10);
  // The system uses the low four bits of a WM_SYSCOMMAND parameter itself, so the command must be
  // recognised with them set, here as 5. The answer is 0 and the menu stays open.
  EXPECT_EQ(SendMessageW(Top()->Handle(), WM_SYSCOMMAND, 0xF100 | 5, 0), 0);
  EXPECT_TRUE(menu->GetMenuActive());
  EXPECT_NO_THROW(menu->SetStyleName(u""));
  EXPECT_EQ(menu->StyleName(), TZvCorrectedPopupStyle::kName);
  try {
    menu->SetStyleName(u"X");
    FAIL();
  } catch (const EActionBarStyle& e) {
    EXPECT_EQ(e.Message(), u"A style named X has not been registered");
  }
}

TEST_F(PopupMenuTest, TwoColumnsWithMarksGlyphsAndArrowsUnderTheFrameworksStyle) {
  UseImageRegistry();
  TMonitor m;
  // Only 120 pixels high, so the seven items cannot share one column and the last, index 6, starts
  // a second one.
  m.BoundsRect = m.WorkareaRect = Rect(0, 0, 800, 120);
  m.Primary = true;
  Screen()->SetMonitors({m});
  SwitchMode("custom");
  TMenuItem* check = Add(menu->Items(), u"Zaškrtnuto");
  check->SetChecked(true);
  TMenuItem* radio = Add(menu->Items(), u"Jako přehled ..");
  radio->SetChecked(true);
  Add(menu->Items(), u"Obyčejná");
  TMenuItem* glyph = Add(menu->Items(), u"Tisk");
  glyph->SetImageIndex(0);
  // The name between the tildes is that of an image list in the registry set up above, and the
  // image index refers to that list.
  glyph->SetHint(u"Tisk~PopupMenuImages~");
  Add(menu->Items(), u"-");
  TMenuItem* sub = Add(menu->Items(), u"Další");
  Add(sub, u"Vnořená");
  Add(menu->Items(), u"Poslední");
  menu->Popup(10, 0);
  TZvPopupWindow* w = Top();
  w->Select(2);
  EXPECT_EQ(w->ItemRect(6).Top, 0);
  TZvPictureFonts fonts;
  TZvCanvas canvas(w->BoundsRect().Width(), w->BoundsRect().Height(), clWhite);
  w->Paint(&canvas);
  EXPECT_TRUE(ZvPictureMatches(canvas, "tests/zcl_actions/pictures/popup-columns.png"));
  menu->CloseMenu();
}

// A menu's own item class: named by OnGetControlClass, it measures and
// paints every client of the showing; the style's choice stays for other
// menus.
class TPmMarkedItem : public TZvThemedMenuItem {
 public:
  // The log is kept by reference, so it must outlive every item made with it.
  TPmMarkedItem(TMenuItem* AClient, std::vector<std::string>& ALog) : TZvThemedMenuItem(AClient), fLog(ALog) {}
  int CalcBounds(int AWidth) override { return TZvThemedMenuItem::CalcBounds(AWidth) + 100; }
  void DrawGlyph(TZvCanvas* ACanvas, const TRect& ARect, bool ASelected) override {
    fLog.push_back(U8(ZvCaptionShown(ActionClient()->Caption())) + (ASelected ? " selected" : ""));
    // TColor holds blue, green and red from the high byte down, so this is red. The mark covers 2
    // to 12 pixels from the left edge, and the pixel the test reads at 5 lies inside it.
    ACanvas->SetBrushColor(0x0000FF);
    ACanvas->FillRect(Rect(ARect.Left + 2, ARect.Top + 2, ARect.Left + 12, ARect.Bottom - 2));
  }

 private:
  std::vector<std::string>& fLog;
};

TEST_F(PopupMenuTest, ADescendantItemClassMeasuresAndPaintsTheItems) {
  UseImageRegistry();
  SwitchMode("custom");
  Add(menu->Items(), u"Jedna");
  Add(menu->Items(), u"Dvě");
  menu->Popup(10, 10);
  ASSERT_NE(menu->PopupMenu(), nullptr);
  EXPECT_NE(dynamic_cast<TZCLAutoBreakPopupMenu*>(menu->PopupMenu()), nullptr);
  // The width under the style's own item class, taken before the handler is set, is the base for
  // the comparison below.
  const int themed = Top()->BoundsRect().Width();
  menu->CloseMenu();
  EXPECT_EQ(menu->PopupMenu(), nullptr);

  std::vector<std::string> painted;
  std::vector<std::string> asked;
  // AClass arrives holding the style's choice, and the handler replaces it with a factory that
  // makes the marked items. Both vectors are locals of the test, so the menu must not show again
  // once the test has ended.
  menu->OnGetControlClass = [&](TObject* Sender, TMenuItem* AnItem, TZvMenuItemClass& AClass) {
    EXPECT_EQ(Sender, menu);
    EXPECT_TRUE(static_cast<bool>(AClass)) << "the style's choice comes first";
    asked.push_back(U8(ZvCaptionShown(AnItem->Caption())));
    AClass = [&](TMenuItem* AClient) { return std::make_unique<TPmMarkedItem>(AClient, painted); };
  };
  menu->Popup(10, 10);
  TZvPopupWindow* w = Top();
  ASSERT_NE(w, nullptr);
  // The 100 pixels count once: both items stand in one column, whose width follows the widest of
  // them.
  EXPECT_EQ(w->BoundsRect().Width(), themed + 100);
  EXPECT_EQ(asked, (std::vector<std::string>{"Jedna", "Dvě"}));
  w->Select(1);
  TZvPictureFonts fonts;
  TZvCanvas canvas(w->BoundsRect().Width(), w->BoundsRect().Height(), clWhite);
  w->Paint(&canvas);
  EXPECT_EQ(painted, (std::vector<std::string>{"Jedna", "Dvě selected"}));
  const TRect second = w->ItemRect(1);
  EXPECT_EQ(canvas.GetPixel(second.Left + 5, second.Top + second.Height() / 2), TColor(0x0000FF));
  // Each client asked once per showing.
  w->Paint(&canvas);
  EXPECT_EQ(asked.size(), 2u);
  menu->CloseMenu();
  // Two showings, two exits, and no entry from an item, since none was chosen.
  EXPECT_EQ(log, "exit exit ");
}

}  // namespace

namespace {

// A descendant's popup: every item in one column, the window 100 pixels
// right of the point.
class TOneColumnPopup : public TZCLCustActionPopupMenuEx {
 public:
  using TZCLCustActionPopupMenuEx::TZCLCustActionPopupMenuEx;
  // Shifts both edges so that the width stays the same. The inherited placement is not called, so
  // nothing here holds the window inside the monitor.
  void PositionPopup(TZvPopupWindow*, TZvPopupWindow*, TRect& ABounds) override {
    ABounds.Left += 100;
    ABounds.Right += 100;
  }
};

// Exchanges only the object that lays out and places the popup; showing, closing and the items
// stay with the base menu.
class TOneColumnMenu : public TZCLPopupMenu {
 public:
  using TZCLPopupMenu::TZCLPopupMenu;

 protected:
  // The new popup passes to the caller, which then owns it.
  std::unique_ptr<TZCLCustActionPopupMenuEx> NewPopupMenu() override {
    return std::make_unique<TOneColumnPopup>(this);
  }
};

TEST_F(PopupMenuTest, ADescendantMenusPopupPlacesTheColumnsAndTheWindow) {
  TOneColumnMenu own(form);
  for (int i = 1; i <= 60; ++i) Add(own.Items(), u"Položka " + IntToStr(i));
  own.Popup(10, 0);
  ASSERT_NE(dynamic_cast<TOneColumnPopup*>(own.PopupMenu()), nullptr);
  TZvPopupWindow* w = own.Windows().back();
  EXPECT_EQ(w->ItemRect(54).Left, w->ItemRect(53).Left) << "no second column";
  // With the usual popup, item 54 would open a second column at the top. The breaking into columns
  // belongs to the auto-break class, from which this popup does not descend, so the item follows
  // below item 53, past the monitor's 1080 pixels.
  EXPECT_EQ(w->ItemRect(54).Top, w->ItemRect(53).Bottom);
  // The 10 asked for plus the 100 of PositionPopup.
  EXPECT_EQ(w->BoundsRect().Left, 110);
  own.CloseMenu();
}

// The menu's style name travels in the form file; a default one stays out.
TEST_F(PopupMenuTest, TheStyleNameTravelsThroughAFormFile) {
  // Registered first, because setting the name of an unknown style raises.
  RegisterActionBarStyle(u"Zvláštní");
  TForm designed(nullptr);
  designed.SetName(u"MenuForm");
  auto* plain = new TZCLPopupMenu(&designed);
  plain->SetName(u"pmPlain");
  auto* styled = new TZCLPopupMenu(&designed);
  styled->SetName(u"pmStyled");
  styled->SetStyleName(u"Zvláštní");
  const TBytes bytes = ZvComponentStream(&designed);
  const std::string name = "StyleName";
  int written = 0;
  // Counts how often the property's name occurs in the stream. Each round steps one byte past the
  // last match, or the search would find the same place for ever.
  for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), name.begin(), name.end())) != bytes.end(); ++it)
    ++written;
  EXPECT_EQ(written, 1) << "only the menu with a style of its own";
  auto read = ZvStreamRoundTrip<TForm>(&designed);
  ASSERT_NE(read, nullptr);
  auto* back = dynamic_cast<TZCLPopupMenu*>(read->FindComponent(u"pmStyled"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->StyleName(), u"Zvláštní");
  // The stream holds no style for this menu, so the name comes from the default a new menu starts
  // with.
  EXPECT_EQ(dynamic_cast<TZCLPopupMenu*>(read->FindComponent(u"pmPlain"))->StyleName(), TZvCorrectedPopupStyle::kName);
}

}  // namespace

// The panel as the user sees it, against reviewed pictures: eight items
// with the menu icon in the corner, the same in edit mode, flowing columns
// leaving a region behind a wide item, and both menus popped on the icon.
#include "DefPanelFixture.h"
#include "Menus.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "uImageListACe.h"
#include "uZvPopupMenu.h"

namespace {

class DefPanelPictures : public DefPanelTest {
 protected:
  void SetUp() override {
    DefPanelTest::SetUp();
    Panel->SetBounds(0, 0, 560, 220);
  }
  void TearDown() override {
    if (TPopupMenu* m = ZvActivePopupMenu()) m->CloseMenu();
    DefPanelTest::TearDown();
  }
  void EightItems() {
    const char16_t* captions[] = {u"Jméno:", u"Příjmení:", u"Ulice:", u"Město:",
                                  u"PSČ:",   u"Telefon:",  u"E-mail:", u"Poznámka:"};
    for (int i = 0; i < 8; ++i) {
      const std::u16string name = u"pn" + std::u16string(1, char16_t(u'A' + i));
      auto* item = AddItem(name.c_str(), 5 + 270 * (i / 4), 25 + 30 * (i % 4), captions[i], 250);
      item->SetTabOrder(i);
      item->Edit->SetText(u"hodnota");
    }
  }
  // The shown popup window of a menu, painted on its own.
  void ExpectMenuPicture(TPopupMenu* AMenu, const char* AName) {
    ASSERT_FALSE(AMenu->Windows().empty());
    TZvPopupWindow* w = AMenu->Windows().front();
    TRect b = w->BoundsRect();
    TZvCanvas popup(b.Width(), b.Height(), clWhite);
    w->Paint(&popup);
    EXPECT_TRUE(ZvPictureMatches(popup, std::string("tests/objrepos_defpanel/pictures/") + AName + ".png"));
  }
  // The registry of named image lists, so the menu icon is drawn.
  IRef<IZvApplicationContextExtension> ImageListExtension() override { return ImagesImpl; }
  IRef<TZvImageListACe> ImagesImpl = MakeObj<TZvImageListACe>();
  TZvPictureFonts fFonts;
};

TEST_F(DefPanelPictures, EightItemsWithTheIcon) {
  EightItems();
  GiveData();
  Init();
  ZvPump();
  ZvExpectPicture(Panel, "defpanel-eight-items");
}

TEST_F(DefPanelPictures, EightItemsInEditMode) {
  EightItems();
  GiveData();
  Init();
  Panel->SetEditMode(true);
  ASSERT_TRUE(Panel->GetEditMode());
  ZvPump();
  ZvExpectPicture(Panel, "defpanel-edit-mode");
}

TEST_F(DefPanelPictures, FlowingColumnsWithARegion) {
  // Four items a column; the second column's second item passes below the
  // wide one.
  Panel->SetHeight(100);
  const int widths[] = {150, 320, 150, 150, 150, 150, 150};
  for (int i = 0; i < 7; ++i) {
    const std::u16string name = u"pn" + std::u16string(1, char16_t(u'A' + i));
    auto* item = AddItem(name.c_str(), 5, 5, i == 1 ? u"Široká položka:" : u"Položka:", widths[i]);
    item->SetTabOrder(i);
  }
  // A global variant flowing always (the factory arrangement keeps the
  // design).
  const UnicodeString v = Host->Host.AddLayout(u"Hlavní");
  Host->Host.AddRow(v, SZvNullUserID, u"Name=__DEFPANEL;\r\n", ddDynamicAlways);
  GiveData();
  Init();
  ASSERT_EQ(Panel->GetPanelDefinitionKind(), dkGlobal);
  Panel->ReArrangePanels();
  ZvPump();
  ZvExpectPicture(Panel, "defpanel-dynamic-columns");
}

TEST_F(DefPanelPictures, BothMenusPopped) {
  // A stored global definition: the factory and global items show.
  const UnicodeString v = Host->Host.AddLayout(u"Hlavní");
  Host->Host.AddLayout(u"Druhá");
  Host->Host.AddRow(v, SZvNullUserID, u"Name=__DEFPANEL;\r\n", ddFixed);
  GiveData();
  Init();
  bool handled = false;
  Panel->DoContextPopup(Panel, TPoint{300, 150}, handled);
  ASSERT_TRUE(handled);
  ZvPump();
  ExpectMenuPicture(Panel->PopupNonEdit(), "defpanel-menu-non-edit");
  Panel->PopupNonEdit()->CloseMenu();
  Panel->SetEditMode(true);
  handled = false;
  Panel->DoContextPopup(Panel, TPoint{300, 150}, handled);
  ASSERT_TRUE(handled);
  ZvPump();
  ExpectMenuPicture(Panel->PopupEdit(), "defpanel-menu-edit");
}

}  // namespace

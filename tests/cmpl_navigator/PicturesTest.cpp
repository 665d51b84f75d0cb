// The navigator in pictures: glyph and text modes side by side, without
// styles and under the framework's style, the overflow menu of the glyph
// navigator open (painted into the form's picture where it shows) and the
// focus rectangle on its focused button.
#include "Menus.h"
#include "NavigatorFixture.h"
#include "PictureCompare.h"
#include "uZvPopupMenu.h"

namespace {

using NavPictures = NavigatorTest;

TEST_F(NavPictures, BothModesWithTheOverflowMenuOpen) {
  for (const char* mode : {"off", "custom"}) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    TZvPictureFonts fonts;
    Form = ZclMakeForm(330, 170);
    Source = new TDataSource(Form.get());
    Table = new TZALMemoryDataset(Form.get());
    Table->FieldDefs().Add(u"ID", ftInteger);
    Table->Open();
    for (int i = 1; i <= 3; ++i) Table->AppendRecord({Variant(int32_t(i))});
    Table->First();
    Source->SetDataSet(Table);
    auto* glyphs = NewNavigator(300);
    glyphs->SetTabStop(true);
    glyphs->SetFocus();
    uint16_t right = VK_RIGHT;
    glyphs->Perform(WM_KEYDOWN, right, 0);  // the focus on Prior
    auto* texts = new TZvDBNavigator(Form.get());
    texts->SetParent(Form.get());
    texts->SetBounds(10, 130, 310, 25);
    texts->SetBtnMoveCaptionType(zvnbtText);
    texts->SetBtnMoveWidth(44);
    texts->SetVisibleButtons({zvnbPrior, zvnbNext, zvnbFind, zvnbInsert, zvnbDelete, zvnbUser1});
    texts->SetNavCaption(zvnbUser1, u"Tisk");
    texts->SetDataSource(Source);
    ZvPump();
    ASSERT_TRUE(glyphs->DropDownButton()->Visible());
    ASSERT_TRUE(texts->DropDownButton()->Visible());
    ASSERT_TRUE(glyphs->DropDownButton()->CheckBtnMenuDropDown());
    TZvPopupMenu* menu = glyphs->DropDownMenu();
    ASSERT_FALSE(menu->Windows().empty());
    TZvPopupWindow* w = menu->Windows().back();

    TZvCanvas picture(Form->ClientWidth(), Form->ClientHeight(), clWhite);
    ZvPaintControl(Form.get(), picture);
    TRect b = w->BoundsRect();
    TZvCanvas popup(b.Width(), b.Height(), clWhite);
    w->Paint(&popup);
    TPoint origin = Form->ClientToScreen(TPoint{0, 0});
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        int px = b.Left - origin.X + x, py = b.Top - origin.Y + y;
        if (px >= 0 && py >= 0 && px < picture.Width() && py < picture.Height())
          picture.SetPixel(px, py, popup.GetPixel(x, y));
      }
    EXPECT_TRUE(ZvPictureMatches(picture, std::string("tests/cmpl_navigator/pictures/navigators-") + mode + ".png",
                                 TZvPictureTolerance{24}));
    menu->CloseMenu();
    Form.reset();
  }
}

}  // namespace

// The items and their properties dialog as the user sees them, against
// reviewed pictures: the three colour sources, edit mode with the strip
// and the tint, and the dialog for a component item, a heading item with
// its own colours and an item read-only by its user field.
#include <functional>

#include "PanelItemsFixture.h"
#include "PictureCompare.h"
#include "fControlPropertiesDialog.h"

namespace {

// Sets up the panel, the items and the properties dialog so that each test only picks a state and
// names the picture it must match. A change of size, colour or caption here shows in the pictures.
class PanelPicturesTest : public PanelItemsTest {
 protected:
  void SetUp() override {
    PanelItemsTest::SetUp();
    // Just holds three items: the lowest starts at 75 and is 23 high, so it ends at 98 of 110, and
    // 5 + 250 = 255 fits in the width of 260.
    Panel->SetBounds(0, 0, 260, 110);
  }
  TTestItem* Item(const char16_t* AName, int ATop, int ASource, const char16_t* ACaption) {
    auto* item = AddItem(AName, 5, ATop, nullptr, ACaption);
    item->SetWidth(250);
    // The own colours are set whatever the source, so an item that took them under source 0 or 1
    // would no longer match its picture.
    item->SetOwnForColor(TColor(0x0000A0));
    item->SetOwnBckColor(TColor(0xC0FFFF));
    item->SetColorSourceType(ASource);
    item->Edit->SetText(u"Praha");
    return item;
  }
  void Dialog(TZvComponentsBackGroundPanel* AItem, const char* AName,
              std::function<void(TZvControlPropertiesDialog*)> APrepare = {}) {
    Panel->EditMode = true;
    bool seen = false;
    // The hook runs in place of a user. Modal forms other than the properties dialog go on to the
    // scripted hook.
    ZvSetModalHook([&](TCustomForm* f) {
      auto* d = dynamic_cast<TZvControlPropertiesDialog*>(f);
      if (!d) return ZvScriptedModalHook(f);
      if (APrepare) APrepare(d);
      ZvPump();
      ZvExpectPicture(d, AName);
      seen = true;
      d->SetModalResult(mrCancel);
    });
    AItem->ShowProperties(AItem);
    // Without this the test would pass with no picture compared if the dialog never opened.
    EXPECT_TRUE(seen) << AName;
  }
  TZvPictureFonts fFonts;
};

TEST_F(PanelPicturesTest, TheThreeColourSources) {
  Item(u"pnHeading", 5, 0, u"Nadpis:");
  Item(u"pnComponent", 40, 1, u"Město:");
  Item(u"pnOwn", 75, 2, u"Ulice:");
  ZvPump();
  ZvExpectPicture(Panel, "items-three-sources");
}

TEST_F(PanelPicturesTest, EditModeShowsTheStripOnTheTintedItem) {
  auto* item = Item(u"pnComponent", 5, 1, u"Město:");
  item->Edit->SetWidth(70);
  Panel->EditMode = true;
  item->SetButtonsVisible(true, true);
  item->SetReEvaluateLayoutConditionsOnChange(true);
  ZvPump();
  ZvExpectPicture(Panel, "item-edit-mode");
}

TEST_F(PanelPicturesTest, TheDialogOfAComponentItem) {
  auto* item = Item(u"pnComponent", 5, 1, u"Město:");
  // The same as the width Item gives, so the dialog is pictured for an item of unchanged width.
  item->SetOriginalWidth(250);
  Dialog(item, "dialog-component");
}

TEST_F(PanelPicturesTest, TheDialogOfAHeadingItemWithOwnColours) {
  // Built by hand because Item makes only TTestItem.
  auto* heading = new TTestHeadingItem(Form.get());
  heading->SetName(u"pnHeading");
  heading->SetParent(Panel);
  heading->Heading->SetCaption(u"Adresa");
  heading->SetOwnForColor(TColor(0x000080));
  heading->SetOwnBckColor(TColor(0xE0FFE0));
  heading->SetColorSourceType(2);
  heading->Underline = true;
  Dialog(heading, "dialog-heading-own");
}

TEST_F(PanelPicturesTest, TheDialogOfAnItemReadOnlyByItsUserField) {
  auto* item = Item(u"pnUser", 5, 1, u"Poznámka:");
  item->SetForcedReadOnlyByUserField(true);
  Dialog(item, "dialog-read-only-user-field");
}

}  // namespace

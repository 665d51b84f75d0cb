// The family's members at 96 PPI under the shipped style, against reviewed
// pictures.
#include "../objrepos_panel_items/PanelItemsFixture.h"
#include "DateUtils.h"
#include "ExtCtrls.h"
#include "PictureCompare.h"
#include "StringList.h"
#include "uZvCheckBox.h"
#include "uZvCheckListBox.h"
#include "uZCLComboBevel.h"
#include "uZvComboBox.h"
#include "uZvCustRollComboEdit.h"
#include "uZvDirectoryEdit.h"
#include "uZvMemo.h"
#include "uZvRadioGroup.h"

namespace {

// Each test here builds a column of items on the definable panel, pumps the message queue and
// compares the panel with the picture named in its last line. A changed size, caption or drawing
// order in one of these items therefore shows up as a changed picture.
class PanelFamilyPicturesTest : public PanelItemsTest {
 protected:
  template <class T>
  T* Add(int ATop, int AWidth, int AHeight) {
    // The form is the owner, so a test never deletes an item. The bounds are set before the
    // parent, so the item reaches the panel with its requested size.
    auto* item = new T(Form.get());
    item->SetBounds(5, ATop, AWidth, AHeight);
    item->SetParent(Panel);
    return item;
  }
  // As a fixture member it is built before SetUp and destroyed after TearDown, so it spans
  // everything a test draws.
  TZvPictureFonts fFonts;
};

TEST_F(PanelFamilyPicturesTest, TheChoiceItemsAndTheHeading) {
  // Items start at 5 and are 320 wide, which ends them at 325 and leaves 5 on the right too.
  Panel->SetBounds(0, 0, 330, 330);
  Panel->LeftDistance = 100;
  auto* heading = Add<TZvLabelMovablePanel>(5, 320, 24);
  heading->SetInLabel_Caption(u"Adresa");
  heading->SetInLabel_Bold(true);
  auto* check = Add<TZvCheckBoxMovablePanel>(32, 320, 21);
  check->SetInCheckBox_Caption(u"Aktivní");
  check->SetInCheckBox_Checked(true);
  auto* combo = Add<TZvEnumerationComboMovablePanel>(58, 320, 23);
  combo->SetInLabel_Caption(u"Druh:");
  combo->FillComboBox(std::vector<UnicodeString>{u"Velkoobchod", u"Maloobchod"});
  // The index refers to the list filled above, so the filling has to come first; 0 is
  // "Velkoobchod".
  combo->SetInCombo_ItemIndex(0);
  auto* one = Add<TZvRadioGroupMovablePanel>(86, 320, 80);
  one->SetInRadioGroup_Caption(u"Typ:");
  one->FillRadioGroup({u"Jeden", u"Dva", u"Tři"});
  one->SetInRadioGroup_ItemIndex(1);
  auto* three = Add<TZvRadioGroupMovablePanel>(170, 320, 44);
  three->SetInRadioGroup_Caption(u"Sloupce:");
  three->FillRadioGroup({u"Jeden", u"Dva", u"Tři"});
  // With three columns the three choices stand side by side, which is why this group gets a height
  // of 44 and the one above 80.
  three->SetInRadioGroup_Columns(3);
  three->SetInRadioGroup_ItemIndex(2);
  auto* memo = Add<TZvMemoMovablePanel>(218, 320, 60);
  memo->SetInLabel_Caption(u"Poznámka:");
  memo->SetInTextEdit_Text(u"První řádek\r\nDruhý řádek");
  auto* dir = Add<TZvDirectoryPathMovablePanel>(282, 320, 23);
  dir->SetInLabel_Caption(u"Složka:");
  // Tells the item to take over the panel's LeftDistance of 100.
  dir->DefaultLeftDistanceChanged();
  dir->SetInEdit_Text(u"/home/banka/výpisy");
  // Work that the setters posted is handled before the picture is compared.
  ZvPump();
  ZvExpectPicture(Panel, "choice-memo-directory-heading");
}

TEST_F(PanelFamilyPicturesTest, TheRollAndCodeItems) {
  Panel->SetBounds(0, 0, 420, 70);
  Panel->LeftDistance = 100;
  auto* roll = Add<TZvGeneralRollMovablePanel>(5, 400, 23);
  roll->SetInLabel_Caption(u"Banka:");
  roll->InBevel()->SetCaption(u"Česká spořitelna");
  auto* code = Add<TZvCodeEditMovablePanel>(35, 400, 24);
  code->SetInLabel_Caption(u"Kód:");
  ZvPump();
  ZvExpectPicture(Panel, "roll-and-code");
}

TEST_F(PanelFamilyPicturesTest, TheHistoryAwareItems) {
  Panel->SetBounds(0, 0, 330, 200);
  Panel->LeftDistance = 100;
  auto* text = Add<TZvTextEditMovablePanel>(5, 320, 23);
  text->SetInLabel_Caption(u"Název:");
  text->SetInEdit_WithHistory(true);
  text->SetInEdit_Text(u"Banka a. s.");
  auto* number = Add<TZvNumEditMovablePanel>(32, 320, 23);
  number->SetInLabel_Caption(u"Částka:");
  number->SetInNumEdit_DecimalPlaces(2);
  number->SetInNumEdit_Value(12345.5);
  number->SetInCurrencyDisplayType(1);
  auto* date = Add<TZvDateEditMovablePanel>(59, 320, 23);
  date->SetInLabel_Caption(u"Zaúčtováno:");
  date->SetInEdit_Kind(dtekDateTime);
  // The whole part is the day, the fraction the time: 8:30 is 8.5 / 24, about 0.354. A fixed
  // moment keeps the picture the same on each run.
  date->SetInDateEdit_DateTime(EncodeDate(2026, 12, 17) + EncodeTime(8, 30, 0, 0));
  auto* list = Add<TZvCheckListBoxMovablePanel>(86, 320, 106);
  list->SetInLabel_Caption(u"Platby:");
  TStringList texts;
  for (const char16_t* t : {u"Hotovost", u"Převod", u"Karta"}) texts.Add(t);
  list->SetInCheckListBox_Items(&texts);
  // Indexes count from 0, so this ticks "Převod"; the row exists only once the items are set.
  list->InCheckListBox()->CheckListBox()->SetChecked(1, true);
  ZvPump();
  ZvExpectPicture(Panel, "history-items");
}

}  // namespace

// The class levels later forms stand on: the form as a scrolling control
// with its window state, style and main menu; the list-control level above
// list and combo boxes; fonts streamed with their controls.
#include <gtest/gtest.h>

#include <memory>

#include "Filer.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "WindowsFixture.h"

namespace {

// Builds forms and controls in code on the shared windows fixture and checks what they report
// afterwards: bounds, window style bits, list contents and fonts. Control classes are registered
// before each test, since both the class information lookups and the stream reader depend on them.
// StreamedCopy sends a component through memory and returns what was read, while ItemsOf flattens
// a string list so that whole lists compare in one line. Most tests are one running sequence on
// the same form, so a later expectation rests on the state earlier steps left behind.
class FormLevelsTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    ZvRegisterControlClasses();
  }
};

// A second stream made from the written bytes starts reading at their beginning, whatever the
// position of the first. With no root passed in, the reader creates the root from the class named
// in the stream, so that class must be registered; the caller owns the result.
std::unique_ptr<TComponent> StreamedCopy(TComponent* ARoot) {
  TMemoryStream m;
  TWriter w(m);
  w.WriteRootComponent(ARoot);
  TMemoryStream in(m.Bytes());
  TReader r(in);
  return std::unique_ptr<TComponent>(r.ReadRootComponent(nullptr));
}

std::vector<UnicodeString> ItemsOf(TStrings* AItems) {
  std::vector<UnicodeString> r;
  for (int i = 0; i < AItems->Count(); ++i) r.push_back(AItems->Get(i));
  return r;
}

}  // namespace

TEST_F(FormLevelsTest, AFormIsAScrollingControlThatScrollsOnlyWhenTold) {
  ASSERT_NE(ZvClassInfo<TFont>(), nullptr);
  EXPECT_EQ(ZvClassInfo<TFont>()->Parent, ZvClassInfo<TGraphicsObject>());
  TForm form(nullptr);
  EXPECT_NE(dynamic_cast<TScrollingWinControl*>(&form), nullptr);
  EXPECT_FALSE(form.AutoScroll()) << "a form scrolls only when told";
}

TEST_F(FormLevelsTest, SelectionMovesBetweenListControls) {
  TForm form(nullptr);
  auto* list = new TListBox(&form);
  list->SetParent(&form);
  auto* combo = new TComboBox(&form);
  combo->SetParent(&form);
  TObject tag;
  list->SetMultiSelect(true);
  // Only EUR carries an object, so the test can tell whether a move takes the object along with
  // the text.
  for (const char16_t* s : {u"CZK", u"EUR", u"USD", u"GBP"}) list->AddItem(s, s[0] == u'E' ? &tag : nullptr);
  list->SetSelected(1, true);
  list->SetSelected(3, true);
  TCustomListControl* from = list;
  TCustomListControl* to = combo;
  // Items 1 and 3, EUR and GBP, leave the list and arrive in list order. The call goes through the
  // base type, so a multi-select list and a combo box work with one another.
  from->MoveSelection(to);
  EXPECT_EQ(ItemsOf(list->Items()), (std::vector<UnicodeString>{u"CZK", u"USD"}));
  EXPECT_EQ(ItemsOf(combo->Items()), (std::vector<UnicodeString>{u"EUR", u"GBP"}));
  EXPECT_EQ(combo->Items()->GetObject(0), &tag) << "the item's object goes along";
  EXPECT_EQ(to->GetCount(), 2);
  EXPECT_EQ(to->ItemIndex(), -1);
  combo->SetItemIndex(1);
  // The combo's current item is GBP. Copying leaves it there and still selected, which is why the
  // DeleteSelected that follows removes GBP and keeps EUR.
  to->CopySelection(from);
  EXPECT_EQ(ItemsOf(list->Items()), (std::vector<UnicodeString>{u"CZK", u"USD", u"GBP"}));
  to->DeleteSelected();
  EXPECT_EQ(ItemsOf(combo->Items()), std::vector<UnicodeString>{u"EUR"});
  combo->SetItemIndex(0);
  to->ClearSelection();
  EXPECT_EQ(combo->ItemIndex(), -1);
  to->DeleteSelected();
  EXPECT_EQ(to->GetCount(), 1) << "nothing selected, nothing deleted";
  // A single-selection list box copies its current item.
  list->SetMultiSelect(false);
  list->SetItemIndex(0);
  // Item 0 is CZK; it lands after the EUR that the combo still holds.
  from->CopySelection(to);
  EXPECT_EQ(ItemsOf(combo->Items()), (std::vector<UnicodeString>{u"EUR", u"CZK"}));
}

TEST_F(FormLevelsTest, WindowStateStyleAndScrolling) {
  TForm form(nullptr);
  form.SetBounds(100, 50, 320, 240);
  form.SetWindowState(wsMaximized);
  // Right and bottom are sums: 100 + 320 = 420 and 50 + 240 = 290.
  EXPECT_EQ(form.BoundsRect(), Rect(100, 50, 420, 290)) << "a hidden form waits until it shows";
  form.Show();
  EXPECT_EQ(form.BoundsRect(), Rect(0, 0, 1920, 1040)) << "the monitor's work area";
  EXPECT_TRUE(GetWindowLongPtrW(form.Handle(), GWL_STYLE) & WS_MAXIMIZE);
  // The normal bounds must be kept while the form is maximized, or there would be nothing to
  // restore here.
  form.SetWindowState(wsNormal);
  EXPECT_EQ(form.BoundsRect(), Rect(100, 50, 420, 290));
  EXPECT_FALSE(GetWindowLongPtrW(form.Handle(), GWL_STYLE) & WS_MAXIMIZE);
  form.SetWindowState(wsMinimized);
  EXPECT_EQ(form.BoundsRect(), Rect(100, 50, 420, 290));
  EXPECT_TRUE(GetWindowLongPtrW(form.Handle(), GWL_STYLE) & WS_MINIMIZE);

  form.SetFormStyle(fsStayOnTop);
  EXPECT_TRUE(GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  // The old window takes its style bits with it, so the topmost bit can come back only from the
  // form's own FormStyle when the next window is made.
  form.RecreateWnd();
  form.HandleNeeded();
  EXPECT_TRUE(GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) << "a new window too";
  form.SetFormStyle(fsNormal);
  EXPECT_FALSE(GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);

  // A form told to scroll shows a bar for a child beyond its client area.
  auto* far = new TEdit(&form);
  far->SetParent(&form);
  far->SetBounds(8, 400, 100, 21);
  EXPECT_FALSE(form.VertScrollBar().IsScrollBarVisible());
  form.SetAutoScroll(true);
  EXPECT_TRUE(form.VertScrollBar().IsScrollBarVisible());
  // The range reaches the lower edge of the lowest child: top 400 + height 21 = 421, well beyond a
  // form 240 high.
  EXPECT_EQ(form.VertScrollBar().Range(), 421);
}

TEST_F(FormLevelsTest, TheFormsMenuAnswersShortcutsUntilItGoes) {
  TForm form(nullptr);
  TComponent other(nullptr);
  auto* menu = new TMainMenu(&other);  // owned elsewhere: only the Menu link reaches it
  auto* item = new TMenuItem(menu);
  int clicks = 0;
  item->OnClick = [&](TObject*) { ++clicks; };
  item->SetShortCut(ShortCut(u'S', TShiftState{4}));
  menu->Items()->Add(item);
  EXPECT_FALSE(form.IsShortCut(u'S', TShiftState{4}));
  form.SetMenu(menu);
  // A matching shortcut is also carried out: this one call runs the item's OnClick, hence the
  // single click below. The same question before SetMenu found no menu and ran nothing.
  EXPECT_TRUE(form.IsShortCut(u'S', TShiftState{4}));
  EXPECT_EQ(clicks, 1);
  // The form does not own the menu, so it has to drop its link when the menu is destroyed;
  // otherwise the next IsShortCut would follow a dangling pointer.
  delete menu;
  EXPECT_EQ(form.Menu(), nullptr);
  EXPECT_FALSE(form.IsShortCut(u'S', TShiftState{4}));
}

TEST_F(FormLevelsTest, FontsAndFormPropertiesStreamWithTheirControls) {
  TForm source(nullptr);
  source.SetName(u"Orders");
  source.Font().SetName(u"DejaVu Sans");
  source.Font().SetHeight(-13);
  source.SetKeyPreview(true);
  source.SetWindowState(wsMaximized);
  source.SetFormStyle(fsStayOnTop);
  auto* menu = new TMainMenu(&source);
  menu->SetName(u"MainMenu1");
  source.SetMenu(menu);
  auto* label = new TLabel(&source);
  label->SetName(u"Title");
  label->SetParent(&source);
  // Changing any property of the label's font ends its following of the parent. The name taken
  // over until then stays, so the label has its own height with the form's DejaVu Sans.
  label->Font().SetHeight(-20);
  label->Font().SetStyle(TFontStyles{fsBold, fsUnderline});
  label->Font().SetColor(clRed);
  auto* edit = new TEdit(&source);
  edit->SetName(u"Account");
  edit->SetParent(&source);
  ASSERT_TRUE(edit->ParentFont());
  ASSERT_FALSE(label->ParentFont());

  std::unique_ptr<TComponent> read = StreamedCopy(&source);
  auto* form = dynamic_cast<TForm*>(read.get());
  ASSERT_NE(form, nullptr);
  auto* label2 = dynamic_cast<TLabel*>(form->FindComponent(u"Title"));
  auto* edit2 = dynamic_cast<TEdit*>(form->FindComponent(u"Account"));
  ASSERT_NE(label2, nullptr);
  ASSERT_NE(edit2, nullptr);
  EXPECT_TRUE(form->Font() == source.Font());
  EXPECT_FALSE(form->ParentFont());
  EXPECT_TRUE(label2->Font() == label->Font()) << "the whole font, the parent's name included";
  EXPECT_EQ(label2->Font().Name(), u"DejaVu Sans");
  EXPECT_FALSE(label2->ParentFont());
  EXPECT_TRUE(edit2->ParentFont());
  EXPECT_TRUE(edit2->Font() == form->Font());
  EXPECT_TRUE(form->KeyPreview());
  EXPECT_EQ(form->WindowState(), wsMaximized);
  EXPECT_EQ(form->FormStyle(), fsStayOnTop);
  ASSERT_NE(form->Menu(), nullptr);
  EXPECT_EQ(form->Menu()->Name(), u"MainMenu1");
  // The link leads to the menu read with the copy, not back to the one the source form owns.
  EXPECT_EQ(form->Menu()->Owner(), form);
}

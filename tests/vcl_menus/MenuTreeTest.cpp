// The menu item tree, radio groups, hot keys, shortcut texts and the
// shortcut dispatch of a form.
#include <climits>

#include "MenusFixture.h"

namespace {

// Every named key, with and without modifiers, survives the round trip.
TEST(ShortCutTextTest, TextsOfTheKeysAndTheirRoundTrip) {
  struct Case {
    uint16_t Key;
    TShiftState Shift;
    const char* Text;
  } cases[] = {
      {'S', 1 | 4, "Shift+Ctrl+S"},
      {VK_F4, 2, "Alt+F4"},
      {VK_DELETE, 0, "Del"},
      {VK_RETURN, 0, "Enter"},
      {0x65, 4, "Ctrl+Num 5"},
      {0xBB, 4, "Ctrl+="},
      {VK_BACK, 0, "BkSp"},
      {VK_NEXT, 1, "Shift+PgDn"},
      {'7', 1 | 2 | 4, "Shift+Ctrl+Alt+7"},
      {0x7B, 0, "F12"},
      {VK_ESCAPE, 0, "Esc"},
      {0x6B, 4, "Ctrl+Num +"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TShortCut sc = ShortCut(c.Key, c.Shift);
    EXPECT_EQ(U8(ShortCutToText(sc)), c.Text);
    EXPECT_EQ(TextToShortCut(U16(c.Text)), sc);
    std::string lower = c.Text;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(TextToShortCut(U16(lower)), sc);
  }
  EXPECT_EQ(ShortCut('S', 1 | 4), 'S' | scShift | scCtrl);
  for (const char16_t* bad : {u"", u"Ctrl+", u"Hyper+X", u"Ctrl+Nothing", u"F25"}) EXPECT_EQ(TextToShortCut(bad), 0);
  EXPECT_EQ(ShortCutToText(0), u"");
  for (int k = 1; k < 0x100; ++k) {
    TShortCut sc = ShortCut(static_cast<uint16_t>(k), 4);
    UnicodeString t = ShortCutToText(sc);
    if (!t.empty()) { EXPECT_EQ(TextToShortCut(t), sc) << U8(t); }
  }
}

TEST_F(MenusTest, CheckingARadioItemUnchecksItsGroupOnly) {
  TMainMenu menu(form);
  TMenuItem* a = Item(menu.Items(), u"A");
  TMenuItem* b = Item(menu.Items(), u"B");
  TMenuItem* c = Item(menu.Items(), u"C");
  TMenuItem* plain = Item(menu.Items(), u"Plain");
  for (TMenuItem* i : {a, b, c}) i->SetRadioItem(true);
  a->SetGroupIndex(1), b->SetGroupIndex(1), c->SetGroupIndex(2);
  plain->SetGroupIndex(1);
  plain->SetChecked(true);
  c->SetChecked(true);
  a->SetChecked(true);
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(c->Checked());      // another group
  EXPECT_TRUE(plain->Checked());  // not a radio item
  b->SetChecked(false);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(c->Checked());
  // A checked radio item moved into the group unchecks the group's others.
  a->SetChecked(true);
  c->SetGroupIndex(1);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(c->Checked());
}

TEST_F(MenusTest, TreeIndexesFindAndErrors) {
  TPopupMenu menu(form);
  TMenuItem* root = menu.Items();
  TMenuItem* open = Item(root, u"&Open");
  Item(root, u"-");
  TMenuItem* save = Item(root, u"Save &As");
  EXPECT_EQ(Captions(root), "&Open|-|Save &As");
  EXPECT_EQ(root->Find(u"save as"), save);
  EXPECT_EQ(root->Find(u"&OPEN"), open);
  EXPECT_EQ(root->Find(u"Close"), nullptr);
  EXPECT_TRUE(root->Items(1)->IsLine());
  EXPECT_EQ(open->GetParentMenu(), &menu);

  open->SetMenuIndex(INT_MAX);
  EXPECT_EQ(Captions(root), "-|Save &As|&Open");
  open->SetMenuIndex(-5);
  EXPECT_EQ(open->MenuIndex(), 0);

  auto* loose = new TMenuItem(form);
  EXPECT_THROW(root->Insert(5, loose), EMenuError);
  EXPECT_THROW(root->Add(open), EMenuError);  // has a parent already
  EXPECT_THROW(open->Add(open), EMenuError);  // itself
  root->Insert(0, loose);
  EXPECT_THROW(loose->Add(root), EMenuError);  // its own parent
  EXPECT_THROW(root->Items(9), EMenuError);

  // Remove keeps the item, Delete frees it (and its own items).
  root->Remove(save);
  EXPECT_EQ(save->Parent(), nullptr);
  root->Add(save);
  TMenuItem* sub = Item(save, u"Sub");
  (void)sub;
  int before = form->ComponentCount();
  root->Delete(save->MenuIndex());
  EXPECT_EQ(form->ComponentCount(), before - 2);
  EXPECT_EQ(Captions(root), "|&Open|-");
}

TEST_F(MenusTest, ClickRespectsEnabledAndAutoCheck) {
  TMainMenu menu(form);
  TMenuItem* i = Item(menu.Items(), u"Wrap");
  int clicks = 0;
  i->OnClick = [&](TObject*) { ++clicks; };
  i->SetAutoCheck(true);
  i->Click();
  EXPECT_TRUE(i->Checked());
  EXPECT_EQ(clicks, 1);
  i->SetEnabled(false);
  i->Click();
  EXPECT_TRUE(i->Checked());
  EXPECT_EQ(clicks, 1);
}

TEST_F(MenusTest, HotKeysAndRedundantLines) {
  TPopupMenu menu(form);
  TMenuItem* root = menu.Items();
  for (auto c : {u"-", u"File", u"Find", u"-", u"-", u"&Fix", u"42", u"-"}) Item(root, c);
  EXPECT_TRUE(root->RethinkHotkeys());
  // "&Fix" keeps F, so File takes I, Find takes N.
  EXPECT_EQ(Captions(root), "-|F&ile|Fi&nd|-|-|&Fix|&42|-");
  EXPECT_FALSE(root->RethinkHotkeys());
  EXPECT_TRUE(root->RethinkLines());
  std::string shown;
  for (int i = 0; i < root->Count(); ++i) shown += root->Items(i)->Shown() ? '1' : '0';
  EXPECT_EQ(shown, "01110110");
}

// A shortcut of the form's main menu clicks its item through the key
// chain; a disabled item lets the key go on.
TEST_F(MenusTest, MainMenuShortCutReachesItsItem) {
  auto* menu = new TMainMenu(form);
  TMenuItem* file = Item(menu->Items(), u"&File");
  TMenuItem* save = Item(file, u"&Save");
  save->SetShortCut(ShortCut('S', 4));
  int saves = 0;
  save->OnClick = [&](TObject*) { ++saves; };
  ZvSimulateKey('S', 4);
  EXPECT_EQ(saves, 1);
  save->SetEnabled(false);
  ZvSimulateKey('S', 4);
  EXPECT_EQ(saves, 1);
  save->SetEnabled(true);
  file->SetEnabled(false);  // a closed parent keeps its items from the keys
  ZvSimulateKey('S', 4);
  EXPECT_EQ(saves, 1);
  ZvSimulateKey('S', 0);
  EXPECT_EQ(saves, 1);

  // The focused control's popup menu (or a parent's) answers its shortcuts.
  auto* popup = new TPopupMenu(form);
  TMenuItem* print = Item(popup->Items(), u"&Print");
  print->SetShortCut(ShortCut('P', 4));
  int prints = 0;
  print->OnClick = [&](TObject*) { ++prints; };
  ZvSimulateKey('P', 4);
  EXPECT_EQ(prints, 0);
  form->SetPopupMenu(popup);
  ZvSimulateKey('P', 4);
  EXPECT_EQ(prints, 1);
  form->SetPopupMenu(nullptr);
}

}  // namespace

// The multi-action: its menu item and sub-items, variant shortcuts,
// extended shortcuts, execution and its hint; the choice of the "..."
// entry.
#include "Messages.h"
#include "StringList.h"
#include "ZclActionsFixture.h"
#include "fChoice.h"
#include "uZCLActionList.h"
#include "uZCLMultiAction.h"
#include "uZvMultiAction.h"
#include "uZCLPopupMenu.h"

namespace {

// The parts of a menu item that the tests compare. The shortcut is kept as text, so expected
// values can be written as they read in the menu.
struct TMaSub {
  UnicodeString Caption;
  UnicodeString ShortCut;
  int Tag;
  bool Visible;
};

// Multi builds an action whose OnExecuteItem adds the index of the variant run to ran. Tests make
// a menu item from it, compare its sub-items through ExpectSubs, click some of them and then look
// at ran. A click on a variant only queues the run, so ZvPump has to come before ran is read;
// calling Execute on the action runs the variant at once.
class MultiActionTest : public ActionsTest {
 protected:
  // The list belongs to the form, which the base makes in SetUp.
  void SetUp() override {
    ActionsTest::SetUp();
    list = new TZCLActionList(form);
  }
  void TearDown() override {
    // A test may have set a hook that refers to its own locals.
    ZvSetModalHook(&ZvScriptedModalHook);
    ActionsTest::TearDown();
  }
  // T lets a test build a descendant in the same way. The form owns the action, so no test deletes
  // it. The fixed name allows one such action per test, because component names must be unique
  // within their owner.
  template <class T = TZCLMultiAction>
  T* Multi(std::initializer_list<const char16_t*> AItems, const UnicodeString& AShortCut = u"") {
    auto* a = new T(form);
    a->SetName(u"actPrint");
    a->SetCaption(u"Cap");
    a->SetActionList(list);
    if (!AShortCut.empty()) a->SetShortCut(TextToShortCut(AShortCut));
    TStringList items;
    for (auto* s : AItems) items.Add(s);
    a->SetItems(items);
    a->OnExecuteItem = [this](TObject*, int i) { ran.push_back(i); };
    return a;
  }
  // The tag carries the variant's index in the action's list. The entry for the choice has -1.
  static std::vector<TMaSub> Subs(TMenuItem* AItem) {
    std::vector<TMaSub> r;
    for (int i = 0; i < AItem->Count(); ++i) {
      TMenuItem* s = AItem->Items(i);
      r.push_back({s->Caption(), ShortCutToText(s->ShortCut()), static_cast<int>(s->Tag()), s->Visible()});
    }
    return r;
  }
  static void ExpectSubs(TMenuItem* AItem, const std::vector<TMaSub>& AWant) {
    std::vector<TMaSub> got = Subs(AItem);
    // Different sizes end the helper here, which keeps the loop within both lists.
    ASSERT_EQ(got.size(), AWant.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Caption, AWant[i].Caption) << i;
      EXPECT_EQ(got[i].ShortCut, AWant[i].ShortCut) << i;
      EXPECT_EQ(got[i].Tag, AWant[i].Tag) << i;
      EXPECT_EQ(got[i].Visible, AWant[i].Visible) << i;
    }
  }
  TZCLActionList* list = nullptr;
  std::vector<int> ran;
};

TEST_F(MultiActionTest, OneVariantIsTheMenuItemItself) {
  auto* a = Multi({u"Tisk"}, u"Ctrl+P");
  // The caller owns the item made. With a single variant there are no sub-items, and the item
  // itself carries the shortcut and runs variant 0.
  std::unique_ptr<TMenuItem> item(a->CreateMenuItem());
  EXPECT_EQ(item->Count(), 0);
  EXPECT_EQ(item->ShortCut(), TextToShortCut(u"Ctrl+P"));
  item->Click();
  ZvPump();
  EXPECT_EQ(ran, (std::vector<int>{0}));
}

TEST_F(MultiActionTest, ThreeVariantsWithCtrlNumbersTheChoiceAndTheHiddenItem) {
  auto* a = Multi({u"a", u"b", u"c"}, u"Ctrl+S");
  // The variants now take Ctrl+1 to Ctrl+3, so the action's own Ctrl+S would have no item left. A
  // hidden last item with tag 0 carries it, and the choice gets the same key with Shift added.
  a->SetShortCutCtrlNumber(true);
  std::unique_ptr<TMenuItem> item(a->CreateMenuItem());
  EXPECT_EQ(item->Caption(), u"Cap");
  ExpectSubs(item.get(), {{u"a", u"Ctrl+1", 0, true},
                          {u"b", u"Ctrl+2", 1, true},
                          {u"c", u"Ctrl+3", 2, true},
                          {u"-", u"", 0, true},
                          {u"Cap...", u"Shift+Ctrl+S", -1, true},
                          {u"a", u"Ctrl+S", 0, false}});
  item->Items(5)->Click();
  item->Items(2)->Click();
  ZvPump();
  // The second click came while the first waited: dropped.
  EXPECT_EQ(ran, (std::vector<int>{0}));
  // Once the queue has run, the action accepts clicks again.
  item->Items(2)->Click();
  ZvPump();
  EXPECT_EQ(ran, (std::vector<int>{0, 2}));
  EXPECT_EQ(a->ExecuteItem_Index(), 2);
}

TEST_F(MultiActionTest, AShortCutWithShiftGivesTheChoiceNoShortCut) {
  auto* a = Multi({u"a", u"b"}, u"Shift+Ctrl+S");
  std::unique_ptr<TMenuItem> item(a->CreateMenuItem());
  // The choice's key is the action's with Shift added. Here Shift is already part of it, so the
  // choice would claim the first variant's key and gets none instead. Without Ctrl numbers the
  // first variant shows the shortcut itself, and no hidden item is needed.
  ExpectSubs(item.get(), {{u"a", u"Shift+Ctrl+S", 0, true},
                          {u"b", u"", 1, true},
                          {u"-", u"", 0, true},
                          {u"Cap...", u"", -1, true}});
}

TEST_F(MultiActionTest, ADelimiterMakesSubMenus) {
  auto* a = Multi({u"A\\x", u"A\\y", u"B"});
  a->SetSubItemsDelimiter(u"\\");
  std::unique_ptr<TMenuItem> item(a->CreateMenuItem());
  // "A\x" and "A\y" share one parent "A", so three variants make two items. The tags still count
  // through the whole list: 0 and 1 below "A", 2 for "B".
  ASSERT_EQ(item->Count(), 2);
  ExpectSubs(item->Items(0), {{u"x", u"", 0, true}, {u"y", u"", 1, true}});
  EXPECT_EQ(item->Items(1)->Tag(), 2);
}

TEST_F(MultiActionTest, ExtendedShortCuts) {
  auto* a = Multi({u"a", u"b", u"c"}, u"Ctrl+S");
  TStringList keys;
  // One entry per variant, in the same order. An empty entry leaves the first variant with the
  // action's own shortcut.
  for (auto* s : {u"", u"F7", u""}) keys.Add(s);
  a->SetExtendedShortCuts(keys);
  std::unique_ptr<TMenuItem> item(a->CreateMenuItem());
  EXPECT_EQ(ShortCutToText(item->Items(0)->ShortCut()), u"Ctrl+S");
  EXPECT_EQ(ShortCutToText(item->Items(1)->ShortCut()), u"F7");
  TWMKey key{};
  key.Msg = WM_KEYDOWN;
  // The codes of the function keys follow one another, so this is F7, the second variant's key.
  key.CharCode = VK_F4 + 3;
  a->SetEnabled(false);
  EXPECT_FALSE(list->IsExtendedShortCut(key));
  a->SetEnabled(true);
  EXPECT_TRUE(list->IsExtendedShortCut(key));
  // The key comes twice before the queue runs. Both are recognised, but the variant runs once, and
  // not before the pump.
  EXPECT_TRUE(list->IsExtendedShortCut(key));
  EXPECT_TRUE(ran.empty());
  ZvPump();
  EXPECT_EQ(ran, (std::vector<int>{1}));
}

TEST_F(MultiActionTest, ExecuteWithoutOnExecuteRunsTheFirstVariant) {
  auto* a = Multi({u"a", u"b"});
  EXPECT_TRUE(a->Enabled());
  // An update must not disable the action for having no OnExecute, as its variants can still run.
  a->Update();
  EXPECT_TRUE(a->Enabled());
  EXPECT_TRUE(a->Execute());
  EXPECT_EQ(ran, (std::vector<int>{0}));
}

TEST_F(MultiActionTest, TheBaseControlOffersNoChoice) {
  auto* a = Multi({u"a", u"b"}, u"Ctrl+S");
  std::unique_ptr<TMenuItem> item(a->CreateMenuItem());
  try {
    // The choice stands after two variants and a separator, at index 3. Its exception comes
    // straight from the click, with no pump needed.
    item->Items(3)->Click();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Choice is not a supported method in class TZCLMultiMenuControl.");
  }
}

TEST_F(MultiActionTest, TheFrameworksChoiceRunsTheChosenVariant) {
  auto* a = Multi<TZvMultiAction>({u"a", u"b", u"c"}, u"Ctrl+S");
  a->SetHint(u"Tisk");
  std::unique_ptr<TMenuItem> item(a->CreateMenuItem());
  UnicodeString asked;
  ZvSetModalHook([&](TCustomForm* f) {
    auto* choice = dynamic_cast<TChoiceDialogForm*>(f);
    ASSERT_NE(choice, nullptr);
    asked = choice->Caption();
    choice->rgChoices->SetItemIndex(2);
    choice->btnOK->Click();
  });
  // Three variants and a separator come first, so the choice is at index 4. The dialog's title is
  // the action's caption, not its hint.
  item->Items(4)->Click();
  ZvPump();
  EXPECT_EQ(asked, u"Cap");
  EXPECT_EQ(ran, (std::vector<int>{2}));
}

TEST_F(MultiActionTest, TheControlHintNamesTheFirstVariant) {
  auto* a = Multi({u"&Sestava", u"Seznam"});
  a->SetHint(u"Tisk\r\nDlouhý text");
  // Only the hint's first line is used, and the variant's text loses its ampersand. A forced menu
  // drops the variant, since a click then opens the menu instead of running it.
  EXPECT_EQ(a->GetControlHint(), u"Tisk - Sestava");
  a->SetForcedMenu(true);
  EXPECT_EQ(a->GetControlHint(), u"Tisk");
  a->SetDefault(true);
  EXPECT_EQ(a->GetControlHint(), u"Tisk (Enter)");
}

TEST_F(MultiActionTest, APopupMenuBecomesAMultiAction) {
  auto* menu = new TZCLPopupMenu(form);
  std::string clicked;
  auto add = [&](TMenuItem* AParent, const char16_t* ACaption) {
    auto* i = new TMenuItem(form);
    i->SetCaption(ACaption);
    i->OnClick = [&clicked, i](TObject*) { clicked += U8(i->Caption()) + " "; };
    AParent->Add(i);
    return i;
  };
  add(menu->Items(), u"A")->SetHint(u"První");
  TMenuItem* b = add(menu->Items(), u"B");
  add(b, u"B1");
  add(b, u"B2")->SetEnabled(false);
  TZCLCustMultiAction* a = TZCLCustMultiAction::CreatePopupMenuAction(form, u"Menu", menu);
  EXPECT_EQ(a->Caption(), u"Menu");
  EXPECT_EQ(a->Hint(), u"První");
  bool active = true;
  // Called by hand here. The handler reads the menu anew and fills the action's items from it,
  // each leaf written as its path; "B" has children and so gets no row of its own.
  a->OnPrepare(a, a, active);
  EXPECT_TRUE(active);
  EXPECT_EQ(a->Items()->Text(), u"A\r\nB\\B1\r\nB\\B2\r\n");
  EXPECT_EQ(a->SubItemsDelimiter(), u"\\");
  a->ExecuteItem(1, true);
  // Index 2 is "B2", whose menu item is disabled, so nothing is added to clicked.
  a->ExecuteItem(2, true);
  EXPECT_EQ(clicked, "B1 ");
  delete menu;
  // Set to true again, so that the false below can only come from the handler noticing that its
  // menu is gone.
  active = true;
  a->OnPrepare(a, a, active);
  EXPECT_FALSE(active);
}

}  // namespace

// The two menus on the panel's icon, their states by variants and rights,
// the context popup, edit mode with its refusals, placement items, cancel
// and the hidden items' dialog.
#include "DefPanelFixture.h"
#include "fInput.h"
#include "iRtti.h"
#include "uZvImage.h"
#include "uZvPopupMenu.h"

namespace {

// Opens the panel's two menus through a fake host, clicks their items and checks what the panel,
// the host's store and the message boxes show afterwards. GiveData and Init come first, since the
// menus are built from the variants and rights the host holds by then. Later changes to the host
// reach the menus only after a reload or rebuild. Answers to boxes and dialogs are prepared before
// the click that opens them, as the click returns only when they are closed.
class Menus : public DefPanelTest {
 protected:
  // A menu left open is found through a global function and would still be there for the next
  // test, so it is closed while its panel exists.
  void TearDown() override {
    if (TPopupMenu* m = ZvActivePopupMenu()) m->CloseMenu();
    DefPanelTest::TearDown();
  }
  // Reads one level of a menu, separators as "-". Hidden items are listed as well, because Visible
  // isn't looked at.
  std::vector<std::string> Captions(TMenuItem* AItem) {
    std::vector<std::string> r;
    for (int i = 0; i < AItem->Count(); ++i) r.push_back(DefPanelText(AItem->Items(i)->Caption()));
    return r;
  }
};

TEST_F(Menus, BothMenusInOrder) {
  GiveData();
  Init();
  EXPECT_EQ(Captions(Panel->PopupNonEdit()->Items()),
            (std::vector<std::string>{"Výchozí tovární nastavení",
                                      "Globální definice - společná všem uživat. (pro akt.variantu)",
                                      "Vlastní definice - jen pro vás (pro akt.variantu)", "-",
                                      "Upravit variantní vstupní formulář", "Aktuální varianta: ",
                                      "Editor variant a definic..."}));
  EXPECT_EQ(Captions(Panel->PopupEdit()->Items()),
            (std::vector<std::string>{"Uložit jako vlastní - jen pro vás (pro aktuální variantu)",
                                      "Uložit jako globální - pro všechny uživat. (pro akt.variantu)", "Zrušit změny",
                                      "-", "Pevné pozice položek", "Dynamicky umísťovat položky - jen v editaci",
                                      "Dynamicky umísťovat položky - vždy", "-", "Skryté položky...",
                                      "Uživatelské položky (přidat/odebrat)...", "-", "Aktuální varianta: ",
                                      "Editor variant a definic..."}));
  EXPECT_EQ(Panel->DefPanelImage()->PopupMenu(), Panel->PopupNonEdit());
  // The user fields' dialog serves a panel with a main data source.
  EXPECT_TRUE(Edit(SZvDefPanelMenuUserFields)->Visible());
}

TEST_F(Menus, TheVariantSubmenusByTheNumberOfVariants) {
  GiveData();
  Init();
  // None: both hidden, the add item unreachable.
  EXPECT_FALSE(NonEdit(SZvDefPanelMenuLayouts)->Visible());
  EXPECT_FALSE(Edit(SZvDefPanelMenuLayouts)->Visible());
  EXPECT_FALSE(NonEdit(SZvDefPanelMenuLayoutEditor)->Visible());

  Host->Host.AddLayout(u"Hlavní");
  // Adding to the store changes nothing on the panel by itself: the variants are reloaded first,
  // and then the menus are refreshed from them.
  Panel->ReloadLayoutsAndDefinition();
  Panel->RefreshLayoutMenus();
  EXPECT_FALSE(NonEdit(SZvDefPanelMenuLayouts)->Visible());
  // With one variant there is nothing to choose between, so the plain menu still hides its
  // submenu. The edit menu shows it for the sake of the add item.
  TMenuItem* edit = Edit(SZvDefPanelMenuLayouts);
  EXPECT_TRUE(edit->Visible());
  EXPECT_EQ(Captions(edit), (std::vector<std::string>{"0 - Hlavní", "Přidat další..."}));
  auto* variant = dynamic_cast<TLayoutMenuItem*>(edit->Items(0));
  ASSERT_TRUE(variant);
  EXPECT_EQ(variant->OID(), Host->Host.Store.Layouts[0].OID);
  EXPECT_TRUE(variant->Checked());
  // Published, as scripts read it.
  EXPECT_EQ(CFxRTTI::GetPropValue(variant, u"OID").AsString(), Host->Host.Store.Layouts[0].OID);
  // The add item is of the same class as the variants but stands for no stored one, so it has a
  // fixed identifier of zeros.
  EXPECT_EQ(DefPanelText(dynamic_cast<TLayoutMenuItem*>(edit->Items(1))->OID()), "0000000000");

  Host->Host.AddLayout(u"Druhá");
  Panel->ReloadLayoutsAndDefinition();
  Panel->RefreshLayoutMenus();
  EXPECT_TRUE(NonEdit(SZvDefPanelMenuLayouts)->Visible());
  EXPECT_EQ(Captions(NonEdit(SZvDefPanelMenuLayouts)), (std::vector<std::string>{"0 - Hlavní", "1 - Druhá"}));
}

TEST_F(Menus, WithoutTheRightsToChooseOrManageTheItemsAreDisabled) {
  Host->Host.AddLayout(u"Hlavní");
  Host->Host.AddLayout(u"Druhá");
  // Set before Init, so the menus are built without these rights from the start.
  Host->Rights().Choose = false;
  Host->Rights().Manage = false;
  GiveData();
  Init();
  EXPECT_FALSE(NonEdit(SZvDefPanelMenuFactory)->Enabled());
  TMenuItem* layouts = NonEdit(SZvDefPanelMenuLayouts);
  ASSERT_EQ(layouts->Count(), 2);
  EXPECT_FALSE(layouts->Items(0)->Enabled());
  EXPECT_FALSE(layouts->Items(1)->Enabled());
  // The edit menu offers no add item then.
  EXPECT_EQ(Edit(SZvDefPanelMenuLayouts)->Count(), 2);
  Host->Rights().Choose = true;
  // A right given later shows up once the menus are built again. The submenu is then looked up
  // anew instead of using the pointer from before.
  Panel->BuildPopupMenus();
  EXPECT_TRUE(NonEdit(SZvDefPanelMenuFactory)->Enabled());
  EXPECT_TRUE(NonEdit(SZvDefPanelMenuLayouts)->Items(0)->Enabled());
}

TEST_F(Menus, TheContextPopupOnlyOverEmptySpace) {
  AddItem(u"pnA", 5, 10);
  GiveData();
  Init();
  bool handled = false;
  // The item covers 5 to 245 across and 10 to 33 down, so this point lies on it: the panel leaves
  // the event unhandled and opens nothing.
  Panel->DoContextPopup(Panel, TPoint{20, 15}, handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(ZvActivePopupMenu(), nullptr);
  Panel->DoContextPopup(Panel, TPoint{400, 300}, handled);
  EXPECT_TRUE(handled);
  ASSERT_EQ(ZvActivePopupMenu(), Panel->PopupNonEdit());
  const TPoint screen = Panel->ClientToScreen(TPoint{400, 300});
  // The menu opens 20 pixels to the left of the click, at the same height, in screen coordinates.
  EXPECT_EQ(Panel->PopupNonEdit()->PopupPoint(), (TPoint{screen.X - 20, screen.Y}));
}

TEST_F(Menus, EditModeShowsTheStripsAndShiftsOnlyWhenFixed) {
  auto* a = AddItem(u"pnA", 5, 10);
  auto* b = AddItem(u"pnB", 5, 40);
  const UnicodeString v = Host->Host.AddLayout(u"Hlavní");
  // The placement mode is stored in the row beside the text. A row under SZvNullUserID is the
  // definition shared by all users.
  Host->Host.AddRow(v, SZvNullUserID, u"Name=__DEFPANEL;\r\n", ddDynamicOnEdit);
  GiveData();
  Init();
  ASSERT_EQ(Panel->GetDynamicDisplay(), ddDynamicOnEdit);
  NonEdit(SZvDefPanelMenuEdit)->Click();
  ASSERT_TRUE(Panel->GetEditMode());
  EXPECT_EQ(Panel->DefPanelImage()->PopupMenu(), Panel->PopupEdit());
  EXPECT_TRUE(a->ButtonsPanel() && b->ButtonsPanel());
  // While items are placed dynamically they get their button strips but can't be shifted. Shifting
  // begins when the placement is switched to fixed.
  EXPECT_FALSE(a->GetInShiftMode());
  EXPECT_TRUE(Edit(SZvDefPanelMenuDynamicOnEdit)->Checked());
  Edit(SZvDefPanelMenuFixed)->Click();
  EXPECT_EQ(Panel->GetDynamicDisplay(), ddFixed);
  EXPECT_TRUE(a->GetInShiftMode() && b->GetInShiftMode());
  EXPECT_TRUE(Edit(SZvDefPanelMenuFixed)->Checked());
  EXPECT_FALSE(Edit(SZvDefPanelMenuDynamicOnEdit)->Checked());
  // Cancel: edit mode off, the mode from before.
  Edit(SZvDefPanelMenuCancel)->Click();
  EXPECT_FALSE(Panel->GetEditMode());
  EXPECT_EQ(Panel->GetDynamicDisplay(), ddDynamicOnEdit);
  EXPECT_FALSE(a->ButtonsPanel());
  EXPECT_FALSE(a->GetInShiftMode());
  EXPECT_EQ(Panel->DefPanelImage()->PopupMenu(), Panel->PopupNonEdit());
}

TEST_F(Menus, EditModeIsRefusedWithoutTheRightAndOnAScaledScreen) {
  GiveData();
  Init();
  // Taken away after Init and still effective, so the right is checked when edit mode is requested
  // and not remembered from the start.
  Host->Rights().Edit = false;
  Panel->SetEditMode(true);
  EXPECT_FALSE(Panel->GetEditMode());
  ASSERT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
  EXPECT_EQ(DefPanelText(ZvHeadlessDialogs().Boxes()[0].Info.Caption), "Neoprávněný přístup");
  EXPECT_EQ(BoxTexts()[0].rfind("Nemáte oprávnění Obecné->Variantní panely->", 0), 0u) << BoxTexts()[0];
  Host->Rights().Edit = true;
  // The right is given back first, so the refusal below can come only from the scale.
  Screen()->SetPixelsPerInch(120);
  Panel->SetEditMode(true);
  EXPECT_FALSE(Panel->GetEditMode());
  // The boxes add up over the test, so the second refusal is the box with index 1.
  ASSERT_EQ(ZvHeadlessDialogs().Boxes().size(), 2u);
  EXPECT_EQ(DefPanelText(ZvHeadlessDialogs().Boxes()[1].Info.Caption), "Chyba");
  EXPECT_EQ(ZvHeadlessDialogs().Boxes()[1].Info.Type, mdExclamation);
  EXPECT_EQ(BoxTexts()[1],
            "Editace variantních formulářů je možná, pouze pokud je ve Windows nastaveno měřítko (velikost textu, "
            "aplikací a dalších položek) na 100 %.");
}

TEST_F(Menus, ASwitchInEditModeAnsweredNoKeepsEverything) {
  auto* a = AddItem(u"pnA", 5, 10);
  Host->Host.AddLayout(u"První");
  Host->Host.AddLayout(u"Druhá");
  GiveData();
  Init();
  Panel->SetEditMode(true);
  // An unsaved move that tells the two answers apart: after No it must still be there.
  a->SetLeft(123);
  // Queued ahead of the click, because the question is asked and answered inside it.
  ZvHeadlessDialogs().PushAnswer(mrNo);
  Edit(SZvDefPanelMenuLayouts)->Items(1)->Click();
  EXPECT_EQ(Panel->GetActualLayoutIndex(), 0);
  EXPECT_EQ(a->Left(), 123);
  EXPECT_TRUE(Panel->GetEditMode());
  EXPECT_EQ(BoxTexts().back(),
            "Opravdu chcete přepnout na jinou variantu? Pokud jste případné změny neuložili, budou ztraceny.");
  ZvHeadlessDialogs().PushAnswer(mrYes);
  Edit(SZvDefPanelMenuLayouts)->Items(1)->Click();
  EXPECT_EQ(Panel->GetActualLayoutIndex(), 1);
  // The mark of a switch in progress must be cleared again once the switch is done.
  EXPECT_FALSE(Panel->LayoutChanging());
}

TEST_F(Menus, AddingAVariantAsksForItsName) {
  Host->Host.AddLayout(u"První");
  GiveData();
  Init();
  // The hook runs in place of the modal dialog, types the name and closes it with OK. Any other
  // form is passed on to the fixture's usual hook.
  ZvSetModalHook([](TCustomForm* f) {
    auto* d = dynamic_cast<TZvInputDialog*>(f);
    if (!d) return ZvScriptedModalHook(f);
    EXPECT_EQ(DefPanelText(d->Caption()), "Zadejte název nové varianty");
    EXPECT_EQ(DefPanelText(d->lblDescription->Caption()), "Název varianty:");
    d->edInput->SetText(u"Nová");
    d->SetModalResult(mrOk);
  });
  TMenuItem* layouts = Edit(SZvDefPanelMenuLayouts);
  // The add item comes after all variants, so it is found by the count rather than by a fixed
  // index.
  layouts->Items(layouts->Count() - 1)->Click();
  ASSERT_EQ(Host->Host.Store.Layouts.size(), 2u);
  EXPECT_EQ(DefPanelText(Host->Host.Store.Layouts[1].Name), "Nová");
  // The order counts from zero, so the second variant gets 1.
  EXPECT_EQ(Host->Host.Store.Layouts[1].Order, 1);
}

TEST_F(Menus, TheHiddenItemsDialogsAnswersBecomeHiddenByUser) {
  auto* a = AddItem(u"pnA", 5, 10);
  auto* b = AddItem(u"pnB", 5, 40);
  auto* c = AddItem(u"pnC", 5, 70);
  c->SetHiddenByUser(true);
  GiveData();
  Init();
  // The dialog refers to items by their position among the panel's controls, so the positions are
  // looked up instead of assumed.
  auto indexOf = [this](TControl* AControl) {
    for (int i = 0; i < Panel->ControlCount(); ++i)
      if (Panel->Controls(i) == AControl) return i;
    return -1;
  };
  const int ia = indexOf(a), ib = indexOf(b), ic = indexOf(c);
  // The answer is the complete new list of hidden items, not a list of changes. With only pnB in
  // it, pnC, hidden until now, becomes visible again.
  Host->Hidden->AnswerHidden = {ib};
  // In edit mode: outside it the factory arrangement shows every item.
  Panel->SetEditMode(true);
  Edit(SZvDefPanelMenuHidden)->Click();
  ASSERT_EQ(Host->Hidden->Rows.size(), 3u);
  EXPECT_TRUE(Host->Hidden->HasContext);
  EXPECT_EQ(Host->Hidden->Rows[2].Index, ic);
  EXPECT_TRUE(Host->Hidden->Rows[2].ByUser);
  EXPECT_EQ(Host->Hidden->Rows[0].Index, ia);
  EXPECT_FALSE(a->GetHiddenByUser());
  EXPECT_TRUE(b->GetHiddenByUser());
  EXPECT_FALSE(c->GetHiddenByUser());
  EXPECT_TRUE(c->Visible());
  // Cancelled: nothing changes.
  Host->Hidden->Rows.clear();
  Host->Hidden->Result = 2;
  // Were this empty answer taken despite the cancel, pnB would be shown again, so its staying
  // hidden proves that the answer is ignored.
  Host->Hidden->AnswerHidden = {};
  Edit(SZvDefPanelMenuHidden)->Click();
  EXPECT_TRUE(b->GetHiddenByUser());
}

}  // namespace

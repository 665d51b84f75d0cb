// Variants and stored definitions: the factory-default variant, what is
// shown in which order, switching, adding, storing, and the variant editor
// with its transaction.
#include "DefPanelFixture.h"

namespace {

using defpanelhost::TLayout;

// Fills the host's store with variants and their definition rows, lets the panel load them and
// checks which arrangement it shows and what it writes back. A row belongs to one variant and to
// either the current user or SZvNullUserID, which stands for everyone. Most tests tell the applied
// definition by the left edge of pnA, which is 5 by design. The later tests go the other way,
// through adding, saving and the editor, and read the host's store, log and message boxes.
class Variants : public DefPanelTest {
 protected:
  UnicodeString User() { return Host->Host.CurrentUser; }
  // A definition that moves one item: Text(200) gives "Name=pnA;Left=200;UserLeft=200;" with a
  // line end. A different number in each row shows which row was applied.
  UnicodeString Text(int ALeft) { return u"Name=pnA;Left=" + IntToStr(ALeft) + u";UserLeft=" + IntToStr(ALeft) + u";\r\n"; }
};

TEST_F(Variants, WithoutStoredVariantsThePanelRunsOnTheFactoryDefault) {
  AddItem(u"pnA", 5, 10);
  GiveData();
  Init();
  ASSERT_TRUE(Panel->ActualLayout());
  EXPECT_EQ(DefPanelText(Panel->ActualLayout()->GetLayoutName()), "Varianta 1");
  EXPECT_EQ(DefPanelText(Panel->ActualLayout()->GetOID()), "__________");
  EXPECT_TRUE(TZvDefinablePanel::IsDefaultLayout(Panel->ActualLayout()));
  EXPECT_FALSE(TZvDefinablePanel::IsDefaultLayout(nullptr));
  EXPECT_EQ(DefPanelText(Panel->ActualLayout()->GetPanelName()), "pnDef");
  EXPECT_EQ(DefPanelText(Panel->ActualLayout()->GetSiteClassID()), "SITE");
  // The factory default is the actual variant but isn't in the list, hence index -1 and a count of
  // 0. It isn't stored either, as the number of saves shows.
  EXPECT_EQ(Panel->GetActualLayoutIndex(), -1);
  EXPECT_EQ(Panel->GetLayoutsCount(), 0);
  EXPECT_EQ(Panel->GetPanelDefinitionKind(), dkDefaultFromDfm);
  EXPECT_EQ(Host->Host.Saves, 0);
  // Init runs once.
  const int listings = Host->Host.Listings;
  Init();
  // A second Init must not ask the host for the variants again.
  EXPECT_EQ(Host->Host.Listings, listings);
}

TEST_F(Variants, OwnThenGlobalThenFactory) {
  auto* a = AddItem(u"pnA", 5, 10);
  const UnicodeString v = Host->Host.AddLayout(u"Hlavní");
  Host->Host.AddRow(v, SZvNullUserID, Text(200));
  Host->Host.AddRow(v, User(), Text(300));
  GiveData();
  Init();
  EXPECT_EQ(Panel->GetPanelDefinitionKind(), dkOnUser);
  // Both rows exist, and the user's own one wins on loading. The menu then leads to the global one
  // at 200 and to the design at 5.
  EXPECT_EQ(a->Left(), 300);
  EXPECT_TRUE(NonEdit(SZvDefPanelMenuOwn)->Visible());
  EXPECT_TRUE(NonEdit(SZvDefPanelMenuOwn)->Checked());
  EXPECT_TRUE(NonEdit(SZvDefPanelMenuFactory)->Visible());
  NonEdit(SZvDefPanelMenuGlobal)->Click();
  EXPECT_EQ(Panel->GetPanelDefinitionKind(), dkGlobal);
  EXPECT_EQ(a->Left(), 200);
  NonEdit(SZvDefPanelMenuFactory)->Click();
  EXPECT_EQ(Panel->GetPanelDefinitionKind(), dkDefaultFromDfm);
  EXPECT_EQ(a->Left(), 5);
}

TEST_F(Variants, ABlankOwnDefinitionIsHiddenAndFallsBack) {
  auto* a = AddItem(u"pnA", 5, 10);
  const UnicodeString v = Host->Host.AddLayout(u"Hlavní");
  Host->Host.AddRow(v, SZvNullUserID, Text(200));
  // A definition made of spaces counts as none: its menu item is hidden and the global row is
  // used.
  Host->Host.AddRow(v, User(), u"  ");
  GiveData();
  Init();
  EXPECT_FALSE(NonEdit(SZvDefPanelMenuOwn)->Visible());
  EXPECT_EQ(Panel->GetPanelDefinitionKind(), dkGlobal);
  EXPECT_EQ(a->Left(), 200);
  // Without a global one as well: the factory arrangement.
  Host->Host.Store.Layouts[0].Rows.erase(Host->Host.Store.Layouts[0].Rows.begin());
  Host->Host.Live.clear();
  // Choosing the variant that is already set would reload nothing, so it is cleared before it is
  // chosen again by index.
  Panel->SetActualLayout(nullptr);
  Panel->SetActualLayoutByIndex(0);
  EXPECT_EQ(Panel->GetPanelDefinitionKind(), dkDefaultFromDfm);
  EXPECT_EQ(a->Left(), 5);
  // With nothing but the factory arrangement left, there is nothing to switch from, and its menu
  // item is hidden.
  EXPECT_FALSE(NonEdit(SZvDefPanelMenuFactory)->Visible());
}

TEST_F(Variants, AnotherObjectOfTheSameVariantReloadsNothing) {
  auto* a = AddItem(u"pnA", 5, 10);
  const UnicodeString v = Host->Host.AddLayout(u"Hlavní");
  Host->Host.AddRow(v, User(), Text(300));
  GiveData();
  Init();
  ASSERT_EQ(a->Left(), 300);
  // Moved by hand as a marker: a reload would put the item back to 300.
  a->SetLeft(44);
  IRef<TLayout> fresh = Host->Host.FreshObject(v);
  Panel->SetActualLayout(IRef<IZvInputPanelLayout>(fresh));
  EXPECT_EQ(a->Left(), 44);
  // Although nothing was reloaded, the panel now holds the new object and not the earlier one.
  EXPECT_EQ(Panel->ActualLayout().get(), static_cast<IZvInputPanelLayout*>(fresh.get()));
}

TEST_F(Variants, IndexesOutsideTheListAreIgnored) {
  AddItem(u"pnA", 5, 10);
  Host->Host.AddLayout(u"První");
  Host->Host.AddLayout(u"Druhá");
  GiveData();
  Init();
  ASSERT_EQ(Panel->GetActualLayoutIndex(), 0);
  // With two variants the valid indexes are 0 and 1, so this and the next call miss the list by
  // one on either side.
  Panel->SetActualLayoutByIndex(-1);
  Panel->SetActualLayoutByIndex(2);
  EXPECT_EQ(Panel->GetActualLayoutIndex(), 0);
  Panel->SetActualLayoutByIndex(1);
  EXPECT_EQ(Panel->GetActualLayoutIndex(), 1);
  EXPECT_EQ(DefPanelText(Panel->GetLayoutName(1)), "Druhá");
  EXPECT_EQ(DefPanelText(Panel->GetLayoutName(2)), "");
  EXPECT_EQ(DefPanelText(Panel->GetLayoutName(-1)), "");
}

TEST_F(Variants, AddingAVariant) {
  AddItem(u"pnA", 5, 10);
  Host->Host.AddLayout(u"První");
  Host->Host.AddLayout(u"Druhá");
  GiveData();
  Init();
  // The result is the number of variants and not the index of the new one, which is 2. A refused
  // call further down therefore returns 3 as well.
  EXPECT_EQ(Panel->AddNewLayout(u"Třetí", u"1=1"), 3);
  ASSERT_EQ(Host->Host.Store.Layouts.size(), 3u);
  // A reference into the store's vector, to be used before another variant is added, since growth
  // may move the elements.
  const auto& added = Host->Host.Store.Layouts[2];
  EXPECT_EQ(added.Order, 2);
  EXPECT_EQ(DefPanelText(added.Name), "Třetí");
  EXPECT_EQ(DefPanelText(added.Expression), "1=1");
  EXPECT_EQ(DefPanelText(added.Site), "SITE");
  EXPECT_EQ(DefPanelText(added.Panel), "pnDef");
  EXPECT_EQ(Panel->GetLayoutsCount(), 3);
  // The new variant becomes the actual one at once.
  EXPECT_EQ(Panel->ActualLayout()->GetOID(), added.OID);
  // Without the right to manage: nothing is stored.
  Host->Rights().Manage = false;
  EXPECT_EQ(Panel->AddNewLayout(u"Čtvrtá", u""), 3);
  EXPECT_EQ(Host->Host.Store.Layouts.size(), 3u);
  EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(Variants, SavingDefinitions) {
  auto* a = AddItem(u"pnA", 5, 10);
  const UnicodeString v = Host->Host.AddLayout(u"Hlavní");
  GiveData();
  Init();
  Panel->SetEditMode(true);
  ASSERT_TRUE(Panel->GetEditMode());
  a->SetLeft(70);
  a->SetUserLeft(70);
  // Saving does more than store the text: it ends edit mode, makes the saved definition the one
  // shown and brings up its menu item.
  Panel->SaveDefinition(dkOnUser);
  const auto* own = Host->Host.Row(v, User());
  ASSERT_TRUE(own);
  EXPECT_NE(DefPanelText(own->Text).find("Name=pnA;"), std::string::npos);
  EXPECT_NE(DefPanelText(own->Text).find("Left=70;"), std::string::npos);
  EXPECT_FALSE(Panel->GetEditMode());
  EXPECT_EQ(Panel->GetPanelDefinitionKind(), dkOnUser);
  EXPECT_TRUE(NonEdit(SZvDefPanelMenuOwn)->Visible());
  EXPECT_TRUE(NonEdit(SZvDefPanelMenuLayoutEditor)->Visible());
  // Saved again: the same row.
  Panel->SaveDefinition(dkOnUser);
  // Saving again replaces the user's row; a second row would leave two definitions for one user.
  EXPECT_EQ(Host->Host.Store.Find(v)->Rows.size(), 1u);
  // The global one without the right: nothing saved.
  Host->Rights().Manage = false;
  // Counted before the refused save, so the comparison shows that the host wasn't even asked to
  // save.
  const int saves = Host->Host.Saves;
  Panel->SaveDefinition(dkGlobal);
  EXPECT_EQ(Host->Host.Saves, saves);
  EXPECT_FALSE(Host->Host.Row(v, SZvNullUserID));
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(DefPanelText(ZvHeadlessDialogs().Boxes().back().Info.Caption), "Neoprávněný přístup");
  Host->Rights().Manage = true;
  Panel->SaveDefinition(dkGlobal);
  EXPECT_TRUE(Host->Host.Row(v, SZvNullUserID));
}

TEST_F(Variants, TheEditorSavesInOneTransactionAndRollsBackOnFailure) {
  AddItem(u"pnA", 5, 10);
  Host->Host.AddLayout(u"První");
  Host->Host.AddLayout(u"Druhá");
  GiveData();
  Init();
  auto& editor = *Host->Editor;
  editor.Results = {1};
  // Runs when the editor is closed with OK and plays the user's part, renaming a variant before
  // the panel saves.
  editor.OnOk = [](std::vector<IRef<IZvBusinessMoniker>>& ALayouts) {
    Supports<IZvInputPanelLayout>(ALayouts[1]->GetBusinessObject())->SetLayoutName(u"Změněná");
  };
  Panel->EditLayouts();
  EXPECT_EQ(DefPanelText(Host->Host.Store.Layouts[1].Name), "Změněná");
  EXPECT_EQ(Host->Host.Log.back(), "commit");

  // Emptied so that the log can be compared as a whole: start, the failed save, rollback and no
  // commit.
  Host->Host.Log.clear();
  Host->Host.FailSave = true;
  editor.Shown = 0;
  editor.OnOk = [](std::vector<IRef<IZvBusinessMoniker>>& ALayouts) {
    Supports<IZvInputPanelLayout>(ALayouts[0]->GetBusinessObject())->SetLayoutName(u"Ztracená");
  };
  Panel->EditLayouts();
  EXPECT_EQ(Host->Host.Log, (std::vector<std::string>{"start", "save " + DefPanelText(Host->Host.Store.Layouts[0].OID), "rollback"}));
  // The new name was set on the object, but the store still has the old one.
  EXPECT_EQ(DefPanelText(Host->Host.Store.Layouts[0].Name), "První");
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), "Při ukládání variant variantního panelu došlo k chybě:\r\nUložení selhalo");
  EXPECT_EQ(editor.Shown, 1);

  // A rollback refused after the failed save (a trigger of the database
  // ended the transaction itself): the user still reads why the save failed.
  Host->Host.FailRollBack = true;
  Host->Host.Log.clear();
  // The boxes of the run before are dropped, because the last check compares the complete list.
  ZvHeadlessDialogs().Reset();
  editor.Shown = 0;
  editor.Results = {1};
  editor.OnOk = [](std::vector<IRef<IZvBusinessMoniker>>& ALayouts) {
    Supports<IZvInputPanelLayout>(ALayouts[0]->GetBusinessObject())->SetLayoutName(u"Ztracená");
  };
  Panel->EditLayouts();
  EXPECT_EQ(Host->Host.Log, (std::vector<std::string>{"start", "save " + DefPanelText(Host->Host.Store.Layouts[0].OID), "rollback"}));
  // Exactly one box, with the reason for the failed save. The refused rollback must neither
  // replace that message nor add its own.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Při ukládání variant variantního panelu došlo k chybě:\r\nUložení selhalo"});
}

TEST_F(Variants, TheEditorNeedsTheRightToManage) {
  AddItem(u"pnA", 5, 10);
  GiveData();
  Init();
  Host->Rights().Manage = false;
  Panel->EditLayouts();
  // The right is checked before the editor opens, so the user isn't let into changes that couldn't
  // be saved.
  EXPECT_EQ(Host->Editor->Shown, 0);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(ZvHeadlessDialogs().Boxes()[0].Info.Type, mdExclamation);
}

}  // namespace

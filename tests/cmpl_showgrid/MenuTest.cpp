// The panel's menu as the user meets it: the items built into its own
// popup, which one is checked, what choosing them does, the editor's
// refusals and the copy of the current cell.
#include "Clipbrd.h"
#include "Menus.h"
#include "ZRLMessageBox.h"
#include "uZvPopupMenu.h"
#include "ShowGridFixture.h"

namespace {

struct TItem {
  UnicodeString Caption;
  bool Checked;
};

std::vector<TItem> ItemsOf(TMenuItem* AItem) {
  std::vector<TItem> r;
  for (int i = 0; i < AItem->Count(); ++i) r.push_back({AItem->Items(i)->Caption(), AItem->Items(i)->Checked()});
  return r;
}

UnicodeString Captions(TMenuItem* AItem) {
  UnicodeString r;
  for (const TItem& i : ItemsOf(AItem)) r += i.Caption + (i.Checked ? u"*" : u"") + u"|";
  return r;
}

}  // namespace

class ShowGridMenu : public ShowGridTest {
 protected:
  void SetUp() override {
    ShowGridTest::SetUp();
    // Boxes go to the headless service, whatever an earlier test set.
    ZvSetDialogService(nullptr);
    ZvHeadlessDialogs().Reset();
    ZvResetClipboard();
  }
  void TearDown() override {
    ZvHeadlessDialogs().Reset();
    ShowGridTest::TearDown();
  }
  TSGGrid* MenuGrid() {
    TSGGrid* g = NewGrid(true, true);
    g->SetAutoRecalculate(false);
    TZvShowGridDefinition souhrn, detail;
    souhrn.SetDefaultDefinitionCaption(u"Souhrn");
    detail.SetDefaultDefinitionCaption(u"Detail");
    detail.SetColCount(2);
    std::vector<TZvShowGridDefinition*> list{&souhrn, &detail};
    g->SetDefaultDefinitionsList(&list);
    TZvShowGridDefinition stored;
    Shared->Company[u"SiteDetailDefinitions\\Orders\\Společná"].reset(static_cast<TZvParameters*>(stored.Clone()));
    Shared->User[u"SiteDetailDefinitions\\Orders\\Společná"].reset(static_cast<TZvParameters*>(stored.Clone()));
    Shared->User[u"SiteDetailDefinitions\\Orders\\Moje"].reset(static_cast<TZvParameters*>(stored.Clone()));
    return g;
  }
  std::vector<UnicodeString> fEvents;
};

TEST_F(ShowGridMenu, ItemsFollowTheDefinitionsAndTheOneLastChosen) {
  TSGGrid* g = MenuGrid();
  TMenuItem* items = g->OwnPopupMenu()->Items();
  // Right after creation: only the editor and the copy.
  EXPECT_EQ(Captions(items), u"-|Editor definic|Kopírovat do schránky|");
  EXPECT_EQ(items->Items(2)->ShortCut(), TextToShortCut(u"Ctrl+C"));

  g->LoadDefinition(u"&Detail", false, true);
  g->OwnPopupMenu()->OnPopup(g->OwnPopupMenu());
  EXPECT_EQ(Captions(items),
            u"Žádná definice|Základní definice*|Společná|Moje|Společná|-|Editor definic|Kopírovat do schránky|");
  EXPECT_EQ(Captions(items->Items(1)), u"Souhrn|Detail*|");

  // A stored name in both scopes: only the scope last loaded is checked.
  g->LoadDefinition(u"Společná", false, false);
  g->FillMenuItem(items, false, true);
  EXPECT_EQ(Captions(items), u"Žádná definice|Základní definice|Společná|Moje|Společná*|-|Editor definic|");

  // A hidden panel checks "Žádná definice" alone.
  g->SetVisible(false);
  g->FillMenuItem(items, true, true);
  for (const TItem& i : ItemsOf(items)) EXPECT_EQ(i.Checked, i.Caption == u"Žádná definice") << S8(i.Caption);
}

TEST_F(ShowGridMenu, ChoosingDefinitionsShowsOrHidesThePanel) {
  TSGGrid* g = MenuGrid();
  g->OnBeforeMenuClick = [this](TObject*, bool AShow) { fEvents.push_back(AShow ? u"before show" : u"before hide"); };
  g->OnAfterMenuClick = [this](TObject*, bool AShow) { fEvents.push_back(AShow ? u"after show" : u"after hide"); };
  TMenuItem* items = g->OwnPopupMenu()->Items();
  g->FillMenuItem(items, true, true);
  items->Items(0)->Click();
  EXPECT_FALSE(g->Visible());
  EXPECT_FALSE(g->DefinitionIsActive());
  EXPECT_EQ(fEvents, (std::vector<UnicodeString>{u"before hide", u"after hide"}));

  // The user's "Moje" (the fourth item) loads from the user's scope.
  g->FillMenuItem(items, true, true);
  ASSERT_EQ(items->Items(3)->Caption(), u"Moje");
  items->Items(3)->Click();
  EXPECT_TRUE(g->Visible());
  EXPECT_EQ(Shared->Log.back(), u"load user SiteDetailDefinitions\\Orders\\Moje");
  EXPECT_EQ(g->LastDefinitionName(), u"Moje");
  EXPECT_TRUE(items->Items(3)->Checked());

  g->FillMenuItem(items, true, true);
  items->Items(1)->Items(1)->Click();
  EXPECT_TRUE(g->LastDefinitionDefault());
  EXPECT_EQ(g->ColCount(), 2);
  EXPECT_EQ(fEvents.back(), u"after show");
}

TEST_F(ShowGridMenu, TheEditorNeedsItsRightAndRecords) {
  TSGGrid* g = MenuGrid();
  TMenuItem* items = g->OwnPopupMenu()->Items();
  g->FillMenuItem(items, true, false);
  Shared->RefusedOperations.insert(ZvShowGridEditorOperation);
  EXPECT_THROW(items->Items(1)->Click(), EAbort);
  Shared->RefusedOperations.clear();
  EXPECT_THROW(items->Items(1)->Click(), EAbort);
  const auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Neoprávněný přístup");
  EXPECT_EQ(boxes[0].Info.Type, mdExclamation);
  EXPECT_EQ(boxes[1].Info.Caption, u"Upozornění");
  EXPECT_EQ(boxes[1].Info.Text, u"Editor definic lze spustit pouze po získání záznamů.");
  EXPECT_EQ(boxes[1].Info.Type, mdWarning);
}

TEST_F(ShowGridMenu, CopyTakesTheFocusedCellAsStored) {
  TSGGrid* g = MenuGrid();
  TZvShowGridDefinition d;
  d.SetRowCount(2);
  d.SetColCount(2);
  g->SetDefinition(&d);
  g->SetCellValue(1, 1, ZvECRTrue, u"1 234,50", true);
  g->SetCellValue(0, 1, ZvECRDataProtection, u"*****", true);
  TMenuItem* items = g->OwnPopupMenu()->Items();
  g->FillMenuItem(items, true, false);
  g->SetCol(1);
  g->SetRow(1);
  Clipboard()->SetAsText(u"dřív");
  items->Items(2)->Click();
  EXPECT_EQ(Clipboard()->AsText(), u"dřív");  // without the focus nothing is copied
  g->SetTabStop(true);
  g->SetFocus();
  ZvPump();
  ASSERT_TRUE(g->Focused());
  items->Items(2)->Click();
  EXPECT_EQ(Clipboard()->AsText(), u"1 234,50");
  g->SetRow(0);
  items->Items(2)->Click();
  EXPECT_EQ(Clipboard()->AsText(), u"*****");
}

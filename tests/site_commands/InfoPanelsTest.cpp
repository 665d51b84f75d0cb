// The view menu's info panels over the multi-line grids under the site's
// panel, and the row-type columns of older stored layouts.
#include "CommandsRig.h"
#include "uZvInfoGridPanel.h"
#include "uZvMultiGrid.h"

using namespace sitecommands;

namespace {

class InfoPanels : public CommandsRig {
 protected:
  TZvMultiGrid* NewGrid(TTestSiteForm* AForm, TWinControl* AParent, const char16_t* AName) {
    auto* grid = new TZvMultiGrid(AForm);
    grid->SetName(AName);
    grid->SetParent(AParent);
    grid->SetBounds(0, 50, 200, 100);
    return grid;
  }
  TZvMultiGridColumn* NewColumn(TTestSiteForm* AForm, TZvMultiGrid* AGrid, const char16_t* AField, int AWidth) {
    auto* c = new TZvMultiGridColumn(AForm);
    c->SetWidth(AWidth);
    c->SetFieldName(AField);
    AGrid->AddColumn(c);
    return c;
  }
  int InfoPanelCount(TTestSiteForm* AForm) {
    int n = 0;
    for (int i = 0; i < AForm->ComponentCount(); ++i)
      if (auto* p = dynamic_cast<TZvPanel*>(AForm->Components(i)); p && S8(p->Name()).rfind("pnInfoPanel_", 0) == 0)
        ++n;
    return n;
  }
};

TEST_F(InfoPanels, SwitchedOnTwiceTheyStandOncePerGridAndSwitchedOffTheyGo) {
  TTestSiteForm* form = Open();
  auto* inner = new TZvPanel(form);
  inner->SetName(u"pnInner");
  inner->SetParent(form->pnSite);
  TZvMultiGrid* a = NewGrid(form, form->pnSite, u"mgA");
  TZvMultiGrid* b = NewGrid(form, inner, u"mgB");
  form->miShowMultiGridInfoPanelsClick(form->miShowMultiGridInfoPanels);
  EXPECT_TRUE(form->miShowMultiGridInfoPanels->Checked());
  form->ApplyMultiGridInfoPanels(true);
  EXPECT_EQ(InfoPanelCount(form), 2);
  auto* panel = dynamic_cast<TZvPanel*>(form->FindComponent(u"pnInfoPanel_mgB"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Parent(), inner);
  EXPECT_EQ(panel->Height(), 35);
  EXPECT_EQ(panel->Align(), alTop);
  ASSERT_NE(b->InfoGridPanel(), nullptr);
  EXPECT_EQ(b->InfoGridPanel()->Parent(), panel);
  EXPECT_EQ(S8(b->InfoGridPanel()->Hint()),
            "Zde je vidět celkový počet vybraných \r\nzáznamů, pořadové číslo aktuálního \r\nzáznamu a počet označených.");
  form->miShowMultiGridInfoPanelsClick(form->miShowMultiGridInfoPanels);
  EXPECT_FALSE(form->miShowMultiGridInfoPanels->Checked());
  EXPECT_EQ(InfoPanelCount(form), 0);
  EXPECT_EQ(a->InfoGridPanel(), nullptr);
  EXPECT_EQ(b->InfoGridPanel(), nullptr);
}

// The stored switch and the defaults bring the panels along with the check.
TEST_F(InfoPanels, StoredOnTheyComeBackAndTheDefaultsTakeThemAway) {
  TTestSiteForm* form = Open();
  TZvMultiGrid* grid = NewGrid(form, form->pnSite, u"mgA");
  TZvParameters stored;
  stored.GetOrCreateParam(dtBoolean, u"miShowMultiGridInfoPanels")->SetAsBoolean(true);
  form->LoadingProperties(&stored);
  EXPECT_TRUE(form->miShowMultiGridInfoPanels->Checked());
  EXPECT_EQ(InfoPanelCount(form), 1);
  EXPECT_NE(grid->InfoGridPanel(), nullptr);
  // Read again: still one panel a grid.
  form->LoadingProperties(&stored);
  EXPECT_EQ(InfoPanelCount(form), 1);
  form->SetDefaultProperties();
  EXPECT_FALSE(form->miShowMultiGridInfoPanels->Checked());
  EXPECT_EQ(InfoPanelCount(form), 0);
  EXPECT_EQ(grid->InfoGridPanel(), nullptr);
  // Stored off: off, with no panel.
  form->miShowMultiGridInfoPanelsClick(form->miShowMultiGridInfoPanels);
  ASSERT_EQ(InfoPanelCount(form), 1);
  stored.GetOrCreateParam(dtBoolean, u"miShowMultiGridInfoPanels")->SetAsBoolean(false);
  form->LoadingProperties(&stored);
  EXPECT_FALSE(form->miShowMultiGridInfoPanels->Checked());
  EXPECT_EQ(InfoPanelCount(form), 0);
}

TEST_F(InfoPanels, RowTypeColumnsOfThirtyPixelsBecomeTwentyNine) {
  TTestSiteForm* form = Open();
  TZvMultiGrid* grid = NewGrid(form, form->pnSite, u"mgRows");
  TZvMultiGridColumn* narrow = NewColumn(form, grid, u"RowType", 30);
  TZvMultiGridColumn* wide = NewColumn(form, grid, u"RowType", 31);
  TZvMultiGridColumn* other = NewColumn(form, grid, u"Name", 30);
  form->AfterLoadingProperties();
  EXPECT_EQ(narrow->Width(), 29);
  EXPECT_EQ(wide->Width(), 31);
  EXPECT_EQ(other->Width(), 30);
}

}  // namespace

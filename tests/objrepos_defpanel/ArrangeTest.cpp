// Placing the items: the numbering of the design, columns from stored
// numbers with the regions behind wide items, flowing columns, the input
// order moves, alignment held off, hidden items and the factory
// arrangement.
#include "DefPanelFixture.h"

namespace {

class Arrange : public DefPanelTest {
 protected:
  // Items named pn0, pn1, ... with the given tops and widths, in tab order.
  std::vector<TTestItem*> Items(std::vector<std::pair<int, int>> ATopsAndWidths) {
    std::vector<TTestItem*> r;
    for (size_t i = 0; i < ATopsAndWidths.size(); ++i) {
      const std::u16string name = u"pn" + std::u16string(1, char16_t(u'0' + i));
      auto* item = AddItem(name.c_str(), 5, ATopsAndWidths[i].first, u"Popis:", ATopsAndWidths[i].second);
      item->SetTabOrder(static_cast<int>(i));
      r.push_back(item);
    }
    return r;
  }
  // A global definition of the mode shown (so not the factory arrangement,
  // which places by the design).
  void InitDynamic(TZvPanelDynamicDisplay AMode) {
    const UnicodeString v = Host->Host.AddLayout(u"Hlavní");
    Host->Host.AddRow(v, SZvNullUserID, u"Name=__DEFPANEL;\r\n", AMode);
    GiveData();
    Init();
    ASSERT_EQ(Panel->GetPanelDefinitionKind(), dkGlobal);
    ASSERT_EQ(Panel->GetDynamicDisplay(), AMode);
  }
};

TEST_F(Arrange, TheDesignIsNumberedByTabOrderAndTops) {
  auto items = Items({{10, 100}, {40, 100}, {10, 100}});
  Panel->AssignColumnsFromDesign();
  std::vector<std::pair<int, int>> got;
  for (auto* i : items) got.push_back({i->ColumnNr, i->PosNr});
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}}));
}

TEST_F(Arrange, AWideItemLeavesARegionTheNextColumnPassesBelow) {
  auto items = Items({{0, 100}, {0, 300}, {0, 120}, {0, 100}, {0, 100}});
  InitDynamic(ddDynamicOnEdit);
  for (int i = 0; i < 3; ++i) items[i]->ColumnNr = 0, items[i]->PosNr = i;
  items[3]->ColumnNr = 1, items[3]->PosNr = 0;
  items[4]->ColumnNr = 1, items[4]->PosNr = 1;
  Panel->RePositionPanels();
  EXPECT_EQ(items[0]->Left(), 5);
  EXPECT_EQ(items[1]->Top(), 3 + 23);
  EXPECT_EQ(items[2]->Top(), 3 + 46);
  // 300 > 1.6 x 100: the next column starts 100 + 15 to the right, and the
  // item that would overlap the 300-wide one goes below it.
  EXPECT_EQ(items[3]->Left(), 5 + 115);
  EXPECT_EQ(items[3]->Top(), 3);
  EXPECT_EQ(items[4]->Left(), 120);
  EXPECT_EQ(items[4]->Top(), 3 + 46);
}

TEST_F(Arrange, AnItemEnclosingARegionPassesBesideIt) {
  auto items = Items({{0, 100}, {0, 300}, {0, 100}});
  InitDynamic(ddDynamicOnEdit);
  items[0]->ColumnNr = 0, items[0]->PosNr = 0;
  items[1]->ColumnNr = 0, items[1]->PosNr = 1;
  // Taller than the region behind the wide item (26 to 49): neither edge
  // lies inside it.
  items[2]->SetHeight(80);
  items[2]->ColumnNr = 1, items[2]->PosNr = 0;
  Panel->RePositionPanels();
  EXPECT_EQ(items[2]->Left(), 5 + 115);
  EXPECT_EQ(items[2]->Top(), 3);
}

TEST_F(Arrange, ANotMuchWiderItemMovesTheNextColumnByItsWidth) {
  auto items = Items({{0, 100}, {0, 150}, {0, 100}});
  InitDynamic(ddDynamicOnEdit);
  items[0]->ColumnNr = 0, items[0]->PosNr = 0;
  items[1]->ColumnNr = 0, items[1]->PosNr = 1;
  items[2]->ColumnNr = 1, items[2]->PosNr = 0;
  Panel->RePositionPanels();
  EXPECT_EQ(items[2]->Left(), 5 + 165);
  EXPECT_EQ(items[2]->Top(), 3);
}

TEST_F(Arrange, HiddenItemsTakeNoPlace) {
  auto items = Items({{0, 100}, {0, 100}, {0, 100}});
  InitDynamic(ddDynamicOnEdit);
  for (int i = 0; i < 3; ++i) items[i]->ColumnNr = 0, items[i]->PosNr = i;
  items[1]->SetHiddenByUser(true);
  Panel->RePositionPanels();
  EXPECT_EQ(items[2]->Top(), 3 + 23);
  Panel->SetDynamicDisplay(ddDynamicAlways);
  Panel->ReArrangePanels();
  EXPECT_EQ(items[2]->Top(), 3 + 23);
  EXPECT_EQ(items[2]->PosNr, 1);
}

TEST_F(Arrange, FlowingColumnsBreakAtThePanelsBottom) {
  Panel->SetHeight(80);
  auto items = Items({{0, 100}, {0, 100}, {0, 100}, {0, 100}});
  InitDynamic(ddDynamicAlways);
  Panel->ReArrangePanels();
  // Three items fit above 80 (3 + 3 x 23 = 72); the fourth opens a column.
  std::vector<std::pair<int, int>> got;
  for (auto* i : items) got.push_back({i->ColumnNr, i->PosNr});
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}}));
  EXPECT_EQ(items[3]->Left(), 5 + 100 + 15);
  EXPECT_EQ(items[3]->Top(), 3);
}

TEST_F(Arrange, AnItemTallerThanThePanelOpeningAColumnEndsTheRun) {
  Panel->SetHeight(80);
  auto items = Items({{0, 100}, {300, 100}, {330, 100}});
  items[0]->SetHeight(200);
  InitDynamic(ddDynamicAlways);
  Panel->MovablePanels()->Clear();
  Panel->ReArrangePanels();
  // The tall item opens the first column and does not fit: it and the
  // items after it stay in the work list for the next run.
  EXPECT_EQ(Panel->MovablePanels()->Count(), 3);
  EXPECT_EQ(items[1]->Top(), 300);
  EXPECT_EQ(items[2]->Top(), 330);
}

TEST_F(Arrange, MovingInTheInputOrder) {
  auto items = Items({{0, 100}, {30, 100}, {60, 100}});
  InitDynamic(ddFixed);
  Panel->MoveTabOrderMinus(0);
  EXPECT_EQ(items[0]->TabOrder(), 0);
  Panel->MoveTabOrderPlus(2);
  EXPECT_EQ(items[2]->TabOrder(), 2);
  Panel->MoveTabOrderPlus(0);
  EXPECT_EQ(items[0]->TabOrder(), 1);
  EXPECT_EQ(items[1]->TabOrder(), 0);
  EXPECT_EQ(items[0]->GetUserTabOrder(), 1);
  // A hidden neighbour is passed over.
  items[1]->SetHiddenByUser(true);
  Panel->MoveTabOrderMinus(1);
  EXPECT_EQ(items[0]->TabOrder(), 0);
}

TEST_F(Arrange, ARearrangeWhileAlignmentIsHeldOffRunsOnceAtTheEnd) {
  auto items = Items({{0, 100}, {0, 100}});
  InitDynamic(ddDynamicAlways);
  Panel->MovablePanels()->Clear();
  items[1]->SetTop(200);
  Panel->DisableAlign();
  Panel->DisableAlign();
  Panel->ReArrangePanels();
  Panel->ReArrangePanels();
  EXPECT_EQ(items[1]->Top(), 200);
  Panel->EnableAlign();
  EXPECT_EQ(items[1]->Top(), 200);
  Panel->EnableAlign();
  EXPECT_EQ(items[1]->Top(), 3 + 23);
  // Nothing skipped: enabling does not rearrange.
  items[1]->SetTop(200);
  Panel->DisableAlign();
  Panel->EnableAlign();
  EXPECT_EQ(items[1]->Top(), 200);
}

TEST_F(Arrange, TheFactoryArrangementRestoresTheDesignAndClosesProgramGaps) {
  auto items = Items({{10, 100}, {40, 100}, {70, 100}});
  // As designed into the form.
  Panel->SetDynamicDisplay(ddFixed);
  GiveData();
  Init();
  ASSERT_EQ(Panel->GetPanelDefinitionKind(), dkDefaultFromDfm);
  items[0]->SetBounds(300, 300, 150, 23);
  items[0]->SetInLabel_Caption(u"Jinak:");
  items[2]->SetHiddenByUser(true);
  Panel->ReArrangePanels();
  EXPECT_EQ(items[0]->Left(), 5);
  EXPECT_EQ(items[0]->Top(), 10);
  EXPECT_EQ(items[0]->Width(), 100);
  EXPECT_EQ(DefPanelText(items[0]->GetInLabelCaptions()), "Popis:;");
  EXPECT_TRUE(items[2]->Visible());
  // Hidden by the program after the design: the item below moves up by
  // its height.
  items[1]->SetHiddenByProgram(true);
  EXPECT_FALSE(items[1]->Visible());
  EXPECT_EQ(items[2]->Top(), 70 - 23);
}

}  // namespace

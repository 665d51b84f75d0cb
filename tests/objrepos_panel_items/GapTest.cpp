// Closing the band a hidden item leaves, and opening one again.
#include "PanelItemsFixture.h"
#include "uZvLabel.h"

namespace {

class PanelGapTest : public PanelItemsTest {
 protected:
  TTestItem* Place(const char16_t* AName, int L, int T, int W = 200, int H = 30) {
    auto* item = AddItem(AName, L, T);
    item->SetBounds(L, T, W, H);
    item->SetUserTop(T);
    return item;
  }
};

TEST_F(PanelGapTest, ItemsBelowWithinTheSpanMoveUpByTheHiddenHeightTheLeftFirst) {
  auto* hidden = Place(u"pnHidden", 10, 50);
  auto* left = Place(u"pnLeft", 10, 100);
  auto* right = Place(u"pnRight", 210, 100);
  auto* outside = Place(u"pnOutside", 5, 120);
  auto* above = Place(u"pnAbove", 10, 10, 200, 20);
  std::vector<std::pair<std::string, int>> order;
  for (TTestItem* i : {left, right}) {
    i->OnMoved = [&order](TTestItem* AItem) { order.emplace_back(DefPanelText(AItem->Name()), AItem->Top()); };
  }
  hidden->SetVisible(false);
  hidden->FillOrCreateGapWhenHidingMe(true);
  EXPECT_EQ(left->Top(), 70);
  EXPECT_EQ(right->Top(), 70);
  EXPECT_EQ(left->GetUserTop(), 70);
  EXPECT_EQ(outside->Top(), 120);
  EXPECT_EQ(above->Top(), 10);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order.front().first, "pnLeft");
}

// An item beside the hidden one in its row, or starting within its band,
// rises to the band's top at most: by the whole height the one beside the
// first row's item went off the panel.
TEST_F(PanelGapTest, AnItemWithinTheBandRisesToItsTopAtMost) {
  auto* hidden = Place(u"pnHidden", 10, 5);
  auto* beside = Place(u"pnBeside", 210, 5);
  auto* within = Place(u"pnWithin", 100, 25);
  auto* below = Place(u"pnBelow", 10, 60);
  auto* heading = new TZvLabel(Form.get());
  heading->SetAutoSize(false);
  heading->SetBounds(150, 8, 50, 10);
  heading->SetParent(Panel);
  hidden->SetVisible(false);
  hidden->FillOrCreateGapWhenHidingMe(true);
  EXPECT_EQ(beside->Top(), 5);
  EXPECT_EQ(beside->GetUserTop(), 5);
  // Risen to 5 it would cover the heading: back on screen by the 20 it rose.
  EXPECT_EQ(within->Top(), 25);
  EXPECT_EQ(within->GetUserTop(), 5);
  EXPECT_EQ(below->Top(), 30);
  EXPECT_EQ(below->GetUserTop(), 30);
}

TEST_F(PanelGapTest, AnotherControlInTheWayKeepsTheItemOnScreenWhileItsStoredTopMoves) {
  auto* hidden = Place(u"pnHidden", 10, 50);
  auto* blocked = Place(u"pnBlocked", 10, 100);
  auto* heading = new TZvLabel(Form.get());
  heading->SetAutoSize(false);
  heading->SetBounds(10, 75, 150, 15);
  heading->SetParent(Panel);
  hidden->SetVisible(false);
  TZvFillOrCreateGap::Execute(hidden, true);
  EXPECT_EQ(blocked->Top(), 100);
  EXPECT_EQ(blocked->GetUserTop(), 70);
  // Controls that only touch do not overlap.
  heading->SetTop(85);
  EXPECT_FALSE(TZvFillOrCreateGap::iOverlaps(heading, blocked));
  heading->SetTop(86);
  EXPECT_TRUE(TZvFillOrCreateGap::iOverlaps(heading, blocked));
  EXPECT_FALSE(TZvFillOrCreateGap::iOverlaps(hidden, blocked)) << "items never block one another";
}

TEST_F(PanelGapTest, UnderDynamicPlacementNothingMoves) {
  auto* hidden = Place(u"pnHidden", 10, 50);
  auto* below = Place(u"pnBelow", 10, 100);
  for (TZvPanelDynamicDisplay d : {ddDynamicOnEdit, ddDynamicAlways}) {
    Panel->DynamicDisplay = d;
    hidden->FillOrCreateGapWhenHidingMe(true);
    EXPECT_EQ(below->Top(), 100) << d;
  }
  // Off a definable panel neither.
  auto* alone = AddItem(u"pnAlone", 10, 50, Form.get());
  EXPECT_NO_THROW(alone->FillOrCreateGapWhenHidingMe(true));
}

TEST_F(PanelGapTest, OpeningAGapMovesTheLowestItemFirst) {
  auto* shown = Place(u"pnShown", 10, 50);
  auto* upper = Place(u"pnUpper", 10, 80);
  auto* lower = Place(u"pnLower", 10, 110);
  auto* edge = Place(u"pnEdge", 210, 140);
  std::vector<std::string> order;
  for (TTestItem* i : {upper, lower, edge})
    i->OnMoved = [&order](TTestItem* AItem) { order.push_back(DefPanelText(AItem->Name())); };
  shown->FillOrCreateGapWhenHidingMe(false);
  EXPECT_EQ(order, (std::vector<std::string>{"pnEdge", "pnLower", "pnUpper"}));
  EXPECT_EQ(upper->Top(), 110);
  EXPECT_EQ(lower->Top(), 140);
  EXPECT_EQ(edge->Top(), 170) << "a left edge on the right edge is within the span";
  EXPECT_EQ(lower->GetUserTop(), 140);
}

}  // namespace

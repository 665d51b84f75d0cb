// An item while the layout is edited: its strip, moving it with the mouse,
// its context menu, aligning it under the item above and keeping a shown
// item clear of the others.
#include <algorithm>

#include "Menus.h"
#include "PanelItemsFixture.h"
#include "uZvCheckBox.h"
#include "uZvDBGrid.h"
#include "uZvMemo.h"
#include "uZvPopupMenu.h"
#include "uZvSpeedButton.h"

namespace {

// Drives items through simulated mouse input in screen coordinates, or calls their mouse handlers
// directly where only the passing on of the event matters.
class PanelEditingTest : public PanelItemsTest {
 protected:
  // The open menu and the screen cursor are shared by the whole process. Both are reset before the
  // base class tears down, so the menu closes while its item still exists and a failed drag leaves
  // no cursor behind for the next test.
  void TearDown() override {
    if (TPopupMenu* m = ZvActivePopupMenu()) m->CloseMenu();
    Screen()->SetCursor(crDefault);
    PanelItemsTest::TearDown();
  }
  static TPoint At(TControl* AControl, int X, int Y) { return AControl->ClientToScreen(TPoint{X, Y}); }
  static std::string NoAccel(const UnicodeString& ACaption) {
    std::string r = DefPanelText(ACaption);
    // Removing single bytes is harmless to the Czech captions: in UTF-8 an '&' cannot be part of a
    // longer character.
    r.erase(std::remove(r.begin(), r.end(), '&'), r.end());
    return r;
  }
  static TPoint Pos(TControl* AControl) { return TPoint{AControl->Left(), AControl->Top()}; }
  // Looks for the prefix only, because a number follows it in the strip's name. Only direct
  // children of the item are counted.
  static int StripCount(TWinControl* AItem) {
    int n = 0;
    for (int i = 0; i < AItem->ControlCount(); ++i)
      if (AItem->Controls(i)->Name().rfind(u"pnButtonsPanel", 0) == 0) ++n;
    return n;
  }
};

TEST_F(PanelEditingTest, TheStripStandsInTheTopRightCornerWithItsPartsInARow) {
  auto* item = AddItem(u"pnA", 10, 10);
  AddItem(u"pnB", 10, 60);
  AddItem(u"pnC", 10, 90);
  // Order 2 is the last place among three items, which is why two more were added first.
  item->SetTabOrder(2);
  ASSERT_EQ(item->TabOrder(), 2);
  item->SetTabStop(true);
  item->SetButtonsVisible(true, false);
  TZvPanel* strip = item->ButtonsPanel();
  ASSERT_TRUE(strip);
  // With an item 240 wide the strip runs from 167 to 238: 71 wide, 17 high, and 2 short of the
  // right edge.
  EXPECT_EQ(strip->BoundsRect(), Rect(240 - 73, 1, 240 - 2, 18));
  const UnicodeString name = strip->Name();
  ASSERT_EQ(name.rfind(u"pnButtonsPanel", 0), 0u);
  // "pnButtonsPanel" has 14 letters; what follows must be a plain number, or stoi throws and the
  // test fails.
  const int number = std::stoi(DefPanelText(name.substr(14)));
  EXPECT_GE(number, 0);
  EXPECT_LE(number, 99998);
  // Anchored right and not left, the strip travels with the item's right edge and keeps its width.
  EXPECT_TRUE(strip->Anchors().Contains(akRight));
  EXPECT_FALSE(strip->Anchors().Contains(akLeft));
  // Switched on just above and off again by the editing mode.
  EXPECT_FALSE(item->TabStop());

  struct TPart {
    TControl* Control;
    const char* Name;
    int Left, Top, Width;
    const char* Hint;
  };
  // The parts follow one another with a pixel between them: 0 + 14 + 1 = 15, 15 + 15 + 1 = 31,
  // then 44 and 57. The last ends at 69, within the strip's 71.
  const TPart parts[] = {
      {item->ActualizeCheck(), "chkReEvaluateCnds", 0, 0, 14,
       "Provést při změně hodnoty prvku nové vyhodnocení podmínek pro přepínání variant"},
      {item->TabOrderInfoPanel(), "TabOrderInfo", 15, 1, 15, "Číslo určující pořadí zadávání"},
      {item->SpeedButtonUp(), "btnCompEditUp", 31, 2, 12, "Změna pořadí zadávání - posun nahoru"},
      {item->SpeedButtonDown(), "btnCompEditDown", 44, 2, 12, "Změna pořadí zadávání - posun dolů"},
      {item->SpeedButtonHide(), "btnCompEditHide", 57, 2, 12, "Skrytí prvku - přestane se zobrazovat"},
  };
  for (const TPart& p : parts) {
    ASSERT_TRUE(p.Control) << p.Name;
    EXPECT_EQ(DefPanelText(p.Control->Name()), p.Name);
    EXPECT_EQ(p.Control->Parent(), strip) << p.Name;
    // The parts stand on the strip but belong to the item, so they are found by name through the
    // item and not through the strip.
    EXPECT_EQ(p.Control->Owner(), item) << p.Name;
    EXPECT_EQ(p.Control->Left(), p.Left) << p.Name;
    EXPECT_EQ(p.Control->Top(), p.Top) << p.Name;
    EXPECT_EQ(p.Control->Width(), p.Width) << p.Name;
    EXPECT_EQ(DefPanelText(p.Control->Hint()), p.Hint);
    EXPECT_TRUE(p.Control->ShowHint()) << p.Name;
  }
  for (TZvSpeedButton* b : {item->SpeedButtonUp(), item->SpeedButtonDown(), item->SpeedButtonHide()}) {
    EXPECT_EQ(b->Height(), 12);
    EXPECT_EQ(b->Glyph()->Width(), 8);
    EXPECT_EQ(b->Glyph()->Height(), 6);
  }
  EXPECT_EQ(DefPanelText(item->TabOrderInfoPanel()->Caption()), std::to_string(item->TabOrder()));
  EXPECT_EQ(DefPanelText(item->TabOrderInfoPanel()->Font().Name()), "Arial");
  EXPECT_EQ(item->TabOrderInfoPanel()->Font().Height(), 12);
  EXPECT_EQ(item->TabOrderInfoPanel()->Font().Color(), TColor(0x990000));
  // The number shown is simply the one passed in: 7 appears although the panel holds three items.
  item->SetTabOrderInfo(7);
  EXPECT_EQ(DefPanelText(item->TabOrderInfoPanel()->Caption()), "7");
  EXPECT_EQ(item->BevelOuter(), bvRaised);
  EXPECT_TRUE(item->OnDblClick);

  // Switched on again: placed again, never a second strip.
  item->SetWidth(300);
  item->SetButtonsVisible(true, false);
  EXPECT_EQ(StripCount(item), 1);
  // The strip moves from 167 to 227 for the new width.
  EXPECT_EQ(item->ButtonsPanel()->Left(), 300 - 73);
  // The check box mirrors the re-evaluation flag both ways.
  item->SetReEvaluateLayoutConditionsOnChange(true);
  EXPECT_TRUE(item->ActualizeCheck()->Checked());
  // Unchecked first so that the click has a known start. The check afterwards compares flag and
  // box with each other, so it holds them together without fixing which value the click gives.
  item->ActualizeCheck()->SetChecked(false);
  item->ActualizeCheck()->Click();
  EXPECT_EQ(item->GetReEvaluateLayoutConditionsOnChange(), item->ActualizeCheck()->Checked());
}

TEST_F(PanelEditingTest, LeavingEditingModeRestoresTheFormerColourAndTakesTheStripAway) {
  auto* item = AddItem(u"pnA", 10, 10);
  item->SetColor(TColor(0xFFFFFF));
  item->SetButtonsVisible(true, true);
  // The colour is remembered on entering, before the editing colour replaces it; leaving has
  // nothing else to restore it from.
  EXPECT_EQ(item->FormerColor(), TColor(0xFFFFFF));
  EXPECT_EQ(item->Color(), RGB(247, 247, 255));
  item->SetButtonsVisible(false, true);
  EXPECT_EQ(item->Color(), TColor(0xFFFFFF));
  EXPECT_FALSE(item->ButtonsPanel());
  // Since the item owns the parts, removing the strip is not enough by itself: the item's pointers
  // must be cleared and the names freed, or the next strip would meet components of the same name.
  EXPECT_FALSE(item->SpeedButtonHide());
  EXPECT_EQ(StripCount(item), 0);
  EXPECT_FALSE(item->FindComponent(u"btnCompEditUp"));
  EXPECT_EQ(item->BevelOuter(), bvNone);
  EXPECT_FALSE(item->OnDblClick);
}

TEST_F(PanelEditingTest, InShiftModeTheLeftButtonDragsTheItemAndTheRightButtonNever) {
  auto* item = AddItem(u"pnA", 40, 50, nullptr, u"");
  // Scrolled by 10, so that a place on screen and a stored place differ; the stored top below must
  // come out as Top plus 10.
  Panel->ScrollTo(0, 10);
  item->SetButtonsVisible(true, false);
  item->SetInShiftMode(true);
  // Both points are fixed on screen before the drag. Worked out later they would shift along with
  // the item.
  const TPoint press = At(item, 10, 10), move = At(item, 25, 18);
  const int left = item->Left(), top = item->Top();
  ZvSimulateMouseDown(mbRight, press.X, press.Y);
  ZvSimulateMouseMove(move.X, move.Y);
  ZvSimulateMouseUp(mbRight, move.X, move.Y);
  // Releasing the right button may have opened the context menu, which would otherwise get the
  // mouse input meant for the left drag.
  if (TPopupMenu* m = ZvActivePopupMenu()) m->CloseMenu();
  EXPECT_EQ(item->Left(), left);
  EXPECT_EQ(item->Top(), top);

  ZvSimulateMouseMove(press.X, press.Y);
  ZvSimulateMouseDown(mbLeft, press.X, press.Y);
  EXPECT_EQ(Screen()->Cursor(), crDrag);
  ZvSimulateMouseMove(move.X, move.Y);
  // The item moves by the distance between the two points: 25 - 10 = 15 across and 18 - 10 = 8
  // down.
  EXPECT_EQ(item->Left(), left + 15);
  EXPECT_EQ(item->Top(), top + 8);
  EXPECT_EQ(item->GetUserLeft(), item->Left_Corrected());
  EXPECT_EQ(item->GetUserTop(), item->Top() + 10);
  ZvSimulateMouseUp(mbLeft, move.X, move.Y);
  // -1 stands for no drag in progress.
  EXPECT_EQ(item->GrabX(), -1);
  EXPECT_EQ(Screen()->Cursor(), crDefault);
  // The strip is in front of the item's controls again.
  EXPECT_EQ(item->Controls(item->ControlCount() - 1), item->ButtonsPanel());

  // A double click resets the grab point its first press set.
  item->PanelMouseDown(item, mbLeft, 0, 10, 10);
  EXPECT_EQ(item->GrabX(), 10);
  item->PanelMouseDown(item, mbLeft, ssDouble, 10, 10);
  EXPECT_EQ(item->GrabX(), -1);
  EXPECT_EQ(item->GrabY(), -1);
}

// Dragged past the panel's left or top edge, the item follows the mouse,
// and is dropped at the edge: out there no mouse could reach it again,
// nor its stored place bring it back.
TEST_F(PanelEditingTest, AnItemDroppedPastTheTopLeftEdgeStaysOnThePanel) {
  auto* item = AddItem(u"pnA", 40, 50, nullptr, u"");
  auto* other = AddItem(u"pnB", 300, 200, nullptr, u"");
  for (TTestItem* i : {item, other}) {
    i->SetButtonsVisible(true, false);
    i->SetInShiftMode(true);
  }
  // The pointer travels -100 and -200 from the press, which would put the item at -60, -150.
  const TPoint press = At(item, 10, 10), away = At(item, -90, -190);
  ZvSimulateMouseMove(press.X, press.Y);
  ZvSimulateMouseDown(mbLeft, press.X, press.Y);
  ZvSimulateMouseMove(away.X, away.Y);
  // While the button is down the item may leave the panel; only the release brings it back, on
  // screen and in its stored place alike.
  EXPECT_EQ(item->Left(), 40 - 100);
  ZvSimulateMouseUp(mbLeft, away.X, away.Y);
  EXPECT_EQ(item->Left_Corrected(), 0);
  EXPECT_EQ(item->Top_Corrected(), 0);
  EXPECT_EQ(item->GetUserLeft(), 0);
  EXPECT_EQ(item->GetUserTop(), 0);
  // Within the panel a drop stays where the mouse left it.
  const TPoint grab = At(other, 5, 5), to = At(other, -45, 25);
  ZvSimulateMouseMove(grab.X, grab.Y);
  ZvSimulateMouseDown(mbLeft, grab.X, grab.Y);
  ZvSimulateMouseMove(to.X, to.Y);
  ZvSimulateMouseUp(mbLeft, to.X, to.Y);
  EXPECT_EQ(other->Left(), 250);
  EXPECT_EQ(other->Top_Corrected(), 200 + 20);
  EXPECT_EQ(other->GetUserTop(), 220);
}

TEST_F(PanelEditingTest, WithoutShiftModeANestedItemHandsTheMouseToTheOuterOne) {
  auto* outer = AddItem(u"pnOuter", 20, 20);
  outer->SetHeight(120);
  auto* inner = AddItem(u"pnInner", 10, 40, outer, u"");
  outer->SetInShiftMode(true);
  // The point reaches the outer item as it is, in the inner one's coordinates. That does no harm,
  // because only differences count: grabbed at 12 and moved to 20, the outer item goes 8 to the
  // right.
  inner->PanelMouseDown(inner, mbLeft, 0, 12, 7);
  EXPECT_EQ(inner->GrabX(), -1);
  EXPECT_EQ(outer->GrabX(), 12);
  EXPECT_EQ(outer->GrabY(), 7);
  const int left = outer->Left();
  inner->PanelMouseMove(inner, 0, 20, 7);
  EXPECT_EQ(outer->Left(), left + 8);
  inner->PanelMouseUp(inner, mbLeft, 0, 20, 7);
  EXPECT_EQ(outer->GrabX(), -1);
}

TEST_F(PanelEditingTest, TheContextMenuOpensOnlyOverTheItemItselfInEditingMode) {
  auto* item = AddItem(u"pnA", 10, 10);
  item->SetBounds(10, 10, 400, 200);
  auto* grid = new TZvDBGrid(Form.get());
  grid->SetBounds(10, 30, 100, 60);
  grid->SetParent(item);
  auto* memo = new TZvMemo(Form.get());
  memo->SetBounds(120, 30, 100, 60);
  memo->SetParent(item);
  auto* nested = new TDefPanelDouble(Form.get());
  nested->SetBounds(230, 30, 100, 60);
  nested->SetParent(item);
  // The first and last case use the same point and differ only in the strip. The other three have
  // the strip but hit a child control, and there handled must stay false so that the child can
  // deal with the click itself.
  struct TCase {
    const char* Where;
    int X, Y;
    bool Strip;
    bool Opens;
  };
  const TCase cases[] = {{"no strip", 350, 150, false, false},   {"grid", 20, 40, true, false},
                         {"memo", 130, 40, true, false},         {"nested definable panel", 240, 40, true, false},
                         {"the item itself", 350, 150, true, true}};
  for (const TCase& c : cases) {
    item->SetButtonsVisible(c.Strip, false);
    bool handled = false;
    item->PanelContextPopup(item, TPoint{c.X, c.Y}, handled);
    EXPECT_EQ(handled, c.Opens) << c.Where;
    EXPECT_EQ(ZvActivePopupMenu() != nullptr, c.Opens) << c.Where;
    if (c.Opens) {
      const TPoint screen = At(item, c.X, c.Y);
      // The menu opens 20 pixels left of the click and 5 above it.
      EXPECT_EQ(item->PropertyPopup()->PopupPoint(), (TPoint{screen.X - 20, screen.Y - 5}));
      TMenuItem* items = item->PropertyPopup()->Items();
      ASSERT_EQ(items->Count(), 2);
      // The menu gives each item its accelerator.
      EXPECT_EQ(NoAccel(items->Items(0)->Caption()), "Vlastnosti položky");
      EXPECT_EQ(NoAccel(items->Items(1)->Caption()), "Zarovnat podle předchozí");
      EXPECT_TRUE(items->Items(1)->Visible()) << "fixed placement";
      item->PropertyPopup()->CloseMenu();
    }
  }
  // A right click of the user on the item opens it too; under dynamic
  // placement without the aligning item.
  Panel->DynamicDisplay = ddDynamicOnEdit;
  const TPoint p = At(item, 350, 150);
  ZvSimulateMouseMove(p.X, p.Y);
  // Goes through real mouse messages, where the cases above called the handler directly.
  ZvSimulateMouseDown(mbRight, p.X, p.Y);
  ZvSimulateMouseUp(mbRight, p.X, p.Y);
  ASSERT_EQ(ZvActivePopupMenu(), item->PropertyPopup());
  EXPECT_FALSE(item->PropertyPopup()->Items()->Items(1)->Visible());
}

TEST_F(PanelEditingTest, AligningPlacesTheItemUnderTheLowestItemAboveThatOverlapsItHorizontally) {
  auto* above = AddItem(u"pnAbove", 20, 10);
  above->SetBounds(20, 10, 100, 30);
  auto* far = AddItem(u"pnFar", 400, 30);
  far->SetBounds(400, 30, 100, 10);
  auto* item = AddItem(u"pnItem", 50, 90);
  item->SetWidth(100);
  item->AlignToPrevious(item);
  // pnAbove spans 20 to 120 and ends at 40; the item spans 50 to 150, so they overlap. It takes
  // that item's left of 20 and the top 40 + 1. pnFar starts at 400 and is passed over.
  EXPECT_EQ(Pos(item), (TPoint{20, 41}));
  EXPECT_EQ(item->GetUserTop(), 41);
  EXPECT_EQ(item->GetUserLeft(), 20);

  // A heading under the same item keeps two more pixels.
  delete item;
  auto* heading = new TTestHeadingItem(Form.get());
  heading->SetParent(Panel);
  heading->SetBounds(60, 200, 100, 22);
  heading->AlignToPrevious(heading);
  // 40 + 1 + 2 = 43.
  EXPECT_EQ(Pos(heading), (TPoint{20, 43}));

  // Nothing above: to corrected left 5, the top kept.
  auto* lone = AddItem(u"pnLone", 560, 300);
  lone->SetWidth(60);
  Panel->ScrollTo(0, 0);
  lone->AlignToPrevious(lone);
  EXPECT_EQ(lone->Left_Corrected(), 5);
  EXPECT_EQ(lone->Top(), 300);
}

TEST_F(PanelEditingTest, AShownItemTouchingAnotherStaysAndOneOverlappingGoesBelowTheLowest) {
  auto* a = AddItem(u"pnA", 5, 10);
  a->SetBounds(5, 10, 100, 30);
  auto* c = AddItem(u"pnC", 300, 200);
  c->SetBounds(300, 200, 100, 30);
  auto* b = AddItem(u"pnB", 5, 40);
  b->SetBounds(5, 40, 100, 30);
  b->SetVisible(false);
  b->MakeSelfVisible();
  EXPECT_TRUE(b->Visible());
  // pnA ends at 40 and this item starts at 40: sharing an edge is no overlap.
  EXPECT_EQ(Pos(b), (TPoint{5, 40}));
  b->SetBounds(20, 30, 100, 30);
  b->MakeSelfVisible();
  // From 30 to 60 it now cuts into pnA. It goes below the lowest item of the whole panel, pnC,
  // which ends at 230, although pnC is far to the right: top 231, left back to 5.
  EXPECT_EQ(Pos(b), (TPoint{5, 231}));
  // Dynamic placement re-positions instead.
  Panel->DynamicDisplay = ddDynamicAlways;
  b->SetBounds(20, 30, 100, 30);
  b->MakeSelfVisible();
  // The overlap with pnA is left as it is, since the panel is asked to place everything anew. The
  // log holds that single request, so the two fixed placements above made none.
  EXPECT_EQ(b->Top(), 30);
  EXPECT_EQ(Panel->Log, (std::vector<std::string>{"RePositionPanels"}));
}

TEST_F(PanelEditingTest, TheStripButtonsMoveTheInputOrderAndHideTheItem) {
  auto* item = AddItem(u"pnA", 10, 10);
  item->SetTabOrder(0);
  AddItem(u"pnB", 10, 60)->SetTabOrder(1);
  item->SetTabOrder(1);
  item->SetButtonsVisible(true, false);
  struct TCase {
    TZvSpeedButton* Button;
    const char* Logged;
  };
  // Both buttons report order 1: the panel only records the call, so the first click has not moved
  // the item before the second.
  for (const TCase& c : {TCase{item->SpeedButtonUp(), "MoveTabOrderMinus(1)"},
                         TCase{item->SpeedButtonDown(), "MoveTabOrderPlus(1)"}}) {
    Panel->Log.clear();
    // 6, 6 is the middle of a button 12 pixels square.
    const TPoint p = At(c.Button, 6, 6);
    ZvSimulateClick(p.X, p.Y);
    EXPECT_EQ(Panel->Log, (std::vector<std::string>{c.Logged, "ReArrangePanels"}));
  }
  Panel->Log.clear();
  const TPoint p = At(item->SpeedButtonHide(), 6, 6);
  ZvSimulateClick(p.X, p.Y);
  // Hiding is noted as the user's choice apart from Visible, and the panel is rearranged without
  // any change to the input order.
  EXPECT_TRUE(item->GetHiddenByUser());
  EXPECT_FALSE(item->Visible());
  EXPECT_EQ(Panel->Log, (std::vector<std::string>{"ReArrangePanels"}));
}

}  // namespace

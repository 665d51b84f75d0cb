// The grid's messages for a designer (the hit test and the cursor), the
// docked pop-up sub-grids freed with the link, and a change of direction.
#include "DbGridFixture.h"
#include "Messages.h"

namespace {

class MessagesTest : public DbGridTest {
 protected:
  static LPARAM At(int X, int Y) { return static_cast<LPARAM>((X & 0xFFFF) | ((Y & 0xFFFF) << 16)); }
  LRESULT HitTest(TTestDBGrid* G, int X, int Y) { return G->Perform(CM_DESIGNHITTEST, 0, At(X, Y)); }
};

TEST_F(MessagesTest, TheDesignHitTestPassesSizingLinesAndExpandButtonsOfDesignedColumns) {
  TTestDBGrid* g = NewObjectGrid();
  const int line = g->CellRect(2, 0).Left - 1;  // between ID and City, in the title
  const int inside = g->CellRect(2, 2).Left + 5;
  // Default columns of default fields: the designer keeps the mouse.
  EXPECT_EQ(HitTest(g, line, 5), 0);
  g->Columns()->SetState(csCustomized);
  EXPECT_EQ(HitTest(g, line, 5), 1);
  EXPECT_EQ(HitTest(g, inside, 30), 0);  // a data cell
  // The expand button of the address: the right scroll-bar width of its title.
  TColumn* master = nullptr;
  TRect r;
  g->CalcTitleRect(g->Columns()->Items(2), 0, master, r);
  ASSERT_EQ(master, g->Columns()->Items(1));
  EXPECT_EQ(HitTest(g, r.Right - 3, r.Top + 5), 1);
  EXPECT_TRUE(g->PtInExpandButton(r.Right - 3, r.Top + 5, master));
  EXPECT_EQ(master, g->Columns()->Items(1));
  EXPECT_EQ(HitTest(g, r.Right - g->ScaledMetric(SM_CXHSCROLL) - 3, r.Top + 5), 0);
  EXPECT_FALSE(g->PtInExpandButton(g->CellRect(1, 0).Left + 3, 5, master));  // ID is not expandable
  // Closed: no button answers.
  fObjectTable->Close();
  EXPECT_FALSE(g->PtInExpandButton(r.Right - 3, r.Top + 5, master));
  EXPECT_EQ(master, nullptr);
}

TEST_F(MessagesTest, RightToLeftTheExpandButtonIsAtTheLeftOfTheTitle) {
  TTestDBGrid* g = NewObjectGrid();
  g->SetBiDiMode(bdRightToLeft);
  TColumn* master = nullptr;
  TRect r;
  g->CalcTitleRect(g->Columns()->Items(2), 0, master, r);
  EXPECT_TRUE(g->PtInExpandButton(r.Left + 3, r.Top + 5, master));
  EXPECT_FALSE(g->PtInExpandButton(r.Right - 3, r.Top + 5, master));
}

TEST_F(MessagesTest, WhileDesigningDefaultColumnsShowTheArrow) {
  TTestDBGrid* g = NewGrid();
  g->SetDesigning(true);
  const TPoint line = g->ClientToScreen({g->CellRect(2, 0).Left - 1, 5});
  ZvSetCursorPos(line);
  ZvSetShownCursor(crDefault);
  g->Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(g->Handle()), HTCLIENT);
  EXPECT_EQ(ZvShownCursor(), crArrow);  // over a sizing line, yet nothing to size
  g->Columns()->SetState(csCustomized);
  g->Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(g->Handle()), HTCLIENT);
  EXPECT_EQ(ZvShownCursor(), crHSplit);
}

TEST_F(MessagesTest, DockedPopupsGoWhenTheLinkOpensOrCloses) {
  TTestDBGrid* g = NewGrid();
  (new TTestDBGrid(g))->SetDragKind(dkDock);
  (new TTestDBGrid(g))->SetDragKind(dkDock);
  auto* plain = new TTestDBGrid(g);  // dragged, not docked: stays
  auto* menu = new TPopupMenu(g);
  ASSERT_EQ(g->ComponentCount(), 4);
  fTable->Close();
  ASSERT_EQ(g->ComponentCount(), 2);
  EXPECT_EQ(g->Components(0), plain);
  EXPECT_EQ(g->Components(1), menu);
  new TTestDBGrid(g);
  static_cast<TTestDBGrid*>(g->Components(2))->SetDragKind(dkDock);
  // Also when the layout raises.
  g->FailLayout = true;
  EXPECT_ANY_THROW(fTable->Open());
  g->FailLayout = false;
  EXPECT_EQ(g->ComponentCount(), 2);
}

TEST_F(MessagesTest, AChangeOfDirectionLaysTheGridOutAgain) {
  TTestDBGrid* g = NewObjectGrid();
  ASSERT_TRUE(g->IsDoubleBuffered());
  const int layouts = g->InternalLayoutCount();
  g->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(g->InternalLayoutCount(), layouts + 1);
  EXPECT_FALSE(g->IsDoubleBuffered());  // mirrored object view is painted directly
  g->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(g->InternalLayoutCount(), layouts + 1);  // no change, no message
}

}  // namespace

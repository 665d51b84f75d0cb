// The condition list's geometry, selection, top row and vertical scroll
// bar.
#include "ListDrawFixture.h"
#include "iDPIScaling.h"

namespace {

struct CondListGeometry : ListDrawTest {};

TEST_F(CondListGeometry, RowsAndItemRectanglesFollowTheChecksTheLevelAndTheSelectedFrame) {
  list->SetBounds(0, 0, 300, 400);
  TRecCndLink* a = Link(u"A");
  TRecCndLink* b = FrameLink(u"B", {u"ForceSupportNegation=1"});
  TRecCndLink* c = Link(u"C");
  TRecCndLink* child = Link(u"Child", {}, ctString, b);
  Fill({a, b, c, child});
  ASSERT_EQ(list->ClientWidth(), 300);
  EXPECT_EQ(Rows(), "A,B,C");
  TRect item = list->GetItemRect(0);
  // The item starts one pixel inside the check column: the column is 23 wide, so the item is 300 -
  // 23 = 277 wide and its left edge is 300 - 277 - 1 = 22.
  EXPECT_EQ(item.Left, 300 - 277 - 1);
  EXPECT_EQ(list->GetItems(0)->Width(), 277);
  EXPECT_EQ(list->GetRowRect(0), Rect(0, 0, 300, 32));

  Check(u"B");
  ASSERT_EQ(list->ItemIndex(), 1);
  ASSERT_NE(Row(u"B")->Frame(), nullptr);
  ASSERT_EQ(Row(u"B")->Frame()->FrameHeight(), 56);
  EXPECT_EQ(Rows(), "A,B,Child,C");
  EXPECT_EQ(list->GetRowRect(0).Top, 0);
  // A frame adds its height to the caption line of its own row, so B is 32 + 56 = 88 high and
  // pushes the child to 32 + 88 = 120 and C to 120 + 32 = 152.
  EXPECT_EQ(list->GetRowRect(1), Rect(0, 32, 300, 32 + 32 + 56));
  EXPECT_EQ(list->GetRowRect(2).Top, 120);
  EXPECT_EQ(list->GetRowRect(3).Top, 152);
  // Below the last row: no height.
  EXPECT_EQ(list->GetRowRect(4), Rect(0, 184, 300, 184));
  // The child is indented by one level.
  EXPECT_EQ(list->GetItemRect(2).Left, 22 + 23);
  // y = 100 lies in B's frame and still counts as row 1. A row's bottom edge belongs to the next
  // row, so 120 is row 2, and 190 is past the end at 184.
  EXPECT_EQ(list->ItemAtPos(TPoint{150, 100}), 1);
  EXPECT_EQ(list->ItemAtPos(TPoint{150, 120}), 2);
  EXPECT_EQ(list->ItemAtPos(TPoint{150, 190}), -1);

  // Without check boxes the check column goes.
  list->SetAllowChecks(false);
  EXPECT_EQ(list->GetItemRect(0).Left, 300 - 300 - 1);
}

TEST_F(CondListGeometry, TheMetricsAreScaledByTheFontHeightAtUnitStart) {
  EXPECT_EQ(CndListMetrics().CheckWidth, 23);
  EXPECT_EQ(CndListMetrics().CheckHitHeight, 22);
  EXPECT_EQ(CndListMetrics().LevelIndent, 23);
  EXPECT_EQ(CndListMetrics().CheckTop, 5);
  EXPECT_EQ(CndListMetrics().RowHeight, 32);
  EXPECT_EQ(CndListMetrics().DescriptionBottom, 5);
  Screen()->SetPixelsPerInch(144);
  // The metrics are computed when the unit initializes, so both steps run again to take in the new
  // pixels per inch.
  iCndListFinalization();
  iCndListInitialization();
  const TZvCndListMetrics m = CndListMetrics();
  for (auto [scaled, design] : {std::pair{m.CheckWidth, 23}, std::pair{m.CheckHitHeight, 22},
                                std::pair{m.CheckTop, 5}, std::pair{m.RowHeight, 32},
                                std::pair{m.DescriptionBottom, 5}}) {
    EXPECT_EQ(scaled, CFxDPIScaling::ScaleByFontHeight(design)) << design;
    EXPECT_GT(scaled, design) << design;
  }
  EXPECT_EQ(m.LevelIndent, m.CheckWidth);
  // The resolution and the metrics do not belong to the fixture, so 96 is put back here for tests
  // that run later in the same process.
  Screen()->SetPixelsPerInch(96);
  iCndListFinalization();
  iCndListInitialization();
  EXPECT_EQ(CndListMetrics().RowHeight, 32);
}

TEST_F(CondListGeometry, AnEmptyListSelectsNothingAndWritesNoScrollInformation) {
  Fill({});
  // Zeroed after the filling, so that just the writes caused by selecting and painting are
  // counted.
  list->ScrollWrites = 0;
  list->SetItemIndex(5);
  EXPECT_EQ(list->ItemIndex(), -1);
  DrawLog();
  EXPECT_EQ(list->ScrollWrites, 0);
}

TEST_F(CondListGeometry, TheScrollBarTellsTheRowsAndIsWrittenOnlyWhenItChanges) {
  list->SetBounds(0, 0, 300, 100);
  Fill(Plain(5));
  list->SetItemIndex(2);
  DrawLog();
  EXPECT_TRUE(list->VScrollBarVisible());
  SCROLLINFO si = Bar();
  // With five rows the range is 1 to 5 + 5 - 1 = 9 with a page of 5. Windows then lets the thumb
  // reach nMax - nPage + 1 = 5.
  EXPECT_EQ(si.nMin, 1);
  EXPECT_EQ(si.nMax, 9);
  EXPECT_EQ(si.nPage, 5u);
  EXPECT_EQ(si.nPos, 2);
  const int writes = list->ScrollWrites;
  EXPECT_GT(writes, 0);
  DrawLog();
  EXPECT_EQ(list->ScrollWrites, writes) << "nothing changed";
  list->SetItemIndex(3);
  DrawLog();
  EXPECT_EQ(list->ScrollWrites, writes + 1);
  EXPECT_EQ(Bar().nPos, 3);

  // Rows that all fit want no bar.
  list->SetBounds(0, 0, 300, 400);
  list->SetTopIndex(0);
  DrawLog();
  EXPECT_FALSE(list->VScrollBarVisible());
  // The window's own style is checked too, so the bar must really be gone from the window and not
  // just from the list's property.
  EXPECT_EQ(GetWindowLongPtrW(list->Handle(), GWL_STYLE) & WS_VSCROLL, 0);
}

TEST_F(CondListGeometry, TheThumbSelectsTheRowOfItsPosition) {
  list->SetBounds(0, 0, 300, 100);
  Fill(Plain(5));
  list->SetItemIndex(3);
  DrawLog();
  auto thumb = [&](int APos) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    si.nPos = APos;
    // The message below carries 0 as its position, so the list can learn the row only from the
    // position stored in the bar here.
    SetScrollInfo(list->Handle(), SB_VERT, si, false);
    list->Perform(WM_VSCROLL, SB_THUMBPOSITION, 0);
  };
  // The lowest position gives row 0, 7 is cut to the last row 4, and 2 gives row 2, matching the
  // position painted for a selected row 2.
  thumb(1);
  EXPECT_EQ(list->ItemIndex(), 0);
  thumb(7);
  EXPECT_EQ(list->ItemIndex(), 4);
  thumb(2);
  EXPECT_EQ(list->ItemIndex(), 2);
  list->Perform(WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(list->ItemIndex(), 4);
  list->Perform(WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(list->ItemIndex(), 3);
  list->Perform(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_TRUE(list->Focused()) << "the bar takes the focus for the list";
}

TEST_F(CondListGeometry, PagesMoveByTheVisibleRowsAndTheTopFollowsTheSelection) {
  list->SetBounds(0, 0, 300, 100);  // three rows of 32 fit
  Fill(Plain(10));
  Focus();
  ASSERT_EQ(list->VisibleItems(), 3);
  // A page is the three visible rows, and the top moves just far enough to show the selection: row
  // 3 needs top 1, row 6 needs top 4. Going back to row 3, above top 4, makes it the top itself.
  Key(VK_NEXT);
  EXPECT_EQ(list->ItemIndex(), 3);
  EXPECT_EQ(list->TopIndex(), 1);
  Key(VK_NEXT);
  EXPECT_EQ(list->ItemIndex(), 6);
  EXPECT_EQ(list->TopIndex(), 4);
  Key(VK_PRIOR);
  EXPECT_EQ(list->ItemIndex(), 3);
  EXPECT_EQ(list->TopIndex(), 3);
  Key(VK_END);
  EXPECT_EQ(list->ItemIndex(), 9);
  EXPECT_EQ(list->TopIndex(), 7);
  Key(VK_HOME);
  EXPECT_EQ(std::make_pair(list->ItemIndex(), list->TopIndex()), std::make_pair(0, 0));
  Key(VK_DOWN);
  Key(VK_RIGHT);
  EXPECT_EQ(list->ItemIndex(), 2);
  Key(VK_UP);
  Key(VK_LEFT);
  // One key more than needed: the selection is at row 0 already and has to stay there.
  Key(VK_LEFT);
  EXPECT_EQ(list->ItemIndex(), 0);

  // A top row below the selection selects the top row.
  list->SetTopIndex(5);
  EXPECT_EQ(list->ItemIndex(), 5);
  list->SetTopIndex(10);
  EXPECT_EQ(list->TopIndex(), 5) << "no row there";
}

TEST_F(CondListGeometry, FittingTheTopPullsRowsIntoEmptySpace) {
  list->SetBounds(0, 0, 300, 100);
  Fill(Plain(10));
  // Three rows fit, so showing row 9 as the last one needs top 9 - 3 + 1 = 7. At a height of 200
  // six rows fit and the top becomes 10 - 6 = 4, and at 400 all ten fit.
  list->SetItemIndex(9);
  EXPECT_EQ(list->TopIndex(), 7);
  // Taller, the list shows rows above the old top instead of empty space.
  list->SetBounds(0, 0, 300, 200);
  EXPECT_EQ(list->TopIndex(), 4);
  EXPECT_EQ(list->ItemIndex(), 9);
  list->SetBounds(0, 0, 300, 400);
  EXPECT_EQ(list->TopIndex(), 0);
}

}  // namespace

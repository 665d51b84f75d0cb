// The scroll box: ranges from its children, bars shown when the content
// is larger than the client area, positions moving the children, and the
// user's scrolling by the bars and the wheel.
#include "ContainersFixture.h"
#include "ExtCtrls.h"

namespace {

class ScrollBoxTest : public ContainersTest {
 protected:
  void SetUp() override {
    ContainersTest::SetUp();
    Box = std::make_unique<TScrollBox>(nullptr);
    Box->SetBorderStyle(TFormBorderStyle::bsNone);
    Box->SetParent(Form.get());
    Box->SetBounds(0, 0, 100, 100);
    Tall = std::make_unique<TPanel>(nullptr);
    Tall->SetParent(Box.get());
    Tall->SetBounds(10, 10, 50, 300);
  }
  void TearDown() override {
    Tall.reset();
    Box.reset();
    ContainersTest::TearDown();
  }
  std::unique_ptr<TScrollBox> Box;
  std::unique_ptr<TPanel> Tall;
};

// CS8
TEST_F(ScrollBoxTest, RangeFollowsTheChildrenAndShowsTheBarsNeeded) {
  EXPECT_EQ(Box->VertScrollBar().Range(), 310);
  EXPECT_TRUE(Box->VertScrollBar().IsScrollBarVisible());
  EXPECT_FALSE(Box->HorzScrollBar().IsScrollBarVisible());  // 60 fits the 83 left of the bar
  EXPECT_EQ(Box->ClientRect(), Rect(0, 0, 83, 100));
  ShowForm();
  EXPECT_TRUE(GetWindowLongPtrW(Box->Handle(), GWL_STYLE) & WS_VSCROLL);
  EXPECT_FALSE(GetWindowLongPtrW(Box->Handle(), GWL_STYLE) & WS_HSCROLL);
  // Wider content: the horizontal bar, whose height the vertical one then
  // loses too.
  TPanel wide(nullptr);
  wide.SetParent(Box.get());
  wide.SetBounds(0, 0, 90, 10);
  EXPECT_TRUE(Box->HorzScrollBar().IsScrollBarVisible());
  EXPECT_EQ(Box->ClientRect(), Rect(0, 0, 83, 83));
  TRect r;
  GetClientRect(Box->Handle(), r);
  EXPECT_EQ(r, Box->ClientRect());
  wide.SetParent(nullptr);
  EXPECT_FALSE(Box->HorzScrollBar().IsScrollBarVisible());
  // Aligned children are not content; hidden bars stay hidden.
  Tall->SetAlign(alTop);
  EXPECT_EQ(Box->VertScrollBar().Range(), 0);
  EXPECT_FALSE(Box->VertScrollBar().IsScrollBarVisible());
  Tall->SetAlign(alNone);
  Box->VertScrollBar().SetVisible(false);
  EXPECT_FALSE(Box->VertScrollBar().IsScrollBarVisible());
}

// CS8
TEST_F(ScrollBoxTest, PositionIsClampedAndMovesTheChildren) {
  ShowForm();
  Box->VertScrollBar().SetPosition(500);
  EXPECT_EQ(Box->VertScrollBar().Position(), 210);  // 310 - 100
  EXPECT_EQ(Tall->Top(), 10 - 210);
  EXPECT_EQ(GetScrollPos(Box->Handle(), SB_VERT), 210);
  EXPECT_EQ(Box->VertScrollBar().Range(), 310);  // the content did not grow
  Box->VertScrollBar().SetPosition(-5);
  EXPECT_EQ(Tall->Top(), 10);
  // A set range is kept: the automatic range is off.
  Box->VertScrollBar().SetRange(1000);
  EXPECT_FALSE(Box->AutoScroll());
  Box->VertScrollBar().SetPosition(2000);
  EXPECT_EQ(Box->VertScrollBar().Position(), 900);
  // Scrolled into view: the panel's bottom at the client's bottom.
  Box->VertScrollBar().SetPosition(0);
  Box->ScrollInView(Tall.get());
  EXPECT_EQ(Tall->Top(), 10 - 10);  // its top first: the panel is taller than the box
}

// CS8
TEST_F(ScrollBoxTest, UserScrollsByArrowsThumbAndWheel) {
  ShowForm();
  // The vertical bar of the box at x 83..100; the form lies at (0, 0).
  ZvSimulateClick(90, 95);  // the down arrow
  EXPECT_EQ(Box->VertScrollBar().Position(), 8);
  ZvSimulateClick(90, 80);  // the track below the thumb: a page
  EXPECT_EQ(Box->VertScrollBar().Position(), 108);
  // The thumb: 66 * 100 / 310 = 21 long in a track of 66, at 17 + 45 * 108 / 210.
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(Box->Handle(), OBJID_VSCROLL, sbi));
  int top = sbi.xyThumbTop;
  ZvSimulateMouseDown(mbLeft, 90, top + 2);
  ZvSimulateMouseMove(90, top + 2 - 100);
  EXPECT_EQ(Box->VertScrollBar().Position(), 108);  // no tracking: only the release moves
  ZvSimulateMouseUp(mbLeft, 90, top + 2 - 100);
  EXPECT_EQ(Box->VertScrollBar().Position(), 0);
  // The wheel at the focused child: three lines a notch, down for a
  // negative delta.
  Tall->SetFocus();
  ZvSimulateMouseWheel(-WHEEL_DELTA, 30, 30);
  EXPECT_EQ(Box->VertScrollBar().Position(), 24);
  EXPECT_EQ(Tall->Top(), 10 - 24);
}

// CS8
TEST_F(ScrollBoxTest, SingleBorderKeepsAlignedChildrenInside) {
  Box->SetBorderStyle(bsSingle);
  Tall->SetAlign(alClient);
  ShowForm();
  EXPECT_EQ(Tall->BoundsRect(), Rect(2, 2, 98, 98));
  EXPECT_TRUE(GetWindowLongPtrW(Box->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

}  // namespace

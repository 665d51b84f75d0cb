// The scroll-bar control and the label's remaining behaviour: parameters
// and their clamping, the requests of the native window reflected by the
// parent, keys, painting, ellipsis and layout.
#include "ContainersFixture.h"
#include "StdCtrls.h"

namespace {

class ScrollBarControlTest : public ContainersTest {
 protected:
  void SetUp() override {
    ContainersTest::SetUp();
    Bar = std::make_unique<TScrollBar>(nullptr);
    Bar->SetParent(Form.get());
    Bar->SetBounds(10, 10, 121, 17);
    Bar->OnScroll = [this](TObject*, TScrollCode C, int& P) {
      Heard.push_back({C, P});
      if (Override >= 0) P = Override;
    };
    Bar->OnChange = [this](TObject*) { ++Changes; };
  }
  void TearDown() override {
    Bar.reset();
    ContainersTest::TearDown();
  }
  std::unique_ptr<TScrollBar> Bar;
  std::vector<std::pair<TScrollCode, int>> Heard;
  int Changes = 0, Override = -1;
};

// CS6
TEST_F(ScrollBarControlTest, ParamsClampThePositionToTheLastPage) {
  Bar->SetParams(0, 0, 99);
  Bar->SetPageSize(10);
  Bar->SetPosition(95);
  EXPECT_EQ(Bar->Position(), 90);
  EXPECT_EQ(Changes, 1);
  Bar->SetPosition(90);
  EXPECT_EQ(Changes, 1);  // no change, no event
  Bar->SetPosition(-3);
  EXPECT_EQ(Bar->Position(), 0);
  ShowForm();
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(Bar->Handle(), SB_CTL, si));
  EXPECT_EQ(si.nMax, 99);
  EXPECT_EQ(si.nPage, 10u);
  EXPECT_EQ(Bar->Perform(SBM_SETPOS, 95), 0);  // the previous position
  EXPECT_EQ(Bar->Perform(SBM_GETPOS), 90);       // the native window clamps alike
  EXPECT_THROW(Bar->SetMax(5), EInvalidOperation);  // below the page
  EXPECT_THROW(Bar->SetParams(0, 10, 9), EInvalidOperation);
  EXPECT_THROW(Bar->SetPageSize(101), EInvalidOperation);
  EXPECT_EQ(Bar->Max(), 99);
}

// CS4, CS6
TEST_F(ScrollBarControlTest, MouseRequestsReachOnScrollThroughTheParent) {
  Bar->SetSmallChange(2);
  Bar->SetLargeChange(20);
  ShowForm();
  ZvSimulateClick(128, 15);  // the right arrow (121 wide from x 10)
  EXPECT_EQ(Bar->Position(), 2);
  ZvSimulateClick(100, 15);  // the track right of the thumb
  EXPECT_EQ(Bar->Position(), 22);
  ASSERT_GE(Heard.size(), 2u);
  EXPECT_EQ(Heard[0], std::make_pair(scLineDown, 2));
  Override = 50;  // OnScroll decides the position
  ZvSimulateClick(100, 15);
  EXPECT_EQ(Bar->Position(), 50);
  Override = -1;
  Heard.clear();
  // The thumb (17 long) sits at 17 + 70 * 50 / 100 = 52 from the bar's start.
  ZvSimulateMouseDown(mbLeft, 10 + 52 + 5, 15);
  ZvSimulateMouseMove(10 + 52 + 5 + 35, 15);
  EXPECT_EQ(Bar->Position(), 100);  // dragged by half the room
  ZvSimulateMouseUp(mbLeft, 10 + 52 + 5 + 35, 15);
  ASSERT_EQ(Heard.size(), 3u);
  EXPECT_EQ(Heard[0], std::make_pair(scTrack, 100));
  EXPECT_EQ(Heard[1], std::make_pair(scPosition, 100));
  EXPECT_EQ(Heard[2].first, scEndScroll);
}

// CS6
TEST_F(ScrollBarControlTest, KeysMoveByTheirChanges) {
  Bar->SetLargeChange(10);
  ShowForm();
  Bar->SetFocus();
  struct Case {
    uint16_t Key;
    int Want;
  } cases[] = {{VK_RIGHT, 1}, {VK_DOWN, 2}, {VK_NEXT, 12}, {VK_LEFT, 11}, {VK_PRIOR, 1}, {VK_END, 100}, {VK_HOME, 0}};
  for (const Case& c : cases) {
    ZvSimulateKey(c.Key);
    EXPECT_EQ(Bar->Position(), c.Want) << c.Key;
  }
}

// CS5, CS6
TEST_F(ScrollBarControlTest, VerticalKindAndPaintingPerMode) {
  Bar->SetKind(sbVertical);
  EXPECT_EQ(Bar->Width(), 17);
  EXPECT_EQ(Bar->Height(), 121);
  ShowForm();
  EXPECT_TRUE(GetWindowLongPtrW(Bar->Handle(), GWL_STYLE) & SBS_VERT);
  ZvClearStyleDrawLog();
  RedrawWindow(Bar->Handle(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(DrawLines("DrawFrameControl 3 0 0,0,17,17").size(), 1u);  // the up arrow
  EXPECT_EQ(DrawLines("DrawFrameControl 3 1 0,104,17,121").size(), 1u);
  Bar->SetEnabled(false);
  ZvClearStyleDrawLog();
  RedrawWindow(Bar->Handle(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(DrawLines("DrawFrameControl 3 256 ").size(), 1u);  // inactive, no thumb
  EXPECT_TRUE(DrawLines("DrawFrameControl 4").empty());
  TStyleManager::SetSystemStyleEnabled(true);
  ZvClearStyleDrawLog();
  RedrawWindow(Bar->Handle(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The disabled arrows' elements: up 4, down 8.
  EXPECT_EQ(DrawLines("DrawElement Windows ScrollBar 1 4 ").size(), 1u);
  EXPECT_EQ(DrawLines("DrawElement Windows ScrollBar 1 8 ").size(), 1u);
}

// CS1, CS4: the native class on its own, without a control.
TEST_F(ScrollBarControlTest, NativeWindowAnswersAndTellsItsParent) {
  ShowForm();
  ZvRegisterScrollBarClass();
  HWND h = CreateWindowExW(0, u"SCROLLBAR", u"", WS_CHILD | WS_VISIBLE | SBS_VERT, 200, 10, 17, 100, Form->Handle());
  ASSERT_NE(h, 0u);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMin = 0, si.nMax = 49, si.nPage = 10, si.nPos = 45;
  EXPECT_EQ(SendMessageW(h, SBM_SETSCROLLINFO, 1, reinterpret_cast<LPARAM>(&si)), 40);
  EXPECT_EQ(SendMessageW(h, SBM_GETPOS, 0, 0), 40);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(SendMessageW(h, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(&sbi)));
  EXPECT_EQ(sbi.rcScrollBar, Rect(200, 10, 217, 110));
  EXPECT_EQ(sbi.dxyLineButton, 17);
  // The form hears the request with the bar's window; no control answers it.
  std::vector<TScrollRequest> heard;
  ZvSetMessageLogging(true);
  ZvSimulateClick(208, 105);  // the down arrow
  ZvSetMessageLogging(false);
  for (auto& e : ZvMessageLog())
    if (e.Msg == WM_VSCROLL && e.Wnd == Form->Handle() && static_cast<HWND>(e.LParam) == h)
      heard.push_back({e.Msg, static_cast<UINT>(e.WParam & 0xFFFF), 0});
  EXPECT_EQ(heard, (std::vector<TScrollRequest>{{WM_VSCROLL, SB_LINEDOWN, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}}));
  DestroyWindow(h);
}

using LabelTest = ContainersTest;

// CS9
TEST_F(LabelTest, EllipsisShortensOneLineToTheWidth) {
  struct Case {
    TEllipsisPosition Position;
    const char16_t* Text;
    int Width;
    const char16_t* Want;
  } cases[] = {
      {epNone, u"Hello world again", 70, u"Hello world again"},
      {epEndEllipsis, u"Hello world again", 70, u"Hello w..."},
      {epWordEllipsis, u"Hello world again", 84, u"Hello..."},
      {epPathEllipsis, u"C:\\Data\\Deep\\file.txt", 119, u"C:\\Da...\\file.txt"},
      {epEndEllipsis, u"Short", 70, u"Short"},
  };
  for (const Case& c : cases) {
    TLabel label(nullptr);
    label.SetAutoSize(false);
    label.SetBounds(0, 0, c.Width, 13);
    label.SetCaption(c.Text);
    label.SetEllipsisPosition(c.Position);
    EXPECT_EQ(label.DisplayText(), UnicodeString(c.Want)) << U8(c.Text);
  }
  TLabel label(nullptr);
  label.SetEllipsisEnd(true);
  EXPECT_EQ(label.EllipsisPosition(), epEndEllipsis);
}

// A canvas that keeps where texts were drawn.
class TTextPlaces : public TZvRecordingCanvas {
 public:
  using TZvRecordingCanvas::TZvRecordingCanvas;
  std::vector<int> Tops;
  int DrawText(StringView AText, TRect& ARect, uint32_t AFlags) override {
    if (!(AFlags & DT_CALCRECT)) Tops.push_back(ARect.Top);
    return TZvRecordingCanvas::DrawText(AText, ARect, AFlags);
  }
};

// CS9
TEST_F(LabelTest, LayoutPlacesTheTextAndUpdatePaintsAtOnce) {
  TLabel label(nullptr);
  label.SetParent(Form.get());
  label.SetAutoSize(false);
  label.SetBounds(0, 0, 100, 41);
  label.SetCaption(u"Text");
  label.SetTransparent(true);
  ShowForm();
  TTextPlaces canvas(400, 300);
  ZvSetPaintTarget(&canvas);
  for (TTextLayout layout : {tlTop, tlCenter, tlBottom}) {
    label.SetLayout(layout);
    label.Update();  // the invalidated label paints now, not at the next pump
  }
  ZvSetPaintTarget(nullptr);
  // A line of 13 in 41 pixels.
  EXPECT_EQ(canvas.Tops, (std::vector<int>{0, 14, 28}));
  for (auto& l : canvas.Calls) EXPECT_NE(l.rfind("FillRect 0,0,100,41", 0), 0u) << "transparent: no fill";
}

}  // namespace

// Window scroll bars: the scroll record's clamping, showing and hiding by
// range, the non-client geometry, mouse tracking and painting per mode.
#include "Clock.h"
#include "ContainersFixture.h"

namespace {

std::vector<TScrollRequest> gRequests;
bool gFollowPages = false;  // the window moves its vertical position by the page requests

LRESULT RecordingProc(HWND h, UINT Msg, WPARAM w, LPARAM l) {
  if (Msg == WM_VSCROLL || Msg == WM_HSCROLL) {
    UINT code = static_cast<UINT>(w & 0xFFFF);
    gRequests.push_back({Msg, code, static_cast<int16_t>((w >> 16) & 0xFFFF)});
    if (gFollowPages && Msg == WM_VSCROLL && code == SB_PAGEDOWN) {
      SCROLLINFO si;
      si.fMask = SIF_POS | SIF_PAGE;
      GetScrollInfo(h, SB_VERT, si);
      SetScrollPos(h, SB_VERT, si.nPos + static_cast<int>(si.nPage), true);
    }
  }
  return DefWindowProcW(h, Msg, w, l);
}

class WindowScrollBarTest : public ContainersTest {
 protected:
  void SetUp() override {
    ContainersTest::SetUp();
    gRequests.clear();
    gFollowPages = false;
    RegisterClassW(u"ZvScrollTestWindow", &RecordingProc);
  }
  HWND MakeWindow(uint32_t AStyle, int W = 100, int H = 200) {
    return CreateWindowExW(0, u"ZvScrollTestWindow", u"", WS_VISIBLE | AStyle, 100, 100, W, H, 0);
  }
  static void SetBar(HWND h, int ABar, int AMin, int AMax, UINT APage, int APos, UINT AExtra = 0) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | AExtra;
    si.nMin = AMin, si.nMax = AMax, si.nPage = APage, si.nPos = APos;
    SetScrollInfo(h, ABar, si, true);
  }
};

// CS2
TEST_F(WindowScrollBarTest, SetScrollInfoClampsPageAndPosition) {
  struct Case {
    int Min, Max;
    UINT Page;
    int Pos;
    UINT WantPage;
    int WantPos;
  } cases[] = {
      {0, 99, 10, 95, 10, 90},  // the last page starts at max - page + 1
      {0, 99, 10, 90, 10, 90},  {0, 99, 0, 150, 0, 99},    {0, 99, 10, -5, 10, 0},
      {0, 99, 500, 40, 100, 0}, {-50, 50, 1, 60, 1, 50},   {5, 5, 0, 9, 0, 5},
  };
  HWND h = MakeWindow(WS_VSCROLL);
  for (const Case& c : cases) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = c.Min, si.nMax = c.Max, si.nPage = c.Page, si.nPos = c.Pos;
    EXPECT_EQ(SetScrollInfo(h, SB_VERT, si, false), c.WantPos) << c.Min << ".." << c.Max << " page " << c.Page;
    SCROLLINFO got;
    got.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, got));
    EXPECT_EQ(got.nPage, c.WantPage);
    EXPECT_EQ(got.nPos, c.WantPos);
    EXPECT_EQ(got.nTrackPos, c.WantPos);  // not dragged: the position
  }
  EXPECT_EQ(SetScrollPos(h, SB_VERT, 3, false), 5);
  int lo = 0, hi = 0;
  ASSERT_TRUE(GetScrollRange(h, SB_VERT, lo, hi));
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 5);
  EXPECT_EQ(SetScrollInfo(0, SB_VERT, SCROLLINFO{}, false), 0);
}

// CS1, CS2
TEST_F(WindowScrollBarTest, BarsTakeTheClientAreaAndFollowTheRange) {
  HWND h = MakeWindow(0);
  TRect r;
  GetClientRect(h, r);
  EXPECT_EQ(r, Rect(0, 0, 100, 200));
  SetBar(h, SB_VERT, 0, 399, 200, 0);  // more than a page: shown
  SetBar(h, SB_HORZ, 0, 99, 100, 0);   // fits: stays hidden
  GetClientRect(h, r);
  EXPECT_EQ(r, Rect(0, 0, 83, 200));
  SetBar(h, SB_HORZ, 0, 299, 83, 0);
  GetClientRect(h, r);
  EXPECT_EQ(r, Rect(0, 0, 83, 183));
  SetBar(h, SB_VERT, 0, 99, 200, 0);  // fits now: hidden again
  EXPECT_FALSE(GetWindowLongPtrW(h, GWL_STYLE) & WS_VSCROLL);
  // Asked to stay, the bar is disabled instead.
  SetBar(h, SB_VERT, 0, 99, 200, 0, SIF_DISABLENOSCROLL);
  EXPECT_TRUE(GetWindowLongPtrW(h, GWL_STYLE) & WS_VSCROLL);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(h, OBJID_VSCROLL, sbi));
  EXPECT_EQ(sbi.rgstate[0], STATE_SYSTEM_UNAVAILABLE);
  ShowScrollBar(h, SB_BOTH, false);
  GetClientRect(h, r);
  EXPECT_EQ(r, Rect(0, 0, 100, 200));
  ASSERT_TRUE(GetScrollBarInfo(h, OBJID_HSCROLL, sbi));
  EXPECT_EQ(sbi.rgstate[0], STATE_SYSTEM_INVISIBLE);
}

// CS3
TEST_F(WindowScrollBarTest, ScrollBarInfoGivesTheBarAndItsThumb) {
  HWND h = MakeWindow(WS_VSCROLL | WS_HSCROLL);
  SetBar(h, SB_VERT, 0, 99, 50, 50);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(h, OBJID_VSCROLL, sbi));
  // The vertical bar stops above the horizontal one: 183 long, arrows of
  // 17, a track of 149 and a thumb of half of it at the end.
  EXPECT_EQ(sbi.rcScrollBar, Rect(183, 100, 200, 283));
  EXPECT_EQ(sbi.dxyLineButton, 17);
  EXPECT_EQ(sbi.xyThumbTop, 17 + 149 - 74);
  EXPECT_EQ(sbi.xyThumbBottom, 17 + 149);
  EnableScrollBar(h, SB_VERT, ESB_DISABLE_UP);
  ASSERT_TRUE(GetScrollBarInfo(h, OBJID_VSCROLL, sbi));
  EXPECT_EQ(sbi.rgstate[1], STATE_SYSTEM_UNAVAILABLE);
  EXPECT_EQ(sbi.rgstate[5], 0u);
  // Nothing to scroll horizontally: no thumb.
  ASSERT_TRUE(GetScrollBarInfo(h, OBJID_HSCROLL, sbi));
  EXPECT_EQ(sbi.rgstate[3], STATE_SYSTEM_INVISIBLE);
}

// CS4
TEST_F(WindowScrollBarTest, ArrowsPagesAndTheThumbSendScrollRequests) {
  HWND h = MakeWindow(WS_VSCROLL);
  SetBar(h, SB_VERT, 0, 99, 50, 0);
  // The bar at x 183..200 of the window at (100, 100): thumb 117..200.
  ZvSimulateClick(190, 295);  // the down arrow
  ZvSimulateClick(190, 250);  // the track below the thumb
  EXPECT_EQ(gRequests, (std::vector<TScrollRequest>{{WM_VSCROLL, SB_LINEDOWN, 0},
                                                    {WM_VSCROLL, SB_ENDSCROLL, 0},
                                                    {WM_VSCROLL, SB_PAGEDOWN, 0},
                                                    {WM_VSCROLL, SB_ENDSCROLL, 0}}));
  gRequests.clear();
  ZvSimulateMouseDown(mbLeft, 190, 130);  // on the thumb
  EXPECT_EQ(GetCapture(), h);
  ZvSimulateMouseMove(190, 130 + 50);  // drag by half the track
  ZvSimulateMouseMove(400, 130 + 500);  // far off the bar: held at the end
  SCROLLINFO si;
  si.fMask = SIF_POS | SIF_TRACKPOS;
  GetScrollInfo(h, SB_VERT, si);
  EXPECT_EQ(si.nTrackPos, 50);
  EXPECT_EQ(si.nPos, 0);  // the window moves the position, not the bar
  ZvSimulateMouseUp(mbLeft, 400, 630);
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(gRequests, (std::vector<TScrollRequest>{{WM_VSCROLL, SB_THUMBTRACK, 30},
                                                    {WM_VSCROLL, SB_THUMBTRACK, 50},
                                                    {WM_VSCROLL, SB_THUMBPOSITION, 50},
                                                    {WM_VSCROLL, SB_ENDSCROLL, 0}}));
  // Disabled arrows send nothing.
  gRequests.clear();
  EnableScrollBar(h, SB_VERT, ESB_DISABLE_DOWN);
  ZvSimulateClick(190, 295);
  EXPECT_TRUE(gRequests.empty());
}

// CS4: a held arrow repeats after the delay, a held page until the thumb
// reaches the point pressed.
TEST_F(WindowScrollBarTest, HeldPressesRepeatOnThePlatformClock) {
  TManualClock clock;
  HWND h = MakeWindow(WS_VSCROLL);
  SetBar(h, SB_VERT, 0, 999, 100, 0);
  auto count = [](UINT ACode) {
    return std::count_if(gRequests.begin(), gRequests.end(), [&](auto& r) { return r.Code == ACode; });
  };
  ZvSimulateMouseDown(mbLeft, 190, 295);  // the down arrow
  EXPECT_EQ(count(SB_LINEDOWN), 1);
  clock.Advance(399);
  ZvPump();
  EXPECT_EQ(count(SB_LINEDOWN), 1);
  clock.Advance(1);
  ZvPump();
  EXPECT_EQ(count(SB_LINEDOWN), 2);
  for (int i = 0; i < 3; ++i) {
    clock.Advance(50);
    ZvPump();
  }
  EXPECT_EQ(count(SB_LINEDOWN), 5);
  ZvSimulateMouseUp(mbLeft, 190, 295);
  clock.Advance(1000);
  ZvPump();
  EXPECT_EQ(count(SB_LINEDOWN), 5);
  // The track below the thumb at y 150 of the window: pages while the
  // thumb (16 long, moved 16 a page) lies above the point.
  gRequests.clear();
  gFollowPages = true;
  ZvSimulateMouseDown(mbLeft, 190, 250);
  for (int i = 0; i < 20; ++i) {
    clock.Advance(i == 0 ? 400 : 50);
    ZvPump();
  }
  ZvSimulateMouseUp(mbLeft, 190, 250);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(h, OBJID_VSCROLL, sbi));
  EXPECT_LE(sbi.xyThumbTop, 150);
  EXPECT_GE(sbi.xyThumbBottom, 150 - 16);
  EXPECT_EQ(count(SB_PAGEDOWN), GetScrollPos(h, SB_VERT) / 100);
  EXPECT_GT(count(SB_PAGEDOWN), 2);  // repeated, then stopped at the point
  EXPECT_LT(count(SB_PAGEDOWN), 20);
}

// CS5
TEST_F(WindowScrollBarTest, BarsPaintPerStyleMode) {
  HWND h = MakeWindow(WS_VSCROLL | WS_HSCROLL);
  SetBar(h, SB_VERT, 0, 99, 50, 0);
  ZvPump();
  ZvClearStyleDrawLog();
  RedrawWindow(h, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  // Styles off: four arrows and one thumb as frame controls, the second
  // bar's arrows inactive (nothing to scroll there, no thumb).
  EXPECT_EQ(DrawLines("DrawFrameControl 3 ").size(), 4u);
  EXPECT_EQ(DrawLines("DrawFrameControl 4 16").size(), 1u);
  EXPECT_TRUE(DrawLines("DrawElement").empty());
  TStyleManager::SetSystemStyleEnabled(true);
  ZvClearStyleDrawLog();
  RedrawWindow(h, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  auto lines = DrawLines("DrawElement Windows ScrollBar");
  // Two tracks, four arrows, one thumb, the size box.
  EXPECT_EQ(lines.size(), 8u);
  EXPECT_EQ(DrawLines("ScrollBar 5 1 83,183,100,200").size(), 1u);
  EXPECT_TRUE(DrawLines("DrawFrameControl").empty());
}

}  // namespace

// The framework's scrolling hook: bars of absurd size refused, arrows of a
// bar without a thumb disabled, the corner colour, one thumb position after
// a drag, and the trace counter standing still with the log off.
#include "ContainersFixture.h"
#include "LogSupport.h"
#include "iAppContext.h"
#include "iKVORStylesACe.h"
#include "uAppContext.h"
#include "uLogs.h"
#include "uZCLScrollingStyleHook.h"

namespace {

// A scrolling control of the test's own with both window bars.
class TGridStub : public TCustomControl {
 public:
  // The name shows up in the hook's log lines, so the texts searched for below, such as ":Grid_0",
  // depend on it.
  explicit TGridStub(TComponent* AOwner) : TCustomControl(AOwner) { SetName(u"Grid"); }
  std::vector<TScrollRequest> Requests;
  // Requests are noted before the inherited dispatch, in order of arrival. The position is the
  // high word read as a signed 16-bit number.
  void Dispatch(TMessage& M) override {
    if (M.Msg == WM_VSCROLL || M.Msg == WM_HSCROLL)
      Requests.push_back({M.Msg, M.WParamLo(), static_cast<int16_t>(M.WParamHi())});
    TCustomControl::Dispatch(M);
  }

 protected:
  // Both bar styles are added after the inherited parameters are filled in, so the window has its
  // two bars from creation.
  void CreateParams(TCreateParams& P) override {
    TCustomControl::CreateParams(P);
    P.Style |= WS_VSCROLL | WS_HSCROLL;
  }
};

// The hook with its states and rectangles open to the test.
class TOpenHook : public TZCLScrollingStyleHook {
 public:
  using TZCLScrollingStyleHook::TZCLScrollingStyleHook;
  // These rectangles count only while Override is true; otherwise the hook's own geometry is used,
  // as in the drag and corner tests.
  TRect HorzOverride, VertOverride;
  bool Override = false;
  TRect HorzScrollRect() override { return Override ? HorzOverride : TZCLScrollingStyleHook::HorzScrollRect(); }
  TRect VertScrollRect() override { return Override ? VertOverride : TZCLScrollingStyleHook::VertScrollRect(); }
  // Puts the vertical arrows into a hot or pressed state without any mouse input.
  void SetArrowStates(TThemedScrollBar AUp, TThemedScrollBar ADown) { fVertUpState = AUp, fVertDownState = ADown; }
  // Calls the two draw methods directly, horizontal first, so no window message is involved and a
  // refused horizontal bar can be seen not to stop the vertical one.
  void DrawBoth(HDC DC) {
    DrawHorzScroll(DC);
    DrawVertScroll(DC);
  }
};

// A style manager answering one colour.
class TOneColorStyles : public TZvApplicationContextExtension, public virtual IZvKvorStyleManagerACe {
 public:
  TOneColorStyles() { Expose<IZvKvorStyleManagerACe>(); }
  void SetSystemStyle(bool) override {}
  void SetKvorStyle() override {}
  // The answer is the same for every name, so the colour alone can't prove the right one was asked
  // for; Asked keeps the names for that.
  TColor GetKVORColor(const UnicodeString& AName) override {
    Asked.push_back(AName);
    return 0x123456;
  }
  TSelectedStyle GetSelectedStyle() override { return ssKvor; }
  void SetSelectedStyle(TSelectedStyle, TSelectedStyle) override {}
  void SaveSelectedStyleToRegistry() override {}
  void SaveStyleToRegistry(TSelectedStyle) override {}
  void SetStyleFromRegistry(TSelectedStyle) override {}
  void ReloadColorForKvorStyle(int32_t) override {}
  void ReloadColorAndBitmapsForKvorStyle(int32_t) override {}
  std::vector<UnicodeString> Asked;
};

class ZclScrollingHookTest : public ContainersTest {
 protected:
  void SetUp() override {
    ContainersTest::SetUp();
    // The factory is registered under its name before the grid's class is tied to that name, and
    // both before the style is set and the form shown.
    TStyleEngine::RegisterStyleHookClass(u"TOpenHook", [](TControl* c) { return std::make_unique<TOpenHook>(c); });
    Grid = std::make_unique<TGridStub>(nullptr);
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 120, 100);
    TStyleEngine::RegisterStyleHook(Grid->ClassName(), u"TOpenHook");
    TStyleManager::SetStyle(&Style);
    ShowForm();
    // The grid is 120 by 100 and each bar takes 17, which leaves a client area of 103 by 83: the
    // two page sizes. Vertically 200 units against a page of 83 give positions 0 to 117.
    SetBar(SB_VERT, 0, 199, 83);
    SetBar(SB_HORZ, 0, 99, 103, SIF_DISABLENOSCROLL);  // shown, nothing to scroll
  }
  void TearDown() override {
    // The style goes first because Style is a member of this fixture. The grid must outlive the
    // unregistering, which asks it for its class name.
    TStyleManager::SetStyle(nullptr);
    TStyleEngine::UnRegisterStyleHook(Grid->ClassName(), u"TOpenHook");
    TStyleEngine::RegisterStyleHookClass(u"TOpenHook", nullptr);
    Grid.reset();
    ContainersTest::TearDown();
  }
  void SetBar(int ABar, int AMin, int AMax, UINT APage, UINT AExtra = 0) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | AExtra;
    si.nMin = AMin, si.nMax = AMax, si.nPage = APage;
    SetScrollInfo(Grid->Handle(), ABar, si, true);
  }
  // Null when the grid has no hook or one of another class, so tests assert it before use.
  TOpenHook* Hook() { return dynamic_cast<TOpenHook*>(TStyleEngine::FindHook(Grid.get())); }
  TTestStyle Style;
  std::unique_ptr<TGridStub> Grid;
};

TEST_F(ZclScrollingHookTest, AbsurdBarsAreNotDrawn) {
  // The refusals can be read only while this log is on, and it stays on for the whole test.
  TLogToMemory log(*ZvLogByName(u"GridPaintMsg"), u"[Logs]\nEnabled=1\nLevel=6\n");
  ASSERT_NE(Hook(), nullptr);
  // The first three fail on their measurements, the third with a width of 5 - 10 = -5. The fourth
  // passes that check and fails later, when its drawing surface gets no handle. The 0 after the
  // name is the message counter, which direct drawing leaves alone.
  struct Case {
    TRect Horz;
    std::string Line;  // the refusal written
  } cases[] = {
      {Rect(0, 0, 2000000, 17), "DrawHorzScroll_ExceptionA :Grid_0_Width:2000000_Height:17"},
      {Rect(0, 0, 50, 1100000), "DrawHorzScroll_ExceptionA :Grid_0_Width:50_Height:1100000"},
      {Rect(10, 0, 5, 17), "DrawHorzScroll_ExceptionA :Grid_0_Width:-5_Height:17"},
      {Rect(0, 0, 40000, 17), "DrawHorzScroll_ExceptionH:Grid_B.Canvas.Handle = 0"},  // beyond any image surface
  };
  TZvCanvas canvas(200, 200);
  for (const Case& c : cases) {
    Hook()->Override = true;
    Hook()->HorzOverride = c.Horz;
    Hook()->VertOverride = TRect{};  // no vertical bar: nothing but the before and after lines
    // Emptied for each case, so that a line from an earlier case can't satisfy this one.
    ZvMonitorList().Get().Clear();
    ZvClearStyleDrawLog();
    Hook()->DrawBoth(&canvas);
    std::string text = log.Text();
    EXPECT_NE(text.find(c.Line), std::string::npos) << text;
    // A refused bar never reaches its closing line, while the vertical bar still writes its own.
    EXPECT_EQ(text.find("DrawHorzScroll_After"), std::string::npos) << text;
    EXPECT_NE(text.find("DrawVertScroll_After :Grid_0"), std::string::npos) << text;
    EXPECT_TRUE(DrawLines("DrawElement").empty());
  }
}

TEST_F(ZclScrollingHookTest, ArrowsOfABarWithoutThumbAreDisabled) {
  ASSERT_NE(Hook(), nullptr);
  SetBar(SB_VERT, 0, 99, 100, SIF_DISABLENOSCROLL);  // the vertical bar has nothing to scroll now
  // Hot and pressed are chosen because a hook that went by the states would draw elements 2 and 7
  // here, not 4 and 8.
  Hook()->SetArrowStates(tsArrowBtnUpHot, tsArrowBtnDownPressed);
  ZvClearStyleDrawLog();
  TZvCanvas canvas(200, 200);
  Hook()->DrawBoth(&canvas);
  // No thumb element; both bars' arrows in their disabled elements
  // (left 12, right 16, up 4, down 8), whatever their states.
  EXPECT_TRUE(DrawLines("ScrollBar 2 ").empty());
  // The space after each number ends it, so a longer number with the same first digits can't
  // match. Left and right come from the horizontal bar, which SetUp left with nothing to scroll.
  for (const char* part : {"ScrollBar 1 12 ", "ScrollBar 1 16 ", "ScrollBar 1 4 ", "ScrollBar 1 8 "})
    EXPECT_EQ(DrawLines(part).size(), 1u) << part;
  // With a thumb the states show.
  SetBar(SB_VERT, 0, 199, 83);
  // The arrow states set above still stand; only the range has changed, so the return of the thumb
  // alone makes them count.
  ZvClearStyleDrawLog();
  Hook()->DrawBoth(&canvas);
  EXPECT_EQ(DrawLines("ScrollBar 1 2 ").size(), 1u);  // up, hot
  EXPECT_EQ(DrawLines("ScrollBar 1 7 ").size(), 1u);  // down, pressed
}

TEST_F(ZclScrollingHookTest, CornerTakesTheStyleManagersColour) {
  auto paintCorner = [&] {
    // The canvas starts white, so a corner left unpainted would differ from both expected colours.
    // The corner covers x 103 to 120 and y 83 to 100.
    TZvCanvas canvas(200, 200, clWhite);
    ZvSetPaintTarget(&canvas);
    RedrawWindow(Grid->Handle(), nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    // The target is a local canvas and must be released before the lambda returns.
    ZvSetPaintTarget(nullptr);
    return std::make_pair(canvas.GetPixel(110, 90), canvas.GetPixel(110, 50));  // the corner, the vertical bar
  };
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  ASSERT_TRUE(internals);
  ASSERT_FALSE(ZvQueryExtension<IZvKvorStyleManagerACe>(AppContext())) << "the test expects no style manager";
  // Without a style manager: clBtnFace.
  EXPECT_EQ(paintCorner().first, ColorToRGB(clBtnFace));
  auto styles = MakeObj<TOneColorStyles>();
  internals->RegisterExtension(IZvKvorStyleManagerACe::IID, IRef<IZvApplicationContextExtension>(styles.get()));
  auto [corner, bar] = paintCorner();
  // Unregistered before the checks, since a failing ASSERT leaves the test at once and would leave
  // the extension in place for later tests.
  internals->UnregisterExtension(IZvKvorStyleManagerACe::IID, false);
  EXPECT_EQ(corner, TColor(0x123456));
  EXPECT_EQ(bar, TColor(0x00FF00));  // the test style's elements
  ASSERT_FALSE(styles->Asked.empty());
  EXPECT_EQ(styles->Asked[0], u"acl_ScrollBarBetweenColor");
  // One bar: no corner filled.
  ShowScrollBar(Grid->Handle(), SB_HORZ, false);
  EXPECT_EQ(paintCorner().first, TColor(0x00FF00));  // the vertical bar's arrow reaches down there now
}

TEST_F(ZclScrollingHookTest, DragGivesOneThumbPositionAfterTheRelease) {
  ASSERT_NE(Hook(), nullptr);
  TRect thumb = Hook()->VertSliderRect();
  ZvSimulateMouseDown(mbLeft, 110, thumb.Top + 2);
  // With the thumb at the top, just below the 17 pixel arrow, y runs 19, 29 and so on to 99. That
  // is 80 pixels of drag on a track of 49, so the thumb is held at its end.
  for (int y = thumb.Top + 2; y <= 100; y += 10) ZvSimulateMouseMove(110, y);
  // Unlike the platform's hook, this one sends no track requests during the drag; the position is
  // kept in the hook, where ScrollPos gives it.
  EXPECT_FALSE(std::any_of(Grid->Requests.begin(), Grid->Requests.end(),
                           [](const TScrollRequest& r) { return r.Code == SB_THUMBTRACK || r.Code == SB_THUMBPOSITION; }));
  float last = Hook()->ScrollPos();
  EXPECT_EQ(last, 117.0f);  // the last position: 199 - 83 + 1
  ZvSimulateMouseUp(mbLeft, 110, 100);
  std::vector<TScrollRequest> positions;
  // Both codes are gathered, so a late track request would also break the count of one.
  for (auto& r : Grid->Requests)
    if (r.Code == SB_THUMBPOSITION || r.Code == SB_THUMBTRACK) positions.push_back(r);
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(positions[0], (TScrollRequest{WM_VSCROLL, SB_THUMBPOSITION, 117}));
  // It came after the end of the drag.
  EXPECT_EQ(Grid->Requests.back(), positions[0]);
  EXPECT_EQ(Grid->Requests[Grid->Requests.size() - 2].Code, SB_ENDSCROLL);
}

TEST_F(ZclScrollingHookTest, CounterStandsStillWhileTheLogIsOff) {
  ASSERT_NE(Hook(), nullptr);
  ASSERT_FALSE(ZvLogByName(u"GridPaintMsg")->GetActive());
  // WM_NULL asks nothing of the control but still passes through the hook's window procedure,
  // where messages are counted.
  for (int i = 0; i < 5; ++i) Grid->Perform(WM_NULL);
  RedrawWindow(Grid->Handle(), nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  EXPECT_EQ(Hook()->NumberMessage(), 0);
  {
    // The log is on only inside this block; its end switches it off again.
    TLogToMemory log(*ZvLogByName(u"GridPaintMsg"), u"[Logs]\nEnabled=1\nLevel=6\n");
    Grid->Perform(WM_NULL);
    Grid->Perform(WM_NULL);
    EXPECT_EQ(Hook()->NumberMessage(), 2);
    std::string text = log.Text();
    // The first message counted carries number 1 on both lines, so the counter goes up before the
    // first of them is written.
    EXPECT_NE(text.find("TZCLScrollingStyleHook.WndProc_Before:Grid_1"), std::string::npos) << text;
    EXPECT_NE(text.find("TZCLScrollingStyleHook.WndProc_After :Grid_1"), std::string::npos) << text;
  }
  Grid->Perform(WM_NULL);
  // Switching the log off stops the counter but doesn't reset it.
  EXPECT_EQ(Hook()->NumberMessage(), 2);
}

}  // namespace

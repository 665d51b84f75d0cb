// The platform's scrolling, scroll-box and group-box hooks under a custom
// style: the bars painted from the hook's states, the drag turned into
// requests to the control, the group box painted by its hook.
#include "ContainersFixture.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

namespace {

// A scroll box that keeps the scroll requests reaching it (after its hook).
class TRecordingScrollBox : public TScrollBox {
 public:
  using TScrollBox::TScrollBox;
  std::vector<TScrollRequest> Requests;
  void Dispatch(TMessage& M) override {
    if (M.Msg == WM_VSCROLL || M.Msg == WM_HSCROLL)
      Requests.push_back({M.Msg, M.WParamLo(), static_cast<int16_t>(M.WParamHi())});
    TScrollBox::Dispatch(M);
  }
};

class ScrollingHookTest : public ContainersTest {
 protected:
  void SetUp() override {
    ContainersTest::SetUp();
    ZvRegisterStyleHookClasses();
    Box = std::make_unique<TRecordingScrollBox>(nullptr);
    Box->SetBorderStyle(TFormBorderStyle::bsNone);
    Box->SetParent(Form.get());
    Box->SetBounds(0, 0, 100, 100);
    Tall = std::make_unique<TPanel>(nullptr);
    Tall->SetParent(Box.get());
    Tall->SetBounds(0, 0, 50, 300);
    TStyleEngine::RegisterStyleHook(Box->ClassName(), u"TScrollBoxStyleHook");
    TStyleManager::SetStyle(&Style);
    ShowForm();
  }
  void TearDown() override {
    TStyleManager::SetStyle(nullptr);
    TStyleEngine::UnRegisterStyleHook(Box->ClassName(), u"TScrollBoxStyleHook");
    Tall.reset();
    Box.reset();
    ContainersTest::TearDown();
  }
  TTestStyle Style;
  std::unique_ptr<TRecordingScrollBox> Box;
  std::unique_ptr<TPanel> Tall;
};

// CS5
TEST_F(ScrollingHookTest, HookPaintsTheBarsFromItsStates) {
  auto* hook = dynamic_cast<TScrollingStyleHook*>(TStyleEngine::FindHook(Box.get()));
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->VertScrollRect(), Rect(83, 0, 100, 100));
  EXPECT_TRUE(hook->HorzScrollRect().IsEmpty());
  ZvClearStyleDrawLog();
  RedrawWindow(Box->Handle(), nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  // Track, thumb, two arrows of the vertical bar, in the test style; the
  // native classic drawing never runs.
  EXPECT_EQ(DrawLines("DrawElement Test ScrollBar").size(), 4u);
  EXPECT_EQ(DrawLines("ScrollBar 2 5 83,17,100,").size(), 1u);  // the vertical thumb, normal
  EXPECT_TRUE(DrawLines("DrawFrameControl").empty());
  // The mouse over the up arrow makes it hot; over the client no longer.
  ZvSimulateMouseMove(90, 5);
  ZvClearStyleDrawLog();
  RedrawWindow(Box->Handle(), nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  EXPECT_EQ(DrawLines("ScrollBar 1 2 83,0,100,17").size(), 1u);
  ZvSimulateMouseMove(30, 30);
  ZvClearStyleDrawLog();
  RedrawWindow(Box->Handle(), nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  EXPECT_EQ(DrawLines("ScrollBar 1 1 83,0,100,17").size(), 1u);
}

// CS4, CS5
TEST_F(ScrollingHookTest, DragSendsTrackRequestsThenTheLastPosition) {
  auto* hook = dynamic_cast<TScrollingStyleHook*>(TStyleEngine::FindHook(Box.get()));
  ASSERT_NE(hook, nullptr);
  TRect thumb = hook->VertSliderRect();
  ZvSimulateMouseDown(mbLeft, 90, thumb.Top + 3);
  EXPECT_EQ(hook->VertSliderState(), tsThumbBtnVertPressed);
  ZvSimulateMouseMove(90, thumb.Top + 3 + 20);
  ZvSimulateMouseMove(90, thumb.Top + 3 + 40);
  ZvClearStyleDrawLog();
  RedrawWindow(Box->Handle(), nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  EXPECT_EQ(DrawLines("ScrollBar 2 7 ").size(), 1u);  // pressed, where the drag put it
  ZvSimulateMouseUp(mbLeft, 90, thumb.Top + 3 + 40);
  EXPECT_EQ(hook->VertSliderState(), tsThumbBtnVertNormal);
  // 66 of track, a thumb of 22: 44 pixels for 200 positions.
  ASSERT_EQ(Box->Requests.size(), 4u);
  EXPECT_EQ(Box->Requests[0], (TScrollRequest{WM_VSCROLL, SB_THUMBTRACK, 91}));
  EXPECT_EQ(Box->Requests[1], (TScrollRequest{WM_VSCROLL, SB_THUMBTRACK, 182}));
  EXPECT_EQ(Box->Requests[2], (TScrollRequest{WM_VSCROLL, SB_THUMBPOSITION, 182}));
  EXPECT_EQ(Box->Requests[3].Code, SB_ENDSCROLL);
  EXPECT_EQ(Box->VertScrollBar().Position(), 182);
  EXPECT_EQ(GetCapture(), 0u);
  // An arrow: the line request, the pressed look while held.
  Box->Requests.clear();
  ZvSimulateMouseDown(mbLeft, 90, 3);
  ZvSimulateMouseUp(mbLeft, 90, 3);
  ASSERT_EQ(Box->Requests.size(), 2u);
  EXPECT_EQ(Box->Requests[0].Code, SB_LINEUP);
  EXPECT_EQ(Box->VertScrollBar().Position(), 174);
}

// CS7
TEST_F(ScrollingHookTest, GroupBoxHookPaintsTheBox) {
  TStyleEngine::RegisterStyleHook(u"TGroupBox", u"TGroupBoxStyleHook");
  TGroupBox box(nullptr);
  box.SetParent(Form.get());
  box.SetBounds(120, 0, 100, 60);
  box.SetCaption(u"&Group");
  ZvPump();
  auto* hook = dynamic_cast<TGroupBoxStyleHook*>(TStyleEngine::FindHook(&box));
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->GetCaptionRect(nullptr), Rect(8, 0, 8 + 35, 13));
  TZvRecordingCanvas canvas(400, 300);
  ZvSetPaintTarget(&canvas);
  ZvClearStyleDrawLog();
  RedrawWindow(box.Handle(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ZvSetPaintTarget(nullptr);
  EXPECT_EQ(DrawLines("DrawElement Test Button 4 1 0,6,100,60").size(), 1u);
  bool filled = false;
  for (auto& l : canvas.Calls) filled = filled || l == "FillRect 0,0,100,60 #102030";  // the style's panel colour
  EXPECT_TRUE(filled);
  TStyleEngine::UnRegisterStyleHook(u"TGroupBox", u"TGroupBoxStyleHook");
}

}  // namespace

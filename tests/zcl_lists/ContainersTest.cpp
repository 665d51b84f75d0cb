// The group box's caption and frame, the scroll box's wheel, overlap
// geometry, background and thumb drag, and the substitution of a scroll
// box into a container.
#include "ExtCtrls.h"
#include "ZclListsFixture.h"
#include "WinApi.h"

namespace {

// The tests place controls on the fixture's form and read back their geometry, recorded drawing
// calls, scroll messages or child order. The recorder notes scroll messages and then lets the
// scroll box handle them as usual. The fixture below builds group boxes, finds their style hooks
// and measures text with the control's own font, so the expected rectangles follow from the font
// in use. A test that installs a style removes it again at its end, because the style object is
// gone with the fixture.
class TListsScrollRecorder : public TZCLScrollBox {
 public:
  using TZCLScrollBox::TZCLScrollBox;
  std::vector<std::pair<UINT, WPARAM>> Scrolls;
  void Dispatch(TMessage& M) override {
    // Only the low word, the scroll code, is kept. The high word can carry a thumb position, which
    // would make the comparisons in the wheel test depend on more than the code.
    if (M.Msg == WM_VSCROLL || M.Msg == WM_HSCROLL) Scrolls.emplace_back(M.Msg, M.WParam & 0xFFFF);
    TZCLScrollBox::Dispatch(M);
  }
};

class ContainersListTest : public ListsTest {
 protected:
  TZCLGroupBox* Group(const UnicodeString& ACaption, bool ARightToLeft = false, int AWidth = 200) {
    auto* g = Place<TZCLGroupBox>(10, 10, AWidth, 100);
    g->SetCaption(ACaption);
    if (ARightToLeft) g->SetRightToLeft(true);
    return g;
  }
  static TZCLGroupBoxStyleHook* HookOf(TControl* AControl) {
    // The cast gives null when the hook is of another class or there is none, so a caller asserts
    // on the result before using it.
    return dynamic_cast<TZCLGroupBoxStyleHook*>(TStyleEngine::FindHook(AControl));
  }
  static int TextWidth(TControl* AControl, const UnicodeString& AText) {
    // One pixel is enough, since nothing is drawn: the bitmap only lends a canvas that measures
    // with the control's font.
    TBitmap b(1, 1);
    b.Canvas().Font.Assign(&AControl->Font());
    return b.Canvas().TextWidth(AText);
  }
  static int TextHeight(TControl* AControl, const UnicodeString& AText) {
    TBitmap b(1, 1);
    b.Canvas().Font.Assign(&AControl->Font());
    return b.Canvas().TextHeight(AText);
  }
  TTestStyle style;
};

TEST_F(ContainersListTest, TheCaptionSitsTenPixelsFromTheEdgeInEitherDirection) {
  TStyleManager::SetStyle(&style);
  auto* ltr = Group(u"Možnosti");
  auto* rtl = Group(u"Možnosti", true);
  ZvPump();
  const int w = TextWidth(ltr, u"Možnosti"), h = TextHeight(ltr, u"Možnosti");
  ASSERT_NE(HookOf(ltr), nullptr);
  EXPECT_EQ(HookOf(ltr)->GetCaptionRect(nullptr), Rect(10, 0, 10 + w, h));
  // Right to left the caption ends 10 pixels before the right edge of the 200 pixel box, so its
  // right side is 190 and its left side 190 - w.
  EXPECT_EQ(HookOf(rtl)->GetCaptionRect(nullptr), Rect(200 - w - 10, 0, 200 - 10, h));
  // The frame starts at half a text line plus one pixel, so that it meets the middle of the
  // caption. For a text height of 13 that is 13 / 2 + 1 = 7.
  EXPECT_EQ(HookOf(ltr)->GetBoxRect(nullptr), Rect(0, TextHeight(ltr, u"Wy") / 2 + 1, 200, 100));
  // The gap is the caption widened by 5 pixels on both sides: 10 - 5 = 5 and 10 + w + 5 = 15 + w.
  EXPECT_EQ(HookOf(ltr)->FrameGapRect(nullptr), Rect(5, 0, 15 + w, h));
  // A caption 3 pixels from the left edge interrupts the frame from 0.
  auto* tight = Group(u"Možnosti", true, w + 13);
  ZvPump();
  // The caption starts at (w + 13) - w - 10 = 3, and 5 pixels less would be -2, so the gap is cut
  // at the box's edge.
  EXPECT_EQ(HookOf(tight)->FrameGapRect(nullptr).Left, 0);
  TStyleManager::SetStyle(nullptr);
}

TEST_F(ContainersListTest, AnEmptyCaptionLowersTheFrameAndInterruptsNothing) {
  TStyleManager::SetStyle(&style);
  auto* g = Group(u"");
  ZvPump();
  const int wy = TextHeight(g, u"Wy");
  // Both halves are integer divisions, so the sum is not simply wy + 1. For a height of 13 it is 6
  // + 1 + 6 = 13, and for 14 it is 7 + 1 + 7 = 15.
  const int top = wy / 2 + 1 + wy / 2;
  auto calls = Calls(g);
  // The test style fills each element in green.
  EXPECT_TRUE(Has(calls, "FillRect 0," + std::to_string(top) + ",200,100 #00FF00"));
  EXPECT_TRUE(HookOf(g)->FrameGapRect(nullptr).IsEmpty());
  TStyleManager::SetStyle(nullptr);
}

TEST_F(ContainersListTest, TheCaptionTakesTheFrameworkColoursAndHidesTheAcceleratorMark) {
  Styles();
  TStyleManager::SetStyle(&style);
  auto* g = Group(u"&Směr");
  ZvPump();
  auto count = [](const std::vector<std::string>& ACalls, const std::string& APrefix) {
    // Matching the start of a call lets an expectation leave out the parts that do not matter to
    // it, such as font and colour.
    return std::count_if(ACalls.begin(), ACalls.end(), [&](auto& c) { return c.rfind(APrefix, 0) == 0; });
  };
  auto calls = Calls(g);
  // The condensed copy one pixel right, the text in acl_StyleFontColor, the
  // marks drawn once: one underline, no "&".
  EXPECT_EQ(count(calls, "Text 10,0 'Směr' font Tahoma -11 #303030"), 2);
  EXPECT_EQ(count(calls, "Text 11,0 'Směr'"), 1);
  EXPECT_EQ(count(calls, "Underline 0 'S'"), 1);
  EXPECT_EQ(count(calls, "Text 10,0 '&"), 0);
  g->SetEnabled(false);
  calls = Calls(g);
  EXPECT_EQ(count(calls, "Text 10,0 'Směr' font Tahoma -11 #909090"), 2);  // acl_GlyphFaceEnabled
  TStyleManager::SetStyle(nullptr);
}

TEST_F(ContainersListTest, OneWheelNotchScrollsOneLine) {
  auto* box = Place<TListsScrollRecorder>(10, 10, 100, 100);
  auto wheel = [&](int ADelta, WPARAM AKeys) {
    box->Scrolls.clear();
    // The delta travels in the high word as 16 bits, so -120 becomes 0xFF88 and the keys fill the
    // low word. Without the cast to uint16_t the sign would spread into the bits above the high
    // word.
    box->Perform(CM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<uint16_t>(ADelta)) << 16) | AKeys, 0);
    return box->Scrolls;
  };
  using S = std::vector<std::pair<UINT, WPARAM>>;
  EXPECT_EQ(wheel(-120, 0), (S{{WM_VSCROLL, SB_LINEDOWN}}));
  EXPECT_EQ(wheel(-360, 0), (S{{WM_VSCROLL, SB_LINEDOWN}}));  // one line whatever the delta
  EXPECT_EQ(wheel(120, 0), (S{{WM_VSCROLL, SB_LINEUP}}));
  // Control turns the notch to the horizontal bar with the same code, since SB_LINEDOWN and
  // SB_LINERIGHT share one value.
  EXPECT_EQ(wheel(-120, MK_CONTROL), (S{{WM_HSCROLL, SB_LINEDOWN}}));
  EXPECT_EQ(wheel(-120, MK_SHIFT), S{});
  EXPECT_EQ(wheel(-120, MK_LBUTTON), S{});
  box->SetSuppressMouseWheelEvent(true);
  EXPECT_EQ(wheel(-120, 0), S{});
}

TEST_F(ContainersListTest, OverlapRectanglesLieBeyondEachSide) {
  auto* box = Place<TZCLScrollBox>(10, 10, 200, 150);
  const TRect r = Rect(20, 30, 60, 70);
  // An overlap rectangle reaches from one side of r to the edge of the box and keeps r's extent on
  // the other axis. To the right that is 60 to 200 in x, with y still 30 to 70.
  EXPECT_EQ(box->GetOverlapRect(r, odLeft), Rect(0, 30, 20, 70));
  EXPECT_EQ(box->GetOverlapRect(r, odRight), Rect(60, 30, 200, 70));
  EXPECT_EQ(box->GetOverlapRect(r, odTop), Rect(20, 0, 60, 30));
  EXPECT_EQ(box->GetOverlapRect(r, odBottom), Rect(20, 70, 60, 150));
  EXPECT_EQ(box->GetScreenPosition(), form->ClientToScreen(TPoint{10, 10}));
}

TEST_F(ContainersListTest, TheBackgroundColourFollowsTheColourMode) {
  auto* box = Place<TZCLScrollBox>(10, 10, 200, 150);
  EXPECT_EQ(box->GetBackgroundColor(), 0xFFFFFF);  // no style manager
  Styles();
  EXPECT_EQ(box->GetBackgroundColor(), 0xE0F0E0);
  // From here on the box's own colour wins. The checks that follow change the style around it, and
  // the answer must stay clRed.
  box->SetScrollBoxColor(sbcColor);
  box->SetColor(clRed);
  EXPECT_EQ(box->GetBackgroundColor(), clRed);
  TStyleManager::SetStyle(&style);
  EXPECT_EQ(box->GetBackgroundColor(), clRed);
  TStyleManager::SetStyle(nullptr);
  TStyleManager::SetSystemStyleEnabled(true);
  EXPECT_EQ(box->GetBackgroundColor(), clRed);
}

TEST_F(ContainersListTest, AThumbDragOverATrackWithoutLengthStaysInRange) {
  ZvRegisterStyleHookClasses();
  TStyleManager::SetStyle(&style);
  auto* box = Place<TZCLScrollBox>(10, 10, 100, 80);
  auto* tall = new TPanel(form);
  tall->SetParent(box);
  // A child of 600 pixels in a box of 80 forces a vertical bar with a thumb that can be dragged.
  tall->SetBounds(0, 0, 50, 600);
  ZvPump();
  auto* hook = dynamic_cast<TScrollingStyleHook*>(TStyleEngine::FindHook(box));
  ASSERT_NE(hook, nullptr);
  const TRect thumb = hook->VertSliderRect();
  const TPoint origin = form->ClientToScreen(TPoint{10, 10});
  // The slider rectangle is relative to the box, so the box's screen origin is added. An x of 90
  // falls into the vertical bar at the right edge of the 100 pixel box.
  ZvSimulateMouseDown(mbLeft, origin.X + 90, origin.Y + thumb.Top + 2);
  ASSERT_EQ(hook->VertSliderState(), tsThumbBtnVertPressed);
  // The box shrinks only after the press, because without a track there would be no thumb to take
  // hold of. The drag then continues over a track of length 0, which cannot serve as a divisor for
  // turning mouse travel into a position.
  box->SetBounds(10, 10, 100, 34);  // the two arrows take the whole bar
  ZvPump();
  ASSERT_EQ(hook->VertTrackRect().Height(), 0);
  ZvSimulateMouseMove(origin.X + 90, origin.Y + 200);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(box->Handle(), SB_VERT, si);
  EXPECT_GE(si.nPos, si.nMin);
  // The last reachable position is nMax - page + 1. With nMax 599 and a page of 34 that is 566,
  // and a page of 0 counts as 1, which leaves nMax itself.
  EXPECT_LE(si.nPos, si.nMax - std::max<int>(static_cast<int>(si.nPage), 1) + 1);
  ZvSimulateMouseUp(mbLeft, origin.X + 90, origin.Y + 200);
  TStyleManager::SetStyle(nullptr);
}

TEST_F(ContainersListTest, ASubstitutedScrollBoxTakesTheControlsLabelsFirstThenByTabOrder) {
  auto* panel = Place<TPanel>(10, 10, 300, 200);
  auto* second = new TEdit(form);
  second->SetParent(panel);
  auto* first = new TEdit(form);
  first->SetParent(panel);
  // The edit created later moves to the front of the tab order and pushes the other to 1. Creation
  // order and tab order now differ, so the result shows which of them the substitution follows.
  first->SetTabOrder(0);
  ASSERT_EQ(second->TabOrder(), 1);
  auto* label = new TLabel(form);
  label->SetParent(panel);
  // The panel's children move into the new box, which is then the only child the panel has.
  TZvScrollBox* box = ZvSubstituteScrollBox(form, panel);
  ASSERT_EQ(box->Parent(), panel);
  EXPECT_EQ(box->Align(), alClient);
  EXPECT_EQ(box->BorderStyle(), TFormBorderStyle::bsNone);
  EXPECT_FALSE(box->ParentBackground());
  ASSERT_EQ(box->ControlCount(), 3);
  EXPECT_EQ(box->Controls(0), label);
  EXPECT_EQ(box->Controls(1), first);
  EXPECT_EQ(box->Controls(2), second);
  EXPECT_EQ(panel->ControlCount(), 1);
}

TEST_F(ContainersListTest, TheLeafScrollBoxAnswersItsContextsAndPrintsOnItsOwnWindow) {
  auto* box = Place<TZvScrollBox>(10, 10, 100, 100);
  EXPECT_EQ(box->GetAppContext().get(), AppContext().get());
  EXPECT_TRUE(box->VertScrollBar().Tracking());
  EXPECT_EQ(box->GetContext().get(), nullptr);
  TZvRecordingCanvas requester(100, 100);
  // The print request carries a foreign canvas in WParam. The box must leave it untouched, which
  // the empty call list shows.
  TMessage m{WM_PRINTCLIENT, reinterpret_cast<WPARAM>(&requester), 0, 0};
  box->Dispatch(m);
  EXPECT_TRUE(requester.Calls.empty());
}

}  // namespace

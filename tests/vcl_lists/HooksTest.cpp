// The check-box, radio-button and list-box style hooks under a custom
// style: they paint (or colour) their controls in place of the controls'
// own look, and only while a custom style is active.
#include "ListsFixture.h"

namespace {

// A style whose disabled list colour differs from the others.
class TListColoursStyle : public TTestStyle {
 public:
  TColor GetStyleColor(TStyleColor C) const override { return C == scListBoxDisabled ? 0x333333 : 0x102030; }
};

class HooksTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    for (auto [control, hook] : kPairs) TStyleEngine::RegisterStyleHook(control, hook);
  }
  void TearDown() override {
    TStyleManager::SetStyle(nullptr);
    ZvSetPaintTarget(nullptr);
    for (auto [control, hook] : kPairs) TStyleEngine::UnRegisterStyleHook(control, hook);
    ListsTest::TearDown();
  }
  // The draw log of one paint of the control through its window.
  std::vector<std::string> PaintThroughWindow(TWinControl* C) {
    ZvClearStyleDrawLog();
    canvas.Calls.clear();
    C->Invalidate();
    C->Update();
    return ZvStyleDrawLog();
  }
  bool CanvasHas(const std::string& ACall) {
    return std::find(canvas.Calls.begin(), canvas.Calls.end(), ACall) != canvas.Calls.end();
  }
  static constexpr std::pair<const char16_t*, const char16_t*> kPairs[] = {
      {u"TCheckBox", u"TCheckBoxStyleHook"},
      {u"TRadioButton", u"TRadioButtonStyleHook"},
      {u"TListBox", u"TListBoxStyleHook"},
  };
  TListColoursStyle style;
  TZvRecordingCanvas canvas{400, 300};
};

}  // namespace

// The hook paints the mark of the control's state, hot under the mouse;
// the control's own painting knows no hot state.
TEST_F(HooksTest, CheckBoxAndRadioHooksPaintTheirControls) {
  auto* box = Add<TCheckBox>(10, 10, 97, 17);
  auto* radio = Add<TRadioButton>(10, 40, 113, 17);
  box->SetChecked(true);
  ShowForm();
  ZvSetPaintTarget(&canvas, form->ClientToScreen(TPoint{0, 0}));
  TStyleManager::SetStyle(&style);
  EXPECT_EQ(PaintThroughWindow(box), std::vector<std::string>{"DrawElement Test Button 3 5 0,2,13,15"});
  EXPECT_EQ(PaintThroughWindow(radio), std::vector<std::string>{"DrawElement Test Button 2 1 0,2,13,15"});
  EXPECT_NE(dynamic_cast<TCheckBoxStyleHook*>(TStyleEngine::FindHook(box)), nullptr);

  TPoint over = box->ClientToScreen(TPoint{5, 5});
  ZvSimulateMouseMove(over.X, over.Y);
  EXPECT_EQ(PaintThroughWindow(box), std::vector<std::string>{"DrawElement Test Button 3 6 0,2,13,15"})
      << "hot under the mouse";
  box->SetState(cbGrayed);
  EXPECT_EQ(PaintThroughWindow(box), std::vector<std::string>{"DrawElement Test Button 3 8 0,2,13,15"});
  // A pressed radio button shows the pressed mark; the caption takes the
  // style's font colour.
  radio->Perform(BM_SETSTATE, 1);
  EXPECT_EQ(PaintThroughWindow(radio), std::vector<std::string>{"DrawElement Test Button 2 3 0,2,13,15"});
  radio->Perform(BM_SETSTATE, 0);
  EXPECT_TRUE(CanvasHas("SetTextColor #405060"));

  // Right to left the mark (here the grayed one) stands at the right; the
  // focus frames the caption.
  box->SetRightToLeft(true);
  box->SetCaption(u"&Keep");
  box->SetFocus();
  EXPECT_EQ(PaintThroughWindow(box), std::vector<std::string>{"DrawElement Test Button 3 8 84,2,97,15"});
  EXPECT_TRUE(std::any_of(canvas.Calls.begin(), canvas.Calls.end(),
                          [](const std::string& c) { return c.rfind("Polyline", 0) == 0; }))
      << "the focus frame";
  EXPECT_TRUE(CanvasHas("DrawText 'Keep' flags 38 #405060")) << "right-aligned, without the marker";

  // Styles off: no hook, the classic look.
  TStyleManager::SetStyle(nullptr);
  EXPECT_EQ(TStyleEngine::FindHook(box), nullptr);
  EXPECT_EQ(PaintThroughWindow(radio), std::vector<std::string>{"DrawFrameControl 4 4 0,2,13,15"});
}

// The list box asks its colours through the reflected control-colour
// notification; the hook answers with the style's list colours.
TEST_F(HooksTest, ListBoxHookGivesTheColours) {
  auto* box = Add<TListBox>(10, 10, 121, 97);
  box->Items()->SetCommaText(u"a,b");
  box->SetItemIndex(0);
  ShowForm();
  ZvSetPaintTarget(&canvas, form->ClientToScreen(TPoint{0, 0}));
  PaintThroughWindow(box);
  EXPECT_TRUE(CanvasHas("FillRect 0,0,121,97 #FFFFFF")) << "styles off: the box's own colour";

  TStyleManager::SetStyle(&style);
  PaintThroughWindow(box);
  EXPECT_TRUE(CanvasHas("FillRect 0,0,121,97 #102030"));
  EXPECT_TRUE(CanvasHas("DrawText 'b' flags 2084 #405060"));
  EXPECT_TRUE(CanvasHas("DrawText 'a' flags 2084 #" + std::string("FFFFFF"))) << "the selection keeps highlight";
  box->SetEnabled(false);
  PaintThroughWindow(box);
  EXPECT_TRUE(CanvasHas("FillRect 0,0,121,97 #333333"));

  // The hook serves TListBox only, not a check-list box.
  auto* checks = Add<TCheckListBox>(200, 10, 121, 97);
  checks->Items()->Add(u"c");
  PaintThroughWindow(checks);
  EXPECT_EQ(TStyleEngine::FindHook(checks), nullptr);
  EXPECT_FALSE(CanvasHas("FillRect 0,0,121,97 #102030"));
}

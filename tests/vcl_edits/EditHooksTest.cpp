// The edit and memo style hooks: registered per exact class, painting the
// frame and background from the style's colours, letting everything else
// through to the edit.
#include <algorithm>

#include "EditsFixture.h"
#include "Mask.h"
#include "Styles.h"

namespace {

// A style whose border, edit and panel colours differ.
class TEditColoursStyle : public TTestStyle {
 public:
  // Each role gets a colour of its own, so a colour found in a recorded call tells which role was
  // used. Making two alike would let a wrong choice pass.
  TColor GetStyleColor(TStyleColor C) const override {
    switch (C) {
      case scBorder: return 0x0000AA;
      case scEdit: return 0x00BB00;
      case scEditDisabled: return 0x00CC00;
      case scPanel: return 0xDD0000;
      default: return 0x102030;
    }
  }
  // The highlight differs from the border colour too, which lets the tests tell a focused or hot
  // frame from a plain one.
  TColor GetSystemColor(TColor C) const override { return C == clHighlight ? 0x0000EE : ColorToRGB(C); }
};

class EditHooksTest : public EditsTest {
 protected:
  // The base fixture comes up first, then the hooks, then the style. TearDown goes the opposite
  // way, because the style is a member and must be out of the manager before the fixture is
  // destroyed.
  void SetUp() override {
    EditsTest::SetUp();
    ZvRegisterEditStyleHooks(true);
    TStyleManager::SetStyle(&style);
  }
  void TearDown() override {
    TStyleManager::SetStyle(nullptr);
    TStyleManager::UnRegisterStyle(&style);
    ZvRegisterEditStyleHooks(false);
    EditsTest::TearDown();
  }
  // The calls a message makes on the paint target placed at the control.
  std::vector<std::string> PaintCalls(TWinControl* C, UINT AMsg, LRESULT* AResult = nullptr) {
    TZvRecordingCanvas canvas(C->Width(), C->Height());
    // The target is placed at the control's screen position, so recorded coordinates count from
    // the control's own corner wherever it sits on the form.
    ZvSetPaintTarget(&canvas, C->ClientToScreen(TPoint{0, 0}));
    LRESULT r = C->Perform(AMsg);
    ZvSetPaintTarget(nullptr);
    if (AResult) *AResult = r;
    return canvas.Calls;
  }
  TEditColoursStyle style;
};

// A plain substring search: a test can ask for a colour alone or for a whole shape with its
// colour.
bool Has(const std::vector<std::string>& ACalls, const std::string& APart) {
  return std::any_of(ACalls.begin(), ACalls.end(), [&](const std::string& l) { return l.find(APart) != std::string::npos; });
}

// It adds nothing to TEdit but a type of its own, so a different answer from FindHook can only
// come from the class.
class TMyEdit : public TEdit {
 public:
  using TEdit::TEdit;
};

}  // namespace

TEST_F(EditHooksTest, HooksServeTheirExactClasses) {
  auto* edit = Add<TEdit>(10, 10, 120, 21, false);
  auto* mask = Add<TMaskEdit>(10, 40, 120, 21, false);
  auto* memo = Add<TMemo>(10, 70, 120, 60, false);
  auto* mine = Add<TMyEdit>(10, 140, 120, 21, false);
  EXPECT_NE(dynamic_cast<TEditStyleHook*>(TStyleEngine::FindHook(edit)), nullptr);
  EXPECT_NE(dynamic_cast<TEditStyleHook*>(TStyleEngine::FindHook(mask)), nullptr);
  EXPECT_NE(dynamic_cast<TMemoStyleHook*>(TStyleEngine::FindHook(memo)), nullptr);
  EXPECT_EQ(TStyleEngine::FindHook(mine), nullptr) << "a subclass is not served";
  // The registrations are still in place here; FindHook also depends on which style is active.
  TStyleManager::SetStyle(nullptr);
  EXPECT_EQ(TStyleEngine::FindHook(edit), nullptr) << "no hook without a custom style";
}

TEST_F(EditHooksTest, EditHookPaintsFrameAndBackgroundOnly) {
  auto* e = Add<TEdit>(10, 10, 120, 21, false);
  LRESULT erased = 0;
  auto bg = PaintCalls(e, WM_ERASEBKGND, &erased);
  EXPECT_EQ(erased, 1);
  // The fill stops one pixel short of each side of the 120 by 21 control, leaving that ring to the
  // frame painted by WM_NCPAINT.
  EXPECT_TRUE(Has(bg, "FillRect 1,1,119,20 #00BB00")) << "the style's edit colour";
  auto frame = PaintCalls(e, WM_NCPAINT);
  EXPECT_TRUE(Has(frame, "Polyline 0,0 119,0 119,20 0,20 0,0 #0000AA")) << "the style's border";

  e->SetFocus();
  ZvPump();
  EXPECT_TRUE(Has(PaintCalls(e, WM_NCPAINT), "#0000EE")) << "focused: the highlight colour";
  // The focus must leave first, as a focused edit has the same highlight colour and would hide a
  // missing hot state.
  form->SetFocus();
  ZvPump();
  e->Perform(CM_MOUSEENTER);
  EXPECT_TRUE(Has(PaintCalls(e, WM_NCPAINT), "#0000EE")) << "under the mouse: hot";
  // The hot state is ended before disabling, so the plain border colour below is that of a
  // disabled edit at rest.
  e->Perform(CM_MOUSELEAVE);
  e->SetEnabled(false);
  EXPECT_TRUE(Has(PaintCalls(e, WM_ERASEBKGND), "#00CC00")) << "disabled colour";
  EXPECT_TRUE(Has(PaintCalls(e, WM_NCPAINT), "#0000AA"));

  // Everything else reaches the edit.
  e->SetText(u"abcdef");
  // The reversed positions still select 1 to 4, which shows that the edit handles the message with
  // the hook in place.
  e->Perform(EM_SETSEL, 4, 1);
  EXPECT_EQ(e->SelText(), u"bcd");
}

TEST_F(EditHooksTest, MemoHookPaintsTheScrollBarStrips) {
  auto* m = Add<TMemo>(10, 10, 120, 60, false);
  EXPECT_FALSE(Has(PaintCalls(m, WM_NCPAINT), "#DD0000"));
  m->SetScrollBars(ssVertical);
  auto calls = PaintCalls(m, WM_NCPAINT);
  // The strip is 17 wide and lies inside the one-pixel frame at the right: 120 - 1 - 17 = 102.
  EXPECT_TRUE(Has(calls, "FillRect 102,1,119,59 #DD0000"));
  EXPECT_TRUE(Has(calls, "#0000AA")) << "and the edit's frame";
}

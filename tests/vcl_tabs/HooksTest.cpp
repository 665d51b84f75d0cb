// The tab, form, tree-view and rich-edit style hooks: the hot tab, the
// exact class served, the form's published rectangles and the background
// colours of the style.
#include <gtest/gtest.h>

#include "../controls/ControlsFixture.h"
#include "ComCtrls.h"
#include "Styles.h"

namespace {

// Adds nothing to its base; it exists so that its exact class differs from TTabControl, which is
// enough for FindHook to return null.
class TMyTabControl : public TTabControl {
 public:
  using TTabControl::TTabControl;
};

// Custom is a member, so it lives as long as the fixture. TearDown deletes the form while the
// style is still active, then deselects the style and unregisters it before the member is
// destroyed.
struct HooksTest : ControlsTest {
  TTestStyle Custom;
  TForm* Form = nullptr;
  void SetUp() override {
    ControlsTest::SetUp();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    TStyleManager::SetStyle(&Custom);
  }
  void TearDown() override {
    delete Form;
    TStyleManager::SetStyle(nullptr);
    TStyleManager::UnRegisterStyle(&Custom);
    ControlsTest::TearDown();
  }
};

}  // namespace

// T9, H1.
TEST_F(HooksTest, TabHookFollowsTheMouseAndServesItsClassOnly) {
  // Form owns both controls although they are locals. They are destroyed when the test body ends,
  // before TearDown deletes Form; deleting Form inside this body would make it free stack objects.
  TTabControl tabs(Form);
  tabs.SetParent(Form);
  tabs.SetBounds(0, 0, 200, 80);
  for (auto* t : {u"One", u"Two"}) tabs.Tabs().Add(t);
  TMyTabControl mine(Form);
  mine.SetParent(Form);
  mine.SetBounds(0, 100, 100, 50);
  Form->Show();
  auto* hook = dynamic_cast<TTabControlStyleHook*>(TStyleEngine::FindHook(&tabs));
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(TStyleEngine::FindHook(&mine), nullptr) << "a descendant class is not served";
  EXPECT_EQ(hook->TabCount(), 2);
  EXPECT_EQ(hook->TabCaption(1), u"Two");
  EXPECT_EQ(hook->DisplayRect(), Rect(4, 24, 196, 76));
  TRect two = hook->TabRect(1);
  // TabRect is in client coordinates while the simulated mouse takes screen ones, hence the
  // conversion of a point two pixels inside the tab.
  TPoint p = tabs.ClientToScreen(TPoint{two.Left + 2, two.Top + 2});
  ZvSimulateMouseMove(p.X, p.Y);
  EXPECT_EQ(hook->HotTabIndex(), 1);
  TZvRecordingCanvas canvas(200, 80);
  ZvClearStyleDrawLog();
  hook->DrawTab(&canvas, 1);
  EXPECT_EQ(ZvStyleDrawLog(), std::vector<std::string>{"DrawElement Test Tab 1 2 35,2,68,23"}) << "hot";
  // Clear of both controls: tabs ends at 200,80 and mine at 100,150.
  p = Form->ClientToScreen(TPoint{300, 200});
  ZvSimulateMouseMove(p.X, p.Y);
  EXPECT_EQ(hook->HotTabIndex(), -1);
  // The background goes onto the canvas of WM_ERASEBKGND.
  ZvClearStyleDrawLog();
  EXPECT_EQ(tabs.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&canvas)), 1);
  EXPECT_EQ(ZvStyleDrawLog(), std::vector<std::string>{"DrawElement Test Tab 9 0 2,22,198,78"});
  // This pixel lies outside the logged 2,22,198,78, so the colour must be filled beyond the
  // element's own rectangle.
  EXPECT_EQ(canvas.GetPixel(1, 1), 0x102030);
}

// T9.
TEST_F(HooksTest, FormHookPublishesCaptionAndButtonRectangles) {
  TFormStyleHook hook(Form);
  // The TRect holds four border widths here, not a position. With the form 400 wide, the caption
  // runs from 4 to 400 - 4 = 396.
  EXPECT_EQ(hook.GetBorderSize(), Rect(4, 23, 4, 4));
  EXPECT_EQ(hook.CaptionRect(), Rect(4, 0, 396, 23));
  // Buttons are 19 pixels square, laid out from the right: 396 - 2 = 394, and each further one
  // starts 21 to the left (375, 354, 333).
  EXPECT_EQ(hook.CloseButtonRect(), Rect(375, 2, 394, 21));
  EXPECT_EQ(hook.MaxButtonRect(), Rect(354, 2, 373, 21));
  EXPECT_EQ(hook.MinButtonRect(), Rect(333, 2, 352, 21));
  EXPECT_EQ(hook.SysMenuButtonRect(), Rect(6, 2, 25, 21));
  // The icon set stays reduced for the rest of the test, which is why the painting below expects
  // no minimize or maximize button.
  Form->SetBorderIcons(TBorderIcons{biSystemMenu});
  Form->SetBorderStyle(bsDialog);
  EXPECT_EQ(hook.GetBorderSize(), Rect(3, 23, 3, 3));
  EXPECT_EQ(hook.MaxButtonRect(), TRect{});
  EXPECT_EQ(hook.MinButtonRect(), TRect{});
  EXPECT_EQ(hook.SysMenuButtonRect(), TRect{}) << "dialogs show no system button";
  // The narrower border moves the button by one: 400 - 3 - 2 = 395.
  EXPECT_EQ(hook.CloseButtonRect(), Rect(376, 2, 395, 21));
  Form->SetBorderStyle(bsToolWindow);
  EXPECT_EQ(hook.GetBorderSize().Top, 17);
  Form->SetBorderStyle(TFormBorderStyle::bsNone);
  EXPECT_EQ(hook.CaptionRect(), TRect{});
  EXPECT_EQ(hook.CloseButtonRect(), TRect{});
  Form->SetBorderStyle(bsSizeable);
  TStyleManager::SetStyle(nullptr);
  EXPECT_EQ(hook.GetBorderSize(), TRect{}) << "styles off";
  TStyleManager::SetStyle(&Custom);
  // A zero WParam means the caption turns inactive.
  TMessage m{WM_NCACTIVATE, 0, 0, 0};
  hook.HandleMessage(m);
  EXPECT_FALSE(hook.FormActive());
  TZvRecordingCanvas canvas(400, 300);
  ZvClearStyleDrawLog();
  // Set after the log is cleared, so a style draw it caused would count among the six entries.
  Form->SetCaption(u"Review");
  hook.PaintNC(&canvas);
  auto log = ZvStyleDrawLog();
  ASSERT_EQ(log.size(), 6u) << "caption, three frames, the close and system buttons";
  EXPECT_EQ(log[0], "DrawElement Test Window 1 2 0,0,400,23") << "inactive caption";
}

TEST_F(HooksTest, TreeViewAndRichEditHooksPaintTheStyleBackground) {
  TCustomControl tree(Form), rich(Form);
  TTreeViewStyleHook treeHook(&tree);
  TRichEditStyleHook richHook(&rich);
  EXPECT_EQ(treeHook.BackgroundColor(), 0x102030);
  EXPECT_EQ(richHook.BackgroundColor(), 0x102030);
  tree.SetBounds(0, 0, 20, 20);
  TZvRecordingCanvas canvas(20, 20);
  TMessage erase{WM_ERASEBKGND, reinterpret_cast<WPARAM>(&canvas), 0, 0};
  EXPECT_TRUE(treeHook.HandleMessage(erase));
  EXPECT_EQ(canvas.GetPixel(5, 5), 0x102030);
  TStyleManager::SetSystemStyleEnabled(true);
  TStyleManager::SetStyle(nullptr);
  EXPECT_EQ(richHook.BackgroundColor(), ColorToRGB(clWindow));
  // The hook has to look at the control's enabled state on each call, since the same hook answers
  // with another colour now.
  rich.SetEnabled(false);
  EXPECT_EQ(richHook.BackgroundColor(), StyleServices()->GetStyleColor(scEditDisabled));
}

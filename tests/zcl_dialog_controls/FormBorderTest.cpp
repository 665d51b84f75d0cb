// The framework's form hook: the caption without icon and title under the
// framework's style only, the borders of a maximized window, no menu bar
// for MDI children and forms without menu items, the frame repainted on a
// caption change, accelerators only with Alt, and the picture.
#include "DialogControlsFixture.h"
#include "Menus.h"
#include "uHelperTFormStyleHook.h"
#include "uZCLForm.h"
#include "uZCLFormStyleHook.h"

namespace {

// Counts the frame paints it is sent; the style engine sees a TZCLForm.
class TFramePaintsForm : public TZCLForm {
 public:
  using TZCLForm::TZCLForm;
  int FramePaints = 0;
  // Style hooks are registered by class name, so the derived form must answer with the base name
  // to get the hook registered for TZCLForm.
  UnicodeString ClassName() const override { return u"TZCLForm"; }
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_NCPAINT) ++FramePaints;
    TZCLForm::WndProc(M);
  }
};

// The form is not shown in most tests. A hook is built on it by hand and paints into a canvas,
// which is then compared with the plain TFormStyleHook's frame or with a stored picture.
class FormBorders : public DialogControlsTest {
 protected:
  void SetUp() override {
    DialogControlsTest::SetUp();
    uZCLFormInitialization();
    uZCLFormStyleHookInitialization();
    zform = std::make_unique<TZCLForm>(nullptr);
    zform->SetBounds(0, 0, 240, 120);
    zform->SetCaption(u"Výpisy z účtu");
    zform->SetBorderStyle(bsSizeable);
  }
  void TearDown() override {
    // The form goes first, while the fixture and both units it relies on are still initialized.
    zform.reset();
    DialogControlsTest::TearDown();
    uZCLFormStyleHookFinalization();
    uZCLFormFinalization();
  }
  // The frame as the hook paints it.
  std::unique_ptr<TZvCanvas> Paint(TFormStyleHook& AHook) {
    // The canvas has the size of the whole window, because the frame is painted in window
    // coordinates and not in those of the client area.
    auto c = std::make_unique<TZvCanvas>(zform->Width(), zform->Height(), clWhite);
    AHook.PaintNC(c.get());
    return c;
  }
  // Walks the size of A alone, so both canvases must be equally large; those from Paint are, as
  // long as the form is not resized in between.
  static bool SamePixels(TZvCanvas& A, TZvCanvas& B) {
    for (int y = 0; y < A.Height(); ++y)
      for (int x = 0; x < A.Width(); ++x)
        if (A.GetPixel(x, y) != B.GetPixel(x, y)) return false;
    return true;
  }
  std::unique_ptr<TZCLForm> zform;
};

TEST_F(FormBorders, TheSystemStyleKeepsTitleAndIcon) {
  zform->SetSuppressIconAndTitle(true);
  SwitchMode("system");
  TZCLFormStyleHook hook(zform.get());
  // The base class hook on the same form serves as the reference for an unchanged frame.
  TFormStyleHook plain(zform.get());
  EXPECT_TRUE(SamePixels(*Paint(hook), *Paint(plain)));
}

TEST_F(FormBorders, TheFrameworkStyleWipesCaptionAndIconAndPaintsTheBands) {
  SwitchMode("custom");
  TZCLFormStyleHook hook(zform.get());
  TFormStyleHook plain(zform.get());
  // Suppression takes both the custom style and the form's own flag; with the style alone the
  // frame must still equal the plain one.
  EXPECT_TRUE(SamePixels(*Paint(hook), *Paint(plain))) << "not asked to suppress";
  zform->SetSuppressIconAndTitle(true);
  auto c = Paint(hook);
  auto p = Paint(plain);
  // The expected background is read from the plain hook's frame instead of being written down, so
  // it follows the style in use.
  TColor back = p->GetPixel(7, 7);
  TRect caption = hook.CaptionRect();
  // An empty rectangle would let the loops below pass without checking a single pixel.
  ASSERT_FALSE(caption.IsEmpty());
  for (int y = caption.Top; y < caption.Bottom; ++y)
    for (int x = caption.Left; x < caption.Right; ++x) ASSERT_EQ(c->GetPixel(x, y), back) << x << "," << y;
  // On the 240 by 120 form these points lie in the left, right and bottom borders, the last one
  // near the lower left corner.
  for (TPoint band : {TPoint{2, 60}, TPoint{237, 60}, TPoint{120, 117}, TPoint{5, 117}})
    EXPECT_EQ(c->GetPixel(band.X, band.Y), back) << band.X << "," << band.Y;
  EXPECT_FALSE(SamePixels(*c, *p));
  EXPECT_TRUE(ZvPictureMatches(*c, "tests/zcl_dialog_controls/pictures/suppressed-caption.png"));
}

TEST_F(FormBorders, AMaximizedFormCoversTheOffScreenFrame) {
  SwitchMode("custom");
  // The values do not grow in proportion to the resolution: 8 at 96 becomes 11 at 144, not 12. In
  // both rows the vertical offset is one less than the horizontal one.
  struct Case {
    int Ppi, Side, XOffset, YOffset;
  } cases[] = {{96, 8, 8, 7}, {144, 11, 11, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Ppi);
    zform->SetPixelsPerInch(c.Ppi);
    // A new hook for each resolution, built after the form's value has changed.
    TZCLFormStyleHook hook(zform.get());
    zform->SetWindowState(wsNormal);
    TRect normal = hook.GetBorderSize();
    EXPECT_EQ(normal.Left, TFormStyleHook::kSizeableFrame);
    EXPECT_EQ(hook.XOffset(), 0);
    zform->SetWindowState(wsMaximized);
    TRect r = hook.GetBorderSize();
    EXPECT_EQ(r.Left, c.Side);
    EXPECT_EQ(r.Right, c.Side);
    EXPECT_EQ(r.Bottom, c.Side);
    // The top keeps its normal height with the offset added, while the other three sides are
    // replaced by the fixed width.
    EXPECT_EQ(r.Top, normal.Top + c.YOffset);
    EXPECT_EQ(hook.XOffset(), c.XOffset);
    EXPECT_EQ(hook.YOffset(), c.YOffset);
    zform->SetWindowState(wsNormal);
  }
  zform->SetBorderStyle(TFormBorderStyle::bsNone);
  TZCLFormStyleHook none(zform.get());
  EXPECT_EQ(none.GetBorderSize(), TRect{});
}

TEST_F(FormBorders, MDIChildrenAndFormsWithoutMenuItemsHaveNoMenuBar) {
  auto* menu = new TMainMenu(zform.get());
  zform->SetMenu(menu);
  // The menu bar is decided while the hook handles this message, so each change to the menu or the
  // form style shows only after it is sent again.
  TMessage calc{WM_NCCALCSIZE, 0, 0, 0};
  {
    TZCLFormStyleHook hook(zform.get());
    // The hook starts out with a menu bar, so the null after the message proves that it was
    // removed and not merely missing.
    ASSERT_NE(TFormStyleHookHelper::MainMenuBarHook(&hook), nullptr);
    hook.HandleMessage(calc);
    EXPECT_EQ(TFormStyleHookHelper::MainMenuBarHook(&hook), nullptr) << "no items";
  }
  auto* item = new TMenuItem(zform.get());
  item->SetCaption(u"Soubor");
  menu->Items()->Add(item);
  {
    // Built anew because the first hook has already dropped its menu bar.
    TZCLFormStyleHook hook(zform.get());
    hook.HandleMessage(calc);
    EXPECT_NE(TFormStyleHookHelper::MainMenuBarHook(&hook), nullptr);
    zform->SetFormStyle(fsMDIChild);
    hook.HandleMessage(calc);
    EXPECT_EQ(TFormStyleHookHelper::MainMenuBarHook(&hook), nullptr) << "MDI child";
  }
}

TEST_F(FormBorders, CaptionChangesRepaintTheFrameAndOnlyAltReachesAccelerators) {
  SwitchMode("custom");
  // Registered before the form is created and shown, so that the engine can attach this hook to
  // it.
  TStyleEngine::RegisterStyleHook(u"TZCLForm", u"TZCLFormStyleHook");
  TFramePaintsForm shown(nullptr);
  shown.SetBounds(0, 0, 200, 100);
  shown.Show();
  ZvPump();
  auto* hook = dynamic_cast<TZCLFormStyleHook*>(TStyleEngine::FindHook(&shown));
  ASSERT_NE(hook, nullptr);
  // The count is compared with its value just before the change, since showing the form may
  // already have painted the frame.
  int before = shown.FramePaints;
  shown.SetCaption(u"Nový titulek");
  ZvPump();
  EXPECT_GT(shown.FramePaints, before);
  EXPECT_EQ(shown.Caption(), u"Nový titulek");
  TMessage plain{CM_DIALOGCHAR, u'S', 0, 0};
  hook->HandleMessage(plain);
  EXPECT_EQ(hook->DialogChars(), 0);
  // Bit 29 of the message's lParam tells that Alt was held. The same character without it must
  // leave the counter at 0.
  TMessage alt{CM_DIALOGCHAR, u'S', LPARAM(1) << 29, 0};
  hook->HandleMessage(alt);
  EXPECT_EQ(hook->DialogChars(), 1);
  shown.Hide();
  // The registration belongs to the style engine and not to the form, so it has to be undone by
  // hand.
  TStyleEngine::UnRegisterStyleHook(u"TZCLForm", u"TZCLFormStyleHook");
}

}  // namespace

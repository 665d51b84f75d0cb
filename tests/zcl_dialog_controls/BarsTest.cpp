// The status bar (hints per panel, the hint cancelled on a panel change,
// the size grip of a maximized form) and the tool buttons (caption from
// the name while designing, the stored caption, image lists by name).
#include "DialogControlsFixture.h"
#include "uZCLImageList.h"
#include "uZvStatusBar.h"
#include "uZvToolBar.h"
#include "uZvToolButton.h"

namespace {

// Opens the protected mouse move to the tests and counts the cancel calls, so a test can tell a
// panel change from a move within a panel.
class TCountingStatusBar : public TZvStatusBar {
 public:
  using TZvStatusBar::TZvStatusBar;
  int Cancels = 0;
  void Move(int X) { MouseMove(TShiftState{}, X, 5); }
  UnicodeString ClassName() const override { return u"TZvStatusBar"; }

 protected:
  // Replaces the base's cancelling altogether: here a call leaves only its count.
  void CancelShownHint() override { ++Cancels; }
};

class StatusBars : public DialogControlsTest {
 protected:
  void SetUp() override {
    // The base goes first because it makes the form that owns and parents the bar.
    DialogControlsTest::SetUp();
    uZvStatusBarInitialization();
    bar = new TCountingStatusBar(form.get());
    bar->SetParent(form.get());
    // With widths of 100 and 50 the panels end at 100 and 150, the borders the mouse positions in
    // the tests are chosen around.
    bar->Panels().Add()->SetWidth(100);
    bar->Panels().Add()->SetWidth(50);
    bar->Panels().Items(0)->SetText(u"Účet 123456789/0800");
    bar->Panels().Items(1)->SetText(u"CZK");
    // One line per panel, in panel order. The list is gone when SetUp returns while the tests read
    // the hints later, so the bar must hold the lines itself.
    TStringList hints;
    hints.Add(u"a|b");
    hints.Add(u"měna");
    bar->SetHints(&hints);
  }
  void TearDown() override {
    // The base frees the form, and the bar with it, before the unit is finalized.
    DialogControlsTest::TearDown();
    uZvStatusBarFinalization();
  }
  TCountingStatusBar* bar = nullptr;
};

// The right border still belongs to its panel: 100 answers panel 0 and 101 panel 1. A position
// past the last border, such as 400, answers the last panel.
TEST_F(StatusBars, EachPanelHasItsHint) {
  struct Case {
    int X, Panel;
    const char16_t* Hint;
  } cases[] = {{0, 0, u"a\r\nb"}, {50, 0, u"a\r\nb"}, {100, 0, u"a\r\nb"}, {101, 1, u"měna"},
               {120, 1, u"měna"}, {150, 1, u"měna"}, {400, 1, u"měna"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.X);
    bar->Move(c.X);
    EXPECT_EQ(bar->CurrentPanel(), c.Panel);
    EXPECT_EQ(bar->Hint(), c.Hint);
  }
  // A panel without a hint line shows none.
  bar->Panels().Add()->SetWidth(30);
  // The third panel reaches from 150 to 180, so 160 falls in it, but the hints have only two
  // lines.
  bar->Move(160);
  EXPECT_EQ(bar->CurrentPanel(), 2);
  EXPECT_EQ(bar->Hint(), u"");
}

TEST_F(StatusBars, APanelChangeCancelsTheHintOnce) {
  bar->Move(10);
  int first = bar->Cancels;
  EXPECT_EQ(first, 1);  // from no panel to panel 0
  bar->Move(20);
  EXPECT_EQ(bar->Cancels, 1);
  bar->Move(120);
  EXPECT_EQ(bar->Cancels, 2);
  bar->Move(130);
  bar->Move(140);
  EXPECT_EQ(bar->Cancels, 2);
  // Leaving resets the panel and fires the event; entering fires its own.
  int enters = 0, leaves = 0;
  bar->OnMouseEnter = [&](TObject* S) { enters += S == bar; };
  bar->OnMouseLeave = [&](TObject* S) { leaves += S == bar; };
  bar->Perform(CM_MOUSEENTER, 0, 0);
  bar->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(bar->CurrentPanel(), -1);
  EXPECT_EQ(std::make_pair(enters, leaves), std::make_pair(1, 1));
  // Panel 1 was also the last one before the leave, but the leave reset it to -1, so this move is
  // a change again. The count of exactly 3 also shows that entering and leaving cancelled nothing
  // themselves.
  bar->Move(130);
  EXPECT_EQ(bar->Cancels, 3);
}

TEST_F(StatusBars, HintsAreTakenOnlyWhenTheyDiffer) {
  TStringList same;
  same.Add(u"a|b");
  same.Add(u"měna");
  TStrings* before = bar->Hints();
  bar->SetHints(&same);
  EXPECT_EQ(bar->Hints(), before);
  EXPECT_EQ(bar->Hints()->Count(), 2);
}

TEST_F(StatusBars, AMaximizedFormHidesTheGripAfterThePump) {
  // Handles what showing the form has posted, so that only the change of window state is pending
  // below.
  ZvPump();
  ASSERT_TRUE(bar->SizeGrip());
  form->SetWindowState(wsMaximized);
  EXPECT_TRUE(bar->SizeGrip()) << "posted, not yet handled";
  ZvPump();
  EXPECT_FALSE(bar->SizeGrip());
  form->SetWindowState(wsNormal);
  ZvPump();
  EXPECT_TRUE(bar->SizeGrip());
}

TEST_F(StatusBars, HookRegistrationsAreCounted) {
  // Takes back the registration made in SetUp, so the counting starts without it. The
  // initialization at the end restores it for TearDown's finalization.
  uZvStatusBarFinalization();
  for (auto [cls, start, end] :
       {std::tuple{u"TZCLStatusBar", &uZCLStatusBarInitialization, &uZCLStatusBarFinalization},
        std::tuple{u"TZvStatusBar", &uZvStatusBarInitialization, &uZvStatusBarFinalization}}) {
    // The state found is compared rather than false, as the hook may be registered already. Two
    // starts and one end must leave it registered; only the second end returns to that state.
    bool before = TStyleEngine::IsStyleHookRegistered(cls, u"TZCLStatusBarStyleHook");
    start();
    start();
    end();
    EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(cls, u"TZCLStatusBarStyleHook"));
    end();
    EXPECT_EQ(TStyleEngine::IsStyleHookRegistered(cls, u"TZCLStatusBarStyleHook"), before);
  }
  uZvStatusBarInitialization();
}

TEST_F(StatusBars, ThePictureWithPanelsAndGrip) {
  TZvPictureFonts fonts;
  form->SetClientSize(260, 80);
  form->SetColor(clWhite);
  ZvPump();
  ZvExpectPicture(form.get(), "status-bar");
}

// Makes the protected design state settable from a test.
template <class T>
class TDesigned : public T {
 public:
  using T::T;
  void Design() { this->SetDesigning(true); }
};

class ToolButtons : public DialogControlsTest {
 protected:
  void SetUp() override {
    DialogControlsTest::SetUp();
    uZvToolButtonInitialization();
    bar = new TZvToolBar(form.get());
    bar->SetParent(form.get());
    auto* list = new TZCLImageList(nullptr);
    list->SetSize(16, 16);
    // Ten cells of 16 by 16. The cell number changes only the green byte: cell 1 gives 0x1800 |
    // 0x2060C0 = 0x2078C0.
    TBitmap strip(160, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 160; ++x) strip.SetPixel(x, y, static_cast<TColor>(((x / 16) * 0x18) << 8 | 0x2060C0));
    // The low byte of each pixel is 0xC0, never clFuchsia's 0xFF, so the mask cuts nothing out of
    // the cells.
    list->AddMasked(strip, clFuchsia);
    ASSERT_EQ(list->Count(), 10);
    Images->RegisterImageList(u"TestTen", list, 1, clFuchsia);
  }
  void TearDown() override {
    // The form goes before the list its buttons draw from, and the list before the base tears
    // down; the base's own reset then finds the pointer empty.
    form.reset();
    Images->DeleteImageList(u"TestTen");
    DialogControlsTest::TearDown();
    uZvToolButtonFinalization();
  }
  TZvToolButton* Add() {
    // The button is made as TDesigned although the plain type is returned; the caption test relies
    // on this for its downcast.
    auto* b = new TDesigned<TZvToolButton>(form.get());
    b->SetParent(bar);
    return b;
  }
  TZvToolBar* bar = nullptr;
};

TEST_F(ToolButtons, ImageIndexTakesTheNamedListWhenItHoldsTheIndex) {
  auto* b = Add();
  EXPECT_EQ(b->ImageIndex(), -1);
  EXPECT_EQ(b->ImageListName(), u"");
  bar->SetImageListName(u"TestTen");
  EXPECT_EQ(b->ImageListName(), u"TestTen");  // the tool bar's
  // The list holds indexes 0 to 9, so 12 attaches no list to the bar, yet the button keeps the
  // number. Index 4 below fits and attaches it.
  b->SetImageIndex(12);
  EXPECT_EQ(bar->Images(), nullptr);
  EXPECT_EQ(b->ImageIndex(), 12);
  b->SetImageIndex(4);
  EXPECT_EQ(bar->Images(), Images->GetImageList(u"TestTen"));
  EXPECT_EQ(bar->DisabledImages(), nullptr);
  // The button's own names come first; the disabled list likewise.
  b->SetDisableImageListName(u"TestTen");
  // A name no list is registered under still wins over the tool bar's, and the index is kept.
  b->SetImageListName(u"Unknown");
  b->SetImageIndex(5);
  EXPECT_EQ(bar->DisabledImages(), Images->GetImageList(u"TestTen"));
  EXPECT_EQ(b->ImageListName(), u"Unknown");
  EXPECT_EQ(b->ImageIndex(), 5);
  // Outside a tool bar the names are the button's alone.
  auto* loose = new TZvToolButton(form.get());
  EXPECT_EQ(loose->ImageListName(), u"");
  loose->SetImageListName(u"TestTen");
  loose->SetImageIndex(3);
  EXPECT_EQ(loose->ImageIndex(), 3);
}

TEST_F(ToolButtons, TheCaptionFollowsTheNameWhileDesigningOnly) {
  auto* b = static_cast<TDesigned<TZvToolButton>*>(Add());
  b->SetName(u"tbRun");
  EXPECT_EQ(b->Caption(), u"") << "not designing";
  b->Design();
  b->SetName(u"tbPrint");
  EXPECT_EQ(b->Caption(), u"tbPrint");
  // Once the caption differs from the name, a rename no longer touches it.
  b->SetCaption(u"Tisk");
  b->SetName(u"tbPrint2");
  EXPECT_EQ(b->Caption(), u"Tisk");
  // Stored only when it is more than the name.
  EXPECT_TRUE(b->IsCaptionStored());
  b->SetCaption(u"tbPrint2");
  EXPECT_FALSE(b->IsCaptionStored());
  b->SetCaption(u"");
  EXPECT_FALSE(b->IsCaptionStored());
}

TEST_F(ToolButtons, ThePictureOfAToolBar) {
  TZvPictureFonts fonts;
  form->SetClientSize(200, 50);
  form->SetColor(clWhite);
  bar->SetImageListName(u"TestTen");
  // Three buttons, a separator and a fourth button, the last showing the list's final cell.
  for (int i : {1, 4, 8}) Add()->SetImageIndex(i);
  auto* sep = Add();
  sep->SetStyle(tbsSeparator);
  Add()->SetImageIndex(9);
  ZvPump();
  ZvExpectPicture(form.get(), "tool-bar");
}

}  // namespace

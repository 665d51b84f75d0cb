// The framework's tool bar under the custom style: what its hook paints
// for each button (the drawing log and pictures), its mouse and drop-down
// tracking, and the design-time caption rules.
#include <algorithm>

#include "../zcl_base/ZclBaseFixture.h"
#include "Menus.h"
#include "PictureCompare.h"
#include "VclGraphics.h"
#include "uZvToolBar.h"

namespace {

// The framework's tool bars with design time at hand.
template <class T>
class TDesigned : public T {
 public:
  using T::T;
  // Sets the design-time flag from inside the class, since outside code has no direct access to
  // it. Tests call it when they need design-time behaviour.
  void Design() { this->SetDesigning(true); }
  // The style engine sees the framework class.
  UnicodeString ClassName() const override { return ClassNameOf(typeid(T)); }
};
using TTestBar = TDesigned<TZvToolBar>;

// Holds a form with one tool bar and offers two ways to check its painting. PaintLog with Line,
// Drew and CountOf compares which style elements were drawn and where, while PixelAt covers
// images, text and edges, which are not tool bar elements. No style mode is chosen here; a test or
// a derived class does that with SwitchMode.
class ZclToolBar : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    Form = ZclMakeForm(360, 80);
    Bar = new TTestBar(Form.get());
    Bar->SetName(u"tcbSite");
    Bar->SetParent(Form.get());
    // Without edges the background is drawn over the bar's full width and height, which the test
    // of an empty bar relies on.
    Bar->SetEdgeBorders(TEdgeBorders{});
    Bar->SetButtonWidth(40);
    Bar->SetButtonHeight(36);
    Bar->SetHeight(40);
    Images.SetSize(16, 16);
    TBitmap strip(32, 16);
    // The strip splits into two images of 16 by 16: index 0 is red and index 1 is blue. Fuchsia,
    // the mask colour, does not occur, so both are fully opaque and a pixel tells which image was
    // drawn.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) strip.SetPixel(x, y, x < 16 ? clRed : clBlue);
    Images.AddMasked(strip, clFuchsia);
    // The descendant is painted by the same hook.
    TStyleEngine::RegisterStyleHook(u"TZvToolBar", kZCLToolBarStyleHook);
  }
  void TearDown() override {
    TStyleManager::SetStyle(nullptr);
    // The registration belongs to the style engine and not to the form, so it would outlast this
    // test if it were not taken back.
    TStyleEngine::UnRegisterStyleHook(u"TZvToolBar", kZCLToolBarStyleHook);
    Form.reset();
    ZclBaseTest::TearDown();
  }
  TToolButton* Add(TToolButtonStyle AStyle, int AImage = 0, const char16_t* ACaption = u"") {
    auto* b = new TToolButton(Form.get());
    b->SetStyle(AStyle);
    b->SetImageIndex(AImage);
    b->SetCaption(ACaption);
    // The parent comes last, so the button joins the bar with style, image and caption in place.
    // Buttons are numbered in the order of these calls, and the form owns them.
    b->SetParent(Bar);
    return b;
  }
  // Gives null when the bar has no hook or one of another class, so it also tells whether the
  // styled painting is active.
  TZCLToolBarStyleHook* Hook() { return dynamic_cast<TZCLToolBarStyleHook*>(TStyleEngine::FindHook(Bar)); }
  // The style's drawing of one paint of the tool bar.
  std::vector<std::string> PaintLog() {
    // The log is emptied first, as it would otherwise still hold the lines of earlier paints. The
    // whole form is painted, and then only the lines of tool bar elements are kept.
    ZvClearStyleDrawLog();
    TZvCanvas canvas(Form->Width(), Form->Height());
    ZvPaintControl(Form.get(), canvas);
    std::vector<std::string> lines;
    for (const std::string& l : ZvStyleDrawLog())
      if (l.find(" ToolBar ") != std::string::npos) lines.push_back(l);
    return lines;
  }
  // The log line of an element drawn into a rectangle.
  std::string Line(TThemedToolBar AElement, const TRect& R) {
    TThemedElementDetails d = ZvElementDetails(AElement);
    // Must match the log's own format to the last blank, because Drew compares whole lines. The
    // style name is taken at the time of the call, so the line has to be built under the style
    // that did the painting.
    return "DrawElement " + U8(StyleServices()->Name()) + " " + U8(ThemedElementName(d.Element)) + " " +
           std::to_string(d.Part) + " " + std::to_string(d.State) + " " + std::to_string(R.Left) + "," +
           std::to_string(R.Top) + "," + std::to_string(R.Right) + "," + std::to_string(R.Bottom);
  }
  bool Drew(const std::vector<std::string>& ALog, TThemedToolBar AElement, const TRect& R) {
    return std::find(ALog.begin(), ALog.end(), Line(AElement, R)) != ALog.end();
  }
  int CountOf(const std::vector<std::string>& ALog, TThemedToolBar AElement) {
    TThemedElementDetails d = ZvElementDetails(AElement);
    // The blanks on both sides keep part 1 from matching part 11. The rectangle is left out, so an
    // element is counted wherever it was drawn.
    std::string key = " " + std::to_string(d.Part) + " " + std::to_string(d.State) + " ";
    return static_cast<int>(std::count_if(ALog.begin(), ALog.end(), [&](const std::string& l) {
      return l.find(key) != std::string::npos;
    }));
  }
  TColor PixelAt(int X, int Y) {
    // Paints anew on each call, so a changed property shows at once. X and Y count from the bar's
    // corner, hence the offset into the form.
    TZvCanvas canvas(Form->Width(), Form->Height());
    ZvPaintControl(Form.get(), canvas);
    return canvas.GetPixel(Bar->Left() + X, Bar->Top() + Y);
  }
  // Packs the point as Windows does, y in the high word and x in the low one. The mask keeps the
  // sign bits of a negative x from spilling into y.
  void Move(int X, int Y) { Bar->Perform(WM_MOUSEMOVE, 0, static_cast<LPARAM>((Y << 16) | (X & 0xFFFF))); }

  std::unique_ptr<TForm> Form;
  TTestBar* Bar = nullptr;
  TImageList Images{nullptr};
};

TEST_F(ZclToolBar, TheHookIsRegisteredForTheFrameworkToolBarOnly) {
  EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(u"TZCLToolBar", kZCLToolBarStyleHook));
  uZCLToolBarFinalization();
  EXPECT_FALSE(TStyleEngine::IsStyleHookRegistered(u"TZCLToolBar", kZCLToolBarStyleHook));
  // The hook has to be registered again before the rest of the test, which looks it up for a plain
  // bar.
  uZCLToolBarInitialization();
  SwitchMode("custom");
  auto* plain = new TZCLToolBar(Form.get());
  plain->SetParent(Form.get());
  auto* hook = dynamic_cast<TZCLToolBarStyleHook*>(TStyleEngine::FindHook(plain));
  ASSERT_NE(hook, nullptr);
  // An index of -1 stands for no button, both here and for the pressed arrow.
  EXPECT_EQ(hook->HotButtonIndex(), -1);
  EXPECT_EQ(hook->ArrowDownButtonIndex(), -1);
  EXPECT_TRUE(hook->OverridePaint() && hook->OverridePaintNC() && hook->DoubleBuffered());
  auto* platformBar = new TToolBar(Form.get());
  platformBar->SetParent(Form.get());
  EXPECT_EQ(TStyleEngine::FindHook(platformBar), nullptr) << "a registration serves its exact class";
}

// The same bar with the custom style already active, for tests of what the hook paints and tracks.
class ZclStyledToolBar : public ZclToolBar {
 protected:
  void SetUp() override {
    ZclToolBar::SetUp();
    SwitchMode("custom");
  }
};

TEST_F(ZclStyledToolBar, NoButtonsPaintsTheBackgroundAndTheOtherChildControlsOnly) {
  auto* label = new TLabel(Form.get());
  label->SetBounds(200, 5, 40, 15);
  label->SetCaption(u"Hledat");
  label->SetParent(Bar);
  ASSERT_NE(Hook(), nullptr);
  std::vector<std::string> log = PaintLog();
  // The label adds no line, since PaintLog keeps tool bar elements only; that it was painted is
  // checked by pixels instead.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], Line(ttbToolBarRoot, Rect(0, 0, Bar->Width(), Bar->Height())));
  // The label covers x from 200 to 240 and y from 5 to 20, so the first point lies in its text
  // area and the second on bare background.
  EXPECT_NE(PixelAt(205, 12), PixelAt(300, 12)) << "the label is painted over the background";
}

TEST_F(ZclStyledToolBar, AHiddenButtonPaintsNothingAndTheOthersFollowTheFaceTable) {
  TToolButton* hidden = Add(tbsButton);
  TToolButton* checked = Add(tbsCheck);
  TToolButton* disabled = Add(tbsButton);
  hidden->SetVisible(false);
  checked->SetDown(true);
  disabled->SetEnabled(false);
  Bar->SetImages(&Images);
  std::vector<std::string> log = PaintLog();
  // The hidden button still belongs to the bar but must not add a line of its own.
  EXPECT_EQ(log.size(), 3u) << "background, the checked and the disabled face";
  EXPECT_TRUE(Drew(log, ttbButtonChecked, checked->BoundsRect()));
  EXPECT_TRUE(Drew(log, ttbButtonDisabled, disabled->BoundsRect()));
  // Checked and hot.
  Move(checked->Left() + 5, 5);
  EXPECT_EQ(Hook()->HotButtonIndex(), checked->Index());
  Form->Perform(CM_MOUSEENTER, 0, 0);
  Bar->Perform(CM_MOUSEENTER, 0, 0);
  log = PaintLog();
  EXPECT_TRUE(Drew(log, ttbButtonCheckedHot, checked->BoundsRect()));
  // The mouse over a disabled button clears the hot button.
  Move(disabled->Left() + 5, 5);
  EXPECT_EQ(Hook()->HotButtonIndex(), -1);
  // The button is made hot again first, as otherwise the leave message would have nothing to
  // clear.
  Move(checked->Left() + 5, 5);
  Bar->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(Hook()->HotButtonIndex(), -1);
}

TEST_F(ZclStyledToolBar, WholeDropDownAndSplitButtonsDrawTheirParts) {
  TToolButton* whole = Add(tbsDropDown);
  whole->SetWholeDropDown(true);
  whole->SetEnabled(false);
  TToolButton* split = Add(tbsDropDown);
  std::vector<std::string> log = PaintLog();
  // A whole drop-down button is one face over its full rectangle, with no arrow part split off.
  EXPECT_TRUE(Drew(log, ttbDropDownButtonDisabled, whole->BoundsRect()));
  TRect r = split->BoundsRect();
  // A split button gives its last 15 pixels to the arrow. For a button from 100 to 155 the face
  // would span 100 to 140 and the arrow 140 to 155, with no gap or overlap.
  EXPECT_TRUE(Drew(log, ttbButtonNormal, Rect(r.Left, r.Top, r.Right - 15, r.Bottom)));
  EXPECT_TRUE(Drew(log, ttbSplitButtonDropDownNormal, Rect(r.Right - 15, r.Top, r.Right, r.Bottom)));
}

// A tool-bar window that reports no drop-down rectangle.
class TNoDropDownRectBar : public TZCLToolBar {
 public:
  using TZCLToolBar::TZCLToolBar;
  // Keeps the registered name, so that the hook serves this descendant too.
  UnicodeString ClassName() const override { return u"TZCLToolBar"; }
  void Dispatch(TMessage& M) override {
    // A result of 0 tells the caller that the rectangle was not filled in, which forces the hook
    // to use its own width.
    if (M.Msg == TB_GETITEMDROPDOWNRECT) {
      M.Result = 0;
      return;
    }
    TZCLToolBar::Dispatch(M);
  }
};

TEST_F(ZclStyledToolBar, ADropDownButtonWithoutAReportedArrowRectangleUsesFifteenPixels) {
  Bar->SetVisible(false);
  // Add, Hook, PixelAt and Move all work on Bar, so none of them may be used in the rest of this
  // test.
  Bar = nullptr;
  auto* bar = new TNoDropDownRectBar(Form.get());
  bar->SetParent(Form.get());
  bar->SetEdgeBorders(TEdgeBorders{});
  bar->SetButtonWidth(50);
  auto* b = new TToolButton(Form.get());
  b->SetStyle(tbsDropDown);
  b->SetParent(bar);
  auto* hook = dynamic_cast<TZCLToolBarStyleHook*>(TStyleEngine::FindHook(bar));
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->DropDownWidth(0), 15);
  ZvClearStyleDrawLog();
  TZvCanvas canvas(Form->Width(), Form->Height());
  ZvPaintControl(Form.get(), canvas);
  std::vector<std::string> log = ZvStyleDrawLog();
  TRect r = b->BoundsRect();
  EXPECT_NE(std::find(log.begin(), log.end(), Line(ttbSplitButtonDropDownNormal, Rect(r.Right - 15, r.Top, r.Right, r.Bottom))),
            log.end());
}

TEST_F(ZclStyledToolBar, DuringTheDropDownTheArrowIsPressedAndAfterwardsNormal) {
  TToolButton* split = Add(tbsDropDown);
  TRect r = split->BoundsRect();
  TRect arrow = Rect(r.Right - 15, r.Top, r.Right, r.Bottom);
  TPopupMenu menu(Form.get());
  split->SetDropdownMenu(&menu);
  std::vector<std::string> during;
  // The popup event fires while the drop-down is still under way, so painting inside it catches
  // the pressed arrow. If it never fired, the log would stay empty and the checks below would
  // fail.
  menu.OnPopup = TZvNotifyEvent([&](TObject*) { during = PaintLog(); });
  Bar->DropDown(split->Index());
  EXPECT_TRUE(Drew(during, ttbSplitButtonDropDownPressed, arrow));
  // While the menu is open the main part is drawn hot and only the arrow pressed.
  EXPECT_TRUE(Drew(during, ttbButtonHot, Rect(r.Left, r.Top, r.Right - 15, r.Bottom)));
  EXPECT_EQ(Hook()->ArrowDownButtonIndex(), -1);
  EXPECT_TRUE(Drew(PaintLog(), ttbSplitButtonDropDownNormal, arrow));
}

TEST_F(ZclStyledToolBar, TheGradientStyleShowsAnIdleButtonsImageAndTextWithoutFace) {
  Bar->SetShowCaptions(true);
  Bar->SetImages(&Images);
  Bar->SetDrawingStyle(dsGradient);
  TToolButton* idle = Add(tbsButton, 0, u"Tisk");
  TToolButton* checked = Add(tbsCheck, 1, u"Filtr");
  checked->SetDown(true);
  std::vector<std::string> log = PaintLog();
  // Counted without regard to the rectangle, so a normal face anywhere on the bar would be
  // noticed.
  EXPECT_EQ(CountOf(log, ttbButtonNormal), 0) << "no face for the idle button";
  EXPECT_TRUE(Drew(log, ttbButtonChecked, checked->BoundsRect()));
  TRect r = idle->BoundsRect();
  // The image sits centred and moved up by half the text height.
  bool red = false;
  TZvCanvas canvas(Form->Width(), Form->Height());
  ZvPaintControl(Form.get(), canvas);
  // Walks down the middle column of the button, because the image's height depends on the text
  // below it. Image 0 is the only source of pure red on this button.
  for (int y = r.Top; y < r.Bottom; ++y)
    if (canvas.GetPixel(Bar->Left() + r.Left + r.Width() / 2, Bar->Top() + y) == clRed) red = true;
  EXPECT_TRUE(red);
}

TEST_F(ZclStyledToolBar, ADisabledButtonWithoutDisabledImagesDrawsItsImageDisabled) {
  Bar->SetImages(&Images);
  TToolButton* b = Add(tbsButton, 0);
  b->SetEnabled(false);
  TRect r = b->BoundsRect();
  // Captions are off, so the image sits in the middle and the centre pixel belongs to it.
  TColor c = PixelAt(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
  EXPECT_NE(c, clRed);
  // Pure red has 255 and 0 here; equal red and green parts show that the colour was taken out.
  EXPECT_EQ(GetRValue(c), GetGValue(c)) << "grey";
  TImageList disabled(nullptr);
  TBitmap blue(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) blue.SetPixel(x, y, clBlue);
  disabled.AddMasked(blue, clFuchsia);
  Bar->SetDisabledImages(&disabled);
  // An image from the disabled list is drawn as it is, so its blue arrives unchanged and is not
  // turned grey.
  EXPECT_EQ(PixelAt(r.Left + r.Width() / 2, r.Top + r.Height() / 2), clBlue);
  // The list is a local that ends with this test, while the bar lives until TearDown and must not
  // keep a pointer to it.
  Bar->SetDisabledImages(nullptr);
}

TEST_F(ZclStyledToolBar, TheWindowsHotItemIsPaintedHotAndTheBackgroundIsNeverErased) {
  Add(tbsButton);
  TToolButton* b = Add(tbsButton);
  // Sets the hot item in the window itself with no mouse message, so the hook has to take the
  // window's hot item into account and not only what it tracked from the mouse.
  Bar->Perform(TB_SETHOTITEM, static_cast<WPARAM>(b->Index()), 0);
  EXPECT_TRUE(Drew(PaintLog(), ttbButtonHot, b->BoundsRect()));
  // A result of 1 tells Windows that the background is dealt with, which avoids an erase before
  // each paint.
  EXPECT_EQ(Bar->Perform(WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(ZclStyledToolBar, TheListStylePutsTheImageLeftAndTheTextBesideIt) {
  Bar->SetImages(&Images);
  Bar->SetShowCaptions(true);
  Bar->SetButtonWidth(90);
  TToolButton* b = Add(tbsButton, 0, u"Tisk");
  TRect r = b->BoundsRect();
  int midY = r.Top + r.Height() / 2;
  // The text pushes the image up, so ten pixels above the middle is still inside it.
  EXPECT_EQ(PixelAt(r.Left + r.Width() / 2, midY - 10), clRed) << "centred above the text";
  Bar->SetList(true);
  // The window is made anew so that the list layout applies. The rectangle and its middle are read
  // again afterwards, as the button may have another size.
  Bar->RecreateWnd();
  r = b->BoundsRect();
  midY = r.Top + r.Height() / 2;
  // The image starts 5 pixels from the left edge, and 2 more put the sample safely inside it.
  EXPECT_EQ(PixelAt(r.Left + 5 + 2, midY), clRed) << "five pixels from the left";
  // Well to the right of the 16 pixel image, where only face or text may appear.
  EXPECT_NE(PixelAt(r.Left + r.Width() / 2 + 20, midY), clRed);
}

TEST_F(ZclStyledToolBar, ButtonTextsAreReadWholeWithTheSystemStyleOff) {
  // Longer than the 255 characters that the first query returns, so a cut text would show as a
  // shorter string.
  UnicodeString longText(300, u'x');
  Add(tbsButton, 0, longText.c_str());
  // A precondition: the test is about reading the texts while the system style is off.
  ASSERT_FALSE(Hook()->RuntimeThemesEnabled());
  EXPECT_EQ(Hook()->ItemInfo(0).Text, longText) << "read again beyond the information's 255 characters";
}

TEST_F(ZclStyledToolBar, EdgeBordersDrawSunkenThenRaisedEdges) {
  Bar->SetEdgeBorders(TEdgeBorders{ebTop});
  // The edge is two lines thick: row 0 is the outer line and row 1 the inner one.
  TColor outer = PixelAt(5, 0), inner = PixelAt(5, 1);
  Bar->SetEdgeBorders(TEdgeBorders{});
  // Row 0 without any border serves as the reference for the background colour.
  TColor plain = PixelAt(5, 0);
  EXPECT_NE(outer, plain);
  EXPECT_NE(outer, inner) << "the sunken outer line is dark, the raised inner one light";
}

TEST_F(ZclToolBar, TheButtonsInTheThreeModesAndInTheGradientStyle) {
  Bar->SetImages(&Images);
  Bar->SetShowCaptions(true);
  // Wide enough for the captions. The five buttons bring the normal, checked, whole drop-down,
  // split and disabled looks into one picture.
  Bar->SetButtonWidth(56);
  Add(tbsButton, 0, u"Nový");
  Add(tbsCheck, 1, u"Filtr")->SetDown(true);
  TToolButton* whole = Add(tbsDropDown, 0, u"Tisk");
  whole->SetWholeDropDown(true);
  Add(tbsDropDown, 1, u"Export");
  Add(tbsButton, 0, u"Smazat")->SetEnabled(false);
  for (const char* mode : {"off", "system", "custom"}) {
    SwitchMode(mode);
    ZvExpectPicture(Form.get(), std::string("toolbar-") + mode);
  }
  SwitchMode("custom");
  Bar->SetDrawingStyle(dsGradient);
  ZvExpectPicture(Form.get(), "toolbar-custom-gradient");
}

TEST_F(ZclToolBar, RenamingAtDesignTimeFillsAnEmptyCaptionAndTheNameIsNotStored) {
  auto* bar = new TDesigned<TZCLToolBar>(Form.get());
  // Must precede SetName, since the name is taken over as the caption at design time only.
  bar->Design();
  bar->SetName(u"tcbHelp");
  EXPECT_EQ(bar->Caption(), u"tcbHelp");
  EXPECT_FALSE(bar->IsCaptionStored());
  bar->SetCaption(u"TCBHELP");
  EXPECT_FALSE(bar->IsCaptionStored()) << "equal to the name ignoring case";
  // A caption that differs from the name counts as the user's own: it is stored, and the renaming
  // below no longer touches it.
  bar->SetCaption(u"Nápověda");
  EXPECT_TRUE(bar->IsCaptionStored());
  bar->SetName(u"tcbOther");
  EXPECT_EQ(bar->Caption(), u"Nápověda") << "a caption of its own stays";
}

TEST_F(ZclToolBar, ImageListNamesClearTheListsAtDesignTimeOnly) {
  TImageList disabled(nullptr);
  Bar->SetImages(&Images);
  Bar->SetDisabledImages(&disabled);
  // At run time the name is merely noted, and the lists assigned above stay in use.
  Bar->SetImageListName(u"ToolbarImages");
  EXPECT_EQ(Bar->Images(), &Images) << "at run time the list stays";
  Bar->Design();
  // The same name as before is set again, so the list is cleared by the assignment itself and not
  // only by a change of name.
  Bar->SetImageListName(u"ToolbarImages");
  Bar->SetDisableImageListName(u"ToolbarImagesDisabled");
  EXPECT_EQ(Bar->Images(), nullptr);
  EXPECT_EQ(Bar->DisabledImages(), nullptr);
  EXPECT_EQ(Bar->ImageListName(), u"ToolbarImages");
  EXPECT_EQ(Bar->DisableImageListName(), u"ToolbarImagesDisabled");
}

}  // namespace

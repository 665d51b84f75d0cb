// The framework's button with its style hook, the panel with its colour
// kinds and the modal dialog's bottom panel, and strips of overlapping
// windows over a panel's border.
#include <algorithm>

#include "PictureCompare.h"
#include "ZclBaseFixture.h"
#include "iZCLMessages.h"
#include "uZCLButton.h"
#include "uZCLOverlapControl.h"
#include "uZCLPanel.h"
#include "uZvPanel.h"

namespace {

// How many calls hold AText.
int CountHolding(const std::vector<std::string>& ACalls, const std::string& AText) {
  // Counts calls, not occurrences: a call that holds the text twice still counts once.
  return static_cast<int>(std::count_if(ACalls.begin(), ACalls.end(),
                                        [&](const std::string& c) { return c.find(AText) != std::string::npos; }));
}

// rfind limited to position 0 is a prefix test, so AStart may be just an operation's name or may
// go on into its coordinates.
int CountCalls(const std::vector<std::string>& ACalls, const std::string& AStart) {
  return static_cast<int>(std::count_if(ACalls.begin(), ACalls.end(),
                                        [&](const std::string& c) { return c.rfind(AStart, 0) == 0; }));
}

// What one paint of the control drew.
std::vector<std::string> PaintCalls(TWinControl* AControl) {
  TZvRecordingCanvas canvas(AControl->Width(), AControl->Height(), clWhite);
  ZvPaintControl(AControl, canvas);
  return canvas.Calls;
}

class ZclButton : public ZclBaseTest {
 protected:
  TZCLButton* NewButton(TWinControl* AParent, const char16_t* ACaption, int ALeft = 10) {
    auto* b = new TZCLButton(AParent);
    b->SetCaption(ACaption);
    b->SetBounds(ALeft, 10, 90, 25);
    b->SetParent(AParent);
    return b;
  }
};

TEST_F(ZclButton, WidthRulesInTheThreeModes) {
  auto form = ZclMakeForm(300, 100);
  TZCLButton* b = NewButton(form.get(), u"Abcde");
  b->Font().SetHeight(-16);  // 10 pixels a character: a caption 50 wide
  b->SetCaptionAlignment(taLeftJustify);
  // The caption's 50 pixels plus 20 make 70. Left alignment adds an offset of 10, which gives 80
  // and moves the caption's left from 2 to 12; centring drops it again. The right limit of 88 is
  // the button's width of 90 less 2.
  EXPECT_EQ(b->PlainCaptionWidth(), 70);
  EXPECT_EQ(b->PlainCaptionWidthWithOffset(), 80);
  EXPECT_EQ(b->GetCaptionLeft(), 12);
  EXPECT_EQ(b->GetCaptionRight(), 88);
  b->SetCaptionAlignment(taCenter);
  EXPECT_EQ(b->PlainCaptionWidth(), 70);
  EXPECT_EQ(b->PlainCaptionWidthWithOffset(), 70);
  EXPECT_EQ(b->GetCaptionLeft(), 2);
  b->SetCaptionAlignment(taLeftJustify);
  // The caption is left-aligned again, yet only the custom mode counts the offset: 70 off, 58
  // under the system style, 80 under the framework's.
  SwitchMode("off");
  EXPECT_EQ(b->GetOptimalWidth(), 70);
  SwitchMode("system");
  EXPECT_EQ(b->GetOptimalWidth(), 50 + 4 * 2) << "the themed extent with four content margins";
  SwitchMode("custom");
  EXPECT_EQ(b->GetOptimalWidth(), 80);
  b->SetAutoSize(true);
  EXPECT_EQ(b->Width(), 80);
}

TEST_F(ZclButton, TheHookFramesDefaultAndFocusedButtons) {
  SwitchMode("custom");
  auto form = ZclMakeForm(300, 100);
  TZCLButton* b = NewButton(form.get(), u"OK");
  ASSERT_NE(dynamic_cast<TZCLButtonStyleHook*>(TStyleEngine::FindHook(b)), nullptr);
  EXPECT_EQ(CountCalls(PaintCalls(b), "RoundRect"), 0) << "neither default nor focused";
  b->SetDefault(true);
  EXPECT_EQ(CountCalls(PaintCalls(b), "RoundRect"), 1);

  TZCLButton* other = NewButton(form.get(), u"Storno", 120);
  ZvPump();
  // Empties the update region, so that the pending repaint found below can come only from the
  // style message.
  ValidateRect(other->Handle(), nullptr);
  // Makes the button the default one through its window style alone, without the Default property.
  // The hook has to keep this apart, as DefaultByStyle, and still draw the frame.
  other->Perform(BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
  TRect update;
  EXPECT_TRUE(GetUpdateRect(other->Handle(), update)) << "repainted";
  EXPECT_EQ(dynamic_cast<TZCLButtonStyleHook*>(TStyleEngine::FindHook(other))->DefaultByStyle(), 1);
  EXPECT_EQ(CountCalls(PaintCalls(other), "RoundRect"), 1) << "framed although not Default";

  TZCLButton* link = NewButton(form.get(), u"&Link", 200);
  link->SetPaintStyle(bpsLinkStyle);
  EXPECT_EQ(link->Cursor(), crHandPoint);
  std::vector<std::string> calls = PaintCalls(link);
  EXPECT_EQ(CountCalls(calls, "RoundRect"), 0) << "a link without focus shows no frame";
  // The ampersand marks the accelerator and is not part of the drawn text. Its underline is a line
  // of its own under the L, from 32 to 39, which the next check counts.
  EXPECT_EQ(CountHolding(calls, "'Link'"), 1) << "the caption once, its accelerator's underline apart";
  EXPECT_EQ(CountCalls(calls, "LineTo 32,15-39,15"), 1) << "the accelerator's underline";
}

TEST_F(ZclButton, ACommandLinkShowsItsCaptionOnceAndItsNoteBelow) {
  SwitchMode("custom");
  auto form = ZclMakeForm(300, 100);
  TZCLButton* b = NewButton(form.get(), u"Continue");
  b->SetBounds(10, 10, 250, 70);
  b->SetStyle(bsCommandLink);
  b->SetCommandLinkHint(u"Goes on with the import");
  // A default command link has a frame to paint as well; the caption and the note must still be
  // drawn once each.
  b->SetDefault(true);
  std::vector<std::string> calls = PaintCalls(b);
  EXPECT_EQ(CountHolding(calls, "'Continue'"), 1);
  EXPECT_EQ(CountHolding(calls, "'Goes on with the import'"), 1);
}

// A button whose optimal width is given.
class TFixedWidthButton : public TZCLButton {
 public:
  TFixedWidthButton(TComponent* AOwner, int AWidth) : TZCLButton(AOwner), fOptimal(AWidth) {}
  // Replaces the measured width, so the panel's layout can be checked with exact numbers, whatever
  // the caption or font.
  int GetOptimalWidth() override { return fOptimal; }

 private:
  int fOptimal;
};

// A panel that can be designed.
class TDesignedPanel : public TZCLPanel {
 public:
  using TZCLPanel::TZCLPanel;
  // Makes SetDesigning callable from a test.
  void Design() { SetDesigning(true); }
};

class ZclPanel : public ZclBaseTest {};

TEST_F(ZclPanel, LoadRulesOfTheColourKinds) {
  auto form = ZclMakeForm(300, 200);
  TZCLPanel* custom;
  TZCLPanel* white;
  TDesignedPanel* designed;
  {
    // The panels count as loading until Finish, so their colours and kinds arrive as stored
    // properties would. What the checks below see is the outcome after loading has ended.
    TComponentLoading loading(form.get());
    custom = new TZCLPanel(form.get());
    custom->SetColor(clBtnFace);
    custom->SetPanelColor(TZCLCustPanel::pcCustom);
    white = new TZCLPanel(form.get());
    white->SetColor(clWindow);
    designed = new TDesignedPanel(form.get());
    // Called before Finish, so the panel is already at design time when its loading ends.
    designed->Design();
    designed->SetColor(clWindow);
    loading.Finish();
  }
  // The same pcCustom that is kept outside loading turns into pcTransparent here, with clBtnFace
  // as the colour. The clWindow panel was given no kind and becomes pcWizardWhite, which the
  // designed panel with the same colour does not.
  EXPECT_EQ(custom->PanelColor(), TZCLCustPanel::pcTransparent);
  EXPECT_EQ(white->PanelColor(), TZCLCustPanel::pcWizardWhite);
  EXPECT_EQ(designed->PanelColor(), TZCLCustPanel::pcDefault) << "at design time it stays";
  // Outside loading pcCustom is what it says.
  custom->SetPanelColor(TZCLCustPanel::pcCustom);
  EXPECT_EQ(custom->PanelColor(), TZCLCustPanel::pcCustom);
}

TEST_F(ZclPanel, BackgroundColourOfEachKindInBothModes) {
  auto form = ZclMakeForm(300, 200);
  auto* outer = new TZvPanel(form.get());
  outer->SetParent(form.get());
  // The outer panel keeps this kind throughout, so the transparent inner one has a known colour to
  // take over.
  outer->SetPanelColor(TZCLCustPanel::pcWizardWhite);
  auto* inner = new TZCLPanel(form.get());
  inner->SetParent(outer);
  inner->SetPanelColor(TZCLCustPanel::pcTransparent);
  EXPECT_EQ(inner->CalcBackgroundColor(), 0xFFFFFF) << "the parent's resolved colour";
  SwitchMode("custom");
  EXPECT_EQ(inner->CalcBackgroundColor(), Named(u"acl_PanelColorWizardWhite"));
  struct {
    TZCLCustPanel::TZCLPanelColor Kind;
    TColor Off, Custom;
  } kinds[] = {
      {TZCLCustPanel::pcDefault, clBtnFace, Named(u"acl_PanelColorDefault")},
      {TZCLCustPanel::pcCustom, clBtnFace, clBtnFace},
      {TZCLCustPanel::pcTabSheetGray, clAppWorkSpace, Named(u"acl_PanelTabSheetGrayColor")},
      {TZCLCustPanel::pcFormTitleBackground, clBtnFace, Named(u"acl_PanelBottomInModalDialog")},
  };
  // Each kind is tried with styles off and then under the framework's style. pcCustom gives the
  // panel's own colour in both, while the other kinds switch to a named colour of the style.
  for (auto& k : kinds) {
    SCOPED_TRACE(static_cast<int>(k.Kind));
    inner->SetPanelColor(k.Kind);
    SwitchMode("off");
    EXPECT_EQ(inner->CalcBackgroundColor(), k.Off);
    SwitchMode("custom");
    EXPECT_EQ(inner->CalcBackgroundColor(), k.Custom);
  }
  SwitchMode("system");
  inner->SetPanelColor(TZCLCustPanel::pcDefault);
  EXPECT_EQ(inner->CalcBackgroundColor(), clBtnFace);
  // 9 is outside the declared kinds. The calculation must raise an assertion, under the system
  // style and with styles off, rather than return some colour.
  inner->SetPanelColor(static_cast<TZCLCustPanel::TZCLPanelColor>(9));
  EXPECT_THROW(inner->CalcBackgroundColor(), EAssertionFailed);
  SwitchMode("off");
  EXPECT_THROW(inner->CalcBackgroundColor(), EAssertionFailed);
  // Back to a declared kind. With styles off this one supplies a label colour of its own: the call
  // returns true and fills c.
  inner->SetPanelColor(TZCLCustPanel::pcTabSheetGray);
  TColor c;
  EXPECT_TRUE(inner->GetLabelFontColor(c));
  EXPECT_EQ(c, clWindowText);
}

TEST_F(ZclPanel, TheBottomPanelLaysItsButtonsOutFromTheRight) {
  auto form = ZclMakeForm(500, 200);
  auto* bottom = new TZCLPanel(form.get());
  bottom->SetParent(form.get());
  bottom->SetBounds(0, 100, 400, 40);
  bottom->SetBevelOuter(bvRaised);
  int i = 0;
  std::vector<TZCLButton*> buttons;
  // 60 lies below the minimum button width of 75 and the other two above it, so both cases of the
  // width rule occur.
  for (int w : {60, 90, 80}) {
    auto* b = new TFixedWidthButton(form.get(), w);
    b->SetBounds(i++ * 100, 0, 50, 20);
    b->SetParent(bottom);
    buttons.push_back(b);
  }
  bottom->SetBottomInModalDialog(true);
  // 42 pixels are kept free on the left, the first button is raised from 60 to 75, and 6 pixels
  // follow each button: 42 + 81 + 96 + 86 = 305.
  EXPECT_EQ(bottom->GetOptimalWidth(), 42 + 75 + 6 + 90 + 6 + 80 + 6);
  bottom->BottomInModalDialogAdjust();
  EXPECT_EQ(bottom->Width(), 305);
  EXPECT_EQ(bottom->Height(), 33);
  EXPECT_EQ(bottom->PanelColor(), TZCLCustPanel::pcFormTitleBackground);
  EXPECT_EQ(bottom->BevelOuter(), bvNone);
  std::vector<int> lefts, tops, widths;
  for (TZCLButton* b : buttons) lefts.push_back(b->Left()), tops.push_back(b->Top()), widths.push_back(b->Width());
  // Each left is the previous one plus that button's width and the gap of 6: 42 + 75 + 6 = 123,
  // then 123 + 90 + 6 = 219.
  EXPECT_EQ(lefts, (std::vector<int>{42, 123, 219}));
  EXPECT_EQ(tops, (std::vector<int>{4, 4, 4}));
  EXPECT_EQ(widths, (std::vector<int>{75, 90, 80}));
  // A resize lays it out again.
  buttons[0]->SetLeft(0);
  // The new height sets off the layout, which returns the first button to 42 and the panel itself
  // from 50 to 33.
  bottom->SetHeight(50);
  EXPECT_EQ(buttons[0]->Left(), 42);
  EXPECT_EQ(bottom->Height(), 33);
}

// A window over a panel's border, with the overlap requests it gets.
using TOverlapping = TZclMessageRecorder<WM_ZV_OVERLAPREQUEST>;

// The panel's border of 10 pixels puts its client area at 10,10. A strip is the part of the border
// between the panel's outer edge and the overlapping window, registered by window handle and side.
class ZclOverlap : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    Form = ZclMakeForm(400, 300, clWhite);
    Panel = new TZCLPanel(Form.get());
    Panel->SetBounds(0, 0, 300, 200);
    Panel->SetBorderWidth(10);
    Panel->SetPanelColor(TZCLCustPanel::pcWizardWhite);
    Panel->SetParent(Form.get());
    A = new TOverlapping(Form.get());
    A->SetParent(Form.get());
    B = new TOverlapping(Form.get());
    B->SetParent(Form.get());
    // Handles the pending messages before the target is set, so the first painting of the windows
    // is not recorded.
    ZvPump();
    // The target's origin is the form's client corner. The panel lies at 0,0 there, so recorded
    // coordinates are the panel's own as well.
    ZvSetPaintTarget(&Target, Form->ClientToScreen(TPoint{0, 0}));
  }
  void TearDown() override {
    // Detaches the canvas, which is a member of this fixture and ends with it.
    ZvSetPaintTarget(nullptr);
    ZclBaseTest::TearDown();
  }
  // A strip over the top border at ALeft..ARight, 5 pixels deep (screen).
  TRect Over(int ALeft, int ARight) {
    // The window's top lies 5 pixels below the panel's, so for odTop the strip runs from 0 to 5.
    TPoint at = Panel->GetScreenPosition();
    return Rect(at.X + ALeft, at.Y + 5, at.X + ARight, at.Y + 25);
  }
  // Returns the fills since the last call and drops everything else recorded. A bare call
  // therefore clears the record before the next step.
  std::vector<std::string> Fills() {
    std::vector<std::string> r;
    for (auto& c : Target.Calls)
      if (c.rfind("FillRect", 0) == 0) r.push_back(c);
    Target.Calls.clear();
    return r;
  }
  TZvRecordingCanvas Target{400, 300, clWhite};
  std::unique_ptr<TForm> Form;
  TZCLPanel* Panel;
  TOverlapping *A, *B;
};

TEST_F(ZclOverlap, StripsPaintOnceAndComeBackInTheBackground) {
  TRect r = Over(20, 60);
  // Overlap writes the strip back into r, so r has to be built anew before each further call.
  ASSERT_TRUE(Panel->Overlap(A->Handle(), r, odTop, clRed));
  TPoint at0 = Panel->GetScreenPosition();
  EXPECT_EQ(r, Rect(at0.X + 20, at0.Y, at0.X + 60, at0.Y + 5)) << "the strip in screen coordinates";
  // clRed appears as #0000FF because a TColor holds blue in its high byte and red in its low one.
  EXPECT_EQ(Fills(), (std::vector<std::string>{"FillRect 20,0,60,5 #0000FF"}));
  r = Over(20, 60);
  Panel->Overlap(A->Handle(), r, odTop, clRed);
  EXPECT_TRUE(Fills().empty()) << "the same strip paints once";
  r = Over(40, 80);
  Panel->Overlap(B->Handle(), r, odTop, clBlue);
  Fills();
  // A moves: its old strip comes back where B does not cover it.
  r = Over(100, 140);
  Panel->Overlap(A->Handle(), r, odTop, clRed);
  // The old strip of A was 20 to 60 and B holds 40 to 80, so only 20 to 40 returns to the white
  // background. The new strip is painted after that.
  EXPECT_EQ(Fills(), (std::vector<std::string>{"FillRect 20,0,40,5 #FFFFFF", "FillRect 100,0,140,5 #0000FF"}));
  Panel->ReleaseOverlap(B->Handle(), odTop);
  // A has moved to 100 to 140, so nothing covers the strip of B and all of it comes back.
  EXPECT_EQ(Fills(), (std::vector<std::string>{"FillRect 40,0,80,5 #FFFFFF"}));
  // Into the client area: refused.
  TPoint at = Panel->GetScreenPosition();
  // The strip would run from 0 to 30, but the client area begins at 10.
  r = Rect(at.X + 20, at.Y + 30, at.X + 60, at.Y + 50);
  EXPECT_FALSE(Panel->Overlap(B->Handle(), r, odTop, clRed));
}

// A window whose edge lies on the client area's edge covers the whole
// border and none of the client: its strip is taken. One pixel further in
// shares area with the client and is refused.
TEST_F(ZclOverlap, AStripTouchingTheClientEdgeIsTaken) {
  TPoint at = Panel->GetScreenPosition();
  const struct {
    TRect Window;
    TZCLOverlappingDirection Side;
    bool Taken;
    const char* Fill;
  } cases[] = {
      {Rect(at.X + 20, at.Y + 10, at.X + 60, at.Y + 40), odTop, true, "FillRect 20,0,60,10 #0000FF"},
      {Rect(at.X + 10, at.Y + 20, at.X + 40, at.Y + 60), odLeft, true, "FillRect 0,20,10,60 #0000FF"},
      {Rect(at.X + 20, at.Y + 11, at.X + 60, at.Y + 40), odTop, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Fill ? c.Fill : "refused");
    // A copy, since Overlap changes the rectangle it is given and the cases are constant.
    TRect r = c.Window;
    EXPECT_EQ(Panel->Overlap(A->Handle(), r, c.Side, clRed), c.Taken);
    std::vector<std::string> fills = Fills();
    if (c.Taken) {
      EXPECT_EQ(fills, (std::vector<std::string>{c.Fill}));
    }
    // Ends the case's strip so the next case starts with none. The Fills call after it drops the
    // background painted by the release.
    Panel->ReleaseOverlap(A->Handle(), c.Side);
    Fills();
  }
}

TEST_F(ZclOverlap, ARefusingContainerReleasesTheWindowAbove) {
  // The outer panel holds the window's strip; the inner one refuses.
  auto* inner = new TZCLPanel(Form.get());
  // The inner panel is given no border width, so a window 10 pixels inside it reaches over its
  // client area and is refused.
  inner->SetBounds(20, 20, 200, 100);
  inner->SetParent(Panel);
  auto* child = new TOverlapping(Form.get());
  child->SetParent(inner);
  ZvPump();
  TRect r = Over(20, 60);
  // The outer panel must hold a strip for the window first, otherwise the refusal below would have
  // nothing to release.
  ASSERT_TRUE(Panel->Overlap(child->Handle(), r, odTop, clRed));
  Fills();
  TPoint at = inner->GetScreenPosition();
  auto overlapper = MakeObj<TZCLOverlapper>(child->Handle(), Rect(at.X + 10, at.Y + 10, at.X + 40, at.Y + 30));
  // Goes through the window's parents. The inner panel's refusal also ends the strip in the outer
  // one, seen as a white fill where the red one was.
  overlapper->OverlapParents(child, odTop, clRed);
  EXPECT_EQ(Fills(), (std::vector<std::string>{"FillRect 20,0,60,5 #FFFFFF"})) << "the outer strip released";
  r = Over(20, 60);
  Panel->Overlap(child->Handle(), r, odTop, clRed);
  // A strip still registered would paint nothing when repeated, so one fill proves that the outer
  // panel had forgotten it.
  EXPECT_EQ(Fills().size(), 1u) << "registered anew";
}

TEST_F(ZclOverlap, NotifyingAsksEveryWindowOnceWithItsSide) {
  // With no strip registered, no window is asked.
  Panel->NotifyOverlappers();
  ZvPump();
  EXPECT_TRUE(A->LParams.empty());
  TRect r = Over(20, 60);
  Panel->Overlap(A->Handle(), r, odTop, clRed);
  TPoint at = Panel->GetScreenPosition();
  // For odLeft the strip lies between the panel's left edge and the window's left: 0 to 5 across,
  // 20 to 60 down.
  r = Rect(at.X + 5, at.Y + 20, at.X + 25, at.Y + 60);
  ASSERT_TRUE(Panel->Overlap(B->Handle(), r, odLeft, clRed));
  Panel->NotifyOverlappers();
  ZvPump();
  // Each window gets one request, whose LPARAM is the side it was registered with.
  EXPECT_EQ(A->LParams, (std::vector<LPARAM>{odTop}));
  EXPECT_EQ(B->LParams, (std::vector<LPARAM>{odLeft}));
  // The first round also removed the registrations. A window that wants its strip again has to
  // register in answer to the request, which these recorders do not do.
  Panel->NotifyOverlappers();
  ZvPump();
  EXPECT_EQ(A->LParams.size(), 1u) << "the caches were emptied";
}

}  // namespace

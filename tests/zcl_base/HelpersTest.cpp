// The component layer's helper groups: geometry and popup placement,
// colours, condensed and turned text, tab-caption padding, delayed events,
// anti-flicker and the window-control helpers.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ExtCtrls.h"
#include "FileSupport.h"
#include "PictureCompare.h"
#include "VclGraphics.h"
#include "StdCtrls.h"
#include "StreamRoundTrip.h"
#include "ZclBaseFixture.h"
#include "iDatasetDataProtection.h"
#include "iAntiFlicker.h"
#include "iComponentsBackGroundPanel.h"
#include "iControls.h"
#include "iZCLFunc.h"
#include "uHelperTControl.h"
#include "uHelperTWinControl.h"
#include "uObjects.h"
#include "uVclPageControl.h"

namespace {

const TMonitor kPrimary{0, Rect(0, 0, 1920, 1040), Rect(0, 0, 1920, 1040), true, 96};

class ZclGeometry : public ZclBaseTest {};

TEST_F(ZclGeometry, PopupPlacementTriesTheSidesAndFallsBackToTheCentre) {
  Screen()->SetMonitors({kPrimary});
  struct {
    TRect Control;
    bool Shifted;
    TPoint Expected;
  } cases[] = {
      {Rect(100, 100, 200, 120), false, {100, 120}},    // below, left edges aligned
      {Rect(1800, 100, 1900, 120), false, {1600, 120}}, // below, right edges aligned
      {Rect(0, 0, 0, 0), false, {810, 420}},            // the null rectangle: the centre
      {Rect(0, 0, 0, 0), true, {810, 420}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Control.Left << "," << c.Control.Top << " shifted " << c.Shifted);
    TPoint p = ZCLRect::GetHappyPosition(c.Control, 300, 200, c.Shifted);
    EXPECT_EQ(p.X, c.Expected.X);
    EXPECT_EQ(p.Y, c.Expected.Y);
  }
  // A task bar on the left: the shifted point counts from the work area.
  Screen()->SetMonitors({TMonitor{0, Rect(0, 0, 1920, 1080), Rect(60, 0, 1920, 1080), true, 96}});
  auto form = ZclMakeForm(200, 100);
  Screen()->SetActiveForm(form.get());
  TPoint p = ZCLRect::GetHappyPosition(Rect(200, 100, 300, 120), 300, 200, true);
  EXPECT_EQ(p.X, 140);
  EXPECT_EQ(p.Y, 120);
}

TEST_F(ZclGeometry, ACentredRowOnASecondMonitorStaysOnThatMonitor) {
  Screen()->SetMonitors({kPrimary, TMonitor{1, Rect(1920, 0, 3840, 1040), Rect(1920, 0, 3840, 1040), false, 96}});
  auto form = ZclMakeForm(200, 100);
  form->SetLeft(2500);
  Screen()->SetActiveForm(form.get());
  // A narrow control near the right edge, a wide popup: rows 0 to 7 fail.
  TPoint p = ZCLRect::GetHappyPosition(Rect(2850, 150, 2900, 170), 1000, 200, false);
  EXPECT_GE(p.X, 1920);
  EXPECT_EQ(p.X, 1920 + (1920 - 1000) / 2);
  EXPECT_EQ(p.Y, 170);
}

TEST_F(ZclGeometry, RectangleRules) {
  TRect r = Rect(10, 10, 20, 20);
  EXPECT_FALSE(ZCLRect::Point(r, TPoint{10, 15})) << "the left border is outside";
  EXPECT_TRUE(ZCLRect::Point(r, TPoint{11, 15}));
  EXPECT_TRUE(ZCLRect::Include(r, r));
  // Touching rectangles meet in a valid empty rectangle.
  TRect touch = ZCLRect::Intersection(r, Rect(20, 10, 30, 20));
  EXPECT_TRUE(ZCLRect::IsValid(touch));
  EXPECT_EQ(touch, Rect(20, 10, 20, 20));
  EXPECT_TRUE(ZCLRect::IsIntersection(r, Rect(20, 10, 30, 20)));
  EXPECT_FALSE(ZCLRect::IsIntersection(r, Rect(21, 10, 30, 20)));
  EXPECT_TRUE(ZCLRect::sAreValid({}));
  EXPECT_FALSE(ZCLRect::sAreValid({r, Rect(5, 5, 4, 4)}));
  EXPECT_EQ(ZCLRect::CentralPoint(Rect(0, 0, 5, 7)).X, 2);
  TRect g = r;
  ZCLRect::Grow(g, 2);
  EXPECT_EQ(g, Rect(8, 8, 22, 22));
  ZCLRect::MoveTo(g, 0, 0);
  EXPECT_EQ(g, Rect(0, 0, 14, 14));
}

TEST(ZclColours, Arithmetic) {
  EXPECT_EQ(CFxColor::BlendColors(clWhite, clBlack, 50), 0x7F7F7F);
  EXPECT_EQ(CFxColor::BlendColors(0x123456, 0x654321, 100), 0x123456);
  EXPECT_EQ(CFxColor::BlendColors(0x123456, 0x654321, 0), 0x654321);
  EXPECT_EQ(CFxColor::BlendColors(clWhite, clBlack, 35), 0x595959);
  EXPECT_EQ(CFxColor::FontColorForBackColor(clBlack), 0xFFFFFF);
  EXPECT_EQ(CFxColor::FontColorForBackColor(clWhite), 0);
  EXPECT_EQ(CFxColor::GetVisibleContrastColor(clDefault), clBlack);
  EXPECT_EQ(CFxColor::GetVisibleContrastColor(clNavy), clWhite);
  uint8_t r, g, b;
  CFxColor::ConvertHSL2RGB(0, 1, 0.5, r, g, b);
  EXPECT_EQ(std::tuple(r, g, b), std::tuple(255, 0, 0));
  for (int grey : {0, 17, 128, 200, 255}) {
    double h, s, l;
    CFxColor::ConvertRGB2HSL(grey, grey, grey, h, s, l);
    CFxColor::ConvertHSL2RGB(h, s, l, r, g, b);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(grey, grey, grey)) << grey;
  }
  EXPECT_EQ(CFxColor::StringToStyleColor(u"BUTTONHOT"), scButtonHot);
  EXPECT_EQ(CFxColor::StringToStyleColor(u"genericGradientBase"), scGenericGradientBase);
  EXPECT_EQ(CFxColor::StringToStyleColor(u"x"), scEdit);
  int red, blue, green;
  CFxColor::DecodeColor(0x123456, red, blue, green);
  EXPECT_EQ(red, 0x56);
  EXPECT_EQ(blue, 0x12);
  EXPECT_EQ(green, 0x34);
  EXPECT_EQ(CFxColor::EncodeColor(0x56, 0x12, 300), 0x12FF56);
}

// Every named colour the base controls read resolves in the shipped lists.
TEST_F(ZclBaseTest, EveryNamedColourOfTheBaseControlsIsShipped) {
  for (const char16_t* name :
       {u"acl_LabelLink", u"acl_BlankColor", u"acl_ControlSecondaryColorFull", u"acl_ControlSecondaryColorLight",
        u"acl_PanelBottomInModalDialog", u"acl_PanelColorDefault", u"acl_PanelColorWizardWhite",
        u"acl_PanelTabSheetGrayColor",
        // The text controls' faces and frames, and the highlight colours.
        u"acl_EditBackEnabled", u"acl_EditBackFocused", u"acl_EditBackDisabled", u"acl_EditFrameUnfocused",
        u"acl_EditFrameDisabled", u"acl_EditFocusFrame", u"acl_ControlBasicColorFull",
        u"acl_ActiveEditedComponentBackgroundColor", u"acl_ActiveRecordHavingFocusBack", u"acl_GridGroupingColor",
        u"acl_GridDynamicGroupingColor", u"acl_SignalColor_Green", u"acl_SignalColor_Yellow",
        u"acl_SignalColor_Red"}) {
    SCOPED_TRACE(U8(name));
    EXPECT_NO_THROW(Named(name));
  }
}

TEST_F(ZclBaseTest, CondensedTextDrawsAShadowExceptInBold) {
  TZvRecordingCanvas target(100, 40, clWhite);
  TCanvas canvas(&target);
  canvas.Font.SetColor(clBlack);
  CFxCanvas::TextOutCondens(&canvas, 5, 5, u"Ab");
  ASSERT_EQ(target.Calls.size(), 2u);
  EXPECT_NE(target.Calls[0].find("Text 6,5 'Ab'"), std::string::npos) << target.Calls[0];
  EXPECT_NE(target.Calls[0].find("#A5A5A5"), std::string::npos) << "35 % of the way from the white ground to black";
  EXPECT_NE(target.Calls[1].find("Text 5,5 'Ab'"), std::string::npos) << target.Calls[1];
  EXPECT_EQ(canvas.Font.Color(), clBlack) << "the font colour comes back";
  target.Calls.clear();
  canvas.Font.SetStyle(TFontStyles{fsBold});
  CFxCanvas::TextOutCondens(&canvas, 5, 5, u"Ab");
  EXPECT_EQ(target.Calls.size(), 1u);
  // The shadow's offset by the angle.
  struct {
    int Angle;
    TPoint Shift;
  } shifts[] = {{0, {1, 0}}, {450, {1, 1}}, {900, {0, 1}}, {-450, {1, -1}}, {-900, {0, -1}}, {1800, {0, 0}}};
  for (auto& s : shifts) {
    SCOPED_TRACE(s.Angle);
    target.Calls.clear();
    CFxCanvas::AngleTextOutCondens(&canvas, s.Angle, 20, 20, u"W");
    ASSERT_EQ(target.Calls.size(), 2u);
    std::string shadow = "Text " + std::to_string(20 + s.Shift.X) + "," + std::to_string(20 + s.Shift.Y) + " ";
    EXPECT_EQ(target.Calls[0].rfind(shadow, 0), 0u) << target.Calls[0];
    EXPECT_EQ(target.Calls[0].find("bold"), std::string::npos) << "bold is taken off";
  }
  EXPECT_TRUE(canvas.Font.Style().Contains(fsBold)) << "the style comes back";
}

TEST_F(ZclBaseTest, ACondensedSampleInPixels) {
  auto form = ZclMakeForm(160, 60, clWhite);
  class TSample : public TCustomControl {
   public:
    using TCustomControl::TCustomControl;
    void Paint() override {
      TCanvas c(Canvas());
      c.Brush.SetColor(clWhite);
      c.FillRect(Rect(0, 0, Width(), Height()));
      c.Font.SetHeight(-16);
      c.Font.SetColor(clNavy);
      CFxCanvas::TextOutCondens(&c, 6, 4, u"Condensed");
      c.Font.SetColor(clMaroon);
      CFxCanvas::AngleTextOutCondens(&c, 0, 6, 28, u"Angle 0");
    }
  };
  auto* sample = new TSample(form.get());
  sample->SetBounds(0, 0, 160, 60);
  sample->SetParent(form.get());
  ZvExpectPicture(form.get(), "condensed-text");
}

// A page control with the framework's page-control and tab-sheet faces.
class TTestPages : public TWinControl, public virtual IZCLPageControl, public virtual IZvWinControl {
 public:
  using TWinControl::TWinControl;
  TWinControl* Active = nullptr;
  std::vector<std::string>* Log = nullptr;
  TWinControl* GetActivePageControl() override { return Active; }
  bool ZvSetActivePage(TWinControl* APage) override {
    if (Log) Log->push_back(U8(APage->Name()));
    Active = APage;
    return true;
  }
  TWinControl* GetParent() override { return Parent(); }
  TWinControl* GetControl() override { return this; }
  UnicodeString TabbedParentPath() override { return TWinControlHelper::TabbedParentPath(this); }
  bool IsOnVisiblePage() override { return TWinControlHelper::IsOnVisiblePage(this); }
};

class TTestSheet : public TWinControl, public virtual IZCLTabSheet, public virtual IZvWinControl {
 public:
  TTestSheet(TComponent* AOwner, TTestPages* APages) : TWinControl(AOwner), fPages(APages) { SetParent(APages); }
  TWinControl* GetPageControl() override { return fPages; }
  TWinControl* GetParent() override { return Parent(); }
  TWinControl* GetControl() override { return this; }
  UnicodeString TabbedParentPath() override { return TWinControlHelper::TabbedParentPath(this); }
  bool IsOnVisiblePage() override { return TWinControlHelper::IsOnVisiblePage(this); }

 private:
  TTestPages* fPages;
};

class TTestSiteForm : public TForm, public virtual IZCLSiteForm {
 public:
  using TForm::TForm;
};

TEST_F(ZclBaseTest, TabbedPathsAndOpeningTheSheetsAbove) {
  TTestSiteForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* pages = new TTestPages(&form);
  pages->SetName(u"pcPages");
  pages->SetParent(&form);
  auto* main = new TTestSheet(&form, pages);
  main->SetName(u"tsMain");
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  EXPECT_EQ(TWinControlHelper::TabbedParentPath(main), u"TSiteForm.pcPages.tsMain");
  EXPECT_EQ(TWinControlHelper::TabbedParentPath(panel), u"");

  // Two sheets deep: the outer one opens first.
  std::vector<std::string> log;
  pages->Log = &log;
  auto* inner = new TTestPages(&form);
  inner->SetName(u"pcInner");
  inner->SetParent(main);
  inner->Log = &log;
  auto* detail = new TTestSheet(&form, inner);
  detail->SetName(u"tsDetail");
  auto* edit = new TCustomControl(&form);
  edit->SetParent(detail);
  form.Show();
  EXPECT_FALSE(TWinControlHelper::IsOnVisiblePage(edit));
  EXPECT_TRUE(TWinControlHelper::ActivateParentPages(edit));
  EXPECT_EQ(log, (std::vector<std::string>{"tsMain", "tsDetail"}));
  EXPECT_TRUE(TWinControlHelper::IsOnVisiblePage(edit));
  form.SetEnabled(false);
  EXPECT_FALSE(TWinControlHelper::ActivateParentPages(edit)) << "a disabled form opens nothing";
  EXPECT_TRUE(TWinControlHelper::ContainsControlDeep(&form, edit));
  EXPECT_FALSE(TWinControlHelper::ContainsControlDeep(&form, nullptr));
}

TEST_F(ZclBaseTest, ControlHelpersFollowActionsAndLookUpInterfaces) {
  TTestSiteForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  auto* c = new TCustomControl(&form);
  c->SetParent(panel);
  EXPECT_TRUE(TControlHelper::IsCaptionStoredByAction(c)) << "no action";
  TAction action(nullptr);
  action.SetCaption(u"Run");
  c->SetAction(&action);
  EXPECT_FALSE(TControlHelper::IsCaptionStoredByAction(c)) << "the action supplies the caption";
  c->SetAction(nullptr);
  action.SetEnabled(true);
  c->SetEnabled(false);
  TControlHelper::ZvActionChange(c, &action, true);
  EXPECT_FALSE(c->Enabled()) << "checking defaults, a disabled control stays disabled";
  TControlHelper::ZvActionChange(c, &action, false);
  EXPECT_TRUE(c->Enabled());
  TControlHelper::ZvActionChange(c, panel, false);  // no action: ignored
  // Owned by a form: the control, then its parent chain.
  EXPECT_EQ(TControlHelper::FindInterface<IZCLSiteForm>(c), static_cast<IZCLSiteForm*>(&form));
  EXPECT_EQ(TControlHelper::FindInterface<IZCLPageControl>(c), nullptr);
  EXPECT_FALSE(TControlHelper::IsOwnerLoading(c));
}

// The window-control helper reaches the protected parent hint switch and
// key-press handling: the form's preview sees the key first and may take it.
TEST_F(ZclBaseTest, WindowControlHelpersReachTheHintSwitchAndTheKeyPress) {
  TTestSiteForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  form.SetShowHint(true);
  panel->SetShowHint(false);
  EXPECT_FALSE(panel->ShowHint());
  TWinControlHelper::SetParentShowHintValue(panel, true);
  EXPECT_TRUE(panel->ParentShowHint());
  EXPECT_TRUE(panel->ShowHint()) << "the form's switch again";
  std::u16string seen;
  panel->OnKeyPress = [&](TObject*, char16_t& AKey) { seen += AKey; };
  TMessage m{WM_CHAR, u'a', 0, 0};
  EXPECT_FALSE(TWinControlHelper::CallDoKeyPress(panel, m));
  EXPECT_EQ(seen, u"a");
  form.SetKeyPreview(true);
  form.OnKeyPress = [](TObject*, char16_t& AKey) {
    if (AKey == u'x') AKey = 0;
  };
  TMessage taken{WM_CHAR, u'x', 0, 0};
  EXPECT_TRUE(TWinControlHelper::CallDoKeyPress(panel, taken));
  EXPECT_EQ(seen, u"a") << "the preview took the key";
}

// The 3-D flag follows the parent while the control takes the parent's,
// is the control's own once set, and a form file keeps both.
TEST_F(ZclBaseTest, TheThreeDFlagFollowsTheParentAndAFormFileKeepsIt) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName(u"Form3D");
  auto* outer = new TPanel(form.get());
  outer->SetName(u"Outer");
  outer->SetParent(form.get());
  auto* inner = new TPanel(form.get());
  inner->SetName(u"Inner");
  inner->SetParent(outer);
  auto* own = new TPanel(form.get());
  own->SetName(u"Own");
  own->SetParent(outer);
  own->SetCtl3D(true);
  EXPECT_FALSE(own->ParentCtl3D()) << "setting the flag makes it the control's own";

  form->SetCtl3D(false);
  EXPECT_FALSE(outer->Ctl3D());
  EXPECT_FALSE(inner->Ctl3D()) << "followed through two levels";
  EXPECT_TRUE(own->Ctl3D());
  TWinControlHelper::SetParentCtl3DValue(own, true);
  EXPECT_TRUE(own->ParentCtl3D());
  EXPECT_FALSE(own->Ctl3D()) << "taking the parent's again";
  TWinControlHelper::SetParentCtl3DValue(inner, false);
  form->SetCtl3D(true);
  EXPECT_FALSE(inner->Ctl3D()) << "no longer following";

  auto read = ZvStreamRoundTrip<TForm>(form.get());
  ASSERT_NE(read, nullptr);
  auto* readOuter = dynamic_cast<TPanel*>(read->FindComponent(u"Outer"));
  auto* readInner = dynamic_cast<TPanel*>(read->FindComponent(u"Inner"));
  ASSERT_TRUE(readOuter && readInner);
  EXPECT_TRUE(read->Ctl3D());
  EXPECT_FALSE(read->ParentCtl3D());
  EXPECT_TRUE(readOuter->ParentCtl3D());
  EXPECT_TRUE(readOuter->Ctl3D());
  EXPECT_FALSE(readInner->ParentCtl3D());
  EXPECT_FALSE(readInner->Ctl3D());
}

// A designer walks a component's children and switches its design state,
// the owned components with it or alone.
TEST_F(ZclBaseTest, ComponentHelpersWalkTheChildrenAndSwitchTheDesignState) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetName(u"P");
  panel->SetParent(&form);
  auto* edit = new TEdit(&form);
  edit->SetName(u"E");
  edit->SetParent(panel);
  std::vector<UnicodeString> children;
  TComponentHelper::HackGetChildren(&form, [&](TComponent* c) { children.push_back(c->Name()); }, &form);
  EXPECT_EQ(children, std::vector<UnicodeString>{u"P"}) << "the edit stands under its panel";
  children.clear();
  TComponentHelper::HackGetChildren(panel, [&](TComponent* c) { children.push_back(c->Name()); }, &form);
  EXPECT_EQ(children, std::vector<UnicodeString>{u"E"});
  children.clear();
  TComponentHelper::HackGetChildren(panel, [&](TComponent* c) { children.push_back(c->Name()); }, panel);
  EXPECT_EQ(children, std::vector<UnicodeString>{}) << "only the children the root owns";

  TComponentHelper::HackSetDesigning(&form, true, false);
  EXPECT_TRUE(form.ComponentState().Contains(csDesigning));
  EXPECT_FALSE(edit->ComponentState().Contains(csDesigning));
  TComponentHelper::HackSetDesigning(&form, true, true);
  EXPECT_TRUE(edit->ComponentState().Contains(csDesigning));
  TComponentHelper::HackSetDesigning(&form, false);
  EXPECT_FALSE(panel->ComponentState().Contains(csDesigning));
}

using TRedrawRecorder = TZclMessageRecorder<WM_SETREDRAW>;

TEST_F(ZclBaseTest, AntiFlickerSwitchesOnceAndAlwaysEnds) {
  auto form = ZclMakeForm(200, 100);
  auto* c = new TRedrawRecorder(form.get());
  c->SetBounds(0, 0, 50, 50);
  c->SetParent(form.get());
  ZvPump();
  ValidateRect(c->Handle(), nullptr);
  int alignLevels = -1;
  ZvClearWindowManagerLog();
  CFxAntiFlicker::Run(c, [&] {
    EXPECT_TRUE(CFxAntiFlicker::Active());
    CFxAntiFlicker::Run(c, [&] { alignLevels = c->AlignDisabled(); });
  });
  EXPECT_EQ(c->WParams, (std::vector<WPARAM>{0, 1}));
  auto wmLog = ZvWindowManagerLog();
  EXPECT_EQ(std::count(wmLog.begin(), wmLog.end(), "RedrawWindow " + std::to_string(c->Handle()) + " flags=$495"), 1)
      << "the nested run redraws nothing of its own";
  EXPECT_EQ(alignLevels, 1);
  EXPECT_FALSE(c->AlignDisabled());
  TRect update;
  EXPECT_TRUE(GetUpdateRect(c->Handle(), update)) << "redrawn with its frame and children";
  EXPECT_FALSE(CFxAntiFlicker::Active());

  // A raising procedure: the control leaves the set all the same.
  EXPECT_THROW(CFxAntiFlicker::Run(c, [] { throw Exception(u"boom"); }), Exception);
  EXPECT_FALSE(CFxAntiFlicker::Active());
  EXPECT_FALSE(c->AlignDisabled());

  // A control on a hidden sheet keeps its painting.
  TTestPages pages(nullptr);
  pages.SetParent(form.get());
  TTestSheet shown(nullptr, &pages), hidden(nullptr, &pages);
  pages.Active = &shown;
  auto* onHidden = new TRedrawRecorder(form.get());
  onHidden->SetParent(&hidden);
  CFxAntiFlicker::Run(onHidden, [] {});
  EXPECT_TRUE(onHidden->WParams.empty());
  onHidden->SetParent(nullptr);
  delete onHidden;
}

TEST_F(ZclBaseTest, AntiFlickerWithTheSettingOffSendsNothing) {
  TTempFolder dir("olvar-antiflicker");
  std::ofstream(dir.Path() + "ZELVO.CFG") << "[Client]\nAntiFlickerRedrawWindow=0\n[Server]\nPort=8090\n";
  LoadConfiguration(U16(dir.Path()));
  ASSERT_FALSE(ZvSettings().AntiFlickerRedrawWindow);
  auto form = ZclMakeForm(200, 100);
  auto* c = new TRedrawRecorder(form.get());
  c->SetParent(form.get());
  CFxAntiFlicker::Run(c, [] {});
  std::filesystem::remove(dir.Path() + "ZELVO.CFG");
  LoadConfiguration(U16(dir.Path()));
  EXPECT_TRUE(c->WParams.empty());
}

// An action's click through the delayed events.
struct TDelayedClient {
  int Runs = 0;
  std::function<void()> During;
  void Click(TObject* Sender) {
    if (ZCLDelayEvent([this](TObject* s) { Click(s); }, Sender, this)) return;
    try {
      ++Runs;
      if (During) During();
    } catch (...) {
      ZCLStopEvent(this);
      throw;
    }
    ZCLStopEvent(this);
  }
};

TEST_F(ZclBaseTest, DelayedEventsRunOncePerTurnAndDropClicksDuringTheRun) {
  TDelayedClient client;
  client.Click(nullptr);
  client.Click(nullptr);
  EXPECT_EQ(client.Runs, 0) << "nothing runs inside the click";
  ZvPump();
  EXPECT_EQ(client.Runs, 1);
  EXPECT_EQ(ZCLDelayedEventCount(), 0);

  // Clicks during the run, direct or queued behind it, are dropped.
  auto form = ZclMakeForm(100, 100);
  client.During = [&] {
    client.Click(nullptr);
    PostMessageW(form->Handle(), WM_NULL, 0, 0);
    client.Click(nullptr);
  };
  client.Click(nullptr);
  ZvPump();
  EXPECT_EQ(client.Runs, 2);
  client.During = nullptr;
  client.Click(nullptr);
  ZvPump();
  EXPECT_EQ(client.Runs, 3) << "the next click after the run runs";
  EXPECT_EQ(ZCLDelayedEventCount(), 0);

  ZCLStopEvent(&client);  // an identity without an element
  int other;
  ZCLStopEvent(&other);
  EXPECT_EQ(ZCLDelayedEventCount(), 0);
}

TEST_F(ZclBaseTest, TabCaptionsArePaddedForTheSystemStyleOnly) {
  auto form = ZclMakeForm(300, 200);
  TZVclPageControl pc(form.get());
  pc.SetParent(form.get());
  auto addSheet = [&](const char16_t* ACaption) {
    auto* s = new TZvclTabSheet(form.get());
    s->SetPageControl(&pc);
    s->SetCaption(ACaption);
    return s;
  };
  TZvclTabSheet* accel = addSheet(u"A&b");
  TZvclTabSheet* plain = addSheet(u"Ab");
  TZvclTabSheet* blank = addSheet(u"Name ");
  TStyleManager::SetSystemStyleEnabled(true);
  Styles->SetSystemStyle(false);
  ASSERT_TRUE(CFxTheme::TabsCaptionPaddingWanted(Styles.get()));
  CFxTheme::UpdateTabsCaption(Styles.get(), &pc);
  EXPECT_EQ(accel->Caption(), u"A&b  ");
  EXPECT_EQ(plain->Caption(), u"Ab");
  CFxTheme::UpdateTabsCaption(Styles.get(), &pc);
  EXPECT_EQ(accel->Caption(), u"A&b  ") << "padded once";
  TStyleManager::SetSystemStyleEnabled(false);
  CFxTheme::UpdateTabsCaption(Styles.get(), &pc);
  EXPECT_EQ(accel->Caption(), u"A&b");
  EXPECT_EQ(blank->Caption(), u"Name ") << "a blank the routine did not add stays";
}

}  // namespace

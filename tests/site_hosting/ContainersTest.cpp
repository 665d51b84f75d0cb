// Site containers and their host windows: linking, components, visibility
// and focus, freezing, closing, keys and messages, stored placement.
#include <algorithm>
#include <chrono>
#include <thread>

#include "DesktopRun.h"
#include "SiteHostRig.h"
#include "WinApi.h"
#include "fRolForm.h"
#include "fRolPop.h"
#include "fSiteCnt.h"
#include "fSitePop.h"
#include "uError.h"
#include "uParams.h"
#include "StdCtrls.h"
#include "uCtlFunc.h"
#include "iZCLFunc.h"
#include "uDialogWaitWinBoard.h"
#include "uZvWaitWinManager.h"
#include "uZvContainers.h"

namespace {

// Adds a plain host window to the site rig. The window's menu has one named item of its own, so
// the tests can tell host items from those of the site. Linking is left to each test, because
// several check what happens before or during it.
class Containers : public SiteHostRig {
 protected:
  void SetUp() override {
    SiteHostRig::SetUp();
    Form = new TSiteContainerForm(nullptr);
    auto* host = new TMenuItem(Form->mnuMenu);
    host->SetName(u"miHostFile");
    Form->mnuMenu->Items()->Add(host);
  }
  void TearDown() override {
    // Deleted before the rig is taken down, so a container that is still linked can let its site
    // go while the site and the call log exist.
    delete Form;
    SiteHostRig::TearDown();
  }
  TSiteContainerForm* Form = nullptr;
};

TEST_F(Containers, AContainerWithoutASiteAnswersForItselfAndCallsNoSite) {
  IRef<TZvFormSiteContainer> c = MakeObj<TZvFormSiteContainer>(Form);
  EXPECT_EQ(c->GetCaption(), u"Prázdný");
  EXPECT_TRUE(c->GetStatus().Empty());
  EXPECT_TRUE(c->CanCloseSiteNow());
  // Starting from -1 shows that the container really writes the sizes; zeros at the start would
  // pass even if it left them alone.
  int w = -1, h = -1;
  c->GetDefaultSize(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  // The lookup ignores case: the item was named miHostFile. The site's miSiteAction in the next
  // check is not found, because no site is linked whose menu could be searched.
  EXPECT_NE(c->MenuItemByName(u"MIHOSTFILE"), nullptr);
  EXPECT_EQ(c->MenuItemByName(u"miSiteAction"), nullptr);
  c->SetFocused(true);
  // Focus brings visibility with it: SetFocused(true) alone sets both flags. scActive is missing,
  // since that one comes with a site.
  EXPECT_EQ(c->GetStatus(), (TZvSiteContainerStatus{scVisible, scFocused}));
  EXPECT_TRUE(Calls.Calls.empty());
}

TEST_F(Containers, LinkingRunsInOrderThenReadsTheSettings) {
  TLogToMemory log(*ZvLogByName(u"SiteOperation"), u"[Log.SiteOperation]\r\nEnabled=1\r\nLevel=9\r\n");
  Form->InitSite(IRef<IZvSite>(Site), u"Cmd");
  // The whole list is compared, so an additional call or another order fails as well. The command
  // "Cmd" is absent here because it is handed over when the window is shown.
  EXPECT_EQ(Calls.Calls, (std::vector<std::string>{"site.SetContainer", "site.EnumComponents(-1)",
                                                   "site.AfterContainerLink"}));
  EXPECT_EQ(Stored().ReadKeys, std::vector<UnicodeString>{Key(u"SiteContainers")});
  ASSERT_NE(Form->Container(), nullptr);
  // Linked but not yet shown, so neither scVisible nor scFocused is set.
  EXPECT_EQ(Form->Container()->GetStatus(), TZvSiteContainerStatus{scActive});
  const std::string text = log.Text();
  EXPECT_NE(text.find("TZvFormSiteContainer.SetSite"), std::string::npos) << text;
  EXPECT_NE(text.find("TZvFormSiteContainer.SetSite.Link"), std::string::npos) << text;
  EXPECT_NE(text.find("FormClass: TFakeSiteForm"), std::string::npos) << text;
  // The same site again changes nothing.
  Calls.Clear();
  // Calls was cleared just before, so an empty list proves that repeating the link neither asks
  // for the components nor announces the link again.
  Form->Container()->SetSite(IRef<IZvSite>(Site));
  EXPECT_TRUE(Calls.Calls.empty());
}

TEST_F(Containers, AFailedLinkLetsTheSiteGoDestroysItsFormAndKeepsTheReference) {
  // The recorder runs this hook for its calls, and throwing at this name makes the last step of
  // linking fail. By then the site already has its container, so there is something to undo.
  Calls.OnCall = [](const std::string& c) {
    if (c == "site.AfterContainerLink") throw Exception(u"Agenda se nepřipojila");
  };
  IRef<TZvFormSiteContainer> c = MakeObj<TZvFormSiteContainer>(Form);
  EXPECT_THROW(c->SetSite(IRef<IZvSite>(Site)), Exception);
  Calls.OnCall = nullptr;
  // The undoing has two steps the test looks for: the site loses its container, and its form is
  // destroyed as the very last call. The status still contains scActive, because the container
  // keeps its reference to the site.
  EXPECT_EQ(Calls.Of("site.SetContainer(nil)").size(), 1u);
  EXPECT_EQ(Calls.Calls.back(), "site.DestroyForm(true)");
  EXPECT_TRUE(c->GetStatus().Contains(scActive));
  // Through the window: the exception reaches InitSite's caller.
  Calls.OnCall = [](const std::string& c) {
    if (c == "other.AfterContainerLink") throw Exception(u"Agenda se nepřipojila");
  };
  // A second site with its own prefix is used since the first is still referenced by c. The filter
  // on "other." then makes exactly this link fail.
  auto other = MakeObj<TRecordingSite>(Calls, "other");
  other->Context = IRef<IZvContext>(Context);
  EXPECT_THROW(Form->InitSite(IRef<IZvSite>(other), u""), Exception);
  Calls.OnCall = nullptr;
}

TEST_F(Containers, ShowingLendsTheComponentsAndHandsTheCommandEveryTime) {
  Form->InitSite(IRef<IZvSite>(Site), u"Open");
  Calls.Clear();
  Form->Show();
  ZvPump();
  // Pumped first, so that calls which arrive through the message queue are in the list too. The
  // command goes to the site after Show and before OpenDone.
  EXPECT_EQ(Calls.Calls, (std::vector<std::string>{"site.Show", "site.ApplySiteCommand(Open)", "site.OpenDone",
                                                   "site.Activate"}));
  EXPECT_EQ(SitePanel->Parent(), Form->pnPanel);
  EXPECT_EQ(SiteStatus->Parent(), Form->pnStatusbar);
  EXPECT_EQ(Form->pnStatusbar->Height(), 22);
  // Visible: only the host menu is searched (the site's is merged into it).
  EXPECT_EQ(Form->Container()->MenuItemByName(u"miHostFile")->Name(), u"miHostFile");
  Form->Hide();
  // Hiding gives the panel back to the site's form and closes the gap of the status bar, 22 pixels
  // down to 0. Showing has to borrow them again.
  EXPECT_EQ(SitePanel->Parent(), SiteForm.get());
  EXPECT_EQ(Form->pnStatusbar->Height(), 0);
  // Hidden: the site's own menu first.
  EXPECT_EQ(Form->Container()->MenuItemByName(u"MISITEACTION"), SiteMenu->Items()->Items(0));
  Calls.Clear();
  Form->Show();
  // The log was cleared after the first showing, so this one entry belongs to the second and shows
  // that the command is not used up.
  EXPECT_EQ(Calls.Of("site.ApplySiteCommand").size(), 1u);
}

TEST_F(Containers, FreezingTwiceRaisesAndAFrozenContainerHoldsOn) {
  Form->InitSite(IRef<IZvSite>(Site), u"");
  TZvFormSiteContainer* c = Form->Container();
  // Unfreezing a container that was not frozen does no harm and leaves both panels enabled.
  c->UnFreeze();
  EXPECT_TRUE(Form->pnPanel->Enabled());
  EXPECT_TRUE(Form->pnStatusbar->Enabled());
  Form->Show();
  c->Freeze(u"", nullptr);
  EXPECT_FALSE(Form->pnPanel->Enabled());
  // Caught by hand, since EXPECT_THROW would not let the code, the message and the severity be
  // checked. FAIL() covers the case that nothing is thrown.
  try {
    c->Freeze(u"", nullptr);
    FAIL();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 4700);
    EXPECT_EQ(e.Message(), u"SiteContainerAlreadyFrozen");
    EXPECT_EQ(e.Severity(), esSerious);
  }
  EXPECT_FALSE(c->CanCloseSiteNow());
  Calls.Clear();
  ZvSimulateKey(VK_RETURN);
  ZvPump();
  // "site.Key" covers KeyDown, KeyPress and KeyUp together, so none of them may reach the site of
  // a frozen container.
  EXPECT_TRUE(Calls.Of("site.Key").empty());
  Form->Hide();
  // The window is hidden, yet the status still says visible and focused: a frozen container keeps
  // its state until UnFreeze. After that the window is shown again and Return, key code 13,
  // reaches the site once down and once up.
  EXPECT_EQ(c->GetStatus(), (TZvSiteContainerStatus{scActive, scVisible, scFocused}));
  c->UnFreeze();
  EXPECT_TRUE(Form->pnPanel->Enabled());
  Form->Show();
  ZvSimulateKey(VK_RETURN);
  ZvPump();
  EXPECT_EQ(Calls.Of("site.KeyDown"), std::vector<std::string>{"site.KeyDown(13)"});
  EXPECT_EQ(Calls.Of("site.KeyUp"), std::vector<std::string>{"site.KeyUp(13)"});
}

TEST_F(Containers, TheMainFormHearsKeyUpFirst) {
  TForm main(nullptr);
  std::vector<uint16_t> heard;
  // The handler leaves Key as it is, so the key goes on to the site, which hears Escape as 27.
  main.OnKeyUp = [&](TObject*, uint16_t& Key, TShiftState) { heard.push_back(Key); };
  Application()->SetMainForm(&main);
  Form->InitSite(IRef<IZvSite>(Site), u"");
  Form->Show();
  ZvSimulateKey(VK_ESCAPE);
  ZvPump();
  // main lives on this function's stack, so the application must forget it before the function
  // ends. It happens ahead of the checks.
  Application()->SetMainForm(nullptr);
  EXPECT_EQ(heard, std::vector<uint16_t>{VK_ESCAPE});
  EXPECT_EQ(Calls.Of("site.KeyUp"), std::vector<std::string>{"site.KeyUp(27)"});
}

TEST_F(Containers, NotifyTwoLeavesTheWindowOpenTheCloseMessageClosesIt) {
  Form->InitSite(IRef<IZvSite>(Site), u"");
  Form->Show();
  TZvFormSiteContainer* c = Form->Container();
  c->PostNotify(2);
  ZvPump();
  EXPECT_TRUE(Form->Visible());
  EXPECT_EQ(Form->Container(), c);
  c->PostCloseSiteMessage();
  // The close message is posted, not sent, so the window is still open until the queue is pumped.
  // After the pump the window has dropped its container, and the test asks the form instead of
  // using c.
  EXPECT_TRUE(Form->Visible());
  ZvPump();
  EXPECT_FALSE(Form->Visible());
  EXPECT_EQ(Form->Container(), nullptr);
  EXPECT_EQ(Calls.Of("site.CloseQuery").size(), 1u);
  EXPECT_EQ(Calls.Calls.back(), "site.Close");
  EXPECT_TRUE(Site->Closed);
  // The window's settings were saved while the container let go.
  EXPECT_EQ(Stored().Writes, 1);
}

TEST_F(Containers, ASiteThatRefusesKeepsTheWindowOpen) {
  Form->InitSite(IRef<IZvSite>(Site), u"");
  Form->Show();
  Site->AllowClose = false;
  Form->Close();
  EXPECT_TRUE(Form->Visible());
  EXPECT_FALSE(Site->Closed);
  // Lifted again so that the refusal does not last into TearDown, where the window is deleted with
  // the site still linked.
  Site->AllowClose = true;
}

TEST_F(Containers, TheRememberedControlIsFoundAgainByNameAndClass) {
  Form->InitSite(IRef<IZvSite>(Site), u"");
  auto* edit = new TEdit(SiteForm.get());
  edit->SetName(u"edTarget");
  edit->SetParent(SitePanel);
  Form->Show();
  TZvFormSiteContainer* c = Form->Container();
  Form->SetActiveControl(edit);
  // Losing the focus is the moment at which the container notes the active control, here the edit.
  c->SetFocused(false);
  EXPECT_EQ(c->GetActiveControl(), edit);
  delete edit;
  // The deleted control must not come back as a stale pointer, so the answer is null. The
  // container still knows the name and the class, and a new TEdit called edTarget gets the focus
  // below.
  EXPECT_EQ(c->GetActiveControl(), nullptr);
  auto* again = new TEdit(SiteForm.get());
  again->SetName(u"edTarget");
  again->SetParent(SitePanel);
  c->SetFocused(true);
  EXPECT_EQ(Form->ActiveControl(), again);
}

// A roll that caches its site takes it on closing when it keeps none.
TEST_F(Containers, ClosingWithACachingRollHandsTheSiteToTheRoll) {
  auto roll = MakeObj<TFakeRoll>(Calls);
  roll->SiteCaching = true;
  // First pass: the roll has no site, so it takes this one, which is stopped but not closed.
  // Second pass: the roll already holds "kept", so the closing site is really closed and the kept
  // one stays.
  for (bool rollKeepsOne : {false, true}) {
    SCOPED_TRACE(rollKeepsOne);
    auto site = MakeObj<TRecordingSite>(Calls);
    site->Context = IRef<IZvContext>(Context);
    auto other = MakeObj<TRecordingSite>(Calls, "kept");
    roll->KeptSite = rollKeepsOne ? IRef<IZvSite>(other) : nullptr;
    auto* form = new TRollForm(nullptr);
    // The window has to know its roll before it closes, since the roll decides what becomes of the
    // site.
    form->fRoll = IRef<IZvRoll>(roll);
    form->InitSite(IRef<IZvSite>(site), u"");
    Calls.Clear();
    ZvCloseSite(form->Container());
    if (rollKeepsOne) {
      EXPECT_TRUE(site->Closed);
      EXPECT_EQ(roll->KeptSite.get(), static_cast<IZvSite*>(other.get()));
    } else {
      EXPECT_FALSE(site->Closed);
      EXPECT_EQ(roll->KeptSite.get(), static_cast<IZvSite*>(site.get()));
      EXPECT_EQ(Calls.Calls.back(), "site.StopDetailed");
    }
    delete form;
  }
}

TEST_F(Containers, ARollFormOfAClassWithoutSettingsOpensCentredAtItsDefaultSize) {
  auto* form = new TRollForm(nullptr);
  form->InitSite(IRef<IZvSite>(Site), u"");
  EXPECT_EQ(form->Constraints().MinWidth, 900);
  EXPECT_EQ(form->Constraints().MinHeight, 550);
  ZvCloseSite(form->Container());
  TZvParameters* saved = Stored().Stored(Key(u"RollFormContainers"));
  ASSERT_NE(saved, nullptr);
  // The saved size is the default 600 by 400, although the window's minimum is 900 by 550, so the
  // stored placement is not raised to the constraints. The place is the centre of a 1920 by 1080
  // screen: (1920 - 600) / 2 = 660 and (1080 - 400) / 2 = 340.
  EXPECT_EQ(saved->ParamAsInteger(u"LargeWidth", 0), 600);
  EXPECT_EQ(saved->ParamAsInteger(u"LargeHeight", 0), 400);
  EXPECT_EQ(saved->ParamAsInteger(u"LargeLeft", 0), 660);
  EXPECT_EQ(saved->ParamAsInteger(u"LargeTop", 0), 340);
  EXPECT_EQ(saved->ParamAsInteger(u"LargeState", 0), 1);
  delete form;
}

TEST_F(Containers, ARollPopupTakesTheSitesSmallSize) {
  // Set before InitSite, which is where the popup takes over the size. The width of 420 lies above
  // the popup's minimum of 400, so it can be kept unchanged.
  Site->SmallPanel = SitePanel;
  Site->SmallWidth = 420;
  Site->SmallHeight = 320;
  auto* form = new TRollPopupForm(nullptr);
  EXPECT_EQ(form->BorderStyle(), TFormBorderStyle::bsSizeToolWin);
  EXPECT_EQ(form->Constraints().MinWidth, 400);
  form->InitSite(IRef<IZvSite>(Site), u"");
  EXPECT_EQ(form->PlacedWidth(), 420);
  EXPECT_EQ(form->PlacedHeight(), 320);
  form->Show();
  // Only the small popup's panel is lent: no menu merge, no status bar.
  EXPECT_EQ(SitePanel->Parent(), form->pnPanel);
  EXPECT_EQ(SiteStatus->Parent(), SiteForm.get());
  ZvCloseSite(form->Container());
  TZvParameters* saved = Stored().Stored(Key(u"RollPopupContainers"));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->ParamAsInteger(u"SmallWidth", 0), 420);
  // The popup saves its size under the Small names, so the Large width of other windows does not
  // appear in its list.
  EXPECT_FALSE(saved->ParamExist(u"LargeWidth"));
  delete form;
}

TEST_F(Containers, APopupPartlyOffTheScreenIsCentredUnlessMaximized) {
  auto* form = new TSitePopupForm(nullptr);
  EXPECT_EQ(form->Constraints().MinWidth, 900);
  // Smaller than the minimum: the place is what is looked at.
  form->Constraints() = TSizeConstraints{};
  form->InitSite(IRef<IZvSite>(Site), u"");
  form->Show();
  ZvPump();
  EXPECT_EQ(form->Left(), 660);
  // The right edge would be 1700 + 640 = 2340 and the bottom 900 + 420 = 1320, both beyond 1920 by
  // 1080. The window is centred instead: (1920 - 640) / 2 = 640 and (1080 - 420) / 2 = 330.
  form->SetBounds(1700, 900, 640, 420);
  EXPECT_EQ(form->PlacedLeft(), 640);
  EXPECT_EQ(form->PlacedTop(), 330);
  EXPECT_EQ(form->Left(), 640);
  form->SetWindowState(wsMaximized);
  ZvPump();
  EXPECT_EQ(form->PlacedState(), 3);
  EXPECT_EQ(form->WindowState(), wsMaximized);
  EXPECT_EQ(form->Left(), 0);
  delete form;
}

// A second monitor to the right of the first: a popup moved wholly onto it
// stays where the user put it; one across both monitors is put back wholly
// on one.
TEST_F(Containers, APopupMovedToASecondMonitorStaysThere) {
  TMonitor first, second;
  first.BoundsRect = first.WorkareaRect = Rect(0, 0, 1920, 1080);
  first.Primary = true;
  // The second monitor continues where the first ends, covering 1920 to 3840 across.
  second.BoundsRect = second.WorkareaRect = Rect(1920, 0, 3840, 1080);
  Screen()->SetMonitors({first, second});
  auto* form = new TSitePopupForm(nullptr);
  form->Constraints() = TSizeConstraints{};
  form->InitSite(IRef<IZvSite>(Site), u"");
  form->Show();
  ZvPump();
  // From 2500 to 3140 the window lies wholly on the second monitor and keeps its place. The later
  // one runs from 1700 to 2360 and crosses the border at 1920; the test accepts either monitor for
  // it, as long as the whole window fits on one.
  form->SetBounds(2500, 300, 640, 420);
  EXPECT_EQ(form->Left(), 2500);
  EXPECT_EQ(form->PlacedLeft(), 2500);
  EXPECT_EQ(form->PlacedTop(), 300);
  form->SetBounds(1700, 300, 660, 420);
  const TRect placed = form->BoundsRect();
  EXPECT_TRUE(ZCLRect::Include(placed, first.BoundsRect) || ZCLRect::Include(placed, second.BoundsRect))
      << placed.Left << "," << placed.Top << " " << placed.Right << "," << placed.Bottom;
  delete form;
}

}  // namespace

namespace {

// The placed windows show the waiting state on a board of their own while
// they are up, and give the previous board back when they close.
TEST_F(Containers, ARollWindowMakesItsOwnWaitBoardActiveWhileItIsUp) {
  auto* form = new TRollForm(nullptr);
  form->InitSite(IRef<IZvSite>(Site), u"");
  // Taken after linking and before showing, so the change seen below comes from Show. The
  // references keep both boards alive, which means equal addresses really are the same board.
  const IRef<IZvWaitBoard> before = ZvWaitWinManager().Board();
  form->Show();
  ZvPump();
  const IRef<IZvWaitBoard> during = ZvWaitWinManager().Board();
  EXPECT_NE(during.get(), before.get());
  EXPECT_NE(dynamic_cast<TZvDialogWaitWinBoard*>(during.get()), nullptr);
  form->Close();
  EXPECT_EQ(ZvWaitWinManager().Board().get(), before.get());
  delete form;
}

}  // namespace

namespace {

// The site popup on a desktop, typed into as a user types: the site hears
// every key through its window, the release of a key as well while a
// control of its panel has the focus (a site that acts when F1 or a
// shortcut key is let go), and a Czech letter typed over a selection.
class ContainersOnScreen : public SiteHostRig {
 protected:
  void SetUp() override {
    SiteHostRig::SetUp();
    Desktop.Begin();
    OLVAR_REQUIRE_DISPLAY(Desktop.Display());
  }
  void TearDown() override {
    // The popup goes while the desktop is still running, then the desktop ends, then the rig. That
    // is the reverse of SetUp.
    delete Popup;
    Desktop.End();
    SiteHostRig::TearDown();
  }
  TZvDesktopRun Desktop;
  // A member, not a local, so TearDown deletes the window even when an ASSERT leaves the test
  // early.
  TSitePopupForm* Popup = nullptr;
};

TEST_F(ContainersOnScreen, TheSiteHearsKeysPressedAndLetGoInItsPanel) {
  auto* edit = new TEdit(SiteForm.get());
  edit->SetParent(SitePanel);
  edit->SetBounds(10, 10, 200, 24);
  Popup = new TSitePopupForm(nullptr);
  Popup->InitSite(IRef<IZvSite>(Site), u"");
  Popup->SetCaption(u"Faktury vydané");
  Popup->Show();
  ZvPump();
  ASSERT_TRUE(ZvScreenRunning());
  const std::string title = TZvVirtualDisplay::TitlePattern(U8(Popup->Caption()));
  Desktop.Display().Xdotool({"search", "--onlyvisible", "--name", title, "windowfocus"});
  TZvDesktopRun::Settle(Popup->Handle());
  // A point inside the edit, 20 from its left and at half its height of 24, turned into screen
  // coordinates. It is worked out before the input starts, so the input code needs no access to
  // the control.
  const TPoint at = edit->ClientToScreen(TPoint{20, 12});
  Calls.Calls.clear();
  // The input comes while this thread handles the desktop's events.
  Desktop.Display().ActWhenShown(title, [&] {
    TZvVirtualDisplay& d = Desktop.Display();
    d.Xdotool({"mousemove", std::to_string(at.X), std::to_string(at.Y)});
    d.Xdotool({"click", "1"});
    d.Xdotool({"type", "--delay", "50", "Čas"});
    d.Xdotool({"key", "--delay", "50", "F1"});
    d.Xdotool({"key", "--delay", "50", "ctrl+a"});
    d.Xdotool({"type", "--delay", "50", "ř"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  // This thread has to keep handling events while the keys arrive, so it settles first and joins
  // the input afterwards.
  TZvDesktopRun::Settle(Popup->Handle(), 3000);
  Desktop.Display().Join();
  EXPECT_EQ(U8(edit->Text()), "ř");
  // The numbers are character codes: 268 is Č, 97 a, 115 s, 1 is Ctrl+A and 345 ř. F1 produces no
  // character and so has no entry. The text is just ř, because Ctrl+A had selected "Čas" before it
  // was typed.
  EXPECT_EQ(Calls.Of("site.KeyPress"), (std::vector<std::string>{"site.KeyPress(268)", "site.KeyPress(97)",
                                                                  "site.KeyPress(115)", "site.KeyPress(1)",
                                                                  "site.KeyPress(345)"}));
  const std::vector<std::string> released = Calls.Of("site.KeyUp");
  // The releases of F1 (112), A (65) and Ctrl (17) are looked for one by one, so their order and
  // the releases of the typed letters do not matter.
  for (const char* key : {"site.KeyUp(112)", "site.KeyUp(65)", "site.KeyUp(17)"})
    EXPECT_NE(std::find(released.begin(), released.end(), key), released.end()) << key;
}

}  // namespace

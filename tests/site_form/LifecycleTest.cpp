// The site form's life: the fixed order, the errors before its session
// exists, the function bar, the viewed date, the messages.
#include "SiteFormRig.h"
#include "ChildProcess.h"

#include "Menus.h"
#include "WinApi.h"
#include "uCtlFunc.h"
#include "uAfterSavePrintManager.h"
#include "uError.h"
#include "uZCLControlBox.h"
#include "uZvMainMenu.h"
#include "uZvPanel.h"
#include "LogSupport.h"
#include "iBusinessClasses.h"

using namespace siteform;

namespace {

// Follows a site form from creation to release and checks the order of its steps, its errors, its
// menus and its messages. The usual path is Open, then Dock to link the form to a host, then Show
// on the host and ZvPump, because the after-open work waits in the message queue. Trace gathers
// the steps of the form and the script hooks in one vector, so a single comparison proves their
// order against each other. Tests that set fields on the form between Open and Dock do so because
// linking reads them.
class SiteFormLifecycle : public SiteFormRig {};

// Gives the code of the ZvError thrown by the step, or 0 when the step returns. An exception of
// another type is not caught here and reaches the test.
int ErrorCode(const std::function<void()>& AStep) {
  try {
    AStep();
  } catch (const ZvError& e) {
    return e.ErrorCode();
  }
  return 0;
}

TEST_F(SiteFormLifecycle, RunsInTheFixedOrderAndTheAfterOpenMessagesFollowThePump) {
  auto engine = UseScripts();
  for (const char* hook : {"_InitSelf_PreHook", "_InitSelf_PostHook", "AfterSiteOpen_Hook"})
    engine->Add(skSite, Packed(), hook);
  // The list is handed over at Open, yet the trace below shows it loaded only after InitSite and
  // before the container link.
  TZvParameters stored;
  stored.GetOrCreateParam(dtInteger, u"LoadingPropertiesVersion")->SetAsInteger(1);
  Open(&stored);
  Dock()->Show();
  // A copy, not a reference: Trace grows during the pump, and the last entry from before it is
  // checked below.
  const TTrace beforePump = Trace;
  ZvPump();
  const TTrace expected = {"Create",           "ConnectToAppContext",
                           "SiteCreatedHookA", "SiteCreatedHookB",
                           "SiteCreatedHookC", "SetupSiteForm",
                           "InitSite",         "LoadingProperties",
                           "AfterContainerLink", "script site _InitSelf_PreHook",
                           "InitSelf",         "script site _InitSelf_PostHook",
                           "FormShow",         "FormActivate",
                           "0x441E",           "AfterOpenSite",
                           "script site AfterSiteOpen_Hook", "0x443A"};
  EXPECT_EQ(Trace, expected);
  // Nothing of the after-open work runs before the pump.
  EXPECT_EQ(beforePump.back(), "FormActivate");
  // The three profiler scopes, closed.
  const std::vector<std::string> scopes = {"enter TSiteForm.AfterSiteCreated", "exit TSiteForm.AfterSiteCreated",
                                           "enter TSiteForm.InitSelf",         "exit TSiteForm.InitSelf",
                                           "enter TSiteForm.WMAfterOpenSite",  "exit TSiteForm.WMAfterOpenSite"};
  // Each scope must be left before the next is entered, so the calls are compared as one flat list
  // and not as counts.
  EXPECT_EQ(Profilers->Profiler->Calls, scopes);
}

// A profiler that fails to leave a step ends neither the form nor the host:
// in a child process, since it used to end the process.
TEST_F(SiteFormLifecycle, AProfilerThatFailsToLeaveAStepEndsNeitherTheFormNorTheProcess) {
  Profilers->Profiler->RaiseOnExit = true;
  // The checks run inside the lambda because the child's Trace and profiler calls are not visible
  // to this process; only the status comes back.
  const int status = ZvRunInChildProcess([&] {
    Open();
    Dock()->Show();
    ZvPump();
    // Reaching AfterOpenSite shows that the steps went on after the failed exits of the two scopes
    // before it.
    const bool opened = std::count(Trace.begin(), Trace.end(), "AfterOpenSite") == 1;
    Dock()->Close();
    ZvPump();
    const std::vector<std::string> scopes = {"enter TSiteForm.AfterSiteCreated", "exit TSiteForm.AfterSiteCreated",
                                             "enter TSiteForm.InitSelf",         "exit TSiteForm.InitSelf",
                                             "enter TSiteForm.WMAfterOpenSite",  "exit TSiteForm.WMAfterOpenSite"};
    return opened && Profilers->Profiler->Calls == scopes;
  });
  EXPECT_TRUE(ZvChildSucceeded(status)) << ZvChildEnd(status);
}

TEST_F(SiteFormLifecycle, ASecondContainerLinkSkipsInitSelfAndForgetsTheApplicationForm) {
  Open();
  TSiteContainerForm* first = Dock();
  first->Show();
  ZvPump();
  // Asking while the first host is shown matters: if the form kept this answer past the second
  // link, the last check would get first again.
  EXPECT_EQ(Site->Form->GetSiteAppForm(), first);
  // InitSelf already ran for the first link, so the old entries must go before the counts below
  // can speak for the second link alone.
  Trace.clear();
  auto second = std::make_unique<TSiteContainerForm>(nullptr);
  second->InitSite(IRef<IZvSite>(Site), u"");
  EXPECT_EQ(std::count(Trace.begin(), Trace.end(), "InitSelf"), 0);
  EXPECT_EQ(std::count(Trace.begin(), Trace.end(), "AfterContainerLink"), 1);
  // The cached form went with the link: shown, the new host answers.
  second->Show();
  ZvPump();
  EXPECT_EQ(Site->Form->GetSiteAppForm(), second.get());
  // Released while the second host still exists; the unique_ptr destroys it only when the test
  // body ends.
  Site->Release();
}

TEST_F(SiteFormLifecycle, WindowSizeMessagesChangeNothing) {
  TTestSiteForm* form = Open();
  form->pnSite->SetBounds(0, 0, 300, 200);
  const TRect before = form->pnSite->BoundsRect();
  // WM_SIZE carries the height in the high word and the width in the low word, so this says 800 by
  // 600. The panel is 300 by 200, so a handler that obeyed the message would show in its bounds.
  TMessage m{WM_SIZE, 0, static_cast<LPARAM>((600 << 16) | 800), 0};
  form->Dispatch(m);
  EXPECT_EQ(form->pnSite->BoundsRect(), before);
  EXPECT_EQ(m.Result, 0);
}

TEST_F(SiteFormLifecycle, ErrorsBeforeTheSessionExists) {
  TTrace trace;
  // Only constructed: neither ConnectToAppContext nor InitSite has run, so there is no site,
  // context or object space to ask.
  TTestSiteForm bare(nullptr, trace);
  EXPECT_TRUE(ZRLGuid::IsNull(bare.GetSiteCLSID()));
  EXPECT_FALSE(bare.GetSiteContext());
  // Each missing part has its own code: 12102 for the object space, 1553 for the application
  // context and 12101 for the selected rows.
  EXPECT_EQ(ErrorCode([&] { bare.GetBaseObjectSpace(); }), 12102);
  try {
    bare.GetBaseObjectSpace();
  } catch (const Exception& e) {
    // A search from the end limited to position 0 can match only at the start, so this compares a
    // prefix and leaves the rest of the message open.
    EXPECT_EQ(S8(e.Message()).rfind("Object space na formuláři není dostupný dřív, než proběhne initsite.", 0), 0u);
  }
  EXPECT_EQ(ErrorCode([&] { bare.GetAppContext(); }), 1553);
  EXPECT_RAISES(bare.GetAppContext(), ZvError, u"Aplikační kontext není k dispozici!");
  TStringList rows;
  EXPECT_EQ(ErrorCode([&] { bare.FillListWithSelectedRows(&rows); }), 12101);
  // Not docked: the site panel's form is the site form itself.
  EXPECT_EQ(bare.GetDockHostForm(true), nullptr);
  // The argument chooses how a missing host is reported: true gives nullptr, false raises.
  EXPECT_RAISES(bare.GetDockHostForm(false), ESiteAppFormNotAvailable, u"SiteAppForm není v této chvíli dostupný");
}

TEST_F(SiteFormLifecycle, DefaultsOfTheVirtualOperations) {
  TTestSiteForm* form = Open();
  EXPECT_EQ(form->ReservedIntegerQuery(), 6);
  EXPECT_EQ(form->GetSiteBusinessComCLSID(), ZRLGuid::NullPacked());
  EXPECT_EQ(form->GetDefaultViewedDate(), Date());
  EXPECT_TRUE(form->SupportsCreateMsg());
  EXPECT_EQ(form->GetPropertiesVersion(), 1);
  EXPECT_TRUE(form->SupportsSiteShortcut());
  EXPECT_TRUE(form->ProceedAllHideGuide());
  EXPECT_FALSE(form->GetFakeBusinessObject());
  try {
    form->RequiredOverride();
    // Without this line a call that returned normally would skip the catch block and the test
    // would pass.
    ADD_FAILURE() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(S8(e.Message()).rfind("Chybí implementace metody.", 0), 0u) << S8(e.Message());
  }
}

TEST_F(SiteFormLifecycle, ClassOperationsNeedNoForm) {
  TZvSiteInfoRec info;
  // The old caption proves that the record is overwritten, not only filled where it was empty.
  info.Caption = u"stale";
  ZvSiteFormClass().GetSiteFormInfo(info, kSiteCLSID);
  EXPECT_EQ(info.Caption, u"Bez názvu");
  EXPECT_EQ(info.DefaultPage, u"Nezařazené");
  EXPECT_TRUE(info.Visible);
  EXPECT_EQ(ZvSiteFormClass().GetSiteType(), stSite);
  EXPECT_TRUE(ZvSiteFormClass().SupportsScripting());
  EXPECT_FALSE(ZvSiteFormClass().SupportCreateMsgLink());
}

TEST_F(SiteFormLifecycle, FunctionBarWithoutPageControlIsOnlyTheMenu) {
  TTestSiteForm* form = Open();
  EXPECT_EQ(form->pnFunc, nullptr);
  EXPECT_EQ(form->FindComponent(u"pnFunc"), nullptr);
  TMenuItem* func = ZvMenuItemByName(u"miFunc", form->mnuSite->Items());
  ASSERT_NE(func, nullptr);
  EXPECT_EQ(func->Caption(), u"Fun&kce");
  // The controller must hold the very item found in the form's menu, not a second one with the
  // same name.
  EXPECT_EQ(form->Controller()->MenuItem(), func);
}

TEST_F(SiteFormLifecycle, FunctionBarWithPageControlIsABoxAtTheRight) {
  // The third argument gives the form a page control. In the test above it is left out, and there
  // pnFunc stays null and the menu item alone carries the functions.
  TTestSiteForm* form = Open(nullptr, nullptr, true);
  ASSERT_NE(form->pnFunc, nullptr);
  EXPECT_EQ(form->pnFunc->Name(), u"pnFunc");
  EXPECT_EQ(form->pnFunc->Width(), 90);
  EXPECT_EQ(form->pnFunc->Align(), alRight);
  EXPECT_EQ(form->pnFunc->Parent(), form->pnSite);
  EXPECT_EQ(form->pnFunc->Color(), clWhite);
  EXPECT_EQ(form->Controller()->ControlBox(), form->pnFunc);
  EXPECT_EQ(form->Pages->ActionListController(), form->Controller());
}

TEST_F(SiteFormLifecycle, ViewedDateDefaultsToTodayInTheCompanyCache) {
  Open();
  Dock();
  EXPECT_EQ(Context->Shared().Company->ViewedDate, Date());
  // Today's date goes to the company cache without passing through the form's apply step; only a
  // loaded date does that, as the next test shows.
  EXPECT_TRUE(Site->Form->Applied.empty());
}

TEST_F(SiteFormLifecycle, ALoadedViewedDateIsApplied) {
  TTestSiteForm* form = Open();
  // Both fields are set before Dock, since the date is applied during it; the single entry in
  // Applied also shows that it is applied once.
  form->HasLoadedViewedDate = true;
  form->LoadedViewedDate = EncodeDate(2024, 3, 15);
  Dock();
  ASSERT_EQ(form->Applied.size(), 1u);
  EXPECT_EQ(form->Applied[0], EncodeDate(2024, 3, 15));
  EXPECT_EQ(form->ViewedDate(), EncodeDate(2024, 3, 15));
}

// A container with a menu of its own.
class TMenuContainer : public TFakeShellContainer {
 public:
  std::unique_ptr<TMenuItem> Item = std::make_unique<TMenuItem>(nullptr);
  // Null for every other name is what lets the form fall back to its own menu.
  TMenuItem* MenuItemByName(const UnicodeString& AName) override { return Item->Name() == AName ? Item.get() : nullptr; }
};

TEST_F(SiteFormLifecycle, MenuItemsOfTheContainerComeFirst) {
  TTestSiteForm* form = Open();
  auto container = MakeObj<TMenuContainer>();
  container->Item->SetName(u"miHelpAbout");
  Site->SetContainer(IRef<IZvSiteContainer>(container));
  EXPECT_EQ(form->MenuItemByName(u"miHelpAbout"), container->Item.get());
  // Not in the container's menu: the site's own.
  EXPECT_EQ(form->MenuItemByName(u"miView"), form->miView);
  EXPECT_EQ(form->MenuItemByName(u"miNoSuchItem"), nullptr);
  Site->SetContainer(nullptr);
}

TEST_F(SiteFormLifecycle, RequestAnswersDriveTheAfterSaveManager) {
  TTestSiteForm* form = Open();
  // An answer is only queued by Dispatch: the manager stands at 0 steps until the pump, then at 2,
  // one for each message.
  for (UINT msg : {ZvMsgRollRequestAnswer, ZvMsgCreateMessageAnswer}) {
    TMessage m{msg, 0, 0, 0};
    form->Dispatch(m);
  }
  EXPECT_EQ(form->AfterSavePrintManager()->Steps(), 0);
  ZvPump();
  EXPECT_EQ(form->AfterSavePrintManager()->Steps(), 2);
  EXPECT_EQ(std::count(Trace.begin(), Trace.end(), "0x4402"), 2);
}

TEST_F(SiteFormLifecycle, ARecommendationIsShownOnceAtActivation) {
  TTestSiteForm* form = Open();
  form->SetRecommendation(u"Zkontrolujte nastavení.");
  // The first activation uses the recommendation up. If the text were kept, the second call would
  // bring the boxes to 2.
  form->FormActivate(form);
  form->FormActivate(form);
  const auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Doporučení");
  EXPECT_EQ(boxes[0].Info.Text, u"Zkontrolujte nastavení.");
  EXPECT_EQ(boxes[0].Info.Type, mdConfirm);
}

TEST_F(SiteFormLifecycle, TheRegistryMakesTheCollaboratorsAndNamesAMissingOne) {
  TTestSiteForm* form = Open();
  EXPECT_TRUE(form->FrameController());
  EXPECT_TRUE(form->GetGuide());
  EXPECT_TRUE(form->DataProtection());
  EXPECT_TRUE(form->UserDefinedFrameFormIntegration());
  // The frame controller is reached through its IZvFrame interface, because GetName is asked of
  // that one.
  EXPECT_EQ(Supports<IZvFrame>(form->FrameController())->GetName(), u"SiteFormRoot");
  EXPECT_RAISES(ZvSiteFormRegistry()->New(u"NoSuchService"), ESimpleIOC_HaveNotBeenRegistered,
                u"Třída NoSuchService nebyla registrována!");
}

TEST_F(SiteFormLifecycle, AFunctionChosenInTheHostsMenuRuns) {
  TTestSiteForm* form = Open();
  int runs = 0;
  auto* action = new TZvAction(form);
  action->SetName(u"actNew");
  action->SetCaption(u"Nový");
  // Joining the form's function list before the host is docked is what brings the action into the
  // function menu searched below.
  action->SetActionList(form->aclFunc);
  action->OnExecute = [&runs](TObject*) { ++runs; };
  TSiteContainerForm* host = Dock();
  host->Show();
  ZvPump();
  // "Fun&kce" of the host's menu lists the site's function; choosing it runs it.
  TMenuItem* func = ZvMenuItemByName(u"miFunc", host->mnuMenu->Items());
  ASSERT_NE(func, nullptr);
  TMenuItem* item = nullptr;
  for (int i = 0; i < func->Count(); ++i)
    if (func->Items(i)->Caption() == u"Nový") item = func->Items(i);
  // Guards the Click below: item stays null when no entry of the menu has the caption.
  ASSERT_NE(item, nullptr);
  item->Click();
  // The click runs after the current event.
  EXPECT_EQ(runs, 0);
  ZvPump();
  EXPECT_EQ(runs, 1);
  // Deactivated, the function menu lets go of the site's functions.
  Site->Deactivate();
  EXPECT_EQ(form->Controller()->MenuItem(), nullptr);
  EXPECT_FALSE(form->FirstActivate());
}

// The host's usage record of opened sites.
class TOpeningRecord : public TInterfacedObject, public virtual IZvBusinessClass, public virtual IZvSiteOpeningRecord {
 public:
  std::vector<TGUID> Opened;
  // Keeps repeated sites too, so the size check below would catch an opening recorded twice.
  void RegisterSiteOpening(const TGUID& ASite) override { Opened.push_back(ASite); }
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return {}; }
  TGUID GetSecurityID() override { return TGUID{}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return {}; }
};

TEST_F(SiteFormLifecycle, OpeningIsRecordedAndTheStepsAreLogged) {
  auto record = MakeObj<TOpeningRecord>();
  // In place before Open, because the opening is recorded during it. The typed reference in record
  // stays with the test so that Opened can be read.
  Space->Classes[CLSID_ZvSiteOpeningRecord] = IRef<IZvBusinessClass>(record);
  // Has to exist before Open and until after the release, as the lines looked for come from both
  // ends of the form's life.
  TLogToMemory log(*ZvLogByName(u"SiteOperation"), u"[Log.SiteOperation]\r\nEnabled=1\r\nLevel=9\r\n");
  Open();
  ASSERT_EQ(record->Opened.size(), 1u);
  EXPECT_EQ(record->Opened[0], kSiteCLSID);
  Dock()->Show();
  ZvPump();
  // The log is read only after this, since the TSiteForm.Destroy lines are written when the form
  // goes.
  Site->Release();
  const std::string text = log.Text();
  // An enter and a leave line of each.
  for (const std::string line : {"TSiteForm.WMAfterOpenSite", "TSiteForm.Destroy"}) {
    size_t count = 0;
    // Each search starts one character after the last hit, so the loop moves on and stops at npos;
    // one enter and one leave line give 2.
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    EXPECT_EQ(count, 2u) << line << "\n" << text;
  }
}

}  // namespace

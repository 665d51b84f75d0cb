// The GUI project: its registrations, run preparation and dispose, and the
// services it registers.
#include <algorithm>
#include <fstream>
#include <thread>

#include "../startup/StartupSupport.h"
#include "Forms.h"
#include "ZRLMessageBox.h"
#include "iZRLStyle.h"
#include "iZvImageListACe.h"
#include "Themes.h"
#include "uGUIProject.h"
#include "uKvorStylesACe.h"
#include "uThreadPoolACe.h"
#include "uZelvoProject.h"
#include "uZvWaitWinManager.h"

namespace {

// A project with the framework and GUI project extensions, attached for
// the fixture's lifetime.
struct GUIProject : FreshContext {
  TJournal Lines;
  TDLLProc Handler = nullptr;
  GUIProject() {
    TTestProject::Lines = &Lines;
    TTestProject::Extensions = [](const IRef<IZvProjectExtensionsInternals>& AList) {
      AList->RegisterExtension(MakeObj<TZvZelvoProject>());
      AList->RegisterExtension(MakeObj<TZvGUIProject>());
    };
    TZvDLLProject::RunApp<TTestProject>(Handler);
  }
  ~GUIProject() override {
    Detach();
    TTestProject::Extensions = nullptr;
  }
  void Detach() {
    if (Handler) Handler(0);
    Handler = nullptr;
  }
  IRef<IZvApplicationContext> Own() {
    return Supports<IZvAppContext>(TZvDLLProject::RunningProject())->GetAppContext();
  }
};

TEST_F(GUIProject, RegistrationsAndTheStyleContext) {
  IRef<IZvApplicationContext> top = AppContext();
  EXPECT_TRUE(ZvQueryExtension<IZvImageListACeBase>(top));
  EXPECT_TRUE(ZvQueryExtension<IZvWinTaskBarACe>(top));
  EXPECT_TRUE(ZvQueryExtension<IZvThreadPoolACe>(top));
  EXPECT_TRUE(ZvQueryExtension<IZvKvorStyleManagerACe>(top));
  EXPECT_FALSE(ZvQueryExtension<IZvGUIServicesACe>(top));
  auto services = ZvQueryExtension<IZvGUIServicesACe>(Own());
  ASSERT_TRUE(services);
  EXPECT_TRUE(services->GetDialogServices());  // set by the run preparation
  EXPECT_FALSE(services->AdjustControlsNeeded());
  EXPECT_EQ(CurrentStyle().get(), Supports<IZvStyle>(Own()).get());
  // The style was applied from the shipped files beside the test program.
  auto styles = ZvGetExtension<IZvKvorStyleManagerACe>(top);
  EXPECT_EQ(styles->GetSelectedStyle(), ssKvor);
  EXPECT_EQ(StyleServices()->Name(), u"KVOR_Brix");
  EXPECT_NE(styles->GetKVORColor(u"acl_EditButtonNormal"), 16777215);
  // The wait-window manager of this thread got the task bar.
  EXPECT_TRUE(ZvWaitWinManager().ProcessFormMessages);
  EXPECT_TRUE(ZvWaitWinManager().TaskBar);
  Detach();
  EXPECT_FALSE(ZvWaitWinManager().TaskBar);
}

TEST_F(GUIProject, TaskBarIsAbsent) {
  auto bar = ZvGetExtension<IZvWinTaskBarACe>(AppContext());
  EXPECT_FALSE(bar->SetProgressState(1, tbpsNormal));
  EXPECT_FALSE(bar->SetProgressValue(1, 5, 10));
  EXPECT_FALSE(bar->AddTab(1));
  bar->SetProgressStateAll(tbpsError);
  bar->SetProgressValueAll(1, 2);
}

TEST_F(GUIProject, ParentFormShowsOverTheModalRoutine) {
  auto services = ZvGetExtension<IZvGUIServicesACe>(Own())->GetDialogServices();
  TForm parentForm(nullptr), dialogForm(nullptr);
  TForm* parent = &parentForm;
  TForm* dialog = &dialogForm;
  auto form = services->NewParentForm(parent);
  EXPECT_EQ(form->GetParentForm(), parent);
  ZvHeadlessDialogs().Reset();
  for (int result : {int(mrYes), int(mrAbort), 42}) {
    ZvHeadlessDialogs().PushAnswer(result);
    EXPECT_EQ(form->ShowModalOnMe(dialog), result);
  }
  auto modals = ZvHeadlessDialogs().Modals();
  ASSERT_EQ(modals.size(), 3u);
  EXPECT_EQ(modals[0].Form, dialog);
  EXPECT_EQ(modals[0].ParentForm, parent);
  ZvHeadlessDialogs().Reset();
}

// A task that waits for the gate, and one that counts its runs.
class TGateTask : public TZvThreadPoolACe::TZvTask {
 public:
  TGateTask(const IRef<IZvApplicationContext>& AContext, std::function<void()> ABody)
      : TZvTask(Info(), AContext, u"", ptMain, nullptr, nullptr), fBody(std::move(ABody)) {}

  static TZvContextSupportingInfo Info() {
    TZvContextSupportingInfo info;
    info.ContextCrossIdentification = u"gui";
    return info;
  }

 protected:
  void DoExec() override { fBody(); }

 private:
  std::function<void()> fBody;
};

TEST_F(GUIProject, DisposeShutsTheTaskPoolDown) {
  auto pool = ZvGetExtension<IZvThreadPoolACe>(AppContext());
  TLightweightEvent started, gate;
  std::atomic<int> runs{0};
  auto blocker = MakeObj<TGateTask>(AppContext(), [&] {
    started.SetEvent();
    gate.WaitFor(10000);
  });
  pool->AddAndStart(IRef<ITask>(blocker.get()));
  ASSERT_EQ(started.WaitFor(5000), TWaitResult::wrSignaled);
  auto queued = MakeObj<TGateTask>(AppContext(), [&] { ++runs; });
  pool->AddAndStart(IRef<ITask>(queued.get()));
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    gate.SetEvent();
  });
  Detach();
  opener.join();
  EXPECT_FALSE(queued->Wait(200) && runs.load() > 0);
  EXPECT_EQ(runs.load(), 0);
}

// Without a style file the attach succeeds in the built-in look.
struct GUIProjectWithoutStyleFile : FreshContext {
  TTempFolder Folder{"olvar-nostyles"};
  GUIProjectWithoutStyleFile() {
    std::ofstream(Folder.Path() + "default.acl") << "[colors]\n";
    std::ofstream(Folder.Path() + "KVOR_Brix.acl") << "[colors]\n";
    TZvKvorStyleManagerACe::SetStylesFolder(U16(Folder.Path()));
  }
  ~GUIProjectWithoutStyleFile() override { TZvKvorStyleManagerACe::SetStylesFolder(u""); }
};

TEST_F(GUIProjectWithoutStyleFile, AttachKeepsTheBuiltInLook) {
  TJournal lines;
  TTestProject::Lines = &lines;
  TTestProject::Extensions = [](const IRef<IZvProjectExtensionsInternals>& AList) {
    AList->RegisterExtension(MakeObj<TZvZelvoProject>());
    AList->RegisterExtension(MakeObj<TZvGUIProject>());
  };
  TDLLProc handler = nullptr;
  TZvDLLProject::RunApp<TTestProject>(handler);
  TTestProject::Extensions = nullptr;
  ASSERT_TRUE(TZvDLLProject::RunningProject());
  EXPECT_TRUE(StyleServices()->IsSystemStyle());
  auto styles = ZvGetExtension<IZvKvorStyleManagerACe>(AppContext());
  EXPECT_EQ(styles->GetKVORColor(u"anything"), 16777215);  // no style was set
  styles = nullptr;
  handler(0);
}

TEST(GUIServices, AdjustControlsByLanguage) {
  struct {
    const char16_t* Language;
    bool Needed;
  } cases[] = {{u"cs", false}, {u"en", true}, {u"de", true}, {u"sk", false}, {u"EN", false}};
  for (const auto& c : cases) EXPECT_EQ(TZvGUIServicesACe::AdjustControlsNeededFor(c.Language), c.Needed);
}

// A task bar that answers; the flags it received.
class TFakeTaskBar : public TZRLInterfacedObject, public virtual ITaskbarList3 {
 public:
  bool Init = true;
  std::vector<int> Flags;
  std::vector<uintptr_t> StateHandles, ValueHandles;
  std::vector<std::pair<uint64_t, uint64_t>> Values;
  bool HrInit() override { return Init; }
  bool SetProgressState(uintptr_t AHandle, int AFlags) override {
    StateHandles.push_back(AHandle);
    Flags.push_back(AFlags);
    return true;
  }
  bool SetProgressValue(uintptr_t AHandle, uint64_t ACurrent, uint64_t AMax) override {
    ValueHandles.push_back(AHandle);
    Values.push_back({ACurrent, AMax});
    return true;
  }
  bool AddTab(uintptr_t) override { return true; }
  bool DeleteTab(uintptr_t) override { return true; }
  bool RegisterTab(uintptr_t, uintptr_t) override { return true; }
  bool UnregisterTab(uintptr_t) override { return true; }
};

class TTaskBarWithList : public TZvWinTaskBarACe {
 public:
  IRef<TFakeTaskBar> Fake = MakeObj<TFakeTaskBar>();
  void Start() { DoInit(); }

 protected:
  IRef<ITaskbarList3> CreateTaskBarList() override { return IRef<ITaskbarList3>(Fake.get()); }
};

TEST(WinTaskBar, StatesMapToTheSystemFlags) {
  auto bar = MakeObj<TTaskBarWithList>();
  bar->Start();
  ASSERT_TRUE(bar->HasTaskBar());
  for (auto s : {tbpsNone, tbpsIndeterminate, tbpsNormal, tbpsError, tbpsPaused}) EXPECT_TRUE(bar->SetProgressState(7, s));
  EXPECT_EQ(bar->Fake->Flags, (std::vector<int>{0, 1, 2, 4, 8}));
  // A list whose initialization fails is not used.
  auto failing = MakeObj<TTaskBarWithList>();
  failing->Fake->Init = false;
  failing->Start();
  EXPECT_FALSE(failing->HasTaskBar());
  EXPECT_FALSE(failing->SetProgressState(7, tbpsNormal));
}

TEST(WinTaskBar, AllFormsAreTheApplicationAndTheVisibleFormsWithAWindow) {
  auto bar = MakeObj<TTaskBarWithList>();
  bar->Start();
  TForm shown(nullptr), hidden(nullptr), unmade(nullptr);
  shown.SetVisible(true);
  shown.HandleNeeded();
  hidden.HandleNeeded();
  ASSERT_FALSE(unmade.HandleAllocated());
  const uintptr_t app = static_cast<uintptr_t>(Application()->Handle());
  const uintptr_t form = static_cast<uintptr_t>(shown.Handle());
  // Forms other tests left visible count as well; these three are checked.
  auto has = [](const std::vector<uintptr_t>& AHandles, uintptr_t AHandle) {
    return std::find(AHandles.begin(), AHandles.end(), AHandle) != AHandles.end();
  };
  bar->SetProgressStateAll(tbpsError);
  ASSERT_FALSE(bar->Fake->StateHandles.empty());
  EXPECT_EQ(bar->Fake->StateHandles.front(), app);
  EXPECT_TRUE(has(bar->Fake->StateHandles, form));
  EXPECT_FALSE(has(bar->Fake->StateHandles, static_cast<uintptr_t>(hidden.Handle())));
  for (int f : bar->Fake->Flags) EXPECT_EQ(f, 4);
  bar->SetProgressValueAll(3, 10);
  EXPECT_EQ(bar->Fake->ValueHandles, bar->Fake->StateHandles);
  for (const auto& v : bar->Fake->Values) EXPECT_EQ(v, (std::pair<uint64_t, uint64_t>{3, 10}));
  EXPECT_FALSE(unmade.HandleAllocated());  // asking made no window

  // Without a task bar nothing is set.
  auto failing = MakeObj<TTaskBarWithList>();
  failing->Fake->Init = false;
  failing->Start();
  failing->SetProgressStateAll(tbpsNormal);
  failing->SetProgressValueAll(1, 2);
  EXPECT_TRUE(failing->Fake->StateHandles.empty());
  EXPECT_TRUE(failing->Fake->ValueHandles.empty());
}

TEST(GridTable, OrderCheck) {
  EXPECT_NO_THROW(ZvCheckGridGuidsOrder(aClassesGridGuids));
  EXPECT_EQ(std::size(aClassesGridGuids), 124u);
  std::vector<TZvGridGuids> broken(std::begin(aClassesGridGuids), std::end(aClassesGridGuids));
  broken[5].Grid = 6;
  try {
    ZvCheckGridGuidsOrder(broken);
    ADD_FAILURE() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(S8(e.Message()).rfind("Invalid order in aClassesGridGuids", 0), 0u) << S8(e.Message());
  }
}

}  // namespace

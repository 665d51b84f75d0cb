// The library project: handler chaining, the attach and detach sequences,
// failures during attach, and the refusals of the library application.
#include "StartupSupport.h"
#include "uHbdSAProject.h"

namespace {

struct LibraryProject : FreshContext {
  TJournal lines, journal;
  static inline TJournal* handlerLog = nullptr;
  LibraryProject() {
    TTestProject::Lines = &lines;
    TTestProject::Extensions = nullptr;
    handlerLog = &journal;
  }
  ~LibraryProject() override { TTestProject::Extensions = nullptr; }
  // The handler that was installed before the project's: notes each reason
  // and whether a project was running then.
  static void Previous(int AReason) {
    handlerLog->push_back("prev " + std::to_string(AReason) + (TZvDLLProject::RunningProject() ? " running" : ""));
  }
  void Use(std::vector<std::pair<std::string, std::string>> AExtensions) {
    TTestProject::Extensions = [this, AExtensions](const IRef<IZvProjectExtensionsInternals>& AList) {
      for (const auto& [name, failIn] : AExtensions) AList->RegisterExtension(MakeObj<TRecordingExtension>(journal, name, failIn));
    };
  }
};

TEST_F(LibraryProject, ChainsThePreviousHandler) {
  Use({{"a", ""}});
  TDLLProc handler = &LibraryProject::Previous;
  TZvDLLProject::RunApp<TTestProject>(handler);
  EXPECT_EQ(handler, &TZvDLLProject::DllNotification);
  handler(2);
  handler(3);
  handler(0);
  EXPECT_EQ(journal, (TJournal{"a:Register", "a:Initialize", "a:RunPreparation", "a:CheckActiveCodePage",
                               "a:CheckLCIDCodePage", "a:UpdateConfiguration", "prev 1 running", "prev 2 running",
                               "prev 3 running", "a:Dispose", "prev 0"}));
  EXPECT_EQ(NonBlank(lines), (TJournal{"PROCESS_ATTACH", "ProcessAttach()", "-->",
                                       "RegisterAplicationContextExtensions()", "-->", "<--",
                                       "InitializeAplicationContextExtensions()", "-->",
                                       "TRecordingExtension.InitializeAplicationContextExtensions()", "-->", "<--",
                                       "<--", "<-- (ProcessAttach)", "PROCESS_DETACH"}));
}

TEST_F(LibraryProject, FailedAttachIsLoggedAndLeavesNoProject) {
  Use({{"a", ""}, {"b", "RunPreparation"}, {"c", ""}});
  TDLLProc handler = &LibraryProject::Previous;
  EXPECT_RAISES(TZvDLLProject::RunApp<TTestProject>(handler), EConvertError, u"boom");
  EXPECT_FALSE(TZvDLLProject::RunningProject());
  // c never saw the phase; the project was disposed at once; no "prev 1".
  EXPECT_EQ(journal, (TJournal{"a:Register", "b:Register", "c:Register", "a:Initialize", "b:Initialize",
                               "c:Initialize", "a:RunPreparation", "b:RunPreparation", "a:Dispose", "b:Dispose",
                               "c:Dispose"}));
  // The error line (its second line indented by the log), then the leave
  // line of the attach.
  auto nb = NonBlank(lines);
  ASSERT_GE(nb.size(), 2u);
  EXPECT_EQ(nb[nb.size() - 2], "Nastala chyba (EConvertError)\r\n  boom");
  EXPECT_EQ(nb.back(), "<-- (ProcessAttach)");
  // A later detach finds no project: no line, no dispose, only the chain.
  journal.clear();
  size_t logged = lines.size();
  handler(0);
  EXPECT_EQ(journal, (TJournal{"prev 0"}));
  EXPECT_EQ(lines.size(), logged);
}

TEST_F(LibraryProject, ModuleEntryStaysLoadedAfterAFailedAttach) {
  Use({{"a", "UpdateConfiguration"}});
  TZvModuleEntry entry;
  EXPECT_FALSE(entry.Load(nullptr, [](TDLLProc& h) { TZvDLLProject::RunApp<TTestProject>(h); }));
  EXPECT_FALSE(entry.Ready());
  bool finalized = false;
  static bool* flag = nullptr;
  flag = &finalized;
  entry.Unload([] { *flag = true; });
  EXPECT_TRUE(finalized);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:Dispose"), 1);

  journal.clear();
  Use({{"a", ""}});
  TZvModuleEntry good;
  EXPECT_TRUE(good.Load(nullptr, [](TDLLProc& h) { TZvDLLProject::RunApp<TTestProject>(h); }));
  EXPECT_TRUE(good.Ready());
  good.Unload(nullptr);
  EXPECT_FALSE(good.Ready());
  EXPECT_EQ(journal.back(), "a:Dispose");
}

TEST_F(LibraryProject, RefusalsBeforeAttachAndOfTheApplication) {
  auto project = MakeObj<TTestProject>();
  IRef<IZvProject> p(project.get());
  EXPECT_RAISES(p->Log(llText, u"x"), ELogInstanceIsNil, u"Logování není dostupné! Text zprávy:\r\nx");
  EXPECT_RAISES(p->LogFmt(llText, u"n=%d", {5}), ELogInstanceIsNil, u"Logování není dostupné! Text zprávy:\r\nn=5");
  EXPECT_RAISES(project->GetAppContext(), EAppContextIsNil, u"Aplikační kontext není dostupný!");
  EXPECT_FALSE(p->GetApplication());
  EXPECT_RAISES(p->ApplicationTitle(), DLLProject::ENotImplemented, u"Method not implmented!");
  EXPECT_RAISES(p->GetExitCode(), EDLLProject, u"Method not implmented!");
  EXPECT_RAISES(p->SetErrorExitCode(), EDLLProject, u"Method not implmented!");

  auto app = MakeObj<TZvDLLApplication>();
  app->Initialize();
  app->Run();
  const std::vector<std::function<void()>> refused = {
      [&] { app->GetTitle(); },          [&] { app->SetTitle(u"x"); },        [&] { app->GetHandle(); },
      [&] { app->GetMainFormOnTaskBar(); }, [&] { app->SetMainFormOnTaskBar(true); }, [&] { app->GetTerminated(); },
      [&] { app->CreateForm(typeid(int)); }, [&] { app->ProcessMessages(); }, [&] { app->Terminate(); },
      [&] { app->GetShowMainForm(); },    [&] { app->SetShowMainForm(true); }, [&] { app->GetExeName(); },
      [&] { app->ShowException(std::exception()); }, [&] { app->GetMainForm(); }, [&] { app->CreateHandle(); },
      [&] { app->GetOnException(); },     [&] { app->SetOnException(nullptr); }, [&] { app->GetOnMessage(); },
      [&] { app->SetOnMessage(nullptr); }};
  for (size_t i = 0; i < refused.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_RAISES(refused[i](), ENotImplmented, u"Method not implemented in DLLApplication");
  }
}

// An extension that notes when it is disposed, and a context extension that
// notes when the process-wide context disposes it.
class TDisposeNote : public TZvProjectExtension {
 public:
  explicit TDisposeNote(TJournal& J) : fJ(J) {}
  void DoDispose() override {
    if (fJ.empty() || fJ.back() != "project extension") fJ.push_back("project extension");
  }
  TJournal& fJ;
};
class TContextNote : public TZvApplicationContextExtension {
 public:
  explicit TContextNote(TJournal& J) : fJ(J) {}
  void DoDispose() override { fJ.push_back("process context"); }
  TJournal& fJ;
};
TJournal* gDisposals = nullptr;
constexpr TGUID kNoteIID{0x7A11D15E, 0x0001, 0x0002, {0, 0, 0, 0, 0, 0, 0, 9}};

class TNotedHbdProject : public TZvHbdSAProject {
 protected:
  TZvCustomLog* CreateLog() override { return new TCaptureLog(GetProjectName(), *TTestProject::Lines); }
  void RegisterProjectExtensions(const IRef<IZvProjectExtensionsInternals>& AExtensions) override {
    AExtensions->RegisterExtension(MakeObj<TDisposeNote>(*gDisposals));
    TZvHbdSAProject::RegisterProjectExtensions(AExtensions);
  }
};

TEST_F(LibraryProject, DriverProjectDisposesTheProcessContextFirst) {
  gDisposals = &journal;
  Supports<IZvApplicationContextInternals>(AppContext())->RegisterExtension(kNoteIID, MakeObj<TContextNote>(journal));
  TDLLProc handler = nullptr;
  TZvDLLProject::RunApp<TNotedHbdProject>(handler);
  handler(0);
  EXPECT_EQ(journal, (TJournal{"process context", "project extension"}));
}

}  // namespace

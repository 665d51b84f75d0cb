// The profiler's project extension in a test project: the data store made
// at start-up, the switch "ProfilingAutoStart", the log brackets and the
// temporary recording deleted at detach.
#include <algorithm>

#include "StartupSupport.h"
#include "aRunConsts.h"
#include "uProfiler.h"
#include "uProfilerACe.h"
#include "uProfilerProject.h"
#include "AppEvnts.h"
#include "Forms.h"
#include "rProfilerSCRWrapper.h"

namespace {

struct ProfilerStartup : FreshContext {
  TJournal lines;
  TTempFolder tmp{"olvar-profstart"};
  std::string oldTmp;
  ProfilerStartup() {
    if (const char* t = std::getenv("TMPDIR")) oldTmp = t;
    ::setenv("TMPDIR", tmp.Path().c_str(), 1);
    TTestProject::Lines = &lines;
    TTestProject::Extensions = [](const IRef<IZvProjectExtensionsInternals>& AList) {
      AList->RegisterExtension(MakeObj<TZvProfilerProject>());
    };
  }
  ~ProfilerStartup() override {
    TTestProject::Extensions = nullptr;
    ZvSetCmdLineParams({});
    if (oldTmp.empty())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", oldTmp.c_str(), 1);
  }
};

TEST_F(ProfilerStartup, AutoStartSwitchAndRecordingFile) {
  struct {
    std::vector<UnicodeString> Params;
    bool Running;
  } cases[] = {{{u"x", u"/profilingautostart"}, true}, {{u"x"}, false}};
  for (const auto& c : cases) {
    DisposeAppContext();
    CreateAppContext();
    ZvResetDLLProjectState();
    lines.clear();
    ZvSetCmdLineParams(c.Params);
    TDLLProc handler = nullptr;
    TZvDLLProject::RunApp<TTestProject>(handler);
    IRef<IZvProfilerACe> ace = ZvQueryExtension<IZvProfilerACe>(AppContext());
    ASSERT_TRUE(ace);
    EXPECT_EQ(Supports<IZvProfilingHandler>(ace)->GetEnabled(), c.Running);
    IRef<IZvProfilerDataStore> store = Supports<IZvProfilerACeController>(ace)->GetDataStore();
    auto* real = dynamic_cast<TZvProfilerDataStore*>(store.get());
    ASSERT_TRUE(real);
    std::string file = S8(real->GetTempFileName());
    EXPECT_EQ(!file.empty() && std::filesystem::exists(file), c.Running);
    EXPECT_TRUE(ace->GetBOProfiler()->GetEnabled() == c.Running);
    // The areas are in place for the window.
    IRef<IZvProfilerArea> scr = Supports<IZvProfilerACeController>(ace)->FindArea(u"SCR");
    EXPECT_TRUE(dynamic_cast<TZvProfilerAreaSCR*>(scr.get()));
    scr = nullptr;
    ace = nullptr;
    store = nullptr;
    handler(0);
    if (!file.empty()) { EXPECT_FALSE(std::filesystem::exists(file)); }
    TJournal nb = NonBlank(lines);
    TJournal bracket = {"DoInitializeAplicationContextExtensions_DataStore()", "-->", "InitStore()", "-->", "<--",
                        "<--", "RegisterAplicationContextExtensions_AppEvents()", "-->", "<--"};
    EXPECT_NE(std::search(nb.begin(), nb.end(), bracket.begin(), bracket.end()), nb.end());
  }
}

// The extension left out of the context: the initialize phase ends with the
// cast error, which the project's log shows.
class TProfilerProjectWithoutExtension : public TZvProfilerProject {
 protected:
  void DoRegisterAplicationContextExtensions(const IRef<IZvProject>&, const IRef<IZvApplicationContext>&) override {}
};

TEST_F(ProfilerStartup, WithoutItsExtensionTheInitializePhaseFails) {
  TTestProject::Extensions = [](const IRef<IZvProjectExtensionsInternals>& AList) {
    AList->RegisterExtension(MakeObj<TProfilerProjectWithoutExtension>());
  };
  TDLLProc handler = nullptr;
  EXPECT_THROW(TZvDLLProject::RunApp<TTestProject>(handler), EIntfCastError);
  TJournal nb = NonBlank(lines);
  ASSERT_GE(nb.size(), 2u);
  EXPECT_EQ(nb[nb.size() - 2].rfind("Nastala chyba (EIntfCastError)", 0), 0u) << nb[nb.size() - 2];
}

// A profiling window that counts how often it is made and shown.
class TShortCutWindow : public TInterfacedObject, public virtual IZvProfilingWindow {
 public:
  static inline int Made = 0, Shown = 0;
  void Show() override { ++Shown; }
  void Free() override {}
};

// P24
TEST_F(ProfilerStartup, CtrlShiftAltF12OpensTheProfilingWindow) {
  ZvResetHeadless();
  TShortCutWindow::Made = TShortCutWindow::Shown = 0;
  ZvSetProfilingWindowFactory([](const IRef<IZvApplicationContext>&) -> IRef<IZvProfilingWindow> {
    ++TShortCutWindow::Made;
    return MakeObj<TShortCutWindow>();
  });
  TDLLProc handler = nullptr;
  TZvDLLProject::RunApp<TTestProject>(handler);
  {
    TForm form(nullptr);
    form.SetKeyPreview(true);
    std::vector<uint16_t> formKeys;
    form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { formKeys.push_back(key); };
    int formShortCuts = 0;
    form.OnShortCut = [&](uint16_t, TShiftState, bool&) { ++formShortCuts; };
    form.Show();
    ZvPump();
    constexpr TShiftState shift = 1, alt = 2, ctrl = 4;
    ZvSimulateKey(VK_F12, ctrl | shift | alt);
    EXPECT_EQ(TShortCutWindow::Shown, 1);
    EXPECT_EQ(formKeys.size(), 1u) << "the form still gets the key";
    ZvSimulateKey(VK_F12, ctrl | shift | alt);
    EXPECT_EQ(TShortCutWindow::Shown, 2);
    EXPECT_EQ(TShortCutWindow::Made, 1) << "the same window again";
    for (TShiftState s : {TShiftState(ctrl | shift), TShiftState(ctrl | alt), TShiftState(0)}) ZvSimulateKey(VK_F12, s);
    EXPECT_EQ(TShortCutWindow::Shown, 2);

    // Several components hear a key in the order they were made; one that
    // takes it keeps it from the rest and from the form's shortcuts.
    {
      std::vector<int> heard;
      TApplicationEvents first(nullptr), second(nullptr);
      first.OnShortCut = [&](TWMKey&, bool&) { heard.push_back(1); };
      second.OnShortCut = [&](TWMKey&, bool& handled) {
        heard.push_back(2);
        handled = true;
      };
      formShortCuts = 0;
      ZvSimulateKey(u'A', ctrl);
      EXPECT_EQ(heard, (std::vector<int>{1, 2}));
      EXPECT_EQ(formShortCuts, 0);
    }
    ZvSimulateKey(u'A', ctrl);
    EXPECT_EQ(formShortCuts, 1) << "with no component taking it the form has its say";

    handler(0);
    ZvSimulateKey(VK_F12, ctrl | shift | alt);
    EXPECT_EQ(TShortCutWindow::Shown, 2) << "nothing after the detach";
    EXPECT_EQ(formKeys.size(), 7u);
  }
  ZvSetProfilingWindowFactory(nullptr);
  ZvResetHeadless();
}

}  // namespace

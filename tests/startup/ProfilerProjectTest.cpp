// The profiler's project extension in a test project: the data store made
// at start-up, the switch "ProfilingAutoStart", the log brackets and the
// temporary recording deleted at detach.
#include <algorithm>

#include "StartupSupport.h"
#include "aRunConsts.h"
#include "uProfiler.h"
#include "uProfilerACe.h"
#include "uProfilerProject.h"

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
    ace = nullptr;
    store = nullptr;
    handler(0);
    if (!file.empty()) EXPECT_FALSE(std::filesystem::exists(file));
    TJournal nb = NonBlank(lines);
    TJournal bracket = {"DoInitializeAplicationContextExtensions_DataStore()", "-->", "InitStore()", "-->", "<--",
                        "<--", "RegisterAplicationContextExtensions_AppEvents()", "-->", "<--"};
    EXPECT_NE(std::search(nb.begin(), nb.end(), bracket.begin(), bracket.end()), nb.end());
  }
}

}  // namespace

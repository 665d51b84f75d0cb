// The built module loaded by the host tool in a child process: the attach
// and detach lines of the project's log, with and without a configuration.
#include "StartupSupport.h"

namespace {

TEST(ModuleStartup, AttachAndDetachLines) {
  TModuleRun run;
  std::string out = run.Host("info");
  ASSERT_EQ(run.Code, 0) << out;
  EXPECT_NE(out.find("DriverName: MultiCash"), std::string::npos) << out;
  TJournal expected = {"PROCESS_ATTACH", "ProcessAttach()", "-->", "RegisterAplicationContextExtensions()", "-->",
                       "<--", "InitializeAplicationContextExtensions()", "-->"};
  for (const char* ext : {"TZvWindowsProject", "TZvZelvoProject", "TZvGUIProject", "TZvMessageBoxWhenErrorProject"})
    for (const std::string& l : {std::string(ext) + ".InitializeAplicationContextExtensions()", std::string("-->"),
                                 std::string("<--")})
      expected.push_back(l);
  for (const char* l : {"TZvProfilerProject.InitializeAplicationContextExtensions()", "-->",
                        "DoInitializeAplicationContextExtensions_DataStore()", "-->", "<--",
                        "RegisterAplicationContextExtensions_AppEvents()", "-->", "<--", "<--", "<--",
                        "<-- (ProcessAttach)", "PROCESS_DETACH"})
    expected.push_back(l);
  EXPECT_EQ(NonBlank(run.LogLines("SA HBD Driver")), expected);
}

TEST(ModuleStartup, RoundTripWithoutConfiguration) {
  TModuleRun run(false);
  std::string out = run.Host("info");
  EXPECT_EQ(run.Code, 0) << out;
  EXPECT_NE(out.find("WhoIsWho:"), std::string::npos) << out;
}

}  // namespace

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
                        "DoInitializeAplicationContextExtensions_DataStore()", "-->", "InitStore()", "-->", "<--", "<--",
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

namespace {

// The module with the shipped style files beside it (some left out).
void CopyStyles(TModuleRun& ARun, const std::vector<std::string>& AWithout = {}) {
  std::filesystem::create_directories(ARun.Dir() + "Styles");
  for (const char* name : {"KVOR_Brix.vsf", "KVOR_Brix.acl", "default.acl"})
    if (std::find(AWithout.begin(), AWithout.end(), name) == AWithout.end())
      std::filesystem::copy_file(std::string(OLVAR_BINARY_DIR "/Styles/") + name, ARun.Dir() + "Styles/" + name);
}

bool HasLine(const std::vector<std::string>& ALines, const std::string& AText) {
  for (const auto& l : ALines)
    if (l.find(AText) != std::string::npos) return true;
  return false;
}

TEST(ModuleStartup, StylesAndExceptionHooks) {
  TModuleRun run;
  CopyStyles(run);
  std::string out = run.Host("info");
  ASSERT_EQ(run.Code, 0) << out;
  auto hooked = run.LogLines("ExceptionHooked");
  EXPECT_TRUE(HasLine(hooked, "Run-time exception system is hooked"));
  EXPECT_TRUE(HasLine(hooked, "Exception notifier installed"));
  EXPECT_TRUE(HasLine(hooked, "ExceptionHookLog activated"));
  EXPECT_TRUE(HasLine(hooked, "Run-time exception system is unhooked"));
  auto styles = run.LogLines("Styles");
  EXPECT_TRUE(HasLine(styles, "Setting the KVOR_Brix style.")) << out;
  EXPECT_FALSE(HasLine(styles, "Nemohu"));

  // Without the style file the attach still succeeds in the built-in look,
  // and the exports answer as before.
  TModuleRun bare;
  CopyStyles(bare, {"KVOR_Brix.vsf"});
  std::string bareOut = bare.Host("info");
  ASSERT_EQ(bare.Code, 0) << bareOut;
  auto bareStyles = bare.LogLines("Styles");
  EXPECT_TRUE(HasLine(bareStyles, "Nemohu nahrát VSF soubor " + bare.Dir() + "Styles/KVOR_Brix.vsf")) << bareOut;
  EXPECT_TRUE(HasLine(bareStyles, "the built-in look stays"));
  EXPECT_EQ(bareOut, out);
}

// A colour list beside the module that lacks a colour the settings dialog
// paints with: the dialog does not open, and the log says why.
TEST(ModuleStartup, SettingsOverADamagedColourListTellWhyTheyDoNotOpen) {
  {
    const char* cut = "default.acl";
    TModuleRun run;
    CopyStyles(run, {cut});
    std::ifstream whole(std::string(OLVAR_BINARY_DIR "/Styles/") + cut, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    run.Write(std::string("Styles/") + cut, text.substr(0, text.find("acl_EditBackEnabled")));
    run.Write("s.bin", "");
    std::string out = run.Host("--settings " + run.Dir() + "s.bin edit");
    EXPECT_EQ(run.Code, 1) << out;
    EXPECT_NE(out.find("EditProperties: false"), std::string::npos) << out;
    std::ifstream log(run.Dir() + "logs/run.log");
    std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("EditProperties: Nebyla nalezena žádná definice barvy acl_EditBackEnabled"), std::string::npos)
        << logged.substr(logged.size() > 3000 ? logged.size() - 3000 : 0);
  }
}

}  // namespace

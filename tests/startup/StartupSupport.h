// Helpers of the start-up tests: a fresh process-wide context per test,
// test projects with a capturing log and recording extensions, and runs of
// the built module in a child process.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FileSupport.h"
#include "TestSupport.h"
#include "uAppContext.h"
#include "uDLLProject.h"
#include "uProjectExtension.h"

// Each test gets its own process-wide context (the project's detach
// disposes it) and a library project without state.
struct FreshContext : ::testing::Test {
  FreshContext() {
    DisposeAppContext();
    CreateAppContext();
    ZvResetDLLProjectState();
  }
  ~FreshContext() override {
    ZvResetDLLProjectState();
    DisposeAppContext();
    CreateAppContext();
  }
};

using TJournal = std::vector<std::string>;

// A log that keeps the text of every line it writes.
class TCaptureLog : public TZvCustomLog {
 public:
  TCaptureLog(const UnicodeString& AName, TJournal& ALines) : TZvCustomLog(AName, false), fLines(ALines) {
    InitInternalLog();
  }

 protected:
  void WriteText(const UnicodeString& ALine) override {
    std::string s = S8(ALine);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    size_t p = s.find(") ");
    fLines.push_back(p == std::string::npos ? s : s.substr(p + 2));
  }

 private:
  TJournal& fLines;
};

// Records the phases it receives; raises EConvertError "boom" in the phase
// named AFailIn.
class TRecordingExtension : public TZvProjectExtension {
 public:
  TRecordingExtension(TJournal& AJournal, std::string AName, std::string AFailIn = "")
      : fJournal(AJournal), fName(std::move(AName)), fFailIn(std::move(AFailIn)) {}
  int Disposals = 0;

 protected:
  void Note(const std::string& APhase) {
    fJournal.push_back(fName + ":" + APhase);
    if (APhase == fFailIn) throw EConvertError(u"boom");
  }
  // Noted once: destruction runs it again.
  void DoDispose() override {
    if (++Disposals == 1) Note("Dispose");
  }
  void DoRegisterAplicationContextExtensions(const IRef<IZvProject>&, const IRef<IZvApplicationContext>&) override {
    Note("Register");
  }
  void DoInitializeAplicationContextExtensions(const IRef<IZvProject>&, const IRef<IZvApplicationContext>&) override {
    Note("Initialize");
  }
  void DoRunPreparation(const IRef<IZvProject>&) override { Note("RunPreparation"); }
  void DoCheckActiveCodePage(const IRef<IZvProject>&) override { Note("CheckActiveCodePage"); }
  void DoCheckLCIDCodePage(const IRef<IZvProject>&) override { Note("CheckLCIDCodePage"); }
  void DoUpdateConfiguration(const IRef<IZvProject>&) override { Note("UpdateConfiguration"); }
  void DoDisconnectedFromServer(const IRef<IZvProject>&, bool& ADisconnected) override {
    Note("DisconnectedFromServer");
    ADisconnected = !ADisconnected;
  }

 private:
  TJournal& fJournal;
  std::string fName;
  std::string fFailIn;
};

// A library project whose log and extensions the test chooses.
class TTestProject : public TZvDLLProject {
 public:
  static inline TJournal* Lines = nullptr;
  static inline std::function<void(const IRef<IZvProjectExtensionsInternals>&)> Extensions;

 protected:
  UnicodeString GetProjectName() override { return u"TestProject"; }
  TZvCustomLog* CreateLog() override { return new TCaptureLog(GetProjectName(), *Lines); }
  IRef<IZvApplication> CreateApplication() override { return MakeObj<TZvDLLApplication>(); }
  void RegisterProjectExtensions(const IRef<IZvProjectExtensionsInternals>& AExtensions) override {
    if (Extensions) Extensions(AExtensions);
  }
};

// The built module copied into a fresh folder with its own "ZELVO.CFG"
// (log sections on, the log file "logs/run.log"), run by the host tool in a
// child process with a per-user folder of its own.
class TModuleRun {
 public:
  explicit TModuleRun(bool AWithConfig = true, const std::string& AExtraConfig = "") : fDir("olvar-startup") {
    std::filesystem::copy_file(OLVAR_BINARY_DIR "/Olvar.hbd", Dir() + "Olvar.hbd");
    std::filesystem::create_directories(Dir() + "home");
    if (AWithConfig)
      Write("ZELVO.CFG", "[Client]\n[Server]\n[Logs]\nEnabled=1\nLevel=9\nLogsDirectory=" + Dir() +
                             "logs\nFileNameFormat=run.log\n" + AExtraConfig);
  }
  const std::string& Dir() const { return fDir.Path(); }
  void Write(const std::string& AName, const std::string& AText) const {
    std::ofstream(Dir() + AName, std::ios::binary) << AText;
  }
  // Runs "hbd-host --module <copy> ARGS" with AEnv before it; the output,
  // and the exit code in Code.
  std::string Host(const std::string& AArgs, const std::string& AEnv = "") {
    std::string cmd = "env HOME=" + Dir() + "home XDG_CONFIG_HOME=" + Dir() + "home/.config " + AEnv + " " +
                      OLVAR_BINARY_DIR "/hbd-host --module " + Dir() + "Olvar.hbd " + AArgs + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    Code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
  }
  // The text of every line of the log of that name.
  std::vector<std::string> LogLines(const std::string& ALog) const {
    std::vector<std::string> r;
    std::ifstream in(Dir() + "logs/run.log");
    std::string line, tag = "(" + ALog + ") ";
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      size_t p = line.find(tag);
      if (p != std::string::npos) r.push_back(line.substr(p + tag.size()));
    }
    return r;
  }
  int Code = -1;

 private:
  TTempFolder fDir;
};

// The lines of L that are not blank, in order.
inline TJournal NonBlank(const TJournal& L) {
  TJournal r;
  for (const auto& s : L)
    if (!s.empty() && s.find_first_not_of(" \r") != std::string::npos) r.push_back(s);
  return r;
}

#include <sys/stat.h>
#include <unistd.h>

#include "Classes.h"
#include "TestSupport.h"
#include "iZRLSystem.h"
#include "iZRLTempFunc.h"
#include "uFileUtils.h"

namespace {
bool PathExists(const UnicodeString& p) {
  struct stat st;
  return lstat(S8(p).c_str(), &st) == 0;
}
}  // namespace

TEST(CommandLine, SplitsByShellQuotingWithoutExpansion) {
  struct Case {
    const char16_t* line;
    std::vector<UnicodeString> args;
  } cases[] = {
      {u"  prog  a\tb ", {u"prog", u"a", u"b"}},
      {u"sh -c 'echo hi'", {u"sh", u"-c", u"echo hi"}},
      {u"p \"a \\\"q\\\" $HOME\" x", {u"p", u"a \"q\" $HOME", u"x"}},
      {u"p a\\ b 'x'\"y\"z ''", {u"p", u"a b", u"xyz", u""}},
      {u"p ~ * ;", {u"p", u"~", u"*", u";"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ZRLSystem::SplitCommandLine(c.line), c.args) << S8(c.line);
  EXPECT_THROW(ZRLSystem::SplitCommandLine(u"p 'open"), EArgumentException);
  EXPECT_THROW(ZRLSystem::SplitCommandLine(u"p \"open"), EArgumentException);
  for (const char16_t* a : {u"it's", u"a; rm -rf ~", u"\"$(x)\"", u""})
    EXPECT_EQ(ZRLSystem::SplitCommandLine(u"p " + ZRLSystem::QuoteArgument(a)), (std::vector<UnicodeString>{u"p", a}));
}

TEST(ExecFile, MissingProgramGivesFalse) {
  EXPECT_FALSE(ZRLSystem::ExecFile(u"/nonexistent/olvar-no-such-program", true, true));
  EXPECT_FALSE(ZRLSystem::ExecFile(u"olvar-no-such-program-in-path --x", true, false));
  EXPECT_FALSE(ZRLSystem::ExecFile(u"", true, false));
  EXPECT_FALSE(ZRLSystem::ExecFile(u"sh -c 'unterminated", true, false));
}

TEST(ExecFile, WaitReturnsAfterEndAndArgumentStaysWhole) {
  UnicodeString dir;
  ASSERT_TRUE(ZRLTempFunc::CreateTempDir(dir));
  UnicodeString odd = dir + u"x; rm -rf ~";
  EXPECT_TRUE(ZRLSystem::ExecFile(u"sh -c 'sleep 0.2; touch \"$1\"' sh " + ZRLSystem::QuoteArgument(odd), true, true));
  EXPECT_TRUE(PathExists(odd));  // there at once: the call waited
  EXPECT_EQ(access(S8(dir + u"x").c_str(), F_OK), -1);

  ZRLSystem::TProcessInformation pi;
  ASSERT_TRUE(ZRLSystem::ExecFile(u"sh -c 'exit 3'", true, false, pi, true));
  EXPECT_GT(pi.hProcess, 0);
  EXPECT_EQ(ZRLSystem::WaitForProcess(pi), 3);
  CFxDirectory::Delete(dir);
}

TEST(RunConsoleApp, CapturesOutputAndArguments) {
  UnicodeString out;
  EXPECT_EQ(ZRLSystem::RunConsoleApp(u"sh -c 'echo hi'", out, false), 0);
  EXPECT_EQ(out, u"hi\n");

  UnicodeString name = u"report; rm -rf ~.txt";
  EXPECT_EQ(ZRLSystem::RunConsoleApp(u"sh -c 'echo $#; printf \"[%s]\" \"$1\"' sh " + ZRLSystem::QuoteArgument(name),
                                     out, false),
            0);
  EXPECT_EQ(out, u"1\n[" + name + u"]");

  // Standard error lands in the same output; the exit code comes back.
  EXPECT_EQ(ZRLSystem::RunConsoleApp(u"sh -c 'echo err >&2; exit 4'", out, false), 4);
  EXPECT_EQ(out, u"err\n");

  EXPECT_RAISES(ZRLSystem::RunConsoleApp(u"olvar-no-such-program a", out, false), Exception,
                u"Create process \"olvar-no-such-program a\" failed.");
}

TEST(RunConsoleApp, ChattyChildIsDrainedWithOrWithoutStream) {
  TMemoryStream ms;
  EXPECT_EQ(ZRLSystem::RunConsoleApp(u"sh -c 'head -c 3000000 /dev/zero; echo end >&2'", &ms, false), 0);
  EXPECT_EQ(ms.GetSize(), 3000004);
  EXPECT_EQ(ZRLSystem::RunConsoleApp(u"head -c 3000000 /dev/zero", nullptr, false), 0);
}

TEST(ProcessStatistics, OwnProcessAndMissingOne) {
  auto own = ZRLSystem::GetProcInfo(getpid());
  EXPECT_GT(own.WorkingSet, 0);
  EXPECT_GE(own.WorkingSetPeak, own.WorkingSet);
  EXPECT_GE(own.ThreadCount, 1);
  auto none = ZRLSystem::GetProcInfo(0x7ffffff0);
  EXPECT_EQ(none.WorkingSet, 0);
  EXPECT_EQ(none.ThreadCount, 0);
  EXPECT_EQ(none.CPU, 0);
}

TEST(NoLinuxMeaning, NeutralAnswers) {
  EXPECT_FALSE(ZRLSystem::StartNTService(u"x"));
  EXPECT_FALSE(ZRLSystem::IsNTServiceRunning(u"x"));
  EXPECT_EQ(ZRLSystem::RegisterAxLib(u"/nowhere/lib.so", ZRLSystem::raReg, true), u"");
  EXPECT_THROW(ZRLSystem::RegisterAxLib(u"/nowhere/lib.so", ZRLSystem::raReg, false), ENotImplemented);
  EXPECT_TRUE(WMIHelper()->WMISelectProperties(u"SELECT x FROM y", {}).empty());
  EXPECT_EQ(WMIHelper()->WMISelectProperties(u"SELECT x FROM y", {u"a", u"b"}), (std::vector<int64_t>{0, 0}));
}

TEST(KvorGuard, NotTakenFromPathAndStartedOnce) {
  // A "KvorGuard" reachable through PATH or the current folder is never run.
  UnicodeString dir;
  ASSERT_TRUE(ZRLTempFunc::CreateTempDir(dir));
  UnicodeString marker = dir + u"ran";
  UnicodeString fake = dir + u"KvorGuard";
  {
    FILE* f = fopen(S8(fake).c_str(), "w");
    fprintf(f, "#!/bin/sh\ntouch '%s'\n", S8(marker).c_str());
    fclose(f);
    chmod(S8(fake).c_str(), 0700);
  }
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (S8(dir) + ":" + oldPath).c_str(), 1);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(S8(dir).c_str()), 0);
  bool started = ZRLSystem::TerminateAppByKvorGuard(60, 1);
  ASSERT_EQ(chdir(cwd), 0);
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_FALSE(started);
  EXPECT_FALSE(ZRLSystem::TerminateAppByKvorGuard(60, 1));
  usleep(200000);
  EXPECT_FALSE(PathExists(marker));
  CFxDirectory::Delete(dir);
}

#include "DateUtils.h"
#include "LogsTestSupport.h"
#include "TestSupport.h"
#include "iZRLSystem.h"
#include "iZelvoCfg.h"
#include "uLogs.h"

namespace {

struct ConfigFixture : TempFolder {
  TZvLogFileSettings saved = ZvLogFileSettings();
  ConfigFixture() { CFxZelvoCfg::SetFolder(UTF8ToString(path)); }
  ~ConfigFixture() {
    CFxZelvoCfg::SetFolder(u"");
    ZvSetLogFileSettings(saved);
  }
  void Cfg(const std::string& logs) {
    Write("ZELVO.CFG", "[Client]\n[Server]\n[Logs]\nLogsDirectory=" + path + "/logs\nFileNameFormat=%1:s.log\n" + logs);
  }
};

}  // namespace

TEST(LogConfig, SectionsApplyInOrder) {
  ConfigFixture f;
  std::string m = S8(ZRLSystem::GetMachineName());
  f.Cfg("Enabled=1\nLevel=5\nTarget=file, memory\n[Log.Deep]\nLevel=9\nTarget=memory;debugstring\n"
        "[Log.Picky]\nAllowedApps=notepad;other\n[" + m + ":Logs]\nMaxLogSize=$100\n");
  TZvCustomLog plain(u"Plain"), deep(u"Deep"), picky(u"Picky"), fixed(u"Fixed", false);
  ASSERT_TRUE(ZvRefreshLogConfiguration());
  EXPECT_TRUE(plain.GetActive());
  EXPECT_EQ(plain.GetLevel(), logInfo);
  EXPECT_EQ(plain.Targets(), ltFile);  // " memory" after the comma names nothing
  EXPECT_EQ(deep.GetLevel(), logDebug);
  EXPECT_EQ(deep.Targets(), ltMemory | ltDebugString);
  EXPECT_FALSE(picky.GetEnabled());
  EXPECT_FALSE(fixed.GetEnabled());
  EXPECT_EQ(ZvLogFileSettings().MaxLogSize, 256);
  EXPECT_EQ(S8(ZvLogFilePath()), f.path + "/logs/test_logs.log");
  plain.WriteEvent(logInfo, u"configured");
  EXPECT_NE(f.Read("logs/test_logs.log").find("(Plain) configured"), std::string::npos);
}

TEST(LogConfig, IgnoredWithoutServerSection) {
  ConfigFixture f;
  f.Write("ZELVO.CFG", "[Client]\n[Logs]\nEnabled=1\n");
  TZvCustomLog log(u"Quiet");
  EXPECT_FALSE(ZvRefreshLogConfiguration());
  EXPECT_FALSE(log.GetEnabled());
}

TEST(LogConfig, RefreshTimerOnlyForPrograms) {
  struct Case {
    const char16_t* module;
    bool timer;
  } cases[] = {{u"/opt/x/host", true}, {u"/opt/x/HOST.EXE", true}, {u"/opt/x/zrl.bpl", true}, {u"/opt/x/Olvar.hbd", false},
               {u"/opt/x/libzrl.so", false}};
  for (const auto& c : cases) EXPECT_EQ(ZvWantsRefreshTimer(c.module), c.timer) << S8(c.module);
}

TEST(LogConfig, TimerIntervalAtLeastTenSeconds) {
  ConfigFixture f;
  TZvLogsManager manager;
  manager.StartRefreshThread();
  for (auto [secs, ms] : {std::pair{5, 10000u}, {30, 30000u}}) {
    f.Cfg("RefreshConfigurationInterval=" + std::to_string(secs) + "\n");
    manager.Tick();
    EXPECT_EQ(manager.TimerInterval(), ms);
  }
}

TEST(ProcessLogs, FixedOrderAndGroups) {
  std::vector<UnicodeString> names = ZvLogNames();
  ASSERT_EQ(names.size(), 85u);
  EXPECT_EQ(S8(names.front()), "SysLog");
  EXPECT_EQ(S8(names[22]), "LogsManager");
  EXPECT_EQ(S8(names[83]), "HeaderAndRowsAmounts");
  EXPECT_EQ(S8(names.back()), "ConditionList");
  TZvCustomLog* sql = ZvLogByName(u"SQL");
  TZvCustomLog* load = ZvLogByName(u"persistload");
  ASSERT_TRUE(sql && load);
  sql->InitInternalLog();
  load->SetEnabled(true);
  EXPECT_EQ(load->GetLevel(), logDebug);
  sql->SetEnabled(false);
  EXPECT_FALSE(load->GetActive());
  sql->SetLevel(logSystem);
  load->SetEnabled(false);
  EXPECT_EQ(S8(ZvErrorLog().Name()), "FailedQueries");
}

// The condition list reports frames it cannot make through a log of its own.
TEST(ProcessLogs, ConditionListLinesArrive) {
  ConfigFixture f;
  f.Cfg("[Log.ConditionList]\nEnabled=1\nLevel=9\nTarget=file\n");
  ASSERT_TRUE(ZvRefreshLogConfiguration());
  TZvCustomLog* log = ZvLogByName(u"ConditionList");
  ASSERT_TRUE(log);
  CFxLog::Log(log, llDebug, u"T\u0159\u00edda r\u00e1mce %s nen\u00ed registrov\u00e1na.", {UnicodeString(u"TZvX")});
  EXPECT_NE(f.Read("logs/test_logs.log").find("(ConditionList) Třída rámce TZvX není registrována."), std::string::npos)
      << f.Read("logs/test_logs.log");
  log->SetEnabled(false);
}

TEST(LogConfig, FileNameFromPatternAtCutTime) {
  ConfigFixture f;
  f.Write("ZELVO.CFG", "[Client]\n[Server]\n[Logs]\nLogsDirectory=" + f.path + "\nFileNameFormat=%0:s %1:s.log\nFileNameStamp=hh-nn\n");
  SetFixedClock(EncodeDate(2026, 12, 13) + EncodeTime(19, 15, 0, 0));
  ZvCutLogs();
  ASSERT_TRUE(ZvRefreshLogConfiguration());
  EXPECT_EQ(S8(ZvLogFilePath()), f.path + "/19-15 test_logs.log");
  ResetClock();
  ZvCutLogs();
}

TEST(LogConfig, LogMadeAfterTheStartWritesFromItsFirstLine) {
  ConfigFixture f;
  f.Cfg("[Log.Late]\nEnabled=1\nLevel=6\n");
  TZvCustomLog late(u"Late");
  EXPECT_TRUE(late.GetActive());
  late.WriteEvent(logInfo, u"first line");
  EXPECT_NE(f.Read("logs/test_logs.log").find("(Late) first line"), std::string::npos);
}

// Inside a read scope the logs made one after another share the first read
// of the settings file, also when the file changes meanwhile; once the last
// scope closes, the next refresh reads the file as it now is.
TEST(LogConfig, AScopeReadsTheFileOnce) {
  ConfigFixture f;
  f.Cfg("Enabled=1\nLevel=5\n");
  {
    TZvLogSettingsReadScope outer;
    TZvCustomLog first(u"ScopeFirst");
    EXPECT_EQ(first.GetLevel(), logInfo);
    f.Cfg("Enabled=1\nLevel=9\n");
    {
      TZvLogSettingsReadScope inner;
      TZvCustomLog second(u"ScopeSecond");
      EXPECT_EQ(second.GetLevel(), logInfo) << "the scope's read, not the changed file";
    }
    TZvCustomLog third(u"ScopeThird");
    EXPECT_EQ(third.GetLevel(), logInfo) << "the outer scope still holds the read";
  }
  TZvCustomLog after(u"ScopeAfter");
  EXPECT_EQ(after.GetLevel(), logDebug);
  // A file removed inside a scope that had read none stays unread there.
  std::filesystem::remove(f.path + "/ZELVO.CFG");
  TZvLogSettingsReadScope scope;
  EXPECT_FALSE(ZvRefreshLogConfiguration());
  f.Cfg("Enabled=1\nLevel=5\n");
  EXPECT_FALSE(ZvRefreshLogConfiguration()) << "the scope read no file";
}

/*
 * Checks what the log classes write by sending their lines to the thread's memory monitor and
 * comparing the text collected there, and by reading the log file on disk for the folder tests.
 * The monitor is shared by the logs that write to memory, so a test clears it before the part it
 * wants to look at. The later tests put a ZELVO.CFG into a temporary folder, refresh the log
 * configuration from it and watch how the logs and their manager react. Global state such as the
 * system log's targets, the configuration folder and the file settings is put back afterwards.
 */
#include <filesystem>

#include "LogsTestSupport.h"
#include "TestSupport.h"
#include "iZelvoCfg.h"
#include "uError.h"
#include "uLogs.h"
#include "uMonitor.h"

namespace {

// A log writing to this thread's memory monitor, which starts empty.
struct MemoryLog : TZvCustomLog {
  explicit MemoryLog(const char16_t* name = u"Mem") : TZvCustomLog(name) {
    InitInternalLog();
    SetTargets(ltMemory);
    ZvMonitorList().SetMaxLogCount(100);
    // The monitor belongs to ZvMonitorList() and outlives this log, so lines of an earlier test
    // would otherwise turn up in Texts() and Raw().
    ZvMonitorList().Get().Clear();
  }
  // The texts after the heads, in order, each without its CR LF.
  std::vector<std::string> Texts() const {
    std::string all = S8(ZvMonitorList().Get().Summary());
    std::vector<std::string> r;
    std::string head = "(" + S8(Name()) + ") ";
    // The head carries the log's name, so lines of other logs are skipped. With the name Mem the
    // head "(Mem) " is 6 characters long, and "(Mem) Load()\r\n" yields "Load()". A text ends at
    // the first CR LF, which leaves out data lines below it; a last line without CR LF is taken to
    // the end.
    for (size_t at = all.find(head); at != std::string::npos; at = all.find(head, at + 1)) {
      size_t from = at + head.size(), end = all.find("\r\n", from);
      r.push_back(all.substr(from, end - from));
    }
    return r;
  }
  // The whole monitor text with levels, heads, data lines and lines of other logs, for checks on
  // what Texts() cuts away.
  std::string Raw() const { return S8(ZvMonitorList().Get().Summary()); }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(LogWrite, SectionMarkersOfTextAndFormat) {
  MemoryLog log;
  log.EnterSectionEvent(u"Load");
  log.EnterSectionEvent(u"Load()");
  log.LeaveSectionEvent(u"");
  log.LeaveSectionEvent(u"Load");
  // An enter yields three texts (blank, name, arrow) and a leave two (arrow, blank), so 3+3+2+2
  // makes ten. "Load" gains its "()", while "Load()" is not given a second pair.
  EXPECT_EQ(log.Texts(), (Lines{"", "Load()", "-->", "", "Load()", "-->", "<--", "", "<-- (Load)", ""}));
  ZvMonitorList().Get().Clear();
  // A formatted marker is written as given and its leave line names nothing.
  CFxLog::LogFmt(&log, llEnter, u"Load %d", {7});
  CFxLog::LogFmt(&log, llLeave, u"Load %d", {7});
  // The two empty texts in a row expected below are the blank after the leave and the blank before
  // this enter.
  log.EnterSectionEvent(u"Save %s", {u"x"});
  EXPECT_EQ(log.Texts(), (Lines{"", "Load 7", "-->", "<--", "", "", "Save x", "-->"}));
}

TEST(LogWrite, DataBlocksFollowTheirLine) {
  MemoryLog log;
  const char16_t raw[] = u"ab\r\ncd";
  // The length counts characters: 2 stops before the CR LF, 6 takes the whole text without its
  // closing zero, and 0 writes the line with no data below it. A raw block is written unindented,
  // whereas a text block gets two spaces before each of its lines.
  log.WriteEventAndData(logInfo, u"ptr", raw, 2);
  log.WriteEventAndData(logInfo, u"ptr", raw, 6);
  log.WriteEventAndData(logInfo, u"none", raw, 0);
  log.WriteEventAndData(logInfo, u"text", u"x\r\ny");
  log.WriteEventAndDataFmt(logInfo, u"n=%d", {3}, u"z");
  // A text given for %d cannot be formatted. The unformatted pattern is then logged with
  // "(FmtError!)" behind it, and the data still follows.
  log.WriteEventAndDataFmt(logInfo, u"n=%d", {u"bad"}, raw, 2);
  std::string s = log.Raw();
  const char* order[] = {"(Mem) ptr\r\nab\r\n", "(Mem) ptr\r\nab\r\ncd\r\n", "(Mem) none\r\n",
                         "(Mem) text\r\n  x\r\n  y\r\n", "(Mem) n=3\r\n  z\r\n", "(Mem) n=%d (FmtError!)\r\nab\r\n"};
  size_t at = 0;
  for (const char* part : order) {
    // The search goes on from the previous hit, which enforces the order. The first ptr block has
    // no "cd" line, so the second part can match only at the second one.
    at = s.find(part, at);
    ASSERT_NE(at, std::string::npos) << part << "\n" << s;
  }
  // logInfo is now below the log's level, so the line and its data must both be missing; comparing
  // the whole monitor text shows either.
  log.SetLevel(logWarning);
  log.WriteEventAndData(logInfo, u"dropped", u"data");
  EXPECT_EQ(s, log.Raw());
}

TEST(LogWrite, FormattedFormsAndMessages) {
  MemoryLog log;
  log.WriteExceptionFmt(u"step %d", {2}, EAbort(u"stopped"), logError);
  // Unlike the Event forms above, these add no blank lines and no "()" to the name.
  log.EnterSection(u"s%d", {1}, logInfo);
  log.LeaveSection(u"s%d", {1}, logInfo);
  log.LeaveSection(u"", logInfo);
  // The values are given as message, WP, LP and result, but LP is printed before WP. The message
  // number appears in hexadecimal and decimal: 0x10 becomes $10(16).
  log.WriteWndMessage(u"Form1", TZvWndMessage{0x10, 2, 3, 4}, logInfo);
  log.WriteWndMessageFmt(u"%s", {u"F"}, TZvWndMessage{255, 0, 0, 0}, logInfo);
  EXPECT_EQ(log.Texts(), (Lines{"Error in step 2 (EAbort):", "s1", "-->", "<-- (s1)", "<--",
                                "Form1 M-$10(16) LP-3 WP-2 Res-4", "F M-$FF(255) LP-0 WP-0 Res-0"}));
}

TEST(LogWrite, NamedEventsAndTheSystemLogInTheirPlace) {
  MemoryLog log(u"Named");
  struct Case {
    // The pointer type selects the overload taking one text; ExceptionEvent, for example, also has
    // a form with format arguments.
    void (TZvCustomLog::*event)(StringView);
    const char* level;
  } cases[] = {{&TZvCustomLog::SystemEvent, "[0]"},  {&TZvCustomLog::CriticalEvent, "[1]"},
               {&TZvCustomLog::ExceptionEvent, "[2]"}, {&TZvCustomLog::WarningEvent, "[3]"},
               {&TZvCustomLog::SeriousTextEvent, "[4]"}, {&TZvCustomLog::TextEvent, "[5]"},
               {&TZvCustomLog::DebugEvent, "[6]"}};
  for (const auto& c : cases) {
    // Cleared for every case, so a level found below can come only from the event just called.
    ZvMonitorList().Get().Clear();
    (log.*c.event)(u"t");
    EXPECT_NE(log.Raw().find(std::string(c.level) + " "), std::string::npos) << c.level << log.Raw();
  }
  // An inactive log hands serious lines to the active system log only.
  log.InternalDisable();
  TZvSysLog& sys = ZvSysLog();
  // The system log is shared by the whole process, so its targets are kept here and put back once
  // the text has been taken.
  TZvLogTargets targets = sys.Targets();
  sys.InitInternalLog();
  sys.SetTargets(ltMemory);
  ZvMonitorList().Get().Clear();
  // ExceptionEvent (level 2) and llCritical are handed over and appear under the head "(SysLog)";
  // TextEvent (level 5) is dropped.
  log.ExceptionEvent(u"serious %d", {1});
  log.TextEvent(u"chatter");
  CFxLog::Log(&log, llCritical, u"via CFxLog");
  std::string s = log.Raw();
  sys.InternalDisable();
  sys.SetTargets(targets);
  EXPECT_NE(s.find("(SysLog) serious 1\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("(SysLog) via CFxLog\r\n"), std::string::npos) << s;
  EXPECT_EQ(s.find("chatter"), std::string::npos);
}

TEST(LogWrite, PlatformFailuresGoToTheHandlerOthersPropagate) {
  struct Failing : MemoryLog {
    int handled = 0;
    bool foreign = false;
    void WriteText(const UnicodeString&) override {
      if (foreign) throw std::runtime_error("not ours");
      throw EInOutError(u"disk");
    }
    void HandleWriteError(const Exception& e) override {
      EXPECT_EQ(S8(e.Message()), "disk");
      ++handled;
    }
  } log;
  log.WriteEvent(logInfo, u"a");
  log.WriteEventAndData(logInfo, u"b", u"data");
  // One call comes from WriteEvent and two from WriteEventAndData: the line and its data are
  // written separately, and a failure of the line does not keep the data from being tried.
  EXPECT_EQ(log.handled, 3);
  log.foreign = true;
  // std::runtime_error does not derive from the Exception type that HandleWriteError takes, so it
  // reaches the caller of WriteEvent.
  EXPECT_THROW(log.WriteEvent(logInfo, u"c"), std::runtime_error);
}

TEST(LogWrite, ConfigurationReadOnlyWhereAllowed) {
  MemoryLog log;
  EXPECT_THROW(log.ReadConfigurationIfAllowed(nullptr), EAssertionFailed);
  TZvMemIniFile ini;
  ini.SetText(u"[Logs]\nEnabled=0\n");
  // The false makes this log ignore the configuration: the same ini with Enabled=0 switches off
  // log but leaves fixed enabled.
  TZvCustomLog fixed(u"Fixed", false);
  fixed.InitInternalLog();
  fixed.ReadConfigurationIfAllowed(&ini);
  log.ReadConfigurationIfAllowed(&ini);
  EXPECT_TRUE(fixed.GetEnabled());
  EXPECT_FALSE(log.GetEnabled());
  EXPECT_EQ(log.MemoryMaxLogCount(), 50);
}

namespace {

struct CfgFolder : TempFolder {
  // Initialised before the constructor body runs, so it holds the settings from before the folder
  // is changed.
  TZvLogFileSettings saved = ZvLogFileSettings();
  CfgFolder() { CFxZelvoCfg::SetFolder(UTF8ToString(path)); }
  ~CfgFolder() {
    // The order matters: the nearly empty file must be written before the refresh reads it, the
    // refresh needs the folder still set, and the saved settings go back last so that they replace
    // what the refresh put there.
    Write("ZELVO.CFG", "[Client]\n[Server]\n[Logs]\n");
    ZvRefreshLogConfiguration();
    CFxZelvoCfg::SetFolder(u"");
    ZvSetLogFileSettings(saved);
  }
  void Cfg(const std::string& folder, const std::string& more = "") {
    // Lines passed in more end up in [Log.Out], because that section is the last one in the text.
    Write("ZELVO.CFG", "[Client]\n[Server]\n[Logs]\nLogsDirectory=" + folder + "\nFileNameFormat=%1:s.log\n" +
                           "[Log.LogsManager]\nEnabled=1\nLevel=6\nTarget=memory\n[Log.Out]\nEnabled=1\n" + more);
  }
};

}  // namespace

TEST(LogWrite, UnreachableFolderStopsFileOutputUntilItIsBack) {
  CfgFolder f;
  std::string logs = f.File("logs");
  f.Cfg(logs);
  TZvCustomLog out(u"Out");
  ASSERT_TRUE(ZvRefreshLogConfiguration(u"Out"));
  out.WriteEvent(logSystem, u"first");
  ASSERT_TRUE(std::filesystem::exists(logs + "/test_logs.log"));
  // The folder turns into a file: the append and its retry fail.
  std::filesystem::remove_all(logs);
  f.Write("logs", "in the way");
  // The failed write raises nothing here; it shows in ZvLogsFolderReachable() instead.
  out.WriteEvent(logSystem, u"lost");
  EXPECT_FALSE(ZvLogsFolderReachable());
  std::filesystem::remove(logs);
  // Removing the obstacle is not enough: output stays stopped and the folder is not created again
  // until a refresh.
  out.WriteEvent(logSystem, u"still lost");
  EXPECT_FALSE(std::filesystem::exists(logs));
  // The next refresh finds it again and the manager says what happened.
  ZvMonitorList().Get().Clear();
  TZvLogsManager manager;
  // Tick() is called directly, so the test need not wait for a timer. It reads the configuration,
  // checks the folder again and reports through the LogsManager log, which Cfg() directs to
  // memory.
  manager.Tick();
  EXPECT_TRUE(ZvLogsFolderReachable());
  std::string mem = S8(ZvMonitorList().Get().Summary());
  EXPECT_NE(mem.find("(LogsManager) Configuration was read.\r\n"), std::string::npos) << mem;
  EXPECT_NE(mem.find("(LogsManager) LogsPath " + logs + "/ was not accessible up till now, part of log could be missing"),
            std::string::npos)
      << mem;
  out.WriteEvent(logSystem, u"back");
  EXPECT_NE(f.Read("logs/test_logs.log").find("(Out) back"), std::string::npos);
  // A folder below a file cannot be reached at configuration time either.
  f.Write("blocker", "");
  f.Cfg(f.File("blocker/logs"));
  ZvRefreshLogConfiguration(u"Out");
  // Here the refresh alone finds the folder unreachable, with no write in between.
  EXPECT_FALSE(ZvLogsFolderReachable());
}

TEST(LogWrite, OnlyTheTimerRefreshSetsTheManagersInterval) {
  CfgFolder f;
  f.Write("ZELVO.CFG", "[Client]\n[Server]\n[Logs]\nRefreshConfigurationInterval=30\n");
  TZvLogsManager& m = ZvLogsManager();
  // The manager is shared, so its interval is read and not assumed.
  uint32_t before = m.TimerInterval();
  ZvRefreshLogConfiguration(u"SomeLog");
  EXPECT_EQ(m.TimerInterval(), before);
  // Without a log name the refresh also applies the interval, turning seconds into milliseconds:
  // 30 gives 30000. The 5 further down is raised to the minimum of ten seconds, 10000.
  ZvRefreshLogConfiguration();
  // A test program is a program: its manager runs the refresh timer.
  EXPECT_EQ(m.TimerInterval(), 30000u);
  f.Write("ZELVO.CFG", "[Client]\n[Server]\n[Logs]\nRefreshConfigurationInterval=5\n");
  ZvRefreshLogConfiguration();
  EXPECT_EQ(m.TimerInterval(), 10000u);
}

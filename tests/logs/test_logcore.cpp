#include "DateUtils.h"
#include "LogsTestSupport.h"
#include "TestSupport.h"
#include "aRunConsts.h"
#include "iZRLSystem.h"
#include "uError.h"
#include "uLogs.h"
#include "uMonitor.h"
#include "uTimer.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

namespace {

// Log settings pointing into a temp folder for the fixture's lifetime.
struct LogFolder : TempFolder {
  TZvLogFileSettings saved = ZvLogFileSettings();
  explicit LogFolder(int maxSize = 1 << 20) {
    TZvLogFileSettings s;
    s.Folder = UTF8ToString(path + "/logs");
    s.FileName = u"test.log";
    s.MaxLogSize = maxSize;
    ZvSetLogFileSettings(s);
  }
  ~LogFolder() { ZvSetLogFileSettings(saved); }
  std::string Log(const std::string& suffix = "") const { return Read("logs/test.log" + suffix); }
};

struct TestLog : TZvCustomLog {
  explicit TestLog(const char16_t* name, TZvLogTargets t = ltFile) : TZvCustomLog(name) {
    InitInternalLog();
    SetTargets(t);
  }
};

int CountLines(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

}  // namespace

TEST(Monitor, KeepsLatestLinesThenSeparator) {
  TZvMonitor m(3);
  for (const char16_t* s : {u"a", u"b", u"c", u"d"}) m.LogIt(s);
  EXPECT_EQ(m.Summary(), UnicodeString(u"bcd\u0007"));
  TZvMonitorList list(2);
  list.Get().LogIt(u"x");
  EXPECT_EQ(list.Summary(ZRLSystem::GetCurrentThreadId()), UnicodeString(u"x\u0007"));
  EXPECT_EQ(list.Summary(0xFFFFFFFF), UnicodeString(u"\u0007\u0007\u0007"));
}

TEST(Timer, TicksSurviveFailuresAndStopJoins) {
  std::atomic<int> ticks{0};
  {
    TZvTimer t(u"T");
    t.SetInterval(5);
    t.StartTimer([&](TZvTimer&) {
      ++ticks;
      throw EAbort(u"tick fails");
    });
    while (ticks < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    t.StopTimer();
    EXPECT_FALSE(t.Started());
    int after = ticks;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ticks, after);
    t.SetInterval(60000);
    t.StartTimer([&](TZvTimer&) { ++ticks; });
  }  // destroyed while started: stopped and joined at once, not after a minute
  SUCCEED();
}

TEST(LogCore, LineFormatOfExample) {
  TestLog log(u"SysLog");
  TDateTime when = EncodeDate(2026, 12, 13) + EncodeTime(19, 15, 0, 123);
  EXPECT_EQ(S8(log.FormatLine(when, logInfo, 0x1A2C, u"text")), "13.12.2026 19:15:00.123 [5] 00001A2C (SysLog) text");
  EXPECT_EQ(S8(ZvFormatLogText(u"13.12.2026 19:15:00.123 [5] 00001A2C (SysLog) text", false)),
            "13.12.2026 19:15:00.123 [5] 00001A2C (SysLog) text\r\n");
  EXPECT_EQ(S8(ZvFormatLogText(u"a\r\nb", true)), "  a\r\n  b\r\n");
}

TEST(LogCore, WritesFileLinesByLevel) {
  LogFolder f;
  TestLog log(u"Core");
  log.SetLevel(logWarning);
  log.WriteEvent(logError, u"kept");
  log.WriteEvent(logInfo, u"dropped");
  log.WriteEventFmt(logError, u"%d", {u"x"});
  std::string text = f.Log();
  EXPECT_NE(text.find("[2] "), std::string::npos);
  EXPECT_NE(text.find("(Core) kept\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("dropped"), std::string::npos);
  EXPECT_NE(text.find("(Core) %d (FmtError!)\r\n"), std::string::npos) << text;
  struct stat st;
  ASSERT_EQ(stat(f.File("logs/test.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(f.File("logs").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(LogCore, GroupLogRulesMembers) {
  TestLog group(u"Group", 0), member(u"Member", ltMemory);
  member.SetLevel(logSystem);
  member.SetSuperiorLog(&group);
  EXPECT_EQ(member.GetLevel(), logDebug);
  group.SetEnabled(false);
  EXPECT_FALSE(member.GetActive());
  EXPECT_EQ(member.GetLevel(), logSystem);
}

TEST(LogCore, SymlinkedLogFileIsNotFollowed) {
  LogFolder f;
  TestLog log(u"Core");
  log.WriteEvent(logSystem, u"first");
  std::filesystem::remove(f.File("logs/test.log"));
  f.Write("victim", "untouched");
  std::filesystem::create_symlink(f.File("victim"), f.File("logs/test.log"));
  log.WriteEvent(logSystem, u"second");
  EXPECT_EQ(f.Read("victim"), "untouched");
}

TEST(LogFile, RotatesIntoNumberedParts) {
  LogFolder f(100);
  TestLog log(u"Rot");
  auto line = [&] { log.WriteEvent(logSystem, UnicodeString(20, u'x')); };
  line();
  line();  // finds about 65 bytes: no rotation yet
  EXPECT_FALSE(std::filesystem::exists(f.File("logs/test.log.1")));
  line();  // finds more than 100 bytes: appended, then rotated
  EXPECT_TRUE(std::filesystem::exists(f.File("logs/test.log.1")));
  EXPECT_FALSE(std::filesystem::exists(f.File("logs/test.log")));
  EXPECT_EQ(CountLines(f.Log(".1"), "\r\n"), 3);
  for (int r = 1; r < 6; ++r) line(), line(), line();
  int parts = 0;
  for (auto& e : std::filesystem::directory_iterator(f.File("logs"))) parts += e.path().filename() != "test.log";
  EXPECT_EQ(parts, 5);
  EXPECT_FALSE(std::filesystem::exists(f.File("logs/test.log.6")));
}

// The largest number of parts the setting takes: every rotation keeps all
// parts, newest first, and takes no longer than with a few allowed.
TEST(LogFile, RotatesUnderTheLargestPartCount) {
  LogFolder f(100);
  TZvLogFileSettings s = ZvLogFileSettings();
  s.MaxLogFileParts = std::numeric_limits<int32_t>::max();
  ZvSetLogFileSettings(s);
  TestLog log(u"Rot");
  for (char c : std::string("abc"))
    for (int i = 0; i < 3; ++i) log.WriteEvent(logSystem, UnicodeString(20, static_cast<char16_t>(c)));
  EXPECT_NE(f.Log(".1").find(std::string(20, 'c')), std::string::npos);
  EXPECT_NE(f.Log(".2").find(std::string(20, 'b')), std::string::npos);
  EXPECT_NE(f.Log(".3").find(std::string(20, 'a')), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(f.File("logs/test.log.4")));
}

TEST(ErrorLog, ExcludesWholeClassesAndCodes) {
  LogFolder f;
  TZvErrorLog log(u"Errors");
  log.InitInternalLog();
  log.SetTargets(ltFile);
  log.LogException(EAbort(u"stop"));
  log.LogException(ZvError(1511, u"excluded", esSerious));
  EXPECT_EQ(f.Log(), "");
  log.SetExcluded(u"EAbort", u"1511, 15");
  for (int code : {1, 5}) log.LogException(ZvError(code, u"shown", esSerious));
  EXPECT_EQ(CountLines(f.Log(), "(Errors) ZvError exception"), 2) << f.Log();
}

TEST(ErrorLog, FrameworkErrorGivesSixLines) {
  LogFolder f;
  TZvErrorLog log(u"Errors");
  log.InitInternalLog();
  log.SetTargets(ltFile);
  log.LogException(ZvError(42, u"broken", esSerious));
  std::string text = f.Log();
  EXPECT_EQ(CountLines(text, "(Errors)"), 6) << text;
  const char* order[] = {"ZvError exception\r\n", "-----\r\n", "Message:\r\n  broken\r\n", "Code: 42\r\n", "-----\r\n",
                         "(Errors) \r\n"};
  size_t at = 0;
  for (const char* part : order) {
    at = text.find(part, at);
    ASSERT_NE(at, std::string::npos) << part << "\n" << text;
  }
}

TEST(CmdLineLog, SecretNeverReachesTheLog) {
  LogFolder f;
  ZvSetCmdLineParams({u"host", u"-password=secret", u"-quiet"});
  ZvSysLog().InitInternalLog();
  ZvSysLog().SetTargets(ltFile);
  ZvLogCmdLineParams();
  ZvSysLog().SetEnabled(false);
  ZvSetCmdLineParams({});
  std::string text = f.Log();
  EXPECT_NE(text.find("parametry: -password=*** -quiet"), std::string::npos) << text;
  EXPECT_EQ(text.find("secret"), std::string::npos);
}

// Every form a secret takes on a command line, as the log file holds it:
// the value hidden, the switch and every other argument whole.
TEST(CmdLineLog, EverySecretFormIsHiddenInTheLog) {
  const std::pair<std::vector<UnicodeString>, std::string> cases[] = {
      {{u"--secret-key", u"V1", u"-x"}, "--secret-key *** -x"},
      {{u"--client-secret-id", u"V1"}, "--client-secret-id ***"},
      {{u"--api-key=V1", u"ApiKey=V1", u"-heslo=V1", u"/pin:V1"}, "--api-key=*** ApiKey=*** -heslo=*** /pin:***"},
      {{u"--prop", u"RunAfterExport=/bin/true --password=V1 -token V1 --x=y"},
       "--prop RunAfterExport=/bin/true --password=*** -token *** --x=y"},
      {{u"--run", u"cmd --apikey V1"}, "--run cmd --apikey ***"},
      {{u"--out", u"/home/u/secrets/a.txt", u"/token/x"}, "--out /home/u/secrets/a.txt /token/x"},
      {{u"--out=/home/u/secrets/a.txt", u"/quiet"}, "--out=/home/u/secrets/a.txt /quiet"},
      {{u"-passwordV1", u"-q"}, "-password*** -q"},
      {{u"--token"}, "--token"},
      {{u"--pass", u"V1", u"--passwd", u"V1", u"--dbpass=V1"}, "--pass *** --passwd *** --dbpass=***"},
      {{u"--credentials", u"V1", u"--auth", u"V1", u"Password:V1", u"Password=V1"},
       "--credentials *** --auth *** Password:*** Password=***"},
      {{u"https://user:V1@host/x", u"--url=https://user:V1@host/x", u"git+ssh://V1@host"},
       "https://user:***@host/x --url=https://user:***@host/x git+ssh://***@host"},
      {{u"RunAfterExport=curl -u user:V1 https://h", u"-u", u"me:V1", u"--user=me:V1"},
       "RunAfterExport=curl -u user:*** https://h -u me:*** --user=me:***"},
      // A switch's name is never cut, even where a secret word is part of it.
      {{u"--keyfile", u"V1", u"--tokens", u"V1", u"--Shipping", u"V1"}, "--keyfile *** --tokens *** --Shipping ***"},
      {{u"-ConnectionPassphraseV1", u"--mail=a@b.cz", u"x:password=V1"},
       "-ConnectionPassphrase*** --mail=a@b.cz x:password=***"},
      // The user switches of curl, lftp and smbclient, glued or apart.
      {{u"-uuser:V1", u"-u", u"user,V1", u"-U", u"user%V1", u"-Uuser%V1", u"-u", u"me"},
       "-uuser:*** -u user,*** -U user%*** -Uuser%*** -u me"},
      // Query parameters named by a secret word, wherever they stand.
      {{u"https://h/x?a=1&token=V1&b=2", u"--url=https://h/x?api_key=V1#f", u"q=1&Password=V1"},
       "https://h/x?a=1&token=***&b=2 --url=https://h/x?api_key=*** q=1&Password=***"},
      // A settings value is split as the program that runs it splits it.
      {{u"--prop", u"RunAfterExport=curl -H \"Authorization: Bearer V1\" https://h"},
       "--prop RunAfterExport=curl -H Authorization:*** https://h"},
      {{u"--prop", u"RunAfterExport=cmd --password=\"V1 V1\" -x"}, "--prop RunAfterExport=cmd --password=*** -x"},
      {{u"--password=V1 V1", u"--password", u"-V1", u"--pass", u"--V1", u"-q"},
       "--password=*** --password *** --pass *** -q"},
      {{u"--prop", u"RunAfterExport=lftp -u user,V1 h && smbclient -U user%V1"},
       "--prop RunAfterExport=lftp -u user,*** h && smbclient -U user%***"},
      // A value whose words need no mask is logged as it stands.
      {{u"--prop", u"Title=Faktura  \"2026\""}, "--prop Title=Faktura  \"2026\""},
  };
  for (const auto& [args, masked] : cases) {
    LogFolder f;
    std::vector<UnicodeString> line{u"host"};
    line.insert(line.end(), args.begin(), args.end());
    ZvSetCmdLineParams(line);
    ZvSysLog().InitInternalLog();
    ZvSysLog().SetTargets(ltFile);
    ZvLogCmdLineParams();
    ZvSysLog().SetEnabled(false);
    ZvSetCmdLineParams({});
    const std::string text = f.Log();
    EXPECT_NE(text.find("parametry: " + masked + "\r\n"), std::string::npos) << masked << "\n" << text;
    EXPECT_EQ(text.find("V1"), std::string::npos) << text;
  }
}

TEST(LogCore, SectionsAndThreadBodies) {
  TestLog log(u"Flow", ltMemory);
  TZvMonitor& mon = ZvMonitorList().Get();
  mon.Clear();
  ZvMonitorList().SetMaxLogCount(50);
  EXPECT_THROW(CFxLog::WithLogProc(&log, u"Load", [] { throw EAbort(u"x"); }), EAbort);
  CFxLog::ThreadProc(&log, u"Worker", [] { throw EAbort(u"x"); });
  std::string s = S8(mon.Summary());
  const char* order[] = {"(Flow) \r\n", "(Flow) Load()\r\n", "(Flow) -->\r\n", "(Flow) <-- (Load)\r\n",
                         "(Flow) Worker()\r\n", "(Flow) Thread Worker has ended!\r\n", "(Flow) <-- (Worker)\r\n"};
  size_t at = 0;
  for (const char* part : order) {
    at = s.find(part, at);
    ASSERT_NE(at, std::string::npos) << part << "\n" << s;
  }
}

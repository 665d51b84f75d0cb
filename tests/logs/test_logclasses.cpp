#include <algorithm>

#include "TestSupport.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLGuids.h"
#include "iZRLSystem.h"
#include "iZelvoCfg.h"
#include "uError.h"
#include "uLogs.h"
#include "uMonitor.h"

namespace {

// Makes a log write to this thread's memory monitor, which starts empty.
template <class L>
L& ToMemory(L& log) {
  log.InitInternalLog();
  log.SetTargets(ltMemory);
  ZvMonitorList().SetMaxLogCount(100);
  ZvMonitorList().Get().Clear();
  return log;
}
std::string Memory() { return S8(ZvMonitorList().Get().Summary()); }
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TZvMemIniFile Ini(const char16_t* text) {
  TZvMemIniFile ini;
  ini.SetText(text);
  return ini;
}

}  // namespace

TEST(LogClasses, DebuggerSectionsKeepTheLastList) {
  TZvDebuggerLog log(u"Dbg");
  log.ReadConfiguration(Ini(u"[Log.Dbg]\nSections=A;b\n"));
  EXPECT_TRUE(log.IsDebuggerEnabled(u"B"));
  EXPECT_TRUE(log.IsDebuggerEnabled(u"a"));
  EXPECT_FALSE(log.IsDebuggerEnabled(u"C"));
  log.ReadConfiguration(Ini(u"[Logs]\nSections=C\n"));  // the general section is not read for it
  EXPECT_FALSE(log.IsDebuggerEnabled(u"C"));
  log.ReadConfiguration(Ini(u"[Log.Dbg]\nSections=*\nDebuggerLineFormat=%s|%s|%s\n"));
  EXPECT_TRUE(log.IsDebuggerEnabled(u"anything"));
  log.ReadConfiguration(Ini(u""));
  EXPECT_TRUE(log.IsDebuggerEnabled(u"anything"));
  ToMemory(log);
  const char16_t data[] = u"vars";
  log.WriteDebuggerEvent(u"D1", u"Break", u"line 5", data, 4);
  EXPECT_TRUE(Has(Memory(), "(Dbg) Break {D1} line 5\r\nvars\r\n")) << Memory();
}

TEST(LogClasses, GroupLogWritesNothingItself) {
  struct Group : TZvGroupLog {
    using TZvGroupLog::TZvGroupLog;
    int refused = 0;
    void HandleWriteError(const Exception& e) override { refused += dynamic_cast<const EAssertionFailed*>(&e) != nullptr; }
  } group(u"Grp");
  ToMemory(group);
  group.WriteEvent(logSystem, u"x");
  EXPECT_EQ(group.refused, 1);
  EXPECT_EQ(Memory(), "\a");
}

TEST(LogClasses, ProfileLines) {
  TZvProfilingLog log(u"Prof");
  // The general section does not set the profiling keys.
  log.ReadConfiguration(Ini(u"[Logs]\nSQLOutputLength=3\nThreshold=1\n"));
  EXPECT_EQ(log.Threshold(), 60000u);
  EXPECT_EQ(log.SQLOutputLength(), 20);
  log.ReadConfiguration(Ini(u"[Logs]\nThreshold=1\n[Log.Prof]\nSQLOutputLength=9\nThreshold=5\n"));
  EXPECT_EQ(log.Threshold(), 5u);
  ToMemory(log);
  TGUID g = ZRLGuid::Unpack(ZRLGuid::NullPacked());
  std::string packed = S8(ZRLGuid::NullPacked());
  log.WriteProfileEvent(logInfo, u"SELECT\r\n* FROM T", 1234, g, -1, false);
  log.WriteProfileEvent(logInfo, u"x", 1234, g, 7, true);
  log.WriteProfileEvent(logInfo, u"x", 42, g, 12, false);
  std::string s = Memory();
  EXPECT_TRUE(Has(s, "(Prof) 0000001234 " + packed + " SELECT *\r\n")) << s;
  EXPECT_TRUE(Has(s, "(Prof) 0000001234 " + packed + " O 7 x\r\n")) << s;
  EXPECT_TRUE(Has(s, "(Prof) 0000000042 " + packed + " C12 x\r\n")) << s;
}

TEST(LogClasses, ErrorLogExclusionsFromItsSections) {
  struct Errors : TZvErrorLog {
    using TZvErrorLog::TZvErrorLog;
    void WriteExceptionDetails(const std::exception&) override { WriteEvent(logError, u"details"); }
  } log(u"Errs");
  log.ReadConfiguration(Ini(u"[Log.Errs]\nExcludedExceptionClasses=EConvertError\nExcludedZvErrorCodes=42\n"));
  ToMemory(log);
  log.LogException(EConvertError(u"c"));
  log.LogException(ZvError(42, u"z", esSerious));
  EXPECT_EQ(Memory(), "\a");
  log.LogException(EAbort(u"no longer excluded"));
  std::string s = Memory();
  EXPECT_TRUE(Has(s, "(Errs) Message:\r\n  no longer excluded\r\n")) << s;
  EXPECT_TRUE(Has(s, "(Errs) details\r\n")) << s;
  EXPECT_FALSE(Has(s, "Code:"));
}

TEST(LogClasses, WindowMessagesFiltered) {
  TZvWinMsgLog log(u"Msgs");
  log.ReadConfiguration(Ini(u"[Log.Msgs]\nMinWinMsg=16\nMaxWinMsg=32\nSourceContain=Form\n"));
  ToMemory(log);
  for (uint32_t msg : {15u, 16u, 32u, 33u}) log.WriteWndMessage(u"Form1", TZvWndMessage{msg, 0, 0, 0}, logInfo);
  log.WriteWndMessage(u"Grid", TZvWndMessage{20, 0, 0, 0}, logInfo);
  std::string s = Memory();
  EXPECT_TRUE(Has(s, "M-$10(16)") && Has(s, "M-$20(32)")) << s;
  EXPECT_FALSE(Has(s, "(15)") || Has(s, "(33)") || Has(s, "Grid")) << s;
}

TEST(LogClasses, ObjectTrackingNamesOwnerAndAddress) {
  struct TOwnerThing : TObject {
  } owner;
  struct TThing : TObject {
  } thing;
  TZvObjectTrackingLog log(u"Track");
  ToMemory(log);
  log.WriteCreate(logInfo, &thing, &owner);
  log.WriteDestroy(logInfo, &thing);
  log.WriteCreate(logInfo, nullptr);
  std::string addr = S8(Format(u"%p", {static_cast<const void*>(&thing)}));
  std::string s = Memory();
  EXPECT_TRUE(Has(s, "(Track) create TOwnerThing.TThing @" + addr + "\r\n")) << s;
  EXPECT_TRUE(Has(s, "(Track) destroy TThing @" + addr + "\r\n")) << s;
}

TEST(LogClasses, StopWatchAndServiceTimings) {
  TZvStopWatchLog watch(u"Watch");
  watch.AfterShellClick(u"Site");  // disabled: nothing
  EXPECT_EQ(S8(TZvSCMLog::Elapsed(3723004)), "   1:02:03.004");
  EXPECT_EQ(S8(TZvSCMLog::Elapsed(0)), "   0:00:00.000");
  ToMemory(watch);
  watch.AfterUnitInitialization();
  watch.AfterShellClick(u"Site");
  watch.AfterShowSite(u"TSite");
  TZvSCMLog scm(u"Scm");
  scm.InitInternalLog();
  scm.SetTargets(ltMemory);
  TZvLogWatchRec rec;
  scm.StartWatch(rec);
  scm.MeanTime(rec, u"half");
  scm.StopWatch(rec);
  std::string s = Memory();
  for (const char* part : {"(Watch) Start - Connect/Login\r\n", "(Watch) ShellClick - SiteUp: Site\r\n",
                           "(Watch) ShellClick - SiteUp TSite: ", "(Scm)  >>    0:00:00.000 || \r\n",
                           " || half\r\n", " << \r\n"})
    EXPECT_TRUE(Has(s, part)) << part << "\n" << s;
}

TEST(LogClasses, PrinterTexts) {
  struct Printer : IZvLogPrinter {
    int index = 1, count = 2;
    bool fails = false;
    int PrinterIndex() const override { return index; }
    int PrinterCount() const override { return count; }
    void GetPrinter(UnicodeString& device, UnicodeString& driver, UnicodeString& port, intptr_t& mode) const override {
      if (fails) throw EInOutError(u"offline");
      device = u"Dev", driver = u"Drv", port = u"lp0", mode = 7;
    }
  } p;
  EXPECT_EQ(S8(TZvPrintLog::FormatPrinterIndexIn(3, u"report")), "nastavuji printer index 3(report)");
  EXPECT_EQ(S8(TZvPrintLog::FormatPrinterIndexOut(p)), "nastaven printer index 1");
  EXPECT_EQ(S8(TZvPrintLog::FormatSetPrinterInfo(u"D", u"R", u"P", 9, u"")),
            "SetPrinter parameters: Device: \"D\" Driver: \"R\" Port: \"P\" DeviceMode: \"9\"");
  EXPECT_EQ(S8(TZvPrintLog::GetPrinterInfo(p)),
            "PrinterIndex = 1\r\nDeviceMode = 7\r\nDriver = Drv\r\nDevice = Dev\r\nPort   = lp0\r\n");
  p.fails = true;
  EXPECT_EQ(S8(TZvPrintLog::GetPrinterInfo(p)), "PrinterIndex = 1\r\nVyjímka během GetPrinterInfo: offline");
  p.index = 2;
  EXPECT_EQ(S8(TZvPrintLog::GetPrinterInfo(p)), "PrinterIndex = 2\r\nPrinterIndex je mimo rozsah, Printers.Count = 2\r\n");
}

namespace {
uint32_t gGdi = 0;
uint32_t GdiCount() { return gGdi; }
}  // namespace

TEST(LogClasses, GdiDifferenceAndSecurityFilter) {
  TZvGDIHandlesLog gdi(u"Gdi");
  ToMemory(gdi);
  gdi.LogDifference([] {}, u"");  // no counter: no graphic objects on this platform
  ZvSetGdiObjectCounter(&GdiCount);
  gGdi = 10;
  gdi.LogDifference([] { gGdi += 3; }, u"");
  EXPECT_THROW(gdi.LogDifference([] { gGdi -= 1, throw EAbort(u"x"); }, u"Paint"), EAbort);
  ZvSetGdiObjectCounter(nullptr);
  TZvWebAPISecurityLog sec(u"Sec");
  sec.InitInternalLog();
  sec.SetTargets(ltMemory);
  auto ids = CFxCollectionsFactory<UnicodeString>::NewList();
  ids->Add(u"A1");
  ids->Add(u"B2");
  sec.FilterSecurityObjects(logInfo, u"Owner", u"Vlastník", ids);
  sec.FilterSecurityObjects(logInfo, u"Owner", u"Vlastník", nullptr);
  std::string s = Memory();
  for (const char* part :
       {"(Gdi) Number of gdi handles changed from 10 to 13 (+3)\r\n",
        "(Gdi) Paint - number of gdi handles changed from 13 to 12 (-1)\r\n",
        "(Sec) Security condition: Field Owner(Vlastník), Allowed IDs: A1,B2\r\n",
        "(Sec) Security condition: Field Owner(Vlastník), Allowed IDs: !!! empty can cause to show no records !!!\r\n"})
    EXPECT_TRUE(Has(s, part)) << part << "\n" << s;
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 4) << s;
}

TEST(LogClasses, GroupMembersBelongFromTheirFirstRead) {
  // The process's groups exist; a data-set log made later joins its group.
  TZvDatasetLog data(u"DataSet");
  TZvCustomLog* group = ZvLogByName(u"DataSets~Group");
  EXPECT_EQ(data.SuperiorLog(), group);
  data.ReadConfiguration(Ini(u""));
  EXPECT_TRUE(data.GetEnabled());  // a member is enabled unless told otherwise
  EXPECT_EQ(ZvLogByName(u"ZOrderInfo")->SuperiorLog(), ZvLogByName(u"WindowsInfo~TaskGroup"));
  EXPECT_EQ(ZvLogByName(u"WA/RESTApplication/Security")->SuperiorLog(), ZvLogByName(u"WA~Monitoring"));
  EXPECT_EQ(ZvLogByName(u"DataProtectionReportExport")->SuperiorLog(), nullptr);
  struct Case {
    const char16_t* name;
    TZvLogLevel level;
    TZvLogTargets targets;
  } cases[] = {{u"SysLog", logWarning, ltFile}, {u"RestoreData", logInfo, ltFile}, {u"Oracle", logSystem, ltMemory},
               {u"FailedQueries", logError, ltFile}, {u"Proxy", logSystem, ltFile}};
  for (const auto& c : cases) {
    TZvCustomLog* log = ZvLogByName(c.name);
    EXPECT_EQ(log->DefaultLevel(), c.level) << S8(c.name);
    EXPECT_EQ(log->DefaultTargets(), c.targets) << S8(c.name);
  }
  EXPECT_EQ(ZvSysLog().FallbackLog(), nullptr);
  EXPECT_EQ(ZvLogByName(u"Proxy")->FallbackLog(), &ZvSysLog());
}

#include "uLogs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

#include "DateUtils.h"
#include "aRunConsts.h"
#include "iZRLSystem.h"
#include "iZRLZelvoEnv.h"
#include "uError.h"
#include "iKvorSystem.h"
#include "iZRLFileUtils.h"
#include "iZelvoCfg.h"
#include "uMonitor.h"
#include "uTimer.h"

#include <vector>

namespace {

std::recursive_mutex& FileLock() {
  static std::recursive_mutex m;
  return m;
}
TZvLogFileSettings gSettings;
int32_t gRefreshInterval = 60;
TDateTime gCutTime = 0;
bool gCutSet = false;
UnicodeString gFileNameFormat = u"%s %s %s %s %s.log", gFileNameStamp = u"yy-mm-dd hh-nn-ss-zzz";

TDateTime CutTime() {
  if (!gCutSet) {
    gCutTime = Now();
    gCutSet = true;
  }
  return gCutTime;
}

std::mutex& RegistryLock() {
  static std::mutex m;
  return m;
}
std::vector<TZvCustomLog*>& Registry() {
  static std::vector<TZvCustomLog*> list;
  return list;
}

// A name part from the environment or the program cannot reach another folder.
UnicodeString SafePart(UnicodeString s) {
  std::replace(s.begin(), s.end(), u'/', u'_');
  return s;
}

UnicodeString ProgramName() {
  const auto& ps = ZvCmdLineParams();
  UnicodeString p = ps.empty() ? UnicodeString(u"olvar") : ps[0];
  size_t slash = p.rfind(u'/');
  if (slash != UnicodeString::npos) p.erase(0, slash + 1);
  size_t dot = p.rfind(u'.');
  return SafePart(dot == UnicodeString::npos || dot == 0 ? p : p.substr(0, dot));
}

// Creates the folder owner-only; refuses one that is a link or not ours.
bool EnsureOwnFolder(const std::string& dir) {
  mkdir(dir.c_str(), 0700);
  struct stat st;
  return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

void Rotate(const std::string& path, int parts) {
  for (int n = std::max(parts, 1); n >= 1; --n) {
    std::string p = path + "." + std::to_string(n);
    if (access(p.c_str(), F_OK) != 0) continue;
    // A part in the way of the shift is replaced: rotation never waits on it.
    if (n >= parts) std::remove(p.c_str());
    else std::rename(p.c_str(), (path + "." + std::to_string(n + 1)).c_str());
  }
  std::string first = path + ".1";
  if (parts < 1) std::remove(first.c_str());
  std::rename(path.c_str(), first.c_str());
}

// Appends under the file lock; false when the file cannot be written.
bool AppendLine(const UnicodeString& line) {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  TZvLogFileSettings s = gSettings;
  UnicodeString folder = s.Folder.empty() ? ZvDefaultLogsFolder() : s.Folder;
  std::string dir = StringToUTF8(folder);
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  if (!EnsureOwnFolder(dir)) return false;
  std::string path = StringToUTF8(ZvLogFilePath());
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st;
  off_t before = fstat(fd, &st) == 0 ? st.st_size : 0;
  std::string bytes = StringToUTF8(line);
  bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  if (ok && before > s.MaxLogSize) Rotate(path, s.MaxLogFileParts);
  return ok;
}

}  // namespace

TZvLogLevel ZvFineToLevel(TZvFineLogLevel l) {
  static const TZvLogLevel map[] = {logSystem, logCritical, logError,  logWarning, logNotice,
                                    logNotice, logNotice,   logInfo,   logDebug};
  return map[l];
}

TZvLogFileSettings ZvLogFileSettings() {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  return gSettings;
}

void ZvSetLogFileSettings(const TZvLogFileSettings& s) {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  gSettings = s;
  if (!gSettings.Folder.empty() && gSettings.Folder.back() != u'/') gSettings.Folder += u'/';
  gSettings.FileName = SafePart(gSettings.FileName);
}

UnicodeString ZvDefaultLogsFolder() {
  return ZRLSystem::GetTempDir() + u"olvar-logs-" + IntToStr(getuid()) + u"/";
}

UnicodeString ZvLogFilePath() {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  UnicodeString folder = gSettings.Folder.empty() ? ZvDefaultLogsFolder() : gSettings.Folder;
  UnicodeString name = gSettings.FileName;
  if (name.empty()) name = ZvGetFileName();
  return folder + name;
}

UnicodeString ZvGetFileName() {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  try {
    return SafePart(Format(gFileNameFormat, {FormatDateTime(gFileNameStamp, CutTime()), ProgramName(),
                                             IntToStr(ZRLSystem::GetCurrentProcessId()), ZRLSystem::GetMachineName(),
                                             ZRLKvorSystem::SystemIdentification()}));
  } catch (const Exception&) {
    // an unusable pattern falls back to the built-in one
    return SafePart(Format(u"%s %s %s %s.log", {FormatDateTime(u"yy-mm-dd hh-nn-ss-zzz", CutTime()), ProgramName(),
                                                 IntToStr(ZRLSystem::GetCurrentProcessId()),
                                                 ZRLSystem::GetMachineName()}));
  }
}

void ZvCutLogs() {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  gCutTime = Now();
  gCutSet = true;
}

UnicodeString ZvFormatLogText(StringView s, bool indent) {
  UnicodeString r;
  if (indent) r = u"  ";
  for (size_t i = 0; i < s.size(); ++i) {
    r += s[i];
    if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') {
      r += u"\n  ";
      ++i;
    }
  }
  return r + u"\r\n";
}

TZvCustomLog::TZvCustomLog(UnicodeString name, bool canReadConfiguration)
    : fName(std::move(name)), fCanReadConfiguration(canReadConfiguration) {
  if (fName.empty() || fName.find_first_of(u".:") != UnicodeString::npos)
    throw EAssertionFailed(u"Invalid log name '" + fName + u"'");
  std::lock_guard<std::mutex> g(RegistryLock());
  Registry().push_back(this);
}

TZvCustomLog::~TZvCustomLog() {
  std::lock_guard<std::mutex> g(RegistryLock());
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

TZvLogTargets ZvParseLogTargets(StringView text, TZvLogTargets fallback) {
  if (Trim(text).empty()) return fallback;
  TZvLogTargets t = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find_first_of(u",;", pos);
    if (end == StringView::npos) end = text.size();
    StringView tok = text.substr(pos, end - pos);
    if (SameText(tok, u"file")) t |= ltFile;
    else if (SameText(tok, u"memory")) t |= ltMemory;
    else if (SameText(tok, u"debugstring")) t |= ltDebugString;
    pos = end + 1;
  }
  return t;
}

void TZvCustomLog::ReadConfiguration(const TZvMemIniFile& ini) {
  UnicodeString m = ZRLSystem::GetMachineName();
  const UnicodeString sections[] = {u"Logs", u"Log." + fName, m + u":Logs", m + u":" + fName, m + u":Log." + fName};
  int32_t level = DefaultLevel();
  UnicodeString apps = u"*";
  bool first = true;
  for (const auto& sec : sections) {
    SetEnabled(ini.ReadBool(sec, u"Enabled", first ? fSuperiorLog != nullptr : GetEnabled()));
    level = ini.ReadInteger(sec, u"Level", level);
    fStampFormat = ini.ReadString(sec, u"StampFormat", first ? u"dd.mm.yyyy hh:nn:ss.zzz" : StringView(fStampFormat));
    fLineFormat = ini.ReadString(sec, u"LineFormat", first ? u"%s [%s] %s (%s)" : StringView(fLineFormat));
    apps = ini.ReadString(sec, u"AllowedApps", apps);
    fCanFormatText = ini.ReadBool(sec, u"CanFormatText", first ? true : fCanFormatText);
    fTargets = ZvParseLogTargets(ini.ReadString(sec, u"Target", u""), first ? DefaultTargets() : fTargets);
    fMemoryMaxLogCount = ini.ReadInteger(sec, u"MemoryMaxLogCount", first ? 50 : fMemoryMaxLogCount);
    first = false;
  }
  SetLevel(static_cast<TZvLogLevel>(std::clamp<int32_t>(level, 0, logDebug)));
  if (GetEnabled() && apps != u"*") {
    SetEnabled(false);
    UnicodeString prog = ProgramName();
    size_t pos = 0;
    while (pos <= apps.size() && !GetEnabled()) {
      size_t end = apps.find(u';', pos);
      if (end == UnicodeString::npos) end = apps.size();
      if (SameText(StringView(apps).substr(pos, end - pos), prog)) SetEnabled(true);
      pos = end + 1;
    }
  }
  ZvMonitorList().SetMaxLogCount(fMemoryMaxLogCount);
}

int32_t ZvLogRefreshInterval() {
  std::lock_guard<std::recursive_mutex> g(FileLock());
  return gRefreshInterval;
}

void ZvApplyLogConfiguration(const TZvMemIniFile& ini) {
  UnicodeString ms = ZRLSystem::GetMachineName() + u":Logs";
  int32_t interval = 60, maxSize = 1073741824, parts = 5, indent = -1;
  UnicodeString folder = ZvDefaultLogsFolder(), fmt = u"%s %s %s %s %s.log", stamp = u"yy-mm-dd hh-nn-ss-zzz";
  for (const UnicodeString& sec : {UnicodeString(u"Logs"), ms}) {
    interval = ini.ReadInteger(sec, u"RefreshConfigurationInterval", interval);
    folder = ini.ReadString(sec, u"LogsDirectory", folder);
    fmt = ini.ReadString(sec, u"FileNameFormat", fmt);
    stamp = ini.ReadString(sec, u"FileNameStamp", stamp);
    maxSize = ini.ReadInteger(sec, u"MaxLogSize", maxSize);
    parts = ini.ReadInteger(sec, u"MaxLogFileParts", parts);
    indent = ini.ReadInteger(sec, u"TextIndent", indent);
  }
  TZvLogFileSettings s;
  s.Folder = folder;
  {
    std::lock_guard<std::recursive_mutex> g(FileLock());
    gFileNameFormat = fmt;
    gFileNameStamp = stamp;
  }
  s.MaxLogSize = maxSize;
  s.MaxLogFileParts = parts;
  s.TextIndent = indent;
  {
    std::lock_guard<std::recursive_mutex> g(FileLock());
    gRefreshInterval = interval;
  }
  ZvSetLogFileSettings(s);
  std::lock_guard<std::mutex> g(RegistryLock());
  for (TZvCustomLog* log : Registry())
    if (log->CanReadConfiguration()) log->ReadConfiguration(ini);
}

bool ZvRefreshLogConfiguration() {
  UnicodeString path = CFxZelvoCfg::Folder() + SZvZelvoCfgFileName;
  if (!ZRLFile::Exists(path)) return false;
  TZvMemIniFile ini(path);
  if (!ini.SectionExists(u"Client") || !ini.SectionExists(u"Server")) return false;
  ZvApplyLogConfiguration(ini);
  return true;
}

bool TZvCustomLog::GetActive() const { return fEnabled && (!fSuperiorLog || fSuperiorLog->GetActive()); }

TZvLogLevel TZvCustomLog::GetLevel() const {
  return fSuperiorLog && fSuperiorLog->GetActive() ? fSuperiorLog->GetLevel() : fLevel;
}

TZvCustomLog* TZvCustomLog::FallbackLog() const { return &ZvSysLog(); }

UnicodeString TZvCustomLog::FormatLine(TDateTime when, TZvLogLevel level, uint64_t threadID, StringView text) const {
  UnicodeString head = Format(fLineFormat, {FormatDateTime(fStampFormat, when), IntToStr(level),
                                            ZRLSystem::ThreadIDToHex(threadID, 4), fName,
                                            ZRLSystem::WorkingSetSizeHuman()});
  int indent = ZvLogFileSettings().TextIndent;
  if (indent < 0) return head + u" " + UnicodeString(text);
  int dots = indent - static_cast<int>(head.size()) - 1;
  return head + u" " + UnicodeString(dots > 0 ? dots : 0, u'.') + u" " + UnicodeString(text);
}

void TZvCustomLog::WriteEvent(TZvLogLevel level, StringView text) {
  if (GetLevel() < level) return;
  try {
    UnicodeString line = FormatLine(Now(), level, ZRLSystem::GetCurrentThreadId(), text);
    WriteText(fCanFormatText ? ZvFormatLogText(line, false) : line);
  } catch (const Exception&) {
    // a line that cannot be written is lost, never the caller's work
  }
}

void TZvCustomLog::WriteEventFmt(TZvLogLevel level, StringView fmt, TVarRecs params) {
  if (GetLevel() < level) return;
  UnicodeString text;
  try {
    text = Format(fmt, params);
  } catch (...) {
    text = UnicodeString(fmt) + u" (FmtError!)";
  }
  WriteEvent(level, text);
}

void TZvCustomLog::WriteEventAndData(TZvLogLevel level, StringView text, StringView data) {
  if (GetLevel() < level) return;
  std::lock_guard<std::recursive_mutex> g(FileLock());
  WriteEvent(level, text);
  if (data.empty()) return;
  UnicodeString block = fCanFormatText ? ZvFormatLogText(data, true) : UnicodeString(data);
  if (block.size() < 2 || block.compare(block.size() - 2, 2, u"\r\n") != 0) block += u"\r\n";
  try {
    WriteText(block);
  } catch (const Exception&) {
  }
}

void TZvCustomLog::WriteException(StringView text, const std::exception& e, TZvLogLevel level) {
  UnicodeString msg;
  try {
    msg = Format(u"Error in %s (%s):\r\n%s", {UnicodeString(text), ExceptionClassName(e), ExceptionMessage(e)});
  } catch (...) {
    msg = u"WriteException Internal Error.";
  }
  WriteEvent(level, msg);
}

void TZvCustomLog::EnterSection(StringView text, TZvLogLevel level) {
  WriteEvent(level, text);
  WriteEvent(level, u"-->");
}

void TZvCustomLog::LeaveSection(StringView text, TZvLogLevel level) {
  WriteEvent(level, text.empty() ? UnicodeString(u"<--") : u"<-- (" + UnicodeString(text) + u")");
}

void TZvCustomLog::WriteFineEvent(TZvFineLogLevel kind, StringView text) {
  TZvLogLevel level = ZvFineToLevel(kind);
  TZvCustomLog* w = this;
  if (!GetActive()) {
    w = FallbackLog();
    if (!w || w == this || !w->GetActive() || level > logError) return;
  }
  if (kind == llEnter) {
    w->WriteEvent(level, u"");
    UnicodeString t(text);
    if (t.size() < 2 || t.compare(t.size() - 2, 2, u"()") != 0) t += u"()";
    w->WriteEvent(level, t);
    w->WriteEvent(level, u"-->");
  } else if (kind == llLeave) {
    w->WriteEvent(level, text.empty() ? UnicodeString(u"<--") : u"<-- (" + UnicodeString(text) + u")");
    w->WriteEvent(level, u"");
  } else {
    w->WriteEvent(level, text);
  }
}

void TZvCustomLog::WriteText(const UnicodeString& line) {
  if ((fTargets & ltMemory) != 0) ZvMonitorList().Get().LogIt(line);
  if ((fTargets & ltFile) != 0 && !line.empty()) {
    if (!AppendLine(line)) AppendLine(line);
  }
  if ((fTargets & ltDebugString) != 0) {
    std::string b = StringToUTF8(line);
    fputs(b.c_str(), stderr);
  }
}

TZvErrorLog::TZvErrorLog(UnicodeString name) : TZvCustomLog(std::move(name)) {
  SetLevel(logDebug);
  SetExcluded(
      u"EAbort;ZvHiddenError;EIdSocketError;EIdConnectTimeout;EIdNotASocket;EIdReadTimeout;"
      u"EDataProtection_CannotRead;EDataProtection_CannotWrite;EZvLinkBusinessObject",
      u"1511, 1107");
}

void TZvErrorLog::SetExcluded(StringView classes, StringView codes) {
  fExcludedClasses = u";" + UpperCase(classes) + u";";
  fExcludedCodes.clear();
  UnicodeString c(codes);
  for (char16_t& ch : c)
    if (ch == u';') ch = u',';
  size_t pos = 0;
  while (pos <= c.size()) {
    size_t end = c.find(u',', pos);
    if (end == UnicodeString::npos) end = c.size();
    UnicodeString t = Trim(StringView(c).substr(pos, end - pos));
    int v;
    if (!t.empty() && TryStrToInt(t, v)) fExcludedCodes.push_back(v);
    pos = end + 1;
  }
}

bool TZvErrorLog::Excluded(const std::exception& e) const {
  // Whole names and whole codes only: excluding 1511 never hides code 1 or 15.
  UnicodeString cls = UpperCase(ExceptionClassName(e));
  if (fExcludedClasses.find(u";" + cls + u";") != UnicodeString::npos) return true;
  auto* zv = dynamic_cast<const ZvError*>(&e);
  return zv && SameText(ExceptionClassName(e), u"ZvError") &&
         std::find(fExcludedCodes.begin(), fExcludedCodes.end(), zv->ErrorCode()) != fExcludedCodes.end();
}

void TZvErrorLog::LogException(const std::exception& e) {
  if (Excluded(e)) return;
  WriteEventFmt(logError, u"%s exception", {ExceptionClassName(e)});
  WriteEvent(logError, u"-----");
  WriteEventFmt(logError, u"Message:\r\n%s", {ExceptionMessage(e)});
  if (auto* zv = dynamic_cast<const ZvError*>(&e); zv && SameText(ExceptionClassName(e), u"ZvError"))
    WriteEventFmt(logError, u"Code: %d", {zv->ErrorCode()});
  WriteEvent(logError, u"-----");
  WriteEvent(logError, u"");
}

namespace {

// A log of the process's table: the defaults differ by area.
class TZvTableLog : public TZvCustomLog {
 public:
  TZvTableLog(UnicodeString name, TZvLogLevel level, TZvLogTargets targets, bool fallback)
      : TZvCustomLog(std::move(name)), fLevel(level), fTargets(targets), fFallback(fallback) {}
  TZvLogLevel DefaultLevel() const override { return fLevel; }
  TZvLogTargets DefaultTargets() const override { return fTargets; }

 protected:
  TZvCustomLog* FallbackLog() const override { return fFallback ? TZvCustomLog::FallbackLog() : nullptr; }

 private:
  TZvLogLevel fLevel;
  TZvLogTargets fTargets;
  bool fFallback;
};

class TZvTableErrorLog : public TZvErrorLog {
 public:
  TZvTableErrorLog(UnicodeString name, TZvLogLevel level) : TZvErrorLog(std::move(name)), fLevel(level) {}
  TZvLogLevel DefaultLevel() const override { return fLevel; }

 private:
  TZvLogLevel fLevel;
};

enum LogKind : uint8_t { kPlain, kSys, kInfo, kOracle, kGroup, kFailed };
struct LogRow {
  const char16_t* name;
  LogKind kind;
  const char16_t* group;  // joined after construction when name ends the group's list
};

const LogRow kLogRows[] = {
    {u"SysLog", kSys, nullptr}, {u"Proxy", kPlain, nullptr}, {u"Debugger", kPlain, nullptr},
    {u"GenOID", kPlain, nullptr}, {u"PersistChannel", kPlain, nullptr}, {u"ServerSocket", kPlain, nullptr},
    {u"TCP", kPlain, nullptr}, {u"PersistActionChannel", kPlain, nullptr}, {u"DynSqlPstAct", kPlain, nullptr},
    {u"SQL", kGroup, nullptr}, {u"PersistLoad", kPlain, u"SQL"}, {u"PersistCount", kPlain, u"SQL"},
    {u"PersistTest", kPlain, u"SQL"}, {u"PersistInsert", kPlain, u"SQL"}, {u"PersistUpdate", kPlain, u"SQL"},
    {u"PersistDelete", kPlain, u"SQL"}, {u"PersistActionRead", kPlain, u"SQL"}, {u"PersistActionWrite", kPlain, u"SQL"},
    {u"ProfilingSQL", kPlain, nullptr}, {u"NonNativeClients", kPlain, nullptr}, {u"PVSCommunications", kPlain, nullptr},
    {u"AS~TaskGroup", kGroup, nullptr}, {u"LogsManager", kPlain, nullptr}, {u"RestoreData", kInfo, nullptr},
    {u"Oracle", kOracle, nullptr}, {u"Scripting", kPlain, nullptr}, {u"ARCScripting", kPlain, nullptr},
    {u"UpdateData", kInfo, nullptr}, {u"WinMsg", kPlain, nullptr}, {u"ObjectTracking", kPlain, nullptr},
    {u"ModalWindows", kPlain, nullptr}, {u"StopWatch", kPlain, nullptr}, {u"BOOperation", kPlain, nullptr},
    {u"SCM", kPlain, nullptr}, {u"Email", kPlain, nullptr}, {u"AccPreset", kPlain, nullptr},
    {u"DigSec", kPlain, nullptr}, {u"FastSearch", kPlain, nullptr}, {u"Authentication", kPlain, nullptr},
    {u"FailedQueries", kFailed, nullptr}, {u"Print", kPlain, nullptr}, {u"PhoneDrivers", kPlain, nullptr},
    {u"Styles", kPlain, nullptr}, {u"GridPaintMsg", kPlain, nullptr}, {u"SiteOperation", kPlain, nullptr},
    {u"AfterSave", kPlain, nullptr}, {u"PLMValuation", kPlain, nullptr}, {u"WindowsInfo~TaskGroup", kGroup, nullptr},
    {u"WindowsInfo", kPlain, u"WindowsInfo~TaskGroup"}, {u"ZOrderInfo", kPlain, u"WindowsInfo~TaskGroup"},
    {u"AppServer", kGroup, nullptr}, {u"KvorHelp", kPlain, nullptr}, {u"HTTP", kPlain, nullptr},
    {u"HTTPProxy", kPlain, nullptr}, {u"KvorBI~Group", kGroup, nullptr}, {u"KvorBI", kPlain, u"KvorBI~Group"},
    {u"UnusedNumbers", kGroup, nullptr}, {u"UnusedNumbers/Cleaner", kPlain, u"UnusedNumbers"},
    {u"UnusedNumbers/Cleaner/Threads", kPlain, u"UnusedNumbers"}, {u"UnusedNumbers/Server", kPlain, u"UnusedNumbers"},
    {u"UnusedNumbers/Client", kPlain, u"UnusedNumbers"}, {u"NPS~Group", kGroup, nullptr}, {u"NPS", kPlain, u"NPS~Group"},
    {u"DataProtection~Group", kGroup, nullptr}, {u"DataProtectionReportExport", kPlain, nullptr},
    {u"BlobBusinessObject", kPlain, nullptr}, {u"CRPPlan", kPlain, nullptr}, {u"Production", kPlain, nullptr},
    {u"Rolls~Group", kGroup, nullptr}, {u"RollOperation", kPlain, u"Rolls~Group"}, {u"DataSets~Group", kGroup, nullptr},
    {u"WA~Group", kGroup, nullptr}, {u"WA~Monitoring", kGroup, nullptr},
    {u"WA/RESTApplication/Memory", kPlain, u"WA~Monitoring"},
    {u"WA/RESTApplication/ProfilingRequest", kPlain, u"WA~Monitoring"},
    {u"WA/RESTApplication/Pool", kPlain, u"WA~Monitoring"}, {u"WA/RESTApplication/Security", kPlain, u"WA~Monitoring"},
    {u"ExceptionHooked", kPlain, nullptr}, {u"ObjectSpace", kPlain, nullptr}, {u"StoreDoc", kPlain, nullptr},
    {u"WageCalculator", kPlain, nullptr}, {u"EDI", kPlain, nullptr}, {u"GDIHandles", kPlain, nullptr},
    {u"HeaderAndRowsAmounts", kPlain, nullptr},
};

struct ProcessLogs {
  std::vector<std::unique_ptr<TZvCustomLog>> logs;
  ProcessLogs() {
    for (const LogRow& r : kLogRows) {
      std::unique_ptr<TZvCustomLog> log;
      switch (r.kind) {
        case kSys: log = std::make_unique<TZvTableLog>(r.name, logWarning, ltFile, false); break;
        case kInfo: log = std::make_unique<TZvTableLog>(r.name, logInfo, ltFile, true); break;
        case kOracle: log = std::make_unique<TZvTableLog>(r.name, logSystem, ltMemory, true); break;
        case kFailed: log = std::make_unique<TZvTableErrorLog>(r.name, logError); break;
        default: log = std::make_unique<TZvTableLog>(r.name, logSystem, ltFile, true); break;
      }
      if (r.group)
        for (auto& g : logs)
          if (g->Name() == r.group) log->SetSuperiorLog(g.get());
      logs.push_back(std::move(log));
    }
  }
  ~ProcessLogs() {
    while (!logs.empty()) logs.pop_back();  // reverse order of creation
  }
};

ProcessLogs& Logs() {
  static ProcessLogs logs;
  return logs;
}

}  // namespace

TZvCustomLog* ZvLogByName(StringView name) {
  for (auto& l : Logs().logs)
    if (SameText(l->Name(), name)) return l.get();
  return nullptr;
}

std::vector<UnicodeString> ZvLogNames() {
  std::vector<UnicodeString> r;
  for (auto& l : Logs().logs) r.push_back(l->Name());
  return r;
}

TZvCustomLog& ZvSysLog() { return *Logs().logs.front(); }

TZvErrorLog& ZvErrorLog() { return static_cast<TZvErrorLog&>(*ZvLogByName(u"FailedQueries")); }

void CFxLog::Log(TZvCustomLog* log, TZvFineLogLevel level, StringView text) {
  if (log) log->WriteFineEvent(level, text);
}

void CFxLog::Log(TZvCustomLog* log, TZvFineLogLevel level, const std::function<UnicodeString()>& getText) {
  if (!log || !log->GetActive() || log->GetLevel() < ZvFineToLevel(level)) return;
  Log(log, level, getText());
}

void CFxLog::LogFmt(TZvCustomLog* log, TZvFineLogLevel level, StringView fmt, TVarRecs params) {
  UnicodeString text;
  try {
    text = Format(fmt, params);
  } catch (...) {
    text = UnicodeString(fmt) + u" (FmtError!)";
  }
  Log(log, level, text);
}

void CFxLog::WithLogProc(TZvCustomLog* log, StringView methodName, const std::function<void()>& proc) {
  if (!log || !log->GetActive()) {
    proc();
    return;
  }
  Log(log, llEnter, methodName);
  try {
    proc();
  } catch (...) {
    Log(log, llLeave, methodName);
    throw;
  }
  Log(log, llLeave, methodName);
}

void CFxLog::ThreadProc(TZvCustomLog* log, StringView threadName, const std::function<void()>& proc) {
  if (log && log->GetActive()) Log(log, llEnter, threadName);
  try {
    proc();
  } catch (...) {
    if (log && log->GetActive()) LogFmt(log, llCritical, u"Thread %s has ended!", {UnicodeString(threadName)});
  }
  if (log && log->GetActive()) Log(log, llLeave, threadName);
}

void ZvLogCmdLineParams() {
  UnicodeString text = ZvCmdLineLogText();
  if (!text.empty()) CFxLog::LogFmt(&ZvSysLog(), llSystem, SZvCmdLineLogged, {text});
}

void ZvLogAdditionalInfo() {
  CFxLog::LogFmt(&ZvSysLog(), llSystem, u"%sZRLPackagePath: %sCurrent directory: %s",
                 {UnicodeString(u"\r\n"), ZRLZelvoEnv::ZRLPackagePath() + u"\r\n", ZRLSystem::GetCurrentDir() + u"\r\n"});
}

TZvLogsManager::TZvLogsManager() = default;
TZvLogsManager::~TZvLogsManager() = default;

void TZvLogsManager::StartRefreshThread() {
  fTimer = std::make_unique<TZvTimer>(u"Logs");
  fTimer->SetInterval(10000);
  fTimer->StartTimer([this](TZvTimer&) { Tick(); });
}

void TZvLogsManager::UpdateInterval() {
  uint32_t ms = static_cast<uint32_t>(ZvLogRefreshInterval()) * 1000u;
  if (ms < 10000) ms = 10000;
  if (fTimer && fTimer->Interval() != ms) fTimer->SetInterval(ms);
}

uint32_t TZvLogsManager::TimerInterval() const { return fTimer ? fTimer->Interval() : 0; }

void TZvLogsManager::Tick() {
  try {
    TZvCustomLog& log = ZvLogsManagerLog();
    if (log.GetActive()) log.WriteEvent(logInfo, u"Reading configuration...");
    ZvRefreshLogConfiguration();
    UpdateInterval();
    if (log.GetActive()) log.WriteEvent(logInfo, u"Configuration was read.");
  } catch (...) {
    // a failed refresh waits for the next tick
  }
}

bool ZvWantsRefreshTimer(StringView moduleFileName) {
  UnicodeString name(moduleFileName);
  size_t slash = name.rfind(u'/');
  if (slash != UnicodeString::npos) name.erase(0, slash + 1);
  size_t dot = name.rfind(u'.');
  if (dot == UnicodeString::npos || dot == 0) return true;
  StringView ext = StringView(name).substr(dot);
  return SameText(ext, u".exe") || SameText(ext, u".bpl");
}

TZvCustomLog& ZvLogsManagerLog() { return *ZvLogByName(u"LogsManager"); }

void uLogs_Initialize() {
  try {
    ZvSysLog();  // creates the process's logs before the first read
    ZvRefreshLogConfiguration();
    ZvLogCmdLineParams();
    ZvLogAdditionalInfo();
  } catch (...) {
    // a broken settings file must not stop the process from starting
  }
}

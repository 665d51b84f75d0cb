// Named logs: levels, group logs, line format, and the process's one log
// file, rotated into numbered parts by size.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "Messages.h"
#include "SysUtils.h"
#include "iGenericsCollections.h"

enum TZvLogLevel : uint8_t { logSystem, logCritical, logError, logWarning, logNotice, logInfo, logDebug };
enum TZvFineLogLevel : uint8_t { llSystem, llCritical, llException, llWarning, llEnter, llLeave, llSeriousText, llText, llDebug };
enum TZvLogTarget : uint8_t { ltFile = 1, ltMemory = 2, ltDebugString = 4 };
using TZvLogTargets = uint8_t;

TZvLogLevel ZvFineToLevel(TZvFineLogLevel l);

// Settings of the log file, shared by every log of the process.
struct TZvLogFileSettings {
  UnicodeString Folder;    // with a trailing "/"; empty: the per-user default
  UnicodeString FileName;  // empty: formed from the program, process and machine
  int32_t MaxLogSize = 1073741824;
  int32_t MaxLogFileParts = 5;
  int32_t TextIndent = -1;
};
TZvLogFileSettings ZvLogFileSettings();
void ZvSetLogFileSettings(const TZvLogFileSettings& s);
// Full path of the current log file.
UnicodeString ZvLogFilePath();
// The file name from the configured pattern and stamp at the cut time.
UnicodeString ZvGetFileName();
// Starts a new log file: the cut time becomes now.
void ZvCutLogs();
// The default logs folder: "olvar-logs-<uid>" in the temp folder, owner-only.
UnicodeString ZvDefaultLogsFolder();
// False once the file target has failed twice in a row; file output then
// stops until a configuration read finds the folder again.
bool ZvLogsFolderReachable();

class TZvMemIniFile;

// A window message as the message logs describe it: the platform's record.
using TZvWndMessage = TMessage;

// Level and switch of a log, and its writing operations. Level, switch and
// targets are read by any thread while a configuration read may write them.
class TZvMonitorLog {
 public:
  virtual ~TZvMonitorLog() = default;
  virtual bool GetActive() const { return GetEnabled(); }
  virtual TZvLogLevel GetLevel() const { return fLevel.load(std::memory_order_relaxed); }
  virtual void SetLevel(TZvLogLevel l) { fLevel.store(l, std::memory_order_relaxed); }
  virtual bool GetEnabled() const { return fEnabled.load(std::memory_order_relaxed); }
  virtual void SetEnabled(bool v) { fEnabled.store(v, std::memory_order_relaxed); }
  virtual void WriteEvent(TZvLogLevel level, StringView text) = 0;
  virtual void WriteEventFmt(TZvLogLevel level, StringView fmt, TVarRecs params) = 0;
  // The data block: size characters at data (a count of UTF-16 units).
  virtual void WriteEventAndData(TZvLogLevel level, StringView text, const char16_t* data, int32_t size) = 0;
  virtual void WriteEventAndData(TZvLogLevel level, StringView text, StringView data) = 0;
  virtual void WriteEventAndDataFmt(TZvLogLevel level, StringView fmt, TVarRecs params, const char16_t* data,
                                    int32_t size) = 0;
  virtual void WriteEventAndDataFmt(TZvLogLevel level, StringView fmt, TVarRecs params, StringView data) = 0;
  virtual void WriteException(StringView text, const std::exception& e, TZvLogLevel level) = 0;
  virtual void WriteExceptionFmt(StringView fmt, TVarRecs params, const std::exception& e, TZvLogLevel level) = 0;
  virtual void WriteWndMessage(StringView text, const TZvWndMessage& msg, TZvLogLevel level) = 0;
  virtual void WriteWndMessageFmt(StringView fmt, TVarRecs params, const TZvWndMessage& msg, TZvLogLevel level) = 0;
  virtual void EnterSection(StringView text, TZvLogLevel level) = 0;
  virtual void EnterSection(StringView fmt, TVarRecs params, TZvLogLevel level) = 0;
  virtual void LeaveSection(StringView text, TZvLogLevel level) = 0;
  virtual void LeaveSection(StringView fmt, TVarRecs params, TZvLogLevel level) = 0;
  void InternalDisable() { SetEnabled(false); }

 private:
  std::atomic<TZvLogLevel> fLevel{logSystem};
  std::atomic<bool> fEnabled{false};
};

class TZvCustomLog : public TZvMonitorLog {
 public:
  // Refuses an empty name or one holding "." or ":". A log given its group
  // here belongs to it already when it first reads the configuration.
  explicit TZvCustomLog(UnicodeString name, bool canReadConfiguration = true, TZvCustomLog* superiorLog = nullptr);
  ~TZvCustomLog() override;
  // The log's keys from "Logs", "Log.<name>", "<machine>:Logs",
  // "<machine>:<name>" and "<machine>:Log.<name>", later ones overriding.
  virtual void ReadConfiguration(const TZvMemIniFile& ini);
  // ReadConfiguration unless the log was made to keep its own settings.
  void ReadConfigurationIfAllowed(const TZvMemIniFile* ini);
  virtual TZvLogLevel DefaultLevel() const { return logSystem; }
  virtual TZvLogTargets DefaultTargets() const { return ltFile; }
  virtual int32_t DefaultMemoryMaxLogCount() const { return 50; }

  const UnicodeString& Name() const { return fName; }
  TZvLogLevel GetLevel() const override;
  bool GetActive() const override;
  void SetSuperiorLog(TZvCustomLog* log) { fSuperiorLog = log; }
  TZvCustomLog* SuperiorLog() const { return fSuperiorLog; }
  void SetTargets(TZvLogTargets t) { fTargets.store(t, std::memory_order_relaxed); }
  TZvLogTargets Targets() const { return fTargets.load(std::memory_order_relaxed); }
  bool CanFormatText() const { return fCanFormatText.load(std::memory_order_relaxed); }
  void SetCanFormatText(bool v) { fCanFormatText.store(v, std::memory_order_relaxed); }
  bool CanReadConfiguration() const { return fCanReadConfiguration; }
  int32_t MemoryMaxLogCount() const { return fMemoryMaxLogCount; }
  virtual void InitInternalLog() {
    SetEnabled(true);
    SetLevel(logDebug);
  }

  UnicodeString FormatLine(TDateTime when, TZvLogLevel level, uint64_t threadID, StringView text) const;
  void WriteEvent(TZvLogLevel level, StringView text) override;
  void WriteEventFmt(TZvLogLevel level, StringView fmt, TVarRecs params) override;
  void WriteEventAndData(TZvLogLevel level, StringView text, const char16_t* data, int32_t size) override;
  void WriteEventAndData(TZvLogLevel level, StringView text, StringView data) override;
  void WriteEventAndDataFmt(TZvLogLevel level, StringView fmt, TVarRecs params, const char16_t* data,
                            int32_t size) override;
  void WriteEventAndDataFmt(TZvLogLevel level, StringView fmt, TVarRecs params, StringView data) override;
  void WriteException(StringView text, const std::exception& e, TZvLogLevel level) override;
  void WriteExceptionFmt(StringView fmt, TVarRecs params, const std::exception& e, TZvLogLevel level) override;
  void WriteWndMessage(StringView text, const TZvWndMessage& msg, TZvLogLevel level) override;
  void WriteWndMessageFmt(StringView fmt, TVarRecs params, const TZvWndMessage& msg, TZvLogLevel level) override;
  void EnterSection(StringView text, TZvLogLevel level) override;
  void EnterSection(StringView fmt, TVarRecs params, TZvLogLevel level) override;
  void LeaveSection(StringView text, TZvLogLevel level) override;
  void LeaveSection(StringView fmt, TVarRecs params, TZvLogLevel level) override;

  // Lines at a fine level, written only by an active log; a serious line of
  // an inactive log goes to its fallback log when that one is active.
  void WriteFineEvent(TZvFineLogLevel kind, StringView text);
  void WriteFineEventFmt(TZvFineLogLevel kind, StringView fmt, TVarRecs params);
  void SystemEvent(StringView text) { WriteFineEvent(llSystem, text); }
  void SystemEvent(StringView fmt, TVarRecs params) { WriteFineEventFmt(llSystem, fmt, params); }
  void CriticalEvent(StringView text) { WriteFineEvent(llCritical, text); }
  void CriticalEvent(StringView fmt, TVarRecs params) { WriteFineEventFmt(llCritical, fmt, params); }
  void ExceptionEvent(StringView text) { WriteFineEvent(llException, text); }
  void ExceptionEvent(StringView fmt, TVarRecs params) { WriteFineEventFmt(llException, fmt, params); }
  void WarningEvent(StringView text) { WriteFineEvent(llWarning, text); }
  void WarningEvent(StringView fmt, TVarRecs params) { WriteFineEventFmt(llWarning, fmt, params); }
  void EnterSectionEvent(StringView text) { WriteFineEvent(llEnter, text); }
  void EnterSectionEvent(StringView fmt, TVarRecs params) { WriteFineEventFmt(llEnter, fmt, params); }
  void LeaveSectionEvent(StringView text) { WriteFineEvent(llLeave, text); }
  void LeaveSectionEvent(StringView fmt, TVarRecs params) { WriteFineEventFmt(llLeave, fmt, params); }
  void SeriousTextEvent(StringView text) { WriteFineEvent(llSeriousText, text); }
  void SeriousTextEvent(StringView fmt, TVarRecs params) { WriteFineEventFmt(llSeriousText, fmt, params); }
  void TextEvent(StringView text) { WriteFineEvent(llText, text); }
  void TextEvent(StringView fmt, TVarRecs params) { WriteFineEventFmt(llText, fmt, params); }
  void DebugEvent(StringView text) { WriteFineEvent(llDebug, text); }
  void DebugEvent(StringView fmt, TVarRecs params) { WriteFineEventFmt(llDebug, fmt, params); }

  virtual TZvCustomLog* FallbackLog() const;

 protected:
  friend class CFxLog;
  // Sends a finished line to the log's targets.
  virtual void WriteText(const UnicodeString& line);
  // A failure while a line was built or written; the line is lost.
  virtual void HandleWriteError(const Exception&) {}
  // The log that writes for this one: itself when active, else the
  // fallback for serious lines; null when the line is dropped.
  TZvCustomLog* FineWriter(TZvLogLevel level, TZvCustomLog* fallback);
  static void WriteFine(TZvCustomLog* writer, TZvFineLogLevel kind, TZvLogLevel level, StringView text);
  static void WriteFineFmt(TZvCustomLog* writer, TZvFineLogLevel kind, TZvLogLevel level, StringView fmt,
                           TVarRecs params);
  // Keys of a derived class: "Log.<name>", "<machine>:Logs", "<machine>:<name>"
  // and "<machine>:Log.<name>" in that order, later ones overriding.
  std::vector<UnicodeString> OwnSections() const;

 private:
  void WriteLine(TZvLogLevel level, StringView text);
  UnicodeString fStampFormat = u"dd.mm.yyyy hh:nn:ss.zzz";
  UnicodeString fLineFormat = u"%s [%s] %s (%s)";
  UnicodeString fName;
  std::atomic<bool> fCanFormatText{true};
  bool fCanReadConfiguration = true;
  TZvCustomLog* fSuperiorLog = nullptr;
  std::atomic<TZvLogTargets> fTargets{0};
  int32_t fMemoryMaxLogCount = 0;
};

// Target text ("file", "memory", "debugstring" separated by "," or ";");
// blank gives the fallback.
TZvLogTargets ZvParseLogTargets(StringView text, TZvLogTargets fallback);
// Reads "ZELVO.CFG" from the settings folder (CFxZelvoCfg::Folder) and, when
// it holds both "Client" and "Server", applies it to the file settings and to
// every log; false when it was not applied. A log's constructor passes its
// name, and only that log reads its keys; the refresh timer passes none and
// then also sets its own interval.
bool ZvRefreshLogConfiguration(StringView name = {});
// While one of these is open (a module's start, a call of its exports), the
// refreshes read "ZELVO.CFG" once and share that read: the logs a call makes
// one after another would each read it again. Outside every scope each
// refresh reads the file, so a changed file applies at the next refresh or
// call. Scopes nest and may be open on several threads at once.
class TZvLogSettingsReadScope {
 public:
  TZvLogSettingsReadScope();
  ~TZvLogSettingsReadScope();
  TZvLogSettingsReadScope(const TZvLogSettingsReadScope&) = delete;
  TZvLogSettingsReadScope& operator=(const TZvLogSettingsReadScope&) = delete;
};
void ZvApplyLogConfiguration(const TZvMemIniFile& ini);
// The file settings, then the logs of that name only (all when empty).
void ZvApplyLogConfiguration(const TZvMemIniFile& ini, StringView name);
// Seconds between configuration reads, from "RefreshConfigurationInterval".
int32_t ZvLogRefreshInterval();

// Every CR LF followed by two blanks; two blanks before with AIndent; CR LF after.
UnicodeString ZvFormatLogText(StringView s, bool indent);

class CFxLog {
 public:
  CFxLog() = delete;
  static void Log(TZvCustomLog* log, TZvFineLogLevel level, StringView text);
  static void Log(TZvCustomLog* log, TZvFineLogLevel level, const std::function<UnicodeString()>& getText);
  // The log must be given.
  static void LogFmt(TZvCustomLog* log, TZvFineLogLevel level, StringView fmt, TVarRecs params);
  // LogFmt when the log is given and active.
  static void Log(TZvCustomLog* log, TZvFineLogLevel level, StringView fmt, TVarRecs params);
  // Runs proc between enter and leave lines of an active log; its failure propagates.
  static void WithLogProc(TZvCustomLog* log, StringView methodName, const std::function<void()>& proc);
  // A thread's body: a failure is logged as "Thread %s has ended!" and swallowed.
  static void ThreadProc(TZvCustomLog* log, StringView threadName, const std::function<void()>& proc);
};

class TZvTimer;

// Re-reads the configuration on a timer thread named "Logs".
class TZvLogsManager {
 public:
  TZvLogsManager();
  ~TZvLogsManager();  // stops and joins the timer
  void StartRefreshThread();
  // Interval from the configuration, at least 10 s.
  void UpdateInterval();
  uint32_t TimerInterval() const;
  void Tick();

 private:
  std::unique_ptr<TZvTimer> fTimer;
};

// The process's logs manager, made at the unit start; its timer runs in
// programs only.
TZvLogsManager& ZvLogsManager();

// Whether a module of that file name refreshes the configuration by timer:
// programs (no extension, ".exe", ".bpl") do, shared libraries do not.
bool ZvWantsRefreshTimer(StringView moduleFileName);

// ---------------------------------------------------------------------------
// Log classes

class TZvSysLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
  TZvLogLevel DefaultLevel() const override { return logWarning; }
  TZvCustomLog* FallbackLog() const override { return nullptr; }
};

class TZvServerLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
};

class TZvClientLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
};

class TZvRestoreDataLog : public TZvClientLog {
 public:
  using TZvClientLog::TZvClientLog;
  TZvLogLevel DefaultLevel() const override { return logInfo; }
};

class TZvUpdateDataLog : public TZvClientLog {
 public:
  using TZvClientLog::TZvClientLog;
  TZvLogLevel DefaultLevel() const override { return logInfo; }
};

// Lines of the script debugger, for the debugger sections configured.
class TZvDebuggerLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
  void ReadConfiguration(const TZvMemIniFile& ini) override;
  // "Sections": "*" for all, else identifiers separated by ";" (any case).
  bool IsDebuggerEnabled(StringView debuggerID) const;
  void WriteDebuggerEvent(StringView debuggerID, StringView msgType, StringView text, const char16_t* data,
                          int32_t size);

 private:
  std::vector<UnicodeString> fSections;  // upper case, sorted
  bool fAllSectionsEnabled = false;
  UnicodeString fDebuggerLineFormat = u"%s {%s} %s";
};

// Only switches and levels its members; it writes nothing itself.
class TZvGroupLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;

 protected:
  void WriteText(const UnicodeString& line) override;
};

class TZvProfilingLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
  void ReadConfiguration(const TZvMemIniFile& ini) override;
  // Milliseconds from which a run is written.
  uint32_t Threshold() const { return fThreshold.load(std::memory_order_relaxed); }
  int32_t SQLOutputLength() const { return fSQLOutputLength.load(std::memory_order_relaxed); }
  // actionCode -1: no action; else "O" (object action) or "C" and the code.
  void WriteProfileEvent(TZvLogLevel level, StringView text, uint32_t time, const TGUID& cls, int32_t actionCode,
                         bool isObjectAction);

 private:
  // Read by the threads that run SQL while a configuration read sets them.
  std::atomic<uint32_t> fThreshold{60000};
  std::atomic<int32_t> fSQLOutputLength{20};
};

class TZvLogsManagerLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
};

class TZvOracleLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
  TZvLogTargets DefaultTargets() const override { return ltMemory; }
};

class TZvErrorLog : public TZvCustomLog {
 public:
  explicit TZvErrorLog(UnicodeString name, bool canReadConfiguration = true);
  TZvLogLevel DefaultLevel() const override { return logDebug; }
  void ReadConfiguration(const TZvMemIniFile& ini) override;
  // Classes as a ";" list, codes as a "," list of whole numbers.
  void SetExcluded(StringView classes, StringView codes);
  // Writes the failure's class, message and (for ZvError) code, unless excluded.
  void LogException(const std::exception& e);

 protected:
  // Further lines of a failure, between its message and the closing line.
  virtual void WriteExceptionDetails(const std::exception&) {}

 private:
  bool Excluded(const std::exception& e) const;
  UnicodeString fExcludedClasses;
  std::vector<int> fExcludedCodes;
};

class TZvFailedQueriesLog : public TZvErrorLog {
 public:
  using TZvErrorLog::TZvErrorLog;
  TZvLogLevel DefaultLevel() const override { return logError; }
};

// Window messages, filtered by number range and by the text's source.
class TZvWinMsgLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
  void ReadConfiguration(const TZvMemIniFile& ini) override;
  void WriteWndMessage(StringView text, const TZvWndMessage& msg, TZvLogLevel level) override;

 private:
  UnicodeString fSourceContain;
  int32_t fMsgMin = 0;
  int32_t fMsgMax = 0;
};

class TZvObjectTrackingLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
  void WriteCreate(TZvLogLevel level, const TObject* object, const TObject* owner = nullptr);
  void WriteDestroy(TZvLogLevel level, const TObject* object, const TObject* owner = nullptr);

 private:
  void WriteObject(TZvLogLevel level, const char16_t* what, const TObject* object, const TObject* owner);
};

// Timings of the start-up and of opening sites, in milliseconds.
class TZvStopWatchLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
  void AfterUnitInitialization();
  void BeforeConnectonDialog();
  void BeforeLoginDialog();
  void AfterShellClick(StringView caption);
  void AfterShowSite(StringView className);

 private:
  uint32_t fStartSite = 0;
  uint32_t fStartVq = 0;
};

struct TZvLogWatchRec {
  uint32_t Start = 0;
  uint32_t Last = 0;
};

class TZvSCMLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
  void StartWatch(TZvLogWatchRec& watch);
  void MeanTime(TZvLogWatchRec& watch, StringView text);
  void StopWatch(TZvLogWatchRec& watch);
  // "%4d:%s:%s.%s": hours, then minutes, seconds and milliseconds.
  static UnicodeString Elapsed(uint32_t ms);
};

// What the print log reads of a printer object.
struct IZvLogPrinter {
  virtual ~IZvLogPrinter() = default;
  virtual int PrinterIndex() const = 0;
  virtual int PrinterCount() const = 0;
  // The current printer's settings; may raise.
  virtual void GetPrinter(UnicodeString& device, UnicodeString& driver, UnicodeString& port,
                          intptr_t& deviceMode) const = 0;
};

// Texts describing printer settings, for the caller to write.
class TZvPrintLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
  static UnicodeString FormatPrinterIndexIn(int index, StringView remark);
  static UnicodeString FormatPrinterIndexOut(const IZvLogPrinter& printer);
  static UnicodeString FormatSetPrinterInfo(StringView device, StringView driver, StringView port, intptr_t deviceMode,
                                            StringView remark);
  static UnicodeString GetPrinterInfo(const IZvLogPrinter& printer);
};

// Logs that belong to a group log from their construction on, so that their
// first configuration read already sees it.
class TZvGroupMemberLog : public TZvCustomLog {
 public:
  TZvGroupMemberLog(UnicodeString name, StringView group, bool canReadConfiguration = true);
};

class TZvWindowsInfoLog : public TZvCustomLog {
 public:
  // Joins "WindowsInfo~TaskGroup" after construction and reads the
  // configuration again.
  explicit TZvWindowsInfoLog(UnicodeString name, bool canReadConfiguration = true);
};

#define OLVAR_GROUP_MEMBER_LOG(cls, group)                                                 \
  class cls : public TZvGroupMemberLog {                                                  \
   public:                                                                                \
    explicit cls(UnicodeString name, bool canReadConfiguration = true)                    \
        : TZvGroupMemberLog(std::move(name), group, canReadConfiguration) {}              \
  };
OLVAR_GROUP_MEMBER_LOG(TZvUnusedNumbersLog, u"UnusedNumbers")
OLVAR_GROUP_MEMBER_LOG(TZvKvorBILog, u"KvorBI~Group")
OLVAR_GROUP_MEMBER_LOG(TZvNPSLog, u"NPS~Group")
OLVAR_GROUP_MEMBER_LOG(TZvBusinessRollLog, u"Rolls~Group")
OLVAR_GROUP_MEMBER_LOG(TZvDatasetLog, u"DataSets~Group")
OLVAR_GROUP_MEMBER_LOG(TZvWebAPIMonitoringLog, u"WA~Monitoring")
#undef OLVAR_GROUP_MEMBER_LOG

class TZvKvorDataProtectionReportExportErrorLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
};

class TZvWebAPIMonitoringProfilingLog : public TZvWebAPIMonitoringLog {
 public:
  using TZvWebAPIMonitoringLog::TZvWebAPIMonitoringLog;
  void ReadConfiguration(const TZvMemIniFile& ini) override;
  int32_t Threshold() const { return fThreshold; }

 private:
  int32_t fThreshold = 0;
};

class TZvWebAPISecurityLog : public TZvWebAPIMonitoringLog {
 public:
  using TZvWebAPIMonitoringLog::TZvWebAPIMonitoringLog;
  void FilterSecurityObjects(TZvLogLevel level, StringView name, StringView description,
                             const IRef<IZvList<UnicodeString>>& oids);
};

// Changes of the process's count of graphic objects around a procedure.
class TZvGDIHandlesLog : public TZvCustomLog {
 public:
  using TZvCustomLog::TZvCustomLog;
  void LogDifference(const std::function<void()>& proc, StringView info);
};

// The process's count of graphic objects: 0 unless a visual layer that
// keeps such objects registers its counter.
using TZvGdiObjectCounter = uint32_t (*)();
void ZvSetGdiObjectCounter(TZvGdiObjectCounter counter);

// ---------------------------------------------------------------------------
// The process's logs, created at the unit start in their fixed order.
TZvSysLog& ZvSysLog();
// "FailedQueries": the error log other layers report failures through.
TZvErrorLog& ZvErrorLog();
// "ProfilingSQL": slow SQL runs of the backend.
TZvProfilingLog& ZvProfilingLog();
// The process's log of that name (case-insensitive), or null.
TZvCustomLog* ZvLogByName(StringView name);
// Names of the process's logs in creation order.
std::vector<UnicodeString> ZvLogNames();
TZvCustomLog& ZvLogsManagerLog();
// Every registered log, in registration order, under the registry's lock.
void ZvForEachLog(const std::function<void(TZvCustomLog&)>& proc);

// A whole number of stored settings taken only within its range: text that
// is no number, or one outside [ALo, AHi], is refused with one line in the
// system log naming where it was stored, so the caller skips that item and
// applies the rest of the line.
bool ZvStoredIntInRange(StringView AWhere, StringView AName, StringView AText, int64_t ALo, int64_t AHi,
                        int64_t& AValue);

// Unit start: creates the logs and the logs manager (with its timer in
// programs), then records the command line (secret values masked) and the
// framework's folders in the system log. The end frees them in reverse.
void uLogs_Initialize();
void uLogs_Finalize();

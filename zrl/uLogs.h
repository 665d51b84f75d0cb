// Named logs: levels, group logs, line format, and the process's one log
// file, rotated into numbered parts by size.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "SysUtils.h"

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

class TZvMemIniFile;

class TZvCustomLog {
 public:
  // Refuses an empty name or one holding "." or ":".
  explicit TZvCustomLog(UnicodeString name, bool canReadConfiguration = true);
  virtual ~TZvCustomLog();
  // The log's keys from "Logs", "Log.<name>", "<machine>:Logs",
  // "<machine>:<name>" and "<machine>:Log.<name>", later ones overriding.
  virtual void ReadConfiguration(const TZvMemIniFile& ini);
  virtual TZvLogLevel DefaultLevel() const { return logSystem; }
  virtual TZvLogTargets DefaultTargets() const { return ltFile; }

  const UnicodeString& Name() const { return fName; }
  bool GetEnabled() const { return fEnabled; }
  void SetEnabled(bool v) { fEnabled = v; }
  void SetLevel(TZvLogLevel l) { fLevel = l; }
  TZvLogLevel GetLevel() const;
  bool GetActive() const;
  void SetSuperiorLog(TZvCustomLog* log) { fSuperiorLog = log; }
  void SetTargets(TZvLogTargets t) { fTargets = t; }
  TZvLogTargets Targets() const { return fTargets; }
  void SetCanFormatText(bool v) { fCanFormatText = v; }
  bool CanReadConfiguration() const { return fCanReadConfiguration; }
  void InitInternalLog() {
    SetEnabled(true);
    SetLevel(logDebug);
  }

  UnicodeString FormatLine(TDateTime when, TZvLogLevel level, uint64_t threadID, StringView text) const;
  void WriteEvent(TZvLogLevel level, StringView text);
  void WriteEventFmt(TZvLogLevel level, StringView fmt, TVarRecs params);
  void WriteEventAndData(TZvLogLevel level, StringView text, StringView data);
  void WriteException(StringView text, const std::exception& e, TZvLogLevel level);
  void EnterSection(StringView text, TZvLogLevel level);
  void LeaveSection(StringView text, TZvLogLevel level);
  void WriteFineEvent(TZvFineLogLevel kind, StringView text);
  void TextEvent(StringView text) { WriteFineEvent(llText, text); }
  void ExceptionEvent(StringView text) { WriteFineEvent(llException, text); }

 protected:
  virtual void WriteText(const UnicodeString& line);
  virtual TZvCustomLog* FallbackLog() const;

 private:
  TZvLogLevel fLevel = logSystem;
  bool fEnabled = false;
  UnicodeString fStampFormat = u"dd.mm.yyyy hh:nn:ss.zzz";
  UnicodeString fLineFormat = u"%s [%s] %s (%s)";
  UnicodeString fName;
  bool fCanFormatText = true;
  TZvCustomLog* fSuperiorLog = nullptr;
  TZvLogTargets fTargets = 0;
  int fMemoryMaxLogCount = 0;
  bool fCanReadConfiguration = true;
};

// Target text ("file", "memory", "debugstring" separated by "," or ";");
// blank gives the fallback.
TZvLogTargets ZvParseLogTargets(StringView text, TZvLogTargets fallback);
// Reads "ZELVO.CFG" from the settings folder (CFxZelvoCfg::Folder) and, when
// it holds both "Client" and "Server", applies it to the file settings and to
// every log; false when it was not applied.
bool ZvRefreshLogConfiguration();
void ZvApplyLogConfiguration(const TZvMemIniFile& ini);
// Seconds between configuration reads, from "RefreshConfigurationInterval".
int32_t ZvLogRefreshInterval();

// Every CR LF followed by two blanks; two blanks before with AIndent; CR LF after.
UnicodeString ZvFormatLogText(StringView s, bool indent);

class TZvErrorLog : public TZvCustomLog {
 public:
  explicit TZvErrorLog(UnicodeString name);
  // Classes as a ";" list, codes as a "," list of whole numbers.
  void SetExcluded(StringView classes, StringView codes);
  // Writes the failure's class, message and (for ZvError) code, unless excluded.
  void LogException(const std::exception& e);

 private:
  bool Excluded(const std::exception& e) const;
  UnicodeString fExcludedClasses;
  std::vector<int> fExcludedCodes;
};

// The process's logs, created together on first use in their fixed order.
TZvCustomLog& ZvSysLog();
// "FailedQueries": the error log other layers report failures through.
TZvErrorLog& ZvErrorLog();
// The process's log of that name (case-insensitive), or null.
TZvCustomLog* ZvLogByName(StringView name);
// Names of the process's logs in creation order.
std::vector<UnicodeString> ZvLogNames();

class CFxLog {
 public:
  CFxLog() = delete;
  static void Log(TZvCustomLog* log, TZvFineLogLevel level, StringView text);
  static void Log(TZvCustomLog* log, TZvFineLogLevel level, const std::function<UnicodeString()>& getText);
  static void LogFmt(TZvCustomLog* log, TZvFineLogLevel level, StringView fmt, TVarRecs params);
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

// Whether a module of that file name refreshes the configuration by timer:
// programs (no extension, ".exe", ".bpl") do, shared libraries do not.
bool ZvWantsRefreshTimer(StringView moduleFileName);
TZvCustomLog& ZvLogsManagerLog();

// Unit start: reads the log configuration, then records the command line
// (secret values masked) and the framework's folders in the system log.
void uLogs_Initialize();

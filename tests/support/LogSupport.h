// Test helper: a process log that writes into this thread's memory monitor.
#pragma once

#include <string>

#include "TestSupport.h"
#include "iZelvoCfg.h"
#include "uLogs.h"
#include "uMonitor.h"

// Makes a process log write to this thread's memory monitor until the end
// of the scope.
class TLogToMemory {
 public:
  explicit TLogToMemory(TZvCustomLog& ALog, const char16_t* AConfig = u"") : fLog(ALog) {
    TZvMemIniFile ini;
    ini.SetText(AConfig);
    fLog.ReadConfiguration(ini);
    fLog.InitInternalLog();
    fLog.SetTargets(ltMemory);
    ZvMonitorList().SetMaxLogCount(100);
    ZvMonitorList().Get().Clear();
  }
  ~TLogToMemory() {
    TZvMemIniFile ini;
    fLog.ReadConfiguration(ini);
    fLog.SetEnabled(false);
    fLog.SetTargets(ltFile);
  }
  std::string Text() const { return S8(ZvMonitorList().Get().Summary()); }

 private:
  TZvCustomLog& fLog;
};

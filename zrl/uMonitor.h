// The latest log lines of each thread, kept in memory.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "SysUtils.h"
#include "ThreadSafety.h"

inline constexpr char16_t SZvMonitorSeparator = u'\u0007';

class TZvMonitor {
 public:
  explicit TZvMonitor(int maxLogCount) : fMaxLogCount(maxLogCount) {}
  void LogIt(const UnicodeString& msg);
  void SetMaxLogCount(int value);
  // The kept lines oldest first, then one separator.
  UnicodeString Summary() const;
  void Clear() { fLogs.clear(); }
  uint64_t ThreadID() const { return fThreadID; }
  void SetThreadID(uint64_t id) { fThreadID = id; }

 private:
  int fMaxLogCount;
  uint64_t fThreadID = 0;
  std::deque<UnicodeString> fLogs;
};

class TZvMonitorList {
 public:
  explicit TZvMonitorList(int maxLogCount) : fMaxLogCount(maxLogCount) {}
  TZvMonitor& Get();  // the calling thread's monitor
  UnicodeString Summary(uint64_t threadID) const;
  void Remove();
  int GetMaxLogCount() const;
  void SetMaxLogCount(int value);

 private:
  // Guards fList and fMaxLogCount: any thread may log through a monitor (shared) while one adds or removes (unique).
  mutable TZvSharedMutex fSynchro;
  std::vector<std::unique_ptr<TZvMonitor>> fList ZV_GUARDED_BY(fSynchro);
  int fMaxLogCount ZV_GUARDED_BY(fSynchro);
};

TZvMonitorList& ZvMonitorList();

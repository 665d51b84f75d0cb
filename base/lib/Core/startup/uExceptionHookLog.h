// The exception-hook log: the framework's error log as the notifier of raise
// tracking. Every raised framework exception is counted; while the log is
// enabled it is written with its class, message, code and stack. One
// process-wide instance, "ExceptionHook", made at unit start.
#pragma once

#include <atomic>

#include "uExceptionProvider.h"
#include "uLogs.h"

inline constexpr const char16_t* SZvExceptionHookLogName = u"ExceptionHook";

class TZvExceptionHookLog : public TZvErrorLog {
 public:
  TZvExceptionHookLog(UnicodeString AName, bool ACanReadConfiguration);
  TZvLogLevel DefaultLevel() const override { return logError; }
  // The error log's settings, then "CallStack" from the log's own sections.
  void ReadConfiguration(const TZvMemIniFile& AIni) override;
  // The notifier bound to this log.
  TZvExceptNotifyMethod GetExceptNotifier();
  // Takes the count of notified exceptions and sets it to 0.
  void AtomicGetAndClear(uint64_t& AExceptionCount);
  bool CallStack() const { return fCallStack.load(); }
  // Counts the exception and, while the log is enabled, writes it.
  void ExceptNotifyProc(const Exception& AExceptObj);

 protected:
  // "CallStack:" and the stack text, when the text is not empty.
  void WriteExceptionDetails(const std::exception& E) override;

 private:
  static void Notify(void* ASelf, const Exception& E);
  std::atomic<uint64_t> fExceptionCount{0};
  std::atomic<bool> fCallStack{true};
};

// The process-wide instance; null outside the unit's lifetime.
TZvExceptionHookLog* ZvExceptionHookLog();

void uExceptionHookLogInitialization();
void uExceptionHookLogFinalization();

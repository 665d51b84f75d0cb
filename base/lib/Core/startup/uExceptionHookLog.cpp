#include "uExceptionHookLog.h"

#include "iZelvoCfg.h"
#include "iZRLSystem.h"

namespace {
TZvExceptionHookLog* gHookLog = nullptr;
}

TZvExceptionHookLog::TZvExceptionHookLog(UnicodeString AName, bool ACanReadConfiguration)
    : TZvErrorLog(std::move(AName), ACanReadConfiguration) {
  fCallStack = true;
  SetLevel(logError);
  // The bases read their settings while this class was not whole yet.
  if (ACanReadConfiguration) try {
      ZvRefreshLogConfiguration(Name());
    } catch (...) {
    }
}

void TZvExceptionHookLog::ReadConfiguration(const TZvMemIniFile& AIni) {
  TZvErrorLog::ReadConfiguration(AIni);
  bool callStack = true;
  for (const UnicodeString& sec : OwnSections()) callStack = AIni.ReadBool(sec, u"CallStack", callStack);
  fCallStack = callStack;
}

TZvExceptNotifyMethod TZvExceptionHookLog::GetExceptNotifier() { return {&TZvExceptionHookLog::Notify, this}; }

void TZvExceptionHookLog::Notify(void* ASelf, const Exception& E) {
  static_cast<TZvExceptionHookLog*>(ASelf)->ExceptNotifyProc(E);
}

void TZvExceptionHookLog::AtomicGetAndClear(uint64_t& AExceptionCount) { AExceptionCount = fExceptionCount.exchange(0); }

void TZvExceptionHookLog::ExceptNotifyProc(const Exception& AExceptObj) {
  static const UnicodeString method = u"ExceptNotifyProc";
  UnicodeString cls = ClassNameOf(typeid(*this));
  ZvReportExceptionScope(true, cls, method);
  fExceptionCount.fetch_add(1);
  // Runs inside a raise: a failing write is dropped.
  if (GetEnabled()) try {
      LogException(AExceptObj);
    } catch (...) {
    }
  ZvReportExceptionScope(false, cls, method);
}

void TZvExceptionHookLog::WriteExceptionDetails(const std::exception& E) {
  auto* ex = dynamic_cast<const Exception*>(&E);
  if (!ex) return;
  UnicodeString stack = ex->StackTrace();
  if (!stack.empty()) WriteEvent(logError, u"CallStack:\r\n" + stack);
}

TZvExceptionHookLog* ZvExceptionHookLog() { return gHookLog; }

void uExceptionHookLogInitialization() {
  if (!gHookLog) gHookLog = new TZvExceptionHookLog(SZvExceptionHookLogName, true);
}

void uExceptionHookLogFinalization() {
  TZvExceptionHookLog* log = gHookLog;
  gHookLog = nullptr;
  if (log) CFxExceptionProvider::RemoveNotifier(log->GetExceptNotifier());
  delete log;
}

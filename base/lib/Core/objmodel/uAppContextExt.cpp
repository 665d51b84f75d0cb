/*
 * Two unit globals, a log and a writer procedure, serve the extensions here: Log and LogFmt ask
 * the virtual GetLog for the target and pass the finished line to the writer, dropping it when no
 * writer is set.
 */
#include "uAppContextExt.h"

#include "uLogs.h"

namespace {
TZvCustomLog* gUnitLog = nullptr;
TZvACeLogWriter gWriter = nullptr;
}  // namespace

void ZvSetACeLogSupport(TZvCustomLog* AUnitLog, TZvACeLogWriter AWriter) {
  gUnitLog = AUnitLog;
  gWriter = AWriter;
}

TZvCustomLog* TZvACeWithLogSupport::GetLog() { return gUnitLog; }

void TZvACeWithLogSupport::Log(int ALevel, const UnicodeString& AText) {
  TZvCustomLog* log = GetLog();
  ZRL_ASSERT(log != nullptr);
  if (gWriter) gWriter(log, ALevel, AText);
}

void TZvACeWithLogSupport::LogFmt(int ALevel, StringView AFormat, TVarRecs AArgs) {
  TZvCustomLog* log = GetLog();
  ZRL_ASSERT(log != nullptr);
  if (gWriter) gWriter(log, ALevel, Format(AFormat, AArgs));
}

namespace {
TZvCustomLog* gOwnLog = nullptr;

void WriteThroughFacade(TZvCustomLog* ALog, int ALevel, const UnicodeString& AText) {
  CFxLog::Log(ALog, static_cast<TZvFineLogLevel>(ALevel), AText);
}
}  // namespace

void uAppContextExtInitialization() {
  gOwnLog = new TZvCustomLog(SZvACeLogName, true);
  ZvSetACeLogSupport(gOwnLog, WriteThroughFacade);
}

void uAppContextExtFinalization() {
  // Withdrawn before the delete, so a later GetLog answers nullptr rather than the freed log.
  ZvSetACeLogSupport(nullptr, nullptr);
  delete gOwnLog;
  gOwnLog = nullptr;
}

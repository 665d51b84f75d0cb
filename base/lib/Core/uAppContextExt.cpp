/*
 * Holds one log and one writer, set as a pair and shared by all instances, and sends messages
 * through them.
 */
#include "uAppContextExt.h"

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
  // The text is formatted only when a writer is set.
  if (gWriter) gWriter(log, ALevel, Format(AFormat, AArgs));
}

// Base class of the application-context extensions that write diagnostic
// lines. Lines go to the extension's log (by default the process-wide log
// named "AppContextExtension") through the logging facade.
//
// The unit's initialization makes the process-wide log
// "AppContextExtension" and hands it, with the procedure that writes a
// line into a log, to ZvSetACeLogSupport; its finalization frees the log.
// Without a log (before, after, or when a test sets none) Log raises the
// assertion, as for any extension without a log.
#pragma once

#include "uAppContext.h"

class TZvCustomLog;

inline constexpr const char16_t* SZvACeLogName = u"AppContextExtension";

// ALevel is the facade's fine log level, passed through unchanged.
using TZvACeLogWriter = void (*)(TZvCustomLog* ALog, int ALevel, const UnicodeString& AText);
void ZvSetACeLogSupport(TZvCustomLog* AUnitLog, TZvACeLogWriter AWriter);

void uAppContextExtInitialization();
void uAppContextExtFinalization();

class TZvACeWithLogSupport : public TZvApplicationContextExtension {
 public:
  virtual TZvCustomLog* GetLog();
  void Log(int ALevel, const UnicodeString& AText);
  void LogFmt(int ALevel, StringView AFormat, TVarRecs AArgs);
};

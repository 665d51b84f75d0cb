/*
 * Builds numbered errors from a code and text, or from another exception. Most constructors pass
 * through Setup, which resets the state, and those given a source then call TakeSource to carry
 * over its details. Conversion also consults a process-wide test that another layer can register
 * to recognise OLE errors.
 */
#include "uError.h"

#include <atomic>

static std::atomic<TZvOleErrorTest> gOleErrorTest{nullptr};

void ZvRegisterOleErrorTest(TZvOleErrorTest test) { gOleErrorTest.store(test); }

// A format that does not fit its arguments leaves the message unformatted:
// an error report must never fail on its own text.
static UnicodeString SafeFormat(StringView fmt, TVarRecs params) {
  try {
    return Format(fmt, params);
  } catch (...) {
    return UnicodeString(fmt);
  }
}

UnicodeString GetOriginalExceptionMessage(const std::exception& e) {
  if (auto* z = dynamic_cast<const ZvError*>(&e)) return z->OriginalMessage();
  return ExceptionMessage(e);
}

// Bypasses Setup, so the fields keep their defaults and Initialize is not called.
ZvError::ZvError(UnicodeString msg) : Exception(std::move(msg)) {}

ZvError::ZvError(int errCode, UnicodeString msg, TZvErrorSeverity severity) {
  Setup(errCode, std::move(msg), severity);
}

ZvError::ZvError(int errCode, StringView fmt, TZvErrorSeverity severity, TVarRecs params) {
  Setup(errCode, SafeFormat(fmt, params), severity);
}

ZvError::ZvError(const std::exception& e, int errCode, UnicodeString msg, TZvErrorSeverity severity) {
  fSourceException = &e;
  Setup(errCode, std::move(msg), severity);
  // Must follow Setup, which clears the known flag and extended text that this copies from a
  // wrapped ZvError.
  TakeSource(e);
}

ZvError::ZvError(const std::exception& e, int errCode, StringView fmt, TZvErrorSeverity severity,
                 TVarRecs params) {
  fSourceException = &e;
  Setup(errCode, SafeFormat(fmt, params), severity);
  TakeSource(e);
}

ZvError::ZvError(TZvConvertTag, const std::exception& e) {
  int code = 0;
  UnicodeString msg;
  TZvErrorSeverity sev = esFatal;
  int help = 0;
  TZvOleErrorTest ole = gOleErrorTest.load();
  // Asked before the ZvError check. A help context of 1234 becomes code 1234 with the message
  // unchanged; 0 gives code 10 and the prefixed text.
  if (ole && ole(e, help)) {
    if (help != 0) {
      code = help;
      msg = ExceptionMessage(e);
    } else {
      code = 10;
      msg = SafeFormat(SZvOleError, {ExceptionMessage(e)});
    }
  } else if (auto* z = dynamic_cast<const ZvError*>(&e)) {
    // Keeping code, text and severity means that converting a ZvError again adds no further
    // prefix.
    code = z->ErrorCode();
    msg = z->Message();
    sev = z->Severity();
  } else {
    msg = SafeFormat(u"%s (%s): %s", {UnicodeString(SZvErrorOccured), ExceptionClassName(e), ExceptionMessage(e)});
  }
  fSourceException = &e;
  Setup(code, std::move(msg), sev);
  TakeSource(e);
}

void ZvError::Setup(int errCode, UnicodeString msg, TZvErrorSeverity severity) {
  fErrorCode = errCode;
  SetHelpContext(errCode);
  SetMessage(std::move(msg));
  fSeverity = severity;
  fKnown = false;
  fExtendedText.clear();
  Initialize();
}

void ZvError::TakeSource(const std::exception& e) {
  // A wrapped ZvError passes on its own original message, so a foreign exception's text survives
  // repeated wrapping.
  fOriginalMessage = GetOriginalExceptionMessage(e);
  if (auto* z = dynamic_cast<const ZvError*>(&e)) {
    fKnown = z->Known();
    fExtendedText = z->ExtendedText();
  }
}

bool ZvError::GetIsFatal() const {
  // Widened so that subtracting from a very low code cannot overflow. Bits 4 and 13 of the mask
  // are set, so only codes 12 and 21 answer true; severity plays no part.
  const int64_t k = static_cast<int64_t>(fErrorCode) - 8;
  if (k < 0 || k > 15) return false;
  return ((0x2010u >> k) & 1u) != 0;
}

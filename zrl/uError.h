// The framework's numbered errors.
//
// Every layer that reports a failure it understands raises a ZvError with a
// code, a message and a severity. The code travels beside the message (it is
// also copied into the help context) and is never formatted into it; the
// error log filters on code and class name.
//
// The framework's constructors have names; in C++ they map as follows, and
// every descendant inherits the same set:
//   Create(code, msg, sev)                 ZvError(code, msg, sev)
//   CreateFmt(code, fmt, sev, params)      ZvError(code, fmt, sev, {params})
//   ConvertTo(E, code, msg, sev)           ZvError(E, code, msg, sev)
//   ConvertToFmt(E, code, fmt, sev, p)     ZvError(E, code, fmt, sev, {p})
//   Convert(E)                             ZvError(ZvConvert, E)
//   inherited Create(msg)                  ZvError(msg)  (code 0, esInformational)
// Each class also offers the named forms as static functions returning the
// error object to throw: `throw ZvError::CreateFmt(...)`,
// `throw ZvHiddenError::Convert(e)`.
#pragma once

#include <cstdint>
#include <exception>

#include "SysUtils.h"

enum TZvErrorSeverity : uint8_t { esInformational = 0, esSerious = 1, esFatal = 2 };

// Tag selecting the converting constructor (Convert(E)).
struct TZvConvertTag {};
inline constexpr TZvConvertTag ZvConvert{};

inline constexpr const char16_t* SZvErrorOccured = u"Nastala chyba";
inline constexpr const char16_t* SZvOleError = u"Chyba OLE %s";

class ZvError : public Exception {
 public:
  explicit ZvError(UnicodeString msg);
  ZvError(int errCode, UnicodeString msg, TZvErrorSeverity severity);
  ZvError(int errCode, StringView fmt, TZvErrorSeverity severity, TVarRecs params);
  ZvError(const std::exception& e, int errCode, UnicodeString msg, TZvErrorSeverity severity);
  ZvError(const std::exception& e, int errCode, StringView fmt, TZvErrorSeverity severity, TVarRecs params);
  ZvError(TZvConvertTag, const std::exception& e);
  ~ZvError() override = default;

  static ZvError Create(int errCode, UnicodeString msg, TZvErrorSeverity severity) {
    return ZvError(errCode, std::move(msg), severity);
  }
  static ZvError CreateFmt(int errCode, StringView fmt, TZvErrorSeverity severity, TVarRecs params) {
    return ZvError(errCode, fmt, severity, params);
  }
  static ZvError ConvertTo(const std::exception& e, int errCode, UnicodeString msg, TZvErrorSeverity severity) {
    return ZvError(e, errCode, std::move(msg), severity);
  }
  static ZvError ConvertToFmt(const std::exception& e, int errCode, StringView fmt, TZvErrorSeverity severity,
                              TVarRecs params) {
    return ZvError(e, errCode, fmt, severity, params);
  }
  static ZvError Convert(const std::exception& e) { return ZvError(ZvConvert, e); }

  int ErrorCode() const { return fErrorCode; }
  void SetErrorCode(int code) { fErrorCode = code; }
  TZvErrorSeverity Severity() const { return fSeverity; }
  const UnicodeString& OriginalMessage() const { return fOriginalMessage; }
  void SetOriginalMessage(UnicodeString s) { fOriginalMessage = std::move(s); }
  bool Known() const { return fKnown; }
  void SetKnown(bool k) { fKnown = k; }
  const UnicodeString& ExtendedText() const { return fExtendedText; }
  void SetExtendedText(UnicodeString s) { fExtendedText = std::move(s); }
  // The wrapped exception; not owned, valid while the handler that caught it runs.
  const std::exception* SourceException() const { return fSourceException; }
  bool IsFatal() const { return GetIsFatal(); }
  bool GetIsFatal() const;

 protected:
  // Last step of every constructor. It runs while the ZvError part is being
  // built, so an override in a descendant would not be reached from here;
  // no class of the framework overrides it.
  virtual void Initialize() {}

 private:
  void Setup(int errCode, UnicodeString msg, TZvErrorSeverity severity);
  void TakeSource(const std::exception& e);

  int32_t fErrorCode = 0;
  TZvErrorSeverity fSeverity = esInformational;
  UnicodeString fOriginalMessage;
  bool fKnown = false;
  UnicodeString fExtendedText;
  const std::exception* fSourceException = nullptr;
};

// The named constructors of a descendant, returning the descendant.
#define ZV_ERROR_NAMED_CONSTRUCTORS(Cls)                                                                     \
  static Cls Create(int errCode, UnicodeString msg, TZvErrorSeverity severity) {                              \
    return Cls(errCode, std::move(msg), severity);                                                            \
  }                                                                                                           \
  static Cls CreateFmt(int errCode, StringView fmt, TZvErrorSeverity severity, TVarRecs params) {             \
    return Cls(errCode, fmt, severity, params);                                                               \
  }                                                                                                           \
  static Cls ConvertTo(const std::exception& e, int errCode, UnicodeString msg, TZvErrorSeverity severity) {  \
    return Cls(e, errCode, std::move(msg), severity);                                                         \
  }                                                                                                           \
  static Cls ConvertToFmt(const std::exception& e, int errCode, StringView fmt, TZvErrorSeverity severity,    \
                          TVarRecs params) {                                                                  \
    return Cls(e, errCode, fmt, severity, params);                                                            \
  }                                                                                                           \
  static Cls Convert(const std::exception& e) { return Cls(ZvConvert, e); }

class ZvObjError : public ZvError {
 public:
  using ZvError::ZvError;
  ZV_ERROR_NAMED_CONSTRUCTORS(ZvObjError)
  // The object in which the failure was found; not owned.
  TObject* ExceptionInObject() const { return fExceptionInObject; }
  void SetExceptionInObject(TObject* o) { fExceptionInObject = o; }

 private:
  TObject* fExceptionInObject = nullptr;
};

class ZvExprError : public ZvObjError {
 public:
  using ZvObjError::ZvObjError;
  ZV_ERROR_NAMED_CONSTRUCTORS(ZvExprError)
  const UnicodeString& PropertyName() const { return fPropertyName; }
  void SetPropertyName(UnicodeString s) { fPropertyName = std::move(s); }

 private:
  UnicodeString fPropertyName;
};

// An error the error log leaves out by default.
class ZvHiddenError : public ZvError {
 public:
  using ZvError::ZvError;
  ZV_ERROR_NAMED_CONSTRUCTORS(ZvHiddenError)
};

// For a ZvError its OriginalMessage, for any other exception its message.
UnicodeString GetOriginalExceptionMessage(const std::exception& e);

// Recognises the COM layer's OLE error (registered by that layer; until then
// no exception is taken for one). Answers the help context through helpContext.
using TZvOleErrorTest = bool (*)(const std::exception& e, int& helpContext);
void ZvRegisterOleErrorTest(TZvOleErrorTest test);

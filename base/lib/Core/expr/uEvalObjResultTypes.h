// Outcome records of the protected evaluations: a value, or a failure
// (ZvEvETException) or a data-protection hit (ZvEvETDataProtection) carried
// instead of raised. Readings of a failed or masked record give the error
// text, "*****", 0 or white instead of a value; only RaiseError and
// RaiseErrorExceptDataProtection raise.
#pragma once

#include <cstdint>

#include "SysUtils.h"

// ZvEvETNone comes first and is the default in the records below, so a freshly made record counts
// as a success with an empty, false or 0 value.
enum TZvEvalErrorType : uint8_t { ZvEvETNone, ZvEvETDataProtection, ZvEvETException };

// Failure and hit are states of their own beside true and false: a test for "not ZvECRFalse" would
// take both of them as true.
enum TZvEvaluationConditionResult : uint8_t { ZvECRFalse, ZvECRTrue, ZvECRError, ZvECRDataProtection };

// The length is fixed, so the mask does not show how long the hidden text is.
inline constexpr const char16_t* SZvMaskedValue = u"*****";
inline constexpr int32_t kZvColorWhite = 0xFFFFFF;

// Data has a meaning only while ExceptionType is ZvEvETNone; Result does not read it otherwise.
struct TZvEvalConditionResult {
  bool Data = false;
  TZvEvalErrorType ExceptionType = ZvEvETNone;
  UnicodeString ExceptionError;

  TZvEvalConditionResult Result(TZvEvaluationConditionResult& AValue) const;
  TZvEvalConditionResult ErrorMessage(UnicodeString& AErrorMessage) const;
  TZvEvalConditionResult ErrorMessagePassDataProtection(UnicodeString& AErrorMessage) const;
};

// Keeps the text and the number of one value side by side: ResultString reads Data, while the
// date, percent and colour readings start from DataExt.
struct TZvEvalDisplayResult {
  UnicodeString Data;
  bool DataBool = false;
  // One number with several readings: 0.5 is "50%" to ResultPercent, a date and time value to
  // ResultDateTime and colour 0 to ResultBackColor.
  double DataExt = 0;
  TZvEvalErrorType ExceptionType = ZvEvETNone;
  UnicodeString ExceptionError;
  int32_t ExceptionCode = 0;
  bool DataIsString = false;

  TZvEvalDisplayResult Result(TZvEvalDisplayResult& AValue) const;
  TZvEvalDisplayResult ResultString(UnicodeString& AValue) const;
  TZvEvalDisplayResult ResultExtend(double& AValue) const;
  TZvEvalDisplayResult ResultDateTime(TZvEvalDisplayResult& AValue, StringView ADisplayMask) const;
  TZvEvalDisplayResult ResultPercent(TZvEvalDisplayResult& AValue) const;
  TZvEvalDisplayResult ResultBackColor(int32_t& AValue) const;
  TZvEvalDisplayResult ErrorMessage(UnicodeString& AErrorMessage) const;
  TZvEvalDisplayResult ErrorMessagePassDataProtection(UnicodeString& AErrorMessage) const;
  TZvEvalDisplayResult EvaluateResult(TZvEvaluationConditionResult& AValue) const;
  // True for a data-protection hit as well as for a failure, matching RaiseError rather than
  // RaiseErrorExceptDataProtection.
  bool IsError() const { return ExceptionType != ZvEvETNone; }
  void RaiseError() const;
  void RaiseErrorExceptDataProtection() const;
};

// Carries no value, only how the run ended, so Status answers ZvECRTrue for plain completion.
struct TZvEvalQRAExecutiveResult {
  TZvEvalErrorType ExceptionType = ZvEvETNone;
  UnicodeString ExceptionError;

  TZvEvaluationConditionResult Status() const;
  TZvEvalQRAExecutiveResult ErrorMessage(UnicodeString& AErrorMessage) const;
  TZvEvalQRAExecutiveResult ErrorMessagePassDataProtection(UnicodeString& AErrorMessage) const;
};

// Data may hold anything after a failure or a hit; Result replaces it with 0 in those cases.
struct TZvEvalAmountResult {
  double Data = 0;
  TZvEvalErrorType ExceptionType = ZvEvETNone;
  UnicodeString ExceptionError;

  TZvEvaluationConditionResult Status() const;
  TZvEvalAmountResult Result(double& AValue) const;
  TZvEvalAmountResult ErrorMessage(UnicodeString& AErrorMessage) const;
  TZvEvalAmountResult ErrorMessagePassDataProtection(UnicodeString& AErrorMessage) const;
};

/*
 * Turns the stored outcome of an evaluation into what a caller asks for: a status, a value,
 * display text, a number, a colour, a message or a raised error. ExceptionType steers each
 * reading, and the four record types share MessageOf and StatusOf, so they agree on messages and
 * statuses. The methods are const, hand their answer out through a reference parameter or the
 * return value, and need no order of calls. Those that return a record return a copy, which lets
 * several readings be chained.
 */
#include "uEvalObjResultTypes.h"

#include "DateUtils.h"
#include "uError.h"

namespace {

// The reading every record shares: the message of a failure or a hit.
UnicodeString MessageOf(TZvEvalErrorType AType, const UnicodeString& AError, bool APassDataProtection) {
  if (AType == ZvEvETException) return AError;
  // With APassDataProtection set, a hit falls through to the empty text, so a caller that tests
  // for a non-empty message does not count masked data as a failure. A real failure gives its text
  // either way.
  if (AType == ZvEvETDataProtection && !APassDataProtection) return AError;
  return {};
}

// Knows nothing of the record's value: without a failure or a hit the answer is ZvECRTrue, even if
// the value is false or 0. TZvEvalConditionResult::Result therefore handles ZvEvETNone itself.
TZvEvaluationConditionResult StatusOf(TZvEvalErrorType AType) {
  switch (AType) {
    case ZvEvETDataProtection: return ZvECRDataProtection;
    case ZvEvETException: return ZvECRError;
    default: return ZvECRTrue;
  }
}

}  // namespace

TZvEvalConditionResult TZvEvalConditionResult::Result(TZvEvaluationConditionResult& AValue) const {
  if (ExceptionType == ZvEvETNone)
    AValue = Data ? ZvECRTrue : ZvECRFalse;
  else
    AValue = StatusOf(ExceptionType);
  return *this;
}

TZvEvalConditionResult TZvEvalConditionResult::ErrorMessage(UnicodeString& AErrorMessage) const {
  AErrorMessage = MessageOf(ExceptionType, ExceptionError, false);
  return *this;
}

TZvEvalConditionResult TZvEvalConditionResult::ErrorMessagePassDataProtection(UnicodeString& AErrorMessage) const {
  AErrorMessage = MessageOf(ExceptionType, ExceptionError, true);
  return *this;
}

TZvEvalDisplayResult TZvEvalDisplayResult::Result(TZvEvalDisplayResult& AValue) const {
  // Only Data is replaced in the copy; ExceptionType and DataExt stay, so IsError still holds for
  // a masked copy. The copy is also what is returned, so a chained reading sees the replaced text.
  AValue = *this;
  if (ExceptionType == ZvEvETDataProtection) AValue.Data = SZvMaskedValue;
  if (ExceptionType == ZvEvETException) AValue.Data = ExceptionError;
  return AValue;
}

TZvEvalDisplayResult TZvEvalDisplayResult::ResultString(UnicodeString& AValue) const {
  if (ExceptionType == ZvEvETDataProtection)
    AValue = SZvMaskedValue;
  else if (ExceptionType == ZvEvETException)
    AValue = ExceptionError;
  else
    AValue = Data;
  return *this;
}

TZvEvalDisplayResult TZvEvalDisplayResult::ResultExtend(double& AValue) const {
  // A failed or masked record gives 0, which looks like a genuine 0; IsError tells them apart.
  AValue = ExceptionType == ZvEvETNone ? DataExt : 0;
  return *this;
}

TZvEvalDisplayResult TZvEvalDisplayResult::ResultDateTime(TZvEvalDisplayResult& AValue,
                                                          StringView ADisplayMask) const {
  AValue = *this;
  if (ExceptionType == ZvEvETDataProtection) {
    // Zeroed here, unlike in Result, so the number behind the masked text does not travel with the
    // copy.
    AValue.DataExt = 0;
    AValue.Data = SZvMaskedValue;
  } else if (ExceptionType == ZvEvETException) {
    AValue.DataExt = 0;
    AValue.Data = ExceptionError;
  } else {
    // The text is rebuilt from DataExt; whatever Data held before plays no part.
    AValue.Data = FormatDateTime(ADisplayMask, DataExt);
  }
  return AValue;
}

TZvEvalDisplayResult TZvEvalDisplayResult::ResultPercent(TZvEvalDisplayResult& AValue) const {
  AValue = *this;
  if (ExceptionType == ZvEvETDataProtection) {
    AValue.DataExt = 0;
    AValue.Data = SZvMaskedValue;
  } else if (ExceptionType == ZvEvETException) {
    AValue.DataExt = 0;
    AValue.Data = ExceptionError;
  } else {
    // DataExt is a fraction: 0.256 becomes 25.6, is rounded to "26%" padded to the width, and Trim
    // removes the padding.
    AValue.Data = Trim(Format(u"%10.0f%%", {DataExt * 100}));
  }
  return AValue;
}

TZvEvalDisplayResult TZvEvalDisplayResult::ResultBackColor(int32_t& AValue) const {
  if (ExceptionType != ZvEvETNone) {
    AValue = kZvColorWhite;
  } else {
    // Truncated towards zero; a value outside 32 bits keeps its low bits.
    double t = DataExt;
    // Converting a double beyond the 64-bit range is undefined, so such values become 0 first. The
    // negated test catches NaN too, since its comparisons are false.
    if (!(t > -9.2e18 && t < 9.2e18)) t = 0;
    // The step through uint32_t drops the high bits: 4294967551 (2^32 + 255) gives 255.
    AValue = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(t)));
  }
  return *this;
}

TZvEvalDisplayResult TZvEvalDisplayResult::ErrorMessage(UnicodeString& AErrorMessage) const {
  AErrorMessage = MessageOf(ExceptionType, ExceptionError, false);
  return *this;
}

TZvEvalDisplayResult TZvEvalDisplayResult::ErrorMessagePassDataProtection(UnicodeString& AErrorMessage) const {
  AErrorMessage = MessageOf(ExceptionType, ExceptionError, true);
  return *this;
}

TZvEvalDisplayResult TZvEvalDisplayResult::EvaluateResult(TZvEvaluationConditionResult& AValue) const {
  // Gives ZvECRTrue, ZvECRError or ZvECRDataProtection, never ZvECRFalse, because neither Data nor
  // DataBool is looked at.
  AValue = StatusOf(ExceptionType);
  return *this;
}

void TZvEvalDisplayResult::RaiseError() const {
  // A data-protection hit raises as well; only the text is passed on, not ExceptionCode.
  if (ExceptionType != ZvEvETNone) throw ZvError(ExceptionError);
}

void TZvEvalDisplayResult::RaiseErrorExceptDataProtection() const {
  if (ExceptionType == ZvEvETException) throw ZvError(ExceptionError);
}

TZvEvaluationConditionResult TZvEvalQRAExecutiveResult::Status() const { return StatusOf(ExceptionType); }

TZvEvalQRAExecutiveResult TZvEvalQRAExecutiveResult::ErrorMessage(UnicodeString& AErrorMessage) const {
  AErrorMessage = MessageOf(ExceptionType, ExceptionError, false);
  return *this;
}

TZvEvalQRAExecutiveResult TZvEvalQRAExecutiveResult::ErrorMessagePassDataProtection(
    UnicodeString& AErrorMessage) const {
  AErrorMessage = MessageOf(ExceptionType, ExceptionError, true);
  return *this;
}

TZvEvaluationConditionResult TZvEvalAmountResult::Status() const { return StatusOf(ExceptionType); }

TZvEvalAmountResult TZvEvalAmountResult::Result(double& AValue) const {
  // Status separates this 0 from an amount that really is 0.
  AValue = ExceptionType == ZvEvETNone ? Data : 0;
  return *this;
}

TZvEvalAmountResult TZvEvalAmountResult::ErrorMessage(UnicodeString& AErrorMessage) const {
  AErrorMessage = MessageOf(ExceptionType, ExceptionError, false);
  return *this;
}

TZvEvalAmountResult TZvEvalAmountResult::ErrorMessagePassDataProtection(UnicodeString& AErrorMessage) const {
  AErrorMessage = MessageOf(ExceptionType, ExceptionError, true);
  return *this;
}

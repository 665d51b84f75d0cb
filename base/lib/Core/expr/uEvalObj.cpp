/*
 * Evaluates user-written expressions whose names stand for parameters, fields of a business
 * object, fields of a data-set row or entries of a field list. A text is normalised, then compiled
 * and calculated by the base TQREvaluator; a data name is looked up through the sources in
 * fVariableEvaluators, asked in order until one answers. The sources read the evaluator's current
 * data through adapters, so a call that is given data sets it first (TCallScope, WithFields) and
 * takes it back when it ends, also by a raise. The entry points differ mainly in how a failure
 * reaches the caller: as an error value, a false with a message, a default, a filled record or a
 * raised ZvError.
 */
#include "uEvalObj.h"

#include <cmath>
#include <memory>

#include "DateUtils.h"
#include "FloatFormat.h"
#include "iAppContext.h"
#include "iBOExtensions.h"
#include "iBusinessObjects.h"
#include "iDataProtection.h"
#include "iDataSet.h"
#include "iGenericsCollectionsFactory.h"
#include "iObjectSpaces.h"
#include "iTCPComm.h"
#include "iZRLFloats.h"
#include "iZRLGuids.h"
#include "uBusObj.h"
#include "iBusinessFields.h"
#include "StringList.h"
#include "uClasses.h"
#include "uCoreFunc.h"
#include "iDateTime.h"
#include "uError.h"
#include "uMixFunc.h"
#include "uObjectHandles.h"
#include "uParams.h"
#include "uRepChnl.h"

namespace {

// What the user sees in a grid, a panel or a run's error: in Czech, as
// the evaluator's other texts.
constexpr const char16_t* SEvalNotInteger = u"'%s' nen\u00ed platn\u00e9 cel\u00e9 \u010d\u00edslo";
constexpr const char16_t* SEvalNotFloat = u"'%s' nen\u00ed platn\u00e9 \u010d\u00edslo";
constexpr const char16_t* SEvalNotDateTime = u"'%s' nen\u00ed platn\u00e9 datum a \u010das";

// The framework data type a field type stands for (dtUnknown when none).
TZvDataType EvalObjDataTypeOfField(TFieldType AType) {
  // Up to ftFmtMemo the two enumerations are taken to share their numbers, so a plain cast is
  // enough. Past that point the mapping is spelled out case by case. Inserting a value into the
  // low part of either enumeration would silently shift the result of this cast.
  if (AType <= ftFmtMemo) return static_cast<TZvDataType>(AType);
  switch (AType) {
    case ftTypedBinary: return dtTypedBinary;
    case ftCursor: return dtCursor;
    case ftFixedChar: case ftWideString: case ftFixedWideChar: return dtString;
    case ftWideMemo: return dtMemo;
    case ftGuid: return dtGuid;
    case ftLargeint: return dtInt64;
    case ftInterface: return dtInterface;
    case ftObject: return dtObject;
    default: return dtUnknown;
  }
}

// An object of a path as a business object's field access; the platform's
// cast errors for anything else.
IRef<IZvBusinessData> EvalObjBusinessData(TObject* AObject) {
  // A null AObject also ends in EInvalidCast, since dynamic_cast of null gives null. The interface
  // is asked for through IZvCOMObject, and an object that does not offer IZvBusinessData raises
  // too, so callers can use the returned reference without testing it.
  auto* com = dynamic_cast<TZvCOMObject*>(AObject);
  if (!com) throw EInvalidCast(u"Invalid class typecast");
  IRef<IZvBusinessData> data = ZvBusinessObjectSupports<IZvBusinessData>(IRef<IInterface>(static_cast<IZvCOMObject*>(com)));
  if (!data) throw EIntfCastError(u"Interface not supported");
  return data;
}

// The same step for an object already held by interface. It either returns usable data access or
// raises, which is why GetLinkedObject and the object source go on without a null check.
IRef<IZvBusinessData> EvalObjAsBusinessData(const IRef<IInterface>& AObject) {
  IRef<IZvBusinessData> data = ZvBusinessObjectSupports<IZvBusinessData>(AObject);
  if (!data) throw EIntfCastError(u"Interface not supported");
  return data;
}

}  // namespace

// --- TZvCalculateVariable ----------------------------------------------------

TQREvResult TZvQREvaluator::TZvCalculateVariable::ParameterToResult(const TZvParameter* AParam) {
  // Turns a parameter into a typed value according to its declared type. Currency and BCD go in
  // through the scaled integer, so 12.34 arrives as 123400 and keeps its exact digits. A type with
  // no counterpart gives an error value instead of a raise, and the source that called still
  // reports the name as found.
  const TZvDataType type = AParam->GetDataType();
  switch (type) {
    case dtString: case dtVarBytes: case dtMemo: case dtGuid:
      return TQREvResult::String(AParam->GetAsString());
    case dtSmallint: case dtInteger: case dtWord:
      return TQREvResult::Int(AParam->GetAsInteger());
    case dtBoolean:
      return TQREvResult::Bool(AParam->GetAsBoolean());
    case dtFloat:
      return TQREvResult::Double(AParam->GetAsFloat());
    case dtCurrency: case dtBCD:
      return TQREvResult::Money(AParam->GetAsCurrency().Scaled);
    case dtDate: case dtTime: case dtDateTime:
      // Asked for each value, so a change of the evaluator's fDateAsString takes effect on the
      // next read without rebuilding the sources. With the flag off a date is its day number and
      // can be calculated with; with it on the value is a text.
      if (fAdapter->GetDateAsString()) return TQREvResult::String(AParam->GetAsString());
      return TQREvResult::Double(AParam->GetAsFloat());
    case dtInt64:
      return TQREvResult::Int(AParam->GetAsInt64());
    default:
      return TQREvResult::Error(Format(SZvUnknownDataType, {ZvDataTypeCaption(type)}));
  }
}

// --- TZvQREvaluator --------------------------------------------------------------

TZvQREvaluator::TZvQREvaluator() : fVariableEvaluators(CFxCollectionsFactory<IRef<IZvCalculateVariable>>::NewList()) {}

TZvQREvaluator::~TZvQREvaluator() {
  // The compiled queue refers to this evaluator; it goes first.
  if (FPrepared) UnPrepare();
  // Releases the sources together with their adapters, which hold a plain pointer back to this
  // evaluator.
  fVariableEvaluators = nullptr;
}

// The type is checked before the base copies, so a wrong source raises with this evaluator
// unchanged. The sources are not copied: their adapters point at the evaluator that built them,
// and each evaluator has its own set.
void TZvQREvaluator::Assign(TQREvaluator* Source) {
  auto* source = dynamic_cast<TZvQREvaluator*>(Source);
  if (!source) throw EInvalidCast(u"Invalid class typecast");
  TQREvaluator::Assign(Source);
  fDateAsString = source->fDateAsString;
}

// The name is not looked up here. The queue gets an element holding the evaluator and the name, so
// an unknown name shows up as an error at evaluation and not at compile time, while an empty name
// becomes an error element at once.
void TZvQREvaluator::CompileDataField(TQREvResult& AResult, StringView AName) {
  AResult.Kind = resError;
  if (AName.empty())
    Put(new TQREvElementError(SZvEmptyName));
  else
    Put(new TZvQREvaluatorVariable(this, UnicodeString(AName)));
}

// The order in which sources were added is their priority, and the first one to return true ends
// the search. That holds also when its answer is an error value, as for a parameter of an
// unsupported type: a later source with the same name is then not asked.
TQREvResult TZvQREvaluator::GetVariableValue(const UnicodeString& AName) {
  TQREvResult result;
  for (int i = 0, n = fVariableEvaluators->GetCount(); i < n; ++i)
    if (fVariableEvaluators->GetItem(i)->CalculateVariable(AName, result)) return result;
  return TQREvResult::Error(Format(SZvUnknownVariable, {AName}));
}

// Comments go first, so that a semicolon inside a brace comment does not end the statement. What
// follows the first semicolon outside a string is dropped: "A + 1; B" is calculated as "A+1". The
// copy is needed because both helpers change the text they are given.
UnicodeString TZvQREvaluator::PrepareText(const UnicodeString& AText) {
  UnicodeString text = AText;
  ZvClearZelvoCommentsFromString(text);
  return ZvExpressionToken(text, u';');
}

namespace {
// Compiles and evaluates one user text; the evaluator ends unprepared also
// when evaluating raises.
struct TEvalObjUnprepare {
  // Not owned. The evaluator has to outlive the guard, which holds for both uses: in the macro
  // below it is the object the method runs on, and in the key-value evaluator it is a member.
  TQREvaluator* e;
  ~TEvalObjUnprepare() {
    if (e->Prepared()) e->UnPrepare();
  }
};
}  // namespace

// The lambda gives the guard a scope of its own: the value is returned first, then the queue is
// freed, before the caller looks at the result. It uses "this", so it works only inside a method
// of an evaluator, and it stays defined until the typed forms of the field lists are done.
#define OLVAR_CALC_TEXT(AText) \
  [&] {                        \
    TEvalObjUnprepare guard_{this}; \
    return Calculate(PrepareText(AText)); \
  }()

namespace {
// Failures become error values except a lost connection, ZvError 10502
// and (APassDataProtection) a data-protection hit, which pass unchanged.
template <class F>
TQREvResult EvalObjCaught(F&& ACalculate, bool APassDataProtection) {
  // The bare "throw;" in the handlers passes the original object on with its real type, so outer
  // handlers can still tell what it was. What is not let through keeps nothing but its message, as
  // the text of the error value.
  try {
    return ACalculate();
  } catch (const ETCPDisconnected&) {
    throw;
  } catch (const Exception& e) {
    if (APassDataProtection && dynamic_cast<const EDataProtection*>(&e)) throw;
    if (auto* z = dynamic_cast<const ZvError*>(&e); z && z->ErrorCode() == kZvPassThroughErrorCode) throw;
    return TQREvResult::Error(e.Message());
  }
}
}  // namespace

// A data-protection hit becomes an ordinary error value here. The TryEvalAs forms build on this
// method, so they answer false with the protection's message, while a lost connection still raises
// through them.
TQREvResult TZvQREvaluator::Eval(const UnicodeString& AExpr) {
  return EvalObjCaught([&] { return OLVAR_CALC_TEXT(AExpr); }, false);
}

// Differs from Eval only in that a data-protection hit is raised to the caller, who can then tell
// a refused value from a faulty expression.
TQREvResult TZvQREvaluator::EvalExcept(const UnicodeString& AExpr) {
  return EvalObjCaught([&] { return OLVAR_CALC_TEXT(AExpr); }, true);
}

namespace {
// The protected entry points report what they catch in their record: a
// data-protection hit or any other failure, never raising an Exception.
template <class R, class F>
R EvalObjReported(F&& AFunc) {
  // EDataProtection is caught first because it is itself an Exception and the second handler would
  // otherwise take it, losing the distinction in ExceptionType. Unlike EvalObjCaught, nothing
  // derived from Exception gets out, not even the ZvError that Eval passes through.
  R result;
  try {
    AFunc(result);
  } catch (const EDataProtection& e) {
    result.ExceptionType = ZvEvETDataProtection;
    result.ExceptionError = e.Message();
  } catch (const Exception& e) {
    result.ExceptionType = ZvEvETException;
    result.ExceptionError = e.Message();
  }
  return result;
}
}  // namespace

TZvEvalQRAExecutiveResult TZvQREvaluator::EvalQRAExecutive(const UnicodeString& AExpression,
                                                           TZvParameter* AOutParams) {
  // A blank text is no failure: the caller gets a default record and AOutParams keeps its former
  // value.
  if (ZvIsBlank(AExpression)) return {};
  return EvalObjReported<TZvEvalQRAExecutiveResult>([&](TZvEvalQRAExecutiveResult& result) {
    const TQREvResult v = OLVAR_CALC_TEXT(AExpression);
    switch (v.Kind) {
      case resInt:
        // The type of the target decides the limit, so any type other than dtInt64 takes 32-bit
        // values at most. A result of 3000000000 goes into a dtInt64 parameter as it is; for a
        // dtInteger one it exceeds 2147483647, is reported in the record and leaves the parameter
        // unchanged.
        if (AOutParams->GetDataType() == dtInt64) {
          AOutParams->SetAsInt64(v.intResult);
        } else if (v.intResult < INT32_MIN || v.intResult > INT32_MAX) {
          // Never the low half of a value the parameter cannot hold.
          result.ExceptionType = ZvEvETException;
          result.ExceptionError = Format(SZvResultOutOfRange, {AExpression});
        } else {
          AOutParams->SetAsInteger(static_cast<int32_t>(v.intResult));
        }
        break;
      case resDouble: AOutParams->SetAsFloat(v.dblResult); break;
      case resString: AOutParams->SetAsString(v.strResult); break;
      case resBool: AOutParams->SetAsBoolean(v.booResult); break;
      default:
        // Here the error travelled as a value and was not raised, so EvalObjReported's handlers do
        // not see it; it has to be copied into the record by hand.
        result.ExceptionType = ZvEvETException;
        result.ExceptionError = v.strResult;
        break;
    }
  });
}

// Accepts numeric results only. A text such as '5' is refused and not converted, in contrast to
// TryEvalAsFloat, which tries to read a text as a number. A blank expression gives the default
// record with no exception type set by this method.
TZvEvalAmountResult TZvQREvaluator::EvalAmount(const UnicodeString& AExpression) {
  if (ZvIsBlank(AExpression)) return {};
  return EvalObjReported<TZvEvalAmountResult>([&](TZvEvalAmountResult& result) {
    const TQREvResult v = OLVAR_CALC_TEXT(AExpression);
    switch (v.Kind) {
      case resInt: result.Data = static_cast<double>(v.intResult); break;
      case resDouble: result.Data = v.dblResult; break;
      case resString: case resBool:
        result.ExceptionType = ZvEvETException;
        result.ExceptionError = Format(SZvResultNotNumber, {AExpression});
        break;
      default:
        result.ExceptionType = ZvEvETException;
        result.ExceptionError = v.strResult;
        break;
    }
  });
}

namespace {

// Days count from 30.12.1899 as day 0, as in TDateTime, so dates before it are negative. Both
// limits are whole days; a time on the last day lies above kMaxDateDays and is still valid.
constexpr double kMinDateDays = -693593;  // 1.1.0001
constexpr double kMaxDateDays = 2958465;  // 31.12.9999

// Besides a blank text, a date text with nothing filled in counts as empty: "  .  .    " is
// trimmed to ".  ." and matches. Numbers and booleans are never empty, not even 0 or false.
bool EvalObjIsEmpty(const TQREvResult& v) {
  return v.Kind == resString && (ZvIsBlank(v.strResult) || Trim(v.strResult) == u".  .");
}

// A whole number within [ALow, AHigh]: an integer result, or a double
// without a fraction.
bool EvalObjWholeNumber(const TQREvResult& v, int64_t ALow, int64_t AHigh, int64_t& AValue) {
  // The bound of 9.2e18 keeps the cast to int64_t defined, since the type ends near 9.22e18 and an
  // out-of-range cast is undefined. A double of 3.0 gives 3, 3.5 is refused; 40000 passes this
  // step but fails a dtSmallint's range of 32767. AValue may be written even when the answer is
  // false.
  if (v.Kind == resInt)
    AValue = v.intResult;
  else if (v.Kind == resDouble && std::isfinite(v.dblResult) && v.dblResult == std::trunc(v.dblResult) &&
           std::fabs(v.dblResult) < 9.2e18)
    AValue = static_cast<int64_t>(v.dblResult);
  else
    return false;
  return AValue >= ALow && AValue <= AHigh;
}

// intResult is read under resInt only: for a currency amount it holds the amount times 10,000.
// Infinities and NaN are refused, so the range tests of the callers always work on a finite
// number.
bool EvalObjNumber(const TQREvResult& v, double& AValue) {
  if (v.Kind == resInt)
    AValue = static_cast<double>(v.intResult);
  else if (v.Kind == resDouble)
    AValue = v.dblResult;
  else
    return false;
  return std::isfinite(AValue);
}

// Stores the result into a parameter of the field's type; false (and the
// parameter untouched) for a value the type cannot hold exactly. Only an
// empty text clears a value that is not a text.
bool StoreMultiChangeValue(const TQREvResult& v, TZvDataType AType, TZvParameter* APar) {
  // Texts and booleans are settled first and take only their own kind: the number 5 is not turned
  // into the text "5", and 1 is not taken for true. Because this comes before the test for empty,
  // an empty text stays an empty text in a string field and does not clear it.
  switch (AType) {
    case dtString: case dtMemo: case dtFmtMemo:
      if (v.Kind != resString) return false;
      APar->SetAsString(v.strResult);
      return true;
    case dtBoolean:
      if (v.Kind != resBool) return false;
      APar->SetAsBoolean(v.booResult);
      return true;
    default: break;
  }
  // For numbers and dates an empty text means "no value", so the parameter is cleared. A non-empty
  // text falls through to the next switch, where only the date types accept it.
  if (EvalObjIsEmpty(v)) {
    switch (AType) {
      case dtSmallint: case dtInteger: case dtWord: case dtInt64: case dtFloat: case dtCurrency: case dtBCD:
      case dtDate: case dtDateTime:
        APar->ClearData();
        return true;
      default: return false;
    }
  }
  int64_t whole = 0;
  double number = 0;
  switch (AType) {
    case dtSmallint:
      if (!EvalObjWholeNumber(v, INT16_MIN, INT16_MAX, whole)) return false;
      APar->SetAsInteger(static_cast<int32_t>(whole));
      return true;
    case dtWord:
      if (!EvalObjWholeNumber(v, 0, UINT16_MAX, whole)) return false;
      APar->SetAsInteger(static_cast<int32_t>(whole));
      return true;
    case dtInteger:
      if (!EvalObjWholeNumber(v, INT32_MIN, INT32_MAX, whole)) return false;
      APar->SetAsInteger(static_cast<int32_t>(whole));
      return true;
    case dtInt64:
      if (!EvalObjWholeNumber(v, INT64_MIN, INT64_MAX, whole)) return false;
      APar->SetAsInt64(whole);
      return true;
    case dtFloat:
      if (!EvalObjNumber(v, number)) return false;
      APar->SetAsFloat(number);
      return true;
    case dtCurrency: case dtBCD: {
      if (!EvalObjNumber(v, number)) return false;
      Currency c;
      // A finite double can still be too large for Currency. Any Exception raised by the
      // conversion becomes a plain refusal, before APar has been touched.
      try {
        c = Currency::FromDouble(number);
      } catch (const Exception&) {
        return false;
      }
      APar->SetAsCurrency(c);
      return true;
    }
    case dtDate: case dtDateTime: {
      TDateTime date = 0;
      if (v.Kind == resString) {
        if (!ZvTryWMCFStrToDate(v.strResult, date)) return false;
      } else if (!EvalObjNumber(v, number) || number < kMinDateDays || number >= kMaxDateDays + 1) {
        return false;
      } else {
        // A pure date loses its time part: 45000.75 is stored as 45000 in a dtDate field and
        // unchanged in a dtDateTime field.
        date = AType == dtDate ? std::trunc(number) : number;
      }
      APar->SetAsDateTime(date);
      return true;
    }
    default: return false;
  }
}

}  // namespace

void TZvQREvaluator::FieldsMultiChange(const UnicodeString& AExpression, const TZvBusinessFieldDescRecord& AFieldDef,
                                       TZvParameter* APar, TStrings* AErrList) {
  // A blank expression leaves both APar and the error list as they were; it does not clear the
  // field.
  if (ZvIsBlank(AExpression)) return;
  const UnicodeString name = u"\"" + AFieldDef.Name + u"\"";
  const UnicodeString typeLine = Format(SZvFieldExpressionError, {name});
  try {
    const TQREvResult v = OLVAR_CALC_TEXT(AExpression);
    // The message of the error value is not shown; the list gets the same line as for a value of
    // the wrong type, naming the field. One call adds at most one line.
    if (v.Kind == resError) {
      AErrList->Add(typeLine);
      return;
    }
    if (!StoreMultiChangeValue(v, AFieldDef.DataType, APar)) AErrList->Add(typeLine);
  } catch (const EDataProtection& e) {
    AErrList->Add(Format(SZvFieldExpressionProtected, {name, e.Message()}));
  }
}

void TZvQREvaluator::RaiseEvalError(const UnicodeString& AExpr, const UnicodeString& AError) {
  // Never returns. FindParameter relies on this: it calls the method when a pointer is null and
  // uses the pointer on the next line.
  throw ZvError(kZvEvalErrorCode, SZvEvalError, esSerious, {AError, AExpr});
}

// --- the typed family ------------------------------------------------------------------

namespace {

// The trying forms' common course: the start value, success for a blank
// text, then the value converted by its kind (an error value gives false
// and its message). AConvert answers false with AError set when the value
// does not convert.
template <class T, class F>
bool EvalObjTry(TZvQREvaluator& AEvaluator, const UnicodeString& AExpr, T& AResult, UnicodeString& AError, T AStart,
                F&& AConvert) {
  // Both outputs are set before anything is evaluated, so the caller's old values do not survive
  // an exception that Eval lets through. A blank text is a success with the start value: 0 for
  // numbers, true for a boolean, the null date for a date-time.
  AError.clear();
  AResult = AStart;
  if (ZvIsBlank(AExpr)) return true;
  const TQREvResult v = AEvaluator.Eval(AExpr);
  if (v.Kind == resError) {
    AError = v.strResult;
    return false;
  }
  // Relies on the order of TQREvResultType, where resError is the last value. The converters
  // depend on it too: their default branch treats what is left as resBool.
  ZRL_ASSERT(v.Kind <= resBool);
  if (AConvert(v, AResult, AError)) return true;
  // The converter may have written a partial or out-of-range value before it failed, so the start
  // value is put back.
  AResult = AStart;
  return false;
}

// Returns false so that a converter can write "conversion || EvalObjFailed(...)" and set the
// message in the same expression, only when the conversion has failed.
bool EvalObjFailed(UnicodeString& AError, const char16_t* AFormat, const UnicodeString& AText) {
  AError = Format(AFormat, {AText});
  return false;
}

}  // namespace

bool TZvQREvaluator::TryEvalAsString(const UnicodeString& AExpr, UnicodeString& AResult, UnicodeString& AError,
                                     const UnicodeString& AFloatMask) {
  // WithDateAsString is used here because the aim is a text: the sources consult GetDateAsString
  // for dates and choose between the text of a date and its day number. A result that is already a
  // text ignores AFloatMask, while integers and doubles both use it.
  return WithDateAsString([&] {
    return EvalObjTry(*this, AExpr, AResult, AError, UnicodeString(),
                      [&](const TQREvResult& v, UnicodeString& r, UnicodeString&) {
                        switch (v.Kind) {
                          case resInt:
                            r = AFloatMask.empty() ? IntToStr(v.intResult)
                                                   : ZRLFloat::FormatFloat(AFloatMask, static_cast<double>(v.intResult));
                            break;
                          case resDouble:
                            r = AFloatMask.empty() ? FloatToStr(v.dblResult)
                                                   : ZRLFloat::FormatFloat(AFloatMask, v.dblResult);
                            break;
                          case resString: r = v.strResult; break;
                          default: r = ZvBoolToLanguage(v.booResult); break;
                        }
                        return true;
                      });
  });
}

bool TZvQREvaluator::TryEvalAsInteger(const UnicodeString& AExpr, int64_t& AResult, UnicodeString& AError) {
  return EvalObjTry(*this, AExpr, AResult, AError, int64_t{0},
                    [](const TQREvResult& v, int64_t& r, UnicodeString& e) {
                      switch (v.Kind) {
                        case resInt: r = v.intResult; return true;
                        // Halves follow the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
                        case resDouble: {
                          // Halves to the even neighbour (the default rounding mode).
                          const double n = std::nearbyint(v.dblResult);
                          // The condition is written as a negated "inside the range" because NaN
                          // fails every comparison: it ends up refused here, whereas a test for
                          // "outside" would let it reach the cast, which is undefined for it.
                          if (!(n >= -9.2e18 && n <= 9.2e18)) return EvalObjFailed(e, SEvalNotInteger, FloatToStr(v.dblResult));
                          r = static_cast<int64_t>(n);
                          return true;
                        }
                        case resString:
                          return TryStrToInt64(v.strResult, r) || EvalObjFailed(e, SEvalNotInteger, v.strResult);
                        default: r = v.booResult ? 1 : 0; return true;
                      }
                    });
}

bool TZvQREvaluator::TryEvalAsFloat(const UnicodeString& AExpr, double& AResult, UnicodeString& AError) {
  return EvalObjTry(*this, AExpr, AResult, AError, 0.0, [](const TQREvResult& v, double& r, UnicodeString& e) {
    switch (v.Kind) {
      case resInt: r = static_cast<double>(v.intResult); return true;
      case resDouble: r = v.dblResult; return true;
      case resString: return TryStrToFloat(v.strResult, r) || EvalObjFailed(e, SEvalNotFloat, v.strResult);
      default: r = v.booResult ? 1 : 0; return true;
    }
  });
}

// The start value is true, so an empty condition counts as met. A text is judged only by whether
// it is blank, which makes the text 'false' true as well. Doubles go through ZRLFloat::IsZero6 and
// are not compared with an exact zero.
bool TZvQREvaluator::TryEvalAsBoolean(const UnicodeString& AExpr, bool& AResult, UnicodeString& AError) {
  return EvalObjTry(*this, AExpr, AResult, AError, true, [](const TQREvResult& v, bool& r, UnicodeString&) {
    switch (v.Kind) {
      case resInt: r = v.intResult != 0; break;
      case resDouble: r = !ZRLFloat::IsZero6(v.dblResult); break;
      case resString: r = !ZvIsBlank(v.strResult); break;
      default: r = v.booResult; break;
    }
    return true;
  });
}

bool TZvQREvaluator::TryEvalAsDateTime(const UnicodeString& AExpr, TDateTime& AResult, UnicodeString& AError) {
  return EvalObjTry(*this, AExpr, AResult, AError, CFxDate::NullDate(),
                    [](const TQREvResult& v, TDateTime& r, UnicodeString& e) {
                      // A number is a date-time only within the calendar: one past
                      // it would be stored as a day no reader can show.
                      switch (v.Kind) {
                        // Numbers are taken as day numbers, so 45000 is a day in 2023. r is
                        // assigned before the check; when the check fails, EvalObjTry puts the
                        // null date back.
                        case resInt:
                          r = static_cast<double>(v.intResult);
                          return CFxDateTime::ValidDate(r) || EvalObjFailed(e, SEvalNotDateTime, IntToStr(v.intResult));
                        case resDouble:
                          r = v.dblResult;
                          return CFxDateTime::ValidDate(r) || EvalObjFailed(e, SEvalNotDateTime, FloatToStr(v.dblResult));
                        case resString:
                          // A date field's text carries its time; an empty one is
                          // the null date.
                          if (ZvIsBlank(v.strResult)) return true;
                          return CFxDateTime::TryStrToDateTime(v.strResult, r) ||
                                 EvalObjFailed(e, SEvalNotDateTime, v.strResult);
                        default: r = v.booResult ? 1 : 0; return true;
                      }
                    });
}

// The raising form: what the trying form reports in its error text is thrown as a ZvError together
// with the expression, so the user can see which text failed.
UnicodeString TZvQREvaluator::EvalAsString(const UnicodeString& AExpr, const UnicodeString& AFloatMask) {
  UnicodeString result, error;
  if (!TryEvalAsString(AExpr, result, error, AFloatMask)) RaiseEvalError(AExpr, error);
  return result;
}

// ADefault stands for a failure, not for an empty expression. A blank AExpr counts as success, so
// the answer is an empty text even when a default is given.
UnicodeString TZvQREvaluator::EvalAsStringDef(const UnicodeString& AExpr, const UnicodeString& ADefault,
                                              const UnicodeString& AFloatMask) {
  UnicodeString result, error;
  return TryEvalAsString(AExpr, result, error, AFloatMask) ? result : ADefault;
}

// Builds the raising and the default form over each TryEvalAs method. The default applies to
// failures only: EvalAsIntegerDef with a blank text and default 7 returns 0, and EvalAsBooleanDef
// with a blank text and default false returns true.
#define OLVAR_TYPED_FORMS(TYPE, NAME)                                              \
  TYPE TZvQREvaluator::EvalAs##NAME(const UnicodeString& AExpr) {                  \
    TYPE result{};                                                                 \
    UnicodeString error;                                                           \
    if (!TryEvalAs##NAME(AExpr, result, error)) RaiseEvalError(AExpr, error);      \
    return result;                                                                 \
  }                                                                                \
  TYPE TZvQREvaluator::EvalAs##NAME##Def(const UnicodeString& AExpr, TYPE ADefault) { \
    TYPE result{};                                                                 \
    UnicodeString error;                                                           \
    return TryEvalAs##NAME(AExpr, result, error) ? result : ADefault;              \
  }

OLVAR_TYPED_FORMS(int64_t, Integer)
OLVAR_TYPED_FORMS(double, Float)
OLVAR_TYPED_FORMS(bool, Boolean)
OLVAR_TYPED_FORMS(TDateTime, DateTime)
#undef OLVAR_TYPED_FORMS

bool ZvTryWMCFStrToDate(const UnicodeString& AText, TDateTime& ADate) {
  // The text is cut at the first two dots and the rest must be the year alone, so "5.3.2024" gives
  // 5 March 2024 while a time after the year makes the parse fail. A year is taken literally: "24"
  // is the year 24, with no century added.
  UnicodeString text = Trim(AText);
  const UnicodeString day = ZvToken(text, u".");
  const UnicodeString month = ZvToken(text, u".");
  int32_t d = 0, m = 0, y = 0;
  if (!TryStrToInt(day, d) || !TryStrToInt(month, m) || !TryStrToInt(text, y)) return false;
  // Out of range parts are no date (and would wrap as words).
  if (d < 1 || d > 31 || m < 1 || m > 12 || y < 1 || y > 9999) return false;
  // The checks above do not know the length of a month: 31.2.2024 passes them and is refused here.
  // This call therefore has the final word on whether the date exists.
  return TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), ADate);
}

// For callers that accept the null date as the answer to an unreadable text. The null date is
// asked for again on failure and the local is not returned, so nothing half-written by the parse
// can come back.
TDateTime ZvWMCFStrToDateConvert(const UnicodeString& AText) {
  TDateTime date = CFxDate::NullDate();
  return ZvTryWMCFStrToDate(AText, date) ? date : CFxDate::NullDate();
}

// --- the parameter source ---------------------------------------------------------------

bool TZvParametersEvaluator::TZvParametersCalculateVariable::CalculateVariable(const UnicodeString& AName,
                                                                              TQREvResult& AResult) {
  // Returning false means "not mine" and lets the next source be asked. This is also the answer
  // when no parameter list is set for the call.
  auto* adapter = dynamic_cast<IZvParametersAdapter*>(fAdapter.get());
  TZvParameters* list = adapter ? adapter->GetVariables() : nullptr;
  if (!list) return false;
  bool owned = false;
  TZvParameter* p = FindParameter(list, AName, owned);
  if (!p) return false;
  // A parameter found in the list belongs to the list, while one made for an object's field
  // belongs to this call. The keeper holds only the second kind and frees it also when
  // ParameterToResult raises.
  std::unique_ptr<TZvParameter> keeper(owned ? p : nullptr);
  AResult = ParameterToResult(p);
  return true;
}

TZvParameter* TZvParametersEvaluator::TZvParametersCalculateVariable::FindParameter(TZvParameters* AParams,
                                                                                  const UnicodeString& AName,
                                                                                  bool& AOwned) {
  AOwned = false;
  if (!AParams) return nullptr;
  // The whole name is tried before it is split, so a parameter that itself has a dot in its name
  // wins over a path. Otherwise "Order.Customer.Name" is split at the first dot: "Order" is looked
  // up here and "Customer.Name" is passed on.
  if (TZvParameter* whole = AParams->ParamByName(AName)) return whole;
  const size_t dot = AName.find(u'.');
  if (dot == UnicodeString::npos || dot == 0) return nullptr;
  const UnicodeString head = AName.substr(0, dot);
  const UnicodeString tail = AName.substr(dot + 1);
  TZvParameter* h = AParams->ParamByName(head);
  if (!h) return nullptr;
  switch (h->GetDataType()) {
    case dtObject: {
      TObject* object = h->GetAsObject();
      // Once the head of the path has matched, a missing object is an error and not an unknown
      // name: raising stops the search, where a null result would send the name on to the next
      // source.
      if (!object) TZvQREvaluator::RaiseEvalError(AName, SZvNoObjectInParameter);
      return GetObjectFieldParam(object, tail, AOwned);
    }
    case dtInteger: {
      auto* integer = dynamic_cast<TZvIntegerParameter*>(h);
      // An object may also be passed as a handle, but only in an integer parameter holding a full
      // 64-bit value. An ordinary integer followed by a path is refused before its number is
      // looked up as a handle.
      if (!integer || !integer->IsFullInt64()) TZvQREvaluator::RaiseEvalError(AName, SZvObjectAsInteger);
      // The value is a handle of the one handle table, never an address.
      TObject* object = TZvObjectHandles::Lookup(integer->GetAsFullInt64());
      if (!object) TZvQREvaluator::RaiseEvalError(AName, SZvNoObjectInParameter);
      return GetObjectFieldParam(object, tail, AOwned);
    }
    default:
      // Descends into a nested list. When h is not a list the cast gives null, and the null test
      // at the top of this method turns that into "not found".
      return FindParameter(dynamic_cast<TZvParameters*>(h), tail, AOwned);
  }
}

TZvParameter* TZvParametersEvaluator::TZvParametersCalculateVariable::GetObjectFieldParam(
    TObject* AObject, const UnicodeString& AFieldName, bool& AOwned) {
  // The rest of the path goes to the object in one piece; its own field access resolves any
  // further dots. AOwned becomes true only when a filled parameter is handed over, and the
  // unique_ptr frees it if reading the value raises. No such field gives null and AOwned stays
  // false.
  IRef<IZvBusinessData> data = EvalObjBusinessData(AObject);
  std::unique_ptr<TZvParameter> p(data->CreateFieldParamRec(AFieldName));
  if (p) {
    data->GetFieldValueRec(p.get(), 0, false);
    AOwned = true;
  }
  return p.release();
}

// --- the object source ------------------------------------------------------------------

bool TZvObjectEvaluator::TZvObjectCalculateVariable::CalculateVariable(const UnicodeString& AName,
                                                                       TQREvResult& AResult) {
  auto* adapter = dynamic_cast<IZvObjectAdapter*>(fAdapter.get());
  if (!adapter) return false;
  // An object takes precedence over a data set: when one is set and does not know the name, the
  // answer is false and the data set is not tried.
  if (IRef<IZvBusinessObject> object = adapter->GetBusinessObject()) {
    IRef<IZvBusinessData> data = EvalObjAsBusinessData(IRef<IInterface>(object));
    std::unique_ptr<TZvParameter> p(data->CreateFieldParamRec(AName));
    if (!p) return false;
    data->GetFieldValueRec(p.get(), 0, false);
    AResult = ParameterToResult(p.get());
    return true;
  }
  IRef<IZvDataSetToEvaluator> dataSet = adapter->GetDataSet();
  if (!dataSet) return false;
  const TFieldToEvaluatorData d = dataSet->GetFieldToEvaluatorData(AName);
  // ftUnknown is the data set's sign for a name it does not have, so the name stays open for other
  // sources. A known field of an unsupported type goes on and becomes an error value instead.
  if (d.DataType == ftUnknown) return false;
  AResult = FieldDataToResult(d);
  return true;
}

// The counterpart of ParameterToResult for a data-set row. The row hands over its value already
// split by kind, and money is read from DataDouble along with plain floats, so it is treated as a
// double here.
TQREvResult TZvObjectEvaluator::TZvObjectCalculateVariable::FieldDataToResult(const TFieldToEvaluatorData& AData) {
  switch (AData.DataType) {
    case ftString: case ftVarBytes: case ftMemo: case ftWideString: case ftGuid:
      return TQREvResult::String(AData.DataString);
    case ftSmallint: case ftInteger: case ftWord:
      return TQREvResult::Int(AData.DataInt);
    case ftBoolean:
      return TQREvResult::Bool(AData.DataBoolean);
    case ftFloat: case ftCurrency: case ftBCD:
      return TQREvResult::Double(AData.DataDouble);
    case ftDate: case ftTime: case ftDateTime:
      if (fAdapter->GetDateAsString()) return TQREvResult::String(AData.DataString);
      return TQREvResult::Double(AData.DataDouble);
    default:
      return TQREvResult::Error(Format(SZvUnknownDataType, {ZvDataTypeCaption(EvalObjDataTypeOfField(AData.DataType))}));
  }
}

// --- TZvObjectEvaluator ------------------------------------------------------------------

class TZvObjectEvaluator::TZvObjectAdapter : public TZvInterfacedObject, public virtual IZvObjectAdapter {
 public:
  // The getters read the evaluator's fields at the moment they are asked. That is why the sources
  // can be built once in the constructor and still see the object or data set of the call that is
  // running.
  explicit TZvObjectAdapter(TZvObjectEvaluator* AEvaluator) : fEvaluator(AEvaluator) {}
  bool GetDateAsString() override { return fEvaluator->fDateAsString; }
  IRef<IZvBusinessObject> GetBusinessObject() override { return fEvaluator->fBusinessObject; }
  IRef<IZvDataSetToEvaluator> GetDataSet() override { return fEvaluator->fDataSet; }

 private:
  // A plain pointer back to the owner. It stays valid because the evaluator itself keeps the
  // adapter alive through its list of sources and releases that list in its destructor.
  TZvObjectEvaluator* fEvaluator;
};

// Lets an object evaluator reuse the parameter source of TZvParametersEvaluator, by offering its
// own fVariables through the interface that source expects.
class TZvObjectEvaluator::TZvParametersAdapter : public TZvInterfacedObject,
                                                 public virtual TZvParametersEvaluator::IZvParametersAdapter {
 public:
  explicit TZvParametersAdapter(TZvObjectEvaluator* AEvaluator) : fEvaluator(AEvaluator) {}
  bool GetDateAsString() override { return fEvaluator->fDateAsString; }
  TZvParameters* GetVariables() override { return fEvaluator->fVariables; }

 private:
  TZvObjectEvaluator* fEvaluator;
};

// The order of the two additions is the order of lookup: parameters come first and hide fields of
// the same name. If a call passes a parameter "Price" and an object with a field "Price", the
// expression sees the parameter.
TZvObjectEvaluator::TZvObjectEvaluator() {
  IRef<IZvAdapter> parameters = MakeObj<TZvParametersAdapter>(this);
  fVariableEvaluators->Add(MakeObj<TZvParametersEvaluator::TZvParametersCalculateVariable>(parameters));
  IRef<IZvAdapter> object = MakeObj<TZvObjectAdapter>(this);
  fVariableEvaluators->Add(MakeObj<TZvObjectCalculateVariable>(object));
}

TZvObjectEvaluator::~TZvObjectEvaluator() = default;

// Control functions such as TQREvIfFunction calculate their argument texts on a clone, so the data
// of the running call has to be copied for names inside those arguments to be found. The parameter
// list is shared, not copied, and has to outlive the use of the clone. A source of another
// evaluator class leaves these three fields alone.
void TZvObjectEvaluator::Assign(TQREvaluator* Source) {
  TZvQREvaluator::Assign(Source);
  if (auto* source = dynamic_cast<TZvObjectEvaluator*>(Source)) {
    fBusinessObject = source->fBusinessObject;
    fDataSet = source->fDataSet;
    fVariables = source->fVariables;
  }
}

// Sets what one call is given; when the call ends, normally or by a raise,
// object, data set and parameters are all nil again (also what an Assign
// left there), so nothing of a call outlives it.
struct TZvObjectEvaluator::TCallScope {
  explicit TCallScope(TZvObjectEvaluator* AEvaluator) : e(AEvaluator) {}
  TCallScope(const TCallScope&) = delete;
  TCallScope& operator=(const TCallScope&) = delete;
  // It clears all three fields, whichever of them this scope had set, and does not bring back
  // earlier values. After an inner scope has ended, an outer one has no data left, so an inner
  // call has to be the last thing an outer scope does.
  ~TCallScope() {
    e->fBusinessObject = nullptr;
    e->fDataSet = nullptr;
    e->fVariables = nullptr;
  }
  // Object, DataSet and Params each touch one field and return the scope for chaining. A field
  // that is not named keeps what an enclosing scope put there, and the overloads taking both an
  // object and parameters build on this.
  TCallScope& Object(const IRef<IZvBusinessObject>& AObject) {
    e->fBusinessObject = AObject;
    return *this;
  }
  TCallScope& DataSet(const IRef<IZvDataSetToEvaluator>& ADataSet) {
    e->fDataSet = ADataSet;
    return *this;
  }
  TCallScope& Params(TZvParameters* AParams) {
    e->fVariables = AParams;
    return *this;
  }
  TZvObjectEvaluator* e;
};

// With parameters alone the object source has neither object nor data set and answers false, so a
// data name missing from AParams is unknown.
TZvEvalConditionResult TZvObjectEvaluator::EvalCondition(TZvParameters* AParams, const UnicodeString& ACondition) {
  TCallScope scope(this);
  scope.Params(AParams);
  return TQREvaluator::EvalCondition(ACondition);
}

// Names are sought in AParams first and then in the object. The base method is named explicitly
// because this class has overloads of the same name.
TZvEvalConditionResult TZvObjectEvaluator::EvalCondition(const IRef<IZvBusinessObject>& AObject,
                                                         TZvParameters* AParams, const UnicodeString& ACondition) {
  TCallScope scope(this);
  scope.Object(AObject).Params(AParams);
  return TQREvaluator::EvalCondition(ACondition);
}

// The data set takes the place of the object; fBusinessObject has to be nil for it to be reached,
// which the end of each earlier scope sees to.
TZvEvalConditionResult TZvObjectEvaluator::EvalCondition(const IRef<IZvDataSetToEvaluator>& ADataSet,
                                                         TZvParameters* AParams, const UnicodeString& ACondition) {
  TCallScope scope(this);
  scope.DataSet(ADataSet).Params(AParams);
  return TQREvaluator::EvalCondition(ACondition);
}

TZvEvalDisplayResult TZvObjectEvaluator::EvalDisplay(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                                     const UnicodeString& AExpression,
                                                     const UnicodeString& AFloatMask) {
  TCallScope scope(this);
  scope.Object(AObject).Params(AParams);
  return TQREvaluator::EvalDisplay(AExpression, AFloatMask);
}

TZvEvalDisplayResult TZvObjectEvaluator::EvalDisplay(const IRef<IZvDataSetToEvaluator>& ADataSet,
                                                     TZvParameters* AParams, const UnicodeString& AExpression,
                                                     const UnicodeString& AFloatMask) {
  TCallScope scope(this);
  scope.DataSet(ADataSet).Params(AParams);
  return TQREvaluator::EvalDisplay(AExpression, AFloatMask);
}

TZvEvalDisplayResult TZvObjectEvaluator::EvalDisplayWithDateTimeOption(const IRef<IZvBusinessObject>& AObject,
                                                                       TZvParameters* AParams,
                                                                       const UnicodeString& AExpression,
                                                                       const UnicodeString& AFloatMask) {
  // The scope is opened outside WithDateAsString, so the object and parameters are in place for as
  // long as the base method runs under that option.
  TCallScope scope(this);
  scope.Object(AObject).Params(AParams);
  return WithDateAsString([&] { return TQREvaluator::EvalDisplay(AExpression, AFloatMask); });
}

TZvEvalDisplayResult TZvObjectEvaluator::EvalDisplayWithDateTimeOption(const IRef<IZvDataSetToEvaluator>& ADataSet,
                                                                       TZvParameters* AParams,
                                                                       const UnicodeString& AExpression,
                                                                       const UnicodeString& AFloatMask) {
  TCallScope scope(this);
  scope.DataSet(ADataSet).Params(AParams);
  return WithDateAsString([&] { return TQREvaluator::EvalDisplay(AExpression, AFloatMask); });
}

TZvEvalQRAExecutiveResult TZvObjectEvaluator::EvalQRAExecutive(const IRef<IZvBusinessObject>& AObject,
                                                               TZvParameters* AParams,
                                                               const UnicodeString& AExpression,
                                                               TZvParameter* AOutParams) {
  // The guard here covers only the data of the call. Failures are reported in the record by the
  // inherited method, so the scope normally ends by a plain return.
  TCallScope scope(this);
  scope.Object(AObject).Params(AParams);
  return TZvQREvaluator::EvalQRAExecutive(AExpression, AOutParams);
}

TZvEvalAmountResult TZvObjectEvaluator::EvalAmount(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                                   const UnicodeString& AExpression) {
  TCallScope scope(this);
  scope.Object(AObject).Params(AParams);
  return TZvQREvaluator::EvalAmount(AExpression);
}

void TZvObjectEvaluator::FieldsMultiChange(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                           const UnicodeString& AExpression,
                                           const TZvBusinessFieldDescRecord& AFieldDef, TZvParameter* APar,
                                           TStrings* AErrList) {
  TCallScope scope(this);
  scope.Object(AObject).Params(AParams);
  TZvQREvaluator::FieldsMultiChange(AExpression, AFieldDef, APar, AErrList);
}

// Sets only the object. fVariables is left as it is, so parameters set by an enclosing scope
// remain visible to the expression.
TQREvResult TZvObjectEvaluator::EvalObject(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr) {
  TCallScope scope(this);
  scope.Object(AObject);
  return Eval(AExpr);
}

// As EvalObject, except that a data-protection hit on a field of AObject is raised and not
// returned as an error value.
TQREvResult TZvObjectEvaluator::EvalObjectExcept(const IRef<IZvBusinessObject>& AObject,
                                                 const UnicodeString& AExpr) {
  TCallScope scope(this);
  scope.Object(AObject);
  return EvalExcept(AExpr);
}

bool TZvObjectEvaluator::TryEvalObjectAsString(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr,
                                               UnicodeString& AResult, UnicodeString& AError,
                                               const UnicodeString& AFloatMask) {
  AResult.clear();
  AError.clear();
  TCallScope scope(this);
  scope.Object(AObject);
  return TryEvalAsString(AExpr, AResult, AError, AFloatMask);
}

bool TZvObjectEvaluator::TryEvalObjectAsString(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                               const UnicodeString& AExpr, UnicodeString& AResult,
                                               UnicodeString& AError, const UnicodeString& AFloatMask) {
  AResult.clear();
  AError.clear();
  // This scope sets the parameters and the called overload adds the object in a scope of its own.
  // The inner scope clears everything on its way out; that does no harm because its result is
  // returned at once.
  TCallScope scope(this);
  scope.Params(AParams);
  return TryEvalObjectAsString(AObject, AExpr, AResult, AError, AFloatMask);
}

UnicodeString TZvObjectEvaluator::EvalObjectAsString(const IRef<IZvBusinessObject>& AObject,
                                                     const UnicodeString& AExpr, const UnicodeString& AFloatMask) {
  TCallScope scope(this);
  scope.Object(AObject);
  return EvalAsString(AExpr, AFloatMask);
}

UnicodeString TZvObjectEvaluator::EvalObjectAsString(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                                     const UnicodeString& AExpr, const UnicodeString& AFloatMask) {
  // Nested as in the trying form: the parameters are set here, the object by the overload that is
  // called, and nothing may be evaluated after that call returns.
  TCallScope scope(this);
  scope.Params(AParams);
  return EvalObjectAsString(AObject, AExpr, AFloatMask);
}

UnicodeString TZvObjectEvaluator::EvalObjectAsStringDef(const IRef<IZvBusinessObject>& AObject,
                                                        const UnicodeString& AExpr, const UnicodeString& ADefault,
                                                        const UnicodeString& AFloatMask) {
  TCallScope scope(this);
  scope.Object(AObject);
  return EvalAsStringDef(AExpr, ADefault, AFloatMask);
}

// For each type this gives the trying, the raising and the default form on one object. Each opens
// its scope before it calls the inherited typed form, so the object is released also when the
// raising form throws. The overloads with parameters are written out below the macro.
#define OLVAR_OBJECT_FORMS(TYPE, NAME)                                                                     \
  bool TZvObjectEvaluator::TryEvalObjectAs##NAME(const IRef<IZvBusinessObject>& AObject,                 \
                                                 const UnicodeString& AExpr, TYPE& AResult,               \
                                                 UnicodeString& AError) {                                 \
    AError.clear();                                                                                       \
    TCallScope scope(this);                                                                               \
    scope.Object(AObject);                                                                                \
    return TryEvalAs##NAME(AExpr, AResult, AError);                                                       \
  }                                                                                                       \
  TYPE TZvObjectEvaluator::EvalObjectAs##NAME(const IRef<IZvBusinessObject>& AObject,                    \
                                              const UnicodeString& AExpr) {                               \
    TCallScope scope(this);                                                                               \
    scope.Object(AObject);                                                                                \
    return EvalAs##NAME(AExpr);                                                                           \
  }                                                                                                       \
  TYPE TZvObjectEvaluator::EvalObjectAs##NAME##Def(const IRef<IZvBusinessObject>& AObject,               \
                                                   const UnicodeString& AExpr, TYPE ADefault) {           \
    TCallScope scope(this);                                                                               \
    scope.Object(AObject);                                                                                \
    return EvalAs##NAME##Def(AExpr, ADefault);                                                            \
  }

OLVAR_OBJECT_FORMS(int64_t, Integer)
OLVAR_OBJECT_FORMS(double, Float)
OLVAR_OBJECT_FORMS(bool, Boolean)
OLVAR_OBJECT_FORMS(TDateTime, DateTime)
#undef OLVAR_OBJECT_FORMS

bool TZvObjectEvaluator::TryEvalObjectAsFloat(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                              const UnicodeString& AExpr, double& AResult, UnicodeString& AError) {
  // The method generated by the macro touches only the object, so the parameters set in this scope
  // stay in force while it evaluates.
  AError.clear();
  TCallScope scope(this);
  scope.Params(AParams);
  return TryEvalObjectAsFloat(AObject, AExpr, AResult, AError);
}

bool TZvObjectEvaluator::TryEvalObjectAsBoolean(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                                const UnicodeString& AExpr, bool& AResult, UnicodeString& AError) {
  AError.clear();
  TCallScope scope(this);
  scope.Params(AParams);
  return TryEvalObjectAsBoolean(AObject, AExpr, AResult, AError);
}

bool TZvObjectEvaluator::EvalObjectAsBoolean(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                             const UnicodeString& AExpr) {
  // The raising form: a failed evaluation leaves as ZvError, and both scopes clear the data on the
  // way. A blank expression returns true.
  TCallScope scope(this);
  scope.Params(AParams);
  return EvalObjectAsBoolean(AObject, AExpr);
}

// --- the field list ---------------------------------------------------------------------

TZvFieldListItem::TZvFieldListItem(const UnicodeString& AName, const UnicodeString& ADescription,
                                   TZvDataType ADataType, bool AObjectLink, const TGUID& AClassID)
    : fDataType(ADataType),
      fObjectLink(AObjectLink),
      fClassID(AClassID),
      fDescription(ADescription),
      fName(AName),
      fValue(TZvParameter::CreateFromDataType(ADataType, AName)) {}

// The item owns the parameter it created in its constructor. A pointer returned by Add is
// therefore valid only until the list is cleared or destroyed.
TZvFieldListItem::~TZvFieldListItem() { delete fValue; }

// Sorted with dupError, so a field name can stand in the list once. The list keeps plain pointers
// to its items; freeing them is up to Clear.
TZvFieldList::TZvFieldList() : fItems(CFxCollectionsFactory<TZvFieldListItem*>::NewStrings()) {
  fItems->SetSorted(true);
  fItems->SetDuplicates(dupError);
}

TZvFieldList::~TZvFieldList() { Clear(); }

TZvParameter* TZvFieldList::Add(const UnicodeString& AName, const UnicodeString& ADescription,
                                TZvDataType ADataType) {
  return AddItem(AName, ADescription, ADataType, false, TGUID{});
}

// The value of such a field is the identifier of an object, kept as a text, and AClassID tells
// which class to create for it. Adding "Customer" this way lets an expression ask for
// "Customer.Name".
TZvParameter* TZvFieldList::AddObjectLink(const UnicodeString& AName, const UnicodeString& ADescription,
                                          const TGUID& AClassID) {
  return AddItem(AName, ADescription, dtString, true, AClassID);
}

TZvParameter* TZvFieldList::AddItem(const UnicodeString& AName, const UnicodeString& ADescription,
                                    TZvDataType ADataType, bool AObjectLink, const TGUID& AClassID) {
  // The unique_ptr lets go only after AddData has accepted the item, so a refused name does not
  // leak it. The returned parameter still belongs to the item: the caller fills in its value and
  // must not free it.
  auto item = std::make_unique<TZvFieldListItem>(AName, ADescription, ADataType, AObjectLink, AClassID);
  fItems->AddData(AName, item.get());
  return item.release()->Value();
}

int TZvFieldList::IndexOfName(const UnicodeString& AName) const { return fItems->IndexOf(AName); }

TZvFieldListItem* TZvFieldList::Items(int AIndex) const { return fItems->GetDataValue(AIndex); }

int TZvFieldList::Count() const { return fItems->GetCount(); }

void TZvFieldList::Clear() {
  // The items have to be deleted while the list still holds their pointers; after its own Clear
  // they could not be reached any more.
  for (int i = 0, n = fItems->GetCount(); i < n; ++i) delete fItems->GetDataValue(i);
  fItems->Clear();
}

// Builds new items with parameters of their own and copies the values into them, so the two lists
// share nothing afterwards. A null AList just empties this one. AList has to be a different list,
// because this one is emptied before the copying starts.
void TZvFieldList::Assign(const TZvFieldList* AList) {
  Clear();
  if (!AList) return;
  for (int i = 0, n = AList->Count(); i < n; ++i) {
    const TZvFieldListItem* source = AList->Items(i);
    AddItem(source->Name(), source->Description(), source->DataType(), source->ObjectLink(), source->ClassID())
        ->Assign(source->Value());
  }
}

// --- the field-list source ----------------------------------------------------------------

bool TZvFieldListEvaluator::TZvFieldListCalculateVariable::CalculateVariable(const UnicodeString& AName,
                                                                            TQREvResult& AResult) {
  auto* adapter = dynamic_cast<IZvFieldListAdapter*>(fAdapter.get());
  TZvFieldList* list = adapter ? adapter->GetVariables() : nullptr;
  if (!list) return false;
  const size_t dot = AName.find(u'.');
  // A name with no dot, or with a dot at its very start, is looked up as it stands. A name with a
  // dot further on is always taken as a link and a path; unlike in the parameter source, the whole
  // name is not tried first.
  if (dot == UnicodeString::npos || dot == 0) {
    const int i = list->IndexOfName(AName);
    if (i < 0) return false;
    AResult = ParameterToResult(list->Items(i)->Value());
    return true;
  }
  const int i = list->IndexOfName(AName.substr(0, dot));
  if (i < 0) return false;
  const UnicodeString tail = AName.substr(dot + 1);
  if (ZvIsBlank(tail)) return false;
  TZvFieldListItem* item = list->Items(i);
  // For "Customer.Name" the item "Customer" supplies the class and, as its text, the identifier;
  // "Name" is then read from the loaded object. The value has to be taken out at once, because the
  // next link to the same class may load another record into the same object.
  IRef<IZvBusinessData> object = GetLinkedObject(item->ClassID(), item->Value()->GetAsString());
  std::unique_ptr<TZvParameter> p(object->CreateFieldParamRec(tail));
  if (!p) return false;
  object->GetFieldValueRec(p.get(), 0, false);
  AResult = ParameterToResult(p.get());
  return true;
}

IRef<IZvBusinessData> TZvFieldListEvaluator::TZvFieldListCalculateVariable::GetLinkedObject(
    const TGUID& AClassID, const UnicodeString& AOID) {
  auto* adapter = dynamic_cast<IZvFieldListAdapter*>(fAdapter.get());
  TZvSortedInterfaceList* objects = adapter->GetObjects();
  // One object is kept for each class, not for each identifier. Two links of the same class, say
  // with identifiers A and B, take turns in one object, and reading A, B, A loads three times even
  // with caching on.
  const UnicodeString key = ZRLGuid::Pack(AClassID);
  IRef<IInterface> found = objects->FindObject(key);
  if (!found) {
    IRef<IZvBusinessObject> made = adapter->ObjectSpace()->CreateObject(AClassID);
    found = IRef<IInterface>(made);
    objects->Add(key, found);
  }
  IRef<IZvBusinessData> data = EvalObjAsBusinessData(found);
  IRef<IZvBusinessObject> object = ZvBusinessObjectSupports<IZvBusinessObject>(found);
  if (!object) throw EIntfCastError(u"Interface not supported");
  // Caching skips the load when the object already holds the wanted identifier. Changes stored
  // elsewhere in the meantime are then not seen; with caching off each read of a path loads the
  // object again.
  if (adapter->LoadCaching() && object->GetOID() == AOID) return data;
  object->Load(AOID, nullptr);
  return data;
}

// --- TZvFieldListEvaluator ------------------------------------------------------------------

class TZvFieldListEvaluator::TZvFieldListAdapter : public TZvInterfacedObject, public virtual IZvFieldListAdapter {
 public:
  explicit TZvFieldListAdapter(TZvFieldListEvaluator* AEvaluator) : fEvaluator(AEvaluator) {}
  bool GetDateAsString() override { return fEvaluator->fDateAsString; }
  TZvFieldList* GetVariables() override { return fEvaluator->fVariables; }
  TZvSortedInterfaceList* GetObjects() override { return fEvaluator->fObjects; }
  // Passed on as a call and not as a stored value: GetObjectSpace needs a report channel, and
  // GetLinkedObject asks for it only when it has to create an object. A list without links works
  // with no channel at all.
  IRef<IZvObjectSpace> ObjectSpace() override { return fEvaluator->GetObjectSpace(); }
  bool LoadCaching() override { return fEvaluator->fLoadCaching; }

 private:
  TZvFieldListEvaluator* fEvaluator;
};

TZvFieldListEvaluator::TZvFieldListEvaluator() : fObjects(new TZvSortedInterfaceList(dupError)) {
  IRef<IZvAdapter> adapter = MakeObj<TZvFieldListAdapter>(this);
  fVariableEvaluators->Add(MakeObj<TZvFieldListCalculateVariable>(adapter));
}

// The compiled queue refers to this evaluator, so it goes first, while the objects and the list
// still exist. The list is freed only when it is the evaluator's own; one set from outside stays
// with its owner.
TZvFieldListEvaluator::~TZvFieldListEvaluator() {
  if (FPrepared) UnPrepare();
  delete fObjects;
  if (fOwnsVariables) delete fVariables;
}

void TZvFieldListEvaluator::Assign(TQREvaluator* Source) {
  TZvQREvaluator::Assign(Source);
  auto* source = dynamic_cast<TZvFieldListEvaluator*>(Source);
  // The inherited Assign accepts any TZvQREvaluator. A source without a field list therefore gets
  // this far, and the list and objects of this evaluator stay as they are.
  if (!source) return;
  fLoadCaching = source->fLoadCaching;
  // An owned list is copied in depth, because the source will free its own; one that is not owned
  // is shared. SetVariables runs before the flag changes, as it uses the old flag to decide
  // whether the previous list must be freed.
  if (source->fOwnsVariables) {
    auto copy = std::make_unique<TZvFieldList>();
    copy->Assign(source->fVariables);
    SetVariables(copy.release());
    fOwnsVariables = true;
  } else {
    SetVariables(source->fVariables);
    fOwnsVariables = false;
  }
  // The objects themselves are shared by reference, which saves creating and loading them again in
  // a clone. A load by one evaluator changes what the other holds, and GetLinkedObject copes by
  // comparing identifiers before it skips a load.
  for (int i = 0, n = source->fObjects->GetCount(); i < n; ++i) {
    const UnicodeString key = source->fObjects->GetItem(i);
    // A class this evaluator already keeps stays with its own object.
    if (fObjects->IndexOf(key) < 0) fObjects->Add(key, source->fObjects->GetObject(i));
  }
}

void TZvFieldListEvaluator::SetVariables(TZvFieldList* AValue) {
  // Setting the same list again must do nothing: without this test an owned list would be freed
  // and then kept. The method does not change fOwnsVariables; a caller that changes the ownership
  // has to set the flag afterwards.
  if (AValue == fVariables) return;
  if (fOwnsVariables) delete fVariables;
  fVariables = AValue;
}

// Needs an application context and a report channel registered under ReportChannel(). A missing
// context raises, while a missing channel or object space is treated as a broken precondition and
// asserted.
IRef<IZvObjectSpace> TZvFieldListEvaluator::GetObjectSpace() {
  IRef<IZvApplicationContext> context = AppContext();
  if (!context) throw EIntfCastError(u"Interface not supported");
  IRef<TZvReportChannel> channel = ZvGetExtension<IZvRepChnlACe>(context)->ChannelByID(ReportChannel());
  ZRL_ASSERT(channel);
  IRef<IZvObjectSpace> space = channel->GetObjectSpace();
  ZRL_ASSERT(space);
  return space;
}

// The list of one call; the evaluator's own list comes back afterwards and
// nothing the caller passed is freed.
template <class F>
auto TZvFieldListEvaluator::WithFields(TZvFieldList* AFields, F&& AFunc) {
  // The old list is saved when restore is built, so this must stand before the assignment below
  // it. Unlike TCallScope this puts the former value back and so can be nested. fOwnsVariables is
  // not touched during the call and goes on describing the saved list.
  struct TRestore {
    TZvFieldListEvaluator* e;
    TZvFieldList* saved;
    ~TRestore() { e->fVariables = saved; }
  } restore{this, fVariables};
  fVariables = AFields;
  // The result is built before restore runs, so the whole evaluation sees AFields. The return type
  // is deduced from the passed function, which is why this definition has to stand before its
  // uses.
  return AFunc();
}

TZvEvalConditionResult TZvFieldListEvaluator::EvalCondition(TZvFieldList* AFields, const UnicodeString& ACondition) {
  return WithFields(AFields, [&] { return TQREvaluator::EvalCondition(ACondition); });
}

TZvEvalDisplayResult TZvFieldListEvaluator::EvalDisplay(TZvFieldList* AFields, const UnicodeString& AExpression,
                                                        const UnicodeString& AFloatMask) {
  return WithFields(AFields, [&] { return TQREvaluator::EvalDisplay(AExpression, AFloatMask); });
}

TZvEvalDisplayResult TZvFieldListEvaluator::EvalDisplayWithDateTimeOption(TZvFieldList* AFields,
                                                                          const UnicodeString& AExpression,
                                                                          const UnicodeString& AFloatMask) {
  // Both settings wrap the evaluation: the caller's list is in place first and is put back last,
  // also when EvalDisplay raises.
  return WithFields(AFields, [&] {
    return WithDateAsString([&] { return TQREvaluator::EvalDisplay(AExpression, AFloatMask); });
  });
}

TQREvResult TZvFieldListEvaluator::EvalFields(TZvFieldList* AFields, const UnicodeString& AExpr) {
  return WithFields(AFields, [&] { return Eval(AExpr); });
}

// Raises a data-protection hit, where EvalFields returns it as an error value. The evaluator's own
// list is put back in both cases.
TQREvResult TZvFieldListEvaluator::EvalFieldsExcept(TZvFieldList* AFields, const UnicodeString& AExpr) {
  return WithFields(AFields, [&] { return EvalExcept(AExpr); });
}

bool TZvFieldListEvaluator::TryEvalFieldsAsString(TZvFieldList* AFields, const UnicodeString& AExpr,
                                                  UnicodeString& AResult, UnicodeString& AError,
                                                  const UnicodeString& AFloatMask) {
  AResult.clear();
  AError.clear();
  return WithFields(AFields, [&] { return TryEvalAsString(AExpr, AResult, AError, AFloatMask); });
}

UnicodeString TZvFieldListEvaluator::EvalFieldsAsString(TZvFieldList* AFields, const UnicodeString& AExpr,
                                                        const UnicodeString& AFloatMask) {
  return WithFields(AFields, [&] { return EvalAsString(AExpr, AFloatMask); });
}

UnicodeString TZvFieldListEvaluator::EvalFieldsAsStringDef(TZvFieldList* AFields, const UnicodeString& AExpr,
                                                           const UnicodeString& ADefault,
                                                           const UnicodeString& AFloatMask) {
  return WithFields(AFields, [&] { return EvalAsStringDef(AExpr, ADefault, AFloatMask); });
}

// The same three forms as for objects, but over a field list. The lambda captures by reference, so
// the trying form writes directly into the caller's AResult and AError. The blank-text rule of the
// typed forms applies here too: the start value is returned and not ADefault.
#define OLVAR_FIELD_FORMS(TYPE, NAME)                                                                          \
  bool TZvFieldListEvaluator::TryEvalFieldsAs##NAME(TZvFieldList* AFields, const UnicodeString& AExpr,        \
                                                    TYPE& AResult, UnicodeString& AError) {                   \
    AError.clear();                                                                                           \
    return WithFields(AFields, [&] { return TryEvalAs##NAME(AExpr, AResult, AError); });                      \
  }                                                                                                           \
  TYPE TZvFieldListEvaluator::EvalFieldsAs##NAME(TZvFieldList* AFields, const UnicodeString& AExpr) {         \
    return WithFields(AFields, [&] { return EvalAs##NAME(AExpr); });                                          \
  }                                                                                                           \
  TYPE TZvFieldListEvaluator::EvalFieldsAs##NAME##Def(TZvFieldList* AFields, const UnicodeString& AExpr,      \
                                                      TYPE ADefault) {                                        \
    return WithFields(AFields, [&] { return EvalAs##NAME##Def(AExpr, ADefault); });                           \
  }

OLVAR_FIELD_FORMS(int64_t, Integer)
OLVAR_FIELD_FORMS(double, Float)
OLVAR_FIELD_FORMS(bool, Boolean)
OLVAR_FIELD_FORMS(TDateTime, DateTime)
#undef OLVAR_FIELD_FORMS
#undef OLVAR_CALC_TEXT

// --- the key-value evaluator of business objects -----------------------------------------------

namespace {

// Puts a TZvObjectEvaluator behind the TZvKeyValueEvaluator interface, so that code working with
// business objects can evaluate expressions without knowing the evaluator classes.
// OpenReportChannel and DropReportChannel frame its use when expressions need a channel.
class TZvObjectKeyValueEvaluator : public TZvKeyValueEvaluator {
 public:
  bool GetPrepared() const override { return fEvaluator.Prepared(); }
  TZvKeyValueResult EvalObject(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpression) override {
    // Back to the pool unprepared also when the evaluation raises.
    TEvalObjUnprepare unprepare{&fEvaluator};
    const TQREvResult v = fEvaluator.EvalObject(AObject, AExpression);
    TZvKeyValueResult r;
    // The cast requires TKind to list its values in the order of TQREvResultType; a change to one
    // has to be made in the other. The currency mark curResult is not carried over, so a money
    // amount continues by its kind and plain values.
    r.Kind = static_cast<TZvKeyValueResult::TKind>(v.Kind);
    r.IntValue = v.intResult;
    r.DblValue = v.dblResult;
    r.StrValue = v.strResult;
    r.BoolValue = v.booResult;
    return r;
  }
  void OpenReportChannel(const IRef<IZvApplicationContext>& AContext,
                         const IRef<IZvObjectSpace>& AObjectSpace) override {
    // Without a context, or when the extension is not there, the evaluator simply stays without a
    // channel. Each opening should be followed by DropReportChannel before the next one, since the
    // new identifier overwrites the one by which the earlier channel can be dropped.
    fChannels = AContext ? ZvQueryExtension<IZvRepChnlACe>(AContext) : nullptr;
    if (!fChannels) return;
    fEvaluator.SetReportChannel(fChannels->CreateChannel(AObjectSpace));
  }
  void DropReportChannel() override {
    // The identifier is copied and taken from the evaluator before the channel goes, so the
    // evaluator never names a dropped channel. An empty identifier means none was opened, which
    // makes a repeated call harmless.
    const UnicodeString id = fEvaluator.ReportChannel();
    fEvaluator.SetReportChannel(UnicodeString());
    if (fChannels && !id.empty()) fChannels->DropChannel(id);
    fChannels = nullptr;
  }

 private:
  TZvObjectEvaluator fEvaluator;
  IRef<IZvRepChnlACe> fChannels;
};

}  // namespace

// Registers how to make a key-value evaluator; each call of the factory builds a new one. This has
// to run before business objects ask for an evaluator, and uEvalObjFinalization withdraws the
// factory again.
void uEvalObjInitialization() {
  ZvSetKeyValueEvaluatorFactory([] { return std::make_unique<TZvObjectKeyValueEvaluator>(); });
}

void uEvalObjFinalization() { ZvSetKeyValueEvaluatorFactory(nullptr); }

/*
 * Compiles the text of an expression into a queue of elements in prefix order and evaluates it
 * from there. Prepare splits the text by operator levels down to factors, adding elements as it
 * goes; Value rewinds the queue and asks the first element, which draws its operands from the same
 * queue. Most faults become error elements or error results that travel up like values; some
 * conditions are thrown. An environment holds named user functions, each with its own evaluator,
 * and must be prepared before they are called. The last part brings a user's text into the form
 * the compiler reads.
 */
#include "qrexpr.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "DB.h"
#include "Filer.h"
#include "FloatFormat.h"
#include "Variants.h"
#include "iAppContext.h"
#include "iDataProtection.h"
#include "iDateTime.h"
#include "iFormatSettings.h"
#include "iGenericsCollectionsFactory.h"
#include "iObjectSpaces.h"
#include "iReportFunctionLibrary.h"
#include "iZRLFloats.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "iZelvoClientACe.h"
#include "uCoreFunc.h"
#include "uError.h"
#include "uEvalObjResultTypes.h"
#include "uMixFunc.h"
#include "uRepChnl.h"
#include "uRepFunc.h"

// Read while a call is compiled, so a change does not touch queues that are ready. Control
// functions compile their parameters at each evaluation and meet the new character there.
Char ArgumentSeparator = u',';

namespace {

// Compile and evaluation levels of this thread: nested texts, chains of
// operators, control functions and user functions all count, so that a
// user's text never exhausts the stack (evaluators run on pool threads too).
thread_local int tDepth = 0;
// Set while Unprepare runs on this thread, so that a call back into it from there returns at once.
thread_local bool tEnvironmentUnpreparing = false;

// Counts one level for as long as the object lives. The destructor takes the level back when an
// exception unwinds too, so a compile cut short by TQRTooDeep leaves the thread's count as it
// found it. Exactly kQRMaxDepth levels are still allowed.
struct TQRDepth {
  TQRDepth() { ++tDepth; }
  ~TQRDepth() { --tDepth; }
  TQRDepth(const TQRDepth&) = delete;
  TQRDepth& operator=(const TQRDepth&) = delete;
  bool Exceeded() const { return tDepth > kQRMaxDepth; }
};

// Unwinds a compile that nests too deep; Prepare turns it into one error.
struct TQRTooDeep {};

void CheckCompileDepth(const TQRDepth& ADepth) {
  if (ADepth.Exceeded()) throw TQRTooDeep{};
}

UnicodeString Cut100(StringView AText) { return UnicodeString(AText.substr(0, 100)); }

// The deepest parenthesis outside strings and brackets.
int MaxParenDepth(StringView AText) {
  // Runs in a loop before the recursive compile starts, so a text with too many parentheses is
  // refused without any stack use. "(1+(2))" gives 2 and "'(('" gives 0, because a quoted
  // parenthesis does not count.
  bool inStr = false, inBr = false;
  int depth = 0, max = 0;
  for (Char c : AText) {
    if (c == u'\'' && !inBr) {
      inStr = !inStr;
    } else if (!inStr) {
      if (!inBr && c == u'[') inBr = true;
      else if (inBr && c == u']') inBr = false;
      else if (!inBr && c == u'(') max = std::max(max, ++depth);
      else if (!inBr && c == u')') --depth;
    }
  }
  return max;
}

Char LowerAscii(Char c) { return c >= u'A' && c <= u'Z' ? static_cast<Char>(c + 32) : c; }

bool IsLatinLetter(Char c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Characters after which a "+" or "-" is a sign.
bool IsOperatorChar(Char c) {
  // U+0096 stands here because CompileBinary reads it as a minus as well.
  switch (c) {
    case u'+': case u'-': case u'*': case u'/': case u'<': case u'>': case u'=': case u'\u0096':
      return true;
    default:
      return false;
  }
}

// Whether the operator character at AAt has a left operand: something
// other than blanks before it that is no operator, neither a symbol nor
// one of the words "or", "and" and "not". Blanks around an operator are
// no sign: "10 - 2 + 3" is 11 as "10-2+3" is.
bool HasLeftOperand(StringView AText, size_t AAt) {
  // Steps back over blanks, then looks at what stands there. In "10 - 2" the word before the minus
  // is "10", so it has an operand; in "x and -y" the word is "and", so the minus is a sign. The
  // word test counts only for a whole word, one at the start of the text or after a blank.
  size_t j = AAt;
  while (j > 0 && AText[j - 1] == u' ') --j;
  if (j == 0 || IsOperatorChar(AText[j - 1])) return false;
  if (j == AAt) return true;
  size_t w = j;
  while (w > 0 && AText[w - 1] != u' ' && AText[w - 1] != u'(' && AText[w - 1] != u')') --w;
  UnicodeString word(AText.substr(w, j - w));
  for (Char& c : word)
    if (c >= u'A' && c <= u'Z') c = static_cast<Char>(c + 32);
  return !(w == 0 || AText[w - 1] == u' ') || (word != u"or" && word != u"and" && word != u"not");
}

StringView TrimBlanksView(StringView AText) {
  size_t b = 0, e = AText.size();
  while (b < e && AText[b] == u' ') ++b;
  while (e > b && AText[e - 1] == u' ') --e;
  return AText.substr(b, e - b);
}

// Without the client extension the answer is false, and IF then passes the error of its condition
// on.
bool ClientIfErrorAsFalse() {
  IRef<IZvZelvoClientACe> client = ZvQueryExtension<IZvZelvoClientACe>(AppContext());
  return client && client->GetQRFuncIfErrorAsFalse();
}

}  // namespace

// --- values ---------------------------------------------------------------------

TQREvResult TQREvResult::Int(int64_t v) { return {resInt, v, 0, {}, false, false}; }
TQREvResult TQREvResult::Double(double v) { return {resDouble, 0, v, {}, false, false}; }
// An amount carries two forms at once: the exact value times 10,000 in intResult and the rounded
// double in dblResult. 12.5 is held as 125000 and 12.5. Code that ignores curResult sees an
// ordinary resDouble, so whoever changes one form must change the other.
TQREvResult TQREvResult::Money(int64_t AScaled) {
  return {resDouble, AScaled, Currency::FromScaled(AScaled).ToDouble(), {}, false, true};
}
TQREvResult TQREvResult::String(UnicodeString v) { return {resString, 0, 0, std::move(v), false, false}; }
TQREvResult TQREvResult::Bool(bool v) { return {resBool, 0, 0, {}, v, false}; }
// The message travels in strResult, the same field a text uses, so Kind must be looked at before
// strResult is taken for a value.
TQREvResult TQREvResult::Error(UnicodeString AMessage) {
  return {resError, 0, 0, std::move(AMessage), false, false};
}

UnicodeString QROperatorSymbol(TQREvOperator AOp) {
  // Indexed by the operator's value, so the order here must stay that of the enumeration.
  static const char16_t* const kSymbols[] = {u"<", u"<=", u">", u">=", u"=", u"<>", u"+", u"-",
                                             u"or", u"*", u"/", u"and", u""};
  return kSymbols[AOp];
}

// An error has no text form and is thrown with its message. Operators test for errors before they
// turn operands into texts, so the throw is for outside readers such as AsString.
UnicodeString QREvResultToString(const TQREvResult& AValue) {
  switch (AValue.Kind) {
    case resInt: return IntToStr(AValue.intResult);
    case resDouble: return FloatToStr(AValue.dblResult);
    case resString: return AValue.strResult;
    case resBool: return ZvBoolToLanguage(AValue.booResult);
    default: throw Exception(Format(SQRExprError, {AValue.strResult}));
  }
}

// --- queue ------------------------------------------------------------------------

TQRFiFo::~TQRFiFo() {
  // The queue owns its elements. Whoever puts one in must not delete it.
  for (TQREvElement* e : FiFo) delete e;
}

// Takes the front element out and hands it to the caller, who owns it from then on. The read
// position goes down by one with the items, so it still stands at the same element.
TQREvElement* TQRFiFo::GetAndFree() {
  if (FiFo.empty()) return nullptr;
  TQREvElement* e = FiFo.front();
  FiFo.erase(FiFo.begin());
  if (FNextItem > 0) --FNextItem;
  return e;
}

// --- elements --------------------------------------------------------------------

TQREvResult TQREvElement::Value(TQRFiFo* FiFo) { return TQREvResult::Error(); }

namespace {

// Elements stand in prefix order: "2+3*4" is queued as +, 2, *, 3, 4. Asking an element for its
// value therefore takes exactly its own operands off the read position, and the next call finds
// the next operand.
TQREvResult NextOperand(TQRFiFo* FiFo) {
  TQREvElement* e = FiFo ? FiFo->Get() : nullptr;
  return e ? e->Value(FiFo) : TQREvResult::Error(SQRIncomplete);
}

// A resInt beside a resDouble becomes a resDouble; any other pair of
// different kinds becomes two texts.
void UnifyOperandKinds(TQREvResult& L, TQREvResult& R) {
  // Beside a text or a Boolean a number becomes a text: 5 = '5' is true, and 1 + 'a' gives "1a".
  // Errors must be sorted out before this call, since turning one into a text throws.
  if (L.Kind == R.Kind) return;
  if (L.Kind == resInt && R.Kind == resDouble) {
    L = TQREvResult::Double(static_cast<double>(L.intResult));
  } else if (L.Kind == resDouble && R.Kind == resInt) {
    R = TQREvResult::Double(static_cast<double>(R.intResult));
  } else {
    L = TQREvResult::String(QREvResultToString(L));
    R = TQREvResult::String(QREvResultToString(R));
  }
}

template <class T>
bool Relate(TQREvOperator AOp, const T& A, const T& B) {
  // The default branch answers "not equal", so callers handle arithmetic and logical operators
  // before they come here.
  switch (AOp) {
    case opLess: return A < B;
    case opLessOrEqual: return A <= B;
    case opGreater: return A > B;
    case opGreaterOrEqual: return A >= B;
    case opEqual: return A == B;
    default: return A != B;
  }
}

// Whole numbers that leave 64 bits are out of the range of numbers, never
// a wrapped value stored with success.
template <class TOp>
TQREvResult Checked(TOp AOp, int64_t A, int64_t B) {
  // The overflow builtins return true when the exact result does not fit, and r then holds a
  // wrapped value that must not be used.
  int64_t r = 0;
  return AOp(A, B, &r) ? TQREvResult::Error(SQROverflow) : TQREvResult::Int(r);
}

TQREvResult OperateInt(TQREvOperator AOp, int64_t A, int64_t B) {
  switch (AOp) {
    case opPlus: return Checked([](int64_t a, int64_t b, int64_t* r) { return __builtin_add_overflow(a, b, r); }, A, B);
    case opMinus: return Checked([](int64_t a, int64_t b, int64_t* r) { return __builtin_sub_overflow(a, b, r); }, A, B);
    case opMul: return Checked([](int64_t a, int64_t b, int64_t* r) { return __builtin_mul_overflow(a, b, r); }, A, B);
    // Division of whole numbers gives a double even when it comes out even: 6/2 is 3.0 and 7/2 is
    // 3.5. The zero test comes first because a double division would give an infinity instead of
    // the proper message.
    case opDiv:
      if (B == 0) return TQREvResult::Error(SQRDivByZero);
      return TQREvResult::Double(static_cast<double>(A) / static_cast<double>(B));
    // Between whole numbers these work on the bits, not on truth: 6 or 1 is 7, and 6 and 3 is 2.
    case opOr: return TQREvResult::Int(A | B);
    case opAnd: return TQREvResult::Int(A & B);
    default: return TQREvResult::Bool(Relate(AOp, A, B));
  }
}

// A number at four places, times 10,000; false where it has no such form
// (a double out of the currency range).
bool ScaledAmount(const TQREvResult& AValue, int64_t& AScaled) {
  if (AValue.curResult) {
    AScaled = AValue.intResult;
    return true;
  }
  // A whole number too large to be multiplied by 10,000 also has no scaled form, and the pair
  // falls back to the rules for doubles.
  if (AValue.Kind == resInt) return !__builtin_mul_overflow(AValue.intResult, int64_t{10000}, &AScaled);
  if (AValue.Kind != resDouble || !std::isfinite(AValue.dblResult)) return false;
  // Rounds to the nearest step of 0.0001: 1.50004 becomes 15000.4 and then 15000. The upper limit
  // is tested with ">=" because 2 to the 63rd is itself already outside int64_t.
  const long double scaled = std::nearbyint(static_cast<long double>(AValue.dblResult) * 10000.0L);
  if (scaled < -9223372036854775808.0L || scaled >= 9223372036854775808.0L) return false;
  AScaled = static_cast<int64_t>(scaled);
  return true;
}

// Currency beside a number: sums and differences of two amounts stay exact
// amounts, comparisons are exact at four places. False leaves the pair to
// the numbers' rules.
bool OperateCurrency(TQREvOperator AOp, const TQREvResult& L, const TQREvResult& R, TQREvResult& AResult) {
  int64_t a = 0, b = 0, r = 0;
  if (!ScaledAmount(L, a) || !ScaledAmount(R, b)) return false;
  switch (AOp) {
    case opPlus: case opMinus:
      // An amount plus a plain number is no exact sum of amounts and is left to the doubles. Two
      // amounts, 1.10 and 2.20, add as 11000 + 22000 = 33000 with no rounding.
      if (!L.curResult || !R.curResult) return false;
      AResult = (AOp == opPlus ? __builtin_add_overflow(a, b, &r) : __builtin_sub_overflow(a, b, &r))
                    ? TQREvResult::Error(SQROverflow)
                    : TQREvResult::Money(r);
      return true;
    case opLess: case opLessOrEqual: case opGreater: case opGreaterOrEqual: case opEqual: case opUnequal:
      // One amount is enough for an exact comparison; the other side is rounded to four places
      // first, so the amount 1.5 equals the double 1.50004.
      AResult = TQREvResult::Bool(Relate(AOp, a, b));
      return true;
    default: return false;
  }
}

// Doubles are equal when they show alike: rounded to the 15 significant
// digits the evaluator displays, at the larger one's magnitude ("0.1+0.2"
// equals "0.3"). Order holds only between values that differ so.
int CompareDisplayed(double A, double B) {
  // Also takes care of two zeros. After it at least one value is not zero, so the logarithm below
  // has a finite argument above zero.
  if (A == B) return 0;
  const long double larger = std::max(std::fabs(static_cast<long double>(A)), std::fabs(static_cast<long double>(B)));
  // For 0.1+0.2 and 0.3 the larger has exponent -1, the scale is 10 to the 15th, and both round to
  // 300000000000000, so they count as equal. The scale comes from the larger value alone, because
  // two scales would make the rounded numbers incomparable.
  const int exponent = static_cast<int>(std::floor(std::log10(larger)));
  const long double scale = std::pow(10.0L, 14 - exponent);
  const long double a = std::nearbyint(A * scale), b = std::nearbyint(B * scale);
  if (a == b) return 0;
  return A < B ? -1 : 1;
}

// An infinity or a NaN from an operation ends here as an error, so later operators do not count on
// with it.
TQREvResult Finite(double AValue) {
  if (!std::isfinite(AValue)) return TQREvResult::Error(SQROverflow);
  return TQREvResult::Double(AValue);
}

TQREvResult OperateDouble(TQREvOperator AOp, double A, double B) {
  switch (AOp) {
    case opPlus: return Finite(A + B);
    case opMinus: return Finite(A - B);
    case opMul: return Finite(A * B);
    case opDiv:
      if (B == 0.0) return TQREvResult::Error(SQRDivByZero);
      return Finite(A / B);
    case opOr: return TQREvResult::Error(Format(u"Oper\u00e1tor %s nen\u00ed kompatibiln\u00ed s numerick\u00fdm v\u00fdrazem", {u"OR"}));
    case opAnd: return TQREvResult::Error(Format(u"Oper\u00e1tor %s nen\u00ed kompatibiln\u00ed s numerick\u00fdm v\u00fdrazem", {u"AND"}));
    default:
      if (!std::isfinite(A) || !std::isfinite(B)) return TQREvResult::Error(SQROverflow);
      // The comparison gives -1, 0 or 1, and the operator is then applied to that number and 0:
      // for "<" the values -1 < 0 give true. All six relations thus share one idea of equality.
      return TQREvResult::Bool(Relate(AOp, CompareDisplayed(A, B), 0));
  }
}

TQREvResult OperateString(TQREvOperator AOp, TQREvResult& L, const TQREvResult& R) {
  switch (AOp) {
    case opPlus:
      // Appends to the left operand's own buffer and moves it out, which spares a copy in long
      // chains; L has no usable text afterwards.
      L.strResult += R.strResult;
      return std::move(L);
    case opMinus: return TQREvResult::Error(u"Nelze ode\u010d\u00edst znakov\u00fd v\u00fdraz");
    case opMul: return TQREvResult::Error(u"Nelze n\u00e1sobit znakov\u00fd v\u00fdraz");
    case opDiv: return TQREvResult::Error(u"Nelze d\u011blit znakov\u00fd v\u00fdraz");
    case opOr: return TQREvResult::Error(Format(u"Oper\u00e1tor %s nen\u00ed kompatibiln\u00ed se znakov\u00fdm v\u00fdrazem", {u"OR"}));
    case opAnd: return TQREvResult::Error(Format(u"Oper\u00e1tor %s nen\u00ed kompatibiln\u00ed se znakov\u00fdm v\u00fdrazem", {u"AND"}));
    default: return TQREvResult::Bool(Relate(AOp, L.strResult, R.strResult));
  }
}

TQREvResult OperateBool(TQREvOperator AOp, bool A, bool B) {
  switch (AOp) {
    case opEqual: return TQREvResult::Bool(A == B);
    case opUnequal: return TQREvResult::Bool(A != B);
    case opPlus: return TQREvResult::Error(u"Nelze p\u0159i\u010d\u00edst boolovsk\u00fd v\u00fdraz");
    case opMinus: return TQREvResult::Error(u"Nelze ode\u010d\u00edst boolovsk\u00fd v\u00fdraz");
    case opMul: return TQREvResult::Error(u"Nelze n\u00e1sobit boolovsk\u00fd v\u00fdraz");
    case opDiv: return TQREvResult::Error(u"Nelze d\u011blit boolovsk\u00fd v\u00fdraz");
    // Both sides have been evaluated by now, so "and" and "or" do not shield the right side: an
    // error there makes the whole result an error even if the left side decides.
    case opOr: return TQREvResult::Bool(A || B);
    case opAnd: return TQREvResult::Bool(A && B);
    default:
      return TQREvResult::Error(
          Format(u"Oper\u00e1tor %s nen\u00ed kompatibiln\u00ed s boolovsk\u00fdm v\u00fdrazem", {QROperatorSymbol(AOp)}));
  }
}

}  // namespace

TQREvResult TQREvElementOperator::Value(TQRFiFo* FiFo) {
  TQRDepth depth;
  // Both operands are drawn before either is tested for an error. If the right one were skipped,
  // its elements would stay in the queue and an enclosing operator would read them as its own
  // operand.
  TQREvResult L = NextOperand(FiFo);
  TQREvResult R = NextOperand(FiFo);
  if (L.Kind == resError) return L;
  if (R.Kind == resError) return R;
  // Amounts get the first try. Where OperateCurrency declines, as for a product, a quotient or a
  // text beside an amount, the marks come off and the pair is treated as ordinary numbers or
  // texts.
  if (L.curResult || R.curResult) {
    TQREvResult money;
    if (OperateCurrency(FOpCode, L, R, money)) return money;
    L.curResult = R.curResult = false;
  }
  UnifyOperandKinds(L, R);
  switch (L.Kind) {
    case resInt: return OperateInt(FOpCode, L.intResult, R.intResult);
    case resDouble: return OperateDouble(FOpCode, L.dblResult, R.dblResult);
    case resString: return OperateString(FOpCode, L, R);
    default: return OperateBool(FOpCode, L.booResult, R.booResult);
  }
}

TQREvResult TQREvElementNegate::Value(TQRFiFo* FiFo) {
  TQRDepth depth;
  TQREvElement* e = FiFo ? FiFo->Get() : nullptr;
  // Nothing left in the queue after a "not" gives an error without a message.
  if (!e) return TQREvResult::Error();
  TQREvResult v = e->Value(FiFo);
  switch (v.Kind) {
    case resInt:
      // The smallest 64-bit number has no positive counterpart, so negating it would overflow.
      if (v.intResult == INT64_MIN) return TQREvResult::Error(SQROverflow);
      v.intResult = -v.intResult;
      break;
    case resDouble:
      if (v.curResult) {
        if (v.intResult == INT64_MIN) return TQREvResult::Error(SQROverflow);
        // Both forms of an amount change sign together; otherwise a later exact sum would use the
        // old sign.
        v.intResult = -v.intResult;
      }
      v.dblResult = -v.dblResult;
      break;
    // The element is queued for the word "not": a Boolean is inverted, while a number changes its
    // sign, so "not 5" is -5.
    case resBool: v.booResult = !v.booResult; break;
    default: v.Kind = resError; break;  // the text stays as the message
  }
  return v;
}

TQREvElementWrapper::TQREvElementWrapper(TQREvEmbeddedFunction* AEmbeddedFunction)
    : FEmbeddedFunction(AEmbeddedFunction) {
  // The wrapper sits in some evaluator's queue and keeps the function alive there, even when the
  // environment drops the name in the meantime.
  FEmbeddedFunction->Hold();
}

TQREvElementWrapper::~TQREvElementWrapper() { FEmbeddedFunction->Release(); }

TQREvResult TQREvElementWrapper::Value(TQRFiFo* FiFo) { return FEmbeddedFunction->Value(FiFo); }

TQREvElementDataField::TQREvElementDataField(TField* AField)
    : FDataSet(AField->DataSet()), FFieldNo(AField->DataSet() ? AField->DataSet()->Fields().IndexOf(AField) : -1),
      FField(AField) {}

TQREvResult TQREvElementDataField::Value(TQRFiFo* FiFo) {
  // Fields the data set makes itself are new objects after every open.
  if (FDataSet && FDataSet->DefaultFields() && FFieldNo >= 0 && FFieldNo < FDataSet->Fields().Count())
    FField = FDataSet->Fields()[FFieldNo];
  TField* f = FField;
  // The order of the tests matters: a float field marked as currency has to be caught before the
  // plain float test, or its values would lose the exact form.
  if (dynamic_cast<TWideStringField*>(f)) return TQREvResult::String(f->AsString());
  if (dynamic_cast<TIntegerField*>(f)) return TQREvResult::Int(f->AsLargeInt());
  auto* floatField = dynamic_cast<TFloatField*>(f);
  if ((floatField && floatField->Currency()) || dynamic_cast<TBCDField*>(f)) {
    const double v = f->AsFloat();
    try {
      return TQREvResult::Money(Currency::FromDouble(v).Scaled);
    } catch (const Exception&) {
      return TQREvResult::Double(v);  // beyond the currency range: a number still
    }
  }
  if (floatField) return TQREvResult::Double(f->AsFloat());
  if (dynamic_cast<TBooleanField*>(f)) return TQREvResult::Bool(f->AsBoolean());
  // Dates leave as formatted texts, so comparing two of them compares texts. A value that IsZero6
  // takes for zero gives the empty text.
  if (dynamic_cast<TDateTimeField*>(f)) {
    const double v = f->AsDateTime();
    return TQREvResult::String(ZRLFloat::IsZero6(v) ? UnicodeString() : CFxDateTime::FormatDateTime(u"", v));
  }
  if (dynamic_cast<TBlobField*>(f)) return TQREvResult::String(f->AsString());
  return TQREvResult::Error(Format(SQRUnknownFieldType, {f->FieldName()}));
}

TQREvElementMultiPointField::TQREvElementMultiPointField(const UnicodeString& AExpression,
                                                         const UnicodeString& ADataSetName,
                                                         const UnicodeString& AFieldName,
                                                         const IRef<IZvList<TDataSet*>>& ADatasets,
                                                         const UnicodeString& AReportChannel)
    : fDataSets(ADatasets), fDataSetName(ADataSetName), FFieldName(AFieldName), fExpression(AExpression) {
  fReportChannel = AReportChannel;
}

TQREvResult TQREvElementMultiPointField::Value(TQRFiFo* FiFo) {
  TDataSet* dataSet = nullptr;
  if (fDataSets)
    for (int i = 0, n = fDataSets->GetCount(); i < n; ++i) {
      TDataSet* ds = fDataSets->GetItem(i);
      // Only the data set's name is upper-cased here; fDataSetName must arrive in upper case, as
      // SplitFieldName makes it.
      if (ds && ds->Active() && AnsiUpperCase(ds->Name()) == fDataSetName) {
        dataSet = ds;
        break;
      }
    }
  // ZvSecondPoint gives a 1-based position, or 0 for none. In "DS.CUST.NAME" it is 8, so the
  // prefix is the first 7 characters, "DS.CUST".
  const int second = ZvSecondPoint(fExpression);
  const UnicodeString prefix = second > 0 ? fExpression.substr(0, static_cast<size_t>(second - 1)) : fExpression;
  // Held for the evaluation, so a channel dropped meanwhile stays whole.
  IRef<IZvRepChnlACe> channels = ZvQueryExtension<IZvRepChnlACe>(AppContext());
  IRef<TZvReportChannel> channel = channels ? channels->ChannelByID(fReportChannel) : nullptr;
  const UnicodeString missing = Format(SQRMultiPointMissing, {fDataSetName, FFieldName});
  if (!channel) return TQREvResult::Error(missing);
  TZvReportObjectManager* manager = channel->ObjectManager();
  const UnicodeString cls = manager->GetFieldCLSID(prefix, true);
  // For this one class the path is led through the ID field: "DS.CUST.NAME" becomes
  // "DS.ID.CUST.NAME" and the field read is ID. The change is made in the element itself, so later
  // evaluations start from the rewritten text.
  if (!cls.empty() && ZRLGuid::Unpack(cls) == kZvRepChnlRewriteClass) {
    const size_t at = AnsiUpperCase(fExpression).find(AnsiUpperCase(prefix));
    if (at != UnicodeString::npos)
      fExpression.replace(at, prefix.size(), fDataSetName + u".ID." + FFieldName);
    FFieldName = u"ID";
  }
  TField* field = dataSet ? dataSet->FindField(FFieldName) : nullptr;
  if (!field) return TQREvResult::Error(Format(SQRMultiPointMissing, {fDataSetName, FFieldName}));
  // The data set supplies only the starting value as text; the object manager follows the rest of
  // the path from there.
  return manager->EvaluateDatasetField(u"", fExpression, field->AsString());
}

// --- functions ----------------------------------------------------------------------

TQREvElementFunction::~TQREvElementFunction() { FreeArguments(); }

void TQREvElementFunction::FreeArguments() {
  // Safe to call again: the list is emptied after the holders are deleted, and the destructor runs
  // this once more.
  for (TQREvResultClass* a : ArgList) delete a;
  ArgList.clear();
}

void TQREvElementFunction::GetArguments(TQRFiFo* FiFo) {
  for (;;) {
    TQREvElement* e = FiFo ? FiFo->Get() : nullptr;
    // The end marker closes the list, so a function takes however many arguments the text gave.
    // The marker is consumed with them, which leaves the read position right behind the call.
    if (!e || dynamic_cast<TQREvElementArgumentEnd*>(e)) return;
    auto* holder = new TQREvResultClass();
    // The holder goes into the list before the argument is evaluated, so FreeArguments deletes it
    // even if the evaluation throws.
    ArgList.push_back(holder);
    holder->EvResult = e->Value(FiFo);
  }
}

TQREvResult TQREvElementFunction::Value(TQRFiFo* FiFo) {
  TQRDepth depth;
  TQREvResult result;
  {
    // The arguments belong to one evaluation only. The scope exit frees them after an exception
    // too; left over, they would stand before the arguments of the next evaluation.
    TZvScopeExit atEnd([&] { FreeArguments(); });
    GetArguments(FiFo);
    // In an aggregating pass the function first takes the arguments into its total and then
    // calculates; in an ordinary pass the total is left as it is.
    if (FiFo && FiFo->Aggreg()) Aggregate();
    result = Calculate();
  }
  return result;
}

TQREvResult TQREvControlFunction::Calculate() {
  TQRDepth depth;
  if (depth.Exceeded()) return TQREvResult::Error(Format(SQRExprError, {Cut100(fParameters.CommaText())}));
  if (!fEvaluator) return TQREvResult::Error();
  // Parameters are texts that are compiled and evaluated now. That runs on a clone, because
  // Calculate replaces the queue of its evaluator, and the original's queue is the one being read
  // at this moment. The clone goes away with the pointer, also on a throw.
  std::unique_ptr<TQREvaluator> clone(fEvaluator->Clone());
  return CalculateOn(*clone);
}

TQREvResult TQREvIfFunction::CalculateOn(TQREvaluator& AClone) {
  // Only the branch chosen is compiled and evaluated, so "IF(x=0, 0, 1/x)" never divides by zero.
  if (fParameters.Count() != 3) return TQREvResult::Error(Format(SQRBadParams, {u"IF"}));
  TQREvResult condition = AClone.Calculate(fParameters.Get(0));
  if (condition.Kind == resError) {
    if (ClientIfErrorAsFalse()) return AClone.Calculate(fParameters.Get(2));
    return condition;
  }
  // A condition that is no Boolean counts as false.
  const bool chosen = condition.Kind == resBool && condition.booResult;
  return AClone.Calculate(fParameters.Get(chosen ? 1 : 2));
}

bool TQREvIfCaseFunction::Compare(const TQREvResult& A, const TQREvResult& B) {
  // Kinds are not adapted to each other as the "=" operator does it: a whole number 1 does not
  // match a double 1.0 or the text '1'.
  if (A.Kind != B.Kind || A.Kind == resError) return false;
  switch (A.Kind) {
    case resInt: return A.intResult == B.intResult;
    case resDouble: return ZRLFloat::Compare6(A.dblResult, B.dblResult) == 0;
    case resString: return ZRLString::Same(A.strResult, B.strResult, true);
    default: return A.booResult == B.booResult;
  }
}

TQREvResult TQREvIfCaseFunction::CalculateOn(TQREvaluator& AClone) {
  const int count = fParameters.Count();
  // The parameters are a selector, one or more pairs of candidate and result, and a last one for
  // no match, so the count is even and at least 4.
  if (count < 4 || count % 2 != 0) return TQREvResult::Error(Format(SQRBadParams, {u"IfCase"}));
  TQREvResult selector = AClone.Calculate(fParameters.Get(0));
  if (selector.Kind == resError) return selector;
  int chosen = count - 1;
  // With 6 parameters the candidates are 1 and 3, their results 2 and 4, and 5 is the fallback.
  // The first match wins; candidates after it are not evaluated, so an error in one of them stays
  // unseen.
  for (int i = 1; i <= count - 3; i += 2) {
    TQREvResult candidate = AClone.Calculate(fParameters.Get(i));
    if (candidate.Kind == resError) return candidate;
    if (Compare(selector, candidate)) {
      chosen = i + 1;
      break;
    }
  }
  return AClone.Calculate(fParameters.Get(chosen));
}

TQREvResult TQREvZvDataProtectionCatchFunction::CalculateOn(TQREvaluator& AClone) {
  if (fParameters.Count() != 2) return TQREvResult::Error(Format(SQRBadParams, {u"ZvDataProtectionCatch"}));
  try {
    // Only the thrown protection exception leads to the second parameter; an error result of the
    // first is returned as it is. The throw leaves the clone prepared, and the Prepare inside the
    // next Calculate drops that queue first.
    return AClone.Calculate(fParameters.Get(0));
  } catch (const EDataProtection&) {
    return AClone.Calculate(fParameters.Get(1));
  }
}

// --- the evaluator --------------------------------------------------------------------

TQREvaluator::TQREvaluator() = default;

TQREvaluator::~TQREvaluator() {
  if (FPrepared) UnPrepare();
  delete FiFo;
}

TQREvaluator* TQREvaluator::Clone() {
  // The caller owns the clone. It gets the report channel and the data sets but no compiled
  // expression.
  TQREvaluator* clone = CreateInstance();
  try {
    clone->Assign(this);
  } catch (...) {
    delete clone;
    throw;
  }
  return clone;
}

void TQREvaluator::Assign(TQREvaluator* Source) {
  SetReportChannel(Source->ReportChannel());
  // The source's list is copied into a new one, so adding data sets to one evaluator later does
  // not change the other. The data sets themselves are shared.
  IRef<IZvList<TDataSet*>> list = CFxCollectionsFactory<TDataSet*>::NewList();
  Source->FillDataSetsList(list);
  SetDataSetsList(list);
}

void TQREvaluator::Prepare(const UnicodeString& StrExpr) {
  // The old queue, and a protection exception kept by an earlier aggregation, go before the new
  // text is looked at, so nothing of one expression shows up in the next.
  if (FPrepared) UnPrepare();
  fAggregateProtection = nullptr;
  delete FiFo;
  FiFo = nullptr;
  BeforePrepare(StrExpr);
  FiFo = new TQRFiFo();
  TQREvResult scratch;
  try {
    // An empty expression is compiled as a text of one blank, so its value is a string and not an
    // error.
    if (StrExpr.empty())
      CompileExpression(scratch, u"' '");
    else if (MaxParenDepth(StrExpr) > kQRMaxDepth)
      throw TQRTooDeep{};
    else
      CompileExpression(scratch, StrExpr);
  } catch (const TQRTooDeep&) {
    // The half-built queue is thrown away whole, since its operators may lack operands. In its
    // place comes one error element with the first 100 characters of the text; the evaluator still
    // counts as prepared, and the fault shows when the value is read.
    delete FiFo;
    FiFo = new TQRFiFo();
    FiFo->Put(new TQREvElementError(Format(SQRExprError, {Cut100(StrExpr)})));
  }
  FPrepared = true;
}

void TQREvaluator::UnPrepare() {
  fAggregateProtection = nullptr;
  delete FiFo;
  FiFo = nullptr;
  FPrepared = false;
}

void TQREvaluator::Reset() {
  // Each element resets its own state, and the kept exception goes as well, because it belongs to
  // the pass that is being forgotten.
  fAggregateProtection = nullptr;
  if (!FiFo) return;
  for (int i = 0; i < FiFo->Count(); ++i) FiFo->Item(i)->Reset();
}

TQREvResult TQREvaluator::Value() {
  if (!FPrepared) throw Exception(SQRNotPrepared);
  // A total that missed a protected value must not be read as if it were complete. During the
  // aggregating pass itself the exception is held back, so that the remaining rows are still
  // visited.
  if (fAggregateProtection && !Aggregate()) std::rethrow_exception(fAggregateProtection);
  BeforeEvaluate();
  // Rewinding lets one prepared queue be evaluated again and again. The first element is the root
  // of the expression and draws everything else.
  FiFo->Start();
  TQREvElement* first = FiFo->Get();
  if (!first) return TQREvResult::Error();
  return first->Value(FiFo);
}

TQREvResult TQREvaluator::Calculate(const UnicodeString& StrExpr) {
  // Replaces whatever this evaluator had prepared before. If Value throws, the queue stays until
  // the next Prepare or the destructor removes it.
  Prepare(StrExpr);
  TQREvResult result = Value();
  UnPrepare();
  return result;
}

UnicodeString TQREvaluator::AsString() { return QREvResultToString(Value()); }

int32_t TQREvaluator::AsInteger() {
  TQREvResult v = Value();
  // Keeps the low 32 bits: 4294967297 gives 1.
  if (v.Kind == resInt) return static_cast<int32_t>(static_cast<uint32_t>(v.intResult));
  if (v.Kind == resDouble) {
    // Halves to the even neighbour (the default rounding mode).
    const double r = std::nearbyint(v.dblResult);
    // The limits lie just inside the 64-bit range, so the cast below is defined. The condition is
    // written as a negation so that a NaN, for which each comparison is false, also ends in the
    // exception. 2.5 gives 2 and 3.5 gives 4.
    if (!(r > -9.2e18 && r < 9.2e18)) throw Exception(SQRNotNumeric);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(r)));
  }
  throw Exception(SQRNotNumeric);
}

double TQREvaluator::AsFloat() {
  TQREvResult v = Value();
  if (v.Kind == resInt) return static_cast<double>(v.intResult);
  if (v.Kind == resDouble) return v.dblResult;
  throw Exception(SQRNotNumeric);
}

bool TQREvaluator::AsBoolean() {
  TQREvResult v = Value();
  if (v.Kind == resBool) return v.booResult;
  // A text counts only if it spells TRUE or FALSE, in any case of letters. Numbers are refused
  // here, although EvalCondition takes them as true when they are not 0.
  if (v.Kind == resString) {
    const UnicodeString up = UpperCase(v.strResult);
    if (up == u"TRUE") return true;
    if (up == u"FALSE") return false;
  }
  throw Exception(SQRNotBoolean);
}

Variant TQREvaluator::AsVariant() {
  TQREvResult v = Value();
  switch (v.Kind) {
    case resInt: return Variant(v.intResult);
    case resDouble: return Variant(v.dblResult);
    case resString: return Variant(v.strResult);
    case resBool: return Variant(v.booResult);
    default: throw Exception(Format(SQRExprError, {v.strResult}));
  }
}

bool TQREvaluator::Aggregate() const { return FiFo && FiFo->Aggreg(); }

void TQREvaluator::SetAggregate(bool AValue) {
  if (FiFo) FiFo->SetAggreg(AValue);
}

void TQREvaluator::DoAggregate() {
  // The mark sits on the queue, where the functions look for it. It has to come off on every way
  // out: left on, the next plain read would add the current row to the totals again.
  SetAggregate(true);
  try {
    Value();
  } catch (const EDataProtection&) {
    // The pass goes on (a report's aggregating bands call it while they
    // print), but the total that misses the value says so when read.
    if (!fAggregateProtection) fAggregateProtection = std::current_exception();
  } catch (...) {
    SetAggregate(false);
    throw;
  }
  SetAggregate(false);
}

bool TQREvaluator::IsAggreg() {
  if (!FiFo) return false;
  // Looks at the whole queue, so an aggregating function deep inside the expression is found as
  // well.
  for (int i = 0; i < FiFo->Count(); ++i)
    if (FiFo->Item(i)->IsAggreg()) return true;
  return false;
}

void TQREvaluator::SetDataSetsList(const IRef<IZvList<TDataSet*>>& ADataSets) {
  if (!ADataSets) {
    FDataSets = nullptr;
    return;
  }
  // The items are added to the present list, not put in its place; only a null list empties it.
  // They are copied out first, so passing the evaluator's own list works.
  const std::vector<TDataSet*> items = ADataSets->ToArray();
  if (!FDataSets) FDataSets = CFxCollectionsFactory<TDataSet*>::NewList();
  FDataSets->AddRange(items);
}

void TQREvaluator::FillDataSetsList(const IRef<IZvList<TDataSet*>>& ADataSets) {
  ZRL_ASSERT(ADataSets);
  // The list is made on demand, so afterwards FDataSets is not null even for an evaluator that was
  // given no data sets.
  if (!FDataSets) FDataSets = CFxCollectionsFactory<TDataSet*>::NewList();
  ADataSets->AddRange(FDataSets->ToArray());
}

TZvEvalConditionResult TQREvaluator::EvalCondition(const UnicodeString& ACondition) {
  TZvEvalConditionResult result;
  UnicodeString text = ACondition;
  ZvClearZelvoCommentsFromString(text);
  try {
    // Only the statement before the first ";" outside strings is evaluated. Comments go first, so
    // a ";" inside one does not end the statement.
    const UnicodeString statement = ZvExpressionToken(text, u';');
    // No condition means the condition holds.
    if (ZvIsBlank(statement)) {
      result.Data = true;
    } else {
      const TQREvResult v = Calculate(statement);
      switch (v.Kind) {
        case resInt: result.Data = v.intResult != 0; break;
        case resDouble: result.Data = v.dblResult != 0; break;
        // A text is true as soon as it is not blank, so the text "0" is true while the number 0 is
        // false.
        case resString: result.Data = !ZvIsBlank(v.strResult); break;
        case resBool: result.Data = v.booResult; break;
        default:
          result.ExceptionType = ZvEvETException;
          result.ExceptionError = v.strResult;
          break;
      }
    }
  } catch (const EDataProtection& e) {
    result.ExceptionType = ZvEvETDataProtection;
    result.ExceptionError = e.Message();
  } catch (const ZvError& e) {
    // These two codes leave as exceptions; callers must be ready for them although other errors
    // are returned in the result.
    if (e.ErrorCode() == 15000 || e.ErrorCode() == 15001) throw;
    result.ExceptionType = ZvEvETException;
    result.ExceptionError = e.Message();
  } catch (const Exception& e) {
    result.ExceptionType = ZvEvETException;
    result.ExceptionError = e.Message();
  }
  return result;
}

TZvEvalDisplayResult TQREvaluator::EvalDisplay(const UnicodeString& AExpression, const UnicodeString& AFloatMask) {
  TZvEvalDisplayResult result;
  // Blank input gives the untouched default result. A text that holds nothing but a comment passes
  // this test and is then evaluated as an empty expression, which gives one blank.
  if (ZvIsBlank(AExpression)) return result;
  try {
    UnicodeString text = AExpression;
    ZvClearZelvoCommentsFromString(text);
    const TQREvResult v = Calculate(ZvExpressionToken(text, u';'));
    switch (v.Kind) {
      case resInt:
        // DataExt keeps the unformatted number beside the displayed text. The mask is used for
        // numbers only; texts and Booleans ignore it.
        result.DataExt = static_cast<double>(v.intResult);
        result.Data = AFloatMask.empty() ? IntToStr(v.intResult)
                                         : ZRLFloat::FormatFloat(AFloatMask, static_cast<double>(v.intResult));
        break;
      case resDouble:
        result.DataExt = v.dblResult;
        result.Data = AFloatMask.empty() ? FloatToStr(v.dblResult) : ZRLFloat::FormatFloat(AFloatMask, v.dblResult);
        break;
      case resString:
        result.Data = v.strResult;
        result.DataIsString = true;
        break;
      case resBool:
        result.DataBool = v.booResult;
        result.Data = ZvBoolToLanguage(v.booResult);
        break;
      default:
        result.ExceptionType = ZvEvETException;
        result.ExceptionError = v.strResult;
        break;
    }
  } catch (const EDataProtection& e) {
    result.ExceptionType = ZvEvETDataProtection;
    result.ExceptionError = e.Message();
  } catch (const ZvError& e) {
    result.ExceptionType = ZvEvETException;
    result.ExceptionError = e.Message();
    // Unlike in EvalCondition, no error code is passed on as an exception; the caller finds it
    // here.
    result.ExceptionCode = e.ErrorCode();
  } catch (const Exception& e) {
    result.ExceptionType = ZvEvETException;
    result.ExceptionError = e.Message();
  }
  return result;
}

// --- the compiler ------------------------------------------------------------------------

void TQREvaluator::Put(TQREvElement* AElement) { FiFo->Put(AElement); }

void TQREvaluator::CompileError(TQREvResult& AResult, const UnicodeString& AMessage) {
  // The error element takes the place of one operand, so the elements around it still find the
  // right number of operands. Compiling goes on, and the message comes out at evaluation. AResult
  // is only a hint of the kind.
  AResult = TQREvResult::Error(AMessage);
  Put(new TQREvElementError(AMessage));
}

// Level 0 hands its parts to level 1, that to level 2, and that to CompileFactor, which comes back
// here for the text in parentheses. Operators of a higher level thus bind tighter.
void TQREvaluator::CompileExpression(TQREvResult& AResult, StringView AText) { CompileBinary(AResult, AText, 0); }

void TQREvaluator::CompileSimpleExpression(TQREvResult& AResult, StringView AText) {
  CompileBinary(AResult, AText, 1);
}

void TQREvaluator::CompileTerm(TQREvResult& AResult, StringView AText) { CompileBinary(AResult, AText, 2); }

// One binary level (0 relational, 1 "+" "-" "or", 2 "*" "/" "and"): the
// first operator at depth 0 outside strings and brackets, from the second
// character on, splits the text. One that ends the text has no right
// operand: that is the fault, not the left operand it was read into.
void TQREvaluator::CompileBinary(TQREvResult& AResult, StringView T, int ALevel) {
  const size_t n = T.size();
  // Blanks before the first operand are none: " -2" is a sign.
  size_t lead = 0;
  while (lead < n && T[lead] == u' ') ++lead;
  bool inStr = false, inBr = false;
  int depth = 0;
  for (size_t i = 0; i < n; ++i) {
    const Char c = T[i];
    // An operator character at the first non-blank position is a sign and is left for
    // CompileFactor. Within parentheses nothing splits either; that text gets its own turn later.
    if (i > lead && !inStr && !inBr && depth == 0) {
      TQREvOperator op = opErr;
      size_t len = 1;
      const Char next = i + 1 < n ? T[i + 1] : u'\0';
      if (ALevel == 0) {
        if (c == u'<') {
          op = next == u'>' ? opUnequal : next == u'=' ? opLessOrEqual : opLess;
          // The two-character symbols must be taken whole, or the right side of "a<=b" would begin
          // with "=".
          len = op == opLess ? 1 : 2;
        } else if (c == u'=') {
          op = opEqual;
        } else if (c == u'>') {
          op = next == u'=' ? opGreaterOrEqual : opGreater;
          len = op == opGreater ? 1 : 2;
        }
      } else if (ALevel == 1) {
        // The word operators need a blank on both sides, which ZvExpressionToken puts around them.
        // The length of 3 covers the blank before and the two letters; the blank after stays with
        // the right part and is trimmed there.
        if (c == u'+') op = opPlus;
        else if (c == u'-' || c == u'\u0096') op = opMinus;
        else if (c == u' ' && i + 3 < n && LowerAscii(T[i + 1]) == u'o' && LowerAscii(T[i + 2]) == u'r' &&
                 T[i + 3] == u' ')
          op = opOr, len = 3;
      } else {
        if (c == u'*') op = opMul;
        else if (c == u'/') op = opDiv;
        else if (c == u' ' && i + 4 < n && LowerAscii(T[i + 1]) == u'a' && LowerAscii(T[i + 2]) == u'n' &&
                 LowerAscii(T[i + 3]) == u'd' && T[i + 4] == u' ')
          op = opAnd, len = 4;
      }
      if (op != opErr) {
        const StringView left = T.substr(0, i);
        const StringView right = T.substr(i + len);
        // The operator goes into the queue before its operands, since TQREvElementOperator draws
        // both after itself.
        Put(new TQREvElementOperator(op));
        if (TrimBlanksView(right).empty()) {
          if (ALevel == 0) CompileSimpleExpression(AResult, left);
          else if (ALevel == 1) CompileTerm(AResult, left);
          else CompileFactor(AResult, left);
          CompileError(AResult, SQRIncomplete);
          return;
        }
        // Relations do not chain: the right side is compiled one level lower, where a second "<"
        // is no operator, so "1<2<3" ends in a bad number for "2<3".
        if (ALevel == 0) {
          CompileSimpleExpression(AResult, left);
          CompileSimpleExpression(AResult, right);
          return;
        }
        if (ALevel == 1) CompileTerm(AResult, left);
        else CompileFactor(AResult, left);
        // The right side is one unit at the same level: a chain nests.
        TQRDepth chain;
        // Each further operator of a chain is one more level of recursion, here and again at
        // evaluation, so a long "1+1+1..." is limited as nested parentheses are.
        CheckCompileDepth(chain);
        // The right side becomes one unit, so "10-2+3" would be read as 10-(2+3). Flipping its
        // operators repairs that: 10-(2-3) is 11. In the same way "8/2*4" becomes 8/(2/4), which
        // is 16. The flipped copy must live until the nested call returns, because that call only
        // holds views into it.
        if (op == opMinus || op == opDiv) {
          const UnicodeString flipped = op == opMinus ? Flip(right, u'+', u'-') : Flip(right, u'*', u'/');
          CompileBinary(AResult, flipped, ALevel);
        } else {
          CompileBinary(AResult, right, ALevel);
        }
        return;
      }
    }
    if (c == u'\'' && !inBr) {
      inStr = !inStr;
    } else if (!inStr) {
      if (!inBr && c == u'[') inBr = true;
      else if (inBr && c == u']') inBr = false;
      else if (!inBr && c == u'(') ++depth;
      else if (!inBr && c == u')') --depth;
    }
  }
  // No operator of this level was found, so the whole text passes down unchanged.
  if (ALevel == 0) CompileSimpleExpression(AResult, T);
  else if (ALevel == 1) CompileTerm(AResult, T);
  else CompileFactor(AResult, T);
}

void TQREvaluator::CompileFactor(TQREvResult& AResult, StringView AText) {
  TQRDepth depth;
  CheckCompileDepth(depth);
  const StringView t = TrimBlanksView(AText);
  // The character after "not" may be neither a letter nor "$", so names such as "notes" remain
  // names while "not(a)" is a negation. It applies to this factor alone: relations are split
  // earlier, and "not a = b" compares the negated a with b.
  if (t.size() > 3 && LowerAscii(t[0]) == u'n' && LowerAscii(t[1]) == u'o' && LowerAscii(t[2]) == u't' &&
      t[3] != u'$' && !IsLatinLetter(t[3])) {
    Put(new TQREvElementNegate());
    CompileFactor(AResult, t.substr(3));
    return;
  }
  if (t.empty()) {
    CompileError(AResult, Format(SQRExprError, {u""}));
    return;
  }
  const Char c = t[0];
  if (c == u'!' || c == u'@' || IsLatinLetter(c)) {
    CompileNameOrCall(AResult, t);
  } else if (c == u'\'') {
    // A quote alone opens a string that nothing closes.
    if (t.size() >= 2 && t.back() == u'\'')
      CompileString(AResult, t.substr(1, t.size() - 2));
    else
      CompileError(AResult, Format(SQRMissing, {u"'"}));
  } else if (c == u'(') {
    if (t.back() == u')' && t.size() >= 2)
      CompileExpression(AResult, t.substr(1, t.size() - 2));
    else
      CompileError(AResult, Format(SQRMissing, {u")"}));
  } else if (c == u'+') {
    // A plus sign has no effect and is dropped.
    CompileFactor(AResult, t.substr(1));
  } else if (c == u'-') {
    // A negative factor is compiled as a subtraction from zero: "-x" becomes "0-x". The negated
    // text stays in a local string because the nested compile reads it through a view.
    const UnicodeString negated = u"0-" + UnicodeString(t.substr(1));
    CompileSimpleExpression(AResult, negated);
  } else if (c >= u'0' && c <= u'9') {
    CompileNumber(AResult, t);
  } else if (c == u'[') {
    if (t.back() == u']' && t.size() >= 2)
      CompileDataField(AResult, t.substr(1, t.size() - 2));
    else
      CompileError(AResult, Format(SQRMissing, {u"]"}));
  } else {
    CompileError(AResult, Format(SQRExprError, {UnicodeString(t)}));
  }
}

void TQREvaluator::CompileString(TQREvResult& AResult, StringView AText) {
  AResult = TQREvResult::String(UnicodeString(AText));
  Put(new TQREvElementString(UnicodeString(AText)));
}

void TQREvaluator::CompileNumber(TQREvResult& AResult, StringView AText) {
  const size_t n = AText.size();
  size_t i = 0;
  while (i < n && AText[i] >= u'0' && AText[i] <= u'9') ++i;
  bool isFloat = false;
  while (i < n) {
    const Char c = AText[i];
    // A loose filter of characters; the strict check is left to TryStrToFloat. Any other character
    // makes the number bad at once.
    if (!((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'E' || c == u'e')) break;
    isFloat = true;
    ++i;
  }
  const UnicodeString text(AText);
  const UnicodeString bad = Format(SQRBadNumber, {text});
  if (i < n) {
    CompileError(AResult, bad);
    return;
  }
  int64_t iv = 0;
  // Digits alone give a whole number if they fit 64 bits. A longer run, such as
  // 9223372036854775808, falls through and becomes a double.
  if (!isFloat && TryStrToInt64(text, iv)) {
    AResult = TQREvResult::Int(iv);
    Put(new TQREvElementConstant(AResult));
    return;
  }
  // Numbers are written with a point whatever the user's separator.
  TFormatSettings fs = GlobalFormatSettings();
  const Char sep = ZRLFormatSettings::New().DecimalSeparator;
  UnicodeString s = text;
  if (sep != u'.')
    for (Char& ch : s)
      if (ch == u'.') ch = sep;
  fs.DecimalSeparator = sep;
  double dv = 0;
  if (!TryStrToFloat(s, dv, fs)) {
    CompileError(AResult, bad);
    return;
  }
  AResult = TQREvResult::Double(dv);
  Put(new TQREvElementConstant(AResult));
}

void TQREvaluator::CompileNameOrCall(TQREvResult& AResult, StringView AText) {
  // "F()" and "F" both arrive in CompileFunction with empty arguments and are treated alike there.
  const size_t open = AText.find(u'(');
  if (open == StringView::npos) {
    CompileFunction(AResult, AText, {});
  } else if (AText.back() == u')') {
    CompileFunction(AResult, AText.substr(0, open), AText.substr(open + 1, AText.size() - open - 2));
  } else {
    // Text after a call's parentheses: nothing a name or call can be.
    CompileError(AResult, Format(SQRExprError, {UnicodeString(AText)}));
  }
}

// The element the report-function library makes of a name (an error
// element for a name it does not know); nil without the report channel.
TQREvElement* TQREvaluator::NewFunctionElement(const UnicodeString& AName) {
  IRef<IZvApplicationContext> context = AppContext();
  // A missing context throws, while a missing channel returns null; NameField catches the first
  // and CompileFunction reports the second. The caller owns the element returned.
  if (!context) throw EInvalidCast(u"Interface not supported");
  IRef<IZvRepChnlACe> channels = ZvGetExtension<IZvRepChnlACe>(context);
  IRef<TZvReportChannel> channel = channels->ChannelByID(fReportChannel);
  if (!channel) return nullptr;
  TQREvElement* element = nullptr;
  if (IRef<IZvObjectSpace> space = channel->GetObjectSpace())
    if (IRef<IZvReportFunctionLibrary> library = ZvQueryExtension<IZvReportFunctionLibrary>(space->GetAppContext()))
      element = library->CreateFunctionElement(AName);
  if (!element) element = new TQREvElementError(Format(SQRUnknownFunction, {AName}));
  return element;
}

void TQREvaluator::CompileFunction(TQREvResult& AResult, StringView AName, StringView AArgs) {
  const UnicodeString name = AnsiUpperCase(AName);
  TQREvElement* element = NewFunctionElement(name);
  if (!element) {
    // Without a channel there is no library, and a bare name is no field:
    // the text fails with the name rather than with no word at all.
    CompileError(AResult, Format(AArgs.empty() ? SQRUnknownName : SQRUnknownFunction, {name}));
    return;
  }
  auto* control = dynamic_cast<TQREvControlFunction*>(element);
  // A control function remembers this evaluator for cloning at evaluation, so the evaluator has to
  // outlive the element.
  if (control) {
    control->Parameters().Clear();
    control->SetEvaluator(this);
  }
  element->SetReportChannel(fReportChannel);
  if (dynamic_cast<TQREvElementError*>(element)) {
    // An unknown name with arguments can only be a mistyped function, so its error is queued.
    // Without arguments it may be a field or a user function, so the error element is dropped and
    // the search goes on.
    if (!AArgs.empty()) {
      Put(element);
    } else {
      delete element;
      CompileDataField(AResult, name);
    }
    return;
  }
  // The function goes first, then the elements of its arguments, then the end marker: "F(1,2)" is
  // queued as F, 1, 2, end.
  Put(element);
  StringView rest = AArgs;
  for (;;) {
    const int p = FindArgumentSeparator(rest);
    const StringView piece = p > 0 ? rest.substr(0, static_cast<size_t>(p - 1)) : rest;
    // A control function gets its arguments as plain texts, empty ones included, so it can count
    // them and evaluate only those it needs. For other functions an empty argument is left out:
    // "F(1,,2)" has two.
    if (control)
      control->Parameters().Add(UnicodeString(piece));
    else if (!piece.empty())
      CompileExpression(AResult, piece);
    if (p == 0) break;
    rest = rest.substr(static_cast<size_t>(p));
  }
  // No marker follows a control function, because none of its arguments are in the queue.
  if (!control) Put(new TQREvElementArgumentEnd());
}

namespace {
// The data-set part of a field name (before the first point, empty without
// one) and its field part (up to the second point), both upper-cased.
void SplitFieldName(StringView AName, UnicodeString& ADataSetPart, UnicodeString& AFieldPart) {
  const UnicodeString up = AnsiUpperCase(AName);
  // For "ds.cust.name" the first point is at index 2 and the second at position 8, which gives
  // "DS" and "CUST"; the rest of the path is not returned.
  const int second = ZvSecondPoint(AName);
  const size_t first = up.find(u'.');
  ADataSetPart = first == UnicodeString::npos ? UnicodeString() : up.substr(0, first);
  if (second > 0)
    AFieldPart = up.substr(first + 1, static_cast<size_t>(second - 1) - first - 1);
  else
    AFieldPart = first == UnicodeString::npos ? up : up.substr(first + 1);
}
}  // namespace

TField* TQREvaluator::FindDataField(StringView AName, TDataSet** ADataSet) {
  if (ADataSet) *ADataSet = nullptr;
  if (!FDataSets) return nullptr;
  UnicodeString dataSetPart, fieldPart;
  SplitFieldName(AName, dataSetPart, fieldPart);
  for (int i = 0, n = FDataSets->GetCount(); i < n; ++i) {
    TDataSet* ds = FDataSets->GetItem(i);
    // A name without a data set is looked up in all active data sets, and the first that has the
    // field wins, so the order of the list matters. With a data-set name the first active one of
    // that name decides, even if it lacks the field.
    if (!ds || !ds->Active()) continue;
    TField* field = nullptr;
    if (dataSetPart.empty()) {
      if (!(field = ds->FindField(fieldPart))) continue;
    } else if (AnsiUpperCase(ds->Name()) == dataSetPart) {
      field = ds->FindField(fieldPart);
    } else {
      continue;
    }
    if (field && ADataSet) *ADataSet = ds;
    return field;
  }
  return nullptr;
}

TField* TQREvaluator::NameField(StringView AName, bool AInBrackets, TDataSet** ADataSet) {
  TField* field = FindDataField(AName, ADataSet);
  // In brackets a name goes straight to the data sets, as CompileFactor does it, so the library
  // need not be asked.
  if (!field || AInBrackets) return field;
  // A bare name is a call first: only a name the library does not know
  // reaches the data sets, and where the compile of a name fails (no
  // channel, no context) nothing is read at all.
  std::unique_ptr<TQREvElement> element;
  try {
    element.reset(NewFunctionElement(AnsiUpperCase(AName)));
  } catch (const Exception&) {
    element.reset();
  }
  if (element && dynamic_cast<TQREvElementError*>(element.get())) return field;
  // FindDataField has already filled this in; a name that turns out to be a function must not
  // leave a data set behind.
  if (ADataSet) *ADataSet = nullptr;
  return nullptr;
}

void TQREvaluator::CompileDataField(TQREvResult& AResult, StringView AName) {
  if (!FDataSets) {
    CompileEnvironmentName(AResult, AName);
    return;
  }
  TField* field = FindDataField(AName, nullptr);
  if (!field) {
    CompileEnvironmentName(AResult, AName);
    return;
  }
  // A second point means a path beyond the field, which the multi-point element follows at
  // evaluation. The field found here then only proves that the start of the path exists and gives
  // the kind.
  if (ZvSecondPoint(AName) > 0) {
    UnicodeString dataSetPart, fieldPart;
    SplitFieldName(AName, dataSetPart, fieldPart);
    Put(new TQREvElementMultiPointField(UnicodeString(AName), dataSetPart, fieldPart, FDataSets, fReportChannel));
  } else {
    Put(new TQREvElementDataField(field));
  }
  // The kind of the field's data (a hint only; dates evaluate to texts).
  switch (field->DataType()) {
    case ftString: case ftFixedChar: case ftWideString: AResult.Kind = resString; break;
    case ftSmallint: case ftInteger: case ftWord: case ftLargeint: AResult.Kind = resInt; break;
    case ftBoolean: AResult.Kind = resBool; break;
    case ftFloat: case ftCurrency: case ftDate: case ftTime: case ftDateTime: AResult.Kind = resDouble; break;
    default: AResult.Kind = resError; break;
  }
}

void TQREvaluator::CompileEnvironmentName(TQREvResult& AResult, StringView AName) {
  TQREvElement* e = FEnvironment ? FEnvironment->Element(AName) : nullptr;
  // A wrapper passes to the queue, which owns it from here. Anything else the environment made is
  // deleted and replaced by an error with its own wording.
  if (dynamic_cast<TQREvElementWrapper*>(e)) {
    Put(e);
    return;
  }
  delete e;
  // A name no field, function or entry answers to fails naming it, where it
  // stands: alone, as an operand or as an argument.
  CompileError(AResult, AName.empty() ? Format(SQRExprError, {u""}) : Format(SQRUnknownName, {UnicodeString(AName)}));
}

int TQREvaluator::FindArgumentSeparator(StringView AText) {
  bool inStr = false;
  int depth = 0;
  // Returns a 1-based position so that 0 can mean none, and so that cutting by it also skips the
  // separator: "a,b" gives 2, the piece "a" and the rest "b". Adding 1 to the index instead of
  // taking 1 from the size keeps an empty text from wrapping around.
  for (size_t i = 0; i + 1 < AText.size(); ++i) {
    const Char c = AText[i];
    if (c == u'\'') inStr = !inStr;
    else if (!inStr && c == u'(') ++depth;
    else if (!inStr && c == u')') --depth;
    else if (!inStr && depth == 0 && c == ArgumentSeparator) return static_cast<int>(i + 1);
  }
  return 0;
}

UnicodeString TQREvaluator::TrimBlanks(StringView AText) { return UnicodeString(TrimBlanksView(AText)); }

UnicodeString TQREvaluator::Flip(StringView AText, Char C1, Char C2) {
  // Exchanges characters one for one, so positions stay valid. Only depth 0 is turned: "2+3-(1+1)"
  // becomes "2-3+(1+1)", because the parentheses are subtracted or added as a whole.
  UnicodeString r(AText);
  bool inStr = false, inBr = false;
  int depth = 0;
  for (size_t i = 0; i < AText.size(); ++i) {
    const Char c = AText[i];
    if (c == u'\'' && !inBr) {
      inStr = !inStr;
    } else if (!inStr) {
      // Brackets hold names: their characters are never operators.
      if (!inBr && c == u'[') inBr = true;
      else if (inBr && c == u']') inBr = false;
      else if (inBr) continue;
      else if (c == u'(') ++depth;
      else if (c == u')') --depth;
      else if (depth == 0 && (c == C1 || c == C2)) {
        // Only a binary operator turns: a sign, or a "*" or "/" with no left
        // operand, stays as typed, so its error shows the text written.
        if (!HasLeftOperand(AText, i)) continue;
        r[i] = c == C1 ? C2 : C1;
      }
    }
  }
  return r;
}

// --- user functions ---------------------------------------------------------------------------

TQREvEmbeddedFunction::TQREvEmbeddedFunction(const UnicodeString& AExpression)
    : FEvaluator(new TQREvaluator()), FExpression(AExpression) {}

TQREvEmbeddedFunction::~TQREvEmbeddedFunction() { delete FEvaluator; }

void TQREvEmbeddedFunction::Release() {
  if (--FHolders == 0) delete this;
}

TQREvResult TQREvEmbeddedFunction::Value(TQRFiFo* FiFo) {
  // A function that reaches itself, directly or through others, comes back here while it is still
  // being evaluated and gets an error instead of endless recursion: "F" defined as "F+1" ends with
  // this message.
  if (FInEvaluate) return TQREvResult::Error(SQRRecursion);
  TQRDepth depth;
  if (depth.Exceeded()) return TQREvResult::Error(Format(SQRExprError, {Cut100(FExpression)}));
  FInEvaluate = true;
  TQREvResult result;
  {
    // The mark is cleared on a throw as well, or each later call would be reported as recursion.
    TZvScopeExit atEnd([&] { FInEvaluate = false; });
    result = FEvaluator->Value();
  }
  return result;
}

void TQREvEmbeddedFunction::Reset() { FEvaluator->Reset(); }

TQREvElement* TQREvEmbeddedFunction::Peek(int Index) {
  // The pointer returned still belongs to the function's queue and is good only until that queue
  // is dropped.
  if (!FEvaluator->Prepared() || !FEvaluator->GetFifo() || Index < 0 || Index >= FEvaluator->GetFifo()->Count())
    return nullptr;
  return FEvaluator->GetFifo()->Item(Index);
}

// --- the environment -----------------------------------------------------------------------

bool EnvironmentUnpreparing() { return tEnvironmentUnpreparing; }

TQREvEnvironment::TQREvEnvironment() = default;

TQREvEnvironment::~TQREvEnvironment() { Clear(); }

TQREvEmbeddedFunction* TQREvEnvironment::Function(int AIndex) const {
  return static_cast<TQREvEmbeddedFunction*>(GetObject(AIndex));
}

void TQREvEnvironment::PrepareFunction(TQREvEmbeddedFunction* AFunction) {
  IRef<IZvList<TDataSet*>> list = CFxCollectionsFactory<TDataSet*>::NewList();
  FillDataSetsList(list);
  // Data sets and environment must be set before Prepare, since names are resolved while
  // compiling. The environment passes itself, so functions can call each other, even one later in
  // the list: its wrapper needs the other's queue only at evaluation.
  AFunction->Evaluator()->SetDataSetsList(list);
  AFunction->Evaluator()->SetEnvironment(this);
  AFunction->Evaluator()->Prepare(AFunction->Expression());
}

void TQREvEnvironment::AddFunction(const UnicodeString& AName, const UnicodeString& AExpression) {
  const UnicodeString name = AnsiUpperCase(AName);
  if (IndexOf(name) >= 0) return;  // the first definition stays
  auto* function = new TQREvEmbeddedFunction(AExpression);
  AddObject(name, function);
  // A function added to a prepared environment is compiled at once, because the next counted
  // Prepare would not do it.
  if (Prepared()) PrepareFunction(function);
}

void TQREvEnvironment::Clear() {
  // The compiled queues go first: they hold wrappers of the functions (a
  // function may hold itself), and those holds must not outlive the list.
  for (int i = 0; i < Count(); ++i)
    if (TQREvEmbeddedFunction* f = Function(i)) f->Evaluator()->UnPrepare();
  for (int i = Count() - 1; i >= 0; --i)
    if (TQREvEmbeddedFunction* f = Function(i)) {
      // The slot is emptied before the release, so the list never points to a function that may
      // just have been deleted.
      PutObject(i, nullptr);
      f->Release();
    }
  TStringList::Clear();
}

void TQREvEnvironment::DeleteFunction(const UnicodeString& AName) {
  const int i = IndexOf(AnsiUpperCase(AName));
  if (i < 0) return;
  TQREvEmbeddedFunction* f = Function(i);
  // The entry leaves the list first; the release then deletes the function unless a wrapper still
  // holds it.
  Delete(i);
  if (f) f->Release();
}

void TQREvEnvironment::Prepare() {
  // Calls are counted, and only the first one compiles. Each Prepare needs its own Unprepare, and
  // the queues go with the last.
  if (PrepareCount++ != 0) return;
  for (int i = 0; i < Count(); ++i)
    if (TQREvEmbeddedFunction* f = Function(i)) PrepareFunction(f);
}

void TQREvEnvironment::Unprepare() {
  // A nested call on the same thread returns before the counter is touched.
  if (tEnvironmentUnpreparing) return;
  tEnvironmentUnpreparing = true;
  struct TClear {
    // Clears the mark when the function is left, also by an exception.
    ~TClear() { tEnvironmentUnpreparing = false; }
  } clear;
  if (PrepareCount-- == 1)
    for (int i = 0; i < Count(); ++i)
      if (TQREvEmbeddedFunction* f = Function(i)) f->Evaluator()->UnPrepare();
}

TQREvResult TQREvEnvironment::Value(const UnicodeString& Name) {
  const int i = IndexOf(AnsiUpperCase(Name));
  if (i < 0 || !Function(i)) return TQREvResult::Error();
  // The function reads its own queue, so no queue is passed.
  return Function(i)->Value(nullptr);
}

TQREvElement* TQREvEnvironment::Element(StringView Name) {
  const int i = IndexOf(AnsiUpperCase(Name));
  // The caller owns the new element in both cases and has to test its type to tell a hit from an
  // error.
  if (i >= 0 && Function(i)) return new TQREvElementWrapper(Function(i));
  return new TQREvElementError(Format(SQRUnknownFunction, {UnicodeString(Name)}));
}

TQREvElement* TQREvEnvironment::GetConstant(const UnicodeString& Name) {
  // The wrapper serves only to find the function and is deleted on return; the element handed out
  // lives in the function's queue. For a function that is a single constant the first element is
  // the whole expression, while for "1+2" it is the operator, which the setters ignore.
  std::unique_ptr<TQREvElement> e(Element(Name));
  auto* wrapper = dynamic_cast<TQREvElementWrapper*>(e.get());
  return wrapper ? wrapper->EmbeddedFunction()->Peek(0) : nullptr;
}

void TQREvEnvironment::UpdateConstant(const UnicodeString& Name, const TQREvResult& Value) {
  SetConstant(GetConstant(Name), Value);
}

void TQREvEnvironment::SetConstant(TQREvElement* Constant, const TQREvResult& Value) {
  // Changes the compiled element in place, so the next evaluation sees the value without a new
  // compile; preparing the function again brings back the one in its text. A null element or
  // another type is passed over silently, and a text element takes only a text.
  if (auto* c = dynamic_cast<TQREvElementConstant*>(Constant)) c->FValue = Value;
  else if (auto* s = dynamic_cast<TQREvElementString*>(Constant))
    if (Value.Kind == resString) s->FValue = Value.strResult;
}

void TQREvEnvironment::SetStringConstant(TQREvElement* Constant, const UnicodeString& Value) {
  if (auto* s = dynamic_cast<TQREvElementString*>(Constant)) s->FValue = Value;
}

void TQREvEnvironment::SetIntegerConstant(TQREvElement* Constant, int64_t Value) {
  // The stored value is replaced whole, so a constant may change its kind here, from a text's
  // number to a double or Boolean through the sister methods.
  if (auto* c = dynamic_cast<TQREvElementConstant*>(Constant)) c->FValue = TQREvResult::Int(Value);
}

void TQREvEnvironment::SetFloatConstant(TQREvElement* Constant, double Value) {
  if (auto* c = dynamic_cast<TQREvElementConstant*>(Constant)) c->FValue = TQREvResult::Double(Value);
}

void TQREvEnvironment::SetBooleanConstant(TQREvElement* Constant, bool Value) {
  if (auto* c = dynamic_cast<TQREvElementConstant*>(Constant)) c->FValue = TQREvResult::Bool(Value);
}

void TQREvEnvironment::FillDataSetsList(const IRef<IZvList<TDataSet*>>& ADataSets) {
  ZRL_ASSERT(ADataSets);
  if (!FDatasets) {
    FDatasets = CFxCollectionsFactory<TDataSet*>::NewList();
    OwnDataSets = FDatasets;
  }
  ADataSets->AddRange(FDatasets->ToArray());
}

void TQREvEnvironment::SetDataSetsList(const IRef<IZvList<TDataSet*>>& ADataSets) {
  if (!ADataSets) {
    FDatasets = nullptr;
    return;
  }
  // Adds to the present list just as the evaluator's method does; null drops it.
  const std::vector<TDataSet*> items = ADataSets->ToArray();
  if (!FDatasets) FDatasets = CFxCollectionsFactory<TDataSet*>::NewList();
  FDatasets->AddRange(items);
}

void TQREvEnvironment::DefineProperties(TFiler* Filer) {
  Filer->DefineProperty(
      u"DATA", [this](TReader& r) { ReadData(r); }, [this](TWriter& w) { WriteData(w); }, true);
}

void TQREvEnvironment::WriteData(TWriter& Writer) {
  Writer.WriteListBegin();
  // Expressions are matched to names by position alone, so an item without a function still writes
  // an empty text to keep the rest in step.
  for (int i = 0; i < Count(); ++i) Writer.WriteString(Function(i) ? Function(i)->Expression() : UnicodeString());
  Writer.WriteListEnd();
}

void TQREvEnvironment::ReadData(TReader& Reader) {
  Reader.ReadListBegin();
  for (int i = 0; !Reader.EndOfList(); ++i) {
    const UnicodeString expression = Reader.ReadString();
    // Texts beyond the names read have no item to belong to.
    if (i >= Count()) continue;
    TQREvEmbeddedFunction* old = Function(i);
    // Nothing is compiled here; the new function gets its queue from Prepare. The old one is
    // released only after the slot has its successor.
    PutObject(i, new TQREvEmbeddedFunction(expression));
    if (old) old->Release();
  }
  Reader.ReadListEnd();
}

// --- the normal form of user texts ---------------------------------------------------------

bool ZvIsExpressionSeparator(Char C) {
  // WordAt uses this to find the ends of a word. The point is not in the list, so the "or" in
  // "ds.or" is part of a name and no operator.
  switch (C) {
    case u',': case u':': case u';': case u'!': case u'?': case u'-': case u'+': case u'*': case u'/':
    case u'=': case u'%': case u'\u00a7': case u'~': case u'|': case u'\\': case u'\'': case u'"':
    case u'<': case u'>': case u'(': case u')': case u'{': case u'}': case u'[': case u']': case u' ':
    case u'\t': case u'\r': case u'\n':
      return true;
    default:
      return false;
  }
}

void ZvClearZelvoCommentsFromString(UnicodeString& AText) {
  // Works in place: the write position never passes the read position. Braces inside quotes are
  // kept, and a doubled quote switches the state twice, which leaves it as it was. Comments do not
  // nest, and an unclosed one takes the rest of the text.
  bool inComment = false, inString = false;
  size_t out = 0;
  for (size_t i = 0; i < AText.size(); ++i) {
    const Char c = AText[i];
    if (inComment) {
      if (c == u'}') inComment = false;
      continue;
    }
    if (c == u'\'') inString = !inString;
    else if (c == u'{' && !inString) {
      inComment = true;
      continue;
    }
    AText[out++] = c;
  }
  AText.resize(out);
}

namespace {

bool WordAt(const UnicodeString& S, size_t AAt, StringView AWord) {
  if (AAt + AWord.size() > S.size()) return false;
  for (size_t k = 0; k < AWord.size(); ++k)
    if (LowerAscii(S[AAt + k]) != AWord[k]) return false;
  // A separator or an end of the text is needed on both sides, so "order" holds no "or".
  if (AAt > 0 && !ZvIsExpressionSeparator(S[AAt - 1])) return false;
  const size_t after = AAt + AWord.size();
  return after == S.size() || ZvIsExpressionSeparator(S[after]);
}

}  // namespace

UnicodeString ZvExpressionToken(UnicodeString& AText, Char ATerminator) {
  UnicodeString& s = AText;
  bool inString = false;
  size_t i = 0;
  size_t stop = s.size();  // the position the walk ends at (the terminator's or the end)
  bool atTerminator = false;
  while (i < s.size()) {
    Char c = s[i];
    if (!inString) {
      // Line ends and tabs are blanks here: a lone CR or LF too, since texts
      // of this platform end their lines with LF.
      if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') {
        s[i] = s[i + 1] = u' ';
        c = u' ';
      } else if (c == u'\r' || c == u'\n' || c == u'\t') {
        s[i] = c = u' ';
      }
    }
    if (c == u'\'') {
      // A doubled quote is stepped over as a pair, so it neither opens nor closes a string.
      if (i + 1 < s.size() && s[i + 1] == u'\'') {
        i += 2;
        continue;
      }
      inString = !inString;
    } else if (!inString) {
      if (c == ATerminator) {
        stop = i;
        atTerminator = true;
        break;
      }
      if (WordAt(s, i, u"and")) {
        // Marks of the same length replace the word, so that removing the blanks below cannot glue
        // it to its neighbours and the positions in the walk stay right.
        s[i] = s[i + 1] = s[i + 2] = u'\u0002';
        i += 3;
        continue;
      }
      if (WordAt(s, i, u"not")) {
        s[i] = s[i + 1] = s[i + 2] = u'\u0001';
        i += 3;
        continue;
      }
      if (WordAt(s, i, u"or")) {
        s[i] = s[i + 1] = u'\u0003';
        i += 2;
        continue;
      }
    }
    ++i;
  }
  // The statement is copied out before AText is overwritten, as s is the same string. From "A = 1;
  // B = 2" the result is "A=1" and AText is left as " B = 2"; without a terminator AText ends up
  // empty.
  UnicodeString statement = ZvTrim(StringView(s).substr(0, stop), u" \t\r\n");
  AText = atTerminator ? s.substr(stop + 1) : UnicodeString();
  // No blanks outside strings.
  UnicodeString packed;
  packed.reserve(statement.size());
  // A second walk over the trimmed statement starts outside strings again; blanks within quotes
  // are kept.
  inString = false;
  for (size_t k = 0; k < statement.size(); ++k) {
    const Char c = statement[k];
    if (c == u'\'') {
      if (k + 1 < statement.size() && statement[k + 1] == u'\'') {
        packed += u"''";
        ++k;
        continue;
      }
      inString = !inString;
    } else if (c == u' ' && !inString) {
      continue;
    }
    packed += c;
  }
  // The marks turn back into words with one blank on each side, the form CompileBinary looks for:
  // "a   AND  b" comes out as "a and b". A leading " not " keeps its first blank, which
  // CompileFactor trims.
  packed = ZRLString::SearchReplace(packed, u"\u0001\u0001\u0001", u" not ", srAll);
  packed = ZRLString::SearchReplace(packed, u"\u0002\u0002\u0002", u" and ", srAll);
  packed = ZRLString::SearchReplace(packed, u"\u0003\u0003", u" or ", srAll);
  return packed;
}

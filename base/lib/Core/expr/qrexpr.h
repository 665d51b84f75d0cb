// The expression evaluator: one expression text compiled into a queue of
// elements (operators before their operands) and evaluated to one typed
// value. Faults travel as resError values, never as exceptions; the first
// fault met is the result of the whole expression. Names reach data-set
// fields, the report channel's business objects (multi-point names), the
// environment's user functions and constants, and the functions of the
// report-function library registered beside the channels; nothing else.
//
// User texts are normalised first (ZvClearZelvoCommentsFromString,
// ZvExpressionToken): the compiler finds "or" and "and" only with one blank
// on each side. Nesting is bounded (kQRMaxDepth levels per thread, compile
// and evaluation together); a deeper text compiles to one error element.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "StringList.h"
#include "iGenericsCollections.h"

class TDataSet;
class TField;
class TFiler;
class TReader;
class TWriter;
class Variant;
class TQRFiFo;
class TQREvaluator;
class TQREvEnvironment;
class TQREvEmbeddedFunction;
struct TZvEvalConditionResult;
struct TZvEvalDisplayResult;

enum TQREvResultType : uint8_t { resInt, resDouble, resString, resBool, resError };

struct TQREvResult {
  TQREvResultType Kind = resError;
  int64_t intResult = 0;
  double dblResult = 0;
  UnicodeString strResult;
  bool booResult = false;
  // A currency amount: dblResult shows it, intResult holds it exactly
  // (times 10,000), so amounts beyond a double's digits compare exactly.
  bool curResult = false;

  bool operator==(const TQREvResult&) const = default;
  static TQREvResult Int(int64_t v);
  static TQREvResult Double(double v);
  static TQREvResult Money(int64_t AScaled);
  static TQREvResult String(UnicodeString v);
  static TQREvResult Bool(bool v);
  static TQREvResult Error(UnicodeString AMessage = {});
};

enum TQREvOperator : uint8_t {
  opLess, opLessOrEqual, opGreater, opGreaterOrEqual, opEqual, opUnequal,
  opPlus, opMinus, opOr, opMul, opDiv, opAnd, opErr
};

// The symbol of an operator as written ("<=", "or").
UnicodeString QROperatorSymbol(TQREvOperator AOp);

// Nesting levels a thread may compile and evaluate at once.
inline constexpr int kQRMaxDepth = 1000;

// The argument separator of calls (",").
extern Char ArgumentSeparator;

// Texts of the evaluator.
inline constexpr const char16_t* SQRNotPrepared = u"Evalu\u00e1tor nen\u00ed p\u0159ipraven";
inline constexpr const char16_t* SQRExprError = u"Chyba ve v\u00fdrazu: %s";
inline constexpr const char16_t* SQRIncomplete =
    u"Ne\u00fapln\u00fd p\u0159\u00edkaz. (Ve funkci nebo ve v\u00fdrazu chyb\u00ed n\u011bjak\u00fd parametr (polo\u017eka) "
    u"nebo jej nelze dohledat.)";
inline constexpr const char16_t* SQRNotNumeric = u"Nen\u00ed numerick\u00e1 hodnota";
inline constexpr const char16_t* SQRNotBoolean = u"Nen\u00ed boolovsk\u00e1 hodnota";
inline constexpr const char16_t* SQRDivByZero = u"Nelze d\u011blit nulou";
inline constexpr const char16_t* SQROverflow = u"V\u00fdsledek v\u00fdpo\u010dtu je mimo rozsah \u010d\u00edsel";
inline constexpr const char16_t* SQRMissing = u"Chyb\u011bj\u00edc\u00ed %s";
inline constexpr const char16_t* SQRBadNumber = u"Nedovolen\u00fd znak v numerick\u00e9 konstant\u011b \"%s\"";
inline constexpr const char16_t* SQRBadParams = u"\u0160patn\u00e9 parametry pro %s";
inline constexpr const char16_t* SQRRecursion = u"Rekurzivn\u00ed vol\u00e1n\u00ed nen\u00ed dovoleno";
inline constexpr const char16_t* SQRUnknownFunction = u"Nezn\u00e1m\u00e1 funkce: %s";
inline constexpr const char16_t* SQRUnknownName = u"Nezn\u00e1m\u00e1 prom\u011bnn\u00e1: %s";
inline constexpr const char16_t* SQRUnknownFieldType = u"Nezn\u00e1m\u00fd typ polo\u017eky: %s";
inline constexpr const char16_t* SQRMultiPointMissing =
    u"Pro vyhodnocen\u00ed v\u00fdrazu mus\u00ed b\u00fdt na tiskov\u00e9 sestav\u011b pou\u017eit v\u00fdraz \"%s.%s\".";

// The text of a value: digits, the general float form (15 digits, global
// separator), the text, "Ano"/"Ne"; an error raises "Chyba ve výrazu: %s".
UnicodeString QREvResultToString(const TQREvResult& AValue);

// --- elements ---------------------------------------------------------------

class TQREvElement : public TObject {
 public:
  TQREvElement() = default;
  virtual TQREvResult Value(TQRFiFo* FiFo);
  virtual void Reset() {}
  bool IsAggreg() const { return FIsAggreg; }
  const UnicodeString& ReportChannel() const { return fReportChannel; }
  void SetReportChannel(const UnicodeString& AValue) { fReportChannel = AValue; }

 protected:
  UnicodeString fReportChannel;
  bool FIsAggreg = false;
};

class TQRFiFo : public TObject {
 public:
  TQRFiFo() = default;
  ~TQRFiFo() override;
  TQRFiFo(const TQRFiFo&) = delete;
  TQRFiFo& operator=(const TQRFiFo&) = delete;
  // Appends; the queue owns the element.
  void Put(TQREvElement* Value) { FiFo.push_back(Value); }
  void Start() { FNextItem = 0; }
  // The element at the read position (advancing), nil past the end.
  TQREvElement* Get() { return FNextItem < FiFo.size() ? FiFo[FNextItem++] : nullptr; }
  // Takes the first element out of the queue (the caller owns it).
  TQREvElement* GetAndFree();
  bool Aggreg() const { return FAggreg; }
  void SetAggreg(bool AValue) { FAggreg = AValue; }
  int Count() const { return static_cast<int>(FiFo.size()); }
  TQREvElement* Item(int AIndex) const { return FiFo[static_cast<size_t>(AIndex)]; }

 private:
  bool FAggreg = false;
  std::vector<TQREvElement*> FiFo;
  size_t FNextItem = 0;
};

class TQREvResultClass : public TObject {
 public:
  TQREvResult EvResult;
};

class TQREvElementConstant : public TQREvElement {
 public:
  explicit TQREvElementConstant(const TQREvResult& AValue) : FValue(AValue) {}
  TQREvResult Value(TQRFiFo* FiFo) override { return FValue; }
  TQREvResult FValue;
};

class TQREvElementString : public TQREvElement {
 public:
  explicit TQREvElementString(UnicodeString AValue) : FValue(std::move(AValue)) {}
  TQREvResult Value(TQRFiFo* FiFo) override { return TQREvResult::String(FValue); }
  UnicodeString FValue;
};

class TQREvElementError : public TQREvElement {
 public:
  explicit TQREvElementError(UnicodeString AErrorMessage) : FErrorMessage(std::move(AErrorMessage)) {}
  TQREvResult Value(TQRFiFo* FiFo) override { return TQREvResult::Error(FErrorMessage); }
  const UnicodeString& ErrorMessage() const { return FErrorMessage; }

 private:
  UnicodeString FErrorMessage;
};

class TQREvElementOperator : public TQREvElement {
 public:
  explicit TQREvElementOperator(TQREvOperator AOpCode) : FOpCode(AOpCode) {}
  TQREvResult Value(TQRFiFo* FiFo) override;
  TQREvOperator OpCode() const { return FOpCode; }

 private:
  TQREvOperator FOpCode;
};

class TQREvElementNegate : public TQREvElement {
 public:
  TQREvResult Value(TQRFiFo* FiFo) override;
};

// Ends a function's arguments in the queue; never evaluated.
class TQREvElementArgumentEnd : public TQREvElement {};

// A user function of the environment in a queue. The wrapper holds the
// function, so deleting it from the environment never frees it under a
// compiled queue.
class TQREvElementWrapper : public TQREvElement {
 public:
  explicit TQREvElementWrapper(TQREvEmbeddedFunction* AEmbeddedFunction);
  ~TQREvElementWrapper() override;
  TQREvResult Value(TQRFiFo* FiFo) override;
  TQREvEmbeddedFunction* EmbeddedFunction() const { return FEmbeddedFunction; }

 private:
  TQREvEmbeddedFunction* FEmbeddedFunction;
};

class TQREvElementDataField : public TQREvElement {
 public:
  explicit TQREvElementDataField(TField* AField);
  TQREvResult Value(TQRFiFo* FiFo) override;

 private:
  TDataSet* FDataSet;
  int32_t FFieldNo;
  TField* FField;
};

// DataSet.Field.Path: the business object whose identifier stands in
// DataSet.Field, read through the report channel's object manager.
class TQREvElementMultiPointField : public TQREvElement {
 public:
  TQREvElementMultiPointField(const UnicodeString& AExpression, const UnicodeString& ADataSetName,
                              const UnicodeString& AFieldName, const IRef<IZvList<TDataSet*>>& ADatasets,
                              const UnicodeString& AReportChannel);
  TQREvResult Value(TQRFiFo* FiFo) override;
  const UnicodeString& Expression() const { return fExpression; }
  const UnicodeString& FieldName() const { return FFieldName; }

 private:
  IRef<IZvList<TDataSet*>> fDataSets;
  UnicodeString fDataSetName;
  UnicodeString FFieldName;
  UnicodeString fExpression;
};

// The base of every function: its evaluated arguments in ArgList (one
// holder per argument, in call order, emptied after each evaluation).
class TQREvElementFunction : public TQREvElement {
 public:
  TQREvElementFunction() = default;
  ~TQREvElementFunction() override;
  TQREvResult Value(TQRFiFo* FiFo) override;
  virtual void GetArguments(TQRFiFo* FiFo);
  virtual void Aggregate() {}
  virtual TQREvResult Calculate() { return TQREvResult::Error(); }
  std::vector<TQREvResultClass*>& AccessArgList() { return ArgList; }

 protected:
  void FreeArguments();
  std::vector<TQREvResultClass*> ArgList;
};

// The control functions take their arguments as texts and compile only what
// they evaluate, on a clone of the evaluator that compiled the call.
class TQREvControlFunction : public TQREvElementFunction {
 public:
  TQREvControlFunction() = default;
  void GetArguments(TQRFiFo* FiFo) override {}
  TStringList& Parameters() { return fParameters; }
  TQREvaluator* Evaluator() const { return fEvaluator; }
  void SetEvaluator(TQREvaluator* AValue) { fEvaluator = AValue; }
  TQREvResult Calculate() override;

 protected:
  virtual TQREvResult CalculateOn(TQREvaluator& AClone) = 0;
  TStringList fParameters;
  TQREvaluator* fEvaluator = nullptr;
};

class TQREvIfFunction : public TQREvControlFunction {
 protected:
  TQREvResult CalculateOn(TQREvaluator& AClone) override;
};

class TQREvIfCaseFunction : public TQREvControlFunction {
 public:
  // Equal kinds and values, no conversion (1 and 1.0 differ).
  static bool Compare(const TQREvResult& A, const TQREvResult& B);

 protected:
  TQREvResult CalculateOn(TQREvaluator& AClone) override;
};

class TQREvZvDataProtectionCatchFunction : public TQREvControlFunction {
 protected:
  TQREvResult CalculateOn(TQREvaluator& AClone) override;
};

// --- the evaluator ------------------------------------------------------------

class TQREvaluator : public TObject {
 public:
  TQREvaluator();
  ~TQREvaluator() override;
  TQREvaluator(const TQREvaluator&) = delete;
  TQREvaluator& operator=(const TQREvaluator&) = delete;

  // The compiler's two resolvers of names (descendants add their own), the
  // hooks, the virtual constructor, Clone and Assign.
  virtual void CompileFunction(TQREvResult& AResult, StringView AName, StringView AArgs);
  virtual void CompileDataField(TQREvResult& AResult, StringView AName);
  virtual void BeforeEvaluate() {}
  virtual void BeforePrepare(const UnicodeString& StrExpr) {}
  virtual TQREvaluator* CreateInstance() { return new TQREvaluator(); }
  virtual TQREvaluator* Clone();
  virtual void Assign(TQREvaluator* Source);

  void Prepare(const UnicodeString& StrExpr);
  void UnPrepare();
  void Reset();
  TQREvResult Value();
  TQREvResult Calculate(const UnicodeString& StrExpr);
  UnicodeString AsString();
  int32_t AsInteger();
  double AsFloat();
  bool AsBoolean();
  Variant AsVariant();
  // One aggregation pass. A value that data protection keeps from the pass
  // is not counted in, and the aggregated value, until the next Reset or
  // Prepare, raises that refusal instead of answering a total without it.
  void DoAggregate();
  bool IsAggreg();
  bool Aggregate() const;
  void SetAggregate(bool AValue);
  bool Prepared() const { return FPrepared; }
  TQRFiFo* GetFifo() const { return FiFo; }
  TQREvEnvironment* Environment() const { return FEnvironment; }
  void SetEnvironment(TQREvEnvironment* AValue) { FEnvironment = AValue; }
  const UnicodeString& ReportChannel() const { return fReportChannel; }
  void SetReportChannel(const UnicodeString& Value) { fReportChannel = Value; }
  void SetDataSetsList(const IRef<IZvList<TDataSet*>>& ADataSets);
  void FillDataSetsList(const IRef<IZvList<TDataSet*>>& ADataSets);
  const IRef<IZvList<TDataSet*>>& DataSets() const { return FDataSets; }

  TZvEvalConditionResult EvalCondition(const UnicodeString& ACondition);
  TZvEvalDisplayResult EvalDisplay(const UnicodeString& AExpression, const UnicodeString& AFloatMask);

  // The compile steps (the language's levels).
  void CompileExpression(TQREvResult& AResult, StringView AText);
  void CompileSimpleExpression(TQREvResult& AResult, StringView AText);
  void CompileTerm(TQREvResult& AResult, StringView AText);
  void CompileFactor(TQREvResult& AResult, StringView AText);
  void CompileNumber(TQREvResult& AResult, StringView AText);
  void CompileString(TQREvResult& AResult, StringView AText);
  void CompileNameOrCall(TQREvResult& AResult, StringView AText);
  void CompileEnvironmentName(TQREvResult& AResult, StringView AName);
  // The data-set field this evaluator's compiler reads for a name standing
  // as a factor, bare or in brackets (AInBrackets); nil when it reads none
  // (a bare name that is a call, a name no active data set has). ADataSet,
  // when given, receives the field's data set.
  TField* NameField(StringView AName, bool AInBrackets, TDataSet** ADataSet = nullptr);
  // 1-based position of the next top-level separator, 0 when none.
  static int FindArgumentSeparator(StringView AText);
  static UnicodeString TrimBlanks(StringView AText);
  // C1 and C2 exchanged at depth 0 outside strings; a sign ("+" or "-" at
  // the start or after another operator character) is left alone.
  static UnicodeString Flip(StringView AText, Char C1, Char C2);

 protected:
  void CompileError(TQREvResult& AResult, const UnicodeString& AMessage);
  // The steps of a name's resolution that compiling and NameField share:
  // the library's element for an upper-cased name (an error element for one
  // it does not know; nil without the report channel), and the field of the
  // first active data set that answers to a field name.
  TQREvElement* NewFunctionElement(const UnicodeString& AName);
  TField* FindDataField(StringView AName, TDataSet** ADataSet);
  void Put(TQREvElement* AElement);

  UnicodeString fReportChannel;
  IRef<IZvList<TDataSet*>> OwnDataSets;
  IRef<IZvList<TDataSet*>> FDataSets;
  TQRFiFo* FiFo = nullptr;
  bool FPrepared = false;
  TQREvEnvironment* FEnvironment = nullptr;

 private:
  void CompileBinary(TQREvResult& AResult, StringView AText, int ALevel);
  std::exception_ptr fAggregateProtection;
};

// --- user functions and the environment -------------------------------------

// A named user function with an evaluator of its own. Counted: the
// environment and every wrapper over it hold it.
class TQREvEmbeddedFunction : public TQREvElement {
 public:
  explicit TQREvEmbeddedFunction(const UnicodeString& AExpression);
  ~TQREvEmbeddedFunction() override;
  TQREvResult Value(TQRFiFo* FiFo) override;
  void Reset() override;
  const UnicodeString& Expression() const { return FExpression; }
  // The element at Index of the compiled queue; nil when unprepared or
  // past the end.
  TQREvElement* Peek(int Index);
  TQREvaluator* Evaluator() const { return FEvaluator; }
  void Hold() { ++FHolders; }
  // Frees the function when the last holder lets go.
  void Release();

 private:
  TQREvaluator* FEvaluator;
  UnicodeString FExpression;
  bool FInEvaluate = false;
  int FHolders = 1;
};

class TQREvEnvironment : public TStringList {
 public:
  TQREvEnvironment();
  ~TQREvEnvironment() override;
  void AddFunction(const UnicodeString& AName, const UnicodeString& AExpression);
  void Clear() override;
  void DeleteFunction(const UnicodeString& AName);
  void Update() {}
  void Prepare();
  void Unprepare();
  bool Prepared() const { return PrepareCount > 0; }
  TQREvResult Value(const UnicodeString& Name);
  // A new wrapper over the function (or an error element), owned by the caller.
  TQREvElement* Element(StringView Name);
  // The first element of a constant's queue, nil when the name is unknown.
  TQREvElement* GetConstant(const UnicodeString& Name);
  void UpdateConstant(const UnicodeString& Name, const TQREvResult& Value);
  static void SetConstant(TQREvElement* Constant, const TQREvResult& Value);
  static void SetStringConstant(TQREvElement* Constant, const UnicodeString& Value);
  static void SetIntegerConstant(TQREvElement* Constant, int64_t Value);
  static void SetFloatConstant(TQREvElement* Constant, double Value);
  static void SetBooleanConstant(TQREvElement* Constant, bool Value);
  void FillDataSetsList(const IRef<IZvList<TDataSet*>>& ADataSets);
  void SetDataSetsList(const IRef<IZvList<TDataSet*>>& ADataSets);
  TQREvEmbeddedFunction* Function(int AIndex) const;

  // The stream form: the property "DATA", a list of every function's
  // expression in item order (the names are the list's "Strings").
  void DefineProperties(TFiler* Filer);
  void ReadData(TReader& Reader);
  void WriteData(TWriter& Writer);

 private:
  void PrepareFunction(TQREvEmbeddedFunction* AFunction);
  int PrepareCount = 0;
  IRef<IZvList<TDataSet*>> OwnDataSets;
  IRef<IZvList<TDataSet*>> FDatasets;
};

// True on this thread while an environment unprepares.
bool EnvironmentUnpreparing();

// --- text helpers the evaluator applies to user texts --------------------------

// The separators of the normal form and of data-source references.
bool ZvIsExpressionSeparator(Char C);
// Removes brace comments in place (not inside string constants; no nesting;
// an open comment runs to the end).
void ZvClearZelvoCommentsFromString(UnicodeString& AText);
// The first statement (up to ATerminator outside strings), normalised: no
// blanks outside strings except one on each side of "and", "or" and "not",
// which are lower-cased. AText keeps what follows.
UnicodeString ZvExpressionToken(UnicodeString& AText, Char ATerminator);

// The framework's evaluators over the report evaluator. Every name an
// expression reads becomes a variable, resolved at each evaluation by an
// ordered list of variable sources (the first that knows the name wins).
// TZvObjectEvaluator reads a parameter list, then a business object or the
// current row of a data set; TZvFieldListEvaluator reads a field list whose
// link items name business objects. The object, data set, parameters or
// field list are set for one call and cleared again, also when it raises.
//
// Nothing is cached between calls: every entry point compiles its text
// (comments removed, the first statement taken) and ends unprepared. One
// thread uses an evaluator at a time; no locks.
#pragma once

#include <cstdint>

#include "qrexpr.h"
#include "uEvalObjResultTypes.h"
#include "uZvObjects.h"

class TStrings;
class TZvParameter;
class TZvParameters;
class TZvSortedInterfaceList;
struct IZvBusinessObject;
struct IZvBusinessData;
struct IZvObjectSpace;
struct IZvDataSetToEvaluator;
struct TZvBusinessFieldDescRecord;
struct TFieldToEvaluatorData;
enum TZvDataType : uint8_t;

inline constexpr const char16_t* SZvUnknownVariable = SQRUnknownName;
inline constexpr const char16_t* SZvUnknownDataType = u"Nezn\u00e1m\u00fd datov\u00fd typ: %s";
inline constexpr const char16_t* SZvEvalError =
    u"P\u0159i vyhodnocov\u00e1n\u00ed v\u00fdrazu do\u0161lo k chyb\u011b:\r\n%s\r\n\r\nV\u00fdraz:\r\n%s";
inline constexpr const char16_t* SZvResultNotNumber = u"V\u00fdsledek v\u00fdrazu \"%s\" nen\u00ed \u010d\u00edslo.";
inline constexpr const char16_t* SZvResultOutOfRange =
    u"V\u00fdsledek v\u00fdrazu \"%s\" je mimo rozsah parametru.";
inline constexpr const char16_t* SZvFieldExpressionError = u"Chyba ve v\u00fdrazu polo\u017eky %s";
inline constexpr const char16_t* SZvFieldExpressionProtected =
    u"V\u00fdraz pro napln\u011bn\u00ed polo\u017eky %0:s se nepovedlo vyhodnotit z d\u016fvodu ochrany dat \"%1:s\"";
inline constexpr const char16_t* SZvObjectAsInteger = u"Try evaluate object as integer on 64b. platform";
inline constexpr const char16_t* SZvNoObjectInParameter = u"Parametr neodkazuje na platn\u00fd objekt";
inline constexpr const char16_t* SZvEmptyName = u"Chyba";
inline constexpr int kZvEvalErrorCode = 15600;
// Errors of this code leave every evaluation unchanged.
inline constexpr int kZvPassThroughErrorCode = 10502;

class TZvQREvaluator : public TQREvaluator {
 public:
  // How a variable source reads the state of its evaluator.
  struct IZvAdapter : public virtual IInterface {
    static constexpr TGUID IID{0x49C7FDAE, 0x55B8, 0x4E6F, {0x83, 0xF5, 0x96, 0xA8, 0x1A, 0xFB, 0xCA, 0x3D}};
    virtual bool GetDateAsString() = 0;
  };
  // A variable source: true when it knows the name (AResult then holds the
  // value, possibly an error value); false leaves AResult as it was.
  struct IZvCalculateVariable : public virtual IInterface {
    static constexpr TGUID IID{0xCD14C44F, 0x6B34, 0x415C, {0xB3, 0x72, 0xA9, 0x9C, 0x6A, 0x00, 0x44, 0xA7}};
    virtual bool CalculateVariable(const UnicodeString& AName, TQREvResult& AResult) = 0;
  };
  class TZvCalculateVariable : public TZvInterfacedObject, public virtual IZvCalculateVariable {
   public:
    explicit TZvCalculateVariable(IRef<IZvAdapter> AAdapter) : fAdapter(std::move(AAdapter)) {}

   protected:
    // A parameter's value by its data type; dates as text while the
    // evaluator delivers dates as text.
    TQREvResult ParameterToResult(const TZvParameter* AParam);
    IRef<IZvAdapter> fAdapter;
  };

  TZvQREvaluator();
  ~TZvQREvaluator() override;

  TQREvaluator* CreateInstance() override { return new TZvQREvaluator(); }
  // The channel and data sets, then the date switch; the sources are the
  // evaluator's own. Source must be a TZvQREvaluator (else EInvalidCast).
  void Assign(TQREvaluator* Source) override;
  // Every name becomes a variable element; an empty one the error "Chyba".
  void CompileDataField(TQREvResult& AResult, StringView AName) override;
  // The first source that knows the name; "Neznámá proměnná: %s" when none.
  virtual TQREvResult GetVariableValue(const UnicodeString& AName);

  // Failures become error values; ETCPDisconnected and ZvError 10502 pass,
  // and EvalExcept lets EDataProtection pass as well.
  TQREvResult Eval(const UnicodeString& AExpr);
  TQREvResult EvalExcept(const UnicodeString& AExpr);
  // Stores the value into AOutParams by the value's kind; reports instead
  // of raising.
  TZvEvalQRAExecutiveResult EvalQRAExecutive(const UnicodeString& AExpression, TZvParameter* AOutParams);
  // The value as a number; reports instead of raising.
  TZvEvalAmountResult EvalAmount(const UnicodeString& AExpression);
  // Fills the parameter of one field from the expression after checking the
  // field's data type; problems become lines of AErrList.
  void FieldsMultiChange(const UnicodeString& AExpression, const TZvBusinessFieldDescRecord& AFieldDef,
                         TZvParameter* APar, TStrings* AErrList);

  // The typed family: the trying forms (a blank text succeeds with the
  // start value), the raising forms (ZvError 15600) and the default forms.
  bool TryEvalAsString(const UnicodeString& AExpr, UnicodeString& AResult, UnicodeString& AError,
                       const UnicodeString& AFloatMask = {});
  UnicodeString EvalAsString(const UnicodeString& AExpr, const UnicodeString& AFloatMask = {});
  UnicodeString EvalAsStringDef(const UnicodeString& AExpr, const UnicodeString& ADefault,
                                const UnicodeString& AFloatMask = {});
  bool TryEvalAsInteger(const UnicodeString& AExpr, int64_t& AResult, UnicodeString& AError);
  int64_t EvalAsInteger(const UnicodeString& AExpr);
  int64_t EvalAsIntegerDef(const UnicodeString& AExpr, int64_t ADefault);
  bool TryEvalAsFloat(const UnicodeString& AExpr, double& AResult, UnicodeString& AError);
  double EvalAsFloat(const UnicodeString& AExpr);
  double EvalAsFloatDef(const UnicodeString& AExpr, double ADefault);
  bool TryEvalAsBoolean(const UnicodeString& AExpr, bool& AResult, UnicodeString& AError);
  bool EvalAsBoolean(const UnicodeString& AExpr);
  bool EvalAsBooleanDef(const UnicodeString& AExpr, bool ADefault);
  bool TryEvalAsDateTime(const UnicodeString& AExpr, TDateTime& AResult, UnicodeString& AError);
  TDateTime EvalAsDateTime(const UnicodeString& AExpr);
  TDateTime EvalAsDateTimeDef(const UnicodeString& AExpr, TDateTime ADefault);

  bool DateAsString() const { return fDateAsString; }
  void SetDateAsString(bool AValue) { fDateAsString = AValue; }
  // The sources in the order they are asked (descendants append theirs).
  const IRef<IZvList<IRef<IZvCalculateVariable>>>& VariableEvaluators() const { return fVariableEvaluators; }

  // ZvError 15600 (esSerious): the error text, then the expression.
  [[noreturn]] static void RaiseEvalError(const UnicodeString& AExpr, const UnicodeString& AError);

 protected:
  // The first statement of a user text, comments removed.
  static UnicodeString PrepareText(const UnicodeString& AText);
  // fDateAsString true for one call, its earlier value restored after.
  template <class F>
  auto WithDateAsString(F&& AFunc) {
    struct TRestore {
      TZvQREvaluator* e;
      bool old;
      ~TRestore() { e->fDateAsString = old; }
    } restore{this, fDateAsString};
    fDateAsString = true;
    return AFunc();
  }

  IRef<IZvList<IRef<IZvCalculateVariable>>> fVariableEvaluators;
  bool fDateAsString = false;
};

// One variable of a compiled expression: read again at every evaluation.
class TZvQREvaluatorVariable : public TQREvElement {
 public:
  TZvQREvaluatorVariable(TZvQREvaluator* AEvaluator, UnicodeString AName)
      : fEvaluator(AEvaluator), fName(std::move(AName)) {}
  TQREvResult Value(TQRFiFo* FiFo) override { return fEvaluator->GetVariableValue(fName); }
  const UnicodeString& Name() const { return fName; }

 private:
  TZvQREvaluator* fEvaluator;
  UnicodeString fName;
};

// Day.month.year; ".  ." (an empty masked entry) and unreadable texts give
// the null date. Never raises.
TDateTime ZvWMCFStrToDateConvert(const UnicodeString& AText);
// Day.month.year into ADate; false for a text that is no such date (an
// empty masked entry is no date either).
bool ZvTryWMCFStrToDate(const UnicodeString& AText, TDateTime& ADate);

// The naming scope of the parameter source (no evaluator of this name).
class TZvParametersEvaluator {
 public:
  TZvParametersEvaluator() = delete;
  struct IZvParametersAdapter : public virtual TZvQREvaluator::IZvAdapter {
    static constexpr TGUID IID{0x0DF27880, 0xE282, 0x4051, {0xB8, 0x35, 0x02, 0xEA, 0xF3, 0x30, 0xD8, 0x0F}};
    virtual TZvParameters* GetVariables() = 0;
  };
  // Names and dotted paths of a parameter list: the whole name first, then
  // list levels, at most one step into an object (dtObject, or dtInteger
  // holding an object's handle).
  class TZvParametersCalculateVariable : public TZvQREvaluator::TZvCalculateVariable {
   public:
    using TZvCalculateVariable::TZvCalculateVariable;
    bool CalculateVariable(const UnicodeString& AName, TQREvResult& AResult) override;
    // A new parameter (AOwned true) with the value of the object's field;
    // nil when the object has no such parameter.
    virtual TZvParameter* GetObjectFieldParam(TObject* AObject, const UnicodeString& AFieldName, bool& AOwned);

   private:
    TZvParameter* FindParameter(TZvParameters* AParams, const UnicodeString& AName, bool& AOwned);
  };
};

class TZvObjectEvaluator : public TZvQREvaluator {
 public:
  struct IZvObjectAdapter : public virtual TZvQREvaluator::IZvAdapter {
    static constexpr TGUID IID{0xA99328C4, 0x3910, 0x4056, {0xA9, 0x9A, 0xE4, 0x2C, 0x99, 0x7B, 0xE7, 0x50}};
    virtual IRef<IZvBusinessObject> GetBusinessObject() = 0;
    virtual IRef<IZvDataSetToEvaluator> GetDataSet() = 0;
  };
  // Fields of the business object, or (without one) of the data set.
  class TZvObjectCalculateVariable : public TZvQREvaluator::TZvCalculateVariable {
   public:
    using TZvCalculateVariable::TZvCalculateVariable;
    bool CalculateVariable(const UnicodeString& AName, TQREvResult& AResult) override;

   private:
    TQREvResult FieldDataToResult(const TFieldToEvaluatorData& AData);
  };

  TZvObjectEvaluator();
  ~TZvObjectEvaluator() override;
  TQREvaluator* CreateInstance() override { return new TZvObjectEvaluator(); }
  // Also the object, data set and parameters of another object evaluator.
  void Assign(TQREvaluator* Source) override;

  const IRef<IZvBusinessObject>& BusinessObject() const { return fBusinessObject; }
  const IRef<IZvDataSetToEvaluator>& DataSet() const { return fDataSet; }
  TZvParameters* Variables() const { return fVariables; }

  using TQREvaluator::EvalCondition;
  using TQREvaluator::EvalDisplay;
  using TZvQREvaluator::EvalAmount;
  using TZvQREvaluator::EvalQRAExecutive;
  using TZvQREvaluator::FieldsMultiChange;

  TZvEvalConditionResult EvalCondition(TZvParameters* AParams, const UnicodeString& ACondition);
  TZvEvalConditionResult EvalCondition(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                       const UnicodeString& ACondition);
  TZvEvalConditionResult EvalCondition(const IRef<IZvDataSetToEvaluator>& ADataSet, TZvParameters* AParams,
                                       const UnicodeString& ACondition);
  TZvEvalDisplayResult EvalDisplay(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                   const UnicodeString& AExpression, const UnicodeString& AFloatMask);
  TZvEvalDisplayResult EvalDisplay(const IRef<IZvDataSetToEvaluator>& ADataSet, TZvParameters* AParams,
                                   const UnicodeString& AExpression, const UnicodeString& AFloatMask);
  TZvEvalDisplayResult EvalDisplayWithDateTimeOption(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                                     const UnicodeString& AExpression,
                                                     const UnicodeString& AFloatMask);
  TZvEvalDisplayResult EvalDisplayWithDateTimeOption(const IRef<IZvDataSetToEvaluator>& ADataSet,
                                                     TZvParameters* AParams, const UnicodeString& AExpression,
                                                     const UnicodeString& AFloatMask);
  TZvEvalQRAExecutiveResult EvalQRAExecutive(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                             const UnicodeString& AExpression, TZvParameter* AOutParams);
  TZvEvalAmountResult EvalAmount(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                 const UnicodeString& AExpression);
  void FieldsMultiChange(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                         const UnicodeString& AExpression, const TZvBusinessFieldDescRecord& AFieldDef,
                         TZvParameter* APar, TStrings* AErrList);
  TQREvResult EvalObject(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr);
  TQREvResult EvalObjectExcept(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr);
  bool TryEvalObjectAsString(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr,
                             UnicodeString& AResult, UnicodeString& AError, const UnicodeString& AFloatMask = {});
  bool TryEvalObjectAsString(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                             const UnicodeString& AExpr, UnicodeString& AResult, UnicodeString& AError,
                             const UnicodeString& AFloatMask = {});
  UnicodeString EvalObjectAsString(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr,
                                   const UnicodeString& AFloatMask = {});
  UnicodeString EvalObjectAsString(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                                   const UnicodeString& AExpr, const UnicodeString& AFloatMask = {});
  UnicodeString EvalObjectAsStringDef(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr,
                                      const UnicodeString& ADefault, const UnicodeString& AFloatMask = {});
  bool TryEvalObjectAsInteger(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr, int64_t& AResult,
                              UnicodeString& AError);
  int64_t EvalObjectAsInteger(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr);
  int64_t EvalObjectAsIntegerDef(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr,
                                 int64_t ADefault);
  bool TryEvalObjectAsFloat(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr, double& AResult,
                            UnicodeString& AError);
  bool TryEvalObjectAsFloat(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                            const UnicodeString& AExpr, double& AResult, UnicodeString& AError);
  double EvalObjectAsFloat(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr);
  double EvalObjectAsFloatDef(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr, double ADefault);
  bool TryEvalObjectAsBoolean(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr, bool& AResult,
                              UnicodeString& AError);
  bool TryEvalObjectAsBoolean(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                              const UnicodeString& AExpr, bool& AResult, UnicodeString& AError);
  bool EvalObjectAsBoolean(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr);
  bool EvalObjectAsBoolean(const IRef<IZvBusinessObject>& AObject, TZvParameters* AParams,
                           const UnicodeString& AExpr);
  bool EvalObjectAsBooleanDef(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr, bool ADefault);
  bool TryEvalObjectAsDateTime(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr,
                               TDateTime& AResult, UnicodeString& AError);
  TDateTime EvalObjectAsDateTime(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr);
  TDateTime EvalObjectAsDateTimeDef(const IRef<IZvBusinessObject>& AObject, const UnicodeString& AExpr,
                                    TDateTime ADefault);

 private:
  class TZvObjectAdapter;
  class TZvParametersAdapter;
  friend class TZvObjectAdapter;
  friend class TZvParametersAdapter;
  struct TCallScope;

  IRef<IZvBusinessObject> fBusinessObject;
  IRef<IZvDataSetToEvaluator> fDataSet;
  TZvParameters* fVariables = nullptr;
};

// One named value of a field list; a link item holds a business object's
// identifier and names its class.
class TZvFieldListItem : public TObject {
 public:
  TZvFieldListItem(const UnicodeString& AName, const UnicodeString& ADescription, TZvDataType ADataType,
                   bool AObjectLink, const TGUID& AClassID);
  ~TZvFieldListItem() override;
  TZvFieldListItem(const TZvFieldListItem&) = delete;
  TZvFieldListItem& operator=(const TZvFieldListItem&) = delete;
  const UnicodeString& Name() const { return fName; }
  const UnicodeString& Description() const { return fDescription; }
  TZvDataType DataType() const { return fDataType; }
  bool ObjectLink() const { return fObjectLink; }
  const TGUID& ClassID() const { return fClassID; }
  TZvParameter* Value() const { return fValue; }

 private:
  TZvDataType fDataType;
  bool fObjectLink;
  TGUID fClassID;
  UnicodeString fDescription;
  UnicodeString fName;
  TZvParameter* fValue;
};

// The values of one record by name, sorted; a name may stand once.
class TZvFieldList : public TObject {
 public:
  TZvFieldList();
  ~TZvFieldList() override;
  TZvFieldList(const TZvFieldList&) = delete;
  TZvFieldList& operator=(const TZvFieldList&) = delete;
  // The new item's value holder; a name already present raises the list's
  // duplicate error and changes nothing.
  TZvParameter* Add(const UnicodeString& AName, const UnicodeString& ADescription, TZvDataType ADataType);
  // A link item (a string holding the object's identifier).
  TZvParameter* AddObjectLink(const UnicodeString& AName, const UnicodeString& ADescription, const TGUID& AClassID);
  int IndexOfName(const UnicodeString& AName) const;
  TZvFieldListItem* Items(int AIndex) const;
  int Count() const;
  void Clear();
  // A copy of every item of AList (nil: empty).
  void Assign(const TZvFieldList* AList);

 private:
  TZvParameter* AddItem(const UnicodeString& AName, const UnicodeString& ADescription, TZvDataType ADataType,
                        bool AObjectLink, const TGUID& AClassID);
  IRef<IZvStrings<TZvFieldListItem*>> fItems;
};

class TZvFieldListEvaluator : public TZvQREvaluator {
 public:
  struct IZvFieldListAdapter : public virtual TZvQREvaluator::IZvAdapter {
    static constexpr TGUID IID{0x1C157821, 0x3AEE, 0x4D3F, {0x94, 0xE4, 0x1E, 0xB0, 0x30, 0xB4, 0x7F, 0x29}};
    virtual TZvFieldList* GetVariables() = 0;
    virtual TZvSortedInterfaceList* GetObjects() = 0;
    virtual IRef<IZvObjectSpace> ObjectSpace() = 0;
    virtual bool LoadCaching() = 0;
  };
  // Items by name; «Link.Field» reads the field of the object the link
  // item names, loaded through the channel's object space.
  class TZvFieldListCalculateVariable : public TZvQREvaluator::TZvCalculateVariable {
   public:
    using TZvCalculateVariable::TZvCalculateVariable;
    bool CalculateVariable(const UnicodeString& AName, TQREvResult& AResult) override;

   private:
    IRef<IZvBusinessData> GetLinkedObject(const TGUID& AClassID, const UnicodeString& AOID);
  };

  TZvFieldListEvaluator();
  ~TZvFieldListEvaluator() override;
  TQREvaluator* CreateInstance() override { return new TZvFieldListEvaluator(); }
  // Also the load caching, the list (copied when the source owns it, else
  // shared) and the source's linked objects.
  void Assign(TQREvaluator* Source) override;

  TZvFieldList* Variables() const { return fVariables; }
  // Frees the current list first when the evaluator owns it.
  void SetVariables(TZvFieldList* AValue);
  bool OwnsVariables() const { return fOwnsVariables; }
  void SetOwnsVariables(bool AValue) { fOwnsVariables = AValue; }
  TZvSortedInterfaceList* Objects() const { return fObjects; }
  bool LoadCaching() const { return fLoadCaching; }
  void SetLoadCaching(bool AValue) { fLoadCaching = AValue; }
  // The object space of the report channel (assertion failures without
  // channel or object space).
  IRef<IZvObjectSpace> GetObjectSpace();

  using TQREvaluator::EvalCondition;
  using TQREvaluator::EvalDisplay;
  TZvEvalConditionResult EvalCondition(TZvFieldList* AFields, const UnicodeString& ACondition);
  TZvEvalDisplayResult EvalDisplay(TZvFieldList* AFields, const UnicodeString& AExpression,
                                   const UnicodeString& AFloatMask);
  TZvEvalDisplayResult EvalDisplayWithDateTimeOption(TZvFieldList* AFields, const UnicodeString& AExpression,
                                                     const UnicodeString& AFloatMask);
  TQREvResult EvalFields(TZvFieldList* AFields, const UnicodeString& AExpr);
  TQREvResult EvalFieldsExcept(TZvFieldList* AFields, const UnicodeString& AExpr);
  bool TryEvalFieldsAsString(TZvFieldList* AFields, const UnicodeString& AExpr, UnicodeString& AResult,
                             UnicodeString& AError, const UnicodeString& AFloatMask = {});
  UnicodeString EvalFieldsAsString(TZvFieldList* AFields, const UnicodeString& AExpr,
                                   const UnicodeString& AFloatMask = {});
  UnicodeString EvalFieldsAsStringDef(TZvFieldList* AFields, const UnicodeString& AExpr,
                                      const UnicodeString& ADefault, const UnicodeString& AFloatMask = {});
  bool TryEvalFieldsAsInteger(TZvFieldList* AFields, const UnicodeString& AExpr, int64_t& AResult,
                              UnicodeString& AError);
  int64_t EvalFieldsAsInteger(TZvFieldList* AFields, const UnicodeString& AExpr);
  int64_t EvalFieldsAsIntegerDef(TZvFieldList* AFields, const UnicodeString& AExpr, int64_t ADefault);
  bool TryEvalFieldsAsFloat(TZvFieldList* AFields, const UnicodeString& AExpr, double& AResult,
                            UnicodeString& AError);
  double EvalFieldsAsFloat(TZvFieldList* AFields, const UnicodeString& AExpr);
  double EvalFieldsAsFloatDef(TZvFieldList* AFields, const UnicodeString& AExpr, double ADefault);
  bool TryEvalFieldsAsBoolean(TZvFieldList* AFields, const UnicodeString& AExpr, bool& AResult,
                              UnicodeString& AError);
  bool EvalFieldsAsBoolean(TZvFieldList* AFields, const UnicodeString& AExpr);
  bool EvalFieldsAsBooleanDef(TZvFieldList* AFields, const UnicodeString& AExpr, bool ADefault);
  bool TryEvalFieldsAsDateTime(TZvFieldList* AFields, const UnicodeString& AExpr, TDateTime& AResult,
                               UnicodeString& AError);
  TDateTime EvalFieldsAsDateTime(TZvFieldList* AFields, const UnicodeString& AExpr);
  TDateTime EvalFieldsAsDateTimeDef(TZvFieldList* AFields, const UnicodeString& AExpr, TDateTime ADefault);

 private:
  class TZvFieldListAdapter;
  friend class TZvFieldListAdapter;
  template <class F>
  auto WithFields(TZvFieldList* AFields, F&& AFunc);

  TZvFieldList* fVariables = nullptr;
  bool fOwnsVariables = false;
  TZvSortedInterfaceList* fObjects;
  bool fLoadCaching = false;
};

// Unit start: the object evaluator becomes the business objects'
// key-value evaluator (one pool per thread).
void uEvalObjInitialization();
void uEvalObjFinalization();

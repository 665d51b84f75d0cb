// The parameters a link field hands its roll (the code list it takes its
// value from) when it validates or prefills through it: the filter values,
// the codes of the fields they depend on and two flags. Copies of a record
// share everything (all four members are counted references); Clone makes
// an independent record.
#pragma once

#include <functional>
#include <vector>

#include "iBusinessObjects.h"
#include "iGenericsCollections.h"
#include "iRc.h"
#include "uParams.h"

// pkRelated: from a field changed in the object it depends on; pkUnrelated:
// a filter without such a relation; pkNonFilter: passed, not filtering.
enum TZvBOFieldRollParamKind : uint8_t { pkRelated, pkUnrelated, pkNonFilter };

struct TZvBOFieldRollParams {
  IRef<IRc<TZvParameters>> InternalParams;
  IRef<IZvHashSet<int32_t>> InternalDependsOn;
  IRef<IRc<TZvBooleanParameter>> RelatedFilter;
  IRef<IRc<TZvBooleanParameter>> ExistFilter;

  using TParamsProc = std::function<void(TZvBOFieldRollParams&)>;
  using TKindFunc = std::function<TZvBOFieldRollParamKind()>;

  TZvBOFieldRollParams() = default;
  // A deep copy of ASource: its own parameter list, codes and flags.
  static TZvBOFieldRollParams Create(const TZvBOFieldRollParams& ASource);
  TZvBOFieldRollParams Clone() const { return Create(*this); }
  // The list stays the caller's: the record never frees it.
  void SetForeignInternalParams(TZvParameters* AInternalParams);
  void SetRelatedFilter() { RelatedFilter->Get()->SetAsBoolean(true); }
  void SetExistFilter() { ExistFilter->Get()->SetAsBoolean(true); }
  bool GetRelatedFilter() const { return RelatedFilter->Get()->GetAsBoolean(); }
  bool GetExistFilter() const { return ExistFilter->Get()->GetAsBoolean(); }
  TZvParameters* Params() const { return InternalParams->Get(); }

  // With a kind: the flags by kind, then the value (a parameter of the
  // same name and data type is reused).
  void Add(const UnicodeString& AParamName, const UnicodeString& AValue, TZvBOFieldRollParamKind AKind);
  void Add(const UnicodeString& AParamName, const char16_t* AValue, TZvBOFieldRollParamKind AKind) {
    Add(AParamName, UnicodeString(AValue), AKind);
  }
  void Add(const UnicodeString& AParamName, int32_t AValue, TZvBOFieldRollParamKind AKind,
           TZvDataType AParamType = dtInteger);
  void AddDateTime(const UnicodeString& AParamName, TDateTime AValue, TZvBOFieldRollParamKind AKind);
  void Add(const UnicodeString& AParamName, double AValue, TZvBOFieldRollParamKind AKind);
  void Add(const UnicodeString& AParamName, bool AValue, TZvBOFieldRollParamKind AKind,
           TZvDataType AParamType = dtBoolean);
  void Add(const UnicodeString& AParamName, TObject* AValue, TZvBOFieldRollParamKind AKind);
  void Add(const UnicodeString& AParamName, const TGUID& AValue, TZvBOFieldRollParamKind AKind);
  // The flags by kind; the parameter without a value.
  TZvParameter* Add(TZvDataType ADataType, const UnicodeString& AParamName, TZvBOFieldRollParamKind AKind);

  // With field codes: the codes, then the value as pkUnrelated.
  void Add(const UnicodeString& AParamName, const UnicodeString& AValue, const std::vector<int32_t>& ADependsOn);
  void Add(const UnicodeString& AParamName, const char16_t* AValue, const std::vector<int32_t>& ADependsOn) {
    Add(AParamName, UnicodeString(AValue), ADependsOn);
  }
  void Add(const UnicodeString& AParamName, int32_t AValue, const std::vector<int32_t>& ADependsOn,
           TZvDataType AParamType = dtInteger);
  void AddDateTime(const UnicodeString& AParamName, TDateTime AValue, const std::vector<int32_t>& ADependsOn);
  void Add(const UnicodeString& AParamName, double AValue, const std::vector<int32_t>& ADependsOn);
  void Add(const UnicodeString& AParamName, bool AValue, const std::vector<int32_t>& ADependsOn,
           TZvDataType AParamType = dtBoolean);
  void Add(const UnicodeString& AParamName, TObject* AValue, const std::vector<int32_t>& ADependsOn);
  void Add(const UnicodeString& AParamName, const TGUID& AValue, const std::vector<int32_t>& ADependsOn);

  // With a moniker: pkRelated when it refers to a bound object in which
  // one of the fields changed, else pkUnrelated.
  void Add(const UnicodeString& AParamName, const UnicodeString& AValue, const IRef<IZvBusinessMoniker>& ADependOn,
           const std::vector<UnicodeString>& AFields);
  void Add(const UnicodeString& AParamName, const UnicodeString& AValue, const IRef<IZvBusinessMoniker>& ADependOn,
           const std::vector<int32_t>& AFields);
  void Add(const UnicodeString& AParamName, bool AValue, const IRef<IZvBusinessMoniker>& ADependOn,
           const std::vector<int32_t>& AFields);
  void Add(const UnicodeString& AParamName, int32_t AValue, const IRef<IZvBusinessMoniker>& ADependOn,
           const std::vector<int32_t>& AFields);
  void Add(const UnicodeString& AParamName, TObject* AValue, const IRef<IZvBusinessMoniker>& ADependOn,
           const std::vector<int32_t>& AFields);

  // Procedure forms: AParams fills the record.
  void Add(const TParamsProc& AParams, TZvBOFieldRollParamKind AKind);
  // The codes only; the flags stay.
  void Add(const TParamsProc& AParams, const std::vector<int32_t>& ADependsOn);
  void Add(const TParamsProc& AParams, const TKindFunc& AFuncKind);
  void Add(const TParamsProc& AParams, const IRef<IZvBusinessMoniker>& ADependOn,
           const std::vector<UnicodeString>& AFields);

  static TZvBOFieldRollParamKind KindOf(const IRef<IZvBusinessMoniker>& ADependOn,
                                        const std::vector<UnicodeString>& AFields);
  static TZvBOFieldRollParamKind KindOf(const IRef<IZvBusinessMoniker>& ADependOn,
                                        const std::vector<int32_t>& AFields);

  // Equal parameter lists (basic comparison), code sets and flags; equal
  // records hash alike (lookup3 over the same members).
  class TEC : public TInterfacedObject, public virtual IEqualityComparer<TZvBOFieldRollParams> {
   public:
    bool Equals(const TZvBOFieldRollParams& Left, const TZvBOFieldRollParams& Right) override;
    uint32_t GetHashCode(const TZvBOFieldRollParams& Value) override;
  };
  static IRef<IEqualityComparer<TZvBOFieldRollParams>> EqualityComparer() {
    return IRef<IEqualityComparer<TZvBOFieldRollParams>>(MakeObj<TEC>());
  }

 private:
  void SetFlags(TZvBOFieldRollParamKind AKind);
  void AddCodes(const std::vector<int32_t>& ACodes);
  TZvParameter* Param(TZvDataType ADataType, const UnicodeString& AName) {
    return Params()->GetOrCreateParam(ADataType, AName);
  }
};

struct ZvBOFieldRollParams {
  ZvBOFieldRollParams() = delete;
  // A fresh record with its own empty list, no codes and both flags false.
  static TZvBOFieldRollParams New();
  // The same over the caller's list, which the record never frees.
  static TZvBOFieldRollParams New(TZvParameters* AInternalParams);
};

// Why the roll is asked: the kind as one byte (the base roll validation
// passes 2), and for a prefill 4 in the low byte with the option above.
uint8_t ZvMakeRollUsage(uint8_t AKind);
uint16_t ZvMakePrefillRollUsage(uint8_t AOption);

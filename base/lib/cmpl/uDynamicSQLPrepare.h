// The preparation of a statement: for each data set in use it writes the
// field list, the WHERE and ORDER BY parts of the resolver, the FROM part,
// the joins, the statement's parameters and the row limit into the data
// set's SQL text, evaluates report expressions and hands the text to the
// data set's action as "@{SQL}". One object serves one Prepare.
//
// Values the condition links paste (their span in the resolver's parts and
// the join links' JOIN SQL) are kept aside while the marks of the
// definition's own texts are filled, so a value holding a mark, a "%",
// "<<<" or a report block reaches the server as typed.
#pragma once

#include <memory>
#include <vector>

#include "iDynamicSQL.h"
#include "iGenericsCollections.h"
#include "iProfiler.h"
#include "uZvObjects.h"

class TStringList;

inline constexpr const char16_t* ZvPrepareKeyFromBuilder = u"FromBuilder";
inline constexpr const char16_t* ZvPrepareKeyJoins = u"DynamicSQLJoins";

inline constexpr const char16_t* SZvDynSqlUnknownField = u"Neznámá položka \"%s\" na datasetu \"%s\".";
inline constexpr const char16_t* SZvDynSqlLimitNotDefined = u"Definice DynSQL neobsahuje šablonu {LIMIT}";
inline constexpr int ZvErrDynSqlOrderByColumn = 2916;
inline constexpr const char16_t* SZvDynSqlOrderByColumn =
    u"Ve výsledném datasetu nebyl nalezen sloupec \"%s\" odkazovaný v klauzuli ORDER BY";

class TZvDynamicSQLPrepare : public TZvInterfacedObject,
                             public virtual IZvSaveConditionAfterPrepare,
                             public virtual IZvProfilerInjection2,
                             public virtual IZvDynamicSQLPrepare {
 public:
  TZvDynamicSQLPrepare();
  ~TZvDynamicSQLPrepare() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void Execute(const IRef<IZvDynamicSQL>& ADynamicSQL, TZvParameters* ADataSets) override;
  UnicodeString CompleteFieldAggregation(const UnicodeString& AFieldAlias,
                                         const IRef<IZvStrings<UnicodeString>>& AUsedFields,
                                         const UnicodeString& AFieldName, const UnicodeString& AAggregateFunction,
                                         const UnicodeString& AOrderKind, bool AIsMSSQL) override;
  TStrings* GetErrors() override;
  void BuildFrom(UnicodeString& ASQL, TZvDynamicSQLDatasetDesc* ADatasetDesc,
                 const IRef<IZvObjectSpace>& AOS) override;

  bool GetEnabled() override { return fMakeConditionAfterPrepare; }
  void SetEnabled(bool AValue) override { fMakeConditionAfterPrepare = AValue; }
  TZvParameters* GetCondition() override { return fConditionAfterPrepare.get(); }

  void SetProfiler2(const IRef<IZvProfiler>& AValue, const UnicodeString& APackedClsid) override {
    fProfiler = AValue;
  }

  // The row-limit step on its own.
  static UnicodeString ReplaceLimit(const UnicodeString& ASQL, TZvDynamicSQLDatasetDesc* ADesc, int ASystemID,
                                    bool AMarkRequired = true);

 private:
  struct TDataSetWork;
  void PrepareUsedDatasets(const IRef<IZvDynamicSQL>& ADynSQL);
  void PrepareUsedDataset(const IRef<IZvDynamicSQL>& ADynSQL, const UnicodeString& AName,
                          const UnicodeString& AFields);
  void Pass(TDataSetWork& W, bool AFinal);
  UnicodeString AssembleFieldList(TDataSetWork& W, const UnicodeString& AFields);
  void BuildWhere(TDataSetWork& W);
  void ClearAllWhereClauses(TDataSetWork& W);
  void BuildOrderBy(TDataSetWork& W);
  void RemoveOrderBy(TDataSetWork& W);
  void ReplaceOrderByFields(TDataSetWork& W);
  void ReplaceJoins(TDataSetWork& W);
  void SubstituteAdditionalSqlParameters(TDataSetWork& W);
  void FinalizeRowNumber(TDataSetWork& W);
  void MSSQL_FinalizeAggregation(TDataSetWork& W);
  // The wrapped spans of pasted values become place holders; Restore puts
  // them back.
  UnicodeString Hide(const UnicodeString& AText);
  UnicodeString Restore(const UnicodeString& AText) const;

  std::unique_ptr<TStringList> fErrors;
  IRef<IZvProfiler> fProfiler;
  bool fMakeConditionAfterPrepare = false;
  std::shared_ptr<TZvParameters> fConditionAfterPrepare;
  std::vector<UnicodeString> fPasted;
};

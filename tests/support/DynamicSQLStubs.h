// Neutral stand-ins of the dynamic-SQL statement, its resolver and the
// owner's controller: every operation answers nothing, false, zero or the
// empty text; a test double overrides what it exercises.
#pragma once

#include "Interfaces.h"
#include "iDynamicSQL.h"

// clang-format off
class TZvDynamicSQLStub : public TInterfacedObject, public virtual IZvDynamicSQL {
 public:
  // A zero count keeps a loop bounded by it from running, so the null results of GetConditionDesc,
  // GetKeyDesc and GetUserFieldKeyDesc are not reached that way. A double that raises a count must
  // override the matching getter too.
  int32_t GetConditionCount() override { return 0; }
  TZvDynamicSQLDescriptor* GetDescriptor() override { return nullptr; }
  TGUID GetID() override { return {}; }
  int32_t GetKeyCount() override { return 0; }
  int32_t GetUserFieldKeyCount() override { return 0; }
  // The stubs are not wired together: resolver and controller come back as empty references here,
  // and the resolver stub's GetDynSQL is empty as well. A test that walks from statement to
  // resolver and back overrides both ends.
  IRef<IZvDynamicSQLResolver> GetResolver() override { return nullptr; }
  IRef<IZvApplicationContext> GetAppContext() override { return nullptr; }
  int32_t GetDataSetCount() override { return 0; }
  // Index is ignored, so no range error is raised: 0 and 99 both give null.
  TDataSource* GetDataSource(int32_t Index) override { return nullptr; }
  TZvEventDispatcher* GetEventDispatcher() override { return nullptr; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return nullptr; }
  IRef<IZvPersistAction> GetSQLAction(int32_t AIndex) override { return nullptr; }
  bool GetNoSelect() override { return false; }
  // The value is dropped, so GetNoSelect still gives false after SetNoSelect(true). The other
  // setters of this class behave the same way; a test that reads back what it wrote must add the
  // field and override both methods.
  void SetNoSelect(bool AValue) override {}
  TObjectList* GetDataSets() override { return nullptr; }
  void ExchangeSQLAction(int32_t AIndex, const IRef<IZvPersistAction>& AAction) override {}
  bool GetSortedByObjectKey() override { return false; }
  void SetSortedbyObjectKey(bool AValue) override {}
  UnicodeString GetSortObjectKeyName() override { return {}; }
  void SetSortObjectKeyName(const UnicodeString& AValue) override {}
  TZvCustomDataSet* DataSetByName(const UnicodeString& AName) override { return nullptr; }
  bool SupportsObjectKeySorting() override { return false; }
  TZvDynamicSQLConditionDesc* GetConditionDesc(int32_t Index) override { return nullptr; }
  TZvDynamicSQLKeyDesc* GetKeyDesc(int32_t Index) override { return nullptr; }
  TZvDynamicSQLKeyDesc* GetUserFieldKeyDesc(int32_t Index) override { return nullptr; }
  bool GetSingleKeys() override { return false; }
  IRef<IZvSelectionManager> GetSelectionManager() override { return nullptr; }
  IRef<IZvDynamicSQLController> GetController() override { return nullptr; }
  TZvDynamicSQLDatasetDesc* GetDataSetDesc(int32_t Index) override { return nullptr; }
  TZvParameters* GetParameters() override { return nullptr; }
  // Gives 0 for any name, which reads as the first position although GetDataSetCount is 0; passing
  // it on to GetDataSet yields null. IndexOfDataSet answers the same way.
  int32_t GetDataSetIndex(const UnicodeString& AName) override { return 0; }
  void Assign(const IRef<IZvDynamicSQL>& ADynSQL, bool AIgnoreMissingLink, bool AWithoutOrders) override {}
  TZvCustomDataSet* GetDataSet(int32_t Index) override { return nullptr; }
  // Two overloads share this name. A derived class that overrides just one hides the other for
  // calls made through the derived type, unless it adds a using declaration; calls through the
  // interface still reach both.
  void Prepare() override {}
  void Prepare(TZvParameters* ADataSets, TStrings* AErrors) override {}
  void CloseDatasets() override {}
  // Stays false after Prepare and after SetPrepared(true), so code that prepares on demand calls
  // Prepare again at each use.
  bool GetPrepared() override { return false; }
  void SetPrepared(bool AValue) override {}
  TZvParameters* GetUsedDatasets() override { return nullptr; }
  TZvCreateSQLFragmentEvet GetOnCreateSQLFragment() override { return {}; }
  // The handler is not kept, so nothing in this class can call it and the getter goes on returning
  // an empty one.
  void SetOnCreateSQLFragment(const TZvCreateSQLFragmentEvet& AValue) override {}
  TZvCreateSQLOrderByEvet GetOnCreateSQLOrderBy() override { return {}; }
  void SetOnCreateSQLOrderBy(const TZvCreateSQLOrderByEvet& AValue) override {}
  UnicodeString GetOrderByDisplayText() override { return {}; }
  TZvDynamicSqlStateTypes GetState() override { return {}; }
  void Clear(TZvParameter* AParam) override {}
  void LoadFromParam(TZvParameter* AParam) override {}
  void SaveToParam(TZvParameter* AParam) override {}
  TGUID GetSortObjectCLSID() override { return {}; }
  void SetSortObjectCLSID(const TGUID& AValue) override {}
  void FillListsWithObjectKeys(TStringList* ANamesList, TStringList* ADescList) override {}
  // No copy is made: the result is an empty reference, so a test whose code uses the clone needs
  // an override.
  IRef<IZvDynamicSQL> Clone() override { return nullptr; }
  void Close() override {}
  // Returns at once without touching the form, so a null AParentForm is acceptable here.
  bool CheckAndQueryUncompleteConditions(TCustomForm* AParentForm, bool AInteractive) override { return false; }
  bool GetPreferSortedByObjectKey() override { return false; }
  void SetPreferSortedByObjectKey(bool AValue) override {}
  int32_t IndexOfDataSet(TDataSet* ADataset) override { return 0; }
  void AssignConditions(const IRef<IZvDynamicSQL>& ADynSQL, bool AIgnoreMissingLink) override {}
  void AssignOrders(const IRef<IZvDynamicSQL>& ADynSQL, bool AIgnoreMissingLink) override {}
  // The SQL passed in is not handed back: "SELECT 1" gives an empty text. A test that carries on
  // with the result must override this to return ASQL.
  UnicodeString EvaluateQRExpresionsInSQL(const UnicodeString& ASQL) override { return {}; }
  IRef<IZvConditionLink> LinkByID(const UnicodeString& AID) override { return nullptr; }
  int32_t GetLinkCount() override { return 0; }
  IRef<IZvConditionLink> GetLinks(int32_t AnIndex) override { return nullptr; }
  int32_t GetOrderCount() override { return 0; }
  int32_t GetOrderHiddenCount() override { return 0; }
  IRef<IZvOrderLink> GetOrders(int32_t AnIndex) override { return nullptr; }
  IRef<IZvOrderLink> OrderById(const UnicodeString& AID) override { return nullptr; }
  UnicodeString GetMainAlias() override { return {}; }
  bool CheckFastSearchLink() override { return false; }
  void CreateUserDynSQLConditionLinkForDataset(const UnicodeString& ADatasetName) override {}
  void PrepareLinks(const UnicodeString& ADataSetName) override {}
  // ACrate is a reference that an override may replace; here it stays as passed, so null remains
  // null.
  void FillSortCrate(IRef<IZRLFieldsSortCrate>& ACrate) override {}
  UnicodeString GetIdentHash() override { return {}; }
};

// Repeats the link, order and data set questions of the statement stub but shares no state with
// it. When a double gives links to one side, the other still reports zero until it is overridden
// as well. The virtual base lets a double inherit the interface by a second virtual path and still
// hold one copy of it.
class TZvDynamicSQLResolverStub : public TInterfacedObject, public virtual IZvDynamicSQLResolver {
 public:
  IRef<IZvDynamicSQL> GetDynSQL() override { return nullptr; }
  IRef<IZvConditionLink> LinkByID(const UnicodeString& AID) override { return nullptr; }
  int32_t GetLinkCount() override { return 0; }
  IRef<IZvConditionLink> GetLinks(int32_t AnIndex) override { return nullptr; }
  int32_t GetOrderCount() override { return 0; }
  IRef<IZvApplicationContext> GetAppContext() override { return nullptr; }
  void PrepareLinks(const UnicodeString& ADataSetName) override {}
  void UnPrepareLinks(const UnicodeString& ADataSetName) override {}
  // ASQL comes by reference and is left unchanged; only the returned part is empty.
  UnicodeString GetWherePart(int32_t DatasetIndex, UnicodeString& ASQL) override { return {}; }
  UnicodeString GetOrderPart(int32_t DatasetIndex) override { return {}; }
  void FillSortCrate(IRef<IZRLFieldsSortCrate>& ACrate) override {}
  void CreateUserDynSQLConditionLinkForDataset(const UnicodeString& ADatasetName) override {}
  int32_t GetDatasetIndex(const UnicodeString& ADatasetName) override { return 0; }
  bool CheckFastSearchLink() override { return false; }
  int32_t GetOrderHiddenCount() override { return 0; }
  IRef<IZvOrderLink> GetOrders(int32_t AnIndex) override { return nullptr; }
  IRef<IZvOrderLink> OrderById(const UnicodeString& AID) override { return nullptr; }
  UnicodeString GetMainAlias() override { return {}; }
  UnicodeString GetIdentHash() override { return {}; }
};

class TZvDynamicSQLControllerStub : public TInterfacedObject, public virtual IZvDynamicSQLController {
 public:
  UnicodeString LinkValueToMessage(const IRef<IZvConditionLink>& ALink) override { return {}; }
  // AValue is not passed through: "12" comes back as an empty text.
  UnicodeString FormatLinkValue(const IRef<IZvConditionLink>& ALink, const UnicodeString& AValue) override { return {}; }
  void ValueBagChanged(const IRef<IZvConditionLink>& ALink) override {}
  // AResult is not written, so a verdict the caller set beforehand survives both this hook and
  // DoAfterValidate. The caller must therefore initialise it.
  void DoBeforeValidate(const IRef<IZvConditionLink>& ALink, bool& AResult, TZvParameters* AParams, TZvValidate AType) override {}
  void DoAfterValidate(const IRef<IZvConditionLink>& ALink, bool& AResult, TZvParameters* AParams, TZvValidate AType) override {}
  // The lists are not cleared, so entries already in them stay.
  void FillComboValues(const IRef<IZvConditionLink>& ALink, TStrings* ANames, TStrings* AValues) override {}
  void SetDefaultLinkData(const IRef<IZvConditionLink>& ALink) override {}
  void DoSetDefaultLinkParams() override {}
  void ReplaceSpecialParams() override {}
  void ReplaceSpecialParamsForLink(const IRef<IZvConditionLink>& ALink) override {}
  void BeforePrepareDynSql() override {}
  void FillUserParams(TZvParameter* AParams) override {}
  TNotifyEvent GetOnLinkChanged() override { return {}; }
  void SetOnLinkChanged(const TNotifyEvent& AValue) override {}
  TNotifyEvent GetOnLinkDataChanged() override { return {}; }
  void SetOnLinkDataChanged(const TNotifyEvent& AValue) override {}
  // False comes with ALinkID and AMessage untouched, so a caller that shows the message shows what
  // it put there itself.
  bool CheckLinkValue(UnicodeString& ALinkID, UnicodeString& AMessage) override { return false; }
  bool NeedDeepChecking(UnicodeString& ADescription, TGUID& ASiteClassID) override { return false; }
  void GetReportsOrExportsFilterParams(TZvParameters* AParams, bool AIsReport) override {}
};
// clang-format on

// The run-time form of one stored query definition: the statement opens
// its definition read-only, makes one data set with one free-SQL backend
// action per data set of the definition, the owner's controller, the
// resolver with the condition links and order links, and the tweak join;
// it saves, restores and copies the user's choices, offers the values of
// chosen conditions for entry, answers the facets that limit MAIN, add
// aliased joins, tweaks and runtime filters, and hands itself to the
// preparation that writes the final SQL of each data set.
//
// Index rule: a data set of the definition whose legislation excludes this
// build is not created, and every created data set keeps the index of its
// description in the definition. That index is the one everything speaks
// (links, keys, GetDataSet, GetSQLAction, GetDataSetIndex,
// IndexOfDataSet); GetDataSet answers nil for a skipped one, and loops
// over data sets walk the created ones.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "iDynamicSQL.h"
#include "iBusinessKeys.h"
#include "iDynamicSQLInternals.h"
#include "iObjectSpaces.h"
#include "qrexpr.h"
#include "uDynamicSQLDataSetFactory.h"
#include "uZvObjects.h"

struct IZvSimpleIOC;
struct IZvClassRegistry;
struct IZvBusinessClass;
class TZvEventDispatcher;

// Keys of the statement's registry; the preparation (uDynamicSQLPrepare)
// stands under ZvDynSqlKeyPrepare.
inline constexpr const char16_t* ZvDynSqlKeyPrepare = u"DynamicSQLPrepare";
inline constexpr const char16_t* ZvDynSqlKeyResolver = u"08020D89-557D-4EA2-9B78-024BFABE478B";
inline constexpr const char16_t* ZvDynSqlKeyTweakJoin = u"TweakJoin";

// The report side of "##QREXPRBEGIN#" blocks: a channel on the object
// space and an evaluator on that channel. The report engine's unit puts in
// its own; until then the channel comes from the context's channel
// extension and the evaluator is the framework's expression evaluator.
class TZvDynSqlQREvaluator {
 public:
  virtual ~TZvDynSqlQREvaluator() = default;
  virtual TQREvResult Evaluate(const UnicodeString& AExpression) = 0;
};
struct TZvDynSqlReportServices {
  std::function<UnicodeString(const IRef<IZvObjectSpace>&)> CreateChannel;
  std::function<void(const IRef<IZvObjectSpace>&, const UnicodeString&)> DropChannel;
  std::function<std::unique_ptr<TZvDynSqlQREvaluator>(const UnicodeString& AChannelID)> NewEvaluator;
};
// Empty members fall back to the defaults above; the previous services
// are answered so a caller can put them back.
TZvDynSqlReportServices ZvSetDynSqlReportServices(const TZvDynSqlReportServices& AServices);

class TZvDynamicSQL : public TZvInterfacedObject2,
                      public TZvExactFilterFacet,
                      public TZvLikeFilterFacet,
                      public TZvSpecRollFilterFacet,
                      public TZvAliasedJoinsFacet,
                      public virtual IZvBuildDynamicSQL,
                      public virtual IZvDynamicSQLInternal,
                      public virtual IZvSaveConditionAfterPrepare,
                      public virtual IZvTweakPersistence,
                      public virtual IZvTweakJoin,
                      public virtual IZvDynamicSQLSeekPaging,
                      public virtual IZvDynamicSQLLimitKeeper,
                      public virtual IZvDynamicSQLLimit,
                      public virtual IZvDynamicSQLRollFilter,
                      public virtual IZvDynamicSQL {
 public:
  // The object space and the factory class are required (assertions).
  TZvDynamicSQL(const TGUID& AID, const IRef<IZvObjectSpace>& AOS, const TZvDataSetFactoryClass& ADataSetFactory,
                bool ADoNotTruncateFields);
  ~TZvDynamicSQL() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // Construct and build; a failing build releases the half-made statement
  // and passes the error on.
  static IRef<IZvDynamicSQL> New(const TGUID& AID, const IRef<IZvObjectSpace>& AOS,
                                 const TZvDataSetFactoryClass& ADataSetFactory, bool ADoNotTruncateFields);
  // The same without user-defined and categorization links, the user
  // expression link, revision links and orders, user-defined orders.
  static IRef<IZvDynamicSQL> NewForRollService(const TGUID& AID, const IRef<IZvObjectSpace>& AOS,
                                               const TZvDataSetFactoryClass& ADataSetFactory,
                                               bool ADoNotTruncateFields);
  // The statement's registry of its preparation, resolver and tweak join.
  static IZvSimpleIOC* Registry();
  // Runs every build step of a resolver (the statement's own order).
  static void RunResolverBuildSteps(const IRef<IZvBuildDynamicSQLResolver>& AResolver, bool ARollService);
  // Statements alive in the process.
  static int32_t LiveCount() { return TZvDynSqlLiveCounter<TZvDynamicSQL>::Count(); }

  // IZvBuildDynamicSQL
  void CreateDatasets() override;
  void CreateController() override;
  void SetUpController() override;
  void CreateResolver() override;
  void AfterInit() override;
  void CreateTweakJoin() override;
  // IZvDynamicSQLInternal
  void Rebuild() override;

  // IZvDynamicSQL
  int32_t GetConditionCount() override;
  TZvDynamicSQLDescriptor* GetDescriptor() override { return FDescriptor.get(); }
  TGUID GetID() override { return FID; }
  int32_t GetKeyCount() override;
  int32_t GetUserFieldKeyCount() override { return static_cast<int32_t>(FUserFieldKeys.size()); }
  IRef<IZvDynamicSQLResolver> GetResolver() override { return FResolver; }
  IRef<IZvApplicationContext> GetAppContext() override { return TZvInterfacedObject2::GetAppContext(); }
  int32_t GetDataSetCount() override;
  TDataSource* GetDataSource(int32_t Index) override;
  TZvEventDispatcher* GetEventDispatcher() override { return FEventDispatcher.get(); }
  IRef<IZvObjectSpace> GetObjectSpace() override { return FObjectSpace; }
  IRef<IZvPersistAction> GetSQLAction(int32_t AIndex) override;
  bool GetNoSelect() override { return fNoSelect; }
  void SetNoSelect(bool AValue) override { fNoSelect = AValue; }
  TObjectList* GetDataSets() override { return FDataSets.get(); }
  void ExchangeSQLAction(int32_t AIndex, const IRef<IZvPersistAction>& AAction) override;
  bool GetSortedByObjectKey() override { return fSortedByObjectKey; }
  void SetSortedbyObjectKey(bool AValue) override;
  UnicodeString GetSortObjectKeyName() override { return fSortObjectKeyName; }
  void SetSortObjectKeyName(const UnicodeString& AValue) override;
  TZvCustomDataSet* DataSetByName(const UnicodeString& AName) override;
  bool SupportsObjectKeySorting() override;
  TZvDynamicSQLConditionDesc* GetConditionDesc(int32_t Index) override;
  TZvDynamicSQLKeyDesc* GetKeyDesc(int32_t Index) override;
  TZvDynamicSQLKeyDesc* GetUserFieldKeyDesc(int32_t Index) override;
  bool GetSingleKeys() override { return fSingleKeys; }
  IRef<IZvSelectionManager> GetSelectionManager() override;
  IRef<IZvDynamicSQLController> GetController() override { return FController; }
  TZvDynamicSQLDatasetDesc* GetDataSetDesc(int32_t Index) override;
  TZvParameters* GetParameters() override { return FSQLParameters.get(); }
  int32_t GetDataSetIndex(const UnicodeString& AName) override;
  void Assign(const IRef<IZvDynamicSQL>& ADynSQL, bool AIgnoreMissingLink, bool AWithoutOrders) override;
  TZvCustomDataSet* GetDataSet(int32_t Index) override;
  void Prepare() override;
  void Prepare(TZvParameters* ADataSets, TStrings* AErrors) override;
  void CloseDatasets() override;
  bool GetPrepared() override { return FPrepared; }
  void SetPrepared(bool AValue) override { FPrepared = AValue; }
  TZvParameters* GetUsedDatasets() override { return FUsedDatasets.get(); }
  TZvCreateSQLFragmentEvet GetOnCreateSQLFragment() override { return fOnCreateSQLFragment; }
  void SetOnCreateSQLFragment(const TZvCreateSQLFragmentEvet& AValue) override { fOnCreateSQLFragment = AValue; }
  TZvCreateSQLOrderByEvet GetOnCreateSQLOrderBy() override { return fOnCreateSQLOrderBy; }
  void SetOnCreateSQLOrderBy(const TZvCreateSQLOrderByEvet& AValue) override { fOnCreateSQLOrderBy = AValue; }
  UnicodeString GetOrderByDisplayText() override;
  TZvDynamicSqlStateTypes GetState() override { return fState; }
  // AParam is not read: the statement's own choices are reset.
  void Clear(TZvParameter* AParam) override;
  void LoadFromParam(TZvParameter* AParam) override;
  void SaveToParam(TZvParameter* AParam) override;
  TGUID GetSortObjectCLSID() override { return fSortObjectCLSID; }
  void SetSortObjectCLSID(const TGUID& AValue) override;
  void FillListsWithObjectKeys(TStringList* ANamesList, TStringList* ADescList) override;
  IRef<IZvDynamicSQL> Clone() override;
  void Close() override { CloseDatasets(); }
  bool CheckAndQueryUncompleteConditions(TCustomForm* AParentForm, bool AInteractive) override;
  bool GetPreferSortedByObjectKey() override { return fPreferSortedByObjectKey; }
  void SetPreferSortedByObjectKey(bool AValue) override { fPreferSortedByObjectKey = AValue; }
  int32_t IndexOfDataSet(TDataSet* ADataset) override;
  void AssignConditions(const IRef<IZvDynamicSQL>& ADynSQL, bool AIgnoreMissingLink) override;
  void AssignOrders(const IRef<IZvDynamicSQL>& ADynSQL, bool AIgnoreMissingLink) override;
  UnicodeString EvaluateQRExpresionsInSQL(const UnicodeString& ASQL) override;
  IRef<IZvConditionLink> LinkByID(const UnicodeString& AID) override { return FResolver->LinkByID(AID); }
  int32_t GetLinkCount() override { return FResolver ? FResolver->GetLinkCount() : 0; }
  IRef<IZvConditionLink> GetLinks(int32_t AnIndex) override { return FResolver->GetLinks(AnIndex); }
  int32_t GetOrderCount() override { return FResolver ? FResolver->GetOrderCount() : 0; }
  int32_t GetOrderHiddenCount() override { return FResolver->GetOrderHiddenCount(); }
  IRef<IZvOrderLink> GetOrders(int32_t AnIndex) override { return FResolver->GetOrders(AnIndex); }
  IRef<IZvOrderLink> OrderById(const UnicodeString& AID) override { return FResolver->OrderById(AID); }
  UnicodeString GetMainAlias() override { return FResolver->GetMainAlias(); }
  bool CheckFastSearchLink() override { return FResolver->CheckFastSearchLink(); }
  void CreateUserDynSQLConditionLinkForDataset(const UnicodeString& ADatasetName) override {
    FResolver->CreateUserDynSQLConditionLinkForDataset(ADatasetName);
  }
  void PrepareLinks(const UnicodeString& ADataSetName) override { FResolver->PrepareLinks(ADataSetName); }
  void FillSortCrate(IRef<IZRLFieldsSortCrate>& ACrate) override { FResolver->FillSortCrate(ACrate); }
  UnicodeString GetIdentHash() override;

  // Outside the interface.
  // The index of the first link whose values fail (its error kept as the
  // last error), -1 when all pass.
  int32_t CheckLinks();
  const UnicodeString& LastErrorMessage() const { return fLastErrorMessage; }
  // The saved choices as display text.
  UnicodeString GetLinkValues();
  UnicodeString GetDataSetLabel(const UnicodeString& AName);
  UnicodeString GetDataSetFieldLabel(const UnicodeString& ADataSet, const UnicodeString& AField);
  // The archives of CheckAndQueryUncompleteConditions (nil before the first).
  TStringList* LinkValuesArchive() const { return fLinkValuesArchive.get(); }
  TStringList* EnteredValuesArchive() const { return fEnteredValuesArchive.get(); }
  // One archive line of the link at AIndex among the resolver's links.
  static UnicodeString ArchiveLine(int32_t AIndex, const IRef<IZvConditionLink>& ALink);

  // IZvDynamicSQLLimit, IZvDynamicSQLLimitKeeper
  void Setup(int32_t AValue) override;
  int32_t GetCount() override;
  // IZvDynamicSQLAliasedJoins
  void Add(const UnicodeString& AAlias, const UnicodeString& AJoinSQL) override;
  void ClearAliasedJoins() override;
  bool Exists(const UnicodeString& AAlias) override;
  // IZvSaveConditionAfterPrepare
  bool GetEnabled() override { return fMakeConditionAfterPrepare; }
  void SetEnabled(bool AValue) override { fMakeConditionAfterPrepare = AValue; }
  TZvParameters* GetCondition() override { return fConditionAfterPrepare.get(); }
  // IZvTweakJoin and IZvTweakPersistence, passed to the tweak join.
  void Add(const UnicodeString& AUnionSQL, TZvTweakType AType) override { fTweakJoin->Add(AUnionSQL, AType); }
  UnicodeString SQL() override { return fTweakJoin->SQL(); }
  void Clear(TZvTweakType AType) override { fTweakJoin->Clear(AType); }
  void ClearAll() override { fTweakJoin->ClearAll(); }
  UnicodeString SQLJoin(const UnicodeString& AMainAlias) override { return fTweakJoin->SQLJoin(AMainAlias); }
  UnicodeString SQLJoinTable() override { return fTweakJoin->SQLJoinTable(); }
  UnicodeString SQLJoinExpression(const UnicodeString& AMainAlias) override {
    return fTweakJoin->SQLJoinExpression(AMainAlias);
  }
  void Load(const UnicodeString& AData) override;
  UnicodeString Save() override;
  // The runtime filters, passed to the resolver's facets.
  void SetUpExactFilter(const UnicodeString& ASQLExpression, TZvDataType ADataType) override;
  void SetUpLikeFilter(const UnicodeString& ASQLExpression, TZvDataType ADataType) override;
  void SetUp(TZvParameters* AFilterData) override;
  void SetUp(const IRef<IZvSpecificFiltersList>& AParams) override;
  void ClearSpecRollFilter() override;
  void SetOnAlterSpecificFiltersCallBack(const TZvAlterSpecificFiltersCallBackEvent& AValue) override;
  void SetUp(TZvParameter* AOrderValue, TZvParameter* AOrderID, TZvOrderKind ADirection) override;
  void Deactivate() override;
  void SetUpCompliant(const UnicodeString& AField, const UnicodeString& AFieldValue, TZvDataType AFieldType,
                      bool AIsUField, bool AIsUnicode) override;

 protected:
  // Makes one data set through the factory.
  virtual TZvCustomDataSet* NewDataSet();
  // The release in its order; run by Dispose and at destruction, once.
  // Never raises: server calls on the way are logged and passed over.
  void DoDispose() override;

 private:
  // Index of the created data set of a definition index, -1 when skipped.
  int32_t CreatedIndex(int32_t ADescIndex) const;
  TZvDynamicSQLDatasetDesc* MainDesc();
  IRef<IZvProfiler> Profiler();
  IRef<IZvClassRegistry> ClassRegistry();
  void Build(bool ARollService);
  void ExpandAliasFields(TZvDynamicSQLAliasDesc* AAlias, TZvDynamicSQLDatasetDesc* ADataSet);
  void ExpandAliasUserFields(TZvDynamicSQLAliasDesc* AAlias, TZvDynamicSQLDatasetDesc* ADataSet,
                             int32_t ADataSetIndex);
  UnicodeString FormatField(TZvDynamicSQLAliasDesc* AAlias, const UnicodeString& AName) const;
  // The keys of the sort class that name a field of MAIN.
  std::vector<TZvBusinessKeyDescRecord> ObjectSortKeys();
  template <class I>
  IRef<I> ResolverFacet();
  void SaveLinks(TZvParameter* AParam);
  void ReleaseStep(const char16_t* AStep, const std::function<void()>& AProc);

  TZvDynamicSqlStateTypes fState = 0;
  bool fNoSelect = false;
  TGUID FID{};
  IRef<IZvObjectSpace> FObjectSpace;
  std::unique_ptr<TZvDynamicSQLDescriptor> FDescriptor;
  std::unique_ptr<TObjectList> FDataSets;
  std::vector<int32_t> fDataSetDescIndex;
  std::unique_ptr<TObjectList> FDataSources;
  std::unique_ptr<TInterfaceList> FDSQLActions;
  std::unique_ptr<TZvParameters> FUsedDatasets;
  std::unique_ptr<TZvParameters> FSQLParameters;
  TZvDataSetFactoryClass fDataSetFactoryClass;
  std::unique_ptr<TZvDynamicSQLDataSetFactory> FDataSetFactory;
  IRef<IZvDynamicSQLResolver> FResolver;
  std::unique_ptr<TZvEventDispatcher> FEventDispatcher;
  IRef<IZvSelectionManager> FSelectionManager;
  bool FPrepared = false;
  UnicodeString fLastErrorMessage;
  IRef<IZvDynamicSQLController> FController;
  bool fSortedByObjectKey = false;
  bool fPreferSortedByObjectKey = false;
  TGUID fSortObjectCLSID{};
  UnicodeString fSortObjectKeyName;
  bool fDoNotTruncateFields = false;
  bool fSingleKeys = false;
  IRef<IZvObjectSpaceClassServices> fClassServices;
  // Name to key, in the order the keys were made.
  std::vector<std::unique_ptr<TZvDynamicSQLKeyDesc>> FUserFieldKeys;
  TZvCreateSQLFragmentEvet fOnCreateSQLFragment;
  TZvCreateSQLOrderByEvet fOnCreateSQLOrderBy;
  std::unique_ptr<TStringList> fLinkValuesArchive;
  std::unique_ptr<TStringList> fEnteredValuesArchive;
  IRef<IZvTweakJoin> fTweakJoin;
  IRef<IZvProfiler> fProfiler;
  bool fMakeConditionAfterPrepare = false;
  std::shared_ptr<TZvParameters> fConditionAfterPrepare;
  bool fDisposed = false;
  TZvDynSqlLiveCounter<TZvDynamicSQL> fLive;
};

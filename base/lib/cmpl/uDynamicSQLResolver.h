// The resolver of a statement: it owns the statement's condition links and
// order links, builds them from the definition in a fixed sequence of
// steps, finds them by ID, writes each data set's WHERE and ORDER BY parts,
// prepares the links of a data set, fills sort crates, hashes the current
// restriction and ordering, and forwards the runtime filters to the links
// that carry them. Runtime links and link makers come only through the
// class's registry, under the keys below, filled with the runtime links of
// this folder (a test may exchange them); a step whose key is not
// registered makes nothing.
#pragma once

#include <memory>
#include <vector>

#include "iDisposable.h"
#include "iDynamicSQL.h"
#include "iObjectSpaces.h"
#include "iProfiler.h"
#include "iZRLObjects.h"
#include "uZvObjects.h"

struct IZvSimpleIOC;

// Keys of the resolver's registry.
inline constexpr const char16_t* ZvResolverKeyRollFilter = u"{9F2138F0-CA8E-43B9-8C05-9B78C4A42876}";
inline constexpr const char16_t* ZvResolverKeyFastSearchMaker = u"{1E3F735C-302A-468F-B723-86C0F044FBCA}";
inline constexpr const char16_t* ZvResolverKeyCategorizationMaker = u"{215D15F6-B81A-4ECA-9FCF-3AF07265246A}";
inline constexpr const char16_t* ZvResolverKeySeekPaging = u"{B64FA1F1-4968-4042-A937-845B93173583}";
inline constexpr const char16_t* ZvResolverKeyLikeFilter = u"{1EE2A327-7D72-4B27-A891-126EEB9B75B9}";
inline constexpr const char16_t* ZvResolverKeyExactFilter = u"{8D26FA42-247B-4470-8905-907C21590520}";
inline constexpr const char16_t* ZvResolverKeySeekPagingOrder = u"{A52A2A5C-0A72-4E84-9A0D-577EE81300E5}";
inline constexpr const char16_t* ZvResolverKeyScriptingFilter = u"{A4A76A38-B129-4D3A-9579-8D1224681942}";

// The IDs the runtime links give themselves.
inline constexpr const char16_t* ZvRollFilterLinkID = u"DynamicSQLConditionLinkRuntimeRollFilter";
inline constexpr const char16_t* ZvSeekPagingLinkID = u"DynamicSQLConditionLinkRuntimeSeekPaging";
inline constexpr const char16_t* ZvLikeFilterLinkID = u"DynamicSQLConditionLinkRuntimeLikeFilter";
inline constexpr const char16_t* ZvExactFilterLinkID = u"DynamicSQLConditionLinkRuntimeExactFilter";
inline constexpr const char16_t* ZvScriptingFilterLinkID = u"DynamicSQLConditionLinkRuntimeScriptingFilterID";

// The statement whose ID makes the categorization links.
inline constexpr TGUID ZvCategorizedDynSqlID{0xAF7013E0, 0x1B2A, 0x11D2, {0x99, 0x11, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};

class TZvDynamicSQLResolver : public TZvInterfacedObject,
                              public TZvExactFilterFacet,
                              public TZvLikeFilterFacet,
                              public virtual IZvBuildDynamicSQLResolver,
                              public virtual IZvDynamicSQLConditionLinkRuntimeSpecRollFilter,
                              public virtual IZvDynamicSQLSeekPaging,
                              public virtual IZvProfilerProperty,
                              public virtual IZvDynamicSQLLinksMakerInternal,
                              public virtual IZvDynamicSQLRollFilter,
                              public virtual IZvAppContext2,
                              public virtual IZvDynamicSQLControllerInjection,
                              public virtual IZvDynamicSQLControllerKeeper,
                              public virtual IZvSelectionManagerKeeper,
                              public virtual IZvObjectSpaceKeeper,
                              public virtual IZvObjectSpaceInjection,
                              public virtual IZvSelectionManagerInjection,
                              public virtual IZvDisposable,
                              public virtual IZvDynamicSQLInjection,
                              public virtual IZvDynamicSQLResolver {
 public:
  TZvDynamicSQLResolver();
  ~TZvDynamicSQLResolver() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // The class's registry of runtime links and link makers.
  static IZvSimpleIOC* Registry();
  static int32_t LiveCount() { return TZvDynSqlLiveCounter<TZvDynamicSQLResolver>::Count(); }

  // IZvDynamicSQLResolver
  IRef<IZvDynamicSQL> GetDynSQL() override { return fDynSQL; }
  IRef<IZvConditionLink> LinkByID(const UnicodeString& AID) override;
  int32_t GetLinkCount() override { return static_cast<int32_t>(FLinks.size()); }
  IRef<IZvConditionLink> GetLinks(int32_t AnIndex) override;
  int32_t GetOrderCount() override { return static_cast<int32_t>(FOrders.size()); }
  IRef<IZvApplicationContext> GetAppContext() override { return fAppContext; }
  // The links of the data set, every link for a name no data set has.
  void PrepareLinks(const UnicodeString& ADataSetName) override;
  void UnPrepareLinks(const UnicodeString& ADataSetName) override;
  // ASQL is neither read nor changed.
  UnicodeString GetWherePart(int32_t DatasetIndex, UnicodeString& ASQL) override;
  UnicodeString GetOrderPart(int32_t DatasetIndex) override;
  void FillSortCrate(IRef<IZRLFieldsSortCrate>& ACrate) override;
  void CreateUserDynSQLConditionLinkForDataset(const UnicodeString& ADatasetName) override;
  int32_t GetDatasetIndex(const UnicodeString& ADatasetName) override;
  bool CheckFastSearchLink() override;
  int32_t GetOrderHiddenCount() override;
  IRef<IZvOrderLink> GetOrders(int32_t AnIndex) override;
  IRef<IZvOrderLink> OrderById(const UnicodeString& AID) override;
  UnicodeString GetMainAlias() override;
  UnicodeString GetIdentHash() override;

  // IZvBuildDynamicSQLResolver
  void CreateOrdinaryLinks(const IRef<IZvConditionLinkList>& mList) override;
  // The user-defined fields marked for dynamic SQL of the classes the row
  // links name, each field's link under its row link.
  void CreateUserDefinedRowConditionLinks(const IRef<IZvConditionLinkList>& mList) override;
  // The same for the main alias's class, without parent.
  void CreateUserDefinedConditionLinks() override;
  void CreateCategorizationLinks() override;
  void CreateUserDynSQLConditionLink() override { CreateUserDynSQLConditionLinkForDataset(u"MAIN"); }
  void CreateRevisionsConditionLinks() override;
  bool CreateFastSearchConditionLinks() override;
  void CreateDynamicSQLConditionLinkRuntimeRollFilter() override { AddRuntimeLink(ZvResolverKeyRollFilter); }
  void CreateDynamicSQLConditionLinkRuntimeSeekPaging() override { AddRuntimeLink(ZvResolverKeySeekPaging); }
  void CreateDynamicSQLConditionLinkRuntimeLikeFilter() override { AddRuntimeLink(ZvResolverKeyLikeFilter); }
  void CreateDynamicSQLConditionLinkRuntimeExactFilter() override { AddRuntimeLink(ZvResolverKeyExactFilter); }
  virtual void FixupLinkReferences() override;
  void CreateOrdinaryOrders() override;
  void CreateUserDefinedOrders() override;
  void CreateRevisionsOrders() override;
  void CreateDynamicSQLOrderLinkRuntimeSeekPaging() override;
  void CreateDynamicSQLOrderLinkID() override;
  void CreateDynamicSQLConditionLinkRuntimeScriptingFilter() override { AddRuntimeLink(ZvResolverKeyScriptingFilter); }

  // IZvDynamicSQLLinksMakerInternal
  int32_t GetMainDatasetIndex() override { return GetDatasetIndex(u"MAIN"); }
  std::vector<std::unique_ptr<TZvDynamicSQLConditionDesc>>& GetAdditionalLinksDescs() override {
    return FAdditionalLinksDescs;
  }
  TZvDynamicSQLDatasetDesc* GetMainDataset() override;
  TZvDynamicSQLAliasDesc* GetMainAliasForDataset(TZvDynamicSQLDatasetDesc* ADataset) override;
  void LinksInsert(int32_t AIndex, const IRef<IZvConditionLink>& ALink) override;
  void LinksAdd(const IRef<IZvConditionLink>& ALink) override { FLinks.push_back(ALink); }
  void PrepareUserDefinedLinkForRoll(TZvDynamicSQLConditionDesc* ACondDesc,
                                     const IRef<IZvUserFieldDef2>& AUserFieldDef2, bool AWithNull) override;
  void PrepareUserDefinedLinkForEnumeration(TZvDynamicSQLConditionDesc* ACondDesc,
                                            const IRef<IZvUserFieldDef2>& AUserFieldDef2) override;
  void PrepareUserDefinedLinkForKeyEnumeration(TZvDynamicSQLConditionDesc* ACondDesc,
                                               const IRef<IZvUserFieldDef2>& AUserFieldDef2) override;
  void PrepareUserDefinedLinkForNumber(TZvDynamicSQLConditionDesc* ACondDesc, int32_t ADecimalPlaces,
                                       bool AIsFloat) override;
  void PrepareUserDefinedLinkForString(TZvDynamicSQLConditionDesc* ACondDesc) override;

  // The runtime filters, forwarded to their links.
  void SetUpExactFilter(const UnicodeString& ASQLExpression, TZvDataType ADataType) override;
  void SetUpLikeFilter(const UnicodeString& ASQLExpression, TZvDataType ADataType) override;
  void SetUp(TZvParameters* AFilterData) override;                                 // roll filter
  void SetUp(const IRef<IZvSpecificFiltersList>& AParams) override;                // specific roll filters
  void Clear() override;
  void SetOnAlterSpecificFiltersCallBack(const TZvAlterSpecificFiltersCallBackEvent& AValue) override;
  void SetUp(TZvParameter* AOrderValue, TZvParameter* AOrderID, TZvOrderKind ADirection) override;  // seek paging
  void Deactivate() override;
  void SetUpCompliant(const UnicodeString& AField, const UnicodeString& AFieldValue, TZvDataType AFieldType,
                      bool AIsUField, bool AIsUnicode) override;

  // Injections and keepers.
  void SetDynamicSQL(const IRef<IZvDynamicSQL>& AValue) override { fDynSQL = AValue; }
  void SetSelectionManager(const IRef<IZvSelectionManager>& AValue) override { fSelectionManager = AValue; }
  void SetObjectSpace(const IRef<IZvObjectSpace>& AValue) override { fObjectSpace = AValue; }
  void SetDynamicSQLController(const IRef<IZvDynamicSQLController>& AValue) override { fController = AValue; }
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AValue) override { fAppContext = AValue; }
  IRef<IZvProfiler> GetProfiler() override { return fProfiler; }
  void SetProfiler(const IRef<IZvProfiler>& AValue) override { fProfiler = AValue; }
  IRef<IZvSelectionManager> GetSelectionManager() override { return fSelectionManager; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return fObjectSpace; }
  IRef<IZvDynamicSQLController> GetController() override { return fController; }

  // Drops the partners, disposes the links and the orders, frees the
  // descriptions it made. A second call does nothing more.
  void Dispose() override;

  // The links used or to be used for security.
  int32_t UsedLinksCount();

  // Of an ORDER BY list: the pieces at top-level commas, each kept the
  // first time its key (the piece without the words ASC and DESC and
  // without blanks, in any case) is seen.
  static UnicodeString CreateUniqueListOrderBy(const UnicodeString& AOrderBy);

 private:
  bool MainClassSupportsRevisions();
  // The links of the class's user-defined fields, in the order of their
  // positions, appended together; a framework error 1711 on the way (the
  // class's user-field structure cannot be read) leaves the class without
  // links and the build goes on.
  void CreateUserDefinedLinksForClass(const TGUID& AClassID, const UnicodeString& AAlias,
                                      const UnicodeString& AParentID);
  void AddRuntimeLink(const char16_t* AKey);
  IRef<IInterface> FromRegistry(const char16_t* AKey);
  template <class I>
  IRef<I> RuntimeLink(const char16_t* AID, bool ARollFilter);

  std::vector<IRef<IZvConditionLink>> FLinks;
  std::vector<IRef<IZvOrderLink>> FOrders;
  std::vector<std::unique_ptr<TZvDynamicSQLConditionDesc>> FAdditionalLinksDescs;
  std::unique_ptr<TZvDynamicSQLKeyDesc> fRevisionKeyDesc;
  std::unique_ptr<TZvDynamicSQLKeyDesc> fIDKeyDesc;
  IRef<IZvDynamicSQL> fDynSQL;
  IRef<IZvSelectionManager> fSelectionManager;
  IRef<IZvObjectSpace> fObjectSpace;
  IRef<IZvDynamicSQLController> fController;
  IRef<IZvApplicationContext> fAppContext;
  IRef<IZvProfiler> fProfiler;
  TZvDynSqlLiveCounter<TZvDynamicSQLResolver> fLive;
};

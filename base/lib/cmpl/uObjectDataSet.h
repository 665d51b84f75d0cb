// The object data set over a freely filled set of business objects of one
// class: its owner adds monikers while it opens (one by one or from a
// collection moniker); it sorts by the class's keys through a sorter from
// its own service registry, and new rows get a moniker bound to the new
// object.
//
// The rows data set shows the rows of a header object, the current object
// of another object data set reached through a header data source. The
// header's rows collection decides which rows there are and their order:
// editing a row puts the header into edit state, posting or cancelling the
// header posts or cancels the row, deleting a row only marks its object for
// deletion, and a refresh of the header re-reads the rows.
#pragma once

#include "iZRLDataSetSorter.h"
#include "uCustomObjectDataSet.h"
#include "uDataCol.h"
#include "uDatasetKeysSorter.h"

class TDataSource;
class TZvMonikerStandaloneData;
struct IZvBusinessMonikerCollection;
struct IZvDataSetNotifyEventHandler;
struct IZvSimpleIOC;

// The key under which the data set's registry makes its sorter.
inline constexpr const char16_t* SZvObjectDataSetSorterKey = u"{06BD537B-A35F-42E9-B667-88A8DA824F49}";
// The key under which the rows data sets' class registry makes header links.
inline constexpr const char16_t* SZvRowsDataSetHeaderLinkKey = u"{EC6FE47A-FDD1-48F8-B1E2-45D79F01D390}";

// The rows collection is needed and no header data set is bound.
constexpr int ZvErrNotAssignedHeaderDataSet = 7400;
inline constexpr const char16_t* SZvNotAssignedHeaderDataSet = u"NotAssignedHeaderDataSet";
inline constexpr const char16_t* SZvRowsSaveAnywayQuestion = u"Pokračovat?";

// A collection of stand-alone moniker items.
struct IZvMonikerDataCollection : public virtual IZvCustomDataCollection {
  static constexpr TGUID IID{0x4F7C2B19, 0x8E03, 0x4A6D, {0x95, 0x21, 0x6B, 0x3E, 0xD0, 0x7A, 0x1C, 0x58}};
  // The item at AIndex as the moniker item it is.
  virtual TZvMonikerStandaloneData* GetMonikerItem(int AIndex) = 0;
  // Appends a new item over the moniker; its index.
  virtual int AddMoniker(const IRef<IZvBusinessMoniker>& AMoniker) = 0;
};

class TZvMonikerDataCollection : public TZvDataCollection,
                                 public virtual IZvMonikerDataCollection,
                                 public virtual IZvDisposable {
 public:
  explicit TZvMonikerDataCollection(TDataSet* ADataset = nullptr) : TZvDataCollection(ADataset) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  TZvDataItem* CreateDataItem() override;
  TZvMonikerStandaloneData* GetMonikerItem(int AIndex) override;
  int AddMoniker(const IRef<IZvBusinessMoniker>& AMoniker) override;
  void Dispose() override { Clear(); }
};

// Filters rows taken from a collection moniker.
using TZvFilterRowEvent = std::function<void(const IRef<IZvBusinessMoniker>& ARow, bool& AAccept)>;

class TZvObjectDataSet : public TZvCustomObjectDataSet, public virtual IZRLDataSetSort {
 public:
  // Internal keys are never offered for sorting.
  class TZvSorter : public TZvCustomDatasetKeysSorter {
   public:
    using TZvCustomDatasetKeysSorter::TZvCustomDatasetKeysSorter;

   protected:
    bool DoAcceptKey(const TZvBusinessKeyDescRecord& ADesc) override;
  };

  explicit TZvObjectDataSet(TComponent* AOwner);
  ~TZvObjectDataSet() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  TGUID GetBusinessObjectCLSID() override { return fBusinessObjectCLSID; }
  // Only while closed; the keys definition is made again on next use.
  void SetBusinessObjectCLSID(const UnicodeString& Value) override;
  bool PublishesBusinessObjectCLSID() override { return true; }
  IRef<IZvKeysDefinition> GetKeysDefinition() override;
  IRef<IZvMonikerDataCollection> GetCollection();
  int AddMoniker(const IRef<IZvBusinessMoniker>& AMoniker);
  // The rows of the collection moniker that are neither deleted nor marked
  // for deletion and that OnFilterRowEvent accepts, each over a new moniker.
  void FillFromCollectionMoniker(const IRef<IZvBusinessMonikerCollection>& ACollMoniker);
  IZvSimpleIOC* Registry() const { return IOC.get(); }

  // IZRLDataSetSort
  bool SortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) override;
  bool SortByField(const UnicodeString& AFieldName, TZRLDatasetSorting ASortingType) override;
  bool CanSortField(const UnicodeString& AFieldName) override;
  int GetSortingItemsCount() override;
  IRef<IZRLFldSortProps> GetSortingItems(int AIndex) override;
  TNotifyEvent GetOnAfterSort() override { return fOnAfterSort; }
  void SetOnAfterSort(const TNotifyEvent& Value) override { fOnAfterSort = Value; }

  TZvFilterRowEvent OnFilterRowEvent;

 protected:
  IRef<IZvCustomDataCollection> CreateCollection() override;
  void AddItem(TZvDataItem* AItem, bool AAppend) override;
  TZvDataItem* CreateDataItem() override;
  IRef<IZRLSorter> Sorter();
  // A new moniker of the class from the object space's moniker factory,
  // with the data set's keys, bound to the object.
  IRef<IZvBusinessMoniker> NewRowMoniker(const TGUID& AClassID, const IRef<IZvBusinessObject>& AObject);

  IRef<IZvSimpleIOC> IOC;
  TGUID fBusinessObjectCLSID{};
  IRef<IZRLSorter> fSorter;
  TNotifyEvent fOnAfterSort;
};

// ---------------------------------------------------------------------------
// The rows data set

using TZvGetRowsCollectionEvent = std::function<IRef<IZvBusinessMonikerCollection>(const IRef<IZvBusinessObject>& AHeader)>;
using TZvLinkedDatasetNotificationEvent = std::function<void(TZvDataDataSet* ASender, int ACode)>;

class TZvNotPositionedRowsObjectDataSet : public TZvObjectDataSet, public virtual IZvHeaderRowsDataSet {
 public:
  // The object data set's sorter that also tells OnAfterSort.
  class TZvSorter : public TZvObjectDataSet::TZvSorter {
   public:
    using TZvObjectDataSet::TZvSorter::TZvSorter;

   protected:
    void DoAfterSort() override;
  };

  explicit TZvNotPositionedRowsObjectDataSet(TComponent* AOwner);
  ~TZvNotPositionedRowsObjectDataSet() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // Virtual operations of the rows data sets, in slot order.
  // The header object's rows: OnGetRowsCollection, else the header's own
  // (IZvDataRowsHeader); nil while the header has no current object; 7400
  // without a header data set.
  virtual IRef<IZvBusinessMonikerCollection> GetRowsCollection();
  virtual IRef<IZRLSorter> CreateSorter();

  TDataSource* HeaderSource();
  void SetHeaderSource(TDataSource* Value);
  // The bound header data set, nil when none.
  TZvCustomObjectDataSet* HeaderDataSet() const { return fHeaderDataSet; }
  bool UpdateHeaderDatasetFields() const { return fUpdateHeaderDatasetFields; }
  // Switched on, the header's fields are refreshed at once.
  void SetUpdateHeaderDatasetFields(bool Value);
  bool HideDeletedDependentRows() const { return fHideDeletedDependentRows; }
  void SetHideDeletedDependentRows(bool Value) { fHideDeletedDependentRows = Value; }
  // Moves to the row of the rows collection's item at ACollectionIndex and
  // focuses the field; nothing when the data set does not show that row.
  void RowsFocusControl(int ACollectionIndex, const UnicodeString& AFieldName);

  UnicodeString GetSaveAnywayQuestion() override { return SZvRowsSaveAnywayQuestion; }

  // IZvHeaderRowsDataSet: the header link's active state changed.
  void HeaderActiveChanged() override;

  // IZRLDataSetSort, over this class's own sorter.
  bool SortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) override;
  bool SortByField(const UnicodeString& AFieldName, TZRLDatasetSorting ASortingType) override;
  bool CanSortField(const UnicodeString& AFieldName) override;
  int GetSortingItemsCount() override;
  IRef<IZRLFldSortProps> GetSortingItems(int AIndex) override;

  TZvGetRowsCollectionEvent OnGetRowsCollection;
  TDataSetNotifyEvent HeaderDatasetBeforeSet;
  TDataSetNotifyEvent HeaderDatasetAfterSet;
  TZvLinkedDatasetNotificationEvent OnLinkedDatasetNotificationEvent;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  IRef<IZvBusinessObject> DoInsertObject() override;
  void DoOpen() override;
  void DeleteItem(TZvDataItem* AItem) override;
  void LinkedDatasetChanged(TZvDataDataSet* ASender, int ACode) override;
  void InternalDelete() override;
  void DoAfterDelete() override;
  void DoAfterOpen() override;
  void DoAfterPost() override;
  void DoBeforeEdit() override;
  void DoBeforeInsert() override;
  void DoBeforeCancel() override;

 private:
  // The header link's data set becomes the header while the link is active.
  void HeaderChanged();
  void SetHeaderDataSet(TDataSet* AValue, bool ANotify = true);
  // The header's own steps.
  void HeaderBeforePost();
  void HeaderBeforeCancel();
  // The header into edit state, modified, unless it is editing already.
  void HeaderEdit();
  void UpdateHeaderFields();
  TDataSet* HeaderSourceDataSet();
  // The rows collection's rows that are neither deleted nor marked and that
  // OnFilterRowEvent accepts, into the collection unchanged.
  void FillFromRows(const IRef<IZvBusinessMonikerCollection>& ARows);

  IRef<IZvHeaderDataLink> fHeaderLink;
  TZvCustomObjectDataSet* fHeaderDataSet = nullptr;
  bool fUpdateHeaderDatasetFields = true;
  bool fHideDeletedDependentRows = false;
  IRef<IZRLSorter> fRowsSorter;
  IRef<IZvDataSetNotifyEventHandler> fHandlerOnBeforePost;
  IRef<IZvDataSetNotifyEventHandler> fHandlerOnBeforeCancel;
};

// The class registry of the rows data sets (the header-link factory): made
// when the unit starts, freed when it ends; nil outside.
IZvSimpleIOC* ZvRowsDataSetClassRegistry();
void uObjectDataSetInitialization();
void uObjectDataSetFinalization();

// The object data set over a freely filled set of business objects of one
// class: its owner adds monikers while it opens (one by one or from a
// collection moniker); it sorts by the class's keys through a sorter from
// its own service registry, and new rows get a moniker bound to the new
// object.
#pragma once

#include "iZRLDataSetSorter.h"
#include "uCustomObjectDataSet.h"
#include "uDataCol.h"
#include "uDatasetKeysSorter.h"

class TZvMonikerStandaloneData;
struct IZvBusinessMonikerCollection;
struct IZvSimpleIOC;

// The key under which the data set's registry makes its sorter.
inline constexpr const char16_t* SZvObjectDataSetSorterKey = u"{06BD537B-A35F-42E9-B667-88A8DA824F49}";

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

// The object data sets over a moniker package: the package data set browses
// a package it is given (one item per cookie) and adds a key to it when a
// grid sorts by a key it lacks; the compact data set owns its package and
// builds its keys from a list of key names when it opens.
#pragma once

#include "Roll.Interfaces.h"
#include "iZRLDataSetSorter.h"
#include "uCustomObjectDataSet.h"
#include "uDataPkg.h"
#include "uDatasetKeysSorter.h"

inline constexpr const char16_t* SZvPackageNotSet = u"Package doesn't set.";
inline constexpr const char16_t* SZvPackageKeyNotFound =
    u"Definice klíče %s nebyla nelezena, klíč nelze přidat do package datasetu.";

class TZvPackageDataCollection : public TZvCustPackageDataCollection {
 public:
  using TZvCustPackageDataCollection::TZvCustPackageDataCollection;
  TZvMonikerPackage* Package() { return dynamic_cast<TZvMonikerPackage*>(GetDataPointer()); }
  TZvMonikerPackageData* GetPackageItem(int AIndex) { return GetPackageData(AIndex); }

 protected:
  TZvDataItem* CreateDataItem() override { return new TZvMonikerPackageData(); }
  void WaitWinStart(const UnicodeString& AText) override;
  void WaitWinChangeText(const UnicodeString& AText) override;
  void WaitWinStop() override;
};

struct IZvPackageDatasetInternals : public virtual IInterface {
  static constexpr TGUID IID{0x2C9E4F7A, 0x61D3, 0x4B28, {0xA5, 0x0F, 0x3E, 0x84, 0x1B, 0x6C, 0xD2, 0x97}};
  virtual TZvMonikerPackage* GetPackage() = 0;
  virtual void SetPackage(TZvMonikerPackage* Value) = 0;
  virtual bool GetAutoFill() = 0;
  virtual void SetAutoFill(bool Value) = 0;
  virtual int GetBufferCount() = 0;
};

using TZvCanAddIndexEvent = std::function<bool()>;

class TZvPackageDataSet : public TZvCustomObjectDataSet,
                          public virtual IZvPackageDatasetInternals,
                          public virtual IZRLDataSetSort {
 public:
  // Sorts by the class's keys (internal ones are not offered), adding a key
  // the package lacks.
  class TZvSorter : public TZvCustomDatasetKeysSorter {
   public:
    explicit TZvSorter(TZvPackageDataSet* ADataSet) : TZvCustomDatasetKeysSorter(ADataSet) {}

   protected:
    bool DoAcceptKey(const TZvBusinessKeyDescRecord& ADesc) override;
    bool DoCanSortField(const UnicodeString& AFieldName) override { return FindKeyIndex(AFieldName) != -1; }
    void DoAfterSort() override;
    bool DoAddIndex(const UnicodeString& AKeyName, bool ADescending, int& AIndex) override;
    TZvPackageDataSet* PackageDataSet() const { return static_cast<TZvPackageDataSet*>(DataSet()); }
  };

  explicit TZvPackageDataSet(TComponent* AOwner);
  ~TZvPackageDataSet() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // IZvPackageDatasetInternals; without a package "Package doesn't set.".
  TZvMonikerPackage* GetPackage() override;
  // Only while closed.
  void SetPackage(TZvMonikerPackage* Value) override;
  bool GetAutoFill() override { return fAutoFill; }
  void SetAutoFill(bool Value) override { fAutoFill = Value; }
  int GetBufferCount() override { return BufferCount(); }

  TGUID GetBusinessObjectCLSID() override { return GetPackage()->BusinessObjectCLSID; }
  void SetBusinessObjectCLSID(const UnicodeString& Value) override;
  bool PublishesBusinessObjectCLSID() override { return true; }
  IRef<IZvKeysDefinition> GetKeysDefinition() override { return GetPackage()->KeysDefinition(); }
  void SetKeysDefinition(const IRef<IZvKeysDefinition>& Value) override;
  IRef<IZvObjectSpace> FindObjectSpace() override;
  void SetOnGetObjectSpace(const TZvOnGetObjectSpaceEvent& Value) override;
  // Once only; the filters reach the object space through this data set's event.
  void SetRollFilters(const IRef<IZvRollFilters>& Value);
  const IRef<IZvRollFilters>& RollFilters() const { return fRollFilters; }
  void UpdateKeysDefinitions();
  void AddCookie(int ACookie);
  void DeleteCookie(int ACookie);
  bool SeekID(const UnicodeString& AID) override;
  TZvPackageDataCollection* PackageCollection();
  bool AssignEventFrom(const UnicodeString& AName, TZvCustomObjectDataSet* ASource) override;

  // IZRLDataSetSort
  bool SortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) override { return Sorter()->SortData(ADataCrate); }
  bool SortByField(const UnicodeString& AFieldName, TZRLDatasetSorting ASortingType) override {
    return Sorter()->SortByField(AFieldName, ASortingType);
  }
  // False for every field while the class is the null identifier.
  bool CanSortField(const UnicodeString& AFieldName) override;
  int GetSortingItemsCount() override { return Sorter()->GetSortingItemsCount(); }
  IRef<IZRLFldSortProps> GetSortingItems(int AIndex) override { return Sorter()->GetSortingItems(AIndex); }
  TNotifyEvent GetOnAfterSort() override { return fOnAfterSort; }
  void SetOnAfterSort(const TNotifyEvent& Value) override { fOnAfterSort = Value; }

  // Made on first use (by CreateSorter).
  IRef<IZRLSorter> Sorter();

  TZvCanAddIndexEvent OnCanAddIndex;
  TNotifyEvent OnAddIndex;

 protected:
  // Made on first use, so that descendants give their own.
  virtual IRef<IZRLSorter> CreateSorter();
  IRef<IZvCustomDataCollection> CreateCollection() override;
  void AddItem(TZvDataItem* AItem, bool AAppend) override;
  TZvDataItem* CreateDataItem() override;
  void RemoveItem(TZvDataItem* AItem) override;
  void DiscardNewItem(TZvDataItem* AItem) override;
  void DoOpen() override;
  void DoAfterOpen() override;
  // The package without raising (nil when none is set).
  TZvMonikerPackage* PeekPackage();

  bool fAutoFill = false;
  IRef<IZvRollFilters> fRollFilters;
  IRef<IZRLSorter> fSorter;
  TNotifyEvent fOnAfterSort;
};

class TZvCompactDataSet : public TZvPackageDataSet {
 public:
  explicit TZvCompactDataSet(TComponent* AOwner);
  ~TZvCompactDataSet() override;

  TStrings* KeyNames() const { return fKeyNames.get(); }
  // Only while closed.
  void SetKeyNames(const TStrings& Value);
  // The same from a list property; nil empties the names.
  void SetKeyNames(TStrings* Value);
  int MaxMonikers() { return GetPackage()->MaxMonikers; }
  void SetMaxMonikers(int Value) { GetPackage()->MaxMonikers = Value; }
  int MinMonikers() { return GetPackage()->MinMonikers; }
  void SetMinMonikers(int Value) { GetPackage()->MinMonikers = Value; }
  void SetOnGetBusinessObject(const TZvGetBusinessObjectEvent& Value) { GetPackage()->OnGetBusinessObject = Value; }
  IRef<IZvObjectSpace> FindObjectSpace() override;

 protected:
  void DoOpen() override;

 private:
  std::unique_ptr<TStrings> fKeyNames;
  std::unique_ptr<TZvMonikerPackage> fOwnPackage;
};

// The class information of the package and compact data sets, registered
// once when the unit starts.
void uPackageDataSetInitialization();
void uPackageDataSetFinalization();

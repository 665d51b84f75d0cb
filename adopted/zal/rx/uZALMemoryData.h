// The adapter layer's memory data set: the in-memory table with the
// framework's sort protocol (a grid's sort request, mapped by name=value
// lines onto the table's own fields), events around sorting, moving the
// current row up and down, whether a field holds Unicode text, and an
// option that clears the required flag of every field before a load.
#pragma once

#include <memory>

#include "RxMemDS.h"
#include "iDataSet.h"
#include "iMoveRecords.h"
#include "iZRLDataSetSorter.h"
#include "uZRLDataSetSorter.h"

class TStrings;

// ACaseSensitive carries the case-insensitive flag (true: letter case is
// ignored), whatever its name says.
using TZALOnBeforeSortEvent =
    std::function<void(TObject* ASender, UnicodeString& AFieldNames, bool& ACaseSensitive, bool& ADescending)>;
using TZALOnGetHasUnicodeDataEvent =
    std::function<void(TObject* ASender, const UnicodeString& AFieldName, bool& AIsUnicode)>;

class TZALMemoryDataset : public TRxMemoryData,
                          public virtual IZvDatasetFields,
                          public virtual IZvMoveRecord,
                          public virtual IZRLDataSetSort {
 public:
  // Sorts the table on the mapped names of a request; one direction for
  // all fields, the first item's; letter case is ignored.
  class TZALSorter : public TZRLCustomFieldListDataSetSorter {
   public:
    explicit TZALSorter(TZALMemoryDataset* ADataSet) : TZRLCustomFieldListDataSetSorter(ADataSet) {}

   protected:
    bool DoSortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) override;
    bool DoCanSortField(const UnicodeString& AFieldName) override;
    void DoActualizeSortingInfo() override;
    void DoAfterSort() override;
    TStrings* GetFieldList() override;
    // The table's index fields with its direction.
    IRef<IZRLFieldsSortCrate> BuildSortCrate();

   private:
    TZALMemoryDataset* DataSet() const { return static_cast<TZALMemoryDataset*>(GetServicedDataSet()); }
  };

  explicit TZALMemoryDataset(TComponent* AOwner);
  ~TZALMemoryDataset() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void SortOnFields(const UnicodeString& FieldNames, bool CaseInsensitive = true, bool Descending = false) override;

  bool DisableRequiredFields() const { return fDisableRequiredFields; }
  void SetDisableRequiredFields(bool Value) { fDisableRequiredFields = Value; }
  TStrings* Mappings() const { return fMappings.get(); }
  // Copies the lines; nil empties them.
  void SetMappings(const TStrings& Value);
  void SetMappings(TStrings* Value);
  UnicodeString IndexField(int AIndex) const { return GetIndexField(AIndex); }
  int IndexFieldCount() const { return GetIndexFieldCount(); }
  IRef<IZRLSorter> Sorter() const { return fSorter; }

  // IZvDatasetFields
  bool GetHasUnicodeData(const UnicodeString& AFieldName) override;
  // IZvMoveRecord: nothing while editing or inserting, nor at the ends.
  void MoveUp() override;
  void MoveDown() override;
  // IZRLDataSetSort
  bool SortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) override { return fSorter->SortData(ADataCrate); }
  bool SortByField(const UnicodeString& AFieldName, TZRLDatasetSorting ASortingType) override {
    return fSorter->SortByField(AFieldName, ASortingType);
  }
  bool CanSortField(const UnicodeString& AFieldName) override { return fSorter->CanSortField(AFieldName); }
  int GetSortingItemsCount() override { return fSorter->GetSortingItemsCount(); }
  IRef<IZRLFldSortProps> GetSortingItems(int AIndex) override { return fSorter->GetSortingItems(AIndex); }
  TNotifyEvent GetOnAfterSort() override { return fOnAfterSort; }
  void SetOnAfterSort(const TNotifyEvent& Value) override { fOnAfterSort = Value; }

  // Raised by the sorter after it sorted the table (Sender: the sorter).
  TNotifyEvent OnDatasetSorted;
  TZALOnBeforeSortEvent OnBeforeSort;
  TZALOnGetHasUnicodeDataEvent OnGetHasUnicodeData;

 protected:
  virtual IRef<IZRLSorter> CreateSorter();
  void DoBeforeSort(UnicodeString& FieldNames, bool& CaseInsensitive, bool& Descending) override;
  void DoBeforeLoad() override;
  void DoAfterOpen() override;

 private:
  // Swaps the current row with the row at ATarget (a record number) and
  // keeps the cursor on the moved row.
  void MoveCurrentTo(int ATarget);

  bool fDisableRequiredFields = false;
  TNotifyEvent fOnAfterSort;
  std::unique_ptr<TStrings> fMappings;
  IRef<IZRLSorter> fSorter;
};

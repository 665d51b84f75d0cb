// The sort protocol's objects: sort field properties, the sort crate, and
// the base sorters that fix the order of a sort's steps and remember the
// fields last applied; concrete sorters decide what can be sorted and sort.
#pragma once

#include <memory>

#include "iZRLDataSetSorter.h"
#include "iZRLObjects.h"

class TDataSet;

inline constexpr const char16_t* SZRLSortCrateMissing =
    u"Nebyly p\u0159ed\u00E1ny informace pot\u0159ebn\u00E9 k set\u0159\u00EDd\u011Bn\u00ED datasetu.";

class TZRLFldSortProps : public TZRLInterfacedObject, public virtual IZRLFldSortProps {
 public:
  TZRLFldSortProps(UnicodeString AName, TZRLDatasetSorting ASortingType, UnicodeString ATitle)
      : Name(std::move(AName)), SortingType(ASortingType), Title(std::move(ATitle)) {}
  UnicodeString GetName() override { return Name; }
  TZRLDatasetSorting GetSortingType() override { return SortingType; }
  UnicodeString GetTitle() override { return Title; }

 private:
  const UnicodeString Name;
  const TZRLDatasetSorting SortingType;
  const UnicodeString Title;
};

class TZRLFieldsSortCrate : public TZRLInterfacedObject, public virtual IZRLFieldsSortCrate {
 public:
  static IRef<IZRLFieldsSortCrate> New();
  int GetCount() override { return static_cast<int>(List.size()); }
  // A bad index is the list's range error.
  IRef<IZRLFldSortProps> GetItems(int AIndex) override;
  void Add(const UnicodeString& AName, TZRLDatasetSorting ASortingType, const UnicodeString& ATitle) override;

 private:
  std::vector<IRef<IZRLFldSortProps>> List;
};

class TZRLCustomDataSetSorter : public TZRLInterfacedObject, public virtual IZRLSorter {
 public:
  // The sort fields last applied, as copies.
  class TZvSortingItems : public TObject {
   public:
    int Count() const { return static_cast<int>(Items.size()); }
    IRef<IZRLFldSortProps> GetItem(int AIndex) const;
    void Refresh(const IRef<IZRLFieldsSortCrate>& ADataCrate);

   private:
    std::vector<IRef<IZRLFldSortProps>> Items;
  };

  explicit TZRLCustomDataSetSorter(TDataSet* ADataSet);
  ~TZRLCustomDataSetSorter() override;

  bool SortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) override;
  bool SortByField(const UnicodeString& AFieldName, TZRLDatasetSorting ASortingType) override;
  bool CanSortField(const UnicodeString& AFieldName) override { return DoCanSortField(AFieldName); }
  void ActualizeSortingInfo() override { DoActualizeSortingInfo(); }
  int GetSortingItemsCount() override { return SortingItems->Count(); }
  IRef<IZRLFldSortProps> GetSortingItems(int AIndex) override { return SortingItems->GetItem(AIndex); }

 protected:
  virtual bool DoSortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) = 0;
  virtual bool DoCanSortField(const UnicodeString& AFieldName) = 0;
  virtual void DoActualizeSortingInfo() = 0;
  virtual void DoAfterSort() = 0;
  void RefreshSortingItems(const IRef<IZRLFieldsSortCrate>& ADataCrate) { SortingItems->Refresh(ADataCrate); }
  TDataSet* GetServicedDataSet() const { return ServicedDataSet; }

 private:
  TZvSortingItems* SortingItems;
  TDataSet* ServicedDataSet;
};

// Sorts the fields of a list of name=value lines: each name a sortable
// field, a non-empty value the name the data set sorts it by.
class TZRLCustomFieldListDataSetSorter : public TZRLCustomDataSetSorter {
 public:
  using TZRLCustomDataSetSorter::TZRLCustomDataSetSorter;
  UnicodeString MapFieldName(const UnicodeString& AFieldName);
  // The mapped names, each closed by ";".
  UnicodeString GetSortFieldNames(const IRef<IZRLFieldsSortCrate>& ADataCrate);

 protected:
  bool DoCanSortField(const UnicodeString& AFieldName) override;
  void DoAfterSort() override {}
  virtual TStrings* GetFieldList() = 0;
};

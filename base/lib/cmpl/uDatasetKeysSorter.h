// The sorter of object data sets: a grid sorts by a field, the sorter finds
// the business key of the object's class that the field stands for and
// orders the data set's collection by it (object data sets can be ordered
// only by the keys their collection carries).
#pragma once

#include "uZRLDataSetSorter.h"

class TZvCustomObjectDataSet;
struct IZvIntegerStrings;
struct IZvKeysStructure;
struct TZvBusinessKeyDescRecord;

inline constexpr const char16_t* SZvCannotSortByMoreKeys =
    u"Nelze třídit přes více položek pomocí klíče na business objektu";

class TZvCustomDatasetKeysSorter : public TZRLCustomFieldListDataSetSorter {
 public:
  explicit TZvCustomDatasetKeysSorter(TZvCustomObjectDataSet* ADataSet);
  ~TZvCustomDatasetKeysSorter() override;

  // The accepted keys of the class in order (name, respectively
  // expression), each with its position in the class's keys as data.
  IRef<IZvIntegerStrings> GetKeyNameList();
  IRef<IZvIntegerStrings> GetKeyExpressionList();
  // The key name the data set's mappings give the field; empty when none.
  UnicodeString GetMappedKeyName(const UnicodeString& AFieldName);
  int FindLegacyKeyIndex(const UnicodeString& AFieldName);
  // The position of the field's key in the class's keys, -1 when none.
  int FindKeyIndex(const UnicodeString& AFieldName);
  UnicodeString GetKeyNameOfIndex(int AIndex);
  bool HasKeyForField(const UnicodeString& AFieldName) { return FindKeyIndex(AFieldName) != -1; }
  UnicodeString GetKeyNameForField(const UnicodeString& AFieldName);
  // After a re-sort: the rows again, then the data set's OnChangeOrder.
  void ResyncDataSet();

 protected:
  bool DoSortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) override;
  bool DoCanSortField(const UnicodeString& AFieldName) override;
  void DoActualizeSortingInfo() override { RefreshSortingItems(DoGetSortCrate()); }
  TStrings* GetFieldList() override;
  virtual bool DoAcceptKey(const TZvBusinessKeyDescRecord& ADesc) = 0;
  // A key the data set does not carry yet; the package data sets add it.
  virtual bool DoAddIndex(const UnicodeString& AKeyName, bool ADescending, int& AIndex) { return false; }
  // The current sorting, as a crate of at most one field.
  virtual IRef<IZRLFieldsSortCrate> DoGetSortCrate();

  TZvCustomObjectDataSet* DataSet() const;
  IRef<IZvKeysStructure> KeysStructure();

 private:
  void BuildLists();
  IRef<IZvIntegerStrings> fKeyNames;
  IRef<IZvIntegerStrings> fKeyExpressions;
};

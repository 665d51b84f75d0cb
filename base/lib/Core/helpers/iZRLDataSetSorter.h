// How grids ask data sets to sort: a sort crate (the fields in order of
// significance, each with a direction and a title) handed to a data set
// that offers IZRLDataSetSort. Also the naming rules by which older
// definitions tied a grid's sorting field (Firm_ID.Name) to an order-by
// identifier of the data source (Firm_ID, FirmName); callers with an
// explicit mapping use that first.
#pragma once

#include "StringList.h"
#include "SysUtils.h"

enum TZRLDatasetSorting : uint8_t { dssAscending, dssDescending };

struct IZRLFldSortProps : public virtual IInterface {
  static constexpr TGUID IID{0x2465A714, 0xE4DB, 0x43E3, {0xBB, 0xEA, 0x00, 0x0C, 0xE2, 0x13, 0xD8, 0x39}};
  virtual UnicodeString GetName() = 0;
  virtual TZRLDatasetSorting GetSortingType() = 0;
  virtual UnicodeString GetTitle() = 0;
};

struct IZRLFieldsSortCrate : public virtual IInterface {
  static constexpr TGUID IID{0x82F40685, 0xE9C8, 0x4905, {0x9A, 0xC8, 0x33, 0x97, 0xCD, 0x6F, 0xBA, 0xEA}};
  virtual int GetCount() = 0;
  virtual IRef<IZRLFldSortProps> GetItems(int AIndex) = 0;
  virtual void Add(const UnicodeString& AName, TZRLDatasetSorting ASortingType, const UnicodeString& ATitle) = 0;
};

struct IZRLSort : public virtual IInterface {
  static constexpr TGUID IID{0xD4327D2D, 0xA6E8, 0x4A41, {0xA6, 0xF1, 0x2C, 0x93, 0xF2, 0x22, 0x10, 0x31}};
  virtual bool SortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) = 0;
  virtual bool SortByField(const UnicodeString& AFieldName, TZRLDatasetSorting ASortingType) = 0;
  virtual bool CanSortField(const UnicodeString& AFieldName) = 0;
  virtual int GetSortingItemsCount() = 0;
  virtual IRef<IZRLFldSortProps> GetSortingItems(int AIndex) = 0;
};

struct IZRLSorter : public virtual IZRLSort {
  static constexpr TGUID IID{0x0D4E5B72, 0x121A, 0x430C, {0x9F, 0xD6, 0x09, 0xCC, 0xB0, 0x96, 0xBD, 0xD1}};
  virtual void ActualizeSortingInfo() = 0;
};

struct IZRLDataSetSort : public virtual IZRLSort {
  static constexpr TGUID IID{0x15039598, 0x4A86, 0x4E59, {0xAA, 0x91, 0x4A, 0x4A, 0x55, 0x65, 0xE7, 0x71}};
  virtual TNotifyEvent GetOnAfterSort() = 0;
  virtual void SetOnAfterSort(const TNotifyEvent& Value) = 0;
};

ZRL_DECLARE_EXCEPTION(EZRLDataSetSorterException, Exception);

class CZRLSorterLegacy {
 public:
  CZRLSorterLegacy() = delete;
  // Whether the sorting field and the order-by identifier mean the same
  // thing; two blank texts never do.
  static bool CompareField(const UnicodeString& ASortingField, const UnicodeString& AOrderID);
};

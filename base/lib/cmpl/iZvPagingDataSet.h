// What a data set may offer a data grid beyond the platform's data set:
// that it reads its records page by page (and so keeps its bookmarks valid
// itself), its record count and position while it does, and a faster way to
// mark rows than walking them. No data set of this module implements them;
// the grid only asks.
#pragma once

#include <vector>

#include "Interfaces.h"
#include "SysUtils.h"

class TObject;

// Marks a data set that reads page by page. A grid does not refresh its
// marks against such a data set: the data set keeps its bookmarks valid.
struct IZvPagingDataSet : public virtual IInterface {
  static constexpr TGUID IID{0x9669380A, 0x9FEE, 0x4F91, {0xBB, 0xCA, 0xFA, 0x16, 0xD9, 0x28, 0x79, 0x82}};
};

// The count and the current position of a paging data set, which its own
// RecordCount and RecNo cannot give.
struct IZvPagingRecordCount : public virtual IInterface {
  static constexpr TGUID IID{0xA15B586D, 0x34A0, 0x45BC, {0x98, 0x61, 0x71, 0xF2, 0xEE, 0xA6, 0xE2, 0x86}};
  virtual int GetRecordCount() = 0;
  virtual int GetRecordPosition() = 0;
};

// Marks rows in a grid's list of marked bookmarks (a TBookmarkList, passed
// as an object so that data sets need not know the grids).
struct IZvDataSetRowSelector : public virtual IInterface {
  static constexpr TGUID IID{0x69AF6C13, 0xCF5F, 0x4003, {0x8A, 0x3F, 0x89, 0x4E, 0x94, 0xDF, 0x44, 0x72}};
  // The rows of the IDs; every row for an empty list.
  virtual void SelectRows(TObject* ABookmarkList, const std::vector<UnicodeString>& AIDs) = 0;
  virtual void InvertSelection(TObject* ABookmarkList) = 0;
};

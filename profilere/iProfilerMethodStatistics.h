// One grouped method with its calls, and the sortable list of them.
#pragma once

#include "iProfilerMethodCallData.h"

struct IZvProfilerArea;
struct IZvMethodsList;
template <class T>
struct IZvStrings;

// One byte wide, so that a field fits the low byte of the word SetSort takes; a number above 255
// would run into the byte of the order.
enum TZvSortField : uint8_t {
  sfUnknown = 0,
  sfMethod = 1,
  sfWithChildren = 2,
  sfWithoutChildren = 3,
  sfNumberOfCalls = 4,
  sfMinCall = 5,
  sfMaxCall = 6,
  sfAvgCall = 7,
  sfThread = 8
};
// Goes into the high byte of that word: sfMinCall (5) with soDescending (1) packs as 0x0105,
// decimal 261, while soAscending leaves just the field's number, 5.
enum TZvSortOrder : uint8_t { soAscending = 0, soDescending = 1 };

// Times come as numbers for comparing and as texts for showing. The average has no number beside
// its text, so code that must calculate with it has to work it out itself.
struct IZvMethodStatistics : public virtual IInterface {
  static constexpr TGUID IID{0x74C46D71, 0x5F98, 0x4A8A, {0x9D, 0x6B, 0x25, 0x07, 0xB8, 0xA3, 0x21, 0xC3}};
  virtual uint32_t GetHash() = 0;
  virtual UnicodeString GetDisplayMethod() = 0;
  virtual int32_t GetNumberOfCalls() = 0;
  virtual UnicodeString GetNumberOfCallsText() = 0;
  virtual int64_t GetSpendTime() = 0;
  virtual UnicodeString GetSpendTimeText() = 0;
  virtual int64_t GetOwnSpendTime() = 0;
  virtual UnicodeString GetOwnSpendTimeText() = 0;
  virtual int64_t GetMinCall() = 0;
  virtual UnicodeString GetMinCallText() = 0;
  virtual int64_t GetMaxCall() = 0;
  virtual UnicodeString GetMaxCallText() = 0;
  virtual UnicodeString GetAvgCallText() = 0;
  // Children and parents come as lists of this same type, so a reader can walk the calls down or
  // up; the forward declaration of IZvMethodsList lets the two interfaces name each other.
  virtual IRef<IZvMethodsList> GetChildrenCalls() = 0;
  virtual IRef<IZvMethodsList> GetParentCalls() = 0;
  virtual IRef<IZvProfilerMathodCallData> GetMethodCallData() = 0;
  virtual IRef<IZvProfilerArea> GetArea() = 0;
  virtual TZvOutputGroupBy GetGroupBy() = 0;
};

struct IZvMethodsList : public virtual IInterface {
  static constexpr TGUID IID{0x93BFE767, 0x8466, 0x4EA2, {0x90, 0x00, 0xE9, 0x0F, 0x59, 0x66, 0xF7, 0x07}};
  virtual int32_t GetCount() = 0;
  virtual IRef<IZvMethodStatistics> GetItem(int32_t Index) = 0;
  virtual void SortBy(TZvSortField AField) = 0;
  // Field in the low byte, order in the high byte.
  virtual void SetSort(uint16_t AValue) = 0;
  virtual uint16_t GetSort() = 0;
  virtual void SetSelectKey(int32_t AIndex) = 0;
  virtual int32_t GetSelectKey() = 0;
  // The selectable key names, each with its key index.
  virtual IRef<IZvStrings<int32_t>> GetKeys() = 0;
};

// Kept apart from the reading interface, so code that only shows statistics does not see the
// adding methods. AddCall takes the enter and exit data together, which fits a call whose exit is
// already known.
struct IZvMethodStatisticsInternals : public virtual IInterface {
  static constexpr TGUID IID{0xD645649D, 0xC568, 0x4F18, {0xAD, 0x40, 0x52, 0x07, 0x46, 0x1A, 0xF9, 0x97}};
  virtual void AddChildCall(const IRef<IZvMethodStatistics>& AChild, int64_t ATime) = 0;
  virtual void AddChildStatistics(const IRef<IZvMethodStatistics>& AChild, TZvOutputGroupBy AGroupBy) = 0;
  virtual void AddCall(int64_t ATime, const IRef<IZvMethodData>& AEnterMD, const IRef<IZvMethodData>& AExitMD) = 0;
  virtual void AddStatistics(const IRef<IZvMethodStatistics>& AOther) = 0;
  virtual void AddChildrenOf(const IRef<IZvMethodStatistics>& AOther, TZvOutputGroupBy AGroupBy) = 0;
};

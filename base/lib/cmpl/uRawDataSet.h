// A read-only, forward-reading data set whose rows are parameter lists
// delivered one at a time by OnReadRow until the handler calls SetEOF. Only
// a small ring of recent rows is kept (MaxCachedRows behind the active one),
// so the platform can step back a little while the whole result is never
// held in memory. Records carry no bookmarks, and nothing can be written.
#pragma once

#include <memory>
#include <vector>

#include "uDataset.h"

inline constexpr const char16_t* SZvOnInitFieldDefsNotDefined = u"OnInitFieldDefs not defined";
inline constexpr const char16_t* SZvFunctionNotSupported = u"Function not supported";

class TZvRawDataSet : public TZvCustomDataSet {
 public:
  explicit TZvRawDataSet(TComponent* AOwner);
  ~TZvRawDataSet() override;

  // The handler of OnReadRow calls it when it has no row to deliver.
  void SetEOF() { fEOF = true; }
  bool GetEOF() override { return fEOF; }
  // The ring row at the active position (nil before the first read).
  TZvParameters* GetRow() override;
  void PerfectFields();

  int MaxCachedRows() const { return fMaxCachedRows; }
  // Only while closed.
  void SetMaxCachedRows(int Value);

  bool IsSequenced() override { return false; }
  using TZvCustomDataSet::SetFieldData;
  void SetFieldData(TField* Field, const void* Buffer) override;

  // Defines the field definitions (required).
  TZvCustomDataSetEvent OnInitFieldDefs;
  TZvCustomDataSetEvent OnOpen;
  TZvCustomDataSetEvent OnClose;
  // Fills GetRow with the next source row, or calls SetEOF.
  TZvCustomDataSetEvent OnReadRow;
  TZvCustomDataSetEvent OnPerfectFields;

 protected:
  bool IsCursorOpen() override { return fIsOpen; }
  bool GetCanModify() override { return false; }
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer Buffer) override { return bfBOF; }
  void InternalSetToRecord(TRecordBuffer Buffer) override {}
  void InternalLast() override {}
  void GetBookmarkData(TRecordBuffer Buffer, uint8_t* Data) override;
  void SetBookmarkData(TRecordBuffer Buffer, const uint8_t* Data) override;
  void InternalGotoBookmark(const uint8_t* Bookmark) override;
  void InternalAddRecord(TRecordBuffer Buffer, bool Append) override;
  void InternalDelete() override;
  void InternalPost() override;
  void InternalInitFieldDefs() override;
  void InternalOpen() override;
  void InternalClose() override;
  void InternalFirst() override;
  TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) override;

 private:
  int RingSize() const { return static_cast<int>(fRows.size()); }
  // One step of GetRecord without the filter.
  TGetResult Step(TGetMode GetMode);

  bool fIsOpen = false;
  bool fEOF = false;
  bool fBOF = false;
  int fActiveRow = -1;
  int fLastRow = 0;
  int fMaxCachedRows = 1;
  std::vector<std::unique_ptr<TZvParameters>> fRows;
  bool fFirstRow = false;
  int fTopInitializedRow = -1;
  bool fFirstRead = false;
};

// The raw data set's class information, registered once when the unit starts.
void uRawDataSetInitialization();
void uRawDataSetFinalization();

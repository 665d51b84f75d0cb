// A table held wholly in memory: rows are TMemoryRecord objects holding
// their data area and blob arrays; the table implements the data set's
// record-buffer protocol over them. Row IDs serve as 4-byte bookmarks.
//
// A record buffer holds, one after the other: the data area (per flat
// field definition with a slot: a has-value byte, then the value in the
// field's native form), the calculated area, the bookmark (the row ID and
// the bookmark flag byte) and the blob area. The blob area's bytes stay
// zero: the blob arrays a buffer refers to are kept beside the buffer,
// shared with the stored row until the buffer writes one of its own.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "DB.h"
#include "iZALDataSet.h"

class TRxMemoryData;

using TRxBlobData = std::shared_ptr<const TBytes>;
using TBlobDataArray = std::vector<TRxBlobData>;

inline constexpr int kRxMaxRecordSize = 65535;
inline constexpr const char16_t* SRxRecordSizeOverflow =
    u"Byla p\u0159ekro\u010dena velikost pam\u011bti pro \u0159\u00e1dek datasetu (max. mo\u017en\u00e1 velikost %0:d, "
    u"aktu\u00e1ln\u00ed velikost %1:d).";

// Bytes of a value slot of the type (0 for the types without one; blob
// types have none either).
int CalcFieldLen(TFieldType FieldType, int Size);
bool RxHasSlot(TFieldType FieldType);
bool RxIsBlobType(TFieldType FieldType);
// Adds the slot and has-value byte of the definition and its children.
void CalcDataSize(TFieldDef* FieldDef, int& Size);

class TMemoryRecord : public TPersistent {
 public:
  explicit TMemoryRecord(TRxMemoryData* MemoryData);
  TMemoryRecord(TRxMemoryData* MemoryData, bool UpdateParent);
  ~TMemoryRecord() override;
  TRxMemoryData* MemoryData() const { return FMemoryData; }
  int ID() const { return FID; }
  uint8_t* Data() { return FData.data(); }
  TBlobDataArray& Blobs() { return FBlobs; }
  int Index() const;
  virtual void SetIndex(int Value);

 private:
  friend class TRxMemoryData;
  void AttachToTable(TRxMemoryData* Table, bool UpdateParent, int Index);
  // Leaves the table at a known position.
  void DropMemoryData(int AIndex) { AttachToTable(nullptr, false, AIndex); }
  TRxMemoryData* FMemoryData = nullptr;
  int FID = 0;
  // Where the record stood when the table last counted its places; a move
  // leaves it stale, and the table checks it before it trusts it.
  mutable int FPlace = -1;
  std::vector<uint8_t> FData;
  TBlobDataArray FBlobs;
};

using TRxGetFieldFormatDecimalPlacesEvent =
    std::function<bool(TObject* Sender, TField* AActField, uint8_t& ADecimalPlaces, uint8_t& AMandatoryDecimalPlaces)>;

// The loader's wait window, as a seam: by default the calling thread's
// wait-window manager (shown at once, no progress bar); tests put their
// own recorder in.
struct TRxWaitWindowSeam {
  std::function<void(const UnicodeString& Caption, const UnicodeString& Text)> Start;
  std::function<void(const UnicodeString& Text)> SetText;
  std::function<void(uint32_t Timeout)> Stop;
};
TRxWaitWindowSeam& RxWaitWindow();
TRxWaitWindowSeam RxDefaultWaitWindow();

class TRxMemoryData : public TDataSet {
 public:
  enum TLoadMode { lmCopy, lmAppend };

  explicit TRxMemoryData(TComponent* AOwner);
  ~TRxMemoryData() override;

  int Capacity() const { return static_cast<int>(FRecords.capacity()); }
  void SetCapacity(int v) { FRecords.reserve(static_cast<size_t>(std::max(v, 0))); }

  void EmptyTable();
  void CopyStructure(TDataSet* Source);
  int LoadFromDataSet(TDataSet* Source, int RecordCount, TLoadMode Mode, bool AShowWaitWin = false,
                      bool AShowInteruptDlg = false);
  int SaveToDataSet(TDataSet* Dest, int RecordCount);
  virtual void SortOnFields(const UnicodeString& FieldNames, bool CaseInsensitive = true, bool Descending = false);
  bool IsSortableField(const UnicodeString& AFieldName);
  UnicodeString GetIndexField(int AIndex) const;
  int GetIndexFieldCount() const { return static_cast<int>(FIndexList.size()); }
  bool DescendingSort() const { return FDescendingSort; }
  bool Locate(const UnicodeString& KeyFields, const Variant& KeyValues, TLocateOptions Options) override;
  bool BookmarkValid(const TBookmark& Bookmark) override;
  int CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) override;
  std::unique_ptr<TStream> CreateBlobStream(TField* Field, TBlobStreamMode Mode) override;
  bool GetFieldData(TField* Field, void* Buffer) override;
  using TDataSet::GetFieldData;
  void SetFieldData(TField* Field, const void* Buffer) override;
  using TDataSet::SetFieldData;
  bool GetCurrentRecord(TRecordBuffer Buffer) override;
  bool IsSequenced() override { return !Filtered(); }
  void SetRecNo(int Value) override;
  void SetFiltered(bool Value) override;
  void SetOnFilterRecord(TFilterRecordEvent Value) override;
  void CloseBlob(TField* Field) override;

  int RecordSize() const { return FRecordSize; }
  int RecBufSize() const { return FRecBufSize; }
  int LastID() const { return FLastID; }
  int RowCount() const { return static_cast<int>(FRecords.size()); }
  int RowID(int Index) const { return FRecords[static_cast<size_t>(Index)]->FID; }

  TRxGetFieldFormatDecimalPlacesEvent OnGetFieldFormatDecimalPlaces;

 protected:
  // The slots the table introduces.
  virtual int CalcBlobOffset();
  virtual void InitBookmarkInfo(TRecordBuffer Buffer);
  virtual void InitBookmarkSize() { SetBookmarkSize(4); }
  virtual bool GetActiveRecordBuffer(TRecordBuffer& Buffer);
  virtual void StampBookmark(TMemoryRecord* Rec, TRecordBuffer Buffer);
  virtual void StoreBufferAt(TRecordBuffer Buffer, int Index);
  virtual void StoreBufferInRecord(TRecordBuffer Buffer, TMemoryRecord* Rec);
  virtual void AssignAutoIncValues(TRecordBuffer Buffer);
  virtual int CompareMemoryRecords(TMemoryRecord* Rec1, TMemoryRecord* Rec2);
  virtual void DoBeforeSort(UnicodeString& FieldNames, bool& CaseInsensitive, bool& Descending) {}
  virtual void DoBeforeLoad() {}
  // Swaps two stored rows by list position (the cursor and buffers are the
  // caller's to resynchronise).
  void ExchangeRecords(int AIndex1, int AIndex2) {
    std::swap(FRecords.at(static_cast<size_t>(AIndex1)), FRecords.at(static_cast<size_t>(AIndex2)));
  }

  // The data set's protocol.
  void OpenCursor(bool InfoQuery) override;
  TRecordBuffer AllocRecordBuffer() override;
  void FreeRecordBuffer(TRecordBuffer& Buffer) override;
  int GetRecordSize() override { return FRecordSize; }
  void InitRecord(TRecordBuffer Buffer) override;
  void InternalInitRecord(TRecordBuffer Buffer) override;
  void ClearCalcFields(TRecordBuffer Buffer) override;
  TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) override;
  void GetBookmarkData(TRecordBuffer Buffer, uint8_t* Data) override;
  void SetBookmarkData(TRecordBuffer Buffer, const uint8_t* Data) override;
  TBookmarkFlag GetBookmarkFlag(TRecordBuffer Buffer) override;
  void SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) override;
  void InternalGotoBookmark(const uint8_t* Bookmark) override;
  void InternalSetToRecord(TRecordBuffer Buffer) override;
  void InternalFirst() override { FRecordPos = -1; }
  void InternalLast() override { FRecordPos = RowCount(); }
  void InternalOpen() override;
  void InternalInitFieldDefs() override;
  void InternalClose() override;
  bool IsCursorOpen() override { return FActive; }
  void InternalHandleException() override;
  void InternalAddRecord(TRecordBuffer Buffer, bool Append) override;
  void InternalPost() override;
  void InternalDelete() override;
  int GetRecordCount() override;
  int GetRecNo() override;
  bool GetIsIndexField(TField* Field) override;

 private:
  friend class TMemoryRecord;
  friend class TMemBlobStream;
  TMemoryRecord* AppendMemoryRecord();
  TMemoryRecord* InsertMemoryRecord(int Index);
  TMemoryRecord* RecordAt(int Index) const { return FRecords[static_cast<size_t>(Index)]; }
  TMemoryRecord* FindRecordByID(int ID) const;
  int IndexOfRecord(const TMemoryRecord* Rec) const;
  // The record's place by its identifier, -1 for none: the identifier finds
  // the record through a map made at the first ask and kept on every append
  // and removal (a move changes no identifier), and the record knows its
  // place. So moving to each of many bookmarks is no walk of the table, and
  // an insert or delete in the middle costs one recount of the places, no
  // new map.
  int PlaceOfID(int ID) const;
  // Counts every record's place again when the one asked for has moved.
  int PlaceOf(const TMemoryRecord* Rec) const;
  void FileRecord(TMemoryRecord* Rec) const;
  void UnfileRecord(const TMemoryRecord* Rec) const;
  void PrepareFieldLayout();
  // The has-value byte of the field's slot in the data area, nullptr when
  // the field has none.
  uint8_t* FindFieldSlot(uint8_t* Data, TField* Field);
  int FindFieldEntry(TField* Field);
  int ComputeRecordSize();
  void SetupBufferLayout(bool RecomputeSize);
  void ClearMemoryRecords();
  void CopyRecordToBuffer(TMemoryRecord* Rec, TRecordBuffer Buffer);
  void CopyBufferToRecord(TMemoryRecord* Rec, TRecordBuffer Buffer);
  bool IsRecordAccepted();
  TBlobDataArray& BufferBlobs(TRecordBuffer Buffer);
  TRxBlobData GetBlobValue(TField* Field, TRecordBuffer Buffer);
  void SetBlobValue(TField* Field, TRecordBuffer Buffer, TRxBlobData Value);
  void ClearIndexList() { FIndexList.clear(); }
  void BuildIndexList(const UnicodeString& FieldNames);
  void SortRecords();
  void QuickSortRecords(int L, int R);
  void CreateDisplayFormats();
  void RowsAllFreed();

  int FRecordPos = -1;
  int FRecordSize = 0;
  int FBookmarkOfs = 0;
  int FBlobOfs = 0;
  int FRecBufSize = 0;
  std::vector<uint16_t> FOffsets;
  int FLastID = INT32_MIN;
  int FFreedUpToID = INT32_MIN;  // rows up to this ID were all freed together
  int FAutoInc = 1;
  bool FActive = false;
  std::vector<TMemoryRecord*> FRecords;
  mutable std::unordered_map<int, TMemoryRecord*> FRecordOfID;
  mutable bool FRecordsFiled = false;
  std::vector<TField*> FIndexList;
  bool FCaseInsensitiveSort = false;
  bool FDescendingSort = false;
  std::unordered_map<const TField*, int> FEntryOfField;
  std::unordered_map<TRecordBuffer, TBlobDataArray> FBufferBlobs;
};

// The table's blob stream over the active buffer's blob slot (cached) or
// the stored row at the cursor.
class TMemBlobStream : public TStream {
 public:
  TMemBlobStream(TBlobField* Field, TBlobStreamMode Mode);
  ~TMemBlobStream() override;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override { return GetValueSize(); }
  void Truncate();

 private:
  const TBytes* Value();
  int GetValueSize();
  TBlobField* FField;
  TRxMemoryData* FDataSet;
  TRecordBuffer FBuffer = nullptr;
  TBlobStreamMode FMode;
  bool FOpened = false;
  bool FModified = false;
  int64_t FPosition = 0;
  bool FCached = false;
  TRxBlobData FHold;  // keeps the value read last alive while it is used
};

// Compares two slot values of the type (-1, 0, 1).
int CompareFields(const void* Value1, const void* Value2, TFieldType FieldType, bool CaseInsensitive);
// Removes the definitions of unsupported types (children of supported
// ones too).
void CheckDataTypes(TFieldDefs& FieldDefs);

// Row buffers: typed database rows in one contiguous block per row, with a
// null flag per column. They carry SQL parameters, result rows, entity
// values and batch rows between the entity layer, SQL commands and the
// backend commands (whose wire form is written and read here too).
//
// Slots sit at arbitrary offsets inside a row and are accessed with memcpy
// only. Values of the out-of-row types (blobs and memos; in batch buffers
// also strings) live in a side table beside each row; the slot holds their
// size and 8 reference bytes that stay zero (never an address).
#pragma once

#include <functional>
#include <vector>

#include "Classes.h"
#include "Core.Types.h"
#include "iTCPComm.h"
#include "uParams.h"

class TZvCustomRowBuffer;
class TZvRowBuffer;
class TZvInputRowBuffer;
class TZvMultiRowsBuffer;

// Error codes of the row buffers and their wire form.
constexpr int ZvErrRowBufferType = 12200;
constexpr int ZvErrRowBufferStructure = 12201;
constexpr int ZvErrRowBufferBlobText = 12202;
constexpr int ZvErrRowBufferCharLength = 12203;
constexpr int ZvErrRowBufferMinusLength = 12204;

inline constexpr const char16_t* SZvRowBufferWrongType =
    u"Metoda %s:\r\nData sloupce \"%s\" nelze číst jako typ \"%s\", data načtená z databáze jsou typu \"%s\".";
inline constexpr const char16_t* SZvRowBufferOverflow =
    u"Metoda %s:\r\nData sloupce \"%s\" nelze číst jako typ \"%s\", data načtená z databáze jsou typu \"%s\" a "
    u"obsahují větší hodnotu, než se vejde do typu Integer.";
inline constexpr const char16_t* SZvRowBufferUnknownName = u"<neznámý název>";
inline constexpr const char16_t* SZvRowBufferBlobAsText = u"Data typu BLOB nelze vrátit jako text";
inline constexpr const char16_t* SZvRowBufferCharLength = u"Cannot return character length for not string data.";
inline constexpr const char16_t* SZvRowBufferMinusLength = u"Problem with data - minus length beeing returned.";
inline constexpr const char16_t* SZvRowBufferDataVersion = u"Cannot load data because of data version.";
inline constexpr const char16_t* SZvRowBufferStructureDiffers = u"Cannot load data because structure is different.";
inline constexpr const char16_t* SZvRowBufferCannotChange = u"Cannot change structure!";
inline constexpr const char16_t* SZvRowBufferCheckStructure = u"Check structure!";
inline constexpr const char16_t* SZvRowBufferNotImplemented = u"This assignment is not implemented";
inline constexpr const char16_t* SZvRowBufferNotSupported = u"NotSupported";

constexpr int ZvRowBufferMaxNameLength = 30;
constexpr uint8_t ZvRowBufferNullFlag = 'A';
constexpr uint8_t ZvRowBufferValueFlag = 'N';

// A set of data types (bit 1 << type).
constexpr TZvDataTypes ZvTypeSet(std::initializer_list<TZvDataType> ATypes) {
  TZvDataTypes s = 0;
  for (TZvDataType t : ATypes) s |= TZvDataTypes(1) << t;
  return s;
}
constexpr bool ZvInTypeSet(TZvDataTypes ASet, TZvDataType AType) { return (ASet >> AType) & 1u; }

struct TZvRowBufferField {
  UnicodeString fFieldName;
  int32_t fBufferSize = 0;  // the whole slot, null flag included
  TZvDataType fDataType = dtUnknown;
  int32_t fFieldOffset = 0;
  int32_t MaxStrSize = 0;  // batch buffers: largest stored string in bytes

  // Slot size by type; string columns with a reference name get room for
  // at least 10 characters.
  void Init(const UnicodeString& AFieldName, TZvDataType ADataType, int32_t ADBLength);
  int32_t GetDataSize() const;
  int32_t GetCharLength() const;
  int32_t GetNullFlagOffset() const { return fFieldOffset + fBufferSize - 1; }
  void SetFieldOffset(int32_t AOffset) { fFieldOffset = AOffset; }
  // Keeps the first 30 characters.
  void SetFieldName(const UnicodeString& AName);
  void Serialize(IZvTCPWriter& AWriter) const;
  void Deserialize(IZvTCPReader& AReader);
};
using PZvRowBufferField = TZvRowBufferField*;
using TZvRowBufferFields = std::vector<TZvRowBufferField>;

class TZvRowBufferStructure {
 public:
  explicit TZvRowBufferStructure(TZvCustomRowBuffer* AOwner) : fRowBufferOwner(AOwner) {}
  TZvRowBufferStructure(const TZvRowBufferStructure&) = delete;
  TZvRowBufferStructure& operator=(const TZvRowBufferStructure&) = delete;

  // Takes over the columns and the identity of another structure; nothing
  // happens when both already share the identity.
  void AssignFrom(TZvRowBufferStructure& AStructure);
  void Clear();
  // First column of that name (letters A-Z compare without case), -1.
  int32_t FindField(StringView AFieldName) const;
  PZvRowBufferField GetField(int32_t AIndex) { return &fFields[static_cast<size_t>(AIndex)]; }
  const TZvRowBufferField& Fields(int32_t AIndex) const { return fFields[static_cast<size_t>(AIndex)]; }
  int32_t FieldCount() const { return static_cast<int32_t>(fFields.size()); }
  void CalculateRecordSize();
  void BeginUpdate();
  void EndUpdate();
  // A new column after the last one (the caller runs Init and adds the
  // slot size to the record size).
  PZvRowBufferField AddNewField();
  // CRC-32 of the names and type ordinals, 8 hexadecimal digits.
  UnicodeString Hash() const;
  bool HasReplacements() const;
  // Column names joined by ";".
  UnicodeString Text() const;
  // The identity token: a new packed GUID after every completed change.
  UnicodeString GetStructureCheckSum();
  void SetStructureCheckSum(const UnicodeString& ACheckSum);
  // Reads columns from the wire, checked before anything changes: a
  // structure that cannot describe a sound row raises ZvError 12201.
  void LoadStructure(IZvTCPReader& AReader);
  void SaveStructure(IZvTCPWriter& AWriter) const;
  // What a load from the wire replaces, to be put back when the load fails.
  struct TLoadState {
    TZvRowBufferFields Fields;
    int32_t RecordSize;
    UnicodeString CheckSum;
    bool HasBlobs;
  };
  TLoadState SaveLoadState() const { return {fFields, fRecordSize, fStructureCheckSum, fHasBlobs}; }
  void RestoreLoadState(TLoadState&& AState);

  int32_t RecordSize() const { return fRecordSize; }
  void AddRecordSize(int32_t ASize);
  bool HasBlobs() const { return fHasBlobs; }
  void SetHasBlobs(bool AValue) { fHasBlobs = AValue; }
  bool UpdateHack() const { return fUpdateHack; }
  void SetUpdateHack(bool AValue) { fUpdateHack = AValue; }
  TZvCustomRowBuffer* Owner() const { return fRowBufferOwner; }

 private:
  friend class TZvCustomRowBuffer;
  void CheckCanChange() const;
  TZvDataTypes OutOfRowTypes() const;

  TZvRowBufferFields fFields;
  TZvCustomRowBuffer* fRowBufferOwner;
  int32_t fRecordSize = 0;
  bool fStructureChanged = false;
  UnicodeString fStructureCheckSum;
  bool fHasBlobs = false;
  int32_t fUpdateCounter = 0;
  bool fUpdateHack = false;
};

// One row (the base of every buffer).
class TZvCustomRowBuffer : public TObject {
 public:
  TZvCustomRowBuffer();
  ~TZvCustomRowBuffer() override;
  TZvCustomRowBuffer(const TZvCustomRowBuffer&) = delete;
  TZvCustomRowBuffer& operator=(const TZvCustomRowBuffer&) = delete;

  TZvRowBufferStructure& Structure() { return *fStructure; }
  const TZvRowBufferStructure& Structure() const { return *fStructure; }
  int32_t LoadSaveVersion() const { return fLoadSaveVersion; }

  virtual void StructureChanged() {}
  // Drops the row data when the columns start to change.
  virtual void ResetData() { Clear(); }
  virtual void ClearData();
  virtual void AllocData(int32_t ASize, bool AZero);
  virtual int32_t GetAllocSize() const { return fStructure->RecordSize(); }
  virtual TZvDataTypes GetOutOfRowTypes() const { return ZvTypeSet({dtVarBytes, dtMemo}); }
  virtual bool CanModifyStructure() const { return true; }
  virtual void Clear() { ClearData(); }
  virtual void AssignFrom(TZvCustomRowBuffer* ARowBuffer);
  // The envelope without the structure (the receiver holds it already).
  virtual void NetSave(IZvTCPWriter& AWriter);
  // The envelope with the structure.
  virtual void NetSaveS(IZvTCPWriter& AWriter);
  virtual void NetLoad(IZvTCPReader& AReader);

  // --- typed access by column index, on the current row
  double GetFloatData(int32_t AIndex) { return GetFloatDataN(AIndex).fValue; }
  TMaybe<double> GetFloatDataN(int32_t AIndex);
  void SetFloatData(int32_t AIndex, double AValue) { SetFloatDataN(AIndex, Maybe::Just(AValue)); }
  void SetFloatDataN(int32_t AIndex, const TMaybe<double>& AValue);

  int32_t GetIntData(int32_t AIndex) { return GetIntDataN(AIndex).fValue; }
  TMaybe<int32_t> GetIntDataN(int32_t AIndex);
  void SetIntData(int32_t AIndex, int32_t AValue) { SetIntDataN(AIndex, Maybe::Just(AValue)); }
  void SetIntData(int32_t AIndex, int64_t AValue) { SetIntDataN(AIndex, Maybe::Just(AValue)); }
  void SetIntDataN(int32_t AIndex, const TMaybe<int32_t>& AValue);
  void SetIntDataN(int32_t AIndex, const TMaybe<int64_t>& AValue);

  int64_t GetInt64Data(int32_t AIndex) { return GetInt64DataN(AIndex).fValue; }
  TMaybe<int64_t> GetInt64DataN(int32_t AIndex);

  UnicodeString GetStrData(int32_t AIndex) { return GetStrDataN(AIndex).fValue; }
  virtual TMaybe<UnicodeString> GetStrDataN(int32_t AIndex);
  virtual void SetStrData(int32_t AIndex, const UnicodeString& AValue) { SetStrDataN(AIndex, Maybe::Just(AValue)); }
  virtual void SetStrDataN(int32_t AIndex, const TMaybe<UnicodeString>& AValue);

  bool GetBoolData(int32_t AIndex) { return GetBoolDataN(AIndex).fValue; }
  TMaybe<bool> GetBoolDataN(int32_t AIndex);
  void SetBoolData(int32_t AIndex, bool AValue) { SetBoolDataN(AIndex, Maybe::Just(AValue)); }
  void SetBoolDataN(int32_t AIndex, const TMaybe<bool>& AValue);

  // Blobs (dtVarBytes). Stream forms replace the stream's whole content;
  // the pointer form answers the size and the buffer's own block (nil for
  // an empty value), valid until the value changes or the row is cleared.
  void GetBlobData(int32_t AIndex, TStream& AStream) { GetBlobDataN(AIndex, AStream); }
  int32_t GetBlobData(int32_t AIndex, const void*& AData) { return GetBlobDataN(AIndex, AData).fValue; }
  TBytes GetBlobData(int32_t AIndex) { return GetBlobDataN(AIndex).fValue; }
  TMaybe<TStream*> GetBlobDataN(int32_t AIndex, TStream& AStream) { return BlockToStream(AIndex, dtVarBytes, AStream); }
  TMaybe<int32_t> GetBlobDataN(int32_t AIndex, const void*& AData) { return BlockPointer(AIndex, dtVarBytes, AData); }
  TMaybe<TBytes> GetBlobDataN(int32_t AIndex);
  void SetBlobData(int32_t AIndex, TStream& AStream) { SetBlobDataN(AIndex, Maybe::Just<TStream*>(&AStream)); }
  void SetBlobData(int32_t AIndex, const void* AData, int32_t ADataSize) {
    SetBlobDataN(AIndex, Maybe::Just(AData), ADataSize);
  }
  void SetBlobData(int32_t AIndex, const TBytes& AData) { SetBlobDataN(AIndex, Maybe::Just(AData)); }
  void SetBlobDataN(int32_t AIndex, const TMaybe<TStream*>& AStream) { StreamToBlock(AIndex, dtVarBytes, AStream); }
  void SetBlobDataN(int32_t AIndex, const TMaybe<const void*>& AData, int32_t ADataSize) {
    PointerToBlock(AIndex, dtVarBytes, AData, ADataSize);
  }
  void SetBlobDataN(int32_t AIndex, const TMaybe<TBytes>& AData);

  // Memos (dtMemo) as UTF-16LE bytes; the text form reads a dtString too.
  void GetMemoData(int32_t AIndex, TStream& AStream) { GetMemoDataN(AIndex, AStream); }
  int32_t GetMemoData(int32_t AIndex, const void*& AData) { return GetMemoDataN(AIndex, AData).fValue; }
  UnicodeString GetMemoData(int32_t AIndex) { return GetMemoDataN(AIndex).fValue; }
  TMaybe<TStream*> GetMemoDataN(int32_t AIndex, TStream& AStream) { return BlockToStream(AIndex, dtMemo, AStream); }
  TMaybe<int32_t> GetMemoDataN(int32_t AIndex, const void*& AData) { return BlockPointer(AIndex, dtMemo, AData); }
  TMaybe<UnicodeString> GetMemoDataN(int32_t AIndex);
  void SetMemoData(int32_t AIndex, TStream& AStream) { SetMemoDataN(AIndex, Maybe::Just<TStream*>(&AStream)); }
  void SetMemoData(int32_t AIndex, const void* AData, int32_t ADataSize) {
    SetMemoDataN(AIndex, Maybe::Just(AData), ADataSize);
  }
  void SetMemoData(int32_t AIndex, const UnicodeString& AText) { SetMemoDataN(AIndex, Maybe::Just(AText)); }
  void SetMemoDataN(int32_t AIndex, const TMaybe<TStream*>& AStream) { StreamToBlock(AIndex, dtMemo, AStream); }
  void SetMemoDataN(int32_t AIndex, const TMaybe<const void*>& AData, int32_t ADataSize) {
    PointerToBlock(AIndex, dtMemo, AData, ADataSize);
  }
  void SetMemoDataN(int32_t AIndex, const TMaybe<UnicodeString>& AText);

  UnicodeString GetDataAsString(int32_t AIndex) { return GetDataAsStringN(AIndex).fValue; }
  TMaybe<UnicodeString> GetDataAsStringN(int32_t AIndex);

  // "name=value;" per column, CR LF between entries when asked.
  UnicodeString Text(bool AWithCRLF);
  // The row size plus the current row's out-of-row blocks.
  int32_t GetDataSize();
  int64_t GetAllocatedSize(int32_t AIndex);
  bool IsRowBufferNil() const { return !HasRowMemory(); }

 protected:
  friend class TZvMultiRowsBuffer;
  virtual bool HasRowMemory() const = 0;
  using TBlockRow = std::vector<TBytes>;

  // The current row's first byte, nil while no row memory exists.
  virtual uint8_t* CurrentRow() const = 0;
  // The side table of the current row (one entry per column).
  virtual TBlockRow& CurrentBlocks() = 0;
  // Raw row bytes on the wire.
  virtual void NetSaveData(IZvTCPWriter& AWriter);
  virtual void NetLoadData(IZvTCPReader& AReader);

  // The current row, allocated zero-filled on first use.
  uint8_t* AccessRow();
  const TZvRowBufferField& CheckedField(int32_t AIndex) const;
  void FreeBlocks(TBlockRow& ABlocks);
  void CopyBlobsFrom(TZvCustomRowBuffer& ASource);
  // The column's out-of-row value; null state as answer.
  bool ReadBlock(int32_t AIndex, const TBytes*& ABlock);
  void WriteBlock(int32_t AIndex, const void* AData, int32_t ASize, bool AIsNull);
  // The stream and pointer forms of blobs and memos.
  TMaybe<TStream*> BlockToStream(int32_t AIndex, TZvDataType AType, TStream& AStream);
  TMaybe<int32_t> BlockPointer(int32_t AIndex, TZvDataType AType, const void*& AData);
  void StreamToBlock(int32_t AIndex, TZvDataType AType, const TMaybe<TStream*>& AStream);
  void PointerToBlock(int32_t AIndex, TZvDataType AType, const TMaybe<const void*>& AData, int32_t ADataSize);
  void NetSaveRow(IZvTCPWriter& AWriter);
  void NetLoadRow(IZvTCPReader& AReader);
  // Version, structure or identity: the envelope up to the rows.
  void NetSaveHead(IZvTCPWriter& AWriter, bool AWithStructure);
  void NetLoadHead(IZvTCPReader& AReader);
  // Checks the in-row string prefixes of the current row (12201).
  void CheckLoadedRow();
  static bool IsNullFlag(const uint8_t* ARow, const TZvRowBufferField& AField) {
    return ARow[AField.GetNullFlagOffset()] == ZvRowBufferNullFlag;
  }
  static void SetNullFlag(uint8_t* ARow, const TZvRowBufferField& AField, bool AIsNull) {
    ARow[AField.GetNullFlagOffset()] = AIsNull ? ZvRowBufferNullFlag : ZvRowBufferValueFlag;
  }

  std::unique_ptr<TZvRowBufferStructure> fStructure;
  int32_t fLoadSaveVersion = 0;
  int32_t fOldDataSize = 0;

 private:
  [[noreturn]] void WrongType(const char16_t* AMethod, const TZvRowBufferField& AField, TZvDataType ARequested,
                              bool AOverflow) const;
  UnicodeString ReadInRowString(const uint8_t* ARow, const TZvRowBufferField& AField) const;
};

// One row in its own memory.
class TZvRowBuffer : public TZvCustomRowBuffer {
 public:
  TZvRowBuffer() { Clear(); }

 protected:
  bool HasRowMemory() const override { return !fRow.empty(); }
  uint8_t* CurrentRow() const override { return fRow.empty() ? nullptr : const_cast<uint8_t*>(fRow.data()); }
  TBlockRow& CurrentBlocks() override { return fBlocks; }
  void ClearData() override;
  void AllocData(int32_t ASize, bool AZero) override;

  TBytes fRow;
  TBlockRow fBlocks;
};

class TZvParamRowBuffer : public TZvRowBuffer {
 public:
  double GetFloatData(StringView AName) { return TZvCustomRowBuffer::GetFloatData(Named(AName)); }
  TMaybe<double> GetFloatDataN(StringView AName) { return TZvCustomRowBuffer::GetFloatDataN(Named(AName)); }
  int32_t GetIntData(StringView AName) { return TZvCustomRowBuffer::GetIntData(Named(AName)); }
  TMaybe<int32_t> GetIntDataN(StringView AName) { return TZvCustomRowBuffer::GetIntDataN(Named(AName)); }
  int64_t GetInt64Data(StringView AName) { return TZvCustomRowBuffer::GetInt64Data(Named(AName)); }
  TMaybe<int64_t> GetInt64DataN(StringView AName) { return TZvCustomRowBuffer::GetInt64DataN(Named(AName)); }
  UnicodeString GetStrData(StringView AName) { return TZvCustomRowBuffer::GetStrData(Named(AName)); }
  TMaybe<UnicodeString> GetStrDataN(StringView AName) { return GetStrDataN(Named(AName)); }
  UnicodeString GetDataAsString(StringView AName) { return TZvCustomRowBuffer::GetDataAsString(Named(AName)); }
  TMaybe<UnicodeString> GetDataAsStringN(StringView AName) {
    return TZvCustomRowBuffer::GetDataAsStringN(Named(AName));
  }
  using TZvCustomRowBuffer::GetDataAsString;
  using TZvCustomRowBuffer::GetDataAsStringN;
  using TZvCustomRowBuffer::GetFloatData;
  using TZvCustomRowBuffer::GetFloatDataN;
  using TZvCustomRowBuffer::GetInt64Data;
  using TZvCustomRowBuffer::GetInt64DataN;
  using TZvCustomRowBuffer::GetIntData;
  using TZvCustomRowBuffer::GetIntDataN;
  using TZvCustomRowBuffer::GetStrData;
  using TZvCustomRowBuffer::GetStrDataN;

  void CreateParameters(TZvParameters* AParams);
  void GetParamData(int32_t AIndex, TZvParameter* AParam);

 protected:
  int32_t Named(StringView AName) const;
};

// One row built column by column from named values or parameters.
class TZvInputRowBuffer : public TZvParamRowBuffer {
 public:
  TZvInputRowBuffer();

  void ResetData() override {}
  void AllocData(int32_t ASize, bool AZero) override;
  bool CanModifyStructure() const override { return fCanModifyStructure; }
  void Clear() override;
  void AssignFrom(TZvCustomRowBuffer* ARowBuffer) override;
  void NetSave(IZvTCPWriter& AWriter) override;

  virtual int32_t NewIntData(const UnicodeString& AParamName, int32_t AValue) {
    return NewIntDataN(AParamName, Maybe::Just(AValue));
  }
  virtual int32_t NewInt64Data(const UnicodeString& AParamName, int64_t AValue) {
    return NewInt64DataN(AParamName, Maybe::Just(AValue));
  }
  virtual int32_t NewIntDataN(const UnicodeString& AParamName, const TMaybe<int32_t>& AValue);
  virtual int32_t NewInt64DataN(const UnicodeString& AParamName, const TMaybe<int64_t>& AValue);
  int32_t NewStrData(const UnicodeString& AParamName, const UnicodeString& AValue) {
    return NewStrDataN(AParamName, Maybe::Just(AValue));
  }
  int32_t NewStrDataN(const UnicodeString& AParamName, const TMaybe<UnicodeString>& AValue);
  int32_t NewGuidData(const UnicodeString& AParamName, const TGUID& AValue) {
    return NewGuidDataN(AParamName, Maybe::Just(AValue));
  }
  int32_t NewGuidDataN(const UnicodeString& AParamName, const TMaybe<TGUID>& AValue);
  int32_t NewBoolData(const UnicodeString& AParamName, bool AValue) {
    return NewBoolDataN(AParamName, Maybe::Just(AValue));
  }
  int32_t NewBoolDataN(const UnicodeString& AParamName, const TMaybe<bool>& AValue);
  int32_t NewFloatData(const UnicodeString& AParamName, double AValue, TZvDataType ADataType = dtFloat) {
    return NewFloatDataN(AParamName, Maybe::Just(AValue), ADataType);
  }
  int32_t NewFloatDataN(const UnicodeString& AParamName, const TMaybe<double>& AValue,
                        TZvDataType ADataType = dtFloat);
  int32_t NewBlobData(const UnicodeString& AParamName, TStream& AStream) {
    return NewBlobDataN(AParamName, Maybe::Just<TStream*>(&AStream));
  }
  int32_t NewBlobData(const UnicodeString& AParamName, const TBytes& AData) {
    return NewBlobDataN(AParamName, Maybe::Just(AData));
  }
  int32_t NewBlobDataN(const UnicodeString& AParamName, const TMaybe<TStream*>& AStream);
  int32_t NewBlobDataN(const UnicodeString& AParamName, const TMaybe<TBytes>& AData);
  int32_t NewMemoData(const UnicodeString& AParamName, TStream& AStream) {
    return NewMemoDataN(AParamName, Maybe::Just<TStream*>(&AStream));
  }
  int32_t NewMemoData(const UnicodeString& AParamName, const UnicodeString& AText) {
    return NewMemoDataN(AParamName, Maybe::Just(AText));
  }
  int32_t NewMemoDataN(const UnicodeString& AParamName, const TMaybe<TStream*>& AStream);
  int32_t NewMemoDataN(const UnicodeString& AParamName, const TMaybe<UnicodeString>& AText);

  // One column per parameter type; -1 (after the assertion) for others.
  int32_t NewFromParam(TZvParameter* AParam);
  void NewFromParams(TZvParameters* AParams);
  // A copy column by column with the null states (strings sized for the
  // text they hold).
  void Assign(TZvInputRowBuffer* ASource);

 private:
  // Appends a column with the structure open, answering its index.
  int32_t AddColumn(const UnicodeString& AName, TZvDataType AType, int32_t ALength);
  template <class F>
  void WithOpenStructure(F&& AProc);
  int32_t fDataSize = 0;
  bool fCanModifyStructure = false;
};

// Many rows back to back in one block, with a row cursor.
class TZvMultiRowsBuffer : public TZvCustomRowBuffer {
 public:
  static constexpr int32_t InitialRows = 100;
  static constexpr int32_t MaxGrowRows = 100000;

  TZvMultiRowsBuffer();

  void ClearData() override;
  void AllocData(int32_t ASize, bool AZero) override;
  int32_t GetAllocSize() const override;
  void Clear() override;
  void AssignFrom(TZvCustomRowBuffer* ARowBuffer) override;
  void NetSave(IZvTCPWriter& AWriter) override;
  void NetSaveS(IZvTCPWriter& AWriter) override;
  void NetLoad(IZvTCPReader& AReader) override;

  int32_t RowCount() const { return fRowCount; }
  int32_t AvailableRows() const { return fAvailableRows; }
  void FirstRow() { fCurrentRow = 0; }
  // No test against the row count: loops run by RowCount.
  void NextRow();
  void NewRow();
  void ClearRowsData();
  void GuessRowsCount(int32_t ACount);
  void Each(const std::function<void(TZvCustomRowBuffer&)>& AProc);
  void Each(const std::function<void(TZvCustomRowBuffer&, int32_t)>& AProc);

 protected:
  bool HasRowMemory() const override { return !fMultiRowBuffer.empty(); }
  uint8_t* CurrentRow() const override;
  TBlockRow& CurrentBlocks() override;
  void NetSaveData(IZvTCPWriter& AWriter) override;
  void NetLoadData(IZvTCPReader& AReader) override;
  void NetSaveRows(IZvTCPWriter& AWriter, bool AWithStructure);
  // NetLoad's reading, into a buffer whose rows NetLoad has set aside.
  void LoadRows(IZvTCPReader& AReader);
  void ResizeBlock(int32_t ARows);

  int32_t fRowCount = 0;
  int32_t fAvailableRows = InitialRows;
  int32_t fCurrentRow = 0;
  TBytes fMultiRowBuffer;
  std::vector<TBlockRow> fRowsBlocks;
};

class TZvParamMultiRowsBuffer : public TZvMultiRowsBuffer {
 public:
  double GetFloatData(StringView AName) { return TZvCustomRowBuffer::GetFloatData(Named(AName)); }
  TMaybe<double> GetFloatDataN(StringView AName) { return TZvCustomRowBuffer::GetFloatDataN(Named(AName)); }
  int32_t GetIntData(StringView AName) { return TZvCustomRowBuffer::GetIntData(Named(AName)); }
  TMaybe<int32_t> GetIntDataN(StringView AName) { return TZvCustomRowBuffer::GetIntDataN(Named(AName)); }
  int64_t GetInt64Data(StringView AName) { return TZvCustomRowBuffer::GetInt64Data(Named(AName)); }
  TMaybe<int64_t> GetInt64DataN(StringView AName) { return TZvCustomRowBuffer::GetInt64DataN(Named(AName)); }
  UnicodeString GetStrData(StringView AName) { return TZvCustomRowBuffer::GetStrData(Named(AName)); }
  TMaybe<UnicodeString> GetStrDataN(StringView AName) { return GetStrDataN(Named(AName)); }
  bool GetBoolData(StringView AName) { return TZvCustomRowBuffer::GetBoolData(Named(AName)); }
  TMaybe<bool> GetBoolDataN(StringView AName) { return TZvCustomRowBuffer::GetBoolDataN(Named(AName)); }
  UnicodeString GetDataAsString(StringView AName) { return TZvCustomRowBuffer::GetDataAsString(Named(AName)); }
  TMaybe<UnicodeString> GetDataAsStringN(StringView AName) {
    return TZvCustomRowBuffer::GetDataAsStringN(Named(AName));
  }
  using TZvCustomRowBuffer::GetBoolData;
  using TZvCustomRowBuffer::GetBoolDataN;
  using TZvCustomRowBuffer::GetDataAsString;
  using TZvCustomRowBuffer::GetDataAsStringN;
  using TZvCustomRowBuffer::GetFloatData;
  using TZvCustomRowBuffer::GetFloatDataN;
  using TZvCustomRowBuffer::GetInt64Data;
  using TZvCustomRowBuffer::GetInt64DataN;
  using TZvCustomRowBuffer::GetIntData;
  using TZvCustomRowBuffer::GetIntDataN;
  using TZvCustomRowBuffer::GetStrData;
  using TZvCustomRowBuffer::GetStrDataN;

  // The current row as parameters.
  void CreateParameters(TZvParameters* AParams);

 protected:
  int32_t Named(StringView AName) const;
};

// Rows filled from parameter lists; strings live outside the rows.
class TZvBatchRowsBuffer : public TZvMultiRowsBuffer {
 public:
  TZvBatchRowsBuffer();

  TZvDataTypes GetOutOfRowTypes() const override { return ZvTypeSet({dtString, dtVarBytes, dtMemo}); }
  TMaybe<UnicodeString> GetStrDataN(int32_t AIndex) override;
  void SetStrDataN(int32_t AIndex, const TMaybe<UnicodeString>& AValue) override;
  void AssignFrom(TZvCustomRowBuffer* ARowBuffer) override;
  void NetSave(IZvTCPWriter& AWriter) override;

  void CreateStructure(TZvParameters* AParams);
  // The current row, parameter i into column i.
  void FillFromParameters(TZvParameters* AParams);
  void NewRowFromParameters(TZvParameters* AParams);
  void UpdateMaxStrSize();
};

// Parameters from columns.
class CFxBufferFunc {
 public:
  CFxBufferFunc() = delete;
  static void GetParam(TZvCustomRowBuffer* ARowBuffer, int32_t AIndex, TZvParameter* AParam);
  static void CreateParametersFromRowBuffer(TZvCustomRowBuffer* ARowBuffer, TZvParameters* AParams);
};

// ---------------------------------------------------------------------------
// The SQL command interface over row buffers (implemented by the database
// layer) and the transaction isolation types.

enum TZvTransactionType : uint8_t {
  taReadCommited,
  taReadCommitedReadonly,
  taRepeatableRead,
  taRepeatableReadReadOnly,
  taSerializable,
  taBackup,
};

struct IZvSQLCommand : public virtual IInterface {
  virtual bool GetEOF() = 0;
  virtual bool GetOpened() = 0;
  virtual UnicodeString GetSQL() = 0;
  virtual void SetSQL(const UnicodeString& AValue) = 0;
  virtual void Close() = 0;
  virtual bool Load(const UnicodeString& AOID, TZvRowBuffer* AResult) = 0;
  virtual void Execute(TZvRowBuffer* AParams, TZvMultiRowsBuffer* AResultRows) = 0;
  virtual void PrepareStructure(TZvRowBufferStructure* AStructure, TZvRowBuffer* AParams) = 0;
  virtual bool GetIsSelectSQL() = 0;
  virtual void Fetch(TZvMultiRowsBuffer* ARowsBuffer) = 0;
  virtual bool Next() = 0;
  virtual void BindServerInputParams(TZvInputRowBuffer* AParams) = 0;
  virtual int32_t GetSQLCommandID() = 0;
  virtual bool Test(const UnicodeString& AOID) = 0;
  virtual bool Delete(const UnicodeString& AOID, int32_t AVersion) = 0;
  virtual void Insert(TZvRowBuffer* AParams) = 0;
  virtual bool Save(TZvRowBuffer* AParams) = 0;
  virtual int32_t GetObjectCount() = 0;
  virtual int32_t RowsAffected() = 0;
  virtual void ClearInputParametersIndexCache() = 0;
};

/*
 * Keeps the rows of a dataset in memory, each one a heap object with a flat byte array of field
 * slots and a list of shared blob arrays. Opening settles the field layout first, because a new
 * row sizes its storage from it. Fetching moves FRecordPos and copies a row into a record buffer;
 * edits change that buffer, and posting copies it back. Rows carry a running ID that bookmarks
 * hold, so a row can be found again after sorting or inserting. Blob arrays are shared between row
 * and buffer and are replaced, not altered, on writing.
 */
#include "RxMemDS.h"

#include <algorithm>
#include <cstring>

#include "ZRLMessageBox.h"
#include "iZRLScope.h"
#include "uZvWaitWinManager.h"
#include "iPerformance.h"
#include "iZRLStrings.h"
#include "iZRLTypeCasts.h"
#include "rxDBUtils.h"

using namespace DBConsts;

namespace {
constexpr int kBookmarkAreaSize = 5;  // the row ID and the flag byte

int32_t ReadID(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Too few bytes answer INT32_MIN, the ID that no row gets and that BookmarkValid refuses.
int32_t BookmarkID(const TBookmark& b) { return b.Bytes().size() >= 4 ? ReadID(b.Bytes().data()) : INT32_MIN; }

template <class T>
int Cmp(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}
template <class T>
T LoadRaw(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}
// Brings a comparison result to -1, 0 or 1, so CompareMemoryRecords can negate it for a descending
// sort without overflow.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }
}  // namespace

TRxWaitWindowSeam RxDefaultWaitWindow() {
  return {[](const UnicodeString& Caption, const UnicodeString& Text) { ZvWaitWinManager().Start(Caption, Text, 0, 0); },
          [](const UnicodeString& Text) { ZvWaitWinManager().SetText(Text); },
          [](uint32_t Timeout) { ZvWaitWinManager().Stop(Timeout); }};
}

// Answers a reference to the one shared set of callbacks, so assigning to it changes the wait
// window for later loads. LoadFromDataSet tests each callback before calling it, so an empty one
// is skipped.
TRxWaitWindowSeam& RxWaitWindow() {
  static TRxWaitWindowSeam seam = RxDefaultWaitWindow();
  return seam;
}

// ---------------------------------------------------------------------------
// Slots

bool RxIsBlobType(TFieldType t) {
  switch (t) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob:
    case ftWideMemo: return true;
    default: return false;
  }
}

bool RxHasSlot(TFieldType t) {
  switch (t) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftSmallint:
    case ftWord:
    case ftBoolean:
    case ftInteger:
    case ftDate:
    case ftTime:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
    case ftLargeint:
    case ftBCD:
    case ftBytes:
    case ftVarBytes:
    case ftADT:
    case ftVariant:
    case ftGuid: return true;
    default: return false;
  }
}

// The length of the value alone; each slot has one more byte in front, 0 for null and 1 for a
// value. Text lengths include the closing zero: a string of size 10 takes 11 bytes, a wide string
// of size 10 takes 22. CompareFields relies on that zero to find the end of the text.
int CalcFieldLen(TFieldType t, int Size) {
  switch (t) {
    case ftString:
    case ftFixedChar: return Size + 1;
    case ftWideString: return (Size + 1) * 2;
    case ftSmallint:
    case ftWord:
    case ftBoolean: return 2;
    case ftInteger:
    case ftDate:
    case ftTime:
    case ftAutoInc: return 4;
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
    case ftLargeint: return 8;
    case ftBCD: return 34;
    case ftBytes: return Size;
    case ftVarBytes: return Size + 2;
    case ftVariant: return 24;
    case ftGuid: return 39;
    default: return 0;  // ftADT and the types without a slot
  }
}

// Adds the slot of this definition and, recursively, those of its children. An ADT field has a
// length of 0, so it adds only its flag byte before its children are counted.
void CalcDataSize(TFieldDef* FieldDef, int& Size) {
  if (RxHasSlot(FieldDef->DataType())) Size += CalcFieldLen(FieldDef->DataType(), FieldDef->Size()) + 1;
  if (FieldDef->HasChildDefs()) {
    TFieldDefs* c = FieldDef->ChildDefs();
    for (int i = 0; i < c->Count(); ++i) CalcDataSize(c->Items(i), Size);
  }
}

void CheckDataTypes(TFieldDefs& FieldDefs) {
  // Runs from the last definition to the first, so that a deletion cannot shift the indexes still
  // to be visited.
  for (int i = FieldDefs.Count() - 1; i >= 0; --i) {
    TFieldDef* d = FieldDefs.Items(i);
    if (!RxHasSlot(d->DataType()) && !RxIsBlobType(d->DataType()))
      delete d;
    else if (d->HasChildDefs())
      CheckDataTypes(*d->ChildDefs());
  }
}

// V1 and V2 point at the values, past the flag byte; the caller has dealt with nulls before. The
// result is -1, 0 or 1.
int CompareFields(const void* V1, const void* V2, TFieldType t, bool CaseInsensitive) {
  switch (t) {
    case ftString:
    case ftFixedChar: {
      UnicodeString a = ZRLTypeCast::PAnsiCharToString(static_cast<const char*>(V1));
      UnicodeString b = ZRLTypeCast::PAnsiCharToString(static_cast<const char*>(V2));
      return Sign(CaseInsensitive ? ZRLString::CompareTextWithStringSort(a, b) : ZRLString::CompareStrWithStringSort(a, b));
    }
    case ftWideString: {
      const auto* pa = static_cast<const char16_t*>(V1);
      const auto* pb = static_cast<const char16_t*>(V2);
      UnicodeString a, b;
      // The slots need not be aligned for char16_t: copy unit by unit.
      for (const uint8_t* p = reinterpret_cast<const uint8_t*>(pa);; p += 2) {
        char16_t c = LoadRaw<char16_t>(p);
        if (!c) break;
        a.push_back(c);
      }
      for (const uint8_t* p = reinterpret_cast<const uint8_t*>(pb);; p += 2) {
        char16_t c = LoadRaw<char16_t>(p);
        if (!c) break;
        b.push_back(c);
      }
      return Sign(CaseInsensitive ? ZRLString::CompareTextWithStringSort(a, b) : ZRLString::CompareStrWithStringSort(a, b));
    }
    // GUIDs are compared without regard to letter case, whatever CaseInsensitive says.
    case ftGuid: {
      UnicodeString a = ZRLTypeCast::PAnsiCharToString(static_cast<const char*>(V1));
      UnicodeString b = ZRLTypeCast::PAnsiCharToString(static_cast<const char*>(V2));
      return Sign(ZRLString::CompareTextWithStringSort(a, b));
    }
    case ftSmallint: return Cmp(LoadRaw<int16_t>(V1), LoadRaw<int16_t>(V2));
    case ftWord: return Cmp(LoadRaw<uint16_t>(V1), LoadRaw<uint16_t>(V2));
    case ftInteger:
    case ftDate:
    case ftTime:
    case ftAutoInc: return Cmp(LoadRaw<int32_t>(V1), LoadRaw<int32_t>(V2));
    case ftLargeint: return Cmp(LoadRaw<int64_t>(V1), LoadRaw<int64_t>(V2));
    case ftFloat:
    case ftCurrency:
    case ftDateTime: return Cmp(LoadRaw<double>(V1), LoadRaw<double>(V2));
    // Both sides are reduced to true or false first, so two different non-zero values count as
    // equal.
    case ftBoolean: return Cmp(LoadRaw<int16_t>(V1) != 0, LoadRaw<int16_t>(V2) != 0);
    // A 0 here leaves the order to the next sort field and in the end to the row ID.
    default: return 0;  // BCD, bytes, ADT, variants: equal
  }
}

// ---------------------------------------------------------------------------
// Rows

TMemoryRecord::TMemoryRecord(TRxMemoryData* MemoryData) : TMemoryRecord(MemoryData, true) {}

TMemoryRecord::TMemoryRecord(TRxMemoryData* MemoryData, bool UpdateParent) {
  AttachToTable(MemoryData, UpdateParent, -1);
}

// Does nothing for a row already detached, because AttachToTable returns at once when the table
// stays the same. Otherwise the row is searched for and taken out of the list.
TMemoryRecord::~TMemoryRecord() { AttachToTable(nullptr, false, -1); }

int TMemoryRecord::Index() const { return FMemoryData ? FMemoryData->IndexOfRecord(this) : -1; }

// Value is the place the row has after the move and must lie within the list: moving C to 0 in A,
// B, C gives C, A, B. Only this row's FPlace is set; those of the rows it passed go stale and are
// put right by PlaceOf.
void TMemoryRecord::SetIndex(int Value) {
  int cur = Index();
  if (cur < 0 || cur == Value) return;
  auto& l = FMemoryData->FRecords;
  l.erase(l.begin() + cur);
  l.insert(l.begin() + Value, this);
  FPlace = Value;
}

// Leaves the old table first, then joins the new one. AIndex is a hint that saves the search when
// the row really stands there. With UpdateParent false the row gets storage in the table's layout
// but is not listed and gets no ID.
void TMemoryRecord::AttachToTable(TRxMemoryData* Table, bool UpdateParent, int AIndex) {
  if (FMemoryData == Table) return;
  if (FMemoryData) {
    auto& l = FMemoryData->FRecords;
    if (AIndex >= 0 && AIndex < static_cast<int>(l.size()) && l[static_cast<size_t>(AIndex)] == this)
      l.erase(l.begin() + AIndex);
    else
      l.erase(std::remove(l.begin(), l.end(), this), l.end());
    // The ID index must drop the row while its ID is still the one it was filed under.
    FMemoryData->UnfileRecord(this);
    FBlobs.clear();
    FData.clear();
    FMemoryData = nullptr;
  }
  if (Table) {
    if (UpdateParent) {
      Table->FRecords.push_back(this);
      // The ID is given before FileRecord, which files the row by it. IDs are not given again when
      // a single row is deleted.
      FID = ++Table->FLastID;
      FPlace = static_cast<int>(Table->FRecords.size()) - 1;
      Table->FileRecord(this);
    }
    FMemoryData = Table;
    // The storage is sized from the field definitions as they are now, so they must not change
    // while rows exist. Zeroed flag bytes make every field null.
    FBlobs.assign(static_cast<size_t>(Table->BlobFieldCount()), nullptr);
    FData.assign(static_cast<size_t>(Table->ComputeRecordSize()), 0);
  }
}

// ---------------------------------------------------------------------------
// The table

TRxMemoryData::TRxMemoryData(TComponent* AOwner) : TDataSet(AOwner) {}

TRxMemoryData::~TRxMemoryData() {
  Destroying();
  // An exception must not leave a destructor, so a failing Close is reported instead. The rows are
  // then cleared once more, for those that Close did not free.
  try {
    Close();
  } catch (...) {
    ApplicationHandleException(this);
  }
  ClearIndexList();
  ClearMemoryRecords();
}

// The constructor enters the row into FRecords, and from then on the table owns it:
// ClearMemoryRecords or InternalDelete deletes it.
TMemoryRecord* TRxMemoryData::AppendMemoryRecord() { return new TMemoryRecord(this); }

TMemoryRecord* TRxMemoryData::InsertMemoryRecord(int Index) {
  TMemoryRecord* r = AppendMemoryRecord();
  r->SetIndex(Index);
  return r;
}

TMemoryRecord* TRxMemoryData::FindRecordByID(int ID) const {
  const int at = PlaceOfID(ID);
  return at < 0 ? nullptr : FRecords[static_cast<size_t>(at)];
}

int TRxMemoryData::IndexOfRecord(const TMemoryRecord* Rec) const { return Rec ? PlaceOf(Rec) : -1; }

// FPlace is only a guess, checked against the list on each use. When it is stale, every row is
// renumbered at once, so later lookups are quick again. In A, B, C with A deleted, B still says 1,
// where C now stands; the renumbering gives B 0 and C 1.
int TRxMemoryData::PlaceOf(const TMemoryRecord* Rec) const {
  const auto fits = [&] {
    const size_t at = static_cast<size_t>(Rec->FPlace);
    return Rec->FPlace >= 0 && at < FRecords.size() && FRecords[at] == Rec;
  };
  if (Rec->FMemoryData != this) return -1;
  if (fits()) return Rec->FPlace;
  for (size_t i = 0; i < FRecords.size(); ++i) FRecords[i]->FPlace = static_cast<int>(i);
  return fits() ? Rec->FPlace : -1;
}

// The ID index is kept up only once PlaceOfID has built it; a table that is never searched by ID
// pays nothing for it.
void TRxMemoryData::FileRecord(TMemoryRecord* Rec) const {
  if (FRecordsFiled) FRecordOfID[Rec->FID] = Rec;
}

void TRxMemoryData::UnfileRecord(const TMemoryRecord* Rec) const {
  if (!FRecordsFiled) return;
  auto it = FRecordOfID.find(Rec->FID);
  if (it != FRecordOfID.end() && it->second == Rec) FRecordOfID.erase(it);
}

// Answers the row's place in the list, or -1 when no row has the ID. The first call builds the
// index from all rows; it holds row pointers, not places, so sorting does not upset it.
int TRxMemoryData::PlaceOfID(int ID) const {
  if (!FRecordsFiled) {
    FRecordOfID.clear();
    FRecordOfID.reserve(FRecords.size());
    for (TMemoryRecord* r : FRecords) FRecordOfID.emplace(r->FID, r);
    FRecordsFiled = true;
  }
  auto it = FRecordOfID.find(ID);
  return it == FRecordOfID.end() ? -1 : PlaceOf(it->second);
}

void TRxMemoryData::ClearMemoryRecords() {
  // Rows go from the back, so each removal takes the last entry and no other row has to be moved.
  while (!FRecords.empty()) {
    TMemoryRecord* r = FRecords.back();
    r->DropMemoryData(static_cast<int>(FRecords.size()) - 1);
    delete r;
  }
  RowsAllFreed();
  FRecordPos = -1;
}

// The counter goes on past an emptied table: a grid keeps its marked rows by
// bookmark over an empty-and-reload, and a reused ID would mark, delete or
// export a reloaded row the user never chose. The bookmarks handed out so
// far all name no row from now on.
void TRxMemoryData::RowsAllFreed() {
  // Above 1073741823 the count starts again at INT32_MIN, and the next row gets INT32_MIN + 1,
  // which keeps INT32_MIN free as the mark for no row. Earlier, higher IDs then lie above FLastID,
  // so BookmarkValid refuses them too.
  if (FLastID > INT32_MAX / 2) FLastID = INT32_MIN;  // no table holds a billion rows
  FFreedUpToID = FLastID;
}

int TRxMemoryData::ComputeRecordSize() {
  int size = 0;
  for (int i = 0; i < FieldDefs().Count(); ++i) CalcDataSize(FieldDefs().Items(i), size);
  return size;
}

// Sets the byte offset of each entry of the flattened definition list. An integer, a string of
// size 10 and a float start at 0, 5 and 17, and the record takes 26 bytes: 4, 11 and 8 for the
// values and a flag byte each. An entry without a slot, such as a blob, gets the running offset
// but takes no room.
void TRxMemoryData::PrepareFieldLayout() {
  if (FieldDefs().Count() == 0) {
    for (int i = 0; i < FieldCount(); ++i) {
      TField* f = Fields()[i];
      if (f->FieldKind() == fkData && !RxHasSlot(f->DataType()) && !RxIsBlobType(f->DataType()))
        DatabaseErrorFmt(SUnknownFieldType, {f->DisplayName()}, this);
    }
    InitFieldDefsFromFields();
  }
  int size = ComputeRecordSize();
  // The size is checked before the offsets are narrowed to 16 bits below.
  if (size > kRxMaxRecordSize) throw ERxMemDSRecordSizeOverflow(Format(SRxRecordSizeOverflow, {kRxMaxRecordSize, size}));
  const TFieldDefList& list = FieldDefList();
  FOffsets.assign(list.size(), 0);
  int offset = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    FOffsets[i] = static_cast<uint16_t>(offset);
    if (RxHasSlot(list[i].Def->DataType())) offset += CalcFieldLen(list[i].Def->DataType(), list[i].Def->Size()) + 1;
  }
}

void TRxMemoryData::OpenCursor(bool InfoQuery) {
  if (!InfoQuery) {
    // When the table has field objects, they decide the layout: the old definitions go, and
    // PrepareFieldLayout builds new ones from the fields.
    if (FieldCount() > 0) FieldDefs().Clear();
    PrepareFieldLayout();
  }
  FActive = true;
  TDataSet::OpenCursor(InfoQuery);
}

void TRxMemoryData::InternalOpen() {
  InitBookmarkSize();
  // The fields must be created and bound before the buffer layout is set up, since that asks for
  // the size of the calculated fields and the number of blobs and matches fields to definitions.
  // FRecordPos -1 stands before the first row.
  if (DefaultFields()) CreateFields();
  BindFields(true);
  SetupBufferLayout(true);
  FRecordPos = -1;
}

// A buffer holds the data slots, the calculated fields, the bookmark area and then 8 bytes for
// each blob field. With 26 data bytes, 9 calculated bytes and two blobs, the bookmark starts at
// 35, the blob part at 40, and the buffer takes 56 bytes.
void TRxMemoryData::SetupBufferLayout(bool RecomputeSize) {
  if (RecomputeSize) FRecordSize = ComputeRecordSize();
  FBookmarkOfs = FRecordSize + CalcFieldsSize();
  CalcBlobOffset();
  FRecBufSize = FBlobOfs + 8 * BlobFieldCount();
  // Remembers each field's place in the definition list, so that reading a field does not compare
  // names every time. The map is keyed by field pointers and is built anew whenever the layout is
  // set up.
  FEntryOfField.clear();
  const TFieldDefList& list = FieldDefList();
  TFieldList& all = FieldList();
  for (int i = 0; i < all.Count(); ++i) {
    TField* f = all[i];
    if (f->FieldKind() != fkData && f->FieldKind() != fkInternalCalc) continue;
    for (size_t e = 0; e < list.size(); ++e)
      if (AnsiSameText(list[e].Name, f->FullName())) {
        FEntryOfField[f] = static_cast<int>(e);
        break;
      }
  }
}

int TRxMemoryData::CalcBlobOffset() {
  FBlobOfs = FBookmarkOfs + kBookmarkAreaSize;
  return FBlobOfs;
}

void TRxMemoryData::InternalClose() {
  // The rows are freed while the layout they were made with still stands. The automatic numbers
  // start at 1 again on the next opening, but the row IDs go on. The index list and the field map
  // hold pointers to fields that DestroyFields may have freed, so both are emptied as well.
  ClearMemoryRecords();
  FAutoInc = 1;
  BindFields(false);
  if (DefaultFields()) DestroyFields();
  ClearIndexList();
  FEntryOfField.clear();
  FActive = false;
}

void TRxMemoryData::InternalHandleException() { ApplicationHandleException(this); }

void TRxMemoryData::InternalInitFieldDefs() { CreateDisplayFormats(); }

void TRxMemoryData::CreateDisplayFormats() {
  // Works only on float fields that have no display format yet and for which the event answers
  // true; a format set elsewhere stays. With a display width of 10 and no decimals the format is
  // nine "#" followed by "0,".
  if (!OnGetFieldFormatDecimalPlaces) return;
  // The count may be negative when the width is smaller than the decimals need; the result is then
  // empty.
  auto replicate = [](Char c, int n) { return n > 0 ? UnicodeString(static_cast<size_t>(n), c) : UnicodeString(); };
  for (int i = 0; i < FieldCount(); ++i) {
    auto* f = dynamic_cast<TFloatField*>(Fields()[i]);
    if (!f || !f->DisplayFormat().empty()) continue;
    uint8_t decimals = 0, mandatory = 0;
    if (!OnGetFieldFormatDecimalPlaces(this, f, decimals, mandatory)) continue;
    ZRL_ASSERT(decimals >= mandatory);
    UnicodeString fmt = replicate(u'#', f->DisplayWidth() - decimals - 1) + u"0,";
    if (decimals > 0) fmt += u"." + replicate(u'0', mandatory) + replicate(u'#', std::max(9, decimals - mandatory));
    f->SetDisplayFormat(fmt);
  }
}

// --- buffers

TRecordBuffer TRxMemoryData::AllocRecordBuffer() {
  // The buffer starts zeroed and has at least one byte. Its blob arrays are kept outside it in
  // FBufferBlobs, under its address, because shared pointers cannot be copied or cleared as raw
  // bytes.
  auto* b = new uint8_t[static_cast<size_t>(std::max(FRecBufSize, 1))]();
  FBufferBlobs[b].assign(static_cast<size_t>(BlobFieldCount()), nullptr);
  return b;
}

void TRxMemoryData::FreeRecordBuffer(TRecordBuffer& Buffer) {
  // The entry must go with the buffer: a later buffer may get the same address, and the old entry
  // would keep its blob arrays alive.
  FBufferBlobs.erase(Buffer);
  delete[] Buffer;
  Buffer = nullptr;
}

TBlobDataArray& TRxMemoryData::BufferBlobs(TRecordBuffer Buffer) {
  // Makes the entry when the buffer has none and lengthens it when it is short, so callers may
  // index it up to the number of blob fields.
  TBlobDataArray& a = FBufferBlobs[Buffer];
  if (a.size() < static_cast<size_t>(BlobFieldCount())) a.resize(static_cast<size_t>(BlobFieldCount()));
  return a;
}

void TRxMemoryData::InternalInitRecord(TRecordBuffer Buffer) {
  // Clears everything before the blob part; a zero flag byte makes each field null. The blob
  // references are dropped separately.
  std::memset(Buffer, 0, static_cast<size_t>(FBlobOfs));
  for (auto& b : BufferBlobs(Buffer)) b.reset();
}

void TRxMemoryData::InitRecord(TRecordBuffer Buffer) {
  // The base call comes first, because InternalInitRecord zeroes the bookmark area too; the mark
  // of an inserted row has to be written after that.
  TDataSet::InitRecord(Buffer);
  InitBookmarkInfo(Buffer);
}

void TRxMemoryData::ClearCalcFields(TRecordBuffer Buffer) {
  std::memset(Buffer + FRecordSize, 0, static_cast<size_t>(CalcFieldsSize()));
}

void TRxMemoryData::InitBookmarkInfo(TRecordBuffer Buffer) {
  int32_t none = INT32_MIN;
  std::memcpy(Buffer + FBookmarkOfs, &none, 4);
  Buffer[FBookmarkOfs + 4] = static_cast<uint8_t>(bfInserted);
}

void TRxMemoryData::StampBookmark(TMemoryRecord* Rec, TRecordBuffer Buffer) {
  std::memcpy(Buffer + FBookmarkOfs, &Rec->FID, 4);
  Buffer[FBookmarkOfs + 4] = static_cast<uint8_t>(bfCurrent);
}

void TRxMemoryData::GetBookmarkData(TRecordBuffer Buffer, uint8_t* Data) { std::memcpy(Data, Buffer + FBookmarkOfs, 4); }
void TRxMemoryData::SetBookmarkData(TRecordBuffer Buffer, const uint8_t* Data) {
  std::memcpy(Buffer + FBookmarkOfs, Data, 4);
}
TBookmarkFlag TRxMemoryData::GetBookmarkFlag(TRecordBuffer Buffer) {
  return static_cast<TBookmarkFlag>(Buffer[FBookmarkOfs + 4]);
}
void TRxMemoryData::SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) {
  Buffer[FBookmarkOfs + 4] = static_cast<uint8_t>(Value);
}

// Picks the buffer that field access works on in the present state. While filtering it is the
// temporary buffer that IsRecordAccepted has filled; while calculating it is the calculation
// buffer. Browsing without a fetched row, or any state not listed, gives nullptr and false.
bool TRxMemoryData::GetActiveRecordBuffer(TRecordBuffer& Buffer) {
  Buffer = nullptr;
  switch (State()) {
    case dsBrowse:
      if (ActiveRecord() < FilledRecordCount()) Buffer = ActiveBuffer();
      break;
    case dsEdit:
    case dsInsert: Buffer = ActiveBuffer(); break;
    case dsCalcFields: Buffer = CalcBuffer(); break;
    case dsFilter: Buffer = TempBuffer(); break;
    default: break;
  }
  return Buffer != nullptr;
}

void TRxMemoryData::CopyRecordToBuffer(TMemoryRecord* Rec, TRecordBuffer Buffer) {
  // A table of blob fields only has no fixed part: no bytes to copy, and
  // no storage to copy them from.
  if (FRecordSize > 0) std::memcpy(Buffer, Rec->FData.data(), static_cast<size_t>(FRecordSize));
  // The bookmark is stamped and the blobs are shared, not copied, before the calculated fields.
  // Those come last, because their handler reads the values just put into the buffer.
  StampBookmark(Rec, Buffer);
  TBlobDataArray& slots = BufferBlobs(Buffer);
  for (size_t i = 0; i < slots.size() && i < Rec->FBlobs.size(); ++i) slots[i] = Rec->FBlobs[i];
  GetCalcFields(Buffer);
}

void TRxMemoryData::CopyBufferToRecord(TMemoryRecord* Rec, TRecordBuffer Buffer) {
  if (FRecordSize > 0) std::memcpy(Rec->FData.data(), Buffer, static_cast<size_t>(FRecordSize));
  TBlobDataArray& slots = BufferBlobs(Buffer);
  for (size_t i = 0; i < slots.size() && i < Rec->FBlobs.size(); ++i) Rec->FBlobs[i] = slots[i];
}

void TRxMemoryData::StoreBufferAt(TRecordBuffer Buffer, int Index) { StoreBufferInRecord(Buffer, RecordAt(Index)); }

void TRxMemoryData::StoreBufferInRecord(TRecordBuffer Buffer, TMemoryRecord* Rec) {
  if (State() == dsFilter) DatabaseError(SNotEditing, this);
  CopyBufferToRecord(Rec, Buffer);
}

// --- fetching and filtering

bool TRxMemoryData::IsRecordAccepted() {
  // Without a handler every row is accepted.
  if (!OnFilterRecord()) return true;
  if (FRecordPos < 0 || FRecordPos >= RowCount()) return false;
  // The state dsFilter sends the handler's field reads to the temporary buffer, so the row being
  // tested does not disturb the active one. The old state is restored even after a failure.
  TDataSetState save = SetTempState(dsFilter);
  bool accept = true;
  try {
    CopyRecordToBuffer(RecordAt(FRecordPos), TempBuffer());
    OnFilterRecord()(this, accept);
  } catch (...) {
    // A failing handler is reported and the scan goes on. The row then counts as accepted unless
    // the handler had already set its answer to false.
    ApplicationHandleException(this);
  }
  RestoreState(save);
  return accept;
}

// Moves FRecordPos by GetMode and copies the row found into Buffer. Only a missing or rejected
// current row is an error, and it raises only when DoCheck is set; reaching either end is an
// ordinary result.
TGetResult TRxMemoryData::GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) {
  TGetResult result = grOK;
  const int count = RowCount();
  const bool filtering = Filtered() && OnFilterRecord();
  switch (GetMode) {
    case gmPrior:
      // Steps back until a row passes the filter. From place 2 with no earlier row accepted it
      // tries 1 and 0, then ends at -1 with grBOF.
      if (FRecordPos <= 0) {
        FRecordPos = -1;
        result = grBOF;
      } else {
        bool accepted = false;
        do {
          --FRecordPos;
          accepted = !filtering || IsRecordAccepted();
        } while (!accepted && FRecordPos > 0);
        if (!accepted) {
          FRecordPos = -1;
          result = grBOF;
        }
      }
      break;
    case gmCurrent:
      if (FRecordPos < 0 || FRecordPos >= count)
        result = grError;
      else if (filtering && !IsRecordAccepted())
        result = grError;
      break;
    case gmNext:
      // Steps forward until a row passes the filter. From place 0 of three rows with neither later
      // one accepted it tries 1 and 2, stays at 2 and answers grEOF. An empty table, at -1 with a
      // count of 0, gives grEOF at once.
      if (FRecordPos >= count - 1) {
        result = grEOF;
      } else {
        bool accepted = false;
        do {
          ++FRecordPos;
          accepted = !filtering || IsRecordAccepted();
        } while (!accepted && FRecordPos < count - 1);
        if (!accepted) {
          FRecordPos = count - 1;
          result = grEOF;
        }
      }
      break;
  }
  if (result == grOK)
    CopyRecordToBuffer(RecordAt(FRecordPos), Buffer);
  else if (result == grError && DoCheck)
    DatabaseError(SNoDataFound, this);
  return result;
}

void TRxMemoryData::SetFiltered(bool Value) {
  if (Active()) {
    // A pending edit is settled before the visible rows change. First comes after the switch,
    // since the current row may no longer pass the filter.
    CheckBrowseMode();
    if (Filtered() != Value) {
      TDataSet::SetFiltered(Value);
      First();
    }
  } else {
    TDataSet::SetFiltered(Value);
  }
}

void TRxMemoryData::SetOnFilterRecord(TFilterRecordEvent Value) {
  if (Active()) {
    CheckBrowseMode();
    TDataSet::SetOnFilterRecord(std::move(Value));
    if (Filtered()) First();
  } else {
    TDataSet::SetOnFilterRecord(std::move(Value));
  }
}

// --- field data

int TRxMemoryData::FindFieldEntry(TField* Field) {
  auto it = FEntryOfField.find(Field);
  if (it != FEntryOfField.end()) return it->second;
  // A field that is not in the map is looked for by its full name, without regard to letter case;
  // -1 means it has no definition.
  const TFieldDefList& list = FieldDefList();
  for (size_t e = 0; e < list.size(); ++e)
    if (AnsiSameText(list[e].Name, Field->FullName())) return static_cast<int>(e);
  return -1;
}

// Answers the address of the slot's flag byte; the value starts one byte later. Blob fields and
// fields without a definition give nullptr, which callers must test for.
uint8_t* TRxMemoryData::FindFieldSlot(uint8_t* Data, TField* Field) {
  int e = FindFieldEntry(Field);
  if (e < 0 || !Data || e >= static_cast<int>(FOffsets.size())) return nullptr;
  if (!RxHasSlot(FieldDefList()[static_cast<size_t>(e)].Def->DataType())) return nullptr;
  return Data + FOffsets[static_cast<size_t>(e)];
}

// Answers whether the field has a value and copies it out when there is a Buffer; with nullptr
// only the question is answered. The caller's Buffer must be large enough for the whole value
// length, not just the text in use.
bool TRxMemoryData::GetFieldData(TField* Field, void* Buffer) {
  TRecordBuffer rec;
  if (!GetActiveRecordBuffer(rec)) return false;
  // Calculated and lookup fields have no definition entry. They live behind the data part at their
  // own offset, with the same leading flag byte.
  if (Field->FieldNo() <= 0 && Field->FieldKind() != fkData && Field->FieldKind() != fkInternalCalc) {
    TDataSetState s = State();
    if (s != dsBrowse && s != dsEdit && s != dsInsert && s != dsCalcFields) return false;
    uint8_t* p = rec + FRecordSize + Field->Offset();
    bool has = p[0] != 0;
    if (has && Buffer) std::memcpy(Buffer, p + 1, static_cast<size_t>(Field->DataSize()));
    return has;
  }
  uint8_t* slot = FindFieldSlot(rec, Field);
  if (!slot) return false;
  bool has = slot[0] != 0;
  if (has && Buffer) {
    int e = FindFieldEntry(Field);
    const TFieldDef* d = FieldDefList()[static_cast<size_t>(e)].Def;
    std::memcpy(Buffer, slot + 1, static_cast<size_t>(CalcFieldLen(d->DataType(), d->Size())));
  }
  return has;
}

// A nullptr Buffer sets the field to null and zeroes its bytes.
void TRxMemoryData::SetFieldData(TField* Field, const void* Buffer) {
  TDataSetState s = State();
  if (!(IsEditMode(s) || s == dsCalcFields || s == dsFilter || s == dsNewValue || s == dsInternalCalc))
    DatabaseError(SNotEditing, this);
  TRecordBuffer rec;
  GetActiveRecordBuffer(rec);
  if (!rec) DatabaseError(SNotEditing, this);
  if (Field->FieldNo() <= 0 && Field->FieldKind() != fkData && Field->FieldKind() != fkInternalCalc) {
    uint8_t* p = rec + FRecordSize + Field->Offset();
    p[0] = Buffer ? 1 : 0;
    if (Buffer)
      std::memcpy(p + 1, Buffer, static_cast<size_t>(Field->DataSize()));
    else
      std::memset(p + 1, 0, static_cast<size_t>(Field->DataSize()));
  } else {
    // While calculating or filtering only the calculated fields above may be written, never the
    // stored data.
    if (s == dsCalcFields || s == dsFilter) DatabaseError(SNotEditing, this);
    if (Field->ReadOnly() && s != dsSetKey && s != dsFilter)
      DatabaseErrorFmt(SFieldReadOnly, {Field->DisplayName()}, this);
    // Validation comes before the slot is touched, so a rejected value leaves the old one in
    // place.
    Field->Validate(Buffer);
    if (Field->FieldKind() != fkInternalCalc) {
      uint8_t* slot = FindFieldSlot(rec, Field);
      if (slot) {
        int e = FindFieldEntry(Field);
        const TFieldDef* d = FieldDefList()[static_cast<size_t>(e)].Def;
        size_t len = static_cast<size_t>(CalcFieldLen(d->DataType(), d->Size()));
        slot[0] = Buffer ? 1 : 0;
        if (Buffer)
          std::memcpy(slot + 1, Buffer, len);
        else
          std::memset(slot + 1, 0, len);
      }
    }
  }
  // Values written while calculating or filtering announce no field change.
  if (s != dsCalcFields && s != dsFilter && s != dsNewValue) DataEvent(deFieldChange, reinterpret_cast<NativeInt>(Field));
}

// Gives the data slots as stored in the row, so edits not yet posted do not show. A newly inserted
// record has no stored row and answers false; blobs and calculated fields are not copied.
bool TRxMemoryData::GetCurrentRecord(TRecordBuffer Buffer) {
  if (IsEmpty() || GetBookmarkFlag(ActiveBuffer()) != bfCurrent) return false;
  UpdateCursorPos();
  if (FRecordPos < 0 || FRecordPos >= RowCount()) return false;
  if (FRecordSize > 0) std::memcpy(Buffer, RecordAt(FRecordPos)->FData.data(), static_cast<size_t>(FRecordSize));
  return true;
}

// --- editing

void TRxMemoryData::AssignAutoIncValues(TRecordBuffer Buffer) {
  // All automatic fields of a row get the same number, and the counter moves on once per row: at
  // 5, two such fields both get 5 and the next row 6. A value already in the buffer is
  // overwritten, which also holds for rows loaded from another dataset.
  bool written = false;
  for (int i = 0; i < FieldCount(); ++i) {
    TField* f = Fields()[i];
    if (f->FieldKind() != fkData || f->DataType() != ftAutoInc) continue;
    uint8_t* slot = FindFieldSlot(Buffer, f);
    if (!slot) continue;
    slot[0] = 1;
    std::memcpy(slot + 1, &FAutoInc, 4);
    written = true;
  }
  if (written) ++FAutoInc;
}

void TRxMemoryData::InternalPost() {
  TDataSet::InternalPost();
  // An edited row is overwritten where it stands, so its ID and its bookmarks stay good.
  if (State() == dsEdit) {
    StoreBufferAt(ActiveBuffer(), FRecordPos);
    return;
  }
  AssignAutoIncValues(ActiveBuffer());
  // A new record goes before the row at FRecordPos: at place 1 of three rows it becomes place 1
  // and the later ones move down. Place -1 counts as 0, and a position past the end appends.
  if (FRecordPos >= RowCount()) {
    TMemoryRecord* r = AppendMemoryRecord();
    StoreBufferInRecord(ActiveBuffer(), r);
    FRecordPos = RowCount() - 1;
  } else {
    int pos = std::max(FRecordPos, 0);
    TMemoryRecord* r = InsertMemoryRecord(pos);
    StoreBufferInRecord(ActiveBuffer(), r);
    FRecordPos = pos;
  }
}

void TRxMemoryData::InternalAddRecord(TRecordBuffer Buffer, bool Append) {
  TMemoryRecord* r;
  if (Append) {
    r = AppendMemoryRecord();
    FRecordPos = RowCount() - 1;
  } else {
    int pos = std::max(FRecordPos, 0);
    r = InsertMemoryRecord(pos);
    FRecordPos = pos;
  }
  AssignAutoIncValues(Buffer);
  StoreBufferInRecord(Buffer, r);
}

void TRxMemoryData::InternalDelete() {
  // Without a current row nothing is deleted.
  if (FRecordPos < 0 || FRecordPos >= RowCount()) return;
  TMemoryRecord* gone = RecordAt(FRecordPos);
  gone->DropMemoryData(FRecordPos);  // where it stands: no search of the table for it
  delete gone;
  // The next row has moved into the freed place, so the position stays unless the last row went.
  // With a filter it then walks back to an accepted row, or to -1 when there is none.
  if (FRecordPos >= RowCount()) --FRecordPos;
  if (Filtered() && OnFilterRecord())
    while (FRecordPos >= 0 && !IsRecordAccepted()) --FRecordPos;
  // A table emptied row by row is treated like one emptied at once: the bookmarks given out so far
  // become invalid.
  if (FRecords.empty()) RowsAllFreed();
}

void TRxMemoryData::EmptyTable() {
  if (!Active()) return;
  // Any pending edit is settled first. The rows go before the buffers, and the controls are told
  // last, when both are already empty.
  CheckBrowseMode();
  ClearMemoryRecords();
  ClearBuffers();
  DataEvent(deDataSetChange, 0);
}

// --- positions and bookmarks

int TRxMemoryData::GetRecordCount() {
  CheckActive();
  return RowCount();
}

int TRxMemoryData::GetRecNo() {
  CheckActive();
  UpdateCursorPos();
  // Standing before the first row of a filled table counts as record 1; an empty table gives 0.
  // The number is the place among all stored rows, including those a filter hides.
  if (FRecordPos == -1 && RowCount() > 0) return 1;
  return FRecordPos + 1;
}

void TRxMemoryData::SetRecNo(int Value) {
  // A number out of range is ignored without an error.
  if (Value < 1 || Value > RowCount()) return;
  DoBeforeScroll();
  FRecordPos = Value - 1;
  // The after-scroll event is raised on leaving the method, even when Resync throws, so each
  // before-scroll event has its counterpart.
  TZvScopeExit atEnd([&] { DoAfterScroll(); });
  Resync({});
}

bool TRxMemoryData::BookmarkValid(const TBookmark& Bookmark) {
  if (Bookmark.Empty() || !FActive) return false;
  int32_t id = BookmarkID(Bookmark);
  // A test of the range only: with FFreedUpToID 3 and FLastID 5 the IDs 4 and 5 pass. The bookmark
  // of a row deleted on its own passes as well; going to it leaves the position as it was.
  return id != INT32_MIN && id > FFreedUpToID && id <= FLastID;
}

int TRxMemoryData::CompareBookmarks(const TBookmark& B1, const TBookmark& B2) {
  if (B1.Empty() && B2.Empty()) return 0;
  if (B2.Empty()) return 1;
  if (B1.Empty()) return -1;
  // Orders by ID, that is by when the rows were added, which after a sort or an insert is not the
  // order they stand in.
  return Cmp(BookmarkID(B1), BookmarkID(B2));
}

void TRxMemoryData::InternalGotoBookmark(const uint8_t* Bookmark) {
  const int at = PlaceOfID(ReadID(Bookmark));
  if (at < 0) return;
  // When the filter rejects the row, the old position is put back, so the cursor does not rest on
  // a hidden row.
  int old = FRecordPos;
  FRecordPos = at;
  if (Filtered() && OnFilterRecord() && !IsRecordAccepted()) FRecordPos = old;
}

// Finds the row by the ID stamped into the buffer, so it works even after the row has moved in the
// list.
void TRxMemoryData::InternalSetToRecord(TRecordBuffer Buffer) { InternalGotoBookmark(Buffer + FBookmarkOfs); }

bool TRxMemoryData::GetIsIndexField(TField* Field) {
  return std::find(FIndexList.begin(), FIndexList.end(), Field) != FIndexList.end();
}

// --- blobs

TRxBlobData TRxMemoryData::GetBlobValue(TField* Field, TRecordBuffer Buffer) {
  TBlobDataArray& a = BufferBlobs(Buffer);
  // For a blob field Offset is its number among the blob fields, not a byte offset.
  size_t i = static_cast<size_t>(Field->Offset());
  return i < a.size() ? a[i] : nullptr;
}

void TRxMemoryData::SetBlobValue(TField* Field, TRecordBuffer Buffer, TRxBlobData Value) {
  // Only the active buffer takes a new value; for any other buffer the call does nothing.
  if (Buffer != ActiveBuffer()) return;
  if (State() == dsFilter) DatabaseError(SNotEditing, this);
  TBlobDataArray& a = BufferBlobs(Buffer);
  size_t i = static_cast<size_t>(Field->Offset());
  if (i < a.size()) a[i] = std::move(Value);
}

void TRxMemoryData::CloseBlob(TField* Field) {
  TRecordBuffer b = ActiveBuffer();
  if (!b) return;
  TBlobDataArray& a = BufferBlobs(b);
  size_t i = static_cast<size_t>(Field->Offset());
  if (i >= a.size()) return;
  // While an existing row is edited its stored blob comes back into the buffer; in every other
  // case the buffer's blob is emptied.
  if (FRecordPos >= 0 && FRecordPos < RowCount() && State() == dsEdit)
    a[i] = RecordAt(FRecordPos)->FBlobs[i];
  else
    a[i].reset();
}

std::unique_ptr<TStream> TRxMemoryData::CreateBlobStream(TField* Field, TBlobStreamMode Mode) {
  auto* blob = dynamic_cast<TBlobField*>(Field);
  if (!blob) DatabaseErrorFmt(SBlobNotBlob, {Field->DisplayName()}, this);
  return std::make_unique<TMemBlobStream>(blob, Mode);
}

TMemBlobStream::TMemBlobStream(TBlobField* Field, TBlobStreamMode Mode)
    : FField(Field), FDataSet(dynamic_cast<TRxMemoryData*>(Field->DataSet())), FMode(Mode) {
  // Without a table or an active buffer the stream stays unopened: reading and writing then answer
  // 0 bytes.
  if (!FDataSet || !FDataSet->GetActiveRecordBuffer(FBuffer)) return;
  if (FField->Modified()) {
    // FCached decides where the value comes from: the buffer's own blob, or the stored row at the
    // current position. Writing needs the former.
    FCached = FBuffer == FDataSet->ActiveBuffer();
  } else if (Mode != bmRead) {
    if (FField->ReadOnly()) DatabaseErrorFmt(DBConsts::SFieldReadOnly, {FField->DisplayName()}, FDataSet);
    if (FDataSet->State() != dsEdit && FDataSet->State() != dsInsert) DatabaseError(DBConsts::SNotEditing, FDataSet);
    FCached = true;
  } else {
    FCached = FBuffer == FDataSet->ActiveBuffer();
  }
  FOpened = true;
  // bmWrite replaces the whole value, so the old one is dropped on opening; other modes keep it.
  if (Mode == bmWrite) Truncate();
}

TMemBlobStream::~TMemBlobStream() {
  // The change is announced once, when the stream ends, however many writes there were. The field
  // is marked as modified before the event, so handlers see it so.
  if (FOpened && FModified) FField->SetModified(true);
  if (FModified) {
    try {
      FDataSet->DataEvent(deFieldChange, reinterpret_cast<NativeInt>(static_cast<TField*>(FField)));
    } catch (...) {
      ApplicationHandleException(FDataSet);
    }
  }
}

const TBytes* TMemBlobStream::Value() {
  if (!FOpened) return nullptr;
  if (FCached) {
    // FHold keeps the array alive while the caller uses the pointer, even if the buffer is given
    // another array meanwhile.
    FHold = FDataSet->GetBlobValue(FField, FBuffer);
    return FHold.get();
  }
  int count = FDataSet->RowCount();
  if (count == 0) return nullptr;
  // Before the first row, at -1, the first row's blob is read.
  int pos = std::clamp(FDataSet->FRecordPos, 0, count - 1);
  size_t i = static_cast<size_t>(FField->Offset());
  const TBlobDataArray& a = FDataSet->RecordAt(pos)->Blobs();
  return i < a.size() && a[i] ? a[i].get() : nullptr;
}

int TMemBlobStream::GetValueSize() {
  const TBytes* v = Value();
  return v ? static_cast<int>(v->size()) : 0;
}

int32_t TMemBlobStream::Read(void* Buffer, int32_t Count) {
  const TBytes* v = Value();
  if (!v || Count <= 0 || FPosition >= static_cast<int64_t>(v->size()) || FPosition < 0) return 0;
  // Reads only what is left: 5 bytes asked for at position 8 of a 10-byte value give 2.
  int64_t n = std::min<int64_t>(Count, static_cast<int64_t>(v->size()) - FPosition);
  std::memcpy(Buffer, v->data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return static_cast<int32_t>(n);
}

int32_t TMemBlobStream::Write(const void* Buffer, int32_t Count) {
  if (!FOpened || !FCached || FMode == bmRead || Count < 0 || FPosition < 0) return 0;
  // The buffer gets an array of its own; a stored row's array never changes.
  TRxBlobData old = FDataSet->GetBlobValue(FField, FBuffer);
  // Each write copies the whole value so far, so a large blob is better written in few large
  // pieces.
  auto mine = std::make_shared<TBytes>(old ? *old : TBytes());
  // A write past the end fills the gap with zeros: 2 bytes at position 6 of a 4-byte value give 8
  // bytes, with bytes 4 and 5 zero. A write inside the value does not shorten it.
  if (static_cast<int64_t>(mine->size()) < FPosition + Count) mine->resize(static_cast<size_t>(FPosition + Count), 0);
  if (Count > 0) std::memcpy(mine->data() + FPosition, Buffer, static_cast<size_t>(Count));
  FDataSet->SetBlobValue(FField, FBuffer, std::move(mine));
  FPosition += Count;
  FModified = true;
  return Count;
}

// The position is not limited here; Read and Write answer 0 when it is negative. From the end, a
// negative Offset moves back into the value.
int64_t TMemBlobStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = GetValueSize() + Offset; break;
  }
  return FPosition;
}

// Drops the whole value whatever the position is, and leaves the position as it was.
void TMemBlobStream::Truncate() {
  if (FOpened && FCached && FMode != bmRead) {
    FDataSet->SetBlobValue(FField, FBuffer, nullptr);
    FModified = true;
  }
}

// ---------------------------------------------------------------------------
// Sorting, locating, copying

bool TRxMemoryData::IsSortableField(const UnicodeString& AFieldName) {
  TField* f = FindField(AFieldName);
  // Blob fields are refused because they have no slot to compare; calculated and lookup fields
  // because they are not stored in the row.
  return f && f->FieldKind() == fkData && RxHasSlot(f->DataType());
}

UnicodeString TRxMemoryData::GetIndexField(int AIndex) const {
  // AIndex is not checked and must lie within the index list.
  return FIndexList[static_cast<size_t>(AIndex)]->FieldName();
}

void TRxMemoryData::BuildIndexList(const UnicodeString& FieldNames) {
  ClearIndexList();
  int pos = 1;
  while (pos <= static_cast<int>(FieldNames.size())) {
    // ExtractFieldName moves pos past the name it takes, which ends the loop. An empty name is
    // skipped; an unknown one raises in FieldByName.
    UnicodeString name = ExtractFieldName(FieldNames, pos);
    if (name.empty()) continue;
    TField* f = FieldByName(name);
    if (!IsSortableField(f->FieldName())) DatabaseErrorFmt(SNotSortable, {f->DisplayName()}, this);
    FIndexList.push_back(f);
  }
}

void TRxMemoryData::SortOnFields(const UnicodeString& AFieldNames, bool ACaseInsensitive, bool ADescending) {
  // Sorting rebuilds the record buffers, and with them a record being edited
  // or inserted: what was typed into it is posted first (the controls hand
  // over their pending text), never dropped or left to land on another row.
  if (Active()) CheckBrowseMode();
  UnicodeString names = AFieldNames;
  bool ci = ACaseInsensitive, desc = ADescending;
  DoBeforeSort(names, ci, desc);
  BuildIndexList(names);
  FCaseInsensitiveSort = ci;
  FDescendingSort = desc;
  try {
    SortRecords();
  } catch (...) {
    // After a failed sort the list is emptied, so GetIsIndexField does not report an order the
    // rows do not have.
    ClearIndexList();
    throw;
  }
}

// The first sort field that differs decides. A null comes before any value, and after all values
// in a descending sort, since the result is negated as a whole.
int TRxMemoryData::CompareMemoryRecords(TMemoryRecord* Rec1, TMemoryRecord* Rec2) {
  for (TField* f : FIndexList) {
    uint8_t* s1 = FindFieldSlot(Rec1->FData.data(), f);
    uint8_t* s2 = FindFieldSlot(Rec2->FData.data(), f);
    int r = 0;
    if (s1 && s2) {
      bool h1 = s1[0] != 0, h2 = s2[0] != 0;
      if (h1 && h2)
        r = CompareFields(s1 + 1, s2 + 1, f->DataType(), FCaseInsensitiveSort);
      else if (h1)
        r = 1;
      else if (h2)
        r = -1;
    }
    if (FDescendingSort) r = -r;
    if (r != 0) return r;
  }
  // Equal keys are ordered by ID, so only a row compared with itself gives 0. The quick sort does
  // not keep equal rows in order by itself; this makes its result definite. A descending sort
  // turns this order round as well.
  int r = Cmp(Rec1->FID, Rec2->FID);
  return FDescendingSort ? -r : r;
}

// L must not exceed R. The pivot is held as a row pointer because the swaps may move it to another
// place. The left part is sorted by recursion, the right part by the outer loop. FPlace is not
// updated by the swaps; PlaceOf corrects it later.
void TRxMemoryData::QuickSortRecords(int L, int R) {
  int I;
  do {
    I = L;
    int J = R;
    TMemoryRecord* P = RecordAt((L + R) / 2);
    do {
      while (CompareMemoryRecords(RecordAt(I), P) < 0) ++I;
      while (CompareMemoryRecords(RecordAt(J), P) > 0) --J;
      if (I <= J) {
        std::swap(FRecords[static_cast<size_t>(I)], FRecords[static_cast<size_t>(J)]);
        ++I;
        --J;
      }
    } while (I <= J);
    if (L < J) QuickSortRecords(L, J);
    L = I;
  } while (I < R);
}

void TRxMemoryData::SortRecords() {
  if (!Active() || FRecords.empty()) return;
  // The bookmark holds the row's ID, so the same row becomes current again although its place has
  // changed.
  TBookmark here = GetBookmark();
  try {
    QuickSortRecords(0, RowCount() - 1);
    // The record buffers are given up and made anew, then filled from the new order by Resync.
    SetBufListSize(0);
    SetupBufferLayout(false);
    try {
      SetBufListSize(BufferCount() + 1);
    } catch (...) {
      // Without buffers the table cannot stay open, so it is closed before the error goes on; the
      // handler below then finds it inactive and leaves the bookmark alone.
      SetState(dsInactive);
      CloseCursor();
      throw;
    }
    Resync({});
  } catch (...) {
    if (Active() && !here.Empty() && BookmarkValid(here)) GotoBookmark(here);
    throw;
  }
  if (!here.Empty() && BookmarkValid(here)) GotoBookmark(here);
}

bool TRxMemoryData::Locate(const UnicodeString& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
  // This event comes before every search; the one after the scroll follows only when a row was
  // found.
  DoBeforeScroll();
  bool found = DataSetLocateThrough(this, KeyFields, KeyValues, Options);
  if (found) {
    DataEvent(deDataSetChange, 0);
    DoAfterScroll();
  }
  return found;
}

void TRxMemoryData::CopyStructure(TDataSet* Source) {
  CheckInactive();
  // Without a Source the method ends here, leaving the table with no fields.
  for (int i = FieldCount() - 1; i >= 0; --i) Fields()[i]->Free();
  if (!Source) return;
  Source->FieldDefs().Update();
  FieldDefs().Assign(&Source->FieldDefs());
  // Columns of types this table cannot store are removed before the fields are created from the
  // definitions.
  CheckDataTypes(FieldDefs());
  CreateFields();
}

// Appends rows from Source and answers how many. With lmCopy the table is first closed, which
// frees its rows, and takes over the structure of Source; otherwise the rows are added to those
// present. Source is closed again only if this call opened it.
int TRxMemoryData::LoadFromDataSet(TDataSet* Source, int RecordCount, TLoadMode Mode, bool AShowWaitWin,
                                   bool AShowInteruptDlg) {
  if (Source == this) return 0;
  int copied = 0;
  const bool sourceActive = Source->Active();
  Source->DisableControls();
  bool waitShown = false;
  try {
    DisableControls();
    try {
      // The filter is switched off for the load and is not switched on again afterwards.
      SetFiltered(false);
      Source->Open();
      Source->CheckBrowseMode();
      Source->UpdateCursorPos();
      if (Mode == lmCopy) {
        Close();
        CopyStructure(Source);
      }
      ClearIndexList();
      if (!Active()) Open();
      CheckBrowseMode();
      // A positive RecordCount copies from the current row of Source onwards: 2 at its fifth row
      // takes the fifth and sixth. Zero or less copies all rows from the first.
      const bool limited = RecordCount > 0;
      if (!limited) Source->First();
      DoBeforeLoad();
      uint64_t start = 0;
      if (AShowWaitWin) {
        if (RxWaitWindow().Start) RxWaitWindow().Start(u"Nahr\u00e1v\u00e1m", u"Nahr\u00e1vaj\u00ed se data");
        waitShown = true;
        start = CFxPerformance::GetTickCount64();
      }
      bool asked = false;
      while (!Source->Eof()) {
        Append();
        AssignRecord(Source, this, true);
        Post();
        ++copied;
        if (AShowWaitWin && copied % 500 == 0) {
          // Checked at every 500th row, and asked once at most, after ten seconds. Any answer but
          // yes raises EAbort: the rows copied so far stay and the cleanup below runs.
          if (AShowInteruptDlg && !asked && CFxPerformance::GetTickCount64() - start > 10000) {
            int answer = ZRLMessageBox::ShowFmt(u"Potvrzen\u00ed",
                                                u"Nahr\u00e1v\u00e1n\u00ed prob\u00edh\u00e1 d\u00e9le ne\u017e %d "
                                                u"vte\u0159in, chcete pokra\u010dovat?",
                                                {10}, mdConfirm, mdbYesNo, 2, 0, false, nullptr, 0);
            if (answer != mrYes) {
              ZRLMessageBox::ShowMessage(u"Potvrzen\u00ed",
                                         u"Z d\u016fvodu p\u0159eru\u0161en\u00ed nebude zobrazen\u00fd obsah "
                                         u"\u00fapln\u00fd",
                                         mdInformation, false, nullptr, 0);
              throw EAbort(u"Operation aborted");
            }
            asked = true;
          }
          if (RxWaitWindow().SetText)
            RxWaitWindow().SetText(Format(u"Nahr\u00e1no %d z\u00e1znam\u016f", {copied / 500 * 500}));
        }
        // Tested before Next, so a limited load leaves Source on the last row copied.
        if (limited && copied >= RecordCount) break;
        Source->Next();
      }
    } catch (...) {
      // A row that failed to be copied or posted goes: the table holds the
      // rows copied so far, not a half row still being inserted.
      try {
        if (State() == dsInsert) Cancel();
        if (Active()) First();
      } catch (...) {
      }
      EnableControls();
      if (waitShown && RxWaitWindow().Stop) RxWaitWindow().Stop(100);
      throw;
    }
    First();
    EnableControls();
    if (waitShown && RxWaitWindow().Stop) RxWaitWindow().Stop(100);
  } catch (...) {
    if (!sourceActive) Source->Close();
    Source->EnableControls();
    throw;
  }
  if (!sourceActive) Source->Close();
  Source->EnableControls();
  return copied;
}

// Appends rows to Dest, which keeps those it has and stays open afterwards. RecordCount works as
// in LoadFromDataSet. The filter here stays on, so hidden rows are not saved.
int TRxMemoryData::SaveToDataSet(TDataSet* Dest, int RecordCount) {
  if (Dest == this) return 0;
  CheckBrowseMode();
  UpdateCursorPos();
  DisableControls();
  Dest->DisableControls();
  int copied = 0;
  // Both datasets had their controls disabled, so both must be enabled once on every way out, or
  // the controls would stay frozen.
  auto restore = [&] {
    EnableControls();
    Dest->EnableControls();
  };
  try {
    if (Dest->Active())
      Dest->CheckBrowseMode();
    else
      Dest->Open();
    const bool limited = RecordCount > 0;
    if (!limited) First();
    while (!Eof()) {
      Dest->Append();
      AssignRecord(this, Dest, true);
      Dest->Post();
      ++copied;
      if (limited && copied >= RecordCount) break;
      Next();
    }
    Dest->First();
  } catch (...) {
    // The row that failed to be copied or posted goes from the destination.
    try {
      if (Dest->State() == dsInsert) Dest->Cancel();
    } catch (...) {
    }
    restore();
    throw;
  }
  restore();
  return copied;
}

/*
 * Stores typed rows as raw byte records and moves them over a binary reader and writer. A
 * structure gives each column an offset and a slot; accessors check the column, fetch the current
 * row through AccessRow and copy the slot, while long values live in per-row byte blocks beside
 * the record. Subclasses supply the memory: one row, one row that grows column by column, many
 * rows in one block under a cursor, or a batch whose strings are in blocks too. Row memory is
 * sized from the structure, so columns come first, and a frame sent without its structure loads
 * only where the structure checksum matches.
 */
#include "uRowBuffer.h"

#include <cmath>
#include <cstring>

#include "FloatFormat.h"
#include "iZALCrypt.h"
#include "iZRLBuffers.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uError.h"
#include "uMixFunc.h"

namespace {
// Types whose slot holds an 8-byte double; dates and times are read and written through the float
// accessors.
constexpr TZvDataTypes kFloatTypes = ZvTypeSet({dtFloat, dtDate, dtTime, dtDateTime});
// dtBoolean is absent because a boolean column is created as a string column holding "A" or "N",
// so a received column of that type is refused.
constexpr TZvDataTypes kRowTypes =
    ZvTypeSet({dtString, dtInteger, dtFloat, dtDate, dtTime, dtDateTime, dtVarBytes, dtMemo, dtInt64});
// Size, then the 8 reference bytes.
constexpr int32_t kBlockSlot = 12;

// Slots follow each other without padding, so a value may be unaligned: behind a 5-byte integer
// slot the next one starts at offset 5. Copying the bytes avoids a misaligned access, and the
// value keeps the machine's own byte order.
template <class T>
T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
void Store(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// Ends a load when received data does not fit the expected layout. It throws, so a caller needs no
// result check and never goes on with a half-read frame.
[[noreturn]] void StructureDiffers() {
  throw ZvError(ZvErrRowBufferStructure, SZvRowBufferStructureDiffers, esFatal);
}

// Returns the whole stream, whatever its position was on entry. The limit matches the 32-bit size
// kept in a slot, and a larger stream raises before any memory is taken.
TBytes StreamBytes(TStream& AStream) {
  int64_t n = AStream.Size();
  if (n > INT32_MAX) throw ERangeError(u"Range check error");
  TBytes b(static_cast<size_t>(n));
  AStream.SetPosition(0);
  if (n) AStream.ReadBuffer(b.data(), n);
  return b;
}

// A null block empties the stream. After a write the position is behind the last byte, so a reader
// that continues from the current position has to rewind first.
void FillStream(TStream& AStream, const TBytes* ABlock) {
  int64_t n = ABlock ? static_cast<int64_t>(ABlock->size()) : 0;
  AStream.SetSize(n);
  AStream.SetPosition(0);
  if (n) AStream.WriteBuffer(ABlock->data(), n);
}

// The slot size a received column must have, or -1 when any size of the
// string rule goes.
bool SlotFits(const TZvRowBufferField& f, TZvDataTypes AOutOfRow) {
  if (!ZvInTypeSet(kRowTypes, f.fDataType)) return false;
  // An out-of-row slot has one size whatever its type: 4 size bytes, 8 reference bytes and one
  // more, 13 in all.
  if (ZvInTypeSet(AOutOfRow, f.fDataType)) return f.fBufferSize == kBlockSlot + 1;
  switch (f.fDataType) {
    // The 4-byte length prefix and the extra byte make 5, and the rest must be whole 2-byte
    // characters: 25 passes with room for 10 characters, 24 is refused.
    case dtString: return f.fBufferSize >= 5 && (f.fBufferSize - 5) % 2 == 0;
    case dtInteger: return f.fBufferSize == 5;
    default: return f.fBufferSize == 9;  // float types, dtInt64
  }
}
}  // namespace

// ---------------------------------------------------------------------------
// Columns

void TZvRowBufferField::Init(const UnicodeString& AFieldName, TZvDataType ADataType, int32_t ADBLength) {
  // The size stays at -1 until it has been worked out and checked, so a failed check leaves no
  // plausible size behind. fFieldOffset is not touched here; AddNewField has set it.
  fBufferSize = -1;
  SetFieldName(AFieldName);
  fDataType = ADataType;
  int64_t size;
  switch (ADataType) {
    case dtString: {
      int64_t c = 2 * static_cast<int64_t>(ADBLength);
      // Text takes 2 bytes a character plus a 4-byte length prefix: length 10 gives 24, and 25
      // with the byte added below. A name that counts as a reference parameter gets room for at
      // least 10 characters, so length 3 ends at 25 as well.
      size = (ZvIsReferenceParamName(fFieldName) ? std::max<int64_t>(c, 20) : c) + 4;
      break;
    }
    case dtInteger: size = 4; break;
    case dtFloat: case dtDate: case dtTime: case dtDateTime: case dtInt64: size = 8; break;
    case dtVarBytes: case dtMemo: size = kBlockSlot; break;
    default: ZRL_ASSERT(false);
  }
  // One byte more than the value needs. GetDataSize, GetCharLength, SlotFits and the string
  // accessors subtract or expect this byte, so they have to change together with it.
  size += 1;
  // The size was computed in 64 bits, so a huge length is caught here instead of wrapping in the
  // cast.
  ZRL_ASSERT(size > 0 && size <= INT32_MAX / 2);
  fBufferSize = static_cast<int32_t>(size);
}

// Counts bytes, not characters: a 25-byte string slot gives 20. Blobs and memos give 0 because
// their data is not in the slot.
int32_t TZvRowBufferField::GetDataSize() const {
  switch (fDataType) {
    case dtString: return fBufferSize - 5;
    case dtInteger: case dtFloat: case dtDate: case dtTime: case dtDateTime: case dtInt64: return fBufferSize - 1;
    case dtVarBytes: case dtMemo: return 0;
    default: ZRL_ASSERT(false);
  }
}

// Undoes the arithmetic of Init: a slot of 25 gives (25 - 5) / 2 = 10 characters. A column that
// never got a valid size comes out negative and raises.
int32_t TZvRowBufferField::GetCharLength() const {
  if (fDataType != dtString) throw ZvError(ZvErrRowBufferCharLength, SZvRowBufferCharLength, esSerious);
  int32_t n = (fBufferSize - 5) / 2;
  if (n < 0) throw ZvError(ZvErrRowBufferMinusLength, SZvRowBufferMinusLength, esSerious);
  return n;
}

// A long name is cut without an error. Two names that agree in the characters kept become the same
// name, and FindField then returns the first of them.
void TZvRowBufferField::SetFieldName(const UnicodeString& AName) {
  fFieldName = AName.size() > ZvRowBufferMaxNameLength ? AName.substr(0, ZvRowBufferMaxNameLength) : AName;
}

void TZvRowBufferField::Serialize(IZvTCPWriter& AWriter) const {
  AWriter.WriteString(fFieldName);
  AWriter.WriteInteger(fDataType);
  AWriter.WriteInteger(fBufferSize);
  AWriter.WriteInteger(fFieldOffset);
  AWriter.WriteInteger(MaxStrSize);
}

// Reads in exactly the order Serialize writes. The type number is checked before the cast, so
// fDataType never holds a value outside the enum range used here; slot size and offset are left
// for LoadStructure to check.
void TZvRowBufferField::Deserialize(IZvTCPReader& AReader) {
  SetFieldName(AReader.ReadString());
  int32_t t = AReader.ReadInteger();
  if (t < 0 || t > dtInt64) StructureDiffers();
  fDataType = static_cast<TZvDataType>(t);
  fBufferSize = AReader.ReadInteger();
  fFieldOffset = AReader.ReadInteger();
  MaxStrSize = AReader.ReadInteger();
}

// ---------------------------------------------------------------------------
// Structure

TZvDataTypes TZvRowBufferStructure::OutOfRowTypes() const {
  // Without an owner the set is empty, so CalculateRecordSize and LoadStructure then find no
  // out-of-row columns.
  return fRowBufferOwner ? fRowBufferOwner->GetOutOfRowTypes() : 0;
}

// An owner can lock its columns through CanModifyStructure; fUpdateHack overrides that lock.
void TZvRowBufferStructure::CheckCanChange() const {
  ZRL_ASSERT_MSG(!fRowBufferOwner || fRowBufferOwner->CanModifyStructure() || fUpdateHack, SZvRowBufferCannotChange);
}

// Calls may nest, and only the outermost one resets the owner's data, which was laid out for the
// old columns. Every call needs its EndUpdate, or the structure is never marked as changed.
void TZvRowBufferStructure::BeginUpdate() {
  CheckCanChange();
  if (fUpdateCounter++ == 0 && fRowBufferOwner) fRowBufferOwner->ResetData();
}

// Only the outermost call marks the change, and that mark makes GetStructureCheckSum issue a new
// value.
void TZvRowBufferStructure::EndUpdate() {
  CheckCanChange();
  ZRL_ASSERT(fUpdateCounter > 0);
  if (--fUpdateCounter == 0) fStructureChanged = true;
}

void TZvRowBufferStructure::Clear() {
  BeginUpdate();
  fRecordSize = 0;
  fFields.clear();
  fStructureCheckSum.clear();
  fHasBlobs = false;
  EndUpdate();
}

// The new column starts right behind the last one, so that one must already have its final
// fBufferSize: after an integer column at 0 the next offset is 5. The record size is not updated
// here. The pointer refers to an element of fFields, so finish with it before the list changes
// again.
PZvRowBufferField TZvRowBufferStructure::AddNewField() {
  BeginUpdate();
  TZvRowBufferField f;
  if (!fFields.empty()) f.fFieldOffset = fFields.back().fFieldOffset + fFields.back().fBufferSize;
  fFields.push_back(std::move(f));
  EndUpdate();
  return &fFields.back();
}

// The cheap way to account for one added column. The sum is made in 64 bits, so a record past the
// 32-bit limit fails instead of wrapping.
void TZvRowBufferStructure::AddRecordSize(int32_t ASize) {
  int64_t n = static_cast<int64_t>(fRecordSize) + ASize;
  ZRL_ASSERT(n >= 0 && n <= INT32_MAX);
  fRecordSize = static_cast<int32_t>(n);
}

// Recounts the record size and the blob flag from the slots as they are now. Offsets are not
// recomputed, so a slot must not be resized once a column stands behind it.
void TZvRowBufferStructure::CalculateRecordSize() {
  int64_t n = 0;
  TZvDataTypes out = OutOfRowTypes();
  fHasBlobs = false;
  for (auto& f : fFields) {
    n += f.fBufferSize;
    if (ZvInTypeSet(out, f.fDataType)) fHasBlobs = true;
  }
  ZRL_ASSERT(n >= 0 && n <= INT32_MAX);
  fRecordSize = static_cast<int32_t>(n);
}

// Ignores case. With duplicate names the lowest index wins, and -1 means there is no such column.
int32_t TZvRowBufferStructure::FindField(StringView AFieldName) const {
  for (size_t i = 0; i < fFields.size(); ++i)
    if (SameText(fFields[i].fFieldName, AFieldName)) return static_cast<int32_t>(i);
  return -1;
}

// The checksum is a fresh GUID and says nothing about the content: two structures built apart with
// the same columns still differ. It is made on the first request after a change and then kept, so
// copies and loaded structures can share it.
UnicodeString TZvRowBufferStructure::GetStructureCheckSum() {
  if (fStructureChanged) {
    fStructureCheckSum = ZRLGuid::CreateNewPacked();
    fStructureChanged = false;
  }
  return fStructureCheckSum;
}

void TZvRowBufferStructure::SetStructureCheckSum(const UnicodeString& ACheckSum) {
  fStructureCheckSum = ACheckSum;
  fStructureChanged = false;
}

// Equal checksums mean that both sides already share one definition. Returning early also spares
// the owner's data, which BeginUpdate would reset.
void TZvRowBufferStructure::AssignFrom(TZvRowBufferStructure& AStructure) {
  if (GetStructureCheckSum() == AStructure.GetStructureCheckSum()) return;
  BeginUpdate();
  fFields = AStructure.fFields;
  CalculateRecordSize();
  EndUpdate();
  // Has to follow EndUpdate. That call marks the structure as changed, and a checksum set before
  // it would be replaced by a new GUID on the next request.
  SetStructureCheckSum(AStructure.GetStructureCheckSum());
}

// Unlike the checksum, this depends on the content: column names and type numbers in column order.
// Slot sizes do not count, so columns that differ only in length give the same hash.
UnicodeString TZvRowBufferStructure::Hash() const {
  UnicodeString text;
  for (auto& f : fFields) text += f.fFieldName + IntToStr(f.fDataType);
  uint32_t crc = ZALCRC32::Calc(text);
  // Taking the bytes by shifts, lowest first, makes the text independent of the machine:
  // 0x12345678 goes in as 78 56 34 12.
  uint8_t b[4] = {static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc >> 16),
                  static_cast<uint8_t>(crc >> 24)};
  return ZRLBuffer::BinToHex(b, 4);
}

bool TZvRowBufferStructure::HasReplacements() const {
  for (auto& f : fFields)
    if (Trim(f.fFieldName).starts_with(u"@{")) return true;
  return false;
}

UnicodeString TZvRowBufferStructure::Text() const {
  UnicodeString s;
  for (auto& f : fFields) {
    if (!s.empty()) s += u';';
    s += f.fFieldName;
  }
  return s;
}

void TZvRowBufferStructure::SaveStructure(IZvTCPWriter& AWriter) const {
  AWriter.WriteInteger(static_cast<int32_t>(fFields.size()));
  for (auto& f : fFields) f.Serialize(AWriter);
  AWriter.WriteInteger(fRecordSize);
}

// Columns are built in locals and stored only after the last check, so a refused structure leaves
// the old one in place. BeginUpdate is not used: the owner's lock is not asked and its data is not
// reset, so the caller has to renew the row memory.
void TZvRowBufferStructure::LoadStructure(IZvTCPReader& AReader) {
  int32_t n = AReader.ReadInteger();
  // A column takes at least its name's count and four Integers.
  if (n < 0 || n > AReader.GetBytesLeft() / 20) StructureDiffers();
  TZvRowBufferFields fields(static_cast<size_t>(n));
  TZvDataTypes out = OutOfRowTypes();
  int64_t at = 0;
  bool blobs = false;
  for (auto& f : fields) {
    f.Deserialize(AReader);
    // Offsets must run on without gap or overlap: an integer and a 25-byte string have to sit at 0
    // and 5, and a third column at 30. Together with the record size check below, this keeps every
    // slot inside the record.
    if (!SlotFits(f, out) || f.fFieldOffset != at) StructureDiffers();
    at += f.fBufferSize;
    if (ZvInTypeSet(out, f.fDataType)) blobs = true;
  }
  int32_t recordSize = AReader.ReadInteger();
  // A record may be longer than its slots but not shorter.
  if (recordSize < at) StructureDiffers();
  fFields = std::move(fields);
  fRecordSize = recordSize;
  fHasBlobs = blobs;
}

// Goes around BeginUpdate like LoadStructure, so undoing a failed load neither meets the owner's
// lock nor resets its data.
void TZvRowBufferStructure::RestoreLoadState(TLoadState&& AState) {
  fFields = std::move(AState.Fields);
  fRecordSize = AState.RecordSize;
  fStructureCheckSum = std::move(AState.CheckSum);
  fHasBlobs = AState.HasBlobs;
}

// ---------------------------------------------------------------------------
// One row: common parts

TZvCustomRowBuffer::TZvCustomRowBuffer() : fStructure(std::make_unique<TZvRowBufferStructure>(this)) {}

TZvCustomRowBuffer::~TZvCustomRowBuffer() = default;

// The base class owns no row memory, so this and AllocData do nothing until a subclass overrides
// them.
void TZvCustomRowBuffer::ClearData() {}

void TZvCustomRowBuffer::AllocData(int32_t, bool) {}

// Swapping with an empty vector gives the memory back, which clear() need not do. The list keeps
// its length, so column indexes stay valid.
void TZvCustomRowBuffer::FreeBlocks(TBlockRow& ABlocks) {
  for (auto& b : ABlocks) TBytes().swap(b);
}

const TZvRowBufferField& TZvCustomRowBuffer::CheckedField(int32_t AIndex) const {
  ZRL_ASSERT(AIndex >= 0 && AIndex < fStructure->FieldCount());
  return fStructure->Fields(AIndex);
}

// Row memory is made on first use and grown when the structure has outgrown it. Zeroing is asked
// for only when there was no memory, so growth keeps existing values. Either step may move the
// row, so fetch the pointer anew for each access and do not hold it across another one.
uint8_t* TZvCustomRowBuffer::AccessRow() {
  if (!HasRowMemory() || fOldDataSize < GetAllocSize()) AllocData(GetAllocSize(), !HasRowMemory());
  // A cursor past the rows (after Each) reads nothing.
  uint8_t* r = CurrentRow();
  ZRL_ASSERT(r != nullptr);
  return r;
}

// The numeric getters end with this call instead of a return statement, so it has to throw on
// every path. A blank column name is replaced so that the message still names something.
void TZvCustomRowBuffer::WrongType(const char16_t* AMethod, const TZvRowBufferField& AField,
                                   TZvDataType ARequested, bool AOverflow) const {
  UnicodeString name = ZRLString::IsBlank(AField.fFieldName) ? UnicodeString(SZvRowBufferUnknownName) : AField.fFieldName;
  throw ZvError(ZvErrRowBufferType, AOverflow ? SZvRowBufferOverflow : SZvRowBufferWrongType, esFatal,
                {UnicodeString(u"TZvCustomRowBuffer.") + AMethod, name, ZvDataTypeName(ARequested),
                 ZvDataTypeName(AField.fDataType)});
}

// The column type selects how the slot is read, and the result is widened to double. The stored
// bytes are converted for a null as well, so look at the null mark before using the value.
TMaybe<double> TZvCustomRowBuffer::GetFloatDataN(int32_t AIndex) {
  const auto& f = CheckedField(AIndex);
  const uint8_t* row = AccessRow();
  const uint8_t* p = row + f.fFieldOffset;
  bool isNull = IsNullFlag(row, f);
  if (ZvInTypeSet(kFloatTypes, f.fDataType)) return TMaybe<double>(isNull, Load<double>(p));
  if (f.fDataType == dtInteger) return TMaybe<double>(isNull, Load<int32_t>(p));
  // A double holds whole numbers exactly only up to 2^53: 9007199254740993 comes back as
  // 9007199254740992. Use GetInt64DataN where each digit counts.
  if (f.fDataType == dtInt64) return TMaybe<double>(isNull, static_cast<double>(Load<int64_t>(p)));
  WrongType(u"GetFloatData", f, dtFloat, false);
}

TMaybe<int32_t> TZvCustomRowBuffer::GetIntDataN(int32_t AIndex) {
  const auto& f = CheckedField(AIndex);
  const uint8_t* row = AccessRow();
  const uint8_t* p = row + f.fFieldOffset;
  bool isNull = IsNullFlag(row, f);
  if (f.fDataType == dtInteger) return TMaybe<int32_t>(isNull, Load<int32_t>(p));
  if (f.fDataType == dtInt64) {
    int64_t v = Load<int64_t>(p);
    // The range is tested whatever the null mark says. 2147483647 passes, and 2147483648 raises
    // the overflow error instead of wrapping.
    if (v < INT32_MIN || v > INT32_MAX) WrongType(u"GetIntData", f, dtInteger, true);
    return TMaybe<int32_t>(isNull, static_cast<int32_t>(v));
  }
  if (ZvInTypeSet(kFloatTypes, f.fDataType)) {
    // Cuts towards zero before the range test, so 2.9 gives 2, -2.9 gives -2 and 2147483647.5
    // still fits. The test is written as a negation because comparisons with NaN are false, which
    // sends NaN to the error too.
    double v = std::trunc(Load<double>(p));
    if (!(v >= INT32_MIN && v <= INT32_MAX)) WrongType(u"GetIntData", f, dtInteger, true);
    return TMaybe<int32_t>(isNull, static_cast<int32_t>(v));
  }
  WrongType(u"GetIntData", f, dtInteger, false);
}

TMaybe<int64_t> TZvCustomRowBuffer::GetInt64DataN(int32_t AIndex) {
  const auto& f = CheckedField(AIndex);
  const uint8_t* row = AccessRow();
  const uint8_t* p = row + f.fFieldOffset;
  bool isNull = IsNullFlag(row, f);
  if (f.fDataType == dtInt64) return TMaybe<int64_t>(isNull, Load<int64_t>(p));
  if (f.fDataType == dtInteger) return TMaybe<int64_t>(isNull, Load<int32_t>(p));
  if (ZvInTypeSet(kFloatTypes, f.fDataType)) {
    // Both bounds below are powers of two and therefore exact as doubles. Casting a value outside
    // them would be undefined, and the negated test catches NaN as well.
    double v = std::trunc(Load<double>(p));
    // 2^63 itself does not fit.
    if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) WrongType(u"GetInt64Data", f, dtInt64, true);
    return TMaybe<int64_t>(isNull, static_cast<int64_t>(v));
  }
  WrongType(u"GetInt64Data", f, dtInt64, false);
}

// The value part is stored for a null too; SetNullFlag records the null separately.
void TZvCustomRowBuffer::SetFloatDataN(int32_t AIndex, const TMaybe<double>& AValue) {
  const auto& f = CheckedField(AIndex);
  ZRL_ASSERT(ZvInTypeSet(kFloatTypes, f.fDataType));
  uint8_t* row = AccessRow();
  Store(row + f.fFieldOffset, AValue.fValue);
  SetNullFlag(row, f, AValue.GetIsNothing());
}

// Setters do not convert as getters do. This overload takes only a dtInteger column and the next
// one only a dtInt64 column, so the width written always matches the slot.
void TZvCustomRowBuffer::SetIntDataN(int32_t AIndex, const TMaybe<int32_t>& AValue) {
  const auto& f = CheckedField(AIndex);
  ZRL_ASSERT(f.fDataType == dtInteger);
  uint8_t* row = AccessRow();
  Store(row + f.fFieldOffset, AValue.fValue);
  SetNullFlag(row, f, AValue.GetIsNothing());
}

void TZvCustomRowBuffer::SetIntDataN(int32_t AIndex, const TMaybe<int64_t>& AValue) {
  const auto& f = CheckedField(AIndex);
  ZRL_ASSERT(f.fDataType == dtInt64);
  uint8_t* row = AccessRow();
  Store(row + f.fFieldOffset, AValue.fValue);
  SetNullFlag(row, f, AValue.GetIsNothing());
}

// The prefix counts bytes. With a slot of 25 a prefix of 20 gives 10 characters, a prefix of 30 is
// cut to the room of 20, and an odd 7 gives 3 characters. Zero or a negative prefix reads as an
// empty string.
UnicodeString TZvCustomRowBuffer::ReadInRowString(const uint8_t* ARow, const TZvRowBufferField& AField) const {
  int32_t len = Load<int32_t>(ARow + AField.fFieldOffset);
  // A prefix beyond the slot is refused on load; never read past the slot.
  int32_t room = AField.fBufferSize - 5;
  if (len <= 0) return UnicodeString();
  if (len > room) len = room;
  UnicodeString s(static_cast<size_t>(len / 2), u'\0');
  std::memcpy(s.data(), ARow + AField.fFieldOffset + 4, s.size() * 2);
  return s;
}

// Serves memo columns as well, just as GetMemoDataN serves string columns. Each hands over only
// the other's type, so the two cannot call each other in a circle.
TMaybe<UnicodeString> TZvCustomRowBuffer::GetStrDataN(int32_t AIndex) {
  const auto& f = CheckedField(AIndex);
  if (f.fDataType == dtMemo) return GetMemoDataN(AIndex);
  ZRL_ASSERT(f.fDataType == dtString);
  const uint8_t* row = AccessRow();
  return TMaybe<UnicodeString>(IsNullFlag(row, f), ReadInRowString(row, f));
}

void TZvCustomRowBuffer::SetStrDataN(int32_t AIndex, const TMaybe<UnicodeString>& AValue) {
  const auto& f = CheckedField(AIndex);
  ZRL_ASSERT(f.fDataType == dtString);
  const UnicodeString& s = AValue.fValue;
  // Refused whole, never cut and never into the next slot.
  ZRL_ASSERT(s.size() <= static_cast<size_t>((f.fBufferSize - 5) / 2));
  uint8_t* row = AccessRow();
  // The prefix is in bytes: three characters store 6. An empty string stores 0 and copies nothing.
  Store(row + f.fFieldOffset, static_cast<int32_t>(2 * s.size()));
  if (!s.empty()) std::memcpy(row + f.fFieldOffset + 4, s.data(), 2 * s.size());
  SetNullFlag(row, f, AValue.GetIsNothing());
}

// Only a single "A" or "a" is true; any other text, the empty one included, is false.
TMaybe<bool> TZvCustomRowBuffer::GetBoolDataN(int32_t AIndex) {
  TMaybe<UnicodeString> s = GetStrDataN(AIndex);
  return TMaybe<bool>(s.GetIsNothing(), s.fValue.size() == 1 && (s.fValue[0] == u'A' || s.fValue[0] == u'a'));
}

void TZvCustomRowBuffer::SetBoolDataN(int32_t AIndex, const TMaybe<bool>& AValue) {
  SetStrDataN(AIndex, TMaybe<UnicodeString>(AValue.GetIsNothing(), AValue.fValue ? u"A" : u"N"));
}

// --- out-of-row values

bool TZvCustomRowBuffer::ReadBlock(int32_t AIndex, const TBytes*& ABlock) {
  const auto& f = CheckedField(AIndex);
  // AccessRow has to come before CurrentBlocks, because allocating the row can clear the block
  // lists and put the cursor back to the first row.
  const uint8_t* row = AccessRow();
  TBlockRow& blocks = CurrentBlocks();
  // An absent block and an empty one are both reported as nullptr, so callers have one case for no
  // data. The pointer refers to the row's own block and is good only until that block is written
  // or freed. The null mark is returned apart from it.
  ABlock = static_cast<size_t>(AIndex) < blocks.size() && !blocks[AIndex].empty() ? &blocks[AIndex] : nullptr;
  return IsNullFlag(row, f);
}

// Replaces the value of one out-of-row column and keeps block, slot and null mark in step. AData
// must not point into the block being replaced, since assign may not read from its own vector. A
// null pointer is accepted only with size 0.
void TZvCustomRowBuffer::WriteBlock(int32_t AIndex, const void* AData, int32_t ASize, bool AIsNull) {
  const auto& f = CheckedField(AIndex);
  ZRL_ASSERT(ASize >= 0 && (ASize == 0 || AData));
  uint8_t* row = AccessRow();
  TBlockRow& blocks = CurrentBlocks();
  // The list is sized on the first write to a row, so rows without long values carry no empty
  // blocks.
  if (blocks.size() < static_cast<size_t>(fStructure->FieldCount())) blocks.resize(fStructure->FieldCount());
  TBytes& b = blocks[AIndex];
  if (ASize == 0) {
    TBytes().swap(b);
  } else {
    b.assign(static_cast<const uint8_t*>(AData), static_cast<const uint8_t*>(AData) + ASize);
  }
  // The slot repeats the size of the block and the reference bytes are zeroed: a 6-byte value
  // stores 6 followed by 8 zero bytes.
  Store(row + f.fFieldOffset, ASize);
  std::memset(row + f.fFieldOffset + 4, 0, 8);
  SetNullFlag(row, f, AIsNull);
}

// The stream is replaced as a whole, and a column without data leaves it empty. The result carries
// the same stream pointer together with the null mark.
TMaybe<TStream*> TZvCustomRowBuffer::BlockToStream(int32_t AIndex, TZvDataType AType, TStream& AStream) {
  ZRL_ASSERT(CheckedField(AIndex).fDataType == AType);
  const TBytes* b;
  bool isNull = ReadBlock(AIndex, b);
  FillStream(AStream, b);
  return TMaybe<TStream*>(isNull, &AStream);
}

// Lends the block without copying it. AData is valid until the column is written or the row's
// blocks are freed or moved.
TMaybe<int32_t> TZvCustomRowBuffer::BlockPointer(int32_t AIndex, TZvDataType AType, const void*& AData) {
  ZRL_ASSERT(CheckedField(AIndex).fDataType == AType);
  const TBytes* b;
  bool isNull = ReadBlock(AIndex, b);
  AData = b ? b->data() : nullptr;
  return TMaybe<int32_t>(isNull, b ? static_cast<int32_t>(b->size()) : 0);
}

// The stream pointer must be set even when the value is null, because the null mark and the
// content are stored independently. The whole stream is taken, not just the part behind its
// position.
void TZvCustomRowBuffer::StreamToBlock(int32_t AIndex, TZvDataType AType, const TMaybe<TStream*>& AStream) {
  ZRL_ASSERT(CheckedField(AIndex).fDataType == AType && AStream.fValue);
  TBytes b = StreamBytes(*AStream.fValue);
  WriteBlock(AIndex, b.data(), static_cast<int32_t>(b.size()), AStream.GetIsNothing());
}

void TZvCustomRowBuffer::PointerToBlock(int32_t AIndex, TZvDataType AType, const TMaybe<const void*>& AData,
                                        int32_t ADataSize) {
  ZRL_ASSERT(CheckedField(AIndex).fDataType == AType);
  WriteBlock(AIndex, AData.fValue, ADataSize, AData.GetIsNothing());
}

// Returns a copy, which stays valid after later writes, unlike the pointer from BlockPointer.
TMaybe<TBytes> TZvCustomRowBuffer::GetBlobDataN(int32_t AIndex) {
  ZRL_ASSERT(CheckedField(AIndex).fDataType == dtVarBytes);
  const TBytes* b;
  bool isNull = ReadBlock(AIndex, b);
  return TMaybe<TBytes>(isNull, b ? *b : TBytes());
}

void TZvCustomRowBuffer::SetBlobDataN(int32_t AIndex, const TMaybe<TBytes>& AData) {
  ZRL_ASSERT(CheckedField(AIndex).fDataType == dtVarBytes);
  WriteBlock(AIndex, AData.fValue.data(), static_cast<int32_t>(AData.fValue.size()), AData.GetIsNothing());
}

TMaybe<UnicodeString> TZvCustomRowBuffer::GetMemoDataN(int32_t AIndex) {
  const auto& f = CheckedField(AIndex);
  if (f.fDataType == dtString) return GetStrDataN(AIndex);
  ZRL_ASSERT(f.fDataType == dtMemo);
  const TBytes* b;
  bool isNull = ReadBlock(AIndex, b);
  return TMaybe<UnicodeString>(isNull, b ? BytesToUnicode(b->data(), b->size()) : UnicodeString());
}

void TZvCustomRowBuffer::SetMemoDataN(int32_t AIndex, const TMaybe<UnicodeString>& AText) {
  ZRL_ASSERT(CheckedField(AIndex).fDataType == dtMemo);
  // Two bytes a character must still fit a 32-bit size: 1073741823 characters make 2147483646
  // bytes.
  ZRL_ASSERT(AText.fValue.size() <= static_cast<size_t>(INT32_MAX / 2));
  WriteBlock(AIndex, AText.fValue.data(), static_cast<int32_t>(2 * AText.fValue.size()), AText.GetIsNothing());
}

// --- texts

TMaybe<UnicodeString> TZvCustomRowBuffer::GetDataAsStringN(int32_t AIndex) {
  const auto& f = CheckedField(AIndex);
  switch (f.fDataType) {
    case dtString: return GetStrDataN(AIndex);
    case dtInteger: {
      auto v = GetIntDataN(AIndex);
      return TMaybe<UnicodeString>(v.GetIsNothing(), IntToStr(v.fValue));
    }
    case dtInt64: {
      auto v = GetInt64DataN(AIndex);
      return TMaybe<UnicodeString>(v.GetIsNothing(), IntToStr(v.fValue));
    }
    case dtFloat: {
      auto v = GetFloatDataN(AIndex);
      return TMaybe<UnicodeString>(v.GetIsNothing(), FloatToStr(v.fValue));
    }
    case dtMemo: return GetMemoDataN(AIndex);
    case dtVarBytes: throw ZvError(ZvErrRowBufferBlobText, SZvRowBufferBlobAsText, esSerious);
    // Date and time columns have no case of their own and end here, as does any type that is not a
    // column type.
    default: ZRL_ASSERT_MSG(false, IntToStr(f.fDataType));
  }
}

// Gives one name=value; entry for each column, such as ID=5;NAME=x;, with an optional line break
// between them. Blobs appear as hex, where GetDataAsStringN raises. Separators inside a value are
// not escaped, so the text cannot be split back reliably.
UnicodeString TZvCustomRowBuffer::Text(bool AWithCRLF) {
  UnicodeString s;
  for (int32_t i = 0; i < fStructure->FieldCount(); ++i) {
    const auto& f = fStructure->Fields(i);
    if (AWithCRLF && i > 0) s += u"\r\n";
    UnicodeString value;
    switch (f.fDataType) {
      case dtString: value = GetStrData(i); break;
      case dtFloat: value = FloatToStr(GetFloatData(i)); break;
      case dtVarBytes: value = ZRLBuffer::BinToHex(GetBlobData(i)); break;
      case dtMemo: value = GetMemoData(i); break;
      case dtInteger: value = IntToStr(GetIntData(i)); break;
      case dtInt64: value = IntToStr(GetInt64Data(i)); break;
      default: ZRL_ASSERT(false);
    }
    s += f.fFieldName + u"=" + value + u";";
  }
  return s;
}

int32_t TZvCustomRowBuffer::GetDataSize() {
  int64_t n = fStructure->RecordSize();
  // The row is tested first because fetching the blocks of a multi-row buffer asserts when the
  // cursor is outside its rows. The sum is kept in 64 bits and capped at the 32-bit maximum.
  if (fStructure->HasBlobs() && CurrentRow()) {
    TBlockRow& blocks = CurrentBlocks();
    for (auto& b : blocks) n += static_cast<int64_t>(b.size());
  }
  return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

// Counts the slot without its extra byte, plus the block if there is one: a memo holding 100 bytes
// gives 12 + 100 = 112.
int64_t TZvCustomRowBuffer::GetAllocatedSize(int32_t AIndex) {
  const auto& f = CheckedField(AIndex);
  int64_t n = f.fBufferSize - 1;
  if (ZvInTypeSet(GetOutOfRowTypes(), f.fDataType)) {
    const TBytes* b;
    ReadBlock(AIndex, b);
    if (b) n += static_cast<int64_t>(b->size());
  }
  return n;
}

// --- copying

void TZvCustomRowBuffer::CopyBlobsFrom(TZvCustomRowBuffer& ASource) {
  if (!fStructure->HasBlobs()) return;
  TBlockRow& mine = CurrentBlocks();
  TBlockRow& theirs = ASource.CurrentBlocks();
  // Every old block of the row is dropped first, so a column that has no block in the source does
  // not keep the target's earlier value.
  mine.assign(static_cast<size_t>(fStructure->FieldCount()), TBytes());
  TZvDataTypes out = GetOutOfRowTypes();
  for (int32_t i = 0; i < fStructure->FieldCount(); ++i)
    if (ZvInTypeSet(out, fStructure->Fields(i).fDataType) && static_cast<size_t>(i) < theirs.size())
      mine[i] = theirs[i];  // a copy of its own
}

// The structure is copied first because it decides the record size, then the row is allocated and
// filled. If the source has no row, the target keeps the zeros from the allocation. Blocks come
// last, since a zeroing allocation may free them.
void TZvCustomRowBuffer::AssignFrom(TZvCustomRowBuffer* ARowBuffer) {
  ZRL_ASSERT(ARowBuffer != nullptr);
  // Rows of different out-of-row sets do not share a layout.
  ZRL_ASSERT_MSG(ARowBuffer->GetOutOfRowTypes() == GetOutOfRowTypes(), SZvRowBufferNotImplemented);
  if (ARowBuffer == this) return;
  fStructure->AssignFrom(ARowBuffer->Structure());
  AllocData(fStructure->RecordSize(), true);
  uint8_t* row = CurrentRow();
  ZRL_ASSERT(row != nullptr);
  if (const uint8_t* src = ARowBuffer->CurrentRow()) std::memcpy(row, src, fStructure->RecordSize());
  CopyBlobsFrom(*ARowBuffer);
}

// --- wire form

void TZvCustomRowBuffer::NetSaveHead(IZvTCPWriter& AWriter, bool AWithStructure) {
  // Order on the wire: version, structure flag, the structure if flagged, then its checksum.
  // NetLoadHead reads in the same order, so the two have to change together.
  AWriter.WriteInteger(fLoadSaveVersion);
  AWriter.WriteBoolean(AWithStructure);
  if (AWithStructure) fStructure->SaveStructure(AWriter);
  AWriter.WriteString(fStructure->GetStructureCheckSum());
}

void TZvCustomRowBuffer::NetLoadHead(IZvTCPReader& AReader) {
  if (AReader.ReadInteger() != fLoadSaveVersion)
    throw ZvError(ZvErrRowBufferType, SZvRowBufferDataVersion, esFatal);
  if (AReader.ReadBoolean()) {
    fStructure->LoadStructure(AReader);
    // Taking over the sender's checksum lets later frames that leave the structure out match this
    // buffer.
    fStructure->SetStructureCheckSum(AReader.ReadString());
  } else if (AReader.ReadString() != fStructure->GetStructureCheckSum()) {
    StructureDiffers();
  }
}

// The record goes out as it lies in memory, behind its length. Numbers in it keep the machine's
// byte order, so both ends have to agree on that.
void TZvCustomRowBuffer::NetSaveData(IZvTCPWriter& AWriter) {
  AWriter.WriteInteger(fStructure->RecordSize());
  AWriter.WriteBinary(CurrentRow(), fStructure->RecordSize());
}

void TZvCustomRowBuffer::NetLoadData(IZvTCPReader& AReader) {
  int32_t size = AReader.ReadInteger();
  // A longer record than expected is accepted and a shorter one refused. Testing against the bytes
  // left keeps a wrong size from causing a large allocation.
  if (size < fStructure->RecordSize() || size > AReader.GetBytesLeft()) StructureDiffers();
  if (size != fStructure->RecordSize()) AllocData(size, true);
  AReader.ReadBinary(CurrentRow(), fStructure->RecordSize());
  // What lies beyond the record is read and dropped.
  TBytes rest(static_cast<size_t>(size - fStructure->RecordSize()));
  AReader.ReadBinary(rest.data(), static_cast<int32_t>(rest.size()));
}

// After the record comes a flag, then a size and the bytes for each out-of-row column in column
// order. For an integer and a memo of two characters, the record is 5 + 13 = 18 bytes, followed by
// true, 4 and the 4 bytes. A column without a block sends just the size 0.
void TZvCustomRowBuffer::NetSaveRow(IZvTCPWriter& AWriter) {
  NetSaveData(AWriter);
  bool blobs = fStructure->HasBlobs();
  AWriter.WriteBoolean(blobs);
  if (!blobs) return;
  TZvDataTypes out = GetOutOfRowTypes();
  TBlockRow& blocks = CurrentBlocks();
  for (int32_t i = 0; i < fStructure->FieldCount(); ++i) {
    if (!ZvInTypeSet(out, fStructure->Fields(i).fDataType)) continue;
    const TBytes* b = static_cast<size_t>(i) < blocks.size() ? &blocks[i] : nullptr;
    int32_t n = b ? static_cast<int32_t>(b->size()) : 0;
    AWriter.WriteInteger(n);
    if (n > 0) AWriter.WriteBinary(b->data(), n);
  }
}

// Looks at the prefixes of in-row strings only; out-of-row slots have their sizes rewritten by
// NetLoadRow. A negative prefix passes and later reads as an empty string.
void TZvCustomRowBuffer::CheckLoadedRow() {
  const uint8_t* row = CurrentRow();
  TZvDataTypes out = GetOutOfRowTypes();
  for (int32_t i = 0; i < fStructure->FieldCount(); ++i) {
    const auto& f = fStructure->Fields(i);
    if (f.fDataType == dtString && !ZvInTypeSet(out, dtString) &&
        Load<int32_t>(row + f.fFieldOffset) > f.fBufferSize - 5)
      StructureDiffers();
  }
}

void TZvCustomRowBuffer::NetLoadRow(IZvTCPReader& AReader) {
  NetLoadData(AReader);
  CheckLoadedRow();
  bool blobs = AReader.ReadBoolean();
  // The flag must agree with the structure, because it decides whether column sizes follow. A
  // disagreement would shift everything read after it.
  ZRL_ASSERT(blobs == fStructure->HasBlobs());
  if (!blobs) return;
  uint8_t* row = CurrentRow();
  TZvDataTypes out = GetOutOfRowTypes();
  TBlockRow& blocks = CurrentBlocks();
  blocks.assign(static_cast<size_t>(fStructure->FieldCount()), TBytes());
  for (int32_t i = 0; i < fStructure->FieldCount(); ++i) {
    const auto& f = fStructure->Fields(i);
    if (!ZvInTypeSet(out, f.fDataType)) continue;
    int32_t n = AReader.ReadInteger();
    // Checked before the resize, so a wrong size cannot claim more memory than the frame has bytes
    // left.
    if (n < 0 || n > AReader.GetBytesLeft()) StructureDiffers();
    blocks[i].resize(static_cast<size_t>(n));
    AReader.ReadBinary(blocks[i].data(), n);
    // The slot gets the size that was actually read and cleared reference bytes, whatever the
    // received record held there.
    Store(row + f.fFieldOffset, n);
    std::memset(row + f.fFieldOffset + 4, 0, 8);
  }
}

// Sends the checksum without the columns, so the receiver must already have this structure.
// NetSaveS sends both and works for a receiver that has none.
void TZvCustomRowBuffer::NetSave(IZvTCPWriter& AWriter) {
  NetSaveHead(AWriter, false);
  if (fStructure->FieldCount() > 0) {
    ZRL_ASSERT(CurrentRow() != nullptr);
    NetSaveRow(AWriter);
  }
}

void TZvCustomRowBuffer::NetSaveS(IZvTCPWriter& AWriter) {
  NetSaveHead(AWriter, true);
  if (fStructure->FieldCount() > 0) {
    ZRL_ASSERT(CurrentRow() != nullptr);
    NetSaveRow(AWriter);
  }
}

void TZvCustomRowBuffer::NetLoad(IZvTCPReader& AReader) {
  // Old blocks go before the head is read, because a new structure may give their column indexes
  // another meaning.
  if (HasRowMemory()) FreeBlocks(CurrentBlocks());
  NetLoadHead(AReader);
  // The row follows in the frame: a record size beyond it is no row.
  if (fStructure->RecordSize() > AReader.GetBytesLeft()) StructureDiffers();
  AllocData(fStructure->RecordSize(), true);
  if (fStructure->FieldCount() > 0) NetLoadRow(AReader);
}

// ---------------------------------------------------------------------------
// TZvRowBuffer

void TZvRowBuffer::ClearData() {
  FreeBlocks(fBlocks);
  fBlocks.clear();
  TBytes().swap(fRow);
  fOldDataSize = 0;
}

// With AZero the row starts blank and its blocks are freed; without it the old bytes stay and only
// the added part is zero. Growing a row in use must therefore pass false.
void TZvRowBuffer::AllocData(int32_t ASize, bool AZero) {
  ZRL_ASSERT_MSG(fStructure->FieldCount() > 0, SZvRowBufferCheckStructure);
  ZRL_ASSERT(ASize >= 0);
  if (AZero && !fRow.empty() && fStructure->HasBlobs()) FreeBlocks(fBlocks);
  if (AZero) fRow.assign(static_cast<size_t>(ASize), 0);
  else fRow.resize(static_cast<size_t>(ASize), 0);
  fOldDataSize = ASize;
}

// An unknown name fails the assertion, so callers can use the index without testing for -1.
int32_t TZvParamRowBuffer::Named(StringView AName) const {
  int32_t i = fStructure->FindField(AName);
  ZRL_ASSERT(i >= 0);
  return i;
}

void TZvParamRowBuffer::CreateParameters(TZvParameters* AParams) {
  ZRL_ASSERT(AParams != nullptr);
  CFxBufferFunc::CreateParametersFromRowBuffer(this, AParams);
}

void TZvParamRowBuffer::GetParamData(int32_t AIndex, TZvParameter* AParam) {
  CFxBufferFunc::GetParam(this, AIndex, AParam);
}

// ---------------------------------------------------------------------------
// TZvInputRowBuffer

TZvInputRowBuffer::TZvInputRowBuffer() { Clear(); }

// Opens the structure for the length of one call. The old flag value is put back by a destructor,
// so it is restored when AProc throws, and nested calls do not close the structure too early.
template <class F>
void TZvInputRowBuffer::WithOpenStructure(F&& AProc) {
  struct TClose {
    bool& flag;
    bool was;
    ~TClose() { flag = was; }
  } close{fCanModifyStructure, fCanModifyStructure};
  fCanModifyStructure = true;
  AProc();
}

// Never shrinks or zeroes existing memory, and the second argument is ignored, so a caller who
// needs a blank row must clear the data first.
void TZvInputRowBuffer::AllocData(int32_t ASize, bool) {
  ZRL_ASSERT(ASize >= 0);
  if (fDataSize >= ASize && !fRow.empty()) return;
  // The first allocation takes at least 1024 bytes, and later ones take twice the request to make
  // adding columns cheap. A record of 9 bytes gets 1024; when it reaches 1030, it gets 2060.
  int64_t n = fRow.empty() ? std::max<int32_t>(ASize, 1024) : 2 * static_cast<int64_t>(ASize);
  ZRL_ASSERT(n <= INT32_MAX);
  fRow.resize(static_cast<size_t>(n), 0);
  fDataSize = static_cast<int32_t>(n);
  fOldDataSize = fDataSize;
}

void TZvInputRowBuffer::Clear() {
  ClearData();
  WithOpenStructure([&] { fStructure->Clear(); });
  fDataSize = 0;
}

void TZvInputRowBuffer::AssignFrom(TZvCustomRowBuffer* ARowBuffer) {
  WithOpenStructure([&] {
    // AllocData does not zero existing memory, so the old row is dropped before the base class
    // sizes and fills the new one.
    ClearData();
    fDataSize = 0;
    TZvCustomRowBuffer::AssignFrom(ARowBuffer);
  });
}

// This buffer cannot be sent without its columns; NetSaveS sends them along.
void TZvInputRowBuffer::NetSave(IZvTCPWriter&) { ZRL_ASSERT_MSG(false, SZvRowBufferNotSupported); }

// Adds a column to a row that may already hold values. The new slot lies at the end, so existing
// offsets stay as they are, and the memory grows on the next AccessRow. The returned index is the
// column count before the addition. The record size has to be raised only after Init, which sets
// fBufferSize.
int32_t TZvInputRowBuffer::AddColumn(const UnicodeString& AName, TZvDataType AType, int32_t ALength) {
  int32_t index = fStructure->FieldCount();
  WithOpenStructure([&] {
    PZvRowBufferField f = fStructure->AddNewField();
    f->Init(AName, AType, ALength);
    fStructure->AddRecordSize(f->fBufferSize);
    if (ZvInTypeSet(GetOutOfRowTypes(), AType)) fStructure->SetHasBlobs(true);
  });
  return index;
}

int32_t TZvInputRowBuffer::NewIntDataN(const UnicodeString& AParamName, const TMaybe<int32_t>& AValue) {
  int32_t i = AddColumn(AParamName, dtInteger, 4);
  SetIntDataN(i, AValue);
  return i;
}

int32_t TZvInputRowBuffer::NewInt64DataN(const UnicodeString& AParamName, const TMaybe<int64_t>& AValue) {
  int32_t i = AddColumn(AParamName, dtInt64, 8);
  SetIntDataN(i, AValue);
  return i;
}

// The column is made just wide enough for this value, apart from the minimum for reference names.
// A longer string set later on the same column is refused.
int32_t TZvInputRowBuffer::NewStrDataN(const UnicodeString& AParamName, const TMaybe<UnicodeString>& AValue) {
  ZRL_ASSERT(AValue.fValue.size() <= static_cast<size_t>(INT32_MAX / 4));
  int32_t i = AddColumn(AParamName, dtString, static_cast<int32_t>(AValue.fValue.size()));
  SetStrDataN(i, AValue);
  return i;
}

int32_t TZvInputRowBuffer::NewGuidDataN(const UnicodeString& AParamName, const TMaybe<TGUID>& AValue) {
  return NewStrDataN(AParamName, TMaybe<UnicodeString>(AValue.GetIsNothing(), ZRLGuid::Pack(AValue.fValue)));
}

// Creates a string column with "A" or "N", the form that GetBoolDataN reads back.
int32_t TZvInputRowBuffer::NewBoolDataN(const UnicodeString& AParamName, const TMaybe<bool>& AValue) {
  return NewStrDataN(AParamName, TMaybe<UnicodeString>(AValue.GetIsNothing(), AValue.fValue ? u"A" : u"N"));
}

int32_t TZvInputRowBuffer::NewFloatDataN(const UnicodeString& AParamName, const TMaybe<double>& AValue,
                                         TZvDataType ADataType) {
  ZRL_ASSERT(ZvInTypeSet(kFloatTypes, ADataType));
  int32_t i = AddColumn(AParamName, ADataType, 8);
  SetFloatDataN(i, AValue);
  return i;
}

int32_t TZvInputRowBuffer::NewBlobDataN(const UnicodeString& AParamName, const TMaybe<TStream*>& AStream) {
  int32_t i = AddColumn(AParamName, dtVarBytes, kBlockSlot);
  SetBlobDataN(i, AStream);
  return i;
}

int32_t TZvInputRowBuffer::NewBlobDataN(const UnicodeString& AParamName, const TMaybe<TBytes>& AData) {
  int32_t i = AddColumn(AParamName, dtVarBytes, kBlockSlot);
  SetBlobDataN(i, AData);
  return i;
}

int32_t TZvInputRowBuffer::NewMemoDataN(const UnicodeString& AParamName, const TMaybe<TStream*>& AStream) {
  int32_t i = AddColumn(AParamName, dtMemo, kBlockSlot);
  SetMemoDataN(i, AStream);
  return i;
}

int32_t TZvInputRowBuffer::NewMemoDataN(const UnicodeString& AParamName, const TMaybe<UnicodeString>& AText) {
  int32_t i = AddColumn(AParamName, dtMemo, kBlockSlot);
  SetMemoDataN(i, AText);
  return i;
}

int32_t TZvInputRowBuffer::NewFromParam(TZvParameter* AParam) {
  ZRL_ASSERT(AParam != nullptr);
  const UnicodeString& name = AParam->Name();
  switch (AParam->GetDataType()) {
    case dtString: case dtBoolean: return NewStrData(name, AParam->GetAsString());
    case dtInteger: return NewIntData(name, AParam->GetAsInteger());
    // Date and time parameters become plain dtFloat columns, so their original type does not
    // survive in the row.
    case dtFloat: case dtDate: case dtTime: case dtDateTime: return NewFloatData(name, AParam->GetAsFloat(), dtFloat);
    case dtVarBytes: {
      auto* raw = dynamic_cast<TZvRawParameter*>(AParam);
      ZRL_ASSERT(raw != nullptr);
      TMemoryStream s;
      raw->SaveDataToStream(s);
      return NewBlobData(name, s.Bytes());
    }
    case dtMemo: {
      auto* memo = dynamic_cast<TZvCustomMemoParameter*>(AParam);
      ZRL_ASSERT(memo != nullptr);
      TMemoryStream s;
      memo->SaveDataToStream(s);
      return NewMemoData(name, s);
    }
    case dtInt64: return NewInt64Data(name, AParam->GetAsInt64());
    default: ZRL_ASSERT(false);
  }
}

void TZvInputRowBuffer::NewFromParams(TZvParameters* AParams) {
  if (!AParams) return;
  for (TZvParameter* p : *AParams) NewFromParam(p);
}

// Rebuilds the columns from the source's values instead of copying its record, as AssignFrom does.
// String columns shrink to their current text, date and time columns become dtFloat, and nulls are
// carried over. The source must be another object because Clear empties this one first.
void TZvInputRowBuffer::Assign(TZvInputRowBuffer* ASource) {
  ZRL_ASSERT(ASource != nullptr && ASource != this);
  Clear();
  for (int32_t i = 0; i < ASource->Structure().FieldCount(); ++i) {
    const auto& f = ASource->Structure().Fields(i);
    switch (f.fDataType) {
      case dtString: NewStrDataN(f.fFieldName, ASource->GetStrDataN(i)); break;
      case dtInteger: NewIntDataN(f.fFieldName, ASource->GetIntDataN(i)); break;
      case dtBoolean: NewBoolDataN(f.fFieldName, ASource->GetBoolDataN(i)); break;
      case dtFloat: case dtDate: case dtTime: case dtDateTime:
        NewFloatDataN(f.fFieldName, ASource->GetFloatDataN(i), dtFloat);
        break;
      case dtVarBytes: {
        // The value returned by the getter refers to this stream, so it must live until the new
        // column has taken its bytes. No rewind is needed, as StreamBytes starts at position 0.
        TMemoryStream s;
        auto v = ASource->GetBlobDataN(i, s);
        NewBlobDataN(f.fFieldName, v);
        break;
      }
      case dtMemo: {
        TMemoryStream s;
        auto v = ASource->GetMemoDataN(i, s);
        NewMemoDataN(f.fFieldName, v);
        break;
      }
      case dtInt64: NewInt64DataN(f.fFieldName, ASource->GetInt64DataN(i)); break;
      default: ZRL_ASSERT(false);
    }
  }
}

// ---------------------------------------------------------------------------
// TZvMultiRowsBuffer

TZvMultiRowsBuffer::TZvMultiRowsBuffer() {
  // The head of each frame carries this number, and NetLoadHead refuses any other. Rows here have
  // no length of their own, unlike those of the base class, and the batch buffer uses 2.
  fLoadSaveVersion = 1;
  Clear();
}

// Rows lie one after another, so row 3 with an 18-byte record starts at byte 54. The limit is the
// room, not fRowCount, and a cursor outside the room gives nullptr.
uint8_t* TZvMultiRowsBuffer::CurrentRow() const {
  if (fMultiRowBuffer.empty() || fCurrentRow < 0 || fCurrentRow >= fAvailableRows) return nullptr;
  return const_cast<uint8_t*>(fMultiRowBuffer.data()) + static_cast<size_t>(fCurrentRow) * fStructure->RecordSize();
}

// The lists grow to the current room on demand, which can move them. Do not hold a returned
// reference across a call that adds rows.
TZvCustomRowBuffer::TBlockRow& TZvMultiRowsBuffer::CurrentBlocks() {
  ZRL_ASSERT(fCurrentRow >= 0 && fCurrentRow < fAvailableRows);
  if (fRowsBlocks.size() < static_cast<size_t>(fAvailableRows)) fRowsBlocks.resize(fAvailableRows);
  return fRowsBlocks[fCurrentRow];
}

// Forgets the rows but leaves their bytes in the block, so NewRow wipes the slot it hands out.
void TZvMultiRowsBuffer::ClearRowsData() {
  fRowsBlocks.clear();
  fCurrentRow = 0;
  fRowCount = 0;
}

void TZvMultiRowsBuffer::ClearData() {
  ClearRowsData();
  TBytes().swap(fMultiRowBuffer);
  fOldDataSize = 0;
}

void TZvMultiRowsBuffer::Clear() {
  ClearData();
  fAvailableRows = InitialRows;
}

// The product is made in 64 bits, so too many rows fail here instead of wrapping to a small size.
int32_t TZvMultiRowsBuffer::GetAllocSize() const {
  int64_t n = static_cast<int64_t>(fAvailableRows) * fStructure->RecordSize();
  ZRL_ASSERT(n >= 0 && n <= INT32_MAX);
  return static_cast<int32_t>(n);
}

// Existing rows keep their bytes and, unlike with AllocData, the cursor stays where it is.
void TZvMultiRowsBuffer::ResizeBlock(int32_t ARows) {
  int64_t n = static_cast<int64_t>(ARows) * fStructure->RecordSize();
  ZRL_ASSERT(ARows >= 0 && n <= INT32_MAX);
  fMultiRowBuffer.resize(static_cast<size_t>(n), 0);
  fOldDataSize = static_cast<int32_t>(n);
}

void TZvMultiRowsBuffer::AllocData(int32_t ASize, bool AZero) {
  ZRL_ASSERT(ASize >= 0);
  // Rows are forgotten only if there was memory. A structure with no columns has a record size of
  // 0 and its block stays empty, and its row count must survive the allocation that NewRow repeats
  // for each row.
  if (AZero && !fMultiRowBuffer.empty()) ClearRowsData();
  if (AZero) fMultiRowBuffer.assign(static_cast<size_t>(ASize), 0);
  else fMultiRowBuffer.resize(static_cast<size_t>(ASize), 0);
  fOldDataSize = ASize;
  fCurrentRow = 0;
}

void TZvMultiRowsBuffer::NextRow() {
  ZRL_ASSERT(!fMultiRowBuffer.empty());
  // Moves the cursor without a limit; past the room, CurrentRow gives nullptr.
  ++fCurrentRow;
}

void TZvMultiRowsBuffer::NewRow() {
  if (fMultiRowBuffer.empty()) {
    // After an empty row set was loaded the room is 0: start as a new buffer.
    if (fAvailableRows <= 0) fAvailableRows = InitialRows;
    // Reached when rows were counted without any memory behind them, as happens with a record size
    // of 0. The room has to exceed the count for the new row to fall inside it.
    if (fRowCount >= fAvailableRows) fAvailableRows = fRowCount + InitialRows;
    AllocData(GetAllocSize(), true);
  }
  if (fRowCount >= fAvailableRows) {
    // The room doubles until MaxGrowRows is reached and then grows by that fixed step, so large
    // buffers do not double. With a room of 8 and a step limit of at least 8, the new room is 16.
    int64_t grown = static_cast<int64_t>(fAvailableRows) + std::min(std::max(fAvailableRows, 1), MaxGrowRows);
    ZRL_ASSERT(grown * fStructure->RecordSize() <= INT32_MAX);
    fAvailableRows = static_cast<int32_t>(grown);
    ResizeBlock(fAvailableRows);
  }
  fCurrentRow = fRowCount;
  // The slot may hold bytes of an earlier row. With a record size of 0 there is no row, and
  // nothing is wiped.
  if (uint8_t* row = CurrentRow()) std::memset(row, 0, static_cast<size_t>(fStructure->RecordSize()));
  if (static_cast<size_t>(fCurrentRow) < fRowsBlocks.size()) fRowsBlocks[fCurrentRow].clear();
  ++fRowCount;
}

// Reserves room ahead of a known number of rows to avoid regrowth. It is allowed only before the
// first row, because the allocation starts from zeroed memory.
void TZvMultiRowsBuffer::GuessRowsCount(int32_t ACount) {
  ZRL_ASSERT(ACount > 0 && fRowCount == 0);
  if (!fMultiRowBuffer.empty() && fAvailableRows == ACount) return;
  ClearRowsData();
  fAvailableRows = ACount;
  AllocData(GetAllocSize(), true);
}

// Runs AProc with the cursor on each row in turn. AProc must not move the cursor or add rows,
// since the loop steps on from wherever the cursor is left. Afterwards the cursor stands behind
// the last row, so position it before using the accessors.
void TZvMultiRowsBuffer::Each(const std::function<void(TZvCustomRowBuffer&)>& AProc) {
  FirstRow();
  for (int32_t i = 0; i < fRowCount; ++i, ++fCurrentRow) AProc(*this);
}

void TZvMultiRowsBuffer::Each(const std::function<void(TZvCustomRowBuffer&, int32_t)>& AProc) {
  FirstRow();
  for (int32_t i = 0; i < fRowCount; ++i, ++fCurrentRow) AProc(*this, i);
}

void TZvMultiRowsBuffer::AssignFrom(TZvCustomRowBuffer* ARowBuffer) {
  ZRL_ASSERT(ARowBuffer != nullptr);
  if (ARowBuffer == this) return;
  // A single row overwrites the current row and adds none; a source with many rows replaces the
  // whole content further down.
  if (auto* single = dynamic_cast<TZvRowBuffer*>(ARowBuffer)) {
    // Into the current row, which must have the source's layout.
    ZRL_ASSERT(single->Structure().RecordSize() == fStructure->RecordSize() &&
               single->Structure().FieldCount() == fStructure->FieldCount());
    ZRL_ASSERT_MSG(single->GetOutOfRowTypes() == GetOutOfRowTypes(), SZvRowBufferNotImplemented);
    uint8_t* row = AccessRow();
    if (const uint8_t* src = static_cast<TZvCustomRowBuffer*>(single)->CurrentRow()) std::memcpy(row, src, fStructure->RecordSize());
    else std::memset(row, 0, fStructure->RecordSize());
    CopyBlobsFrom(*single);
    return;
  }
  auto* multi = dynamic_cast<TZvMultiRowsBuffer*>(ARowBuffer);
  ZRL_ASSERT_MSG(multi != nullptr && multi->GetOutOfRowTypes() == GetOutOfRowTypes(), SZvRowBufferNotImplemented);
  Clear();
  fStructure->Clear();
  fStructure->AssignFrom(multi->Structure());
  // Copying goes through the source's cursor, which is moved from row to row and put back at the
  // end. NewRow sets the cursor on this side, so both stand on the same row when the blocks are
  // copied.
  int32_t keep = multi->fCurrentRow;
  for (int32_t r = 0; r < multi->fRowCount; ++r) {
    NewRow();
    multi->fCurrentRow = r;
    std::memcpy(CurrentRow(), multi->CurrentRow(), fStructure->RecordSize());
    CopyBlobsFrom(*multi);
  }
  multi->fCurrentRow = keep;
}

// Writes the record without a length in front, since every row has the size given by the
// structure. NetLoadData below relies on that.
void TZvMultiRowsBuffer::NetSaveData(IZvTCPWriter& AWriter) {
  AWriter.WriteBinary(CurrentRow(), fStructure->RecordSize());
}

void TZvMultiRowsBuffer::NetLoadData(IZvTCPReader& AReader) {
  AReader.ReadBinary(CurrentRow(), fStructure->RecordSize());
}

void TZvMultiRowsBuffer::NetSaveRows(IZvTCPWriter& AWriter, bool AWithStructure) {
  NetSaveHead(AWriter, AWithStructure);
  AWriter.WriteInteger(fRowCount);
  // Rows are written through the cursor, which stands behind the last row afterwards.
  FirstRow();
  for (int32_t i = 0; i < fRowCount; ++i, ++fCurrentRow) NetSaveRow(AWriter);
}

void TZvMultiRowsBuffer::NetSave(IZvTCPWriter& AWriter) { NetSaveRows(AWriter, false); }

void TZvMultiRowsBuffer::NetSaveS(IZvTCPWriter& AWriter) { NetSaveRows(AWriter, true); }

void TZvMultiRowsBuffer::NetLoad(IZvTCPReader& AReader) {
  // The frame is loaded beside what the buffer holds, which is put back
  // whole when the frame fails anywhere (header, counts or a row).
  TZvRowBufferStructure::TLoadState structure = fStructure->SaveLoadState();
  TBytes rows;
  // Swapping moves the old rows aside without copying them and leaves an empty buffer, so the load
  // starts fresh and putting them back is another swap.
  rows.swap(fMultiRowBuffer);
  std::vector<TBlockRow> blocks;
  blocks.swap(fRowsBlocks);
  const int32_t rowCount = fRowCount, availableRows = fAvailableRows, currentRow = fCurrentRow,
                oldDataSize = fOldDataSize;
  try {
    // Has to match the emptied buffer, or AccessRow would take the old size for memory that is no
    // longer there.
    fOldDataSize = 0;
    LoadRows(AReader);
  } catch (...) {
    fStructure->RestoreLoadState(std::move(structure));
    fMultiRowBuffer.swap(rows);
    fRowsBlocks.swap(blocks);
    fRowCount = rowCount;
    fAvailableRows = availableRows;
    fCurrentRow = currentRow;
    fOldDataSize = oldDataSize;
    throw;
  }
}

void TZvMultiRowsBuffer::LoadRows(IZvTCPReader& AReader) {
  ClearRowsData();
  NetLoadHead(AReader);
  int32_t n = AReader.ReadInteger();
  // Every row takes its record and its out-of-row flag.
  if (n < 0 || n > AReader.GetBytesLeft() / (static_cast<int64_t>(fStructure->RecordSize()) + 1))
    StructureDiffers();
  if (n == 0) {
    ClearData();
    // No rows means no room either; NewRow goes back to InitialRows when a row is added later.
    fAvailableRows = 0;
    return;
  }
  fAvailableRows = n;
  // The room is exactly the number of rows announced, so the NewRow calls below need not grow it.
  // The count was checked before: with an 18-byte record and 100 bytes left, at most 100 / 19 = 5
  // rows pass.
  AllocData(GetAllocSize(), true);
  for (int32_t i = 0; i < n; ++i) {
    NewRow();
    NetLoadRow(AReader);
  }
  ZRL_ASSERT(fRowCount == n);
}

int32_t TZvParamMultiRowsBuffer::Named(StringView AName) const {
  int32_t i = fStructure->FindField(AName);
  ZRL_ASSERT(i >= 0);
  return i;
}

void TZvParamMultiRowsBuffer::CreateParameters(TZvParameters* AParams) {
  ZRL_ASSERT(AParams != nullptr);
  CFxBufferFunc::CreateParametersFromRowBuffer(this, AParams);
}

// ---------------------------------------------------------------------------
// TZvBatchRowsBuffer

TZvBatchRowsBuffer::TZvBatchRowsBuffer() { fLoadSaveVersion = 2; }

// Strings of this buffer are in blocks, so the in-row reading of the base class does not apply. A
// memo column is passed on as before.
TMaybe<UnicodeString> TZvBatchRowsBuffer::GetStrDataN(int32_t AIndex) {
  const auto& f = CheckedField(AIndex);
  if (f.fDataType == dtMemo) return GetMemoDataN(AIndex);
  ZRL_ASSERT(f.fDataType == dtString);
  const TBytes* b;
  bool isNull = ReadBlock(AIndex, b);
  return TMaybe<UnicodeString>(isNull, b ? BytesToUnicode(b->data(), b->size()) : UnicodeString());
}

// The length is not limited by the slot, only by the 32-bit byte count: two bytes a character have
// to fit it.
void TZvBatchRowsBuffer::SetStrDataN(int32_t AIndex, const TMaybe<UnicodeString>& AValue) {
  ZRL_ASSERT(CheckedField(AIndex).fDataType == dtString);
  ZRL_ASSERT(AValue.fValue.size() <= static_cast<size_t>(INT32_MAX / 2));
  WriteBlock(AIndex, AValue.fValue.data(), static_cast<int32_t>(2 * AValue.fValue.size()), AValue.GetIsNothing());
}

void TZvBatchRowsBuffer::AssignFrom(TZvCustomRowBuffer*) { ZRL_ASSERT_MSG(false, SZvRowBufferNotSupported); }

void TZvBatchRowsBuffer::NetSave(IZvTCPWriter&) { ZRL_ASSERT_MSG(false, SZvRowBufferNotSupported); }

// Builds one column for each parameter, in order. The outer BeginUpdate makes the inner updates
// nest, so the owner's data is reset once and the structure is marked as changed once. Booleans
// become strings, and dates and times become floats.
void TZvBatchRowsBuffer::CreateStructure(TZvParameters* AParams) {
  ZRL_ASSERT(AParams != nullptr);
  fStructure->BeginUpdate();
  try {
    fStructure->Clear();
    for (TZvParameter* p : *AParams) {
      TZvDataType type;
      int32_t length;
      switch (p->GetDataType()) {
        case dtString: type = dtString; length = 4; break;
        case dtInteger: type = dtInteger; length = 4; break;
        case dtBoolean: type = dtString; length = 12; break;
        case dtFloat: case dtDate: case dtTime: case dtDateTime: type = dtFloat; length = 8; break;
        case dtVarBytes: type = dtVarBytes; length = 12; break;
        case dtMemo: type = dtMemo; length = 12; break;
        case dtInt64: type = dtInt64; length = 8; break;
        default: ZRL_ASSERT(false);
      }
      PZvRowBufferField f = fStructure->AddNewField();
      f->Init(p->Name(), type, length);
      // Strings are out of row here: their slot is a size and a reference.
      if (type == dtString) f->fBufferSize = kBlockSlot + 1;
    }
    // Needed because AddNewField and Init do not touch the record size. It also sets the blob
    // flag, without which the blocks would not be copied or sent.
    fStructure->CalculateRecordSize();
  } catch (...) {
    // Closes the update on failure too; otherwise the counter would stay raised and later updates
    // would count as nested.
    fStructure->EndUpdate();
    throw;
  }
  fStructure->EndUpdate();
}

void TZvBatchRowsBuffer::FillFromParameters(TZvParameters* AParams) {
  ZRL_ASSERT(AParams != nullptr);
  // Parameters are matched by position, and each name must agree with its column. Fewer parameters
  // than columns are allowed, and the columns left over keep the zeros from NewRow.
  ZRL_ASSERT(AParams->Count() <= fStructure->FieldCount());
  int32_t i = 0;
  for (TZvParameter* p : *AParams) {
    const auto& f = fStructure->Fields(i);
    ZRL_ASSERT(SameText(f.fFieldName, p->Name()));
    TZvDataType pt = p->GetDataType();
    // Repeats the type mapping of CreateStructure, so both have to change together.
    if (pt == dtBoolean) ZRL_ASSERT(f.fDataType == dtString);
    else if (pt == dtDate || pt == dtTime || pt == dtDateTime) ZRL_ASSERT(f.fDataType == dtFloat);
    else ZRL_ASSERT(f.fDataType == pt);
    switch (f.fDataType) {
      case dtString: SetStrData(i, p->GetAsString()); break;
      case dtInteger: TZvCustomRowBuffer::SetIntData(i, p->GetAsInteger()); break;
      case dtFloat: case dtDate: case dtTime: case dtDateTime: SetFloatData(i, p->GetAsFloat()); break;
      case dtVarBytes: {
        auto* raw = dynamic_cast<TZvRawParameter*>(p);
        ZRL_ASSERT(raw != nullptr);
        TMemoryStream s;
        raw->SaveDataToStream(s);
        SetBlobData(i, s);
        break;
      }
      case dtMemo: {
        auto* memo = dynamic_cast<TZvCustomMemoParameter*>(p);
        ZRL_ASSERT(memo != nullptr);
        TMemoryStream s;
        memo->SaveDataToStream(s);
        SetMemoData(i, s);
        break;
      }
      case dtInt64: TZvCustomRowBuffer::SetIntData(i, static_cast<int64_t>(p->GetAsInt64())); break;
      default: ZRL_ASSERT(false);
    }
    ++i;
  }
}

void TZvBatchRowsBuffer::NewRowFromParameters(TZvParameters* AParams) {
  ZRL_ASSERT(AParams != nullptr);
  // The parameters of the first row define the columns. Later rows must bring the same names and
  // types in the same order, or FillFromParameters stops.
  if (fStructure->FieldCount() == 0 && fRowCount == 0) CreateStructure(AParams);
  NewRow();
  FillFromParameters(AParams);
}

// Finds the longest string of each string column over all rows, in bytes: "abc" counts 6.
// Serialize writes MaxStrSize, so a saved structure carries the figures of the last run. The scan
// uses the cursor and puts it back.
void TZvBatchRowsBuffer::UpdateMaxStrSize() {
  for (int32_t i = 0; i < fStructure->FieldCount(); ++i) fStructure->GetField(i)->MaxStrSize = 0;
  if (!fStructure->HasBlobs()) return;
  int32_t keep = fCurrentRow;
  for (fCurrentRow = 0; fCurrentRow < fRowCount; ++fCurrentRow) {
    TBlockRow& blocks = CurrentBlocks();
    // A row whose long columns were never written has an empty block list, hence the second limit.
    for (int32_t i = 0; i < fStructure->FieldCount() && static_cast<size_t>(i) < blocks.size(); ++i) {
      PZvRowBufferField f = fStructure->GetField(i);
      if (f->fDataType == dtString)
        f->MaxStrSize = std::max(f->MaxStrSize, static_cast<int32_t>(blocks[i].size()));
    }
  }
  fCurrentRow = keep;
}

// ---------------------------------------------------------------------------
// Parameters from columns

void CFxBufferFunc::GetParam(TZvCustomRowBuffer* ARowBuffer, int32_t AIndex, TZvParameter* AParam) {
  ZRL_ASSERT(ARowBuffer != nullptr && AParam != nullptr);
  // The parameter's type decides, not the column's, and the getters convert: a dtInteger parameter
  // can be filled from an int64 column as long as the value fits 32 bits.
  switch (AParam->GetDataType()) {
    case dtString: AParam->SetAsString(ARowBuffer->GetStrData(AIndex)); break;
    case dtInteger: AParam->SetAsInteger(ARowBuffer->GetIntData(AIndex)); break;
    case dtFloat: AParam->SetAsFloat(ARowBuffer->GetFloatData(AIndex)); break;
    case dtDate: case dtTime: case dtDateTime: AParam->SetAsDateTime(ARowBuffer->GetFloatData(AIndex)); break;
    case dtVarBytes: {
      auto* raw = dynamic_cast<TZvRawParameter*>(AParam);
      ZRL_ASSERT(raw != nullptr);
      TMemoryStream s;
      ARowBuffer->GetBlobData(AIndex, s);
      // Filling the stream left its position at the end, and the parameter should load from the
      // first byte.
      s.SetPosition(0);
      raw->LoadDataFromStream(s);
      break;
    }
    case dtMemo: {
      auto* memo = dynamic_cast<TZvCustomMemoParameter*>(AParam);
      ZRL_ASSERT(memo != nullptr);
      TMemoryStream s;
      ARowBuffer->GetMemoData(AIndex, s);
      s.SetPosition(0);
      memo->LoadDataFromStream(s);
      break;
    }
    case dtInt64: AParam->SetAsInt64(ARowBuffer->GetInt64Data(AIndex)); break;
    default: ZRL_ASSERT(false);
  }
}

// Replaces the list with one parameter for each column, in column order and with the column's type
// and name. Values come from the current row, so a multi-row buffer needs its cursor placed first.
void CFxBufferFunc::CreateParametersFromRowBuffer(TZvCustomRowBuffer* ARowBuffer, TZvParameters* AParams) {
  ZRL_ASSERT(ARowBuffer != nullptr && AParams != nullptr);
  AParams->Clear();
  auto& s = ARowBuffer->Structure();
  for (int32_t i = 0; i < s.FieldCount(); ++i) {
    const auto& f = s.Fields(i);
    GetParam(ARowBuffer, i, AParams->NewFromDataType(f.fDataType, f.fFieldName));
  }
}

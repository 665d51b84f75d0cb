/*
 * Implements a data set whose rows are objects held in a collection, together with its record
 * buffers, field access, blob streams, master link and cached updates. Opening creates the
 * collection and navigator and lays out one byte buffer per record; reading moves the navigator,
 * turns the item into named parameters and writes those into the buffer. Posting runs the other
 * way: buffer to parameters, parameters to item, then validation, then a save or an entry in the
 * update cache. The navigator, the zero-based fRecNo and the bookmark kept in each buffer tie a
 * displayed row to its item, so the code sets the navigator before it resyncs. Layout, buffers and
 * bound fields belong to an open data set, and closing applies the cache before it releases them.
 */
#include "uDataset.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "StringList.h"
#include "iAppContext.h"
#include "iBusinessFields.h"
#include "iBusinessObjects.h"
#include "iBusinessStructure.h"
#include "iZRLScope.h"
#include "uDataCol.h"
#include "uDataCollectionNavigators.h"
#include "uDataSetEventHandlers.h"
#include "uError.h"
#include "uHelperTObject.h"
#include "uLogs.h"
#include "uRowBuffer.h"
#include "uFunc.h"
#include "uRegex.h"
#include "iDateTime.h"
#include "iFormatSettings.h"
#include "uObjects.h"
#include "iDataSet.h"
#include "iProfilerACe.h"
#include "uCoreFunc.h"
#include "uParams.h"
#include "uZRLMemoryStream.h"


// ---------------------------------------------------------------------------
// Seams and the shared log

namespace {

// Guards the resolver, service and highlighter slots below. Readers copy a slot under the lock and
// call the copy after releasing it, so a callback may itself set or read a slot without blocking
// on this non-recursive mutex.
std::mutex gDatasetSeamLock;
// The slots are function-local statics, built on first use, so a setter may run before this unit's
// own globals have been initialised.
TZvParentFormResolver& ParentFormResolverSlot() {
  static TZvParentFormResolver resolver;
  return resolver;
}
TZvMessageParentResolver& MessageParentSlot() {
  static TZvMessageParentResolver resolver;
  return resolver;
}
IRef<IZvReadOnlyControlsService>& ReadOnlyServiceSlot() {
  static IRef<IZvReadOnlyControlsService> service;
  return service;
}
// Null before uDatasetInitialization and after uDatasetFinalization; LogOperation tests for that
// and then writes nothing.
TZvDatasetLog* gDataSetLog = nullptr;
std::function<void()>& ActiveControlHighlighterSlot() {
  static std::function<void()> highlighter;
  return highlighter;
}

// A day number and milliseconds of a native date, time or date-time value,
// clamped as the data sets show them: no negative time, no day before 1.
TTimeStamp DatasetDecodeNative(TFieldType AType, const uint8_t* AData) {
  TTimeStamp ts;
  // A date is a 4-byte day number, a time is 4 bytes of milliseconds, and a date-time is a double
  // counting milliseconds in total. DatasetEncodeNative must keep to the same three forms.
  if (AType == ftDate) {
    std::memcpy(&ts.Date, AData, 4);
  } else if (AType == ftTime) {
    std::memcpy(&ts.Time, AData, 4);
    ts.Date = DateDelta;
  } else {
    double v;
    std::memcpy(&v, AData, 8);
    // The size limit keeps the day number inside int32: 9.0e15 / 86400000 is about 104 million.
    // Within it the value is split into days and the rest, so 172801500 gives day 2 and 1500 ms.
    // Zero, NaN and infinite values skip the split and get their day from the clamps below.
    if (v != 0 && std::isfinite(v) && std::fabs(v) < 9.0e15) {
      const double day = std::trunc(v / 86400000.0);
      ts.Date = static_cast<int32_t>(day);
      ts.Time = static_cast<int32_t>(v - day * 86400000.0);
    }
  }
  // Truncation goes towards zero, so a negative value can leave a negative rest: -1 gives day 0
  // and -1 ms, which these two lines turn into day 1 and 0 ms.
  if (ts.Time < 0) ts.Time = 0;
  if (ts.Date < 1) ts.Date = 1;
  return ts;
}

// Counterpart of DatasetDecodeNative. A date drops the time part and a time drops the day; a
// date-time joins both, so day 2 with 1500 ms becomes 172801500.0.
void DatasetEncodeNative(TFieldType AType, const TTimeStamp& ATs, uint8_t* AData) {
  if (AType == ftDate) {
    std::memcpy(AData, &ATs.Date, 4);
  } else if (AType == ftTime) {
    std::memcpy(AData, &ATs.Time, 4);
  } else {
    const double v = static_cast<double>(ATs.Date) * 86400000.0 + ATs.Time;
    std::memcpy(AData, &v, 8);
  }
}

bool DatasetIsDateType(TFieldType AType) { return AType == ftDate || AType == ftTime || AType == ftDateTime; }

// Copies the bytes out instead of casting the pointer, because fields are packed into the record
// without padding and a value may start at an address its type is not aligned for.
template <class T>
T DatasetLoad(const void* AData) {
  T v;
  std::memcpy(&v, AData, sizeof(T));
  return v;
}
template <class T>
void DatasetStore(void* AData, T AValue) {
  std::memcpy(AData, &AValue, sizeof(T));
}

// Finds row parameters by field name: a short list is searched directly,
// a long one through its name index (built once per transfer).
class TDatasetRowFinder {
 public:
  explicit TDatasetRowFinder(TZvParameters* AParams) : fParams(AParams) {
    // With 16 parameters or fewer the index pointer stays null, and Find reads that as the sign to
    // walk the list. The finder keeps the plain list pointer, so the list must outlive it.
    if (AParams->Count() > 16) fIndex = AParams->FastFind();
  }
  TZvParameter* Find(const UnicodeString& AName) {
    TZvParameter* found = nullptr;
    if (fIndex) return fIndex->Find(AName, found) ? found : nullptr;
    for (TZvParameter* p : *fParams)
      if (AnsiSameText(p->Name(), AName)) return p;
    return nullptr;
  }

 private:
  TZvParameters* fParams;
  IRef<TZvParameters::IZvFastFind> fIndex;
};

// Sizes of the service parts of a record buffer, which is laid out as stored fields, calculated
// fields, one 8-byte slot per blob field, 16 bytes of record info, then the bookmark. The bookmark
// flag is byte 8 of the record info.
constexpr size_t kRecInfoSize = 16;
constexpr size_t kBookmarkFlagOfs = 8;
constexpr size_t kBlobSlotSize = 8;

}  // namespace

void ZvSetDataSetParentFormResolver(TZvParentFormResolver AResolver, TZvMessageParentResolver AAsForm) {
  std::lock_guard<std::mutex> lock(gDatasetSeamLock);
  ParentFormResolverSlot() = std::move(AResolver);
  MessageParentSlot() = std::move(AAsForm);
}

TForm* ZvDataSetMessageParent(TCustomForm* AForm) {
  TZvMessageParentResolver resolver;
  {
    std::lock_guard<std::mutex> lock(gDatasetSeamLock);
    resolver = MessageParentSlot();
  }
  return resolver && AForm ? resolver(AForm) : nullptr;
}

TCustomForm* ZvResolveParentForm(TComponent* AComponent) {
  TZvParentFormResolver resolver;
  {
    std::lock_guard<std::mutex> lock(gDatasetSeamLock);
    resolver = ParentFormResolverSlot();
  }
  return resolver && AComponent ? resolver(AComponent) : nullptr;
}

void ZvSetReadOnlyControlsService(IRef<IZvReadOnlyControlsService> AService) {
  std::lock_guard<std::mutex> lock(gDatasetSeamLock);
  ReadOnlyServiceSlot() = std::move(AService);
}

IRef<IZvReadOnlyControlsService> ZvReadOnlyControlsService() {
  std::lock_guard<std::mutex> lock(gDatasetSeamLock);
  return ReadOnlyServiceSlot();
}

TZvCustomLog* ZvDataSetLog() { return gDataSetLog; }

void uDatasetInitialization() {
  // A repeated call keeps the log that already exists.
  if (!gDataSetLog) gDataSetLog = new TZvDatasetLog(u"DataSet", true);
}

void uDatasetFinalization() {
  delete gDataSetLog;
  // Cleared so that ZvDataSetLog answers null afterwards and a later initialisation can create the
  // log again.
  gDataSetLog = nullptr;
}

// ---------------------------------------------------------------------------
// Type mappings

TZvParameter* ZvCreateParamFromFieldType(TFieldType AFieldType, const UnicodeString& AName) {
  // The caller owns the new parameter. A field type with no counterpart gives null, and callers in
  // this unit treat that as a field to skip or a value not available. Narrow and wide strings both
  // become dtString, and both plain memo types become dtMemo.
  TZvDataType dt;
  switch (AFieldType) {
    case ftString:
    case ftWideString: dt = dtString; break;
    case ftSmallint: dt = dtSmallint; break;
    case ftInteger: dt = dtInteger; break;
    case ftWord: dt = dtWord; break;
    case ftBoolean: dt = dtBoolean; break;
    case ftFloat: dt = dtFloat; break;
    case ftCurrency: dt = dtCurrency; break;
    case ftBCD: dt = dtBCD; break;
    case ftDate: dt = dtDate; break;
    case ftTime: dt = dtTime; break;
    case ftDateTime: dt = dtDateTime; break;
    case ftBytes: dt = dtBytes; break;
    case ftVarBytes: dt = dtVarBytes; break;
    case ftAutoInc: dt = dtAutoInc; break;
    case ftBlob: dt = dtBlob; break;
    case ftMemo:
    case ftWideMemo: dt = dtMemo; break;
    case ftGraphic: dt = dtGraphic; break;
    case ftFmtMemo: dt = dtFmtMemo; break;
    case ftTypedBinary: dt = dtTypedBinary; break;
    case ftCursor: dt = dtCursor; break;
    case ftLargeint: dt = dtInt64; break;
    default: return nullptr;
  }
  return TZvParameter::CreateFromDataType(dt, AName);
}

// Not an exact inverse of ZvCreateParamFromFieldType: byte types come back as ftBlob, and text
// comes back as ftWideString. ftString is not produced here, which matters because the buffer
// conversions below reject it.
TFieldType ZvFieldTypeFromDataType(TZvDataType ADataType) {
  switch (ADataType) {
    case dtString: return ftWideString;
    case dtSmallint: return ftSmallint;
    case dtInteger: return ftInteger;
    case dtWord: return ftWord;
    case dtBoolean: return ftBoolean;
    case dtFloat: return ftFloat;
    case dtCurrency: return ftCurrency;
    case dtBCD: return ftBCD;
    case dtDate: return ftDate;
    case dtTime: return ftTime;
    case dtDateTime: return ftDateTime;
    case dtBytes:
    case dtVarBytes:
    case dtBlob: return ftBlob;
    case dtAutoInc: return ftAutoInc;
    case dtMemo: return ftWideMemo;
    case dtGraphic: return ftGraphic;
    case dtFmtMemo: return ftFmtMemo;
    case dtTypedBinary: return ftTypedBinary;
    case dtCursor: return ftCursor;
    case dtInt64: return ftLargeint;
    default: return ftUnknown;
  }
}

// Tells the field definition code when to pass size 0. Strings, byte arrays and blobs answer
// false, since their definitions need a real length.
bool ZvIsFixedSizeFieldType(TFieldType AFieldType) {
  switch (AFieldType) {
    case ftUnknown:
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftAutoInc:
    case ftLargeint: return true;
    default: return false;
  }
}

TZvParameter* ZvCreateParamFromField(TField* AField) {
  // Held by a unique_ptr until the end, so a conversion that throws does not leak the parameter.
  std::unique_ptr<TZvParameter> param(ZvCreateParamFromFieldType(AField->DataType(), AField->FieldName()));
  if (!param) return nullptr;
  // The extra byte keeps the pointer valid for a field of size 0. The block starts zeroed, so a
  // read that delivers nothing is converted from zeros and not from stray memory.
  std::vector<uint8_t> block(static_cast<size_t>(std::max(AField->DataSize(), 0)) + 1, 0);
  if (!AField->IsBlob()) AField->GetData(block.data());
  ZvFieldBufferToParam(param.get(), AField, block.data());
  return param.release();
}

// Blob fields ignore ABuffer and take their content from the field itself, that is from the record
// in use. Other types read ABuffer in the native layout of the field. A null parameter, or a null
// buffer for a field that is not a blob, leaves everything as it was.
void ZvFieldBufferToParam(TZvParameter* AParam, TField* AField, const void* ABuffer) {
  if (!AParam) return;
  if (AField->IsBlob()) {
    auto* blob = static_cast<TBlobField*>(AField);
    TZRLMemoryStream stream;
    blob->SaveToStream(stream);
    // Saving leaves the stream at its end; a load from there would find no data.
    stream.SetPosition(0);
    if (auto* raw = dynamic_cast<TZvRawParameter*>(AParam))
      raw->LoadDataFromStream(stream);
    else if (auto* memo = dynamic_cast<TZvCustomMemoParameter*>(AParam))
      memo->LoadDataFromStream(stream);
    else
      throw EZvDataSetException(SZvFieldToParamError);
    return;
  }
  if (!ABuffer) return;
  const auto* data = static_cast<const uint8_t*>(ABuffer);
  const int size = AField->DataSize();
  switch (AField->DataType()) {
    case ftString: ZRLAssertFailed(SZvUnsupportedFtString, __FILE__, __LINE__);
    // 16-bit types differ only in how the same two bytes are widened: FF FF is -1 as a smallint
    // and 65535 as a word.
    case ftSmallint: AParam->SetAsInteger(DatasetLoad<int16_t>(data)); break;
    case ftWord: AParam->SetAsInteger(DatasetLoad<uint16_t>(data)); break;
    case ftInteger: AParam->SetAsInteger(DatasetLoad<int32_t>(data)); break;
    case ftBoolean: AParam->SetAsBoolean(data[0] != 0); break;
    case ftFloat:
    case ftCurrency: AParam->SetAsFloat(DatasetLoad<double>(data)); break;
    case ftDate:
    case ftTime:
    case ftDateTime:
      AParam->SetAsDateTime(TimeStampToDateTime(DatasetDecodeNative(AField->DataType(), data)));
      break;
    case ftWideString: {
      // The data size is in bytes and the text is UTF-16, so 22 bytes hold up to 11 units. The
      // scan stops at the first zero unit or at the end of the field: "AB" followed by a zero
      // gives len 2 and passes 4 bytes.
      const size_t maxChars = static_cast<size_t>(std::max(size, 0)) / 2;
      size_t len = 0;
      while (len < maxChars && DatasetLoad<char16_t>(data + 2 * len) != 0) ++len;
      AParam->SetData(data, static_cast<int32_t>(2 * len));
      break;
    }
    case ftLargeint: AParam->SetAsInt64(DatasetLoad<int64_t>(data)); break;
    default: AParam->SetData(data, size); break;
  }
}

// Writes a parameter into a buffer in the field's native layout; the buffer must hold at least
// DataSize bytes. Blob content does not go this way: ParamsToRecord sends it to the blob cache.
void ZvParamToFieldBuffer(TZvParameter* AParam, TField* AField, void* ABuffer) {
  if (!AParam || !ABuffer) return;
  auto* data = static_cast<uint8_t*>(ABuffer);
  const int size = AField->DataSize();
  switch (AField->DataType()) {
    case ftString: ZRLAssertFailed(SZvUnsupportedFtString, __FILE__, __LINE__);
    case ftSmallint:
    // Both 16-bit types keep the low 16 bits, so -1 is stored as FF FF and read back as -1 from a
    // smallint field.
    case ftWord: DatasetStore<uint16_t>(data, static_cast<uint16_t>(AParam->GetAsInteger())); break;
    case ftInteger: DatasetStore<int32_t>(data, AParam->GetAsInteger()); break;
    case ftBoolean: data[0] = AParam->GetAsBoolean() ? 1 : 0; break;
    case ftFloat:
    case ftCurrency: DatasetStore<double>(data, AParam->GetAsFloat()); break;
    case ftDate:
    case ftTime:
    case ftDateTime: {
      // Goes through a day and millisecond pair, the same form DatasetDecodeNative produces, so a
      // value can travel in both directions.
      TTimeStamp ts = DateTimeToTimeStamp(AParam->GetAsDateTime());
      DatasetEncodeNative(AField->DataType(), ts, data);
      break;
    }
    case ftWideString:
      // Clears what a longer earlier text left behind. ZvFieldBufferToParam finds the end of the
      // text by its zero unit, so without this "AB" written over "WXYZ" could be read back as
      // "ABYZ".
      std::memset(data, 0, static_cast<size_t>(std::max(size, 0)));
      AParam->GetData(data, size);
      break;
    case ftLargeint: DatasetStore<int64_t>(data, AParam->GetAsInt64()); break;
    default: AParam->GetData(data, size); break;
  }
}

void ZvCheckBrowseMode(TDataSet* ADataSet, TCustomForm* /*AParentForm*/, bool ANoSoftValidate) {
  ZRL_ASSERT(ADataSet != nullptr);
  const TDataSetState state = ADataSet->State();
  // Outside the edit, insert and key states there is nothing to post.
  if (state != dsEdit && state != dsInsert && state != dsSetKey) return;
  auto* data = ANoSoftValidate ? dynamic_cast<TZvCustomDataSet*>(ADataSet) : nullptr;
  // SwitchNoSoftValidate answers false when the option was on already. The post then runs as it is
  // and the option stays on, because this call did not set it.
  if (!data || !data->SwitchNoSoftValidate(true)) {
    ADataSet->Post();
    return;
  }
  // Turns the option off again even when Post throws; otherwise a refused post would leave soft
  // validation off for later ones.
  TZvScopeExit atEnd([&] { data->SwitchNoSoftValidate(false); });
  ADataSet->Post();
}

// ---------------------------------------------------------------------------
// The master link

TZvMasterDataLink::TZvMasterDataLink(TZvCustomDataSet* ADataSet)
    : fDataSet(ADataSet), fMasterFields(std::make_unique<TZvParameters>()) {}

TZvMasterDataLink::~TZvMasterDataLink() = default;

// Refills AParams with one parameter for each name in MasterFields, read from the master's current
// record. With no active master the list stays empty, which RecordChanged later takes as "values
// unknown, refresh".
void TZvMasterDataLink::GetMasterValues(TZvParameters* AParams) {
  AParams->ClearMembers();
  TDataSet* master = DataSet();
  if (!master || !master->Active()) return;
  UnicodeString names = fDataSet->MasterFields();
  while (!names.empty()) {
    UnicodeString name = ZvToken(names, u"; ,\r\n");
    // Neighbouring separators, as in "ID; NAME", can give an empty name, which is not a field to
    // look up.
    if (name.empty()) continue;
    TZvParameter* value = ZvCreateParamFromField(master->FieldByName(name));
    if (value) AParams->Add(value);
  }
}

void TZvMasterDataLink::ActiveChanged() {
  // The values are stored before the refresh, so a RecordChanged that follows for the same master
  // row compares equal and does not refresh a second time.
  if (!fDataSet->MasterFields().empty() && fDataSet->Active()) GetMasterValues(fMasterFields.get());
  if (fDataSet->Active() && Active()) fDataSet->Refresh();
}

void TZvMasterDataLink::CheckBrowseMode() {
  if (fDataSet->Active()) fDataSet->CheckBrowseMode();
}

// Refreshes the detail when the linked values differ from those kept at the last refresh, so
// moving the master between rows with equal link values, or changing an unrelated field, costs no
// reopen. A master in its refresh-current-item mode forces the refresh even with equal values.
void TZvMasterDataLink::RecordChanged(TField* /*Field*/) {
  if (fDataSet->MasterFields().empty() || !fDataSet->Active()) return;
  TZvParameters current;
  GetMasterValues(&current);
  bool refresh = false;
  // An empty stored list counts as a change. It occurs when the values were last taken from an
  // inactive master or have not been taken yet.
  if (fMasterFields->Count() == 0 || !ZvCompareParameters(fMasterFields.get(), &current)) {
    fMasterFields->Assign(&current);
    refresh = true;
  }
  if (!refresh) {
    auto* master = dynamic_cast<TZvCustomDataSet*>(DataSet());
    refresh = master && master->GetRefreshCurrentItemMode();
  }
  // A master left without rows has no row to follow, yet its detail must
  // not go on showing the rows of the row that went.
  if (refresh && DataSet() && (!DataSet()->Eof() || DataSet()->IsEmpty())) fDataSet->Refresh();
}

// ---------------------------------------------------------------------------
// The base

TZvCustomDataSet::TZvCustomDataSet(TComponent* AOwner)
    : TZvCommonDataSet(AOwner),
      fMasterLink(std::make_unique<TZvMasterDataLink>(this)),
      fDataParams(std::make_unique<TZvParameters>()) {}

TZvCustomDataSet::~TZvCustomDataSet() {
  // Virtual calls from a base destructor no longer reach the derived class, so TZvDataDataSet
  // closes itself in its own destructor and this Close then finds a closed data set.
  Destroying();
  CloseWhileDestroying();
  // The master link goes before the base closes nothing more: no later
  // step may reach it.
  fMasterLink.reset();
}

// Raises for a field that is not a blob. The stream works on the record in use at this moment, so
// it must not outlive that record's buffer.
std::unique_ptr<TStream> TZvCustomDataSet::CreateBlobStream(TField* Field, TBlobStreamMode Mode) {
  auto* blob = dynamic_cast<TBlobField*>(Field);
  if (!blob) DatabaseErrorFmt(DBConsts::SBlobNotBlob, {Field->DisplayName()}, this);
  return std::make_unique<TZvBlobStream>(blob, Mode);
}

// Checked access to a record buffer: the whole range from AOffset to AOffset + ASize must lie
// inside FRecBufSize. A wrong offset fails here instead of overwriting a neighbouring area.
uint8_t* TZvCustomDataSet::BufferSpan(TRecordBuffer ABuffer, size_t AOffset, size_t ASize) const {
  ZRL_ASSERT(ABuffer != nullptr && AOffset + ASize <= FRecBufSize);
  return ABuffer + AOffset;
}

// Answers -1 for a field outside the current layout, which is the case for all fields once
// InitRecordLayout(false) has emptied the table. Calculated and blob fields have an entry too, but
// it marks no bytes of their own, so callers first check what kind of field they hold.
int32_t TZvCustomDataSet::FieldOffset(TField* AField) const {
  const int index = AField->Index();
  return index >= 0 && static_cast<size_t>(index) < fOffsets.size() ? fOffsets[static_cast<size_t>(index)] : -1;
}

// Slots in the free list stay in fBlobStreams as empty pointers, so live streams are the
// difference of the two sizes.
int TZvCustomDataSet::BlobStreamCount() const {
  return static_cast<int>(fBlobStreams.size() - fFreeBlobStreams.size());
}

void TZvCustomDataSet::AddFieldSize(int ADataSize) {
  // FRecordSize is 16 bits wide. The sum is tested as an int before it is stored: 65530 + 6 =
  // 65536 is refused and does not wrap to 0.
  if (ADataSize < 0 || static_cast<int>(FRecordSize) + ADataSize > 65535) throw EZvDataSetException(SZvRowSizeExceeded);
  FRecordSize = static_cast<uint16_t>(FRecordSize + ADataSize);
}

// Computes where the parts of a record start. With an integer (4 bytes), a wide string of 22
// bytes, one calculated integer (5 bytes with its presence byte) and one blob, the stored offsets
// are 0 and 4, the calculated area starts at 26, the blob slots at 31, the record info at 39 and
// the bookmark at 55. Fields must be bound first, because FieldNo and the calculated size are read
// here.
void TZvCustomDataSet::InitRecordLayout(bool AInit) {
  if (!AInit) {
    fOffsets.clear();
    return;
  }
  fOffsets.assign(static_cast<size_t>(FieldCount()), 0);
  FRecordSize = 0;
  for (int i = 0; i < FieldCount(); ++i) {
    TField* f = Fields()[i];
    fOffsets[static_cast<size_t>(i)] = FRecordSize;
    // Calculated fields have no field number and live in the calculated area; blobs have their
    // slot. Neither takes space among the stored fields.
    if (f->FieldNo() > 0 && !f->IsBlob()) AddFieldSize(f->DataSize());
  }
  // The calculated area and the blob cache must not push the start of an
  // area past the 16-bit offsets.
  const size_t blobCache = static_cast<size_t>(FRecordSize) + static_cast<size_t>(CalcFieldsSize());
  const size_t recInfo = blobCache + kBlobSlotSize * static_cast<size_t>(BlobFieldCount());
  if (recInfo > 65535) throw EZvDataSetException(SZvRowSizeExceeded);
  FBlobCacheOfs = static_cast<uint16_t>(blobCache);
  FRecInfoOfs = static_cast<uint16_t>(recInfo);
  CalcRecBufSize();
}

// Needs FRecInfoOfs and the bookmark size to be final. A bookmark size changed later would make
// the buffers too short for SetBookmarkData.
void TZvCustomDataSet::CalcRecBufSize() {
  FBookmarkOfs = static_cast<uint32_t>(FRecInfoOfs + kRecInfoSize);
  FRecBufSize = static_cast<uint32_t>(FRecInfoOfs + BookmarkSize() + kRecInfoSize);
}

// The trailing parentheses zero the memory. This is needed because a blob slot of 0 means "no
// stream"; random bytes there could name a stream of another record.
TRecordBuffer TZvCustomDataSet::AllocRecordBuffer() { return new uint8_t[FRecBufSize ? FRecBufSize : 1](); }

void TZvCustomDataSet::FreeRecordBuffer(TRecordBuffer& Buffer) {
  // The slots in the buffer are the only record of which streams belong to it, so the streams are
  // released before the memory goes.
  if (Buffer) FreeBlobCache(Buffer);
  delete[] Buffer;
  Buffer = nullptr;
}

// Releases the streams before the base initialises the record, since InternalInitRecord zeroes the
// slots and the streams would then stay allocated with nothing pointing at them.
void TZvCustomDataSet::InitRecord(TRecordBuffer Buffer) {
  FreeBlobCache(Buffer);
  TZvCommonDataSet::InitRecord(Buffer);
}

void TZvCustomDataSet::InternalInitRecord(TRecordBuffer Buffer) {
  if (Buffer && FRecBufSize) std::memset(Buffer, 0, FRecBufSize);
}

void TZvCustomDataSet::ClearCalcFields(TRecordBuffer Buffer) {
  const size_t size = static_cast<size_t>(CalcFieldsSize());
  uint8_t* area = BufferSpan(Buffer, FRecordSize, size);
  // Keeps the previous calculated values before wiping them; SetFieldData compares against this
  // copy to decide whether a recalculated value is a real change.
  fOldCalcFieldsBuffer.assign(area, area + size);
  std::memset(area, 0, size);
}

void TZvCustomDataSet::GetBookmarkData(TRecordBuffer Buffer, uint8_t* Data) {
  const size_t size = static_cast<size_t>(BookmarkSize());
  std::memcpy(Data, BufferSpan(Buffer, FBookmarkOfs, size), size);
}

// Null Data stores an all-zero bookmark, so the place does not keep the bookmark of an earlier
// record.
void TZvCustomDataSet::SetBookmarkData(TRecordBuffer Buffer, const uint8_t* Data) {
  const size_t size = static_cast<size_t>(BookmarkSize());
  uint8_t* place = BufferSpan(Buffer, FBookmarkOfs, size);
  if (Data)
    std::memcpy(place, Data, size);
  else
    std::memset(place, 0, size);
}

TBookmarkFlag TZvCustomDataSet::GetBookmarkFlag(TRecordBuffer Buffer) {
  return static_cast<TBookmarkFlag>(*BufferSpan(Buffer, FRecInfoOfs + kBookmarkFlagOfs, 1));
}

void TZvCustomDataSet::SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) {
  *BufferSpan(Buffer, FRecInfoOfs + kBookmarkFlagOfs, 1) = static_cast<uint8_t>(Value);
}

void TZvCustomDataSet::InternalSetToRecord(TRecordBuffer Buffer) {
  TBytes bookmark(static_cast<size_t>(BookmarkSize()));
  GetBookmarkData(Buffer, bookmark.data());
  InternalGotoBookmark(bookmark.data());
}

// Called from destructors, where an escaping exception would end the program. A standard exception
// is logged; another kind is dropped.
void TZvCustomDataSet::CloseWhileDestroying() noexcept {
  try {
    Close();
  } catch (const std::exception& e) {
    ZvErrorLog().LogException(e);
  } catch (...) {
  }
}

// Reopens the data set in full. Closing runs DoBeforeClose, so in TZvDataDataSet cached changes
// are applied before the rows are loaded again, and a failed apply stops the refresh.
void TZvCustomDataSet::InternalRefresh() {
  Close();
  Open();
}

void TZvCustomDataSet::InternalHandleException() { ApplicationHandleException(this); }

// Chooses the buffer that field reads and writes work on in the present state. False means no
// record is in use: an empty data set while browsing, or a state not listed here, such as
// dsSetKey.
bool TZvCustomDataSet::GetActiveRecordBuffer(TRecordBuffer& ABuffer) {
  switch (State()) {
    case dsBrowse: ABuffer = IsEmpty() ? nullptr : ActiveBuffer(); break;
    case dsEdit:
    case dsInsert:
    case dsNewValue:
    case dsOldValue: ABuffer = ActiveBuffer(); break;
    case dsCalcFields: ABuffer = CalcBuffer(); break;
    case dsFilter: ABuffer = fFilterBuffer; break;
    default: ABuffer = nullptr; break;
  }
  return ABuffer != nullptr;
}

// Called by GetFieldData just before it copies a stored field, with AData pointing into the record
// buffer. An override may replace the bytes there; this one only checks its arguments.
void TZvCustomDataSet::PrepareFieldData(TField* AField, void* AData) {
  ZRL_ASSERT(AField != nullptr);
  ZRL_ASSERT(AData != nullptr);
}

bool TZvCustomDataSet::GetFieldData(TField* Field, TBytes& Buffer) { return GetFieldData(Field, Buffer.data()); }

// Answers false when there is no record or a calculated field is unset. Stored fields carry no
// null mark in the buffer, so for them the answer is true, even when the bytes are zeros.
bool TZvCustomDataSet::GetFieldData(TField* Field, void* Buffer) {
  // Without a target buffer the answer is true before a record is looked for.
  if (!Buffer) return true;
  TRecordBuffer record;
  if (!GetActiveRecordBuffer(record)) return false;
  const size_t size = static_cast<size_t>(std::max(Field->DataSize(), 0));
  if (Field->FieldNo() <= 0) {
    const TDataSetState s = State();
    ZRL_ASSERT_MSG(s == dsBrowse || s == dsEdit || s == dsInsert || s == dsCalcFields || s == dsFilter,
                   SZvUnknownGetFieldDataState);
    // A calculated value has a presence byte in front of it. For an integer at offset 5 of the
    // area, the byte is at FRecordSize + 5 and the value in the four bytes after it.
    const uint8_t* area = BufferSpan(record, FRecordSize + static_cast<size_t>(Field->Offset()), size + 1);
    const bool present = area[0] != 0;
    if (present) std::memcpy(Buffer, area + 1, size);
    return present;
  }
  const int32_t offset = FieldOffset(Field);
  ZRL_ASSERT(offset >= 0);
  uint8_t* place = BufferSpan(record, static_cast<size_t>(offset), size);
  PrepareFieldData(Field, place);
  std::memcpy(Buffer, place, size);
  if (DatasetIsDateType(Field->DataType())) {
    auto* out = static_cast<uint8_t*>(Buffer);
    // Decoding and encoding again applies the clamps, so a date whose buffer holds zeros comes out
    // as day 1.
    DatasetEncodeNative(Field->DataType(), DatasetDecodeNative(Field->DataType(), out), out);
  }
  return true;
}

// Compares presence first and bytes second. Setting a value where there was none counts as a
// change even if its bytes are zero; two absent values count as equal.
bool TZvCustomDataSet::IsCalcFieldDataChage(TField* AField, const uint8_t* AOldArea, const void* ANewValue) {
  const size_t size = static_cast<size_t>(std::max(AField->DataSize(), 0));
  const bool wasPresent = AOldArea[0] != 0;
  if (wasPresent != (ANewValue != nullptr)) return true;
  return ANewValue && std::memcmp(AOldArea + 1, ANewValue, size) != 0;
}

// Writes a field of the record in use, where a null Buffer clears it. Stored fields are validated
// before the write, so a validation that raises leaves the old bytes in place.
void TZvCustomDataSet::SetFieldData(TField* Field, const void* Buffer) {
  const TDataSetState s = State();
  if (s != dsEdit && s != dsInsert && s != dsSetKey && s != dsCalcFields && s != dsFilter && s != dsNewValue &&
      s != dsInternalCalc)
    RaiseDatabaseError(DBConsts::SNotEditing, this, 0);
  // No record in use (a key state without key buffers): the checks and the
  // validation run, nothing is written.
  TRecordBuffer record;
  const bool hasRecord = GetActiveRecordBuffer(record);
  const size_t size = static_cast<size_t>(std::max(Field->DataSize(), 0));
  bool notify = true;
  if (Field->FieldNo() <= 0) {
    if (!hasRecord) return;
    const size_t ofs = FRecordSize + static_cast<size_t>(Field->Offset());
    uint8_t* area = BufferSpan(record, ofs, size + 1);
    // The kept copy is used only when it matches the present calculated area in size and covers
    // this field. Otherwise the write counts as a change and is reported.
    if (fOldCalcFieldsBuffer.size() == static_cast<size_t>(CalcFieldsSize()) &&
        static_cast<size_t>(Field->Offset()) + size + 1 <= fOldCalcFieldsBuffer.size())
      notify = IsCalcFieldDataChage(Field, fOldCalcFieldsBuffer.data() + Field->Offset(), Buffer);
    area[0] = Buffer ? 1 : 0;
    if (Buffer) std::memcpy(area + 1, Buffer, size);
  } else {
    // Calculating may write calculated fields only; a stored field changed there would alter the
    // record without an edit.
    if (s == dsCalcFields) RaiseDatabaseError(DBConsts::SNotEditing, this, 0);
    if (Field->ReadOnly() && s != dsSetKey && s != dsFilter) DatabaseErrorFmt(DBConsts::SFieldReadOnly, {Field->DisplayName()});
    Field->Validate(Buffer);
    if (!hasRecord) return;
    if (Field->FieldKind() != fkInternalCalc) {
      const int32_t offset = FieldOffset(Field);
      ZRL_ASSERT(offset >= 0);
      uint8_t* place = BufferSpan(record, static_cast<size_t>(offset), size);
      // Null becomes zero bytes, so a cleared number reads as 0 and a cleared text as empty.
      if (Buffer)
        std::memcpy(place, Buffer, size);
      else
        std::memset(place, 0, size);
    }
    // Runs after the bytes are in place, because the hook is handed the record and may read the
    // new value from it.
    if (s == dsEdit || s == dsInsert || s == dsSetKey) StoreFieldData(Field, record);
  }
  if (notify && s != dsCalcFields && s != dsFilter && s != dsNewValue)
    DataEvent(deFieldChange, reinterpret_cast<NativeInt>(Field));
}

void TZvCustomDataSet::SetMasterSource(TDataSource* Value) {
  // Refused when this data set already feeds the source, directly or
  // through its masters.
  TDataSource* src = Value;
  // The step limit ends the walk if the masters above already form a ring that does not contain
  // this data set. A null Value skips the loop and removes the link.
  for (int guard = 0; src && guard < 1000; ++guard) {
    TDataSet* ds = src->DataSet();
    if (!ds) break;
    if (ds == this) RaiseDatabaseError(DBConsts::SCircularDataLink, this, 0);
    src = ds->DataSource();
  }
  fMasterLink->SetDataSource(Value);
}

void TZvCustomDataSet::SetMasterFields(const UnicodeString& Value) {
  // The names decide which values the link compares and opens with, so they are fixed while the
  // data set is open.
  CheckInactive();
  fMasterFields = Value;
}

void TZvCustomDataSet::SetDataParams(TZvParameters* Value) { fDataParams->Assign(Value); }

// Runs the filter handler against ABuffer: the dsFilter state together with fFilterBuffer makes
// GetActiveRecordBuffer hand that record to field reads. The previous buffer is put back
// afterwards, so a call made while another one is running does not disturb it.
bool TZvCustomDataSet::FilterRecord(TRecordBuffer ABuffer) {
  if (!Filtered() || !OnFilterRecord()) return true;
  const bool wasModified = Modified();
  bool accept = true;
  const TDataSetState save = SetTempState(dsFilter);
  TRecordBuffer saveBuffer = fFilterBuffer;
  fFilterBuffer = ABuffer;
  try {
    OnFilterRecord()(this, accept);
  } catch (...) {
    // A handler that fails is reported, and the record keeps the answer given so far, which is
    // "accept" if the handler had not changed it. State and buffer are restored on this path too.
    ApplicationHandleException(this);
  }
  fFilterBuffer = saveBuffer;
  RestoreState(save);
  // Puts the modified flag back if it was lost during the filter call; otherwise unsaved edits
  // could be taken for none.
  if (wasModified && !Modified()) SetModified(true);
  return accept;
}

// Asks the same handler about the record in use without changing state. An exception from the
// handler reaches the caller here, unlike in FilterRecord.
bool TZvCustomDataSet::IsRecordAccepted() {
  if (!Filtered() || !OnFilterRecord()) return true;
  bool accept = true;
  OnFilterRecord()(this, accept);
  return accept;
}

TCustomForm* TZvCustomDataSet::FindParentForm() {
  TCustomForm* form = ZvResolveParentForm(Owner());
  if (!form && MasterSource()) form = ZvResolveParentForm(MasterSource()->Owner());
  return form;
}

// Fills only parameters already present in AParams under a field's name; other fields are skipped.
// A blob whose parameter is neither raw nor memo is passed over, where ZvFieldBufferToParam would
// raise.
void TZvCustomDataSet::RecordToParams(TZvParameters* AParams, TRecordBuffer ABuffer, bool AWithBlobs) {
  TDatasetRowFinder find(AParams);
  for (int i = 0; i < FieldCount(); ++i) {
    TField* f = Fields()[i];
    TZvParameter* param = f->FieldNo() > 0 ? find.Find(f->FieldName()) : nullptr;
    if (!param) continue;
    if (!f->IsBlob()) {
      const size_t size = static_cast<size_t>(std::max(f->DataSize(), 0));
      ZvFieldBufferToParam(param, f, BufferSpan(ABuffer, static_cast<size_t>(FieldOffset(f)), size));
    } else if (AWithBlobs) {
      // A blob without a stream gets an empty one here, so it loads as empty data.
      TStream* stream = GetBlobStream(f, ABuffer);
      stream->SetPosition(0);
      if (auto* raw = dynamic_cast<TZvRawParameter*>(param))
        raw->LoadDataFromStream(*stream);
      else if (auto* memo = dynamic_cast<TZvCustomMemoParameter*>(param))
        memo->LoadDataFromStream(*stream);
    }
  }
}

void TZvCustomDataSet::ParamsToRecord(TZvParameters* AParams, TRecordBuffer ABuffer, bool AWithBlobs,
                                      bool AWithChangeFields) {
  // Reporting a change below may run handlers that lead back into this method. The outermost call
  // decides whether changes are reported, and nested calls follow it whatever they pass.
  if (fRecursionCnt == 0) fWithChangeFields = AWithChangeFields;
  ++fRecursionCnt;
  try {
    TDatasetRowFinder find(AParams);
    for (int i = 0; i < FieldCount(); ++i) {
      TField* f = Fields()[i];
      TZvParameter* param = f->FieldNo() > 0 ? find.Find(f->FieldName()) : nullptr;
      if (!param) continue;
      if (!f->IsBlob()) {
        const size_t size = static_cast<size_t>(std::max(f->DataSize(), 0));
        uint8_t* place = BufferSpan(ABuffer, static_cast<size_t>(FieldOffset(f)), size);
        bool changed = false;
        if (fWithChangeFields) {
          // The old bytes are read into a clone of the incoming parameter, so both sides of the
          // comparison have the same type.
          std::unique_ptr<TZvParameter> old(param->Clone());
          ZvFieldBufferToParam(old.get(), f, place);
          changed = !ZvCompareParameters(param, old.get());
        }
        ZvParamToFieldBuffer(param, f, place);
        // Reported once the new value is in the buffer, so that handlers reading the field see it.
        if (changed) f->Change();
      } else if (AWithBlobs) {
        TStream* stream = GetBlobStream(f, ABuffer);
        stream->SetPosition(0);
        if (auto* raw = dynamic_cast<TZvRawParameter*>(param))
          raw->SaveDataToStream(*stream);
        else if (auto* memo = dynamic_cast<TZvCustomMemoParameter*>(param))
          memo->SaveDataToStream(*stream);
      }
    }
  } catch (...) {
    // The counter must come down on the failing path as well, or later calls would count as nested
    // and inherit this call's flag.
    if (--fRecursionCnt == 0) fWithChangeFields = false;
    throw;
  }
  if (--fRecursionCnt == 0) fWithChangeFields = false;
}

// Finds or creates the stream of one blob field in one record. The slot in the buffer holds the
// stream's index plus one, so index 0 is stored as 1 and a zeroed slot means none. The returned
// pointer stays good while the vector grows, because growth moves the unique_ptrs and not the
// streams; it ends when the buffer's cache is freed.
TStream* TZvCustomDataSet::GetBlobStream(TField* AField, TRecordBuffer ABuffer) {
  uint8_t* slot = BufferSpan(ABuffer, FBlobCacheOfs + kBlobSlotSize * static_cast<size_t>(AField->Offset()),
                             kBlobSlotSize);
  uint64_t ref = DatasetLoad<uint64_t>(slot);
  if (ref != 0 && ref <= fBlobStreams.size() && fBlobStreams[ref - 1]) return fBlobStreams[ref - 1].get();
  uint32_t index;
  // Indexes given back by FreeBlobCache are used again first, so scrolling through many records
  // does not lengthen the vector without end.
  if (!fFreeBlobStreams.empty()) {
    index = fFreeBlobStreams.back();
    fFreeBlobStreams.pop_back();
  } else {
    index = static_cast<uint32_t>(fBlobStreams.size());
    fBlobStreams.emplace_back();
  }
  fBlobStreams[index] = std::make_unique<TZRLMemoryStream>();
  DatasetStore<uint64_t>(slot, static_cast<uint64_t>(index) + 1);
  return fBlobStreams[index].get();
}

// Releases the streams of one record and zeroes its slots. An index goes to the free list only
// while its stream is alive, so a second call cannot list it twice and hand one stream to two
// blobs. With FRecBufSize 0 there are no slots to read.
void TZvCustomDataSet::FreeBlobCache(TRecordBuffer ABuffer) {
  if (!ABuffer || FRecBufSize == 0) return;
  for (int i = 0; i < BlobFieldCount(); ++i) {
    uint8_t* slot = BufferSpan(ABuffer, FBlobCacheOfs + kBlobSlotSize * static_cast<size_t>(i), kBlobSlotSize);
    const uint64_t ref = DatasetLoad<uint64_t>(slot);
    if (ref != 0 && ref <= fBlobStreams.size() && fBlobStreams[ref - 1]) {
      fBlobStreams[ref - 1].reset();
      fFreeBlobStreams.push_back(static_cast<uint32_t>(ref - 1));
    }
    DatasetStore<uint64_t>(slot, 0);
  }
}

IRef<IZvProfiler> TZvCustomDataSet::GetProfiler() {
  // Asked once: every record read reports a scope, and the context's
  // answer does not change for a data set's life.
  if (!fProfiler && !fProfilerLookedUp) {
    fProfilerLookedUp = true;
    if (auto ext = ZvQueryExtension<IZvProfilerACe>(AppContext())) fProfiler = ext->GetDataSetProfiler();
  }
  return fProfiler;
}

const UnicodeString& TZvCustomDataSet::ProfilerClassName() {
  const std::type_info& type = typeid(*this);
  // While an object is being constructed or destroyed its dynamic type is that of the class whose
  // constructor or destructor is running. The cached name is therefore tied to the type and
  // fetched again when the type differs.
  if (fProfilerClassType != &type) {
    fProfilerClassName = ClassName();
    fProfilerClassType = &type;
  }
  return fProfilerClassName;
}

void TZvCustomDataSet::ProfilerEnter(const UnicodeString& AMethod) {
  if (IRef<IZvProfiler> p = GetProfiler()) p->EnterProc(ProfilerClassName(), AMethod, nullptr);
}

void TZvCustomDataSet::ProfilerExit(const UnicodeString& AMethod) {
  if (IRef<IZvProfiler> p = GetProfiler()) p->ExitProc(ProfilerClassName(), AMethod, nullptr);
}

void TZvCustomDataSet::LogOperation(TZvFineLogLevel ALevel, const UnicodeString& AMethod, const UnicodeString& AText) {
  TZvCustomLog* log = ZvDataSetLog();
  // Tested before any text is built, so calls with an inactive log cost little.
  if (!log || !log->GetActive()) return;
  if (ALevel == llLeave)
    CFxLog::Log(log, ALevel, Format(u"%0:s(%1:s).%2:s", {ClassName(), Name(), AMethod}));
  else
    CFxLog::LogFmt(log, ALevel, u"%0:s(%1:s).%2:s %3:s ", {ClassName(), Name(), AMethod, AText});
}

void TZvCustomDataSet::RaiseDatabaseError(const UnicodeString& AMsg, TComponent* AComponent, int32_t AErrorCode) {
  // A named component goes in front of the message, as in "Orders: message"; without a component
  // or a name the message stands alone.
  if (AComponent && !AComponent->Name().empty())
    throw EZvDatabaseError(Format(u"%s: %s", {AComponent->Name(), AMsg}), AErrorCode);
  throw EZvDatabaseError(AMsg, AErrorCode);
}

// ---------------------------------------------------------------------------
// The blob stream

TZvBlobStream::TZvBlobStream(TBlobField* AField, TBlobStreamMode AMode)
    : FField(AField), FDataSet(nullptr), FMode(AMode), FFieldNo(AField->FieldNo()) {
  // The stream needs the blob cache and hooks of TZvCustomDataSet, so a field of another data set
  // is refused.
  FDataSet = dynamic_cast<TZvCustomDataSet*>(AField->DataSet());
  if (!FDataSet) throw EInvalidCast(u"Invalid class typecast");
  // Without a record in use the stream stays unopened: reads and writes then answer 0 and the size
  // is 0. The buffer found here is kept for the stream's whole life.
  if (FDataSet->GetActiveRecordBuffer(FBuffer)) {
    if (FDataSet->State() == dsFilter) DatabaseErrorFmt(DBConsts::SNotInFilterState, {FField->DisplayName()});
    FOpened = true;
    // Writing starts from an empty blob. Truncate also marks the stream modified, so opening for
    // write and closing again without a Write stores an empty blob.
    if (FMode == bmWrite) Truncate();
  }
}

// The changes are reported here, when the stream is destroyed. The value is handed to the object
// before the field-change event, so that listeners reading the object find the new content. Errors
// are shown and not thrown, as this is a destructor.
TZvBlobStream::~TZvBlobStream() {
  try {
    if (FOpened && FModified) FField->SetModified(true);
    if (FModified) {
      FDataSet->WriteBlobToObject(FField);
      FDataSet->DataEvent(deFieldChange, reinterpret_cast<NativeInt>(FField));
    }
  } catch (...) {
    ApplicationHandleException(FDataSet);
  }
}

// Looked up again for each operation, because freeing the record's cache can replace the stream
// between two calls.
TStream* TZvBlobStream::Cached() { return FDataSet->GetBlobStream(FField, FBuffer); }

int32_t TZvBlobStream::Read(void* Buffer, int32_t Count) {
  if (FMode == bmWrite) DatabaseErrorFmt(DBConsts::SFieldCannotBeRead, {FField->DisplayName()});
  if (!FOpened) return 0;
  TStream* s = Cached();
  // The cached stream is shared by whoever opens this blob on this record, so each blob stream
  // keeps its own position and sets it before use.
  s->SetPosition(FPosition);
  const int32_t n = s->Read(Buffer, Count);
  FPosition = static_cast<int32_t>(s->Position());
  return n;
}

int32_t TZvBlobStream::Write(const void* Buffer, int32_t Count) {
  if (FMode == bmRead) DatabaseErrorFmt(DBConsts::SFieldReadOnly, {FField->DisplayName()});
  if (!FOpened) return 0;
  TStream* s = Cached();
  s->SetPosition(FPosition);
  const int32_t n = s->Write(Buffer, Count);
  FPosition = static_cast<int32_t>(s->Position());
  FModified = true;
  // Passes the change on after each write, with the data set's active buffer.
  FDataSet->StoreFieldData(FField, FDataSet->ActiveBuffer());
  return n;
}

int64_t TZvBlobStream::GetSize() { return FOpened ? Cached()->Size() : 0; }

// Goes through Truncate, so the position ends at the new size: with position 100, SetSize(10)
// leaves size and position at 10.
void TZvBlobStream::SetSize(int64_t NewSize) {
  FPosition = static_cast<int32_t>(NewSize);
  Truncate();
}

int64_t TZvBlobStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: FPosition = static_cast<int32_t>(Offset); break;
    case soCurrent: FPosition = static_cast<int32_t>(FPosition + Offset); break;
    // The offset is added to the size, so -10 on a blob of 100 bytes gives position 90.
    case soEnd: FPosition = static_cast<int32_t>(Offset + GetSize()); break;
  }
  return FPosition;
}

// Cuts or extends the blob to the current position; a negative position counts as 0. A stream
// opened for reading is refused.
void TZvBlobStream::Truncate() {
  if (FMode == bmRead) DatabaseErrorFmt(DBConsts::SFieldReadOnly, {FField->DisplayName()});
  if (!FOpened) return;
  TStream* s = Cached();
  s->SetSize(FPosition < 0 ? 0 : FPosition);
  FPosition = static_cast<int32_t>(s->Position());
  FModified = true;
}

// ---------------------------------------------------------------------------
// The data-collection data set

void ZvDurationFieldGetText(TField* Sender, UnicodeString& Text, bool DisplayText) {
  // Text for editing is left to the caller; this formats only the display form. Float fields show
  // as many decimals of a second as their precision, other numeric fields none, and remaining
  // types their plain text.
  if (!DisplayText) return;
  if (auto* fl = dynamic_cast<TFloatField*>(Sender))
    Text = CFxDateTime::FormatDurationInS(fl->AsFloat(), fl->Precision(), false);
  else if (dynamic_cast<TNumericField*>(Sender))
    Text = CFxDateTime::FormatDurationInS(Sender->AsInteger(), 0, false);
  else
    Text = Sender->AsString();
}

// The prefix is matched without regard to case: "fake_total" and the bare "FAKE_" qualify, "FAKE"
// does not. Such fields are not asked of the collection; OnGetFakeFields and OnSetFakeFields carry
// their values.
bool ZvIsFakeFieldName(const UnicodeString& AName) {
  return AName.size() >= 5 && SameText(StringView(AName).substr(0, 5), u"FAKE_");
}

TZvDataDataSet::TZvDataDataSet(TComponent* AOwner)
    : TZvCustomDataSet(AOwner),
      fRow(std::make_unique<TZvParameters>()),
      fFakeFields(std::make_unique<TZvParameters>()),
      fEventHandlers(MakeObj<TZvDataSetNotifyEventHandlers>()) {
  fUpdates = std::make_unique<TZvDataUpdateCollection>(this);
  // Holds items deleted under cached updates until their bucket is applied or cancelled, so they
  // are out of the rows but still exist.
  fDeleted = IRef<IZvCustomDataCollection>(MakeObj<TZvDataCollection>());
}

TZvDataDataSet::~TZvDataDataSet() {
  Destroying();
  // Closes while this class's overrides can still be reached; InternalClose uses the updates, the
  // deleted items and the navigator released below.
  CloseWhileDestroying();
  fUpdates.reset();
  fDeleted = nullptr;
  fNavigator = nullptr;
  // Taken off before the collection is disposed of, so that changes made during its disposal do
  // not call back into a data set half destroyed.
  if (fCollection) fCollection->RegisterLink(CollectionLink(), false);
  if (auto d = Supports<IZvDisposable>(fCollection)) d->Dispose();
  fCollection = nullptr;
}

// Creates the collection and navigator on first need, so properties such as grouping can be set
// before opening. Methods that may run on a closed data set call it first; a repeated call does
// nothing.
void TZvDataDataSet::EnsureCollection() {
  if (fCollection) return;
  fCollection = CreateCollection();
  fNavigator = CreateNavigator();
  fNavigator->SetCollection(fCollection);
  // After the navigator's own link, which has moved the cursor by then.
  fCollection->RegisterLink(CollectionLink(), true);
}

// A collection can change under the data set: another data set over it, or a
// program holding it, adds, removes or reorders items. The records read
// before would go on showing a row that is gone, and an edit or delete of
// that row would reach the item that took its place. Browsing, the records
// are read again around the row the cursor is on or, when that row left,
// around the next record still there (the row that moved up into its
// place), else the one before. An edited record is looked for again by its
// post, which refuses it when its item left; a cancel shows the rows as
// they now are.
void TZvDataDataSet::CollectionChanged(TObject*) {
  // The counter is above zero during this data set's own post or delete, which place the cursor
  // themselves. Changes during opening are ignored as well, since no records have been read yet.
  if (fOwnCollectionChanges > 0 || !Active() || !fIsOpen) return;
  if (State() == dsEdit) fCollectionChangedInEdit = true;
  if (State() != dsBrowse) return;
  // Finds the item behind a buffered record and answers null when it has left. The IndexOf test is
  // needed beyond the bookmark lookup, because the item must still be among the rows of this
  // collection.
  const auto stillThere = [&](int ARecord) -> TZvDataItem* {
    TBytes bookmark(static_cast<size_t>(BookmarkSize()));
    GetBookmarkData(Buffers(ARecord), bookmark.data());
    TZvDataItem* item = nullptr;
    fCollection->GetDataItemByBookmark(bookmark, item);
    return item && fCollection->IndexOf(item) >= 0 ? item : nullptr;
  };
  TZvDataItem* stand = nullptr;
  // Looks from the cursor's row downwards first and then upwards. With six buffered records and
  // the cursor on 3, the order is 3, 4, 5, 2, 1, 0.
  for (int i = ActiveRecord(); !stand && i < FilledRecordCount(); ++i) stand = stillThere(i);
  for (int i = ActiveRecord() - 1; !stand && i >= 0; --i) stand = stillThere(i);
  // The navigator must stand on the found row before Resync, which reads records around its
  // position. If no row is left, the navigator stays where the change put it.
  if (stand) SetNavigatorBookmark(stand->AsDataBookmark());
  Resync({});
}

IRef<IZvDataCollectionNavigator> TZvDataDataSet::CreateNavigator() {
  return IRef<IZvDataCollectionNavigator>(MakeObj<TZvDataCollectionNavigator>());
}


// Carries an item's values through the shared row fRow into a record buffer, without reporting
// field changes. fRow holds the parameters made at opening, so it must not be used for another
// item in between. The fake fields come last because their handler may read the real ones.
void TZvDataDataSet::ItemToRecord(TZvDataItem* AItem, TRecordBuffer ABuffer) {
  AItem->GetFieldValues(fRow.get());
  ParamsToRecord(fRow.get(), ABuffer, true, false);
  GetFakeFields(ABuffer);
}


void TZvDataDataSet::GetFakeFields(TRecordBuffer ABuffer) {
  if (fFakeFields->Count() == 0 || !OnGetFakeFields) return;
  // While this is set, GetActiveRecordBuffer answers with the record being filled, so a handler
  // that reads fields sees this row and not the one under the cursor. The guard resets it even if
  // the handler throws.
  fFakeFieldsBuffer = ABuffer;
  TZvScopeExit atEnd([&] { fFakeFieldsBuffer = nullptr; });
  // The same parameter list serves every record and is not cleared in between, so the handler has
  // to set a value for each row.
  OnGetFakeFields(this, fFakeFields.get());
  ParamsToRecord(fFakeFields.get(), ABuffer, true, false);
}

IRef<IZvKeysDefinition> TZvDataDataSet::GetKeysDefinition() {
  EnsureCollection();
  return fCollection->GetKeysDefinition();
}

void TZvDataDataSet::SetKeysDefinition(const IRef<IZvKeysDefinition>& Value) {
  EnsureCollection();
  fCollection->SetKeysDefinition(Value);
  // New keys may reorder sorted rows, so the records are read again and the navigator is set back
  // to the active one.
  if (Active() && fCollection->GetSorted()) {
    Resync({});
    UpdateCursorPos();
  }
}

// Keeps fRecNo in step with the outcome of a move: the zero-based row when one was read, -1 before
// the first and the row count after the last. An error leaves it unchanged, and raises if ADoCheck
// is set.
void TZvDataDataSet::UpdateRecNo(TGetResult AResult, bool ADoCheck, int& ARecNo) {
  switch (AResult) {
    case grOK: ARecNo = fNavigator->GetCurrent(); break;
    case grBOF: ARecNo = -1; break;
    case grEOF: ARecNo = GetRecordCount(); break;
    case grError:
      if (ADoCheck) RaiseDatabaseError(SZvNoRecords, this, 0);
      break;
  }
}

void TZvDataDataSet::InitRecordBookmark(TRecordBuffer ABuffer) {
  SetBookmarkFlag(ABuffer, bfCurrent);
  TBytes bookmark = fNavigator->GetBookmarkDelphi();
  // SetBookmarkData copies exactly BookmarkSize bytes, so the navigator's bookmark is first fitted
  // to that length: a shorter one is padded with zeros and a longer one cut.
  TBytes sized(static_cast<size_t>(BookmarkSize()), 0);
  std::memcpy(sized.data(), bookmark.data(), std::min(sized.size(), bookmark.size()));
  SetBookmarkData(ABuffer, sized.data());
}

TBookmark TZvDataDataSet::ItemToBookmark(TZvDataItem* AItem) { return TBookmark(AItem->AsDataBookmark()); }

IRef<IZvListOfMonikers> TZvDataDataSet::CollectMonikers() {
  EnsureCollection();
  IRef<IZvListOfMonikers> list(MakeObj<TZvListOfMonikers>());
  IRef<IZvDataItemList> items = fCollection->GetAllItems();
  for (int i = 0; i < items->GetCount(); ++i) {
    auto* data = dynamic_cast<TZvMonikerData*>(items->GetItem(i));
    // Works only for collections of moniker items; another item type fails the assertion.
    ZRL_ASSERT(data != nullptr);
    list->Add(data->GetMoniker());
  }
  return list;
}

bool TZvDataDataSet::SeekID(const UnicodeString& AID) {
  TZvDataSetProfilerScope scope(this, u"SeekID");
  EnsureCollection();
  // When the rows are sorted by order 0, the identifier is looked up as a sort key through Seek;
  // in other cases the collection searches by identifier.
  if (IsSequenced() && fCollection->GetSorted() && fCollection->GetOrder() == 0) return Seek(AID, 0);
  if (ZvIsEmptyOID(AID)) return false;
  TBytes bookmark = GetBookmark().Bytes();
  if (!fCollection->SeekID(AID, bookmark)) return false;
  return GotoFoundBookmark(bookmark);
}

bool TZvDataDataSet::Seek(const UnicodeString& AKey, TZvSeekFlags AFlags) {
  TZvDataSetProfilerScope scope(this, u"Seek");
  EnsureCollection();
  TBytes bookmark = GetBookmark().Bytes();
  const bool found = fCollection->Seek(AKey, AFlags, bookmark);
  if (found) return GotoFoundBookmark(bookmark);
  // Without a match the data set still moves, to the position the collection left in the bookmark.
  // That is the old row if the search did not change it.
  GotoBookmark(TBookmark(bookmark));
  return false;
}

// The collection knows nothing of the data set's filter: the record of an
// item it finds may be hidden, and going there fails to read it ("Record not
// found"). The failed read leaves the record buffers as they were and marks
// the cursor to be set again from them.
bool TZvDataDataSet::GotoFoundBookmark(const TBytes& ABookmark) {
  if (!Filtered() || !OnFilterRecord()) {
    GotoBookmark(TBookmark(ABookmark));
    return true;
  }
  try {
    GotoBookmark(TBookmark(ABookmark));
  } catch (const EDatabaseError&) {
    return false;
  }
  return true;
}

void TZvDataDataSet::BeginGroupUpdate() {
  EnsureCollection();
  fCollection->BeginGroupUpdate();
}

void TZvDataDataSet::EndGroupUpdate() {
  fCollection->EndGroupUpdate();
  if (Active() && fCollection->GetGrouped()) Resync({});
}

void TZvDataDataSet::FillAllIDToParam(TZvParameter* AParam) {
  EnsureCollection();
  fCollection->FillAllIDToParam(AParam);
}

// Returns the given bookmarks in row order by walking the data set. Marks without a visible row
// are left out and repeated marks come out once: rows A, B, C with marks C, A, C give A, C.
std::vector<TBytes> TZvDataDataSet::SortBookmarkList(const std::vector<TBytes>& ABookmarks) {
  std::vector<TBytes> result;
  // Looked up in a sorted copy: one walk over the rows, not rows × marks.
  std::vector<TBytes> wanted(ABookmarks);
  std::sort(wanted.begin(), wanted.end());
  DisableControls();
  TBookmark saved = GetBookmark();
  {
    // Restores the cursor before the controls are enabled again, so they do not show the walk, and
    // does so even if a move throws.
    TZvScopeExit atEnd([&] {
      if (!saved.Empty() && BookmarkValid(saved)) GotoBookmark(saved);
      EnableControls();
    });
    for (First(); !Eof(); Next()) {
      const TBytes b = GetBookmark().Bytes();
      if (std::binary_search(wanted.begin(), wanted.end(), b)) result.push_back(b);
    }
  }
  return result;
}

// Checks against the collection's items and not the visible rows, so a bookmark of a record hidden
// by the filter is not reported. The result keeps the order and the repeats of the input.
std::vector<TBytes> TZvDataDataSet::GetInvalidBookmarks(const std::vector<TBytes>& ABookmarks) {
  EnsureCollection();
  std::vector<TBytes> all;
  IRef<IZvDataItemList> items = fCollection->GetAllItems();
  for (int i = 0; i < items->GetCount(); ++i) all.push_back(items->GetItem(i)->AsDataBookmark());
  std::sort(all.begin(), all.end());
  std::vector<TBytes> result;
  for (const TBytes& b : ABookmarks)
    if (!std::binary_search(all.begin(), all.end(), b)) result.push_back(b);
  return result;
}

void TZvDataDataSet::AddEvent(const IRef<IZvDataSetNotifyEventHandler>& AEvent) { fEventHandlers->Add(AEvent); }
void TZvDataDataSet::RemoveEvent(const IRef<IZvDataSetNotifyEventHandler>& AEvent) { fEventHandlers->Remove(AEvent); }
void TZvDataDataSet::NotifyEventHandlers(TZvDataSetNotifyEventType AType) { fEventHandlers->Invoke(AType, this); }

void TZvDataDataSet::PerfectFields() {
  TStringList names;
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields()[i]->FieldKind() == fkData) names.Add(Fields()[i]->FieldName());
  IRef<IZvFieldsStructure> descs = GetFieldDescriptions(&names);
  if (!descs) return;
  for (int i = 0; i < descs->GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = descs->GetDesc(i);
    TField* f = FieldByName(d->Name);
    // A label that still equals the field name is taken as not set by hand; a label set to
    // something else is kept.
    if (f->DisplayLabel() == f->FieldName()) f->SetDisplayLabel(d->GetDisplayLabel());
    f->SetDisplayWidth(d->DisplayWidth);
    // Fields that are not persistent become read-only, and so do automatic ones whose code is
    // 800000 or more. CollectWritableValues skips read-only fields, so this also keeps their
    // values from being sent to the item.
    if (!(d->Kind & ZvFieldKinds({fkPersistent})) || (d->Code >= 800000 && (d->Kind & ZvFieldKinds({fkAutoRO}))))
      f->SetReadOnly(true);
  }
}

void TZvDataDataSet::CreateDefaultFields() {
  if (FieldCount() != 0) return;
  InitFieldDefs();
  CreateFields();
  PerfectFields();
}

void TZvDataDataSet::FindInSort(const UnicodeString& ASortValue) {
  fNavigator->FindInSort(ASortValue);
  if (!IsEmpty()) {
    // The navigator already stands on the match; rmExact asks for exactly that record, where an
    // empty mode would accept a neighbour.
    Resync(TResyncMode{rmExact});
    DoAfterScroll();
  }
}

void TZvDataDataSet::OpenWithSeek(const UnicodeString& AID, bool ADoResync) {
  // InternalFirst reads this while Open runs and goes to the item instead of the start.
  fIDForOpen = AID;
  TZvScopeExit atEnd([&] { fIDForOpen.clear(); });
  Open();
  if (ADoResync) {
    // InternalFirst clears the identifier when it could not go to that item, so an empty value
    // here means "not found" and the first row is taken.
    if (!fIDForOpen.empty())
      fNavigator->SetPositionToID(fRecNo, AID);
    else
      fNavigator->MoveFirst();
    Resync({});
  }
}

void TZvDataDataSet::SortedSoftly() {
  EnsureCollection();
  fCollection->SortedSoftly();
}

// Moves the links: afterwards ASource notifies none of the data sets it handed over.
void TZvDataDataSet::AssignLinks(TZvDataDataSet* ASource) {
  for (TZvDataDataSet* d : ASource->fLinkedDatasetList) AddLinkedDataSet(d);
  ASource->fLinkedDatasetList.clear();
}

void TZvDataDataSet::SetChanged(const UnicodeString& AId) {
  EnsureCollection();
  fNavigator->SetChanged(AId);
}

void TZvDataDataSet::AddLinkedDataSet(TZvDataDataSet* ADataSet) {
  if (ADataSet) fLinkedDatasetList.push_back(ADataSet);
}

void TZvDataDataSet::RemoveLinkedDataSet(TZvDataDataSet* ADataSet) {
  auto it = std::find(fLinkedDatasetList.begin(), fLinkedDatasetList.end(), ADataSet);
  if (it != fLinkedDatasetList.end()) fLinkedDatasetList.erase(it);
}

void TZvDataDataSet::NotifyLinkedDataSets(int ACode) {
  // Works on a copy, because a notified data set may add or remove links and would otherwise
  // invalidate the loop.
  const std::vector<TZvDataDataSet*> list = fLinkedDatasetList;
  for (TZvDataDataSet* d : list) d->LinkedDatasetChanged(this, ACode);
}

// Gives the item under the cursor, or null when closed, inserting, empty, or calculating the
// fields of a newly inserted record, when the navigator still stands on another row.
TZvDataItem* TZvDataDataSet::GetCurrentItem() {
  if (State() == dsInactive || State() == dsInsert || !fNavigator || fNavigator->IsEmpty() || fAfterInsertCalcFields)
    return nullptr;
  // The navigator can lag behind the active record, for instance after records were read ahead, so
  // it is placed first. If it is then not in its browse status, the records are read again, except
  // during calculation.
  UpdateCursorPos();
  if (State() != dsCalcFields && fNavigator->GetStatus() != nsBrowse && ActiveRecord() < FilledRecordCount())
    Resync({});
  return fNavigator->GetCurrentItem();
}

// Finds the item through the bookmark stored in the record in use, without moving the navigator.
// PrepareFieldData relies on this, as it runs in the middle of field reads.
TZvDataItem* TZvDataDataSet::GetActiveItem() {
  TRecordBuffer buffer;
  if (!fNavigator || fNavigator->IsEmpty() || !GetActiveRecordBuffer(buffer)) return nullptr;
  TBytes bookmark(static_cast<size_t>(BookmarkSize()));
  GetBookmarkData(buffer, bookmark.data());
  TZvDataItem* item = nullptr;
  fCollection->GetDataItemByBookmark(bookmark, item);
  return item;
}

void TZvDataDataSet::SetNavigatorBookmark(const TBytes& ABookmark) { fNavigator->SetBookmarkDelphi(ABookmark); }

TZvDataItem* TZvDataDataSet::DataBookmark() {
  TBookmark b = GetBookmark();
  if (b.Empty()) return nullptr;
  TZvDataItem* item = nullptr;
  fCollection->GetDataItemByBookmark(b.Bytes(), item);
  return item;
}

void TZvDataDataSet::SetDataBookmark(TZvDataItem* AItem) { GotoBookmark(TBookmark(AItem->AsDataBookmark())); }

bool TZvDataDataSet::BookmarkValid(const TBookmark& Bookmark) {
  EnsureCollection();
  return !Bookmark.Empty() && fCollection->Exists(Bookmark.Bytes());
}

// Compares the addresses of the bookmarked objects: 0 means the same item, but the sign says
// nothing about row order. Empty bookmarks come after filled ones.
int TZvDataDataSet::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) {
  if (Bookmark1.Empty() && Bookmark2.Empty()) return 0;
  if (Bookmark2.Empty()) return -1;
  if (Bookmark1.Empty()) return 1;
  auto a = reinterpret_cast<uintptr_t>(CFxBookmark::BookmarkToObject(Bookmark1.Bytes()));
  auto b = reinterpret_cast<uintptr_t>(CFxBookmark::BookmarkToObject(Bookmark2.Bytes()));
  return a < b ? -1 : (a > b ? 1 : 0);
}

bool TZvDataDataSet::GetActiveRecordBuffer(TRecordBuffer& ABuffer) {
  // Takes priority over the state, so the handlers for fake fields work on the record being filled
  // or posted.
  if (fFakeFieldsBuffer) {
    ABuffer = fFakeFieldsBuffer;
    return true;
  }
  return TZvCustomDataSet::GetActiveRecordBuffer(ABuffer);
}

bool TZvDataDataSet::GetFieldData(TField* Field, void* Buffer) {
  bool result = TZvCustomDataSet::GetFieldData(Field, Buffer);
  // Bof and Eof together mean there are no rows, so a buffer left from before counts as having no
  // value. The listed states and the fake field handlers are exempt, because they work on a record
  // of their own.
  const TDataSetState s = State();
  if (result && s != dsInsert && s != dsCalcFields && s != dsFilter && !fFakeFieldsBuffer && Bof() && Eof())
    result = false;
  return result;
}

void TZvDataDataSet::PrepareFieldData(TField* AField, void* AData) {
  TZvCustomDataSet::PrepareFieldData(AField, AData);
  if (!DirectFieldReading()) return;
  const TDataSetState s = State();
  // During an edit the buffer holds the values being typed, and reading the item would overwrite
  // them. The item is still asked when the data set is looking at a record other than the active
  // one.
  if (IsEditMode(s) && !(CurrentRecord() != -1 && CurrentRecord() != ActiveRecord())) return;
  TZvDataItem* item = GetActiveItem();
  if (!item) return;
  ZRL_ASSERT(!AField->IsBlob());
  TZvParameters values;
  TZvParameter* p = ZvCreateParamFromFieldType(AField->DataType(), AField->FieldName());
  if (!p) return;
  values.Add(p);
  item->GetFieldValues(&values);
  for (TZvParameter* v : values)
    if (SameText(v->Name(), AField->FieldName())) ZvParamToFieldBuffer(v, AField, AData);
}

// Answers false only when this data set is filtered and its master's data set has a filter
// handler.
bool TZvDataDataSet::IsSequenced() {
  TDataSource* master = MasterSource();
  return !(Filtered() && master && master->DataSet() && master->DataSet()->OnFilterRecord());
}

bool TZvDataDataSet::GetCanModify() { return TZvCustomDataSet::GetCanModify() && !fReadOnly; }

int TZvDataDataSet::GetRecordCount() { return fCollection ? fCollection->RecordCount() : 0; }

int TZvDataDataSet::GetRecNo() {
  UpdateCursorPos();
  // A position before the first row is shown as 1 when rows exist.
  if (fRecNo == -1 && GetRecordCount() > 0) return 1;
  return fRecNo + 1;
}

void TZvDataDataSet::SetRecNo(int Value) {
  CheckBrowseMode();
  // Numbers outside 1 to the record count are ignored after pending edits were posted. Number 3
  // becomes row index 2 below.
  if (Value < 1 || Value > GetRecordCount()) return;
  DoBeforeScroll();
  // Declared after DoBeforeScroll, so an exception raised there ends the move without an
  // after-scroll event, while one from Resync still gets it.
  TZvScopeExit atEnd([&] { DoAfterScroll(); });
  fRecNo = Value - 1;
  fNavigator->SetCurrent(Value - 1);
  Resync({});
}

TCustomForm* TZvDataDataSet::FindParentForm() {
  TCustomForm* form = TZvCustomDataSet::FindParentForm();
  // An assigned handler has the last word, even when it answers null.
  if (OnParentForm) form = OnParentForm();
  return form;
}

// Turning on answers false if the option was on already, which tells ZvCheckBrowseMode not to turn
// it off afterwards.
bool TZvDataDataSet::SwitchNoSoftValidate(bool AOn) {
  const TZvDataDataSetOptions bit = ZvDataDataSetOptions({doNoSoftValidate});
  if (AOn) {
    if (fOptions & bit) return false;
    fOptions |= bit;
    return true;
  }
  fOptions = static_cast<TZvDataDataSetOptions>(fOptions & ~bit);
  return true;
}

void TZvDataDataSet::SetReadOnly(bool Value) {
  CheckInactive();
  fReadOnly = Value;
}

void TZvDataDataSet::SetGroupFieldName(const UnicodeString& Value) {
  fGroupFieldName = Value;
  if (Active() && Grouped()) Resync({});
}

void TZvDataDataSet::SetSelectFieldName(const UnicodeString& Value) {
  fSelectFieldName = Value;
  if (Active()) Resync({});
}

UnicodeString TZvDataDataSet::GroupKeyName() {
  EnsureCollection();
  return fCollection->GetGroupKeyName();
}

void TZvDataDataSet::SetGroupKeyName(const UnicodeString& Value) {
  EnsureCollection();
  fCollection->SetGroupKeyName(Value);
  if (Active() && fCollection->GetGrouped()) Resync({});
}

bool TZvDataDataSet::Grouped() {
  EnsureCollection();
  return fCollection->GetGrouped();
}

void TZvDataDataSet::SetGrouped(bool Value) {
  EnsureCollection();
  fCollection->SetGrouped(Value);
  if (Active() && Value) Resync({});
}

UnicodeString TZvDataDataSet::KeyTitle() {
  EnsureCollection();
  return fCollection->GetKeyTitle();
}

void TZvDataDataSet::SetKeyTitle(const UnicodeString& Value) {
  EnsureCollection();
  fCollection->SetKeyTitle(Value);
}

bool TZvDataDataSet::CheckBeforeSort() {
  EnsureCollection();
  return fCollection->GetCheckBeforeSort();
}

void TZvDataDataSet::SetCheckBeforeSort(bool Value) {
  EnsureCollection();
  fCollection->SetCheckBeforeSort(Value);
}

// The order matters: the bookmark size and the bound fields feed the record layout, the field list
// decides the row's parameters, and the items are loaded after that. fRecNo and the navigator are
// set to before the first row at the end.
void TZvDataDataSet::InternalOpen() {
  TZvDataSetProfilerScope scope(this, u"InternalOpen");
  LogOperation(llEnter, u"InternalOpen", UnicodeString());
  try {
    if (ComponentState().Contains(csDesigning)) RaiseDatabaseError(SZvNotAllowedInDesignMode, this, 0);
    EnsureCollection();
    InitBookmarkSize();
    InternalInitFieldDefs();
    if (DefaultFields()) {
      CreateFields();
      PerfectFields();
      auto addCalc = [this](const UnicodeString& AName, bool ABoolean) {
        // A field of that name which already exists is left alone.
        if (AName.empty() || FindField(AName)) return;
        TField* f = ABoolean ? static_cast<TField*>(new TBooleanField(this)) : new TIntegerField(this);
        try {
          f->SetFieldName(AName);
          f->SetFieldKind(fkCalculated);
          f->SetDataSet(this);
        } catch (...) {
          // A field that cannot be attached is deleted, and opening goes on without it.
          delete f;
        }
      };
      addCalc(fGroupFieldName, false);
      addCalc(fSelectFieldName, true);
    }
    // Binding gives the fields their numbers and calculated offsets, which InitRecordLayout reads
    // next.
    BindFields(true);
    InitRecordLayout(true);
    fFakeFields->ClearMembers();
    TStringList names;
    for (int i = 0; i < FieldCount(); ++i) {
      TField* f = Fields()[i];
      if (f->FieldKind() != fkData) continue;
      if (ZvIsFakeFieldName(f->FieldName())) {
        // Fake fields get their own parameter list, rebuilt at each opening. Their names stay out
        // of the row, since the collection has no such fields.
        if (TZvParameter* p = ZvCreateParamFromFieldType(f->DataType(), f->FieldName())) fFakeFields->Add(p);
      } else {
        names.Add(f->FieldName());
      }
    }
    PrepareRow(&names, fRow.get());
    // Cached deletes move items into fDeleted, so it is given the same data pointer as the
    // collection.
    fDeleted->SetDataPointer(fCollection->GetDataPointer());
    BeginGroupUpdate();
    {
      // Ends the group update even if loading fails. It calls the collection and not
      // EndGroupUpdate of this class, which could resync a data set that is not yet ready.
      TZvScopeExit atEnd([&] { fCollection->EndGroupUpdate(); });
      DoOpen();
    }
    fRecNo = -1;
    fIsOpen = true;
    InternalFirst();
  } catch (...) {
    LogOperation(llLeave, u"InternalOpen", UnicodeString());
    throw;
  }
  LogOperation(llLeave, u"InternalOpen", UnicodeString());
}

void TZvDataDataSet::InternalInitFieldDefs() {
  TZvDataSetProfilerScope scope(this, u"InternalInitFieldDefs");
  EnsureCollection();
  FieldDefs().Clear();
  TStringList names;
  for (int i = 0; i < FieldCount(); ++i) {
    TField* f = Fields()[i];
    const UnicodeString& n = f->FieldName();
    // Besides real data fields, visible calculated fields with exactly one dot in the name, such
    // as "Owner.Name", are described too, so they receive labels and formats.
    if (f->FieldKind() == fkData && !ZvIsFakeFieldName(n))
      names.Add(n);
    else if (f->FieldKind() == fkCalculated && f->Visible() && std::count(n.begin(), n.end(), u'.') == 1)
      names.Add(n);
  }
  IRef<IZvFieldsStructure> descs = GetFieldDescriptions(&names);
  for (int i = 0; descs && i < descs->GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = descs->GetDesc(i);
    const TFieldType type = ZvFieldTypeFromDataType(d->DataType);
    const int size = ZvIsFixedSizeFieldType(type) ? 0 : std::max(d->Size, 0);
    FieldDefs().Add(d->Name, type, size, false);
    // When the fields are to be created by default there are none yet; in that case the definition
    // is enough and CreateFields builds from it.
    TField* f = FieldCount() ? FindField(d->Name) : nullptr;
    if (!f) continue;
    if (f->Size() != size && !ZvIsFixedSizeFieldType(type)) f->SetSize(size);
    // Formats are filled in only where empty, so one set on the field beforehand is kept.
    if (auto* dt = dynamic_cast<TDateTimeField*>(f); dt && dt->DisplayFormat().empty())
      dt->SetDisplayFormat(d->GetDisplayFormat());
    if (auto* num = dynamic_cast<TNumericField*>(f); num && num->DisplayFormat().empty())
      num->SetDisplayFormat(d->GetDisplayFormat());
    f->SetAlignment(ZvGetAlignmentFromFieldAlignment(d->Alignment));
    if (f->DisplayLabel() == f->FieldName()) f->SetDisplayLabel(d->GetDisplayLabel());
    if (auto* fl = dynamic_cast<TFloatField*>(f)) {
      fl->SetPrecision(d->Precision);
      if (fl->DisplayFormat().empty()) fl->SetDisplayFormat(ZvCreateDisplayFormat(d->Size, d->Precision));
      // Durations in seconds get the formatter above, unless the field already has a text handler.
      if ((d->Kind & (1u << fkDurationInS)) && !fl->OnGetText) fl->OnGetText = ZvDurationFieldGetText;
    }
  }
  // The collection has no description for a fake field, so its definition is made from the field's
  // own type and size.
  for (int i = 0; i < FieldCount(); ++i) {
    TField* f = Fields()[i];
    if (f->FieldKind() == fkData && ZvIsFakeFieldName(f->FieldName()))
      FieldDefs().Add(f->FieldName(), f->DataType(), ZvIsFixedSizeFieldType(f->DataType()) ? 0 : f->Size(), false);
  }
  for (int i = 0; i < FieldCount(); ++i) {
    auto* dt = dynamic_cast<TDateTimeField*>(Fields()[i]);
    // Date fields the descriptions did not cover fall back to the short date format.
    if (dt && names.IndexOf(dt->FieldName()) < 0 && dt->DisplayFormat().empty())
      dt->SetDisplayFormat(ZRLFormatSettings::New().ShortDateFormat);
  }
  // Floats show thousand separators where the settings have one.
  if (ZRLFormatSettings::New().ThousandSeparator != 0)
    for (int i = 0; i < FieldCount(); ++i) {
      auto* fl = dynamic_cast<TFloatField*>(Fields()[i]);
      // A format that already has a comma is left alone; otherwise a second opening would append
      // another one. "0.00" becomes "0.00,".
      if (!fl || fl->DisplayFormat().find(u',') != UnicodeString::npos) continue;
      if (fl->DisplayFormat().empty()) fl->SetDisplayFormat(ZvCreateDisplayFormat(fl->DisplayWidth(), fl->Precision()));
      fl->SetDisplayFormat(fl->DisplayFormat() + u",");
    }
  // Runs last, so the handler sees the finished field properties and can change them.
  if (OnCorrectField)
    for (int i = 0; i < FieldCount(); ++i) OnCorrectField(this, Fields()[i]);
}

void TZvDataDataSet::InternalClose() {
  TZvDataSetProfilerScope scope(this, u"InternalClose");
  LogOperation(llEnter, u"InternalClose", UnicodeString());
  TZvScopeExit atEnd([&] { LogOperation(llLeave, u"InternalClose", UnicodeString()); });
  TZvCommonDataSet::InternalClose();
  // Moves the navigator while the items still exist; they are cleared further down.
  if (fNavigator) fNavigator->MoveFirstBeforeClose();
  fIsOpen = false;
  DoClose();
  // An ordinary close has applied the cache before it got here; what is
  // left is dropped by a destroying data set, and the log says so.
  DropPendingUpdates();
  // Follows DropPendingUpdates, which asks items for their names and empties the buckets, so no
  // bucket is left pointing at an item cleared here.
  if (fCollection) fCollection->Clear();
  fDeleted->Clear();
  fUpdates->Clear();
  // The offsets and bindings go last, after the steps that may still look at fields.
  InitRecordLayout(false);
  BindFields(false);
  if (DefaultFields()) DestroyFields();
}

// Normally stops before the first row, so the next forward read delivers it. When opened with an
// identifier, the navigator goes to that item instead; failing that, the identifier is cleared,
// which OpenWithSeek uses as its answer.
void TZvDataDataSet::InternalFirst() {
  fRecNo = -1;
  if (!fIDForOpen.empty() && fNavigator->InternalFirstGotoID(fRecNo, fIDForOpen)) return;
  fIDForOpen.clear();
  fNavigator->MoveToBOF();
}

void TZvDataDataSet::InternalLast() {
  fRecNo = GetRecordCount();
  fNavigator->MoveToEOF();
}

// Reads the record in the wanted direction, passing over those the filter hides. With rows 1 to 5
// of which 1 and 4 are accepted, gmNext from row 1 reads 2 and 3, rejects them and returns 4.
// Reaching either end stops the loop with grBOF or grEOF.
TGetResult TZvDataDataSet::GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) {
  TZvDataSetProfilerScope scope(this, u"GetRecord");
  fFieldValueFromBusinessObjectToDatasetLastErrorText.clear();
  TGetResult result = grOK;
  try {
    if (fCollection->IsEmpty()) return grEOF;
    for (;;) {
      result = grOK;
      switch (GetMode) {
        case gmCurrent:
          if (fNavigator->IsBOF())
            result = grBOF;
          else if (fNavigator->IsEOF())
            result = grEOF;
          break;
        case gmNext:
          fNavigator->MoveNext();
          if (fNavigator->IsEOF()) result = grEOF;
          break;
        case gmPrior: fNavigator->MovePrevAndGetResult(result); break;
      }
      if (result != grOK) break;
      bool accepted = false;
      try {
        // The bookmark goes in first, because field reads during calculation can look up the item
        // through it. Calculated fields are ready before the filter, which may test them.
        InitRecordBookmark(Buffer);
        ItemToRecord(fNavigator->GetCurrentItem(), Buffer);
        GetCalcFields(Buffer);
        accepted = FilterRecord(Buffer);
      } catch (const Exception& e) {
        // The message is kept for later use and the failure is returned as grError, so one
        // unreadable item does not throw out of the read.
        fFieldValueFromBusinessObjectToDatasetLastErrorText = e.Message();
        result = grError;
        break;
      }
      if (accepted) break;
      // The current record has no neighbour to move on to, so a hidden one is an error.
      // GotoFoundBookmark depends on this to notice a found but hidden row.
      if (GetMode == gmCurrent) {
        result = grError;
        break;
      }
    }
    UpdateRecNo(result, DoCheck, fRecNo);
  } catch (...) {
    return grError;
  }
  return result;
}

// Turns a failed lookup into a database error, the type that GotoFoundBookmark catches. The code
// of a ZvError is passed on; other exceptions give code 0.
void TZvDataDataSet::InternalGotoBookmark(const uint8_t* Bookmark) {
  TBytes bookmark(Bookmark, Bookmark + BookmarkSize());
  try {
    fNavigator->GotoBookmark(bookmark, fRecNo);
  } catch (const ZvError& e) {
    RaiseDatabaseError(SZvBookmarkNotFoundText, this, e.ErrorCode());
  } catch (const Exception&) {
    RaiseDatabaseError(SZvBookmarkNotFoundText, this, 0);
  }
}

// The locate options affect text only. With loPartialKey the field is cut to the key's length, so
// "Novak" matches "Nov", while a text shorter than the key does not. A null key matches a null
// text field but no other type.
bool TZvDataDataSet::CompareField(TField* AField, const Variant& AValue, TLocateOptions AOptions) {
  if (AField->DataType() == ftWideString) {
    if (AValue.IsNull()) return AField->IsNull();
    UnicodeString text = AField->AsString();
    const UnicodeString key = AValue.AsString();
    if (AOptions.Contains(loPartialKey) && text.size() > key.size()) text.resize(key.size());
    return AOptions.Contains(loCaseInsensitive) ? AnsiCompareText(text, key) == 0 : AnsiCompareStr(text, key) == 0;
  }
  if (AValue.IsNull()) return false;
  return AField->AsVariant() == AValue;
}

bool TZvDataDataSet::CompareRecord(const std::vector<TField*>& AFields, const Variant& AKeyValues,
                                   TLocateOptions AOptions) {
  // For one field the key is the value itself; for several it is an array whose elements follow
  // the order of the fields.
  if (AFields.size() == 1) return CompareField(AFields[0], AKeyValues, AOptions);
  for (size_t i = 0; i < AFields.size(); ++i)
    if (!CompareField(AFields[i], AKeyValues.GetElement(static_cast<int>(i)), AOptions)) return false;
  return true;
}

bool TZvDataDataSet::Locate(const UnicodeString& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
  CheckBrowseMode();
  if (IsEmpty()) return false;
  std::vector<TField*> fields = GetFieldList(KeyFields);
  // A search by ID alone goes to the collection first. If that fails, the scan below still runs.
  if (fields.size() == 1 && KeyFields == u"ID" && !KeyValues.IsNull() && SeekID(KeyValues.AsString())) return true;
  // If the current record matches, the cursor stays there, even when an earlier row would match
  // too.
  if (CompareRecord(fields, KeyValues, Options)) return true;
  bool found = false;
  DisableControls();
  TBookmark saved = GetBookmark();
  try {
    for (First(); !Eof(); Next())
      if (CompareRecord(fields, KeyValues, Options)) {
        found = true;
        break;
      }
    // An unsuccessful scan ends after the last row, so the cursor goes back to where it was.
    if (!found && !saved.Empty() && BookmarkValid(saved)) GotoBookmark(saved);
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
  return found;
}

// Fills the group and selection fields before the inherited step, so the calculation handler can
// already use them. Fields of the same name that are not calculated are left alone, as this state
// may not write stored ones.
void TZvDataDataSet::DoOnCalcFields() {
  {
    TZvDataSetProfilerScope scope(this, u"DoOnCalcFields2");
    TZvDataItem* item = fNavigator ? fNavigator->GetCurrentItem() : nullptr;
    if (!fGroupFieldName.empty() && fCollection->GetGrouped()) {
      TField* f = FindField(fGroupFieldName);
      if (f && f->FieldKind() == fkCalculated && item) f->SetAsInteger(item->GroupID());
    }
    if (!fSelectFieldName.empty()) {
      TField* f = FindField(fSelectFieldName);
      if (f && f->FieldKind() == fkCalculated && item) f->SetAsBoolean(item->GetSelected());
    }
  }
  TZvCustomDataSet::DoOnCalcFields();
}

// Before-events notify first, after-events last.
#define ZV_DATA_DATASET_TRIGGERS(Name)    \
  void TZvDataDataSet::DoBefore##Name() { \
    NotifyEventHandlers(neBefore##Name);  \
    TZvCustomDataSet::DoBefore##Name();   \
  }                                       \
  void TZvDataDataSet::DoAfter##Name() {  \
    TZvCustomDataSet::DoAfter##Name();    \
    NotifyEventHandlers(neAfter##Name);   \
  }
ZV_DATA_DATASET_TRIGGERS(Open)
ZV_DATA_DATASET_TRIGGERS(Edit)
ZV_DATA_DATASET_TRIGGERS(Post)
ZV_DATA_DATASET_TRIGGERS(Cancel)
ZV_DATA_DATASET_TRIGGERS(Delete)
ZV_DATA_DATASET_TRIGGERS(Scroll)
#undef ZV_DATA_DATASET_TRIGGERS

// The cache is applied while the data set is still open: a failed save
// refuses the close and leaves every pending change for a retry or a
// cancel.
void TZvDataDataSet::DoBeforeClose() {
  NotifyEventHandlers(neBeforeClose);
  TZvCustomDataSet::DoBeforeClose();
  if (fUpdates->GetCount() > 0) ApplyUpdates();
}

void TZvDataDataSet::DoAfterClose() {
  TZvCustomDataSet::DoAfterClose();
  NotifyEventHandlers(neAfterClose);
}

void TZvDataDataSet::DropPendingUpdates() {
  // Indexed by the operation's value, so the texts must stay in the order new, update, delete.
  static const char16_t* const kOps[] = {u"nový", u"změna", u"smazání"};
  for (int i = 0; i < fUpdates->GetCount(); ++i) {
    TZvDataUpdateBucket* bucket = fUpdates->Bucket(i);
    UnicodeString ops;
    for (TZvDataUpdateOperation op : {uoNew, uoUpdate, uoDelete})
      if (bucket->State() & ZvUpdateOp(op)) ops += (ops.empty() ? u"" : u", ") + UnicodeString(kOps[op]);
    UnicodeString item;
    // An item that fails to give its name must not stop the close; the entry is then written
    // without one.
    try {
      item = GetItemDisplayName(bucket->GetDataItem());
    } catch (...) {
    }
    ZvErrorLog().WriteEventFmt(logError, SZvPendingChangeDropped, {Name(), ops, item});
  }
  fUpdates->Clear();
}

void TZvDataDataSet::DoBeforeInsert() {
  NotifyEventHandlers(neBeforeInsert);
  TZvCustomDataSet::DoBeforeInsert();
}

// The new record's calculated fields first; meanwhile there is no current
// item.
void TZvDataDataSet::DoAfterInsert() {
  fAfterInsertCalcFields = true;
  {
    TZvScopeExit atEnd([&] { fAfterInsertCalcFields = false; });
    GetCalcFields(ActiveBuffer());
  }
  TZvCustomDataSet::DoAfterInsert();
  NotifyEventHandlers(neAfterInsert);
}

// ---------------------------------------------------------------------------
// Editing and cached updates

namespace {
// The item leaves its collection, which frees it; an item in none is freed
// here.
void DatasetReleaseItem(TZvDataItem* AItem) {
  if (IZvCustomDataCollection* owner = AItem->Collection())
    owner->Remove(AItem);
  else
    delete AItem;
}
}  // namespace

void TZvDataDataSet::RefreshItem(TZvDataItem* AItem) {
  if (AItem && !HasOption(doNoRefresh)) AItem->Refresh();
}

UnicodeString TZvDataDataSet::GetItemDisplayName(TZvDataItem* AItem) {
  UnicodeString name = AItem ? AItem->GetDisplayName() : UnicodeString();
  // Used as the caption of messages, so a blank name is replaced by the application title.
  return ZvIsBlank(name) ? ZvApplicationTitle() : name;
}

void TZvDataDataSet::SaveItem(TZvDataItem* AItem) {
  if (!HasOption(doNoSave)) AItem->Save();
}

void TZvDataDataSet::DeleteItem(TZvDataItem* AItem) {
  if (!HasOption(doNoDelete)) AItem->Delete();
}

// Collects clones of the row's parameters for the fields that may be written: data fields that are
// not read-only. AField limits the list to one field, null takes them all; a field with index -1
// gives an empty list.
void TZvDataDataSet::CollectWritableValues(TZvParameters* AParams, TField* AField, bool AFromFakeFields) {
  AParams->ClearMembers();
  TZvParameters* source = AFromFakeFields ? fFakeFields.get() : fRow.get();
  const int from = AField ? AField->Index() : 0;
  const int to = AField ? from + 1 : FieldCount();
  for (int i = std::max(from, 0); i < to && i < FieldCount(); ++i) {
    TField* f = Fields()[i];
    if (f->FieldKind() != fkData || f->ReadOnly()) continue;
    if (TZvParameter* p = source->ParamByName(f->FieldName())) AParams->Add(p->Clone());
  }
}

// Carries a record buffer through fRow into the item, sending only the writable fields. The option
// doNoUpdate skips this together with the fake fields.
void TZvDataDataSet::RecordToItem(TZvDataItem* AItem, TRecordBuffer ABuffer) {
  if (HasOption(doNoUpdate)) return;
  RecordToParams(fRow.get(), ABuffer, true);
  TZvParameters values;
  CollectWritableValues(&values, nullptr, false);
  if (values.Count() > 0) {
    try {
      AItem->SetFieldValues(&values);
    } catch (const ZvError& e) {
      // This one error is shown as a warning and ends in a silent EAbort; others go on to the
      // caller.
      if (e.ErrorCode() != ZvErrValueChangeNotAllowed) throw;
      ZvShowMessage(SZvWarningCaption, SZvValueChangeNotAllowed, mdWarning,
                    ZvDataSetMessageParent(FindParentForm()));
      throw EAbort(u"Operation aborted");
    }
  }
  SetFakeFields(ABuffer, nullptr);
}

void TZvDataDataSet::SetFakeFields(TRecordBuffer ABuffer, TField* AField) {
  if (fFakeFields->Count() == 0 || !OnSetFakeFields) return;
  TZvParameters values;
  CollectWritableValues(&values, AField, true);
  if (values.Count() == 0) return;
  // Makes field reads inside the handler use the record being stored. The values are read from the
  // same buffer, for writable fake fields only.
  fFakeFieldsBuffer = ABuffer;
  TZvScopeExit atEnd([&] { fFakeFieldsBuffer = nullptr; });
  RecordToParams(&values, ABuffer, true);
  OnSetFakeFields(this, &values);
}

// Ends the post with EAbort whatever the handler does; the handler can react but not prevent it.
void TZvDataDataSet::SoftValidateAbort() {
  if (OnSoftValidateAbort) OnSoftValidateAbort(this);
  throw EAbort(u"Operation aborted");
}

void TZvDataDataSet::ValidateItem(TZvDataItem* AItem) {
  if (HasOption(doNoValidate)) return;
  bool canSave = true;
  UnicodeString msg;
  const UnicodeString fieldName = AItem->Validate(msg, canSave);
  TForm* parent = ZvDataSetMessageParent(FindParentForm());
  // A hard refusal: the message is shown, the named field gets the focus and the post is aborted,
  // whatever the soft validation option says.
  if (!canSave) {
    if (msg.empty()) msg = SZvObjectInvalidUnknown;
    ZvShowMessage(GetItemDisplayName(AItem), msg, mdWarning, parent);
    FocusControl(fieldName);
    throw EAbort(u"Operation aborted");
  }
  // A field name returned although saving is possible means a soft objection, which the user or
  // OnValidate may overrule. Without a name the item is accepted.
  if (fieldName.empty() || HasOption(doNoSoftValidate)) return;
  bool perform = true;
  if (OnValidate)
    OnValidate(this, msg, perform);
  else
    perform = ZvMessageBox(GetItemDisplayName(AItem), msg + u"\r\n" + GetSaveAnywayQuestion(), mdConfirm, mdbYesNo, 0,
                           0, parent) == mrYes;
  if (!perform) {
    FocusControl(fieldName);
    SoftValidateAbort();
  }
}

// Has three outcomes: the item agrees, it objects softly and a handler or the user decides, or it
// refuses and the delete ends in EAbort unless OnValidateDelete allows it.
void TZvDataDataSet::ValidateDeleteItem(TZvDataItem* AItem) {
  if (HasOption(doNoValidateDelete)) return;
  bool canDelete = true;
  UnicodeString msg;
  // With doNoSoftDelete the check ends here whatever the item answered.
  if (AItem->ValidateDelete(msg, canDelete) || HasOption(doNoSoftDelete)) return;
  TForm* parent = ZvDataSetMessageParent(FindParentForm());
  if (canDelete) {
    bool perform = true;
    if (OnValidateDelete)
      OnValidateDelete(this, msg, perform);
    else
      perform = ZvMessageBox(GetItemDisplayName(AItem), msg + u"\r\n" + SZvDeleteAnywayQuestion, mdConfirm, mdbYesNo,
                             0, 0, parent) == mrYes;
    if (!perform) throw EAbort(u"Operation aborted");
    return;
  }
  // A hard refusal goes on only when the handler explicitly allows it.
  if (OnValidateDelete) {
    bool perform = false;
    OnValidateDelete(this, msg, perform);
    if (!perform) throw EAbort(u"Operation aborted");
    return;
  }
  msg += UnicodeString(u"\r\n") + SZvCannotDelete;
  bool show = true;
  // The handler may change the text or suppress the message; the delete is aborted either way.
  if (OnItemValidateCannotDeleteMessage) OnItemValidateCannotDeleteMessage(this, msg, show);
  if (show) ZvShowMessage(GetItemDisplayName(AItem), msg, mdWarning, parent);
  throw EAbort(u"Operation aborted");
}

// The last step of a post or delete: with cached updates the change is noted in a bucket,
// otherwise it is carried out at once.
void TZvDataDataSet::ApplyItemUpdate(TZvDataItem* AItem, TZvDataUpdateOperation AOperation) {
  if (HasOption(doAutoSelectOnPost)) AItem->SetSelected(true);
  if (fCachedUpdates) {
    CacheItemUpdate(AItem, AOperation);
    return;
  }
  if (AOperation == uoDelete) {
    // Must come before the release, which may free the item.
    RemoveItem(AItem);
    DatasetReleaseItem(AItem);
  } else {
    SaveItem(AItem);
  }
}

// Keeps at most one bucket per item, with its operations joined as bits: an item edited and then
// deleted has update and delete together. Posting the same item twice adds nothing new.
void TZvDataDataSet::CacheItemUpdate(TZvDataItem* AItem, TZvDataUpdateOperation AOperation) {
  TZvDataUpdateBucket* bucket = nullptr;
  for (int i = 0; i < fUpdates->GetCount() && !bucket; ++i)
    if (fUpdates->Bucket(i)->GetDataItem() == AItem) bucket = fUpdates->Bucket(i);
  const TZvDataUpdateOperations previous = bucket ? bucket->State() : 0;
  if (AOperation == uoDelete) {
    if (bucket) fUpdates->Remove(bucket);
    // An item both created and deleted within the cache needs no stored change, so it disappears
    // together with its bucket.
    if (previous & ZvUpdateOp(uoNew)) {
      DiscardNewItem(AItem);
      DatasetReleaseItem(AItem);
      return;
    }
    // Takes the item out of the visible rows while keeping it alive for Apply or Cancel.
    AItem->SetCollection(fDeleted.get());
    auto* fresh = static_cast<TZvDataUpdateBucket*>(
        ZvConstDataEx(ZvBucketClassOf<TZvDataUpdateBucket>(), {TZvVarData::Object(AItem)}));
    fresh->SetState(static_cast<TZvDataUpdateOperations>(previous | ZvUpdateOp(uoDelete)));
    // The old bucket was removed and a new one added at the end, so the delete is applied at the
    // point in the order where it was made.
    fUpdates->Add(fresh);
    return;
  }
  if (!bucket) {
    bucket = static_cast<TZvDataUpdateBucket*>(
        ZvConstDataEx(ZvBucketClassOf<TZvDataUpdateBucket>(), {TZvVarData::Object(AItem)}));
    fUpdates->Add(bucket);
  }
  bucket->SetState(static_cast<TZvDataUpdateOperations>(bucket->State() | ZvUpdateOp(AOperation)));
}

// A bucket removes itself once applied, so the loop takes the first one until none is left. If one
// fails, the exception leaves it and those after it in place for another try, while those before
// it are done.
void TZvDataDataSet::ApplyUpdates() {
  while (fUpdates->GetCount() > 0) fUpdates->Bucket(0)->Apply();
  if (Active()) {
    UpdateCursorPos();
    Resync({});
  }
}

// Undoes the buckets from the first to the last; each removes itself as in ApplyUpdates.
void TZvDataDataSet::CancelUpdates() {
  while (fUpdates->GetCount() > 0) fUpdates->Bucket(0)->Cancel();
  if (Active()) {
    UpdateCursorPos();
    Resync({});
  }
}

void TZvDataDataSet::SetCachedUpdates(bool Value) {
  CheckInactive();
  fCachedUpdates = Value;
}

TZvDataItem* TZvDataDataSet::PlaceNewItem(bool& AAtEof) {
  TZvDataItem* item = CreateDataItem();
  // Read before the item is added, since adding changes the rows; DropNewItem needs the answer to
  // put the navigator back.
  AAtEof = fNavigator->IsEOF();
  try {
    AddItem(item, AAtEof);
  } catch (...) {
    DatasetReleaseItem(item);
    throw;
  }
  // Posting and validation work on the navigator's current item, so it is set on the new one.
  SetNavigatorBookmark(ItemToBookmark(item).Bytes());
  return item;
}

void TZvDataDataSet::DropNewItem(TZvDataItem* AItem, bool AAtEof) {
  DiscardNewItem(AItem);
  DatasetReleaseItem(AItem);
  // A record that was being appended had the navigator behind the last row, and the user must find
  // it there again after a refused post.
  if (AAtEof) fNavigator->MoveToNavigatorCountIncOne();
}

// Call it only while an exception is being handled: the bare throw passes that one on with its
// full type. Aborts, database errors and known ZvErrors go through unchanged; others become a
// database error with their message, followed by SZvCannotSave in interactive use. It does not
// return.
void TZvDataDataSet::RaisePostError(const std::exception& E) {
  if (dynamic_cast<const EAbort*>(&E) || dynamic_cast<const EDatabaseError*>(&E)) throw;
  if (auto* z = dynamic_cast<const ZvError*>(&E); z && z->Known()) throw;
  UnicodeString msg = ExceptionMessage(E);
  if (fInteractiveErrorMessages) msg += UnicodeString(u"\r\n") + SZvCannotSave;
  RaiseDatabaseError(msg, nullptr, 0);
}

void TZvDataDataSet::InternalPost() {
  const TDataSetState s = State();
  if (!IsEditMode(s)) return;
  TZvDataItem* item = nullptr;
  TZvDataUpdateOperation op = uoUpdate;
  bool atEof = false;
  // Tells CollectionChanged that the changes are this data set's own; the guard takes the count
  // back on failure too.
  ++fOwnCollectionChanges;
  TZvScopeExit own([&] { --fOwnCollectionChanges; });
  if (s == dsEdit) {
    if (fCollectionChangedInEdit) {
      TZvDataItem* edited = GetActiveItem();
      // Without this test the post could write into the item that took the place of the one being
      // edited. The flag stays set on refusal, so another attempt is tested again.
      if (!edited || fCollection->IndexOf(edited) < 0) RaiseDatabaseError(SZvEditedRecordGone, nullptr, 0);
      fCollectionChangedInEdit = false;
      // Rows may have moved since the edit began, so the navigator is set on the edited item
      // before it is fetched.
      SetNavigatorBookmark(edited->AsDataBookmark());
    }
    item = GetCurrentItem();
  } else {
    item = PlaceNewItem(atEof);
    op = uoNew;
  }
  // An edit the item refuses must not stay in the item: its values before
  // the post go back, so a cancelled edit shows the row as it is stored and
  // a later post does not save the refused values with its own. A failed
  // save is left to the saving step, which may have read the object again.
  TZvParameters before;
  bool restore = false;
  if (op == uoUpdate && item && !HasOption(doNoUpdate)) {
    CollectWritableValues(&before, nullptr, false);
    try {
      // The list was collected for its names and types; this call replaces its values with those
      // the item has now.
      item->GetFieldValues(&before);
      restore = before.Count() > 0;
    } catch (const std::exception&) {
    }
  }
  try {
    RecordToItem(item, ActiveBuffer());
    ValidateItem(item);
    // From here the item has accepted the values, so a failing save does not restore the old ones.
    restore = false;
    ApplyItemUpdate(item, op);
  } catch (const std::exception& e) {
    // A new item that failed is removed again, while the data set stays in insert with the typed
    // values in its buffer.
    if (op == uoNew) DropNewItem(item, atEof);
    if (restore) {
      try {
        // A failure here is swallowed so that the user gets the original error.
        item->SetFieldValues(&before);
      } catch (const std::exception&) {
      }
    }
    RaisePostError(e);
  }
  // Reached only on success, because RaisePostError throws.
  fCollection->PostFinished(item);
}

// Adds an item straight from a buffer, without the validation InternalPost does. A failure takes
// the item out again and passes the exception on.
void TZvDataDataSet::InternalAddRecord(TRecordBuffer Buffer, bool Append) {
  TZvDataItem* item = CreateDataItem();
  try {
    AddItem(item, Append);
    // In the "without data" mode the item keeps the values it was created with, and the empty
    // buffer is not copied over them.
    if (!fAppendRecordWithoutData) RecordToItem(item, Buffer);
    ApplyItemUpdate(item, uoNew);
  } catch (...) {
    DiscardNewItem(item);
    DatasetReleaseItem(item);
    throw;
  }
}

namespace {
// Holds the "append without data" mode for one call, and drops it however
// the call ends.
class TWithoutDataMode {
 public:
  explicit TWithoutDataMode(bool& AFlag) : fFlag(AFlag) { fFlag = true; }
  ~TWithoutDataMode() { fFlag = false; }
  TWithoutDataMode(const TWithoutDataMode&) = delete;
  TWithoutDataMode& operator=(const TWithoutDataMode&) = delete;

 private:
  bool& fFlag;
};
}  // namespace

void TZvDataDataSet::AppendRecordWithoutData() {
  TWithoutDataMode mode(fAppendRecordWithoutData);
  AppendRecord({});
}

void TZvDataDataSet::InsertRecordWithoutData() {
  TWithoutDataMode mode(fAppendRecordWithoutData);
  if (IsEmpty())
    AppendRecord({});
  else
    InsertRecord({});
}

void TZvDataDataSet::InternalDelete() {
  TZvDataSetProfilerScope scope(this, u"InternalDelete");
  ++fOwnCollectionChanges;
  TZvScopeExit own([&] { --fOwnCollectionChanges; });
  TZvDataItem* item = GetCurrentItem();
  // Raises when the delete is refused, before anything has been changed.
  ValidateDeleteItem(item);
  ApplyItemUpdate(item, uoDelete);
  // Deleting the last of five rows leaves fRecNo 4 with a count of 4, so it moves to 3; deleting
  // the only row gives -1.
  if (fRecNo >= GetRecordCount()) --fRecNo;
}

// Checks the record being edited without saving it. EAbort gives false, since the refusal has
// already been dealt with by then. During an edit the item receives the buffer's values and keeps
// them afterwards.
bool TZvDataDataSet::ValidateNow() {
  ZRL_ASSERT(IsEditMode(State()));
  try {
    if (State() == dsEdit) {
      TZvDataItem* item = GetCurrentItem();
      RecordToItem(item, ActiveBuffer());
      ValidateItem(item);
    } else {
      bool atEof = false;
      TZvDataItem* item = PlaceNewItem(atEof);
      // A new record has no item before its post, so a temporary one is added and dropped again,
      // whether it passes or not. The later post creates its own.
      TZvScopeExit atEnd([&] { DropNewItem(item, atEof); });
      RecordToItem(item, ActiveBuffer());
      ValidateItem(item);
    }
  } catch (const EAbort&) {
    return false;
  } catch (const EDatabaseError& e) {
    UnicodeString msg = e.Message();
    if (fInteractiveErrorMessages) msg += UnicodeString(u"\r\n") + SZvCannotSave;
    RaiseDatabaseError(msg, nullptr, 0);
  }
  return true;
}

void ZvSetActiveControlHighlighter(std::function<void()> AHighlighter) {
  std::lock_guard<std::mutex> lock(gDatasetSeamLock);
  ActiveControlHighlighterSlot() = std::move(AHighlighter);
}

namespace {
void DatasetHighlightActiveControl() {
  std::function<void()> highlighter;
  {
    std::lock_guard<std::mutex> lock(gDatasetSeamLock);
    highlighter = ActiveControlHighlighterSlot();
  }
  if (highlighter) highlighter();
}
}  // namespace

// Tries OnBeforeFocusControl, then the field itself, then OnFocusControl if there is no such
// field. Exceptions are swallowed because this runs while a post is being refused, and that
// refusal is what should reach the user.
bool TZvDataDataSet::FocusControl(const UnicodeString& AFieldName) {
  bool focused = false;
  try {
    if (OnBeforeFocusControl) OnBeforeFocusControl(this, AFieldName, focused);
    if (focused) DatasetHighlightActiveControl();
    if (!focused) {
      if (TField* f = FindField(AFieldName)) {
        f->FocusControl();
        focused = true;
        DatasetHighlightActiveControl();
      } else if (OnFocusControl) {
        OnFocusControl(this, AFieldName, focused);
      }
    }
  } catch (...) {
  }
  return focused;
}

// Accepts the character whenever no rule applies: blank, fake or calculated names, fields without
// a single description, and blank ValidChars.
bool TZvDataDataSet::IsValidChar(const UnicodeString& AFieldName, Char AKey) {
  if (ZvIsBlank(AFieldName) || ZvIsFakeFieldName(AFieldName)) return true;
  if (TField* f = FindField(AFieldName); f && f->FieldKind() == fkCalculated) return true;
  TStringList names;
  names.Add(AFieldName);
  IRef<IZvFieldsStructure> descs = GetFieldDescriptions(&names);
  if (!descs || descs->GetCount() != 1) return true;
  const UnicodeString& valid = descs->GetDesc(0)->ValidChars;
  if (ZvIsBlank(valid)) return true;
  // ValidChars is a regular expression, matched against a text of just this one character.
  return ZRLRegEx::Match(UnicodeString(1, AKey), valid);
}

TZvDataItem* TZvDataUpdateBucket::GetDataItem() { return dynamic_cast<TZvDataItem*>(GetAsObject()); }

TZvDataDataSet* TZvDataUpdateBucket::GetDataSet() {
  auto* owner = dynamic_cast<TZvDataUpdateCollection*>(Owner());
  return owner ? owner->DataSet() : nullptr;
}

// Carries out the cached change: a delete mark wins over an update mark, since a deleted item need
// not be saved first. If the work throws, the bucket is still in the list for another try.
void TZvDataUpdateBucket::Apply() {
  TZvDataItem* item = GetDataItem();
  TZvDataDataSet* ds = GetDataSet();
  if (fState & ZvUpdateOp(uoDelete)) {
    bool neverStored = false;
    if (auto* moniker = dynamic_cast<TZvMonikerData*>(item); moniker && moniker->HasMoniker()) {
      IRef<IZvBusinessObject> bo = moniker->GetMoniker()->GetBusinessObject();
      neverStored = bo && (bo->GetState() & (1u << osNew));
    }
    // An object still in the new state has nothing stored to remove, so only the item is released.
    if (!neverStored) ds->RemoveItem(item);
    DatasetReleaseItem(item);
  } else {
    ds->SaveItem(item);
  }
  // Comes last because removal may destroy this bucket; no member may be used after it.
  ds->Updates()->Remove(this);
}

// Takes a cached change back: a new item is discarded, a deleted one returns to the collection,
// and an edited one is refreshed unless doNoRefresh is set.
void TZvDataUpdateBucket::Cancel() {
  TZvDataItem* item = GetDataItem();
  TZvDataDataSet* ds = GetDataSet();
  if (ds->HasOption(doAutoSelectOnPost)) item->SetSelected(false);
  if (fState & ZvUpdateOp(uoNew)) {
    ds->DiscardNewItem(item);
    DatasetReleaseItem(item);
  } else if (fState & ZvUpdateOp(uoDelete)) {
    item->SetCollection(ds->Collection().get());
  } else {
    ds->RefreshItem(item);
  }
  ds->Updates()->Remove(this);
}

// ---------------------------------------------------------------------------
// Data links and helpers

int32_t TZvHeaderDataLink::_AddRef() { return ++fRefCount; }

int32_t TZvHeaderDataLink::_Release() {
  // The count is copied first, since the member no longer exists after the delete.
  const int32_t left = --fRefCount;
  if (left == 0) delete this;
  return left;
}

HRESULT TZvHeaderDataLink::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvHeaderDataLink::IID) {
    _AddRef();
    *obj = static_cast<IZvHeaderDataLink*>(this);
    return S_OK;
  }
  return E_NOINTERFACE;
}

void TZvHeaderDataLink::ActiveChanged() {
  // The rows data set is told first, before the inherited handling.
  if (fRowsDataSet) fRowsDataSet->HeaderActiveChanged();
  TDataLink::ActiveChanged();
}

HRESULT TZvDispacherDataLink::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvDataSetDataLink::IID) {
    *obj = static_cast<IZvDataSetDataLink*>(this);
    return S_OK;
  }
  return E_NOINTERFACE;
}

void TZvDispacherDataLink::SetEnabled(bool Value) {
  if (fEnabled == Value) return;
  fEnabled = Value;
  // Changes that came while the link was disabled were not reported, so one notification makes up
  // for them.
  if (fEnabled) DataSetChanged();
}

void TZvDispacherDataLink::ActiveChanged() {
  TDataLink::ActiveChanged();
  RecordChanged(nullptr);
}

void TZvDispacherDataLink::RecordChanged(TField* /*Field*/) {
  if (!fEnabled || !OnDataChange) return;
  try {
    // An exception from the handler stops here, so it cannot disturb the data set that sent the
    // event.
    OnDataChange(this);
  } catch (...) {
  }
}

void CFxDataset::Append(TDataSet* ADataset) {
  ZRL_ASSERT(ADataset != nullptr);
  // An empty data set gets an Insert, since there is no last row to append after; one already
  // being edited goes through Append.
  if (ADataset->IsEmpty() && !IsEditMode(ADataset->State()))
    ADataset->Insert();
  else
    ADataset->Append();
}

bool CFxDataset::CanChangeDataset(TDataSet* ADataSet) { return ADataSet && IsEditMode(ADataSet->State()); }

void CFxDataset::PostIfInEditModes(TDataSet* ADataSet) {
  if (CanChangeDataset(ADataSet)) ADataSet->Post();
}

void CFxDataset::FillDatasetDefs(TZvRowBufferStructure* AStructure, TZvCustomDataSet* ADataSet) {
  ADataSet->FieldDefs().Clear();
  for (int32_t i = 0; i < AStructure->FieldCount(); ++i) {
    PZvRowBufferField column = AStructure->GetField(i);
    TFieldType type = ZvFieldTypeFromDataType(column->fDataType);
    // A column with "$DATE" in its name, in upper or lower case, is taken as a date-time whatever
    // its declared type.
    if (UpperCase(column->fFieldName).find(u"$DATE") != UnicodeString::npos) type = ftDateTime;
    int size = 0;
    // String sizes are given in characters, other variable types in bytes, and fixed types get 0.
    if (!ZvIsFixedSizeFieldType(type))
      size = column->fDataType == dtString ? column->GetCharLength() : column->GetDataSize();
    ADataSet->FieldDefs().Add(column->fFieldName, type, size, true);
  }
}

NativeInt CFxDataset::ToScriptingInstance(TDataSet* ADataSet) { return TObjectHelper::ToScriptingInstance(ADataSet); }
NativeInt CFxDataset::ZvToNativeInt(TDataSet* ADataSet) { return TObjectHelper::ZvToNativeInt(ADataSet); }
void* CFxDataset::ToPointer(TDataSet* ADataSet) { return TObjectHelper::ToPointer(ADataSet); }
Variant CFxDataset::ToARCScriptingInstance(TDataSet* ADataSet) {
  return TObjectHelper::ToARCScriptingInstance(ADataSet);
}
Variant CFxDataset::ToARCScriptingInstance(TDataSet* ADataSet, TARCFreeProc AARCFreeProc) {
  return TObjectHelper::ToARCScriptingInstance(ADataSet, std::move(AARCFreeProc));
}

#include "uDataset.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "iAppContext.h"
#include "iDataSet.h"
#include "iProfilerACe.h"
#include "uCoreFunc.h"
#include "uParams.h"
#include "uZRLMemoryStream.h"


// ---------------------------------------------------------------------------
// Seams and the shared log

namespace {

std::mutex gDatasetSeamLock;
TZvParentFormResolver& ParentFormResolverSlot() {
  static TZvParentFormResolver resolver;
  return resolver;
}
IRef<IZvReadOnlyControlsService>& ReadOnlyServiceSlot() {
  static IRef<IZvReadOnlyControlsService> service;
  return service;
}
TZvDatasetLog* gDataSetLog = nullptr;

// A day number and milliseconds of a native date, time or date-time value,
// clamped as the data sets show them: no negative time, no day before 1.
TTimeStamp DatasetDecodeNative(TFieldType AType, const uint8_t* AData) {
  TTimeStamp ts;
  if (AType == ftDate) {
    std::memcpy(&ts.Date, AData, 4);
  } else if (AType == ftTime) {
    std::memcpy(&ts.Time, AData, 4);
    ts.Date = DateDelta;
  } else {
    double v;
    std::memcpy(&v, AData, 8);
    if (v != 0 && std::isfinite(v) && std::fabs(v) < 9.0e15) {
      const double day = std::trunc(v / 86400000.0);
      ts.Date = static_cast<int32_t>(day);
      ts.Time = static_cast<int32_t>(v - day * 86400000.0);
    }
  }
  if (ts.Time < 0) ts.Time = 0;
  if (ts.Date < 1) ts.Date = 1;
  return ts;
}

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

constexpr size_t kRecInfoSize = 16;
constexpr size_t kBookmarkFlagOfs = 8;
constexpr size_t kBlobSlotSize = 8;

}  // namespace

void ZvSetDataSetParentFormResolver(TZvParentFormResolver AResolver) {
  std::lock_guard<std::mutex> lock(gDatasetSeamLock);
  ParentFormResolverSlot() = std::move(AResolver);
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
  if (!gDataSetLog) gDataSetLog = new TZvDatasetLog(u"DataSet", true);
}

void uDatasetFinalization() {
  delete gDataSetLog;
  gDataSetLog = nullptr;
}

// ---------------------------------------------------------------------------
// Type mappings

TZvParameter* ZvCreateParamFromFieldType(TFieldType AFieldType, const UnicodeString& AName) {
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
  std::unique_ptr<TZvParameter> param(ZvCreateParamFromFieldType(AField->DataType(), AField->FieldName()));
  if (!param) return nullptr;
  std::vector<uint8_t> block(static_cast<size_t>(std::max(AField->DataSize(), 0)) + 1, 0);
  if (!AField->IsBlob()) AField->GetData(block.data());
  ZvFieldBufferToParam(param.get(), AField, block.data());
  return param.release();
}

void ZvFieldBufferToParam(TZvParameter* AParam, TField* AField, const void* ABuffer) {
  if (!AParam) return;
  if (AField->IsBlob()) {
    auto* blob = static_cast<TBlobField*>(AField);
    TZRLMemoryStream stream;
    blob->SaveToStream(stream);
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

void ZvParamToFieldBuffer(TZvParameter* AParam, TField* AField, void* ABuffer) {
  if (!AParam || !ABuffer) return;
  auto* data = static_cast<uint8_t*>(ABuffer);
  const int size = AField->DataSize();
  switch (AField->DataType()) {
    case ftString: ZRLAssertFailed(SZvUnsupportedFtString, __FILE__, __LINE__);
    case ftSmallint:
    case ftWord: DatasetStore<uint16_t>(data, static_cast<uint16_t>(AParam->GetAsInteger())); break;
    case ftInteger: DatasetStore<int32_t>(data, AParam->GetAsInteger()); break;
    case ftBoolean: data[0] = AParam->GetAsBoolean() ? 1 : 0; break;
    case ftFloat:
    case ftCurrency: DatasetStore<double>(data, AParam->GetAsFloat()); break;
    case ftDate:
    case ftTime:
    case ftDateTime: {
      TTimeStamp ts = DateTimeToTimeStamp(AParam->GetAsDateTime());
      DatasetEncodeNative(AField->DataType(), ts, data);
      break;
    }
    case ftWideString:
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
  if (state != dsEdit && state != dsInsert && state != dsSetKey) return;
  auto* data = ANoSoftValidate ? dynamic_cast<TZvCustomDataSet*>(ADataSet) : nullptr;
  if (!data || !data->SwitchNoSoftValidate(true)) {
    ADataSet->Post();
    return;
  }
  try {
    ADataSet->Post();
  } catch (...) {
    data->SwitchNoSoftValidate(false);
    throw;
  }
  data->SwitchNoSoftValidate(false);
}

// ---------------------------------------------------------------------------
// The master link

TZvMasterDataLink::TZvMasterDataLink(TZvCustomDataSet* ADataSet)
    : fDataSet(ADataSet), fMasterFields(std::make_unique<TZvParameters>()) {}

TZvMasterDataLink::~TZvMasterDataLink() = default;

void TZvMasterDataLink::GetMasterValues(TZvParameters* AParams) {
  AParams->ClearMembers();
  TDataSet* master = DataSet();
  if (!master || !master->Active()) return;
  UnicodeString names = fDataSet->MasterFields();
  while (!names.empty()) {
    UnicodeString name = ZvToken(names, u"; ,\r\n");
    if (name.empty()) continue;
    TZvParameter* value = ZvCreateParamFromField(master->FieldByName(name));
    if (value) AParams->Add(value);
  }
}

void TZvMasterDataLink::ActiveChanged() {
  if (!fDataSet->MasterFields().empty() && fDataSet->Active()) GetMasterValues(fMasterFields.get());
  if (fDataSet->Active() && Active()) fDataSet->Refresh();
}

void TZvMasterDataLink::CheckBrowseMode() {
  if (fDataSet->Active()) fDataSet->CheckBrowseMode();
}

void TZvMasterDataLink::RecordChanged(TField* /*Field*/) {
  if (fDataSet->MasterFields().empty() || !fDataSet->Active()) return;
  TZvParameters current;
  GetMasterValues(&current);
  bool refresh = false;
  if (fMasterFields->Count() == 0 || !ZvCompareParameters(fMasterFields.get(), &current)) {
    fMasterFields->Assign(&current);
    refresh = true;
  }
  if (!refresh) {
    auto* master = dynamic_cast<TZvCustomDataSet*>(DataSet());
    refresh = master && master->GetRefreshCurrentItemMode();
  }
  if (refresh && DataSet() && !DataSet()->Eof()) fDataSet->Refresh();
}

// ---------------------------------------------------------------------------
// The base

TZvCustomDataSet::TZvCustomDataSet(TComponent* AOwner)
    : TZvCommonDataSet(AOwner),
      fMasterLink(std::make_unique<TZvMasterDataLink>(this)),
      fDataParams(std::make_unique<TZvParameters>()) {}

TZvCustomDataSet::~TZvCustomDataSet() {
  Destroying();
  Close();
  // The master link goes before the base closes nothing more: no later
  // step may reach it.
  fMasterLink.reset();
}

std::unique_ptr<TStream> TZvCustomDataSet::CreateBlobStream(TField* Field, TBlobStreamMode Mode) {
  auto* blob = dynamic_cast<TBlobField*>(Field);
  if (!blob) DatabaseErrorFmt(DBConsts::SBlobNotBlob, {Field->DisplayName()}, this);
  return std::make_unique<TZvBlobStream>(blob, Mode);
}

uint8_t* TZvCustomDataSet::BufferSpan(TRecordBuffer ABuffer, size_t AOffset, size_t ASize) const {
  ZRL_ASSERT(ABuffer != nullptr && AOffset + ASize <= FRecBufSize);
  return ABuffer + AOffset;
}

int32_t TZvCustomDataSet::FieldOffset(TField* AField) const {
  const int index = AField->Index();
  return index >= 0 && static_cast<size_t>(index) < fOffsets.size() ? fOffsets[static_cast<size_t>(index)] : -1;
}

int TZvCustomDataSet::BlobStreamCount() const {
  return static_cast<int>(fBlobStreams.size() - fFreeBlobStreams.size());
}

void TZvCustomDataSet::AddFieldSize(int ADataSize) {
  if (ADataSize < 0 || static_cast<int>(FRecordSize) + ADataSize > 65535) throw EZvDataSetException(SZvRowSizeExceeded);
  FRecordSize = static_cast<uint16_t>(FRecordSize + ADataSize);
}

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

void TZvCustomDataSet::CalcRecBufSize() {
  FBookmarkOfs = static_cast<uint32_t>(FRecInfoOfs + kRecInfoSize);
  FRecBufSize = static_cast<uint32_t>(FRecInfoOfs + BookmarkSize() + kRecInfoSize);
}

TRecordBuffer TZvCustomDataSet::AllocRecordBuffer() { return new uint8_t[FRecBufSize ? FRecBufSize : 1](); }

void TZvCustomDataSet::FreeRecordBuffer(TRecordBuffer& Buffer) {
  if (Buffer) FreeBlobCache(Buffer);
  delete[] Buffer;
  Buffer = nullptr;
}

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
  fOldCalcFieldsBuffer.assign(area, area + size);
  std::memset(area, 0, size);
}

void TZvCustomDataSet::GetBookmarkData(TRecordBuffer Buffer, uint8_t* Data) {
  const size_t size = static_cast<size_t>(BookmarkSize());
  std::memcpy(Data, BufferSpan(Buffer, FBookmarkOfs, size), size);
}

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

void TZvCustomDataSet::InternalRefresh() {
  Close();
  Open();
}

void TZvCustomDataSet::InternalHandleException() { ApplicationHandleException(this); }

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

void TZvCustomDataSet::PrepareFieldData(TField* AField, void* AData) {
  ZRL_ASSERT(AField != nullptr);
  ZRL_ASSERT(AData != nullptr);
}

bool TZvCustomDataSet::GetFieldData(TField* Field, TBytes& Buffer) { return GetFieldData(Field, Buffer.data()); }

bool TZvCustomDataSet::GetFieldData(TField* Field, void* Buffer) {
  if (!Buffer) return true;
  TRecordBuffer record;
  if (!GetActiveRecordBuffer(record)) return false;
  const size_t size = static_cast<size_t>(std::max(Field->DataSize(), 0));
  if (Field->FieldNo() <= 0) {
    const TDataSetState s = State();
    ZRL_ASSERT_MSG(s == dsBrowse || s == dsEdit || s == dsInsert || s == dsCalcFields || s == dsFilter,
                   SZvUnknownGetFieldDataState);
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
    DatasetEncodeNative(Field->DataType(), DatasetDecodeNative(Field->DataType(), out), out);
  }
  return true;
}

bool TZvCustomDataSet::IsCalcFieldDataChage(TField* AField, const uint8_t* AOldArea, const void* ANewValue) {
  const size_t size = static_cast<size_t>(std::max(AField->DataSize(), 0));
  const bool wasPresent = AOldArea[0] != 0;
  if (wasPresent != (ANewValue != nullptr)) return true;
  return ANewValue && std::memcmp(AOldArea + 1, ANewValue, size) != 0;
}

void TZvCustomDataSet::SetFieldData(TField* Field, const void* Buffer) {
  const TDataSetState s = State();
  if (s != dsEdit && s != dsInsert && s != dsSetKey && s != dsCalcFields && s != dsFilter && s != dsNewValue &&
      s != dsInternalCalc)
    RaiseDatabaseError(DBConsts::SNotEditing, this, 0);
  TRecordBuffer record;
  GetActiveRecordBuffer(record);
  const size_t size = static_cast<size_t>(std::max(Field->DataSize(), 0));
  bool notify = true;
  if (Field->FieldNo() <= 0) {
    const size_t ofs = FRecordSize + static_cast<size_t>(Field->Offset());
    uint8_t* area = BufferSpan(record, ofs, size + 1);
    if (fOldCalcFieldsBuffer.size() == static_cast<size_t>(CalcFieldsSize()) &&
        static_cast<size_t>(Field->Offset()) + size + 1 <= fOldCalcFieldsBuffer.size())
      notify = IsCalcFieldDataChage(Field, fOldCalcFieldsBuffer.data() + Field->Offset(), Buffer);
    area[0] = Buffer ? 1 : 0;
    if (Buffer) std::memcpy(area + 1, Buffer, size);
  } else {
    if (s == dsCalcFields) RaiseDatabaseError(DBConsts::SNotEditing, this, 0);
    if (Field->ReadOnly() && s != dsSetKey && s != dsFilter) DatabaseErrorFmt(DBConsts::SFieldReadOnly, {Field->DisplayName()});
    Field->Validate(Buffer);
    if (Field->FieldKind() != fkInternalCalc) {
      const int32_t offset = FieldOffset(Field);
      ZRL_ASSERT(offset >= 0);
      uint8_t* place = BufferSpan(record, static_cast<size_t>(offset), size);
      if (Buffer)
        std::memcpy(place, Buffer, size);
      else
        std::memset(place, 0, size);
    }
    if (s == dsEdit || s == dsInsert || s == dsSetKey) StoreFieldData(Field, record);
  }
  if (notify && s != dsCalcFields && s != dsFilter && s != dsNewValue)
    DataEvent(deFieldChange, reinterpret_cast<NativeInt>(Field));
}

void TZvCustomDataSet::SetMasterSource(TDataSource* Value) {
  // Refused when this data set already feeds the source, directly or
  // through its masters.
  TDataSource* src = Value;
  for (int guard = 0; src && guard < 1000; ++guard) {
    TDataSet* ds = src->DataSet();
    if (!ds) break;
    if (ds == this) RaiseDatabaseError(DBConsts::SCircularDataLink, this, 0);
    src = ds->DataSource();
  }
  fMasterLink->SetDataSource(Value);
}

void TZvCustomDataSet::SetMasterFields(const UnicodeString& Value) {
  CheckInactive();
  fMasterFields = Value;
}

void TZvCustomDataSet::SetDataParams(TZvParameters* Value) { fDataParams->Assign(Value); }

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
    ApplicationHandleException(this);
  }
  fFilterBuffer = saveBuffer;
  RestoreState(save);
  if (wasModified && !Modified()) SetModified(true);
  return accept;
}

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

void TZvCustomDataSet::RecordToParams(TZvParameters* AParams, TRecordBuffer ABuffer, bool AWithBlobs) {
  IRef<TZvParameters::IZvFastFind> find = AParams->FastFind();
  for (int i = 0; i < FieldCount(); ++i) {
    TField* f = Fields()[i];
    TZvParameter* param = nullptr;
    if (f->FieldNo() <= 0 || !find->Find(f->FieldName(), param) || !param) continue;
    if (!f->IsBlob()) {
      const size_t size = static_cast<size_t>(std::max(f->DataSize(), 0));
      ZvFieldBufferToParam(param, f, BufferSpan(ABuffer, static_cast<size_t>(FieldOffset(f)), size));
    } else if (AWithBlobs) {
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
  if (fRecursionCnt == 0) fWithChangeFields = AWithChangeFields;
  ++fRecursionCnt;
  try {
    IRef<TZvParameters::IZvFastFind> find = AParams->FastFind();
    for (int i = 0; i < FieldCount(); ++i) {
      TField* f = Fields()[i];
      TZvParameter* param = nullptr;
      if (f->FieldNo() <= 0 || !find->Find(f->FieldName(), param) || !param) continue;
      if (!f->IsBlob()) {
        const size_t size = static_cast<size_t>(std::max(f->DataSize(), 0));
        uint8_t* place = BufferSpan(ABuffer, static_cast<size_t>(FieldOffset(f)), size);
        bool changed = false;
        if (fWithChangeFields) {
          std::unique_ptr<TZvParameter> old(param->Clone());
          ZvFieldBufferToParam(old.get(), f, place);
          changed = !ZvCompareParameters(param, old.get());
        }
        ZvParamToFieldBuffer(param, f, place);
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
    if (--fRecursionCnt == 0) fWithChangeFields = false;
    throw;
  }
  if (--fRecursionCnt == 0) fWithChangeFields = false;
}

TStream* TZvCustomDataSet::GetBlobStream(TField* AField, TRecordBuffer ABuffer) {
  uint8_t* slot = BufferSpan(ABuffer, FBlobCacheOfs + kBlobSlotSize * static_cast<size_t>(AField->Offset()),
                             kBlobSlotSize);
  uint64_t ref = DatasetLoad<uint64_t>(slot);
  if (ref != 0 && ref <= fBlobStreams.size() && fBlobStreams[ref - 1]) return fBlobStreams[ref - 1].get();
  uint32_t index;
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
  if (!fProfiler) {
    if (auto ext = ZvQueryExtension<IZvProfilerACe>(AppContext())) fProfiler = ext->GetDataSetProfiler();
  }
  return fProfiler;
}

void TZvCustomDataSet::ProfilerEnter(const UnicodeString& AMethod) {
  if (IRef<IZvProfiler> p = GetProfiler()) p->EnterProc(ClassName(), AMethod, nullptr);
}

void TZvCustomDataSet::ProfilerExit(const UnicodeString& AMethod) {
  if (IRef<IZvProfiler> p = GetProfiler()) p->ExitProc(ClassName(), AMethod, nullptr);
}

void TZvCustomDataSet::LogOperation(TZvFineLogLevel ALevel, const UnicodeString& AMethod, const UnicodeString& AText) {
  TZvCustomLog* log = ZvDataSetLog();
  if (!log || !log->GetActive()) return;
  if (ALevel == llLeave)
    CFxLog::Log(log, ALevel, Format(u"%0:s(%1:s).%2:s", {ClassName(), Name(), AMethod}));
  else
    CFxLog::LogFmt(log, ALevel, u"%0:s(%1:s).%2:s %3:s ", {ClassName(), Name(), AMethod, AText});
}

void TZvCustomDataSet::RaiseDatabaseError(const UnicodeString& AMsg, TComponent* AComponent, int32_t AErrorCode) {
  if (AComponent && !AComponent->Name().empty())
    throw EZvDatabaseError(Format(u"%s: %s", {AComponent->Name(), AMsg}), AErrorCode);
  throw EZvDatabaseError(AMsg, AErrorCode);
}

// ---------------------------------------------------------------------------
// The blob stream

TZvBlobStream::TZvBlobStream(TBlobField* AField, TBlobStreamMode AMode)
    : FField(AField), FDataSet(nullptr), FMode(AMode), FFieldNo(AField->FieldNo()) {
  FDataSet = dynamic_cast<TZvCustomDataSet*>(AField->DataSet());
  if (!FDataSet) throw EInvalidCast(u"Invalid class typecast");
  if (FDataSet->GetActiveRecordBuffer(FBuffer)) {
    if (FDataSet->State() == dsFilter) DatabaseErrorFmt(DBConsts::SNotInFilterState, {FField->DisplayName()});
    FOpened = true;
    if (FMode == bmWrite) Truncate();
  }
}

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

TStream* TZvBlobStream::Cached() { return FDataSet->GetBlobStream(FField, FBuffer); }

int32_t TZvBlobStream::Read(void* Buffer, int32_t Count) {
  if (FMode == bmWrite) DatabaseErrorFmt(DBConsts::SFieldCannotBeRead, {FField->DisplayName()});
  if (!FOpened) return 0;
  TStream* s = Cached();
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
  FDataSet->StoreFieldData(FField, FDataSet->ActiveBuffer());
  return n;
}

int64_t TZvBlobStream::GetSize() { return FOpened ? Cached()->Size() : 0; }

void TZvBlobStream::SetSize(int64_t NewSize) {
  FPosition = static_cast<int32_t>(NewSize);
  Truncate();
}

int64_t TZvBlobStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: FPosition = static_cast<int32_t>(Offset); break;
    case soCurrent: FPosition = static_cast<int32_t>(FPosition + Offset); break;
    case soEnd: FPosition = static_cast<int32_t>(Offset + GetSize()); break;
  }
  return FPosition;
}

void TZvBlobStream::Truncate() {
  if (FMode == bmRead) DatabaseErrorFmt(DBConsts::SFieldReadOnly, {FField->DisplayName()});
  if (!FOpened) return;
  TStream* s = Cached();
  s->SetSize(FPosition < 0 ? 0 : FPosition);
  FPosition = static_cast<int32_t>(s->Position());
  FModified = true;
}

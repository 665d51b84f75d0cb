/*
 * Fills, keys and streams persist action requests and their results, and finds the object
 * identifier of a loaded row. A request starts in Create, gathers parameters and batch rows in
 * buffers made when first needed, and is written by Serialize and read back by Deserialize. The
 * stream carries no field names, so the order of calls within each pair is the wire format and
 * both sides must change together.
 */
#include "Backend.Db.Types.h"

#include "iZRLGuids.h"

// ---------------------------------------------------------------------------
// TEntityValues

TEntityValues::TEntityValues(const IRef<IRc<TZvRowBuffer>>& ABuffer, TEntityProcRef AAfterLoad,
                             TVec<TEntityValuesField> AFields)
    : fBuffer(ABuffer), fAfterLoad(std::move(AAfterLoad)), fFields(std::move(AFields)) {
  // The thunk holds its own reference to the buffer rather than to this object; a missing buffer
  // gives -1 just as a missing column does.
  IRef<IRc<TZvRowBuffer>> buffer = fBuffer;
  fObjIdIndex = Thunk::Create([buffer]() -> int32_t {
    return buffer && buffer->Get() ? buffer->Get()->Structure().FindField(u"ID") : -1;
  });
}

UnicodeString TEntityValues::GetObjId() {
  // A negative index also covers a null buffer, so fBuffer is dereferenced only when it holds a
  // row buffer.
  const int32_t i = GetObjIdIndex();
  return i < 0 ? UnicodeString() : fBuffer->Get()->GetStrData(i);
}

// ---------------------------------------------------------------------------
// TActionItem

namespace {

template <class T>
IRef<IRc<T>> NewHolder() {
  return TRc<T>::New(new T());
}

}  // namespace

TActionItem TActionItem::Create(const TGUID& APersistClassId, int32_t ACode, bool ATriggeredByUser) {
  TActionItem r;
  r.PersistClassId = APersistClassId;
  r.Code = ACode;
  // Serialize dereferences Params without a check, so it exists from the start, while BatchRows
  // stays null until a batch is wanted.
  r.Params = NewHolder<TZvInputRowBuffer>();
  r.TriggeredByUser = ATriggeredByUser;
  return r;
}

void TActionItem::WithParams(const std::function<void(TZvInputRowBuffer&)>& AProc) {
  if (!Params) Params = NewHolder<TZvInputRowBuffer>();
  AProc(*Params->Get());
}

void TActionItem::WithBatchRows(const std::function<void(TZvBatchRowsBuffer&)>& AProc) {
  if (!BatchRows) BatchRows = NewHolder<TZvBatchRowsBuffer>();
  AProc(*BatchRows->Get());
}

void TActionItem::AppendBatchRow(TZvParameters* AData) {
  if (!BatchRows) {
    BatchRows = NewHolder<TZvBatchRowsBuffer>();
    // The columns are made only together with the buffer; if WithBatchRows made it, they must be
    // there before a row is appended.
    BatchRows->Get()->CreateStructure(AData);
  }
  TZvBatchRowsBuffer* b = BatchRows->Get();
  b->NewRow();
  b->FillFromParameters(AData);
}

bool TActionItem::HasAnyBatchRow() const { return BatchRows && BatchRows->Get()->RowCount() > 0; }

// With code 12 and object "A7" the key is the packed class followed by "-112", or "-112A7" with
// AUseObjId; a class action gives "012". A present but empty identifier still gives "-1".
UnicodeString TActionItem::Key(bool AUseObjId) const {
  UnicodeString r = ZRLGuid::Pack(PersistClassId);
  r += ObjId.GetIsJust() ? u"-1" : u"0";
  r += IntToStr(Code);
  if (AUseObjId && ObjId.GetIsJust() && !ObjId.Value().empty()) r += ObjId.Value();
  return r;
}

void TActionItem::Serialize(const IRef<IZvTCPWriter>& AWriter) const {
  AWriter->WriteGuid(PersistClassId);
  AWriter->WriteInteger(Code);
  Params->Get()->NetSaveS(*AWriter);
  // The flag keeps a present but empty identifier apart from none at all.
  AWriter->WriteBoolean(ObjId.GetIsJust());
  if (ObjId.GetIsJust()) AWriter->WriteString(ObjId.Value());
  AWriter->WriteBoolean(static_cast<bool>(BatchRows));
  if (BatchRows) BatchRows->Get()->NetSaveS(*AWriter);
  AWriter->WriteBoolean(CheckOneRowAffected);
  AWriter->WriteString(SQL);
  AWriter->WriteInteger(DataSizeLimit);
  AWriter->WriteBoolean(UnstableInputParameters);
}

void TActionItem::Deserialize(const IRef<IZvTCPReader>& AReader) {
  PersistClassId = AReader->ReadGuid();
  Code = AReader->ReadInteger();
  // A new holder leaves copies of this item with the parameters they shared until now.
  Params = NewHolder<TZvInputRowBuffer>();
  Params->Get()->NetLoad(*AReader);
  if (AReader->ReadBoolean())
    ObjId = Maybe::Just(AReader->ReadString());
  else
    ObjId = Maybe::Nothing<UnicodeString>();
  BatchRows = nullptr;
  if (AReader->ReadBoolean()) {
    BatchRows = NewHolder<TZvBatchRowsBuffer>();
    BatchRows->Get()->NetLoad(*AReader);
  }
  CheckOneRowAffected = AReader->ReadBoolean();
  SQL = AReader->ReadString();
  DataSizeLimit = AReader->ReadInteger();
  UnstableInputParameters = AReader->ReadBoolean();
}

// ---------------------------------------------------------------------------
// TActionResult

TActionResult TActionResult::Create(const IRef<IRc<TZvParamMultiRowsBuffer>>& ARows, int32_t ARowsAffected,
                                    bool AIsSelect, int32_t ADataSizeLimit, const UnicodeString& AHoldSQLCommandID) {
  TActionResult r;
  r.Rows = ARows;
  r.RowsAffected = ARowsAffected;
  r.IsSelect = AIsSelect;
  r.HoldSQLCommandID = AHoldSQLCommandID;
  r.DataSizeLimit = ADataSizeLimit;
  return r;
}

void TActionResult::Serialize(const IRef<IZvTCPWriter>& AWriter) const {
  ZRL_ASSERT(Rows);
  Rows->Get()->NetSaveS(*AWriter);
  AWriter->WriteInteger(RowsAffected);
  AWriter->WriteBoolean(IsSelect);
  AWriter->WriteString(HoldSQLCommandID);
  AWriter->WriteInteger(DataSizeLimit);
}

void TActionResult::Deserialize(const IRef<IZvTCPReader>& AReader) {
  Rows = NewHolder<TZvParamMultiRowsBuffer>();
  Rows->Get()->NetLoad(*AReader);
  RowsAffected = AReader->ReadInteger();
  IsSelect = AReader->ReadBoolean();
  HoldSQLCommandID = AReader->ReadString();
  DataSizeLimit = AReader->ReadInteger();
}

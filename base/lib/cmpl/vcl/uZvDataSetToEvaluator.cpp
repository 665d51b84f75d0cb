/*
 * Carries a field read to the data set's window and brings the reply back. Ask fills a request
 * with the data set's handle, the pinned bookmark and the field name; SendMessageRecord registers
 * it and sends its id. HandledMesasges finds the request and the data set, compares the bookmark
 * and writes the reply into the same request. The send waits for the reply, so the request can
 * live on the asker's stack. The message result is 0 for no answer, 1 for data, 2 for a recorded
 * exception and 3 for another failure.
 */
#include "uZvDataSetToEvaluator.h"

#include <cstring>

#include "DB.h"
#include "uObjectHandles.h"

TZvDataSetToEvaluator::TZvDataSetToEvaluator(TDataSet* AHandledDataset, HWND ADataSetSourceHandle)
    : fPointerToDataSet(TZvObjectHandles::HandleOf(AHandledDataset)), fDataSetSourceHandle(ADataSetSourceHandle) {
  ZRL_ASSERT(AHandledDataset != nullptr);
  fBookMark = AHandledDataset->GetBookmark().Bytes();
  // In other states an empty bookmark stays empty, and CompareBookmark then matches it only while
  // the data set's current bookmark is empty too.
  if (fBookMark.empty() && (AHandledDataset->State() == dsEdit || AHandledDataset->State() == dsInsert))
    fBookMark = MakeNewRecordBookmark(AHandledDataset);
}

HRESULT TZvDataSetToEvaluator::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvDataSetToEvaluator>(this, iid, obj) == S_OK) return S_OK;
  return TInterfacedObject::QueryInterface(iid, obj);
}

TBytes TZvDataSetToEvaluator::MakeNewRecordBookmark(TDataSet* ADataSet) {
  TBytes r{'Z', 'E', 'L', 'V', 'O'};
  const uint64_t identity = reinterpret_cast<uintptr_t>(ADataSet->ActiveBuffer());
  // Five letters and the eight bytes of the buffer address make 13. The mark matches only while
  // the same buffer is active.
  r.resize(13);
  std::memcpy(r.data() + 5, &identity, sizeof identity);
  return r;
}

bool TZvDataSetToEvaluator::CompareBookmark(TDataSet* ADataSet, const TBytes& ABookmark) {
  const bool editing = ADataSet->State() == dsEdit || ADataSet->State() == dsInsert;
  // During an edit or insert, bytes the data set does not accept as a bookmark are compared with a
  // freshly made new-record mark.
  if (!ABookmark.empty() && editing && !ADataSet->BookmarkValid(TBookmark(ABookmark)))
    return MakeNewRecordBookmark(ADataSet) == ABookmark;
  TBookmark current = ADataSet->GetBookmark();
  // Two empty bookmarks name the same place only in a data set without
  // bookmarks; one of them empty never matches.
  if (current.Empty() || ABookmark.empty()) return current.Empty() && ABookmark.empty();
  return ADataSet->CompareBookmarks(current, TBookmark(ABookmark)) == 0;
}

void TZvDataSetToEvaluator::HandledMesasges(TMessage& AMessage) {
  // Set first, so that each early return below reads as "no answer" at the sender.
  AMessage.Result = 0;
  TWMZvLinkDataSet* record = nullptr;
  try {
    // WParam holds an id, not a pointer, so a request that Find does not know is left unanswered.
    record = static_cast<TWMZvLinkDataSet*>(
        TZvLinkCallRecords::Find(static_cast<int64_t>(AMessage.WParam), TZvLinkCallRecords::rkDataSet));
    if (!record) return;
    record->Error = TZvLinkError();
    // A freed data set has retired its handle: nothing to read.
    auto* ds = dynamic_cast<TDataSet*>(TZvObjectHandles::Lookup(record->DataSet));
    if (!ds) return;
    try {
      if (!CompareBookmark(ds, record->BookMark)) return;
      auto* data = dynamic_cast<IZvDataSetToEvaluator*>(ds);
      if (!data) throw EIntfCastError(u"Interface not supported");
      switch (record->Func) {
        case ldGetData: record->Data = data->GetFieldToEvaluatorData(record->FieldName); break;
        case ldGetDataProtection: record->Data.DataString = data->GetFieldDisplayText(record->FieldName); break;
        default: ZRL_ASSERT(false);
      }
      AMessage.Result = 1;
    } catch (const Exception& e) {
      // The exception is kept in the request, and SendMessageRecord raises it again on the asking
      // side.
      record->Error.Catch(e);
      AMessage.Result = 2;
    }
  } catch (...) {
    AMessage.Result = 3;
  }
}

bool TZvDataSetToEvaluator::SendMessageRecord(TWMZvLinkDataSet& ARecord) {
  // The destructor removes the registration on return and on throw alike, so the id does not
  // outlast ARecord.
  struct TLive {
    int64_t Id;
    ~TLive() { TZvLinkCallRecords::Remove(Id); }
  } live{TZvLinkCallRecords::Add(TZvLinkCallRecords::rkDataSet, &ARecord)};
  // SendMessageW also returns 0 when the window no longer exists, which counts as no answer.
  const auto answer =
      static_cast<int32_t>(SendMessageW(fDataSetSourceHandle, WM_ZV_LINKDATASET, static_cast<WPARAM>(live.Id), 0));
  switch (answer) {
    case 0: return false;
    case 1: return true;
    case 2: ARecord.Error.Raise();
    case 3: throw Exception(SZvInternalDatalinkError);
    default: ZRLAssertFailed(SZvUnsupportedReturnValue, "uZvDataSetToEvaluator", 0);
  }
}

bool TZvDataSetToEvaluator::Ask(TZvLinkDataSetFunc AFunc, const UnicodeString& AFieldName, TFieldToEvaluatorData& AData) {
  TWMZvLinkDataSet record;
  record.DataSet = fPointerToDataSet;
  record.BookMark = fBookMark;
  record.Func = AFunc;
  record.FieldName = AFieldName;
  if (!SendMessageRecord(record)) return false;
  // AData is touched only after an answer; on false it keeps what the caller had in it.
  AData = std::move(record.Data);
  return true;
}

TFieldToEvaluatorData TZvDataSetToEvaluator::GetFieldData(const UnicodeString& AFieldName) {
  TFieldToEvaluatorData r;
  return Ask(ldGetData, AFieldName, r) ? r : TFieldToEvaluatorData();
}

UnicodeString TZvDataSetToEvaluator::GetProtectedDisplayText(const UnicodeString& AFieldName) {
  TFieldToEvaluatorData r;
  return Ask(ldGetDataProtection, AFieldName, r) ? r.DataString : UnicodeString();
}

// A data set's current record seen from a worker thread: the view answers
// the evaluator's reads of fields by a synchronous message to the window of
// the thread that owns the data set. It is pinned to the record that was
// current when it was made; once the data set stands elsewhere, or the data
// set is freed, every read answers the empty value instead of another
// record's data. The data set is held by its object handle only, so a freed
// data set is never touched.
#pragma once

#include "Bookmark.h"
#include "iDataSet.h"
#include "uLinkBusinessObject.h"

class TDataSet;

enum TZvLinkDataSetFunc : uint8_t { ldGetData, ldGetDataProtection };

inline constexpr const char16_t* SZvInternalDatalinkError = u"Internal datalink error";
inline constexpr const char16_t* SZvUnsupportedReturnValue = u"Unsupported return value";

// One request; allocated by the worker and freed after the send.
struct TWMZvLinkDataSet {
  int64_t DataSet = 0;  // object handle of the data set
  TBytes BookMark;
  TZvLinkDataSetFunc Func = ldGetData;
  UnicodeString FieldName;
  TFieldToEvaluatorData Data;
  TZvLinkError Error;
};

class TZvDataSetToEvaluator : public TInterfacedObject, public virtual IZvDataSetToEvaluator {
 public:
  // Made on the data set's thread; remembers the current record.
  TZvDataSetToEvaluator(TDataSet* AHandledDataset, HWND ADataSetSourceHandle);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // The field of the pinned record; the empty record (ftUnknown) when the
  // data set moved, is gone, lacks the field or no window answered.
  TFieldToEvaluatorData GetFieldData(const UnicodeString& AFieldName);
  // The field's display text, "*****" when protection hides it; empty as
  // above.
  UnicodeString GetProtectedDisplayText(const UnicodeString& AFieldName);
  TFieldToEvaluatorData GetFieldToEvaluatorData(const UnicodeString& AFieldName) override {
    return GetFieldData(AFieldName);
  }
  UnicodeString GetFieldDisplayText(const UnicodeString& AFieldName) override {
    return GetProtectedDisplayText(AFieldName);
  }

  // "ZELVO" and the identity of the active record buffer: a record being
  // inserted, which has no bookmark yet.
  static TBytes MakeNewRecordBookmark(TDataSet* ADataSet);
  static bool CompareBookmark(TDataSet* ADataSet, const TBytes& ABookmark);
  // The window's end of WM_ZV_LINKDATASET.
  static void HandledMesasges(TMessage& AMessage);

 private:
  // Whether the request was answered; failures raise.
  bool SendMessageRecord(TWMZvLinkDataSet& ARecord);
  // One request; false when it was not answered.
  bool Ask(TZvLinkDataSetFunc AFunc, const UnicodeString& AFieldName, TFieldToEvaluatorData& AData);

  int64_t fPointerToDataSet = 0;
  TBytes fBookMark;
  HWND fDataSetSourceHandle = 0;
};

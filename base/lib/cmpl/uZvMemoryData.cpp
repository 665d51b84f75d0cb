/*
 * Adds to the adapter's memory table an evaluator interface, text look-ups by field name and a
 * cursor open that translates one kind of failure and retries the others. The look-ups rest on
 * FindField, so an unknown name arrives as a null field and not as an exception. The start-up
 * routine must run before class information for these data sets is asked for.
 */
#include "uZvMemoryData.h"

#include "StringList.h"
#include "TypInfo.h"
#include "iZALDataSet.h"
#include "uDataset.h"
#include "uHelperTField.h"
#include "uLogs.h"

HRESULT TZvMemoryDataset::QueryInterface(const TGUID& iid, void** obj) {
  // The class's own interface is tried first; whatever it does not answer goes to the base class,
  // so the inherited interfaces stay reachable.
  if (ZvQueryOwnInterfaces<IZvDataSetToEvaluator>(this, iid, obj) == S_OK) return S_OK;
  return TZALMemoryDataset::QueryInterface(iid, obj);
}

UnicodeString TZvMemoryDataset::GetCLSIDForField(const UnicodeString& AFieldName) {
  UnicodeString clsid;
  // The handler is optional and answers through the reference argument, so without one the text
  // stays empty.
  if (OnGetCLSIDForField) OnGetCLSIDForField(this, AFieldName, clsid);
  return clsid;
}

UnicodeString TZvMemoryDataset::GetIndexFields() const {
  UnicodeString r;
  // The separator also follows the last field: sorting by A and B gives "A;B;".
  for (int i = 0, n = GetIndexFieldCount(); i < n; ++i) r += GetIndexField(i) + u";";
  return r;
}

TFieldToEvaluatorData TZvMemoryDataset::GetFieldToEvaluatorData(const UnicodeString& AFieldName) {
  return TFieldToEvaluatorData::Create(FindField(AFieldName));
}

UnicodeString TZvMemoryDataset::GetFieldDisplayText(const UnicodeString& AFieldName) {
  TField* field = FindField(AFieldName);
  return field ? TFieldHelper::DataProtectedDisplayText(field) : UnicodeString();
}

void TZvMemoryDataset::OpenCursor(bool InfoQuery) {
  try {
    TZALMemoryDataset::OpenCursor(InfoQuery);
  } catch (const ERxMemDSRecordSizeOverflow&) {
    // This case gets neither the log line nor the second attempt of the handler below.
    throw EZvDataSetException(SZvRowSizeExceeded);
  } catch (const std::exception& e) {
    // The second attempt's failure is the one the caller sees; the first
    // one is kept in the log.
    CFxLog::Log(ZvDataSetLog(), llException, u"%0:s(%1:s).OpenCursor %2:s: %3:s",
                {ClassName(), Name(), ExceptionClassName(e), ExceptionMessage(e)});
    // The retry runs outside the try block, so a second failure is not caught here and there is no
    // third attempt.
    TZALMemoryDataset::OpenCursor(InfoQuery);
  }
}

// ---------------------------------------------------------------------------
// Class information

void uZvMemoryDataInitialization() {
  if (ZvClassInfo<TZvMemoryDataset>()) return;
  // Ancestors go first, because each builder takes its parent's class information as an argument.
  // Those already registered elsewhere are left as they are.
  if (!ZvClassInfo<TDataSet>()) TZvClassBuilder<TDataSet>(u"TDataSet", nullptr);
  using Z = TZALMemoryDataset;
  if (!ZvClassInfo<Z>())
    TZvClassBuilder<Z>(u"TZALMemoryDataset", ZvClassInfo<TDataSet>())
        .Owned()
        .Prop(u"DisableRequiredFields", &Z::DisableRequiredFields, &Z::SetDisableRequiredFields)
        .Default(false)
        .ObjectProp<TStrings>(u"Mappings", &Z::Mappings, static_cast<void (Z::*)(TStrings*)>(&Z::SetMappings));
  TZvClassBuilder<TZvMemoryDataset>(u"TZvMemoryDataset", ZvClassInfo<Z>()).Owned();
  RegisterClass(ZvClassInfo<Z>());
  RegisterClass(ZvClassInfo<TZvMemoryDataset>());
}

void uZvMemoryDataFinalization() {}

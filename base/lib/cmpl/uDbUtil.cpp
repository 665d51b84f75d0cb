/*
 * Opens, closes and resynchronises the base data set, looks up its fields by name for evaluators
 * and makes its load cache on demand. SetActive drives the cursor and the close events, and
 * InternalClose empties the cache without dropping it.
 */
#include "uDbUtil.h"

#include "iBusinessObjects.h"
#include "iZRLScope.h"
#include "uBusinessObjectLoadCache.h"
#include "uCoreFunc.h"
#include "uError.h"
#include "uHelperTField.h"
#include "uZvObjects.h"

TZvCommonDataSet::TZvCommonDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

TZvCommonDataSet::~TZvCommonDataSet() = default;

TFieldToEvaluatorData TZvCommonDataSet::GetFieldToEvaluatorData(const UnicodeString& AFieldName) {
  return TFieldToEvaluatorData::Create(FindField(AFieldName));
}

UnicodeString TZvCommonDataSet::GetFieldDisplayText(const UnicodeString& AFieldName) {
  TField* field = FindField(AFieldName);
  return field ? TFieldHelper::DataProtectedDisplayText(field) : UnicodeString();
}

void TZvCommonDataSet::Hold() {
  auto fresh = std::make_unique<TZvInterfaceHolder>(IRef<IInterface>(static_cast<IZvDataSetToEvaluator*>(this)));
  fHolder = std::move(fresh);
}

void TZvCommonDataSet::Unhold() { fHolder.reset(); }

IRef<IZvBusinessObjectLoadCache> TZvCommonDataSet::GetExternalLoadCache() {
  // The cache is stored before the init call, so an override that asks for it gets this one
  // instead of starting over.
  if (!fExternalLoadCache) {
    fExternalLoadCache = TZvBusinessObjectLoadCache::New();
    InitExternalLoadCache();
  }
  return fExternalLoadCache;
}

void TZvCommonDataSet::SetActive(bool Value) {
  // While the component is being streamed in, the inherited method handles the value.
  if (ComponentState().Contains(csReading)) {
    TDataSet::SetActive(Value);
    return;
  }
  if (Active() == Value) return;
  if (Value) {
    DoBeforeOpen();
    {
      // Runs even when OpenCursor throws. In state dsOpening the opening is still under way, so it
      // must not be completed here.
      TZvScopeExit atEnd([&] { if (State() != dsOpening) OpenCursorComplete(); });
      OpenCursor(false);
    }
    return;
  }
  // A pending edit is neither posted nor cancelled: callers close editing
  // data sets and rely on no cancel events firing.
  const bool destroying = ComponentState().Contains(csDestroying);
  // During destruction the close events stay silent, but the cursor is still closed.
  if (!destroying) DoBeforeClose();
  SetState(dsInactive);
  CloseCursor();
  if (!destroying) DoAfterClose();
}

void TZvCommonDataSet::InternalClose() {
  if (fLoadCache && fExternalLoadCache) fExternalLoadCache->ClearLoadedBusinessObjects();
}

void TZvCommonDataSet::Resync(TResyncMode Mode) {
  if (State() == dsEdit || State() == dsInsert) return;
  try {
    TDataSet::Resync(Mode);
  } catch (const EDatabaseError&) {
    if (ZvIsBlank(fFieldValueFromBusinessObjectToDatasetLastErrorText)) throw;
    throw ZvError(fFieldValueFromBusinessObjectToDatasetLastErrorText);
  }
}

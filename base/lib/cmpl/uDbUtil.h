// The framework's base data set. Evaluators read its fields by name
// (IZvDataSetToEvaluator); it can be held by an interface holder, answers
// its own object, exposes BOF and EOF as overridable operations and owns an
// optional business-object load cache, emptied at every close while
// LoadCache is on. Closing neither posts nor cancels a pending edit (no
// cancel events fire); resynchronising while editing does nothing, and a
// database error of resynchronising after a failed field value reports that
// failure's text.
#pragma once

#include <memory>

#include "DB.h"
#include "iDataSet.h"
#include "iDataSetLoadCache.h"
#include "iZvObjects.h"

class TZvInterfaceHolder;

class TZvCommonDataSet : public TDataSet,
                         public virtual IZvDataSetToEvaluator,
                         public virtual IZvHeldObject,
                         public virtual IZvInstance,
                         public virtual IZvDataSetLoadCache {
 public:
  explicit TZvCommonDataSet(TComponent* AOwner);
  ~TZvCommonDataSet() override;

  // IZvDataSetToEvaluator (no protection check for the value record).
  TFieldToEvaluatorData GetFieldToEvaluatorData(const UnicodeString& AFieldName) override;
  UnicodeString GetFieldDisplayText(const UnicodeString& AFieldName) override;
  // IZvHeldObject: the component counts no references, so holding keeps
  // nothing alive; the holder lives until Unhold or the data set's end.
  void Hold() override;
  void Unhold() override;
  // IZvInstance
  TObject* GetInstance() override { return this; }

  virtual bool GetBOF() { return Bof(); }
  virtual bool GetEOF() { return Eof(); }
  // Sets the modified flag and nothing else.
  void SetModifiedFlag(bool AValue) { SetModified(AValue); }
  bool GetLoadCache() const { return fLoadCache; }
  void SetLoadCache(bool AValue) { fLoadCache = AValue; }
  // IZvDataSetLoadCache: made on first request, then InitExternalLoadCache;
  // a cache set from outside is shared instead. It is lent to the rows'
  // monikers while LoadCache is on.
  IRef<IZvBusinessObjectLoadCache> GetExternalLoadCache() override;
  void SetExternalLoadCache(const IRef<IZvBusinessObjectLoadCache>& AValue) override { fExternalLoadCache = AValue; }
  bool GetLendsLoadCache() override { return fLoadCache; }

  void SetActive(bool Value) override;
  void Resync(TResyncMode Mode) override;

 protected:
  // Called once, right after the load cache was made.
  virtual void InitExternalLoadCache() {}
  // Empties the load cache while LoadCache is on; descendants call it
  // first, then close their own cursor.
  void InternalClose() override;

  // The last failure of copying a business object's field value into a
  // record (the descendants that read records keep it).
  UnicodeString fFieldValueFromBusinessObjectToDatasetLastErrorText;

 private:
  std::unique_ptr<TZvInterfaceHolder> fHolder;
  bool fLoadCache = false;
  IRef<IZvBusinessObjectLoadCache> fExternalLoadCache;
};

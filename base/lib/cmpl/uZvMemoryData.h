// The framework's memory data set, the one forms, grids and dialogs place:
// the adapter's memory data set with the business class of a field (by
// event), the text of the current sort fields, the bridge through which
// expression evaluators read its fields, and a readable message when a row
// is too large for the table.
#pragma once

#include "iDataSet.h"
#include "uZALMemoryData.h"

using TZvOnGetCLSIDForFieldEvent =
    std::function<void(TObject* ASender, const UnicodeString& AFieldName, UnicodeString& ACLSID)>;

class TZvMemoryDataset : public TZALMemoryDataset, public virtual IZvDataSetToEvaluator {
 public:
  explicit TZvMemoryDataset(TComponent* AOwner) : TZALMemoryDataset(AOwner) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // Empty, or what OnGetCLSIDForField leaves.
  UnicodeString GetCLSIDForField(const UnicodeString& AFieldName);
  // Every index field of the current sort followed by ";"; empty unsorted.
  UnicodeString GetIndexFields() const;
  UnicodeString IndexFields() const { return GetIndexFields(); }

  // IZvDataSetToEvaluator
  TFieldToEvaluatorData GetFieldToEvaluatorData(const UnicodeString& AFieldName) override;
  // The field's protected display text; empty for a name that is no field.
  UnicodeString GetFieldDisplayText(const UnicodeString& AFieldName) override;

  TZvOnGetCLSIDForFieldEvent OnGetCLSIDForField;

 protected:
  // A row too large for the table is told in plain words; another failure
  // is logged and the open is tried once more.
  void OpenCursor(bool InfoQuery) override;
};

// The class information of the adapter's and the framework's memory data
// sets, registered once when the unit starts.
void uZvMemoryDataInitialization();
void uZvMemoryDataFinalization();

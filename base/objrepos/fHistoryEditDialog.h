// The editor of a field's history: one grid row per entry, valid from its
// date until the day before the next entry starts (the last one open).
// Rows before the field's minimal date of change are locked. The dialog
// works on a copy of the rows; ZvEditHistory hands the edited rows back.
#pragma once

#include <memory>

#include "fMultiGridDialog.h"
#include "uZvDBNavigator.h"

class TZvHistoryFieldParameters;
class TZvParameter;
struct IZvContext;

enum TZvHistoryEditState { hesLoading, hesSaving, hesEdit };

class TZvHistoryEditDialog : public TZvMemoryMultiGridDialog {
 public:
  explicit TZvHistoryEditDialog(TComponent* AOwner);
  ~TZvHistoryEditDialog() override;

  TField* dtMainValidFrom = nullptr;
  TField* dtMainValidTo = nullptr;
  TField* dtMainDateValue = nullptr;
  TField* dtMainIntegerValue = nullptr;
  TField* dtMainFloatValue = nullptr;
  TField* dtMainStringValue = nullptr;
  TField* dtMainBooleanValue = nullptr;

  void Initialize() override;
  void Finalize() override;
  void CreateColumns(TStrings* AFieldNames) override;
  // Copies (nil clears).
  void SetData(TZvParameters* AValue);
  void SetFieldParameters(TZvHistoryFieldParameters* AValue);
  void SetReadOnly(bool AValue);
  void SetShowTime(bool AValue) { fShowTime = AValue; }
  bool ReadOnly() const { return fReadOnly; }
  TZvParameters* Data() const { return fData.get(); }
  TZvHistoryFieldParameters* FieldParameters() const { return fFieldParameters.get(); }
  UnicodeString GetDialogName() { return u"HistoryEditDialog"; }

  void LoadRows();
  void SaveRows();
  // The row being edited or inserted against its neighbours and the
  // minimal date; false after the collected messages were shown.
  bool ValidateRow();

  void HistoryFormShow(TObject* Sender);
  void mgrListLayoutIndexNeeded(TObject* Sender, int& Layout);
  void mgrListEnter(TObject* Sender);
  void nvgMainBeforeAction(TObject* Sender, TZvNavigateBtn Button, bool& Allow);
  void dtMainBeforeInsert(TDataSet* DataSet);
  void dtMainBeforeEdit(TDataSet* DataSet);
  void dtMainBeforePost(TDataSet* DataSet);
  void dtMainAfterPost(TDataSet* DataSet);
  void dtMainBeforeDelete(TDataSet* DataSet);
  void dtMainAfterDelete(TDataSet* DataSet);
  void dtMainAfterScroll(TDataSet* DataSet);

 protected:
  UnicodeString GetPropertiesName() override { return GetDialogName(); }
  void DoCloseOK(bool& AKeepOpen) override;

 private:
  TField* ValueField();
  void FillDatasetRow(TZvParameter* AEntry);
  // ValidFrom of the rows around the current one, as for an edit.
  void NeighboursForEdit();
  void SetState(TZvHistoryEditState AState) { fInternalState = AState; }

  std::unique_ptr<TZvParameters> fData;
  std::unique_ptr<TZvHistoryFieldParameters> fFieldParameters;
  bool fReadOnly = false;
  TZvHistoryEditState fInternalState = hesEdit;
  TZvNavigateBtn fLastAction = zvnbFirst;
  bool fFirstRecord = true;
  TDateTime fPrevValidFrom = 0, fNextValidFrom = 0, fDelValidTo = 0;
  TBookmark fPreDelBookMark;
  bool fShowTime = false;
  // The buffer of the row being inserted (its layout is never the locked one).
  TRecordBuffer fInsertBuffer = nullptr;
};

// The history dialog over AParentForm for the field described by
// AFieldParameters: on OK (1) ARows receive the edited rows. Read-only it
// answers 2 and leaves ARows as they were.
int ZvEditHistory(const IRef<IZvContext>& AContext, TForm* AParentForm, TZvHistoryFieldParameters* AFieldParameters,
                  TZvParameters* ARows, bool AReadOnly, bool AShowTime);

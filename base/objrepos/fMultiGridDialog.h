// The OK/Cancel dialogs over a multi-line grid: the grid fills the client
// panel over the dialog's data source, a data navigator above it; the
// grid's column widths are stored with the dialog's settings ("mgrList").
// The memory form brings its own memory data set and makes one column per
// field definition.
#pragma once

#include "fModalDialog.h"

class TDataSource;
class TStrings;
class TZvDBNavigator;
class TZvMemoryDataset;
class TZvMultiGrid;
class TZvMultiGridLookupColumn;
class TZvPanel;

class TZvCustomMultiGridDialog : public TModalDialog {
 public:
  explicit TZvCustomMultiGridDialog(TComponent* AOwner);

  TDataSource* dsMain;
  TZvPanel* ZvPanel1;
  TZvDBNavigator* nvgMain;
  TZvMultiGrid* mgrList;

  void LoadingProperties(TZvParameters* AParams) override;
  void SavingProperties(TZvParameters* AParams) override;
};

class TZvMemoryMultiGridDialog : public TZvCustomMultiGridDialog {
 public:
  explicit TZvMemoryMultiGridDialog(TComponent* AOwner);

  TZvMemoryDataset* dtMain;

  void FormCreate(TObject* Sender);
  virtual void Initialize();
  // One column per field definition whose name is in AFieldNames (every
  // one without a list): yes/no, date, lookup (Tag 1) or plain.
  virtual void CreateColumns(TStrings* AFieldNames);
  // After OK.
  virtual void Finalize() {}

 protected:
  virtual void FillLookupValuesForField(TField* AField, TZvMultiGridLookupColumn* AColumn) {}
};

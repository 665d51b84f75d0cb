// The base of the dialogs that let the user pick one row of a list: a data
// grid over the dialog's data source with a navigator bar under it, inside
// the OK/Cancel dialog. A double-click on a row confirms like OK.
#pragma once

#include "fModalDialog.h"

class TDataSource;
class TZvDBGrid;
class TZvDBNavigator;

class TZvCustomSelectionDialog : public TModalDialog {
 public:
  explicit TZvCustomSelectionDialog(TComponent* AOwner);

  TZvDBGrid* grdList;
  // The navigator bar (First, Prior, Next, Last, Find); null while the
  // navigator unit is not part of the build.
  TZvDBNavigator* dbNavigator = nullptr;
  TDataSource* dsMain;

  // Confirms as the OK button does, only while it is enabled.
  void grdListDblClick(TObject* Sender);
};

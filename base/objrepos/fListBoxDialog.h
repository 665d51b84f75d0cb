// A small pick list: the caller fills the sorted list (each item with an
// integer object), sets caption and height, shows it and reads the item
// chosen. OK needs a chosen item; a double click chooses and confirms.
#pragma once

#include "fModalDialog.h"

class TZvListBox;

class TZvListBoxDialog : public TModalDialog {
 public:
  explicit TZvListBoxDialog(TComponent* AOwner);
  TZvListBox* lbSetup;

  void FormShow(TObject* Sender);
  void lbSetupDblClick(TObject* Sender);
  // The integer object of the chosen item; -1 when none is chosen.
  int SelectedObject() const;

 protected:
  bool Validate() override;
  // A pick list remembers nothing of its own; without a context there is
  // no store anyway.
  bool StoresProperties() override { return fContext && TModalDialog::StoresProperties(); }
};

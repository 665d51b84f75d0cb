// The colour dialog made to fit the framework: it refuses to show in a run
// without a user, can be parented to a given form or window, goes through
// the framework's modal routine, and reports its run as a profiler scope.
#pragma once

#include "Dialogs.h"
#include "iProfiler.h"

class TZCLCustColorDialog : public TColorDialog {
 public:
  using TColorDialog::TColorDialog;
  // Over the parent form given before (or none), in the profiler scope
  // ("ZCLCustColorDialog", "Execute").
  bool Execute();
  // Remembers the form and runs the dialog over it.
  bool Execute(TCustomForm* AParentForm);
  // Refuses in a run without a user before anything is shown.
  bool Execute(HWND AParentWnd) override;
  TCustomForm* ModalParentForm() const { return fModalParentForm; }

 protected:
  int ShowDialogForm(TForm* AForm, HWND AParentWnd) override;

 private:
  IRef<IZvProfiler> Profiler();
  TCustomForm* fModalParentForm = nullptr;
  HWND fParentWnd = 0;
  IRef<IZvProfiler> fProfiler;
  bool fProfilerTaken = false;
};

class TZCLColorDialog : public TZCLCustColorDialog {
 public:
  using TZCLCustColorDialog::TZCLCustColorDialog;
};

class TZvColorDialog : public TZCLColorDialog {
 public:
  using TZCLColorDialog::TZCLColorDialog;
};

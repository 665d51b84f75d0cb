// The component layer's find dialog: the platform's modeless one with a
// parent form, messages swallowed while it is destroyed, and every
// Execute reported as a profiler scope.
#pragma once

#include "Dialogs.h"
#include "iProfiler.h"

class TZCLCustFindDialog : public TFindDialog {
 public:
  explicit TZCLCustFindDialog(TComponent* AOwner);
  ~TZCLCustFindDialog() override;
  TCustomForm* ModalParentForm() const { return fModalParentForm; }
  bool Destroying() const { return fDestroying; }
  bool MessageHook(TMessage& Msg) override;
  // In the scope ("ZCLCustFindDialog", "Execute"): over the parent form's
  // window when one is set, else as the platform shows it.
  bool Execute() override;
  // Remembers the form (nullptr clears it) and runs Execute().
  virtual bool Execute(TCustomForm* AParentForm);
  using TFindDialog::Execute;

 private:
  IRef<IZvProfiler> Profiler();
  TCustomForm* fModalParentForm = nullptr;
  bool fDestroying = false;
  IRef<IZvProfiler> fProfiler;
  bool fProfilerTaken = false;
};

class TZCLFindDialog : public TZCLCustFindDialog {
 public:
  using TZCLCustFindDialog::TZCLCustFindDialog;
};

void uZCLFindDialogInitialization();
void uZCLFindDialogFinalization();

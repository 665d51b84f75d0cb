// The one routine every modal window of the framework is shown through:
// it refuses in a run without a user, normalises the form's border and
// position, resolves the popup parent, suspends the calling thread's wait
// window, veils the parent, keeps the application's task-bar button
// consistent and runs the form's modal loop on the main thread. It is the
// modal path of the process's dialog service once the component layer is
// up (ZCLDialog::ShowModal of the core forwards to it).
#pragma once

#include "Forms.h"
#include "ZRLMessageBox.h"
#include "iShowWindowsACe.h"

struct IZvCutomModalDialog : public virtual IInterface {
  static constexpr TGUID IID{0xF2491324, 0xA6BC, 0x475F, {0xA3, 0x1D, 0xF3, 0x58, 0xCC, 0x98, 0xC6, 0xB3}};
  virtual void DialogLoadProperties() = 0;
};

// Marker of a form that looks like a modal dialog: controls inside it (the
// framework's page controls) take the dialog's look.
struct IZvModalDialogLook : public virtual IInterface {
  static constexpr TGUID IID{0x3C1E7F0A, 0x5B92, 0x4E61, {0x9A, 0x0D, 0x27, 0xC4, 0x8E, 0x51, 0xB3, 0x6F}};
};

// Marker: the parent is not veiled behind this dialog.
struct IZvDialogWithoutVeil : public virtual IInterface {
  static constexpr TGUID IID{0x556B4BED, 0x1235, 0x4ADC, {0xB9, 0x47, 0xB5, 0x92, 0x29, 0xDA, 0x17, 0xB1}};
};

struct IZvDockedForm : public virtual IInterface {
  static constexpr TGUID IID{0x656F271E, 0x6F73, 0x487B, {0x9B, 0x1D, 0x1E, 0x36, 0xD6, 0x2F, 0xE1, 0xF4}};
  // With true: the form hosting the docked one.
  virtual TCustomForm* GetHostForm(bool ATopForm) = 0;
};

class ZCLDialogs {
 public:
  ZCLDialogs() = delete;
  // From any thread: the whole routine runs on the main thread, the caller
  // waiting; the wait window suspended is the caller's.
  static int ShowModal(TCustomForm* AForm, TCustomForm* AParentForm);
  static int ShowModal(TCustomForm* AForm, TControl* AParentControl);
  // The first form above the control (assertions for nil and for a
  // control without a form).
  static TCustomForm* GetParentForm(TControl* AControl);
};

// The dialog service of a process with the component layer: boxes are the
// framework's message box (ZCLMessageBox), modal forms go through ZCLDialogs.
class TZCLDialogService : public TInterfacedObject, public IZvDialogService {
 public:
  int ShowMessageBox(const TZvMessageBoxInfo& AInfo) override;
  int ShowModal(TForm* AForm, TForm* AParentForm) override;
  TForm* ParentFormOf(TControl* AControl) override;
};

// The modal hook of the module and the host tool: the next answer of the
// dialog script becomes the modal result (the form is recorded there);
// without one the form closes with mrCancel. A message-box form is
// answered and recorded as a box: a scripted answer among its buttons,
// else its default button (Escape's result when it has none).
void ZvScriptedModalHook(TCustomForm* AForm);

void iZCLDialogsInitialization();
void iZCLDialogsFinalization();

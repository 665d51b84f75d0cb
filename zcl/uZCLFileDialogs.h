// The component layer's open and save dialogs and folder browser: they
// refuse to appear in a run without a user, report a profiler scope, show
// on the main thread whatever thread asks, can be owned by a window or a
// form, and the class functions show one in a call, the parent form
// veiled meanwhile.
#pragma once

#include "Dialogs.h"
#include "iProfiler.h"
#include "iZCLFileDialogs.h"

// What the open and save dialogs share; ACategory names the profiler scope.
template <class TBase>
class TZCLFileDialogCore : public TBase {
 public:
  using TBase::TBase;
  TCustomForm* ModalParentForm() const { return fModalParentForm; }
  void SetModalParentForm(TCustomForm* AValue) { fModalParentForm = AValue; }
  // Over ModalParentForm (or no window), in the profiler scope.
  bool Execute() override;
  // Over the window, on the main thread.
  bool Execute(HWND AParentWnd) override;
  // Remembers the form (nullptr: none) and runs Execute().
  virtual bool Execute(TCustomForm* AParentForm);
  HWND ParentWnd() const { return fParentWnd; }

 protected:
  virtual const char16_t* ScopeCategory() const = 0;
  // Before showing (the open dialog clears its name).
  virtual void BeforeExecute() {}
  bool TaskModalDialog(TZvDialogDataHeader& ADialogData) override;
  IRef<IZvProfiler> Profiler();

 private:
  TCustomForm* fModalParentForm = nullptr;
  HWND fParentWnd = 0;
  IRef<IZvProfiler> fProfiler;
  bool fProfilerTaken = false;
};

class TZCLOpenDialog : public TZCLFileDialogCore<TOpenDialog> {
 public:
  using TZCLFileDialogCore<TOpenDialog>::TZCLFileDialogCore;
  // Shows an open dialog in AInitialDir (never with a proposed name); on
  // OK AFileName receives the chosen one. From any thread.
  static bool ExecuteDialog(const UnicodeString& AFilter, const UnicodeString& AInitialDir,
                            const UnicodeString& ATitle, int AFilterIndex, TOpenOptions AOptions,
                            UnicodeString& AFileName, TCustomForm* AParentForm);
  static bool ExecuteSimpleDialog(const UnicodeString& AFilter, const UnicodeString& AInitialDir,
                                  const UnicodeString& ATitle, UnicodeString& AFileName, TCustomForm* AParentForm);
  static bool ExecuteSimpleDialog(TZCLFileDialogFilterKind AFilter, const UnicodeString& AInitialDir,
                                  const UnicodeString& ATitle, UnicodeString& AFileName, TCustomForm* AParentForm);

 protected:
  const char16_t* ScopeCategory() const override { return u"ZCLOpenDialog"; }
  void BeforeExecute() override { SetFileName(u""); }
};

class TZCLSaveDialog : public TZCLFileDialogCore<TSaveDialog> {
 public:
  using TZCLFileDialogCore<TSaveDialog>::TZCLFileDialogCore;
  // Shows a save dialog proposing AFileName; on OK AFileName and
  // AFilterIndex receive the choice. From any thread.
  static bool ExecuteDialog(const UnicodeString& AFilter, const UnicodeString& ADefaultExt,
                            const UnicodeString& AInitialDir, const UnicodeString& ATitle, TOpenOptions AOptions,
                            int& AFilterIndex, UnicodeString& AFileName, TCustomForm* AParentForm);
  static bool ExecuteSimpleDialog(const UnicodeString& AFilter, const UnicodeString& ADefaultExt,
                                  const UnicodeString& AInitialDir, const UnicodeString& ATitle, int& AFilterIndex,
                                  UnicodeString& AFileName, TCustomForm* AParentForm);
  static bool ExecuteSimpleDialog(TZCLFileDialogFilterKind AFilter, const UnicodeString& AInitialDir,
                                  const UnicodeString& ADefaultExt, const UnicodeString& ATitle, int& AFilterIndex,
                                  UnicodeString& AFileName, TCustomForm* AParentForm);
  // Starts on the first filter; the chosen one is dropped.
  static bool ExecuteSimpleDialog(TZCLFileDialogFilterKind AFilter, const UnicodeString& AInitialDir,
                                  const UnicodeString& ADefaultExt, const UnicodeString& ATitle,
                                  UnicodeString& AFileName, TCustomForm* AParentForm);

 protected:
  const char16_t* ScopeCategory() const override { return u"ZCLSaveDialog"; }
};

// Asks for a folder over the parent form (veiled meanwhile), on the main
// thread: true when the user confirmed one, which replaces AFolder.
bool ZCLBrowseFolderDialog(const UnicodeString& ACaption, UnicodeString& AFolder, TCustomForm* AParentForm);

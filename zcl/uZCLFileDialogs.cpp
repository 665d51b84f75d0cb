#include "uZCLFileDialogs.h"

#include "iAppContext.h"
#include "iInteractiveACe.h"
#include "iProfilerACe.h"
#include "iShowWindowsACe.h"
#include "iThreads.h"
#include "iZCLSystemDialogs.h"
#include "uHelperTWinControl.h"

namespace {

// The framework's no-parent markers stand for no form.
TCustomForm* RealParentForm(TCustomForm* AForm) {
  if (AForm == ZvParentFormTopMost || AForm == ZvParentFormWithoutPopup ||
      AForm == reinterpret_cast<TCustomForm*>(static_cast<uintptr_t>(ZvParentWndTopMost)) ||
      AForm == reinterpret_cast<TCustomForm*>(static_cast<uintptr_t>(ZvParentWndWithoutPopup)))
    return nullptr;
  return AForm;
}

void CheckCanShow(const UnicodeString& AClassName) {
  if (auto interactive = ZvQueryExtension<IZvInteractiveACe>(AppContext()))
    interactive->CheckCanShowWindow(AClassName, nullptr);
}

// Runs AShow with the parent form veiled; the veil goes, also on an
// exception.
template <class F>
bool WithVeil(TCustomForm* AParent, F AShow) {
  if (AParent) TWinControlHelper::BlurDialog(AParent, AppContext());
  try {
    bool r = AShow();
    if (AParent) TWinControlHelper::UnblurDialog(AParent);
    return r;
  } catch (...) {
    if (AParent) TWinControlHelper::UnblurDialog(AParent);
    throw;
  }
}

// A dialog of the class functions, owned by the parent form.
template <class TDialog>
std::unique_ptr<TDialog> MakeDialog(TCustomForm* AParent, const UnicodeString& AFilter, int AFilterIndex,
                                    const UnicodeString& AInitialDir, const UnicodeString& ATitle,
                                    TOpenOptions AOptions, const UnicodeString& AFileName) {
  auto dialog = std::make_unique<TDialog>(AParent);
  dialog->SetModalParentForm(AParent);
  dialog->SetFilter(AFilter);
  dialog->SetFilterIndex(AFilterIndex);
  dialog->SetInitialDir(AInitialDir);
  dialog->SetTitle(ATitle);
  dialog->SetOptions(AOptions);
  dialog->SetFileName(AFileName);
  return dialog;
}

constexpr TOpenOptions kSimpleOpen{ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing};
constexpr TOpenOptions kSimpleSave{ofOverwritePrompt, ofHideReadOnly, ofEnableSizing};

}  // namespace

template <class TBase>
IRef<IZvProfiler> TZCLFileDialogCore<TBase>::Profiler() {
  if (!fProfilerTaken) {
    fProfilerTaken = true;
    if (auto profilers = ZvQueryExtension<IZvProfilerACe>(AppContext()))
      fProfiler = profilers->GetUserInteractionProfiler();
  }
  return fProfiler;
}

template <class TBase>
bool TZCLFileDialogCore<TBase>::Execute() {
  IRef<IZvProfiler> profiler = Profiler();
  const char16_t* category = ScopeCategory();
  if (profiler) profiler->EnterProc(category, u"Execute", nullptr);
  try {
    CheckCanShow(this->ClassName());
    BeforeExecute();
    TCustomForm* parent = RealParentForm(fModalParentForm);
    bool r = Execute(parent ? parent->Handle() : HWND(0));
    if (profiler) profiler->ExitProc(category, u"Execute", nullptr);
    return r;
  } catch (...) {
    if (profiler) profiler->ExitProc(category, u"Execute", nullptr);
    throw;
  }
}

template <class TBase>
bool TZCLFileDialogCore<TBase>::Execute(HWND AParentWnd) {
  CheckCanShow(this->ClassName());
  fParentWnd = AParentWnd;
  return ZRLThreadHelper::CallOnMainThread<bool>([&] { return TBase::Execute(AParentWnd); });
}

template <class TBase>
bool TZCLFileDialogCore<TBase>::Execute(TCustomForm* AParentForm) {
  fModalParentForm = AParentForm;
  return Execute();
}

template <class TBase>
bool TZCLFileDialogCore<TBase>::TaskModalDialog(TZvDialogDataHeader& ADialogData) {
  ZCLSystemDialogs::SetDialogDataParentWnd(fParentWnd, ADialogData);
  return TBase::TaskModalDialog(ADialogData);
}

template class TZCLFileDialogCore<TOpenDialog>;
template class TZCLFileDialogCore<TSaveDialog>;

bool TZCLOpenDialog::ExecuteDialog(const UnicodeString& AFilter, const UnicodeString& AInitialDir,
                                   const UnicodeString& ATitle, int AFilterIndex, TOpenOptions AOptions,
                                   UnicodeString& AFileName, TCustomForm* AParentForm) {
  return ZRLThreadHelper::CallOnMainThread(
      [&](UnicodeString& AName) {
        TCustomForm* parent = RealParentForm(AParentForm);
        auto dialog = MakeDialog<TZCLOpenDialog>(parent, AFilter, AFilterIndex, AInitialDir, ATitle, AOptions, AName);
        return WithVeil(parent, [&] {
          if (!dialog->Execute(parent)) return false;
          AName = dialog->FileName();
          return true;
        });
      },
      AFileName);
}

bool TZCLOpenDialog::ExecuteSimpleDialog(const UnicodeString& AFilter, const UnicodeString& AInitialDir,
                                         const UnicodeString& ATitle, UnicodeString& AFileName,
                                         TCustomForm* AParentForm) {
  return ExecuteDialog(AFilter, AInitialDir, ATitle, 1, kSimpleOpen, AFileName, AParentForm);
}

bool TZCLOpenDialog::ExecuteSimpleDialog(TZCLFileDialogFilterKind AFilter, const UnicodeString& AInitialDir,
                                         const UnicodeString& ATitle, UnicodeString& AFileName,
                                         TCustomForm* AParentForm) {
  return ExecuteSimpleDialog(ZCLDialogFilterKindToString(AFilter), AInitialDir, ATitle, AFileName, AParentForm);
}

bool TZCLSaveDialog::ExecuteDialog(const UnicodeString& AFilter, const UnicodeString& ADefaultExt,
                                   const UnicodeString& AInitialDir, const UnicodeString& ATitle,
                                   TOpenOptions AOptions, int& AFilterIndex, UnicodeString& AFileName,
                                   TCustomForm* AParentForm) {
  return ZRLThreadHelper::CallOnMainThread(
      [&](UnicodeString& AName, int& AIndex) {
        TCustomForm* parent = RealParentForm(AParentForm);
        auto dialog = MakeDialog<TZCLSaveDialog>(parent, AFilter, AIndex, AInitialDir, ATitle, AOptions, AName);
        dialog->SetDefaultExt(ADefaultExt);
        return WithVeil(parent, [&] {
          if (!dialog->Execute(parent)) return false;
          AName = dialog->FileName();
          AIndex = dialog->FilterIndex();
          return true;
        });
      },
      AFileName, AFilterIndex);
}

bool TZCLSaveDialog::ExecuteSimpleDialog(const UnicodeString& AFilter, const UnicodeString& ADefaultExt,
                                         const UnicodeString& AInitialDir, const UnicodeString& ATitle,
                                         int& AFilterIndex, UnicodeString& AFileName, TCustomForm* AParentForm) {
  return ExecuteDialog(AFilter, ADefaultExt, AInitialDir, ATitle, kSimpleSave, AFilterIndex, AFileName, AParentForm);
}

bool TZCLSaveDialog::ExecuteSimpleDialog(TZCLFileDialogFilterKind AFilter, const UnicodeString& AInitialDir,
                                         const UnicodeString& ADefaultExt, const UnicodeString& ATitle,
                                         int& AFilterIndex, UnicodeString& AFileName, TCustomForm* AParentForm) {
  return ExecuteSimpleDialog(ZCLDialogFilterKindToString(AFilter), ADefaultExt, AInitialDir, ATitle, AFilterIndex,
                             AFileName, AParentForm);
}

bool TZCLSaveDialog::ExecuteSimpleDialog(TZCLFileDialogFilterKind AFilter, const UnicodeString& AInitialDir,
                                         const UnicodeString& ADefaultExt, const UnicodeString& ATitle,
                                         UnicodeString& AFileName, TCustomForm* AParentForm) {
  int index = 1;
  return ExecuteSimpleDialog(AFilter, AInitialDir, ADefaultExt, ATitle, index, AFileName, AParentForm);
}

bool ZCLBrowseFolderDialog(const UnicodeString& ACaption, UnicodeString& AFolder, TCustomForm* AParentForm) {
  // On the main thread as the file dialogs: a worker's window would race
  // the main thread's windows.
  return ZRLThreadHelper::CallOnMainThread(
      [&](UnicodeString& AValue) {
        TCustomForm* parent = RealParentForm(AParentForm);
        return WithVeil(parent, [&] {
          return ZvBrowseForFolder(ACaption, AValue, parent ? parent->Handle() : HWND(0),
                                   BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX | BIF_VALIDATE |
                                       BIF_NONEWFOLDERBUTTON);
        });
      },
      AFolder);
}

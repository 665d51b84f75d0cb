#include "uZCLColorDialog.h"

#include "ZRLMessageBox.h"
#include "iAppContext.h"
#include "iInteractiveACe.h"
#include "iProfilerACe.h"

IRef<IZvProfiler> TZCLCustColorDialog::Profiler() {
  if (!fProfilerTaken) {
    fProfilerTaken = true;
    if (auto profilers = ZvQueryExtension<IZvProfilerACe>(AppContext()))
      fProfiler = profilers->GetUserInteractionProfiler();
  }
  return fProfiler;
}

bool TZCLCustColorDialog::Execute() {
  IRef<IZvProfiler> profiler = Profiler();
  if (profiler) profiler->EnterProc(u"ZCLCustColorDialog", u"Execute", nullptr);
  try {
    bool r = Execute(fModalParentForm ? fModalParentForm->Handle() : HWND(0));
    if (profiler) profiler->ExitProc(u"ZCLCustColorDialog", u"Execute", nullptr);
    return r;
  } catch (...) {
    if (profiler) profiler->ExitProc(u"ZCLCustColorDialog", u"Execute", nullptr);
    throw;
  }
}

bool TZCLCustColorDialog::Execute(TCustomForm* AParentForm) {
  fModalParentForm = AParentForm;
  return Execute();
}

bool TZCLCustColorDialog::Execute(HWND AParentWnd) {
  if (auto interactive = ZvQueryExtension<IZvInteractiveACe>(AppContext()))
    interactive->CheckCanShowWindow(ClassName(), nullptr);
  fParentWnd = AParentWnd;
  return TColorDialog::Execute(AParentWnd);
}

int TZCLCustColorDialog::ShowDialogForm(TForm* AForm, HWND AParentWnd) {
  // The window given becomes the dialog's parent through the form holding it.
  TForm* parent = nullptr;
  if (AParentWnd)
    if (TWinControl* c = TWinControl::FindControl(AParentWnd)) parent = dynamic_cast<TForm*>(GetParentForm(c));
  return ZCLDialog::ShowModal(AForm, parent);
}

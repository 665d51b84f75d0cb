/*
 * Wraps the platform's find dialog so that each showing runs inside a profiler scope and over an
 * optional parent form, while messages that arrive during destruction are swallowed by the hook.
 */
#include "uZCLFindDialog.h"

#include "TypInfo.h"
#include "iAppContext.h"
#include "iProfilerACe.h"

TZCLCustFindDialog::TZCLCustFindDialog(TComponent* AOwner) : TFindDialog(AOwner) {}

TZCLCustFindDialog::~TZCLCustFindDialog() {
  // The window goes while this hook still answers (the platform's
  // destructor would only reach its own).
  fDestroying = true;
  try {
    DestroyDialogWindow();
  } catch (...) {
    // The exception stops here, since one leaving a destructor would end the program.
    fDestroying = false;
    return;
  }
  fDestroying = false;
}

bool TZCLCustFindDialog::MessageHook(TMessage& Msg) {
  if (fDestroying) return true;
  return TFindDialog::MessageHook(Msg);
}

IRef<IZvProfiler> TZCLCustFindDialog::Profiler() {
  // The flag records the attempt, not its success, so a missing profiler service is looked up only
  // once.
  if (!fProfilerTaken) {
    fProfilerTaken = true;
    if (auto profilers = ZvQueryExtension<IZvProfilerACe>(AppContext()))
      fProfiler = profilers->GetUserInteractionProfiler();
  }
  return fProfiler;
}

bool TZCLCustFindDialog::Execute() {
  // The local reference keeps one profiler for both calls; the exit is reported on return and on
  // exception alike.
  IRef<IZvProfiler> profiler = Profiler();
  if (profiler) profiler->EnterProc(u"ZCLCustFindDialog", u"Execute", nullptr);
  try {
    bool r = fModalParentForm ? TFindDialog::Execute(fModalParentForm->Handle()) : TFindDialog::Execute();
    if (profiler) profiler->ExitProc(u"ZCLCustFindDialog", u"Execute", nullptr);
    return r;
  } catch (...) {
    if (profiler) profiler->ExitProc(u"ZCLCustFindDialog", u"Execute", nullptr);
    throw;
  }
}

bool TZCLCustFindDialog::Execute(TCustomForm* AParentForm) {
  fModalParentForm = AParentForm;
  return Execute();
}

namespace {
int gFindDialogStarts = 0;
}

void uZCLFindDialogInitialization() {
  if (gFindDialogStarts++ > 0) return;
  TZvClassBuilder<TZCLCustFindDialog>(u"TZCLCustFindDialog", ZvClassInfo<TComponent>());
  TZvClassBuilder<TZCLFindDialog>(u"TZCLFindDialog", ZvClassInfo<TZCLCustFindDialog>()).Owned();
}

void uZCLFindDialogFinalization() {
  if (gFindDialogStarts > 0) --gFindDialogStarts;
}

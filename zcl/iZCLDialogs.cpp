/*
 * Shows forms modally and connects that to the process's dialog service. ZCLDialogs::ShowModal
 * moves the call to the main thread, where RunOnMain settles the parent, adjusts border and
 * position, suspends the wait window, veils the parent and runs the form. Each of these temporary
 * changes is undone in reverse by its own handler, so an exception unwinds them like a normal
 * return. Initialization installs the service, the scripted hook and the exception box;
 * finalization removes them.
 */
#include "iZCLDialogs.h"

#include "Dialogs.h"
#include "iZRLScope.h"

#include "iInteractiveACe.h"
#include "iZCLMessageBox.h"
#include "uZCLMessageBoxForm.h"
#include "iThreads.h"
#include "uAppContext.h"
#include "uHelperTWinControl.h"
#include "uLogs.h"
#include "iProfilerACe.h"
#include "uZvWaitWinManager.h"

namespace {

// Asked at every modal show, never kept: the application context and its
// profiler extension may be replaced while the process runs (a kept profiler
// outlived the extension that made it).
IRef<IZvProfiler> Profiler() {
  if (auto p = ZvQueryExtension<IZvProfilerACe>(AppContext())) return p->GetCPNTProfiler();
  return nullptr;
}

template <class I>
I* As(TObject* AObject) {
  return dynamic_cast<I*>(AObject);
}

HWND HandleOf(TCustomForm* AForm) { return AForm ? AForm->Handle() : 0; }

// AParentForm may be null, a real form or one of the two marker values. AWaitWin belongs to the
// thread that asked for the dialog, which need not be the main thread this runs on.
int RunOnMain(TCustomForm* AForm, TCustomForm* AParentForm, TZvWaitWinManager& AWaitWin) {
  TZvCustomLog* info = ZvLogByName(u"WindowsInfo");
  const UnicodeString scope = AForm ? AForm->ClassName() + u".ZvShowModal" : UnicodeString(u"ZvShowModal");
  IRef<IZvProfiler> profiler = Profiler();
  if (profiler) profiler->EnterProc(u"ZCLDialog", u"ZvShowModal", nullptr);
  CFxLog::Log(info, llEnter, scope);
  // Called once on either way out, and closes the log scope and the profiler entry in the reverse
  // of their opening order.
  auto leave = [&] {
    CFxLog::Log(info, llLeave, scope);
    if (profiler) profiler->ExitProc(u"ZCLDialog", u"ZvShowModal", nullptr);
  };
  try {
    // A run without a user refuses before anything else, even without a form.
    if (auto interactive = ZvQueryExtension<IZvInteractiveACe>(AppContext())) {
      IRef<IZvCannotShowFormErrorMessage> words(AForm ? As<IZvCannotShowFormErrorMessage>(AForm) : nullptr);
      interactive->CheckCanShowWindow(
          AForm ? AForm->Caption() + u" (" + AForm->ClassName() + u")" : UnicodeString(u"(nil)"), words);
    }
    ZRL_ASSERT(AForm);
    TCustomForm* parent = AParentForm;
    // Has to be worked out while parent still holds the marker, which is replaced by null below.
    bool taskBar = IsWindowVisible(Application()->Handle()) && parent == ZvParentFormWithoutPopup;
    // Both flags are written at every show, true or false, so a form shown again does not keep the
    // mode of its last show.
    if (auto* p = As<IZvShowWithoutPopupForm>(AForm)) p->SetWithoutPopupForm(parent == ZvParentFormWithoutPopup);
    if (auto* p = As<IZvShowTopMostForm>(AForm)) p->SetTopMostForm(parent == ZvParentFormTopMost);
    // The markers are not objects; from here on parent is dereferenced and cast, so they must be
    // gone.
    if (parent == ZvParentFormWithoutPopup || parent == ZvParentFormTopMost) parent = nullptr;

    TZvCustomLog* modal = ZvLogByName(u"ModalWindows");
    // Read once, so that leaving the section matches entering it even if the log is switched on or
    // off while the dialog is open.
    bool section = modal && modal->GetActive();
    if (section) modal->EnterSection(u"ZvShowModal", logInfo);
    try {
      if (section) {
        modal->WriteEventFmt(logInfo, u"FormClass: %s", {AForm->ClassName()});
        if (parent) modal->WriteEventFmt(logInfo, u"ParentFormClass: %s", {parent->ClassName()});
      }
      ZRL_ASSERT(parent != AForm);
      // A docked form is part of another window, so its host form becomes the parent.
      if (auto* docked = parent ? As<IZvDockedForm>(parent) : nullptr) parent = docked->GetHostForm(true);
      // For a hidden parent, the top form holding its first control takes its place, as happens
      // when the controls have been moved into another form. The search ends at that first
      // control, and without a top form the hidden parent stays.
      if (auto* form = dynamic_cast<TForm*>(parent); form && !form->Visible()) {
        for (int i = 0; i < form->ComponentCount(); ++i) {
          if (auto* c = dynamic_cast<TControl*>(form->Components(i))) {
            if (TCustomForm* top = ::GetParentForm(c, true)) parent = top;
            break;
          }
        }
      }

      // Fixed borders become a dialog border and the sizeable tool window a normal sizeable one,
      // for this show only; other styles stay. The original is put back when the block below is
      // left.
      TFormBorderStyle border = AForm->BorderStyle();
      if (border == bsSingle || border == bsToolWindow) AForm->SetBorderStyle(bsDialog);
      if (border == bsSizeToolWin) AForm->SetBorderStyle(bsSizeable);
      int result;
      {
        TZvScopeExit atEnd([&] { AForm->SetBorderStyle(border); });
        if (dynamic_cast<TForm*>(AForm)) AForm->SetBorderIcons({biSystemMenu});
        AForm->SetPopupMode(pmExplicit);
        // Comes before the placement, so that a size or position loaded here is the one used for
        // centring.
        if (auto* d = As<IZvCutomModalDialog>(AForm)) d->DialogLoadProperties();
        if (dynamic_cast<TForm*>(AForm)) {
          if (AForm->Position() == poDefaultPosOnly) AForm->SetPosition(poScreenCenter);
          if (AForm->Position() == poScreenCenter) {
            // The position is switched to poDesigned so that the bounds computed here count. The
            // monitor is the one at the top left corner of the parent, or of the form itself
            // without a parent. On a work area of 1920 by 1040 at 0, 0 a form of 400 by 300 goes
            // to 760, 370.
            AForm->SetPosition(poDesigned);
            TCustomForm* at = parent ? parent : AForm;
            TRect wa = Screen()->MonitorFromPoint(TPoint{at->Left(), at->Top()})->WorkareaRect;
            AForm->SetBounds(wa.Left + (wa.Width() - AForm->Width()) / 2,
                             wa.Top + (wa.Height() - AForm->Height()) / 2, AForm->Width(), AForm->Height());
          }
        }
        HWND popup = HandleOf(parent);
        CFxLog::Log(info, llDebug, u"PopupParent: %s, handle: %d",
                    {parent ? parent->ClassName() : UnicodeString(u"nil"), static_cast<int64_t>(popup)});
        // Stands before the try, so UnBreak runs only after a Break that succeeded.
        AWaitWin.Break();
        try {
          if (taskBar) CFxShowWindows::HideAppOnTaskBar(Application()->Handle());
          CFxLog::Log(info, llDebug, u"ShowModal: %s, handle: %d",
                      {AForm->ClassName(), static_cast<int64_t>(AForm->Handle())});
          // Saved after the task-bar button was hidden, and put back before ShowAppOnTaskBar adds
          // it again; in another order the saved style would undo one of those steps.
          uint32_t appExStyle = CFxShowWindows::GetAppExtStyle();
          try {
            // Only a real parent is veiled, and only if the form does not opt out. The result is
            // kept so that the veil is removed exactly when it was set.
            bool veil = parent && !As<IZvDialogWithoutVeil>(AForm);
            if (veil) TWinControlHelper::BlurDialog(parent, AppContext());
            try {
              AForm->SetPopupParent(parent);
              result = AForm->ShowModal();
            } catch (...) {
              if (veil) TWinControlHelper::UnblurDialog(parent);
              throw;
            }
            if (veil) TWinControlHelper::UnblurDialog(parent);
          } catch (...) {
            CFxShowWindows::SetAppExtStyle(appExStyle);
            throw;
          }
          CFxShowWindows::SetAppExtStyle(appExStyle);
        } catch (...) {
          AWaitWin.UnBreak();
          if (taskBar) CFxShowWindows::ShowAppOnTaskBar(Application()->Handle());
          throw;
        }
        AWaitWin.UnBreak();
        if (taskBar) CFxShowWindows::ShowAppOnTaskBar(Application()->Handle());
      }
      if (section) modal->LeaveSection(u"ZvShowModal", logInfo);
      leave();
      return result;
    } catch (...) {
      // Closes only the log section; the rethrow reaches the outer handler, which calls leave.
      if (section) modal->LeaveSection(u"ZvShowModal", logInfo);
      throw;
    }
  } catch (...) {
    leave();
    throw;
  }
}

}  // namespace

int ZCLDialogs::ShowModal(TCustomForm* AForm, TCustomForm* AParentForm) {
  // Fetched here, on the calling thread, because inside the lambda it would be the main thread's
  // manager. The reference stays valid as the call waits for the dialog's result.
  TZvWaitWinManager& waitWin = ZvWaitWinManager();
  return ZRLThreadHelper::CallOnMainThread<int>([&] { return RunOnMain(AForm, AParentForm, waitWin); });
}

int ZCLDialogs::ShowModal(TCustomForm* AForm, TControl* AParentControl) {
  return ShowModal(AForm, GetParentForm(AParentControl));
}

// The search starts at the control itself, so a form is its own parent form. A null control or one
// without a form is an assertion failure, unlike ParentFormOf, which answers null.
TCustomForm* ZCLDialogs::GetParentForm(TControl* AControl) {
  ZRL_ASSERT(AControl);
  for (TControl* c = AControl; c; c = c->Parent())
    if (auto* f = dynamic_cast<TCustomForm*>(c)) return f;
  ZRL_ASSERT(false);
  return nullptr;
}

int TZCLDialogService::ShowMessageBox(const TZvMessageBoxInfo& AInfo) {
  return ZCLMessageBox::Show(AInfo.Caption, AInfo.Text, AInfo.Type, AInfo.Buttons, AInfo.Default, AInfo.Params,
                             AInfo.WithBeep, AInfo.ParentForm, AInfo.HelpContext);
}

int TZCLDialogService::ShowModal(TForm* AForm, TForm* AParentForm) { return ZCLDialogs::ShowModal(AForm, AParentForm); }

TForm* TZCLDialogService::ParentFormOf(TControl* AControl) {
  return AControl ? dynamic_cast<TForm*>(::GetParentForm(AControl, true)) : nullptr;
}

// Gives a form its modal result without a user. The special dialogs are tested first because the
// last branch would accept them as plain forms.
void ZvScriptedModalHook(TCustomForm* AForm) {
  // The file dialogs and the folder browser answer from their own script.
  if (auto* dialog = dynamic_cast<TZvScriptedDialogForm*>(AForm)) {
    dialog->AnswerFromScript();
    return;
  }
  // A message box is answered as a box: from its buttons, recorded with
  // its caption and text.
  if (auto* box = dynamic_cast<TZCLMessageBoxForm*>(AForm)) {
    box->SetModalResult(ZvHeadlessDialogs().AnswerBox(box->ScriptInfo, box->UnansweredResult()));
    return;
  }
  auto* form = dynamic_cast<TForm*>(AForm);
  AForm->SetModalResult(ZvHeadlessDialogs().ShowModal(form, dynamic_cast<TForm*>(AForm->PopupParent())));
}

namespace {

// The application's box for an exception no handler caught: a stop box of
// the process's dialog service (the framework's message box; the headless
// service records it), with its one button the default for Enter.
void ShowExceptionBox(const UnicodeString& ACaption, const UnicodeString& AText) {
  ZvDialogService()->ShowMessageBox(ZRLMessageBox::MakeInfo(ACaption, AText, mdStop, mdbOk, 1, 0, false, nullptr, 0));
}

}  // namespace

void iZCLDialogsInitialization() {
  ZvSetDialogService(IRef<IZvDialogService>(MakeObj<TZCLDialogService>().get()));
  // A hook installed earlier is kept, so a program can set its own before this runs.
  if (!ZvModalHook()) ZvSetModalHook(&ZvScriptedModalHook);
  TApplication::SetExceptionBox(&ShowExceptionBox);
}

void iZCLDialogsFinalization() {
  // Goes first because ShowExceptionBox uses the dialog service, which is removed next.
  TApplication::SetExceptionBox(nullptr);
  ZvSetDialogService(nullptr);
  ZvSetModalHook(nullptr);
}

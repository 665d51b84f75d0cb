/*
 * Gives modal dialogs a session context, a frame controller and settings that last from one
 * opening to the next. The unit's initialization fills a registry, the constructor draws its
 * controller from there, and InitContext then supplies the context, without which settings are
 * neither loaded nor saved. Showing the form loads the settings once and keeps a copy in
 * fLoadPars; a close query collects the current ones and stores them only if they differ from that
 * copy. The message helpers ask MessageParentForm for a parent, so a box finds one even before the
 * dialog is visible.
 */
#include "fCustomModalDialog.h"

#include "WinApi.h"
#include "iFrameForms.h"
#include "iShowWindowsACe.h"
#include "iTCPComm.h"
#include "uCtlFunc.h"
#include "uError.h"
#include "uFrameController.h"
#include "uFunc.h"
#include "uLogs.h"
#include "uObjectSpaces.h"
#include "uParams.h"
#include "uSimpleIOC.h"
#include "uZvCustRollComboEdit.h"

namespace {
// Counts the starts not yet matched by a stop. With two starts and two stops, the registry is
// created at the first start and released at the second stop; a further stop at zero does nothing.
int gDialogStarts = 0;
IRef<IZvSimpleIOC> gDialogRegistry;
}  // namespace

IRef<IZvSimpleIOC> TZvCustomModalDialog::Registry() { return gDialogRegistry; }

TZvCustomModalDialog::TZvCustomModalDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"ZvCustomModalDialog");
  SetCaption(u"Filtr");
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);
  Font().SetName(u"MS Shell Dlg 2");
  Font().SetHeight(-11);
  SetClientSize(331, 162);
  OnShow = TZvNotifyEvent::Bind<TZvCustomModalDialog, &TZvCustomModalDialog::FormShow>(this);
  OnCloseQuery = TCloseQueryEvent::Bind<TZvCustomModalDialog, &TZvCustomModalDialog::FormCloseQuery>(this);
  OnDestroy = TZvNotifyEvent::Bind<TZvCustomModalDialog, &TZvCustomModalDialog::FormDestroy>(this);
  // The registry exists only between this unit's initialization and finalization, so a dialog has
  // to be constructed within that span.
  fFrameController = ZvFrameCast<IZvFrameController>(Registry()->New(u"FrameController"));
}

TZvCustomModalDialog::~TZvCustomModalDialog() {
  ::Dispose<IZvFrameController>::Now(fFrameController);
  // The destroy handler runs while this part of the form still exists.
  if (OnDestroy) {
    OnDestroy(this);
    // Cleared so that the base form's destructor, which runs next, finds no handler pointing into
    // this already destroyed part.
    OnDestroy = nullptr;
  }
}

HRESULT TZvCustomModalDialog::QueryInterface(const TGUID& iid, void** obj) {
  HRESULT r = ZvQueryOwnInterfaces<IZvModalDialogLook, IZvCutomModalDialog, IZvContextualObject2, IZvAppContext2,
                                   IZvAppContext, IZvContextualObject>(this, iid, obj);
  return r == S_OK ? r : TForm::QueryInterface(iid, obj);
}

void TZvCustomModalDialog::CreateParams(TCreateParams& AParams) {
  TForm::CreateParams(AParams);
  CFxShowWindows::CreateModalFormParams(this, AParams);
}

void TZvCustomModalDialog::WndProc(TMessage& Message) {
  if (Message.Msg == ZV_REDRAW_FORM) {
    // The message ends here and is not passed to the base. The flags mark the frame, the client
    // area and the child windows for repainting without forcing it at once, so the drawing comes
    // with the next ordinary paint messages.
    RedrawWindow(Handle(), nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE | RDW_NOINTERNALPAINT);
    return;
  }
  TForm::WndProc(Message);
}

void TZvCustomModalDialog::InitContext(const IRef<IZvContext>& AContext) {
  // The dialog works on its clone while the controller below receives the caller's own context. A
  // null context clears the clone but leaves an application context connected earlier in place.
  fContext = AContext ? ZvCloneContextForModalForm(AContext) : nullptr;
  if (!fLoadPars) fLoadPars = std::make_unique<TZvParameters>();
  if (fFrameController) ZvFrameCast<IZvContextualObject2>(fFrameController)->InitContext(AContext);
  if (AContext)
    if (IRef<IZvAppContext> app = Supports<IZvAppContext>(AContext)) ConnectToAppContext(app->GetAppContext());
  AfterInitContext();
}

IRef<IInterface> TZvCustomModalDialog::GetObjectSpace() {
  ZRL_ASSERT(fContext != nullptr);
  return fContext->GetObjectSpace();
}

void TZvCustomModalDialog::ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) {
  fAppContext = AAppContext;
  if (fFrameController) ZvFrameCast<IZvAppContext2>(fFrameController)->ConnectToAppContext(AAppContext);
}

IRef<IZvApplicationContext> TZvCustomModalDialog::GetAppContext() {
  // Looked up in the session context on first need and then kept, so later calls return the stored
  // one.
  if (!fAppContext && fContext)
    if (IRef<IZvAppContext> app = Supports<IZvAppContext>(fContext)) fAppContext = app->GetAppContext();
  if (!fAppContext) throw ZvError(1553, SZvNoAppContext, esFatal);
  return fAppContext;
}

// The key follows the form's current name: a form named ZvCustomSelectionDialog stores under
// CustModalDlg\ZvCustomSelectionDialog\. Renaming a dialog therefore detaches it from its saved
// settings.
UnicodeString TZvCustomModalDialog::GetPropertiesKey() { return u"CustModalDlg\\" + GetPropertiesName() + u"\\"; }
UnicodeString TZvCustomModalDialog::GetPropertiesName() { return Name(); }
bool TZvCustomModalDialog::IsSizeable() { return BorderStyle() == bsSizeable || BorderStyle() == bsSizeToolWin; }

void TZvCustomModalDialog::ReportPropertiesFailure(const char16_t* AText) {
  try {
    // Rethrows the exception being handled in order to sort it by type, so this method may be
    // called only from inside a catch block. With no exception in flight, a bare throw ends the
    // program.
    throw;
  } catch (const ETCPError&) {
    throw;
  } catch (const std::exception&) {
    ShowMessage(u"Chyba", AText, mdError, false);
  }
}

void TZvCustomModalDialog::LoadProperties() {
  if (!fContext) return;
  auto params = std::make_unique<TZvParameters>();
  try {
    fContext->GetCompanyCache()->LoadProperties(GetPropertiesKey(), params.get());
  } catch (const std::exception& e) {
    // A missing or unreadable entry is an empty one; the reason goes to the
    // debug log only.
    params->Clear();
    CFxLog::Log(ZvLogByName(u"ModalWindows"), llDebug, u"%s: settings not read: %s",
                {GetPropertiesKey(), UnicodeString(ExceptionMessage(e))});
  }
  try {
    LoadingProperties(params.get());
    AfterLoadingProperties();
    if (!fLoadPars) fLoadPars = std::make_unique<TZvParameters>();
    // This copy is what SaveProperties compares against. It is taken after both loading hooks have
    // run, so it is not updated when one of them throws.
    fLoadPars->Assign(params.get());
  } catch (...) {
    ReportPropertiesFailure(SZvPropertiesLoadFailed);
  }
}

void TZvCustomModalDialog::SaveProperties() {
  if (!fContext) return;
  try {
    auto params = std::make_unique<TZvParameters>();
    SavingProperties(params.get());
    if (!ZvCompareParameters(params.get(), fLoadPars.get()))
      fContext->GetCompanyCache()->SaveProperties(GetPropertiesKey(), params.get());
  } catch (...) {
    ReportPropertiesFailure(SZvPropertiesSaveFailed);
  }
}

void TZvCustomModalDialog::LoadingProperties(TZvParameters* AParams) {
  if (IsSizeable()) {
    // A stored size is taken only when it is a real size smaller than the
    // screen: a damaged store must not shrink the dialog to nothing.
    if (TZvParameter* h = AParams->ParamByName(u"FH")) {
      const int v = h->GetAsInteger();
      // On a screen 1080 high a stored 600 is applied, while 0, -5 and 1080 itself are ignored and
      // the current height stays.
      if (v > 0 && v < Screen()->Height()) SetHeight(v);
    }
    if (TZvParameter* w = AParams->ParamByName(u"FW")) {
      const int v = w->GetAsInteger();
      if (v > 0 && v < Screen()->Width()) SetWidth(v);
    }
  }
  ZvSetRollComboBoxesProperties(AParams->ParamByName(u"RollComboEdits"), this);
  ZvFrameCast<IZvFrame>(fFrameController)->LoadProperties(AParams);
}

void TZvCustomModalDialog::SavingProperties(TZvParameters* AParams) {
  if (IsSizeable()) {
    // ZvGetForm fills five values, but only height and width are stored; position and window state
    // are not remembered.
    int top = 0, left = 0, width = 0, height = 0, state = 0;
    ZvGetForm(this, top, left, width, height, state);
    AParams->NewFromDataType(dtInteger, u"FH")->SetAsInteger(height);
    AParams->NewFromDataType(dtInteger, u"FW")->SetAsInteger(width);
  }
  // The roll combo edits' own display settings, each under its control path.
  ZvGetRollComboBoxesProperties(AParams->NewFromDataType(dtList, u"RollComboEdits"), this);
  ZvFrameCast<IZvFrame>(fFrameController)->SaveProperties(AParams);
}

void TZvCustomModalDialog::DialogLoadProperties() {
  if (!StoresProperties() || fPropertyLoaded) return;
  // Set before loading, so a failed load is not tried again at the next show.
  fPropertyLoaded = true;
  LoadProperties();
}

TCustomForm* TZvCustomModalDialog::MessageParentForm() {
  if (Visible()) return this;
  if (fParentForm) return fParentForm;
  if (auto* docked = dynamic_cast<IZvDockedForm*>(Owner())) return docked->GetHostForm(true);
  return nullptr;
}

int TZvCustomModalDialog::MessageBox(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                                     TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams, bool AWithBeep) {
  // The cast yields null when the parent found is not a TForm, and the box is then shown without
  // one. The other message helpers do the same.
  return ZvMessageBox(ACaption, AText, AType, AButtons, ADefault, AParams, dynamic_cast<TForm*>(MessageParentForm()),
                      AWithBeep, 0);
}

void TZvCustomModalDialog::ShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                                       bool AWithBeep) {
  ZvShowMessage(ACaption, AText, AType, dynamic_cast<TForm*>(MessageParentForm()), AWithBeep, 0);
}

int TZvCustomModalDialog::ShowModalDialog(TForm* AForm) {
  return ZvShowModal(AForm, dynamic_cast<TForm*>(MessageParentForm()));
}

void TZvCustomModalDialog::ShowSimpleMessage(const UnicodeString& AText) {
  ZvShowSimpleMessage(AText, dynamic_cast<TForm*>(MessageParentForm()));
}

void TZvCustomModalDialog::FormShow(TObject*) {
  // Stored settings go in first, so the frames already have them when the controller turns
  // interactive and handles the show.
  DialogLoadProperties();
  fFrameController->SetIsInteractive(true);
  fFrameController->FormShow();
}

void TZvCustomModalDialog::FormCloseQuery(TObject*, bool&) {
  // Runs at every close query whichever button was pressed, and never changes CanClose: a failed
  // save does not keep the dialog open.
  if (StoresProperties()) SaveProperties();
}

void TZvCustomModalDialog::FormDestroy(TObject*) { fLoadPars.reset(); }

void fCustomModalDialogInitialization() {
  if (gDialogStarts++ > 0) return;
  gDialogRegistry = ZvCreateSimpleIOC();
  gDialogRegistry->RegisterType(u"FrameController", [] { return IRef<IInterface>(MakeObj<TZvFrameController>()); });
}

void fCustomModalDialogFinalization() {
  if (gDialogStarts == 0 || --gDialogStarts > 0) return;
  gDialogRegistry = nullptr;
}

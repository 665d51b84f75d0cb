#include "uDLLProject.h"

#include <vector>

#include "iKVORStylesACe.h"
#include "uProjectExtension.h"
#include "uSimpleIOC.h"

namespace {

const char16_t* const SLogInstanceIsNil = u"Logování není dostupné! Text zprávy:\r\n%s";
const char16_t* const SAppContextIsNil = u"Aplikační kontext není dostupný!";
const char16_t* const SMethodNotImplemented = u"Method not implmented!";
const char16_t* const SDLLApplicationNotImplemented = u"Method not implemented in DLLApplication";

struct TClassState {
  TZvDLLProject::TProjectFactory ProjectClass;
  TDLLProc PreviousHandler = nullptr;
  IRef<IZvDLLProject> Running;
  IRef<IZvSimpleIOC> Services;
};

TClassState& State() {
  static TClassState* s = new TClassState();
  return *s;
}

[[noreturn]] void DLLApplicationRefuses() { throw ENotImplmented(SDLLApplicationNotImplemented); }

}  // namespace

// ---------------------------------------------------------------------------
// Class level

void TZvDLLProject::RunApp(TDLLProc& ADllProc, TProjectFactory AProjectClass) {
  State().PreviousHandler = ADllProc;
  State().ProjectClass = std::move(AProjectClass);
  ADllProc = &TZvDLLProject::DllNotification;
  ADllProc(1);
}

void TZvDLLProject::DllNotification(int AReason) {
  if (AReason == 1)
    AttachProject();
  else if (AReason == 0)
    DetachProject();
  if (TDLLProc previous = State().PreviousHandler) previous(AReason);
}

IRef<IZvDLLProject> TZvDLLProject::RunningProject() { return State().Running; }

IRef<IZvSimpleIOC> TZvDLLProject::ClassServices() { return State().Services; }

void TZvDLLProject::AttachProject() {
  if (!State().ProjectClass) return;
  IRef<IZvDLLProject> project = State().ProjectClass();
  try {
    project->ProcessAttach();
  } catch (...) {
    if (auto d = Supports<IZvDisposable>(project)) d->Dispose();
    throw;
  }
  State().Running = project;
}

void TZvDLLProject::DetachProject() {
  IRef<IZvDLLProject> project = State().Running;
  if (!project) return;
  std::exception_ptr failure;
  try {
    Supports<IZvProject>(project)->Log(llSeriousText, u"PROCESS_DETACH");
  } catch (...) {
    failure = std::current_exception();
  }
  if (auto d = Supports<IZvDisposable>(project)) d->Dispose();
  State().Running = nullptr;
  if (failure) std::rethrow_exception(failure);
}

// ---------------------------------------------------------------------------
// The project

TZvDLLProject::~TZvDLLProject() { delete fLog; }

IRef<IZvProject> TZvDLLProject::Self() { return IRef<IZvProject>(this); }

UnicodeString TZvDLLProject::GetProjectName() { return u"DllTool"; }

TZvCustomLog* TZvDLLProject::CreateLog() { return new TZvCustomLog(GetProjectName(), true); }

IRef<IZvApplicationContext> TZvDLLProject::CreateAppContext() {
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  if (!internals) throw EAppContextIsNil(SAppContextIsNil);
  return internals->CreateChildContext();
}

void TZvDLLProject::ApplyUserStyle() {
  if (fIsInternalOLE) return;
  auto styles = ZvQueryExtension<IZvKvorStyleManagerACe>(GetAppContext());
  if (!styles) return;
  try {
    styles->SetStyleFromRegistry(ssKvor);
  } catch (...) {
    // The user's style is a wish: the project runs in whatever look stands.
  }
}

void TZvDLLProject::CreateProjectExtensions() {
  fExtensions = Supports<IZvProjectExtensions>(ClassServices()->New(SZvProjectExtensionsName));
  if (!fExtensions) throw EInvalidCast(u"Interface not supported");
  Supports<IZvAppContext2>(fExtensions)->ConnectToAppContext(GetAppContext());
  RegisterProjectExtensions(Supports<IZvProjectExtensionsInternals>(fExtensions));
  fExtensions->RegisterAplicationContextExtensions(Self(), AppContext());
  fExtensions->InitializeAplicationContextExtensions(Self(), AppContext());
}

void TZvDLLProject::RunPreparationPhases() {
  fExtensions->RunPreparation(Self());
  fExtensions->CheckActiveCodePage(Self());
  fExtensions->CheckLCIDCodePage(Self());
}

void TZvDLLProject::ProcessAttach() {
  fLog = CreateLog();
  Log(llSeriousText, u"PROCESS_ATTACH");
  Log(llEnter, u"ProcessAttach");
  std::exception_ptr failure;
  try {
    fApplication = CreateApplication();
    fAppContext = CreateAppContext();
    CreateProjectExtensions();
    RunPreparationPhases();
    GetApplication()->Initialize();
    fExtensions->UpdateConfiguration(Self());
    DoPrepareRun();
    ApplyUserStyle();
    DoBeforeRun();
    GetApplication()->Run();
  } catch (const Exception& e) {
    failure = std::current_exception();
    try {
      LogFmt(llException, SZvDLLProjectError, {e.ClassName(), e.Message()});
    } catch (...) {
    }
  } catch (...) {
    failure = std::current_exception();
  }
  Log(llLeave, u"ProcessAttach");
  if (failure) std::rethrow_exception(failure);
}

void TZvDLLProject::Dispose() {
  DoProcessDetach();
  if (fExtensions) {
    IRef<IZvProjectExtensions> list = fExtensions;
    fExtensions = nullptr;
    if (auto d = Supports<IZvDisposable>(list)) d->Dispose();
  }
  if (fAppContext) {
    IRef<IZvApplicationContext> context = fAppContext;
    fAppContext = nullptr;
    if (auto d = Supports<IZvDisposable>(context)) d->Dispose();
  }
  delete fLog;
  fLog = nullptr;
  fApplication = nullptr;
}

void TZvDLLProject::Log(TZvFineLogLevel ALevel, const UnicodeString& AText) {
  if (!fLog) throw ELogInstanceIsNil(Format(SLogInstanceIsNil, {AText}));
  CFxLog::Log(fLog, ALevel, AText);
}

void TZvDLLProject::LogFmt(TZvFineLogLevel ALevel, StringView AText, TVarRecs AParams) {
  if (!fLog) throw ELogInstanceIsNil(Format(SLogInstanceIsNil, {Format(AText, AParams)}));
  CFxLog::LogFmt(fLog, ALevel, AText, AParams);
}

void TZvDLLProject::SetErrorExitCode() { throw DLLProject::ENotImplemented(SMethodNotImplemented); }
UnicodeString TZvDLLProject::ApplicationTitle() { throw DLLProject::ENotImplemented(SMethodNotImplemented); }
int32_t TZvDLLProject::GetExitCode() { throw DLLProject::ENotImplemented(SMethodNotImplemented); }

IRef<IZvApplicationContext> TZvDLLProject::GetAppContext() {
  if (!fAppContext) throw EAppContextIsNil(SAppContextIsNil);
  return fAppContext;
}

// ---------------------------------------------------------------------------
// The application object of a library

UnicodeString TZvDLLApplication::GetTitle() { DLLApplicationRefuses(); }
void TZvDLLApplication::SetTitle(const UnicodeString&) { DLLApplicationRefuses(); }
uintptr_t TZvDLLApplication::GetHandle() { DLLApplicationRefuses(); }
bool TZvDLLApplication::GetMainFormOnTaskBar() { DLLApplicationRefuses(); }
void TZvDLLApplication::SetMainFormOnTaskBar(bool) { DLLApplicationRefuses(); }
bool TZvDLLApplication::GetTerminated() { DLLApplicationRefuses(); }
TForm* TZvDLLApplication::CreateForm(const std::type_info&) { DLLApplicationRefuses(); }
void TZvDLLApplication::ProcessMessages() { DLLApplicationRefuses(); }
void TZvDLLApplication::Terminate() { DLLApplicationRefuses(); }
bool TZvDLLApplication::GetShowMainForm() { DLLApplicationRefuses(); }
void TZvDLLApplication::SetShowMainForm(bool) { DLLApplicationRefuses(); }
UnicodeString TZvDLLApplication::GetExeName() { DLLApplicationRefuses(); }
void TZvDLLApplication::ShowException(const std::exception&) { DLLApplicationRefuses(); }
TForm* TZvDLLApplication::GetMainForm() { DLLApplicationRefuses(); }
void TZvDLLApplication::CreateHandle() { DLLApplicationRefuses(); }
TZvExceptionEvent TZvDLLApplication::GetOnException() { DLLApplicationRefuses(); }
void TZvDLLApplication::SetOnException(const TZvExceptionEvent&) { DLLApplicationRefuses(); }
TZvMessageEvent TZvDLLApplication::GetOnMessage() { DLLApplicationRefuses(); }
void TZvDLLApplication::SetOnMessage(const TZvMessageEvent&) { DLLApplicationRefuses(); }

// ---------------------------------------------------------------------------

bool TZvModuleEntry::Load(void (*AInitializeUnits)(), const TMainBlock& AMainBlock) {
  try {
    if (AInitializeUnits) AInitializeUnits();
    AMainBlock(fDllProc);
    fReady = true;
  } catch (...) {
    // The project logged it; the module stays loaded without a project.
  }
  return fReady;
}

void TZvModuleEntry::Unload(void (*AFinalizeUnits)()) {
  fReady = false;
  if (fDllProc) {
    try {
      fDllProc(0);
    } catch (...) {
      // The project is disposed already; the failure has nowhere to go.
    }
  }
  if (AFinalizeUnits) AFinalizeUnits();
}

void ZvFinalizeApp() {
  CFxDllHooks::FreeHookLibraries();
  if (IRef<IZvApplicationContext> context = AppContext())
    if (auto d = Supports<IZvDisposable>(context)) d->Dispose();
}

void ZvResetDLLProjectState() {
  State().ProjectClass = nullptr;
  State().PreviousHandler = nullptr;
  State().Running = nullptr;
}

void uDLLProjectInitialization() {
  State().Services = ZvCreateSimpleIOC();
  State().Services->RegisterType(SZvProjectExtensionsName,
                                 [] { return IRef<IInterface>(MakeObj<TZvProjectExtensions>()); });
}

void uDLLProjectFinalization() {
  State().Running = nullptr;
  State().Services = nullptr;
}

#include "uProjectExtension.h"

namespace {
const char16_t* const SProjectNil = u"Project cannot be nil!";
const char16_t* const STopAppContextNil = u"TopAppContext cannot be nil!";
const char16_t* const SCannotRegisterNil = u"Cannot register nil extension!";
const char16_t* const SRegisterPhase = u"RegisterAplicationContextExtensions";
const char16_t* const SInitializePhase = u"InitializeAplicationContextExtensions";
}  // namespace

// ---------------------------------------------------------------------------
// TZvProjectExtension

void TZvProjectExtension::CheckProject(const IRef<IZvProject>& AProject) {
  if (!AProject) throw EProjectException(SProjectNil);
}

void TZvProjectExtension::ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) {
  fAppContext = AAppContext;
  AppContextAssigned(GetAppContext());
}

IRef<IZvApplicationContext> TZvProjectExtension::GetAppContext() {
  if (!fAppContext) throw EProjectException(SZvProjectNoAppContext);
  return fAppContext;
}

void TZvProjectExtension::OnError(const IRef<IZvProject>& AProject, const std::exception* E,
                                  const UnicodeString& AMessage) {
  CheckProject(AProject);
  DoOnError(AProject, E, AMessage);
}

void TZvProjectExtension::OnAbort(const IRef<IZvProject>& AProject) {
  CheckProject(AProject);
  DoOnAbort(AProject);
}

void TZvProjectExtension::OnUnhandledException(const IRef<IZvProject>& AProject, const std::exception* E,
                                               const UnicodeString& AMessage) {
  CheckProject(AProject);
  DoOnUnhandledException(AProject, E, AMessage);
}

void TZvProjectExtension::RegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                              const IRef<IZvApplicationContext>& ATopAppContext) {
  CheckProject(AProject);
  if (!ATopAppContext) throw EProjectExceptionNilTopAppContext(STopAppContextNil);
  DoRegisterAplicationContextExtensions(AProject, ATopAppContext);
}

void TZvProjectExtension::InitializeAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                                const IRef<IZvApplicationContext>& ATopAppContext) {
  CheckProject(AProject);
  AProject->Log(llEnter, ClassName() + u"." + SInitializePhase);
  DoInitializeAplicationContextExtensions(AProject, ATopAppContext);
  AProject->Log(llLeave, u"");
}

void TZvProjectExtension::DisconnectedFromServer(const IRef<IZvProject>& AProject, bool& ADisconnected) {
  CheckProject(AProject);
  DoDisconnectedFromServer(AProject, ADisconnected);
}

void TZvProjectExtension::RunPreparation(const IRef<IZvProject>& AProject) {
  CheckProject(AProject);
  DoRunPreparation(AProject);
}

void TZvProjectExtension::AfterLogin(const IRef<IZvProject>& AProject, bool AIsLogged) {
  CheckProject(AProject);
  DoAfterLogin(AProject, AIsLogged);
}

void TZvProjectExtension::CheckActiveCodePage(const IRef<IZvProject>& AProject) {
  CheckProject(AProject);
  DoCheckActiveCodePage(AProject);
}

void TZvProjectExtension::CheckLCIDCodePage(const IRef<IZvProject>& AProject) {
  CheckProject(AProject);
  DoCheckLCIDCodePage(AProject);
}

void TZvProjectExtension::CheckSingleVersion(const IRef<IZvProject>& AProject) {
  CheckProject(AProject);
  DoCheckSingleVersion(AProject);
}

void TZvProjectExtension::UpdateConfiguration(const IRef<IZvProject>& AProject) {
  CheckProject(AProject);
  DoUpdateConfiguration(AProject);
}

void TZvProjectExtension::SetNonInteractiveMode(const IRef<IZvProject>& AProject,
                                                const IRef<IZvInteractiveACe>& AInteractiveACe) {
  CheckProject(AProject);
  DoSetNonInteractiveMode(AProject, AInteractiveACe);
}

void TZvProjectExtension::AboutConsoleApplication(const IRef<IZvProject>& AProject) {
  CheckProject(AProject);
  DoAboutConsoleApplication(AProject);
}

void TZvProjectExtension::AboutFinishConsoleApplication(const IRef<IZvProject>& AProject) {
  CheckProject(AProject);
  DoAboutFinishConsoleApplication(AProject);
}

void TZvProjectExtension::Stop(const IRef<IZvProject>& AProject) {
  CheckProject(AProject);
  DoStop(AProject);
}

// ---------------------------------------------------------------------------
// TZvProjectExtensions

TZvProjectExtensions::TZvProjectExtensions()
    : fExtensions(std::make_unique<std::vector<IRef<IZvProjectExtension>>>()) {}

template <class F>
void TZvProjectExtensions::ForEach(F&& AProc) {
  if (!fExtensions) return;
  // A copy: a member may not change the list under the walk.
  const std::vector<IRef<IZvProjectExtension>> members = *fExtensions;
  for (const auto& m : members) AProc(*m);
}

void TZvProjectExtensions::RegisterExtension(const IRef<IZvProjectExtension>& AExtension) {
  if (!AExtension) throw ECannotRegisterNil(SCannotRegisterNil);
  auto connect = Supports<IZvAppContext2>(AExtension);
  if (!connect) throw EInvalidCast(u"Interface not supported");
  connect->ConnectToAppContext(GetAppContext());
  if (fExtensions) fExtensions->push_back(AExtension);
}

void TZvProjectExtensions::RegisterExtensions(const std::vector<IRef<IZvProjectExtension>>& AExtensions) {
  for (const auto& e : AExtensions) RegisterExtension(e);
}

IRef<IZvApplicationContext> TZvProjectExtensions::GetAppContext() {
  if (!fAppContext) throw EProjectException(SZvProjectNoAppContext);
  return fAppContext;
}

void TZvProjectExtensions::Dispose() {
  if (!fExtensions) return;
  std::unique_ptr<std::vector<IRef<IZvProjectExtension>>> list = std::move(fExtensions);
  for (const auto& m : *list) {
    auto d = Supports<IZvDisposable>(m);
    if (!d) throw EInvalidCast(u"Interface not supported");
    d->Dispose();
  }
}

void TZvProjectExtensions::OnError(const IRef<IZvProject>& AProject, const std::exception* E,
                                   const UnicodeString& AMessage) {
  ForEach([&](IZvProjectExtension& m) { m.OnError(AProject, E, AMessage); });
}

void TZvProjectExtensions::OnAbort(const IRef<IZvProject>& AProject) {
  ForEach([&](IZvProjectExtension& m) { m.OnAbort(AProject); });
}

void TZvProjectExtensions::OnUnhandledException(const IRef<IZvProject>& AProject, const std::exception* E,
                                                const UnicodeString& AMessage) {
  ForEach([&](IZvProjectExtension& m) { m.OnUnhandledException(AProject, E, AMessage); });
}

void TZvProjectExtensions::RegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                               const IRef<IZvApplicationContext>& ATopAppContext) {
  AProject->Log(llEnter, SRegisterPhase);
  ForEach([&](IZvProjectExtension& m) { m.RegisterAplicationContextExtensions(AProject, ATopAppContext); });
  AProject->Log(llLeave, u"");
}

void TZvProjectExtensions::InitializeAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                                 const IRef<IZvApplicationContext>& ATopAppContext) {
  AProject->Log(llEnter, SInitializePhase);
  ForEach([&](IZvProjectExtension& m) { m.InitializeAplicationContextExtensions(AProject, ATopAppContext); });
  AProject->Log(llLeave, u"");
}

void TZvProjectExtensions::DisconnectedFromServer(const IRef<IZvProject>& AProject, bool& ADisconnected) {
  ForEach([&](IZvProjectExtension& m) { m.DisconnectedFromServer(AProject, ADisconnected); });
}

void TZvProjectExtensions::InitializeLifeNotification() {
  ForEach([&](IZvProjectExtension& m) { m.InitializeLifeNotification(); });
}

void TZvProjectExtensions::FinalizeLifeNotification() {
  ForEach([&](IZvProjectExtension& m) { m.FinalizeLifeNotification(); });
}

void TZvProjectExtensions::RunPreparation(const IRef<IZvProject>& AProject) {
  ForEach([&](IZvProjectExtension& m) { m.RunPreparation(AProject); });
}

void TZvProjectExtensions::AfterLogin(const IRef<IZvProject>& AProject, bool AIsLogged) {
  ForEach([&](IZvProjectExtension& m) { m.AfterLogin(AProject, AIsLogged); });
}

void TZvProjectExtensions::CheckActiveCodePage(const IRef<IZvProject>& AProject) {
  ForEach([&](IZvProjectExtension& m) { m.CheckActiveCodePage(AProject); });
}

void TZvProjectExtensions::CheckLCIDCodePage(const IRef<IZvProject>& AProject) {
  ForEach([&](IZvProjectExtension& m) { m.CheckLCIDCodePage(AProject); });
}

void TZvProjectExtensions::CheckSingleVersion(const IRef<IZvProject>& AProject) {
  ForEach([&](IZvProjectExtension& m) { m.CheckSingleVersion(AProject); });
}

void TZvProjectExtensions::UpdateConfiguration(const IRef<IZvProject>& AProject) {
  ForEach([&](IZvProjectExtension& m) { m.UpdateConfiguration(AProject); });
}

void TZvProjectExtensions::SetNonInteractiveMode(const IRef<IZvProject>& AProject,
                                                 const IRef<IZvInteractiveACe>& AInteractiveACe) {
  ForEach([&](IZvProjectExtension& m) { m.SetNonInteractiveMode(AProject, AInteractiveACe); });
}

void TZvProjectExtensions::AboutConsoleApplication(const IRef<IZvProject>& AProject) {
  ForEach([&](IZvProjectExtension& m) { m.AboutConsoleApplication(AProject); });
}

void TZvProjectExtensions::AboutFinishConsoleApplication(const IRef<IZvProject>& AProject) {
  ForEach([&](IZvProjectExtension& m) { m.AboutFinishConsoleApplication(AProject); });
}

void TZvProjectExtensions::Stop(const IRef<IZvProject>& AProject) {
  ForEach([&](IZvProjectExtension& m) { m.Stop(AProject); });
}

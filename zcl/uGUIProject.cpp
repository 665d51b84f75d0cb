#include "uGUIProject.h"

#include "ZRLMessageBox.h"
#include "iZRLProperties.h"
#include "iZRLStyle.h"
#include "iZRLSystem.h"
#include "uKvorStylesACe.h"
#include "uLogs.h"
#include "uSimpleIOC.h"
#include "uThreadPoolACe.h"
#include "uZvImageListACe.h"
#include "uZvWaitWinManager.h"

namespace {

constexpr const char16_t* kTaskBarKey = u"{52719A0B-7109-4FDD-9474-89EDF908B154}";
constexpr const char16_t* kImageListKey = u"{65380B36-DE02-4F68-9FD8-49D22E0A4D38}";
constexpr const char16_t* kGUIServicesKey = u"{6D7D84B3-E50C-4DBD-A03F-CA1889DA3EF1}";
constexpr const char16_t* kStyleManagerKey = u"{3EB87FFB-443F-4303-8F2C-EFC737A12F41}";

IRef<IZvSimpleIOC>& UnitServices() {
  static IRef<IZvSimpleIOC>* s = new IRef<IZvSimpleIOC>();
  return *s;
}

void RegisterIn(const IRef<IZvApplicationContext>& AContext, const TGUID& AIID, const UnicodeString& AKey) {
  auto internals = Supports<IZvApplicationContextInternals>(AContext);
  if (!internals || !UnitServices()) throw EInvalidCast(u"Interface not supported");
  auto extension = Supports<IZvApplicationContextExtension>(UnitServices()->New(AKey));
  if (!extension) throw EInvalidCast(u"Interface not supported");
  internals->RegisterExtension(AIID, extension);
}

IRef<IZvApplicationContext> ContextOf(const IRef<IZvProject>& AProject) {
  auto withContext = Supports<IZvAppContext>(AProject);
  if (!withContext) throw EInvalidCast(u"Interface not supported");
  return withContext->GetAppContext();
}

}  // namespace

void ZvCheckGridGuidsOrder(std::span<const TZvGridGuids> ATable) {
  for (size_t i = 0; i < ATable.size(); ++i)
    ZRL_ASSERT_MSG(ATable[i].Grid == static_cast<int32_t>(i), u"Invalid order in aClassesGridGuids");
}

// ---------------------------------------------------------------------------
// The projects

void TZvCustomGUIProject::DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                                const IRef<IZvApplicationContext>& ATopAppContext) {
  TZvProjectExtension::DoRegisterAplicationContextExtensions(AProject, ATopAppContext);
  RegisterIn(ATopAppContext, IZvImageListACe::IID, kImageListKey);
  RegisterIn(ATopAppContext, IZvWinTaskBarACe::IID, kTaskBarKey);
  RegisterIn(GetAppContext(), IZvGUIServicesACe::IID, kGUIServicesKey);
  auto internals = Supports<IZvApplicationContextInternals>(ATopAppContext);
  internals->RegisterExtension(IZvThreadPoolACe::IID, MakeObj<TZvThreadPoolACe>());
  CurrentStyle() = Supports<IZvStyle>(GetAppContext());
}

void TZvCustomGUIProject::DoRunPreparation(const IRef<IZvProject>& AProject) {
  TZvProjectExtension::DoRunPreparation(AProject);
  TZvWaitWinManager& waits = ZvWaitWinManager();
  waits.ProcessFormMessages = true;
  waits.TaskBar = ZvQueryExtension<IZvWinTaskBarACe>(ContextOf(AProject));
  ZvGetExtension<IZvGUIServicesACe>(GetAppContext())->SetDialogServices(MakeObj<TZvDialogServices>());
  ZvCheckGridGuidsOrder(aClassesGridGuids);
}

void TZvCustomGUIProject::DoDispose() {
  ZRLSystem::ODSD(u"TZvCustomGUIProject.DoDispose");
  ZvWaitWinManager().TaskBar = nullptr;
  IRef<IZvApplicationContext> context;
  try {
    context = GetAppContext();
  } catch (const Exception&) {
    // Never connected: nothing was registered.
  }
  if (auto pool = ZvQueryExtension<IZvThreadPoolACe>(context)) {
    ZRLSystem::ODSD(u"IZvThreadPoolACe.ShutDown");
    pool->ShutDown();
  }
  TZvProjectExtension::DoDispose();
}

void TZvCustomGUIProjectWithStyle::DoRegisterAplicationContextExtensions(
    const IRef<IZvProject>& AProject, const IRef<IZvApplicationContext>& ATopAppContext) {
  TZvCustomGUIProject::DoRegisterAplicationContextExtensions(AProject, ATopAppContext);
  RegisterIn(ATopAppContext, IZvKvorStyleManagerACe::IID, kStyleManagerKey);
}

void TZvCustomGUIProjectWithStyle::DoRunPreparation(const IRef<IZvProject>& AProject) {
  TZvCustomGUIProject::DoRunPreparation(AProject);
  ApplyStyle(AProject);
}

void TZvGUIProject::ApplyStyle(const IRef<IZvProject>& AProject) {
  auto styles = ZvGetExtension<IZvKvorStyleManagerACe>(ContextOf(AProject));
  try {
    styles->SetStyleFromRegistry(ssKvor);
  } catch (const std::exception& e) {
    // The built-in look stays; a run without a window needs no style.
    TStyleManager::SetStyle(nullptr);
    CFxLog::Log(ZvLogByName(u"Styles"), llWarning, u"The style was not applied, the built-in look stays: %s (%s)",
                {ExceptionMessage(e), ExceptionClassName(e)});
  }
}

// ---------------------------------------------------------------------------
// Services

bool TZvGUIServicesACe::AdjustControlsNeededFor(const UnicodeString& ALanguage) {
  return ALanguage == u"en" || ALanguage == u"de";
}

bool TZvGUIServicesACe::AdjustControlsNeeded() { return AdjustControlsNeededFor(CFxUserLang::UserLanguage()); }

IRef<IZvParentForm> TZvDialogServices::NewParentForm(TForm* AParentForm) {
  return IRef<IZvParentForm>(MakeObj<TZvParentForm>(AParentForm));
}

int TZvParentForm::ShowModalOnMe(TForm* ADialog) { return ZCLDialog::ShowModal(ADialog, fParentForm); }

// ---------------------------------------------------------------------------
// The task bar

void TZvWinTaskBarACe::DoInit() {
  TZvApplicationContextExtension::DoInit();
  fTaskBarList3 = GetTaskBarList();
}

void TZvWinTaskBarACe::DoDispose() {
  fTaskBarList3 = nullptr;
  TZvApplicationContextExtension::DoDispose();
}

IRef<ITaskbarList3> TZvWinTaskBarACe::GetTaskBarList() {
  try {
    IRef<ITaskbarList3> list = CreateTaskBarList();
    if (list && !list->HrInit()) return nullptr;
    return list;
  } catch (...) {
    return nullptr;
  }
}

bool TZvWinTaskBarACe::SetProgressState(uintptr_t AHandle, TZvTaskBarProgressState AValue) {
  static const int kFlags[] = {0, 1, 2, 4, 8};
  return fTaskBarList3 && fTaskBarList3->SetProgressState(AHandle, kFlags[AValue]);
}

void TZvWinTaskBarACe::SetProgressStateAll(TZvTaskBarProgressState) {}

bool TZvWinTaskBarACe::SetProgressValue(uintptr_t AHandle, uint64_t ACurrent, uint64_t AMax) {
  return fTaskBarList3 && fTaskBarList3->SetProgressValue(AHandle, ACurrent, AMax);
}

void TZvWinTaskBarACe::SetProgressValueAll(uint64_t, uint64_t) {}

bool TZvWinTaskBarACe::AddTab(uintptr_t AHandle) { return fTaskBarList3 && fTaskBarList3->AddTab(AHandle); }
bool TZvWinTaskBarACe::DeleteTab(uintptr_t AHandle) { return fTaskBarList3 && fTaskBarList3->DeleteTab(AHandle); }
bool TZvWinTaskBarACe::RegisterTab(uintptr_t ATab, uintptr_t AHandle) {
  return fTaskBarList3 && fTaskBarList3->RegisterTab(ATab, AHandle);
}
bool TZvWinTaskBarACe::UnregisterTab(uintptr_t ATab) { return fTaskBarList3 && fTaskBarList3->UnregisterTab(ATab); }

// ---------------------------------------------------------------------------

void uGUIProjectInitialization() {
  UnitServices() = MakeObj<TZvSimpleIOC>();
  UnitServices()->RegisterType(kTaskBarKey, [] { return IRef<IInterface>(MakeObj<TZvWinTaskBarACe>()); });
  UnitServices()->RegisterType(kImageListKey, [] { return IRef<IInterface>(MakeObj<TZvImageListACe>()); });
  UnitServices()->RegisterType(kGUIServicesKey, [] { return IRef<IInterface>(MakeObj<TZvGUIServicesACe>()); });
  UnitServices()->RegisterType(kStyleManagerKey, [] { return IRef<IInterface>(MakeObj<TZvKvorStyleManagerACe>()); });
}

void uGUIProjectFinalization() { UnitServices() = nullptr; }

// The project of a library: turns the loader's notifications into the
// framework's start-up and shut-down. On attach it creates the project's
// log, its application object, its own application context (a child of the
// process-wide one) and its project extensions, and drives them through the
// start-up phases; on detach it disposes them in a fixed order.
#pragma once

#include <atomic>
#include <functional>

#include "iProjectExtension.h"
#include "iSimpleIOC.h"

// The process's library-notification handler: 0 process detach, 1 process
// attach, 2 thread attach, 3 thread detach.
using TDLLProc = void (*)(int AReason);

ZRL_DECLARE_EXCEPTION(EDLLProject, Exception);
ZRL_DECLARE_EXCEPTION(EToolApp, Exception);
ZRL_DECLARE_EXCEPTION(ELogInstanceIsNil, EToolApp);
ZRL_DECLARE_EXCEPTION(EAppContextIsNil, EToolApp);
ZRL_DECLARE_EXCEPTION(EDLLApplication, Exception);
ZRL_DECLARE_EXCEPTION(ENotImplmented, EDLLApplication);
// The library project's own refusal (not the platform's ENotImplemented).
namespace DLLProject {
ZRL_DECLARE_EXCEPTION(ENotImplemented, EDLLProject);
}

inline constexpr const char16_t* SZvDLLProjectError = u"Nastala chyba (%s)\r\n%s";
inline constexpr const char16_t* SZvProjectExtensionsName = u"ProjectExtensions2";

class TZvDLLProject : public TZRLInterfacedObject,
                      public virtual IZvAppContext2,
                      public virtual IZvAppContext,
                      public virtual IZvDisposable,
                      public virtual IZvDLLProject,
                      public virtual IZvProject {
 public:
  using TProjectFactory = std::function<IRef<IZvDLLProject>()>;

  ~TZvDLLProject() override;

  // Keeps the previous handler and the project class, installs the
  // project's handler and runs the attach at once. Whatever the attach
  // raises leaves here.
  template <class TProject>
  static void RunApp(TDLLProc& ADllProc) {
    RunApp(ADllProc, [] { return IRef<IZvDLLProject>(MakeObj<TProject>()); });
  }
  static void RunApp(TDLLProc& ADllProc, TProjectFactory AProjectClass);
  // The handler RunApp installs.
  static void DllNotification(int AReason);
  // The running project: set between a successful attach and the detach.
  static IRef<IZvDLLProject> RunningProject();
  // The class-level registry ("ProjectExtensions2").
  static IRef<IZvSimpleIOC> ClassServices();

  void ProcessAttach() override;
  void Dispose() override;

  void SetErrorExitCode() override;
  void Log(TZvFineLogLevel ALevel, const UnicodeString& AText) override;
  void LogFmt(TZvFineLogLevel ALevel, StringView AText, TVarRecs AParams) override;
  UnicodeString ApplicationTitle() override;
  int32_t GetExitCode() override;
  IRef<IZvApplication> GetApplication() override { return fApplication; }

  IRef<IZvApplicationContext> GetAppContext() override;
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override { fAppContext = AAppContext; }

  TZvCustomLog* GetLog() const { return fLog; }
  UnicodeString ProjectName() { return GetProjectName(); }

 protected:
  virtual void DoPrepareRun() {}
  virtual void ApplyUserStyle();
  virtual UnicodeString GetProjectName();
  virtual TZvCustomLog* CreateLog();
  virtual void DoBeforeRun() {}
  virtual void DoProcessDetach() {}
  virtual IRef<IZvApplicationContext> CreateAppContext();
  virtual void RegisterProjectExtensions(const IRef<IZvProjectExtensionsInternals>& AExtensions) {}
  virtual IRef<IZvApplication> CreateApplication() = 0;

  bool fIsInternalOLE = false;

 private:
  static void AttachProject();
  static void DetachProject();
  void CreateProjectExtensions();
  void RunPreparationPhases();
  IRef<IZvProject> Self();

  TZvCustomLog* fLog = nullptr;
  IRef<IZvApplicationContext> fAppContext;
  IRef<IZvProjectExtensions> fExtensions;
  IRef<IZvApplication> fApplication;
};

// The application object of a library: Initialize and Run return at once,
// every other operation raises ENotImplmented.
class TZvDLLApplication : public TZRLInterfacedObject, public virtual IZvApplication {
 public:
  UnicodeString GetTitle() override;
  void SetTitle(const UnicodeString& AValue) override;
  uintptr_t GetHandle() override;
  void Initialize() override {}
  bool GetMainFormOnTaskBar() override;
  void SetMainFormOnTaskBar(bool AValue) override;
  bool GetTerminated() override;
  TForm* CreateForm(const std::type_info& AInstanceClass) override;
  void ProcessMessages() override;
  void Terminate() override;
  void Run() override {}
  bool GetShowMainForm() override;
  void SetShowMainForm(bool AValue) override;
  UnicodeString GetExeName() override;
  void ShowException(const std::exception& E) override;
  TForm* GetMainForm() override;
  void CreateHandle() override;
  TZvExceptionEvent GetOnException() override;
  void SetOnException(const TZvExceptionEvent& AValue) override;
  TZvMessageEvent GetOnMessage() override;
  void SetOnMessage(const TZvMessageEvent& AValue) override;
};

// The hook libraries the module's library hooks loaded (uDllHooks keeps
// them); the application's finalization unloads them.
class CFxDllHooks {
 public:
  CFxDllHooks() = delete;
  // Unloads every entry with a handle, in list order, then empties the
  // list; each unload's answer goes to the debug log.
  static void FreeHookLibraries();
};

// The module entry's sequence, apart from the loader's hook: load runs the
// unit initializations and then the main block, which attaches the project;
// unload hands the detach to the installed handler, then runs the unit
// finalizations. Nothing raised leaves: after a failed load the entry is
// not ready, and the module's exports answer their failure results.
class TZvModuleEntry {
 public:
  using TMainBlock = std::function<void(TDLLProc& ADllProc)>;
  bool Load(void (*AInitializeUnits)(), const TMainBlock& AMainBlock);
  void Unload(void (*AFinalizeUnits)());
  bool Ready() const { return fReady; }
  // The library-notification handler variable.
  TDLLProc& Handler() { return fDllProc; }

 private:
  TDLLProc fDllProc = nullptr;
  std::atomic<bool> fReady{false};
};

// The framework's finalization at detach: the hook libraries go, then the
// process-wide context is disposed (its variable is released later by the
// context's unit finalization).
void ZvFinalizeApp();

// Test seam: forgets the project class, the previous handler and the
// running project.
void ZvResetDLLProjectState();

void uDLLProjectInitialization();
void uDLLProjectFinalization();

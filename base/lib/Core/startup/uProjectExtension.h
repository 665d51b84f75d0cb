// The base of the project extensions (every phase checks its project and
// calls an empty hook) and the ordered list that drives them.
#pragma once

#include <memory>

#include "iProjectExtension.h"

class TZvProjectExtension : public TZRLInterfacedObject,
                            public virtual IZvAppContext2,
                            public virtual IZvAppContext,
                            public virtual IZvDisposable,
                            public virtual IZvProjectExtension {
 public:
  // Runs the connection hook; an empty context then raises.
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override;
  IRef<IZvApplicationContext> GetAppContext() override;
  void Dispose() override { DoDispose(); }
  // Runs DoDispose once more when the last reference goes.
  void BeforeDestruction() override { Dispose(); }

  void OnError(const IRef<IZvProject>& AProject, const std::exception* E, const UnicodeString& AMessage) override;
  void OnAbort(const IRef<IZvProject>& AProject) override;
  void OnUnhandledException(const IRef<IZvProject>& AProject, const std::exception* E,
                            const UnicodeString& AMessage) override;
  void RegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                           const IRef<IZvApplicationContext>& ATopAppContext) override;
  // Between an enter line "<class>.InitializeAplicationContextExtensions"
  // and an empty leave line, the latter only when the hook returned.
  void InitializeAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                             const IRef<IZvApplicationContext>& ATopAppContext) override;
  void DisconnectedFromServer(const IRef<IZvProject>& AProject, bool& ADisconnected) override;
  void InitializeLifeNotification() override { DoInitializeLifeNotification(); }
  void FinalizeLifeNotification() override { DoFinalizeLifeNotification(); }
  void RunPreparation(const IRef<IZvProject>& AProject) override;
  void AfterLogin(const IRef<IZvProject>& AProject, bool AIsLogged) override;
  void CheckActiveCodePage(const IRef<IZvProject>& AProject) override;
  void CheckLCIDCodePage(const IRef<IZvProject>& AProject) override;
  void CheckSingleVersion(const IRef<IZvProject>& AProject) override;
  void UpdateConfiguration(const IRef<IZvProject>& AProject) override;
  void SetNonInteractiveMode(const IRef<IZvProject>& AProject, const IRef<IZvInteractiveACe>& AInteractiveACe) override;
  void AboutConsoleApplication(const IRef<IZvProject>& AProject) override;
  void AboutFinishConsoleApplication(const IRef<IZvProject>& AProject) override;
  void Stop(const IRef<IZvProject>& AProject) override;

 protected:
  // May run twice (at the list's Dispose and at destruction).
  virtual void DoDispose() {}
  virtual void DoOnError(const IRef<IZvProject>& AProject, const std::exception* E, const UnicodeString& AMessage) {}
  virtual void DoOnAbort(const IRef<IZvProject>& AProject) {}
  virtual void DoOnUnhandledException(const IRef<IZvProject>& AProject, const std::exception* E,
                                      const UnicodeString& AMessage) {}
  virtual void DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                     const IRef<IZvApplicationContext>& ATopAppContext) {}
  virtual void DoInitializeAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                       const IRef<IZvApplicationContext>& ATopAppContext) {}
  virtual void DoDisconnectedFromServer(const IRef<IZvProject>& AProject, bool& ADisconnected) {}
  virtual void DoRunPreparation(const IRef<IZvProject>& AProject) {}
  virtual void DoAfterLogin(const IRef<IZvProject>& AProject, bool AIsLogged) {}
  virtual void DoInitializeLifeNotification() {}
  virtual void DoFinalizeLifeNotification() {}
  virtual void AppContextAssigned(const IRef<IZvApplicationContext>& AAppContext) {}
  virtual void DoCheckActiveCodePage(const IRef<IZvProject>& AProject) {}
  virtual void DoCheckLCIDCodePage(const IRef<IZvProject>& AProject) {}
  virtual void DoCheckSingleVersion(const IRef<IZvProject>& AProject) {}
  virtual void DoUpdateConfiguration(const IRef<IZvProject>& AProject) {}
  virtual void DoSetNonInteractiveMode(const IRef<IZvProject>& AProject, const IRef<IZvInteractiveACe>& AInteractiveACe) {}
  virtual void DoAboutConsoleApplication(const IRef<IZvProject>& AProject) {}
  virtual void DoAboutFinishConsoleApplication(const IRef<IZvProject>& AProject) {}
  virtual void DoStop(const IRef<IZvProject>& AProject) {}

 private:
  static void CheckProject(const IRef<IZvProject>& AProject);
  IRef<IZvApplicationContext> fAppContext;
};

// Phases run over the members in registration order without exception
// handling: the first failure ends the phase and reaches the caller.
class TZvProjectExtensions : public TZRLInterfacedObject,
                             public virtual IZvAppContext2,
                             public virtual IZvProjectExtensionsInternals,
                             public virtual IZvAppContext,
                             public virtual IZvDisposable,
                             public virtual IZvProjectExtensions {
 public:
  TZvProjectExtensions();
  void BeforeDestruction() override { Dispose(); }

  void RegisterExtension(const IRef<IZvProjectExtension>& AExtension) override;
  void RegisterExtensions(const std::vector<IRef<IZvProjectExtension>>& AExtensions) override;
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override { fAppContext = AAppContext; }
  IRef<IZvApplicationContext> GetAppContext() override;
  // Disposes every member once; a second call finds no list.
  void Dispose() override;

  void OnError(const IRef<IZvProject>& AProject, const std::exception* E, const UnicodeString& AMessage) override;
  void OnAbort(const IRef<IZvProject>& AProject) override;
  void OnUnhandledException(const IRef<IZvProject>& AProject, const std::exception* E,
                            const UnicodeString& AMessage) override;
  void RegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                           const IRef<IZvApplicationContext>& ATopAppContext) override;
  void InitializeAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                             const IRef<IZvApplicationContext>& ATopAppContext) override;
  // Each member sees the flag the previous one left.
  void DisconnectedFromServer(const IRef<IZvProject>& AProject, bool& ADisconnected) override;
  void InitializeLifeNotification() override;
  void FinalizeLifeNotification() override;
  void RunPreparation(const IRef<IZvProject>& AProject) override;
  void AfterLogin(const IRef<IZvProject>& AProject, bool AIsLogged) override;
  void CheckActiveCodePage(const IRef<IZvProject>& AProject) override;
  void CheckLCIDCodePage(const IRef<IZvProject>& AProject) override;
  void CheckSingleVersion(const IRef<IZvProject>& AProject) override;
  void UpdateConfiguration(const IRef<IZvProject>& AProject) override;
  void SetNonInteractiveMode(const IRef<IZvProject>& AProject, const IRef<IZvInteractiveACe>& AInteractiveACe) override;
  void AboutConsoleApplication(const IRef<IZvProject>& AProject) override;
  void AboutFinishConsoleApplication(const IRef<IZvProject>& AProject) override;
  void Stop(const IRef<IZvProject>& AProject) override;

 private:
  template <class F>
  void ForEach(F&& AProc);
  std::unique_ptr<std::vector<IRef<IZvProjectExtension>>> fExtensions;
  IRef<IZvApplicationContext> fAppContext;
};

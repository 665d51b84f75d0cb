// Projects and their extensions. A project extension adds one area's
// start-up and shut-down to a project; the project keeps its extensions in
// an ordered list that forwards every phase to each member in registration
// order. ("Aplication" with one p is the framework's spelling.)
#pragma once

#include <exception>
#include <vector>

#include "iAppContext.h"
#include "iInteractiveACe.h"
#include "iZRLApplication.h"
#include "iZRLObjects.h"
#include "uLogs.h"

struct IZvProject : public virtual IInterface {
  static constexpr TGUID IID{0x02288C3A, 0x5FC9, 0x46B1, {0xA8, 0x77, 0x55, 0xF4, 0xEF, 0x87, 0x79, 0x81}};
  virtual void SetErrorExitCode() = 0;
  virtual void Log(TZvFineLogLevel ALevel, const UnicodeString& AText) = 0;
  virtual void LogFmt(TZvFineLogLevel ALevel, StringView AText, TVarRecs AParams) = 0;
  virtual UnicodeString ApplicationTitle() = 0;
  virtual int32_t GetExitCode() = 0;
  virtual IRef<IZvApplication> GetApplication() = 0;
};

struct IZvDLLProject : public virtual IInterface {
  static constexpr TGUID IID{0x5F7D6E8E, 0x9569, 0x4BCB, {0xB6, 0x03, 0xAB, 0xC1, 0xFA, 0xFF, 0xBA, 0x7A}};
  virtual void ProcessAttach() = 0;
};

// The phases, in their order. E is the raised object (may be nil).
struct IZvProjectExtension : public virtual IInterface {
  static constexpr TGUID IID{0x60E70518, 0x4000, 0x4C95, {0x94, 0x0D, 0xCB, 0xF5, 0x9C, 0xB3, 0x31, 0xD3}};
  virtual void OnError(const IRef<IZvProject>& AProject, const std::exception* E, const UnicodeString& AMessage) = 0;
  virtual void OnAbort(const IRef<IZvProject>& AProject) = 0;
  virtual void OnUnhandledException(const IRef<IZvProject>& AProject, const std::exception* E,
                                    const UnicodeString& AMessage) = 0;
  virtual void RegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                   const IRef<IZvApplicationContext>& ATopAppContext) = 0;
  virtual void InitializeAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                     const IRef<IZvApplicationContext>& ATopAppContext) = 0;
  virtual void DisconnectedFromServer(const IRef<IZvProject>& AProject, bool& ADisconnected) = 0;
  virtual void InitializeLifeNotification() = 0;
  virtual void FinalizeLifeNotification() = 0;
  virtual void RunPreparation(const IRef<IZvProject>& AProject) = 0;
  virtual void AfterLogin(const IRef<IZvProject>& AProject, bool AIsLogged) = 0;
  virtual void CheckActiveCodePage(const IRef<IZvProject>& AProject) = 0;
  virtual void CheckLCIDCodePage(const IRef<IZvProject>& AProject) = 0;
  virtual void CheckSingleVersion(const IRef<IZvProject>& AProject) = 0;
  virtual void UpdateConfiguration(const IRef<IZvProject>& AProject) = 0;
  virtual void SetNonInteractiveMode(const IRef<IZvProject>& AProject, const IRef<IZvInteractiveACe>& AInteractiveACe) = 0;
  virtual void AboutConsoleApplication(const IRef<IZvProject>& AProject) = 0;
  virtual void AboutFinishConsoleApplication(const IRef<IZvProject>& AProject) = 0;
  virtual void Stop(const IRef<IZvProject>& AProject) = 0;
};

// The same phases applied to the whole list.
struct IZvProjectExtensions : public virtual IZvProjectExtension {
  static constexpr TGUID IID{0x290AD589, 0x18AA, 0x45A6, {0xAE, 0x9A, 0xB0, 0xE6, 0x8A, 0x74, 0x3B, 0x57}};
};

struct IZvProjectExtensionsInternals : public virtual IInterface {
  static constexpr TGUID IID{0xA9519B8D, 0x6C20, 0x464B, {0xA8, 0xF4, 0x81, 0x0C, 0x4D, 0x4F, 0x24, 0x1F}};
  virtual void RegisterExtension(const IRef<IZvProjectExtension>& AExtension) = 0;
  virtual void RegisterExtensions(const std::vector<IRef<IZvProjectExtension>>& AExtensions) = 0;
};

ZRL_DECLARE_EXCEPTION(EProjectException, Exception);
ZRL_DECLARE_EXCEPTION(EProjectExceptionNilTopAppContext, EProjectException);
ZRL_DECLARE_EXCEPTION(EProjectExtensions, Exception);
ZRL_DECLARE_EXCEPTION(ECannotRegisterNil, EProjectExtensions);

inline constexpr const char16_t* SZvProjectNoAppContext = u"Aplikační kontext není k dispozici!";

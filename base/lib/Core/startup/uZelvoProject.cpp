#include "uZelvoProject.h"

#include <algorithm>
#include <vector>

#include "uInteractiveACe.h"
#include "uZelvoClientACe.h"
#include "uZelvoEnvACe.h"
#include "uZelvoSectionsACe.h"
#include "uZelvoTelemetryACe.h"

namespace {

template <class TExtension, class IService>
void RegisterIn(const IRef<IZvApplicationContext>& AContext) {
  auto internals = Supports<IZvApplicationContextInternals>(AContext);
  if (!internals) throw EInvalidCast(u"Interface not supported");
  internals->RegisterExtension(IService::IID, MakeObj<TExtension>());
}

std::vector<TZvZelvoProjectRegistration>& Registrations() {
  static std::vector<TZvZelvoProjectRegistration> list;
  return list;
}

}  // namespace

void ZvAddZelvoProjectRegistration(TZvZelvoProjectRegistration AProc) { Registrations().push_back(AProc); }

void ZvRemoveZelvoProjectRegistration(TZvZelvoProjectRegistration AProc) {
  auto& list = Registrations();
  list.erase(std::remove(list.begin(), list.end(), AProc), list.end());
}

void TZvZelvoProject::DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                                            const IRef<IZvApplicationContext>& ATopAppContext) {
  TZvProjectExtension::DoRegisterAplicationContextExtensions(AProject, ATopAppContext);
  RegisterIn<TZvZelvoEnvACe, IZvZelvoEnvACe>(ATopAppContext);
  RegisterIn<TZvZelvoClientACE, IZvZelvoClientACe>(ATopAppContext);
  RegisterIn<TZvInteractiveACe, IZvInteractiveACe>(ATopAppContext);
  RegisterIn<TZvFreeTimerLaterACe, IZvFreeTimerLaterACe>(ATopAppContext);
  RegisterIn<TZvZelvoServerACe, IZvZelvoServerACe>(ATopAppContext);
  RegisterIn<TZvZelvoBIACE, IZvZelvoBIACe>(ATopAppContext);
  RegisterIn<TZvZelvoScriptDebuggerACe, IZvZelvoScriptDebuggerACe>(ATopAppContext);
  RegisterIn<TZvZelvoUnusedNumbersACe, IZvZelvoUnusedNumbersACe>(GetAppContext());
  RegisterIn<TZvBuildInfoACe, IZvBuildInfoACe>(ATopAppContext);
  RegisterIn<TZvProjectShutdownACe, IZvProjectShutdownACe>(GetAppContext());
  RegisterIn<TZvZelvoDataProtectionACe, IZvZelvoDataProtectionACe>(GetAppContext());
  RegisterIn<TZvZelvoTasksACe, IZvZelvoTasksACe>(GetAppContext());
  RegisterIn<TZvZelvoTelemetryACe, IZvZelvoTelemetryACe>(ATopAppContext);
  RegisterIn<TZvThreadPoolConfigACe, IZvThreadPoolConfigACe>(ATopAppContext);
  for (TZvZelvoProjectRegistration proc : Registrations()) proc(ATopAppContext);
}

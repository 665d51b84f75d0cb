// The framework's own project extension: registers the framework's
// application-context extensions when the project asks for them.
#pragma once

#include "uProjectExtension.h"

// A registration of a layer above this one, run in the process context
// after the framework's own; such layers add theirs at unit initialization
// (the expression layer: the report channels and the function library).
using TZvZelvoProjectRegistration = void (*)(const IRef<IZvApplicationContext>& ATopAppContext);
void ZvAddZelvoProjectRegistration(TZvZelvoProjectRegistration AProc);
void ZvRemoveZelvoProjectRegistration(TZvZelvoProjectRegistration AProc);

class TZvZelvoProject : public TZvProjectExtension {
 protected:
  void DoRegisterAplicationContextExtensions(const IRef<IZvProject>& AProject,
                                             const IRef<IZvApplicationContext>& ATopAppContext) override;
};

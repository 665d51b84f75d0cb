/*
 * Supplies the DLL application object, adds the module's extensions to the base project's
 * registration and finalizes the application on process detach.
 */
#include "uHbdSAProject.h"

#include "uGUIProject.h"
#include "uMessageBoxWhenErrorProject.h"
#include "uProfilerProject.h"
#include "uWindowsProject.h"
#include "uZelvoProject.h"

IRef<IZvApplication> TZvHbdSAProject::CreateApplication() { return MakeObj<TZvDLLApplication>(); }

void TZvHbdSAProject::RegisterProjectExtensions(const IRef<IZvProjectExtensionsInternals>& AExtensions) {
  // The base registers first; the place of a line below sets that extension's turn.
  TZvDLLProject::RegisterProjectExtensions(AExtensions);
  AExtensions->RegisterExtension(MakeObj<TZvWindowsProject>());
  AExtensions->RegisterExtension(MakeObj<TZvZelvoProject>());
  AExtensions->RegisterExtension(MakeObj<TZvGUIProject>());
  AExtensions->RegisterExtension(MakeObj<TZvMessageBoxWhenErrorProject>());
  AExtensions->RegisterExtension(MakeObj<TZvProfilerProject>());
}

void TZvHbdSAProject::DoProcessDetach() {
  // Comes before the inherited detach, so the application is finalized ahead of the base project's
  // own teardown.
  ZvFinalizeApp();
  TZvDLLProject::DoProcessDetach();
}

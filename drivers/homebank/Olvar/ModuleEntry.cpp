// Module entry. Loading runs the units' initializations in order (the MultiCash
// driver unit among them creates the module's one driver object);
// unloading reverses it. This file is linked last, so the load hook runs
// after the static objects of every library are constructed. The unload
// is registered from the load hook rather than as a destructor: handlers
// run in reverse order of registration together with the static objects'
// destructors, so it runs before any of them is destroyed both at dlclose
// and when a host exits without unloading the module.
#include <cstdlib>

#include "UnitInit.h"

namespace {
void ModuleUnload() {
  FinalizeUnits();
}

__attribute__((constructor)) void ModuleLoad() {
  try {
    InitializeUnits();
  } catch (...) {
    // Without a driver object every export answers its failure result.
  }
  std::atexit(ModuleUnload);
}
}  // namespace

// Module entry. Loading runs the units' initializations in order and then
// the driver unit's, which creates the module's one driver object;
// unloading reverses it. This file is linked last, so its hooks run after
// the static objects of every library are constructed and before they are
// destroyed.
#include "UnitInit.h"
#include "uHBDPlaceholderDriver.h"

namespace {
__attribute__((constructor)) void ModuleLoad() {
  try {
    InitializeUnits();
    uHBDPlaceholderDriver_Initialize();
  } catch (...) {
    // Without a driver object every export answers its failure result.
  }
}

__attribute__((destructor)) void ModuleUnload() {
  try {
    uHBDPlaceholderDriver_Finalize();
  } catch (...) {
  }
  FinalizeUnits();
}
}  // namespace

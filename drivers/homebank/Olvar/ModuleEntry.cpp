// Module entry. Loading runs the units' initializations in order (the MultiCash
// driver unit among them creates the module's one driver object), then the
// main block, which attaches the module's project; unloading hands the
// detach to the project's handler, then reverses the initializations.
// This file is linked last, so the load hook runs after the static objects
// of every library are constructed. The unload is registered from the load
// hook rather than as a destructor: handlers run in reverse order of
// registration together with the static objects' destructors, so it runs
// before any of them is destroyed. The module is linked -z nodelete, so
// that is at process exit.
//
// Nothing here can make the load fail: a failed attach stands in the
// project's log, and every export answers its failure result until unload.
// This system's loader sends no thread notifications.
#include <unistd.h>

#include <cstdlib>
#include <exception>

#include "ModuleEntry.h"
#include "UnitInit.h"
#include "uLogs.h"

namespace {
TZvModuleEntry& Entry() {
  static TZvModuleEntry* entry = new TZvModuleEntry();
  return *entry;
}

void ModuleUnload() { Entry().Unload(FinalizeUnits); }

__attribute__((constructor)) void ModuleLoad() {
  {
    // The logs the start makes (some dozens) share one read of the
    // settings file.
    TZvLogSettingsReadScope settingsRead;
    Entry().Load(InitializeUnits, OlvarMainBlock);
  }
  std::atexit(ModuleUnload);
}
}  // namespace

bool OlvarModuleReady() { return Entry().Ready(); }

// The slot of a pure virtual function in every table of virtual functions
// (some twenty-three thousand in the framework's interfaces). Defined here,
// inside the module, the slots are filled by the module's own relocations,
// which the loader applies without a symbol look-up each; the C++ library's
// function would be looked up by name for every slot at each load. Called
// only on a broken object, as the library's: it says so and terminates.
extern "C" [[noreturn]] void __cxa_pure_virtual() {
  static const char kText[] = "pure virtual method called\n";
  [[maybe_unused]] const ssize_t n = ::write(2, kText, sizeof kText - 1);
  std::terminate();
}

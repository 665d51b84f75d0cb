// The module-wide registry of loaded hook libraries: each entry names a
// library and holds its module handle (0: not loaded).
#pragma once

#include "iGenericsCollections.h"
#include "uDLLProject.h"

// Nil before the unit started and after it ended.
IRef<IZvStrings<uintptr_t>> HookLibraries();

void uDllHooksInitialization();
void uDllHooksFinalization();

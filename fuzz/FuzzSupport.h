// What every fuzz target that needs the framework does before its first input.
#pragma once

#include <cstdlib>

#include "FuzzScratch.h"
#include "UnitInit.h"

// Brings the units up once and has them finalized at exit, before the
// statics that their threads (log refresh, pool workers) still use.
inline void FuzzUnitsUp() {
  static const bool up = (InitializeUnits(), std::atexit(FinalizeUnits), true);
  (void)up;
}

// Unit initialization and finalization in link order.
//
// The shared object does no work in static constructors. Each layer keeps
// one table of its units' initialization and finalization procedures in the
// order the units are linked (file <layer>/<Layer>Units.cpp); the module
// entry runs the layers' tables in layer order, and finalization runs them
// in reverse. A unit without such needs is simply absent from its table.
#pragma once

struct TUnitEntry {
  const char* Name;
  void (*Initialization)();
  void (*Finalization)();
};

struct TUnitTable {
  const TUnitEntry* Entries;
  int Count;
};

// Runs every layer's initializations once (a second call does nothing).
void InitializeUnits();
// Runs the finalizations of the initialized units in reverse order.
void FinalizeUnits();
bool UnitsInitialized();

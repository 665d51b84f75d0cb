#include "UnitInit.h"

#include <cstdio>
#include <vector>

// Tables of the layers, defined in each layer's units file. A layer that
// has no units yet defines an empty table.
TUnitTable ZRLUnits();
TUnitTable CoreUnits();
TUnitTable RollsUnits();
TUnitTable ZCLUnits();
TUnitTable CmplVclUnits();
TUnitTable ObjReposUnits();
TUnitTable IntegrationsUnits();
TUnitTable HBDUnits();
TUnitTable MultiCashUnits();

namespace {
std::vector<const TUnitEntry*> gDone;
bool gInitialized = false;
}  // namespace

void InitializeUnits() {
  if (gInitialized) return;
  gInitialized = true;
  TUnitTable tables[] = {ZRLUnits(),     CoreUnits(),         RollsUnits(), ZCLUnits(),      CmplVclUnits(),
                         ObjReposUnits(), IntegrationsUnits(), HBDUnits(),   MultiCashUnits()};
  for (const TUnitTable& t : tables)
    for (int i = 0; i < t.Count; ++i) {
      const TUnitEntry& e = t.Entries[i];
      if (e.Initialization) e.Initialization();
      gDone.push_back(&e);
    }
}

void FinalizeUnits() {
  if (!gInitialized) return;
  while (!gDone.empty()) {
    const TUnitEntry* e = gDone.back();
    gDone.pop_back();
    if (e->Finalization) {
      try {
        e->Finalization();
      } catch (...) {
        // A failing finalization must not stop the others.
      }
    }
  }
  gInitialized = false;
}

bool UnitsInitialized() { return gInitialized; }

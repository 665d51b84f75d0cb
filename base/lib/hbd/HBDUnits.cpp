// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "uHBDBanks.h"

static const TUnitEntry kUnits[] = {
    {"uHBDBanks", uHBDBanks_Initialize, nullptr},
};

TUnitTable HBDUnits() { return {kUnits, sizeof(kUnits) / sizeof(kUnits[0])}; }

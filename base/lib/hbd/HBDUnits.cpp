// Initialization order of this layer's units (link order).
#include "UnitInit.h"

static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
};

TUnitTable HBDUnits() { return {kUnits + 1, 0}; }

// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "iAnsiStrings.h"
#include "iZRLEncodings.h"

static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"iAnsiStrings", iAnsiStrings_Initialize, nullptr},
    {"iZRLEncodings", iZRLEncodings_Initialize, iZRLEncodings_Finalize},
};

TUnitTable ZRLUnits() { return {kUnits + 1, static_cast<int>(sizeof kUnits / sizeof kUnits[0]) - 1}; }

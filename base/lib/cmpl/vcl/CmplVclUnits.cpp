// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "uCtlFunc.h"
#include "uZvEdit.h"

static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"uCtlFunc", uCtlFuncInitialization, uCtlFuncFinalization},
    {"uZvEdit", uZvEditInitialization, uZvEditFinalization},
};

TUnitTable CmplVclUnits() { return {kUnits + 1, static_cast<int>(sizeof kUnits / sizeof kUnits[0]) - 1}; }

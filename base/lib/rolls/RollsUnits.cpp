// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "uExprCtrls.h"

static const TUnitEntry kUnits[] = {
    {"uExprCtrls", uExprCtrlsInitialization, uExprCtrlsFinalization},
};

TUnitTable RollsUnits() { return {kUnits, sizeof(kUnits) / sizeof(kUnits[0])}; }

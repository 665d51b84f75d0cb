// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "Thread.Vars.h"
#include "iAnsiStrings.h"
#include "iDateTime.h"
#include "iFormatSettings.h"
#include "iZRLEncodings.h"
#include "iZRLSystem.h"
#include "uLogs.h"
#include "System.Threading.zv.h"
#include "iScriptingContext.h"
#include "uVariantARC.h"

// Pairs each unit's name with its start-up and shutdown procedures, null where it has none, and
// hands the rows out as one table. Thread.Vars needs no start-up procedure, since its list is
// created by the first registration.
static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"Thread.Vars", nullptr, ThreadVars_Finalize},
    {"iAnsiStrings", iAnsiStrings_Initialize, nullptr},
    {"iZRLEncodings", iZRLEncodings_Initialize, iZRLEncodings_Finalize},
    {"iZRLSystem", iZRLSystem_Initialize, iZRLSystem_Finalize},
    {"iFormatSettings", iFormatSettings_Initialize, iFormatSettings_Finalize},
    {"iDateTime", iDateTime_Initialize, iDateTime_Finalize},
    {"uLogs", uLogs_Initialize, uLogs_Finalize},
    {"System.Threading.zv", SystemThreadingZv_Initialize, SystemThreadingZv_Finalize},
    {"iScriptingContext", iScriptingContext_Initialize, iScriptingContext_Finalize},
    {"uVariantARC", uVariantARC_Initialize, uVariantARC_Finalize},
};

// Skips the blank first row, so pointer and count shift together: 11 rows give a count of 10.
// Without that row Thread.Vars would be dropped.
TUnitTable ZRLUnits() { return {kUnits + 1, static_cast<int>(sizeof kUnits / sizeof kUnits[0]) - 1}; }

// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "fProfilingHandler.h"
#include "uMT940Parsers.h"
#include "uMultiCashDriver.h"
#include "uSEPADriverServices.h"
#include "uSEPAStatementImport.h"
#include "uInventoryCoupon.h"
#include "uLiquidatingList.h"

// The settings dialog's unit (fMultiCashProperties): named here without its
// form headers, which clash with the driver utilities' in one batch.
void fMultiCashPropertiesInitialization();
void fMultiCashPropertiesFinalization();

static const TUnitEntry kUnits[] = {
    {"uMultiCashDriver", uMultiCashDriver_Initialize, uMultiCashDriver_Finalize},
    {"uMT940Parsers", uMT940Parsers_Initialize, nullptr},
    {"uSEPADriverServices", uSEPADriverServices_Initialize, nullptr},
    {"uSEPAStatementImport", uSEPAStatementImport_Initialize, nullptr},
    {"fProfilingHandler", fProfilingHandlerInitialization, fProfilingHandlerFinalization},
    {"fMultiCashProperties", fMultiCashPropertiesInitialization, fMultiCashPropertiesFinalization},
    {"uLiquidatingList", uLiquidatingListInitialization, uLiquidatingListFinalization},
    {"uInventoryCoupon", uInventoryCouponInitialization, uInventoryCouponFinalization},
};

TUnitTable MultiCashUnits() { return {kUnits, sizeof(kUnits) / sizeof(kUnits[0])}; }

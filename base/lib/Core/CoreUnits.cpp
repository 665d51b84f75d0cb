// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "aClasses.h"
#include "iAppContext.h"
#include "iZRLStyle.h"
#include "uObjects.h"
#include "uParams.h"
#include "uPersistent.h"

static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"iAppContext", iAppContextInitialization, iAppContextFinalization},
    {"iZRLStyle", nullptr, iZRLStyleFinalization},
    {"uPersistent", uPersistentInitialization, uPersistentFinalization},
    {"uParams", uParamsInitialization, uParamsFinalization},
    {"aClasses", aClassesInitialization, aClassesFinalization},
    {"uObjects", uObjectsInitialization, uObjectsFinalization},
};

TUnitTable CoreUnits() { return {kUnits + 1, static_cast<int>(sizeof(kUnits) / sizeof(kUnits[0])) - 1}; }

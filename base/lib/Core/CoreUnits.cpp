// Initialization order of this layer's units (link order).
#include "CRPDPH_v1.h"
#include "UnitInit.h"
#include "aClasses.h"
#include "iAppContext.h"
#include "iZRLStyle.h"
#include "uIsirWsCuzkService.h"
#include "uObjects.h"
#include "uParams.h"
#include "uPersistent.h"
#include "uVIESCheckVATService.h"

// The blank first entry only fills index 0; the units start at index 1. A null pointer marks a
// step the unit does not have, as with iZRLStyle, which has a finalization only.
static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"iAppContext", iAppContextInitialization, iAppContextFinalization},
    {"iZRLStyle", nullptr, iZRLStyleFinalization},
    {"uPersistent", uPersistentInitialization, uPersistentFinalization},
    {"uParams", uParamsInitialization, uParamsFinalization},
    {"aClasses", aClassesInitialization, aClassesFinalization},
    {"uObjects", uObjectsInitialization, uObjectsFinalization},
    {"uIsirWsCuzkService", uIsirWsCuzkServiceInitialization, uIsirWsCuzkServiceFinalization},
    {"uVIESCheckVATService", uVIESCheckVATServiceInitialization, uVIESCheckVATServiceFinalization},
    {"CRPDPH_v1", CRPDPH_v1Initialization, CRPDPH_v1Finalization},
};

// Skips the blank entry and takes it off the count: ten entries give a table of nine. The count
// follows the array, so a new unit needs only its line there.
TUnitTable CoreUnits() { return {kUnits + 1, static_cast<int>(sizeof(kUnits) / sizeof(kUnits[0])) - 1}; }

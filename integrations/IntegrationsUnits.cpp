// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "uZvBusinessRollTreeView.h"
#include "uZvDBRollTreeView.h"
#include "uZvVirtualStringTree.h"
#include "uSiteFormIntegrationServices.h"

static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"uZvVirtualStringTree", uZvVirtualStringTreeInitialization, uZvVirtualStringTreeFinalization},
    {"uZvBusinessRollTreeView", uZvBusinessRollTreeViewInitialization, uZvBusinessRollTreeViewFinalization},
    {"uZvDBRollTreeView", uZvDBRollTreeViewInitialization, uZvDBRollTreeViewFinalization},
    {"uSiteFormIntegrationServices", uSiteFormIntegrationServicesInitialization,
     uSiteFormIntegrationServicesFinalization},
};

// Leaves out the blank first row, which has no functions to run: of the five rows the caller gets
// four, starting with uZvVirtualStringTree. The count follows the array, so a new unit needs only
// its row, placed after the blank one.
TUnitTable IntegrationsUnits() { return {kUnits + 1, static_cast<int>(sizeof kUnits / sizeof kUnits[0]) - 1}; }

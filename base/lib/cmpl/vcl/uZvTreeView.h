// The leaf layer's tree view unit: the component layer's control serves as it
// is, so only the unit's start and end are here.
#pragma once

void uZvTreeViewInitialization();
void uZvTreeViewFinalization();

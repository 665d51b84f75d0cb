// The leaf layer's list view unit: the component layer's control serves as it
// is, so only the unit's start and end are here.
#pragma once

void uZvListViewInitialization();
void uZvListViewFinalization();

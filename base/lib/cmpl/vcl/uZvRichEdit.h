// The leaf layer's rich edit unit: the component layer's control serves as it
// is, so only the unit's start and end are here.
#pragma once

void uZvRichEditInitialization();
void uZvRichEditFinalization();

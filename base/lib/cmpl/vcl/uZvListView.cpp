/*
 * Holds the unit's start and end, which do nothing.
 */
#include "uZvListView.h"

void uZvListViewInitialization() {}
void uZvListViewFinalization() {}

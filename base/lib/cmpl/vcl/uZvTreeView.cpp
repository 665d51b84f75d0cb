/*
 * Both functions are empty, as nothing is registered here.
 */
#include "uZvTreeView.h"

void uZvTreeViewInitialization() {}
void uZvTreeViewFinalization() {}

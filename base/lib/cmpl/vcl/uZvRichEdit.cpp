/*
 * Provides empty start and end steps, since nothing is registered here.
 */
#include "uZvRichEdit.h"

void uZvRichEditInitialization() {}
void uZvRichEditFinalization() {}

/*
 * Provides empty start and end steps, since nothing is registered here.
 */
#include "uZvProgressBar.h"

void uZvProgressBarInitialization() {}
void uZvProgressBarFinalization() {}

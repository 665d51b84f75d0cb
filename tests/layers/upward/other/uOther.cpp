// Sideways: other does not stand on high either.

#include "uHigh.h"

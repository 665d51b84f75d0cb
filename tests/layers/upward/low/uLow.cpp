// A low unit that reaches up.
#include "uLow.h"
#include "uHigh.h"

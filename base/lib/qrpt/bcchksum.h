// The modulo-10 check digit of EAN, UPC and the EAN-128 data texts.
#pragma once

#include "System.h"

// AData followed by its check digit: weights 3 and 1 alternating from the
// rightmost character (which weighs 3). A character that is not a digit
// raises the integer-conversion error.
UnicodeString CheckSumModulo10(const UnicodeString& AData);

// GUID texts of the platform: the braced form of 38 characters.
#pragma once

#include "SysUtils.h"

// "{00112233-4455-6677-8899-AABBCCDDEEFF}", upper-case hexadecimal.
UnicodeString GUIDToString(const TGUID& g);
// The braced form, digits of either case; anything else raises
// EConvertError "'%s' is not a valid GUID value".
TGUID StringToGUID(StringView s);
bool TryStringToGUID(StringView s, TGUID& g);
// A new random GUID (version 4) from the system's random source.
TGUID CreateGUID();
inline bool IsEqualGUID(const TGUID& a, const TGUID& b) { return a == b; }

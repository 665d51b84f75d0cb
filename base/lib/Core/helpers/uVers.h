// The framework's own version, fixed for this build. A production build
// (version type 1) is made with the build switch OLVAR_PRODUCTION_BUILD.
#pragma once

#include <cstdint>

#include "System.h"

enum TZvVersionType : uint8_t { vtDevelopment = 0, vtProduction = 1 };

UnicodeString ZvGetVersionString();
int32_t ZvGetMajorVersionInt();
int32_t ZvGetMinorVersionInt();
TZvVersionType ZvGetVersionType();
UnicodeString ZvGetVersionTypeCode();

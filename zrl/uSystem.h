// The system ID this module is built for.
#pragma once

#include <cstdint>

inline constexpr uint8_t ZvBuildSystemID = 0;
inline uint8_t ZvSystemID() { return ZvBuildSystemID; }

// The system ID this module is built for.
#pragma once

#include <cstdint>

inline constexpr uint8_t ZvBuildSystemID = 0;

// A test puts another system in place of the build's (a negative value
// gives the build's back).
inline int& ZvSystemIDForTesting() {
  static int value = -1;
  return value;
}
inline void ZvSetSystemIDForTesting(int AID) { ZvSystemIDForTesting() = AID; }

inline uint8_t ZvSystemID() {
  const int v = ZvSystemIDForTesting();
  return v < 0 ? ZvBuildSystemID : static_cast<uint8_t>(v);
}

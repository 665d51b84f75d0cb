// Tick-count comparisons that survive one wrap of the counter.
#pragma once

#include <cstdint>

struct CFxPerformance {
  static uint32_t GetTickCount();
  static uint64_t GetTickCount64();
  // Less than `of` milliseconds passed from tick to now.
  static bool isLess(uint32_t tick, uint32_t of);
  static bool isLess(uint64_t tick, uint64_t of);
  // Less than `of` lies between tick and endTick.
  static bool isLess(uint64_t tick, uint64_t endTick, uint64_t of);
  static bool isLess32(uint32_t tick, uint32_t endTick, uint32_t of);
  // Not available: fails an assertion.
  static bool CheckInterval(uint64_t start, uint64_t interval);
};

// The platform's millisecond clock: monotonic, read by everything that
// measures elapsed time in milliseconds (the performance ticks, debouncing,
// the in-memory table's loader). Tests replace it by a manual clock that
// only moves when told.
#pragma once

#include <atomic>
#include <cstdint>

// Milliseconds of the active clock (CLOCK_MONOTONIC unless a manual clock
// is installed).
uint64_t PlatformTickCount64();
// Blocks the calling thread for AMilliseconds of the active clock; under a
// manual clock it moves that clock on instead of waiting.
void PlatformSleep(uint32_t AMilliseconds);

// A manual clock installed for its lifetime (one at a time). Reads and
// advances are atomic, so other threads may read it while a test moves it.
class TManualClock {
 public:
  explicit TManualClock(uint64_t start = 1000);
  ~TManualClock();
  TManualClock(const TManualClock&) = delete;
  TManualClock& operator=(const TManualClock&) = delete;

  uint64_t Now() const;
  void Advance(uint64_t ms);
  void Set(uint64_t ms);
};

#include "Clock.h"

#include <time.h>

namespace {
std::atomic<const TManualClock*> gManual{nullptr};
// The manual time lives here, not in the clock object: a thread that saw
// the clock installed may still read the time just after the clock is gone
// (a worker waking while a test ends).
std::atomic<uint64_t> gManualNow{0};
}

uint64_t PlatformTickCount64() {
  if (gManual.load(std::memory_order_acquire)) return gManualNow.load();
  struct timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

void PlatformSleep(uint32_t AMilliseconds) {
  if (gManual.load(std::memory_order_acquire)) {
    gManualNow.fetch_add(AMilliseconds);
    return;
  }
  struct timespec ts{static_cast<time_t>(AMilliseconds / 1000), static_cast<long>(AMilliseconds % 1000) * 1000000L};
  while (::nanosleep(&ts, &ts) != 0) {
  }
}

TManualClock::TManualClock(uint64_t start) {
  gManualNow.store(start);
  gManual.store(this, std::memory_order_release);
}

TManualClock::~TManualClock() {
  const TManualClock* self = this;
  gManual.compare_exchange_strong(self, nullptr);
}

uint64_t TManualClock::Now() const { return gManualNow.load(); }
void TManualClock::Advance(uint64_t ms) { gManualNow.fetch_add(ms); }
void TManualClock::Set(uint64_t ms) { gManualNow.store(ms); }

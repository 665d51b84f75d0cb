#include "Clock.h"

#include <time.h>

namespace {
std::atomic<TManualClock*> gManual{nullptr};
}

uint64_t PlatformTickCount64() {
  if (TManualClock* m = gManual.load(std::memory_order_acquire)) return m->Now();
  struct timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

void PlatformSleep(uint32_t AMilliseconds) {
  if (TManualClock* m = gManual.load(std::memory_order_acquire)) {
    m->Advance(AMilliseconds);
    return;
  }
  struct timespec ts{static_cast<time_t>(AMilliseconds / 1000), static_cast<long>(AMilliseconds % 1000) * 1000000L};
  while (::nanosleep(&ts, &ts) != 0) {
  }
}

TManualClock::TManualClock(uint64_t start) : FNow(start) { gManual.store(this, std::memory_order_release); }

TManualClock::~TManualClock() {
  TManualClock* self = this;
  gManual.compare_exchange_strong(self, nullptr);
}

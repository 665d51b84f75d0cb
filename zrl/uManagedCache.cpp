/*
 * Routes cache time through one process-wide atomic pointer, null meaning the real tick count.
 */
#include "uManagedCache.h"

#include "iPerformance.h"

namespace {
std::atomic<CFxManagedCacheClock::TTickSource> gTickSource{nullptr};
}  // namespace

uint64_t CFxManagedCacheClock::Now() {
  // Loaded once, so a concurrent SetSource cannot null it between test and call.
  TTickSource s = gTickSource.load(std::memory_order_relaxed);
  return s ? s() : CFxPerformance::GetTickCount64();
}

void CFxManagedCacheClock::SetSource(TTickSource ASource) { gTickSource.store(ASource, std::memory_order_relaxed); }

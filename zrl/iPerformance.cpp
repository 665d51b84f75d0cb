#include "iPerformance.h"

#include "SysUtils.h"
#include "Clock.h"
#include "iZRLSystem.h"

uint32_t CFxPerformance::GetTickCount() { return static_cast<uint32_t>(PlatformTickCount64()); }
uint64_t CFxPerformance::GetTickCount64() { return PlatformTickCount64(); }

bool CFxPerformance::isLess32(uint32_t tick, uint32_t endTick, uint32_t of) {
  const uint32_t span = endTick >= tick ? endTick - tick : UINT32_MAX - (tick - endTick);
  return span < of;
}

bool CFxPerformance::isLess(uint64_t tick, uint64_t endTick, uint64_t of) {
  const uint64_t span = endTick >= tick ? endTick - tick : UINT64_MAX - (tick - endTick);
  return span < of;
}

bool CFxPerformance::isLess(uint32_t tick, uint32_t of) { return isLess32(tick, GetTickCount(), of); }
bool CFxPerformance::isLess(uint64_t tick, uint64_t of) { return isLess(tick, GetTickCount64(), of); }

bool CFxPerformance::CheckInterval(uint64_t, uint64_t) {
  ZRL_ASSERT_MSG(false, u"Not implemented");
}

/*
 * Wraps a procedure so that calls coming too soon after its last run are dropped.
 */
#include "Core.Types.h"

#include "Clock.h"
#include "iZRLSystem.h"

TProcRef Func::Debounce(TProcRef proc, uint32_t interval, TTickFunc tick) {
  if (!tick) tick = [] { return static_cast<uint32_t>(PlatformTickCount64()); };
  auto stamp = std::make_shared<uint32_t>(tick());
  return [proc = std::move(proc), interval, tick, stamp] {
    uint32_t now = tick();
    // With an interval of 100 and a stamp of 1000, a call at 1050 is dropped and one at 1100 runs.
    if (now >= *stamp && now - *stamp < interval) return;
    proc();
    *stamp = tick();
  };
}

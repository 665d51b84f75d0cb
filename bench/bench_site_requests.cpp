// The request messenger: delivering a long queue of docked sites' answers
// (time per item), and a queue whose handlers keep every other item, which
// makes each Proceed compact what stays.
#include <benchmark/benchmark.h>

#include <vector>

#include "uSiteRequestMessanger.h"
#include "uSiteRequests.h"

namespace {

// Requests are queued, delivered and cancelled under this one identifier; a different one in
// Proceed would not address the queue filled here.
const TGUID kSite{0xBE7C0001, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};

// Receives the delivered messages. A Result of 0 lets an item go and 1 keeps it queued: with
// KeepOdd set, calls 1, 3, 5 keep theirs and calls 2, 4, 6 do not.
class TAnswerTaker : public TObject {
 public:
  bool KeepOdd = false;
  int Calls = 0;
  void Dispatch(TMessage& Message) override {
    ++Calls;
    Message.Result = KeepOdd && (Calls % 2) ? 1 : 0;
  }
};

// Makes the requests once; the benchmarks queue the same objects again in each pass, so creating
// them is never timed.
std::vector<IRef<IZvSiteRequest>> Requests(int ACount) {
  std::vector<IRef<IZvSiteRequest>> r;
  r.reserve(ACount);
  for (int i = 0; i < ACount; ++i) r.push_back(IRef<IZvSiteRequest>(MakeObj<TZvValidateRequest>()));
  return r;
}

void BM_ProceedDeliversAQueue(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<IRef<IZvSiteRequest>> requests = Requests(count);
  TZvSiteRequestMessenger messenger;
  TAnswerTaker taker;
  for (auto _ : state) {
    state.PauseTiming();
    // Proceed leaves nothing behind here, as every answer is 0, so the queue is refilled with the
    // timer paused.
    for (const auto& r : requests) messenger.Add(r, kSite, 1690, &taker);
    state.ResumeTiming();
    messenger.Proceed(kSite);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ProceedDeliversAQueue)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ProceedCompactsWhatStays(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<IRef<IZvSiteRequest>> requests = Requests(count);
  TZvSiteRequestMessenger messenger;
  TAnswerTaker taker;
  taker.KeepOdd = true;
  for (auto _ : state) {
    state.PauseTiming();
    // Of 1,000 items 500 stay after each pass. Without this they would pile up and every pass
    // would be longer than the last.
    messenger.Cancel(kSite);
    for (const auto& r : requests) messenger.Add(r, kSite, 1690, &taker);
    // Starts the pattern over, so the first item is kept in each pass even if the count is odd.
    taker.Calls = 0;
    state.ResumeTiming();
    messenger.Proceed(kSite);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ProceedCompactsWhatStays)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

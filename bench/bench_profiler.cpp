// The profiler on the job's path: an enter/exit pair while profiling is
// stopped (the normal state of a running system: no lock, no allocation),
// while recording into the temporary file behind the write buffer on one
// and four threads, and the replay of a recording into a counting output.
#include <benchmark/benchmark.h>

#include <atomic>

#include "ProfilerSupport.h"

namespace {

// The extension over the data store of a running system: a temporary
// file behind the write buffer.
struct TBenchProfiler : TProfilerRig {
  TBenchProfiler() : TProfilerRig(true) {}
};

const UnicodeString kBenchClass = u"TZvObjectSpace", kBenchMethod = u"LoadObject";

void BM_ProfilerPairStopped(benchmark::State& state) {
  TBenchProfiler p;
  IRef<IZvProfiler> prof = p.Ace->GetPCHProfiler();
  for (auto _ : state) {
    prof->EnterProc(kBenchClass, kBenchMethod, nullptr);
    prof->ExitProc(kBenchClass, kBenchMethod, nullptr);
  }
}
BENCHMARK(BM_ProfilerPairStopped);

TBenchProfiler* gBenchShared = nullptr;

void BM_ProfilerPairRecording(benchmark::State& state) {
  if (state.thread_index() == 0) {
    gBenchShared = new TBenchProfiler();
    gBenchShared->Ace->Start();
  }
  // The other threads wait in the framework's barrier before the loop.
  IRef<IZvProfiler> prof;
  for (auto _ : state) {
    if (!prof) prof = gBenchShared->Ace->GetPCHProfiler();
    prof->EnterProc(kBenchClass, kBenchMethod, nullptr);
    prof->ExitProc(kBenchClass, kBenchMethod, nullptr);
  }
  state.counters["bytes/pair"] = 28;
  state.SetItemsProcessed(state.iterations());
  prof = nullptr;
  if (state.thread_index() == 0) {
    delete gBenchShared;
    gBenchShared = nullptr;
  }
}
BENCHMARK(BM_ProfilerPairRecording)->Threads(1)->Iterations(2000000)->UseRealTime();
BENCHMARK(BM_ProfilerPairRecording)->Threads(4)->Iterations(1000000)->UseRealTime();

class TBenchCountingOutput : public TInterfacedObject, public virtual IZvProfilerOutputExport {
 public:
  int64_t Events = 0;
  void Init(int64_t) override {}
  int64_t GetPerformanceFrequency() override { return 1; }
  void EnterProc(const IRef<IZvProfilerMathodCallData>&, int64_t, const IRef<IZvMethodData>&) override { ++Events; }
  void ExitProc(const IRef<IZvProfilerMathodCallData>&, int64_t, const IRef<IZvMethodData>&, uint32_t) override {
    ++Events;
  }
  void Finish() override {}
};

void BM_ProfilerReplay(benchmark::State& state) {
  TBenchProfiler p;
  IRef<IZvProfiler> prof = p.Ace->GetBOProfiler();
  int64_t events = 0;
  for (auto _ : state) {
    state.PauseTiming();
    p.Ace->Start();
    for (int i = 0; i < 1000000; ++i) {
      prof->EnterProc(kBenchClass, kBenchMethod, nullptr);
      prof->ExitProc(kBenchClass, kBenchMethod, nullptr);
    }
    p.Ace->Stop();
    auto out = MakeObj<TBenchCountingOutput>();
    state.ResumeTiming();
    p.Ace->ExportStatistics(out, ogbAreaClassMethod);
    events += out->Events;
  }
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProfilerReplay)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The profiling handler frame over 100,000 method statistics: a new list
// with its sort, the filter "[.]Load$", a full paint of the rows in view
// into a 96 PPI picture, and copying every row.
#include <benchmark/benchmark.h>

#include "../tests/profiler_window/FrameFixture.h"
#include "uAppContext.h"

namespace {

// Holds the recorded statistics and the docked frame that shows them. The constructor registers
// the profiler extension and the areas first, then replays ACount enter/exit pairs into Out, and
// docks the frame last.
struct TFrameRig {
  IRef<IZvApplicationContext> Ctx = MakeObj<TZvApplicationContext>(nullptr);
  IRef<TZvProfilerACe> Ace = MakeObj<TZvProfilerACe>();
  IRef<IZvProfilerOutput> Out;
  std::unique_ptr<TForm> Host;
  TZvProfilingHandlerFrame* Frame = nullptr;
  explicit TFrameRig(int ACount) {
    // The areas name classes through the process's repository.
    CreateAppContext();
    ZvResetHeadless();
    Supports<IZvApplicationContextInternals>(Ctx)->RegisterExtension(IZvProfilerACe::IID, Ace);
    ZvQueryExtension<IZvProfilerACe>(Ctx);
    RegisterProfilerAreas(IRef<IZvProfilerACe>(Ace));
    std::vector<std::string> scopes;
    scopes.reserve(static_cast<size_t>(ACount));
    const char* methods[] = {"Load", "Save", "Validate", "LoadEntityValues"};
    // Every name is distinct, since i / 4 picks the class and i % 4 the method: i = 5 gives
    // BO/TClass1/Save. All strings are in place before the first c_str() is taken below, so no
    // push_back moves them afterwards.
    for (int i = 0; i < ACount; ++i)
      scopes.push_back(std::string(i % 2 ? "BO" : "PA") + "/TClass" + std::to_string(i / 4) + "/" + methods[i % 4]);
    std::vector<TProfilerReplayEvent> events;
    events.reserve(scopes.size() * 2);
    int64_t t = 0;
    for (const std::string& s : scopes) {
      events.push_back({1, true, s.c_str(), t += 3});
      // The right side uses the entry time, so a call lasts 1 to 17 ticks: the first enters at 3
      // and leaves at 7, the second runs from 10 to 21.
      events.push_back({1, false, s.c_str(), t += 1 + (t % 17)});
    }
    Out = CFxProfilerOutputStatistic::New(IRef<IZvProfilingHandler>(Ace));
    Out->Init(1000);
    ProfilerReplay(*Supports<IZvProfilerOutputExport>(Out), events);
    Frame = ZvDockedFrame(Host, false);
  }
  // The form goes first, because its frame has been given lists taken from Out; the context is
  // disposed after both.
  ~TFrameRig() {
    Host.reset();
    ZvDisposeProfilerOutput(Out);
    Supports<IZvDisposable>(Ctx)->Dispose();
    ZvResetHeadless();
  }
  IRef<IZvMethodsList> List() { return Supports<IZvMethodsList>(Out); }
};

// Built once on first use and shared, so a benchmark finds the frame as the previous one left it
// and sets its own list before measuring.
TFrameRig& Rig() {
  static TFrameRig rig(100000);
  return rig;
}

void BM_SetMethodsListWithSort(benchmark::State& state) {
  TFrameRig& r = Rig();
  for (auto _ : state) r.Frame->SetMethodsList(r.List());
}
BENCHMARK(BM_SetMethodsListWithSort)->Unit(benchmark::kMillisecond);

void BM_FilterLoad(benchmark::State& state) {
  TFrameRig& r = Rig();
  r.Frame->SetMethodsList(r.List());
  for (auto _ : state) {
    // The $ keeps LoadEntityValues out, leaving the quarter of the methods named exactly Load.
    r.Frame->edMethodStatisticsFilter->SetText(u"[.]Load$");
    r.Frame->ApplyFilter();
    // The filter is cleared off the clock, so each timed pass starts from the full list.
    state.PauseTiming();
    r.Frame->edMethodStatisticsFilter->SetText(u"");
    r.Frame->ApplyFilter();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FilterLoad)->Unit(benchmark::kMillisecond);

void BM_PaintRowsInView(benchmark::State& state) {
  TFrameRig& r = Rig();
  r.Frame->SetMethodsList(r.List());
  TListView* lv = r.Frame->lvMethodStatistics;
  TZvCanvas canvas(lv->Width(), lv->Height());
  for (auto _ : state) lv->PaintTo(&canvas);
}
BENCHMARK(BM_PaintRowsInView)->Unit(benchmark::kMillisecond);

void BM_CopyAllRows(benchmark::State& state) {
  TFrameRig& r = Rig();
  r.Frame->SetMethodsList(r.List());
  for (auto _ : state) {
    TMemoryStream s;
    r.Frame->WriteListView(r.Frame->lvMethodStatistics, s);
    benchmark::DoNotOptimize(s.Size());
  }
}
BENCHMARK(BM_CopyAllRows)->Unit(benchmark::kMillisecond);

}  // namespace

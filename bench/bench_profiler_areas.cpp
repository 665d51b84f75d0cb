// The captions the profiling window builds for its lists: 10,000 persist
// action and application-server entries over 50 persist classes stored in
// the test repository. Each caption opens its descriptor anew (an area keeps
// no cache), so the figure is that of the repository's reads.
#include <benchmark/benchmark.h>

#include "TestBackend.h"
#include "UnitInit.h"
#include "iZRLGuids.h"
#include "rProfilerPSAWrapper.h"
#include "rProfilerSRVWrapper.h"
#include "uAppContext.h"
#include "uProfilerMathodCallData.h"
#include "uRepObj.h"

namespace {

// A fresh application context holding 50 persist classes, whose packed identifiers stay in Classes
// for building the profiler entries. The old context is disposed first, so nothing registered in
// it can answer the descriptors opened here.
struct TAreasBenchRepository {
  IRef<TTestObjectFactory> Factory = MakeObj<TTestObjectFactory>();
  std::vector<UnicodeString> Classes;
  TAreasBenchRepository() {
    InitializeUnits();
    DisposeAppContext();
    CreateAppContext();
    // Registered before the loop, because every descriptor below is constructed over this
    // AppContext().
    Supports<IZvApplicationContextInternals>(AppContext())
        ->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory));
    for (int i = 0; i < 50; ++i) {
      TGUID id = CreateGUID();
      TZvPersistSQLClassDescriptor d(AppContext());
      d.Open(id, toWriteOnly);
      d.Name = u"TClass" + IntToStr(i);
      d.SetCmdClassAction(5, u"select 1");
      d.SetCmdClassActionName(5, u"Načti");
      d.BeginUpdate();
      d.EndUpdate();
      Classes.push_back(ZRLGuid::Pack(id));
    }
  }
  // Leaves a new context without the test factory, so later code in the process still finds an
  // AppContext().
  ~TAreasBenchRepository() {
    DisposeAppContext();
    CreateAppContext();
  }
};

template <class TArea>
void AreasBenchCaptions(benchmark::State& state) {
  TAreasBenchRepository repo;
  auto area = MakeObj<TArea>();
  std::vector<IRef<IZvProfilerMathodCallData>> calls;
  // 50 is even, so an entry's class and method go together: entries 1, 51 and 101 all take class 1
  // with Execute?C5, and class 0 only ever gets Load.
  for (int i = 0; i < 10000; ++i)
    calls.push_back(MakeObj<TZvProfilerMathodCallData>(area->GetArea(), repo.Classes[i % 50],
                                                       i % 2 ? u"Execute?C5" : u"Load", 1));
  // Read after the setup, so the calls that stored the 50 classes stay out of the figure.
  const int opensBefore = repo.Factory->LocalStorage->TotalCalls();
  for (auto _ : state)
    for (const auto& c : calls) {
      benchmark::DoNotOptimize(area->DecodeClass(c));
      benchmark::DoNotOptimize(area->DecodeMethod(c));
    }
  // Class and method captions count together as one entry: 20,000 calls in one iteration would
  // give 2.
  state.counters["storage calls/entry"] =
      double(repo.Factory->LocalStorage->TotalCalls() - opensBefore) / (double(state.iterations()) * 10000);
}

void BM_PersistActionCaptions(benchmark::State& state) { AreasBenchCaptions<TZvProfilerAreaPSA>(state); }
void BM_AppServerCaptions(benchmark::State& state) { AreasBenchCaptions<TZvProfilerAreaAppServer>(state); }
BENCHMARK(BM_PersistActionCaptions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppServerCaptions)->Unit(benchmark::kMillisecond);

}  // namespace

// Run: 1, 3 and 100 operations per request through the in-process test
// backend over the memory pair (requests/s and commands/s), and what Run.Cmd
// adds (pool, profiler wrapper) to a direct Execute on the same service.
#include <benchmark/benchmark.h>

#include "Backend.Run.h"
#include "TestBackend.h"
#include "UnitInit.h"

namespace {

struct TBench {
  TBench() {
    InitializeUnits();
    ZvBackendRunClearThreadVars();
    factory->Backend = backend;
    app.Register(IZvServicePoolACe::IID, pool);
    app.Register(IZvObjectFactoryACe::IID, factory);
  }
  ~TBench() { ZvBackendRunClearThreadVars(); }
  TTestAppContext app;
  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  IRef<TTestServicePool> pool = MakeObj<TTestServicePool>();
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
};

void BM_RunOps(benchmark::State& state) {
  TBench b;
  std::vector<TOp<TVoid>> ops;
  for (int64_t i = 0; i < state.range(0); ++i) ops.push_back(Op::FromCmd(TEmptyCmd::New()));
  TVec<TOp<TVoid>> vec = Vec::Create(ops);
  auto none = Maybe::Nothing<TSessionConnectionItem>();
  for (auto _ : state) Run::Ops(b.app.Context(), none, vec);
  state.counters["requests/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["commands/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunOps)->Arg(1)->Arg(3)->Arg(100);

// A service that answers at once, so only the overhead around it counts.
class TNullService : public TInterfacedObject, public virtual IService {
 public:
  IRef<IMsg> Execute(const IRef<ICmd>&, const TMaybe<TSessionConnectionItem>&) override { return fReply; }

 private:
  IRef<IMsg> fReply = IRef<IMsg>(TEmptyMsg::New());
};

void BM_DirectExecute(benchmark::State& state) {
  IRef<IService> service = MakeObj<TNullService>();
  IRef<ICmd> cmd = TEmptyCmd::New();
  auto none = Maybe::Nothing<TSessionConnectionItem>();
  for (auto _ : state) benchmark::DoNotOptimize(service->Execute(cmd, none));
}
BENCHMARK(BM_DirectExecute);

void BM_RunCmdOverhead(benchmark::State& state) {
  TBench b;
  b.pool->Put(MakeObj<TNullService>());
  IRef<ICmd> cmd = TEmptyCmd::New();
  auto none = Maybe::Nothing<TSessionConnectionItem>();
  for (auto _ : state) benchmark::DoNotOptimize(Run::Cmd(b.app.Context(), none, cmd));
}
BENCHMARK(BM_RunCmdOverhead);

}  // namespace

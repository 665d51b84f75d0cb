// Raising and catching a framework error, with raise tracking off and on
// (the raising thread's stack captured and a notifier called; the
// exception-hook log disabled, so only its count moves) and with the hook
// log writing to a disabled target. Parsers of outside input raise once
// for every bad file, so this cost stays small.
#include <benchmark/benchmark.h>

#include "UnitInit.h"
#include "uError.h"
#include "uExceptionHookLog.h"

namespace {

__attribute__((noinline)) void Raise(int i) { throw ZvError(42, u"bad input", esSerious); }

__attribute__((noinline)) void Nested(int depth, int i) {
  if (depth == 0) Raise(i);
  Nested(depth - 1, i);
  benchmark::ClobberMemory();
}

void Loop(benchmark::State& state, int depth) {
  for (auto _ : state) {
    try {
      Nested(depth, 1);
    } catch (const ZvError& e) {
      benchmark::DoNotOptimize(e.ErrorCode());
    }
  }
}

void BM_RaiseUntracked(benchmark::State& state) { Loop(state, static_cast<int>(state.range(0))); }

void BM_RaiseTracked(benchmark::State& state) {
  InitializeUnits();
  TZvExceptionHookLog* log = ZvExceptionHookLog();
  log->SetEnabled(false);
  CFxExceptionProvider::Hook();
  CFxExceptionProvider::AddNotifier(log->GetExceptNotifier());
  Loop(state, static_cast<int>(state.range(0)));
  CFxExceptionProvider::RemoveNotifier(log->GetExceptNotifier());
  CFxExceptionProvider::Unhook();
}

}  // namespace

BENCHMARK(BM_RaiseUntracked)->Arg(0)->Arg(20);
BENCHMARK(BM_RaiseTracked)->Arg(0)->Arg(20);

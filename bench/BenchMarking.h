// The grid marking benchmarks' shared round: the test items' identifiers
// ("R1" onwards) spread over the rows, unmarked from every row.
#pragma once

#include <benchmark/benchmark.h>

#include "uParams.h"

// Each round marks every row (not timed), then unmarks 10,000 identifier
// parameters spread over the ARows rows.
template <class TGrid>
void ZvBenchUnmarkSpreadIDs(benchmark::State& state, TGrid* AGrid, int ARows) {
  TZvParameters params;
  for (int i = 1; i <= ARows; i += ARows / 10000)
    params.NewFromDataType(dtString, u"")->SetAsString(u"R" + IntToStr(i));
  for (auto _ : state) {
    state.PauseTiming();
    AGrid->SelectAll();
    state.ResumeTiming();
    benchmark::DoNotOptimize(AGrid->UnSelectRows(&params));
  }
}

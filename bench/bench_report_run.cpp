// A report run: 10,000 records (and ten times as many) in groups of 100, five
// framed printables a detail band, page header and footer, into the
// metafile destination of a virtual 96-dpi printer, with and without an
// export filter (pages/s and records/s).
#include <benchmark/benchmark.h>

#include "ReportBench.h"

namespace {

constexpr int kRecords = 10000;

// First arg: with the export filter; second: the records.
void BM_ReportRun(benchmark::State& state) {
  const int records = int(state.range(1));
  TBenchGroupedReport report(records);
  TQRExportFilter filter(u"");
  if (state.range(0)) report.Rep->SetExportFilter(&filter);
  int pages = 0;
  for (auto _ : state) pages = report.Run();
  report.Rep->SetExportFilter(nullptr);
  state.counters["pages"] = pages;
  state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["records/s"] = benchmark::Counter(double(records) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportRun)
    ->ArgsProduct({{0, 1}, {kRecords, 10 * kRecords}})
    ->ArgNames({"filter", "rows"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// A report run: 10,000 records in 100 groups, five framed printables a
// detail band, page header and footer, into the metafile destination of a
// virtual 96-dpi printer, with and without an export filter (pages/s and
// ms per 1,000 records).
#include <benchmark/benchmark.h>

#include "ReportBench.h"

namespace {

constexpr int kRecords = 10000;

void BM_ReportRun(benchmark::State& state) {
  TBenchGroupedReport report(kRecords);
  TQRExportFilter filter(u"");
  if (state.range(0)) report.Rep->SetExportFilter(&filter);
  int pages = 0;
  for (auto _ : state) pages = report.Run();
  report.Rep->SetExportFilter(nullptr);
  state.counters["pages"] = pages;
  state.counters["pages/s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["records/s"] = benchmark::Counter(double(kRecords) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

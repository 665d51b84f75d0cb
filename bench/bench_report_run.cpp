// A report run: 10,000 records in 100 groups, five framed printables a
// detail band, page header and footer, into the metafile destination of a
// virtual 96-dpi printer, with and without an export filter (pages/s and
// ms per 1,000 records).
#include <benchmark/benchmark.h>

#include "ReportBench.h"

namespace {

constexpr int kRecords = 10000;

struct TBenchReport : TBenchReportBase {
  TBenchReport() {
    Data->Open();
    for (int i = 0; i < kRecords; ++i) Data->AppendRecord({Variant(i / 100), Variant(UnicodeString(u"Položka"))});
    Rep->SetDataSet(Data);
    Band(rbPageHeader, 15);
    Band(rbPageFooter, 10);
    auto* group = new TQRGroup(Form.get());
    group->SetParent(Rep);
    group->SetExpression(u"A");
    group->Size()->SetUnits(TQRUnit::MM);
    group->Size()->SetHeight(8);
    group->SetFooterBand(Band(rbGroupFooter, 6));
    TQRBand* detail = Band(rbDetail, 6);
    for (int i = 0; i < 5; ++i) {
      auto* p = new TQRPrintable(Form.get());
      p->SetParent(detail);
      p->Size()->SetUnits(TQRUnit::MM);
      p->Size()->SetLeft(5 + i * 38);
      p->Size()->SetTop(1);
      p->Size()->SetWidth(34);
      p->Size()->SetHeight(4);
      p->Frame()->SetDrawBottom(true);
    }
  }
};

void BM_ReportRun(benchmark::State& state) {
  TBenchReport report;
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

// The report object model: building a report of 50 bands carrying 500
// shapes on a form and tearing it down, writing that form to a component
// stream and reading it back (ms), and one rebuild of the band order of a
// report of 200 bands (µs).
#include <benchmark/benchmark.h>

#include <memory>

#include "Filer.h"
#include "Forms.h"
#include "QRCtrls.h"
#include "QuickRpt.h"

namespace {

// Makes one kind of synthetic report and times separate stages of its life on it. Build supplies
// the component tree to each benchmark, and Write turns such a tree into bytes for both streaming
// cases. The setup stays outside the timed loop, except where creation itself is measured.
// QuickRptInitialization runs before the first component is made.
constexpr int kBands = 50;
constexpr int kPrintablesPerBand = 10;

const TQRBandType kTypes[] = {rbTitle, rbPageHeader, rbDetail, rbColumnHeader, rbPageFooter, rbSummary,
                              rbGroupHeader, rbGroupFooter};

// Each component is constructed with AForm, while the parents nest: report, band, shape. Nothing
// here deletes them, so the returned pointer is good only as long as the form lives.
TQuickRep* Build(TForm* AForm, int ABands, int APrintablesPerBand) {
  auto* rep = new TQuickRep(AForm);
  rep->SetName(u"Report");
  rep->SetParent(AForm);
  for (int i = 0; i < ABands; ++i) {
    auto* band = new TQRBand(AForm);
    band->SetParent(rep);
    // The types repeat every eight bands: of 50 bands, the first two types get seven each and the
    // other six get six.
    band->SetBandType(kTypes[i % 8]);
    for (int j = 0; j < APrintablesPerBand; ++j) {
      auto* s = new TQRShape(AForm);
      s->SetParent(band);
      s->SetBounds(10 + j * 40, 4, 36, 20);
    }
  }
  return rep;
}

TBytes Write(TComponent* ARoot) {
  TMemoryStream m;
  TWriter w(m);
  w.WriteRootComponent(ARoot);
  return m.Bytes();
}

void BM_CreateAndDestroyReport(benchmark::State& state) {
  QuickRptInitialization();
  for (auto _ : state) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName(u"BenchForm");
    benchmark::DoNotOptimize(Build(form.get(), kBands, kPrintablesPerBand));
    form.reset();
  }
}
BENCHMARK(BM_CreateAndDestroyReport)->Unit(benchmark::kMillisecond);

void BM_StreamReportOut(benchmark::State& state) {
  QuickRptInitialization();
  TForm form(nullptr);
  form.SetName(u"BenchForm");
  Build(&form, kBands, kPrintablesPerBand);
  size_t bytes = 0;
  for (auto _ : state) bytes = Write(&form).size();
  state.counters["stream kB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK(BM_StreamReportOut)->Unit(benchmark::kMillisecond);

void BM_StreamReportIn(benchmark::State& state) {
  QuickRptInitialization();
  TBytes bytes;
  {
    // The source form is gone when this block ends, so the loop reads from the bytes alone.
    TForm form(nullptr);
    form.SetName(u"BenchForm");
    Build(&form, kBands, kPrintablesPerBand);
    bytes = Write(&form);
  }
  for (auto _ : state) {
    TForm copy(nullptr);
    TMemoryStream in(bytes);
    TReader r(in);
    r.ReadRootComponent(&copy);
    benchmark::DoNotOptimize(copy.ComponentCount());
  }
}
BENCHMARK(BM_StreamReportIn)->Unit(benchmark::kMillisecond);

void BM_RebuildBandList(benchmark::State& state) {
  QuickRptInitialization();
  TForm form(nullptr);
  form.SetName(u"BenchForm");
  // Zero printables skip Build's inner loop, leaving 200 empty bands, 25 of each type.
  TQuickRep* rep = Build(&form, 200, 0);
  for (auto _ : state) {
    rep->RebuildBandList();
    benchmark::DoNotOptimize(rep->BandList()->GetCount());
  }
}
BENCHMARK(BM_RebuildBandList)->Unit(benchmark::kMicrosecond);

}  // namespace

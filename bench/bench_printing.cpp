// The printing floor: recording one report page of 2,000 text records and
// 500 rectangles into a metafile (records per second), playing it into an
// A4 page at 200 pixels per inch (1654 x 2339; milliseconds a play), and
// reading plus applying the printer settings on the virtual backend
// (calls per second).
#include <benchmark/benchmark.h>

#include "Metafile.h"
#include "Printers.h"
#include "QRPrntr.h"
#include "Thread.Printers.h"

namespace {

void RecordPage(TMetafile& AMetafile) {
  AMetafile.SetWidth(1654);
  AMetafile.SetHeight(2339);
  TMetafileCanvas c(AMetafile, nullptr);
  c.Font.SetName(u"Liberation Sans");
  c.Font.SetHeight(-12);
  c.Brush.SetStyle(bsClear);
  for (int i = 0; i < 2000; ++i) c.TextOut(40 + (i % 8) * 200, 40 + (i / 8) * 9, u"Položka 12345,67 Kč");
  c.Brush.SetStyle(bsSolid);
  for (int i = 0; i < 500; ++i) {
    c.Brush.SetColor(i % 2 ? clWhite : clSilver);
    c.Rectangle(Rect(30 + (i % 10) * 160, 30 + (i / 10) * 45, 180 + (i % 10) * 160, 70 + (i / 10) * 45));
  }
}

int RecordCount(const TMetafile& AMetafile) {
  int n = 0;
  EnumEnhMetaFile(AMetafile, [&](const uint8_t*, uint32_t) { return ++n, true; });
  return n;
}

void BM_RecordPage(benchmark::State& state) {
  int records = 0;
  for (auto _ : state) {
    TMetafile m;
    RecordPage(m);
    records = RecordCount(m);
    benchmark::DoNotOptimize(m.Bytes().data());
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordPage)->Unit(benchmark::kMillisecond);

void BM_PlayPage(benchmark::State& state) {
  TMetafile m;
  RecordPage(m);
  TZvCanvas page(1654, 2339, clWhite);
  TCanvas c(&page);
  for (auto _ : state) PlayEnhMetaFile(c, m, Rect(0, 0, 1654, 2339));
  state.counters["records"] = RecordCount(m);
}
BENCHMARK(BM_PlayPage)->Unit(benchmark::kMillisecond);

void BM_ReadAndApplySettings(benchmark::State& state) {
  TZvVirtualPrinterBackend backend;
  TZvPrinterDestination d = ZvPrinterDestination(u"PDup", u"PDup Driver", u"USB001", DM_ALLFIELDS);
  d.PixelsX = d.PixelsY = 300;
  d.PhysicalWidth = 2480;
  d.PhysicalHeight = 3508;
  d.Default = true;
  backend.Printers.push_back(d);
  TZvPrinterBackend* old = ZvSetPrinterBackend(&backend);
  {
    TThreadPrinter printer;
    TPrinterSettings settings;
    settings.SetPrinter(&printer);
    for (auto _ : state) {
      settings.GetPrinterSettings();
      settings.SetCopies(2);
      settings.ApplySettings();
      backend.ClearLog();
    }
  }
  ZvSetPrinterBackend(old == &backend ? nullptr : old);
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadAndApplySettings);

}  // namespace

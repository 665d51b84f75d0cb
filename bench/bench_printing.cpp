// The printing floor: recording one report page of 2,000 text records and
// 500 rectangles into a metafile (records per second), playing it into an
// A4 page at 200 pixels per inch (1654 x 2339; milliseconds a play), and
// reading plus applying the printer settings on the virtual backend
// (calls per second), and printing a five-page report job onto the
// virtual printer at 96 and at 600 pixels per inch (milliseconds a job,
// the document's size in kilobytes).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Barcode.h"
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

// A report's page as the report records it, in tenths of a millimetre on
// A4: a title, 40 rows of four columns with a rule under each and three
// symbols a row (Code 128, EAN-13, Code 39), a chart of columns and a
// picture.
void RecordReportPage(TMetafile& AMetafile, int APage) {
  AMetafile.SetWidth(2100);
  AMetafile.SetHeight(2970);
  TMetafileCanvas c(AMetafile, nullptr);
  c.Font.SetName(u"Liberation Sans");
  c.Brush.SetStyle(bsClear);
  c.Font.SetHeight(-50);
  c.TextOut(100, 80, u"Výpis z účtu, strana " + IntToStr(APage));
  c.Font.SetHeight(-28);
  for (int row = 0; row < 40; ++row) {
    const int y = 200 + row * 60;
    c.TextOut(100, y, u"Platba " + IntToStr(APage * 100 + row));
    c.TextOut(400, y, u"2026-12-17");
    c.TextOut(600, y, u"1 234,56 Kč");
    c.Pen = TPen(clGray, 2);
    c.MoveTo(100, y + 55);
    c.LineTo(2000, y + 55);
    const struct {
      TBarcodeType Typ;
      const char16_t* Text;
      int Left;
    } symbols[] = {{bcCode128B, u"RR123456789CZ", 850}, {bcCodeEAN13, u"590123412345", 1250}, {bcCode39, u"OLVAR 39", 1600}};
    for (const auto& s : symbols) {
      TAsBarcode b(nullptr);
      b.SetTyp(s.Typ);
      b.SetText(s.Text);
      b.SetModul(2);
      b.SetLeft(s.Left);
      b.SetTop(y);
      b.SetHeight(45);
      b.DrawBarcode(c);
    }
  }
  c.Brush.SetStyle(bsSolid);
  for (int i = 0; i < 12; ++i) {
    c.Brush.SetColor(i % 2 ? clNavy : clTeal);
    c.Rectangle(Rect(150 + i * 80, 2850 - (i * 37 % 200) - 60, 210 + i * 80, 2850));
  }
  static TBitmap* picture = [] {
    auto* b = new TBitmap(64, 48);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) b->SetPixel(x, y, static_cast<TColor>(RGB(x * 4, y * 5, 128)));
    return b;
  }();
  c.StretchDraw(Rect(1500, 2650, 1900, 2950), *picture);
}

void BM_PrintFivePageReport(benchmark::State& state) {
  const int dpi = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<TMetafile>> pages;
  for (int i = 1; i <= 5; ++i) {
    pages.push_back(std::make_unique<TMetafile>());
    RecordReportPage(*pages.back(), i);
  }
  TZvVirtualPrinterBackend backend;
  TZvPrinterDestination d = ZvPrinterDestination(u"Bench", u"Bench Driver", u"FILE:", DM_ALLFIELDS);
  d.PixelsX = d.PixelsY = dpi;
  d.PhysicalWidth = 8268 * dpi / 1000;
  d.PhysicalHeight = 11693 * dpi / 1000;
  d.Default = true;
  backend.Printers.push_back(d);
  TZvPrinterBackend* old = ZvSetPrinterBackend(&backend);
  size_t bytes = 0;
  {
    TPrinter printer;
    for (auto _ : state) {
      printer.BeginDoc();
      for (size_t i = 0; i < pages.size(); ++i) {
        if (i) printer.NewPage();
        StretchDraw(printer.Canvas(), Rect(0, 0, printer.PageWidth(), printer.PageHeight()), *pages[i]);
      }
      printer.EndDoc();
      bytes = printer.Documents().back().size();
    }
  }
  ZvSetPrinterBackend(old == &backend ? nullptr : old);
  state.counters["kB"] = static_cast<double>(bytes) / 1000;
}
BENCHMARK(BM_PrintFivePageReport)->Arg(96)->Arg(600)->Unit(benchmark::kMillisecond);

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

// The preview of the grouped report of 10,000 records: turning 200 pages of
// a finished job, each fetched and painted into an 800 x 600 cairo image at
// zoom 25 and 100 (ms per page); and a background preview from its start to
// its first page shown (ms).
#include <benchmark/benchmark.h>

#include <chrono>

#include "PictureFonts.h"
#include "QRPrntr.h"
#include "ReportBench.h"

namespace {

constexpr int kRecords = 10000;
constexpr int kTurned = 200;

// The report with a preview of 800 x 600 on a shown form, painting into a
// cairo image where the preview lies on the screen.
struct TBenchPreview : TBenchGroupedReport {
  TBenchPreview() : TBenchGroupedReport(kRecords) {
    Host = std::make_unique<TForm>(nullptr);
    Host->SetBorderStyle(TFormBorderStyle::bsNone);
    Host->SetBounds(0, 0, 800, 600);
    Preview = new TQRPreview(Host.get());
    Preview->SetParent(Host.get());
    Preview->SetBounds(0, 0, 800, 600);
    Host->Show();
    Preview->Handle();
    // The report's window, made on this thread before a background run.
    Rep->Handle();
  }
  ~TBenchPreview() {
    ZvSetPaintTarget(nullptr);
    ZvClearPaintLog();
    Host.reset();
  }
  void PaintInto(TZvCanvas* ACanvas) { ZvSetPaintTarget(ACanvas, Preview->ClientToScreen(TPoint{0, 0})); }
  TZvPictureFonts Fonts;
  std::unique_ptr<TForm> Host;
  TQRPreview* Preview = nullptr;
};

void BM_PreviewTurnPages(benchmark::State& state) {
  TBenchPreview b;
  b.Data->First();
  b.Rep->Prepare();
  TQRPrinter* printer = b.Rep->QRPrinter();
  if (!printer || printer->PageCount() < kTurned) {
    state.SkipWithError("the report made too few pages");
    return;
  }
  b.Preview->SetQRPrinter(printer);
  b.Preview->SetZoom(static_cast<int>(state.range(0)));
  // A page turned paints the page: seen once in a recording canvas.
  {
    TZvRecordingCanvas probe(800, 600);
    b.PaintInto(&probe);
    b.Preview->SetPageNumber(2);
    if (probe.Calls.empty() || !b.Preview->PreviewImage()->ImageOK()) {
      state.SkipWithError("turning a page painted nothing");
      return;
    }
  }
  TZvCanvas canvas(800, 600);
  b.PaintInto(&canvas);
  for (auto _ : state)
    for (int n = 1; n <= kTurned; ++n) b.Preview->SetPageNumber(n);
  state.counters["pages"] = printer->PageCount();
  // Seconds a page (shown with its SI prefix: "1.2m" is 1.2 ms).
  state.counters["s/page"] =
      benchmark::Counter(double(kTurned) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  b.Preview->SetQRPrinter(nullptr);
}
BENCHMARK(BM_PreviewTurnPages)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

// From PreviewModeless to page 1 in the preview's image, the main thread
// pumping the page notices of the background run; the run is then closed
// (cancelled) outside the time.
void BM_BackgroundPreviewFirstPage(benchmark::State& state) {
  TBenchPreview b;
  TQRPreview* preview = nullptr;
  b.Rep->OnPreview = [&](TObject* Sender) {
    preview = new TQRPreview(b.Host.get());
    preview->SetParent(b.Host.get());
    preview->SetBounds(0, 0, 800, 600);
    preview->SetQRPrinter(static_cast<TQRPrinter*>(Sender));
  };
  TZvCanvas canvas(800, 600);
  b.PaintInto(&canvas);
  for (auto _ : state) {
    b.Data->First();
    const auto start = std::chrono::steady_clock::now();
    b.Rep->PreviewModeless();
    while (preview && !preview->PreviewImage()->ImageOK()) Application()->ProcessMessages();
    const auto shown = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    if (!preview) {
      state.SkipWithError("no preview was shown");
      break;
    }
    // The preview goes first (it lets go of the printer), then the close
    // cancels the run.
    delete preview;
    preview = nullptr;
    if (TQRPrinter* p = b.Rep->QRPrinter()) p->ClosePreview(nullptr);
    b.Rep->WaitForBackground();
    Application()->ProcessMessages();
  }
}
BENCHMARK(BM_BackgroundPreviewFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

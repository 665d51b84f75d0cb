// A string grid of 100,000 rows by 20 columns: filling it (cells per
// second), one full paint of a 1920 x 1080 client into the recording
// canvas and into a cairo image, Down keys with their repaint, a one-row
// scroll with its repaint, and the scroll-range update.
#include <benchmark/benchmark.h>

#include <memory>

#include "Forms.h"
#include "BenchGridPaint.h"
#include "uVclGrids.h"

namespace {

constexpr int kRows = 100000, kCols = 20;

void Fill(TZVclStringGrid& G) {
  G.BeginUpdate();
  G.SetColCount(kCols);
  G.SetRowCount(kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) G.SetCells(c, r, IntToStr(r * kCols + c));
  G.EndUpdate();
}

// The grid on a shown form of full-HD size, filled once.
struct TGridForm {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TZVclStringGrid* Grid;
  TGridForm() {
    Form->SetBounds(0, 0, 1940, 1100);
    Grid = new TZVclStringGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBorderStyle(TFormBorderStyle::bsNone);
    Grid->SetScrollBars(ssNone);
    Grid->SetBounds(0, 0, 1920, 1080);
    Fill(*Grid);
    Form->Show();
    Grid->SetFocus();
    ZvPump();
  }
};

TGridForm& Shared() {
  static TGridForm* f = [] {
    ZvResetHeadless();
    return new TGridForm();
  }();
  return *f;
}

void BM_GridFill(benchmark::State& state) {
  for (auto _ : state) {
    TZVclStringGrid g(nullptr);
    Fill(g);
    benchmark::DoNotOptimize(g.Cells(5, kRows - 1));
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kRows} * kCols);
}
BENCHMARK(BM_GridFill)->Iterations(2)->Unit(benchmark::kMillisecond);

// Arg: 0 the recording canvas, 1 a cairo image.
void BM_GridPaint(benchmark::State& state) { ZvBenchFullPaint(state, Shared().Grid); }
BENCHMARK(BM_GridPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 1,000 Down keys, each painted (cairo image), per key.
void BM_GridDownKeys(benchmark::State& state) {
  TGridForm& f = Shared();
  TZvCanvas canvas(1920, 1080);
  ZvSetPaintTarget(&canvas, f.Grid->ClientToScreen(TPoint{0, 0}));
  f.Grid->MoveColRow(1, 1, true, true);
  f.Grid->Update();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      f.Grid->Perform(WM_KEYDOWN, VK_DOWN, 0);
      f.Grid->Update();
    }
    state.PauseTiming();
    f.Grid->MoveColRow(1, 1, true, true);
    f.Grid->Update();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  ZvSetPaintTarget(nullptr);
  ZvClearPaintLog();
}
BENCHMARK(BM_GridDownKeys)->Unit(benchmark::kMillisecond);

// One row down by the scroll bar, with the repaint of the uncovered strip.
void BM_GridScrollRow(benchmark::State& state) {
  TGridForm& f = Shared();
  TZvCanvas canvas(1920, 1080);
  ZvSetPaintTarget(&canvas, f.Grid->ClientToScreen(TPoint{0, 0}));
  f.Grid->SetTopRow(1);
  f.Grid->Update();
  for (auto _ : state) {
    if (f.Grid->TopRow() > kRows - 100) {
      state.PauseTiming();
      f.Grid->SetTopRow(1);
      f.Grid->Update();
      state.ResumeTiming();
    }
    f.Grid->ModifyScrollPosition(SB_VERT, SB_LINEDOWN, 0, true);
    f.Grid->Update();
  }
  ZvSetPaintTarget(nullptr);
  ZvClearPaintLog();
}
BENCHMARK(BM_GridScrollRow)->Unit(benchmark::kMicrosecond);

void BM_GridUpdateScrollRanges(benchmark::State& state) {
  TGridForm& f = Shared();
  f.Grid->SetScrollBars(ssBoth);
  for (auto _ : state) f.Grid->UpdateScrollRanges();
  f.Grid->SetScrollBars(ssNone);
}
BENCHMARK(BM_GridUpdateScrollRanges)->Unit(benchmark::kMicrosecond);

}  // namespace

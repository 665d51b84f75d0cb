// A data-aware grid of 20 columns over an in-memory table of 100,000 rows
// and of ten times as many: a full paint of a 1920 x 1080 client into the
// recording canvas and into a cairo image, a one-record scroll with its
// repaint, one layout, and a paint of 40 rows while every second row is
// marked (marked-row lookups).
#include <benchmark/benchmark.h>

#include <memory>

#include "Forms.h"
#include "BenchGridPaint.h"
#include "BenchGridTable.h"
#include "uVclDBGrids.h"

namespace {

constexpr int kRows = 100000, kCols = 20;

class TBenchTable : public TZvBenchGridTable {
 public:
  explicit TBenchTable(int ARows) : TZvBenchGridTable(ARows, kCols) {}
};

// Marks the current row in the painting of marked rows.
class TBenchGrid : public TZVclDBGrid {
 public:
  using TZVclDBGrid::TZVclDBGrid;
  bool ActiveRowSelected() override {
    return DataLink()->Active() && SelectedRows()->Find(DataLink()->DataSet()->Bookmark().Bytes());
  }
};

struct TBenchForm {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TBenchTable> Table;
  std::unique_ptr<TDataSource> Source = std::make_unique<TDataSource>(nullptr);
  TBenchGrid* Grid;
  explicit TBenchForm(int ARows) : Table(std::make_unique<TBenchTable>(ARows)) {
    Form->SetBounds(0, 0, 1940, 1100);
    Source->SetDataSet(Table.get());
    Grid = new TBenchGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBorderStyle(TFormBorderStyle::bsNone);
    Grid->SetBounds(0, 0, 1920, 1080);
    Grid->SetDataSource(Source.get());
    Form->Show();
    Grid->SetFocus();
    ZvPump();
  }
};

// The form of the table size asked for, made again when the size changes
// (one form is shown at a time: a second one would cover the first).
TBenchForm& Shared(int ARows) {
  static TBenchForm* f = nullptr;  // kept to the end, as the process's last form
  static int rows = 0;
  if (!f || rows != ARows) {
    if (!f) ZvResetHeadless();
    delete f;
    f = new TBenchForm(ARows);
    rows = ARows;
  }
  return *f;
}

// The table's rows: today's size and ten times as many.
void Rows(benchmark::internal::Benchmark* b) {
  for (int rows : {kRows, 10 * kRows}) b->Arg(rows);
  b->ArgName("rows");
}

// First arg: 0 the recording canvas, 1 a cairo image; second: the rows.
void BM_DBGridPaint(benchmark::State& state) { ZvBenchFullPaint(state, Shared(int(state.range(1))).Grid); }
BENCHMARK(BM_DBGridPaint)
    ->ArgsProduct({{0, 1}, {kRows, 10 * kRows}})
    ->ArgNames({"", "rows"})
    ->Unit(benchmark::kMillisecond);

// One record down past the last visible row: one band scroll and the
// repaint of the uncovered row (cairo image).
void BM_DBGridScrollRecord(benchmark::State& state) {
  TBenchForm& f = Shared(int(state.range(0)));
  TZvCanvas canvas(1920, 1080);
  ZvSetPaintTarget(&canvas, f.Grid->ClientToScreen(TPoint{0, 0}));
  f.Table->MoveBy(f.Grid->VisibleRowCount());
  f.Grid->Update();
  for (auto _ : state) {
    if (f.Table->Eof()) {
      state.PauseTiming();
      f.Table->First();
      f.Table->MoveBy(f.Grid->VisibleRowCount());
      f.Grid->Update();
      state.ResumeTiming();
    }
    f.Table->Next();
  }
  f.Table->First();
  ZvSetPaintTarget(nullptr);
  ZvClearPaintLog();
}
BENCHMARK(BM_DBGridScrollRecord)->Apply(Rows)->Unit(benchmark::kMicrosecond);

void BM_DBGridInternalLayout(benchmark::State& state) {
  TBenchForm& f = Shared(int(state.range(0)));
  for (auto _ : state) f.Grid->InternalLayout();
}
BENCHMARK(BM_DBGridInternalLayout)->Apply(Rows)->Unit(benchmark::kMicrosecond);

// A paint of 40 rows (a client 40 rows high) while every second row is
// marked (50,000 of today's table).
void BM_DBGridMarkedPaint(benchmark::State& state) {
  const int rows = int(state.range(0));
  TBenchForm& f = Shared(rows);
  f.Grid->SetOptions(f.Grid->Options() + TDBGridOptions{dgMultiSelect});
  TBookmarkList* marks = f.Grid->SelectedRows();
  marks->BeginUpdate();
  f.Table->DisableControls();
  f.Table->First();
  for (int r = 0; r < rows; r += 2) {
    marks->AddBookmark(f.Table->Bookmark().Bytes());
    f.Table->MoveBy(2);
  }
  f.Table->First();
  f.Table->EnableControls();
  marks->EndUpdate();
  const int h = 22 * 41;
  f.Grid->SetBounds(0, 0, 1920, h);
  ZvPump();
  TZvRecordingCanvas canvas(1920, h);
  ZvSetPaintTarget(&canvas, f.Grid->ClientToScreen(TPoint{0, 0}));
  for (auto _ : state) {
    canvas.Calls.clear();
    f.Grid->Invalidate();
    f.Grid->Update();
  }
  state.counters["marks"] = marks->Count();
  ZvSetPaintTarget(nullptr);
  ZvClearPaintLog();
  marks->Clear();
  f.Grid->SetBounds(0, 0, 1920, 1080);
}
BENCHMARK(BM_DBGridMarkedPaint)->Apply(Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

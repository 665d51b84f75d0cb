// The multi-line grid: twenty columns on two lines over 100,000 records of
// a memory data set (and over ten times as many), painted whole into a
// 1920 x 1080 client, a record move painted from the row cache, the layouts
// rebuilt with 200 columns, and a search in the marks of every other row,
// inverting the marks of 50,000 and 500,000 rows half marked; marking all,
// inverting, marking and unmarking 10,000 identifiers over 100,000 data
// items (and over ten times as many), marking all under a record filter.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/cmpl_dbgrid/DataItemsSet.h"
#include "BenchMarking.h"

#include "Canvas.h"
#include "Forms.h"
#include "RxMemDS.h"
#include "WinApi.h"
#include "uAppContext.h"
#include "uZvMultiGrid.h"

namespace {

constexpr int kRows = 100000;

// The rows: today's size and ten times as many.
void Rows(benchmark::internal::Benchmark* b) {
  for (int rows : {kRows, 10 * kRows}) b->Arg(rows);
  b->ArgName("rows");
}

std::unique_ptr<TRxMemoryData> NewTable(int ARows) {
  auto d = std::make_unique<TRxMemoryData>(nullptr);
  for (int c = 0; c < 10; ++c) d->FieldDefs().Add(u"I" + IntToStr(c), ftInteger);
  for (int c = 0; c < 10; ++c) d->FieldDefs().Add(u"S" + IntToStr(c), ftWideString, 20);
  d->Open();
  d->DisableControls();
  std::vector<Variant> row(20);
  for (int r = 0; r < ARows; ++r) {
    for (int c = 0; c < 10; ++c) row[static_cast<size_t>(c)] = Variant(r * 10 + c);
    for (int c = 0; c < 10; ++c) row[static_cast<size_t>(10 + c)] = Variant(u"text " + IntToStr(r));
    d->AppendRecord(row);
  }
  d->First();
  d->EnableControls();
  return d;
}

struct TGridRig {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TRxMemoryData> Data;
  std::unique_ptr<TDataSource> Source = std::make_unique<TDataSource>(nullptr);
  TZvMultiGrid* Grid;
  TZvCanvas Target{1920, 1080, clBlack};
  TGridRig(int ARows, int AColumns) : Data(NewTable(ARows)) {
    if (!AppContext()) CreateAppContext();
    uZvMultiGridInitialization();
    Form->SetBounds(0, 0, 1940, 1100);
    Source->SetDataSet(Data.get());
    Grid = new TZvMultiGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 1920, 1080);
    Grid->SetDataSource(Source.get());
    Grid->BeginLayout();
    for (int i = 0; i < AColumns; ++i) {
      auto* c = new TZvMultiGridColumn(Form.get());
      c->SetName(u"C" + IntToStr(i));
      c->SetLine(i % 2);
      c->SetOrder(i / 2);
      c->SetWidth(90);
      c->SetCaption(u"Sloupec " + IntToStr(i));
      c->SetFieldName((i % 2 ? u"S" : u"I") + IntToStr((i / 2) % 10));
      Grid->AddColumn(c);
    }
    Grid->EndLayout();
    Form->Show();
    ZvPump();
  }
  ~TGridRig() {
    Form.reset();
    Source.reset();
    Data.reset();
    uZvMultiGridFinalization();
  }
  void Paint() {
    ZvSetPaintTarget(&Target, Grid->ClientToScreen(TPoint{0, 0}));
    UpdateWindow(Grid->Handle());
    ZvSetPaintTarget(nullptr);
  }
};

void BM_FullPaint(benchmark::State& state) {
  TGridRig rig(int(state.range(0)), 20);
  for (auto _ : state) {
    rig.Grid->RepaintGrid();
    rig.Paint();
  }
  state.counters["rows"] = rig.Grid->DataRowCount();
}
BENCHMARK(BM_FullPaint)->Apply(Rows)->Unit(benchmark::kMillisecond);

void BM_RecordMoveFromCache(benchmark::State& state) {
  TGridRig rig(int(state.range(0)), 20);
  rig.Grid->RepaintGrid();
  rig.Paint();
  int step = 1;
  for (auto _ : state) {
    rig.Data->MoveBy(step);
    step = -step;
    rig.Paint();
  }
}
BENCHMARK(BM_RecordMoveFromCache)->Apply(Rows)->Unit(benchmark::kMicrosecond);

void BM_LayoutChanged200(benchmark::State& state) {
  TGridRig rig(10, 200);
  for (auto _ : state) rig.Grid->LayoutChanged();
}
BENCHMARK(BM_LayoutChanged200)->Unit(benchmark::kMicrosecond);

// The name keeps the marks of today's rows; at ten times the rows there are
// ten times as many marks.
void BM_FindAmong50000Marks(benchmark::State& state) {
  const int rows = int(state.range(0));
  TGridRig rig(rows, 2);
  TZvMultiGrid::TZvBookmarkList* marks = rig.Grid->SelectedRows();
  rig.Data->DisableControls();
  std::vector<TBytes> probes;
  rig.Data->First();
  for (int i = 0; i < rows; ++i) {
    if (i % 2 == 0) marks->AddItem(rig.Data->Bookmark().Bytes());
    if (i % 997 == 0) probes.push_back(rig.Data->Bookmark().Bytes());
    rig.Data->Next();
  }
  rig.Data->EnableControls();
  size_t k = 0;
  int found = 0;
  for (auto _ : state) {
    int index = 0;
    found += marks->Find(probes[k++ % probes.size()], index);
    benchmark::DoNotOptimize(index);
  }
  state.counters["marks"] = marks->Count();
}
BENCHMARK(BM_FindAmong50000Marks)->Apply(Rows)->Unit(benchmark::kMicrosecond);

// Inverting the marks of a grid with every other row marked (rows/s).
void BM_InvertSelectedRows(benchmark::State& state) {
  const int n = int(state.range(0));
  TGridRig rig(n, 2);
  TZvMultiGridOptions o = rig.Grid->Options();
  o.Include(goMultiSelect);
  rig.Grid->SetOptions(o);
  TZvMultiGrid::TZvBookmarkList* marks = rig.Grid->SelectedRows();
  rig.Data->DisableControls();
  rig.Data->First();
  for (int i = 0; i < n; ++i) {
    if (i % 2 == 0) marks->AddItem(rig.Data->Bookmark().Bytes());
    rig.Data->Next();
  }
  rig.Data->EnableControls();
  for (auto _ : state) rig.Grid->InvertSelectedRows();
  if (marks->Count() != n / 2) state.SkipWithError("wrong marks");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InvertSelectedRows)
    ->ArgName("rows")
    ->Arg(50000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

namespace {

// The grid over the data items, marking on.
struct TItemsRig {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TTestItemsSet> Data;
  std::unique_ptr<TDataSource> Source = std::make_unique<TDataSource>(nullptr);
  TZvMultiGrid* Grid;
  int Rows;
  explicit TItemsRig(int ARows) : Data(std::make_unique<TTestItemsSet>(ARows)), Rows(ARows) {
    if (!AppContext()) CreateAppContext();
    uZvMultiGridInitialization();
    Data->Open();
    Form->SetBounds(0, 0, 800, 600);
    Source->SetDataSet(Data.get());
    Grid = new TZvMultiGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 780, 580);
    Grid->SetDataSource(Source.get());
    TZvMultiGridOptions o = Grid->Options();
    o.Include(goMultiSelect);
    Grid->SetOptions(o);
    auto* c = new TZvMultiGridColumn(Form.get());
    c->SetFieldName(u"Name");
    Grid->AddColumn(c);
    Form->Show();
    ZvPump();
  }
  ~TItemsRig() {
    Form.reset();
    Source.reset();
    Data.reset();
    uZvMultiGridFinalization();
  }
};

// One rig of the size asked for, kept while the benchmarks of that size run.
TItemsRig& ItemsRig(int ARows) {
  static std::unique_ptr<TItemsRig> rig;
  if (!rig || rig->Rows != ARows) {
    rig.reset();
    rig = std::make_unique<TItemsRig>(ARows);
  }
  return *rig;
}

void BM_MultiGridSelectAllItems(benchmark::State& state) {
  TItemsRig& r = ItemsRig(int(state.range(0)));
  for (auto _ : state) {
    r.Grid->UnselectAll();
    r.Grid->SelectAll();
    benchmark::DoNotOptimize(r.Grid->GetMarkedCount());
  }
}
BENCHMARK(BM_MultiGridSelectAllItems)->Apply(Rows)->Unit(benchmark::kMillisecond);

void BM_MultiGridInvertItems(benchmark::State& state) {
  TItemsRig& r = ItemsRig(int(state.range(0)));
  r.Grid->UnselectAll();
  for (auto _ : state) {
    r.Grid->InvertSelectedRows();
    benchmark::DoNotOptimize(r.Grid->GetMarkedCount());
  }
}
BENCHMARK(BM_MultiGridInvertItems)->Apply(Rows)->Unit(benchmark::kMillisecond);

void BM_MultiGridSelectRowsBy10000IDs(benchmark::State& state) {
  TItemsRig& r = ItemsRig(int(state.range(0)));
  // 10,000 identifiers spread over the rows.
  UnicodeString ids;
  for (int i = 1; i <= r.Rows; i += r.Rows / 10000) ids += u"R" + IntToStr(i) + u";";
  for (auto _ : state) {
    r.Grid->UnselectAll();
    benchmark::DoNotOptimize(r.Grid->SelectRows(ids));
  }
}
BENCHMARK(BM_MultiGridSelectRowsBy10000IDs)->Apply(Rows)->Unit(benchmark::kMillisecond);

// Marking all over a data set with a record filter: the grid walks the data
// set in place of the collection.
void BM_MultiGridSelectAllFiltered(benchmark::State& state) {
  TItemsRig& r = ItemsRig(int(state.range(0)));
  r.Data->SetOnFilterRecord([](TDataSet*, bool& AAccept) { AAccept = true; });
  for (auto _ : state) {
    r.Grid->UnselectAll();
    r.Grid->SelectAll();
    benchmark::DoNotOptimize(r.Grid->GetMarkedCount());
  }
  r.Data->SetOnFilterRecord(nullptr);
}
BENCHMARK(BM_MultiGridSelectAllFiltered)->Apply(Rows)->Unit(benchmark::kMillisecond);

// 10,000 identifier parameters spread over the rows unmarked from all of them.
void BM_MultiGridUnSelectRowsBy10000Params(benchmark::State& state) {
  TItemsRig& r = ItemsRig(int(state.range(0)));
  ZvBenchUnmarkSpreadIDs(state, r.Grid, r.Rows);
}
BENCHMARK(BM_MultiGridUnSelectRowsBy10000Params)->Apply(Rows)->Unit(benchmark::kMillisecond);

}  // namespace

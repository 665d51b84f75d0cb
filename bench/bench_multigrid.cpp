// The multi-line grid: twenty columns on two lines over 100,000 records of
// a memory data set, painted whole into a 1920 x 1080 client, a record move
// painted from the row cache, the layouts rebuilt with 200 columns, and a
// search in a list of 50,000 marks, inverting the marks of 50,000 and
// 500,000 rows half marked; marking all, inverting and marking 10,000
// identifiers over 100,000 data items.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/cmpl_dbgrid/DataItemsSet.h"

#include "Canvas.h"
#include "Forms.h"
#include "RxMemDS.h"
#include "WinApi.h"
#include "uAppContext.h"
#include "uZvMultiGrid.h"

namespace {

constexpr int kRows = 100000;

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
  TGridRig rig(kRows, 20);
  for (auto _ : state) {
    rig.Grid->RepaintGrid();
    rig.Paint();
  }
  state.counters["rows"] = rig.Grid->DataRowCount();
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond);

void BM_RecordMoveFromCache(benchmark::State& state) {
  TGridRig rig(kRows, 20);
  rig.Grid->RepaintGrid();
  rig.Paint();
  int step = 1;
  for (auto _ : state) {
    rig.Data->MoveBy(step);
    step = -step;
    rig.Paint();
  }
}
BENCHMARK(BM_RecordMoveFromCache)->Unit(benchmark::kMicrosecond);

void BM_LayoutChanged200(benchmark::State& state) {
  TGridRig rig(10, 200);
  for (auto _ : state) rig.Grid->LayoutChanged();
}
BENCHMARK(BM_LayoutChanged200)->Unit(benchmark::kMicrosecond);

void BM_FindAmong50000Marks(benchmark::State& state) {
  TGridRig rig(kRows, 2);
  TZvMultiGrid::TZvBookmarkList* marks = rig.Grid->SelectedRows();
  rig.Data->DisableControls();
  std::vector<TBytes> probes;
  rig.Data->First();
  for (int i = 0; i < kRows; ++i) {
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
BENCHMARK(BM_FindAmong50000Marks)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_InvertSelectedRows)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

namespace {

// The grid over 100,000 data items, marking on.
struct TItemsRig {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TTestItemsSet> Data = std::make_unique<TTestItemsSet>(kRows);
  std::unique_ptr<TDataSource> Source = std::make_unique<TDataSource>(nullptr);
  TZvMultiGrid* Grid;
  TItemsRig() {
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
};

TItemsRig& ItemsRig() {
  static TItemsRig rig;
  return rig;
}

void BM_MultiGridSelectAllItems(benchmark::State& state) {
  TItemsRig& r = ItemsRig();
  for (auto _ : state) {
    r.Grid->UnselectAll();
    r.Grid->SelectAll();
    benchmark::DoNotOptimize(r.Grid->GetMarkedCount());
  }
}
BENCHMARK(BM_MultiGridSelectAllItems)->Unit(benchmark::kMillisecond);

void BM_MultiGridInvertItems(benchmark::State& state) {
  TItemsRig& r = ItemsRig();
  r.Grid->UnselectAll();
  for (auto _ : state) {
    r.Grid->InvertSelectedRows();
    benchmark::DoNotOptimize(r.Grid->GetMarkedCount());
  }
}
BENCHMARK(BM_MultiGridInvertItems)->Unit(benchmark::kMillisecond);

void BM_MultiGridSelectRowsBy10000IDs(benchmark::State& state) {
  TItemsRig& r = ItemsRig();
  UnicodeString ids;
  for (int i = 1; i <= kRows; i += 10) ids += u"R" + IntToStr(i) + u";";
  for (auto _ : state) {
    r.Grid->UnselectAll();
    benchmark::DoNotOptimize(r.Grid->SelectRows(ids));
  }
}
BENCHMARK(BM_MultiGridSelectRowsBy10000IDs)->Unit(benchmark::kMillisecond);

}  // namespace

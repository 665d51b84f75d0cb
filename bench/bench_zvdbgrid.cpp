// Marking in the framework grid over 100,000 rows: by 10,000 IDs, all,
// inverted, and the marks in data order, over a framework data set of
// plain items and, for comparison, the same walks over an in-memory table
// of no framework kind.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/cmpl_dbgrid/DataItemsSet.h"
#include "BenchGridTable.h"
#include "Forms.h"
#include "uAppContext.h"
#include "uZvDBGrid.h"

namespace {

constexpr int kRows = 100000;

struct TMarkRig {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TDataSet> Data;
  std::unique_ptr<TDataSource> Source = std::make_unique<TDataSource>(nullptr);
  TZvDBGrid* Grid;
  explicit TMarkRig(bool AFramework) {
    if (!AppContext()) CreateAppContext();
    uZvDBGridInitialization();
    if (AFramework) {
      auto* d = new TTestItemsSet(kRows);
      d->Open();
      Data.reset(d);
    } else {
      Data = std::make_unique<TZvBenchGridTable>(kRows, 3);
    }
    Form->SetBounds(0, 0, 800, 600);
    Source->SetDataSet(Data.get());
    Grid = new TZvDBGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 780, 580);
    Grid->SetDataSource(Source.get());
    Grid->SetMultiSelect(true);
    Form->Show();
    ZvPump();
  }
  ~TMarkRig() {
    Form.reset();
    Source.reset();
    Data.reset();
  }
};

TMarkRig& Rig(bool AFramework) {
  static TMarkRig framework(true), plain(false);
  return AFramework ? framework : plain;
}

void BM_SelectRowsBy10000IDs(benchmark::State& state) {
  TMarkRig& r = Rig(true);
  TStringList ids;
  for (int i = 1; i <= kRows; i += 10) ids.Add(u"R" + IntToStr(i));
  for (auto _ : state) {
    r.Grid->UnselectAll();
    benchmark::DoNotOptimize(r.Grid->SelectRows(&ids));
  }
}
BENCHMARK(BM_SelectRowsBy10000IDs)->Unit(benchmark::kMillisecond);

void BM_SelectAll(benchmark::State& state) {
  TMarkRig& r = Rig(state.range(0) != 0);
  for (auto _ : state) {
    r.Grid->UnselectAll();
    r.Grid->SelectAll();
  }
  state.SetLabel(state.range(0) ? "framework data set" : "in-memory table");
}
BENCHMARK(BM_SelectAll)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_InvertSelectedRows(benchmark::State& state) {
  TMarkRig& r = Rig(state.range(0) != 0);
  r.Grid->UnselectAll();
  for (auto _ : state) r.Grid->InvertSelectedRows();
  state.SetLabel(state.range(0) ? "framework data set" : "in-memory table");
}
BENCHMARK(BM_InvertSelectedRows)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 50,000 marks (every second row) in data order.
void BM_SortedMarks(benchmark::State& state) {
  TMarkRig& r = Rig(true);
  r.Grid->UnselectAll();
  TStringList ids;
  for (int i = 1; i <= kRows; i += 2) ids.Add(u"R" + IntToStr(i));
  r.Grid->SelectRows(&ids);
  for (auto _ : state) {
    r.Grid->DropSortedSelectedRows();
    benchmark::DoNotOptimize(r.Grid->GetSortedSelectedRows().size());
  }
}
BENCHMARK(BM_SortedMarks)->Unit(benchmark::kMillisecond)->Iterations(1);

// One Shift+PgDn step of a running Shift selection (a page of rows marked
// and the current row moved on). The selection runs from the first row to
// row range(1) (the last row, or the first 1,000: a short selection); then
// the marks go and it starts again.
void BM_ShiftPageDownStep(benchmark::State& state) {
  TMarkRig& r = Rig(state.range(0) != 0);
  TDataSet* ds = r.Data.get();
  const int limit = static_cast<int>(state.range(1));
  auto restart = [&] {
    r.Grid->UnselectAll();
    uint16_t home = VK_HOME;
    r.Grid->KeyDown(home, 0);
  };
  restart();
  const int page = r.Grid->VisibleRowCount();
  for (auto _ : state) {
    if (ds->RecNo() + page >= limit) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    uint16_t key = VK_NEXT;
    r.Grid->KeyDown(key, ssShift);
  }
  state.SetLabel((state.range(0) ? "framework data set, " : "in-memory table, ") +
                 std::string(limit == kRows ? "up to 100,000 marks" : "up to 1,000 marks"));
  r.Grid->UnselectAll();
}
BENCHMARK(BM_ShiftPageDownStep)
    ->Args({1, kRows})
    ->Args({1, 1000})
    ->Args({0, kRows})
    ->Args({0, 1000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

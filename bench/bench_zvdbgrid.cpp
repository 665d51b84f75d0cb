// Marking in the framework grid over 100,000 rows (and over ten times as
// many): by 10,000 IDs, all, inverted, and the marks in data order, over a
// framework data set of plain items and, for comparison, the same walks over
// an in-memory table of no framework kind.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "../tests/cmpl_dbgrid/DataItemsSet.h"
#include "BenchMarking.h"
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
  int Rows;
  TMarkRig(bool AFramework, int ARows) : Rows(ARows) {
    if (!AppContext()) CreateAppContext();
    uZvDBGridInitialization();
    if (AFramework) {
      auto* d = new TTestItemsSet(ARows);
      d->Open();
      Data.reset(d);
    } else {
      Data = std::make_unique<TZvBenchGridTable>(ARows, 3);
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

// One rig of each kind, of the rows asked for last. The rigs go at exit
// before the window layer's objects first made while a rig was being made:
// an exit handler registered after each rig runs before their destructors.
TMarkRig& Rig(bool AFramework, int ARows = kRows) {
  static std::unique_ptr<TMarkRig> rigs[2];
  std::unique_ptr<TMarkRig>& rig = rigs[AFramework ? 1 : 0];
  if (!rig || rig->Rows != ARows) {
    rig.reset();
    rig = std::make_unique<TMarkRig>(AFramework, ARows);
    std::atexit([] {
      rigs[0].reset();
      rigs[1].reset();
    });
  }
  return *rig;
}

// The rows: today's size and ten times as many.
void Rows(benchmark::internal::Benchmark* b) {
  for (int rows : {kRows, 10 * kRows}) b->Arg(rows);
  b->ArgName("rows");
}

// First arg: 1 the framework data set, 0 the in-memory table; second: the rows.
void KindsAndRows(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{1, 0}, {kRows, 10 * kRows}})->ArgNames({"", "rows"});
}

// 10,000 identifiers spread over the rows.
void BM_SelectRowsBy10000IDs(benchmark::State& state) {
  TMarkRig& r = Rig(true, int(state.range(0)));
  TStringList ids;
  for (int i = 1; i <= r.Rows; i += r.Rows / 10000) ids.Add(u"R" + IntToStr(i));
  for (auto _ : state) {
    r.Grid->UnselectAll();
    benchmark::DoNotOptimize(r.Grid->SelectRows(&ids));
  }
}
BENCHMARK(BM_SelectRowsBy10000IDs)->Apply(Rows)->Unit(benchmark::kMillisecond);

void BM_SelectAll(benchmark::State& state) {
  TMarkRig& r = Rig(state.range(0) != 0, int(state.range(1)));
  for (auto _ : state) {
    r.Grid->UnselectAll();
    r.Grid->SelectAll();
  }
  state.SetLabel(state.range(0) ? "framework data set" : "in-memory table");
}
BENCHMARK(BM_SelectAll)->Apply(KindsAndRows)->Unit(benchmark::kMillisecond);

void BM_InvertSelectedRows(benchmark::State& state) {
  TMarkRig& r = Rig(state.range(0) != 0, int(state.range(1)));
  r.Grid->UnselectAll();
  for (auto _ : state) r.Grid->InvertSelectedRows();
  state.SetLabel(state.range(0) ? "framework data set" : "in-memory table");
}
BENCHMARK(BM_InvertSelectedRows)->Apply(KindsAndRows)->Unit(benchmark::kMillisecond);

// Every second row's mark in data order.
void BM_SortedMarks(benchmark::State& state) {
  TMarkRig& r = Rig(true, int(state.range(0)));
  r.Grid->UnselectAll();
  TStringList ids;
  for (int i = 1; i <= r.Rows; i += 2) ids.Add(u"R" + IntToStr(i));
  r.Grid->SelectRows(&ids);
  for (auto _ : state) {
    r.Grid->DropSortedSelectedRows();
    benchmark::DoNotOptimize(r.Grid->GetSortedSelectedRows().size());
  }
}
BENCHMARK(BM_SortedMarks)->Apply(Rows)->Unit(benchmark::kMillisecond)->Iterations(1);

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

// By parameters: 10,000 ID parameters unmarked from all the rows.
void BM_UnSelectRowsBy10000Params(benchmark::State& state) {
  TMarkRig& r = Rig(true, int(state.range(0)));
  ZvBenchUnmarkSpreadIDs(state, r.Grid, r.Rows);
}
BENCHMARK(BM_UnSelectRowsBy10000Params)->Apply(Rows)->Unit(benchmark::kMillisecond);

// The IDs of every second row's mark in data order.
void BM_SortedStrings(benchmark::State& state) {
  TMarkRig& r = Rig(true, int(state.range(0)));
  r.Grid->UnselectAll();
  TStringList ids;
  for (int i = 1; i <= r.Rows; i += 2) ids.Add(u"R" + IntToStr(i));
  r.Grid->SelectRows(&ids);
  TStringList out;
  for (auto _ : state) r.Grid->FillSortedStringsFromSelectedRows(&out);
}
BENCHMARK(BM_SortedStrings)->Apply(Rows)->Unit(benchmark::kMillisecond);

}  // namespace

// The panel grid at work: one full run of a definition of 20 (and of 200)
// rows of 20 expression cells over a record of a 1,000-row data set, the
// user-interface thread pumping (ms per run); the texts of 400 aggregate
// cells (per round); painting the grid (ms per paint).
#include <benchmark/benchmark.h>

#include "../tests/cmpl_showgrid/ShowGridFixture.h"
#include "Canvas.h"
#include "PictureCompare.h"
#include "UnitInit.h"
#include "uZvMemoryData.h"

namespace {

void StartUnits() {
  static bool once = (InitializeUnits(), true);
  (void)once;
}

// A grid with its data, ready to run: 1,000 records, a definition of ARows x 20 expression cells,
// and a state set for every row and column. The fixture's SetUp and TearDown are called by hand,
// as no test runner is involved.
class TRunWorld : public ShowGridTest {
 public:
  explicit TRunWorld(int ARows = 20) {
    StartUnits();
    SetUp();
    Data = std::make_unique<TZvMemoryDataset>(nullptr);
    Data->FieldDefs().Add(u"AMOUNT", ftFloat);
    Data->Open();
    // AMOUNT runs from 0 to 1498.5 in steps of 1.5.
    for (int i = 0; i < 1000; ++i) Data->AppendRecord({Variant(i * 1.5)});
    // Appending leaves the data set on its last record; this goes back to the first.
    Data->First();
    Source = std::make_unique<TDataSource>(nullptr);
    Source->SetDataSet(Data.get());
    Grid = NewGrid(false);
    Grid->SetAutoRecalculate(false);
    Grid->SetDataSource(Source.get());
    Grid->SetBounds(0, 0, 480, 280);
    TZvShowGridDefinition d;
    d.SetRowCount(ARows);
    d.SetColCount(20);
    for (int r = 0; r < ARows; ++r)
      for (int c = 0; c < 20; ++c) {
        d.SetCellType(r, c, 4);
        // The factor differs in every cell, so no two expressions are the same text: row 1, column
        // 3 gets [AMOUNT] * 23.
        d.SetCellData(r, c, u"[AMOUNT] * " + IntToStr(r * 20 + c));
        // Twenty columns of 24 make 480, the width given to the grid above.
        d.SetColWidths(c, 24);
      }
    Grid->SetDefinition(&d);
    // Row and column states are set by requests to the grid's window. The row loop must follow
    // ARows, while the columns stay at the fixed 20.
    for (int i = 0; i < ARows; ++i) {
      TZvActualDataStateRec row{evttRow, i, ZvECRTrue};
      ZvSendShowGridRequest(Grid->Handle(), sgrSetState, &row);
    }
    for (int i = 0; i < 20; ++i) {
      TZvActualDataStateRec col{evttCol, i, ZvECRTrue};
      ZvSendShowGridRequest(Grid->Handle(), sgrSetState, &col);
    }
  }
  // Taken down from user to used: pending work first, then the form with the grid, then the data
  // source the grid reads from, then the data set behind it. The fixture's own TearDown comes
  // last.
  ~TRunWorld() override {
    Quiesce();
    Form.reset();
    Source.reset();
    Data.reset();
    TearDown();
  }
  void TestBody() override {}
  using ShowGridTest::Run;
  std::unique_ptr<TZvMemoryDataset> Data;
  std::unique_ptr<TDataSource> Source;
  // Not owned here; it must not be used after Form is reset.
  TSGGrid* Grid = nullptr;
};

// The arg: the definition's rows.
void BM_ShowGridFullRun(benchmark::State& state) {
  // The world is built once per benchmark run, outside the loop, so the time is that of Run alone.
  TRunWorld world(int(state.range(0)));
  for (auto _ : state) {
    std::vector<UnicodeString> m = world.Run(world.Grid);
    benchmark::DoNotOptimize(m.size());
  }
}
BENCHMARK(BM_ShowGridFullRun)->ArgName("rows")->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// Uses the default world of 20 rows by 20 columns, hence 400 texts a round. All ask for the same
// SUM over AMOUNT, so the time shown is for 400 calls, not for one.
void BM_ShowGridAggregateTexts(benchmark::State& state) {
  TRunWorld world;
  auto manager = std::make_unique<TZvShowGridAggregateManager>(nullptr);
  manager->RegisterShowGrid(world.Grid);
  for (auto _ : state)
    for (int i = 0; i < 400; ++i)
      benchmark::DoNotOptimize(world.Grid->GetAggregateText(u"AMOUNT", u"0.00", u"SUM"));
  // Called while the grid still exists. The manager is declared after world, so it is also
  // destroyed before it.
  manager->Clear();
}
BENCHMARK(BM_ShowGridAggregateTexts)->Unit(benchmark::kMicrosecond);

void BM_ShowGridPaint(benchmark::State& state) {
  const int rows = int(state.range(0));
  TRunWorld world(rows);
  // The canvas has the grid's own size, so the cost of a paint depends on the visible area and not
  // only on the number of rows.
  TZvCanvas canvas(world.Grid->Width(), world.Grid->Height());
  // Gives the cells values directly, without a run: row 3, column 5 shows 15.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 20; ++c) world.Grid->SetCellValue(r, c, ZvECRTrue, IntToStr(r * c), true);
  // One paint before the loop keeps first-time work out of the measured paints.
  ZvPaintControl(world.Grid, canvas);
  for (auto _ : state) ZvPaintControl(world.Grid, canvas);
}
BENCHMARK(BM_ShowGridPaint)->ArgName("rows")->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

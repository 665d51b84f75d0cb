// The panel grid at work: one full run of a 20 x 20 definition of
// expression cells over a record of a 1,000-row data set, the user-interface
// thread pumping (ms per run); the texts of 400 aggregate cells (per round);
// painting a 20 x 20 grid (ms per paint).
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

class TRunWorld : public ShowGridTest {
 public:
  TRunWorld() {
    StartUnits();
    SetUp();
    Data = std::make_unique<TZvMemoryDataset>(nullptr);
    Data->FieldDefs().Add(u"AMOUNT", ftFloat);
    Data->Open();
    for (int i = 0; i < 1000; ++i) Data->AppendRecord({Variant(i * 1.5)});
    Data->First();
    Source = std::make_unique<TDataSource>(nullptr);
    Source->SetDataSet(Data.get());
    Grid = NewGrid(false);
    Grid->SetAutoRecalculate(false);
    Grid->SetDataSource(Source.get());
    Grid->SetBounds(0, 0, 480, 280);
    TZvShowGridDefinition d;
    d.SetRowCount(20);
    d.SetColCount(20);
    for (int r = 0; r < 20; ++r)
      for (int c = 0; c < 20; ++c) {
        d.SetCellType(r, c, 4);
        d.SetCellData(r, c, u"[AMOUNT] * " + IntToStr(r * 20 + c));
        d.SetColWidths(c, 24);
      }
    Grid->SetDefinition(&d);
    for (int i = 0; i < 20; ++i) {
      TZvActualDataStateRec row{evttRow, i, ZvECRTrue}, col{evttCol, i, ZvECRTrue};
      ZvSendShowGridRequest(Grid->Handle(), sgrSetState, &row);
      ZvSendShowGridRequest(Grid->Handle(), sgrSetState, &col);
    }
  }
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
  TSGGrid* Grid = nullptr;
};

void BM_ShowGridFullRun(benchmark::State& state) {
  TRunWorld world;
  for (auto _ : state) {
    std::vector<UnicodeString> m = world.Run(world.Grid);
    benchmark::DoNotOptimize(m.size());
  }
}
BENCHMARK(BM_ShowGridFullRun)->Unit(benchmark::kMillisecond);

void BM_ShowGridAggregateTexts(benchmark::State& state) {
  TRunWorld world;
  auto manager = std::make_unique<TZvShowGridAggregateManager>(nullptr);
  manager->RegisterShowGrid(world.Grid);
  for (auto _ : state)
    for (int i = 0; i < 400; ++i)
      benchmark::DoNotOptimize(world.Grid->GetAggregateText(u"AMOUNT", u"0.00", u"SUM"));
  manager->Clear();
}
BENCHMARK(BM_ShowGridAggregateTexts)->Unit(benchmark::kMicrosecond);

void BM_ShowGridPaint(benchmark::State& state) {
  TRunWorld world;
  TZvCanvas canvas(world.Grid->Width(), world.Grid->Height());
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 20; ++c) world.Grid->SetCellValue(r, c, ZvECRTrue, IntToStr(r * c), true);
  ZvPaintControl(world.Grid, canvas);
  for (auto _ : state) ZvPaintControl(world.Grid, canvas);
}
BENCHMARK(BM_ShowGridPaint)->Unit(benchmark::kMillisecond);

}  // namespace

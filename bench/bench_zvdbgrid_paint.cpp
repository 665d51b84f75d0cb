// The framework grid's repaint of 40 rows: 10 computed columns (text,
// check box, percentage bar, difference, conditional and back-fill cells
// over given values, so the painting is measured apart from evaluating)
// against 10 plain columns; and the sort-arrow strip loaded again.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/cmpl_dbgrid/TestExtender.h"
#include "BenchGridPaint.h"
#include "Forms.h"
#include "uAppContext.h"
#include "uZvDBGrid.h"
#include "uZvMemoryData.h"

namespace {

constexpr int kRows = 40, kColumns = 10;

// The form owns the grid, so Grid is a plain pointer. One cell condition captures this, which ties
// the rig to its address.
struct TPaintRig {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TZvMemoryDataset> Data = std::make_unique<TZvMemoryDataset>(nullptr);
  std::unique_ptr<TDataSource> Source = std::make_unique<TDataSource>(nullptr);
  TZvDBGrid* Grid;
  std::vector<TTestExtender*> Extenders;
  explicit TPaintRig(bool AComputed) {
    if (!AppContext()) CreateAppContext();
    uZvDBGridInitialization();
    Data->FieldDefs().Add(u"ID", ftInteger);
    Data->FieldDefs().Add(u"Name", ftWideString, 20);
    Data->Open();
    for (int i = 1; i <= kRows; ++i) Data->AppendRecord({Variant(i), Variant(u"Firma " + IntToStr(i))});
    Data->First();
    Form->SetBounds(0, 0, 1920, 1080);
    Source->SetDataSet(Data.get());
    Grid = new TZvDBGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 1900, 1060);
    Grid->SetDataSource(Source.get());
    // Leaves only the ten columns added below, whatever the grid made of the data fields.
    Grid->Columns()->Clear();
    // The second five types repeat the first five. Columns 4 and 5 are both plain text, and they
    // carry the conditional format and the back fill.
    static const TZvUserDefColDisplayType kTypes[kColumns] = {
        uddtDefault, uddtCheck, uddtPercent, uddtDifferenceInQuantity, uddtDefault,
        uddtDefault, uddtCheck, uddtPercent, uddtDifferenceInQuantity, uddtDefault};
    for (int i = 0; i < kColumns; ++i) {
      if (!AComputed) {
        TColumn* c = Grid->Columns()->Add();
        // Even columns show the name, odd ones the number.
        c->SetFieldName(i % 2 ? u"ID" : u"Name");
        c->SetWidth(150);
        continue;
      }
      TTestColumn* c = AddComputed(Grid, u"C" + IntToStr(i), kTypes[i], 150);
      TTestExtender* e = c->Ext();
      // Values follow from the record number alone, so no expression is evaluated. Record 25 gives
      // the text 5, the share 12 / 10 = 1.2 and false; over 40 records the text runs from -19 to
      // 20, covering both signs and zero.
      e->Value = [](TDataSet* ds) {
        const int n = ds->RecNo();
        return Shown(IntToStr(n - 20), (n % 13) / 10.0, n % 2 == 0);
      };
      if (i == 4) {
        e->SetConditionalFormat(true);
        e->SetCondBold(true);
        e->SetIsCondBackColor(true);
        e->SetCondBackColor(0x80C0FF);
        // True for every third record, 13 of the 40, so a frame paints formatted and unformatted
        // cells in one column.
        e->Condition = [this] { return Data->RecNo() % 3 == 0; };
      }
      if (i == 5) {
        e->SetBackFillRectangle(true);
        e->SetExpressionBackColor(u"Colour");
        e->BackColor = 0x90EE90;
      }
      // Plain columns never get here, so the plain rig's list stays empty.
      Extenders.push_back(e);
    }
    // Shown during construction, so that the cost of first showing the window stays out of the
    // timings.
    Form->Show();
    ZvPump();
  }
  // A running total since the rig was built; a caller interested in one stretch takes the
  // difference of two readings.
  int Evaluations() const {
    int n = 0;
    for (TTestExtender* e : Extenders) n += e->Evaluations;
    return n;
  }
};

TPaintRig& Rig(bool AComputed) {
  // The first call builds both rigs, even if only one is asked for.
  static TPaintRig computed(true), plain(false);
  return AComputed ? computed : plain;
}

// Argument 1 paints into a cairo image (pixels), 0 into the recording
// canvas (the calls only).
void BM_RepaintComputedColumns(benchmark::State& state) {
  TPaintRig& r = Rig(true);
  const int before = r.Evaluations();
  ZvBenchFullPaint(state, r.Grid);
  // Only the values asked for since the reading above count; 4000 of them in 10 iterations give
  // 400 per frame.
  state.counters["display values per frame"] =
      benchmark::Counter(static_cast<double>(r.Evaluations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RepaintComputedColumns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RepaintPlainColumns(benchmark::State& state) { ZvBenchFullPaint(state, Rig(false).Grid); }
BENCHMARK(BM_RepaintPlainColumns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReloadSortArrows(benchmark::State& state) {
  // Called for its side effect: building the rigs creates the application context and initializes
  // the grid unit before the images are loaded again.
  Rig(false);
  for (auto _ : state) ReloadImages();
}
BENCHMARK(BM_ReloadSortArrows)->Unit(benchmark::kMicrosecond);

}  // namespace

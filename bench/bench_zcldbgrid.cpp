// The component-layer grid over an in-memory table of 100,000 rows of 20
// columns: Down keys with their repaint, marking every row, a
// full paint of 40 rows with state colours, marks and cell events into a
// cairo image, and the window procedure with message tracing off and on.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "BenchGridPaint.h"
#include "Forms.h"
#include "LogSupport.h"
#include "BenchGridTable.h"
#include "iKVORStylesACe.h"
#include "uAppContext.h"
#include "uZCLDBGrid.h"

namespace {

constexpr int kRows = 100000, kCols = 20;

class TBenchTable : public TZvBenchGridTable {
 public:
  TBenchTable() : TZvBenchGridTable(kRows, kCols) {}
};

// A style manager answering each name from a map (as the framework's answers
// from its colour list).
class TMapStyles : public TZvApplicationContextExtension, public virtual IZvKvorStyleManagerACe {
 public:
  TMapStyles() { Expose<IZvKvorStyleManagerACe>(); }
  void SetSystemStyle(bool) override {}
  void SetKvorStyle() override {}
  TColor GetKVORColor(const UnicodeString& AName) override {
    auto it = fColors.find(AName);
    if (it != fColors.end()) return it->second;
    const TColor c = static_cast<TColor>(0xC0C0C0 + static_cast<int>(fColors.size()));
    fColors.emplace(AName, c);
    return c;
  }
  TSelectedStyle GetSelectedStyle() override { return ssKvor; }
  void SetSelectedStyle(TSelectedStyle, TSelectedStyle) override {}
  void SaveSelectedStyleToRegistry() override {}
  void SaveStyleToRegistry(TSelectedStyle) override {}
  void SetStyleFromRegistry(TSelectedStyle) override {}
  void ReloadColorForKvorStyle(int32_t) override {}
  void ReloadColorAndBitmapsForKvorStyle(int32_t) override {}

 private:
  std::map<UnicodeString, TColor> fColors;
};

// A style manager, and a component grid
// 40 rows high with every fifth row marked and cell events that colour the
// odd columns.
struct TBenchForm {
  IRef<TMapStyles> Styles = MakeObj<TMapStyles>();
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TBenchTable> Table = std::make_unique<TBenchTable>();
  std::unique_ptr<TDataSource> Source = std::make_unique<TDataSource>(nullptr);
  TZCLDBGrid* Grid;
  TBenchForm() {
    if (!AppContext()) CreateAppContext();
    Supports<IZvApplicationContextInternals>(AppContext())
        ->RegisterExtension(IZvKvorStyleManagerACe::IID, IRef<IZvApplicationContextExtension>(Styles.get()));
    Form->SetBounds(0, 0, 1940, 1100);
    Source->SetDataSet(Table.get());
    Grid = new TZCLDBGrid(Form.get());
    Grid->SetName(u"BenchGrid");
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 1920, 30 + 40 * 26);
    Grid->SetDataSource(Source.get());
    Grid->SetMultiSelect(true);
    Grid->OnGetCellParams = [](TObject*, TField* F, TFont*, TColor& B, bool) {
      if (F && F->Index() % 2) B = 0xF0F8FF;
    };
    Form->Show();
    Grid->SetFocus();
    ZvPump();
  }
  void MarkEveryFifth() {
    TBookmarkList* marks = Grid->SelectedRows();
    marks->BeginUpdate();
    Table->DisableControls();
    Table->First();
    for (int r = 0; r < kRows; r += 5) {
      marks->AddBookmark(Table->Bookmark().Bytes());
      Table->MoveBy(5);
    }
    Table->First();
    Table->EnableControls();
    marks->EndUpdate();
  }
};

TBenchForm& Shared() {
  static TBenchForm* f = [] {
    ZvResetHeadless();
    uZCLDBGridInitialization();
    return new TBenchForm();
  }();
  return *f;
}

// One Down key and the repaint it causes (cairo image).
void BM_ZclGridDownKey(benchmark::State& state) {
  TBenchForm& f = Shared();
  TZvCanvas canvas(1920, 1100);
  ZvSetPaintTarget(&canvas, f.Grid->ClientToScreen(TPoint{0, 0}));
  f.Table->First();
  f.Grid->Update();
  for (auto _ : state) {
    if (f.Table->RecNo() >= kRows - 1) {
      state.PauseTiming();
      f.Table->First();
      f.Grid->Update();
      state.ResumeTiming();
    }
    f.Grid->Perform(WM_KEYDOWN, VK_DOWN, 0);
    f.Grid->Update();
  }
  f.Table->First();
  ZvSetPaintTarget(nullptr);
  ZvClearPaintLog();
}
BENCHMARK(BM_ZclGridDownKey)->Unit(benchmark::kMicrosecond);

// Marking all 100,000 rows from the first to the last in one update
// bracket of the bookmark list: the work of a Shift+End marking (the grid
// base's Shift+End moves to the last record without marking; the framework
// grid marks the rows it passes).
void BM_ZclGridMarkToEnd(benchmark::State& state) {
  TBenchForm& f = Shared();
  TBookmarkList* marks = f.Grid->SelectedRows();
  for (auto _ : state) {
    state.PauseTiming();
    marks->Clear();
    f.Table->First();
    state.ResumeTiming();
    marks->BeginUpdate();
    f.Table->DisableControls();
    while (!f.Table->Eof()) {
      marks->AddBookmark(f.Table->Bookmark().Bytes());
      f.Table->Next();
    }
    f.Table->EnableControls();
    marks->EndUpdate();
  }
  state.counters["marks"] = marks->Count();
  marks->Clear();
  f.Table->First();
}
BENCHMARK(BM_ZclGridMarkToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

// 40 rows x 20 columns with state colours, marks and cell events.
void BM_ZclGridFullPaint(benchmark::State& state) {
  TBenchForm& f = Shared();
  f.MarkEveryFifth();
  ZvBenchFullPaint(state, f.Grid);
  f.Grid->SelectedRows()->Clear();
}
BENCHMARK(BM_ZclGridFullPaint)->Arg(1)->Unit(benchmark::kMillisecond);

// One message through the window procedure; Arg 1 with the window-message
// log writing (to memory).
void BM_ZclGridWndProc(benchmark::State& state) {
  TBenchForm& f = Shared();
  std::unique_ptr<TLogToMemory> on;
  if (state.range(0)) on = std::make_unique<TLogToMemory>(*ZvLogByName(u"WinMsg"), u"[Logs]\nEnabled=1\nLevel=6\n");
  for (auto _ : state) f.Grid->Perform(WM_NULL);
}
BENCHMARK(BM_ZclGridWndProc)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace

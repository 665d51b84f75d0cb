// 500 items on a definable panel: closing the gap under the top item,
// redrawing every item's colours, and one full paint in edit mode (the
// strips and the tint) into a 1920 x 1080 cairo image.
#include <benchmark/benchmark.h>

#include "Canvas.h"
#include "DefPanelSupport.h"
#include "Forms.h"
#include "PictureCompare.h"

namespace {

// Panel and items are created with Form as their owner; the vector only keeps plain pointers for
// the loops, so nothing here deletes them.
struct TItemsBench {
  explicit TItemsBench(bool AEditMode) {
    uMovablePanelsInitialization();
    Form.SetBounds(0, 0, 1920, 1080);
    Panel = new TDefPanelDouble(&Form);
    Panel->SetBounds(0, 0, 1920, 1080);
    Panel->SetParent(&Form);
    Panel->EditMode = AEditMode;
    for (int i = 0; i < 500; ++i) {
      auto* item = new TTestItem(&Form);
      // Seven columns 270 apart, rows 25 apart. Row 42 ends at 5 + 42 * 25 + 23 = 1078, so the
      // first 43 rows (301 items) lie within the panel's height of 1080 and the rest below it.
      item->SetBounds(5 + (i % 7) * 270, 5 + (i / 7) * 25, 260, 23);
      item->SetInLabel_Caption(u"Položka " + IntToStr(i) + u":");
      item->SetParent(Panel);
      if (AEditMode) {
        item->SetButtonsVisible(true, true);
        item->SetInShiftMode(true);
      }
      Items.push_back(item);
    }
  }
  ~TItemsBench() { uMovablePanelsFinalization(); }
  TForm Form{nullptr};
  TDefPanelDouble* Panel;
  std::vector<TTestItem*> Items;
};

void BM_FillGapUnderTheTopItemOf500(benchmark::State& state) {
  TItemsBench bench(false);
  // Item 0 heads the first column, with 71 items under it, so it has the longest column to move.
  TTestItem* top = bench.Items.front();
  for (auto _ : state) {
    // Both directions are called in each turn, so the time reported is for the pair.
    top->FillOrCreateGapWhenHidingMe(true);
    top->FillOrCreateGapWhenHidingMe(false);
  }
}
BENCHMARK(BM_FillGapUnderTheTopItemOf500)->Unit(benchmark::kMicrosecond);

void BM_RedrawColorsOf500(benchmark::State& state) {
  TItemsBench bench(false);
  int n = 0;
  for (auto _ : state) {
    // The colour differs from the previous turn's each time, so a redraw always has a new value to
    // apply.
    bench.Panel->ComponentBck = (n++ & 1) ? TColor(0xD0F0F0) : TColor(0xF0F0D0);
    for (TTestItem* item : bench.Items) item->RedrawColors(0);
  }
}
BENCHMARK(BM_RedrawColorsOf500)->Unit(benchmark::kMicrosecond);

void BM_PaintEditMode500FullHD(benchmark::State& state) {
  // Declared before the bench, so it is in place when the items are made and outlives them.
  TZvPictureFonts fonts;
  TItemsBench bench(true);
  bench.Form.Show();
  TZvCanvas canvas(1920, 1080);
  for (auto _ : state) ZvPaintControl(&bench.Form, canvas);
  bench.Form.Hide();
}
BENCHMARK(BM_PaintEditMode500FullHD)->Unit(benchmark::kMillisecond);

}  // namespace

// List boxes: filling one with 10,000 items through the native messages,
// finding the item under a point at the bottom of the client area, and
// painting a page of a standard and an owner-drawn variable box.
#include <benchmark/benchmark.h>

#include <memory>

#include "CheckLst.h"
#include "Forms.h"

namespace {

void BM_AddItems(benchmark::State& state) {
  ZvResetHeadless();
  for (auto _ : state) {
    TListBox box(nullptr);
    box.Items()->BeginUpdate();
    for (int i = 0; i < 10000; ++i) box.Items()->Add(u"item");
    box.Items()->EndUpdate();
    benchmark::DoNotOptimize(box.Count());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_AddItems)->Unit(benchmark::kMillisecond);

// Arg: 0 standard rows, 1 owner-drawn variable rows.
void BM_ItemAtPos(benchmark::State& state) {
  ZvResetHeadless();
  TListBox box(nullptr);
  box.SetBounds(0, 0, 200, 400);
  if (state.range(0)) {
    box.SetStyle(lbOwnerDrawVariable);
    box.OnMeasureItem = [](TWinControl*, int Index, int& Height) { Height = 14 + Index % 7; };
  }
  for (int i = 0; i < 10000; ++i) box.Items()->Add(u"item");
  box.SetTopIndex(5000);
  for (auto _ : state) benchmark::DoNotOptimize(box.ItemAtPos(TPoint{10, 395}, false));
}
BENCHMARK(BM_ItemAtPos)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg: 0 list box, 1 check-list box; a page of 400 pixels on a cairo image.
void BM_PaintPage(benchmark::State& state) {
  ZvResetHeadless();
  std::unique_ptr<TCustomListBox> box;
  if (state.range(0))
    box = std::make_unique<TCheckListBox>(nullptr);
  else
    box = std::make_unique<TListBox>(nullptr);
  box->SetBounds(0, 0, 200, 400);
  for (int i = 0; i < 1000; ++i) box->Items()->Add(u"item");
  TZvCanvas canvas(200, 400);
  for (auto _ : state) box->PaintTo(&canvas);
}
BENCHMARK(BM_PaintPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

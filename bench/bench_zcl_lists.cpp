// The framework's lists and grids: a page of a styled list box of 10,000
// owner-drawn items and of a tree of 10,000 nodes (1,000 expanded) painted
// into a cairo image, and sorting a 10,000 x 5 string grid by two columns
// with the types detected and given.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "Forms.h"
#include "TestStyle.h"
#include "uZCLListBox.h"
#include "uZCLStringGrid.h"
#include "uZCLTreeView.h"

namespace {

// Paints a page of the control AMake puts on a shown form under a custom
// style, once an iteration.
void PaintStyledPage(benchmark::State& state, const std::function<TWinControl*(TForm&)>& AMake) {
  ZvResetHeadless();
  TTestStyle style;
  TStyleManager::SetStyle(&style);
  {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 500);
    TWinControl* control = AMake(form);
    TZvCanvas canvas(control->Width(), control->Height());
    for (auto _ : state) control->PaintTo(&canvas);
  }
  TStyleManager::SetStyle(nullptr);
}

void BM_ListBoxPaintStyled(benchmark::State& state) {
  PaintStyledPage(state, [](TForm& AForm) -> TWinControl* {
    auto* box = new TZCLListBox(&AForm);
    box->SetParent(&AForm);
    box->SetBounds(0, 0, 250, 400);
    box->Items()->BeginUpdate();
    for (int i = 0; i < 10000; ++i) box->Items()->Add(u"Položka " + IntToStr(i));
    box->Items()->EndUpdate();
    box->SetItemIndex(5003);
    box->SetTopIndex(5000);
    AForm.Show();
    return box;
  });
}
BENCHMARK(BM_ListBoxPaintStyled)->Unit(benchmark::kMillisecond);

void BM_TreePaintStyled(benchmark::State& state) {
  PaintStyledPage(state, [](TForm& AForm) -> TWinControl* {
    auto* tree = new TZCLTreeView(&AForm);
    tree->SetParent(&AForm);
    tree->SetBounds(0, 0, 250, 400);
    tree->Items()->BeginUpdate();
    // 1,000 expanded parents of nine children each.
    for (int p = 0; p < 1000; ++p) {
      TTreeNode* parent = tree->Items()->AddChild(nullptr, u"Skupina " + IntToStr(p));
      for (int c = 0; c < 9; ++c) tree->Items()->AddChild(parent, u"Položka " + IntToStr(c));
      parent->SetExpanded(true);
    }
    tree->Items()->EndUpdate();
    AForm.Show();
    tree->Perform(WM_VSCROLL, SB_THUMBPOSITION | (5000u << 16), 0);
    return tree;
  });
}
BENCHMARK(BM_TreePaintStyled)->Unit(benchmark::kMillisecond);

// Arg: 0 types detected, 1 types given.
void BM_SortStringGrid(benchmark::State& state) {
  ZvResetHeadless();
  TZCLStringGrid grid(nullptr);
  grid.SetColCount(5);
  grid.SetRowCount(10001);
  grid.SetFixedRows(1);
  grid.SetFixedCols(0);
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 1; r <= 10000; ++r) {
      const int k = (r * 7919) % 10007;
      grid.SetCells(0, r, IntToStr(k % 97));
      grid.SetCells(1, r, u"Text " + IntToStr(k));
      grid.SetCells(2, r, IntToStr(k) + u",5");
      grid.SetCells(3, r, u"1.2.2024");
      grid.SetCells(4, r, u"x");
    }
    auto& o = grid.ColumnsOptions();
    o.ClearOrderSort();
    o.GetColumnOptions(0)->SetOrderSorted(0);
    o.GetColumnOptions(1)->SetOrderSorted(1);
    o.GetColumnOptions(0)->SetSortType(state.range(0) ? gsNumeric : gsAutomatic);
    o.GetColumnOptions(1)->SetSortType(state.range(0) ? gsString : gsAutomatic);
    state.ResumeTiming();
    grid.SortByOptions();
  }
}
BENCHMARK(BM_SortStringGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

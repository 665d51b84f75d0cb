// The component tree view over 10,000 components (100 groups of 99
// items under one root): Load (the top node and its 100 children made),
// expanding every node (all 10,000 nodes made and initialised), and one
// full paint of the expanded tree into a 400 x 600 image, at the top and
// scrolled to the last row (every shown node walked).
#include <benchmark/benchmark.h>

#include <memory>

#include "Canvas.h"
#include "Forms.h"
#include "PictureCompare.h"
#include "uZvComponentTreeView.h"

namespace {

class TItem : public TZvHierarchicalComponent {
 public:
  using TZvHierarchicalComponent::TZvHierarchicalComponent;
  TZvHierarchicalComponentClass GetClass() const override { return ZvHierarchicalClassOf<TItem>(); }
  UnicodeString GetDisplayName() override { return Caption; }
  UnicodeString Caption;
};

struct TBenchTree {
  std::unique_ptr<TItem> Root = std::make_unique<TItem>(nullptr);
  std::unique_ptr<TForm> Form;
  TZvComponentTreeView* Tree = nullptr;
  TBenchTree() {
    ZvResetHeadless();
    uZvComponentTreeViewInitialization();
    Root->Caption = u"Výpis";
    for (int g = 0; g < 100; ++g) {
      auto* group = new TItem(Root.get());
      group->Caption = u"Skupina " + IntToStr(g);
      Root->Add(group);
      for (int i = 0; i < 99; ++i) {
        auto* item = new TItem(Root.get());
        item->Caption = u"Položka " + IntToStr(g * 100 + i);
        group->Add(item);
      }
    }
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 420, 620);
    Tree = new TZvComponentTreeView(Form.get());
    Tree->SetBounds(0, 0, 400, 600);
    Tree->SetParent(Form.get());
    Form->Show();
    ZvPump();
  }
  ~TBenchTree() {
    Form.reset();
    Root.reset();
    uZvComponentTreeViewFinalization();
  }
};

void BM_ComponentTreeLoad(benchmark::State& st) {
  TBenchTree b;
  for (auto _ : st) b.Tree->Load(b.Root.get());
  if (b.Tree->VisibleCount() != 101) st.SkipWithError("wrong node count");
}
BENCHMARK(BM_ComponentTreeLoad)->Unit(benchmark::kMillisecond);

void BM_ComponentTreeLoadAndExpandAll(benchmark::State& st) {
  TBenchTree b;
  for (auto _ : st) {
    b.Tree->Load(b.Root.get());
    b.Tree->FullExpand();
  }
  if (b.Tree->VisibleCount() != 10001) st.SkipWithError("wrong node count");
}
BENCHMARK(BM_ComponentTreeLoadAndExpandAll)->Unit(benchmark::kMillisecond);

void Paint(benchmark::State& st, bool AAtEnd) {
  TBenchTree b;
  b.Tree->Load(b.Root.get());
  b.Tree->FullExpand();
  if (AAtEnd) b.Tree->SetOffsetY(1 << 30);
  TZvCanvas canvas(b.Tree->Width(), b.Tree->Height());
  for (auto _ : st) ZvPaintControl(b.Tree, canvas);
}
void BM_ComponentTreePaintTop(benchmark::State& st) { Paint(st, false); }
void BM_ComponentTreePaintEnd(benchmark::State& st) { Paint(st, true); }
BENCHMARK(BM_ComponentTreePaintTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComponentTreePaintEnd)->Unit(benchmark::kMillisecond);

}  // namespace

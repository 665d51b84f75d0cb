// The read-only switch of a form of 2,000 controls (panels of edits,
// buttons and list boxes), by the plain recursive form and by the form
// with exceptions; the merge and unmerge of a 500-item agenda menu into a
// 200-item main menu.
#include <benchmark/benchmark.h>

#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "uCtlFunc.h"
#include "uMenuMerger.h"

namespace {

// 100 panels, each with 19 children: 2,000 controls.
TForm* BenchEditsForm() {
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 800, 600);
  for (int p = 0; p < 100; ++p) {
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    for (int i = 0; i < 19; ++i) {
      TControl* c = i % 3 == 0 ? static_cast<TControl*>(new TButton(form))
                    : i % 3 == 1 ? static_cast<TControl*>(new TListBox(form))
                                 : static_cast<TControl*>(new TEdit(form));
      c->SetParent(panel);
    }
  }
  return form;
}

void BM_SetReadOnlyRecursivePlain(benchmark::State& state) {
  TForm* form = BenchEditsForm();
  bool flag = true;
  for (auto _ : state) {
    ZvSetReadOnlyRecursive(form, flag);
    flag = !flag;
  }
  delete form;
}
BENCHMARK(BM_SetReadOnlyRecursivePlain)->Unit(benchmark::kMillisecond);

void BM_SetReadOnlyRecursiveExcepted(benchmark::State& state) {
  TForm* form = BenchEditsForm();
  std::vector<TControl*> excepted{form->Controls(0)};
  bool flag = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ZvSetReadOnlyRecursive(form, flag, excepted));
    flag = !flag;
  }
  delete form;
}
BENCHMARK(BM_SetReadOnlyRecursiveExcepted)->Unit(benchmark::kMillisecond);

TMenuItem* BenchMenuItem(TComponent* AOwner, TMenuItem* AParent, const UnicodeString& AName) {
  auto* i = new TMenuItem(AOwner);
  i->SetName(AName);
  i->SetCaption(AName);
  AParent->Add(i);
  return i;
}

void BM_MergeAndUnmerge(benchmark::State& state) {
  TComponent targetOwner(nullptr), sourceOwner(nullptr), mergeOwner(nullptr);
  auto* target = new TMainMenu(&targetOwner);
  auto* source = new TMainMenu(&sourceOwner);
  // 20 menus of 10 items; the agenda: 10 of them again (merged into) and
  // 40 new ones, each with 9 items.
  for (int m = 0; m < 20; ++m) {
    TMenuItem* top = BenchMenuItem(&targetOwner, target->Items(), u"miT" + IntToStr(m));
    for (int i = 0; i < 9; ++i) BenchMenuItem(&targetOwner, top, u"miT" + IntToStr(m) + u"_" + IntToStr(i));
  }
  for (int m = 0; m < 50; ++m) {
    UnicodeString name = m < 10 ? u"miT" + IntToStr(m) : u"miS" + IntToStr(m);
    TMenuItem* top = BenchMenuItem(&sourceOwner, source->Items(), name);
    for (int i = 0; i < 9; ++i) BenchMenuItem(&sourceOwner, top, u"miS" + IntToStr(m) + u"_" + IntToStr(i));
  }
  TZvMenuMerger merger;
  for (auto _ : state) {
    merger.Merge(&mergeOwner, target, source);
    merger.UnMerge(target->Items());
  }
}
BENCHMARK(BM_MergeAndUnmerge)->Unit(benchmark::kMillisecond);

}  // namespace

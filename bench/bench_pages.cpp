// The action-list controller rebuilding 100 actions into a control box and
// a menu; a page switch between two sheets of 200 controls each with the
// layout and a full paint; the styled tab strip of 30 tabs painted under
// the framework's own style.
#include <benchmark/benchmark.h>

#include <memory>

#include "Canvas.h"
#include "Menus.h"
#include "PictureCompare.h"
#include "StdCtrls.h"
#include "uKvorStylesACe.h"
#include "uVclPageControl.h"
#include "uZvActionListController.h"
#include "uZvButton.h"
#include "uZvComboButton.h"
#include "uZvPageControl.h"

namespace {

// Finalizers run in exactly the reverse order of the initializers. Each benchmark declares this
// before its form, so the form and its controls are destroyed while the units are still
// initialized.
struct TBenchUnits {
  TBenchUnits() {
    uVclPageControlInitialization();
    uZCLActionInitialization();
    uZvButtonInitialization();
    uZCLControlBoxInitialization();
    uZvComboButtonInitialization();
    uZvActionListControllerInitialization();
    uZvPageControlInitialization();
  }
  ~TBenchUnits() {
    uZvPageControlFinalization();
    uZvActionListControllerFinalization();
    uZvComboButtonFinalization();
    uZCLControlBoxFinalization();
    uZvButtonFinalization();
    uZCLActionFinalization();
    uVclPageControlFinalization();
  }
};

// The returned pointer owns the form, and the form owns every component created with it as owner,
// which is why the benchmarks never delete their controls.
std::unique_ptr<TForm> BenchForm() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 900, 700);
  form->Show();
  return form;
}

void BM_RefreshActions100(benchmark::State& state) {
  TBenchUnits units;
  auto form = BenchForm();
  auto* list = new TActionList(form.get());
  for (int i = 0; i < 100; ++i) {
    // Name and caption get the index, so all 100 actions are distinct.
    auto* a = new TZCLAction(form.get());
    a->SetName(u"acBench" + IntToStr(i));
    a->SetCaption(u"Akce " + IntToStr(i));
    a->SetActionList(list);
  }
  auto* box = new TZvControlBox(form.get());
  box->SetBounds(0, 0, 120, 680);
  box->SetParent(form.get());
  box->SetMoreButtonShow(true);
  auto* menu = new TMenuItem(form.get());
  auto* controller = new TZvActionListController(form.get());
  // Box, menu and the filled list are all attached before the loop, so each timed refresh works on
  // the complete set of 100 actions.
  controller->SetControlBox(box);
  controller->SetMenuItem(menu);
  controller->SetActionList(list);
  for (auto _ : state) controller->RefreshActions();
  benchmark::DoNotOptimize(controller->Controls().Count());
}
BENCHMARK(BM_RefreshActions100)->Unit(benchmark::kMillisecond);

void BM_ShowPage200Controls(benchmark::State& state) {
  TBenchUnits units;
  auto form = BenchForm();
  auto* pc = new TZvPageControl(form.get());
  pc->SetBounds(0, 0, 880, 680);
  pc->SetParent(form.get());
  TZvTabSheet* sheets[2];
  for (int s = 0; s < 2; ++s) {
    sheets[s] = new TZvTabSheet(form.get());
    sheets[s]->SetName(u"tsBench" + IntToStr(s));
    sheets[s]->SetPageControl(pc);
    for (int i = 0; i < 200; ++i) {
      // Odd indexes give an edit, even ones a button, 100 of each per sheet. The cast on one
      // branch is needed because TEdit* and TButton* have no common type of their own.
      TControl* c = i % 2 ? static_cast<TControl*>(new TEdit(form.get())) : new TButton(form.get());
      // Eight columns 105 apart and 25 rows 24 apart: control 199 sits in column 7, row 24, at
      // (745, 586), so the whole grid stays inside the 880 x 680 page control.
      c->SetBounds(10 + (i % 8) * 105, 10 + (i / 8) * 24, 100, 22);
      c->SetParent(sheets[s]);
    }
  }
  pc->SetActivePage(sheets[0]);
  TZvCanvas canvas(form->Width(), form->Height());
  // Sheet 0 is active at the start, so beginning with 1 and flipping by 1 - next (1, 0, 1, ...)
  // makes every turn a real page change. Showing the active sheet again would measure something
  // else.
  int next = 1;
  for (auto _ : state) {
    pc->ShowPage(sheets[next]);
    next = 1 - next;
    ZvPaintControl(form.get(), canvas);
  }
}
BENCHMARK(BM_ShowPage200Controls)->Unit(benchmark::kMillisecond);

void BM_StyledTabStrip30(benchmark::State& state) {
  TBenchUnits units;
  // The style lives on the stack, so it must be deselected and unregistered before this function
  // returns.
  TZvKvorStyle style;
  style.LoadFromFile(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/KVOR_Brix.vsf");
  TStyleManager::SetStyle(&style);
  {
    // The form has an inner scope of its own so that it is destroyed before the style under which
    // its controls were made is taken away.
    auto form = BenchForm();
    auto* pc = new TZvPageControl(form.get());
    pc->SetBounds(0, 0, 880, 200);
    pc->SetParent(form.get());
    pc->SetMultiLine(true);
    for (int i = 0; i < 30; ++i) {
      auto* s = new TZvTabSheet(form.get());
      s->SetPageControl(pc);
      s->SetCaption(u"Záložka " + IntToStr(i));
    }
    pc->SetActivePageIndex(3);
    // The loop calls the hook's Paint directly, so the form and the sheets' contents add nothing
    // to the time.
    auto* hook = dynamic_cast<TZCLPageControlStyleHook*>(TStyleEngine::FindHook(pc));
    TZvCanvas canvas(pc->Width(), pc->Height());
    for (auto _ : state) hook->Paint(&canvas);
  }
  // Deselecting comes first, so the style is no longer the current one when it is unregistered.
  TStyleManager::SetStyle(nullptr);
  TStyleManager::UnRegisterStyle(&style);
}
BENCHMARK(BM_StyledTabStrip30)->Unit(benchmark::kMicrosecond);

}  // namespace

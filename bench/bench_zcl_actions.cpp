// A popup menu of 1,000 items from Popup to its first paint (ms); an
// action's click through the delayed path, run by the pump (µs each);
// 500 actions updating at idle (µs for all).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Canvas.h"
#include "Forms.h"
#include "UnitInit.h"
#include "uZCLAction.h"
#include "uZCLPopupMenu.h"

namespace {

// Times a large popup menu, a delayed action click and a pass of action updates, each on its own
// form. The form on the stack owns the menu, items and actions, so they go when the function
// returns. Each benchmark initializes the units and resets the headless state first, and so
// doesn't rely on another having run.
void BM_PopupMenuThousandItemsToFirstPaint(benchmark::State& state) {
  InitializeUnits();
  ZvResetHeadless();
  TForm owner(nullptr);
  auto* menu = new TZCLPopupMenu(&owner);
  for (int i = 0; i < 1000; ++i) {
    auto* item = new TMenuItem(&owner);
    item->SetCaption(u"Položka " + IntToStr(i));
    item->OnClick = [](TObject*) {};
    menu->Items()->Add(item);
  }
  for (auto _ : state) {
    menu->Popup(10, 10);
    // The pointer is used only between Popup and CloseMenu and is fetched anew in each round;
    // creating the canvas is timed too.
    TZvPopupWindow* w = menu->Windows().back();
    TZvCanvas canvas(w->BoundsRect().Width(), w->BoundsRect().Height());
    w->Paint(&canvas);
    menu->CloseMenu();
  }
}
BENCHMARK(BM_PopupMenuThousandItemsToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ActionClickThroughTheDelayedPath(benchmark::State& state) {
  InitializeUnits();
  ZvResetHeadless();
  TForm owner(nullptr);
  auto* action = new TZCLAction(&owner);
  int runs = 0;
  action->OnExecute = [&](TObject*) { ++runs; };
  for (auto _ : state) {
    action->StandardClickEvent(&owner);
    // The click is only queued by the line above; the pump runs OnExecute, so each iteration
    // covers the full path.
    ZvPump();
  }
  benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_ActionClickThroughTheDelayedPath)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_FiveHundredActionsUpdateAtIdle(benchmark::State& state) {
  InitializeUnits();
  ZvResetHeadless();
  TForm owner(nullptr);
  auto* list = new TActionList(&owner);
  for (int i = 0; i < 500; ++i) {
    auto* a = new TZCLAction(&owner);
    a->SetActionList(list);
    // Even actions stay enabled and odd ones disabled, so from the second pass on the state no
    // longer changes.
    a->OnUpdate = [a, i](TObject*) { a->SetEnabled(i % 2 == 0); };
    a->OnExecute = [](TObject*) {};
  }
  for (auto _ : state)
    for (int i = 0; i < list->ActionCount(); ++i) list->Actions(i)->Update();
}
BENCHMARK(BM_FiveHundredActionsUpdateAtIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

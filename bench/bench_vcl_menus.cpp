// Menus and actions: shortcut texts both ways, a key reaching the last of
// 500 actions through the form's key chain, one idle update of 200
// controls linked to actions, and a popup menu of 50 items shown and
// closed.
#include <benchmark/benchmark.h>

#include <memory>

#include "ActnList.h"
#include "Menus.h"
#include "StdCtrls.h"

namespace {

// Times shortcut texts, key dispatch, idle updates and a popup menu without a real screen.
// TActionForm supplies a shown form with a focused check box, from which a simulated key can
// travel to the actions in List. The benchmarks with a form or menu reset the headless state
// before and after, and keep it in an inner block so that it is destroyed before the second reset.
void BM_ShortCutTextRoundTrip(benchmark::State& state) {
  std::vector<TShortCut> keys;
  for (int k = 1; k < 0x100; ++k)
    if (!ShortCutToText(ShortCut(static_cast<uint16_t>(k), 4)).empty())
      keys.push_back(ShortCut(static_cast<uint16_t>(k), 4));
  for (auto _ : state)
    for (TShortCut sc : keys) benchmark::DoNotOptimize(TextToShortCut(ShortCutToText(sc)));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_ShortCutTextRoundTrip)->Unit(benchmark::kMicrosecond);

// Form comes first because the members after it take it as their owner on construction. The
// handlers made by Add hold this object's address, so it must not be moved while its actions live.
struct TActionForm {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TActionList* List = new TActionList(Form.get());
  TCheckBox* Focus = new TCheckBox(Form.get());
  int Runs = 0;
  TActionForm() {
    Focus->SetParent(Form.get());
    Form->Show();
    Focus->SetFocus();
    ZvPump();
  }
  TAction* Add(TShortCut AShortCut) {
    auto* a = new TAction(Form.get());
    a->SetActionList(List);
    a->SetShortCut(AShortCut);
    a->OnExecute = [this](TObject*) { ++Runs; };
    return a;
  }
};

void BM_KeyToTheLastOf500Actions(benchmark::State& state) {
  ZvResetHeadless();
  {
    TActionForm f;
    // The fillers use 12 keys with 6 shift states, so combinations repeat from i = 72 on, but none
    // uses Q; its action is added last.
    for (int i = 0; i < 499; ++i)
      f.Add(ShortCut(static_cast<uint16_t>(0x70 + i % 12), static_cast<TShiftState>(1 + i / 12 % 6)));
    f.Add(ShortCut('Q', 4));
    for (auto _ : state) ZvSimulateKey('Q', 4);
    // Each simulated key must run the action exactly once, or the timing is thrown away.
    if (f.Runs != static_cast<int>(state.iterations())) state.SkipWithError("the key missed its action");
  }
  ZvResetHeadless();
}
BENCHMARK(BM_KeyToTheLastOf500Actions)->Unit(benchmark::kMicrosecond);

void BM_IdleUpdateOf200LinkedControls(benchmark::State& state) {
  ZvResetHeadless();
  {
    TActionForm f;
    for (int i = 0; i < 200; ++i) {
      TAction* a = f.Add(0);
      // Flipping the state on each update gives the linked check box a change to follow in every
      // pass.
      a->OnUpdate = [a](TObject*) { a->SetEnabled(!a->Enabled()); };
      auto* c = new TCheckBox(f.Form.get());
      c->SetParent(f.Form.get());
      c->SetAction(a);
    }
    for (auto _ : state) ZvActionIdle();
  }
  ZvResetHeadless();
}
BENCHMARK(BM_IdleUpdateOf200LinkedControls)->Unit(benchmark::kMicrosecond);

void BM_PopupOf50ItemsShownAndClosed(benchmark::State& state) {
  ZvResetHeadless();
  {
    TPopupMenu menu(nullptr);
    for (int i = 0; i < 50; ++i) {
      auto* item = new TMenuItem(&menu);
      // Items 9, 19, 29, 39 and 49 are separators.
      item->SetCaption(i % 10 == 9 ? u"-" : u"Item " + U16(std::to_string(i)));
      menu.Items()->Add(item);
    }
    for (auto _ : state) {
      menu.Popup(100, 100);
      menu.CloseMenu();
    }
  }
  ZvResetHeadless();
}
BENCHMARK(BM_PopupOf50ItemsShownAndClosed)->Unit(benchmark::kMicrosecond);

}  // namespace

// The data navigator's layout on a resize: all nineteen buttons shown,
// widths swinging between one where every text button fits and one where
// most go into the overflow menu (so the overflow step rebuilds the menu
// every other time), and the layout alone at a width that needs no menu.
#include <benchmark/benchmark.h>

#include "BenchStyleContext.h"
#include "Forms.h"
#include "uZvDBNavigator.h"
#include "uZvPopupMenu.h"

namespace {

constexpr TZvButtonSet kEvery{zvnbFirst, zvnbPrior, zvnbNext,  zvnbLast,  zvnbUp,    zvnbDown,  zvnbFind,
                              zvnbInsert, zvnbAppend, zvnbDelete, zvnbUser1, zvnbUser2, zvnbUser3, zvnbUser4,
                              zvnbUser5, zvnbUser6, zvnbUser7, zvnbUser8, zvnbUser9};

// The shipped style manager in the style slot (the text buttons' link
// colours), the registry of named image lists (the glyphs).
struct TBenchNavigator {
  TBenchStyleContext Style;
  TBenchNavigator() : form(nullptr) {
    uZvDBNavigatorInitialization();
    form.SetBounds(0, 0, 1400, 100);
    form.Show();
    nav = new TZvDBNavigator(&form);
    nav->SetParent(&form);
    nav->SetVisibleButtons(kEvery);
  }
  ~TBenchNavigator() {
    delete nav;
    uZvDBNavigatorFinalization();
  }
  TForm form;
  TZvDBNavigator* nav;
};

void BM_NavigatorResizeWithOverflow(benchmark::State& state) {
  TBenchNavigator b;
  bool wide = false;
  for (auto _ : state) {
    b.nav->SetWidth(wide ? 1300 : 300);
    wide = !wide;
  }
  state.counters["menu items"] = b.nav->DropDownMenu()->Items()->Count();
}
BENCHMARK(BM_NavigatorResizeWithOverflow)->Unit(benchmark::kMicrosecond);

void BM_NavigatorLayoutWithoutOverflow(benchmark::State& state) {
  TBenchNavigator b;
  b.nav->SetWidth(1300);
  for (auto _ : state) b.nav->AdjustButtons();
}
BENCHMARK(BM_NavigatorLayoutWithoutOverflow)->Unit(benchmark::kMicrosecond);

}  // namespace

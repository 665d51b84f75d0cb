// The image-list registry's start (58 lists loaded from the module's
// resources, ms); a framework message box made, laid out and shown through
// the modal hook (µs per box); 1,000 speed buttons painted in each style
// mode (ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchStyleContext.h"
#include "Forms.h"
#include "PictureFonts.h"
#include "iZCLMessageBox.h"
#include "uZCLSpeedButton.h"

namespace {

void BM_ImageListRegistryStart(benchmark::State& state) {
  InitializeUnits();
  for (auto _ : state) {
    // The registry is made and released within the iteration, so every pass starts from an empty
    // one and the time covers construction and release as well as loading.
    IRef<TZvImageListACe> registry = MakeObj<TZvImageListACe>();
    registry->InitImageLists();
    benchmark::DoNotOptimize(registry->ImageListCount());
  }
}
BENCHMARK(BM_ImageListRegistryStart)->Unit(benchmark::kMillisecond);

void BM_MessageBoxShown(benchmark::State& state) {
  ZvResetHeadless();
  {
    TZvPictureFonts fonts;
    TBenchStyleContext context;
    // The hook stands in for the user: it gives the form a modal result at once, so the call
    // returns without input. It stays installed until it is set to null below, which must happen
    // before other code shows a modal form.
    ZvSetModalHook([](TCustomForm* f) { f->SetModalResult(mrOk); });
    for (auto _ : state)
      benchmark::DoNotOptimize(ZCLMessageBox::Show(u"Zpráva", u"Operaci se nepodařilo dokončit.", mdWarning,
                                                   mdbYesNoCancel, 0, 0, false, nullptr, 0));
    ZvSetModalHook(nullptr);
  }
  ZvResetHeadless();
}
BENCHMARK(BM_MessageBoxShown)->Unit(benchmark::kMicrosecond);

// Arg: 0 styles off, 1 the system style, 2 the framework's style.
void BM_ThousandSpeedButtonsPainted(benchmark::State& state) {
  ZvResetHeadless();
  {
    TZvPictureFonts fonts;
    TBenchStyleContext context;
    // Arg 0 takes neither route, 1 only this one and 2 only the next line, so the modes never
    // overlap. Both settings are static and are undone after the loop.
    TStyleManager::SetSystemStyleEnabled(state.range(0) == 1);
    if (state.range(0) == 2) TStyleManager::SetStyle(context.Impl->KvorStyle());
    TForm form(nullptr);
    form.SetBounds(0, 0, 1000, 700);
    for (int i = 0; i < 1000; ++i) {
      auto* b = new TZCLSpeedButton(&form);
      // Forty buttons a row, 25 rows. Button 999 lands in column 39 and row 24, at (975, 624), so
      // its edges reach 1000 and 650 and all the buttons lie within the 1000 x 700 image.
      b->SetBounds((i % 40) * 25, (i / 40) * 26, 25, 25);
      b->SetFlat(i % 2 == 0);
      b->SetImageListName(u"ToolbarImages");
      b->SetImageIndex(i % 45);
      b->SetParent(&form);
    }
    form.Show();
    TZvCanvas image(1000, 700);
    ZvSetPaintTarget(&image, form.ClientToScreen(TPoint{0, 0}));
    for (auto _ : state) {
      RedrawWindow(form.Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      ZvClearStyleDrawLog();
      ZvClearPaintLog();
    }
    // The target goes before the image it points to, and the style slot is emptied while the
    // context that supplied the style still exists; the context is destroyed only at the end of
    // this block.
    ZvSetPaintTarget(nullptr);
    TStyleManager::SetStyle(nullptr);
    TStyleManager::SetSystemStyleEnabled(false);
  }
  ZvResetHeadless();
}
BENCHMARK(BM_ThousandSpeedButtonsPainted)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

// The visible mode's dialogs: picking a file of a folder of 10,000 files
// with the description routine (listing, sorting and the shown dialog, one
// message pump per file), and one frame of the settings dialog's statements
// page painted into cairo.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "BenchStyleContext.h"
#include "Canvas.h"
#include "PictureCompare.h"
#include "FileSupport.h"
#include "Forms.h"
#include "TestSupport.h"
#include "UnitInit.h"
#include "fFileSelectionDialog.h"
#include "fMultiCashProperties.h"
#include "uHBDServices.h"
#include "uZvMemoryData.h"
#include "uZvPageControl.h"

namespace {

void Units() { static bool initialized = (InitializeUnits(), true); (void)initialized; }

UnicodeString SizeText(const UnicodeString&, const TZCLFileInfo& AInfo) { return u"Velikost: " + IntToStr(AInfo.Size); }

void BM_PickAFileOf10000(benchmark::State& state) {
  Units();
  // The dialog's controls take their colours from the framework's style.
  TBenchStyleContext style;
  TTempFolder folder("olvar-bench-pick");
  for (int i = 0; i < 10000; ++i) std::ofstream(folder.Path() + "vypis_" + std::to_string(i) + ".sta") << "x";
  int rows = 0;
  ZvSetModalHook([&](TCustomForm* f) {
    if (auto* d = dynamic_cast<TZvFileSelectionDialog*>(f)) rows = d->dtMain->RecordCount();
    f->SetModalResult(mrCancel);
  });
  for (auto _ : state) {
    UnicodeString r = ZvGetFileFromDirectory(nullptr, u"Vyberte", U16(folder.Path()), u"*.sta", &SizeText, u"", nullptr);
    benchmark::DoNotOptimize(r);
  }
  ZvSetModalHook(&ZvScriptedModalHook);
  if (rows != 10000) state.SkipWithError("the dialog did not list every file");
}
BENCHMARK(BM_PickAFileOf10000)->Unit(benchmark::kMillisecond);

void BM_PaintTheSettingsDialog(benchmark::State& state) {
  Units();
  // The dialog's controls take their colours from the framework's style.
  TBenchStyleContext style;
  std::unique_ptr<TZvMultiCashPropertiesDialog> d(
      TZvCustomModalDialog::Create<TZvMultiCashPropertiesDialog>(nullptr));
  THBDParamsPtr p = HBDNewParams();
  d->LoadingProperties(p.get());
  d->Show();
  ZvPump();
  d->pgcMain->SetActivePage(d->tabImport);
  TZvCanvas canvas(d->Width(), d->Height());
  for (auto _ : state) ZvPaintControl(d.get(), canvas);
  d->Hide();
}
BENCHMARK(BM_PaintTheSettingsDialog)->Unit(benchmark::kMillisecond);

}  // namespace

// The automatic form layout of a form of 2,000 edits and labels in 100
// panels (ten rows of a label and an edit each): widening, realigning and
// the walk on the grid of 14-pixel cells; the form is built again, untimed,
// before every run.
#include <benchmark/benchmark.h>

#include <memory>

#include "Forms.h"
#include "UnitInit.h"
#include "uAppContext.h"
#include "uGUIProject.h"
#include "uLayout.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

namespace {

class TAdjusting : public TZvApplicationContextExtension, public virtual IZvGUIServicesACe {
 public:
  TAdjusting() { Expose<IZvGUIServicesACe>(); }
  IRef<IZvDialogServices> GetDialogServices() override { return nullptr; }
  void SetDialogServices(const IRef<IZvDialogServices>&) override {}
  bool AdjustControlsNeeded() override { return true; }
};

std::unique_ptr<TForm> BuildForm() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 1200, 900);
  auto* site = new TZvPanel(form.get());
  site->SetBounds(0, 0, 1180, 880);
  site->SetParent(form.get());
  for (int p = 0; p < 100; ++p) {
    auto* panel = new TZvPanel(form.get());
    panel->SetBounds(4 + (p % 4) * 290, 6 + (p / 4) * 30, 280, 260);
    panel->SetParent(site);
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 1; ++c) {
        auto* label = new TZvLabel(form.get());
        label->SetAutoSize(false);
        label->SetBounds(4 + c * 136, 4 + r * 24, 40, 13);
        label->SetParent(panel);
        auto* edit = new TZvEdit(form.get());
        edit->SetBounds(46 + c * 136, r * 24, 80, 21);
        edit->SetParent(panel);
      }
  }
  return form;
}

void BM_Stretch2000ControlsIn100Panels(benchmark::State& state) {
  InitializeUnits();
  IRef<IZvApplicationContext> context = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
  Supports<IZvApplicationContextInternals>(context)->RegisterExtension(IZvGUIServicesACe::IID, MakeObj<TAdjusting>());
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TForm> form = BuildForm();
    auto* site = static_cast<TWinControl*>(form->Controls(0));
    state.ResumeTiming();
    CFxAutoLayout::Stretch(site, context);
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  if (auto d = Supports<IZvDisposable>(context)) d->Dispose();
}
BENCHMARK(BM_Stretch2000ControlsIn100Panels)->Unit(benchmark::kMillisecond);

}  // namespace

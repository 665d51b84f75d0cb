// The style engine over a form of 500 standard controls: the framework's
// style-changed message sent to all of them, a style change (hooks
// renewed, CM_STYLECHANGED), and painting the check boxes and bars in
// each style mode into the recording canvas and a cairo image.
#include <benchmark/benchmark.h>

#include <memory>

#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "Styles.h"
#include "TestStyle.h"

namespace {

struct TBenchForm {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::vector<TControl*> Controls;
  TBenchForm() {
    for (int i = 0; i < 500; ++i) {
      TControl* c = nullptr;
      switch (i % 3) {
        case 0: c = new TCheckBox(Form.get()); break;
        case 1: c = new TProgressBar(Form.get()); break;
        default: c = new TLabel(Form.get()); break;
      }
      c->SetCaption(u"Item");
      c->SetParent(Form.get());
      Controls.push_back(c);
    }
  }
};

void BM_StyleChangedMessage(benchmark::State& state) {
  ZvResetHeadless();
  TBenchForm f;
  for (auto _ : state) ZvSendToEveryControl(WM_USER + 0x4024);
  state.SetItemsProcessed(state.iterations() * 501);
}
BENCHMARK(BM_StyleChangedMessage)->Unit(benchmark::kMicrosecond);

void BM_StyleChange(benchmark::State& state) {
  ZvResetHeadless();
  TBenchForm f;
  TTestStyle style;
  for (auto _ : state) {
    TStyleManager::SetStyle(&style);
    TStyleManager::SetStyle(nullptr);
  }
  TStyleManager::UnRegisterStyle(&style);
}
BENCHMARK(BM_StyleChange)->Unit(benchmark::kMicrosecond);

// Arg: 0 styles off, 1 system style, 2 custom; Arg 2: 0 recording, 1 image.
void BM_PaintControls(benchmark::State& state) {
  ZvResetHeadless();
  TBenchForm f;
  TTestStyle style;
  if (state.range(0) == 1) TStyleManager::SetSystemStyleEnabled(true);
  if (state.range(0) == 2) TStyleManager::SetStyle(&style);
  std::unique_ptr<TZvCanvas> canvas = state.range(1) ? std::make_unique<TZvCanvas>(200, 40)
                                                     : std::make_unique<TZvRecordingCanvas>(200, 40);
  for (auto _ : state) {
    for (TControl* c : f.Controls) {
      if (auto* r = dynamic_cast<TZvRecordingCanvas*>(canvas.get())) r->Calls.clear();
      c->PaintTo(canvas.get());
    }
  }
  TStyleManager::SetStyle(nullptr);
  TStyleManager::SetSystemStyleEnabled(false);
  TStyleManager::UnRegisterStyle(&style);
  ZvClearStyleDrawLog();
}
BENCHMARK(BM_PaintControls)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

// Keys into a masked edit: 10,000 typed characters through the message
// queue (posting, the key chain, the mask) and as WM_CHAR messages sent
// straight to the control; the time per key is the figure.
#include <benchmark/benchmark.h>

#include <memory>

#include "Forms.h"
#include "Mask.h"

namespace {

constexpr int kKeys = 10000;

struct TBenchEdit {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TMaskEdit* Edit = new TMaskEdit(Form.get());
  TBenchEdit() {
    ZvResetHeadless();
    Form->SetBounds(0, 0, 300, 100);
    Edit->SetBounds(10, 10, 150, 21);
    Edit->SetParent(Form.get());
    Edit->SetEditMask(u"(000) 000-0000;1;_");
    Form->Show();
    ZvPump();
    Edit->SetFocus();
    ZvPump();
  }
  ~TBenchEdit() {
    Form.reset();
    ZvResetHeadless();
  }
  // A full mask starts again at its first position.
  void Restart() {
    if (Edit->SelStart() >= Edit->Mask().Length()) Edit->SetText(u"");
  }
};

void SetPerKey(benchmark::State& state) {
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(state.iterations()) * kKeys,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MaskEditTypedKeys(benchmark::State& state) {
  TBenchEdit b;
  for (auto _ : state) {
    for (int i = 0; i < kKeys; ++i) {
      b.Restart();
      char16_t key = static_cast<char16_t>(u'0' + i % 10);
      ZvSimulateText(StringView(&key, 1));
    }
  }
  SetPerKey(state);
}
BENCHMARK(BM_MaskEditTypedKeys)->Unit(benchmark::kMillisecond);

void BM_MaskEditCharMessages(benchmark::State& state) {
  TBenchEdit b;
  for (auto _ : state) {
    for (int i = 0; i < kKeys; ++i) {
      b.Restart();
      b.Edit->Perform(WM_CHAR, static_cast<WPARAM>(u'0' + i % 10), 1);
    }
  }
  SetPerKey(state);
}
BENCHMARK(BM_MaskEditCharMessages)->Unit(benchmark::kMillisecond);

}  // namespace

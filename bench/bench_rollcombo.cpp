// The roll combo edit: a refresh of its type-ahead list over 1,000 items
// (measured, the first six drawn with a three-word filter highlighted),
// and 200 characters typed into a multi-choice edit completing each item
// from the test roll.
#include <benchmark/benchmark.h>

#include "../tests/zcl_rollcombo/RollComboFixture.h"
#include "uGUIProject.h"
#include "uZvRollComboEditPopup.h"

namespace {

struct TBenchRollForm {
  TBenchRollForm() {
    uGUIProjectInitialization();
    uZvRollComboEditInitialization();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 300);
    edit = new TZvRollComboEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 121, 21);
    edit->OnGetContext = [this](TObject*) { return IRef<IZvContext>(context.get()); };
    edit->SetClassGUID(kRollTestClass);
    form->Show();
    ZvPump();
    edit->SetFocus();
    ZvPump();
  }
  ~TBenchRollForm() {
    delete form;
    uZvRollComboEditFinalization();
    uGUIProjectFinalization();
  }
  IRef<TRollTestContext> context = MakeObj<TRollTestContext>();
  TForm* form = nullptr;
  TZvRollComboEdit* edit = nullptr;
};

void BM_WhispererRefresh1000(benchmark::State& state) {
  TBenchRollForm rig;
  TRollTestRoll& roll = *rig.context->Roll;
  roll.Records.clear();
  for (int i = 0; i < 1000; ++i) {
    UnicodeString n = IntToStr(static_cast<int64_t>(i));
    roll.Records.push_back({UnicodeString(10 - n.size(), u'0') + n, u"Firma " + n,
                            u"Žluťoučký kůň " + n + u" pěl ďábelské ódy"});
  }
  roll.Whisper = true;
  auto* popup = dynamic_cast<TZvRollComboEditPopup*>(rig.edit->GetPopup());
  TZvCanvas canvas(200, 330);
  popup->SetBounds(0, 0, 200, 330);
  for (auto _ : state) {
    popup->UpdateWhisperer(u"zlu kůň ody", nullptr);  // every record matches the first word
    ZvPaintControl(popup->List(), canvas);
  }
  state.counters["items"] = popup->ItemCount();
}
BENCHMARK(BM_WhispererRefresh1000)->Unit(benchmark::kMillisecond);

void BM_MultiChoiceTyping200(benchmark::State& state) {
  TBenchRollForm rig;
  rig.edit->SetMultiChoice(true);
  // 200 keys: items typed whole and closed by a comma.
  const UnicodeString typed = [] {
    UnicodeString t;
    while (t.size() < 200) t += u"ABC01,ABD02,";
    return t.substr(0, 200);
  }();
  for (auto _ : state) {
    rig.edit->SetText(u"");
    for (char16_t c : typed) {
      if (c == u',')
        ZvSimulateText(u",");
      else
        ZvSimulateKey(c, c >= u'A' && c <= u'Z' ? 1 : 0);
      ZvPump();
    }
    benchmark::DoNotOptimize(rig.edit->EditText());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 200);
}
BENCHMARK(BM_MultiChoiceTyping200)->Unit(benchmark::kMillisecond);

}  // namespace

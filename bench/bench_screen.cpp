// The desktop backend on a virtual X display (the library's offscreen
// display where no Xvfb runs): a full repaint of a 1280 x 800 form of 600
// controls presented on its window, and a key typed into an edit until the
// edit's new picture is on the window.
#include <benchmark/benchmark.h>

#include <memory>

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "VirtualDisplay.h"
#include "ZvScreenBackend.h"
#include "ZvSdl.h"

namespace {

struct TBenchScreen {
  std::unique_ptr<TZvVirtualDisplay> Display = std::make_unique<TZvVirtualDisplay>();
  std::unique_ptr<TForm> Form;
  TEdit* Edit = nullptr;
  bool Ok = false;

  TBenchScreen() {
    ZvResetHeadless();
    Ok = ZvStartScreen(Display->Started() ? "x11" : "offscreen");
    if (!Ok) return;
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 1280, 800);
    Form->SetCaption(u"Bench");
    for (int row = 0; row < 30; ++row)
      for (int col = 0; col < 10; ++col) {
        auto* l = new TLabel(Form.get());
        l->SetParent(Form.get());
        l->SetBounds(8 + col * 126, 6 + row * 26, 40, 13);
        l->SetCaption(u"Účet");
        auto* e = new TEdit(Form.get());
        e->SetParent(Form.get());
        e->SetBounds(50 + col * 126, 4 + row * 26, 80, 21);
        e->SetText(u"123456/0800");
        if (!Edit) Edit = e;
      }
    Form->Show();
    Edit->SetFocus();
    ZvPump();
  }
  ~TBenchScreen() {
    Form.reset();
    ZvStopScreen();
    ZvResetHeadless();
  }
};

void BM_ScreenFullRepaint(benchmark::State& state) {
  TBenchScreen s;
  if (!s.Ok) {
    state.SkipWithError("no desktop library");
    return;
  }
  for (auto _ : state) {
    RedrawWindow(s.Form->Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    ZvPump();  // paints, then presents when idle
  }
  state.SetLabel(s.Display->Started() ? "Xvfb" : "offscreen");
}
BENCHMARK(BM_ScreenFullRepaint)->Unit(benchmark::kMillisecond);

void BM_ScreenKeyToPicture(benchmark::State& state) {
  TBenchScreen s;
  if (!s.Ok) {
    state.SkipWithError("no desktop library");
    return;
  }
  const TZvSdl* sdl = ZvSdl();
  uint32_t id = ZvScreenWindowId(s.Form->Handle());
  int n = 0;
  for (auto _ : state) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id;
    e.text.text[0] = static_cast<char>('0' + n++ % 10);
    sdl->SDL_PushEvent(&e);
    ZvPump();  // the event, the character, the edit's paint, the present
    if (s.Edit->Text().size() > 40) s.Edit->SetText(u"");
  }
  state.SetLabel(s.Display->Started() ? "Xvfb" : "offscreen");
}
BENCHMARK(BM_ScreenKeyToPicture)->Unit(benchmark::kMillisecond);

}  // namespace

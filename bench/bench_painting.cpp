// A form of 500 controls (20 aligned panels holding 24 custom controls
// each that paint a frame and a text): layout after a resize, and a full
// paint into the recording canvas and into a 1920 x 1080 image, at 96 and
// 144 pixels per inch with the fixed text metrics. Messages: Perform and
// sends on the same thread and across threads.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>

#include "Forms.h"
#include "VclGraphics.h"

namespace {

// One of the 480 leaf controls; it makes both a shape call and a text call on each paint.
class TCell : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  void Paint() override {
    TCanvas c(Canvas());
    c.Font = Font();
    c.Brush.SetColor(clWindow);
    c.Rectangle(Rect(0, 0, Width(), Height()));
    // The text keeps 2 pixels clear of each edge, so a cell 20 x 7 leaves 16 x 3 for it. Text too
    // wide for the rectangle ends in an ellipsis.
    TRect r = Rect(2, 2, Width() - 2, Height() - 2);
    c.DrawText(u"Položka", r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  }
};

class TPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  void Paint() override {
    TCanvas c(Canvas());
    c.Brush.SetColor(clBtnFace);
    c.FillRect(Rect(0, 0, Width(), Height()));
  }
};

struct TBenchForm {
  std::unique_ptr<TForm> Form;
  // The resolution is set before the form is created, so the form and its children are built under
  // it. 20 panels and 20 * 24 = 480 cells make the 500 controls.
  explicit TBenchForm(int APixelsPerInch) {
    ZvResetHeadless();
    Screen()->SetPixelsPerInch(APixelsPerInch);
    Form = std::make_unique<TForm>(nullptr);
    Form->SetPosition(poDesigned);
    Form->SetBounds(0, 0, 1280, 720);
    // Alignment is held back while the children are added and done at EnableAlign; otherwise each
    // added panel could trigger a layout of its own.
    Form->DisableAlign();
    for (int p = 0; p < 20; ++p) {
      auto* panel = new TPanel(Form.get());
      panel->SetBounds(0, p * 30, 100, 30);
      // Panels 0 to 9 stack at the top, 10 to 18 stand side by side at the left, and 19 takes the
      // space that remains.
      panel->SetAlign(p < 10 ? alTop : (p < 19 ? alLeft : alClient));
      panel->SetParent(Form.get());
      for (int i = 0; i < 24; ++i) {
        auto* cell = new TCell(Form.get());
        cell->SetBounds((i % 6) * 20, (i / 6) * 7, 20, 7);
        // The right anchor makes a cell's width follow its panel's, so a wider form reaches the
        // cells of the top and client panels as well.
        cell->SetAnchors({akLeft, akTop, akRight});
        cell->SetParent(panel);
      }
    }
    Form->EnableAlign();
    Form->Show();
    // Works off what Show left in the message queue before anything is timed.
    ZvPump();
  }
  // The form is freed by hand because a member would otherwise be destroyed only after this body,
  // and so after the headless state was reset.
  ~TBenchForm() {
    Form.reset();
    ZvResetHeadless();
  }
};

void BM_Layout(benchmark::State& state) {
  TBenchForm f(static_cast<int>(state.range(0)));
  int w = 1280;
  for (auto _ : state) {
    // The width alternates 1920, 1280, 1920, ..., so every SetBounds changes the size and cannot
    // be skipped as a repeat.
    w = w == 1280 ? 1920 : 1280;
    f.Form->SetBounds(0, 0, w, 1080);
  }
}
BENCHMARK(BM_Layout)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

void PaintInto(benchmark::State& state, TZvCanvas& ATarget) {
  TBenchForm f(static_cast<int>(state.range(0)));
  f.Form->SetBounds(0, 0, 1920, 1080);
  ZvPump();
  // Set only after the form is built, resized and pumped, and taken back before returning, because
  // the canvas belongs to the caller's stack frame.
  ZvSetPaintTarget(&ATarget);
  for (auto _ : state) {
    // RDW_UPDATENOW has the painting done before the call returns; invalidating alone would only
    // mark the windows for a later WM_PAINT.
    RedrawWindow(f.Form->Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // A recording canvas collects calls on every paint, so the list is emptied each turn to keep
    // it from growing with the iteration count. For the image canvas the cast gives null and
    // nothing is done.
    if (auto* r = dynamic_cast<TZvRecordingCanvas*>(&ATarget)) r->Calls.clear();
  }
  ZvSetPaintTarget(nullptr);
  ZvClearPaintLog();
}

void BM_PaintRecording(benchmark::State& state) {
  TZvRecordingCanvas target(1920, 1080);
  PaintInto(state, target);
}
BENCHMARK(BM_PaintRecording)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

void BM_PaintImage(benchmark::State& state) {
  TZvCanvas target(1920, 1080);
  PaintInto(state, target);
}
BENCHMARK(BM_PaintImage)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

class TEcho : public TWinControl {
 public:
  using TWinControl::TWinControl;
  // Answers WM_USER with WParam + 1 and leaves every other message to the base class, which window
  // creation and destruction depend on.
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_USER) {
      M.Result = static_cast<LRESULT>(M.WParam) + 1;
      return;
    }
    TWinControl::WndProc(M);
  }
};

void BM_Perform(benchmark::State& state) {
  TEcho c(nullptr);
  WPARAM n = 0;
  // Each result is the next parameter (0, 1, 2, ...), so every call depends on the one before it.
  for (auto _ : state) benchmark::DoNotOptimize(n = static_cast<WPARAM>(c.Perform(WM_USER, n)));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Perform);

void BM_SendSameThread(benchmark::State& state) {
  ZvResetHeadless();
  TEcho c(nullptr);
  // Fetching the handle here creates the window on this thread and keeps its creation out of the
  // loop.
  HWND h = c.Handle();
  WPARAM n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(n = static_cast<WPARAM>(SendMessageW(h, WM_USER, n, 0)));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendSameThread);

void BM_SendAcrossThreads(benchmark::State& state) {
  ZvResetHeadless();
  std::atomic<HWND> h{0};
  std::atomic<bool> stop{false};
  // A window belongs to the thread that creates it, so the control is built, served and destroyed
  // in this thread. The atomic handle also tells the sender that the window exists.
  std::thread owner([&] {
    TEcho c(nullptr);
    h = c.Handle();
    MSG m;
    while (!stop) {
      // Messages sent from another thread are delivered to WndProc inside PeekMessageW itself, so
      // no dispatch call is needed for them and the return value is not looked at.
      PeekMessageW(m, 0, 0, 0, PM_REMOVE);
      std::this_thread::yield();
    }
  });
  while (!h) std::this_thread::yield();
  WPARAM n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(n = static_cast<WPARAM>(SendMessageW(h, WM_USER, n, 0)));
  // SendMessageW returns only after the answer, so no send is still waiting when the owner is told
  // to leave its loop.
  stop = true;
  owner.join();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendAcrossThreads);

}  // namespace

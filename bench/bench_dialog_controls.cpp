// The image blend over a full-HD area, the status bar's mouse moves over
// 20 panels, and one frame of a form of 30 file edits, tool buttons and
// splitters painted into cairo.
#include <benchmark/benchmark.h>

#include "Canvas.h"
#include "Forms.h"
#include "PictureCompare.h"
#include "VclGraphics.h"
#include "uImageFilters.h"
#include "uZvDirectoryEdit.h"
#include "uZvSplitter.h"
#include "uZvStatusBar.h"
#include "uZvToolBar.h"
#include "uZvToolButton.h"

namespace {

// Builds the canvas or the form with its controls first and then repeats one operation on them, so
// that setup stays out of the timing. The two form benchmarks run the Initialization functions of
// the control units before the first control is created and the matching Finalization functions
// after the loop, the last unit first.
void BM_ImageBlendFullHD(benchmark::State& state) {
  TZvCanvas surface(1920, 1080, clWhite);
  TCanvas canvas(&surface);
  for (auto _ : state) ImageBlend(canvas, Rect(0, 0, 1920, 1080), 0x2F6FB3, 180);
}
BENCHMARK(BM_ImageBlendFullHD)->Unit(benchmark::kMillisecond);

class TBenchStatusBar : public TZvStatusBar {
 public:
  using TZvStatusBar::TZvStatusBar;
  void Move(int X) { MouseMove(0, X, 5); }

 protected:
  // Empty, so that no hint cancelling of the base class gets into the measured mouse move.
  void CancelShownHint() override {}
};

void BM_StatusBarMouseMove20Panels(benchmark::State& state) {
  uZvStatusBarInitialization();
  TForm form(nullptr);
  form.SetBounds(0, 0, 1200, 200);
  auto* bar = new TBenchStatusBar(&form);
  bar->SetParent(&form);
  TStringList hints;
  for (int i = 0; i < 20; ++i) {
    bar->Panels().Add()->SetWidth(50);
    hints.Add(u"Panel " + IntToStr(i) + u"|druhý řádek");
  }
  bar->SetHints(&hints);
  int x = 0;
  for (auto _ : state) {
    bar->Move(x);
    // 37 and 1100 share no divisor, so x takes all values from 0 to 1099 before it repeats. The
    // panels' widths add up to 1000, so some moves land past the last one.
    x = (x + 37) % 1100;
  }
  uZvStatusBarFinalization();
}
BENCHMARK(BM_StatusBarMouseMove20Panels)->Unit(benchmark::kNanosecond);

void BM_PaintFormOfFileEditsToolButtonsSplitters(benchmark::State& state) {
  uZvDirectoryEditInitialization();
  uZvSplitterInitialization();
  uZvToolButtonInitialization();
  TForm form(nullptr);
  form.SetBounds(0, 0, 800, 600);
  auto* bar = new TZvToolBar(&form);
  bar->SetParent(&form);
  for (int i = 0; i < 30; ++i) {
    auto* b = new TZvToolButton(&form);
    b->SetParent(bar);
    b->SetCaption(u"T" + IntToStr(i));
    auto* e = new TZCLFilenameEdit(&form);
    e->SetParent(&form);
    // Three columns by ten rows: the last edit, i = 29, sits at x 510, y 310 and ends at 331,
    // above the splitters at 360.
    e->SetBounds(10 + (i % 3) * 250, 40 + (i / 3) * 30, 230, 21);
    e->SetText(u"/data/vypisy/soubor" + IntToStr(i) + u".txt");
    auto* s = new TZvSplitter(&form);
    // With alNone the form's alignment leaves the bounds set below alone.
    s->SetAlign(alNone);
    s->SetParent(&form);
    s->SetBounds(5 + i * 25, 360, 5, 200);
  }
  form.Show();
  TZvCanvas canvas(800, 600);
  for (auto _ : state) ZvPaintControl(&form, canvas);
  form.Hide();
  uZvToolButtonFinalization();
  uZvSplitterFinalization();
  uZvDirectoryEditFinalization();
}
BENCHMARK(BM_PaintFormOfFileEditsToolButtonsSplitters)->Unit(benchmark::kMillisecond);

}  // namespace

// A form of 500 controls of the gallery of standard controls: one frame
// (every window invalidated and painted at once) in each style mode into
// the recording canvas and into a cairo image, and the framework's
// style-changed message (0x4424) sent to every control.
#include <benchmark/benchmark.h>

#include <memory>

#include "ControlGallery.h"
#include "PictureFonts.h"
#include "StdCtrls.h"
#include "Styles.h"
#include "TestStyle.h"

namespace {

constexpr int kControls = 500, kColumns = 25;

struct TGalleryForm {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TGalleryForm() {
    int rows = (kControls + kColumns - 1) / kColumns;
    Form->SetBounds(0, 0, kColumns * kGalleryCellWidth, rows * kGalleryCellHeight);
    ZvFillGallery(Form.get(), kControls, kColumns);
    Form->Show();
  }
};

// Arg 1: 0 styles off, 1 system style, 2 custom; arg 2: 0 recording, 1 image.
void BM_PaintGalleryFrame(benchmark::State& state) {
  ZvResetHeadless();
  TTestStyle style;
  if (state.range(0) == 1) TStyleManager::SetSystemStyleEnabled(true);
  if (state.range(0) == 2) TStyleManager::SetStyle(&style);
  {
    TGalleryForm f;
    int w = f.Form->Width(), h = f.Form->Height();
    std::unique_ptr<TZvCanvas> canvas =
        state.range(1) ? std::make_unique<TZvCanvas>(w, h) : std::make_unique<TZvRecordingCanvas>(w, h);
    ZvSetPaintTarget(canvas.get(), f.Form->ClientToScreen(TPoint{0, 0}));
    for (auto _ : state) {
      if (auto* r = dynamic_cast<TZvRecordingCanvas*>(canvas.get())) r->Calls.clear();
      RedrawWindow(f.Form->Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      ZvClearStyleDrawLog();
      ZvClearPaintLog();
    }
    ZvSetPaintTarget(nullptr);
  }
  TStyleManager::SetStyle(nullptr);
  TStyleManager::SetSystemStyleEnabled(false);
  TStyleManager::UnRegisterStyle(&style);
  ZvResetHeadless();
}
BENCHMARK(BM_PaintGalleryFrame)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// The gallery form of 30 controls painted into a picture with the pinned
// fonts: arg 0 the whole form, 1 after invalidating one edit.
void BM_PaintGalleryPicture(benchmark::State& state) {
  ZvResetHeadless();
  {
    TZvPictureFonts fonts;
    TForm form(nullptr);
    constexpr int count = 30, columns = 6;
    form.SetBounds(0, 0, columns * kGalleryCellWidth, (count + columns - 1) / columns * kGalleryCellHeight);
    std::vector<TControl*> made = ZvFillGallery(&form, count, columns);
    form.Show();
    TControl* edit = nullptr;
    for (TControl* c : made)
      if (!edit && dynamic_cast<TEdit*>(c)) edit = c;
    TZvCanvas picture(form.Width(), form.Height());
    ZvSetPaintTarget(&picture, form.ClientToScreen(TPoint{0, 0}));
    for (auto _ : state) {
      if (state.range(0) == 0) {
        RedrawWindow(form.Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      } else {
        edit->Invalidate();
        edit->Update();
      }
      ZvClearStyleDrawLog();
      ZvClearPaintLog();
    }
    ZvSetPaintTarget(nullptr);
  }
  ZvResetHeadless();
}
BENCHMARK(BM_PaintGalleryPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The layout of a word-wrapped label's text, measured by pango.
void BM_LayoutWrappedLabels(benchmark::State& state) {
  TZvPictureFonts fonts;
  TFont font;
  for (auto _ : state)
    for (int i = 0; i < 10000; ++i) {
      TZvTextLayout l = ZvLayoutText(font, u"&Wrapped label text over three lines", Rect(0, 0, 80, 60), DT_WORDBREAK);
      benchmark::DoNotOptimize(l);
    }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_LayoutWrappedLabels)->Unit(benchmark::kMillisecond);

void BM_GalleryStyleChangedMessage(benchmark::State& state) {
  ZvResetHeadless();
  {
    TGalleryForm f;
    for (auto _ : state) ZvSendToEveryControl(WM_USER + 0x4024);
  }
  ZvResetHeadless();
}
BENCHMARK(BM_GalleryStyleChangedMessage)->Unit(benchmark::kMicrosecond);

}  // namespace

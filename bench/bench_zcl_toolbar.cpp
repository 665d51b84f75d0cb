// A framework tool bar of 60 buttons (images, captions, every kind of
// button) painted by its hook under the framework's style (µs per paint);
// a control pin over a panel of 500 controls deactivated, its handles
// walked and destroyed (ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "ExtCtrls.h"
#include "Forms.h"
#include "PictureFonts.h"
#include "UnitInit.h"
#include "iZRLStyle.h"
#include "uAppContext.h"
#include "uKvorStylesACe.h"
#include "uZvContainers.h"
#include "uZvToolBar.h"

namespace {

// Makes the framework's style active for as long as the object lives. It changes static and global
// state, so it must be declared before the form that paints with it, which is then destroyed
// first.
struct TStyledContext {
  IRef<IZvApplicationContext> Context = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
  IRef<TZvKvorStyleManagerACe> Impl = MakeObj<TZvKvorStyleManagerACe>();
  TStyledContext() {
    InitializeUnits();
    // Set before SetKvorStyle is called below, so the folder is already known when the style is
    // chosen.
    TZvKvorStyleManagerACe::SetStylesFolder(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/");
    auto internals = Supports<IZvApplicationContextInternals>(Context);
    internals->RegisterExtension(IZvKvorStyleManagerACe::IID, Impl);
    CurrentStyle() = Supports<IZvStyle>(Context);
    ZvGetExtension<IZvKvorStyleManagerACe>(Context)->SetKvorStyle();
    // The style slot receives the style held through Impl, so Impl must outlive its use there. The
    // destructor therefore clears the slot first, and Impl is released only after the destructor's
    // body.
    TStyleManager::SetStyle(Impl->KvorStyle());
  }
  ~TStyledContext() {
    TStyleManager::SetStyle(nullptr);
    CurrentStyle() = nullptr;
    if (auto d = Supports<IZvDisposable>(Context)) d->Dispose();
    TZvKvorStyleManagerACe::SetStylesFolder(u"");
  }
};

void BM_ToolBarOfSixtyButtonsPainted(benchmark::State& state) {
  ZvResetHeadless();
  {
    TZvPictureFonts fonts;
    TStyledContext context;
    TForm form(nullptr);
    form.SetBounds(0, 0, 1400, 120);
    TImageList images(nullptr);
    TBitmap strip(64, 16);
    // The left half is red and the right half blue, so at 16 pixels an image the strip gives two
    // red and two blue ones, matching the indexes 0 to 3 used below. The mask colour, fuchsia,
    // does not occur in the strip, so no pixel is masked out.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 64; ++x) strip.SetPixel(x, y, x < 32 ? clRed : clBlue);
    images.AddMasked(strip, clFuchsia);
    auto* bar = new TZCLToolBar(&form);
    bar->SetParent(&form);
    bar->SetImages(&images);
    bar->SetShowCaptions(true);
    bar->SetButtonWidth(44);
    bar->SetHeight(80);
    // Of each six buttons one is a check button, one a drop-down and four are plain, which makes
    // 10, 10 and 40. Every seventh, from 0 to 56, is disabled, nine in all.
    for (int i = 0; i < 60; ++i) {
      auto* b = new TToolButton(&form);
      b->SetStyle(i % 6 == 0 ? tbsCheck : i % 6 == 1 ? tbsDropDown : tbsButton);
      b->SetImageIndex(i % 4);
      b->SetCaption(u"Tlačítko");
      b->SetEnabled(i % 7 != 0);
      b->SetParent(bar);
    }
    form.Show();
    TZvCanvas image(1400, 120);
    ZvSetPaintTarget(&image, form.ClientToScreen(TPoint{0, 0}));
    for (auto _ : state) {
      // The bar's own window is redrawn, not the form's, so the form's background stays out of the
      // time.
      RedrawWindow(bar->Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      ZvClearStyleDrawLog();
      ZvClearPaintLog();
    }
    ZvSetPaintTarget(nullptr);
  }
  ZvResetHeadless();
}
BENCHMARK(BM_ToolBarOfSixtyButtonsPainted)->Unit(benchmark::kMicrosecond);

// Every window under the control made, as showing the form would.
void AllHandles(TWinControl* AControl) {
  // The parent's handle is made before its children's. Controls that are not windows fail the cast
  // below and are passed over, as they have no handle to make.
  AControl->HandleNeeded();
  for (int i = 0; i < AControl->ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(AControl->Controls(i))) AllHandles(w);
}

void BM_ControlPinOverFiveHundredControlsDeactivated(benchmark::State& state) {
  ZvResetHeadless();
  {
    TForm host(nullptr), site(nullptr);
    host.SetBounds(0, 0, 800, 600);
    site.SetBounds(0, 0, 800, 600);
    auto* content = new TPanel(&host);
    content->SetParent(&host);
    auto* pinned = new TPanel(&site);
    pinned->SetParent(&site);
    // 20 groups of 24 leaves are 480 leaves, and with the groups themselves 500 controls under the
    // pinned panel.
    for (int p = 0; p < 20; ++p) {
      auto* group = new TPanel(&site);
      group->SetParent(pinned);
      for (int c = 0; c < 24; ++c) {
        auto* leaf = new TPanel(&site);
        leaf->SetBounds(c * 30, 0, 28, 20);
        leaf->SetParent(group);
      }
    }
    host.Show();
    site.Show();
    // Declared after both forms, so it is destroyed before them, while the two panels it works
    // with still exist.
    TZvControlContainerPin pin(content);
    pin.SetControl(pinned);
    for (auto _ : state) {
      state.PauseTiming();
      // Activation and the making of handles are kept out of the timing. They must be repeated in
      // each iteration, because the deactivation measured below destroys the handles.
      pin.SetActive(true);
      AllHandles(&site);
      state.ResumeTiming();
      pin.SetActive(false);
    }
  }
  ZvResetHeadless();
}
BENCHMARK(BM_ControlPinOverFiveHundredControlsDeactivated)->Unit(benchmark::kMillisecond);

}  // namespace

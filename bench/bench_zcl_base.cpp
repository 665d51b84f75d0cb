// 300 framework panels, buttons and labels under the framework's style:
// layout after a resize and a full paint into a 1920 x 1080 cairo image
// (ms per frame) at 96 and 144 PPI; the background colour of a panel ten
// panels deep (ns).
#include <benchmark/benchmark.h>

#include <memory>

#include "Forms.h"
#include "PictureFonts.h"
#include "UnitInit.h"
#include "iZRLStyle.h"
#include "uAppContext.h"
#include "uKvorStylesACe.h"
#include "uZCLButton.h"
#include "uZCLLabel.h"
#include "uZCLPanel.h"
#include "uZvImageListACe.h"

namespace {

// The shipped style manager in the style slot, the framework's style active.
struct TFrameworkStyle {
  IRef<IZvApplicationContext> Context = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
  IRef<TZvKvorStyleManagerACe> Impl = MakeObj<TZvKvorStyleManagerACe>();
  TFrameworkStyle() {
    InitializeUnits();
    // The u prefix on the first literal makes the whole joined literal a char16_t string, the
    // macro's path included. The folder is static state of the class, so it outlives this object
    // unless the destructor sets it again.
    TZvKvorStyleManagerACe::SetStylesFolder(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/");
    auto internals = Supports<IZvApplicationContextInternals>(Context);
    internals->RegisterExtension(IZvImageListACeBase::IID, MakeObj<TZvHeadlessImageListACe>());
    // Registered under the interface's IID, which is how the extension lookup two lines below
    // finds this very object. The lookup's result is used without a null check, so the
    // registration must come first.
    internals->RegisterExtension(IZvKvorStyleManagerACe::IID, Impl);
    CurrentStyle() = Supports<IZvStyle>(Context);
    ZvGetExtension<IZvKvorStyleManagerACe>(Context)->SetKvorStyle();
  }
  ~TFrameworkStyle() {
    // The global slots are emptied before the context is disposed, so no global still leads to a
    // disposed context. Impl and Context themselves are released only after this body ends.
    CurrentStyle() = nullptr;
    TStyleManager::SetStyle(nullptr);
    if (auto d = Supports<IZvDisposable>(Context)) d->Dispose();
    TZvKvorStyleManagerACe::SetStylesFolder(u"");
  }
};

// 100 aligned panels, each with a button and a label.
void FillForm(TForm* AForm) {
  // The remainders mix the kinds of control. For i = 21 the panel is aligned left (odd), has
  // colour 1 (21 % 4), its button is the default one (21 % 7 == 0) and its label is a link (21 % 3
  // == 0).
  for (int i = 0; i < 100; ++i) {
    auto* p = new TZCLPanel(AForm);
    p->SetAlign(i % 2 ? alLeft : alTop);
    p->SetBounds(0, 0, 96, 54);
    p->SetPanelColor(static_cast<TZCLCustPanel::TZCLPanelColor>(i % 4));
    p->SetParent(AForm);
    auto* b = new TZCLButton(AForm);
    b->SetCaption(u"&Button");
    b->SetBounds(4, 4, 80, 25);
    b->SetDefault(i % 7 == 0);
    b->SetParent(p);
    auto* l = new TZCLLabel(AForm);
    l->SetCaption(u"Label of the panel");
    l->SetStyle(i % 3 ? TZCLCustLabel::lsDefault : TZCLCustLabel::lsLink);
    l->SetBounds(4, 34, 0, 0);
    l->SetParent(p);
  }
}

// Arg: pixels per inch.
void BM_ZclBaseLayoutAndFrame(benchmark::State& state) {
  ZvResetHeadless();
  // Set before the form is made, so that the form and its controls are built at this density. The
  // screen object is shared, so the value goes back to 96 at the end; otherwise the next benchmark
  // would inherit it.
  Screen()->SetPixelsPerInch(static_cast<int>(state.range(0)));
  {
    TZvPictureFonts fonts;
    TFrameworkStyle style;
    TForm form(nullptr);
    form.SetBounds(0, 0, 1920, 1080);
    FillForm(&form);
    form.Show();
    TZvCanvas image(1920, 1080);
    // The target's origin is the form's client corner in screen coordinates, so client point (0,
    // 0) falls on the image's first pixel. The target is cleared again before the image goes out
    // of scope.
    ZvSetPaintTarget(&image, form.ClientToScreen(TPoint{0, 0}));
    int flip = 0;
    for (auto _ : state) {
      // The width goes 1919, 1920, 1919 and so on, so each iteration is a real change of size and
      // the aligned panels have to be laid out anew.
      form.SetBounds(0, 0, 1920 - (flip ^= 1), 1080);
      // RDW_UPDATENOW paints before the call returns, which keeps the painting inside the timed
      // iteration, and RDW_ALLCHILDREN takes in the child windows.
      RedrawWindow(form.Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      // Both logs are emptied in each iteration so that they don't grow with the iteration count;
      // the clearing is part of the measured time.
      ZvClearStyleDrawLog();
      ZvClearPaintLog();
    }
    ZvSetPaintTarget(nullptr);
  }
  Screen()->SetPixelsPerInch(96);
  ZvResetHeadless();
}
BENCHMARK(BM_ZclBaseLayoutAndFrame)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

void BM_ZclPanelBackgroundTenDeep(benchmark::State& state) {
  ZvResetHeadless();
  {
    TFrameworkStyle style;
    TForm form(nullptr);
    TWinControl* parent = &form;
    TZCLPanel* deepest = nullptr;
    for (int i = 0; i < 10; ++i) {
      deepest = new TZCLPanel(&form);
      // Only the outermost panel has a colour of its own. The nine inside it are transparent, each
      // the parent of the next, so the deepest panel's background depends on the whole chain.
      deepest->SetPanelColor(i == 0 ? TZCLCustPanel::pcWizardWhite : TZCLCustPanel::pcTransparent);
      deepest->SetParent(parent);
      parent = deepest;
    }
    for (auto _ : state) benchmark::DoNotOptimize(deepest->CalcBackgroundColor());
  }
  ZvResetHeadless();
}
BENCHMARK(BM_ZclPanelBackgroundTenDeep)->Unit(benchmark::kNanosecond);

}  // namespace

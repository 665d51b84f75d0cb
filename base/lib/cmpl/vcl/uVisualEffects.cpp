/*
 * Flashes a control to draw the eye and keeps the focused control tinted while that option is on.
 * Both work by writing a control's Color property, and the tint relies on one process-wide state:
 * a holder for the tinted control and the colour to put back. A change of the screen's active
 * control restores the old control, tints the new one and then calls the handler found at start.
 * The holder exists only between initialization and finalization, which are counted; without it
 * the tint does nothing.
 */
#include "uVisualEffects.h"

#include <chrono>
#include <memory>
#include <thread>

#include "Clock.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "Themes.h"
#include "iAppContext.h"
#include "iKVORStylesACe.h"
#include "uBaseObjects.h"
#include "uCtlFunc.h"
#include "uDataset.h"
#include "uFunc.h"
#include "uZCLHighlightColors.h"
#include "TypInfo.h"

namespace {

// Kept at their start values: nothing sets them in this module.
constexpr bool kHighlightErrorControl = false;
constexpr bool kShowVerticalLineOnGrid = false;
constexpr uint8_t kGridRowHeightDisplay = 0;
// A control with this Tag is left out of the tint; ZvHighlightControl does not look at it and
// still flashes such a control.
constexpr int32_t kOptOutTag = 666;
constexpr uint32_t kFlashStepMs = 50;

struct TVisualEffectsState {
  bool ShowFocusedControl = false;
  TColor SavedColor = clWindow;
  std::unique_ptr<TZvComponentHolder> Holder;
  TZvMultiGridEditorResolver MultiGridResolver;
  TZvEffectPause Pause;
  TZvNotifyEvent PreviousActiveControlChange;
  int Starts = 0;
};

// Built on first use, so the resolver and the pause can be set before uVisualEffectsInitialization
// has run.
TVisualEffectsState& Effects() {
  static TVisualEffectsState s;
  return s;
}

// The platform controls whose colour the effects change.
bool VeIsColorKind(TControl* AControl) {
  return dynamic_cast<TCustomEdit*>(AControl) || dynamic_cast<TCustomComboBox*>(AControl) ||
         dynamic_cast<TMonthCalendar*>(AControl);
}

bool VeHasColor(TControl* AControl) {
  return ZvClassInfoOf(AControl) && ZvHasProperty(AControl, u"Color");
}

TColor VeGetColor(TControl* AControl) { return static_cast<TColor>(ZvGetOrdProp(AControl, u"Color")); }
void VeSetColor(TControl* AControl, TColor AColor) { ZvSetOrdProp(AControl, u"Color", AColor); }

void VePause(uint32_t AMilliseconds) {
  if (Effects().Pause) {
    Effects().Pause(AMilliseconds);
    return;
  }
  // The default blocks the thread until the tick count has moved on by the whole span; messages
  // wait until the next VeProcessMessages.
  uint64_t end = PlatformTickCount64() + AMilliseconds;
  while (PlatformTickCount64() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void VeProcessMessages() {
  if (Application()) Application()->ProcessMessages();
}

void VeRestore() {
  TVisualEffectsState& s = Effects();
  if (!s.Holder) return;
  auto* held = dynamic_cast<TControl*>(s.Holder->Component());
  if (!held) return;
  try {
    // The control may have changed since it was tinted: a dying one, or one no longer supported in
    // its own right, is not written to.
    if (!held->ComponentState().Contains(csDestroying) && ZvSupportedControl(held) == held)
      VeSetColor(held, s.SavedColor);
  } catch (...) {
    s.Holder->SetComponent(nullptr);
  }
}

void VeTint() {
  TVisualEffectsState& s = Effects();
  if (!s.Holder || !Screen() || !Screen()->ActiveControl()) return;
  TControl* control = ZvSupportedControl(Screen()->ActiveControl());
  if (control) {
    // A window-coloured edit is saved as clWindow, held and painted; for a red one control becomes
    // nullptr, so the holder is empty and the next VeRestore changes nothing.
    s.SavedColor = VeGetColor(control);
    // Only controls in the plain window colour are tinted.
    if (s.SavedColor != clWindow) control = nullptr;
  }
  s.Holder->SetComponent(control);
  if (control) VeSetColor(control, ZvHighlightColor());
}

void VeActiveControlChanged(TObject* Sender) {
  // Errors of the tint are swallowed inside, so the previous handler still runs.
  CFxVisualEffects::ActiveControlChange();
  if (Effects().PreviousActiveControlChange) Effects().PreviousActiveControlChange(Sender);
}

}  // namespace

bool ZvGetHighlightErrorControl() { return kHighlightErrorControl; }
bool ZvGetShowVerticalLineOnGrid() { return kShowVerticalLineOnGrid; }
uint8_t ZvGetGridRowHeightDisplay() { return kGridRowHeightDisplay; }

void ZvSetMultiGridEditorResolver(TZvMultiGridEditorResolver AResolver) {
  Effects().MultiGridResolver = std::move(AResolver);
}
void ZvSetEffectPause(TZvEffectPause APause) { Effects().Pause = std::move(APause); }

TColor ZvHighlightColor() { return CFxHighlightColors::Highlight(); }

TColor ZvValidationColor() { return CFxHighlightColors::Validation(); }

TControl* ZvSupportedControl(TControl* AControl) {
  if (!AControl || AControl->Tag() == kOptOutTag) return nullptr;
  if (VeIsColorKind(AControl)) return !ZvGetReadOnly(AControl) && VeHasColor(AControl) ? AControl : nullptr;
  if (Effects().MultiGridResolver) {
    bool handled = false;
    TControl* editor = Effects().MultiGridResolver(AControl, handled);
    // A handled grid ends the search even with nullptr, which means that it has no editor to tint.
    if (handled) return editor;
  }
  return nullptr;
}

bool ZvHighlightControl(TControl* AControl) {
  if (!AControl) return false;
  if (VeIsColorKind(AControl)) {
    if (!VeHasColor(AControl)) return false;
    // The steps let messages run: the control may be freed meanwhile, and
    // the guard forgets it then.
    TZvComponentHolder guard(nullptr);
    guard.SetComponent(AControl);
    TColor original = VeGetColor(AControl);
    // With the default pause these five steps take at least 5 x 50 = 250 ms.
    const TColor steps[] = {ZvValidationColor(), ZvHighlightColor(), ZvValidationColor(), ZvHighlightColor(),
                            ZvValidationColor()};
    try {
      for (TColor c : steps) {
        if (!guard.Component()) break;
        VeSetColor(AControl, c);
        VeProcessMessages();
        VePause(kFlashStepMs);
      }
    } catch (...) {
      if (guard.Component()) VeSetColor(AControl, original);
      VeProcessMessages();
      throw;
    }
    if (guard.Component()) VeSetColor(AControl, original);
    VeProcessMessages();
    return true;
  }
  if (auto* custom = dynamic_cast<TCustomControl*>(AControl)) {
    for (int i = 0; i < custom->ControlCount(); ++i) {
      auto* child = dynamic_cast<TWinControl*>(custom->Controls(i));
      if (child && ZvHighlightControl(child)) break;
    }
  }
  return false;
}

void ZvHighlightActiveControl() {
  if (Screen() && Screen()->ActiveControl()) ZvHighlightControl(Screen()->ActiveControl());
}

void CFxVisualEffects::SetShowFocusedControl(bool AValue) {
  TVisualEffectsState& s = Effects();
  if (s.ShowFocusedControl == AValue) return;
  // Without a holder only the option is stored; the tint then starts with the first focus change
  // after initialization.
  s.ShowFocusedControl = AValue;
  if (AValue)
    VeTint();
  else {
    VeRestore();
    if (s.Holder) s.Holder->SetComponent(nullptr);
  }
}

bool CFxVisualEffects::ShowFocusedControl() { return Effects().ShowFocusedControl; }

void CFxVisualEffects::ActiveControlChange() {
  TVisualEffectsState& s = Effects();
  if (!s.ShowFocusedControl || !s.Holder) return;
  try {
    // The order matters: for a control still in the highlight colour VeTint would find a colour
    // other than clWindow and drop it from the holder, still tinted.
    VeRestore();
    VeTint();
  } catch (...) {
  }
}

void CFxVisualEffects::SafeFreeControl(TControl* AControl) {
  TVisualEffectsState& s = Effects();
  // Forgotten first, so that the holder no longer refers to the control while it is destroyed.
  if (s.Holder && AControl && s.Holder->Component() == AControl) s.Holder->SetComponent(nullptr);
  delete AControl;
}

TControl* CFxVisualEffects::TintedControl() {
  return Effects().Holder ? dynamic_cast<TControl*>(Effects().Holder->Component()) : nullptr;
}

void uVisualEffectsInitialization() {
  TVisualEffectsState& s = Effects();
  // Two starts need two finalizations: the count goes 1, 2, then 1, 0, and only the first start
  // and the last end do the work.
  if (s.Starts++ > 0) return;
  s.Holder = std::make_unique<TZvComponentHolder>(nullptr);
  // A data set moving the focus to a field's control flashes it when the
  // option says so.
  ZvSetActiveControlHighlighter([] {
    if (ZvGetHighlightErrorControl()) ZvHighlightActiveControl();
  });
  if (Screen()) {
    s.PreviousActiveControlChange = Screen()->OnActiveControlChange;
    Screen()->OnActiveControlChange = VeActiveControlChanged;
  }
}

void uVisualEffectsFinalization() {
  TVisualEffectsState& s = Effects();
  // A call without a matching start is ignored, so the count never drops below zero.
  if (s.Starts == 0 || --s.Starts > 0) return;
  if (Screen()) {
    Screen()->OnActiveControlChange = s.PreviousActiveControlChange;
    s.PreviousActiveControlChange = nullptr;
  }
  ZvSetActiveControlHighlighter(nullptr);
  s.ShowFocusedControl = false;
  s.Holder.reset();
}

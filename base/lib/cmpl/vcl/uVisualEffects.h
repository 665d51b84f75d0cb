// Process-wide display options read by the grids and data sets, the flash
// that draws the user's eye to a control (after a data set moved the focus
// to the control of a field in error) and the tint of the focused control.
#pragma once

#include <cstdint>
#include <functional>

#include "Graphics.h"

class TControl;
class TWinControl;

bool ZvGetHighlightErrorControl();
bool ZvGetShowVerticalLineOnGrid();
// 0 and 1 pick the grids' two fixed sets of row heights; other values keep
// a grid's own.
uint8_t ZvGetGridRowHeightDisplay();

// Flashes the control (five colour steps 50 ms apart, then its colour
// back); true when it flashed this control itself. A custom control flashes
// its first windowed child that flashes and answers false. A control freed
// while the flash lets messages run is not touched again.
bool ZvHighlightControl(TControl* AControl);
// The flash of the screen's active control, when there is one.
void ZvHighlightActiveControl();

// The control whose "Color" is tinted for AControl: the edit, combo box or
// calendar itself, the in-place editor of a multi-line record grid (through
// the resolver), or nothing (Tag 666, read-only, no published "Color").
TControl* ZvSupportedControl(TControl* AControl);

// The multi-line record grid's part of the supported-control rule: answers
// the grid's in-place editor when AControl is such a grid and not read-only,
// else nullptr; "handled" tells that AControl is such a grid at all.
using TZvMultiGridEditorResolver = std::function<TControl*(TControl* AControl, bool& AHandled)>;
void ZvSetMultiGridEditorResolver(TZvMultiGridEditorResolver AResolver);

// The pause between the flash's steps; the default waits on the platform
// clock, tests put one in that moves a manual clock.
using TZvEffectPause = std::function<void(uint32_t AMilliseconds)>;
void ZvSetEffectPause(TZvEffectPause APause);

class CFxVisualEffects {
 public:
  // Switching on tints the active control at once, switching off restores
  // the tinted one.
  static void SetShowFocusedControl(bool AValue);
  static bool ShowFocusedControl();
  // The screen's active control changed: the old one gets its colour back
  // and the new one is tinted; errors are swallowed.
  static void ActiveControlChange();
  // Forgets AControl when it is the tinted one, then frees it.
  static void SafeFreeControl(TControl* AControl);
  // The control tinted now (nullptr for none).
  static TControl* TintedControl();
};

// The colours of the flash and the tint.
TColor ZvHighlightColor();
TColor ZvValidationColor();

void uVisualEffectsInitialization();
void uVisualEffectsFinalization();

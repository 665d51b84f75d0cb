// Where an item panel's colours come from (the definable panel's heading or
// component colours, or its own), how they are applied, and the tint of
// its background while the layout is edited.
#include "Themes.h"
#include "iPanelUnderlining.h"
#include "iZCLFunc.h"
#include "uError.h"
#include "uMovablePanels.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvLabel.h"
#include "uZvRadioGroup.h"

// The search starts at the parent and the nearest ancestor with a colour set wins. The result is
// null for an item without such an ancestor.
IZvDefPanelColorSet* TZvComponentsBackGroundPanel::GetDefPanelColorSet() {
  for (TWinControl* p = Parent(); p; p = p->Parent())
    if (auto* set = dynamic_cast<IZvDefPanelColorSet*>(p)) return set;
  return nullptr;
}

// With several caption controls the last one determines the text colour; with none, AForColor
// keeps the caller's value.
bool TZvComponentsBackGroundPanel::GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) {
  AHeaderOrComponent = 1;
  for (int i = 0; i < ControlCount(); ++i)
    if (IsCaptionControl(Controls(i))) AForColor = ColorToRGB(Controls(i)->Font().Color());
  ABckColor = ColorToRGB(Color());
  return true;
}

// AWhich selects the part: 0 sets both colours, 1 only the text, 2 only the background. In edit
// mode the background is tinted instead of set plainly.
void TZvComponentsBackGroundPanel::SetColors(TColor AForColor, TColor ABckColor, int AWhich) {
  if (AWhich != 2)
    for (int i = 0; i < ControlCount(); ++i)
      if (IsCaptionControl(Controls(i))) Controls(i)->Font().SetColor(AForColor);
  if (AWhich != 1 && ABckColor != Color()) {
    auto* dp = dynamic_cast<IZvDefinablePanel*>(GetDefPanelColorSet());
    if (dp && dp->GetEditMode())
      SetEditColorForBackGroundPanel(ABckColor);
    else
      SetColor(ABckColor);
  }
}

// A negative AWhich restores the original colours. Otherwise the source selects them, and without
// a surrounding colour set nothing is recoloured, even for source 2.
void TZvComponentsBackGroundPanel::RedrawColors(int AWhich) {
  if (AWhich < 0) {
    SetColors(fOriginalForColor, fOriginalBackColor, 0);
  } else if (IZvDefPanelColorSet* set = GetDefPanelColorSet()) {
    TColor fore, back;
    switch (fColorSourceType) {
      case 0:
        fore = set->GetHeadingForColor();
        back = set->GetHeadingBckColor();
        break;
      case 1:
        fore = set->GetComponentForColor();
        back = set->GetComponentBckColor();
        // The default background has to match what lies behind the item: the definable panel's own
        // colour without styles, the tab sheet's colour on a tab sheet, and otherwise the style's
        // panel colour.
        if (set->GetComponentBckClrUseDefault()) {
          if (!StyleServices()->Enabled()) {
            auto* owner = dynamic_cast<TControl*>(set);
            back = owner ? owner->Color() : back;
          } else if (ComponentState().Contains(csDesigning) || !CFxTheme::CheckTabSheetParent(this)) {
            back = StyleServices()->GetStyleColor(scPanel);
          } else {
            back = CFxTheme::GetTabSheetColor();
          }
        }
        break;
      case 2:
        fore = fOwnForColor;
        back = fOwnBckColor;
        break;
      default: throw ZvError(SZvInvalidColorSourceType);
    }
    SetColors(fore, back, AWhich);
  }
  // A heading draws its underline in the new colours.
  if (dynamic_cast<IZvPanelUnderlining*>(this)) Invalidate();
}

void TZvComponentsBackGroundPanel::SetColorSourceType(int AValue) {
  // While the form is being read, an unchanged value still has to apply its colours.
  if (AValue == fColorSourceType && !ComponentState().Contains(csReading)) return;
  const int former = fColorSourceType;
  fColorSourceType = AValue;
  try {
    RedrawColors(0);
  } catch (...) {
    // An invalid source is refused whole: every later redraw would raise.
    fColorSourceType = former;
    throw;
  }
}

// The colour is stored under any source but shows only under source 2; otherwise the redraw
// applies the current source's text colour again.
void TZvComponentsBackGroundPanel::SetOwnForColor(TColor AValue) {
  if (AValue == fOwnForColor) return;
  fOwnForColor = AValue;
  RedrawColors(1);
}

void TZvComponentsBackGroundPanel::SetOwnBckColor(TColor AValue) {
  if (AValue == fOwnBckColor) return;
  fOwnBckColor = AValue;
  RedrawColors(2);
}

// Shifts the colour towards blue by 8 steps, clamped to 0 and 255: (240, 240, 240) becomes (232,
// 232, 248), and (4, 100, 250) becomes (0, 92, 255).
void TZvComponentsBackGroundPanel::SetEditColorForBackGroundPanel(TColor AOriginalColor) {
  const TColor c = ColorToRGB(AOriginalColor);
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  SetColor(RGB(static_cast<uint8_t>(r < 8 ? 0 : r - 8), static_cast<uint8_t>(g < 8 ? 0 : g - 8),
               static_cast<uint8_t>(b + 8 > 255 ? 255 : b + 8)));
}

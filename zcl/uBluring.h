// The translucent veil laid over a dialog's parent while the dialog runs.
#pragma once

#include "Forms.h"

class TBluringForm : public TCustomForm {
 public:
  explicit TBluringForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  // Covers the control's client area as its child window, in the colour at
  // the blend value (0 to 255). The veil's window gets its visible style
  // through WM_SETREDRAW: it is never shown, so it takes no activation, no
  // focus and runs no OnShow.
  void Cover(TWinControl* AControl, TColor AColor, uint8_t ABlendValue);
};

inline constexpr const char16_t* SZvBlurerName = u"_blurer";

#include "uBluring.h"

void TBluringForm::Cover(TWinControl* AControl, TColor AColor, uint8_t ABlendValue) {
  SetName(SZvBlurerName);
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetBoundsRect(AControl->ClientRect());
  SetColor(AColor);
  SetAlphaBlend(true);
  SetAlphaBlendValue(ABlendValue);
  SetParent(AControl);
  SendMessageW(Handle(), WM_SETREDRAW, 1, 0);
}

// An item panel that can draw a line under its text across its whole
// width (the section-heading items).
#pragma once

#include "Interfaces.h"

struct IZvPanelUnderlining : public virtual IInterface {
  static constexpr TGUID IID{0x2F387F2D, 0xB4A9, 0x4B2D, {0xAA, 0xA2, 0x33, 0xDD, 0x05, 0x13, 0x94, 0xA1}};
  virtual bool GetPanelUnderLine() = 0;
  virtual void SetPanelUnderLine(bool AValue) = 0;
};

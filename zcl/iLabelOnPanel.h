// A container that gives the labels on it their font colour.
#pragma once

#include "Graphics.h"
#include "Interfaces.h"

struct IZvLabelOnPanel : public virtual IInterface {
  static constexpr TGUID IID{0x853446DC, 0x247F, 0x40A9, {0xB6, 0xC8, 0x46, 0x04, 0x10, 0x70, 0x42, 0x4F}};
  // False: the label keeps its own colour.
  virtual bool GetLabelFontColor(TColor& AColor) = 0;
};

// The background panel of input components, asked to show itself when a
// control on it is to be focused.
#pragma once

#include "Interfaces.h"

struct IZVComponentsBackGroundPanel : public virtual IInterface {
  static constexpr TGUID IID{0x961F76E5, 0xB64C, 0x4950, {0x88, 0xDD, 0x3F, 0x83, 0x18, 0x7B, 0xD1, 0xF1}};
  virtual void ShowBackGroundPanel() = 0;
};

// The face every data-aware control of the framework shows to frames and
// dialogs: whether its link is usable and its Enabled switch.
#pragma once

#include "Interfaces.h"

struct IZvDataLinkControl : public virtual IInterface {
  static constexpr TGUID IID{0xF4306147, 0x77D5, 0x41D2, {0xB1, 0x0D, 0x37, 0xB0, 0xCC, 0x5C, 0x13, 0x68}};
  virtual bool IsDataLinkActive() = 0;
  virtual bool GetDataLinkEnabled() = 0;
  virtual void SetDataLinkEnabled(bool Value) = 0;
};

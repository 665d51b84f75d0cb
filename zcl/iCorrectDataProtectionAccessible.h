// A control that applies its read-only state again when the access to
// protected personal data changes.
#pragma once

#include "Interfaces.h"

struct IZvCorrectDataProtectionAccessible : public virtual IInterface {
  static constexpr TGUID IID{0x72D66ED3, 0xEFF3, 0x4E83, {0xA8, 0xB2, 0x2F, 0x20, 0x3E, 0x70, 0xAC, 0x36}};
  virtual void CorrectDataProtectionAccessible() = 0;
};

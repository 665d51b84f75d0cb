// A host or form that knows whether its data are being edited: outside
// the edit state the frames of the active pages are read-only.
#pragma once

#include "Interfaces.h"

struct IZvEditState : public virtual IInterface {
  static constexpr TGUID IID{0x3A764B2C, 0x2BA6, 0x4191, {0x97, 0x59, 0xF4, 0x57, 0x0A, 0xFC, 0x77, 0xAA}};
  virtual bool IsInEditState() = 0;
};

// The object clipboards of a company as its company cache hands them out;
// the store itself (uKVORClipboard) lives above the core's helpers.
#pragma once

#include "Interfaces.h"

struct IZvKVORClipboardWrapper : public virtual IInterface {
  static constexpr TGUID IID{0x3C1F7A52, 0x90D4, 0x4E1B, {0xA6, 0x2D, 0x5B, 0x81, 0x0E, 0x47, 0xC2, 0x19}};
  // The store object (a TZvKVORClipboardWrapper).
  virtual TObject* GetWrapperObject() = 0;
};

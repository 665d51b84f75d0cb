// The process-wide style slot: the GUI project stores its application
// context here (as IZvStyle); style users cast it to the style manager.
#pragma once

#include "Interfaces.h"

struct IZvStyle : public virtual IInterface {
  static constexpr TGUID IID{0x7C1A79F7, 0x6B00, 0x4C35, {0xA4, 0x66, 0x3B, 0x10, 0xB6, 0x3C, 0x1D, 0x90}};
};

// nil until project start-up sets it; cleared at unit finalization.
IRef<IZvStyle>& CurrentStyle();
void iZRLStyleFinalization();

// The named image lists of the component layer, as far as the style
// manager drives them: reload the component images for the current style,
// and the colour-list selector used when images are coloured. The
// component layer's full registry (iImageListACe) derives from it under
// the same identifier; a lookup by that identifier answers this base.
#pragma once

#include "iAppContext.h"

struct IZvImageListACeBase : public virtual IInterface {
  static constexpr TGUID IID{0xD54B74DA, 0xC53F, 0x40F6, {0xB9, 0x71, 0x53, 0xCD, 0x92, 0xAF, 0xEC, 0x92}};
  virtual void ReLoadComponentImages() = 0;
  virtual void SetColorForACL(int32_t AValue) = 0;
};

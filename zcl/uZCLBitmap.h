// A bitmap that converts to and from icons. A 32-bit bitmap's transparent
// pixels (alpha 0) become the icon's mask; a transparent 24-bit bitmap
// masks its transparent colour.
#pragma once

#include "VclGraphics.h"

class TZvBitmap : public TBitmap {
 public:
  using TBitmap::TBitmap;
  // Nothing for an empty bitmap; the icon gives up its previous image.
  void ConvertToIcon(TIcon* AIcon);
  // Takes the icon's pixels as 32-bit pixels, masked ones with alpha 0;
  // an empty icon is EOutOfResources.
  void ConvertFromIcon(TIcon* AIcon);
  static void ConvertBitmapToIcon(TBitmap* ABitmap, TIcon* AIcon);
  static void ConvertIconToBitmap(TIcon* AIcon, TBitmap* ABitmap);
  // The icon as a 24-bit bitmap whose masked pixels are the transparent
  // fuchsia (for image controls, which draw a bitmap's transparent colour).
  static void ConvertIconToTransparentBitmap(TIcon* AIcon, TBitmap* ABitmap);
};

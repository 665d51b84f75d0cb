// Bitmaps filled from image lists: one image of a named list of the
// image-list registry, or of a given list, on fuchsia that becomes the
// bitmap's fixed transparent colour.
#pragma once

#include "VclGraphics.h"

class TBitmapHelper {
 public:
  TBitmapHelper() = delete;
  // Nothing without a registry; a name the registry does not know is
  // EImageListACe ("ImageList se jménem '%s' neexistuje").
  static void LoadFromImageList(TBitmap& ABitmap, const UnicodeString& AImageListName, int AIndex);
  // Nothing for a nil list or an index outside it.
  static void CopyFromImageList(TBitmap& ABitmap, TImageList* AImageList, int AIndex, TColor ATransparentColor);
};

// A GIF picture through giflib: the file's bytes kept as they were read
// (saved unchanged) and its first frame as 32-bit pixels, transparent
// pixels with alpha 0. Damaged data and pictures over 32,767 pixels a side
// or 256 M pixels are EInvalidGraphic.
#pragma once

#include "VclGraphics.h"

class TGIFImage : public TGraphic {
 public:
  int Width() const override { return fFrame.Width(); }
  int Height() const override { return fFrame.Height(); }
  bool Empty() const override { return fData.empty(); }
  void SaveToStream(TStream& AStream) const override;
  void LoadFromStream(TStream& AStream) override;
  TGraphic* NewCopy() const override;
  bool AssignToBitmap(TBitmap& ABitmap) const override;

 private:
  TBytes fData;
  TBitmap fFrame;
};

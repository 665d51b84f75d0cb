/*
 * Converts between bitmaps and icons pixel by pixel, carrying transparency as a mask on the icon
 * side and as alpha or a key colour on the bitmap side. The static helpers go through a temporary
 * TZvBitmap, so a plain TBitmap can be converted too.
 */
#include "uZCLBitmap.h"

void TZvBitmap::ConvertToIcon(TIcon* AIcon) {
  ZRL_ASSERT(AIcon);
  if (Empty()) return;
  auto image = std::make_unique<TZvIconImage>();
  image->Width = Width(), image->Height = Height();
  bool alpha = PixelFormat() == pf32bit;
  TColor transparent = ColorToRGB(TransparentColor());
  for (int y = 0; y < Height(); ++y) {
    const uint32_t* row = ScanLine(y);
    for (int x = 0; x < Width(); ++x) {
      uint32_t px = row[x];
      bool masked = alpha ? (px >> 24) == 0 : Transparent() && Pixel(x, y) == transparent;
      // Without an alpha channel the top byte is filled, 0x00102030 becoming 0xFF102030, and the
      // mask alone marks transparency.
      image->Pixels.push_back(alpha ? px : (px | 0xFF000000u));
      image->Mask.push_back(masked);
    }
  }
  AIcon->ReleaseHandle();
  AIcon->SetImage(std::move(image));
}

void TZvBitmap::ConvertFromIcon(TIcon* AIcon) {
  ZRL_ASSERT(AIcon);
  const TZvIconImage* image = AIcon->Image();
  if (!image) throw EOutOfResources(u"The icon holds no image");
  SetPixelFormat(pf32bit);
  SetSize(image->Width, image->Height);
  for (int y = 0; y < image->Height; ++y) {
    uint32_t* row = ScanLine(y);
    for (int x = 0; x < image->Width; ++x) {
      size_t i = static_cast<size_t>(y) * image->Width + x;
      // A masked pixel keeps its colour but loses its alpha, so ConvertToIcon reads it as masked
      // again.
      row[x] = image->Mask[i] ? (image->Pixels[i] & 0xFFFFFF) : image->Pixels[i];
    }
  }
  Canvas().Target()->MarkDirty();
}

void TZvBitmap::ConvertBitmapToIcon(TBitmap* ABitmap, TIcon* AIcon) {
  TZvBitmap temporary;
  temporary.Assign(ABitmap);
  temporary.ConvertToIcon(AIcon);
}

void TZvBitmap::ConvertIconToBitmap(TIcon* AIcon, TBitmap* ABitmap) {
  TZvBitmap temporary;
  temporary.ConvertFromIcon(AIcon);
  ABitmap->Assign(&temporary);
}

void TZvBitmap::ConvertIconToTransparentBitmap(TIcon* AIcon, TBitmap* ABitmap) {
  ConvertIconToBitmap(AIcon, ABitmap);
  // Has to come before the change to 24 bits, which discards the alpha tested here.
  for (int y = 0; y < ABitmap->Height(); ++y) {
    uint32_t* row = ABitmap->ScanLine(y);
    for (int x = 0; x < ABitmap->Width(); ++x)
      if ((row[x] >> 24) == 0) ABitmap->SetPixel(x, y, clFuchsia);
  }
  ABitmap->SetPixelFormat(pf24bit);
  ABitmap->SetTransparentMode(tmFixed);
  ABitmap->SetTransparentColor(clFuchsia);
  ABitmap->SetTransparent(true);
}

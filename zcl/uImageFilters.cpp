#include "uImageFilters.h"

#include "Canvas.h"

void ImageBlend(TCanvas& ACanvas, const TRect& ARect, TColor AColor, int AAlpha) {
  const int w = ARect.Right - ARect.Left, h = ARect.Bottom - ARect.Top;
  if (w <= 0 || h <= 0) return;
  const uint32_t a = static_cast<uint32_t>(AAlpha) & 0xFF, rest = 255 - a;
  const uint32_t c = static_cast<uint32_t>(ColorToRGB(AColor));
  // The wash's share of each channel, the same for every pixel.
  const uint32_t cr = (c & 0xFF) * rest, cg = ((c >> 8) & 0xFF) * rest, cb = ((c >> 16) & 0xFF) * rest;
  TZvCanvas* target = ACanvas.Target();
  TBitmap wash(w, h);
  const TPoint origin = target->Origin();
  // The wash in the surface's 0x00RRGGBB order.
  const uint32_t wash0 = (((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
  for (int y = 0; y < h; ++y) {
    uint32_t* out = wash.ScanLine(y);
    const uint32_t* in = target->PixelRow(ARect.Top + y + origin.Y);
    for (int x = 0; x < w; ++x) {
      const int sx = ARect.Left + x + origin.X;
      // Outside the surface there is no picture: the colour alone.
      uint32_t s = in && sx >= 0 && sx < target->Width() ? in[sx] & 0xFFFFFF : wash0;
      uint32_t r = (((s >> 16) & 0xFF) * a + cr + 127) / 255;
      uint32_t g = (((s >> 8) & 0xFF) * a + cg + 127) / 255;
      uint32_t b = ((s & 0xFF) * a + cb + 127) / 255;
      out[x] = (r << 16) | (g << 8) | b;
    }
  }
  ACanvas.Draw(ARect.Left, ARect.Top, wash);
}

// Image filters over a canvas.
#pragma once

#include "VclGraphics.h"

// Tints the rectangle (right and bottom excluded) with the colour: each
// channel becomes (picture * alpha + colour * (255 - alpha) + 127) / 255,
// alpha the low byte of AAlpha (255 keeps the picture, 0 paints the
// colour). An empty or inverted rectangle draws nothing; the result is
// drawn as one bitmap.
void ImageBlend(TCanvas& ACanvas, const TRect& ARect, TColor AColor, int AAlpha);

// Rotated text on a canvas.
#pragma once

#include "VclGraphics.h"

class TCanvasHelper {
 public:
  TCanvasHelper() = delete;
  // The text turned by AAngle tenths of a degree about (AX, AY) on a
  // transparent background; the canvas font keeps the orientation, the
  // device context's state comes back even when drawing fails.
  static void AngleTextOut(TCanvas* ACanvas, int AAngle, int AX, int AY, const UnicodeString& AText);
  // The same through a font of its own made from the canvas font (the
  // canvas font left as it was).
  static void RotatedTextOut(TCanvas* ACanvas, int AX, int AY, int AAngle, const UnicodeString& AText);
};

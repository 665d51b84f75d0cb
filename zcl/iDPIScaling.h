// Sizes designed at 96 pixels per inch converted for the screen's
// resolution and back: linearly by pixels per inch, or by the height of
// the standard font (-11 at 96). At 96 every operation returns its
// argument unchanged. The resolution is read from the screen on each call.
#pragma once

#include "iAppContext.h"

class CFxDPIScaling {
 public:
  CFxDPIScaling() = delete;
  static constexpr int kDesignPixelsPerInch = 96;
  static constexpr int kStandardFontHeight = -11;

  // Whether this context wants its user interface scaled: false at 96,
  // else the client setting "ScaleUI" (true without the client extension).
  static bool ScaleUI(const IRef<IZvApplicationContext>& AAppContext);
  static bool IsDefaultDPI();
  // The standard font height at a resolution: never smaller than at 96.
  static int GetScaledFontHeightFor(int APixelsPerInch);
  static int GetScaledFontHeight();
  static int ScaleByFontHeight(int AValue);
  static int DescaleByFontHeight(int AValue);
  static int Scale(int AValue);
  static int Descale(int AValue);
};

// The colours with which the framework marks a control for the user, each
// a named colour of the active style (read through the process's style
// slot), so that every style can set them.
#pragma once

#include "Graphics.h"

class CFxHighlightColors {
 public:
  CFxHighlightColors() = delete;
  // The background of the control being edited.
  static TColor Highlight();
  // The flash of a control that failed validation: the platform style's
  // highlight while the platform's styles are on, else a named colour.
  static TColor Validation();
  static TColor GroupingColor();
  static TColor GridDynamicGroupingColor();
  // 0 green, 1 yellow, 2 red; any other value white, with no style asked.
  static TColor SCMSuppliersColors(int AColorType);
};

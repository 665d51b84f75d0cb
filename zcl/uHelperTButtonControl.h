// Two protected values of a button for its style hook.
#pragma once

#include "Controls.h"

class TButtonControlHelper {
 public:
  TButtonControlHelper() = delete;
  static TDragMode GetDragModeValue(TButtonControl* AButton) { return AButton->DragMode(); }
  static bool GetWordWrapValue(TButtonControl* AButton) { return AButton->WordWrap(); }
};

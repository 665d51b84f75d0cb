// What a style hook's WM_PAINT does: takes the window's update region and
// runs the painting on the paint target with the control's origin (on a
// scratch canvas without a target), the canvas's origin given back even
// when painting fails.
#pragma once

#include <functional>

#include "Controls.h"

void ZvHookPaintMessage(TWinControl* AControl, const std::function<void(TZvCanvas*)>& APaint);

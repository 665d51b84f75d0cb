// The user-interface project extension. Its context extensions (image
// lists, task bar, GUI services, styles) join it with the visual layer;
// until then it takes part in no phase.
#pragma once

#include "uProjectExtension.h"

class TZvGUIProject : public TZvProjectExtension {};

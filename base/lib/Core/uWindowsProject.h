// The operating-system project extension. Exception tracking and its hook
// log join it with the exception provider; until then it takes part in no
// phase.
#pragma once

#include "uProjectExtension.h"

class TZvWindowsProject : public TZvProjectExtension {};

// The profiling area of user forms: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TTZvProfilerUFWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaUserForm);

// The profiling area of show grids: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerSGWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaShowGrid);

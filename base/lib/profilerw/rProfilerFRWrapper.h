// The profiling area of frames: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerAreaFRWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaFR);

// The profiling area of backend commands: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerCMDAreaForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaCMD);

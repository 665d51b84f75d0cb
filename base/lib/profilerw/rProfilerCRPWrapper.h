// The profiling area of capacity planning: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerAreaCRPWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaCRP);

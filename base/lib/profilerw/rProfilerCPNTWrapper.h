// The profiling area of components: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerCPNTWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaCPNT);

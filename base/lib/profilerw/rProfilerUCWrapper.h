// The profiling area of connection updates: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerAreaUpdateConnectionWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaUpdateConnection);

// The profiling area of caches: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerCacheWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaCache);

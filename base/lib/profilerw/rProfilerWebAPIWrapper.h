// The profiling area of web API calls: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerAreaWebAPIWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaWebAPI);

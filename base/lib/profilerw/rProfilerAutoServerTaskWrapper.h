// The profiling area of automatic server tasks: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerAreaAutoServerTaskWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaAutoServerTask);

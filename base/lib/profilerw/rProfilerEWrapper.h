// The profiling area of exceptions: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerEWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaException);

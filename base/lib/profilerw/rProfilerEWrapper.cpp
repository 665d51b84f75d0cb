#include "rProfilerEWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaException, TZvProfilerEWrapperForm, "E", "Exception", 218, 213, 174)

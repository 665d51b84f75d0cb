/*
 * Binds the exception area and its form to code "E".
 */
#include "rProfilerEWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaException, TZvProfilerEWrapperForm, "E")

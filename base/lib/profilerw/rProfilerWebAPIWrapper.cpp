/*
 * Pairs the web API area with its form under code "WA".
 */
#include "rProfilerWebAPIWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaWebAPI, TZvProfilerAreaWebAPIWrapperForm, "WA")

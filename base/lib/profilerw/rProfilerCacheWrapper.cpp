/*
 * Pairs the cache area with its form under code "CH".
 */
#include "rProfilerCacheWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaCache, TZvProfilerCacheWrapperForm, "CH")

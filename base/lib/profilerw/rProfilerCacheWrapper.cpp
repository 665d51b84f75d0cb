#include "rProfilerCacheWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaCache, TZvProfilerCacheWrapperForm, "CH", "Cache", 137, 166, 192)

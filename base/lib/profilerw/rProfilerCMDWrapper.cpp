#include "rProfilerCMDWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaCMD, TZvProfilerCMDAreaForm, "BND", "Backend", 255, 214, 198)

#include "rProfilerCMDWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaCMD, TZvProfilerCMDAreaForm, "BND")

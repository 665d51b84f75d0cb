#include "rProfilerFRWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaFR, TZvProfilerAreaFRWrapperForm, "FR", "Frame", 121, 255, 242)

/*
 * Pairs the frame area with its form under code "FR".
 */
#include "rProfilerFRWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaFR, TZvProfilerAreaFRWrapperForm, "FR")

/*
 * Pairs the supply-chain area with its form under code "SCM".
 */
#include "rProfilerSCMWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaSCM, TZvProfilerAreaSCMWrapperForm, "SCM")

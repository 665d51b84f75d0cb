/*
 * Binds the capacity-planning area and its form to code "CRP".
 */
#include "rProfilerCRPWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaCRP, TZvProfilerAreaCRPWrapperForm, "CRP")

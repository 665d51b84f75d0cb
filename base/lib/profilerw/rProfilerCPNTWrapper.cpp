/*
 * Ties the component area and its form to code "CPNT".
 */
#include "rProfilerCPNTWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaCPNT, TZvProfilerCPNTWrapperForm, "CPNT")

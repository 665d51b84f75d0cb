/*
 * Pairs the service-manager area with its form under code "SM".
 */
#include "rProfilerServiceManagerWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaServiceManager, TZvProfilerServiceManagerAreaForm, "SM")

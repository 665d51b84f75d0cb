/*
 * Joins the show-grid area and its form under code "SG".
 */
#include "rProfilerSGWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaShowGrid, TZvProfilerSGWrapperForm, "SG")

/*
 * Joins the connection-update area and its form under code "UC".
 */
#include "rProfilerUCWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaUpdateConnection, TZvProfilerAreaUpdateConnectionWrapperForm, "UC")

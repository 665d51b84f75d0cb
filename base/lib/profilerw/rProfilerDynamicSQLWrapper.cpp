/*
 * Ties the dynamic SQL area and its form to "DSQL".
 */
#include "rProfilerDynamicSQLWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaDynamicSQL, TZvProfilerDynamicSQLWrapperForm, "DSQL")

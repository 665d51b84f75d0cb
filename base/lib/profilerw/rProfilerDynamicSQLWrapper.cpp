#include "rProfilerDynamicSQLWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaDynamicSQL, TZvProfilerDynamicSQLWrapperForm, "DSQL", "Dynamic SQL", 191, 169, 136)

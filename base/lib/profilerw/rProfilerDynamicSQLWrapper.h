// The profiling area of dynamic SQL statements: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerDynamicSQLWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaDynamicSQL);

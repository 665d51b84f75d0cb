// The profiling area of connection restores: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerAreaRestoreConnectionWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaRestoreConnection);

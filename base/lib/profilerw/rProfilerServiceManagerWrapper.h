// The profiling area of the service manager: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerServiceManagerAreaForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaServiceManager);

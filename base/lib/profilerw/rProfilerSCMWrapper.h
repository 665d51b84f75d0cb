// The profiling area of supply-chain management: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerAreaSCMWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaSCM);

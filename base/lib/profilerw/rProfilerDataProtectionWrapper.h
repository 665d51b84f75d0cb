// The profiling area of data protection: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerDataProtectionWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaDataProtection);

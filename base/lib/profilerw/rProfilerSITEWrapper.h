// The profiling area of site forms: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerSiteFormAreaForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaSiteForm);

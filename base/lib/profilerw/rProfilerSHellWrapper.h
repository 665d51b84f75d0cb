// The profiling area of the shell: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerAreaShellWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaShell);

// The profiling area of dialogs and modal windows: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerAreaUserInteractionWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaUserInteraction);

// The profiling area of the object space's persist channel: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerPersistChannelAreaForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaPersistChannel);

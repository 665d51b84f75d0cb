// The profiling area of actions of action lists: recorded calls keep their own texts.
#pragma once

#include "rProfilerArea.h"

ZV_PROFILER_AREA_FORM(TZvProfilerActionListActionWrapperForm);
ZV_PROFILER_PLAIN_AREA(TZvProfilerAreaActionListAction);

#include "rProfilerALAWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaActionListAction, TZvProfilerActionListActionWrapperForm, "ALA")

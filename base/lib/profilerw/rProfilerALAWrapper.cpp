#include "rProfilerALAWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaActionListAction, TZvProfilerActionListActionWrapperForm, "ALA", "ActionListAction", 240, 240, 240)

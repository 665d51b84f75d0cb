#include "rProfilerAutoServerTaskWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaAutoServerTask, TZvProfilerAreaAutoServerTaskWrapperForm, "AST")

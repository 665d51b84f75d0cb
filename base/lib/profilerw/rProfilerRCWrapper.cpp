/*
 * Binds the connection-restore area and its form to code "RC".
 */
#include "rProfilerRCWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaRestoreConnection, TZvProfilerAreaRestoreConnectionWrapperForm, "RC")

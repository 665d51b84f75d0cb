/*
 * Ties the shell area and its form to code "SH".
 */
#include "rProfilerSHellWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaShell, TZvProfilerAreaShellWrapperForm, "SH")

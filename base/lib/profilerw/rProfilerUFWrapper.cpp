/*
 * Ties the user-form area and its form to code "UF".
 */
#include "rProfilerUFWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaUserForm, TTZvProfilerUFWrapperForm, "UF")

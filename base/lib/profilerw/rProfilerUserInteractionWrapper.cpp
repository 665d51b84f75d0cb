/*
 * Binds the user-interaction area and its form to code "UI".
 */
#include "rProfilerUserInteractionWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaUserInteraction, TZvProfilerAreaUserInteractionWrapperForm, "UI")

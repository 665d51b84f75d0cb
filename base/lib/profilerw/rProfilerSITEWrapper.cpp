/*
 * Binds the site-form area and its form to code "SITE".
 */
#include "rProfilerSITEWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaSiteForm, TZvProfilerSiteFormAreaForm, "SITE")

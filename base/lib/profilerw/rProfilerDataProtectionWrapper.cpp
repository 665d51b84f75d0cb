/*
 * Joins the data-protection area and its form under code "DP".
 */
#include "rProfilerDataProtectionWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaDataProtection, TZvProfilerDataProtectionWrapperForm, "DP")

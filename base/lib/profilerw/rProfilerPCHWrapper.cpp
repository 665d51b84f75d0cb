/*
 * Joins the persist-channel area and its form under code "PCH".
 */
#include "rProfilerPCHWrapper.h"

ZV_PROFILER_PLAIN_AREA_IMPL(TZvProfilerAreaPersistChannel, TZvProfilerPersistChannelAreaForm, "PCH")

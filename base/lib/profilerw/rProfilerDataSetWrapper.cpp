/*
 * Passes code "DT" to the shared frame, which decodes class captions.
 */
#include "rProfilerDataSetWrapper.h"

TZvProfilerAreaDataSet::TZvProfilerAreaDataSet() : TZvProfilerFoundClassAreaFrame(u"DT") {}

ZV_PROFILER_AREA_FORM_CLASS(TZvProfilerAreaDataSet, TZvProfilerDataSetWrapperForm)

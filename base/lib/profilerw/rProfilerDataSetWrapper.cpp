#include "rProfilerDataSetWrapper.h"

TZvProfilerAreaDataSet::TZvProfilerAreaDataSet() : TZvProfilerFoundClassAreaFrame(u"DT", u"DataSet") {}

ZV_PROFILER_AREA_LOOK(TZvProfilerAreaDataSet, TZvProfilerDataSetWrapperForm, 211, 186, 149)

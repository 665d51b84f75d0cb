#include "rProfilerDataSetWrapper.h"

#include "iProfilerMethodCallData.h"
#include "rProfilerRollWrapper.h"
#include "uRepObj.h"

TZvProfilerAreaDataSet::TZvProfilerAreaDataSet()
    : TZvProfilerAreaFrame(u"DT", u"DataSet"), fDesc(std::make_unique<TZvClassDescriptor>(AppContext())) {}

TZvProfilerAreaDataSet::~TZvProfilerAreaDataSet() = default;

UnicodeString TZvProfilerAreaDataSet::DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) {
  return ZvProfilerFoundClassName(*fDesc, ACallData->GetClass());
}

ZV_PROFILER_AREA_LOOK(TZvProfilerAreaDataSet, TZvProfilerDataSetWrapperForm, 211, 186, 149)

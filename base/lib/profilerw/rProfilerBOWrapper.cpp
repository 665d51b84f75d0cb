#include "rProfilerBOWrapper.h"

#include "iProfilerMethodCallData.h"
#include "iZRLGuids.h"
#include "uRepObj.h"

TZvProfilerAreaBO::TZvProfilerAreaBO()
    : TZvProfilerAreaFrame(u"BO"), fDesc(std::make_unique<TZvClassDescriptor>(AppContext())) {}

TZvProfilerAreaBO::~TZvProfilerAreaBO() = default;

UnicodeString TZvProfilerAreaBO::DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString cls = ACallData->GetClass();
  return ZvProfilerOpenDescriptor(*fDesc, cls) ? fDesc->Name : cls;
}

ZV_PROFILER_AREA_FORM_CLASS(TZvProfilerAreaBO, TZvProfilerBOAreaForm)

#include "rProfilerRollWrapper.h"

#include "iProfilerMethodCallData.h"
#include "iZRLGuids.h"
#include "uRepObj.h"

UnicodeString ZvProfilerFoundClassName(TZvClassDescriptor& ADesc, const UnicodeString& AClass) {
  if (ZRLGuid::IsValidPackedGUID(AClass) && ZvProfilerOpenDescriptor(ADesc, AClass)) return ADesc.Name;
  return AClass;
}

TZvProfilerAreaRoll::TZvProfilerAreaRoll()
    : TZvProfilerAreaFrame(u"ROL", u"Rolls"), fDesc(std::make_unique<TZvClassDescriptor>(AppContext())) {}

TZvProfilerAreaRoll::~TZvProfilerAreaRoll() = default;

UnicodeString TZvProfilerAreaRoll::DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) {
  return ZvProfilerFoundClassName(*fDesc, ACallData->GetClass());
}

ZV_PROFILER_AREA_LOOK(TZvProfilerAreaRoll, TZvProfilerRollAreaForm, 255, 255, 140)

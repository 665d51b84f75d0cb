#include "rProfilerRollWrapper.h"

#include "iProfilerMethodCallData.h"
#include "iZRLGuids.h"
#include "uRepObj.h"

UnicodeString ZvProfilerFoundClassName(TZvClassDescriptor& ADesc, const UnicodeString& AClass) {
  if (ZRLGuid::IsValidPackedGUID(AClass) && ZvProfilerOpenDescriptor(ADesc, AClass)) return ADesc.Name;
  return AClass;
}

TZvProfilerFoundClassAreaFrame::TZvProfilerFoundClassAreaFrame(const UnicodeString& ACode, const UnicodeString& AName)
    : TZvProfilerAreaFrame(ACode, AName), fDesc(std::make_unique<TZvClassDescriptor>(AppContext())) {}

TZvProfilerFoundClassAreaFrame::~TZvProfilerFoundClassAreaFrame() = default;

UnicodeString TZvProfilerFoundClassAreaFrame::DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) {
  return ZvProfilerFoundClassName(*fDesc, ACallData->GetClass());
}

TZvProfilerAreaRoll::TZvProfilerAreaRoll() : TZvProfilerFoundClassAreaFrame(u"ROL", u"Rolls") {}

ZV_PROFILER_AREA_LOOK(TZvProfilerAreaRoll, TZvProfilerRollAreaForm, 255, 255, 140)

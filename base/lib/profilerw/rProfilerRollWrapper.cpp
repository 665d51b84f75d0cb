/*
 * Resolves recorded class identifiers to class names for the code-list area and for areas derived
 * from the shared frame. The frame keeps one descriptor and reopens it for each class caption.
 */
#include "rProfilerRollWrapper.h"

#include "iProfilerMethodCallData.h"
#include "iZRLGuids.h"
#include "uRepObj.h"

// The format check comes first, so ordinary text never reaches the descriptor.
UnicodeString ZvProfilerFoundClassName(TZvClassDescriptor& ADesc, const UnicodeString& AClass) {
  if (ZRLGuid::IsValidPackedGUID(AClass) && ZvProfilerOpenDescriptor(ADesc, AClass)) return ADesc.Name;
  return AClass;
}

TZvProfilerFoundClassAreaFrame::TZvProfilerFoundClassAreaFrame(const char16_t* ACode)
    : TZvProfilerAreaFrame(ACode), fDesc(std::make_unique<TZvClassDescriptor>(AppContext())) {}

TZvProfilerFoundClassAreaFrame::~TZvProfilerFoundClassAreaFrame() = default;

UnicodeString TZvProfilerFoundClassAreaFrame::DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) {
  return ZvProfilerFoundClassName(*fDesc, ACallData->GetClass());
}

TZvProfilerAreaRoll::TZvProfilerAreaRoll() : TZvProfilerFoundClassAreaFrame(u"ROL") {}

ZV_PROFILER_AREA_FORM_CLASS(TZvProfilerAreaRoll, TZvProfilerRollAreaForm)

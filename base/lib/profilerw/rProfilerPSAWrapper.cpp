#include "rProfilerPSAWrapper.h"

#include "iProfilerMethodCallData.h"
#include "iZRLGuids.h"
#include "uProfilerDataDecoder.h"
#include "uRepObj.h"

UnicodeString ZvProfilerActionName(const TZvPersistSQLClassDescriptor& ADesc, bool AObjectAction, int32_t ACode) {
  return AObjectAction ? ADesc.GetCmdObjectActionName(ACode) : ADesc.GetCmdClassActionName(ACode);
}

TZvProfilerAreaPSA::TZvProfilerAreaPSA()
    : TZvProfilerAreaFrame(u"PA", u"PersistAction"),
      fDesc(std::make_unique<TZvPersistSQLClassDescriptor>(AppContext())),
      fMethodDecoder(MakeObj<TZvPSAMethodDecoder>()) {}

TZvProfilerAreaPSA::~TZvProfilerAreaPSA() = default;

UnicodeString TZvProfilerAreaPSA::DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString cls = ACallData->GetClass();
  return ZvProfilerOpenDescriptor(*fDesc, cls) ? fDesc->Name : cls;
}

UnicodeString TZvProfilerAreaPSA::DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString method = ACallData->GetMethod();
  if (!fMethodDecoder->Decode(method)) return method;
  UnicodeString action;
  if (ZvProfilerOpenDescriptor(*fDesc, ACallData->GetClass()))
    action = ZvProfilerActionName(*fDesc, fMethodDecoder->GetIsObjectAction(), fMethodDecoder->GetActionCode());
  const UnicodeString name = fMethodDecoder->GetMethodName();
  UnicodeString caption = action.empty() ? name : action + u"(" + name + u")";
  return caption.empty() ? method : caption;
}

ZV_PROFILER_AREA_LOOK(TZvProfilerAreaPSA, TZvProfilerPSAAreaForm, 255, 255, 255)

#include "rProfilerSRVWrapper.h"

#include "iProfilerMethodCallData.h"
#include "iZRLGuids.h"
#include "rProfilerPSAWrapper.h"
#include "uProfilerDataDecoder.h"
#include "uRepObj.h"

namespace {

// The operations that run a persist action.
bool IsPersistOperation(const UnicodeString& AName) {
  return SameText(AName, u"Execute") || SameText(AName, u"BatchExecute") || SameText(AName, u"ReadNext");
}

}  // namespace

TZvProfilerAreaAppServer::TZvProfilerAreaAppServer()
    : TZvProfilerAreaFrame(u"SRV", u"ApplicationServer"),
      fDesc(std::make_unique<TZvPersistSQLClassDescriptor>(AppContext())),
      fMethodDecoder(MakeObj<TZvSRVMethodDecoder>()) {}

TZvProfilerAreaAppServer::~TZvProfilerAreaAppServer() = default;

UnicodeString TZvProfilerAreaAppServer::DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString cls = ACallData->GetClass();
  if (!ZvProfilerOpenDescriptor(*fDesc, cls)) return cls;
  UnicodeString caption = fDesc->Name;
  if (fMethodDecoder->Decode(ACallData->GetMethod()) && IsPersistOperation(fMethodDecoder->GetMethodName()))
    caption = u"PA." + caption;
  return caption;
}

UnicodeString TZvProfilerAreaAppServer::DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString method = ACallData->GetMethod();
  fMethodDecoder->Decode(method);
  const UnicodeString name = fMethodDecoder->GetMethodName();
  UnicodeString caption;
  if (!IsPersistOperation(name))
    caption = name;
  else if (ZvProfilerOpenDescriptor(*fDesc, ACallData->GetClass()))
    caption = ZvProfilerActionName(*fDesc, fMethodDecoder->GetIsObjectAction(), fMethodDecoder->GetActionCode()) +
              u"(" + name + u")";
  return caption.empty() ? method : caption;
}

ZV_PROFILER_AREA_LOOK(TZvProfilerAreaAppServer, TZvProfilerAppServerAreaForm, 255, 193, 125)

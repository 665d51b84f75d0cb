#include "rProfilerTCPWrapper.h"

#include "iProfilerMethodCallData.h"
#include "iZRLGuids.h"
#include "uProfilerDataDecoder.h"
#include "uRepObj.h"

TZvProfilerAreaTCP::TZvProfilerAreaTCP()
    : TZvProfilerAreaFrame(u"TCP", u"TCP/IP"),
      fDesc(std::make_unique<TZvClassDescriptor>(AppContext())),
      fPersistClassDesc(std::make_unique<TZvPersistSQLClassDescriptor>(AppContext())),
      fMethodDecoder(MakeObj<TZvTCPMethodDecoder>()) {}

TZvProfilerAreaTCP::~TZvProfilerAreaTCP() = default;

UnicodeString TZvProfilerAreaTCP::DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString cls = ACallData->GetClass();
  if (!ZRLGuid::IsValidPackedGUID(cls)) return cls;
  if (ZvProfilerOpenDescriptor(*fDesc, cls) && !fDesc->Name.empty()) return fDesc->Name;
  if (ZvProfilerOpenDescriptor(*fPersistClassDesc, cls) && !fPersistClassDesc->Name.empty())
    return fPersistClassDesc->Name;
  return cls;
}

UnicodeString TZvProfilerAreaTCP::DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString method = ACallData->GetMethod();
  if (!fMethodDecoder->Decode(method)) return method;
  return fMethodDecoder->GetMethodName() + u"." + fMethodDecoder->GetCommandName();
}

ZV_PROFILER_AREA_LOOK(TZvProfilerAreaTCP, TZvProfilerTCPAreaForm, 255, 200, 200)

/*
 * Makes captions for recorded script calls. The class text is resolved through a descriptor, while
 * the method text is split by one regular expression, set once in the constructor and given a new
 * subject for each call.
 */
#include "rProfilerSCRWrapper.h"

#include "iProfilerMethodCallData.h"
#include "iZRLGuids.h"
#include "uRegex.h"
#include "uRepObj.h"

namespace {

UnicodeString ScriptKindName(int AKind) {
  static const char16_t* const kNames[] = {u"lib",  u"businessObject",        u"site",
                                           u"roll", u"documentImportManager", u"service"};
  // Kinds 0 to 5 index the table; anything else reads "unknown".
  return AKind >= 0 && AKind < 6 ? UnicodeString(kNames[AKind]) : UnicodeString(u"unknown");
}

}  // namespace

TZvProfilerAreaSCR::TZvProfilerAreaSCR()
    : TZvProfilerAreaFrame(u"SCR"),
      fClassDesc(std::make_unique<TZvClassDescriptor>(AppContext())),
      fRegEx(std::make_unique<TZvRegEx>()) {
  fRegEx->SetRegEx(kMethodPattern);
}

TZvProfilerAreaSCR::~TZvProfilerAreaSCR() {
  // The expression goes after the descriptor.
  fClassDesc.reset();
  fRegEx.reset();
}

UnicodeString TZvProfilerAreaSCR::DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString cls = ACallData->GetClass();
  // The length test keeps texts of any other size away from the descriptor.
  if (cls.size() == 26 && ZvProfilerOpenDescriptor(*fClassDesc, cls)) return fClassDesc->Name;
  return cls;
}

UnicodeString TZvProfilerAreaSCR::DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString method = ACallData->GetMethod();
  fRegEx->SetSubject(method);
  if (!fRegEx->Match())
    ZRLAssertFailed(Format(u"RegEx: %s doesnt match %s", {method, UnicodeString(kMethodPattern)}),
                    "rProfilerSCRWrapper", __LINE__);
  UnicodeString caption = fRegEx->SubExpressions(1) + u"." + fRegEx->SubExpressions(2);
  int kind = -1;
  if (!TryStrToInt(fRegEx->SubExpressions(3), kind)) kind = 6;  // past 32 bits: no kind of ours
  // Kind -1 adds no suffix: "a?b?-1" shows as "a.b", "a?b?1" as "a.b.businessObject" and "a?b?7"
  // as "a.b.unknown".
  if (kind != -1) caption += u"." + ScriptKindName(kind);
  return caption;
}

ZV_PROFILER_AREA_FORM_CLASS(TZvProfilerAreaSCR, TZvProfilerSCRAreaForm)

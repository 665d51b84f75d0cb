#include "uBusinessObjectDataProtectionWhen.h"

#include "uError.h"
#include "uSimpleIOC.h"

namespace {

struct TSplit {
  UnicodeString Head, Rest;
};
TSplit SplitAtDot(const UnicodeString& AName) {
  size_t dot = AName.find(u'.');
  return {AName.substr(0, dot), AName.substr(dot + 1)};
}

IRef<IZvSimpleIOC>& BehaviorRegistry() {
  static IRef<IZvSimpleIOC> r;
  return r;
}

}  // namespace

void TZvBusinessObjectDataProtectionWhen::SetProfiler2(const IRef<IZvProfiler>& AValue,
                                                       const UnicodeString& APackedClsid) {
  fProfiler = AValue;
  fPackedClsid = APackedClsid;
}

void TZvBusinessObjectDataProtectionWhen::SwitchTo(const IRef<IZvDataProtection>&, IZvDataProtectionBehaviorController*,
                                                   const IRef<IZvDataProtectionLazyFields>&,
                                                   const IRef<IZvDataProtectionObject>&) {}

bool TZvBusinessObjectDataProtectionWhen::Accessible(const IRef<IZvDataProtection>& AEngine,
                                                     const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                                                     int32_t AFieldCode, const IRef<IZvDataProtectionObject>& AData) {
  TZvBusinessFieldDescRecord desc;
  if (!AData->FindFieldDesc(AFieldCode, desc)) return true;
  return Accessible(AEngine, ALazyFields, desc.Name, AData);
}

bool TZvBusinessObjectDataProtectionWhen::IsProtected(const IRef<IZvDataProtection>& AEngine,
                                                      const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                                                      const UnicodeString& AFieldName,
                                                      const IRef<IZvDataProtectionObject>& AData) {
  return IsDotted(AFieldName) ? IsProtectedDottedField(AEngine, ALazyFields, AFieldName, AData)
                              : IsProtectedSimpleField(AEngine, ALazyFields, AFieldName, AData);
}

bool TZvBusinessObjectDataProtectionWhen::AccessibleSimpleField(const IRef<IZvDataProtection>& AEngine,
                                                                const IRef<IZvDataProtectionLazyFields>& ALazy,
                                                                const UnicodeString& AFieldName,
                                                                const IRef<IZvDataProtectionObject>& AData) {
  TZvProfilerScope scope(fProfiler, fPackedClsid, u"TDataProtection.AccessibleSimpleField");
  if (ALazy->ClassProtected(AEngine, AData)->IsEmpty()) return true;
  if (ALazy->Protected(AEngine, AData)->IsEmpty()) return true;
  return !ALazy->Unaccessible(AEngine, AData)->Contains(AFieldName);
}

bool TZvBusinessObjectDataProtectionWhen::IsProtectedSimpleField(const IRef<IZvDataProtection>& AEngine,
                                                                 const IRef<IZvDataProtectionLazyFields>& ALazy,
                                                                 const UnicodeString& AFieldName,
                                                                 const IRef<IZvDataProtectionObject>& AData) {
  TZvProfilerScope scope(fProfiler, fPackedClsid, u"TDataProtection.IsProtectedSimpleField");
  return ALazy->Protected(AEngine, AData)->Contains(AFieldName);
}

bool TZvBusinessObjectDataProtectionWhen::AccessibleDottedField(const IRef<IZvDataProtection>& AEngine,
                                                                const IRef<IZvDataProtectionLazyFields>& ALazy,
                                                                const UnicodeString& AFieldName,
                                                                const IRef<IZvDataProtectionObject>& AData) {
  TZvProfilerScope scope(fProfiler, fPackedClsid, u"TDataProtection.AccessibleDottedField");
  const TSplit name = SplitAtDot(AFieldName);
  TZvBusinessFieldDescRecord head;
  if (!AData->FindFieldDesc(name.Head, head)) return true;
  if (!(head.Kind & ZvFieldKinds({fkObjectLink}))) return true;
  if (!(head.Kind & ZvFieldKinds({fkOwned}))) {
    if (!ALazy->ClassProtected(AEngine, AData)->IsEmpty() && !ALazy->Protected(AEngine, AData)->IsEmpty() &&
        ALazy->Unaccessible(AEngine, AData)->Contains(AFieldName))
      return false;
  }
  IRef<IZvBusinessMoniker> moniker = AData->ResolveReference(head.Code);
  if (!moniker || moniker->GetIsNull()) return true;
  if (moniker->GetState() & (1u << osInvalid)) return false;
  IRef<IZvBusinessObject> referred = moniker->GetBusinessObject();
  IRef<IZvDataProtectionObject> referredData = Supports<IZvDataProtectionObject>(referred);
  IRef<IZvDataProtectionBusinessObject> referredProtection = Supports<IZvDataProtectionBusinessObject>(referred);
  if (AEngine->ClassProtectedFields()->GetItem(moniker->GetCLSID())->IsEmpty()) {
    if (!IsDotted(name.Rest)) return true;
    TZvBusinessFieldDescRecord next;
    if (!referredData || !referredData->FindFieldDesc(SplitAtDot(name.Rest).Head, next)) return true;
    if (!(next.Kind & ZvFieldKinds({fkObjectLink}))) return true;
    return !referredProtection || referredProtection->Accessible(name.Rest);
  }
  if (!referredData || AEngine->ProtectedFields(referredData)->IsEmpty()) return true;
  return !referredProtection || referredProtection->Accessible(name.Rest);
}

bool TZvBusinessObjectDataProtectionWhen::IsProtectedDottedField(const IRef<IZvDataProtection>& AEngine,
                                                                 const IRef<IZvDataProtectionLazyFields>& ALazy,
                                                                 const UnicodeString& AFieldName,
                                                                 const IRef<IZvDataProtectionObject>& AData) {
  TZvProfilerScope scope(fProfiler, fPackedClsid, u"TDataProtection.IsProtectedDottedField");
  const TSplit name = SplitAtDot(AFieldName);
  TZvBusinessFieldDescRecord head;
  if (!AData->FindFieldDesc(name.Head, head)) return false;
  if (!(head.Kind & ZvFieldKinds({fkObjectLink})))
    throw ZvError(ZvErrReferenceFieldRequired, SZvReferenceFieldRequired, esFatal);
  if (!(head.Kind & ZvFieldKinds({fkOwned})) && ALazy->Protected(AEngine, AData)->Contains(AFieldName)) return true;
  IRef<IZvBusinessMoniker> moniker = AData->ResolveReference(head.Code);
  if (!moniker || moniker->GetIsNull()) return false;
  if (moniker->GetState() & (1u << osInvalid)) return true;
  IRef<IZvDataProtectionBusinessObject> referred = Supports<IZvDataProtectionBusinessObject>(moniker->GetBusinessObject());
  return referred && referred->IsProtected(name.Rest);
}

void TZvBusinessObjectDataProtectionCompanyCache::SwitchTo(const IRef<IZvDataProtection>& AEngine,
                                                           IZvDataProtectionBehaviorController* AController,
                                                           const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                                                           const IRef<IZvDataProtectionObject>& AData) {
  if (ALazyFields->ClassProtected(AEngine, AData)->IsEmpty()) AController->Switch2Disabled();
  if (ALazyFields->Protected(AEngine, AData)->IsEmpty()) AController->Switch2Disabled();
}

bool TZvBusinessObjectDataProtectionCompanyCache::Accessible(const IRef<IZvDataProtection>& AEngine,
                                                             const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                                                             const UnicodeString& AFieldName,
                                                             const IRef<IZvDataProtectionObject>& AData) {
  return IsDotted(AFieldName) ? AccessibleDottedField(AEngine, ALazyFields, AFieldName, AData)
                              : AccessibleSimpleField(AEngine, ALazyFields, AFieldName, AData);
}

bool TZvBusinessObjectDataProtectionDisabled::Accessible(const IRef<IZvDataProtection>& AEngine,
                                                         const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                                                         const UnicodeString& AFieldName,
                                                         const IRef<IZvDataProtectionObject>& AData) {
  return !IsDotted(AFieldName) || AccessibleDottedField(AEngine, ALazyFields, AFieldName, AData);
}

bool TZvBusinessObjectDataProtectionDisabled::IsProtected(const IRef<IZvDataProtection>& AEngine,
                                                          const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                                                          const UnicodeString& AFieldName,
                                                          const IRef<IZvDataProtectionObject>& AData) {
  return IsDotted(AFieldName) && IsProtectedDottedField(AEngine, ALazyFields, AFieldName, AData);
}

// --- controller

void TZvBusinessObjectDataProtectionBehaviorController::SetProfiler2(const IRef<IZvProfiler>& AValue,
                                                                     const UnicodeString& APackedClsid) {
  fProfiler = AValue;
  fPackedClsid = APackedClsid;
  if (IRef<IZvProfilerInjection2> p = Supports<IZvProfilerInjection2>(fBehavior)) p->SetProfiler2(AValue, APackedClsid);
}

void TZvBusinessObjectDataProtectionBehaviorController::SetBehavior(const IRef<IZvDataProtectionBehavior>& AValue) {
  if (AValue.get() != fBehavior.get()) fBehavior = AValue;
  if (IRef<IZvProfilerInjection2> p = Supports<IZvProfilerInjection2>(fBehavior)) p->SetProfiler2(fProfiler, fPackedClsid);
}

void TZvBusinessObjectDataProtectionBehaviorController::SwitchToKept(IRef<IZvDataProtectionBehavior>& AKept,
                                                                     const char16_t* AName) {
  if (!AKept) {
    AKept = ZvDataProtectionBehaviorRegistry()->NewAs<IZvDataProtectionBehavior>(AName);
    ZRL_ASSERT(AKept);
  }
  SetBehavior(AKept);
}

void TZvBusinessObjectDataProtectionBehaviorController::Switch2NoCompany() { SwitchToKept(fWhenNoCompany, u"WhenNoCompany"); }
void TZvBusinessObjectDataProtectionBehaviorController::Switch2Disabled() { SwitchToKept(fWhenDisabled, u"WhenDisabled"); }
void TZvBusinessObjectDataProtectionBehaviorController::Switch2Company() { SwitchToKept(fWhenCompany, u"WhenCompany"); }
void TZvBusinessObjectDataProtectionBehaviorController::Switch2Shield() { SwitchToKept(fWhenShieldOff, u"WhenShieldOff"); }

IRef<IZvDataProtectionBehavior> TZvBusinessObjectDataProtectionBehaviorController::Current(
    const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
    const IRef<IZvDataProtectionObject>& AData) {
  if (!fBehavior) Switch2NoCompany();
  IRef<IZvDataProtectionBehavior> before = fBehavior;  // kept while it may replace itself
  before->SwitchTo(AEngine, this, ALazyFields, AData);
  return fBehavior;
}

bool TZvBusinessObjectDataProtectionBehaviorController::Accessible(const IRef<IZvDataProtection>& AEngine,
                                                                   const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                                                                   const UnicodeString& AFieldName,
                                                                   const IRef<IZvDataProtectionObject>& AData) {
  return Current(AEngine, ALazyFields, AData)->Accessible(AEngine, ALazyFields, AFieldName, AData);
}

bool TZvBusinessObjectDataProtectionBehaviorController::Accessible(const IRef<IZvDataProtection>& AEngine,
                                                                   const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                                                                   int32_t AFieldCode,
                                                                   const IRef<IZvDataProtectionObject>& AData) {
  return Current(AEngine, ALazyFields, AData)->Accessible(AEngine, ALazyFields, AFieldCode, AData);
}

bool TZvBusinessObjectDataProtectionBehaviorController::IsProtected(const IRef<IZvDataProtection>& AEngine,
                                                                    const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                                                                    const UnicodeString& AFieldName,
                                                                    const IRef<IZvDataProtectionObject>& AData) {
  return Current(AEngine, ALazyFields, AData)->IsProtected(AEngine, ALazyFields, AFieldName, AData);
}

IRef<IZvSimpleIOC> ZvDataProtectionBehaviorRegistry() {
  ZRL_ASSERT(BehaviorRegistry());
  return BehaviorRegistry();
}

void uBusinessObjectDataProtectionBehaviorControllerInitialization() {
  IRef<IZvSimpleIOC> r = ZvCreateSimpleIOC();
  r->RegisterType(u"WhenCompany", [] { return IRef<IInterface>(MakeObj<TZvBusinessObjectDataProtectionCompanyCache>()); });
  r->RegisterType(u"WhenNoCompany", [] { return IRef<IInterface>(MakeObj<TZvBusinessObjectDataProtectionNoCompanyCache>()); });
  r->RegisterType(u"WhenDisabled", [] { return IRef<IInterface>(MakeObj<TZvBusinessObjectDataProtectionDisabled>()); });
  r->RegisterType(u"WhenShieldOff", [] { return IRef<IInterface>(MakeObj<TZvBusinessObjectDataProtectionShieldOff>()); });
  BehaviorRegistry() = r;
}

void uBusinessObjectDataProtectionBehaviorControllerFinalization() { BehaviorRegistry() = nullptr; }

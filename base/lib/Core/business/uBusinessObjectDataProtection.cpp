#include "uBusinessObjectDataProtection.h"

#include "uError.h"
#include "uSimpleIOC.h"

namespace {

IRef<IZvSimpleIOC>& PartRegistry() {
  static IRef<IZvSimpleIOC> r;
  return r;
}

constexpr TZvBusinessObjectInternalStates kSetsEmptyWhileInvalid =
    (1u << osLoading) | (1u << osInit) | (1u << osReplicating);

}  // namespace

// --- lazy field sets

template <class F>
IRef<IZvDataProtectionFields> TZvBusinessObjectDataProtectionFields::Lazy(IRef<IZvDataProtectionFields>& ACached,
                                                                          const IRef<IZvDataProtection>& AEngine,
                                                                          const IRef<IZvDataProtectionObject>& AData,
                                                                          F ACompute) {
  if (ACached) return ACached;
  if (!AEngine) return CFxDataProtectionFieldsFactory::Empty();
  if (!(AData->GetState() & (1u << osInvalid))) {
    ACached = ACompute();
    return ACached;
  }
  if (AData->GetInternalState() & kSetsEmptyWhileInvalid) return CFxDataProtectionFieldsFactory::Empty();
  throw EDataProtection_InvalidState(SZvDataProtectionInvalidState);
}

IRef<IZvDataProtectionFields> TZvBusinessObjectDataProtectionFields::Protected(
    const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionObject>& AData) {
  return Lazy(fProtected, AEngine, AData, [&] { return AEngine->ProtectedFields(AData); });
}

IRef<IZvDataProtectionFields> TZvBusinessObjectDataProtectionFields::Unaccessible(
    const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionObject>& AData) {
  return Lazy(fUnaccessible, AEngine, AData, [&] { return AEngine->AccessibleFields(AData); });
}

IRef<IZvDataProtectionFields> TZvBusinessObjectDataProtectionFields::ClassProtected(
    const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionObject>& AData) {
  return Lazy(fClassProtected, AEngine, AData,
              [&] { return AEngine->ClassProtectedFields()->GetItem(AData->GetClassID()); });
}

// --- shield

void TZvBusinessObjectDataProtectionShield::TurnOff() {
  if (++fActive == 1) {
    if (IRef<IZvDataProtectionBehaviorKeeper> keeper = Supports<IZvDataProtectionBehaviorKeeper>(fBehaviorController))
      fBehavior = keeper->GetBehavior();
    fBehaviorController->Switch2Shield();
  }
}

void TZvBusinessObjectDataProtectionShield::TurnOn() {
  if (--fActive == 0 && fBehavior) {
    if (IRef<IZvDataProtectionBehaviorInjection> injection =
            Supports<IZvDataProtectionBehaviorInjection>(fBehaviorController))
      injection->SetBehavior(fBehavior);
    fBehavior = nullptr;
  }
}

// --- no-company engine

void TZvBusinessObjectDataProtectionNoCompanyEngine::GetDriverInfoForField(const UnicodeString&,
                                                                           const IRef<IZvDataProtectionObject>&,
                                                                           TZvParameters*) {
  throw EDataProtectionUnavailableDataProtection(SZvDataProtectionUnavailable);
}
void TZvBusinessObjectDataProtectionNoCompanyEngine::OnNew(TZvDataProtectionRuleType,
                                                           const IRef<IZvDataProtectionObject>&) {
  throw EDataProtectionUnavailableDataProtection(SZvDataProtectionUnavailable);
}
void TZvBusinessObjectDataProtectionNoCompanyEngine::OnSave(TZvDataProtectionRuleType,
                                                            const IRef<IZvDataProtectionObject>&) {
  throw EDataProtectionUnavailableDataProtection(SZvDataProtectionUnavailable);
}
void TZvBusinessObjectDataProtectionNoCompanyEngine::OnSwitch(TZvDataProtectionRuleType,
                                                              const IRef<IZvDataProtectionObject>&) {
  throw EDataProtectionUnavailableDataProtection(SZvDataProtectionUnavailable);
}
void TZvBusinessObjectDataProtectionNoCompanyEngine::OnBeforeDelete(TZvDataProtectionSubjectType,
                                                                    const IRef<IZvDataProtectionObject>&) {
  throw EDataProtectionUnavailableDataProtection(SZvDataProtectionUnavailable);
}

// --- the part

TZvBusinessObjectDataProtection::TZvBusinessObjectDataProtection() {
  IRef<IZvSimpleIOC> registry = ZvDataProtectionPartRegistry();
  fBehaviorController = registry->NewAs<IZvDataProtectionBehaviorController>(u"BehaviorController");
  fLazyFields = registry->NewAs<IZvDataProtectionLazyFields>(u"LazyFields");
  fShield = registry->NewAs<IZvDataProtectionShield>(u"Shield");
  ZRL_ASSERT(fBehaviorController && fLazyFields && fShield);
  if (IRef<IZvDataProtectionBehaviorControllerInjection> i =
          Supports<IZvDataProtectionBehaviorControllerInjection>(fShield))
    i->SetBehaviorController(fBehaviorController);
  fEngine = registry->NewAs<IZvDataProtection>(u"NoCompanyEngine");
}

void TZvBusinessObjectDataProtection::SetProfiler2(const IRef<IZvProfiler>& AValue, const UnicodeString& APackedClsid) {
  fProfiler = AValue;
  fPackedClsid = APackedClsid;
  if (IRef<IZvProfilerInjection2> p = Supports<IZvProfilerInjection2>(fBehaviorController))
    p->SetProfiler2(AValue, APackedClsid);
}

void TZvBusinessObjectDataProtection::Switch2NoCompany() {
  fCompany = fJudgeAgain = false;
  fBehaviorController->Switch2NoCompany();
}

void TZvBusinessObjectDataProtection::Switch2Disabled() {
  fCompany = fJudgeAgain = false;
  fBehaviorController->Switch2Disabled();
}

void TZvBusinessObjectDataProtection::Switch2Company() {
  fCompany = true;
  fJudgeAgain = false;
  fBehaviorController->Switch2Company();
}

void TZvBusinessObjectDataProtection::BackToCompany() {
  if (!fJudgeAgain || !fShield->GetActive()) return;
  fJudgeAgain = false;
  fBehaviorController->Switch2Company();
}

void TZvBusinessObjectDataProtection::SetClassProtected(const IRef<IZvDataProtectionFields>& AValue) {
  fLazyFields->SetClassProtected(AValue);
  JudgeAgain();
}

void TZvBusinessObjectDataProtection::SetProtected(const IRef<IZvDataProtectionFields>& AValue) {
  fLazyFields->SetProtected(AValue);
  JudgeAgain();
}

void TZvBusinessObjectDataProtection::SetUnaccessible(const IRef<IZvDataProtectionFields>& AValue) {
  fLazyFields->SetUnaccessible(AValue);
  JudgeAgain();
}

bool TZvBusinessObjectDataProtection::Accessible(const UnicodeString& AFieldName,
                                                 const IRef<IZvDataProtectionObject>& AData) {
  BackToCompany();
  return fBehaviorController->Accessible(fEngine, fLazyFields, AFieldName, AData);
}

bool TZvBusinessObjectDataProtection::Accessible(int32_t AFieldCode, const IRef<IZvDataProtectionObject>& AData) {
  BackToCompany();
  return fBehaviorController->Accessible(fEngine, fLazyFields, AFieldCode, AData);
}

bool TZvBusinessObjectDataProtection::IsProtected(const UnicodeString& AFieldName,
                                                  const IRef<IZvDataProtectionObject>& AData) {
  TZvProfilerScope scope(fProfiler, fPackedClsid, u"TDataProtection.IsProtected");
  BackToCompany();
  return fBehaviorController->IsProtected(fEngine, fLazyFields, AFieldName, AData);
}

void TZvBusinessObjectDataProtection::RefreshUnaccessible(const IRef<IZvDataProtectionObject>& AData) {
  TZvProfilerScope scope(fProfiler, fPackedClsid, u"TDataProtection.RefreshUnaccessible");
  if (IRef<IZvDataProtectionInfo> info = Supports<IZvDataProtectionInfo>(fEngine)) info->RemoveFromCache(AData);
  fLazyFields->SetClassProtected(nullptr);
  fLazyFields->SetUnaccessible(nullptr);
  fLazyFields->SetProtected(nullptr);
  JudgeAgain();
}

IRef<IZvDataProtectionEventRules> TZvBusinessObjectDataProtection::Rules() {
  IRef<IZvDataProtectionEventRules> rules = Supports<IZvDataProtectionEventRules>(fEngine);
  if (!rules) throw EDataProtectionUnavailableDataProtection(SZvDataProtectionUnavailable);
  return rules;
}

void TZvBusinessObjectDataProtection::OnNew(TZvDataProtectionRuleType AType, const IRef<IZvDataProtectionObject>& AData) {
  TZvProfilerScope scope(fProfiler, fPackedClsid, u"TDataProtection.OnNew");
  Rules()->OnNew(AType, AData);
}

void TZvBusinessObjectDataProtection::OnSave(TZvDataProtectionRuleType AType, const IRef<IZvDataProtectionObject>& AData) {
  TZvProfilerScope scope(fProfiler, fPackedClsid, u"TDataProtection.OnSave");
  Rules()->OnSave(AType, AData);
}

void TZvBusinessObjectDataProtection::OnSwitch(TZvDataProtectionRuleType AType,
                                               const IRef<IZvDataProtectionObject>& AData) {
  TZvProfilerScope scope(fProfiler, fPackedClsid, u"TDataProtection.OnSwitch");
  Rules()->OnSwitch(AType, AData);
}

void TZvBusinessObjectDataProtection::OnBeforeDelete(TZvDataProtectionSubjectType AType,
                                                     const IRef<IZvDataProtectionObject>& AData) {
  TZvProfilerScope scope(fProfiler, fPackedClsid, u"TDataProtection.OnBeforeDelete");
  Rules()->OnBeforeDelete(AType, AData);
}

void TZvBusinessObjectDataProtection::SetDataProtection(const IRef<IZvDataProtection>& AValue) {
  if (AValue) {
    fEngine = AValue;
    return;
  }
  fEngine = ZvDataProtectionPartRegistry()->NewAs<IZvDataProtection>(u"NoCompanyEngine");
  Switch2NoCompany();
}

IRef<IZvSimpleIOC> ZvDataProtectionPartRegistry() {
  ZRL_ASSERT(PartRegistry());
  return PartRegistry();
}

void uBusinessObjectDataProtectionInitialization() {
  IRef<IZvSimpleIOC> r = ZvCreateSimpleIOC();
  r->RegisterType(u"LazyFields", [] { return IRef<IInterface>(MakeObj<TZvBusinessObjectDataProtectionFields>()); });
  r->RegisterType(u"NoCompanyEngine",
                  [] { return IRef<IInterface>(MakeObj<TZvBusinessObjectDataProtectionNoCompanyEngine>()); });
  r->RegisterType(u"Shield", [] { return IRef<IInterface>(MakeObj<TZvBusinessObjectDataProtectionShield>()); });
  r->RegisterType(u"BehaviorController",
                  [] { return IRef<IInterface>(MakeObj<TZvBusinessObjectDataProtectionBehaviorController>()); });
  PartRegistry() = r;
}

void uBusinessObjectDataProtectionFinalization() { PartRegistry() = nullptr; }

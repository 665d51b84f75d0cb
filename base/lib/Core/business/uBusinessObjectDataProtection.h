// A business object's data-protection part: the engine in force, the
// object's lazily computed field sets, the shield that suspends protection
// for a while and the behaviour controller that answers the questions.
#pragma once

#include "uBusinessObjectDataProtectionWhen.h"

// The object's three field sets, each asked of the engine once until it is
// cleared or replaced.
class TZvBusinessObjectDataProtectionFields : public TZvInterfacedObject, public virtual IZvDataProtectionLazyFields {
 public:
  IRef<IZvDataProtectionFields> Protected(const IRef<IZvDataProtection>& AEngine,
                                          const IRef<IZvDataProtectionObject>& AData) override;
  IRef<IZvDataProtectionFields> Unaccessible(const IRef<IZvDataProtection>& AEngine,
                                             const IRef<IZvDataProtectionObject>& AData) override;
  IRef<IZvDataProtectionFields> ClassProtected(const IRef<IZvDataProtection>& AEngine,
                                               const IRef<IZvDataProtectionObject>& AData) override;
  void SetClassProtected(const IRef<IZvDataProtectionFields>& AValue) override { fClassProtected = AValue; }
  void SetProtected(const IRef<IZvDataProtectionFields>& AValue) override { fProtected = AValue; }
  void SetUnaccessible(const IRef<IZvDataProtectionFields>& AValue) override { fUnaccessible = AValue; }

 private:
  template <class F>
  IRef<IZvDataProtectionFields> Lazy(IRef<IZvDataProtectionFields>& ACached, const IRef<IZvDataProtection>& AEngine,
                                     const IRef<IZvDataProtectionObject>& AData, F ACompute);
  IRef<IZvDataProtectionFields> fProtected, fUnaccessible, fClassProtected;
};

// Counts outstanding turn-offs; the first one puts the shield-off behaviour
// in place, the last turn-on gives the saved behaviour back.
class TZvBusinessObjectDataProtectionShield : public TZvInterfacedObject,
                                              public virtual IZvDataProtectionBehaviorControllerKeeper,
                                              public virtual IZvDataProtectionBehaviorControllerInjection,
                                              public virtual IZvDataProtectionShield {
 public:
  IRef<IZvDataProtectionBehaviorController> GetBehaviorController() override { return fBehaviorController; }
  void SetBehaviorController(const IRef<IZvDataProtectionBehaviorController>& AValue) override {
    fBehaviorController = AValue;
  }
  // True while no turn-off is outstanding (the count is 0 or less).
  bool GetActive() override { return fActive <= 0; }
  void TurnOff() override;
  void TurnOn() override;

 private:
  int32_t fActive = 0;
  IRef<IZvDataProtectionBehaviorController> fBehaviorController;
  IRef<IZvDataProtectionBehavior> fBehavior;
};

// The engine without a company session: protects nothing, refuses events.
class TZvBusinessObjectDataProtectionNoCompanyEngine : public TZvInterfacedObject2,
                                                       public virtual IZvDataProtectionInfo,
                                                       public virtual IZvDataProtectionEventRules,
                                                       public virtual IZvDataProtection {
 public:
  void GetDriverInfoForField(const UnicodeString&, const IRef<IZvDataProtectionObject>&, TZvParameters*) override;
  void RemoveFromCache(const IRef<IZvDataProtectionObject>&) override {}
  void OnNew(TZvDataProtectionRuleType, const IRef<IZvDataProtectionObject>&) override;
  void OnSave(TZvDataProtectionRuleType, const IRef<IZvDataProtectionObject>&) override;
  void OnSwitch(TZvDataProtectionRuleType, const IRef<IZvDataProtectionObject>&) override;
  void OnBeforeDelete(TZvDataProtectionSubjectType, const IRef<IZvDataProtectionObject>&) override;
  IRef<IZvDataProtectionFieldsMap> ClassProtectedFields() override { return CFxDataProtectionFieldsMapFactory::Empty(); }
  IRef<IZvDataProtectionFields> AccessibleFields(const IRef<IZvDataProtectionObject>&) override {
    return CFxDataProtectionFieldsFactory::Empty();
  }
  IRef<IZvDataProtectionFields> ProtectedFields(const IRef<IZvDataProtectionObject>&) override {
    return CFxDataProtectionFieldsFactory::Empty();
  }
};

class TZvBusinessObjectDataProtection : public TZvInterfacedObject,
                                        public virtual IZvDataProtectionBehaviorControllerKeeper,
                                        public virtual IZvDataProtectionBehaviorControllerInjection,
                                        public virtual IZvDataProtectionLogicInternals,
                                        public virtual IZvDataProtectionBusinessObjectFieldsInjection,
                                        public virtual IZvDataProtectionLogic,
                                        public virtual IZvDataProtectionEventRules,
                                        public virtual IZvDataProtectionInjection,
                                        public virtual IZvDataProtectionKeeper {
 public:
  // Controller, lazy sets and shield from the registry, then the
  // no-company engine; no behaviour yet.
  TZvBusinessObjectDataProtection();

  IRef<IZvDataProtectionBehaviorController> GetBehaviorController() override { return fBehaviorController; }
  void SetBehaviorController(const IRef<IZvDataProtectionBehaviorController>& AValue) override {
    fBehaviorController = AValue;
  }
  void SetProfiler2(const IRef<IZvProfiler>& AValue, const UnicodeString& APackedClsid) override;
  void Switch2NoCompany() override;
  void Switch2Disabled() override;
  void Switch2Company() override;
  // Each set given or dropped is judged anew at the next question.
  void SetClassProtected(const IRef<IZvDataProtectionFields>& AValue) override;
  void SetProtected(const IRef<IZvDataProtectionFields>& AValue) override;
  void SetUnaccessible(const IRef<IZvDataProtectionFields>& AValue) override;

  bool Accessible(const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) override;
  bool Accessible(int32_t AFieldCode, const IRef<IZvDataProtectionObject>& AData) override;
  bool IsProtected(const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) override;
  void RefreshUnaccessible(const IRef<IZvDataProtectionObject>& AData) override;
  bool GetActive() override { return fShield->GetActive(); }
  void TurnOff() override { fShield->TurnOff(); }
  void TurnOn() override { fShield->TurnOn(); }
  IRef<IZvDataProtectionFields> Protected(const IRef<IZvDataProtectionObject>& AData) override {
    return fLazyFields->Protected(fEngine, AData);
  }
  IRef<IZvDataProtectionFields> Unaccessible(const IRef<IZvDataProtectionObject>& AData) override {
    return fLazyFields->Unaccessible(fEngine, AData);
  }
  IRef<IZvDataProtectionFields> ClassProtected(const IRef<IZvDataProtectionObject>& AData) override {
    return fLazyFields->ClassProtected(fEngine, AData);
  }

  void OnNew(TZvDataProtectionRuleType AType, const IRef<IZvDataProtectionObject>& AData) override;
  void OnSave(TZvDataProtectionRuleType AType, const IRef<IZvDataProtectionObject>& AData) override;
  void OnSwitch(TZvDataProtectionRuleType AType, const IRef<IZvDataProtectionObject>& AData) override;
  void OnBeforeDelete(TZvDataProtectionSubjectType AType, const IRef<IZvDataProtectionObject>& AData) override;

  // A given engine replaces the one in force; none puts a new no-company
  // engine and behaviour in place.
  void SetDataProtection(const IRef<IZvDataProtection>& AValue) override;
  IRef<IZvDataProtection> GetDataProtection() override { return fEngine; }

 private:
  IRef<IZvDataProtectionEventRules> Rules();
  // The company behaviour gives way to the disabled one for a record that
  // protects nothing; once the sets are dropped or replaced (another record,
  // a refresh), the company behaviour judges them again, at the next
  // question asked while the shield is on.
  void JudgeAgain() { fJudgeAgain = fCompany; }
  void BackToCompany();

  IRef<IZvDataProtection> fEngine;
  IRef<IZvDataProtectionBehaviorController> fBehaviorController;
  IRef<IZvDataProtectionLazyFields> fLazyFields;
  IRef<IZvDataProtectionShield> fShield;
  IRef<IZvProfiler> fProfiler;
  UnicodeString fPackedClsid;
  bool fCompany = false;  // the company behaviour was chosen last
  bool fJudgeAgain = false;
};

// The part's registry ("LazyFields", "NoCompanyEngine", "Shield",
// "BehaviorController"), made at unit initialization.
IRef<IZvSimpleIOC> ZvDataProtectionPartRegistry();
void uBusinessObjectDataProtectionInitialization();
void uBusinessObjectDataProtectionFinalization();

// The behaviours, their controller and a business object's data-protection
// part, over test business objects with their own parts, a test engine and
// a recording profiler.
#include <gtest/gtest.h>

#include <map>

#include "BusinessObjectStubs.h"
#include "TestSupport.h"
#include "iZRLGuids.h"
#include "uBusinessObjectDataProtection.h"
#include "uError.h"

namespace {

using TTexts = std::vector<std::string>;
const TGUID kPerson{0x11, 0, 0, {}};
const TGUID kFirm{0x22, 0, 0, {}};

struct TProfiler : TInterfacedObject, IZvProfiler {
  TTexts Log;
  void EnterProc(const UnicodeString& C, const UnicodeString& M, const IRef<IZvMethodData>&) override {
    Log.push_back("> " + S8(C) + " " + S8(M));
  }
  void ExitProc(const UnicodeString& C, const UnicodeString& M, const IRef<IZvMethodData>&) override {
    Log.push_back("< " + S8(C) + " " + S8(M));
  }
};

struct TObj;

// Per-class protected fields, per-object protected and unaccessible sets.
struct TEngine : TInterfacedObject, IZvDataProtection, IZvDataProtectionInfo, IZvDataProtectionEventRules {
  std::map<TGUID, std::vector<UnicodeString>> ClassMap;
  std::map<UnicodeString, std::vector<UnicodeString>> Protect, Unaccess;  // by OID
  int Removed = 0, Asked = 0;
  TTexts Events;
  IRef<IZvDataProtectionFieldsMap> ClassProtectedFields() override {
    ++Asked;
    IRef<IZvDataProtectionFieldsMap> m = CFxDataProtectionFieldsMapFactory::Empty();
    for (auto& c : ClassMap) m = m->Add(c.first, c.second);
    return m;
  }
  IRef<IZvDataProtectionFields> AccessibleFields(const IRef<IZvDataProtectionObject>& AData) override {
    ++Asked;
    return CFxDataProtectionFieldsFactory::Empty()->Add(Unaccess[AData->GetOID()]);
  }
  IRef<IZvDataProtectionFields> ProtectedFields(const IRef<IZvDataProtectionObject>& AData) override {
    ++Asked;
    return CFxDataProtectionFieldsFactory::Empty()->Add(Protect[AData->GetOID()]);
  }
  void GetDriverInfoForField(const UnicodeString&, const IRef<IZvDataProtectionObject>&, TZvParameters*) override {}
  void RemoveFromCache(const IRef<IZvDataProtectionObject>&) override { ++Removed; }
  void OnNew(TZvDataProtectionRuleType, const IRef<IZvDataProtectionObject>&) override { Events.push_back("new"); }
  void OnSave(TZvDataProtectionRuleType, const IRef<IZvDataProtectionObject>&) override {
    throw Exception(u"engine failed");
  }
  void OnSwitch(TZvDataProtectionRuleType, const IRef<IZvDataProtectionObject>&) override {}
  void OnBeforeDelete(TZvDataProtectionSubjectType, const IRef<IZvDataProtectionObject>&) override {}
};

struct TMoniker : TZvBusinessMonikerStub {
  IRef<IZvBusinessObject> Object;
  TGUID Class{};
  bool Null = false;
  TZvBusinessObjectStates State = 0;
  IRef<IZvBusinessObject> GetBusinessObject() override { return Object; }
  TGUID GetCLSID() override { return Class; }
  bool GetIsNull() override { return Null; }
  TZvBusinessObjectStates GetState() override { return State; }
};

// A business object with its own data-protection part; fields by name,
// references by field code.
struct TObj : TZvBusinessObjectStub, IZvDataProtectionObject, IZvDataProtectionBusinessObject {
  TGUID Class;
  UnicodeString OID;
  std::vector<TZvBusinessFieldDescRecord> Fields;
  std::map<int32_t, IRef<IZvBusinessMoniker>> References;
  TZvBusinessObjectStates State = 0;
  TZvBusinessObjectInternalStates Internal = 0;
  IRef<TZvBusinessObjectDataProtection> Part = MakeObj<TZvBusinessObjectDataProtection>();

  TObj(TGUID AClass, const char16_t* AOID) : Class(AClass), OID(AOID) {}
  void AddField(const char16_t* AName, int32_t ACode, TZvBusinessFieldKinds AKind = 0) {
    TZvBusinessFieldDescRecord d;
    d.Name = AName;
    d.Code = ACode;
    d.Kind = AKind;
    Fields.push_back(d);
  }
  IRef<IZvDataProtectionObject> Data() { return IRef<IZvDataProtectionObject>(this); }

  void AccessParams(const IRef<IZvDataProtectionDriverProvider>&, TZvParameters*) override {}
  TGUID GetClassID() override { return Class; }
  TZvDataProtectionField FieldProperties(const UnicodeString& AName) override { return {Class, AName, false}; }
  UnicodeString GetOID() override { return OID; }
  void AccessSubjectPerson(TZvParameters*, const UnicodeString&) override {}
  void AccessSubjectFirm(TZvParameters*, const UnicodeString&) override {}
  UnicodeString GetTableName() override { return u"T"; }
  UnicodeString GetSubjectFieldName(TZvDataProtectionSubjectType) override { return {}; }
  UnicodeString GetDisplayName() override { return OID; }
  TZvBusinessObjectStates GetState() override { return State; }
  TGUID GetCOMCLSID() override { return Class; }
  TZvBusinessObjectInternalStates GetInternalState() override { return Internal; }
  bool FindFieldDesc(int32_t ACode, TZvBusinessFieldDescRecord& ADesc) override {
    for (auto& f : Fields)
      if (f.Code == ACode) return ADesc = f, true;
    return false;
  }
  bool FindFieldDesc(const UnicodeString& AName, TZvBusinessFieldDescRecord& ADesc) override {
    for (auto& f : Fields)
      if (SameText(f.Name, AName)) return ADesc = f, true;
    return false;
  }
  IRef<IZvBusinessMoniker> ResolveReference(int32_t ACode) override {
    auto it = References.find(ACode);
    return it == References.end() ? nullptr : it->second;
  }
  bool Accessible(const UnicodeString& AName) override { return Part->Accessible(AName, Data()); }
  bool IsProtected(const UnicodeString& AName) override { return Part->IsProtected(AName, Data()); }
  UnicodeString DisplayText(const UnicodeString&) override { return {}; }
  UnicodeString DisplayName() override { return OID; }
  void RefreshUnaccessible() override { Part->RefreshUnaccessible(Data()); }
};

const TZvBusinessFieldKinds kLink = ZvFieldKinds({fkObjectLink});

struct DataProtection : ::testing::Test {
  IRef<TEngine> engine = MakeObj<TEngine>();
  IRef<TObj> person = MakeObj<TObj>(kPerson, u"P1");
  IRef<TObj> firm = MakeObj<TObj>(kFirm, u"F1");
  IRef<TMoniker> toFirm = MakeObj<TMoniker>();
  IRef<TProfiler> profiler = MakeObj<TProfiler>();

  void SetUp() override {
    person->AddField(u"Name", 1);
    person->AddField(u"Phone", 2);
    person->AddField(u"Firm", 3, kLink);
    person->AddField(u"Plain", 4);
    firm->AddField(u"Name", 1);
    toFirm->Object = IRef<IZvBusinessObject>(firm.get());
    toFirm->Class = kFirm;
    person->References[3] = toFirm;
    for (TObj* o : {person.get(), firm.get()}) {
      o->Part->SetDataProtection(engine);
      o->Part->Switch2Company();
    }
  }
  void ProtectPerson() {
    engine->ClassMap[kPerson] = {u"Name", u"Phone"};
    engine->Protect[u"P1"] = {u"Name", u"Phone"};
    engine->Unaccess[u"P1"] = {u"Name"};
  }
  void ProtectFirm() {
    engine->ClassMap[kFirm] = {u"Name"};
    engine->Protect[u"F1"] = {u"Name"};
    engine->Unaccess[u"F1"] = {u"Name"};
  }
  bool Acc(const char16_t* AName) { return person->Accessible(AName); }
  bool Prot(const char16_t* AName) { return person->IsProtected(AName); }
};

TEST_F(DataProtection, CompanyWithoutProtectedFieldsFallsToDisabled) {
  EXPECT_TRUE(Acc(u"Name"));
  EXPECT_FALSE(Prot(u"Name"));
  IRef<IZvDataProtectionBehaviorKeeper> keeper = Supports<IZvDataProtectionBehaviorKeeper>(person->Part->GetBehaviorController());
  EXPECT_NE(dynamic_cast<TZvBusinessObjectDataProtectionDisabled*>(keeper->GetBehavior().get()), nullptr);
}

TEST_F(DataProtection, CompanyAnswersFromTheSets) {
  ProtectPerson();
  EXPECT_FALSE(Acc(u"Name"));
  EXPECT_FALSE(Acc(u"name"));
  EXPECT_TRUE(Prot(u"Name"));
  EXPECT_TRUE(Acc(u"Phone"));
  EXPECT_TRUE(Prot(u"Phone"));
  EXPECT_TRUE(Acc(u"Plain"));
  EXPECT_FALSE(Prot(u"Plain"));
  EXPECT_FALSE(person->Part->Accessible(1, person->Data()));  // by code
  EXPECT_TRUE(person->Part->Accessible(99, person->Data()));  // unknown code
  // Each set asked of the engine once.
  EXPECT_EQ(engine->Asked, 3);
  // SetUnaccessible takes effect at once.
  person->Part->SetUnaccessible(CFxDataProtectionFieldsFactory::Empty()->Add(u"Phone"));
  EXPECT_TRUE(Acc(u"Name"));
  EXPECT_FALSE(Acc(u"Phone"));
}

TEST_F(DataProtection, RefreshComputesTheSetsAgain) {
  person->Part->SetProfiler2(profiler, u"PK");
  EXPECT_TRUE(Acc(u"Name"));  // nothing protected yet
  ProtectPerson();
  EXPECT_TRUE(Acc(u"Name"));  // the cached sets still answer
  int asked = engine->Asked;
  person->Part->Switch2Company();
  profiler->Log.clear();
  person->RefreshUnaccessible();
  EXPECT_EQ(engine->Removed, 1);
  EXPECT_EQ(profiler->Log, (TTexts{"> PK TDataProtection.RefreshUnaccessible", "< PK TDataProtection.RefreshUnaccessible"}));
  EXPECT_FALSE(Acc(u"Name"));
  EXPECT_EQ(engine->Asked, asked + 3);
}

TEST_F(DataProtection, NoCompanyShieldOffAndDisabled) {
  ProtectPerson();
  person->Part->Switch2NoCompany();
  EXPECT_FALSE(Acc(u"Plain"));
  EXPECT_TRUE(Prot(u"Plain"));
  EXPECT_FALSE(person->Part->Accessible(4, person->Data()));
  EXPECT_TRUE(person->Part->Accessible(99, person->Data()));

  person->Part->Switch2Company();
  person->Part->TurnOff();
  EXPECT_FALSE(person->Part->GetActive());
  EXPECT_TRUE(Acc(u"Name"));
  EXPECT_TRUE(Prot(u"Name"));  // still read from the protected set
  EXPECT_FALSE(Prot(u"Plain"));
  person->Part->TurnOn();
  EXPECT_FALSE(Acc(u"Name"));

  person->Part->Switch2Disabled();
  EXPECT_TRUE(Acc(u"Name"));
  EXPECT_FALSE(Prot(u"Name"));
  ProtectFirm();
  EXPECT_FALSE(Acc(u"Firm.Name"));  // still checked through the firm's own protection
  EXPECT_TRUE(Prot(u"Firm.Name"));
}

TEST_F(DataProtection, DottedNames) {
  ProtectPerson();
  ProtectFirm();
  EXPECT_FALSE(Acc(u"Firm.Name"));
  EXPECT_TRUE(Prot(u"Firm.Name"));
  EXPECT_TRUE(Acc(u"Unknown.Name"));
  EXPECT_FALSE(Prot(u"Unknown.Name"));
  EXPECT_TRUE(Acc(u"Plain.Name"));
  try {
    Prot(u"Plain.Name");
    FAIL();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 1521);
    EXPECT_EQ(e.Severity(), esFatal);
    EXPECT_NE(S8(e.Message()).find("Požadována položka typu odkaz"), std::string::npos);
  }
  toFirm->State = 1u << osInvalid;
  EXPECT_FALSE(Acc(u"Firm.Name"));
  EXPECT_TRUE(Prot(u"Firm.Name"));
  toFirm->State = 0;
  toFirm->Null = true;
  EXPECT_TRUE(Acc(u"Firm.Name"));
  EXPECT_FALSE(Prot(u"Firm.Name"));
  person->References.erase(3);
  EXPECT_TRUE(Acc(u"Firm.Name"));
  EXPECT_FALSE(Prot(u"Firm.Name"));
}

TEST_F(DataProtection, ShieldCounts) {
  ProtectPerson();
  IRef<TZvBusinessObjectDataProtection> part = person->Part;
  part->TurnOff();
  part->TurnOff();
  part->TurnOn();
  EXPECT_FALSE(part->GetActive());
  EXPECT_TRUE(Acc(u"Name"));
  part->TurnOn();
  EXPECT_TRUE(part->GetActive());
  EXPECT_FALSE(Acc(u"Name"));  // the company behaviour is back

  part->TurnOn();  // without a turn-off: the count goes below zero
  part->TurnOff();
  EXPECT_TRUE(part->GetActive());
  EXPECT_FALSE(Acc(u"Name"));
}

TEST_F(DataProtection, EventsAndTheNoCompanyEngine) {
  person->Part->SetProfiler2(profiler, u"PK");
  person->Part->OnNew(dprtGenerating, person->Data());
  EXPECT_EQ(engine->Events, TTexts{"new"});
  EXPECT_THROW(person->Part->OnSave(dprtGenerating, person->Data()), Exception);
  EXPECT_EQ(profiler->Log, (TTexts{"> PK TDataProtection.OnNew", "< PK TDataProtection.OnNew", "> PK TDataProtection.OnSave",
                              "< PK TDataProtection.OnSave"}));

  person->Part->SetDataProtection(nullptr);
  EXPECT_NE(person->Part->GetDataProtection().get(), static_cast<IZvDataProtection*>(engine.get()));
  try {
    person->Part->OnSave(dprtGenerating, person->Data());
    FAIL();
  } catch (const EDataProtectionUnavailableDataProtection& e) {
    EXPECT_EQ(S8(e.Message()), "Ochrana dat není dostupná.");
  }
  EXPECT_NO_THROW(person->RefreshUnaccessible());
  EXPECT_FALSE(Acc(u"Plain"));  // the no-company behaviour
  EXPECT_TRUE(person->Part->Protected(person->Data())->IsEmpty());
}

TEST_F(DataProtection, InvalidObjects) {
  ProtectPerson();
  person->State = 1u << osInvalid;
  try {
    person->Part->Protected(person->Data());
    FAIL();
  } catch (const EDataProtection_InvalidState& e) {
    EXPECT_EQ(S8(e.Message()), "Objekt již není platný");
  }
  person->Internal = 1u << osLoading;
  EXPECT_TRUE(person->Part->Unaccessible(person->Data())->IsEmpty());
  EXPECT_EQ(engine->Asked, 0);  // not cached either
  person->State = 0;
  person->Internal = 0;
  EXPECT_FALSE(person->Part->Unaccessible(person->Data())->IsEmpty());
}

TEST_F(DataProtection, ControllerBeforeAnySwitchAndProfilerScopes) {
  IRef<TZvBusinessObjectDataProtection> fresh = MakeObj<TZvBusinessObjectDataProtection>();
  EXPECT_FALSE(fresh->Accessible(u"Name", person->Data()));
  EXPECT_TRUE(fresh->IsProtected(u"Name", person->Data()));
  // Each behaviour is made once per controller and reused on later switches,
  // and every switch hands the controller's profiler to it.
  IRef<IZvDataProtectionBehaviorController> controller = fresh->GetBehaviorController();
  IRef<IZvDataProtectionBehaviorKeeper> keeper = Supports<IZvDataProtectionBehaviorKeeper>(controller);
  fresh->SetProfiler2(profiler, u"FR");
  controller->Switch2Disabled();
  IZvDataProtectionBehavior* disabled = keeper->GetBehavior().get();
  controller->Switch2Shield();
  controller->Switch2Disabled();
  EXPECT_EQ(keeper->GetBehavior().get(), disabled);
  fresh->IsProtected(u"Firm.Name", person->Data());
  EXPECT_EQ(profiler->Log.front(), "> FR TDataProtection.IsProtected");
  EXPECT_EQ(profiler->Log[1], "> FR TDataProtection.IsProtectedDottedField");
  profiler->Log.clear();

  ProtectPerson();
  person->Part->SetProfiler2(profiler, u"PK");
  Acc(u"Name");
  Prot(u"Name");
  Acc(u"Firm.Name");
  EXPECT_EQ(profiler->Log,
            (TTexts{"> PK TDataProtection.AccessibleSimpleField", "< PK TDataProtection.AccessibleSimpleField",
               "> PK TDataProtection.IsProtected", "> PK TDataProtection.IsProtectedSimpleField",
               "< PK TDataProtection.IsProtectedSimpleField", "< PK TDataProtection.IsProtected",
               "> PK TDataProtection.AccessibleDottedField", "< PK TDataProtection.AccessibleDottedField"}));
  profiler->Log.clear();
  EXPECT_THROW(Prot(u"Plain.X"), ZvError);
  EXPECT_EQ(profiler->Log.back(), "< PK TDataProtection.IsProtected");
  EXPECT_EQ(profiler->Log[2], "< PK TDataProtection.IsProtectedDottedField");
}

}  // namespace

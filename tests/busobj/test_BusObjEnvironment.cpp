// Data protection, class registration, connection steps and fast search of
// the base business object.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "BusObjSupport.h"
#include "FileSupport.h"
#include "iZelvoCfg.h"
#include "uObjects.h"
#include "iDataProtectionInternals.h"
#include "iSimpleIOC.h"
#include "iZRLGuids.h"
#include "uBusinessStructure.h"
#include "uError.h"

namespace {

// A protection logic refusing the listed fields; records SetProfiler2.
class TRefusingLogic : public TInterfacedObject,
                       public virtual IZvDataProtectionLogic,
                       public virtual IZvDataProtectionLogicInternals {
 public:
  // Names and codes are refused through separate sets because the two Accessible overloads are
  // asked independently. A test that protects a field has to fill both; empty sets leave every
  // field accessible.
  std::set<UnicodeString> Refused;
  std::set<int32_t> RefusedCodes;
  IRef<IZvProfiler> Profiler;
  UnicodeString Clsid;
  bool Accessible(const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>&) override {
    return !Refused.count(AFieldName);
  }
  bool Accessible(int32_t AFieldCode, const IRef<IZvDataProtectionObject>&) override {
    return !RefusedCodes.count(AFieldCode);
  }
  bool IsProtected(const UnicodeString&, const IRef<IZvDataProtectionObject>&) override { return false; }
  void RefreshUnaccessible(const IRef<IZvDataProtectionObject>&) override {}
  bool GetActive() override { return true; }
  void TurnOff() override {}
  void TurnOn() override {}
  IRef<IZvDataProtectionFields> Protected(const IRef<IZvDataProtectionObject>&) override { return nullptr; }
  IRef<IZvDataProtectionFields> Unaccessible(const IRef<IZvDataProtectionObject>&) override { return nullptr; }
  IRef<IZvDataProtectionFields> ClassProtected(const IRef<IZvDataProtectionObject>&) override { return nullptr; }
  // Keeps what the business object hands over, so a test can check that an exchanged logic is set
  // up like any other.
  void SetProfiler2(const IRef<IZvProfiler>& AValue, const UnicodeString& APackedClsid) override {
    Profiler = AValue;
    Clsid = APackedClsid;
  }
  void Switch2NoCompany() override {}
  void Switch2Disabled() override {}
  void Switch2Company() override {}
};

class BusObjEnv : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    logic = MakeObj<TRefusingLogic>();
    // Replaces the service under this name for the whole process. The lambda reads logic at the
    // time of the request, so objects made later in a test receive the fixture's instance.
    ZvBusinessObjectServices()->Exchange(u"DataProtection",
                                         [this] { return IRef<IInterface>(static_cast<IZvDataProtectionLogic*>(logic.get())); });
  }
  void TearDown() override {
    // The exchanged service captures this fixture, so it must be put back before the fixture goes;
    // otherwise a later test would call into a destroyed object.
    ZvBusinessObjectServices()->RestoreAll();
    BusObjFixture::TearDown();
  }
  IRef<TRefusingLogic> logic;
};

template <class E, class F>
UnicodeString MessageOf(F&& AStep) {
  // Only exceptions of type E are caught. Another type escapes and fails the test, and a step that
  // does not throw returns "no error", so a comparison with the expected message fails visibly.
  try {
    AStep();
  } catch (const E& e) {
    return e.Message();
  }
  return u"no error";
}

}  // namespace

TEST_F(BusObjEnv, ExchangedProtectionReceivesProfilerAndClass) {
  IRef<TTestBOProfilerACe> ace = MakeObj<TTestBOProfilerACe>();
  app.Register(IZvProfilerACe::IID, IRef<IZvApplicationContextExtension>(ace));
  IRef<TTestFirm> f = NewFirm();
  // The logic implements several interfaces whose addresses may differ, so the pointers are
  // compared as the same interface type.
  EXPECT_EQ(f->GetDataProtection().get(), static_cast<IZvDataProtectionLogic*>(logic.get()));
  EXPECT_EQ(logic->Profiler.get(), static_cast<IZvProfiler*>(ace->BO.get()));
  EXPECT_EQ(logic->Clsid.size(), 26u);
  // The class arrives as packed text rather than as a GUID, in the same form the registry keys
  // use.
  EXPECT_EQ(logic->Clsid, ZRLGuid::Pack(kTestFirmClass));
}

TEST_F(BusObjEnv, ProtectedFieldReadAndWrite) {
  world.DefineClassObject(CLSID_ZvDataProtection).UseOfDataProtection = true;
  // The same field is refused under its name for the list filter and under its code for single
  // reads and writes.
  logic->Refused = {u"Name"};
  logic->RefusedCodes = {1};
  IRef<TTestFirm> f = SpaceFirm(false);
  f->SetStateForTest(0);
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Name"));
  f->GetFieldValue(1, p.get(), true);  // ignoring protection reads
  const UnicodeString text =
      u"Nemáte oprávnění k hodnotě chráněné položky \"Name\" z třídy \"Firma\" záznamu \"0000000000\"!";
  // Reading and writing give the same text; the exception class is what tells them apart.
  EXPECT_EQ(MessageOf<EDataProtection_CannotRead>([&] { f->GetFieldValue(1, p.get(), false); }), text);
  p->SetAsString(u"new");
  EXPECT_EQ(MessageOf<EDataProtection_CannotWrite>([&] { f->InternalSetFieldValue(1, p.get(), false); }), text);
  // The refusal comes before the value reaches the object's own setter, so nothing was written.
  EXPECT_EQ(f->Writes, 0);
  // Filtering leaves the given list alone and hands out a filtered copy.
  TZvParameters all;
  all.NewFromDataType(dtString, u"Name");
  all.NewFromDataType(dtString, u"Code");
  IRef<IRc<TZvParameters>> enabled;
  // True means that something was left out, and the caller has to go on with the copy in enabled:
  // Code stays, Name is dropped.
  EXPECT_TRUE(f->ExcludeDisabledFields(&all, enabled, false, false));
  ASSERT_TRUE(enabled);
  EXPECT_EQ(enabled->Get()->Count(), 1);
  EXPECT_EQ(all.Count(), 2);
  // With the last argument true protection is ignored. Nothing is left out, the result is false
  // and the copy from the previous call is cleared, so the caller keeps using its own list.
  EXPECT_FALSE(f->ExcludeDisabledFields(&all, enabled, false, true));
  EXPECT_FALSE(enabled);
}

TEST_F(BusObjEnv, ConnectionStepsInOrder) {
  struct TExt : public TInterfacedObject, public virtual IZvBOStructureExtension {
    std::vector<UnicodeString>* Log = nullptr;
    void Initialize() override {}
    void InitNewIdentity() override { Log->push_back(u"ext InitNewIdentity"); }
    void AfterConnect() override { Log->push_back(u"ext AfterConnect"); }
    void BeforeSaveBlock() override {}
    bool AllowDateValidate(int32_t, bool&) override { return false; }
    // Returning true means the extension has supplied the value. The code tested here must agree
    // with HasField, which is how the object can learn that the extension owns field 4000.
    bool GetFieldValue(int32_t ACode, TZvParameter* AValue) override {
      if (ACode != 4000) return false;
      AValue->SetAsString(u"from extension");
      return true;
    }
    bool SetFieldValue(int32_t, TZvParameter*) override { return false; }
    bool HasField(int32_t ACode) override { return ACode == 4000; }
    IRef<IZvBusinessMoniker> ResolveReference(int32_t) override { return nullptr; }
    bool GetFieldRollInfo(int32_t, TGUID&, int32_t&) override { return false; }
  };
  std::vector<UnicodeString> log;
  IRef<TExt> ext = MakeObj<TExt>();
  ext->Log = &log;
  IRef<TTestFirm> f = NewFirm();
  f->RegisterExtension(IRef<IInterface>(static_cast<IZvBOStructureExtension*>(ext.get())));
  // Script hooks run when scripting is on, and the engine has to list the hook by name; both are
  // arranged before the connection is made.
  CFxScripting::SetOn();
  central->Engine->Hooks = {u"AfterConnectToObjectSpace_Hook"};
  central->Engine->OnRun = [&](const UnicodeString& h) { log.push_back(h); };
  f->ConnectToObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(space); });
  // The extension is told of the connection before the script hook runs, so a hook can count on a
  // connected extension. InitNewIdentity does not appear, as connecting does not create an
  // identity.
  EXPECT_EQ(log, (std::vector<UnicodeString>{u"ext AfterConnect", u"AfterConnectToObjectSpace_Hook"}));
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"x"));
  // The firm has no such field of its own, so the value can come from the extension alone.
  f->GetFieldValue(4000, p.get(), false);
  EXPECT_EQ(p->GetAsString(), u"from extension");
  EXPECT_EQ(f->GetObjectSpace().get(), static_cast<IZvObjectSpace*>(space.get()));
}

TEST_F(BusObjEnv, FactoryRegistryEntries) {
  TTestStorageData& data = *factory->LocalStorage;
  UnicodeString packed = ZRLGuid::Pack(kTestFirmClass);
  // The base class: the moniker key and the persist class only.
  TZvCustomBusinessObject::Class().FactoryUpdateRegistry(kTestFirmClass, true, app.Context());
  // The moniker key is checked by its full path under ROOT, while the other keys are looked up
  // relative to CLASSES_ROOT.
  EXPECT_TRUE(data.Has(ROOT, u"\\CLASSES_ROOT\\Monikers\\" + packed));
  // The base stores under its own persist class.
  EXPECT_EQ(VarToStr(data.Get(CLASSES_ROOT, u"\\BOPersistCLSIDS", packed)),
            ZRLGuid::Pack(TGUID{0xF78F5541, 0x4112, 0x4A4D, {0x93, 0x72, 0x55, 0xDA, 0x4F, 0xFD, 0x28, 0xF7}}));
  EXPECT_FALSE(data.Has(CLASSES_ROOT, u"\\UserDefinedFields\\" + packed));
  EXPECT_FALSE(data.Has(CLASSES_ROOT, u"\\ScriptedBOs\\" + packed));
  // The test firm's class adds the keys for user-defined fields and scripting that the base class
  // left out a moment ago.
  TTestFirm::TheClass().FactoryUpdateRegistry(kTestFirmClass, true, app.Context());
  EXPECT_TRUE(data.Has(CLASSES_ROOT, u"\\UserDefinedFields\\" + packed));
  EXPECT_TRUE(data.Has(CLASSES_ROOT, u"\\ScriptedBOs\\" + packed));
  EXPECT_FALSE(data.Has(CLASSES_ROOT, u"\\DataChangesMonikers\\" + packed));
  // With false the same call removes what registration wrote, including the persist class value,
  // which reads back as an empty variant.
  TTestFirm::TheClass().FactoryUpdateRegistry(kTestFirmClass, false, app.Context());
  EXPECT_FALSE(data.Has(ROOT, u"\\CLASSES_ROOT\\Monikers\\" + packed));
  EXPECT_FALSE(data.Has(CLASSES_ROOT, u"\\UserDefinedFields\\" + packed));
  EXPECT_FALSE(data.Has(CLASSES_ROOT, u"\\ScriptedBOs\\" + packed));
  EXPECT_TRUE(data.Get(CLASSES_ROOT, u"\\BOPersistCLSIDS", packed).IsEmpty());
}

namespace {

// Fast search over the object space: a definition whose index fails the
// first Failures times.
class TFastSearch : public TInterfacedObject, public virtual IZvFastSearchDefinition {
 public:
  bool GetEnabled() override { return true; }
  void AddField(const UnicodeString&, const UnicodeString&) override {}
  // Counts attempts and throws while the count is within Failures. With Failures 2 the calls 1 and
  // 2 throw and call 3 succeeds.
  void Actualize(const IRef<IZvBusinessObject>&) override {
    ++Calls;
    if (Calls <= Failures) throw Exception(u"index down");
  }
  int Failures = 0;
  int Calls = 0;
};

class TFastSearchSpace : public TZvObjectSpace, public virtual IZvFastSearchServices {
 public:
  using TZvObjectSpace::TZvObjectSpace;
  IRef<IZvFastSearchDefinition> GetDefinition(const TGUID& AClassID) override {
    return AClassID == kTestFirmClass ? IRef<IZvFastSearchDefinition>(Definition) : nullptr;
  }
  IRef<TFastSearch> Definition = MakeObj<TFastSearch>();
};

}  // namespace

TEST_F(BusObjEnv, FastSearchWaitsBetweenAttempts) {
  std::vector<int32_t> waits;
  // The wait is replaced by a recorder, so the test sees the requested pauses without sleeping
  // through them.
  TZvCustomBusinessObject::SetFastSearchWait([&](int32_t ms) { waits.push_back(ms); });
  IRef<TFastSearchSpace> fs = MakeObj<TFastSearchSpace>(app.Context(), true);
  IRef<TTestFirm> f = NewFirm();
  f->ConnectToObjectSpace([&](TObject*) { return IRef<IZvObjectSpace>(fs); });
  fs->Definition->Failures = 2;
  f->FastSearchActualize();
  // Two failed attempts are each followed by a pause of 100 ms, and the third succeeds.
  EXPECT_EQ(waits, (std::vector<int32_t>{100, 100}));
  EXPECT_EQ(fs->Definition->Calls, 3);
  waits.clear();
  fs->Definition->Calls = 0;
  fs->Definition->Failures = 5;
  // With five failures planned the object gives up after three attempts. There is no pause after
  // the last one, and the error is swallowed, so a broken index does not fail the caller.
  EXPECT_NO_THROW(f->FastSearchActualize());
  EXPECT_EQ(fs->Definition->Calls, 3);
  EXPECT_EQ(waits.size(), 2u);
  // The hook is static and the recorder refers to the local waits, so a real wait must be put back
  // before this test returns.
  TZvCustomBusinessObject::SetFastSearchWait(
      [](int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
}

namespace {

// An object space whose database defines user fields for the firms.
class TUserFieldsSpace : public TZvObjectSpace, public virtual IZvUserDefinedStructureService {
 public:
  explicit TUserFieldsSpace(const IRef<IZvApplicationContext>& AContext) : TZvObjectSpace(AContext, true) {
    // The definition is built once per space and handed out by GetStructure for whatever class is
    // asked. A test can therefore register more fields in it before its firm connects.
    StructureManager::Read([&](const IRef<IZvStructureManager>& m) { m->CreateNewStructure(Definition); });
    auto add = [&](const char16_t* AName, int32_t ACode, TZvDataType AType, TZvBusinessFieldKinds AKind) {
      TZvBusinessFieldDescRecord r;
      r.Name = AName;
      r.Code = ACode;
      r.DataType = AType;
      r.Size = 50;
      r.Kind = AKind;
      r.CLSID = kTestFirmClass;
      Definition->RegisterField(r);
    };
    add(u"u_Note", 1000001, dtString, ZvFieldKinds({fkPersistent}));
    add(u"u_Firm_ID", 1000002, dtString, ZvFieldKinds({fkPersistent, fkObjectLink}));
    add(u"x_Extra", 800001, dtString, ZvFieldKinds({fkPersistent}));
  }
  void ClearStructures() override {}
  void GetStructure(const TGUID&, const TGUID&, IRef<IInterface>& AStructure) override {
    // Counting the requests shows whether an object keeps its structure or asks for it again.
    ++Requests;
    AStructure = Definition;
  }
  IRef<IZvStructureDefinition> Definition;
  int Requests = 0;
};

}  // namespace

TEST_F(BusObjEnv, UserDefinedFields) {
  IRef<TUserFieldsSpace> us = MakeObj<TUserFieldsSpace>(app.Context());
  IRef<TTestFirm> f = NewFirm();
  f->ConnectToObjectSpace([&](TObject*) { return IRef<IZvObjectSpace>(us); });
  EXPECT_EQ(f->GetFieldCode(u"u_Note"), 1000001);
  // An unknown name gives code 0 and not an error.
  EXPECT_EQ(f->GetFieldCode(u"a_Note"), 0);
  EXPECT_EQ(f->GetUserFieldCount(), 3);
  std::unique_ptr<TZvParameter> link(TZvParameter::CreateFromDataType(dtString, u"u_Firm_ID"));
  f->GetFieldValue(1000002, link.get(), false);
  EXPECT_EQ(link->GetAsString(), u"0000000000");
  std::unique_ptr<TZvParameter> date(TZvParameter::CreateFromDataType(dtDateTime, u"u_Note"));
  // The parameter holds 5 beforehand so that the read has something to overwrite. A user field
  // without a value resets the parameter to the zero of its own type, even though the field is a
  // string.
  date->SetAsDateTime(5);
  f->GetFieldValue(1000001, date.get(), false);
  EXPECT_EQ(date->GetAsDateTime(), 0);
  f->SetFieldValueAsString(u"u_Note", u"poznámka");
  f->SetFieldValueAsString(u"x_Extra", u"extra");
  EXPECT_EQ(f->GetFieldValueAsString(u"u_Note"), u"poznámka");
  // The two kinds of user fields are stored apart, each value under its field code as text: 800001
  // goes to the extra values and 1000001 to the user values.
  EXPECT_EQ(f->GetExtraFieldValues()->ParamAsString(u"800001", u""), u"extra");
  EXPECT_EQ(f->GetUserFieldValues()->ParamAsString(u"1000001", u""), u"poznámka");
  f->SetFieldValueAsString(u"u_Firm_ID", u"FIRM000001");
  IRef<IZvBusinessMoniker> m = f->ResolveReference(1000002);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetOID(), u"FIRM000001");
  EXPECT_EQ(f->ResolveReference(1000002).get(), m.get());  // cached
  // Two requests cover all the steps above: the structure is kept by the object, and later reads
  // and writes do not fetch it again.
  EXPECT_EQ(us->Requests, 2);
  // Without an object space the empty structure stays.
  IRef<TTestFirm> g = NewFirm();
  EXPECT_EQ(g->GetUserFieldCount(), 0);
  // The firm was asked for its fields before it had a space and has kept the empty structure
  // since, so connecting now changes nothing. An object must be connected before its user fields
  // are first used.
  g->ConnectToObjectSpace([&](TObject*) { return IRef<IZvObjectSpace>(us); });
  EXPECT_EQ(g->GetUserFieldCount(), 0);
  // Descriptions of all fields of both sources.
  EXPECT_EQ(f->GetFieldDescriptions(nullptr, fsUser)->GetCount(), 3);
  EXPECT_EQ(f->GetFieldDescriptions(nullptr, fsBoth)->GetCount(), f->GetCount() + 3);
}

TEST_F(BusObjEnv, RequiredUserFieldsAndTheirReferenceCheck) {
  IRef<TUserFieldsSpace> us = MakeObj<TUserFieldsSpace>(app.Context());
  auto required = [&](const char16_t* AName, int32_t ACode, TZvDataType AType) {
    TZvBusinessFieldDescRecord r;
    r.Name = AName;
    r.Code = ACode;
    r.DataType = AType;
    r.Size = 50;
    // fkForcedField is what makes the field required. The fields are registered before the firm
    // connects, so its structure already contains them.
    r.Kind = ZvFieldKinds({fkPersistent, fkForcedField});
    r.SetDisplayLabel(u"X");
    us->Definition->RegisterField(r);
  };
  required(u"u_Text", 1000003, dtString);
  required(u"u_Number", 1000004, dtInteger);
  required(u"u_Flag", 1000005, dtBoolean);
  IRef<TTestFirm> f = NewFirm();
  f->ConnectToObjectSpace([&](TObject*) { return IRef<IZvObjectSpace>(us); });
  auto check = [&](int32_t ACode) {
    // Messages add up in the object, so they are cleared to see those of one field only. The
    // description is copied, which keeps the check away from the shared definition.
    f->ClearValidateErrors();
    TZvBusinessFieldDescRecord d = *f->GetFieldDesc(ACode);
    bool valid = f->InternalFieldValidate(d);
    return std::make_pair(valid, f->GetValidateTextErrors());
  };
  EXPECT_EQ(check(1000003), std::make_pair(false, UnicodeString(u"Povinná definovatelná položka \"X\" není vyplněna.")));
  EXPECT_EQ(check(1000004), std::make_pair(true, UnicodeString()));  // 0 is a value
  EXPECT_EQ(check(1000005), std::make_pair(true, UnicodeString()));  // never checked
  f->SetFieldValueAsString(u"u_Text", u"vyplněno");
  EXPECT_EQ(check(1000003), std::make_pair(true, UnicodeString()));
  // A user reference failing its value check is not looked up (this firm
  // has no roll to look it up in).
  TZvBusinessFieldDescRecord link = *f->GetFieldDesc(1000002);
  link.ValidChars = u"[A-Z]";
  link.SetDisplayLabel(u"Odkaz");
  f->ClearValidateErrors();
  EXPECT_FALSE(f->InternalFieldValidate(link));
  EXPECT_EQ(f->GetValidateTextErrors(), u"Řetězec v proměnné \"Odkaz\" obsahuje neplatné znaky \"0\"");
  link.ValidChars = u"";
  // Without the character restriction the same field passes the value check and reaches the
  // lookup, which asserts. This shows that the failed check above really stopped before it.
  EXPECT_THROW(f->InternalFieldValidate(link), EAssertionFailed);
}

namespace {

// A user field's definition carrying its flags, one letter per flag, and
// its edit method with its choices.
class TFlagsDef : public TInterfacedObject, public virtual IZvUserFieldDef2 {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvUserFieldDef2>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  // The letters belong to the flags by position: with Alfa, Beta and Zeta the middle A switches
  // Beta on and N leaves the other two off.
  UnicodeString GetFlags() override { return u"NAN"; }
  UnicodeString GetFieldRollCLSID() override { return {}; }
  int32_t GetEditMethod() override { return emRoll; }
  UnicodeString GetEnumeration() override { return u"jedna\r\ndvě"; }
  UnicodeString GetDefaultValue() override { return {}; }
};

}  // namespace

TEST_F(BusObjEnv, UserFieldFlagsReadTheDefinitionsLetters) {
  IRef<TUserFieldsSpace> us = MakeObj<TUserFieldsSpace>(app.Context());
  TZvBusinessFieldDescRecord r;
  r.Name = u"u_Flagged";
  r.Code = 1000006;
  r.DataType = dtString;
  r.Size = 10;
  r.Kind = ZvFieldKinds({fkPersistent});
  // The temporary holder lives until the end of this statement, by which time the description has
  // its own reference to the definition.
  r.UserFieldDef2 = IRef<IInterface>(static_cast<IZvUserFieldDef2*>(MakeObj<TFlagsDef>().get()));
  us->Definition->RegisterField(r);
  IRef<TTestFlaggedFirm> f = MakeObj<TTestFlaggedFirm>(app.Context());
  f->ConnectToObjectSpace([&](TObject*) { return IRef<IZvObjectSpace>(us); });
  // Alfa, Beta, Zeta take the letters N, A, N.
  std::vector<bool> flags;
  for (const char16_t* n : {u"Alfa", u"Beta", u"Zeta"}) flags.push_back(f->GetUserFieldFlag(n, 1000006));
  EXPECT_EQ(flags, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(f->GetUserFieldFlag(u"Beta", 5));        // a fixed field
  EXPECT_FALSE(f->GetUserFieldFlag(u"Omega", 1000006));  // no such flag
  // The definition tells how an editor presents the field.
  TStringList choices;
  // Each line of the definition's enumeration becomes one choice. The list is optional: with a
  // null list, as below, just the edit method is returned.
  EXPECT_EQ(f->GetFieldEditMethod(1000006, &choices), emRoll);
  EXPECT_EQ(choices.Text(), u"jedna\r\ndvě\r\n");
  EXPECT_EQ(f->GetFieldEditMethod(1000006, nullptr), emRoll);
}

namespace {

// A protection logic that takes an engine and records how it is switched.
class TInjectedLogic : public TRefusingLogic, public virtual IZvDataProtectionInjection {
 public:
  void SetDataProtection(const IRef<IZvDataProtection>& AValue) override {
    // An engine that is null is logged as "none", so the log can tell a space without protection
    // from one that hands over an engine.
    Log.push_back(AValue ? u"engine" : u"none");
  }
  void Switch2Disabled() override { Log.push_back(u"disabled"); }
  void Switch2Company() override { Log.push_back(u"company"); }
  std::vector<UnicodeString> Log;
};

// Only the presence of an engine matters to the test, so its methods answer with nothing.
class TEngineOnly : public TInterfacedObject, public virtual IZvDataProtection {
 public:
  IRef<IZvDataProtectionFieldsMap> ClassProtectedFields() override { return nullptr; }
  IRef<IZvDataProtectionFields> AccessibleFields(const IRef<IZvDataProtectionObject>&) override { return nullptr; }
  IRef<IZvDataProtectionFields> ProtectedFields(const IRef<IZvDataProtectionObject>&) override { return nullptr; }
};

// An object space keeping a protection engine, used or not by the company.
class TKeeperSpace : public TZvObjectSpace, public virtual IZvDataProtectionKeeper {
 public:
  using TZvObjectSpace::TZvObjectSpace;
  IRef<IZvDataProtection> GetDataProtection() override { return IRef<IZvDataProtection>(MakeObj<TEngineOnly>()); }
  bool GetUseOfDataProtection() override { return Used; }
  bool Used = false;
};

// A central cache whose structure service records the classes it is told.
class TStructureCentral : public TTestScriptCentral, public virtual IZvUserDefinedStructureService {
 public:
  void ClearStructures() override {}
  // Leaves AStructure as it was: this service is there to record the class, not to supply fields.
  void GetStructure(const TGUID& AClassID, const TGUID&, IRef<IInterface>&) override { Classes.push_back(AClassID); }
  std::vector<TGUID> Classes;
};

// A collection keeping the first column of every record it is given.
class TRecordCollection : public TTestCollection {
 public:
  int32_t AddRecord(const TZvCustomRowBuffer* ABuffer) override {
    // The text is taken out at once, as the buffer belongs to the caller. The cast is needed
    // because GetDataAsString is not const.
    Texts.push_back(const_cast<TZvCustomRowBuffer*>(ABuffer)->GetDataAsString(0));
    // Returns the index of the added record, so the first one gives 0.
    return static_cast<int32_t>(Texts.size()) - 1;
  }
  std::vector<UnicodeString> Texts;
};

// A firm whose collection field 7 loads through an object action.
class TActionFirm : public TTestFirm, public virtual IZvBusinessObjectCollectionInternals {
 public:
  using TTestFirm::TTestFirm;
  HRESULT ObjQueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IZvBusinessObjectCollectionInternals::IID) {
      *obj = static_cast<IZvBusinessObjectCollectionInternals*>(this);
      _AddRef();
      return S_OK;
    }
    return TTestFirm::ObjQueryInterface(iid, obj);
  }
  IRef<IZvPersistAction> LoadCollectionMonikerPsa(int32_t, const IRef<IZvBusinessMonikerCollection>&) override {
    // Space must be set before a collection is loaded. Action 4 must be the one
    // GetCollectionFillActionCode returns and the one the test defines in the SQL session.
    IRef<IZvPersistAction> a = Space->GetClassServices(kTestFirmClass)->GetFastObjectAction(4, u"0000000001", true);
    Actions.push_back(a);
    return a;
  }
  int32_t GetCollectionFillActionCode(int32_t) override { return 4; }
  IRef<TZvObjectSpace> Space;
  std::vector<IRef<IZvPersistAction>> Actions;
};

}  // namespace

TEST_F(BusObjEnv, ProtectionIsWiredToTheObjectSpace) {
  IRef<TInjectedLogic> injected = MakeObj<TInjectedLogic>();
  // Exchanged again for this test, so the firms below get the logic that records its switches
  // instead of the fixture's.
  ZvBusinessObjectServices()->Exchange(
      u"DataProtection", [&] { return IRef<IInterface>(static_cast<IZvDataProtectionLogic*>(injected.get())); });
  IRef<TKeeperSpace> keeper = MakeObj<TKeeperSpace>(app.Context(), true);
  for (bool used : {true, false}) {
    keeper->Used = used;
    NewFirm()->ConnectToObjectSpace([&](TObject*) { return IRef<IZvObjectSpace>(keeper); });
  }
  // A space keeping no engine hands none.
  NewFirm()->ConnectToObjectSpace([&](TObject*) { return IRef<IZvObjectSpace>(space); });
  // The engine is handed over first and the switch follows. The space that uses protection gives
  // "engine, company", the one that does not gives "engine, disabled", and the plain space gives
  // "none" without any switch.
  EXPECT_EQ(injected->Log, (std::vector<UnicodeString>{u"engine", u"company", u"engine", u"disabled", u"none"}));
}

TEST_F(BusObjEnv, CentralStructureServiceLearnsTheClass) {
  IRef<TStructureCentral> structures = MakeObj<TStructureCentral>();
  space->SetOnCentralCache([&](TObject*) { return IRef<IZvCentralCache>(structures); });
  IRef<TTestFirm> f = NewFirm();
  f->ConnectToObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(space); });
  // Connecting one firm asks the structure service of the central cache once, with the firm's own
  // class.
  EXPECT_EQ(structures->Classes, (std::vector<TGUID>{kTestFirmClass}));
  // Without scripting the central cache gives no engine.
  EXPECT_FALSE(f->GetScriptingEngine());
}

TEST_F(BusObjEnv, CollectionLoadsThroughTheObjectAction) {
  IRef<TZvObjectSpace> os = OpenSpace();
  TTestSQLSession& sql = SQL(os);
  // The order in the query below keeps the expected texts independent of how the table returns its
  // rows.
  sql.Exec(u"create table ROWS_(CODE VARCHAR(10)); insert into ROWS_ values('A'), ('B'), ('C');");
  sql.DefineClass(kTestFirmClass).SetCmdObjectAction(4, u"select CODE from ROWS_ order by CODE");
  IRef<TActionFirm> f = MakeObj<TActionFirm>(app.Context());
  f->Space = os;
  // Both values of the release argument must deliver the same rows; a fresh collection in each
  // pass keeps their records apart.
  for (bool release : {false, true}) {
    IRef<TRecordCollection> rows = MakeObj<TRecordCollection>();
    f->LoadCollection(7, IRef<IZvBusinessMonikerCollection>(rows), release);
    EXPECT_EQ(rows->Texts, (std::vector<UnicodeString>{u"A", u"B", u"C"}));
  }
  // Each load asked for one action, so the second did not reuse the first.
  ASSERT_EQ(f->Actions.size(), 2u);
  EXPECT_THROW(f->LoadCollection(7, nullptr, false), EAssertionFailed);
}

TEST_F(BusObjEnv, AnsiCheckSwitchComesFromTheConfiguration) {
  TZvMemIniFile ini;
  ini.SetText(u"[Client]\r\nDisableBOAnsiStringValidation=1\r\n[Server]\r\n");
  EXPECT_TRUE(ZvReadFrameworkSettings(&ini, u"").DisableBOAnsiStringValidation);
  EXPECT_FALSE(ZvReadFrameworkSettings(nullptr, u"").DisableBOAnsiStringValidation);
  TTempFolder dir{"olvar-busobj"};
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the configuration is loaded.
  std::ofstream(dir.Path() + "ZELVO.CFG") << "[Client]\r\nDisableBOAnsiStringValidation=1\r\n[Server]\r\n";
  LoadConfiguration(U16(dir.Path()));
  // The configuration is shared by the whole process, so the firm is created after loading and
  // sees the new setting.
  EXPECT_TRUE(NewFirm()->GetDisableBOAnsiStringValidation());
  // The file is removed and the folder loaded again, which also puts the defaults back for the
  // tests that run later in the same process.
  std::remove((dir.Path() + "ZELVO.CFG").c_str());
  LoadConfiguration(U16(dir.Path()));  // no file: the defaults again
  EXPECT_FALSE(NewFirm()->GetDisableBOAnsiStringValidation());
}

// The business object's side of data protection: the logic wired at
// connection, the masked display and fill, the field checks' messages,
// field properties, the subject query, the refresh along links, the link
// fields of expressions and the shields of linked objects switched off
// around a procedure.
#include <functional>

#include "iDataProtectionInternals.h"
#include "iFormatSettings.h"
#include "iGenericsCollectionsFactory.h"
#include "UserDataSupport.h"

namespace {

constexpr int32_t kHiddenCode = 30;  // a link protection does not follow

// A protection logic per object: refuses the listed fields, records its
// shield and switches into a shared log under its label.
class TDpLogic : public TInterfacedObject,
                 public virtual IZvDataProtectionLogic,
                 public virtual IZvDataProtectionLogicInternals,
                 public virtual IZvDataProtectionKeeper,
                 public virtual IZvDataProtectionInjection,
                 public virtual IZvDataProtectionBusinessObjectFieldsInjection {
 public:
  // The log is a shared pointer, so the logics of all firms in a test write into one list. That
  // makes the order of events between different objects visible, with the label telling whose
  // event it is.
  TDpLogic(UnicodeString ALabel, TTestCallLog ALog) : Label(std::move(ALabel)), Log(std::move(ALog)) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvDataProtectionLogic, IZvDataProtectionLogicInternals, IZvDataProtectionKeeper,
                             IZvDataProtectionInjection, IZvDataProtectionBusinessObjectFieldsInjection>(
            this, iid, obj) == S_OK)
      return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  // Access by name and access by code answer from two independent sets. A test has to fill the one
  // its path asks: the display tests use Refused, the field checks use RefusedCodes.
  bool Accessible(const UnicodeString& AName, const IRef<IZvDataProtectionObject>&) override {
    return !Refused.count(AName);
  }
  bool Accessible(int32_t ACode, const IRef<IZvDataProtectionObject>&) override { return !RefusedCodes.count(ACode); }
  bool IsProtected(const UnicodeString& AName, const IRef<IZvDataProtectionObject>&) override {
    return Refused.count(AName) > 0;
  }
  void RefreshUnaccessible(const IRef<IZvDataProtectionObject>&) override { Put(u"refresh"); }
  bool GetActive() override { return Active; }
  // The call is logged even when the shield is already off, so an entry in the log does not prove
  // a change; Active holds the resulting state.
  void TurnOff() override {
    Put(u"off");
    Active = false;
  }
  void TurnOn() override {
    Put(u"on");
    Active = true;
  }
  IRef<IZvDataProtectionFields> Protected(const IRef<IZvDataProtectionObject>&) override { return nullptr; }
  IRef<IZvDataProtectionFields> Unaccessible(const IRef<IZvDataProtectionObject>&) override { return nullptr; }
  IRef<IZvDataProtectionFields> ClassProtected(const IRef<IZvDataProtectionObject>&) override { return nullptr; }
  void SetProfiler2(const IRef<IZvProfiler>&, const UnicodeString&) override {}
  // Drops the engine but sets HasEngine, and from then on GetDataProtection answers with the
  // placeholder instead of null. Code that looks for an engine therefore finds one after this
  // switch.
  void Switch2NoCompany() override {
    Put(u"no company");
    Engine = IRef<IZvDataProtection>(nullptr);
    HasEngine = true;
  }
  void Switch2Disabled() override { Put(u"disabled"); }
  void Switch2Company() override { Put(u"company"); }
  IRef<IZvDataProtection> GetDataProtection() override {
    // The no-company behaviour brings an engine of its own.
    return HasEngine && !Engine ? Placeholder() : Engine;
  }
  void SetDataProtection(const IRef<IZvDataProtection>& AValue) override {
    Put(AValue ? u"engine" : u"no engine");
    Engine = AValue;
    // Passing null clears the flag too, so a placeholder from an earlier switch to no company is
    // no longer offered.
    HasEngine = static_cast<bool>(AValue);
  }
  void SetClassProtected(const IRef<IZvDataProtectionFields>&) override { Put(u"set class"); }
  void SetProtected(const IRef<IZvDataProtectionFields>&) override { Put(u"set protected"); }
  void SetUnaccessible(const IRef<IZvDataProtectionFields>&) override { Put(u"set unaccessible"); }

  // Only declared here because its body creates a TDpEngine, which is defined further down.
  static IRef<IZvDataProtection> Placeholder();
  UnicodeString Label;
  TTestCallLog Log;
  std::set<UnicodeString> Refused;
  std::set<int32_t> RefusedCodes;
  bool Active = true;
  bool HasEngine = false;
  IRef<IZvDataProtection> Engine;

 private:
  void Put(const UnicodeString& AWhat) { Log->push_back(Label + u" " + AWhat); }
};

// An engine without any field sets: its methods return null. The tests need it to be present or
// absent, not to decide anything.
class TDpEngine : public TInterfacedObject, public virtual IZvDataProtection {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvDataProtection>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  IRef<IZvDataProtectionFieldsMap> ClassProtectedFields() override { return nullptr; }
  IRef<IZvDataProtectionFields> AccessibleFields(const IRef<IZvDataProtectionObject>&) override { return nullptr; }
  IRef<IZvDataProtectionFields> ProtectedFields(const IRef<IZvDataProtectionObject>&) override { return nullptr; }
};

IRef<IZvDataProtection> TDpLogic::Placeholder() {
  // A static local, so repeated calls return the same engine and callers comparing pointers see no
  // change.
  static IRef<IZvDataProtection> e(MakeObj<TDpEngine>());
  return e;
}

// An object space keeping a protection engine.
class TDpSpace : public TUdSpace, public virtual IZvDataProtectionKeeper {
 public:
  using TUdSpace::TUdSpace;
  IRef<IZvDataProtection> GetDataProtection() override { return Engine; }
  // Read from a public member, so a test can switch protection off for objects created later, as
  // the connection test does between its first and second firm.
  bool GetUseOfDataProtection() override { return Used; }
  IRef<IZvDataProtection> Engine = IRef<IZvDataProtection>(MakeObj<TDpEngine>());
  bool Used = true;
};

// A firm whose rows count as loaded, and which names its subject fields.
class TDpFirm : public TUdFirm {
 public:
  TDpFirm(IRef<IZvApplicationContext> AContext) : TUdFirm(std::move(AContext)) {
    // The hidden link gets a moniker without an object, so that Bind has something to fill for
    // this code.
    Links[kHiddenCode] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
  }
  bool IsCollectionLoaded(int32_t ACode) override { return ACode == 8 && RowsLoaded; }
  // The parameter's name is the field and its value the kind of subject. GetSubjectFieldName reads
  // the list the other way round: dpsPerson gives Person_ID.
  void Fill(TZvParameters* AData) override {
    AData->NewFromDataType(dtInteger, u"Firm_ID")->SetAsInteger(dpsFirm);
    AData->NewFromDataType(dtInteger, u"Person_ID")->SetAsInteger(dpsPerson);
  }
  // Replaces the object inside the moniker already held by the link and keeps the moniker itself.
  // The link must hold a TBoundMoniker, since the result of the cast is used directly; a null
  // AObject unbinds the link.
  void Bind(int32_t ACode, const IRef<IZvBusinessObject>& AObject) {
    IRef<TBoundMoniker> m(dynamic_cast<TBoundMoniker*>(Links[ACode].get()));
    m->Object = AObject;
  }
  bool RowsLoaded = true;
};

class BoDataProtection : public UserDataFixture {
 protected:
  void SetUp() override {
    UserDataFixture::SetUp();
    // Adds a link to the firm's structure that is marked fkDataProtectionUnable. Apart from that
    // flag it is an ordinary persistent object link, so the refresh test can show that the flag
    // alone keeps protection from following it.
    ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, u"Hidden_ID", kHiddenCode, dtString, 10,
                        ZvFieldKinds({fkPersistent, fkObjectLink, fkDataProtectionUnable}), u"", kTestFirmClass);
    // Replaces the service that makes protection logics. Labels follow the order of creation: with
    // no logic made so far the next is a, with one it is b, and so on. Tests that expect labels in
    // the log depend on the order in which they create their firms.
    ZvBusinessObjectServices()->Exchange(u"DataProtection", [this] {
      IRef<TDpLogic> l = MakeObj<TDpLogic>(UnicodeString(1, static_cast<char16_t>(u'a' + Logics.size())), Log);
      Logics.push_back(l);
      return IRef<IInterface>(static_cast<IZvDataProtectionLogic*>(l.get()));
    });
    // The firm class now yields TDpFirm, and other classes still go to the fixture's own factory
    // function. Without this the casts in DpFirm would not find their type.
    factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
      if (ACLSID == kTestFirmClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TDpFirm>(app.Context()).get()));
      return OtherClass(ACLSID);
    };
    dp = MakeObj<TDpSpace>(app.Context());
    dp->Open(kTestConnection, u"", false);
    dp->SetOnCentralCache([this](TObject*) { return IRef<IZvCentralCache>(central); });
  }
  void TearDown() override {
    // The space and the logics are released before the services are restored. The installed lambda
    // captures this fixture, so it has to be taken out before the fixture is gone.
    dp = nullptr;
    Logics.clear();
    ZvBusinessObjectServices()->RestoreAll();
    UserDataFixture::TearDown();
  }
  IRef<TDpFirm> DpFirm(const IRef<TZvObjectSpace>& AOs, const UnicodeString& AName) {
    IRef<TDpFirm> f(dynamic_cast<TDpFirm*>(AOs->CreateObject(kTestFirmClass).get()));
    // The identifier is derived from the number of logics made so far, which keeps the firms of
    // one test apart: with one logic it is 0000000101, with two 0000000102.
    f->NewWithIdentity(u"0000000" + IntToStr(100 + static_cast<int>(Logics.size())));
    f->SetFieldValueAsString(u"Name", AName);
    // Creating the object and setting its name leave state flags behind; zero makes it look like
    // an unchanged object.
    f->SetStateForTest(0);
    return f;
  }
  // Casts the firm's protection back to the test's own logic so that its sets can be filled. The
  // reference stays valid during the test because Logics also holds the object.
  TDpLogic& LogicOf(const IRef<TDpFirm>& AFirm) {
    return *dynamic_cast<TDpLogic*>(AFirm->GetDataProtection().get());
  }
  TTestCallLog Log = std::make_shared<std::vector<UnicodeString>>();
  std::vector<IRef<TDpLogic>> Logics;
  IRef<TDpSpace> dp;
};

}  // namespace

TEST_F(BoDataProtection, ConnectionAndTheLogicWithoutEngine) {
  // Connected, then made new: the field sets of its record are asked anew.
  auto last = [&](size_t n) {
    return std::vector<UnicodeString>(Log->end() - static_cast<std::ptrdiff_t>(n), Log->end());
  };
  IRef<TDpFirm> f = DpFirm(dp, u"A");
  EXPECT_EQ(*Log, (std::vector<UnicodeString>{u"a engine", u"a company", u"a set protected", u"a set unaccessible"}));
  // Set before the second firm is created, because the flag matters when an object is connected;
  // the first firm keeps its engine.
  dp->Used = false;
  IRef<TDpFirm> g = DpFirm(dp, u"B");
  EXPECT_EQ(last(3), (std::vector<UnicodeString>{u"b disabled", u"b set protected", u"b set unaccessible"}));
  // A space keeping no engine: the logic gets none and switches to the
  // no-company behaviour at its first use, once.
  IRef<TDpFirm> h = DpFirm(os, u"C");
  // The fixture's plain space os is used here instead of dp, so the logic is handed a null engine.
  EXPECT_EQ(last(3), (std::vector<UnicodeString>{u"c no engine", u"c set protected", u"c set unaccessible"}));
  // Clearing the log first leaves nothing from the connection, so the single entry expected below
  // must come from the two GetActive calls.
  Log->clear();
  EXPECT_TRUE(h->GetActive());
  EXPECT_TRUE(h->GetActive());
  EXPECT_EQ(*Log, std::vector<UnicodeString>{u"c no company"});
}

TEST_F(BoDataProtection, MaskedDisplayAndFieldSets) {
  // Not in use: all fields accessible, none protected, values shown.
  IRef<TDpFirm> plain = DpFirm(os, u"Veřejná");
  // The logic would refuse Name, yet the firm shows it: without protection in use its refusals do
  // not count. This is the counterpart of the firm from dp below.
  LogicOf(plain).Refused = {u"Name"};
  EXPECT_TRUE(plain->Accessible(u"Name"));
  EXPECT_FALSE(plain->IsProtected(u"Name"));
  EXPECT_EQ(plain->DisplayText(u"Name"), u"Veřejná");
  // In use: the refused field shows the mask.
  IRef<TDpFirm> f = DpFirm(dp, u"Tajná");
  // DisplayName is refused as a field of its own, which is what masks the result of DisplayName()
  // further down.
  LogicOf(f).Refused = {u"Name", u"DisplayName"};
  EXPECT_FALSE(f->Accessible(u"Name"));
  EXPECT_TRUE(f->IsProtected(u"Name"));
  EXPECT_EQ(f->DataProtectionDisplayText(u"Name"), u"*****");
  EXPECT_EQ(f->DataProtectionDisplayText(u"Code"), u"");
  EXPECT_EQ(f->DisplayName(), u"*****");
  Log->clear();
  // The setters on the firm are expected to reach its logic one to one. The label is b because
  // this is the second firm of the test.
  f->SetClassProtected(nullptr);
  f->SetProtected(nullptr);
  f->SetUnaccessible(nullptr);
  EXPECT_EQ(*Log, (std::vector<UnicodeString>{u"b set class", u"b set protected", u"b set unaccessible"}));
  EXPECT_EQ(f->GetSubjectFieldName(dpsPerson), u"Person_ID");
  EXPECT_EQ(f->GetSubjectFieldName(dpsFirm), u"Firm_ID");
  TZvParameters subjects;
  f->AccessSubjectPerson(&subjects, u"X");
  f->AccessSubjectFirm(&subjects, u"X");
  // A null list must be tolerated; the count of two below shows that the call added nothing.
  f->AccessSubjectFirm(nullptr, u"X");
  ASSERT_EQ(subjects.Count(), 2);
  EXPECT_EQ(subjects.GetParam(0)->Name(), u"Persons");
  EXPECT_EQ(subjects.GetParam(1)->GetDataType(), dtList);
}

TEST_F(BoDataProtection, FillOfValuesThatWereNotAccessible) {
  IRef<TDpFirm> f = DpFirm(dp, u"A");
  // Builds a fresh list for each mode because the fill changes its list in place. There is one
  // parameter per data type, so every replacement value can be checked.
  auto all = [] {
    auto p = std::make_unique<TZvParameters>();
    p->NewFromDataType(dtString, u"S")->SetAsString(u"text");
    p->NewFromDataType(dtInteger, u"I")->SetAsInteger(5);
    p->NewFromDataType(dtBoolean, u"B")->SetAsBoolean(true);
    p->NewFromDataType(dtFloat, u"F")->SetAsFloat(2.5);
    p->NewFromDataType(dtDateTime, u"D")->SetAsDateTime(45000.5);
    p->NewFromDataType(dtInt64, u"L")->SetAsInteger(9);
    return p;
  };
  TZvParameters enabled;
  enabled.NewFromDataType(dtInteger, u"I")->SetAsInteger(7);
  auto text = [](TZvParameters& P) {
    UnicodeString r;
    for (int32_t i = 0; i < P.Count(); ++i) r += (i ? u"|" : u"") + P.GetParam(i)->GetAsString();
    return r;
  };
  auto anonymized = all();
  f->FillValuesFromEnabledFields(anonymized.get(), &enabled, dpfmAnonymize);
  EXPECT_EQ(anonymized->GetParam(0)->GetAsString(), u"*****");
  EXPECT_EQ(anonymized->GetParam(1)->GetAsInteger(), 7);
  EXPECT_FALSE(anonymized->GetParam(2)->GetAsBoolean());
  EXPECT_EQ(anonymized->GetParam(3)->GetAsFloat(), 0.0);
  EXPECT_EQ(anonymized->GetParam(4)->GetAsDateTime(), 0);
  EXPECT_EQ(anonymized->GetParam(5)->GetAsInteger(), 0);
  auto ignored = all();
  UnicodeString before = text(*ignored);
  // With no enabled values left, the ignore mode must leave the whole list as it was, and the
  // clear mode after it must empty the string instead of masking it.
  enabled.Clear();
  f->FillValuesFromEnabledFields(ignored.get(), &enabled, dpfmIgnore);
  EXPECT_EQ(text(*ignored), before);
  auto cleared = all();
  f->FillValuesFromEnabledFields(cleared.get(), &enabled, dpfmClear);
  EXPECT_EQ(cleared->GetParam(0)->GetAsString(), u"");
}

TEST_F(BoDataProtection, FieldChecksKeepAValueTheUserMayNotReadOutOfTheirMessages) {
  // The checks read past protection; their messages go to the user.
  struct TCzechNumbers {
    TCzechNumbers() { ZRLFormatSettings::SetThreadSettings(TFormatSettings::Czech()); }
    ~TCzechNumbers() { ZRLFormatSettings::ResetThread(); }
  } czech;
  IRef<TDpFirm> f = DpFirm(dp, u"A");
  // The description is copied, so the limits set here do not change the registered structure.
  TZvBusinessFieldDescRecord amount = *f->GetFieldDesc(3);
  amount.MinValueFloat = 1;
  amount.MaxValueFloat = 100;
  // Copied from the amount, so it keeps the same field code and label; only the type, the
  // precision and the integer limits differ. One field thus serves both the float and the integer
  // check.
  TZvBusinessFieldDescRecord count = amount;
  count.DataType = dtInteger;
  count.Precision = 0;
  count.MinValueInteger = 1;
  count.MaxValueInteger = 10;
  TZvBusinessFieldDescRecord code = *f->GetFieldDesc(5);
  code.ValidChars = u"[0-9]";
  struct TCase {
    TZvBusinessFieldDescRecord* Desc;
    std::function<void()> Set;
    const char16_t* Shown;
    const char16_t* Kept;
  } cases[] = {
      {&amount, [&] { f->SetFieldValueAsFloat(u"Amount", 432.5); },
       u"Hodnota proměnné \"Částka\" \"432,50\" musí být menší než \"100,00\".",
       u"Hodnota proměnné \"Částka\" \"*****\" musí být menší než \"100,00\"."},
      {&count, [&] { f->SetFieldValueAsInteger(u"Amount", -77); },
       u"Hodnota proměnné \"Částka\" \"-77\" musí být větší nebo rovna \"1\".",
       u"Hodnota proměnné \"Částka\" \"*****\" musí být větší nebo rovna \"1\"."},
      {&code, [&] { f->SetFieldValueAsString(u"Code", u"12ř4"); },
       u"Řetězec v proměnné \"Kód\" obsahuje neplatné znaky \"ř\"",
       u"Řetězec v proměnné \"Kód\" obsahuje neplatné znaky \"*****\""},
  };
  for (TCase& c : cases) {
    for (bool refused : {false, true}) {
      // The refusal is lifted before the value is set and put in place only afterwards, so the
      // same value is checked in both rounds and the two messages differ in nothing but the mask.
      LogicOf(f).RefusedCodes.clear();
      c.Set();
      if (refused) LogicOf(f).RefusedCodes = {c.Desc->Code};
      // Errors left from the round before would otherwise be part of the compared text.
      f->ClearValidateErrors();
      EXPECT_FALSE(f->InternalFieldValidate(*c.Desc)) << S8(c.Shown);
      // The mask replaces the value alone; the label and the limit, such as 100,00, remain
      // readable in both forms.
      EXPECT_EQ(f->GetValidateTextErrors(), refused ? c.Kept : c.Shown) << S8(c.Shown);
    }
  }
}

TEST_F(BoDataProtection, FieldPropertiesOfOwnedRowsAndPlainObjects) {
  IRef<TDpFirm> f = DpFirm(dp, u"A");
  TZvDataProtectionField own = f->FieldProperties(u"Name");
  EXPECT_EQ(own.CLSID, kTestFirmClass);
  EXPECT_EQ(own.Name, u"Name");
  EXPECT_FALSE(own.IsReferenced);
  IRef<TTestRow> r = NewRow(u"R", u"Řádek", 1);
  // The client and the name tell the row who owns it and under which collection. Its properties
  // are then given from the owner's side: the firm's class and the path Rows.Name, marked as
  // referenced.
  r->SetUpMonikerClient(f.get());
  r->SetUpMonikerName(u"Rows");
  TZvDataProtectionField row = r->FieldProperties(u"Name");
  EXPECT_EQ(row.CLSID, kTestFirmClass);
  EXPECT_EQ(row.Name, u"Rows.Name");
  EXPECT_TRUE(row.IsReferenced);
}

TEST_F(BoDataProtection, RefreshReachesBoundLinksAndLoadedRowsOnly) {
  IRef<TDpFirm> f = DpFirm(dp, u"A");
  IRef<TDpFirm> linked = DpFirm(dp, u"B");
  IRef<TDpFirm> hidden = DpFirm(dp, u"C");
  IRef<TDpFirm> row = DpFirm(dp, u"D");
  f->Bind(7, IRef<IZvBusinessObject>(linked));
  // Bound just like the link above, so the missing c in the log can only be due to the field's
  // flag, not to an empty link.
  f->Bind(kHiddenCode, IRef<IZvBusinessObject>(hidden));
  f->Rows->Rows.push_back(MakeObj<TBoundMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(row)));
  // A row without an object must be passed over without an error.
  f->Rows->Rows.push_back(MakeObj<TBoundMoniker>(kTestFirmClass, nullptr));
  Log->clear();
  f->RefreshUnaccessible();
  EXPECT_EQ(*Log, (std::vector<UnicodeString>{u"a refresh", u"b refresh", u"d refresh"}));
  Log->clear();
  f->RowsLoaded = false;
  f->Bind(7, nullptr);
  f->RefreshUnaccessible();
  EXPECT_EQ(*Log, std::vector<UnicodeString>{u"a refresh"});
}

TEST_F(BoDataProtection, LinkFieldsOfExpressions) {
  IRef<TDpFirm> f = DpFirm(dp, u"A");
  auto fields = [&](const UnicodeString& AExpression) {
    IRef<IZvStrings<UnicodeString>> list = CFxCollectionsFactory<UnicodeString>::NewStrings();
    f->DataProtectionGetObjectLinkFieldsFromExpression(AExpression, list);
    UnicodeString r;
    for (int i = 0; i < list->GetCount(); ++i)
      r += (i ? u" " : u"") + list->GetString(i) + u"(" + list->GetDataValue(i) + u")";
    return r;
  };
  // A link's name is listed with the rest of its path, but only when that rest goes through a
  // further link: A.B.C gives A with B.C, while D.E gives D with nothing. Names without a dot,
  // like X below, are not links and are left out.
  EXPECT_EQ(fields(u"A.B.C+D.E"), u"A(B.C) D()");
  EXPECT_EQ(fields(u"X+A.B"), u"A()");
  EXPECT_EQ(fields(u"Name + Code"), u"");
  EXPECT_EQ(fields(u"Upper( Firm_ID.Name )"), u"Firm_ID()");
}

TEST_F(BoDataProtection, ShieldsOfLinkedObjectsOffAroundAProcedure) {
  IRef<TDpFirm> f = DpFirm(dp, u"A");
  IRef<TDpFirm> g = DpFirm(dp, u"B");
  IRef<TDpFirm> h = DpFirm(dp, u"C");
  f->Bind(7, IRef<IZvBusinessObject>(g));
  // Field 7 is reached in expressions as Firm_ID, so the chain runs from a to b to c and
  // Firm_ID.Firm_ID.Name crosses both links.
  g->Bind(7, IRef<IZvBusinessObject>(h));
  auto run = [&](const UnicodeString& AExpression) {
    Log->clear();
    // The procedure writes into the same log, so the test sees which shields were off when it ran.
    f->CallProcWithTurnOff(AExpression, [&] { Log->push_back(u"proc"); });
    return *Log;
  };
  // Without a dot only the own shield.
  EXPECT_EQ(run(u"Name"), (std::vector<UnicodeString>{u"a off", u"proc", u"a on"}));
  // Through two links; the own shield is on before the linked ones.
  EXPECT_EQ(run(u"Firm_ID.Firm_ID.Name"),
            (std::vector<UnicodeString>{u"b off", u"c off", u"a off", u"proc", u"a on", u"b on", u"c on"}));
  // A linked shield already off stays off.
  LogicOf(g).Active = false;
  // The switch off is still called on b, but there is no matching switch on: a linked shield is
  // returned to the state it had before, not simply turned on.
  EXPECT_EQ(run(u"Firm_ID.Name"), (std::vector<UnicodeString>{u"b off", u"a off", u"proc", u"a on"}));
  EXPECT_FALSE(LogicOf(g).Active);
  LogicOf(g).Active = true;
  // A raising procedure still restores everything.
  Log->clear();
  EXPECT_THROW(f->CallProcWithTurnOff(u"Firm_ID.Name", [] { throw Exception(u"proc"); }), Exception);
  EXPECT_EQ(*Log, (std::vector<UnicodeString>{u"b off", u"a off", u"a on", u"b on"}));
  // With the own shield off nothing of the links is touched.
  LogicOf(f).Active = false;
  EXPECT_EQ(run(u"Firm_ID.Name"), (std::vector<UnicodeString>{u"a off", u"proc", u"a on"}));
}

TEST_F(BoDataProtection, TheSubjectQuery) {
  IRef<TDpFirm> f = DpFirm(dp, u"A");
  TTestSQLSession& sql = *backend->Session(dp->GetConnection()->GetSessionID())->SQL;
  sql.Exec(
      u"create table FIRMS(SUBJ VARCHAR(10), OWNER VARCHAR(10));"
      u"insert into FIRMS values('0000000000', 'O'), ('P000000001', 'O'), ('P000000002', 'O'), ('P000000003', 'X');"
      u"create table HEAD(SUBJ VARCHAR(10));"
      u"insert into HEAD values('H000000001');");
  const TGUID subjectClass{0x12994803, 0x371F, 0x44FB, {0x91, 0x7B, 0x2A, 0x85, 0x48, 0xCA, 0x82, 0xBC}};
  auto& d = sql.DefineClass(subjectClass);
  // Names in braces are pasted into the text, while SubjectOID stays a bound parameter. Action 1
  // answers without a header table, action 2 when one is given.
  d.SetCmdClassAction(1, u"select {SubjectFieldName} from {TableName} where OWNER = :SubjectOID");
  d.SetCmdClassAction(2, u"select SUBJ from {HeaderTableName} where :SubjectOID <> '{TableName}'");
  auto query = [&](const UnicodeString& ATable, const UnicodeString& AField, const UnicodeString& AHeader) {
    TZvParameters result, in;
    in.NewFromDataType(dtString, u"TableName")->SetAsString(ATable);
    in.NewFromDataType(dtString, u"SubjectFieldName")->SetAsString(AField);
    in.NewFromDataType(dtString, u"SubjectOID")->SetAsString(u"O");
    if (!AHeader.empty()) in.NewFromDataType(dtString, u"HeaderTableName")->SetAsString(AHeader);
    f->DataProtectionAccessSubject(&result, &in);
    UnicodeString r;
    for (int32_t i = 0; i < result.Count(); ++i)
      r += (i ? u" " : u"") + result.GetParam(i)->Name() + u"=" + result.GetParam(i)->GetAsString();
    return r;
  };
  sql.BuiltSQL.clear();
  // An empty table name, or a field name of a single space, gives an empty result. The empty list
  // of built statements shows that no query was tried.
  EXPECT_EQ(query(u"", u"SUBJ", u""), u"");
  EXPECT_EQ(query(u"FIRMS", u" ", u""), u"");
  EXPECT_TRUE(sql.BuiltSQL.empty());
  EXPECT_EQ(query(u"FIRMS", u"SUBJ", u""), u"Subject=P000000001 Subject=P000000002");
  EXPECT_EQ(query(u"FIRMS", u"SUBJ", u"HEAD"), u"Subject=H000000001");
  // The table name is replaced inside the quotes as well, and the bound parameter is still in the
  // text.
  EXPECT_EQ(sql.BuiltSQL.back(), u"select SUBJ from HEAD where :SubjectOID <> 'FIRMS'");
  // Names pasted into the query must be plain names.
  sql.BuiltSQL.clear();
  try {
    query(u"Firms; drop", u"SUBJ", u"");
    ADD_FAILURE() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(UnicodeString(e.Message()), u"Neplatný název \"Firms; drop\" v parametru TableName dotazu na subjekty");
  }
  // The header table goes through the same check, and it too is refused before a statement is
  // built.
  EXPECT_THROW(query(u"FIRMS", u"SUBJ", u"H.x--"), ZvError);
  EXPECT_TRUE(sql.BuiltSQL.empty());
}

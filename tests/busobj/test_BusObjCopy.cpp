// Prefill with user-field defaults, clone, assign along ownership (owned
// links, owned rows matched row by row), fake assign, copies of single
// and user-defined fields, and the cached server time.
#include <gtest/gtest.h>

#include "BusObjSupport.h"
#include "LogSupport.h"
#include "Lists.h"
#include "uAppContext.h"
#include "uBusinessStructure.h"
#include "uError.h"

namespace {

// The constant keys the moniker in TCopyFirm's Links and also registers Owned_ID in SetUp, so the
// object and its field description cannot drift apart.
constexpr int32_t kOwnedLinkCode = 20;
// Shared in the same way by TCopyFirm's Collections and the Rows field that SetUp replaces.
constexpr int32_t kRowsCode = 8;

// Rows in memory; new rows are made here, as a loaded collection does.
class TCopyRows : public TTestCollection {
 public:
  explicit TCopyRows(IRef<IZvApplicationContext> AContext) : Context(std::move(AContext)) {}
  // Counts each row made here, while TCopyFirm::AddRow pushes into Rows directly and leaves Added
  // alone. Tests can thus tell rows made by a copy from rows they prepared. The osNew state is set
  // before the row joins the collection.
  IRef<IZvBusinessObject> AddNewObject() override {
    IRef<TTestRow> r = MakeObj<TTestRow>(Context);
    r->SetStateForTest(ZvMakeSet<TZvBusinessObjectStates>({osNew}));
    Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(r)));
    ++Added;
    return IRef<IZvBusinessObject>(r);
  }
  IRef<IZvApplicationContext> Context;
  int Added = 0;
};

// A firm with its rows, an owned firm behind Owned_ID, refused updates,
// and an assignment step that records the shield and may raise.
class TCopyFirm : public TTestFirm {
 public:
  // The collection is kept twice: typed in Rows for the tests and as an interface in Collections
  // under its code. Both refer to one object, so the tests see exactly what an assignment changed.
  // The owned link starts as a moniker without an object; a test that needs an owned firm puts
  // another moniker there.
  explicit TCopyFirm(IRef<IZvApplicationContext> AContext) : TTestFirm(AContext) {
    Rows = MakeObj<TCopyRows>(AContext);
    Collections[kRowsCode] = IRef<IZvBusinessMonikerCollection>(Rows);
    Links[kOwnedLinkCode] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
  }
  IRef<TCopyRows> Rows;
  // Codes listed here make DoCanUpdateField answer false; an empty set refuses nothing.
  std::set<int32_t> Refused;
  bool FailAssign = false;
  // Gets one entry per call of DoBeforeAssignValues, so its length also tells how many assignments
  // reached that step.
  std::vector<bool> ShieldDuringAssign;

  // Builds a row as if it were already there: the name goes straight into the value buffer under
  // code 1 and Added is not raised. State 0 is the default; pass osDeleted or osMarkForDelete for
  // a row that an assignment should pass over.
  IRef<TTestRow> AddRow(const UnicodeString& AName, TZvBusinessObjectStates AState = 0) {
    IRef<TTestRow> r = MakeObj<TTestRow>(Rows->Context);
    r->SetStateForTest(AState);
    r->Values[1].reset(TZvParameter::CreateFromDataType(dtString, u"Name"));
    r->Values[1]->SetAsString(AName);
    Rows->Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(r)));
    return r;
  }
  // The index counts all rows, deleted and marked ones too, and at() throws when it is out of
  // range. The row must be a TTestRow. A row without a name buffer gives an empty string.
  UnicodeString RowName(int i) const {
    auto* r = dynamic_cast<TTestRow*>(Rows->Rows.at(i)->Object.get());
    return r->Values.count(1) ? r->Values.at(1)->GetAsString() : UnicodeString();
  }
  TZvBusinessObjectStates RowState(int i) const { return Rows->Rows.at(i)->Object->GetState(); }

 protected:
  bool DoCanUpdateField(int32_t ACode) override { return !Refused.count(ACode); }
  // Runs before the values are copied and notes whether data protection is on at that moment.
  void DoBeforeAssignValues(TZvParameters*, const IRef<IZvBusinessObject>&) override {
    ShieldDuringAssign.push_back(GetDataProtection()->GetActive());
  }
  void DoAssign(const IRef<IZvBusinessObject>& ASource) override {
    // The inherited step runs first, so with FailAssign the exception comes after its work is done
    // and not before anything has happened.
    TTestFirm::DoAssign(ASource);
    if (FailAssign) throw Exception(u"přiřazení selhalo");
  }
};

// The definition of a user field with a default.
class TDefaultedField : public TInterfacedObject, public virtual IZvUserFieldDef2 {
 public:
  explicit TDefaultedField(UnicodeString ADefault) : Default(std::move(ADefault)) {}
  UnicodeString GetFlags() override { return {}; }
  UnicodeString GetFieldRollCLSID() override { return {}; }
  int32_t GetEditMethod() override { return 0; }
  UnicodeString GetEnumeration() override { return {}; }
  UnicodeString GetDefaultValue() override { return Default; }
  UnicodeString Default;
};

// An object space whose user fields are U_A (replicated, default "12"),
// U_B (importable), U_Auto (read-only, default "7").
class TCopyUserSpace : public TZvObjectSpace, public virtual IZvUserDefinedStructureService {
 public:
  explicit TCopyUserSpace(const IRef<IZvApplicationContext>& AContext) : TZvObjectSpace(AContext, true) {
    // The manager hands the definition back through the argument. This must come before the first
    // add, which registers its field in Definition.
    StructureManager::Read([&](const IRef<IZvStructureManager>& m) { m->CreateNewStructure(Definition); });
    auto add = [&](const char16_t* AName, int32_t ACode, TZvBusinessFieldKinds AKind, const char16_t* ADefault) {
      TZvBusinessFieldDescRecord r;
      r.Name = AName;
      r.Code = ACode;
      r.DataType = dtInteger;
      r.Kind = AKind;
      // The default travels as text whatever the field's type is; turning it into a value is left
      // to Prefill.
      r.UserFieldDef2 = IRef<IInterface>(MakeObj<TDefaultedField>(ADefault));
      Definition->RegisterField(r);
    };
    // The kinds differ on purpose: U_A lacks fkImportable and U_B has it, which is what
    // CopiesOfUserFields tells apart. U_B's default is empty.
    add(u"U_A", 1000001, ZvFieldKinds({fkPersistent, fkReplicatable}), u"12");
    add(u"U_B", 1000002, ZvFieldKinds({fkPersistent, fkImportable}), u"");
    add(u"U_Auto", 1000003, ZvFieldKinds({fkPersistent, fkAutoRO}), u"7");
  }
  void ClearStructures() override {}
  // Both identifiers are ignored, so each class that asks gets the same three user fields, plus
  // whatever a test registers in Definition later.
  void GetStructure(const TGUID&, const TGUID&, IRef<IInterface>& AStructure) override { AStructure = Definition; }
  IRef<IZvStructureDefinition> Definition;
};

// A propagating extension: records what it hears, by the object it sits on.
class TTestPropagator : public TInterfacedObject, public virtual IZvBOPropagatingExtension {
 public:
  // Offers the propagating interface first and leaves all other identifiers to the base class.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvBOPropagatingExtension>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  // Notes only the kind of the target: a TTestRow is "row", anything else is "firm". The order of
  // Heard is the order of the calls.
  void Propagate(const IRef<IZvBusinessObject>&, const IRef<IZvBusinessObject>& ATarget) override {
    Heard.push_back(dynamic_cast<TTestRow*>(ATarget.get()) ? u"row" : u"firm");
  }
  std::vector<UnicodeString> Heard;
};

class BusObjCopy : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    // Fields registered with these kinds are the ones the tests expect Assign to carry over.
    // Amount is not re-registered with them, and AssignCopiesValuesLinksAndOwnedObjects relies on
    // that.
    const TZvBusinessFieldKinds rep = ZvFieldKinds({fkPersistent, fkReplicatable});
    Replace(TTestFirm::TheClass(), kTestFirmClass, u"Name", 1, dtString, 20, rep);
    Replace(TTestFirm::TheClass(), kTestFirmClass, u"Code", 5, dtString, 10, rep);
    Replace(TTestFirm::TheClass(), kTestFirmClass, u"Firm_ID", 7, dtString, 10,
            ZvFieldKinds({fkPersistent, fkReplicatable, fkObjectLink}), kTestFirmClass);
    // fkOwned together with fkReplicatable puts the rows on the path of an assignment, so they are
    // copied into the target's own collection.
    Replace(TTestFirm::TheClass(), kTestFirmClass, u"Rows", kRowsCode, dtString, 10,
            ZvFieldKinds({fkObjectCollection, fkOwned, fkReplicatable}), kTestRowClass);
    // Registered directly and not through Replace, as no earlier registration under this code has
    // to give way.
    ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, u"Owned_ID", kOwnedLinkCode, dtString, 10,
                        ZvFieldKinds({fkPersistent, fkObjectLink, fkOwned, fkReplicatable}), u"", kTestFirmClass);
    Replace(TTestRow::TheClass(), kTestRowClass, u"Name", 1, dtString, 20, rep);
    ZvTestRegisterField(TTestRow::TheClass(), kTestRowClass, u"Amount", 3, dtString, 10);
    // Firm casts what the object space creates to TCopyFirm, so the firm class must produce that
    // type here. The cast to IZvBusinessObject picks one path to IInterface. Other classes go on
    // to OtherClass.
    factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
      if (ACLSID == kTestFirmClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TCopyFirm>(app.Context()).get()));
      return OtherClass(ACLSID);
    };
    os = OpenSpace();
    os->SetOnCentralCache([this](TObject*) { return IRef<IZvCentralCache>(central); });
    users = MakeObj<TCopyUserSpace>(app.Context());
  }
  void TearDown() override {
    // The spaces were built on the fixture's application context, so they are let go before the
    // base class takes its parts down.
    users = nullptr;
    os = nullptr;
    BusObjFixture::TearDown();
  }
  static void Replace(const TZvBusinessObjectClass& C, const TGUID& AClass, const char16_t* AName, int32_t ACode,
                      TZvDataType AType, int32_t ASize, TZvBusinessFieldKinds AKind, TGUID ALinked = TGUID{}) {
    // The old description is removed first, so the code ends up with one registration, the one
    // with the kinds given here.
    C.UnregisterFieldStructure(AClass, ACode);
    ZvTestRegisterField(C, AClass, AName, ACode, AType, ASize, AKind, u"", ALinked);
  }
  // A firm of the opened object space, or connected to the space with user
  // fields; as if stored.
  IRef<TCopyFirm> Firm(bool AUserFields = false) {
    // With user fields the firm is made by hand and tied to the space in users; otherwise the
    // opened space creates it through the factory. The callback captures the fixture and not the
    // space, so it returns whatever users holds when it is called.
    IRef<TCopyFirm> f;
    if (AUserFields) {
      f = MakeObj<TCopyFirm>(app.Context());
      f->ConnectToObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(users); });
    } else {
      IRef<IZvBusinessObject> bo = os->CreateObject(kTestFirmClass);
      f = IRef<TCopyFirm>(dynamic_cast<TCopyFirm*>(bo.get()));
    }
    f->SetStateForTest(0);
    return f;
  }
  // Writes the buffer directly as a string, whatever type the field has, so no setter, hook or
  // refusal takes part in preparing data. The date field Datum, code 4, is for instance given as
  // "45000" and read back as 45000.
  static void Put(TTestBufferObject& AObject, int32_t ACode, const UnicodeString& AValue) {
    AObject.Values[ACode].reset(TZvParameter::CreateFromDataType(dtString, u"v"));
    AObject.Values[ACode]->SetAsString(AValue);
  }
  // A missing buffer and an empty value both read as an empty string, so an empty result does not
  // tell the two apart.
  static UnicodeString Value(TTestBufferObject& AObject, int32_t ACode) {
    return AObject.Values.count(ACode) ? AObject.Values[ACode]->GetAsString() : UnicodeString();
  }
  IRef<TCopyUserSpace> users;
  IRef<TZvObjectSpace> os;
};

}  // namespace

TEST_F(BusObjCopy, PrefillLogsAndGivesUserDefaults) {
  TLogToMemory log(*ZvLogByName(u"BOOperation"), u"[Logs]\nEnabled=1\nLevel=9\n");
  IRef<TCopyFirm> f = Firm(true);
  f->Prefill();
  // The default is held as the text "12" and must arrive as an integer.
  EXPECT_EQ(f->GetFieldValueAsInteger(u"U_A"), 12);
  EXPECT_EQ(f->GetFieldValueAsInteger(u"U_Auto"), 0);  // read-only fields keep nothing
  // The leave line comes also when the hook raises.
  CFxScripting::SetOn();
  IRef<TCopyFirm> s = Firm();
  TTestEngine& e = *central->Engine;
  e.Hooks = {u"_Prefill_PreHook", u"Prefill_Hook"};
  // Only the second hook raises, so the first one runs to its end and both appear in the list of
  // runs.
  e.OnRun = [](const UnicodeString& AHook) {
    if (AHook == u"Prefill_Hook") throw Exception(u"skript selhal");
  };
  // Drops whatever ran while the firm was being created, so that Runs lists the hooks of Prefill
  // alone.
  e.Calls.clear();
  EXPECT_THROW(s->Prefill(), Exception);
  EXPECT_EQ(e.Runs(), (std::vector<UnicodeString>{u"run _Prefill_PreHook", u"run Prefill_Hook"}));
  const std::string text = log.Text();
  auto count = [&](const std::string& AMark) {
    size_t n = 0;
    for (size_t at = text.find(AMark); at != std::string::npos; at = text.find(AMark, at + 1)) ++n;
    return n;
  };
  // Prefill ran twice, once to its end and once with an exception. Each run names itself once and
  // writes one entry and one leave line, hence two of each.
  EXPECT_EQ(count("TTestFirm.Prefill"), 2u) << text;
  EXPECT_EQ(count("-->"), 2u) << text;
  EXPECT_EQ(count("<--"), 2u) << text;
}

TEST_F(BusObjCopy, CloneGivesANewObjectWithNewRows) {
  IRef<TCopyFirm> f = Firm();
  // A known identity, so that the clone can be shown to have a different one.
  f->NewWithIdentity(u"0000000117");
  f->SetStateForTest(0);  // as stored
  Put(*f, 1, u"Firma A");
  Put(*f, 5, u"A");
  f->AddRow(u"první");
  f->AddRow(u"druhý");
  IRef<IZvBusinessObject> c = f->Clone();
  auto* clone = dynamic_cast<TCopyFirm*>(c.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(ZvHasState(clone->GetState(), osNew));
  EXPECT_NE(clone->GetOID(), u"0000000117");
  EXPECT_EQ(Value(*clone, 1), u"Firma A");
  EXPECT_EQ(Value(*clone, 5), u"A");
  // Two rows made through AddNewObject: the clone has its own rows and does not share those of the
  // source.
  EXPECT_EQ(clone->Rows->Added, 2);
  EXPECT_EQ(clone->RowName(0), u"první");
  EXPECT_EQ(clone->RowName(1), u"druhý");
  EXPECT_TRUE(ZvHasState(clone->RowState(1), osNew));
  // Cloning must leave the source as stored, neither new nor changed.
  EXPECT_EQ(f->GetState(), 0);
}

TEST_F(BusObjCopy, AssignRefusesOtherClassesAndTransitions) {
  IRef<TCopyFirm> f = Firm();
  Put(*f, 1, u"Původní");
  IRef<TTestRow> row = MakeObj<TTestRow>(app.Context());
  // The refusal must come before any value is written, which the unchanged name below shows.
  ZvTestExpectError([&] { f->Assign(IRef<IZvBusinessObject>(row)); }, 1524, u"Objekt nelze použít pro přiřazení");
  EXPECT_EQ(Value(*f, 1), u"Původní");
  f->IncludeInternalState(osLoading);
  // The source is of the right class here, so the error can only come from the loading state of
  // the target.
  IRef<TCopyFirm> g = Firm();
  try {
    f->Assign(IRef<IZvBusinessObject>(g));
    ADD_FAILURE() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 1510);
  }
  f->ExcludeInternalState(osLoading);
  // Both refusals must leave the update bracket balanced; a leftover count would show here.
  EXPECT_EQ(f->GetUpdateCount(), 0);
}

TEST_F(BusObjCopy, AssignCopiesValuesLinksAndOwnedObjects) {
  IRef<TCopyFirm> source = Firm(), target = Firm();
  Put(*source, 1, u"Zdroj");
  Put(*source, 3, u"5");            // Amount is not replicated
  Put(*source, 7, u"0000000123");   // a plain link copies its identifier
  // Both sides have an owned firm, so the values are copied into ownedTo, the object the target
  // already has.
  IRef<TCopyFirm> ownedFrom = Firm(), ownedTo = Firm();
  Put(*ownedFrom, 1, u"Vlastní");
  source->Links[kOwnedLinkCode] = MakeObj<TBoundMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(ownedFrom));
  target->Links[kOwnedLinkCode] = MakeObj<TBoundMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(ownedTo));
  IRef<TTestPropagator> propagator = MakeObj<TTestPropagator>();
  // Registered on the target only. Two entries in Heard therefore mean that the extension was
  // passed on to the owned firm as well.
  target->RegisterExtension(IRef<IInterface>(static_cast<IZvBOPropagatingExtension*>(propagator.get())));
  IRef<TTestChangeSink> sink = ZvTestAdvise(*target);
  target->Assign(IRef<IZvBusinessObject>(source));
  EXPECT_EQ(Value(*target, 1), u"Zdroj");
  EXPECT_EQ(Value(*target, 3), u"");
  EXPECT_EQ(Value(*target, 7), u"0000000123");
  EXPECT_EQ(Value(*ownedTo, 1), u"Vlastní");
  // The owned object took the propagating extension and it heard both.
  EXPECT_EQ(propagator->Heard, (std::vector<UnicodeString>{u"firm", u"firm"}));
  // Several values and an owned object were copied, yet the listener gets a single notice.
  EXPECT_EQ(sink->Codes, (std::vector<int32_t>{ZvBOChangeData}));
  // Protection is off while values are copied and on again afterwards, as the next check shows.
  // Without the first check a copy that never lifted it would go unnoticed.
  EXPECT_EQ(target->ShieldDuringAssign, (std::vector<bool>{false}));
  EXPECT_TRUE(target->GetDataProtection()->GetActive());
  EXPECT_EQ(target->GetInternalState(), 0);

  // A null owned link on either side is left alone.
  Put(*ownedFrom, 1, u"Jiný");
  // With no object behind the target's link, ownedTo is no longer reachable from it and must keep
  // "Vlastní", although the source now holds "Jiný".
  target->Links[kOwnedLinkCode] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
  target->Assign(IRef<IZvBusinessObject>(source));
  EXPECT_EQ(Value(*ownedTo, 1), u"Vlastní");

  // A failing copy: the shield is on again, the state and the bracket closed.
  target->FailAssign = true;
  // DoAssign raises after its inherited part has run, so the clean-up is tested from the middle of
  // an assignment, with protection already lifted.
  EXPECT_THROW(target->Assign(IRef<IZvBusinessObject>(source)), Exception);
  EXPECT_TRUE(target->GetDataProtection()->GetActive());
  EXPECT_EQ(target->GetInternalState(), 0);
  EXPECT_EQ(target->GetUpdateCount(), 0);
}

TEST_F(BusObjCopy, AssignWritesOnlyTheUnderscoreHooks) {
  IRef<TCopyFirm> source = Firm();
  Put(*source, 1, u"Zdroj");
  CFxScripting::SetOn();
  IRef<TCopyFirm> target = Firm();
  TTestEngine& e = *central->Engine;
  // The engine offers both the plain and the underscore names, so a plain field hook that stays
  // silent was passed over and not merely absent.
  e.Hooks = {u"_AfterSetFieldValue_PreHook", u"AfterSetFieldValue_PreHook", u"_AfterSetFieldValue_Hook",
             u"AfterSetFieldValue_Hook", u"AfterAssign_Hook"};
  e.Calls.clear();
  target->Assign(IRef<IZvBusinessObject>(source));
  std::vector<UnicodeString> runs = e.Runs();
  EXPECT_EQ(std::count(runs.begin(), runs.end(), u"run AfterSetFieldValue_Hook"), 0);
  EXPECT_EQ(std::count(runs.begin(), runs.end(), u"run AfterSetFieldValue_PreHook"), 0);
  EXPECT_GT(std::count(runs.begin(), runs.end(), u"run _AfterSetFieldValue_Hook"), 0);
  // The restriction covers field hooks only: the plain AfterAssign_Hook still runs, and it comes
  // last, when all values are in place.
  EXPECT_EQ(runs.back(), u"run AfterAssign_Hook");
}

TEST_F(BusObjCopy, OwnedRowsAreMatchedRowByRow) {
  const auto marked = ZvMakeSet<TZvBusinessObjectStates>({osMarkForDelete});
  const auto deleted = ZvMakeSet<TZvBusinessObjectStates>({osDeleted});
  // More live target rows than source rows: the surplus is marked; rows
  // deleted or marked already are neither reused nor counted.
  IRef<TCopyFirm> source = Firm(), target = Firm();
  source->AddRow(u"X");
  source->AddRow(u"Y");
  target->AddRow(u"a");
  target->AddRow(u"smazaný", deleted);
  target->AddRow(u"b");
  target->AddRow(u"označený", marked);
  target->AddRow(u"c");
  // Live target rows are a, b and c at 0, 2 and 4. X goes to 0, Y to 2, and c has no partner left,
  // so it keeps its name and is marked for deletion.
  target->Assign(IRef<IZvBusinessObject>(source));
  EXPECT_EQ(target->RowName(0), u"X");
  EXPECT_EQ(target->RowName(1), u"smazaný");
  EXPECT_EQ(target->RowName(2), u"Y");
  EXPECT_EQ(target->RowName(3), u"označený");
  EXPECT_EQ(target->RowName(4), u"c");
  EXPECT_TRUE(ZvHasState(target->RowState(4), osMarkForDelete));
  // Two live rows were enough for two source rows, so nothing may be appended.
  EXPECT_EQ(target->Rows->Added, 0);

  // More source rows: the extra ones are appended unless they refuse.
  IRef<TCopyFirm> longer = Firm(), shorter = Firm();
  longer->AddRow(u"1");
  longer->AddRow(u"2");
  longer->AddRow(u"3");
  // A row marked for deletion in the source is not to be carried over.
  longer->AddRow(u"odmítá", marked);
  shorter->AddRow(u"p");
  shorter->AddRow(u"q");
  shorter->Assign(IRef<IZvBusinessObject>(longer));
  // "1" and "2" overwrite p and q, "3" is appended and the marked row is skipped: 2 + 1 = 3 rows,
  // one of them added.
  ASSERT_EQ(shorter->Rows->GetCount(), 3);
  EXPECT_EQ(shorter->RowName(2), u"3");
  EXPECT_EQ(shorter->Rows->Added, 1);

  // A source row that refuses has no counterpart: the next one pairs with
  // the target row, and the target keeps no row the source does not have.
  IRef<TCopyFirm> gapped = Firm(), old = Firm();
  gapped->AddRow(u"zrušený", marked);
  gapped->AddRow(u"B");
  old->AddRow(u"x");
  old->AddRow(u"y");
  old->Assign(IRef<IZvBusinessObject>(gapped));
  // The surplus row is marked but stays in the collection, so the count is still 2. B took
  // position 0 because pairing goes by live rows and not by index.
  ASSERT_EQ(old->Rows->GetCount(), 2);
  EXPECT_EQ(old->RowName(0), u"B");
  EXPECT_FALSE(ZvHasState(old->RowState(0), osMarkForDelete));
  EXPECT_TRUE(ZvHasState(old->RowState(1), osMarkForDelete));
  EXPECT_EQ(old->Rows->Added, 0);

  // FakeAssign leaves the collections alone and takes identity and state.
  IRef<TCopyFirm> fake = Firm();
  fake->AddRow(u"vlastní");
  longer->NewWithIdentity(u"0000000555");
  // The source has four rows and the target one; the target must keep just its own.
  fake->FakeAssign(IRef<IZvBusinessObject>(longer));
  EXPECT_EQ(fake->Rows->GetCount(), 1);
  EXPECT_EQ(fake->RowName(0), u"vlastní");
  EXPECT_EQ(fake->GetOID(), u"0000000555");
  EXPECT_EQ(fake->GetState(), longer->GetState());
}

TEST_F(BusObjCopy, CopiesOfSingleFields) {
  IRef<TCopyFirm> source = Firm(), target = Firm();
  Put(*source, 1, u"Jméno");
  Put(*source, 5, u"K");
  Put(*source, 4, u"45000");
  target->Refused = {5};
  target->Writes = 0;
  // With true as the last argument the copy respects Refused: Code is skipped without an error and
  // Name, listed after it, still gets through.
  target->CopyFieldValuesFrom(IRef<IZvBusinessObject>(source), std::vector<UnicodeString>{u"Code", u"Name"}, true);
  EXPECT_EQ(Value(*target, 5), u"");
  EXPECT_EQ(Value(*target, 1), u"Jméno");
  TStringList names;
  names.Add(u"Code");
  names.Add(u"Datum");
  // With false the refusal of Code is not honoured, so the same field that stayed empty above is
  // now written.
  target->CopyFieldValuesFrom(IRef<IZvBusinessObject>(source), &names, false);
  EXPECT_EQ(Value(*target, 5), u"K");
  EXPECT_EQ(target->GetFieldValueAsDateTime(u"Datum"), 45000);
  // One write from the first copy, Name, and two from the second, Code and Datum. The refused
  // field did not count as a write.
  EXPECT_EQ(target->Writes, 3);
  // Another type under the same name, or a name the source lacks.
  IRef<TTestRow> row = MakeObj<TTestRow>(app.Context());
  // The row has Amount as a string, and it has no Datum at all. Both cases must end in an
  // assertion and not in a silent skip.
  for (const char16_t* name : {u"Amount", u"Datum"}) {
    try {
      target->CopyFieldValueFrom(IRef<IZvBusinessObject>(row), name);
      ADD_FAILURE() << "no failure";
    } catch (const EAssertionFailed& e) {
      EXPECT_NE(UnicodeString(e.Message()).find(u"Assertion failure"), UnicodeString::npos);
    }
  }
}

TEST_F(BusObjCopy, CopiesOfUserFields) {
  IRef<TCopyFirm> source = Firm(true), all = Firm(true), importable = Firm(true);
  source->SetFieldValueAsInteger(u"U_A", 1);
  source->SetFieldValueAsInteger(u"U_B", 2);
  // With both flags false, U_A and U_B are copied although their kinds differ.
  all->CopyUserFieldValuesFrom(IRef<IZvBusinessObject>(source), false, false);
  EXPECT_EQ(all->GetFieldValueAsInteger(u"U_A"), 1);
  EXPECT_EQ(all->GetFieldValueAsInteger(u"U_B"), 2);
  importable->CopyUserFieldValuesFrom(IRef<IZvBusinessObject>(source), false, true);
  // U_A is not importable and was left out. It reads 0 and not its default 12, because Prefill was
  // not called on this firm.
  EXPECT_EQ(importable->GetFieldValueAsInteger(u"U_A"), 0);
  EXPECT_EQ(importable->GetFieldValueAsInteger(u"U_B"), 2);
}

TEST_F(BusObjCopy, ServerTimeIsAskedOnceBetweenResets) {
  IRef<TTestServerClock> clock = MakeObj<TTestServerClock>();
  app.Register(IZvServerDateTime::IID, IRef<IZvApplicationContextExtension>(clock));
  IRef<TCopyFirm> f = Firm();
  EXPECT_EQ(f->GetInternalValidateServerDateTime(), 45001);
  // The clock would answer with a later time if asked again, as 45002 below shows, so an equal
  // value proves that the first answer was kept.
  EXPECT_EQ(f->GetInternalValidateServerDateTime(), 45001);
  EXPECT_EQ(clock->Asked, 1);
  f->Invalidate();
  f->Validate(true);  // a validation run reads it again
  EXPECT_EQ(f->GetInternalValidateServerDateTime(), 45002);
  // The validation run and the read after it share one new question: 1 + 1 = 2.
  EXPECT_EQ(clock->Asked, 2);
}

TEST_F(BusObjCopy, PrefillNamesTheFieldWhoseDefaultItsTypeCannotTake) {
  struct Case {
    TZvDataType Type;
    const char16_t* Default;
  };
  for (const Case& c : {Case{dtInteger, u"abc"}, Case{dtDateTime, u"zítra"}}) {
    // A new space for each case brings a new definition, so code 1000004 is not registered twice
    // in the same one.
    users = MakeObj<TCopyUserSpace>(app.Context());
    TZvBusinessFieldDescRecord r;
    r.Name = u"U_Bad";
    r.Code = 1000004;
    r.DataType = c.Type;
    r.Kind = ZvFieldKinds({fkPersistent});
    r.UserFieldDef2 = IRef<IInterface>(MakeObj<TDefaultedField>(c.Default));
    users->Definition->RegisterField(r);
    // Made only after the bad field is registered and users points to the new space, so Prefill
    // meets U_Bad among the other user fields.
    IRef<TCopyFirm> f = Firm(true);
    try {
      f->Prefill();
      ADD_FAILURE() << S8(c.Default);
    } catch (const EConvertError& e) {
      // The message must quote the default as written and name the field, so a bad definition can
      // be found. The defaults "12" and "7" beside it convert, so only U_Bad may be reported.
      EXPECT_EQ(e.Message(), Format(u"Výchozí hodnotu \"%s\" uživatelské položky \"U_Bad\" nelze převést na typ "
                                    u"položky.",
                                    {UnicodeString(c.Default)}));
    }
  }
}

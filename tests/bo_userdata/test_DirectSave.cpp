// The direct save of user-defined fields: the UPDATE of the extra fields
// by name with bound values, the user-data save, the refusals before the
// save begins, names that may not reach the SQL text, and the object read
// again after every failure once the save has begun.
#include "UserDataSupport.h"

namespace {

class BoDirectSave : public UserDataFixture {
 protected:
  void SetUp() override {
    UserDataFixture::SetUp();
    // Registered as an optional field here; a later test registers the same code again as a forced
    // one to make the check fail.
    os->Add(u"U_Required", 1000005, dtString, ZvFieldKinds({fkPersistent}));
  }
  static void Put(TZvParameters& AValues, const UnicodeString& AName, const UnicodeString& AValue,
                  TZvDataType AType = dtString) {
    // The value always arrives as text and the parameter converts it to its own type, so a case
    // can pass 1 as dtInteger and differ from the field in type alone.
    AValues.NewFromDataType(AType, AName)->SetAsString(AValue);
  }
  void Keys(std::initializer_list<const char16_t*> ANames) {
    // The old rows go first, so the list replaces the primary key of table T; an empty list leaves
    // the table without a key.
    Sql().Exec(u"delete from KEYS where TBL = 'T'");
    int n = 0;
    for (const char16_t* k : ANames)
      Sql().Exec(u"insert into KEYS values('T', " + IntToStr(++n) + u", '" + UnicodeString(k) + u"')");
  }
  // The statements built since the last call that touch T.
  std::vector<UnicodeString> Updates() {
    std::vector<UnicodeString> r;
    for (const UnicodeString& s : Sql().BuiltSQL)
      if (s.rfind(u"update T", 0) == 0) r.push_back(s);
    // Clearing makes the call consume the statements: a second call reports just what was built in
    // between.
    Sql().BuiltSQL.clear();
    return r;
  }
};

}  // namespace

TEST_F(BoDirectSave, ExtraFieldsByOneUpdateUserDataByTheirSave) {
  IRef<TUdFirm> f = Loaded();
  TZvParameters values;
  Put(values, u"X_Code", u"new");
  Put(values, u"U_Note", u"poznámka");
  // Loading the firm may have built statements of its own, which must not be counted as part of
  // the save.
  Sql().BuiltSQL.clear();
  f->DirectSaveUserFields(&values);
  // U_Note is missing from the UPDATE on purpose: X_Code is a column of T, whereas U_Note is saved
  // with the user data under its code 1000002.
  EXPECT_EQ(Updates(), std::vector<UnicodeString>{u"update T set\r\nX_Code = :X_Code where ID = :ID"});
  EXPECT_EQ(Column(u"select X_CODE from T where ID = '0000000107'"), u"new");
  // The caller's list got the identifier.
  ASSERT_EQ(values.Count(), 3);
  EXPECT_EQ(values.GetParam(2)->Name(), u"ID");
  EXPECT_EQ(values.GetParam(2)->GetAsString(), u"0000000107");
  EXPECT_EQ(store->Stored(Packed(), u"0000000107").ParamAsString(u"1000002", u""), u"poznámka");
  // Saved, then read again.
  EXPECT_EQ(store->Calls, (std::vector<UnicodeString>{u"Fill USERDATA " + Packed() + u" 0000000107",
                                                      u"Save USERDATA " + Packed() + u" 0000000107"}));
  // Reading again leaves the user values unloaded; asking for U_Note two lines below fetches them
  // and returns what was stored.
  EXPECT_FALSE(f->GetUserFieldValuesLoaded());
  EXPECT_EQ(f->GetState(), 0);
  EXPECT_EQ(f->GetFieldValueAsString(u"U_Note"), u"poznámka");
  // Only user-data fields: no UPDATE at all.
  TZvParameters note;
  Put(note, u"U_Note", u"druhá");
  f->DirectSaveUserFields(&note);
  EXPECT_TRUE(Updates().empty());
  EXPECT_EQ(store->Stored(Packed(), u"0000000107").ParamAsString(u"1000002", u""), u"druhá");
}

TEST_F(BoDirectSave, RefusalsBeforeAnyStatement) {
  struct TCase {
    const char* Name;
    std::function<void(TZvParameters&)> Values;
    std::vector<const char16_t*> Keys;
    UnicodeString Message;
  };
  // Each case differs in the values passed or in the key of T. In the third nobody passes ID: the
  // save adds it by itself, and with a key of Site and Num that addition counts as changing a
  // field that is not the user's. In the fourth ID covers only half of the key.
  std::vector<TCase> cases = {
      {"system field", [](TZvParameters& v) { Put(v, u"ObjVersion", u"1", dtInteger); }, {u"ID"},
       u"Položka ObjVersion není na třídě TTestFirm zaregistrovaná"},
      {"type", [](TZvParameters& v) { Put(v, u"X_Code", u"1", dtInteger); }, {u"ID"},
       u"Položka X_Code na třídě TTestFirm má datový typ dtString, ale předaný parametr má datový typ dtInteger"},
      {"ID not a key", [](TZvParameters& v) { Put(v, u"X_Code", u"a"); }, {u"Site", u"Num"},
       u"Pokus o změnu neuživatelské položky TTestFirm.ID"},
      {"key incomplete", [](TZvParameters& v) { Put(v, u"X_Code", u"a"); }, {u"ID", u"Site"},
       u"Pro třídu TTestFirm nebyly zadány všechny hodnoty primárního klíče (ID, Site)"},
      {"no key", [](TZvParameters& v) { Put(v, u"X_Code", u"a"); }, {},
       u"Tabulka pro třídu TTestFirm nemá definovaný primární klíč"},
      {"key name", [](TZvParameters& v) { Put(v, u"X_Code", u"a"); }, {u"ID--"},
       u"Neplatný název \"ID--\" v příkazu uživatelských položek"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clears the key left by the previous case. The new key is inserted by the loop, because a
    // vector cannot be passed as the initializer list Keys takes.
    Keys(std::initializer_list<const char16_t*>());
    for (size_t i = 0; i < c.Keys.size(); ++i)
      Sql().Exec(u"insert into KEYS values('T', " + IntToStr(static_cast<int>(i)) + u", '" + c.Keys[i] + u"')");
    // Loaded after the key is in place, and anew for each case, so nothing a refused save did to
    // one object can affect the next case.
    IRef<TUdFirm> f = Loaded();
    TZvParameters values;
    c.Values(values);
    Sql().BuiltSQL.clear();
    ZvTestExpectError([&] { f->DirectSaveUserFields(&values); }, 1555, c.Message);
    EXPECT_TRUE(Updates().empty());
    // The column still holds old, so the refusal came before the row was touched.
    EXPECT_EQ(Column(u"select X_CODE from T where ID = '0000000107'"), u"old");
  }
}

TEST_F(BoDirectSave, ChangedObjectsAndClassesWithoutUserFields) {
  IRef<TUdFirm> f = Loaded();
  f->SetFieldValueAsString(u"Name", u"Upravená");
  TZvParameters values;
  Put(values, u"X_Code", u"a");
  store->Calls.clear();
  ZvTestExpectError([&] { f->DirectSaveUserFields(&values); }, 1555,
                    u"Objekt Firma: Upravená je změněn, není možné uložit uživatelské položky");
  // No refresh: the unsaved edit stays.
  EXPECT_EQ(f->GetFieldValueAsString(u"Name"), u"Upravená");
  // Still the one value: the refusal came before the identifier was appended.
  EXPECT_EQ(values.Count(), 1);
  // The base business object has no user-defined fields, so the call must raise instead of quietly
  // doing nothing.
  IRef<TZvCustomBusinessObject> base = MakeObj<TZvCustomBusinessObject>(kTestFirmClass);
  ZvTestExpectError([&] { base->DirectSaveUserFields(&values); }, 1555,
                    u"Třída TZvCustomBusinessObject nemá uživatelské položky");
  IRef<IZvBusinessObjectInternalUserData> direct =
      Supports<IZvBusinessObjectInternalUserData>(IRef<IZvBusinessObject>(f));
  EXPECT_TRUE(direct);
}

TEST_F(BoDirectSave, FailuresInsideTheSaveReadTheObjectAgain) {
  // A name the SQL text may not hold, though the structure knows it.
  os->Add(u"X_A;DROP", 800009, dtString);
  IRef<TUdFirm> f = Loaded();
  TZvParameters values;
  Put(values, u"X_A;DROP", u"a");
  // A valid user field travels with the bad name. Its value may not survive in memory, which the
  // check for an empty U_Note after the failure shows.
  Put(values, u"U_Note", u"v paměti");
  Sql().BuiltSQL.clear();
  ZvTestExpectError([&] { f->DirectSaveUserFields(&values); }, 1555,
                    u"Neplatný název \"X_A;DROP\" v příkazu uživatelských položek");
  // Other statements may have been built meanwhile, for instance by reading the object again; what
  // counts is that none of them begins with update T.
  EXPECT_TRUE(Sql().BuiltSQL.empty() || Updates().empty());
  EXPECT_EQ(f->GetFieldValueAsString(u"U_Note"), u"");  // read again: nothing stored
  EXPECT_EQ(f->GetState(), 0);

  // The user-data class reports a concurrent change.
  store->OnCall = [](const UnicodeString& ACall) {
    if (ACall.rfind(u"Save", 0) == 0) throw ZvError::Create(18, u"změněno", esSerious);
  };
  TZvParameters note;
  Put(note, u"U_Note", u"x");
  ZvTestExpectError([&] { f->DirectSaveUserFields(&note); }, 18, u"Záznam \"Firma A\" byl změněn jiným uživatelem.",
                    static_cast<int>(esFatal));
  // Removed before the checks, so the store works normally when the values are read back.
  store->OnCall = nullptr;
  EXPECT_EQ(f->GetFieldValueAsString(u"U_Note"), u"");
  EXPECT_EQ(f->GetState(), 0);

  // A failing user-field check.
  os->Definition->UnregisterField(1000005);
  os->Add(u"U_Required", 1000005, dtString, ZvFieldKinds({fkPersistent, fkForcedField}));
  IRef<TUdFirm> g = Loaded();
  TZvParameters empty;
  Put(empty, u"U_Note", u"y");
  try {
    g->DirectSaveUserFields(&empty);
    ADD_FAILURE() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 1555);
    EXPECT_EQ(UnicodeString(e.Message()),
              u"Chyba při validaci uživatelských položek \"Firma A\":\r\n"
              u"Povinná definovatelná položka \"U_Required\" není vyplněna.");
  }
  // The value y passed the list but not the check, so the object must not keep it.
  EXPECT_EQ(g->GetFieldValueAsString(u"U_Note"), u"");
}

namespace {

// Differs from the firm's class only in saying that changes are logged, which is what makes the
// save write a log record.
class TLoggedFirmClass : public TTestFirmClass {
 public:
  bool SupportsDataChangesLogging() const override { return true; }
};
const TLoggedFirmClass& LoggedFirmClass() {
  static TLoggedFirmClass c;
  return c;
}
class TLoggedFirm : public TTestBufferObject {
 public:
  // Uses the firm's class identifier with the logging class object, so to the store and the
  // structure it is the same firm.
  explicit TLoggedFirm(IRef<IZvApplicationContext> AContext)
      : TTestBufferObject(kTestFirmClass, LoggedFirmClass(), std::move(AContext)) {
    Own = {1, 3, 4, 5, 6, 7, 9};
    Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
    Collections[8] = MakeObj<TTestCollection>();
  }
  bool IsCollectionLoaded(int32_t) override { return false; }
  // The count comes first, so an object without a value for code 1 gives an empty name instead of
  // going through a missing entry.
  UnicodeString GetDisplayName() override { return Values.count(1) ? Values[1]->GetAsString() : UnicodeString(); }
};

// The log class's record: the change list it was given and how often it
// was saved.
class TLogRecord : public TZvBusinessObjectStub, public virtual IZvDataChangesLog {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvDataChangesLog, IZvBusinessObject>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  void SetExplicitTransaction(bool) override {}
  void NewWithoutIdentity() override {}
  void Save() override { ++Saves; }
  void SetCLSID(const UnicodeString&) override {}
  void SetObj_ID(const UnicodeString&) override {}
  void SetStatus(int32_t AValue) override { Status = AValue; }
  // The stream is parsed at once into a list of its own, so the test can look at the changes after
  // the save has finished with the stream.
  void SetLogData(TStream* AValue) override {
    Data = std::make_unique<TZvParameters>();
    Data->LoadFromStream(*AValue);
  }
  void SetObjectName(const UnicodeString&) override {}
  TZvLogDataFormat GetLogDataFormat() override { return ldfBinary; }
  void SetLogDataFormat(TZvLogDataFormat) override {}
  int Saves = 0;
  // Starts at -1, so the expected status 1 can only come from a call of SetStatus.
  int32_t Status = -1;
  std::unique_ptr<TZvParameters> Data;
};

}  // namespace

TEST_F(BoDirectSave, ALoggedClassRecordsTheChangedUserFields) {
  world.DefineClassObject(CLSID_ZvDataChanges).DataChanges = {{Packed(), 2}};
  std::vector<IRef<TLogRecord>> records;
  factory->MakeOther = [&](const TGUID& ACLSID) -> IRef<IInterface> {
    if (ACLSID == kTestFirmClass)
      return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TLoggedFirm>(app.Context()).get()));
    if (ACLSID == CLSID_ZvDataChangesLog) {
      records.push_back(MakeObj<TLogRecord>());
      return IRef<IInterface>(static_cast<IZvBusinessObject*>(records.back().get()));
    }
    return OtherClass(ACLSID);
  };
  // Puts an old value into the store before the firm is loaded, so the log has something to set
  // against the new one.
  Store(1000002, u"stará");
  IRef<TLoggedFirm> f(dynamic_cast<TLoggedFirm*>(os->CreateObject(kTestFirmClass).get()));
  f->Load(u"0000000107", nullptr);
  TZvParameters values;
  Put(values, u"U_Note", u"nová");
  f->DirectSaveUserFields(&values);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->Saves, 1);
  EXPECT_EQ(records[0]->Status, 1);
  ASSERT_TRUE(records[0]->Data);
  // The entry is named after the field with a suffix, U_Note;0. It carries the new value itself
  // and the old one as its first nested parameter.
  TZvParameter* note = records[0]->Data->ParamByName(u"U_Note;0");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->GetAsString(), u"nová");
  EXPECT_EQ(note->GetParam(0)->GetAsString(), u"stará");
}

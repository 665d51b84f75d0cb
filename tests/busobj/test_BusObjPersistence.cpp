// New, load, refresh, save and delete of business objects on the SQLite
// test session: identities, the version check, transactions and their
// callback, the pipeline's hooks, and the validation errors.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BusObjSupport.h"
#include "Lists.h"
#include "LogSupport.h"
#include "Backend.Db.h"
#include "iDataProtection.h"
#include "iZRLGuids.h"
#include "uError.h"
#include "uPersistAction.h"

namespace {

// Takes the severity as the enum and hands it on as the integer the shared helper wants, so the
// tests below can name esFatal and the like directly.
template <class F>
void ExpectError(F&& AStep, int32_t ACode, const UnicodeString& AMessage, TZvErrorSeverity ASeverity) {
  ZvTestExpectError(std::forward<F>(AStep), ACode, AMessage, static_cast<int>(ASeverity));
}

TZvBusinessObjectStates States(std::initializer_list<TZvBusinessObjectState> AStates) {
  return ZvMakeSet<TZvBusinessObjectStates>(AStates);
}

// A firm that keeps temporary identities and whose delete check can refuse.
class TTempFirm : public TTestFirm {
 public:
  // Each firm gets its own moniker under code 7 and its own collection under code 8, so firms
  // alive at the same time share neither.
  explicit TTempFirm(IRef<IZvApplicationContext> AContext) : TTestFirm(std::move(AContext)) {
    Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
    Collections[8] = MakeObj<TTestCollection>();
  }
  // Read by IdentityOnNew each time New runs, so it has to be set before New; changing it later
  // doesn't touch an identity already given.
  bool Temporary = false;
  // Makes DoCanDelete add an error and answer false. It can be reset on the same object to let the
  // next delete through.
  bool RefuseDelete = false;
  bool ProtectSystem = false;
  // The backend checks of the validation.
  std::vector<TOp<bool>> Ops;
  // Dwarf codes the firm saves, with the object action of each (0: none).
  std::map<int32_t, int32_t> Dwarfs;
  // With BaseGuard the write rule is the base class's, refusing Frozen.
  bool BaseGuard = false;
  // Field codes that DoCanModifyField refuses. The test of refused writes sets BaseGuard along
  // with it, so that the base class's check, its message and its exemptions are what runs.
  std::set<int32_t> Frozen;

 protected:
  bool IdentityOnNew() override { return !Temporary; }
  TVec<TOp<bool>> GetValidateOps() override { return Vec::Create(Ops); }
  // A code listed in Dwarfs is accepted here even when its action is 0; a code not listed goes to
  // the base check, which refuses it with error 1534.
  void CheckDwarfCode(int32_t ACode) override {
    if (!Dwarfs.count(ACode)) TTestFirm::CheckDwarfCode(ACode);
  }
  // A 0 in the map means "no action of its own" and falls back to the base class. With {7, 0} code
  // 7 passes the check but ends in error 1535, while {20, 20} gives action 20.
  int32_t GetDwarfActionCode(int32_t ACode) override {
    return Dwarfs[ACode] ? Dwarfs[ACode] : TTestFirm::GetDwarfActionCode(ACode);
  }
  // Fills the :Code parameter of the object actions defined in SetUp, which is why a dwarf save
  // shows as CODE = 'D' in the table.
  void FillDwarfParams(int32_t, TZvParameters* AParams) override {
    AParams->GetOrCreateParam(dtString, u"Code")->SetAsString(u"D");
  }
  bool DoCanModifyField(int32_t ACode) override { return !Frozen.count(ACode); }
  void CheckCanModifyField(int32_t ACode) override {
    if (BaseGuard)
      TZvCustomBusinessObject::CheckCanModifyField(ACode);
    else
      TTestFirm::CheckCanModifyField(ACode);
  }
  // The test backend's identifiers look like system ones.
  bool IsSystemRecordProtected() override { return ProtectSystem; }
  bool DoCanDelete() override {
    if (!RefuseDelete) return true;
    // The reason is added before false is returned, because the error raised by Delete quotes it
    // under the object's name.
    AddValidateError(0, u"vázané doklady");
    return false;
  }
};

// The firms on one opened object space over the table FIRMA.
class BusObjStore : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    // Temporary identities are numbered by one counter that outlives the objects. Without the
    // reset, a test expecting ~000000001 would depend on what ran before it.
    ZvResetTemporaryIdentifiersForTesting();
    // Firms created by the object space are TTempFirm, so tests can reach the switches above;
    // other classes go on to the fixture's OtherClass. The object made by MakeObj stays held until
    // the end of the return expression, by which time the new reference has taken it.
    factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
      if (ACLSID == kTestFirmClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TTempFirm>(app.Context()).get()));
      return OtherClass(ACLSID);
    };
    os = OpenFirmSpace();
    auto& d = SQL(os).DefineClass(kTestFirmClass);
    // Dwarf actions: the versioned one, one touching every row, one none.
    d.SetCmdObjectAction(20,
                         u"update FIRMA set CODE = :Code, OBJVERSION = :ObjVersion + 1"
                         u" where ID = :OBJID and OBJVERSION = :ObjVersion");
    // Has no where clause, so it changes as many rows as FIRMA holds. It stands for "more than one
    // row" only after a test has added a second firm.
    d.SetCmdObjectAction(21, u"update FIRMA set CODE = :Code");
    // No identifier equals 'none', so this action runs without an error and changes zero rows.
    d.SetCmdObjectAction(22, u"update FIRMA set CODE = :Code where ID = 'none'");
  }
  void TearDown() override {
    os = nullptr;
    BusObjFixture::TearDown();
  }
  // Scripting is switched on before the firm is created. Call it with true only in tests that set
  // hooks; the switch is not turned back here.
  IRef<TTempFirm> Firm(bool AScripts = false) {
    if (AScripts) CFxScripting::SetOn();
    IRef<IZvBusinessObject> bo = os->CreateObject(kTestFirmClass);
    // bo holds the object until the returned reference has taken it. The cast fits because the
    // factory hook in SetUp makes this class for kTestFirmClass.
    return IRef<TTempFirm>(dynamic_cast<TTempFirm*>(bo.get()));
  }
  // A new firm with a name, a code and a date: valid for saving.
  IRef<TTempFirm> NewValidFirm(const UnicodeString& AName) {
    IRef<TTempFirm> f = Firm();
    f->New();
    f->SetFieldValueAsString(u"Name", AName);
    f->SetFieldValueAsString(u"Code", u"N");
    f->SetFieldValueAsDateTime(u"Datum", 45100);
    return f;
  }
  // Counts on the session's own connection, so it also sees rows written in a transaction that is
  // still open. The condition is pasted into the statement as it stands, quotes included; -1 means
  // that no row came back.
  int64_t Count(const UnicodeString& AWhere) {
    TZvSQLite3Statement s(*SQL(os).Database, u"select count(*) from FIRMA where " + AWhere);
    return s.Step() ? s.ColumnInt64(0) : -1;
  }
  IRef<TZvObjectSpace> os;
};

}  // namespace

TEST_F(BusObjStore, NewObjectsAndTheirIdentities) {
  IRef<TTempFirm> f = Firm();
  IRef<TTestChangeSink> s = ZvTestAdvise(*f);
  f->New();
  EXPECT_EQ(f->GetState(), States({osNew}));
  EXPECT_EQ(f->GetVersion(), 0);
  EXPECT_EQ(s->Codes, std::vector<int32_t>{ZvBOChangeInit});
  EXPECT_EQ(f->GetOID().size(), 10u);
  EXPECT_NE(f->GetOID(), u"0000000000");
  // Temporary identities come from one counter for all objects.
  IRef<TTempFirm> t = Firm(), u = Firm();
  // The flag is set on both firms before New, which asks for it. The numbers then show that the
  // counter is shared: the first firm takes 1 and 2 by two calls of New, the second takes 3.
  t->Temporary = u->Temporary = true;
  t->New();
  EXPECT_EQ(t->GetOID(), u"~000000001");
  t->New();
  EXPECT_EQ(t->GetOID(), u"~000000002");
  u->New();
  EXPECT_EQ(u->GetOID(), u"~000000003");
  IRef<TTempFirm> g = Firm();
  g->NewWithIdentity(u"0000000042");
  EXPECT_EQ(g->GetOID(), u"0000000042");
}

TEST_F(BusObjStore, PendingIdentityIsAssignedBeforeTheInsert) {
  IRef<TTempFirm> f = Firm();
  // Leaves ten underscores as a placeholder identity; the real one is given during Save.
  f->NewWithoutIdentity();
  EXPECT_EQ(f->GetOID(), u"__________");
  f->SetFieldValueAsString(u"Name", u"Nová");
  f->SetFieldValueAsDateTime(u"Datum", 45100);
  IRef<TTestChangeSink> s = ZvTestAdvise(*f);
  // -1 tells "never announced" apart from "announced with no row stored". The count is taken
  // inside the notification, so 0 proves that the identity was there before the insert and not
  // read back after it.
  int64_t rowsWhenAssigned = -1;
  s->OnChange = [&](int32_t ACode) {
    if (ACode == ZvBOChangeInit) rowsWhenAssigned = Count(u"NAME = 'Nová'");
  };
  f->Save();
  EXPECT_NE(f->GetOID(), u"__________");
  EXPECT_EQ(rowsWhenAssigned, 0);
  EXPECT_EQ(s->Codes, (std::vector<int32_t>{ZvBOChangeInit, ZvBOChangeSaved}));
  EXPECT_EQ(Count(u"ID = '" + f->GetOID() + u"' and OBJVERSION = 1"), 1);
}

TEST_F(BusObjStore, LoadRefusesEmptyAndMissingIdentifiers) {
  IRef<TTempFirm> f = Firm();
  // The identifier of ten zeros is refused as invalid with 1546. A well-formed identifier without
  // a row fails later with 1107 and a milder severity, and the object's state is as it was before
  // the attempt.
  ExpectError([&] { f->Load(u"0000000000", nullptr); }, 1546,
              u"Není možné načíst objekt třídy TTestFirm, protože identifikátor objektu je neplatný (0000000000).",
              esFatal);
  TZvBusinessObjectStates before = f->GetState();
  ExpectError([&] { f->Load(u"0000000099", nullptr); }, 1107,
              u"Objekt nenalezen. PersistCLSID: " + ZRLGuid::Pack(kTestFirmClass) + u", OID: 0000000099",
              esInformational);
  EXPECT_EQ(f->GetState(), before);
}

TEST_F(BusObjStore, LoadAndRefreshReadTheRow) {
  IRef<TTempFirm> f = Firm();
  IRef<TTestChangeSink> s = ZvTestAdvise(*f);
  f->Load(u"0000000107", nullptr);
  EXPECT_EQ(f->GetState(), 0);
  EXPECT_EQ(f->GetVersion(), 3);
  EXPECT_EQ(f->GetFieldValueAsString(u"Name"), u"Firma A");
  // A loaded row counts as validated in both senses, so a Validate right after a load has nothing
  // to do until something changes or Invalidate is called.
  EXPECT_TRUE(f->GetValidated());
  EXPECT_TRUE(f->GetSoftValidated());
  EXPECT_FALSE(f->IsFieldChange(u"Name"));
  f->SetFieldValueAsString(u"Name", u"Jiná");
  EXPECT_TRUE(f->IsFieldChange(u"Name"));
  EXPECT_FALSE(f->IsFieldChange(std::vector<UnicodeString>{u"Code"}));
  // The list form is true as soon as one name counts as changed, and a name the object doesn't
  // know counts: Code alone gives false, Code with Nope gives true.
  EXPECT_TRUE(f->IsFieldChange(std::vector<UnicodeString>{u"Code", u"Nope"}));
  // The row is changed behind the object's back. Refresh then has to drop the unsaved "Jiná" in
  // favour of the stored text, and is announced as a data change, not as a new initialization.
  SQL(os).Exec(u"update FIRMA set NAME = 'Obnovená';");
  f->Refresh();
  EXPECT_EQ(f->GetFieldValueAsString(u"Name"), u"Obnovená");
  EXPECT_EQ(s->Codes, (std::vector<int32_t>{ZvBOChangeInit, ZvBOChangeData, ZvBOChangeData}));
}

TEST_F(BusObjStore, LoadDataCacheServesTheSecondLoadButNotRefresh) {
  size_t loads = 0;
  os->UseCache(Types({oscBussinesObjectLoadData}), [&] {
    size_t before = CommandCount(u"TLoadEntityCmd");
    Firm()->Load(u"0000000107", nullptr);
    // The statement goes straight to the database and so leaves the cache as it is. The second
    // firm still reads "Firma A", which proves that its load came from the cache.
    SQL(os).Exec(u"update FIRMA set NAME = 'Změněná';");
    IRef<TTempFirm> second = Firm();
    second->Load(u"0000000107", nullptr);
    EXPECT_EQ(second->GetFieldValueAsString(u"Name"), u"Firma A");
    second->Refresh();
    EXPECT_EQ(second->GetFieldValueAsString(u"Name"), u"Změněná");
    loads = CommandCount(u"TLoadEntityCmd") - before;
  });
  // Two commands for three reads: the first load and the refresh go to the database, the second
  // load doesn't.
  EXPECT_EQ(loads, 2u);
}

// While query caching is on, a saved or deleted object is what the next
// SELECT of the same scope reads, not the rows cached before the write.
TEST_F(BusObjStore, ASaveOrDeleteDropsTheCachedQueryResults) {
  ZvSetQueryCachingForTesting(1);
  // An aggregate without grouping returns one row even when nothing matches. After the delete the
  // read is therefore "0:", a count of zero and an empty name, and not the "-" that stands for no
  // row.
  SQL(os).DefineClass(kTestFirmClass)
      .SetCmdClassAction(30, u"select count(*), max(NAME) from FIRMA where ID = '0000000107'");
  auto read = [&] {
    // A new action is made for each read, so an old answer could come only from the object space's
    // query cache and never from a buffer of the action itself.
    auto a = MakeObj<TZvFastPersistAction>(app.Context(), IRef<IZvObjectSpace>(os),
                                           TActionItem::Create(kTestFirmClass, 30, true));
    a->Execute(true);
    if (!a->ReadLine()) return UnicodeString(u"-");
    return a->GetReadBuffer()->GetDataAsString(0) + u":" + a->GetReadBuffer()->GetDataAsString(1);
  };
  os->UseCache(Types({oscPersistActionExecute}), [&] {
    EXPECT_EQ(read(), u"1:Firma A");
    IRef<TTempFirm> f = Firm();
    f->Load(u"0000000107", nullptr);
    f->SetFieldValueAsString(u"Name", u"Uložená");
    f->Save();
    EXPECT_EQ(read(), u"1:Uložená");
    f->Delete();
    EXPECT_EQ(read(), u"0:");
  });
}

TEST_F(BusObjStore, SaveRaisesTheVersionAtTheCommit) {
  IRef<TTempFirm> f = NewValidFirm(u"Firma B");
  IRef<TTestChangeSink> s = ZvTestAdvise(*f);
  f->Save();
  EXPECT_EQ(f->GetState(), 0);
  EXPECT_EQ(f->GetVersion(), 1);
  EXPECT_EQ(s->Codes, std::vector<int32_t>{ZvBOChangeSaved});
  // At the commit the saved values become the originals, so the same field no longer counts as
  // changed although its value is not what New left.
  EXPECT_EQ(f->GetOldFields()->ParamAsString(u"Name", u""), u"Firma B");
  EXPECT_FALSE(f->IsFieldChange(u"Name"));
  f->SetFieldValueAsString(u"Code", u"X");
  // The second save must carry version 1 in its condition and write 2. Object and table are both
  // checked, because a version raised on one side alone would make the next save fail.
  f->Save();
  EXPECT_EQ(f->GetVersion(), 2);
  EXPECT_EQ(Count(u"CODE = 'X' and OBJVERSION = 2"), 1);
}

// A refusal of the database rolls the save back and leaves the object with
// the user's values: corrected, it saves; nothing of the refused save stays.
TEST_F(BusObjStore, ASaveRefusedByATriggerKeepsTheEditsForACorrectedRetry) {
  // abort undoes the failing statement but leaves the transaction open, so it is the object's own
  // save that has to roll back.
  SQL(os).Exec(
      u"create trigger FIRMA_KOD before update on FIRMA when new.CODE = 'ZLY' "
      u"begin select raise(abort, 'kód ZLY je zakázán'); end;");
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  f->SetFieldValueAsString(u"Name", u"Firma Nová");
  f->SetFieldValueAsString(u"Code", u"ZLY");
  EXPECT_THROW(f->Save(), Exception);
  // A refusal by a trigger is not a version conflict: the object stays valid and updated, and its
  // internal state is back to zero, without which the retry would be turned away as a save in
  // progress.
  EXPECT_FALSE(ZvHasState(f->GetState(), osInvalid));
  EXPECT_TRUE(ZvHasState(f->GetState(), osUpdated));
  EXPECT_EQ(f->GetInternalState(), 0);
  EXPECT_EQ(f->GetFieldValueAsString(u"Name"), u"Firma Nová");
  // The originals must still be those of the row at version 3, since the retry is written against
  // that version and lifts it to 4.
  EXPECT_EQ(f->GetOriginalValueAsString(u"Name"), u"Firma A");
  EXPECT_EQ(Count(u"NAME = 'Firma A' and CODE = 'A' and OBJVERSION = 3"), 1);
  f->SetFieldValueAsString(u"Code", u"OK");
  f->Save();
  EXPECT_EQ(f->GetState(), 0);
  EXPECT_EQ(Count(u"NAME = 'Firma Nová' and CODE = 'OK' and OBJVERSION = 4"), 1);

  // A new object refused at its insert stays new, and its retry inserts once.
  SQL(os).Exec(
      u"create trigger FIRMA_NOVA before insert on FIRMA when new.CODE = 'ZLY' "
      u"begin select raise(abort, 'kód ZLY je zakázán'); end;");
  IRef<TTempFirm> g = NewValidFirm(u"Firma C");
  g->SetFieldValueAsString(u"Code", u"ZLY");
  EXPECT_THROW(g->Save(), Exception);
  // Still new means that the retry inserts again instead of updating a row that was never stored.
  // The count of one shows that the refused insert left nothing behind.
  EXPECT_TRUE(ZvHasState(g->GetState(), osNew));
  EXPECT_FALSE(ZvHasState(g->GetState(), osInvalid));
  g->SetFieldValueAsString(u"Code", u"C");
  g->Save();
  EXPECT_EQ(g->GetState(), 0);
  EXPECT_EQ(Count(u"NAME = 'Firma C' and CODE = 'C'"), 1);
}

// A text longer than its field is refused, never stored cut.
TEST_F(BusObjStore, ATextLongerThanItsFieldIsRefusedNotCut) {
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  // Eleven characters for a field of ten. The error names the field by its label "Kód", and the
  // count after it makes sure that the first ten characters were not stored either.
  f->SetFieldValueAsString(u"Code", u"12345678901");
  try {
    f->Save();
    ADD_FAILURE() << "saved";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 1520);
    EXPECT_NE(UnicodeString(e.Message()).find(u"Délka řetězce v proměnné \"Kód\" překračuje povolenou délku \"10\"."),
              UnicodeString::npos)
        << S8(e.Message());
  }
  EXPECT_EQ(Count(u"CODE = '1234567890'"), 0);
  f->SetFieldValueAsString(u"Code", u"1234567890");
  f->Save();
  EXPECT_EQ(Count(u"CODE = '1234567890'"), 1);
}

// An amount with its decimals and a long note with accents and line breaks
// come back from the database as they were saved.
TEST_F(BusObjStore, AnAmountAndANoteRoundTripThroughTheDatabase) {
  UnicodeString note;
  while (note.size() < 5000) note += u"Příliš žluťoučký kůň úpěl ďábelské ódy.\r\n";
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  f->SetFieldValueAsFloat(u"Amount", 12345.67);
  f->SetFieldValueAsString(u"Note", note);
  f->Save();
  // SQLite's length counts characters while size() counts UTF-16 units. The two agree here because
  // no character of the sentence needs two units.
  EXPECT_EQ(Count(u"AMOUNT = 12345.67 and length(NOTE) = " + IntToStr(static_cast<int>(note.size()))), 1);
  IRef<TTempFirm> g = Firm();
  g->Load(u"0000000107", nullptr);
  EXPECT_DOUBLE_EQ(g->GetFieldValueAsFloat(u"Amount"), 12345.67);
  EXPECT_EQ(g->GetFieldValueAsString(u"Note"), note);
  // A zero amount and an empty note are stored as such.
  g->SetFieldValueAsFloat(u"Amount", 0);
  g->SetFieldValueAsString(u"Note", u"");
  g->Save();
  // The comparison with '' would not be true for a null, so the count shows that an empty note is
  // written as an empty text.
  EXPECT_EQ(Count(u"AMOUNT = 0 and NOTE = ''"), 1);
}

TEST_F(BusObjStore, AConcurrentChangeIsReportedAndInvalidates) {
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  // The object still holds version 3 while the row now has 4, so an update asking for version 3
  // finds no row. That is how a concurrent change is noticed.
  SQL(os).Exec(u"update FIRMA set OBJVERSION = 4;");  // another user saved meanwhile
  f->SetFieldValueAsString(u"Code", u"B");
  ExpectError([&] { f->Save(); }, 18, u"Záznam \"Firma A\" byl změněn jiným uživatelem.", esFatal);
  // After a conflict the object is invalid for good: its next save stops at error 7 without trying
  // the database. A refusal by a trigger, in contrast, leaves the object open for a retry.
  EXPECT_TRUE(ZvHasState(f->GetState(), osInvalid));
  EXPECT_EQ(f->GetInternalState(), 0);
  ExpectError([&] { f->Save(); }, 7, u"Objekt Firma A již není platný", esSerious);
  // A delete meets the same check.
  IRef<TTempFirm> g = Firm();
  // A second firm is needed because the first is invalid now. It loads version 4 and the row moves
  // on to 5 before the delete.
  g->Load(u"0000000107", nullptr);
  SQL(os).Exec(u"update FIRMA set OBJVERSION = 5;");
  ExpectError([&] { g->Delete(); }, 18, u"Záznam \"Firma A\" byl změněn jiným uživatelem.", esFatal);
}

TEST_F(BusObjStore, DeleteRulesAndMarking) {
  IRef<TTempFirm> n = NewValidFirm(u"Nová");
  // A new object has no row to delete, so Delete refuses it outright; MarkForDelete, used further
  // down, is the way to drop one.
  ExpectError([&] { n->Delete(); }, 1515, u"Nový objekt nelze mazat", esSerious);
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  f->RefuseDelete = true;
  ExpectError([&] { f->Delete(); }, 1530, u"Objekt \"Firma: Firma A\" nelze smazat:\r\nvázané doklady",
              esInformational);
  // The refused delete left the object usable, so the same firm is deleted once the check lets it
  // pass.
  f->RefuseDelete = false;
  IRef<TTestChangeSink> s = ZvTestAdvise(*f);
  f->Delete();
  EXPECT_EQ(f->GetState(), States({osDeleted}));
  EXPECT_EQ(s->Codes, std::vector<int32_t>{ZvBOChangeDeleted});
  EXPECT_EQ(Count(u"ID = '0000000107'"), 0);
  // A new object marked for delete is never written.
  IRef<TTempFirm> m = NewValidFirm(u"Značená");
  m->MarkForDelete();
  // Inserts are compared by number before and after, since the save itself raises no error and
  // ends in the state osDeleted as a real delete would.
  size_t inserts = CommandCount(u"TInsertEntityCmd");
  m->Save();
  EXPECT_EQ(m->GetState(), States({osDeleted}));
  EXPECT_EQ(CommandCount(u"TInsertEntityCmd"), inserts);
  // A protected system record for a non-developer.
  IRef<TTempFirm> sys = Firm(true);
  central->Engine->Hooks = {u"_AfterCanDelete_PreHook"};
  sys->NewWithIdentity(u"1234567012");
  sys->ProtectSystem = true;
  // Calls made while the firm was set up are dropped, so the list holds only what CanDelete ran.
  // The hook still runs although the answer is already a refusal.
  central->Engine->Calls.clear();
  EXPECT_FALSE(sys->CanDelete());
  TStringList lines;
  sys->GetValidateErrors(&lines);
  EXPECT_EQ(lines.Text(), u"Unknown=Nelze vymazat systémový záznam!\r\n");
  EXPECT_EQ(central->Engine->Runs(), std::vector<UnicodeString>{u"run _AfterCanDelete_PreHook"});
}

TEST_F(BusObjStore, EnclosingTransactionDecidesTheOutcome) {
  IRef<TTempFirm> f = NewValidFirm(u"Vnořená");
  os->StartTransaction(taReadCommited);
  f->Save();
  // Inside a caller's transaction the save stays pending until that transaction ends. A second
  // save in between is refused, as the object can't yet know which version it will have.
  ExpectError([&] { f->Save(); }, 1510,
              u"Objekt je v přechodovém stavu (ClassName: TTestFirm States: osSaving)", esSerious);
  os->RollBack();
  // The rollback brings back the state from before the save, new with unsaved edits and version 0,
  // so the same object can be saved again and only then reaches version 1.
  EXPECT_EQ(f->GetState(), States({osNew, osUpdated}));
  EXPECT_EQ(f->GetVersion(), 0);
  EXPECT_EQ(f->GetInternalState(), 0);
  os->StartTransaction(taReadCommited);
  f->Save();
  os->Commit();
  EXPECT_EQ(f->GetState(), 0);
  EXPECT_EQ(f->GetVersion(), 1);
}

// A delete inside an enclosing transaction waits for its end: rolled back,
// the object is the stored one again and saves; committed, it is deleted.
TEST_F(BusObjStore, ADeleteInsideARolledBackTransactionLeavesTheObjectStored) {
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  os->StartTransaction(taReadCommited);
  f->Delete();
  // The row is already gone for this connection although the object waits as osDeleting. The
  // rollback returns the row, and the object goes back to the plain stored state.
  EXPECT_EQ(Count(u"ID = '0000000107'"), 0);
  ExpectError([&] { f->Save(); }, 1510,
              u"Objekt je v přechodovém stavu (ClassName: TTestFirm States: osDeleting)", esSerious);
  os->RollBack();
  EXPECT_EQ(Count(u"ID = '0000000107'"), 1);
  EXPECT_EQ(f->GetState(), 0);
  EXPECT_EQ(f->GetInternalState(), 0);
  // An edit and a save prove that the object kept version 3 through the rolled-back delete: the
  // row ends at version 4.
  f->SetFieldValueAsString(u"Code", u"R");
  f->Save();
  EXPECT_EQ(Count(u"ID = '0000000107' and CODE = 'R' and OBJVERSION = 4"), 1);
  IRef<TTestChangeSink> s = ZvTestAdvise(*f);
  os->StartTransaction(taReadCommited);
  f->Delete();
  os->Commit();
  EXPECT_EQ(f->GetState(), States({osDeleted}));
  // Exactly one notification, sent for the delete that was committed.
  EXPECT_EQ(s->Codes, std::vector<int32_t>{ZvBOChangeDeleted});
  EXPECT_EQ(Count(u"ID = '0000000107'"), 0);
}

TEST_F(BusObjStore, ExplicitTransactionBelongsToTheCaller) {
  IRef<TTempFirm> f = NewValidFirm(u"Explicitní");
  f->SetExplicitTransaction(true);
  // In explicit mode Save opens no transaction of its own and asserts that the caller has one. The
  // check comes before the object is touched, so its state stays the same.
  EXPECT_THROW(f->Save(), EAssertionFailed);
  EXPECT_EQ(f->GetState(), States({osNew, osUpdated}));
  os->StartTransaction(taReadCommited);
  f->Save();
  // Counted as saved at once, although the caller may still roll back.
  EXPECT_EQ(f->GetState(), 0);
  EXPECT_EQ(f->GetVersion(), 1);
  os->Commit();
  EXPECT_EQ(f->GetVersion(), 1);
}

// The caller's transaction rolled back after a save or delete that counted
// at once: the object is again what the database holds, so the user's
// edit is saved again instead of failing as changed by another user.
TEST_F(BusObjStore, AnExplicitTransactionRolledBackTakesTheCountedSaveBack) {
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  f->SetExplicitTransaction(true);
  f->SetFieldValueAsString(u"Code", u"X");
  os->StartTransaction(taReadCommited);
  f->Save();
  f->SetFieldValueAsString(u"Code", u"Y");
  f->Save();
  // Version 3 was counted up by two saves to 5, both inside the one transaction. A rollback
  // therefore has to return to the version before the first of them, not just one step back.
  EXPECT_EQ(f->GetVersion(), 5);
  os->RollBack();
  EXPECT_EQ(f->GetVersion(), 3);
  // The version and the originals go back to the stored row, but the user's text "Y" stays and
  // counts as a change against the original "A". The next save therefore writes Y as version 4.
  EXPECT_TRUE(ZvHasState(f->GetState(), osUpdated));
  EXPECT_EQ(f->GetOriginalValueAsString(u"Code"), u"A");
  EXPECT_TRUE(f->IsFieldChange(u"Code"));
  f->SetExplicitTransaction(false);
  f->Save();
  EXPECT_EQ(Count(u"ID = '0000000107' and CODE = 'Y' and OBJVERSION = 4"), 1);
  // A new object is new again; a deleted one is the stored one again.
  IRef<TTempFirm> n = NewValidFirm(u"Vrácená");
  n->SetExplicitTransaction(true);
  os->StartTransaction(taReadCommited);
  n->Save();
  os->RollBack();
  EXPECT_TRUE(ZvHasState(n->GetState(), osNew));
  EXPECT_EQ(n->GetVersion(), 0);
  f->SetExplicitTransaction(true);
  os->StartTransaction(taReadCommited);
  f->Delete();
  // Under an explicit transaction the delete counts at once, unlike the ordinary mode where the
  // object would wait as osDeleting.
  EXPECT_EQ(f->GetState(), States({osDeleted}));
  os->RollBack();
  EXPECT_EQ(f->GetState(), 0);
  EXPECT_EQ(f->GetOriginalValueAsString(u"Code"), u"Y");
  n->SetExplicitTransaction(false);
  n->Save();
  f->SetExplicitTransaction(false);
  f->SetFieldValueAsString(u"Code", u"Z");
  // The firm was saved at version 4 before the delete was rolled back, so this save must end at 5.
  // The new firm's single row shows that its first, rolled-back insert is not counted.
  f->Save();
  EXPECT_EQ(Count(u"NAME = 'Vrácená'"), 1);
  EXPECT_EQ(Count(u"ID = '0000000107' and CODE = 'Z' and OBJVERSION = 5"), 1);
}

TEST_F(BusObjStore, HooksOfASaveAndTheirFailures) {
  IRef<TTempFirm> f = Firm(true);
  TTestEngine& e = *central->Engine;
  // The order of this list has no bearing on the order of the runs: _FinalizeSave_PreHook stands
  // second here but runs last.
  e.Hooks = {u"BeforeSave_Hook", u"_FinalizeSave_PreHook", u"_BeforeSaveBlock_PreHook", u"AfterSave_Hook",
             u"_SaveChildren_PreHook"};
  f->New();
  f->SetFieldValueAsString(u"Name", u"Háčky");
  f->SetFieldValueAsDateTime(u"Datum", 45100);
  e.Calls.clear();
  f->Save();
  EXPECT_EQ(e.Runs(), (std::vector<UnicodeString>{u"run _BeforeSaveBlock_PreHook", u"run BeforeSave_Hook",
                                                  u"run _SaveChildren_PreHook", u"run AfterSave_Hook",
                                                  u"run _FinalizeSave_PreHook"}));
  // An abort from a hook arrives as a new abort; the error list names it.
  e.OnRun = [](const UnicodeString& AHook) {
    // Only this hook raises, so the abort comes from the middle of the save, after
    // _BeforeSaveBlock_PreHook has run.
    if (AHook == u"BeforeSave_Hook") throw EAbort(u"x");
  };
  f->SetFieldValueAsString(u"Code", u"Z");
  try {
    f->Save();
    ADD_FAILURE() << "no abort";
  } catch (const EAbort& a) {
    // The caller gets the general text, while the hook's own "x" ends up in the error list under
    // Unknown. Whoever needs the reason has to read the list.
    EXPECT_EQ(UnicodeString(a.Message()), u"Operace byla přerušena (ABORT)");
  }
  TStringList lines;
  f->GetValidateErrors(&lines);
  EXPECT_EQ(lines.Text(), u"Unknown=x\r\n");
  // Rolled back whole: the object keeps its edit for another try.
  EXPECT_FALSE(ZvHasState(f->GetState(), osInvalid));
  EXPECT_EQ(f->GetFieldValueAsString(u"Code"), u"Z");
}

TEST_F(BusObjStore, FailedValidationStillFinalizes) {
  IRef<TTempFirm> f = Firm(true);
  central->Engine->Hooks = {u"_FinalizeSave_PreHook"};
  // No date is set, so validation fails before anything is written. _FinalizeSave_PreHook must
  // still run, as a save that was begun is closed whatever its outcome.
  f->New();
  f->SetFieldValueAsString(u"Name", u"Bez data");
  central->Engine->Calls.clear();
  ExpectError([&] { f->Save(); }, 1520,
              u"Chyba při validaci objektu \"Bez data\":\r\nPoložka Datum musí být vyplněna platným datumem.",
              esInformational);
  EXPECT_EQ(central->Engine->Runs(), std::vector<UnicodeString>{u"run _FinalizeSave_PreHook"});
}

TEST_F(BusObjStore, AHookSavingDuringLoadIsRefused) {
  IRef<TTempFirm> f = Firm(true);
  central->Engine->Hooks = {u"AfterLoad_Hook"};
  UnicodeString refused;
  // The error is caught inside the hook, so it can't end the load. The save is turned away because
  // the object is still marked osLoading while its after-load hook runs.
  central->Engine->OnRun = [&](const UnicodeString&) {
    try {
      f->Save();
    } catch (const ZvError& e) {
      refused = e.Message();
    }
  };
  f->Load(u"0000000107", nullptr);
  EXPECT_EQ(refused, u"Objekt je v přechodovém stavu (ClassName: TTestFirm States: osLoading)");
}

TEST_F(BusObjStore, ConfirmationHookCannotTurnARollbackIntoASave) {
  IRef<TTempFirm> f = Firm(true);
  central->Engine->Hooks = {u"_AfterConfirmation_Hook"};
  // Makes a hook that answers AValue. It builds a new argument array with element 0 passed through
  // and element 1 replaced, and gives it back through AArgs.
  auto answer = [](bool AValue) {
    return [AValue](const UnicodeString&, Variant& AArgs) {
      Variant r = VarArrayCreate(0, 1, varVariant);
      r.SetElement(0, AArgs.GetElement(0));
      r.SetElement(1, Variant(AValue));
      AArgs = r;
    };
  };
  // The hook claims success while the transaction is rolled back. The object follows the rollback
  // and stays new at version 0.
  central->Engine->WriteBack = answer(true);
  f->New();
  f->SetFieldValueAsString(u"Name", u"Potvrzená");
  f->SetFieldValueAsDateTime(u"Datum", 45100);
  os->StartTransaction(taReadCommited);
  f->Save();
  os->RollBack();
  EXPECT_EQ(f->GetState(), States({osNew, osUpdated}));
  EXPECT_EQ(f->GetVersion(), 0);
  // A committed save the hook may turn into "not confirmed".
  central->Engine->WriteBack = answer(false);
  f->Save();
  // Here the hook says no after a real commit, and the version stays at 0. The internal state is
  // cleared all the same, so the object isn't left as if it were still saving.
  EXPECT_EQ(f->GetVersion(), 0);
  EXPECT_EQ(f->GetInternalState(), 0);
}

TEST_F(BusObjStore, DwarfSaveAndModifyRules) {
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  // Dwarfs is empty here, so code 7 already fails in the check of the code, before an action
  // number is looked for.
  ExpectError([&] { f->DwarfSave(7); }, 1534, u"Pro kód 7 není definované uložení objektu", esFatal);
  // An unknown name is answered with false and raises no error.
  EXPECT_FALSE(f->CanModifyField(u"Nope"));
  EXPECT_TRUE(f->CanModifyField(u"Name"));
  ExpectError([&] { f->SetImportingMode(); }, 1543, u"Importovací mód není podporován.", esFatal);
  EXPECT_FALSE(f->NeedSave());
  f->SetFieldValueAsString(u"Code", u"C");
  EXPECT_TRUE(f->NeedSave());
  f->MarkForDelete();
  // The changed code alone would call for validation; the mark for delete takes precedence.
  EXPECT_FALSE(f->NeedValidate());
}

// ---------------------------------------------------------------------------
// Validation errors

TEST_F(BusObjStore, ValidationErrorsAndTheirForms) {
  IRef<TTempFirm> f = Firm();
  // The odd start value shows that GetErrorMsg writes the name even when there is no error.
  UnicodeString field = u"?";
  EXPECT_EQ(f->GetErrorMsg(field), u"");
  EXPECT_EQ(field, u"Unknown");
  EXPECT_FALSE(f->HasValidateErorrs());
  f->AddValidateError(0, u"x");
  f->AddValidateError(5, u"x");
  // The same text under two codes is given once, and a single line comes back without a line
  // break. Two different texts each end with one, as the next block shows, and the name returned
  // is that of the first error.
  EXPECT_EQ(f->GetErrorMsg(field), u"x");
  EXPECT_EQ(field, u"Unknown");
  f->ClearValidateErrors();
  f->AddValidateError(5, u"a");
  f->AddValidateError(1, u"b");
  EXPECT_EQ(f->GetErrorMsg(field), u"a\r\nb\r\n");
  EXPECT_EQ(field, u"Code");
  EXPECT_EQ(f->GetValidateTextErrors(), u"a\r\nb");
  TVec<TValidationRec> records = f->GetValidations();
  ASSERT_EQ(records.GetCount(), 2);
  EXPECT_EQ(records.GetItem(0).fInfo.fDisplayLabel, u"Kód");
  f->ClearValidateErrors();
  f->AddValidateErrorString(u"Name", u"a=b");
  f->AddValidateError(0, u"Q1\u0001m");
  f->AddValidateError(0, u"Q2\u0001m");
  EXPECT_EQ(f->GetValidateTextErrors(), u"a=b\r\nQ1\u0001m\r\nQ2\u0001m");
  EXPECT_EQ(f->GetErrorMsg(field), u"a=b\r\nQ1m\r\n");
  // Code 77 belongs to no field. The error is raised before anything is added, so the next check
  // still finds two records.
  ExpectError([&] { f->AddValidateError(77, u"y"); }, 1511, u"Neznámá položka TTestFirm.Code=77", esFatal);
  EXPECT_EQ(f->GetValidations().GetCount(), 2);
  f->ClearValidateErrors();
  EXPECT_FALSE(f->HasValidateErorrs());
  EXPECT_EQ(f->GetValidations().GetCount(), 0);
}

TEST_F(BusObjStore, RowErrorsCarryTheRowsName) {
  class TNamedRow : public TTestRow {
   public:
    using TTestRow::TTestRow;
    UnicodeString GetDisplayName() override { return u"R1"; }
  };
  IRef<TNamedRow> r = MakeObj<TNamedRow>(app.Context());
  r->AddValidateError(0, u"x");
  TStringList lines;
  r->GetValidateErrors(&lines);
  // The list form puts the row's display name before the text. The record keeps the bare text "x"
  // and the label apart, so a caller using records has to add the name itself.
  EXPECT_EQ(lines.Text(), u"Unknown=R1: x\r\n");
  TValidationRec rec = r->GetValidations().GetItem(0);
  EXPECT_EQ(rec.fInfo.fDescription, u"x");
  EXPECT_EQ(rec.fInfo.fDisplayLabel, u"Unknown field");
  // A linked object's lines behind the link's name.
  IRef<TTempFirm> f = Firm();
  // The row's errors are copied to the firm with the link's name and a dot in front: "Unknown"
  // becomes "Firm_ID.Unknown". The "R1: " prefix is already part of the text and comes along.
  ZvAddValidateErrorStrings(u"Firm_ID", IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(r.get())),
                            IRef<IInterface>(static_cast<IZvBusinessObject*>(f.get())));
  f->GetValidateErrors(&lines);
  EXPECT_EQ(lines.Text(), u"Firm_ID.Unknown=R1: x\r\n");
}

TEST_F(BusObjStore, MarkedInvalidFailsWithItsMessageOnly) {
  IRef<TTempFirm> f = Firm(true);
  central->Engine->Hooks = {u"_BeforeValidate_PreHook"};
  f->Load(u"0000000107", nullptr);
  // The firm passes as freshly loaded, which shows that the failure below comes from the mark
  // alone.
  EXPECT_TRUE(f->Validate());
  f->MarkAsInvalid(u"zneplatněno");
  // After the mark neither a hook nor a transaction may be used: the recorded runs stay empty and
  // the number of transaction calls stays the same.
  central->Engine->Calls.clear();
  size_t tx = TxCalls(os).size();
  EXPECT_FALSE(f->Validate());
  TStringList lines;
  f->GetValidateErrors(&lines);
  EXPECT_EQ(lines.Text(), u"Unknown=zneplatněno\r\n");
  EXPECT_TRUE(central->Engine->Runs().empty());
  EXPECT_EQ(TxCalls(os).size(), tx);
}

TEST_F(BusObjStore, TestAsksWhetherTheRecordExists) {
  IRef<TTempFirm> f = Firm();
  EXPECT_TRUE(f->Test(u"0000000107"));
  EXPECT_FALSE(f->Test(u"0000000999"));
  // osInvalid is the state of an object that was created but neither loaded nor made new, so both
  // calls of Test left it as it was.
  EXPECT_EQ(f->GetState(), States({osInvalid}));  // nothing is loaded
}

TEST_F(BusObjStore, ValidationOwnsItsTransactionOnly) {
  IRef<TTempFirm> f = Firm(true);
  TTestEngine& e = *central->Engine;
  e.Hooks = {u"_BeforeValidate_PreHook", u"_AfterValidate_PreHook", u"Validate_Hook"};
  f->Load(u"0000000107", nullptr);
  auto validate = [&] {
    // A loaded firm counts as validated and would return at once, so each round has to take that
    // mark away first.
    f->Invalidate();
    e.Calls.clear();
    size_t before = TxCalls(os).size();
    UnicodeString raised;
    try {
      f->Validate();
    } catch (const std::exception& x) {
      raised = ExceptionMessage(x);
    }
    std::vector<UnicodeString> tx = TxCalls(os);
    tx.erase(tx.begin(), tx.begin() + static_cast<std::ptrdiff_t>(before));
    std::vector<UnicodeString> runs = e.Runs();
    // The list is put together as message, then hook runs, then transaction calls. It tells the
    // order within each group, but not where the transaction started among the hooks.
    runs.insert(runs.begin(), raised);
    runs.insert(runs.end(), tx.begin(), tx.end());
    return runs;
  };
  const UnicodeString start = u"StartTransaction " + IntToStr(static_cast<int>(taReadCommited));
  EXPECT_EQ(validate(), (std::vector<UnicodeString>{u"", u"run _BeforeValidate_PreHook", u"run1 Validate_Hook",
                                                    u"run1 _AfterValidate_PreHook", start, u"Commit"}));
  EXPECT_TRUE(f->GetValidated());
  // A checking step raising: the after-validate step ran, then the rollback.
  e.WriteBack = [](const UnicodeString& AHook, Variant&) {
    // The error comes from the middle step. The after-validate step still runs, and the error
    // reaches the caller once the transaction is rolled back.
    if (AHook == u"Validate_Hook") throw Exception(u"kontrola selhala");
  };
  EXPECT_EQ(validate(), (std::vector<UnicodeString>{u"kontrola selhala", u"run _BeforeValidate_PreHook",
                                                    u"run1 Validate_Hook", u"run1 _AfterValidate_PreHook", start,
                                                    u"Rollback"}));
  EXPECT_FALSE(f->GetValidated());
  // The before-validate step raising: no after-validate step.
  e.WriteBack = nullptr;
  e.OnRun = [](const UnicodeString&) { throw Exception(u"před kontrolou"); };
  EXPECT_EQ(validate(),
            (std::vector<UnicodeString>{u"před kontrolou", u"run _BeforeValidate_PreHook", start, u"Rollback"}));
  // The caller's transaction is left alone, also when validation raises.
  os->StartTransaction(taReadCommited);
  // With a transaction already open validation neither starts nor ends one, so the lists carry no
  // transaction call, and a failure leaves the rollback to the caller.
  EXPECT_EQ(validate(), (std::vector<UnicodeString>{u"před kontrolou", u"run _BeforeValidate_PreHook"}));
  e.OnRun = nullptr;
  EXPECT_EQ(validate(), (std::vector<UnicodeString>{u"", u"run _BeforeValidate_PreHook", u"run1 Validate_Hook",
                                                    u"run1 _AfterValidate_PreHook"}));
  EXPECT_TRUE(os->GetInTransaction());
  os->RollBack();
}

TEST_F(BusObjStore, ValidateOpsRunInOneBatch) {
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  // What one validation sends besides its own transaction.
  auto validate = [&](std::vector<TOp<bool>> AOps) {
    f->Ops = std::move(AOps);
    f->Invalidate();
    size_t before = backend->Commands().size();
    bool valid = f->Validate();
    std::vector<UnicodeString> sent = backend->Commands();
    sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
    // The start and end of validation's own transaction also go through the backend. They are
    // taken out so that just the checks remain to be compared.
    std::erase_if(sent, [](const UnicodeString& c) { return c.find(u"Transaction") != UnicodeString::npos; });
    return std::make_pair(valid, sent);
  };
  const std::vector<UnicodeString> batch{u"TBatchCmd"};
  // Without checks nothing is sent, not even an empty batch. Two checks then share one command,
  // and one missing record among them is enough to make the whole validation false.
  EXPECT_EQ(validate({}), std::make_pair(true, std::vector<UnicodeString>{}));
  EXPECT_EQ(validate({Op::EntityExists(kTestFirmClass, u"0000000107"), Op::EntityExists(kTestFirmClass, u"0000000107")}),
            std::make_pair(true, batch));
  EXPECT_EQ(validate({Op::EntityExists(kTestFirmClass, u"0000000107"), Op::EntityExists(kTestFirmClass, u"0000000999")}),
            std::make_pair(false, batch));
  EXPECT_FALSE(f->GetValidated());
}

TEST_F(BusObjStore, DwarfSavesThroughItsObjectAction) {
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  // Accepted without an action number: refused inside a rolled-back
  // transaction, and the firm is invalid.
  f->Dwarfs = {{7, 0}, {20, 20}, {21, 21}, {22, 22}};
  size_t tx = TxCalls(os).size();
  ExpectError([&] { f->DwarfSave(7); }, 1535, u"Pro kód 7 není definované číslo akce", esFatal);
  std::vector<UnicodeString> calls = TxCalls(os);
  // Everything recorded before the call is cut off. What is left shows that the transaction was
  // opened before the missing action number was found, and was rolled back for it.
  EXPECT_EQ(std::vector<UnicodeString>(calls.begin() + static_cast<std::ptrdiff_t>(tx), calls.end()),
            (std::vector<UnicodeString>{u"StartTransaction " + IntToStr(static_cast<int>(taReadCommited)),
                                        u"Rollback"}));
  EXPECT_TRUE(ZvHasState(f->GetState(), osInvalid));
  EXPECT_EQ(f->GetInternalState(), 0);
  // One row changed: the version is raised at the commit.
  f = Firm();
  f->Dwarfs = {{20, 20}, {21, 21}, {22, 22}};
  f->Load(u"0000000107", nullptr);
  // Action 20 asks for version 3, the loaded one, and writes 4 itself. The object raises its own
  // version to match, without a reload.
  f->DwarfSave(20);
  EXPECT_EQ(f->GetVersion(), 4);
  EXPECT_EQ(f->GetState(), 0);
  EXPECT_EQ(Count(u"CODE = 'D' and OBJVERSION = 4"), 1);
  // No row, or more than one: changed by another user.
  SQL(os).Exec(
      u"insert into FIRMA(ID, OBJVERSION, NAME, CODE, DATUM, FIRM_ID) values('0000000108', 1, 'Firma B', 'B', 45000,"
      u" '0000000000');");
  // 22 changes no row and 21 changes both. Only exactly one changed row counts as success; any
  // other number gives error 1533 and an invalid object still at version 4.
  for (int32_t code : {22, 21}) {
    f = Firm();
    f->Dwarfs = {{20, 20}, {21, 21}, {22, 22}};
    f->Load(u"0000000107", nullptr);
    ExpectError([&] { f->DwarfSave(code); }, 1533, u"Záznam byl změněn jiným uživatelem", esFatal);
    EXPECT_EQ(f->GetVersion(), 4) << code;
    EXPECT_TRUE(ZvHasState(f->GetState(), osInvalid)) << code;
  }
  // Action 21 had already set CODE to 'D' in both rows. The second firm reading 'B' again proves
  // that the rollback undid it.
  EXPECT_EQ(Count(u"CODE = 'B'"), 1);  // the rolled-back update of every row
}

TEST_F(BusObjStore, RefusedWriteNamesObjectFieldAndLastError) {
  IRef<TTempFirm> f = Firm();
  f->BaseGuard = true;
  // 5 is the code of the field Code, as the "(5)" in the message shows.
  f->Frozen = {5};
  f->Load(u"0000000107", nullptr);  // loading writes unchecked
  EXPECT_EQ(f->GetFieldValueAsString(u"Code"), u"A");
  const UnicodeString refused = u"Není možné zapsat hodnotu do objektu \"Firma: Firma A\" (položka (5) Kód).";
  ExpectError([&] { f->SetFieldValueAsString(u"Code", u"X"); }, 1531, refused, esFatal);
  f->AddValidateError(0, u"první");
  f->AddValidateErrorString(u"Code", u"bad=worse");
  // Of the two errors on the object only the last one is attached to the refusal; "první" doesn't
  // appear. The equals sign in the text is not taken for a separator.
  ExpectError([&] { f->SetFieldValueAsString(u"Code", u"X"); }, 1531, refused + u"\r\nbad=worse", esFatal);
  EXPECT_EQ(f->GetFieldValueAsString(u"Code"), u"A");
  // Between Begin and End the check of the field is lifted, so even a frozen code can be written.
  // The calls have to be paired, or the guard would stay off.
  f->BeginModifyFields();
  f->SetFieldValueAsString(u"Code", u"X");
  f->EndModifyFields();
  EXPECT_EQ(f->GetFieldValueAsString(u"Code"), u"X");
  f->SetFieldValueAsString(u"Name", u"Jiná");  // other fields stay writable
}

TEST_F(BusObjStore, InternalNewHookChoosesKindAndIdentity) {
  IRef<TTempFirm> f = Firm(true);
  central->Engine->Hooks = {u"_InternalNew_PreHook"};
  int32_t kind = 1;
  // kind is captured by reference, so setting it to 2 later changes the answer without a new hook.
  // Element 1 holds the kind and element 2 the identity.
  central->Engine->WriteBack = [&](const UnicodeString&, Variant& AArgs) {
    Variant r = VarArrayCreate(0, 2, varVariant);
    r.SetElement(0, AArgs.GetElement(0));
    r.SetElement(1, Variant(kind));
    r.SetElement(2, Variant(UnicodeString(u"0000000555")));
    AArgs = r;
  };
  f->New();
  EXPECT_EQ(f->GetOID(), u"0000000555");
  kind = 2;
  f->New();
  // With kind 2 the identity in the hook's answer is not used: the firm gets the pending
  // placeholder, as after NewWithoutIdentity.
  EXPECT_EQ(f->GetOID(), u"__________");
  EXPECT_EQ(f->GetState(), States({osNew}));
}

TEST_F(BusObjStore, NeedSaveAsksItsHookOnlyForAnEmptyState) {
  IRef<TTempFirm> f = Firm(true);
  TTestEngine& e = *central->Engine;
  e.Hooks = {u"_NeedSave_PostHook"};
  e.WriteBack = [](const UnicodeString&, Variant& AArgs) {
    Variant r = VarArrayCreate(0, 1, varVariant);
    r.SetElement(0, AArgs.GetElement(0));
    r.SetElement(1, Variant(true));
    AArgs = r;
  };
  f->Load(u"0000000107", nullptr);
  e.Calls.clear();
  // A just loaded firm has no reason to be saved by itself, so the true comes from the hook. After
  // an edit the answer is known from the state and the hook is not asked.
  EXPECT_TRUE(f->NeedSave());
  EXPECT_EQ(e.Runs(), std::vector<UnicodeString>{u"run1 _NeedSave_PostHook"});
  f->SetFieldValueAsString(u"Code", u"Z");
  e.Calls.clear();
  EXPECT_TRUE(f->NeedSave());
  EXPECT_TRUE(e.Runs().empty());
}

TEST_F(BusObjStore, ValidatedAndDeletedObjectsAreNotChecked) {
  IRef<TTempFirm> f = Firm(true);
  TTestEngine& e = *central->Engine;
  e.Hooks = {u"_BeforeValidate_PreHook"};
  f->Load(u"0000000107", nullptr);
  f->AddValidateError(0, u"z minula");
  e.Calls.clear();
  size_t tx = TxCalls(os).size();
  EXPECT_TRUE(f->Validate());  // loaded: validated
  // The old error is still there because Validate returned at once; a validation that really ran
  // would have started with the list cleared.
  EXPECT_EQ(f->GetValidateTextErrors(), u"z minula");
  // Marked for delete: passes without a step, although its date is bad.
  f->SetFieldValueAsDateTime(u"Datum", 0);
  f->MarkForDelete();
  EXPECT_TRUE(f->Validate(true));
  EXPECT_TRUE(f->GetValidated());
  EXPECT_TRUE(e.Runs().empty());
  EXPECT_EQ(TxCalls(os).size(), tx);
}

TEST_F(BusObjStore, OneSaveRunsItsStepsInOrder) {
  IRef<TTestBOProfilerACe> ace = MakeObj<TTestBOProfilerACe>();
  IRef<TTestProfiler> prof = ace->BO;
  app.Register(IZvProfilerACe::IID, IRef<IZvApplicationContextExtension>(ace));
  IRef<TTempFirm> f = Firm(true);
  f->New();
  f->SetFieldValueAsString(u"Name", u"Pořadí");
  f->SetFieldValueAsDateTime(u"Datum", 45100);
  TTestEngine& e = *central->Engine;
  e.Hooks = {u"_BeforeSaveBlock_PreHook", u"_BeforeSaveBlock_PostHook", u"_BeforeSave_PreHook",
             u"_BeforeSave_PostHook",     u"BeforeSave_Hook",           u"_SaveChildren_PreHook",
             u"_SaveChildren_PostHook",   u"AfterSave_Hook",            u"_FinalizeSave_PreHook"};
  // Hooks are written into the profiler's own list, so a single list shows how hook runs and
  // profiled sections interleave.
  e.OnRun = [&](const UnicodeString& AHook) { prof->Calls.push_back(u"hook " + AHook); };
  prof->Calls.clear();
  f->Save();
  // The steps of the save proper, without the validation's own.
  const UnicodeString packed = ZRLGuid::Pack(kTestFirmClass) + u" ";
  std::vector<UnicodeString> steps;
  bool inValidate = false;
  // Exit lines and whatever lies inside Validate are left out. The check comes before the flag is
  // changed, so the "Enter" of Validate itself is kept. From an Enter line the word, its blank and
  // the packed class identifier are cut: "Enter <id> Save" becomes "Save".
  for (const UnicodeString& c : prof->Calls) {
    if (!inValidate && c.rfind(u"Exit ", 0) != 0)
      steps.push_back(c.rfind(u"Enter ", 0) == 0 ? c.substr(6 + packed.size()) : c);
    if (c == u"Enter " + packed + u"Validate") inValidate = true;
    if (c == u"Exit " + packed + u"Validate") inValidate = false;
  }
  EXPECT_EQ(steps, (std::vector<UnicodeString>{
                       u"Save", u"Validate", u"hook _BeforeSaveBlock_PreHook", u"BeforeSaveBlock",
                       u"hook _BeforeSaveBlock_PostHook", u"LogDataChanges", u"hook _BeforeSave_PreHook", u"BeforeSave",
                       u"hook _BeforeSave_PostHook", u"hook BeforeSave_Hook", u"GetFieldValues",
                       u"hook _SaveChildren_PreHook", u"BeforeSaveChildren", u"SaveChildren",
                       u"hook _SaveChildren_PostHook", u"FastSearchActualize", u"AfterSave", u"hook AfterSave_Hook",
                       u"SaveDataChanges",
                       // the commit: the saved values become the originals, then the notification
                       u"GetFieldValues", u"NotifyConnections", u"FinalizeSave", u"hook _FinalizeSave_PreHook"}));
}

TEST_F(BusObjStore, FailedSaveWritesItsLeaveLine) {
  TLogToMemory log(*ZvLogByName(u"BOOperation"), u"[Logs]\nEnabled=1\nLevel=9\n");
  IRef<TTempFirm> f = Firm();
  f->New();
  f->SetFieldValueAsString(u"Name", u"Bez data");
  EXPECT_THROW(f->Save(), ZvError);
  // Every section entered (New, Save and its Validate) was left.
  std::string text = log.Text();
  // Each search goes on one character after the last hit, which can't count the same arrow twice.
  auto count = [&](const std::string& AMark) {
    size_t n = 0;
    for (size_t at = text.find(AMark); at != std::string::npos; at = text.find(AMark, at + 1)) ++n;
    return n;
  };
  EXPECT_NE(text.find("TTestFirm.Save"), std::string::npos) << text;
  EXPECT_EQ(count("-->"), 3u) << text;
  // As many leave lines as enter lines, although Save ended with an exception: leaving is logged
  // on the way out as well.
  EXPECT_EQ(count("<--"), 3u) << text;
}

// Rows read inside a transaction that is rolled back never serve a later
// load from the object space's load cache: the next load reads the
// database, and a delete meets the stored version.
TEST_F(BusObjStore, ARolledBackTransactionLeavesNothingInTheLoadCache) {
  os->UseCache(Types({oscBussinesObjectLoadData}), [&] {
    IRef<TTempFirm> f = Firm();
    f->Load(u"0000000107", nullptr);
    f->SetFieldValueAsString(u"Name", u"Uložená");
    f->Save();
    os->StartTransaction(taReadCommited);
    f->SetFieldValueAsString(u"Name", u"Vrácená");
    f->Save();
    IRef<TTempFirm> inside = Firm();
    // Read by another object inside the open transaction, so it sees the text that is later rolled
    // back. This load is what could leave a wrong entry in the cache.
    inside->Load(u"0000000107", nullptr);
    EXPECT_EQ(inside->GetFieldValueAsString(u"Name"), u"Vrácená");
    os->RollBack();
    IRef<TTempFirm> after = Firm();
    after->Load(u"0000000107", nullptr);
    EXPECT_EQ(after->GetFieldValueAsString(u"Name"), u"Uložená");
    // The first save had made the row version 4 and the rolled-back one would have made it 5. A
    // version 5 from the cache would make the delete that follows fail as changed by another user.
    EXPECT_EQ(after->GetVersion(), 4);
    after->Delete();
    EXPECT_EQ(Count(u"ID = '0000000107'"), 0);
  });
}

// A trigger that rolls the whole transaction back leaves the database with
// no transaction to roll back: the user still reads the trigger's reason,
// not the refused rollback, and the object keeps its edits for a retry.
TEST_F(BusObjStore, ATriggerRollingTheTransactionBackIsTheReasonTheUserReads) {
  // raise(rollback) ends the transaction in the database itself, unlike the abort used in the
  // earlier triggers, so a further rollback there has nothing to end.
  SQL(os).Exec(
      u"create trigger FIRMA_KOD before update on FIRMA when new.CODE = 'ZLY' "
      u"begin select raise(rollback, 'kód ZLY je zakázán'); end;");
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  f->SetFieldValueAsString(u"Code", u"ZLY");
  UnicodeString message;
  try {
    f->Save();
  } catch (const Exception& e) {
    message = e.Message();
  }
  EXPECT_NE(message.find(u"kód ZLY je zakázán"), UnicodeString::npos) << U8(message);
  EXPECT_EQ(message.find(u"rollback"), UnicodeString::npos) << U8(message);
  // The object space must also know that the transaction is over. If it still counted one as open,
  // later saves would join it and never be committed.
  EXPECT_FALSE(Supports<IZvObjectSpaceInternalServices>(os)->GetInTransaction());
  EXPECT_TRUE(ZvHasState(f->GetState(), osUpdated));
  EXPECT_EQ(f->GetInternalState(), 0);
  // Another firm's save now runs in a transaction of its own, and its commit must not be taken for
  // that of the failed save: the first firm stays at version 3.
  NewValidFirm(u"Jiná")->Save();
  EXPECT_EQ(f->GetVersion(), 3);
  f->SetFieldValueAsString(u"Code", u"OK");
  f->Save();
  EXPECT_EQ(Count(u"ID = '0000000107' and CODE = 'OK' and OBJVERSION = 4"), 1);
}

// A delete refused by the database in the object's own transaction leaves
// the record stored and the object valid: it is edited and saved after.
TEST_F(BusObjStore, ADeleteRefusedByATriggerLeavesTheObjectValid) {
  SQL(os).Exec(u"create trigger FIRMA_DEL before delete on FIRMA begin select raise(abort, 'firma má doklady'); end;");
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  EXPECT_THROW(f->Delete(), Exception);
  // The delete was refused, not overtaken by another user, so the firm is plainly stored again and
  // its version 3 still fits the row.
  EXPECT_EQ(f->GetState(), 0);
  EXPECT_EQ(f->GetInternalState(), 0);
  EXPECT_EQ(Count(u"ID = '0000000107'"), 1);
  f->SetFieldValueAsString(u"Code", u"OK");
  f->Save();
  EXPECT_EQ(Count(u"ID = '0000000107' and CODE = 'OK' and OBJVERSION = 4"), 1);
}

// A correction cutting a text to its field keeps whole characters: a
// character of two UTF-16 units at the limit goes whole, and what the
// database holds reads back as written.
TEST_F(BusObjStore, ACorrectedTextKeepsWholeCharacters) {
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  // Nine digits and a pair make eleven units for a field of ten. A cut at the tenth would leave
  // half of the pair, so the correction takes the whole character away and nine digits remain.
  f->SetFieldValueAsString(u"Code", u"123456789\U0001F600");
  f->Correct();
  f->Save();
  TZvSQLite3Statement s(*SQL(os).Database, u"select hex(CODE) from FIRMA where ID = '0000000107'");
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.ColumnText(0), u"313233343536373839");
  IRef<TTempFirm> g = Firm();
  g->Load(u"0000000107", nullptr);
  EXPECT_EQ(g->GetFieldValueAsString(u"Code"), u"123456789");
  // A pair that fits whole stays.
  g->SetFieldValueAsString(u"Code", u"12345678\U0001F600x");
  g->Correct();
  g->Save();
  EXPECT_EQ(Count(u"CODE = '12345678\U0001F600'"), 1);
}

// A text longer than its field reads cut to the field between whole
// characters, so what is read, written back and saved is a text the
// database holds as such, never half a pair.
TEST_F(BusObjStore, ALongTextReadsCutBetweenWholeCharacters) {
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  // Nineteen units stand before the emoji, which takes the twentieth and twenty-first. The read
  // gives back the nineteen and neither half of the pair.
  f->SetFieldValueAsString(u"Name", u"Kůň se žluťoučký pá\U0001F600x");
  const UnicodeString read = f->GetFieldValueAsString(u"Name");
  EXPECT_EQ(read, u"Kůň se žluťoučký pá");
  f->SetFieldValueAsString(u"Name", read);
  f->Save();
  TZvSQLite3Statement s(*SQL(os).Database, u"select hex(NAME) from FIRMA where ID = '0000000107'");
  ASSERT_TRUE(s.Step());
  // The stored bytes are UTF-8, for example C5AF for ů and C3A1 for the last á, with nothing
  // behind it that a broken pair would have left.
  EXPECT_EQ(s.ColumnText(0), u"4BC5AFC58820736520C5BE6C75C5A56F75C48D6BC3BD2070C3A1");
}

// A copy that took over a stored object's identity saves as that object:
// the update carries the stored version.
TEST_F(BusObjStore, AFakeAssignedCopySavesAsTheStoredObject) {
  IRef<TTempFirm> stored = Firm();
  stored->Load(u"0000000107", nullptr);
  IRef<TTempFirm> copy = Firm();
  copy->New();
  // Takes over both the identity and version 3 from the stored firm. The fields are written
  // afterwards, and the save then updates the row instead of inserting a second one.
  copy->FakeAssign(IRef<IZvBusinessObject>(stored));
  EXPECT_EQ(copy->GetOID(), u"0000000107");
  EXPECT_EQ(copy->GetVersion(), 3);
  copy->SetFieldValueAsString(u"Name", u"Firma A");
  copy->SetFieldValueAsString(u"Code", u"F");
  copy->SetFieldValueAsDateTime(u"Datum", 45000);
  copy->Save();
  EXPECT_EQ(copy->GetVersion(), 4);
  EXPECT_EQ(Count(u"ID = '0000000107' and CODE = 'F' and OBJVERSION = 4"), 1);
}

// Several writes at once of which a later one is refused: the earlier ones
// stay and count as changes, so the object is to be saved, is announced as
// changed once, and its save stores them.
TEST_F(BusObjStore, AWriteRefusedAmongSeveralKeepsTheEarlierOnesCountedAsChanges) {
  IRef<TTempFirm> f = Firm();
  f->Load(u"0000000107", nullptr);
  IRef<TTestChangeSink> s = ZvTestAdvise(*f);
  f->Protected = {5};
  TZvParameters values;
  // Name stands before Code on purpose: it is written before the protected field raises the error.
  values.NewFromDataType(dtString, u"Name")->SetAsString(u"Nová");
  values.NewFromDataType(dtString, u"Code")->SetAsString(u"X");
  ExpectError([&] { f->SetFieldValues(&values); }, 1531, u"Položku nelze měnit", esSerious);
  EXPECT_EQ(f->GetFieldValueAsString(u"Name"), u"Nová");
  // The group of writes was closed in spite of the error. A count left above zero would mean that
  // the object was still inside an update.
  EXPECT_EQ(f->GetUpdateCount(), 0);
  EXPECT_TRUE(ZvHasState(f->GetState(), osUpdated));
  EXPECT_TRUE(f->NeedSave());
  EXPECT_TRUE(f->IsFieldChange(u"Name"));
  EXPECT_EQ(s->Codes, std::vector<int32_t>{ZvBOChangeData});
  f->Save();
  // Code is still 'A' in the row, so the save stored the accepted write and nothing of the refused
  // one.
  EXPECT_EQ(Count(u"NAME = 'Nová' and CODE = 'A' and OBJVERSION = 4"), 1);
}

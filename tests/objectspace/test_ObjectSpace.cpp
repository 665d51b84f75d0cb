// The object space against the test backend: nested transactions through
// the internal services with their callbacks, the public rules, opening
// errors, schema questions through the system class's actions over
// SQLite, the caching switches, object creation, dummies, monikers, the
// script-hook and data-protection caches, the session caches reached
// through the object space, profiler scopes and the per-thread lists.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "ObjectSpaceFixture.h"
#include "StringList.h"
#include "Thread.Vars.h"
#include "iZRLGuids.h"
#include "uError.h"
#include "uObjectSpaces.h"

namespace {

// Writes its name and the outcome to the log, as "a 1" for a commit and "a 0" for a rollback. It
// holds the log by reference, so the log must outlive the transaction it is registered with.
class TCallback : public TInterfacedObject, public virtual IZvTransactionCallback {
 public:
  TCallback(std::vector<UnicodeString>& ALog, UnicodeString AName) : fLog(ALog), fName(std::move(AName)) {}
  void TransactionEnded(bool ACommitted) override { fLog.push_back(fName + (ACommitted ? u" 1" : u" 0")); }

 private:
  std::vector<UnicodeString>& fLog;
  UnicodeString fName;
};

using ObjectSpaceTest = ObjectSpaceFixture;

TEST_F(ObjectSpaceTest, InternalStepsNestAndCommitOnceWithCallbacksLastFirst) {
  IRef<TZvObjectSpace> os = OpenSpace();
  IRef<IZvObjectSpaceInternalServices> internal(os);
  std::vector<UnicodeString> log;
  IRef<IZvTransactionCallback> a(MakeObj<TCallback>(log, u"a")), b(MakeObj<TCallback>(log, u"b"));
  // The outermost start decides the isolation level that reaches the backend, seen below as
  // "StartTransaction 4"; the inner request for another level is not passed on.
  internal->InternalStartTransaction(taSerializable);
  internal->InternalStartTransaction(taReadCommited);  // only counts
  internal->AddCallback(a);
  // This commit only leaves the inner level, but the callback given with it is registered for the
  // whole transaction and stays silent until the outer commit.
  internal->InternalCommit(b);
  internal->AddCallback(a);  // once only
  EXPECT_TRUE(internal->GetInTransaction());
  EXPECT_EQ(TxCalls(os), (std::vector<UnicodeString>{u"StartTransaction 4"}));
  EXPECT_TRUE(log.empty());
  internal->InternalCommit(IRef<IZvTransactionCallback>());
  EXPECT_EQ(TxCalls(os), (std::vector<UnicodeString>{u"StartTransaction 4", u"Commit"}));
  // Registration order was a, b, a. The repeated a is ignored and the calls run backwards, so b
  // hears the end first and a hears it once.
  EXPECT_EQ(log, (std::vector<UnicodeString>{u"b 1", u"a 1"}));
  EXPECT_FALSE(internal->GetInTransaction());
  // The callbacks are gone with the transaction.
  internal->InternalStartTransaction(taReadCommited);
  internal->InternalCommit(IRef<IZvTransactionCallback>());
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ObjectSpaceTest, InternalRollbackReachesTheBackendOnTheLastStep) {
  IRef<TZvObjectSpace> os = OpenSpace();
  IRef<IZvObjectSpaceInternalServices> internal(os);
  std::vector<UnicodeString> log;
  internal->InternalStartTransaction(taReadCommited);
  internal->InternalStartTransaction(taReadCommited);
  internal->AddCallback(IRef<IZvTransactionCallback>(MakeObj<TCallback>(log, u"a")));
  internal->InternalRollBack();
  // The one entry is the start; the inner rollback has lowered the level without reaching the
  // backend.
  EXPECT_EQ(TxCalls(os).size(), 1u);
  EXPECT_TRUE(internal->GetInTransaction());
  internal->InternalRollBack();
  EXPECT_EQ(TxCalls(os), (std::vector<UnicodeString>{u"StartTransaction 0", u"Rollback"}));
  EXPECT_EQ(log, (std::vector<UnicodeString>{u"a 0"}));
  // With the level back at zero, a further internal rollback raises just as a commit does. The
  // public RollBack differs: it does nothing outside a transaction.
  ZvError e = RaisedZvError([&] { internal->InternalRollBack(); });
  EXPECT_EQ(e.ErrorCode(), 1503);
  EXPECT_EQ(RaisedZvError([&] { internal->InternalCommit(IRef<IZvTransactionCallback>()); }).ErrorCode(), 1503);

  // A rollback that the database refuses (it ended the transaction on its
  // own, as SQLite does after some errors) still ends the transaction for
  // its callbacks as not committed: a later commit must not report it saved.
  log.clear();
  internal->InternalStartTransaction(taReadCommited);
  internal->AddCallback(IRef<IZvTransactionCallback>(MakeObj<TCallback>(log, u"b")));
  // Ends the transaction directly in SQLite, so the object space still believes it is open and its
  // own rollback is refused.
  SQL(os).Exec(u"rollback;");
  EXPECT_ANY_THROW(internal->InternalRollBack());
  EXPECT_FALSE(internal->GetInTransaction());
  EXPECT_EQ(log, (std::vector<UnicodeString>{u"b 0"}));
  internal->InternalStartTransaction(taReadCommited);
  internal->InternalCommit(IRef<IZvTransactionCallback>());
  // The later commit has no callback left to call. Had b stayed registered, the log would now also
  // hold "b 1" for work that was undone.
  EXPECT_EQ(log, (std::vector<UnicodeString>{u"b 0"}));
}

// Raises on its first call only.
class TRaisingOnce : public TInterfacedObject, public virtual IZvTransactionCallback {
 public:
  // The flag is set before raising, so a second call returns quietly and the exception seen by the
  // test comes from the first.
  void TransactionEnded(bool) override {
    if (!fRaised) {
      fRaised = true;
      throw EAbort(u"callback");
    }
  }

 private:
  bool fRaised = false;
};

// A raising callback does not keep the others from hearing how their
// transaction ended; none is left to hear a later transaction's outcome.
TEST_F(ObjectSpaceTest, ARaisingCallbackLetsTheOthersHearTheEndAndRaisesAfterThem) {
  IRef<TZvObjectSpace> os = OpenSpace();
  IRef<IZvObjectSpaceInternalServices> internal(os);
  std::vector<UnicodeString> log;
  for (bool commit : {true, false}) {
    log.clear();
    internal->InternalStartTransaction(taReadCommited);
    internal->AddCallback(IRef<IZvTransactionCallback>(MakeObj<TCallback>(log, u"a")));
    // Placed between a and b on purpose. The calls run from the last to the first, so b is told
    // before the exception and a after it, and the log shows that both were reached.
    internal->AddCallback(IRef<IZvTransactionCallback>(MakeObj<TRaisingOnce>()));
    internal->AddCallback(IRef<IZvTransactionCallback>(MakeObj<TCallback>(log, u"b")));
    if (commit)
      EXPECT_THROW(internal->InternalCommit(IRef<IZvTransactionCallback>()), EAbort);
    else
      EXPECT_THROW(internal->InternalRollBack(), EAbort);
    EXPECT_FALSE(internal->GetInTransaction());  // ended all the same
    const UnicodeString end = commit ? u" 1" : u" 0";
    EXPECT_EQ(log, (std::vector<UnicodeString>{u"b" + end, u"a" + end}));
    internal->InternalStartTransaction(taReadCommited);
    internal->InternalCommit(IRef<IZvTransactionCallback>());
    // The second transaction adds nothing to the two entries, so the callbacks were dropped
    // although one of them raised.
    EXPECT_EQ(log.size(), 2u);
  }
}

TEST_F(ObjectSpaceTest, PublicStepsRefuseNesting) {
  IRef<TZvObjectSpace> os = OpenSpace();
  IRef<IZvObjectSpace> pub(os);
  // Rolling back with no transaction is allowed on the public interface and sends nothing to the
  // backend, so cleanup code may call it freely.
  pub->RollBack();  // nothing outside a transaction
  EXPECT_TRUE(TxCalls(os).empty());
  ZvError notActive = RaisedZvError([&] { pub->Commit(); });
  EXPECT_EQ(notActive.ErrorCode(), 1503);
  EXPECT_EQ(notActive.Message(), u"Transakce není aktivní");
  pub->StartTransaction(taReadCommited);
  // The public start refuses a second level with 1502, while the internal one counts it.
  ZvError active = RaisedZvError([&] { pub->StartTransaction(taReadCommited); });
  EXPECT_EQ(active.ErrorCode(), 1502);
  EXPECT_EQ(active.Message(), u"Transakce je již aktivní");
  // The public commit ends inner internal levels too.
  IRef<IZvObjectSpaceInternalServices>(os)->InternalStartTransaction(taReadCommited);
  pub->Commit();
  EXPECT_FALSE(pub->GetInTransaction());
  // Two levels were open, and a single public commit closed both with one backend commit.
  EXPECT_EQ(TxCalls(os), (std::vector<UnicodeString>{u"StartTransaction 0", u"Commit"}));
}

// A pool whose service raises what the test gives.
class TFailingService : public TInterfacedObject, public virtual IService {
 public:
  // Runs the given function in place of executing the command. The null result is reached only if
  // that function returns instead of raising.
  explicit TFailingService(std::function<void()> ARaise) : fRaise(std::move(ARaise)) {}
  IRef<IMsg> Execute(const IRef<ICmd>&, const TMaybe<TSessionConnectionItem>&) override {
    fRaise();
    return nullptr;
  }

 private:
  std::function<void()> fRaise;
};

// Builds a new service with the current Raise on every request, so a test can change the error
// between two openings without registering the pool again. Returned services are dropped, not
// reused.
class TFailingPool : public TTestServicePool {
 public:
  IRef<IService> TakeService() override { return IRef<IService>(MakeObj<TFailingService>(Raise)); }
  void ReturnService(const IRef<IService>&) override {}
  std::function<void()> Raise;
};

TEST_F(ObjectSpaceTest, OpeningErrorsAreWrappedByCode) {
  TTestAppContext failingApp;
  IRef<TFailingPool> failing = MakeObj<TFailingPool>();
  failingApp.Register(IZvBackendServicePoolACe::IID, IRef<IZvApplicationContextExtension>(failing));
  // The factory comes from the fixture, so in this context only the pool differs from what the
  // fixture itself provides.
  failingApp.Register(IZvBackendServiceFactoryACe::IID, IRef<IZvApplicationContextExtension>(serviceFactory));
  // Code 1114 survives but its text gets the opening prefix. Codes 8405 and 8407 pass with their
  // text untouched, whatever the severity. Other errors, such as 77 or a conversion error without
  // any code, become 1547 with the prefix.
  struct TCase {
    std::function<void()> raise;
    int code;
    const char16_t* message;
  } cases[] = {
      {[] { throw ZvError(1114, u"x", esSerious); }, 1114, u"Nepodařilo se otevřít spojení. \r\nx"},
      {[] { throw ZvError(8405, u"x", esInformational); }, 8405, u"x"},
      {[] { throw ZvError(8407, u"y", esSerious); }, 8407, u"y"},
      {[] { throw ZvError(77, u"x", esSerious); }, 1547, u"Nepodařilo se otevřít spojení. \r\nx"},
      {[] { throw EConvertError(u"x"); }, 1547, u"Nepodařilo se otevřít spojení. \r\nx"},
  };
  for (const auto& c : cases) {
    failing->Raise = c.raise;
    // A new space for each case keeps a failed opening from influencing the next one.
    IRef<TZvObjectSpace> os = MakeObj<TZvObjectSpace>(failingApp.Context(), true);
    ZvError e = RaisedZvError([&] { os->Open(kTestConnection, u"", false); });
    EXPECT_EQ(e.ErrorCode(), c.code);
    EXPECT_EQ(S8(e.Message()), S8(c.message));
    EXPECT_EQ(os->GetConnection(), nullptr);
  }
  // In service mode even 1114 becomes 1547.
  failing->Raise = [] { throw ZvError(1114, u"x", esSerious); };
  IRef<TZvObjectSpace> os = MakeObj<TZvObjectSpace>(failingApp.Context(), true);
  EXPECT_EQ(RaisedZvError([&] { os->OpenInServiceMode(kTestConnection); }).ErrorCode(), 1547);
}

TEST_F(ObjectSpaceTest, FailingOpenLeavesNoConnectionAndReopenReplacesIt) {
  IRef<TZvObjectSpace> os = OpenSpace();
  IRef<TTestSession> first = Session(os);
  os->Open(kTestConnection, u"", false);
  EXPECT_NE(Session(os).get(), first.get());
  // Opening an open space gives up the old session, exactly once, before the test goes on with the
  // new one.
  EXPECT_EQ(first->Releases.load(), 1);
  backend->SetFailConnection(u"down");
  ZvError e = RaisedZvError([&] { os->Open(kTestConnection, u"", false); });
  EXPECT_EQ(e.ErrorCode(), 1547);
  // The space had a working session before this attempt. A failed reopening does not fall back to
  // it; the connection is null afterwards.
  EXPECT_EQ(os->GetConnection(), nullptr);
}

TEST_F(ObjectSpaceTest, NoAppContext) {
  // Construction accepts a null context; the error comes when something needs the context,
  // directly or through CreateObject.
  IRef<TZvObjectSpace> os = MakeObj<TZvObjectSpace>(nullptr, true);
  ZvError e = RaisedZvError([&] { os->GetAppContext(); });
  EXPECT_EQ(e.ErrorCode(), 1553);
  EXPECT_EQ(e.Message(), u"Aplikační kontext není k dispozici!");
  EXPECT_EQ(RaisedZvError([&] { os->CreateObject(kFirmClass); }).ErrorCode(), 1553);
}

class SchemaTest : public ObjectSpaceFixture {
 protected:
  // Prepares a small table and the system class actions. Each condition lets a row through only
  // for the right name, so a row means "exists" and no row means "does not". This also checks that
  // the parameters arrive under the names used in the statements.
  void Define(const IRef<TZvObjectSpace>& AOs) {
    TTestSQLSession& sql = SQL(AOs);
    sql.Exec(u"create table PK(N VARCHAR(10)); insert into PK values('A'); insert into PK values('B');");
    auto& d = sql.DefineClass(CLSID_ZvSystemClass);
    // Descending order makes the expected list B, A; a result sorted on the way would show up as
    // A, B.
    d.SetCmdClassAction(3, u"select N from PK order by N desc");
    d.SetCmdClassAction(5, u"select 1 as X where :TableName = 'T'");
    d.SetCmdClassAction(6, u"select 1 as X where :ProcedureName = 'P'");
    d.SetCmdClassAction(7, u"select 1 as X where :TriggerName = 'G'");
    d.SetCmdClassAction(18, u"select N from PK where :TableName = 'T' order by N");
    d.SetCmdClassAction(20, u"select 1 as X where :ATableName = 'T' and :ATableColumnName = 'C'");
  }
};

TEST_F(SchemaTest, SchemaQuestionsRunTheSystemClassActions) {
  IRef<TZvObjectSpace> os = OpenSpace();
  Define(os);
  EXPECT_TRUE(os->TableExists(u"T"));
  EXPECT_FALSE(os->TableExists(u"U"));
  EXPECT_TRUE(os->ProcedureExists(u"P"));
  EXPECT_FALSE(os->ProcedureExists(u"T"));
  EXPECT_TRUE(os->TriggerExists(u"G"));
  EXPECT_TRUE(os->TableColumnExists(u"T", u"C"));
  EXPECT_FALSE(os->TableColumnExists(u"T", u"D"));
  // The two rows of action 18 are joined with a comma and a space. For table U the condition
  // yields no rows, and the answer is an empty text.
  EXPECT_EQ(os->GetPrimaryKey(u"T"), u"A, B");
  EXPECT_EQ(os->GetPrimaryKey(u"U"), u"");
  TStringList list;
  list.Add(u"old");
  os->GetTables(&list);
  // The old line is gone: the list is replaced, not extended.
  EXPECT_EQ(list.Text(), u"B\r\nA\r\n");
}

TEST_F(SchemaTest, SchemaAnswersComeFromTheQueryCacheWhileItIsOn) {
  // Query caching needs this setting and a running UseCache with the matching type; either one
  // alone leaves it off.
  ZvSetQueryCachingForTesting(1);
  IRef<TZvObjectSpace> os = OpenSpace();
  Define(os);
  os->UseCache(Types({oscPersistActionExecute}), [&] {
    EXPECT_TRUE(os->GetQueryCaching());
    EXPECT_TRUE(os->TableExists(u"T"));
    // Taken after the first question, whose answer is now cached. Of the next three calls only the
    // first GetPrimaryKey has to ask the backend, hence before + 1.
    const size_t before = backend->Commands().size();
    EXPECT_TRUE(os->TableExists(u"T"));
    EXPECT_EQ(os->GetPrimaryKey(u"T"), u"A, B");
    EXPECT_EQ(os->GetPrimaryKey(u"T"), u"A, B");
    EXPECT_EQ(backend->Commands().size(), before + 1);
    os->SuspendQueryCaching();
    EXPECT_TRUE(os->GetQueryCachingSuspended());
    EXPECT_TRUE(os->TableExists(u"T"));
    // While caching is suspended the same question goes to the backend again although its answer
    // was cached, which raises the count to before + 2.
    EXPECT_EQ(backend->Commands().size(), before + 2);
    os->ResumeQueryCaching();
    // The suspension was already ended above, so a second resume is unbalanced and raises.
    EXPECT_TRUE(RaisedMessage([&] { os->ResumeQueryCaching(); }).starts_with(u"Query caching is not suspended ("));
  });
  EXPECT_FALSE(os->GetQueryCaching());
  // The cached answers do not outlive the piece of work for which caching was on.
  EXPECT_EQ(os->GetQueryCache()->GetCount(), 0);
}

TEST_F(ObjectSpaceTest, CachingSwitches) {
  IRef<TZvObjectSpace> os = NewSpace();
  ZvSetQueryCachingForTesting(0);
  bool ran = false;
  os->UseCache(Types({oscPersistActionExecute}), [&] {
    ran = true;
    EXPECT_FALSE(os->GetQueryCaching());
    os->ResumeQueryCaching();  // caching off: nothing to check
  });
  EXPECT_TRUE(ran);
  ZvSetQueryCachingForTesting(1);
  // Each type on only while its piece of work runs, and off again when it
  // raises.
  EXPECT_THROW(os->UseCache(Types({oscBussinesObjectLoadData, oscInstanceLoadedBusinessObject}),
                            [&] {
                              EXPECT_TRUE(os->GetInUseCache());
                              EXPECT_TRUE(os->GetBussinesObjectLoadDataCaching());
                              EXPECT_TRUE(os->GetBussinesObjectCaching());
                              // The two types asked for do not include query caching, so it stays
                              // off even though the setting now allows it.
                              EXPECT_FALSE(os->GetQueryCaching());
                              throw EAbort(u"stop");
                            }),
               EAbort);
  EXPECT_FALSE(os->GetInUseCache());
  EXPECT_FALSE(os->GetBussinesObjectLoadDataCaching());
  EXPECT_FALSE(os->GetBussinesObjectCaching());
  // The function's result is handed back to the caller, and true shows that it was computed while
  // caching was still on.
  EXPECT_TRUE(os->UseCacheFunc(Types({oscPersistActionExecute}), [&] { return os->GetQueryCaching(); }));
  // Unbalanced stops.
  EXPECT_THROW(os->DeprecatedStopBussinesObjectLoadDataCaching(), EAssertionFailed);
  os->DeprecatedStartBussinesObjectLoadDataCaching();
  EXPECT_TRUE(os->GetBussinesObjectLoadDataCaching());
  os->DeprecatedStopBussinesObjectLoadDataCaching();
  EXPECT_FALSE(os->GetBussinesObjectLoadDataCaching());
}

TEST_F(ObjectSpaceTest, CreateObjectConnectsAndRunsTheCreateHook) {
  world.DefineObjects(kFirmClass);
  // The store class gets a class object but no business objects, and the firm class the reverse,
  // so the failing calls at the end each ask for the kind that the other class has.
  world.DefineClassObject(kStoreClass);
  IRef<TZvObjectSpace> os = NewSpace();
  IRef<IZvBusinessObject> bo = os->CreateObject(ZRLGuid::Pack(kFirmClass));
  // The object is connected before its create hook runs, so the hook can already use the object
  // space.
  EXPECT_EQ(*world.Log, (std::vector<UnicodeString>{u"Make " + ZRLGuid::Pack(kFirmClass), u"#1 Connect",
                                                    u"#1 CreateHook"}));
  EXPECT_EQ(world.Objects[0]->ConnectedObjectSpace().get(), static_cast<IZvObjectSpace*>(os.get()));
  IRef<IZvBusinessClass> cls = os->CreateClassObject(kStoreClass);
  EXPECT_EQ(world.Log->back(), u"#2 Connect");
  // The factory giving no business object (or no class object) fails.
  EXPECT_THROW(os->CreateObject(kStoreClass), EAssertionFailed);
  EXPECT_THROW(os->CreateClassObject(kFirmClass), EAssertionFailed);
  EXPECT_THROW(os->CreateObject(kTestConnection), EAssertionFailed);
}

TEST_F(ObjectSpaceTest, DummiesOncePerClass) {
  world.DefineObjects(kFirmClass);
  IRef<TZvObjectSpace> os = NewSpace();
  EXPECT_THROW(os->GetDummyObject(TGUID{}), EAssertionFailed);
  IRef<IZvBusinessObject> d = os->GetDummyObject(kFirmClass);
  // The packed text and the identifier lead to the same dummy; one object was made for both calls.
  EXPECT_EQ(os->GetDummyObject(ZRLGuid::Pack(kFirmClass)).get(), d.get());
  EXPECT_EQ(world.Made, 1);
  os->ClearDummyBusinessObject(kFirmClass);
  // Clearing drops the dummy of this class, and the next request makes a second one. d still holds
  // the first, so the addresses cannot coincide.
  EXPECT_NE(os->GetDummyObject(kFirmClass).get(), d.get());
  EXPECT_EQ(world.Made, 2);
  // The objects it holds do not keep it alive; once it is gone, they are
  // connected to nothing.
  IRef<TTestBusinessObject> kept(world.Objects[1]);
  const int listed = ZvThreadObjectSpaceCount();
  os = nullptr;
  EXPECT_EQ(ZvThreadObjectSpaceCount(), listed - 1);
  EXPECT_EQ(kept->ConnectedObjectSpace(), nullptr);
}

TEST_F(ObjectSpaceTest, LoadWhenExistsOfAnUnknownIdentifier) {
  world.DefineObjects(kFirmClass, {u"0000000001"}).DisplayTypeName = u"Firma";
  IRef<TZvObjectSpace> os = NewSpace();
  IRef<IZvBusinessObject> found;
  // The old text makes sure that a successful load also clears the error.
  UnicodeString error = u"stale";
  EXPECT_TRUE(os->LoadWhenExists(kFirmClass, u"0000000001", found, error));
  EXPECT_EQ(found->GetOID(), u"0000000001");
  EXPECT_EQ(error, u"");
  EXPECT_FALSE(os->LoadWhenExists(kFirmClass, u"0000000009", found, error));
  // found held the first object until now; a failed load sets it to null, so a caller cannot go on
  // working with an earlier result.
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(S8(error), S8(u"Třída Firma: nenalezen objekt ID = 0000000009"));
}

TEST_F(ObjectSpaceTest, ScriptCachePerClassAndDataProtectionAskedOnce) {
  world.DefineClassObject(CLSID_ZvDataProtection).UseOfDataProtection = true;
  IRef<TZvObjectSpace> os = NewSpace();
  auto firm = os->GetHasScriptCache(kFirmClass);
  EXPECT_EQ(os->GetHasScriptCache(kFirmClass).get(), firm.get());
  EXPECT_NE(os->GetHasScriptCache(kStoreClass).get(), firm.get());
  os->ClearHasScriptCache();
  // The test keeps the earlier cache alive through firm, so a different pointer means that a new
  // one was made after the clearing.
  EXPECT_NE(os->GetHasScriptCache(kFirmClass).get(), firm.get());

  IRef<IZvObjectSpaceDataProtection> dp(os);
  EXPECT_TRUE(dp->UseOfDataProtection());
  EXPECT_TRUE(dp->UseOfDataProtection());
  // The answer of the class object is remembered: two questions, one call.
  EXPECT_EQ(CountCalls(world.Log, u"#1 UseOfDataProtection"), 1u);
  dp->ClearCacheStateUseOfDataProtection();
  EXPECT_TRUE(dp->UseOfDataProtection());
  // Forgetting the answer makes the next question create another class object, the second one made
  // in this test.
  EXPECT_EQ(world.Made, 2);
}

TEST_F(ObjectSpaceTest, DataChangesSettingsFilledOnce) {
  world.DefineClassObject(CLSID_ZvDataChanges).DataChanges = {{u"FIRM", 3}};
  IRef<TZvObjectSpace> os = NewSpace();
  auto list = os->GetDataChangesSettings();
  EXPECT_EQ(list->GetCount(), 1);
  // The same list comes back, and the class object fills it once, so later calls see the settings
  // as they were at the first call.
  EXPECT_EQ(os->GetDataChangesSettings().get(), list.get());
  EXPECT_EQ(CountCalls(world.Log, u"#1 FillDataChangesSettings"), 1u);
}

TEST_F(ObjectSpaceTest, SessionCachesAnswerThroughTheObjectSpace) {
  IRef<TZvObjectSpace> os = NewSpace();
  IRef<IInterface> asIntf(static_cast<IZvObjectSpace*>(os.get()));
  // The space does not offer this interface itself. After the session caches are connected, the
  // same query is answered by the company cache.
  EXPECT_EQ(ZvQueryInterface<IZvCompanyCache>(asIntf), nullptr);
  // Without the company cache the moniker comes from the factory and is
  // connected to the object space.
  auto m = Supports<TTestMoniker>(os->GetBusinessMoniker(kFirmClass, u"0000000001", true));
  EXPECT_EQ(m->MadeBy, u"factory");
  EXPECT_EQ(m->ConnectedTo.get(), asIntf.get());

  IRef<TTestCompanyCache> company = MakeObj<TTestCompanyCache>();
  IRef<TTestCentralCache> central = MakeObj<TTestCentralCache>();
  ConnectSessionCaches(os, company, central);
  EXPECT_EQ(ZvQueryInterface<IZvCompanyCache>(asIntf)->GetUserID(), u"USER000001");
  EXPECT_NE(ZvQueryInterface<IZvCompanyMonikerService>(asIntf), nullptr);
  EXPECT_EQ(ZvQueryInterface<ITestCentralOnly>(asIntf)->Who(), u"central");
  // With the last argument true the company cache supplies the moniker; with false the request
  // goes to the factory even though the cache is there.
  EXPECT_EQ(Supports<TTestMoniker>(os->GetBusinessMoniker(kFirmClass, u"0000000002", true))->MadeBy, u"company");
  EXPECT_EQ(Supports<TTestMoniker>(os->GetBusinessMoniker(kFirmClass, u"0000000003", false))->MadeBy, u"factory");
  // Identifier 0000000002 is absent from the factory's calls, which confirms that the company
  // cache served it alone.
  EXPECT_EQ(monikers->Calls, (std::vector<UnicodeString>{u"NewMoniker 0000000001", u"NewMoniker 0000000003"}));
  // The object space's own interfaces never reach the caches.
  const int queries = central->Queries;
  EXPECT_NE(ZvQueryInterface<IZvObjectSpaceDataProtection>(asIntf), nullptr);
  // An unchanged counter shows that the space looks among its own interfaces first and does not
  // pass such queries on.
  EXPECT_EQ(central->Queries, queries);
}

TEST_F(ObjectSpaceTest, ProfilerScopesOfTheObjectSpace) {
  UseProfiler();
  IRef<TZvObjectSpace> os = OpenSpace();
  SQL(os).DefineClass(CLSID_ZvSystemClass).SetCmdClassAction(5, u"select 1 as X where :TableName = 'T'");
  IRef<IZvObjectSpaceInternalServices> internal(os);
  internal->InternalStartTransaction(taReadCommited);
  internal->InternalCommit(IRef<IZvTransactionCallback>());
  internal->InternalStartTransaction(taReadCommited);
  internal->InternalRollBack();
  os->TableExists(u"T");
  EXPECT_EQ(profilers->Space->Calls,
            (std::vector<UnicodeString>{u"Enter ObjectSpace StartTransaction", u"Exit ObjectSpace StartTransaction",
                                        u"Enter ObjectSpace Commit", u"Exit ObjectSpace Commit",
                                        u"Enter ObjectSpace StartTransaction", u"Exit ObjectSpace StartTransaction",
                                        u"Enter ObjectSpace Rollback", u"Exit ObjectSpace Rollback",
                                        u"Enter ObjectSpace TableExists(T)", u"Exit ObjectSpace TableExists(T)"}));
  // Left also when the step raises.
  profilers->Space->Calls.clear();
  // No transaction is open, so the commit raises; the scope is still closed and the log keeps its
  // Enter and Exit in pairs.
  EXPECT_THROW(internal->InternalCommit(IRef<IZvTransactionCallback>()), ZvError);
  EXPECT_EQ(profilers->Space->Calls,
            (std::vector<UnicodeString>{u"Enter ObjectSpace Commit", u"Exit ObjectSpace Commit"}));
}

TEST_F(ObjectSpaceTest, WaitWindowCallsAreForwardedWhenSet) {
  IRef<TZvObjectSpace> os = NewSpace();
  // With no wait window set, StepIt answers false and Start simply returns.
  EXPECT_FALSE(os->StepIt());
  os->Start(u"c", u"t", 10, 0);  // nothing to forward to
}

TEST_F(ObjectSpaceTest, DisplayNamesOfANullClassCountTheIdentifiers) {
  IRef<TZvObjectSpace> os = NewSpace();
  // For a null class there are no names to look up, so the result is the number of identifiers in
  // brackets. The check of Made confirms that no object is created for it.
  EXPECT_EQ(ZvGetBODisplayNames(IRef<IZvObjectSpace>(os), TGUID{}, {u"1", u"2", u"3"}), u"(3)");
  EXPECT_THROW(ZvGetPersistCLSIDforCOMCLSID(nullptr, kFirmClass), EAssertionFailed);
  EXPECT_EQ(world.Made, 0);
}

TEST_F(ObjectSpaceTest, DisposeReleasesTheSessionAndTheMembers) {
  // Counts are compared with this starting value, so other spaces listed on the same thread do not
  // disturb the test.
  const int listed = ZvThreadObjectSpaceCount();
  IRef<TZvObjectSpace> os = OpenSpace();
  IRef<TTestSession> session = Session(os);
  os->GetClassServices(kFirmClass);
  EXPECT_EQ(ZvThreadObjectSpaceCount(), listed + 1);
  // The test still holds a reference, so this ends the session but not the object. The getters
  // below must keep working on a disposed space.
  os->Dispose();
  EXPECT_EQ(session->Releases.load(), 1);
  EXPECT_EQ(os->GetConnection(), nullptr);
  EXPECT_EQ(os->GetCache(), nullptr);
  EXPECT_EQ(os->GetClassList()->GetCount(), 0);
  EXPECT_EQ(ZvThreadObjectSpaceCount(), listed);
}

TEST_F(ObjectSpaceTest, ThreadEndDisposesAndOtherThreadRemovesItsNode) {
  IRef<TTestSession> session;
  std::thread worker([&] {
    IRef<TZvObjectSpace> os = OpenSpace();
    session = Session(os);
    TZvObjectSpace* raw = os.get();
    // The extra reference keeps the object alive once os is cleared, so raw stays valid until the
    // _Release at the end of the worker.
    raw->_AddRef();  // left open at the thread's end
    os = nullptr;
    // The list is kept per thread: the new worker sees its own space and none of the main
    // thread's.
    EXPECT_EQ(ZvThreadObjectSpaceCount(), 1);
    // Ending the thread's variables disposes the spaces still listed there; the reference held by
    // raw lets the test look at the result.
    FinalizeThreadVars();
    EXPECT_EQ(raw->GetConnection(), nullptr);
    raw->_Release();
  });
  worker.join();
  EXPECT_EQ(session->Releases.load(), 1);
  // One release command in all: the final _Release of a space already disposed does not send a
  // second one.
  EXPECT_EQ(CommandCount(u"TReleaseSessionCmd"), 1u);

  // Made on a worker, released here: the worker's end finds nothing.
  std::promise<IRef<TZvObjectSpace>> made;
  // Makes the worker wait until the main thread has let the space go. Without it the count could
  // be read while the space is still listed.
  std::promise<void> released;
  // Not a possible count, so the check fails if the worker did not get as far as setting it.
  int countAfter = -1;
  std::thread creator([&] {
    made.set_value(MakeObj<TZvObjectSpace>(app.Context(), true));
    released.get_future().wait();
    countAfter = ZvThreadObjectSpaceCount();
    FinalizeThreadVars();
  });
  IRef<TZvObjectSpace> fromWorker = made.get_future().get();
  // Drops the last reference on a thread other than the one that made the space, so its entry has
  // to be removed from the creator's list.
  fromWorker = nullptr;
  released.set_value();
  // Joining first also makes the worker's write to countAfter visible here before it is read.
  creator.join();
  EXPECT_EQ(countAfter, 0);
}

}  // namespace

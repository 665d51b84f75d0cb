// The object space against the test backend: transactions with their
// callbacks, opening errors, schema questions through the system class's
// actions over SQLite, the query cache of persist actions, and the
// object-space cache.
#include <gtest/gtest.h>

#include <thread>

#include "BusinessObjectStubs.h"
#include "StringList.h"
#include "TestBackend.h"
#include "ZvErrorSupport.h"
#include "Thread.Vars.h"
#include "iZRLGuids.h"
#include "uDynamicSql.h"
#include "uError.h"
#include "uZelvoClientACe.h"
#include "uObjectSpaces.h"
#include "uPersistAction.h"

namespace {

const TGUID kConnection{0x0C0C0C0D, 0x1, 0x2, {9, 9, 9, 9, 9, 9, 9, 9}};

class TCallback : public TInterfacedObject, public virtual IZvTransactionCallback {
 public:
  TCallback(std::vector<UnicodeString>& ALog, UnicodeString AName) : fLog(ALog), fName(std::move(AName)) {}
  void TransactionEnded(bool ACommitted) override { fLog.push_back(fName + (ACommitted ? u" 1" : u" 0")); }

 private:
  std::vector<UnicodeString>& fLog;
  UnicodeString fName;
};

class ObjectSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvBackendRunClearThreadVars();
    factory->Backend = backend;
    app.Register(IZvBackendServicePoolACe::IID, IRef<IZvApplicationContextExtension>(pool));
    app.Register(IZvServicePoolACe::IID, IRef<IZvApplicationContextExtension>(pool));
    app.Register(IZvBackendServiceFactoryACe::IID, IRef<IZvApplicationContextExtension>(serviceFactory));
    app.Register(IZvObjectFactory::IID, IRef<IZvApplicationContextExtension>(factory));
    app.Register(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(client));
  }
  void TearDown() override {
    ZvSetQueryCachingForTesting(-1);
    ZvBackendRunClearThreadVars();
  }
  IRef<TZvObjectSpace> OpenSpace() {
    IRef<TZvObjectSpace> os = MakeObj<TZvObjectSpace>(app.Context(), true);
    os->Open(kConnection, u"", false);
    return os;
  }
  IRef<TTestSession> Session(const IRef<TZvObjectSpace>& AOs) {
    return backend->Session(AOs->GetConnection()->GetSessionID());
  }
  std::vector<UnicodeString> TxCalls(const IRef<TZvObjectSpace>& AOs) { return Session(AOs)->DBConnection->Calls; }

  TTestAppContext app;
  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  IRef<TTestServicePool> pool = MakeObj<TTestServicePool>();
  IRef<TTestServiceFactory> serviceFactory = MakeObj<TTestServiceFactory>(backend);
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  IRef<TZvZelvoClientACE> client = MakeObj<TZvZelvoClientACE>();
};

TEST_F(ObjectSpaceTest, NestedCommitRunsOnceWithCallbacksLastFirst) {
  IRef<TZvObjectSpace> os = OpenSpace();
  std::vector<UnicodeString> log;
  IRef<IZvTransactionCallback> a(MakeObj<TCallback>(log, u"a")), b(MakeObj<TCallback>(log, u"b"));
  os->InternalStartTransaction(taReadCommited);
  os->InternalStartTransaction(taSerializable);
  os->AddCallback(a);
  os->Commit(b);
  os->AddCallback(a);
  EXPECT_EQ(os->TransactionCounter(), 1);
  os->Commit(IRef<IZvTransactionCallback>());
  EXPECT_EQ(TxCalls(os), (std::vector<UnicodeString>{u"StartTransaction 0", u"Commit"}));
  EXPECT_EQ(log, (std::vector<UnicodeString>{u"b 1", u"a 1"}));
  EXPECT_FALSE(os->GetInTransaction());
}

TEST_F(ObjectSpaceTest, NestedRollbackAndPublicRules) {
  IRef<TZvObjectSpace> os = OpenSpace();
  os->InternalStartTransaction(taReadCommited);
  os->InternalStartTransaction(taReadCommited);
  os->InternalRollBack();
  EXPECT_EQ(TxCalls(os).size(), 1u);
  os->InternalRollBack();
  EXPECT_EQ(TxCalls(os).back(), u"Rollback");

  IRef<IZvObjectSpace> pub(os);
  pub->RollBack();  // nothing outside a transaction
  ZvError notActive = RaisedZvError([&] { pub->Commit(); });
  EXPECT_EQ(notActive.ErrorCode(), 1503);
  EXPECT_EQ(notActive.Message(), u"Transakce není aktivní");
  pub->StartTransaction(taReadCommited);
  ZvError active = RaisedZvError([&] { pub->StartTransaction(taReadCommited); });
  EXPECT_EQ(active.ErrorCode(), 1502);
  EXPECT_EQ(active.Message(), u"Transakce je již aktivní");
  pub->Commit();
  EXPECT_EQ(TxCalls(os).size(), 4u);
}

TEST_F(ObjectSpaceTest, OpeningErrorsAreWrapped) {
  IRef<TZvObjectSpace> os = MakeObj<TZvObjectSpace>(app.Context(), true);
  backend->SetFailConnection(u"x");
  ZvError e = RaisedZvError([&] { os->Open(kConnection, u"", false); });
  EXPECT_EQ(e.ErrorCode(), 1547);
  EXPECT_EQ(e.Message(), u"Nepodařilo se otevřít spojení. \r\nx");
  EXPECT_EQ(os->GetConnection(), nullptr);
}

TEST_F(ObjectSpaceTest, NoAppContext) {
  IRef<TZvObjectSpace> os = MakeObj<TZvObjectSpace>(nullptr, true);
  ZvError e = RaisedZvError([&] { os->GetAppContext(); });
  EXPECT_EQ(e.ErrorCode(), 1553);
  EXPECT_EQ(e.Message(), u"Aplikační kontext není k dispozici!");
}

class SchemaTest : public ObjectSpaceTest {
 protected:
  void Define(const IRef<TZvObjectSpace>& AOs) {
    TTestSQLSession& sql = *Session(AOs)->SQL;
    sql.Exec(u"create table PK(N VARCHAR(10)); insert into PK values('A'); insert into PK values('B');");
    auto& d = sql.DefineClass(CLSID_ZvSystemClass);
    d.SetCmdClassAction(5, u"select 1 as X where :TableName = 'T'");
    d.SetCmdClassAction(18, u"select N from PK order by N");
  }
};

TEST_F(SchemaTest, SchemaQuestionsThroughTheSystemClass) {
  IRef<TZvObjectSpace> os = OpenSpace();
  Define(os);
  EXPECT_TRUE(os->TableExists(u"T"));
  EXPECT_FALSE(os->TableExists(u"U"));
  EXPECT_EQ(os->GetPrimaryKey(u"T"), u"A, B");
}

TEST_F(SchemaTest, QueryCacheAnswersRepeatedSelects) {
  ZvSetQueryCachingForTesting(1);
  IRef<TZvObjectSpace> os = OpenSpace();
  Define(os);
  size_t before = 0;
  os->UseCache(ZvMakeSet<TZvObjecSpaceCachingTypes>({oscPersistActionExecute}), [&] {
    EXPECT_TRUE(os->GetQueryCaching());
    EXPECT_TRUE(os->TableExists(u"T"));
    before = backend->Commands().size();
    EXPECT_TRUE(os->TableExists(u"T"));
    EXPECT_EQ(backend->Commands().size(), before);
    os->SuspendQueryCaching();
    EXPECT_TRUE(os->TableExists(u"T"));
    EXPECT_EQ(backend->Commands().size(), before + 1);
    os->ResumeQueryCaching();
    EXPECT_THROW(os->ResumeQueryCaching(), EAssertionFailed);
  });
  EXPECT_FALSE(os->GetQueryCaching());
  ZvSetQueryCachingForTesting(0);
  os->UseCache(ZvMakeSet<TZvObjecSpaceCachingTypes>({oscPersistActionExecute}),
               [&] { EXPECT_FALSE(os->GetQueryCaching()); });
}

TEST_F(SchemaTest, CacheKeysKeepInputsApartAndProfilerMasksSecrets) {
  IRef<TZvObjectSpace> os = OpenSpace();
  auto action = [&](std::initializer_list<std::pair<const char16_t*, const char16_t*>> AInputs) {
    auto a = MakeObj<TZvFastPersistAction>(app.Context(), IRef<IZvObjectSpace>(os),
                                           TActionItem::Create(CLSID_ZvSystemClass, 5, true));
    for (const auto& i : AInputs) a->GetInputParams()->NewStrData(i.first, i.second);
    return a;
  };
  EXPECT_NE(action({{u"A", u"BC"}})->CacheKey(), action({{u"AB", u"C"}})->CacheKey());
  EXPECT_EQ(action({{u"A", u"1"}, {u"ActualDate", u"x"}})->CacheKey(),
            action({{u"A", u"1"}, {u"ActualDate", u"y"}})->CacheKey());
  EXPECT_EQ(action({{u"@{SQL}", u"select 1"}, {u"@{UserPassword}", u"s3cret"}})->ParameterSuffix(),
            u"SQL=select 1\x1EUserPassword=***");
  EXPECT_EQ(action({})->Item().DataSizeLimit, 4194304);
}

TEST_F(ObjectSpaceTest, ThreadEndDisposesAndOtherThreadRemovesItsNode) {
  IRef<TTestSession> session;
  std::thread worker([&] {
    IRef<TZvObjectSpace> os = OpenSpace();
    session = Session(os);
    TZvObjectSpace* raw = os.get();
    raw->_AddRef();  // left open at the thread's end
    os = nullptr;
    EXPECT_EQ(ZvThreadObjectSpaceCount(), 1);
    FinalizeThreadVars();
    EXPECT_EQ(raw->GetConnection(), nullptr);
    raw->_Release();
  });
  worker.join();
  EXPECT_EQ(session->Releases.load(), 1);

  IRef<TZvObjectSpace> fromMain = MakeObj<TZvObjectSpace>(app.Context(), true);
  EXPECT_EQ(ZvThreadObjectSpaceCount(), 1);
  std::thread other([&] { fromMain = nullptr; });
  other.join();
  EXPECT_EQ(ZvThreadObjectSpaceCount(), 0);
}

// The generic cache of the object-space cache.

TEST(ObjectSpaceCache, GenericCacheKeysAreClonedParameterLists) {
  int calls = 0;
  IRef<IZvObjectSpace> os(MakeObj<TZvObjectSpaceStub>());
  uObjectSpaceCache::T::TDataEC ec;
  auto params = [](const char16_t* AValue) {
    auto p = TRc<TZvParameters>::New(new TZvParameters());
    p->Get()->GetOrCreateParam(dtString, u"A")->SetAsString(AValue);
    return p;
  };
  auto a = params(u"1"), b = params(u"1"), c = params(u"2");
  const TGUID id{1, 2, 3, {4}};
  EXPECT_TRUE(ec.Equals({id, a}, {id, b}));
  EXPECT_EQ(ec.GetHashCode({id, a}), ec.GetHashCode({id, b}));
  EXPECT_FALSE(ec.Equals({id, a}, {id, c}));
  EXPECT_FALSE(ec.Equals({id, a}, {id, nullptr}));
  EXPECT_TRUE(ec.Equals({id, nullptr}, {id, nullptr}));
  (void)calls;
  (void)os;
}

}  // namespace

namespace {
TEST_F(SchemaTest, ObjectVersionIsAlwaysReadFromTheBackend) {
  ZvSetQueryCachingForTesting(1);
  IRef<TZvObjectSpace> os = OpenSpace();
  TTestSQLSession& sql = *Session(os)->SQL;
  sql.Exec(u"create table FIRM(ID VARCHAR(10), VER INTEGER); insert into FIRM values('0000000001', 7);");
  sql.DefineClass(CLSID_ZvSystemClass).SetCmdClassAction(13, u"select VER from {TableName} where ID = :ID");
  int32_t ver = -5;
  EXPECT_FALSE(CFxDynammicSqlClass::GetObjectVersion(IRef<IZvObjectSpace>(os), u"FIRM", u"0000000009", ver));
  EXPECT_EQ(ver, -5);
  os->UseCache(ZvMakeSet<TZvObjecSpaceCachingTypes>({oscPersistActionExecute}), [&] {
    EXPECT_TRUE(CFxDynammicSqlClass::GetObjectVersion(IRef<IZvObjectSpace>(os), u"FIRM", u"0000000001", ver));
    EXPECT_EQ(ver, 7);
    sql.Exec(u"update FIRM set VER = 8;");
    EXPECT_TRUE(CFxDynammicSqlClass::GetObjectVersion(IRef<IZvObjectSpace>(os), u"FIRM", u"0000000001", ver));
    EXPECT_EQ(ver, 8);
  });
}
}  // namespace

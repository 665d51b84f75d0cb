// The in-process test backend, for every test that sends backend commands:
// a service that writes each command through the registries into the
// memory channel, reads it back as a new object, runs it in a test context
// and returns the reply the same way, so that everything crosses the wire
// form. Around it: the pool and factory extensions that hand it out, a
// test lock service behind IZvComServerLock and the object factory that
// creates it.
#pragma once

#include <functional>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "Backend.Connection.h"
#include "Backend.Run.h"
#include "TestSQLSession.h"
#include "TestStorage.h"
#include "iComServerLock.h"
#include "iRc.h"
#include "uProfilerACe.h"
#include "uAppContext.h"
#include "uTCPFrames.h"
#include "uZvObjects.h"

// The server's table of named locks.
class TTestLockTable : public TInterfacedObject, public virtual IZvNamedLockTable {
 public:
  void Lock() override { fMutex.lock(); }
  void Unlock() override { fMutex.unlock(); }
  int32_t IndexOf(const UnicodeString& AName) override;
  int32_t Add(const UnicodeString& AName, const IRef<IZvServerLockParameters>& AParameters) override;
  IRef<IZvServerLockParameters> GetItem(int32_t AIndex) override { return fItems.at(AIndex).second; }
  void Delete(int32_t AIndex) override { fItems.erase(fItems.begin() + AIndex); }
  // Unguarded: for tests between runs.
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }

 private:
  std::mutex fMutex;
  std::vector<std::pair<UnicodeString, IRef<IZvServerLockParameters>>> fItems;
};

class TTestServer : public TInterfacedObject, public virtual IZvBackendServer {
 public:
  IRef<IZvNamedLockTable> GetLockTable() override { return fTable; }
  IRef<TTestLockTable> Table() const { return fTable; }

 private:
  IRef<TTestLockTable> fTable = MakeObj<TTestLockTable>();
};

// A session's database connection: counts the transaction calls; on the
// database, the read-only kinds make SQLite refuse every write.
class TTestDBConnection : public TInterfacedObject, public virtual IZvBackendDBConnection {
 public:
  void StartTransaction(TZvTransactionType ATransactionType) override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() override { return fInTransaction; }
  void SetClientIdentifier(const UnicodeString& AClientIdentifier) override { ClientIdentifier = AClientIdentifier; }
  UnicodeString GetDBVersion() override { return u"test-1"; }

  std::vector<UnicodeString> Calls;  // "StartTransaction <type>", "Commit", "Rollback"
  UnicodeString ClientIdentifier;
  // When set, the transaction calls run on this database too.
  std::shared_ptr<TZvSQLite3Database> Database;

 private:
  bool fInTransaction = false;
  bool fReadOnly = false;
  void EndReadOnly();
};

// The repository storage of a session: a test storage cursor over the
// backend's repository tree, whose timestamp it can replace.
class TTestBackendRepository : public TTestStorage, public virtual IZvBackendRepository {
 public:
  explicit TTestBackendRepository(IRef<TTestStorageData> AData) : TTestStorage(std::move(AData), true) {}
  void SetTimestamp(const TGUID& ATimestamp) override;
};

// One backend session: counts the connections handed out and releases;
// its SQL work goes to its test SQL session (an in-process SQLite database
// of its own), its session tasks are recorded in Calls.
class TTestSession : public TInterfacedObject, public virtual ISession {
 public:
  TTestSession(IRef<TTestServer> AServer, IRef<TTestStorageData> ARepository)
      : fServer(std::move(AServer)), fRepositoryData(std::move(ARepository)) {
    DBConnection->Database = SQL->Database;
  }
  IRef<IZvProfiler> GetProfiler() override { return Profiler; }
  IRef<IZvBackendDBConnection> GetConnection() override;
  IRef<IRc<TZvPersistSQLClassDescriptor>> GetPersistDescriptor(const TGUID& APersistClassId) override;
  IRef<IRc<TZvBOExtraFieldsDescriptor>> GetExtraFieldsDescriptor(const TGUID& APersistClassId) override;
  TZvSQLCommandPair GetSQLCommand(const UnicodeString& AKey, const TZvSQLTextBuilder& ABuilder) override;
  UnicodeString HoldSQLCommand(const UnicodeString& AKey, const TGUID& APersistClassId, int32_t ACode,
                               const TMaybe<UnicodeString>& AObjId, const TZvSQLCommandPair& ACommand) override;
  THoldSQLCommand GetHoldSQLCommand(const UnicodeString& AHoldId) override;
  void ReleaseHoldSQLCommand(const UnicodeString& AHoldId) override;
  UnicodeString CreateOID(const TGUID& AClassId) override;
  void CreateDatabase(const TGUID& AConnectionId) override;
  void DropDatabase(const TGUID& AConnectionId) override;
  bool TestsStarted() override {
    Calls.push_back(u"TestsStarted");
    return RunningTests;
  }
  void SetRunningTests(bool ARunning) override {
    Calls.push_back(ARunning ? u"SetRunningTests 1" : u"SetRunningTests 0");
    RunningTests = ARunning;
  }
  UnicodeString TestConnection(const UnicodeString& AConnectionParams) override;
  IRef<IZvBackendRepository> GetRepository() override;
  bool GetClientInfo(TZvBackendClientInfo& AInfo) override;
  IRef<IZvBackendServer> GetServer() override { return fServer; }

  std::atomic<int> Connections{0};
  std::atomic<int> Releases{0};
  // GetConnection raises this text when set.
  UnicodeString FailConnection;
  bool HasClientInfo = true;
  bool RunningTests = false;
  IRef<IZvProfiler> Profiler;
  IRef<TTestDBConnection> DBConnection = MakeObj<TTestDBConnection>();
  IRef<TTestSQLSession> SQL = MakeObj<TTestSQLSession>();
  // "CreateOID <packed class>" (answering the call's number in ten digits),
  // "CreateDatabase <id>",
  // "DropDatabase <id>", "SetRunningTests 0|1", "TestsStarted".
  std::vector<UnicodeString> Calls;

 private:
  IRef<TTestServer> fServer;
  IRef<TTestStorageData> fRepositoryData;
  IRef<TTestBackendRepository> fRepository;
};

// The context of one request; contexts derived with WithEnv share its
// session and its set of sent entity keys.
class TTestContext : public TInterfacedObject, public virtual IContext {
 public:
  TTestContext(IRef<TTestSession> ASession, IRef<IEnv> AEnv, IRef<IZvHashSet<UnicodeString>> ASentEntityKeys);
  IRef<IEnv> GetEnv() override { return fEnv; }
  IRef<IContext> WithEnv(const IRef<IEnv>& AEnv) override {
    return MakeObj<TTestContext>(fSession, New::Extend(AEnv, fEnv), fSentEntityKeys);
  }
  IRef<IZvHashSet<UnicodeString>> GetSentEntityKeys() override { return fSentEntityKeys; }
  IRef<ISession> GetSession() override { return fSession; }
  void ReleaseSession() override { ++fSession->Releases; }

 private:
  IRef<TTestSession> fSession;
  IRef<IEnv> fEnv;
  IRef<IZvHashSet<UnicodeString>> fSentEntityKeys;
};

// The backend side: one request frame (optional session record, command)
// in, one reply frame (message, or the exception report) out. Sessions are
// kept by session identifier (the null one without a record).
class TTestBackend : public TInterfacedObject {
 public:
  void Serve(IZvTCPReader& AReader, IZvTCPWriter& AWriter);
  IRef<TTestSession> Session(const TGUID& ASessionID);
  IRef<TTestServer> Server() const { return fServer; }
  // The records that arrived, in order.
  std::vector<TMaybe<TSessionConnectionItem>> Records();
  std::vector<UnicodeString> Commands();
  // The budgets of the next-data requests that arrived, in order.
  std::vector<int32_t> NextDataLimits();
  // Sessions made from now on fail their connection with this text.
  void SetFailConnection(const UnicodeString& AText) { fFailConnection = AText; }
  // The repository tree of every session.
  IRef<TTestStorageData> Repository = MakeObj<TTestStorageData>();
  // The keys of sent entities, one set per session, kept across requests.
  IRef<IZvHashSet<UnicodeString>> SentEntityKeys(const TGUID& ASessionID);

 private:
  std::mutex fMutex;
  IRef<TTestServer> fServer = MakeObj<TTestServer>();
  std::map<TGUID, IRef<TTestSession>> fSessions;
  std::map<TGUID, IRef<IZvHashSet<UnicodeString>>> fSentKeys;
  std::vector<TMaybe<TSessionConnectionItem>> fRecords;
  std::vector<UnicodeString> fCommands;
  std::vector<int32_t> fNextDataLimits;
  UnicodeString fFailConnection;
};

// Writes the request of a command and reads its reply (the client side).
void TestBackendWriteRequest(IZvTCPWriter& AWriter, const IRef<ICmd>& ACmd,
                             const TMaybe<TSessionConnectionItem>& AConnection);
IRef<IMsg> TestBackendReadReply(IZvTCPReader& AReader);

// IService over the memory channel into a test backend.
class TTestBackendService : public TInterfacedObject, public virtual IService {
 public:
  explicit TTestBackendService(IRef<TTestBackend> ABackend, bool AIsSupporting = false)
      : fBackend(std::move(ABackend)), fIsSupporting(AIsSupporting) {}
  IRef<IMsg> Execute(const IRef<ICmd>& ACmd, const TMaybe<TSessionConnectionItem>& AConnection) override;
  bool IsSupporting() const { return fIsSupporting; }
  std::atomic<int> Executed{0};

 private:
  IRef<TTestBackend> fBackend;
  bool fIsSupporting;
};

// The pool of both pool extensions: the connection items' and Run's (the
// pool of every thread is this one).
class TTestServicePool : public TZvApplicationContextExtension,
                         public virtual IZvBackendServicePoolACe,
                         public virtual IZvServicePoolACe,
                         public virtual IServicePool {
 public:
  TTestServicePool() {
    Expose<IZvBackendServicePoolACe>();
    Expose<IZvServicePoolACe>();
  }
  IRef<IService> TakeService() override;
  void ReturnService(const IRef<IService>& AService) override;
  IRef<IServicePool> GetPool() override { return IRef<IServicePool>(this); }
  IRef<IService> Acquire() override { return TakeService(); }
  void Release(const IRef<IService>& AService) override { ReturnService(AService); }
  void Put(const IRef<IService>& AService) { ReturnService(AService); }
  std::atomic<int> Taken{0}, Returned{0};
  int Free();

 private:
  std::mutex fMutex;
  std::vector<IRef<IService>> fFree;
};

class TTestServiceFactory : public TZvApplicationContextExtension, public virtual IZvBackendServiceFactoryACe {
 public:
  explicit TTestServiceFactory(IRef<TTestBackend> ABackend) : fBackend(std::move(ABackend)) {
    Expose<IZvBackendServiceFactoryACe>();
  }
  IRef<IInterface> CreateService(const TGUID& AClassID, bool AIsSupporting) override;
  std::atomic<int> Created{0};
  TGUID LastClassID;
  bool LastSupporting = false;

 private:
  IRef<TTestBackend> fBackend;
};

// A lock service: a guarded key map of lock records with call counters;
// it refuses the first RefuseCount locks.
class TTestLockService : public TInterfacedObject, public virtual IZvComServerLock {
 public:
  bool Lock(const UnicodeString& AKey, int32_t ATimeOut) override;
  bool Lock(const UnicodeString& AKey, int32_t ATimeOut, TZvLockInfo& ALockInfo,
            bool AReleaseFromMainListAtDestroy) override;
  bool Lock(const UnicodeString& AKey, int32_t ATimeOut, TZvLockInfo& ALockInfo, TZvParameters* AParameters,
            bool AReleaseFromMainListAtDestroy) override;
  IRef<IZvStringSet> Lock(const IRef<IZvStringSet>& AKeys, int32_t ATimeOut) override;
  void Unlock(const UnicodeString& AKey) override;
  void Unlock(const UnicodeString& AKey, const TGUID& ALockInfoGUID) override;
  void Unlock(const IRef<IZvStringSet>& AKeys) override;
  bool IsAnyLocked(const UnicodeString& AKeyPrefix) override;
  bool IsLocked(const UnicodeString& AKey) override;
  bool IsLocked(const UnicodeString& AKey, TZvLockInfo& ALockInfo, TZvParameters* AParameters) override;
  void UnlockAll() override;

  std::mutex Mutex;
  std::map<UnicodeString, TZvLockInfo> Locks;
  std::vector<UnicodeString> Calls;  // "Lock <key>", "Unlock <key>", ...
  int RefuseCount = 0;
  int LockCalls = 0, UnlockCalls = 0;
  bool LastReleaseFlag = false;
  int32_t LastTimeOut = 0;
  // Set: a lock is named by its lock identifier and key alone, so that a
  // key held by one connection is refused to another and the holder sees
  // it as its own (IsOwnLock); new locks carry UserName and CreatedAt.
  bool ByLockName = false;
  UnicodeString UserName;
  UnicodeString KvorLoginUserName;
  TDateTime CreatedAt = 0;
  // Set: the next unlock by key raises (the server refusing the release).
  bool FailUnlock = false;

 private:
  // The map key of a service key, and the connection part of it.
  UnicodeString Name(const UnicodeString& AKey) const;
  UnicodeString Connection(const UnicodeString& AKey) const;
  std::map<UnicodeString, UnicodeString> fOwners;
  bool Take(const UnicodeString& AKey, int32_t ATimeOut, TZvLockInfo* AInfo);
};

// The object factory of the context: the lock service for its class, and
// the local and the server repository storage (new storage objects over
// one tree each).
class TTestObjectFactory : public TZvApplicationContextExtension, public virtual IZvObjectFactoryACe {
 public:
  TTestObjectFactory() { Expose<IZvObjectFactoryACe>(); }
  int32_t RegisterClassObject(const TGUID&, TZvComObjectRemote) override { return 0; }
  void ActivateClassObject(int32_t) override {}
  IRef<IInterface> CreateObject(const TGUID& AClassID) override;
  IRef<TTestLockService> LockService = MakeObj<TTestLockService>();
  IRef<TTestStorageData> LocalStorage = MakeObj<TTestStorageData>();
  IRef<TTestStorageData> ServerStorage = MakeObj<TTestStorageData>();
  std::atomic<int> StoragesMade{0};
  // When set, the backend service class gives a new service into it.
  IRef<TTestBackend> Backend;
  std::atomic<int> ServicesMade{0};
  // Objects of any other class (link managers and the like); nil without.
  std::function<IRef<IInterface>(const TGUID&)> MakeOther;
};

// A child of the process context holding test extensions, removed again
// when the fixture goes.
class TTestAppContext {
 public:
  TTestAppContext();
  ~TTestAppContext();
  IRef<IZvApplicationContext> Context() const { return fContext; }
  void Register(const TGUID& AIID, const IRef<IZvApplicationContextExtension>& AExtension);

 private:
  IRef<IZvApplicationContext> fContext;
  std::vector<TGUID> fRegistered;
};

// A command for tests, sent and registered like any other: by Kind it
// replies TValueMsg(Value) ("value"), TCachedMsg(Value) ("cached"),
// TEmptyMsg ("empty"), nil ("nil"), the value of the name Value in its
// context's environment ("env"), raises TError(Value) ("raise"), or waits
// for the gate to open ("wait").
class TTestReplyCmd : public TCmd {
 public:
  static IRef<ICmd> New(const UnicodeString& AKind, const Variant& AValue = Variant());
  IRef<IMsg> Run(const IRef<IContext>& AContext) override;
  void Serialize(const IRef<IZvTCPWriter>& AWriter) override;
  void Deserialize(const IRef<IZvTCPReader>& AReader) override;

  static std::atomic<int> Runs;
  // The gate of "wait": Entered counts the commands waiting at it.
  static void CloseGate();
  static void OpenGate();
  static void WaitEntered(int ACount);

 private:
  UnicodeString fKind;
  Variant fValue;
};

// Registers the test commands (once).
void RegisterTestCommands();

/*
 * Runs a backend inside the test process: a command is serialized into a memory pipe, read and run
 * by the server side against the session of its id, and the reply comes back through a second
 * pipe. Sessions and sent entity keys are kept by session id, so they last from one request to the
 * next, while each request gets a new context. Around this stand a recording database connection,
 * a pool and factory of services, a lock service and an object factory that count or log calls and
 * can be told to fail. A test command with a gate lets a test hold requests in mid-run.
 */
#include "TestBackend.h"

#include "Backend.Db.Cmds.h"

#include "GuidUtils.h"
#include "iRc.h"
#include "iZRLGuids.h"
#include "iGenericsCollectionsFactory.h"

// ---------------------------------------------------------------------------
// Server side

int32_t TTestLockTable::IndexOf(const UnicodeString& AName) {
  // Add does not look for duplicates, so a name added twice is found at its first index.
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].first == AName) return static_cast<int32_t>(i);
  return -1;
}

int32_t TTestLockTable::Add(const UnicodeString& AName, const IRef<IZvServerLockParameters>& AParameters) {
  fItems.emplace_back(AName, AParameters);
  return static_cast<int32_t>(fItems.size()) - 1;
}

// Without a database only the log and the flags change. The flags are set after begin, so an
// exception from it leaves both as they were.
void TTestDBConnection::StartTransaction(TZvTransactionType ATransactionType) {
  Calls.push_back(u"StartTransaction " + IntToStr(static_cast<int>(ATransactionType)));
  if (Database) Database->Execute(u"begin");
  // SQLite's own read-only mode for the read-only kinds: any write, a
  // function's too, fails until the transaction ends.
  fReadOnly = ATransactionType == taReadCommitedReadonly || ATransactionType == taRepeatableReadReadOnly;
  if (Database && fReadOnly) Database->Execute(u"PRAGMA query_only = ON");
  fInTransaction = true;
}

void TTestDBConnection::EndReadOnly() {
  if (Database && fReadOnly) Database->Execute(u"PRAGMA query_only = OFF");
  fReadOnly = false;
}

// The transaction flag falls last: if the commit throws, the connection still counts as in a
// transaction and can be rolled back.
void TTestDBConnection::Commit() {
  Calls.push_back(u"Commit");
  EndReadOnly();
  if (Database) Database->Execute(u"commit");
  fInTransaction = false;
}

void TTestDBConnection::Rollback() {
  Calls.push_back(u"Rollback");
  // Cleared first, unlike in Commit, so the transaction counts as ended even if the rollback
  // throws.
  fInTransaction = false;
  EndReadOnly();
  if (Database) Database->Execute(u"rollback");
}

void TTestBackendRepository::SetTimestamp(const TGUID& ATimestamp) {
  std::lock_guard<std::recursive_mutex> g(Data()->Mutex);
  Data()->Enter("SetTimestamp");
  Data()->Timestamp = ATimestamp;
}

// A non-empty FailConnection is thrown as the error text, and such a call is not counted.
// Otherwise every caller gets the same connection object.
IRef<IZvBackendDBConnection> TTestSession::GetConnection() {
  if (!FailConnection.empty()) throw TError(FailConnection);
  ++Connections;
  return DBConnection;
}

IRef<IRc<TZvPersistSQLClassDescriptor>> TTestSession::GetPersistDescriptor(const TGUID& APersistClassId) {
  return SQL->GetPersistDescriptor(APersistClassId);
}
IRef<IRc<TZvBOExtraFieldsDescriptor>> TTestSession::GetExtraFieldsDescriptor(const TGUID& APersistClassId) {
  return SQL->GetExtraFieldsDescriptor(APersistClassId);
}
TZvSQLCommandPair TTestSession::GetSQLCommand(const UnicodeString& AKey, const TZvSQLTextBuilder& ABuilder) {
  return SQL->GetSQLCommand(AKey, ABuilder);
}
UnicodeString TTestSession::HoldSQLCommand(const UnicodeString& AKey, const TGUID& APersistClassId, int32_t ACode,
                                           const TMaybe<UnicodeString>& AObjId, const TZvSQLCommandPair& ACommand) {
  return SQL->HoldSQLCommand(AKey, APersistClassId, ACode, AObjId, ACommand);
}
THoldSQLCommand TTestSession::GetHoldSQLCommand(const UnicodeString& AHoldId) {
  return SQL->GetHoldSQLCommand(AHoldId);
}
void TTestSession::ReleaseHoldSQLCommand(const UnicodeString& AHoldId) { SQL->ReleaseHoldSQLCommand(AHoldId); }
UnicodeString TTestSession::CreateOID(const TGUID& AClassId) {
  Calls.push_back(u"CreateOID " + ZRLGuid::Pack(AClassId));
  // The number is the length of the call log including this call, padded to ten digits: a first
  // call gives 0000000001. Other logged calls advance it too, so ids may skip numbers. The min
  // keeps the unsigned subtraction from wrapping when the number is longer than ten digits.
  UnicodeString n = IntToStr(static_cast<int64_t>(Calls.size()));
  return UnicodeString(10 - std::min<size_t>(10, n.size()), u'0') + n;
}
void TTestSession::CreateDatabase(const TGUID& AConnectionId) {
  Calls.push_back(u"CreateDatabase " + ZRLGuid::Pack(AConnectionId));
}
void TTestSession::DropDatabase(const TGUID& AConnectionId) {
  Calls.push_back(u"DropDatabase " + ZRLGuid::Pack(AConnectionId));
}
UnicodeString TTestSession::TestConnection(const UnicodeString& AConnectionParams) {
  return u"OK " + AConnectionParams;
}

// Made on first use and then kept, so repeated calls return the same repository.
IRef<IZvBackendRepository> TTestSession::GetRepository() {
  if (!fRepository) fRepository = MakeObj<TTestBackendRepository>(fRepositoryData);
  return fRepository;
}

TTestContext::TTestContext(IRef<TTestSession> ASession, IRef<IEnv> AEnv,
                           IRef<IZvHashSet<UnicodeString>> ASentEntityKeys)
    : fSession(std::move(ASession)), fEnv(std::move(AEnv)), fSentEntityKeys(std::move(ASentEntityKeys)) {}

bool TTestSession::GetClientInfo(TZvBackendClientInfo& AInfo) {
  // On false AInfo is left untouched.
  if (!HasClientInfo) return false;
  AInfo.UserName = u"tester";
  AInfo.MachineName = u"testhost";
  AInfo.LoginUserName = u"TESTER";
  AInfo.ClientPID = 4242;
  return true;
}

IRef<TTestSession> TTestBackend::Session(const TGUID& ASessionID) {
  std::lock_guard<std::mutex> g(fMutex);
  // The lookup inserts an empty reference for an unknown id, which is filled at once under the
  // same lock, so two threads asking for one id get one session. The failure text is copied here
  // only into a session being created.
  IRef<TTestSession>& s = fSessions[ASessionID];
  if (!s) {
    s = MakeObj<TTestSession>(fServer, Repository);
    s->FailConnection = fFailConnection;
  }
  return s;
}

IRef<IZvHashSet<UnicodeString>> TTestBackend::SentEntityKeys(const TGUID& ASessionID) {
  std::lock_guard<std::mutex> g(fMutex);
  IRef<IZvHashSet<UnicodeString>>& k = fSentKeys[ASessionID];
  if (!k) k = CFxHashSetFactory<UnicodeString>::New(0);
  return k;
}

// Returns a copy taken under the lock, so a test can walk it while another thread's request
// appends to the original.
std::vector<TMaybe<TSessionConnectionItem>> TTestBackend::Records() {
  std::lock_guard<std::mutex> g(fMutex);
  return fRecords;
}

std::vector<UnicodeString> TTestBackend::Commands() {
  std::lock_guard<std::mutex> g(fMutex);
  return fCommands;
}

std::vector<int32_t> TTestBackend::NextDataLimits() {
  std::lock_guard<std::mutex> g(fMutex);
  return fNextDataLimits;
}

namespace {
// The reader and writer as the channel interfaces without taking over
// their lifetime (they are the caller's).
template <class I>
IRef<I> Borrow(I& AObj) {
  return IRef<I>(&AObj);
}
}  // namespace

// Answers exactly one request. The reading order must match TestBackendWriteRequest: first the
// optional connection record, then the command.
void TTestBackend::Serve(IZvTCPReader& AReader, IZvTCPWriter& AWriter) {
  IRef<IZvTCPReader> reader = Borrow(AReader);
  IRef<IZvTCPWriter> writer = Borrow(AWriter);
  reader->BeginRead();
  writer->BeginWrite();
  try {
    auto record = TMaybeHelper::Deserialize<TSessionConnectionItem>(reader, TSessionConnectionItem::DeserializeFrom);
    IRef<ICmd> cmd = TCmd::DeserializeFrom(reader);
    reader->EndRead();
    {
      // The block ends the lock before Session and SentEntityKeys, which take the same
      // non-recursive mutex and would deadlock inside it. It also keeps a command waiting in Run
      // from blocking other requests.
      std::lock_guard<std::mutex> g(fMutex);
      fRecords.push_back(record);
      fCommands.push_back(cmd->GetClassName());
      if (auto next = Supports<IExecuteActionNextDataCmd>(cmd)) fNextDataLimits.push_back(next->Action().DataSizeLimit);
    }
    // Requests without a connection record all share the session of the default id.
    TGUID sessionID = record.GetIsJust() ? record.Value().SessionID : TGUID{};
    auto ctx = MakeObj<TTestContext>(Session(sessionID), New::Empty(), SentEntityKeys(sessionID));
    IRef<IMsg> reply = cmd->Run(IRef<IContext>(ctx));
    ZRL_ASSERT(reply != nullptr);
    TMsg::SerializeTo(writer, reply);
  } catch (const ETCPDisconnected&) {
    // This handler must come before the general one: a lost connection goes to the caller, and
    // EndWrite and Send are skipped.
    throw;
  } catch (const std::exception& e) {
    // Any other standard exception, from reading the request or from running the command, becomes
    // the reply, which is then finished and sent like a normal one.
    writer->HandleException(e);
  }
  writer->EndWrite();
  writer->Send();
}

// ---------------------------------------------------------------------------
// Client side

void TestBackendWriteRequest(IZvTCPWriter& AWriter, const IRef<ICmd>& ACmd,
                             const TMaybe<TSessionConnectionItem>& AConnection) {
  IRef<IZvTCPWriter> writer = Borrow(AWriter);
  writer->BeginWrite();
  TMaybeHelper::Serialize(writer, AConnection, TSessionConnectionItem::SerializeTo);
  TCmd::SerializeTo(writer, ACmd);
  writer->EndWrite();
  writer->Send();
}

IRef<IMsg> TestBackendReadReply(IZvTCPReader& AReader) {
  IRef<IZvTCPReader> reader = Borrow(AReader);
  reader->BeginRead();
  // The exception frame is looked for before a message is read. A reader of another type fails the
  // cast and goes straight to the message.
  if (auto* frames = dynamic_cast<TZvFrameReader*>(&AReader); frames && frames->IsExceptionFrame())
    reader->ReadException();
  IRef<IMsg> reply = TMsg::DeserializeFrom(reader);
  reader->EndRead();
  return reply;
}

// Runs wholly on the calling thread: the request is complete before Serve starts, and the reply
// before it is read. A command that blocks therefore blocks the caller. Both pipes are new for
// each call, so nothing is left over from an earlier one.
IRef<IMsg> TTestBackendService::Execute(const IRef<ICmd>& ACmd, const TMaybe<TSessionConnectionItem>& AConnection) {
  ++Executed;
  auto request = TZvMemoryPipe::New();
  auto reply = TZvMemoryPipe::New();
  TestBackendWriteRequest(*request.Writer, ACmd, AConnection);
  fBackend->Serve(*request.Reader, *reply.Writer);
  return TestBackendReadReply(*reply.Reader);
}

IRef<IService> TTestServicePool::TakeService() {
  std::lock_guard<std::mutex> g(fMutex);
  // Counted even when the pool is empty and null is returned, so Taken can exceed the number of
  // services handed out. The service returned last is taken first.
  ++Taken;
  if (fFree.empty()) return nullptr;
  IRef<IService> s = fFree.back();
  fFree.pop_back();
  return s;
}

void TTestServicePool::ReturnService(const IRef<IService>& AService) {
  std::lock_guard<std::mutex> g(fMutex);
  ++Returned;
  fFree.push_back(AService);
}

int TTestServicePool::Free() {
  std::lock_guard<std::mutex> g(fMutex);
  return static_cast<int>(fFree.size());
}

IRef<IInterface> TTestServiceFactory::CreateService(const TGUID& AClassID, bool AIsSupporting) {
  // Counted and recorded before the class is checked, so refused requests show up as well.
  ++Created;
  LastClassID = AClassID;
  LastSupporting = AIsSupporting;
  if (AClassID != CLSID_BackendService) return nullptr;
  return IRef<IInterface>(MakeObj<TTestBackendService>(fBackend, AIsSupporting));
}

// ---------------------------------------------------------------------------
// Lock service

UnicodeString TTestLockService::Name(const UnicodeString& AKey) const {
  // With ByLockName the 26 characters from position 26, the connection part, are cut out: a key of
  // 60 characters gives a name of 34. Keys of two connections for one thing then collide. Keys
  // under 52 characters stay whole.
  if (!ByLockName || AKey.size() < 52) return AKey;
  return AKey.substr(0, 26) + AKey.substr(52);
}

UnicodeString TTestLockService::Connection(const UnicodeString& AKey) const {
  return AKey.size() < 52 ? UnicodeString() : AKey.substr(26, 26);
}

// All Lock overloads end here. It never waits: the time-out is only recorded, and a held lock is
// refused at once, even to the connection that owns it. A refusal forced by RefuseCount comes
// first and leaves AInfo untouched.
bool TTestLockService::Take(const UnicodeString& AKey, int32_t ATimeOut, TZvLockInfo* AInfo) {
  std::lock_guard<std::mutex> g(Mutex);
  ++LockCalls;
  LastTimeOut = ATimeOut;
  Calls.push_back(u"Lock " + AKey);
  if (RefuseCount > 0) {
    --RefuseCount;
    return false;
  }
  auto it = Locks.find(Name(AKey));
  if (it != Locks.end()) {
    if (AInfo) {
      *AInfo = it->second;
      // Ownership depends on who asks, so it is worked out for each call. Without ByLockName a
      // match means the whole key is equal, which counts as own; with it the connection parts are
      // compared. Two short keys both have an empty part and so count as one owner.
      AInfo->IsOwnLock = !ByLockName || fOwners[it->first] == Connection(AKey);
    }
    return false;
  }
  TZvLockInfo info;
  // A new id for each lock taken; the Unlock overload with an id compares against it.
  info.GUID = CreateGUID();
  info.TimeOut = ATimeOut;
  info.IsOwnLock = true;
  info.UserName = UserName;
  info.KvorLoginUserName = KvorLoginUserName;
  info.CreatedAt = CreatedAt;
  Locks[Name(AKey)] = info;
  fOwners[Name(AKey)] = Connection(AKey);
  if (AInfo) *AInfo = info;
  return true;
}

bool TTestLockService::Lock(const UnicodeString& AKey, int32_t ATimeOut) { return Take(AKey, ATimeOut, nullptr); }

bool TTestLockService::Lock(const UnicodeString& AKey, int32_t ATimeOut, TZvLockInfo& ALockInfo,
                            bool AReleaseFromMainListAtDestroy) {
  LastReleaseFlag = AReleaseFromMainListAtDestroy;
  return Take(AKey, ATimeOut, &ALockInfo);
}

// The parameters are ignored; otherwise the same as the overload without them.
bool TTestLockService::Lock(const UnicodeString& AKey, int32_t ATimeOut, TZvLockInfo& ALockInfo, TZvParameters*,
                            bool AReleaseFromMainListAtDestroy) {
  LastReleaseFlag = AReleaseFromMainListAtDestroy;
  return Take(AKey, ATimeOut, &ALockInfo);
}

// Keys are tried one by one and those gained are kept even if others are refused: with a held,
// asking for a and b returns only b.
IRef<IZvStringSet> TTestLockService::Lock(const IRef<IZvStringSet>& AKeys, int32_t ATimeOut) {
  auto got = CFxHashSetFactory<UnicodeString>::New(0);
  for (const UnicodeString& k : AKeys->ToArray())
    if (Take(k, ATimeOut, nullptr)) got->Add(k);
  return got;
}

void TTestLockService::Unlock(const UnicodeString& AKey) {
  std::lock_guard<std::mutex> g(Mutex);
  ++UnlockCalls;
  Calls.push_back(u"Unlock " + AKey);
  // Fails once and resets itself. The call is already logged and the lock stays held, so a second
  // Unlock can succeed.
  if (FailUnlock) {
    FailUnlock = false;
    throw Exception(u"unlock refused");
  }
  // With ByLockName a connection that does not own the lock releases nothing, and gets no error.
  if (!ByLockName || fOwners[Name(AKey)] == Connection(AKey)) Locks.erase(Name(AKey));
}

void TTestLockService::Unlock(const UnicodeString& AKey, const TGUID& ALockInfoGUID) {
  std::lock_guard<std::mutex> g(Mutex);
  ++UnlockCalls;
  Calls.push_back(u"Unlock " + AKey);
  auto it = Locks.find(Name(AKey));
  // Only the id decides, not the connection: an id from an earlier lock on the same key leaves the
  // newer one in place.
  if (it != Locks.end() && it->second.GUID == ALockInfoGUID) Locks.erase(it);
}

void TTestLockService::Unlock(const IRef<IZvStringSet>& AKeys) {
  // Each call locks the mutex itself, so it must not be held here. If one Unlock throws, the keys
  // after it stay locked.
  for (const UnicodeString& k : AKeys->ToArray()) Unlock(k);
}

bool TTestLockService::IsAnyLocked(const UnicodeString& AKeyPrefix) {
  std::lock_guard<std::mutex> g(Mutex);
  Calls.push_back(u"IsAnyLocked " + AKeyPrefix);
  // The prefix is compared with the stored names, which lack the connection part when ByLockName
  // is set. An empty prefix matches any lock.
  for (auto& [k, v] : Locks)
    if (k.starts_with(AKeyPrefix)) return true;
  return false;
}

bool TTestLockService::IsLocked(const UnicodeString& AKey) {
  std::lock_guard<std::mutex> g(Mutex);
  Calls.push_back(u"IsLocked " + AKey);
  return Locks.count(Name(AKey)) > 0;
}

bool TTestLockService::IsLocked(const UnicodeString& AKey, TZvLockInfo& ALockInfo, TZvParameters*) {
  std::lock_guard<std::mutex> g(Mutex);
  Calls.push_back(u"IsLocked " + AKey);
  auto it = Locks.find(Name(AKey));
  if (it == Locks.end()) return false;
  ALockInfo = it->second;
  ALockInfo.IsOwnLock = !ByLockName || fOwners[it->first] == Connection(AKey);
  return true;
}

void TTestLockService::UnlockAll() {
  std::lock_guard<std::mutex> g(Mutex);
  Calls.push_back(u"UnlockAll");
  Locks.clear();
}

// The lock service is one shared object, while storages and backend services are made anew for
// each call. Without a Backend its class falls through to MakeOther like any unknown one, and
// without MakeOther the result is null.
IRef<IInterface> TTestObjectFactory::CreateObject(const TGUID& AClassID) {
  if (AClassID == CLSID_ZvComServerLock) return IRef<IInterface>(LockService);
  if (AClassID == CLSID_ZvLocalStorage || AClassID == CLSID_ZvServerStorage) {
    ++StoragesMade;
    bool server = AClassID == CLSID_ZvServerStorage;
    return IRef<IInterface>(MakeObj<TTestStorage>(server ? ServerStorage : LocalStorage, server));
  }
  if (AClassID == CLSID_BackendService && Backend) {
    ++ServicesMade;
    return IRef<IInterface>(MakeObj<TTestBackendService>(Backend));
  }
  return MakeOther ? MakeOther(AClassID) : nullptr;
}

// ---------------------------------------------------------------------------
// Context

TTestAppContext::TTestAppContext()
    : fContext(IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(IRef<IZvApplicationContext>()))) {}

TTestAppContext::~TTestAppContext() {
  // Disposed of explicitly, because other holders of a reference could keep the context alive
  // beyond this object.
  if (auto d = Supports<IZvDisposable>(fContext)) d->Dispose();
}

void TTestAppContext::Register(const TGUID& AIID, const IRef<IZvApplicationContextExtension>& AExtension) {
  Supports<IZvApplicationContextInternals>(fContext)->RegisterExtension(AIID, AExtension);
}

// ---------------------------------------------------------------------------
// Test command

#include <condition_variable>

std::atomic<int> TTestReplyCmd::Runs{0};

namespace {
std::mutex gGateMutex;
std::condition_variable gGateCv;
// Open at the start, so "wait" commands pass straight through until a test closes the gate. The
// mutex guards this flag and the count below.
bool gGateOpen = true;
int gEntered = 0;
}  // namespace

// Also restarts the count of entered commands, so it belongs before the requests a test means to
// hold.
void TTestReplyCmd::CloseGate() {
  std::lock_guard<std::mutex> g(gGateMutex);
  gGateOpen = false;
  gEntered = 0;
}

void TTestReplyCmd::OpenGate() {
  {
    std::lock_guard<std::mutex> g(gGateMutex);
    gGateOpen = true;
  }
  // Notified after the inner block has released the mutex, so the woken threads can take it at
  // once.
  gGateCv.notify_all();
}

void TTestReplyCmd::WaitEntered(int ACount) {
  std::unique_lock<std::mutex> g(gGateMutex);
  // The condition is tested before sleeping, so commands that entered earlier count. There is no
  // time limit: with too few commands the call does not return.
  gGateCv.wait(g, [&] { return gEntered >= ACount; });
}

IRef<ICmd> TTestReplyCmd::New(const UnicodeString& AKind, const Variant& AValue) {
  auto c = MakeObj<TTestReplyCmd>();
  c->fKind = AKind;
  c->fValue = AValue;
  return IRef<ICmd>(c);
}

IRef<IMsg> TTestReplyCmd::Run(const IRef<IContext>& AContext) {
  ++Runs;
  if (fKind == u"value") return TValueMsg::New(fValue);
  if (fKind == u"cached") return TCachedMsg::New(fValue.AsString());
  if (fKind == u"empty") return TEmptyMsg::New();
  // A null reply, which makes the assertion in Serve fail.
  if (fKind == u"nil") return nullptr;
  if (fKind == u"env") return TValueMsg::New(AContext->GetEnv()->Apply(fValue.AsString()));
  if (fKind == u"raise") throw TError(fValue.AsString());
  if (fKind == u"wait") {
    std::unique_lock<std::mutex> g(gGateMutex);
    ++gEntered;
    // Wakes WaitEntered. Both sides share one condition variable, so all waiters are notified and
    // each tests its own condition again; the wait below then releases the mutex until the gate
    // opens.
    gGateCv.notify_all();
    gGateCv.wait(g, [] { return gGateOpen; });
    return TEmptyMsg::New();
  }
  throw TError(u"Unknown kind " + fKind);
}

// Base part, kind, value: Deserialize must read them in this same order.
void TTestReplyCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  TCmd::Serialize(AWriter);
  AWriter->WriteString(fKind);
  AWriter->WriteOleVariant(fValue);
}

void TTestReplyCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  TCmd::Deserialize(AReader);
  fKind = AReader->ReadString();
  fValue = AReader->ReadOleVariant();
}

void RegisterTestCommands() {
  // A local static is initialized once, even with several threads calling, so repeated calls
  // register the command a single time. The comma expression only supplies the value true.
  static bool done = (TCmd::Register({TCmdClass::Of<TTestReplyCmd>()}), true);
  (void)done;
}
